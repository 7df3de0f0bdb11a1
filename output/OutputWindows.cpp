#include "output/OutputWindows.h"

#include "output/sbDvw.h"
#include "output/sbExp.h"
#include "output/sbSvw.h"

#include "data/zClt.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/Messages.h"

namespace output {
namespace {

// A print needs a row that shows something: an empty list, or a table holding only its entry
// row, would give an empty preview and a blank page.
bool showsARow(const platform::spread::SpreadGrid &grid)
{
    for (int row = 1; row <= grid.maxRows(); ++row) {
        if (grid.rowHeight(row) <= 0)
            continue;
        for (int col = 1; col <= grid.maxCols(); ++col) {
            if (!grid.colHidden(col) && !grid.text(col, row).isEmpty())
                return true;
        }
    }
    return false;
}

// A slip of one record always prints (a form may be printed blank); a slip of rows needs a row
// that holds a value.
bool showsARow(const platform::slipgrid::SlipGrid &grid)
{
    if (!grid.isRowsLayout())
        return true;
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int cell = 0; cell < grid.Cells().Count(); ++cell) {
            if (!core::CStr(grid.CellValue(cell, row)).isEmpty())
                return true;
        }
    }
    return false;
}

bool mayPrint(bool showsSomething)
{
    if (!showsSomething)
        Sys::syMsgBox(QStringLiteral("情報:印刷するﾃﾞｰﾀｰがありません"));
    return showsSomething;
}

}  // namespace

OutputWindows &OutputWindows::instance()
{
    static OutputWindows windows;
    return windows;
}

void OutputWindows::printGrid(platform::spread::SpreadGrid &grid, const QString &caption)
{
    if (!mayPrint(showsARow(grid)))
        return;
    sbSvw window(zClt::instance().nHwnd.data());
    window.Act(grid, caption);
}

void OutputWindows::exportGrid(platform::spread::SpreadGrid &grid, const QString &kind)
{
    sbExp window(zClt::instance().nHwnd.data());
    window.Act(grid, kind);
}

void OutputWindows::printSlip(platform::slipgrid::SlipGrid &grid, bool view, std::int16_t headerMode,
                              std::int16_t footerMode)
{
    if (!mayPrint(showsARow(grid)))
        return;
    if (!m_slipPreview)
        m_slipPreview = new sbDvw(zClt::instance().nHwnd.data());
    m_slipPreview->Act(grid, view, headerMode, footerMode);
}

}  // namespace output
