/*
 * Gives modal dialogs their busy state handling, their centred position and their menu bar.
 */
#include "windows/frame/DialogFrame.h"

#include "windows/frame/WindowMenus.h"

#include "shell/TwipsGeometry.h"

#include "data/zClt.h"

#include "platform/win/WorkArea.h"

#include "core/Busy.h"
#include "core/Sys.h"

#include <QDialog>
#include <QLayout>
#include <QMenuBar>

namespace windows {

BusyHandBack::BusyHandBack() : m_found(Sys::bBusy) {}

BusyHandBack::~BusyHandBack()
{
    // Sets the state found at construction, whatever happened in between.
    Sys::syEvent(m_found ? 1 : 0);
}

void BusyHandBack::takeInput()
{
    Sys::syEvent(0);
}

QPoint mainWindowCornerTwips()
{
    const QWidget *main = zClt::instance().nHwnd;
    return main ? shell::frameGeometryTwips(*main).topLeft() : QPoint();
}

void centreOnMainWindow(QWidget &dialog)
{
    if (const QWidget *main = zClt::instance().nHwnd) {
        const QRect outer = shell::frameGeometryTwips(*main);
        const QRect own = shell::frameGeometryTwips(dialog);
        // Half the difference in size is added to the main window's corner: left 1000, width 9000
        // and a dialog 6600 wide give 2200.
        shell::moveFrameTwips(dialog, outer.left() + (outer.width() - own.width()) / 2.0,
                              outer.top() + (outer.height() - own.height()) / 2.0);
    }
    // Runs without a main window too, so the dialog is still kept on the screen.
    platform::win::keepFrameInWorkArea(dialog, true);
}

void addDialogMenuBar(QDialog &dialog, const WindowMenus &menus)
{
    auto *bar = new QMenuBar(&dialog);
    bar->addActions(menus.menuBarActions());
    // The dialog needs its layout before this call, as layout() is null until then.
    dialog.layout()->setMenuBar(bar);
}

}  // namespace windows
