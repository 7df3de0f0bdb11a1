// The least a Qt program does to show a main window: the start-up benchmark's baseline, started
// as a process of its own with the width and height of the program's main window. It shows a
// QMainWindow of that size, prints the milliseconds from entering main to the first turn of the
// message loop after the window has painted, and quits.
#include "tests/benchmarks/WindowPainted.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc != 3)
        return 2;
    QApplication application(argc, argv);
    QMainWindow window;
    bench::WindowPainted painted([&window] { return &window; });
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    painted.whenPainted([&] {
        std::printf("%lld %d %d\n", static_cast<long long>(sinceMain.elapsed()), window.width(), window.height());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
