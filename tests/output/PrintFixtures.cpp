/*
 * Supplies the printers, user settings, grids and PDF readings that the print and export tests
 * work with. While a PdfPrinters object lives it is the program's printer list, and selecting one
 * of its names turns the QPrinter into a PDF writer aimed at a file in its temporary folder. The
 * PDF readers run pdfinfo or pdftotext on such a file and take their values from the printed text.
 */
#include "tests/output/PrintFixtures.h"

#include "tests/output/OutputTestSupport.h"

#include "platform/spread/SpreadTypes.h"

#include "data/zClt.h"

#include "core/yIni.h"

#include <QPrinter>
#include <QRegularExpression>

#include <cmath>

namespace output_test {

PdfPrinters::PdfPrinters(QStringList names) : m_names(std::move(names))
{
    platform::win::setPrinterList(this);
}

PdfPrinters::~PdfPrinters()
{
    // Unregisters before the names and the folder are destroyed, so the program keeps no pointer
    // to a dead list.
    platform::win::setPrinterList(nullptr);
}

bool PdfPrinters::select(QPrinter &printer, const QString &name) const
{
    // An unknown name leaves the printer untouched.
    if (!m_names.contains(name))
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf(name));
    return true;
}

QString PdfPrinters::pdf(const QString &name) const
{
    QString file = name;
    // Other characters become "_", so printer names must differ in letters or digits: "P 1" and
    // "P-1" would share P_1.pdf.
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return m_folder.filePath(file + QStringLiteral(".pdf"));
}

void setUserSettings(const QString &text)
{
    core::yIni &file = core::yIni::instance();
    file.GetGtx(QStringLiteral("環境設定"));
    file.SetGtx(QStringLiteral("環境設定"), text);
    zClt::instance().P_StDt();
}

QString pythonWithOpenpyxl()
{
    // The distribution's Python carries python3-openpyxl; a python3 earlier on the PATH may not.
    for (const QString &python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        // A missing python gives -1 and a missing module another code than 0, so both move on to
        // the next candidate.
        if (run(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0)
            return python;
    }
    return QString();
}

bool havePdfTools()
{
    return have(QStringLiteral("pdfinfo")) && have(QStringLiteral("pdftotext"));
}

namespace {

QString pdfInfo(const QString &pdf)
{
    QByteArray out;
    run(QStringLiteral("pdfinfo"), {pdf}, &out);
    return QString::fromUtf8(out);
}

}  // namespace

int pdfPages(const QString &pdf)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfInfo(pdf));
    // When pdfinfo fails its text has no such line, and the result is -1.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSize pdfPageSize(const QString &pdf)
{
    const auto match = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(pdfInfo(pdf));
    // A4 printed as "595.28 x 841.89" gives 595 by 842.
    return match.hasMatch() ? QSize(int(std::lround(match.captured(1).toDouble())), int(std::lround(match.captured(2).toDouble())))
                            : QSize();
}

QString pdfText(const QString &pdf)
{
    QByteArray out;
    run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}, &out);
    // As a reader's search and copy find it: no radical stands for a kanji.
    return QString::fromUtf8(out);
}

void fillGrid(platform::spread::SpreadGrid &grid, const QList<QStringList> &rows, const QList<int> &numberColumns)
{
    const int cols = rows.isEmpty() ? 0 : int(rows.first().size());
    grid.setMaxCols(cols);
    grid.setMaxRows(int(rows.size()));
    for (const int col : numberColumns) {
        platform::spread::CellStyle number;
        number.type = platform::spread::CellType::Number;
        number.separator = true;
        number.decimals = 0;
        // Starts at row 2 because row 1 holds the headings, which stay text.
        grid.setStyle({col, 2, col, int(rows.size())}, number);
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setText(c + 1, r + 1, rows[r][c]);
    }
}

}  // namespace output_test
