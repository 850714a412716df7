#include "workbench/kontavo.h"

#include <QApplication>

namespace workbench {

void createWindows() {}
void destroyWindows() {}

int runProgram()
{
    createWindows();
    const int rc = QApplication::exec();
    destroyWindows();
    return rc;
}

} // namespace workbench
