// The pick list's window side: sizing to the list, the stored widths and rows per list, the
// button modes and the width popup.
#include "search/s_Snsh.h"

#include "search/LookupGeometry.h"
#include "search/s_Pop.h"

#include "services/PopupMenus.h"
#include "services/StoredNotice.h"
#include "data/zClt.h"
#include "shell/TwipsGeometry.h"

#include "core/Busy.h"
#include "core/Convert.h"

#include <QPushButton>

namespace search {

namespace {

// A null caption hides the button.
struct ButtonMode {
    const char16_t *caption;
    const char16_t *tip;
};

// By button index: two-button captions and tips, then four-button ones.
constexpr ButtonMode kTwoButtons[4] = {
    {u"&Cancel", u"この画面を閉じます"}, {u"&Ok", u"この登録を選択します"}, {nullptr, nullptr}, {nullptr, nullptr}};
constexpr ButtonMode kFourButtons[4] = {{u"閉じる", u"この画面を閉じます"},
                                        {u"参照", u"この登録を参照します"},
                                        {u"リスト", u"抽出候補を参照リストにｾｯﾄします"},
                                        {u"該当", u"この登録を呼び出して修正します"}};

}  // namespace

// Works out the default row count: the stored setting, or half of what fits when that is 0, and no
// more than fits. With 30 rows fitting, no setting gives 15 and a setting of 50 gives 30. Saved
// rows are dropped.
void s_Snsh::StDfRw()
{
    nRwSv = 0;
    nRwDf = geometry::roundHalfEven(core::CDbl(zClt::instance().PvGtCL(QStringLiteral("in参照候補"))));
    const int fitting = geometry::rowsFitting(mainMetrics().outerHeight);
    if (nRwDf == 0)
        nRwDf = geometry::roundHalfEven(fitting / 2.0);
    else if (nRwDf > fitting)
        nRwDf = fitting;
}

// Mode 0 starts a new list and applies its stored layout; another mode keeps the widths and nRwSv
// in place and just sizes again. It ends with cell (1, 1) active, so a set-up that preselects a
// row has to do so afterwards.
void s_Snsh::fnSetPos(int mode)
{
    if (mode == 0) {
        nRwSv = 0;
        // Taken before stored widths are applied: the popup's reset goes back to these.
        sDfWd = m_spr.GtClsWd();
        const QString stored = zClt::instance().MsWdCL_S(m_widthKey);
        if (!stored.isEmpty()) {
            QString widths, rows;
            zClt::instance().T_SpltWd(stored, QStringLiteral("|"), widths, rows);
            m_spr.StClsWd(widths);
            bool number = false;
            const double saved = rows.toDouble(&number);
            // Text that is no number, or a count of 0 or less, leaves the default in force.
            if (number && saved > 0)
                nRwSv = geometry::roundHalfEven(saved);
        }
    }
    int rows = nRwSv > 0 ? nRwSv : nRwDf;
    // With 12 rows saved, a list of 8 shows 8.
    rows = std::min(rows, vSnsh->maxRows());
    const double h = geometry::gridHeight(rows);

    const int lastCol = vSnsh->maxCols();
    double units = 0;
    for (int col = 0; col <= lastCol; ++col)
        units += vSnsh->colWidth(col);
    double w = geometry::gridWidth(units);
    const double factor = geometry::widthFactor(w, mainMetrics().innerWidth);
    if (factor != 1) {
        units = 0;
        for (int col = 0; col <= lastCol; ++col) {
            // Column 0, the row header, is scaled too: a factor of 2 takes a width of 10 to 5. The
            // sum is taken from what the grid reports afterwards.
            vSnsh->setColWidth(col, vSnsh->colWidth(col) / factor);
            units += vSnsh->colWidth(col);
        }
        w = geometry::gridWidth(units);
    }
    {
        grids::zSpr::NoEvents quiet(m_spr);
        vSnsh->setTopRow(1);
        vSnsh->setActiveCell(1, 1);
    }
    StSize(h, w);
}

// With h 0 the grid and buttons are fitted to the window as it stands; otherwise the window is
// sized round a grid of h by w. Both directions use the same extra width and height, counted to
// the outer frame, so the frame is subtracted before the inner area is resized.
void s_Snsh::StSize(double h, double w)
{
    // The window's frame, as the window manager draws it (none before the first showing).
    const QRect outer = shell::frameGeometryTwips(*this);
    const QRect inner = shell::geometryTwips(*this);
    const QSize frame(std::max(0, outer.width() - inner.width()), std::max(0, outer.height() - inner.height()));
    if (h == 0) {
        h = outer.height() - geometry::kWindowExtraHeight;
        w = outer.width() - geometry::kWindowExtraWidth;
    } else {
        Sys::NestedBusyScope quiet;
        shell::resizeTwips(*this, w + geometry::kWindowExtraWidth - frame.width(),
                           h + geometry::kWindowExtraHeight - frame.height());
        m_laidOut = size();
    }
    shell::setGeometryTwips(*vSnsh, geometry::kMargin, geometry::kMargin, w, h);
    const geometry::ButtonRow row = geometry::buttonRow(w, bGEx);
    for (int index = 0; index < 4; ++index) {
        if (!bGEx && (index == 2 || index == 3))
            continue;
        shell::setGeometryTwips(*cmOk[size_t(index)], row.left[index], h + geometry::kButtonGap, row.width,
                                geometry::kButtonHeight);
    }
}

void s_Snsh::StBtnMd(bool flag)
{
    // Set before StSize, which places two or four buttons by it.
    bGEx = flag;
    const ButtonMode *modes = flag ? kFourButtons : kTwoButtons;
    for (int index = 0; index < 4; ++index) {
        QPushButton *button = cmOk[size_t(index)];
        const ButtonMode &mode = modes[index];
        button->setVisible(mode.caption != nullptr);
        if (mode.caption) {
            button->setText(QString::fromUtf16(mode.caption));
            button->setToolTip(QString::fromUtf16(mode.tip));
        }
    }
    if (flag)
        iBtn = 0;
    if (flag != iMdLst) {
        StSize(0, 0);
        iMdLst = flag;
    }
}

void s_Snsh::vSnsh_RightClick()
{
    services::PopupMenus &menus = s_Pop::menus();
    // Cleared first, so a menu closed without a choice does not leave an earlier pick to act on.
    menus.setAns(-1);
    menus.popUp(services::PopupMenus::ListWidths);
    switch (menus.iAns()) {
    case 0: {
        nRwSv = geometry::visibleRows(shell::geometryTwips(*vSnsh).height());
        core::WriteFailure refused;
        // Written as widths|rows, the form fnSetPos splits.
        const bool stored =
            zClt::instance().MsWdCL_S(m_widthKey, m_spr.GtClsWd() + QStringLiteral("|") + QString::number(nRwSv), &refused);
        services::sayStored(services::kLayoutSetting, stored, refused, services::SayKept::No);
        break;
    }
    case 1:
        // Nothing is stored here; StDfRw also zeroes nRwSv, so the default rows apply below.
        StDfRw();
        m_spr.StClsWd(sDfWd);
        break;
    default:
        break;
    }
    fnSetPos(-1);
}

}  // namespace search
