#include <QApplication>

#include "app/programme.h"

int main() {
    // The program takes no command line: Qt is given the program's name alone.
    int nombre_arguments = 1;
    char nom[] = "okavire";
    char* arguments[] = {nom, nullptr};
    QApplication application(nombre_arguments, arguments);
    okavire::app::Programme programme;
    return programme.Executer();
}
