/*
 * Starts the program, runs Qt's event loop, then calls deleteWindows while app still exists.
 */
#include "app/start.h"
#include "app/windows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vq::startProgram();
    const int code = QApplication::exec();
    vq::deleteWindows();
    return code;
}
