/*
 * Gives the maintenance dialog tests a started program and ways to reach its main database from
 * outside. The constructor starts the program and opens the list; the destructor closes the main
 * window. Reads and schema changes each run a separate sqlite3 process, while write() opens a
 * second connection through the platform layer.
 */
#include "tests/roster/MaintenanceFixture.h"

#include "roster/Usr.h"

#include "data/zClt.h"

#include "platform/db/Database.h"
#include "tests/support/Waits.h"

#include <QProcess>

namespace maintenance_testing {
namespace {

QString runSqlite(const QString &file, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-separator"), QStringLiteral("|"),
                                               file, sql});
    // False also when sqlite3 cannot be started. The empty string returned then looks like a query
    // without rows; only the recorded failure tells them apart.
    if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    // Drops the final line break, so "1|a\n2|b\n" gives "1|a\n2|b"; blanks at either end of the
    // result go too.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

MaintenanceTest::MaintenanceTest()
{
    roster::Usr::install();
    // ASSERT_ macros cannot be used in a constructor, hence the recorded failure and the return;
    // list() stays null then.
    if (!start()) {
        ADD_FAILURE() << "the program did not start";
        return;
    }
    m_list = qobject_cast<windows::Fs10 *>(chooseJob(QStringLiteral("住所一覧")));
    EXPECT_NE(m_list, nullptr);
}

MaintenanceTest::~MaintenanceTest()
{
    // The instance is shared by the tests of one process, so a value set by one would reach the
    // next.
    zClt::instance().nKmx = 500;
    closeMainWindow();
}

QString MaintenanceTest::read(const QString &sql) const
{
    return runSqlite(dataFile(QStringLiteral("Dbs/Lesson.mdb")), sql);
}

// Through a connection of its own, as another terminal writes.
void MaintenanceTest::write(const QString &sql) const
{
    platform::db::Database terminal;
    // A failure here ends only write(), not the calling test.
    ASSERT_TRUE(terminal.open(dataFile(QStringLiteral("Dbs/Lesson.mdb")), platform::db::OpenOptions{}));
    EXPECT_TRUE(terminal.execute(sql)) << sql.toStdString() << ": " << terminal.lastError().message.toStdString();
}

void MaintenanceTest::changeSchema(const QString &sql) const
{
    runSqlite(dataFile(QStringLiteral("Dbs/Lesson.mdb")), sql);
}

void MaintenanceTest::hideTable(const QString &table, bool hidden) const
{
    const QString from = hidden ? table : QStringLiteral("hidden_") + table;
    const QString to = hidden ? QStringLiteral("hidden_") + table : table;
    // Raising the version makes open connections reread the schema: 7 becomes 8.
    const qint64 version = read(QStringLiteral("PRAGMA schema_version")).toLongLong();
    // Matching on tbl_name also catches the table's indexes and triggers. replace() changes every
    // occurrence of the name in their SQL.
    changeSchema(QStringLiteral("PRAGMA writable_schema=ON; Update sqlite_master Set sql=replace(sql, '%1', '%2'),"
                                " name=replace(name, '%1', '%2'), tbl_name='%2' Where tbl_name='%1';"
                                " PRAGMA schema_version=%3;")
                     .arg(from, to)
                     .arg(version + 1));
}

QStringList MaintenanceTest::panelTexts() const
{
    QStringList texts;
    for (const auto &[text, kind] : ui.panel)
        texts << text;
    return texts;
}

std::vector<int> MaintenanceTest::panelKinds() const
{
    std::vector<int> kinds;
    for (const auto &[text, kind] : ui.panel)
        kinds.push_back(kind);
    return kinds;
}

}  // namespace maintenance_testing
