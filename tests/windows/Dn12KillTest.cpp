// A program killed while it saves persons (kill -9, again and again): every person it began is in
// the database whole, with its contacts and document, or not at all, and the file
// passes SQLite's integrity check. The saving program is this test program itself, running the
// disabled test below on its own database, which it names on its first line of output.
#include "tests/windows/Dn12SaveSupport.h"

#include "documents/editor/uTxm.h"

#include "platform/db/JetFunctions.h"
#include "tests/support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

constexpr int kContacts = 3;

// Run only by the test below, in a program of its own: saves new persons until it is killed.
TEST_F(Dn12Save, DISABLED_SavesUntilKilled)
{
    windows::Dn12 &shown = openNew();
    std::printf("%s\n", qPrintable(data.path(u"Dbs/Zelta.mdb"_s)));
    std::fflush(stdout);
    for (int n = 1;; ++n) {
        shown.fnMenu(5, 3);
        fillPerson(shown, u"kill-%1"_s.arg(n));
        for (int c = 0; c < kContacts; ++c)
            addContact(shown, u"kill-%1-%2"_s.arg(n).arg(c));
        typeDocument(shown, u"kill document %1"_s.arg(n));
        save(shown);
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}

// The first value of the query's first row, on a connection with the program's collation (the
// text columns' indexes are ordered by it); the error text when the query fails.
QString sqliteAnswer(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QString answer;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        platform::db::registerJetFunctions(db);
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        else
            answer = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

TEST(Dn12Kill, PersonsSavedWhileTheProgramIsKilledAreWholeOrAbsent)
{
    int saved = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({u"--gtest_filter=Dn12Save.DISABLED_SavesUntilKilled"_s, u"--gtest_also_run_disabled_tests"_s});
        child.start();
        ASSERT_TRUE(child.waitForStarted(testing_support::waitCeilingMs()));
        QString path;
        while (path.isEmpty() && child.waitForReadyRead(testing_support::waitCeilingMs())) {
            while (child.canReadLine()) {
                const QString line = QString::fromUtf8(child.readLine()).trimmed();
                if (line.endsWith(u".mdb"_s))
                    path = line;
            }
        }
        ASSERT_FALSE(path.isEmpty()) << "the saving program did not start";
        // Some saves done, then killed at a moment that falls anywhere in one.
        while (child.waitForReadyRead(testing_support::waitCeilingMs()) && !child.readAll().contains('\n')) {
        }
        QThread::msleep(200 + QRandomGenerator::global()->bounded(1200));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(testing_support::waitCeilingMs());

        EXPECT_EQ(sqliteAnswer(path, u"Pragma integrity_check"_s), u"ok"_s);
        const QString persons = u"(Select * From ms個人 Where sz個人 Like 'kill-%')"_s;
        saved += sqliteAnswer(path, u"Select Count(*) From "_s + persons).toInt();
        EXPECT_EQ(sqliteAnswer(path, u"Select Count(*) From "_s + persons + u" K Where (Select Count(*) From tb連絡先 R "
                                                                          "Where R.no個人=K.no個人) <> 3"_s),
                  u"0"_s)
            << "a person without all its contacts";
        EXPECT_EQ(sqliteAnswer(path, u"Select Count(*) From "_s + persons +
                                         u" K Where Not Exists (Select * From rt備考 D Where D.no備考=K.no備考)"_s),
                  u"0"_s)
            << "a person without its document";
        EXPECT_EQ(sqliteAnswer(path, u"Select Count(*) From tb連絡先 R Where R.sz住所1 Like 'kill-%' And Not Exists "
                                     "(Select * From ms個人 K Where K.no個人=R.no個人)"_s),
                  u"0"_s)
            << "contacts of a person not stored";
        EXPECT_EQ(sqliteAnswer(path, u"Select Count(*) From rt備考 D Where Not Exists (Select * From ms個人 K "
                                     "Where K.no備考=D.no備考)"_s),
                  u"0"_s)
            << "a document of no person";
        // The killed program's data folder: the database's folder's parent.
        QDir(QFileInfo(path).absolutePath() + u"/.."_s).removeRecursively();
    }
    EXPECT_GT(saved, 0) << "no save was finished before a kill";
}

}  // namespace
}  // namespace dn12test
