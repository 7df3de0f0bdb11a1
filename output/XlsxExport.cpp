#include "output/XlsxExport.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadTypes.h"

#include "core/Convert.h"

#include <QFile>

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

}  // namespace

bool writeWorkbook(const platform::spread::SpreadGrid &grid, int cols, int rows, const QString &path, QString *error)
{
    const QByteArray file = QFile::encodeName(path);
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(file.constData()));
    lxw_worksheet *sheet = workbook ? workbook_add_worksheet(workbook.get(), nullptr) : nullptr;
    if (!sheet) {
        if (error)
            *error = QStringLiteral("the workbook could not be made");
        return false;
    }
    lxw_format *date = workbook_add_format(workbook.get());
    format_set_num_format(date, "yyyy/mm/dd");
    lxw_format *time = workbook_add_format(workbook.get());
    format_set_num_format(time, "hh:mm");
    lxw_format *percent = workbook_add_format(workbook.get());
    format_set_num_format(percent, "0%");
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const core::Variant value = grid.cellValue(c, r);
            if (value.isEmpty() || value.isNull())
                continue;
            const auto row = lxw_row_t(r - 1);
            const auto col = lxw_col_t(c - 1);
            const auto type = CellType(grid.cellType(c, r));
            const bool number = value.isNumber() || value.type() == core::Variant::Type::Date;
            if (number && (type == CellType::Date || type == CellType::Time)) {
                worksheet_write_number(sheet, row, col, core::CDbl(value), type == CellType::Date ? date : time);
            } else if (number && (type == CellType::Number || type == CellType::Percent || type == CellType::CheckBox)) {
                worksheet_write_number(sheet, row, col, core::CDbl(value), type == CellType::Percent ? percent : nullptr);
            } else {
                const QByteArray text = grid.text(c, r).toUtf8();
                worksheet_write_string(sheet, row, col, text.constData(), nullptr);
            }
        }
    }
    const lxw_error result = workbook_close(workbook.release());
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}

}  // namespace output
