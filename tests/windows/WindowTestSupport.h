#pragma once

// What every window test does to show its window: inside a stand-in main area, at the size the
// job panel gives, as the program's active form.

#include "core/Sys.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace windowtest {

template <typename Window>
Window &showInMainArea(QPointer<Window> &window, QWidget &mainArea)
{
    window = new Window(&mainArea);
    window->setGeometry(0, 0, 1280, 860);
    Sys::oActFrm = window.data();
    mainArea.show();
    window->show();
    QApplication::processEvents();
    return *window;
}

template <typename Window>
void closeShown(QPointer<Window> &window)
{
    window->close();
    delete window.data();
    Sys::oActFrm = nullptr;
}

}  // namespace windowtest
