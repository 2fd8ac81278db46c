#include <QApplication>
#include <csignal>

#include "app/programme.h"

int main() {
    // The program takes no command line: Qt is given the program's name alone.
    int nombre_arguments = 1;
    char nom[] = "okavire";
    char* arguments[] = {nom, nullptr};
    QApplication application(nombre_arguments, arguments);
    // A write past the user's file-size limit must fail with an error the editor reports,
    // not kill the program in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    okavire::app::Programme programme;
    return programme.Executer();
}
