// output-demo svw|dvw|exp [--screenshot FILE]: the grid print preview (svw) or the export window
// (exp) on the persons of the practice database, or the slip print preview (dvw) on 個人.tpl with
// one person. The program works in a data folder of its own under the temporary folder; its
// printers write PDF files there. With --screenshot the window is saved as a PNG once shown.
#include "platform/win/Printers.h"
#include "output/sbDvw.h"
#include "output/sbExp.h"
#include "output/sbSvw.h"

#include "platform/db/Database.h"
#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The data folder, with a closing slash so that callers can append a relative path:
// ZELTA_APDATA=/data gives "/data/". When the variable is unset or empty, apData beside the
// program is used, which needs the application object to exist already.
QString apData()
{
    const QString fromEnvironment = qEnvironmentVariable("ZELTA_APDATA");
    return (fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() + u"/apData"_s : fromEnvironment) + u"/"_s;
}

// Two printers that write PDF files into the demo's folder.
class DemoPrinters : public platform::win::PrinterList {
public:
    explicit DemoPrinters(QString folder) : m_folder(std::move(folder)) {}
    QStringList names() const override { return {u"PDF 事務所"_s, u"PDF 自宅"_s}; }
    QString defaultName() const override { return names().first(); }
    // The output file is named after the printer's place in names(), so the second printer writes
    // 1.pdf. The result tells whether the name is in the list.
    bool select(QPrinter &printer, const QString &name) const override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_folder + u"/"_s + QString::number(names().indexOf(name)) + u".pdf"_s);
        return names().contains(name);
    }

private:
    QString m_folder;
};

// Loads the persons into the grid. If the database or the query fails, the grid is left as it was.
void fillPersons(platform::spread::SpreadGrid &grid)
{
    platform::db::Database lesson;
    const QStringList headers{u"番号"_s, u"氏名"_s, u"ふりがな"_s, u"郵便番号"_s, u"住所"_s, u"電話"_s};
    if (!lesson.open(apData() + u"Dbs/Lesson$$$.mdb"_s, {})) {
        std::fprintf(stderr, "the practice database could not be opened\n");
        return;
    }
    const auto rows = lesson.query(u"Select no個人, sz個人, sa個人, sa郵便, sz住所1, sa電話 From ms個人 Order By no個人"_s);
    if (!rows)
        return;
    grid.setMaxCols(int(headers.size()));
    grid.setMaxRows(int(rows->rowCount()));
    // One width for each header; the loop below runs over the headers and indexes both. The
    // query's columns have to keep the same order too.
    const double widths[] = {6, 14, 16, 9, 36, 13};
    for (int c = 0; c < headers.size(); ++c) {
        grid.setColumnHeader(c + 1, headers[c]);
        grid.setColWidth(c + 1, widths[c]);
    }
    // The result counts rows and columns from 0 and the grid from 1, so value (0, 0) goes to cell
    // (1, 1).
    for (qsizetype r = 0; r < rows->rowCount(); ++r) {
        for (int c = 0; c < rows->columnCount(); ++c)
            grid.setText(c + 1, int(r + 1), core::CStr(rows->value(r, c)));
    }
}

void fillPerson(platform::slipgrid::SlipGrid &slip)
{
    if (!slip.LoadLayout(apData() + u"個人.tpl"_s, false))
        return;
    // The row is added before the values, which are all written to row 0 by cell name.
    slip.AddRow(-1, true);
    const QList<std::pair<QString, QString>> values{
        {u"sz個人"_s, u"小林　奈々"_s},       {u"sa個人"_s, u"こばやし　なな"_s}, {u"sk敬称"_s, u"様"_s},
        {u"sa郵便"_s, u"160-1864"_s},         {u"sz住所1"_s, u"東京都新宿区旭ケ丘３丁目１２番１２号"_s},
        {u"sa電話"_s, u"03-0932-5802"_s},     {u"sz勤務先"_s, u"株式会社 みなと商事"_s}};
    for (const auto &[name, value] : values)
        slip.setCellValue(name, 0, core::Variant(value));
    // The issue date is a print cell, not a cell of the row, and it is set only if the template
    // has one.
    if (auto *issued = slip.PrintCells().Item(u"d発行"_s))
        issued->Value = core::Variant(u"2026/12/13"_s);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Without an argument this is empty, matches no mode and ends in the usage message with exit
    // code 2.
    const QString mode = arguments.value(1);
    const qsizetype shotAt = arguments.indexOf(u"--screenshot"_s);
    // A --screenshot without a file name after it counts as not given, and the window stays open.
    const QString screenshot = shotAt >= 0 && shotAt + 1 < arguments.size() ? arguments[shotAt + 1] : QString();

    QTemporaryDir folder;
    Sys::sUsrFld = folder.path() + u"/"_s;
    Sys::sActJob = u"個人台帳"_s;
    Sys::sAppTtl = u"Zelta 名簿"_s;
    // QFile::copy() does not create folders, so Dbs has to exist first. The copy leaves the master
    // database untouched and is in place before zClt opens its data.
    QDir(folder.path()).mkpath(u"Dbs"_s);
    QFile::copy(apData() + u"Dbs/uLocal$$$.mdb"_s, folder.path() + u"/Dbs/uLocal.mdb"_s);
    bool failed = true;
    zClt::instance().D_Open(failed);
    DemoPrinters printers(folder.path());
    platform::win::setPrinterList(&printers);

    // Both grids are declared outside the branches, so they live until main() returns and not just
    // while a window loads them.
    platform::spread::SpreadGrid persons;
    fillPersons(persons);
    platform::slipgrid::SlipGrid slip;
    QWidget *window = nullptr;
    if (mode == u"svw"_s) {
        auto *preview = new output::sbSvw;
        preview->load(persons, u"個人一覧"_s);
        window = preview;
    } else if (mode == u"dvw"_s) {
        fillPerson(slip);
        auto *preview = new output::sbDvw;
        preview->load(slip, true, 2, 2);
        window = preview;
    } else if (mode == u"exp"_s) {
        auto *exporter = new output::sbExp;
        exporter->load(persons, u"Fs"_s);
        window = exporter;
    } else {
        std::fprintf(stderr, "usage: output-demo svw|dvw|exp [--screenshot FILE]\n");
        return 2;
    }
    // Closing the window deletes it, and its destroyed signal, connected below, ends the program.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(1100, 720);
    window->show();
    if (!screenshot.isEmpty()) {
        // The window is the timer's context, so closing it before the 1200 ms are over cancels the
        // picture.
        QTimer::singleShot(1200, window, [window, screenshot] {
            const bool saved = window->grab().save(screenshot);
            // close() only schedules the deletion, so exit() sets the code before destroyed can
            // call quit(), which would end with 0.
            window->close();
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    QObject::connect(window, &QObject::destroyed, &application, &QCoreApplication::quit);
    const int result = application.exec();
    // The data is closed while the temporary folder still exists; the folder goes when main()
    // returns.
    zClt::instance().D_Close();
    return result;
}
