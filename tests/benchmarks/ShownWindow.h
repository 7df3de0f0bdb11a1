// A business window as the program shows it: inside a main area at the job panel's size, the
// active form, laid out and painted before the timing starts.
#pragma once

#include "core/Sys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>

namespace bench {

template <typename Window>
Window *showInMainArea(std::unique_ptr<QWidget> &mainArea)
{
    mainArea = std::make_unique<QWidget>();
    mainArea->resize(1280, 860);
    auto *window = new Window(mainArea.get());
    window->setGeometry(0, 0, 1280, 860);
    Sys::oActFrm = window;
    mainArea->show();
    QApplication::processEvents();
    return window;
}

// What is marked for painting gets painted: a pass of the event loop paints what was marked
// before it, and the layout it runs may mark more for the next pass.
inline void paintPending()
{
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
}

// Lets a table copy the rest of its last read and paint what that changed: the window as the
// user has it before the next command, no read of the file left open.
template <typename Table>
void settle(const Table &table)
{
    QElapsedTimer clock;
    clock.start();
    while (table.settling() && clock.elapsed() < 10000)
        QApplication::processEvents();
    paintPending();
}

}  // namespace bench
