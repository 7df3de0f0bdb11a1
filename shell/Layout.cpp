/*
 * Turns the panel globals bJbPnl and gPnlWd and the main window's client area into rectangles, and
 * applies them through the twips helpers. The room right of the panel is measured afresh for each
 * placing, so a changed global moves nothing until syFrmJbPs or syFmMove runs. Without a main
 * window, the functions that measure against it return and leave windows and output arguments as
 * they were.
 */
#include "shell/Layout.h"

#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"
#include "shell/HostWindow.h"
#include "shell/TwipsGeometry.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"
#include "shell/aStr.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Sys {
namespace {

using shell::aMDI;

// The room right of the panel: r its left edge, s its width, q its height (whole twips).
struct Room {
    double r = 0, s = 0, q = 0;
};

Room roomOf(const aMDI &main)
{
    const QRect inner = shell::geometryTwips(*main.clientArea());
    // A hidden panel gives r = 0 and the room is the whole client area; a panel of 3000.4 in a
    // client area 15000 wide gives r = 3000 and s = 12000.
    const double r = std::round(bJbPnl ? gPnlWd : 0);
    return {r, inner.width() - r, double(inner.height())};
}

void place(QWidget *window, const Room &room)
{
    if (window)
        shell::setGeometryTwips(*window, room.r, 0, room.s, room.q);
}

QWidget *currentWindow()
{
    return qobject_cast<QWidget *>(oActFrm.data());
}

void setPanelHeight(const aMDI &main, const Room &room)
{
    if (bJbPnl) {
        shell::aJob &panel = *main.jobPanel();
        shell::resizeTwips(panel, shell::geometryTwips(panel).width(), room.q);
    }
}

// The screen's work area as start-up read it; before that, the screen's own.
QRect workArea()
{
    if (nScrW > 0 && nScrH > 0)
        return {nScrL, nScrT, nScrW, nScrH};
    return platform::win::pixelsToTwips(platform::win::workArea());
}

// The start of a span of `size` at `position` moved into [low, low + room).
int clampInto(int position, int size, int low, int room)
{
    if (position < low)
        return low;
    if (position + size > low + room)
        return std::max(low, low + room - size);
    return position;
}

}  // namespace

void syFrmJbPs(int mode)
{
    const aMDI *main = aMDI::instance();
    if (!main)
        return;
    const Room room = roomOf(*main);
    switch (mode) {
    case 0:
        if (!sActJob.isEmpty())
            place(currentWindow(), room);
        break;
    case 1:
        place(main->startWindow(), room);
        break;
    case 2:
        // Sets the panel's width from gPnlWd whether or not the panel is shown; setPanelHeight
        // keeps the width the panel already has.
        shell::setGeometryTwips(*main->jobPanel(), 0, 0, gPnlWd, room.q);
        break;
    case 3:
    case 4:
        setPanelHeight(*main, room);
        // Comes after the height is set, so the contents are laid out for the new size.
        if (mode == 4 && bJbPnl)
            main->jobPanel()->StSize();
        if (!sActJob.isEmpty())
            place(currentWindow(), room);
        place(main->startWindow(), room);
        main->startWindow()->SetCapt();
        break;
    default:
        break;
    }
}

void syFmMove(QWidget &window)
{
    const aMDI *main = aMDI::instance();
    if (sActJob.isEmpty() || !main)
        return;
    place(&window, roomOf(*main));
    if (const shell::HostWindow *host = shell::hostWindow(&window); host && host->jbMain())
        host->jbMain()->setVisible(!bJbPnl);
}

void syJbPnWd(double width)
{
    gPnlWd = float(width);
}

void syCntrFm(QWidget &window)
{
    const aMDI *main = aMDI::instance();
    if (!main)
        return;
    const QRect outer = shell::frameGeometryTwips(*main);
    const QRect own = shell::frameGeometryTwips(window);
    // A window larger than the main window gets a negative offset and overhangs it equally on both
    // sides.
    shell::moveFrameTwips(window, outer.left() + (outer.width() - own.width()) / 2.0,
                          outer.top() + (outer.height() - own.height()) / 2.0);
}

void sySbWinPos(int &left, int &top, int &width, int &height)
{
    const aMDI *main = aMDI::instance();
    const QWidget *current = currentWindow();
    if (!main || !current)
        return;
    const QRect outer = shell::frameGeometryTwips(*main);
    const QRect inner = shell::geometryTwips(*current);
    top = outer.top() + inner.top() + 650;
    left = outer.left() + inner.left() + 100;
    height = inner.height();
    width = inner.width();
}

void sySbFmPos(QWidget &window, int &y, int &x, int &cellHeight)
{
    const QRect own = shell::frameGeometryTwips(window);
    // All three must be 0; a point at 0, 0 with a cell height is taken as a real position.
    if (y == 0 && x == 0 && cellHeight == 0) {
        const QPoint pointer = shell::cursorPosTwips();
        x = pointer.x();
        y = pointer.y();
    }
    y += cellHeight;
    const QRect work = workArea();
    // Near the bottom the dialog may cover its cell: in a work area from 0 to 10000, y = 9300 with
    // a height of 2000 becomes 8000. Since y comes back placed, passing it in again would add the
    // cell height twice.
    y = clampInto(y, own.height(), work.top(), work.height());
    x = clampInto(x, own.width(), work.left(), work.width());
    shell::moveFrameTwips(window, x, y);
}

}  // namespace Sys
