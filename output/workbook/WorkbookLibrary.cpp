// Workbooks through libxlsxwriter, for the workbook module.
#include "output/WorkbookOutside.h"

#include <QFile>

#include <xlsxwriter.h>

#include <memory>

namespace {

using output::outside::WorkbookCell;

// Closes the workbook on the early returns, where libxlsxwriter would otherwise keep its memory.
// The result is not looked at here because the error text is already set.
struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};

// formats holds date, time and percent in that order. Those kinds are plain numbers to the
// worksheet, and the format alone makes them look different; an empty cell writes nothing.
lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const WorkbookCell &cell,
                    lxw_format *const formats[3])
{
    using Kind = WorkbookCell::Kind;
    switch (cell.kind) {
    case Kind::Empty: return LXW_NO_ERROR;
    case Kind::Date: return worksheet_write_number(sheet, row, col, cell.number, formats[0]);
    case Kind::Time: return worksheet_write_number(sheet, row, col, cell.number, formats[1]);
    case Kind::Percent: return worksheet_write_number(sheet, row, col, cell.number, formats[2]);
    case Kind::Number: return worksheet_write_number(sheet, row, col, cell.number, nullptr);
    case Kind::Text: return worksheet_write_string(sheet, row, col, cell.text.constData(), nullptr);
    }
    return LXW_NO_ERROR;
}

}  // namespace

extern "C" Q_DECL_EXPORT bool zeltaWriteWorkbook(const QString &file, int cols, int rows,
                                                 const output::outside::CellAt &cellAt, QString &error)
{
    // Checked before any file is made. A count equal to the limit passes, since the last index,
    // counted from zero, is one less.
    if (rows > LXW_ROW_MAX || cols > LXW_COL_MAX) {
        error = QStringLiteral("%1 rows and %2 columns are more than a worksheet holds").arg(rows).arg(cols);
        return false;
    }
    const QByteArray name = QFile::encodeName(file);
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(name.constData()));
    lxw_worksheet *sheet = workbook ? workbook_add_worksheet(workbook.get(), nullptr) : nullptr;
    if (!sheet) {
        error = QStringLiteral("the workbook could not be made");
        return false;
    }
    lxw_format *formats[3] = {workbook_add_format(workbook.get()), workbook_add_format(workbook.get()),
                              workbook_add_format(workbook.get())};
    format_set_num_format(formats[0], "yyyy/mm/dd");
    format_set_num_format(formats[1], "hh:mm");
    format_set_num_format(formats[2], "0%");
    // cellAt counts from 1 and takes the column first, the library counts from 0 and takes the row
    // first: cellAt(2, 1) ends up in B1.
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const lxw_error cell = writeCell(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), cellAt(c, r), formats);
            if (cell != LXW_NO_ERROR) {
                error = QStringLiteral("row %1, column %2: %3").arg(r).arg(c).arg(QString::fromUtf8(lxw_strerror(cell)));
                return false;
            }
        }
    }
    // The file is written on closing, so this result decides about success. release keeps the
    // deleter from closing the workbook a second time.
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) {
        error = QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    return true;
}
// An extern "C" name carries no parameter types, so this line ties the function to the type
// declared for its callers.
static_assert(std::is_same_v<decltype(zeltaWriteWorkbook), output::outside::WriteWorkbook>);
