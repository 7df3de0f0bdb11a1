// A business window as the program shows it: inside a main area at the job panel's size, the
// active form, laid out and painted before the timing starts.
#pragma once

#include "core/Sys.h"

#include <QApplication>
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

}  // namespace bench
