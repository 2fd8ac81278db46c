#include <malloc.h>

#include <QApplication>

#include "app/programme.h"

int main() {
    // Besides the window's thread, the sound's threads and those the sound server's ALSA
    // plugins start for each stream they open allocate as clips play. With an allocation
    // arena per thread, the memory they free would stay with the process as it types on.
    mallopt(M_ARENA_MAX, 2);
    // The program takes no command line: Qt is given the program's name alone.
    int nombre_arguments = 1;
    char nom[] = "okavire";
    char* arguments[] = {nom, nullptr};
    QApplication application(nombre_arguments, arguments);
    okavire::app::Programme programme;
    return programme.Executer();
}
