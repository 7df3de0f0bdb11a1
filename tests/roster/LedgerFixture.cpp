/*
 * Drives the person ledger from two sides: its own window, inside the test process, and the
 * sqlite3 program, working on the database file as a separate process. Typing and tool choice
 * reach the window through ledger(), so whichever runs first starts the program. Later calls reuse
 * that window.
 */
#include "tests/roster/LedgerFixture.h"

#include "slip/uDnp.h"

#include "shell/MenuArray.h"
#include "tests/support/Waits.h"

#include "platform/slipgrid/SlipGrid.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QProcess>

namespace roster_test {

using namespace Qt::StringLiterals;

windows::Dn12 &LedgerTest::ledger()
{
    if (!m_ledger) {
        EXPECT_TRUE(start());
        m_ledger = qobject_cast<windows::Dn12 *>(chooseJob(u"個人台帳"_s));
    }
    return *m_ledger;
}

void LedgerTest::typeInto(const QString &cell, const QString &text)
{
    // The cell is made active before the commit is sent, because the event names only the grid,
    // not a cell.
    platform::slipgrid::SlipGrid &grid = ledger().header().grid();
    grid.setActiveCell(cell);
    grid.setFocus();
    QInputMethodEvent typing;
    typing.setCommitString(text);
    QApplication::sendEvent(&grid, &typing);
}

QStringList LedgerTest::panelTexts() const
{
    QStringList texts;
    for (const auto &[text, kind] : ui.panel)
        texts << text;
    return texts;
}

void LedgerTest::tool(const QString &caption)
{
    const shell::MenuArray &tools = *ledger().menuArray(u"mnLocal"_s);
    for (int i = 0; i < tools.count(); ++i) {
        // Positions without an item are skipped, and i counts them too, since fnMenu takes the
        // array index.
        if (tools.item(i) && tools.item(i)->text() == caption) {
            ledger().fnMenu(6, std::int16_t(i));
            return;
        }
    }
    ADD_FAILURE() << "no tools entry " << caption.toStdString();
}

QString LedgerTest::read(const QString &sql) const
{
    QProcess process;
    process.start(u"sqlite3"_s, {u"-batch"_s, dataFile(u"Dbs/Lesson.mdb"_s), sql});
    process.waitForFinished(testing_support::waitCeilingMs());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool LedgerTest::writeFromOutside(const QString &sql) const
{
    QProcess process;
    // A locked database is retried for up to 200 ms; after that the caller gets false, not a test
    // failure.
    process.start(u"sqlite3"_s, {u"-batch"_s, u"-cmd"_s, u".timeout 200"_s, dataFile(u"Dbs/Lesson.mdb"_s), sql});
    process.waitForFinished(testing_support::waitCeilingMs());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace roster_test
