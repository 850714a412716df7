/*
 * Starts the program: sets up the Qt application, then runs the workbench and returns its result.
 */
#include "platform/application.h"
#include "workbench/kontavo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::initApplication(app);
    return workbench::runProgram();
}
