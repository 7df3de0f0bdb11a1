/*
 * Turns a grid into the bytes of an .xlsx file. The writing function comes from a separately
 * loaded module and asks for the cells one by one through a callback, which types each value and
 * counts the texts it had to cut. The module writes to a temporary folder, and the finished file
 * is read back into the result.
 */
#include "output/XlsxExport.h"

#include "output/WorkbookOutside.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadTypes.h"

#include "core/Convert.h"
#include "core/ProgramModule.h"

#include <QFile>
#include <QTemporaryDir>

namespace output {
namespace {

using outside::WorkbookCell;
using platform::spread::CellType;

// A text the cell can hold: cut at its length, never inside a surrogate pair.
QString cellText(const QString &text, int &cutCells)
{
    if (text.size() <= kWorkbookCellLength)
        return text;
    ++cutCells;
    // If the unit at index 32766 is the first half of a pair, the cut moves to 32766 units, so the
    // pair is dropped whole.
    const qsizetype cut = text[kWorkbookCellLength - 1].isHighSurrogate() ? kWorkbookCellLength - 1 : kWorkbookCellLength;
    return text.left(cut);
}

WorkbookCell workbookCell(const platform::spread::SpreadGrid &grid, int c, int r, int &cutCells)
{
    using Kind = WorkbookCell::Kind;
    const core::Variant value = grid.cellValue(c, r);
    if (value.isEmpty() || value.isNull())
        return {};
    const auto type = CellType(grid.cellType(c, r));
    const bool number = value.isNumber() || value.type() == core::Variant::Type::Date;
    if (number && (type == CellType::Date || type == CellType::Time))
        return {type == CellType::Date ? Kind::Date : Kind::Time, core::CDbl(value), {}};
    // The value and the cell type must both be numeric. A text in a number cell, or a number in a
    // cell of another type, goes out below as the text the grid gives for it.
    if (number && (type == CellType::Number || type == CellType::Percent || type == CellType::CheckBox))
        return {type == CellType::Percent ? Kind::Percent : Kind::Number, core::CDbl(value), {}};
    return {Kind::Text, 0, cellText(grid.text(c, r), cutCells).toUtf8()};
}

}  // namespace

Workbook makeWorkbook(const platform::spread::SpreadGrid &grid, int cols, int rows)
{
    Workbook result;
    auto *const write = core::moduleFunction<outside::WriteWorkbook>(QStringLiteral(ZELTA_WORKBOOK_OUTSIDE),
                                                                     "zeltaWriteWorkbook", &result.error);
    if (!write)
        return result;
    // The folder and its file are removed when this object goes out of scope, so the bytes have to
    // be read before the return.
    QTemporaryDir aside;
    const QString made = aside.filePath(QStringLiteral("book.xlsx"));
    const auto cellAt = [&grid, &result](int c, int r) { return workbookCell(grid, c, r, result.cutCells); };
    // The folder is tested first, so the writer is not called without a place to write.
    if (!aside.isValid() || !write(made, cols, rows, cellAt, result.error))
        return result;
    QFile book(made);
    if (!book.open(QIODevice::ReadOnly)) {
        result.error = book.errorString();
        return result;
    }
    result.bytes = book.readAll();
    return result;
}

}  // namespace output
