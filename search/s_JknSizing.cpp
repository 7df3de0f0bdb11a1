// The value dialog's window side: sizing to the list or the calendar, the widths and rows stored
// per list, and the width popup.
#include "search/s_Jkn.h"

#include "search/LookupGeometry.h"
#include "search/s_Pop.h"

#include "data/zClt.h"
#include "services/StoredNotice.h"
#include "services/PopupMenus.h"
#include "shell/TwipsGeometry.h"

#include "core/Busy.h"
#include "core/Convert.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

namespace search {

namespace {

// The upper limit setClsWd puts on a column width.
constexpr double kWidestStored = 100;

}  // namespace

// Row 1's height in the grid's height units, which the window's rules count with. Every row has
// the height the dialog gave them, also before the list has a row 1 and when row 1 is hidden.
double s_Jkn::rowUnits() const { return geometry::kRowUnits; }

QString s_Jkn::ClsWd() const { return m_spr.GtClsWd(); }

// Applies widths from column 1 on; columns without an entry keep theirs. With two columns,
// "5.0,120.5," sets 5 and 100, and the empty entry after the last comma falls beyond maxCols.
void s_Jkn::setClsWd(const QString &widths)
{
    try {
        const QStringList entries = widths.split(u',');
        for (int col = 1; col <= entries.size() && col <= vJkn->maxCols(); ++col)
            vJkn->setColWidth(col, std::clamp(core::Val(entries.at(col - 1)), 0.0, kWidestStored));
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("ClsWd"), QString::fromUtf8(failure.what()));
    }
}

void s_Jkn::StDfRw()
{
    try {
        // Dropping the saved row count lets fnSetPos fall back to nRwDf.
        nRwSv = 0;
        nRwDf = geometry::roundHalfEven(core::CDbl(zClt::instance().PvGtCL(QStringLiteral("in参照候補"))));
        const int fitting = geometry::roundHalfEven((mainMetrics().outerHeight - geometry::kJknMainChrome) /
                                                    (rowUnits() * geometry::kJknTwipsPerRowUnit) *
                                                    geometry::kJknRowsShare);
        // The setting holds only up to what fits the main window, and 0 means as many as fit: with
        // 20 fitting, 30 and 0 both give 20, and 12 stays 12.
        if (nRwDf == 0 || nRwDf > fitting)
            nRwDf = fitting;
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("StDfRw"), QString::fromUtf8(failure.what()));
    }
}

// Works out height and width for the list and hands them to StSize. With keep false it first
// applies the layout stored under sFdLst; with keep true it uses the present widths and nRwSv, as
// the popup needs after changing them.
void s_Jkn::fnSetPos(bool keep)
{
    try {
        if (!keep) {
            nRwSv = 0;
            // Taken before the stored widths are applied, so the popup can return to the widths
            // the set-up chose.
            sDfWd = ClsWd();
            const QString stored = zClt::instance().MsWdCL(sFdLst);
            if (!stored.isEmpty()) {
                // The stored text is widths, a bar and a row count: "8.0,20.0,|12" gives two
                // widths and 12 rows. A missing, unreadable or non-positive count leaves nRwSv at
                // 0.
                const qsizetype bar = stored.indexOf(u'|');
                setClsWd((bar < 0 ? stored : stored.left(bar)).trimmed());
                bool number = false;
                const double rows = bar < 0 ? 0 : stored.mid(bar + 1).trimmed().toDouble(&number);
                if (number && rows > 0)
                    nRwSv = geometry::roundHalfEven(rows);
            }
        }
        // A saved count goes before the default, and neither exceeds the list: 12 saved rows for a
        // list of 5 give 5.
        const int rows = std::min(nRwSv > 0 ? nRwSv : nRwDf, vJkn->maxRows());
        // The added row is the header.
        const double h = rowUnits() * (rows + 1) * geometry::kJknTwipsPerRowUnit + geometry::kGridFrame;

        const int lastCol = vJkn->maxCols();
        double units = 0;
        // Starts at column 0, the row headers, which take up width as well.
        for (int col = 0; col <= lastCol; ++col)
            units += vJkn->colWidth(col);
        double w = geometry::gridWidth(units);
        const double factor = geometry::widthFactor(w, mainMetrics().innerWidth);
        if (factor != 1) {
            units = 0;
            for (int col = 0; col <= lastCol; ++col) {
                // Every column shrinks or grows by the same factor, the row headers included, so a
                // factor of 2 turns 20 into 10. The sum is taken again from the grid.
                vJkn->setColWidth(col, vJkn->colWidth(col) / factor);
                units += vJkn->colWidth(col);
            }
            w = geometry::gridWidth(units);
        }
        {
            grids::zSpr::NoEvents quiet(m_spr);
            vJkn->setTopRow(1);
            vJkn->setActiveCell(1, 1);
        }
        StSize(h, w);
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("fnSetPos"), QString::fromUtf8(failure.what()));
    }
}

// Places the answer line, the list or calendar and the two buttons, all in twips. A nonzero h also
// resizes the window around that content; h of 0 goes the other way and derives the content's size
// from the window.
void s_Jkn::StSize(double h, double w)
{
    try {
        // The window's frame, as the window manager draws it (none before the first showing).
        const QRect outer = shell::frameGeometryTwips(*this);
        const QRect inner = shell::geometryTwips(*this);
        const QSize frame(std::max(0, outer.width() - inner.width()), std::max(0, outer.height() - inner.height()));
        if (h == 0) {
            h = outer.height() - geometry::kJknWindowExtraHeight;
            w = bLstMd ? outer.width() - geometry::kJknWindowExtraWidth : shell::geometryTwips(*vMonth).width();
        } else {
            Sys::NestedBusyScope quiet;
            // The extra sizes include the window frame, but resizing sets the inner size, so the
            // frame is taken off again.
            shell::resizeTwips(*this, w + geometry::kJknWindowExtraWidth - frame.width(),
                               h + geometry::kJknWindowExtraHeight - frame.height());
            m_laidOut = size();
        }
        using namespace geometry;
        shell::setGeometryTwips(*Label1, kJknMargin, kJknMargin, w, kJknLineHeight);
        vJkn->setVisible(bLstMd);
        vMonth->setVisible(!bLstMd);
        QWidget &shown = bLstMd ? static_cast<QWidget &>(*vJkn) : static_cast<QWidget &>(*vMonth);
        shell::setGeometryTwips(shown, kJknMargin, kJknLineHeight, w, h);
        // For w 3000 and a margin of 60, each button is 1470 wide: the first spans 60 to 1530, the
        // second 1590 to 3060, level with the right edge of the list.
        const double buttonWidth = (w - kJknMargin) / 2;
        const double top = h + kJknLineHeight + kJknButtonGap;
        shell::setGeometryTwips(*Command1[0], kJknMargin, top, buttonWidth, kButtonHeight);
        shell::setGeometryTwips(*Command1[1], buttonWidth + 2 * kJknMargin, top, buttonWidth, kButtonHeight);
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("StSize"), QString::fromUtf8(failure.what()));
    }
}

void s_Jkn::vJkn_RightClick()
{
    try {
        services::PopupMenus &menus = s_Pop::menus();
        // Cleared first, so that closing the menu without a choice reaches the default branch and
        // changes nothing.
        menus.setAns(-1);
        menus.popUp(services::PopupMenus::ConditionWidths);
        switch (menus.iAns()) {
        case 0: {
            // Reverses the height formula in fnSetPos: off with the frame, into rows, less one for
            // the header.
            nRwSv = geometry::roundHalfEven((shell::geometryTwips(*vJkn).height() - geometry::kGridFrame) /
                                                geometry::kJknTwipsPerRowUnit / rowUnits() -
                                            1);
            core::WriteFailure refused;
            // Written in the widths, bar and rows form that fnSetPos reads back.
            const bool stored =
                zClt::instance().MsWdCL(sFdLst, ClsWd() + QStringLiteral("|") + QString::number(nRwSv), &refused);
            services::sayStored(services::kLayoutSetting, stored, refused, services::SayKept::No);
            fnSetPos(true);
            break;
        }
        case 1:
            // Restores the default rows and the set-up's widths for this showing only. The stored
            // layout is left alone, and the next set-up applies it again.
            StDfRw();
            setClsWd(sDfWd);
            fnSetPos(true);
            break;
        default:
            break;
        }
    } catch (const std::exception &failure) {
        m_reporter.report(QStringLiteral("vJkn_RightClick"), QString::fromUtf8(failure.what()));
    }
}

}  // namespace search
