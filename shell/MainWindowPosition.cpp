/*
 * Carries the main window's place between runs through zClt. At start-up restorePosition fits the
 * saved rectangle into the work area held in the nScr globals, which must be filled by then, and
 * sets gPnlWd and bJbPnl. At the end offerToKeepPosition reads those globals back with the
 * window's geometry and stores them only if the user agrees.
 */
#include "shell/MainWindowPosition.h"

#include "data/zClt.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "platform/win/WorkArea.h"
#include "shell/TwipsGeometry.h"

#include <QWidget>

#include <algorithm>

namespace shell {
namespace {

WindowPosition presentPosition(const QWidget &main)
{
    const QRect outer = frameGeometryTwips(main);
    const QRect inner = geometryTwips(main);
    WindowPosition present;
    present.left = float(outer.left());
    present.top = float(outer.top());
    present.width = float(inner.width());
    present.height = float(inner.height());
    present.panelWidth = Sys::gPnlWd;
    present.panelShown = Sys::bJbPnl;
    present.state = main.isMaximized() ? 2 : 0;
    return present;
}

// Compares exactly, so a difference of one twip counts as moved. The state is left out; the caller
// weighs it separately.
bool samePlace(const WindowPosition &a, const WindowPosition &b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
           a.panelWidth == b.panelWidth && a.panelShown == b.panelShown;
}

}  // namespace

bool readSavedPosition(WindowPosition &saved)
{
    return zClt::instance().PbGtMdiPs(saved.left, saved.top, saved.width, saved.height, saved.panelWidth,
                                      saved.panelShown, saved.state);
}

QRect clampToWorkArea(const QRect &window, const QRect &workArea)
{
    int left = std::max(window.left(), workArea.left());
    int top = std::max(window.top(), workArea.top());
    int width = window.width();
    int height = window.height();
    // A window reaching too far goes back to the edge rather than just far enough: with a work
    // area 20000 wide from 0, a window 8000 wide at 15000 restarts at 0 with its width kept, and
    // one 24000 wide is also cut to 20000.
    if (left + width > workArea.width()) {
        left = workArea.left();
        width = std::min(width, workArea.width());
    }
    if (top + height > workArea.height()) {
        top = workArea.top();
        height = std::min(height, workArea.height());
    }
    return {left, top, width, height};
}

void restorePosition(QWidget &main)
{
    const QRect workArea(Sys::nScrL, Sys::nScrT, Sys::nScrW, Sys::nScrH);
    WindowPosition saved;
    const bool valid = readSavedPosition(saved);
    const QRect place = valid ? clampToWorkArea(QRectF(saved.left, saved.top, saved.width, saved.height).toRect(),
                                                workArea)
                              : workArea;
    moveFrameTwips(main, place.left(), place.top());
    resizeTwips(main, place.width(), place.height());
    if (valid && saved.state == 2)
        main.setWindowState(main.windowState() | Qt::WindowMaximized);
    // The rules above place the window without its frame, which the desktop adds when it shows
    // the window: the frame and title bar are brought inside the work area too.
    platform::win::keepFrameInWorkArea(main, true);
    // The first start shows the panel, so that a new user finds the jobs.
    Sys::gPnlWd = valid ? saved.panelWidth : 0;
    Sys::bJbPnl = valid ? saved.panelShown : true;
}

void offerToKeepPosition(const QWidget &main)
{
    WindowPosition saved;
    const bool valid = readSavedPosition(saved);
    const WindowPosition present = presentPosition(main);
    // While both are maximised only the panel's visibility counts, so a changed panel width alone
    // raises no question.
    const bool keptMaximised = present.state == 2 && saved.state == 2 && present.panelShown == saved.panelShown;
    if (valid && (keptMaximised || samePlace(present, saved)))
        return;
    bool refused = false;
    Sys::syMsgBox(QStringLiteral("画面の表示位置が起動時と異なります\r次回この位置･ｻｲｽﾞで起動しますか"), &refused,
                  QStringLiteral("業務終了"));
    if (refused)
        return;
    WindowPosition kept = present;
    // A write that did not land is said now rather than found out at the next start.
    core::WriteFailure failure;
    // Neither a refusal nor a failed write is reported to the caller, so the end of the work goes
    // on either way.
    if (!zClt::instance().P_StMdiPs(kept.left, kept.top, kept.width, kept.height, kept.panelWidth, kept.panelShown,
                                    &failure))
        Sys::syMsgBox(QStringLiteral("警告:画面の表示位置を保存できませんでした\r") + failure.message(), nullptr,
                      QStringLiteral("業務終了"));
}

}  // namespace shell
