#include "app/Program.h"

#include "shell/aMDI.h"

#include "core/FreedMemory.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char **argv)
{
    core::keepFreedMemory();
    core::reserveStartHeap();
    QApplication application(argc, argv);
    app::Program program;
    if (!program.start())
        return EXIT_FAILURE;
    const int status = QApplication::exec();
    // A session that ended without the orderly end leaves the main window to be closed here.
    delete shell::aMDI::instance();
    return status;
}
