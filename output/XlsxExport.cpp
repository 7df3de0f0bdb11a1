#include "output/XlsxExport.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadTypes.h"

#include "core/Convert.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>

namespace output {
namespace {

using platform::spread::CellType;

struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};

// A text the cell can hold: cut at its length, never inside a surrogate pair.
QString cellText(const QString &text, int &cutCells)
{
    if (text.size() <= kWorkbookCellLength)
        return text;
    ++cutCells;
    const qsizetype cut = text[kWorkbookCellLength - 1].isHighSurrogate() ? kWorkbookCellLength - 1 : kWorkbookCellLength;
    return text.left(cut);
}

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const platform::spread::SpreadGrid &grid,
                    int c, int r, lxw_format *const formats[3], int &cutCells)
{
    const core::Variant value = grid.cellValue(c, r);
    if (value.isEmpty() || value.isNull())
        return LXW_NO_ERROR;
    const auto type = CellType(grid.cellType(c, r));
    const bool number = value.isNumber() || value.type() == core::Variant::Type::Date;
    if (number && (type == CellType::Date || type == CellType::Time))
        return worksheet_write_number(sheet, row, col, core::CDbl(value), formats[type == CellType::Date ? 0 : 1]);
    if (number && (type == CellType::Number || type == CellType::Percent || type == CellType::CheckBox))
        return worksheet_write_number(sheet, row, col, core::CDbl(value), type == CellType::Percent ? formats[2] : nullptr);
    const QByteArray text = cellText(grid.text(c, r), cutCells).toUtf8();
    return worksheet_write_string(sheet, row, col, text.constData(), nullptr);
}

// The workbook into a file of its own; false with the reason.
bool writeFile(const platform::spread::SpreadGrid &grid, int cols, int rows, const QString &file, Workbook &result)
{
    const QByteArray name = QFile::encodeName(file);
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(name.constData()));
    lxw_worksheet *sheet = workbook ? workbook_add_worksheet(workbook.get(), nullptr) : nullptr;
    if (!sheet) {
        result.error = QStringLiteral("the workbook could not be made");
        return false;
    }
    lxw_format *formats[3] = {workbook_add_format(workbook.get()), workbook_add_format(workbook.get()),
                              workbook_add_format(workbook.get())};
    format_set_num_format(formats[0], "yyyy/mm/dd");
    format_set_num_format(formats[1], "hh:mm");
    format_set_num_format(formats[2], "0%");
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const lxw_error cell = writeCell(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), grid, c, r, formats, result.cutCells);
            if (cell != LXW_NO_ERROR) {
                result.error = QStringLiteral("row %1, column %2: %3").arg(r).arg(c).arg(QString::fromUtf8(lxw_strerror(cell)));
                return false;
            }
        }
    }
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) {
        result.error = QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    return true;
}

}  // namespace

Workbook makeWorkbook(const platform::spread::SpreadGrid &grid, int cols, int rows)
{
    Workbook result;
    if (rows > LXW_ROW_MAX || cols > LXW_COL_MAX) {
        result.error = QStringLiteral("%1 rows and %2 columns are more than a worksheet holds").arg(rows).arg(cols);
        return result;
    }
    QTemporaryDir aside;
    const QString made = aside.filePath(QStringLiteral("book.xlsx"));
    if (!aside.isValid() || !writeFile(grid, cols, rows, made, result))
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
