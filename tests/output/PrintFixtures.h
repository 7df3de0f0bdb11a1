// What the print and export tests share: printers that write PDF files into a folder of the
// test, what pdfinfo and pdftotext make of those files, and small grids built in code.
#pragma once

#include "platform/win/Printers.h"

#include "platform/spread/SpreadGrid.h"

#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

namespace output_test {

// Each printer "name" writes the file "<folder>/<name>.pdf", replaced by each print.
class PdfPrinters : public platform::win::PrinterList {
public:
    explicit PdfPrinters(QStringList names);
    ~PdfPrinters() override;
    QStringList names() const override { return m_names; }
    QString defaultName() const override { return m_names.value(0); }
    bool select(QPrinter &printer, const QString &name) const override;
    QString pdf(const QString &name) const;

private:
    QStringList m_names;
    QTemporaryDir m_folder;
};

// The user's settings text ("saWrkPth:/tmp/x;saRepPrn:P2;"), loaded as start-up loads it.
void setUserSettings(const QString &text);
// A Python that has openpyxl, or empty.
QString pythonWithOpenpyxl();

// True when pdfinfo and pdftotext are there.
bool havePdfTools();
int pdfPages(const QString &pdf);
// The size of the first page in points, rounded.
QSize pdfPageSize(const QString &pdf);
QString pdfText(const QString &pdf);

// A grid of the given texts, row after row, the first row the header row of the data area;
// columns listed in numberColumns are number cells with thousands separators.
void fillGrid(platform::spread::SpreadGrid &grid, const QList<QStringList> &rows, const QList<int> &numberColumns = {});

}  // namespace output_test
