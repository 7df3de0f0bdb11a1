/*
 * Drives the slip entry window through a save and looks at what came of it. A test starts a blank
 * slip with openNew, types into it with fillPerson, addContact and typeDocument, then calls save.
 * The outcome is read from the panel and message texts recorded in the fixture's data, or from the
 * database. ReaderLock stands apart: it holds the database file through a connection of its own.
 */
#include "tests/windows/Dn12SaveSupport.h"

#include "windows/frame/UprightTabBar.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "slip/NoEvents.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "platform/richtext/TxControl.h"
#include "platform/slipgrid/SlipGrid.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>

namespace dn12test {
ReaderLock::ReaderLock(const QString &path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "the reader could not open the file";
        return;
    }
    // A read inside a transaction keeps its lock until the transaction ends.
    if (sqlite3_exec(m_db, "Begin; Select Count(*) From rt備考;", nullptr, nullptr, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(m_db);
}

// Runs after a failed open too, since the constructor still completed. Ending the transaction is
// what lets go of the read lock.
ReaderLock::~ReaderLock()
{
    sqlite3_exec(m_db, "Rollback", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

windows::Dn12 &Dn12Save::openNew()
{
    windows::Dn12 &shown = open();
    shown.fnMenu(5, 3);
    return shown;
}

void Dn12Save::fillPerson(windows::Dn12 &shown, const QString &name)
{
    // The name goes in as given, outer spaces included, so a test can compare the typed form with
    // the stored one.
    shown.header().SetText(QStringLiteral("sz個人"), name);
    shown.header().SetText(QStringLiteral("sa個人"), QStringLiteral("ﾃｽﾄ"));
    shown.header().SetText(QStringLiteral("sk担当"), QStringLiteral("01"));
    shown.header().SetText(QStringLiteral("sz勤務先"), QStringLiteral("株式会社テスト"));
}

int Dn12Save::addContact(windows::Dn12 &shown, const QString &address, const QString &phone, int sheet)
{
    platform::slipgrid::SlipGrid &grid = shown.sheet(sheet).grid();
    // Taken before AddRow below: with 3 rows, row 2 is filled and returned, and the fresh row
    // after it serves the next call.
    const int row = grid.RowCount() - 1;
    grid.setCellValue(QStringLiteral("sz住所1"), row, address);
    grid.setCellValue(QStringLiteral("sa電話"), row, phone);
    grid.setCellValue(slip::kKeyCell, row, QStringLiteral("追加"));
    grid.AddRow(-1, true);
    return row;
}

void Dn12Save::typeDocument(windows::Dn12 &shown, const QString &text)
{
    shown.document().SetText(text);
    // Set whatever the text is, so a note typed and emptied again also counts as edited.
    shown.document().bDcEdt(true);
}

QString Dn12Save::documentText(windows::Dn12 &shown)
{
    QByteArray bytes;
    QString text, title;
    bool ok = false;
    shown.document().GetData(bytes, text, title, ok);
    return text;
}

void Dn12Save::writeMessage(windows::Dn12 &shown, const QString &title, const QString &body)
{
    // The tabs count from 0, sheets first, then the document, then the messages: with one sheet, 1
    // + 1 gives tab 2.
    emit shown.tabStrip().tabBarClicked(shown.sheetCount() + 1);
    shown.menuItem(QStringLiteral("mnMbx"), 2)->trigger();
    QTest::keyClicks(shown.messages().titleBox(), title);
    shown.messages().body()->setSelText(body);
    shown.menuItem(QStringLiteral("mnMbx"), 3)->trigger();
}

QString Dn12Save::messageOfANewPerson()
{
    windows::Dn12 &shown = openNew();
    fillPerson(shown, QStringLiteral("初回　一子"));
    // The save comes first because it gives the person the number the message is stored under.
    save(shown);
    writeMessage(shown, QStringLiteral("first"), QStringLiteral("本文"));
    return read(QStringLiteral("Select sa文書, no文書, sz表題 From msMbx Where sz表題 Collate Binary='first'"));
}

const std::vector<Dn12Save::LeaveRecord> &Dn12Save::waysToASlipWithoutRecord()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<LeaveRecord> ways{
        {"初期化", [](windows::Dn12 &shown) { shown.fnMenu(5, 3); }},
        {"複写して新規", [](windows::Dn12 &shown) { shown.fnMenu(3, 3); }},
        {"a number not stored", [](windows::Dn12 &shown) { shown.fnKensaku(QStringLiteral("99999")); }},
    };
    return ways;
}

void Dn12Save::save(windows::Dn12 &shown)
{
    shown.fnMenu(3, 9);
}

QString Dn12Save::storedTables() const
{
    // The leading letter tells the tables apart in the joined text. It is column 1, so Order By 2
    // sorts on the table's own first column, and two snapshots compare equal whatever order the
    // rows are stored in. The document's bytes are written as hex to be comparable as text.
    return read(QStringLiteral("Select 'P', * From ms個人 Order By 2 Collate Binary; Select 'C', * From tb連絡先 Order By 2 Collate Binary; "
                               "Select 'D', no備考, hex(ob備考) From rt備考 Order By 2 Collate Binary; "
                               "Select 'L', * From km更新 Order By 2 Collate Binary; Select 'M', * From msMbx Order By 2 Collate Binary; "
                               "Select 'N', * From ka伝票 Order By 2 Collate Binary"));
}

void Dn12Save::write(const QString &sql) const
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {data.path(QStringLiteral("Dbs/Zelta.mdb")), sql});
    // A program that could not start also ends up here, as waitForFinished then returns false.
    if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0)
        ADD_FAILURE() << "sqlite3 failed: " << process.readAllStandardError().toStdString();
}

std::pair<QString, int> Dn12Save::lastPanel() const
{
    // back() on an empty list is undefined, so no panel yet gives an empty text and 0.
    return data.ui.panel.empty() ? std::pair<QString, int>{} : data.ui.panel.back();
}

QString Dn12Save::lastMessage() const
{
    return data.ui.messages.empty() ? QString() : data.ui.messages.back().message;
}

}  // namespace dn12test
