// The program's start as the start-up benchmark measures it: a program of its own, linked as
// Zelta is, that starts exactly as Zelta's main() does (app::Program) and quits in the first turn
// of the message loop after its main window has painted. It prints the milliseconds from entering
// main to that turn, and the main window's width and height.
#include "app/Program.h"

#include "core/FreedMemory.h"

#include "shell/aMDI.h"

#include "tests/benchmarks/WindowPainted.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    core::keepFreedMemory();
    core::reserveStartHeap();
    QApplication application(argc, argv);
    bench::WindowPainted painted([] { return shell::aMDI::instance(); });
    app::Program program;
    if (!program.start(QStringLiteral(ZELTA_PROGRAM)))
        return 1;
    painted.whenPainted([&sinceMain] {
        const shell::aMDI *main = shell::aMDI::instance();
        std::printf("%lld %d %d\n", static_cast<long long>(sinceMain.elapsed()), main->width(), main->height());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    const int status = QApplication::exec();
    delete shell::aMDI::instance();
    return status;
}
