// The main database opens in its three modes (practice, file, data link), statements and
// transactions report their outcome, and the dialect's literals.
#include "tests/data/DataTestSupport.h"
#include "tests/support/PostgresServer.h"

#include "data/zSvr.h"

#include "platform/odbc/DataLink.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Sys.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// Checks which database zSvr opens and how its statements, transactions and literals behave
// afterwards. A test lays files into the Dbs folder and sets Sys::iDbKnd, then D_Open chooses the
// source and leaves the mode in the same variable: 0 for practice, 2 for a database file, 3 for a
// server. Results are read from sSvr, row counts, messages, the log, and at times a second
// connection that sees only committed rows. zSvr::instance() and the Sys values outlive a test, so
// each test sets the mode it depends on.
class MainOpen : public ::testing::Test {
protected:
    // Turns the failure flag of D_Open into true for success.
    bool open()
    {
        bool failed = false;
        zSvr::instance().D_Open(failed);
        return !failed;
    }
    QString dbs(const QString &name) const { return folder.path(QStringLiteral("Dbs/") + name); }
    // Returns void because ASSERT_TRUE can only be used in such a function. A failure in here ends
    // the helper but not the calling test. The file is flushed and closed when it goes out of
    // scope.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Reads the first column of the first row through the main connection, so a database has to be
    // open.
    std::int32_t count(const QString &sql)
    {
        core::Variant value;
        zSvr::instance().R_PAry(sql, value);
        return core::CLng(value);
    }

    DataFolder folder;
};

TEST_F(MainOpen, LessonModeOpensThePracticeDatabaseWithoutLookingAtTheOthers)
{
    folder.install(Template::Lesson, QStringLiteral("Dbs/Lesson.mdb"));
    // Both neighbours are unusable on purpose: a D_Open that tried either of them before the
    // practice database would stumble over it.
    writeFile(dbs(QStringLiteral("Zelta.mdb")), "not a database");
    writeFile(dbs(QStringLiteral("Zelta.udl")), "not a data link");
    Sys::iDbKnd = 0;

    ASSERT_TRUE(open());
    EXPECT_EQ(Sys::iDbKnd, 0);
    EXPECT_EQ(zSvr::instance().sSvr, dbs(QStringLiteral("Lesson.mdb")));
    // The rows prove that the file was really opened and not just its path noted.
    EXPECT_GT(count(QStringLiteral("Select Count(*) From ms個人")), 100);
}

// The data link is the connection the user saved: the database file beside it stays unused.
TEST_F(MainOpen, TheDataLinkWinsOverTheDatabaseFile)
{
    folder.install(Template::Main, QStringLiteral("Dbs/Zelta.mdb"));
    // Lies outside Dbs under its own name, so sSvr tells without doubt which of the two files was
    // opened.
    const QString other = folder.install(Template::Lesson, QStringLiteral("other.mdb"));
    ASSERT_TRUE(platform::odbc::DataLink::writeJet(dbs(QStringLiteral("Zelta.udl")), other));
    // The mode starts at 3, so the 2 checked below must have been set by D_Open when it found that
    // the link names a database file.
    Sys::iDbKnd = 3;

    ASSERT_TRUE(open());
    EXPECT_EQ(Sys::iDbKnd, 2);
    EXPECT_EQ(zSvr::instance().sSvr, other);
    EXPECT_GT(count(QStringLiteral("Select Count(*) From ms個人")), 100);
}

TEST_F(MainOpen, ADataLinkToADatabaseFileOpensThatFileInFileMode)
{
    // No Zelta.mdb is placed in Dbs here, so the link alone has to be enough to reach the file.
    const QString other = folder.install(Template::Lesson, QStringLiteral("other.mdb"));
    ASSERT_TRUE(platform::odbc::DataLink::writeJet(dbs(QStringLiteral("Zelta.udl")), other));
    Sys::iDbKnd = 3;

    ASSERT_TRUE(open());
    EXPECT_EQ(Sys::iDbKnd, 2);
    EXPECT_EQ(zSvr::instance().sSvr, other);
    EXPECT_GT(count(QStringLiteral("Select Count(*) From ms個人")), 100);
}

TEST_F(MainOpen, TheFirstStartCopiesTheTemplateAndLaterStartsOpenTheCopy)
{
    // The template lies in the program folder, while Dbs holds neither a link nor a database. This
    // is the state of a first start.
    folder.install(Template::Main, Sys::sApFld + QStringLiteral("Zelta.mdb"));
    Sys::iDbKnd = 3;
    ASSERT_TRUE(open());
    EXPECT_EQ(Sys::iDbKnd, 2);
    EXPECT_TRUE(QFileInfo::exists(dbs(QStringLiteral("Zelta.mdb"))));

    // The data link: UTF-16LE with a byte-order mark, three CR LF lines, no password, owner only.
    QFile link(dbs(QStringLiteral("Zelta.udl")));
    ASSERT_TRUE(link.open(QIODevice::ReadOnly));
    const QByteArray bytes = link.readAll();
    const QString expected = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%1\";Persist Security Info=False\r\n")
                                 .arg(dbs(QStringLiteral("Zelta.mdb")));
    // The length 2 is given for the byte-order mark, and each UTF-16 unit counts two bytes. The
    // text is taken as it lies in memory, which matches UTF-16LE on a little-endian machine.
    EXPECT_EQ(bytes, QByteArray("\xFF\xFE", 2) +
                         QByteArray(reinterpret_cast<const char *>(expected.utf16()), expected.size() * 2));
    // Qt reports the rights of the current user beside those of the owner. They are masked out so
    // that what remains is the owner, group and others.
    EXPECT_EQ(link.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The copy is its owner's alone, whatever the template allowed.
    EXPECT_EQ(QFile::permissions(dbs(QStringLiteral("Zelta.mdb"))) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A later start opens the copy through its link, whatever became of the template.
    zSvr::instance().D_Close();
    link.close();
    // With the template gone, the second opening can succeed only through the copy and its link.
    QFile::remove(Sys::sApFld + QStringLiteral("Zelta.mdb"));
    EXPECT_TRUE(open());
    EXPECT_EQ(zSvr::instance().sSvr, dbs(QStringLiteral("Zelta.mdb")));
}

TEST_F(MainOpen, NothingToOpenSaysWhichDataLinkIsMissing)
{
    // Dbs holds no link and no database, and there is no template to copy. The message names the
    // link, since that is what a user would set up.
    EXPECT_FALSE(open());
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message, dbs(QStringLiteral("Zelta.udl")) + QStringLiteral(" Not Found "));
    EXPECT_EQ(folder.ui.messages[0].caption, Sys::sAppTtl);
    EXPECT_FALSE(folder.ui.messages[0].question);
}

TEST_F(MainOpen, ADataLinkThatDoesNotOpenOffersToEditIt)
{
    // The link itself is well formed, but the file it names does not exist. That separates a link
    // that fails to open from one that is missing.
    ASSERT_TRUE(platform::odbc::DataLink::writeJet(dbs(QStringLiteral("Zelta.udl")), folder.path("missing.mdb")));
    // Both answers to the question are tried. Either way the opening fails and the mode stays 3,
    // because a corrected link takes effect only after a restart, as the message says.
    for (const bool refuse : {false, true}) {
        folder.ui.messages.clear();
        folder.services.opened.clear();
        folder.ui.refuse = refuse;
        Sys::iDbKnd = 3;
        EXPECT_FALSE(open());
        EXPECT_EQ(Sys::iDbKnd, 3);
        ASSERT_EQ(folder.ui.messages.size(), 1u);
        EXPECT_TRUE(folder.ui.messages[0].question);
        EXPECT_EQ(folder.ui.messages[0].message,
                  dbs(QStringLiteral("Zelta.udl")) +
                      QStringLiteral("(ﾃﾞ-ﾀ-ﾘﾝｸﾌｧｲﾙ)の設定が正しくありません\rここで再設定しますか\r"
                                     "尚､再設定後はﾌﾟﾛｸﾞﾗﾑを再起動して下さい"));
        // Accepting hands the path of the link to the services to be opened; refusing opens
        // nothing.
        EXPECT_EQ(folder.services.opened, refuse ? QStringList() : QStringList{dbs(QStringLiteral("Zelta.udl"))});
    }
}

TEST_F(MainOpen, AServerThatCannotBeReachedFailsWithoutShowingOrLoggingItsPassword)
{
    // Port 1 on the local machine, where no database server is expected to answer.
    const QString init = QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1,1;Initial Catalog=Zelta;"
                                        "User ID=sa;Password=Pw-4711-geheim");
    const QString text =
        QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n") + init + "\r\n";
    // The link is written by hand in the same form as a saved one: a byte-order mark, then two
    // bytes for each UTF-16 unit.
    writeFile(dbs(QStringLiteral("Zelta.udl")),
              QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    folder.services.terminalSettings[QStringLiteral("inTimeOut")] = 2;
    // Declines the offer to edit the link, so that the refusal path alone is followed.
    folder.ui.refuse = true;
    Sys::iDbKnd = 3;

    EXPECT_FALSE(open());
    EXPECT_EQ(Sys::iDbKnd, 3);
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    // Looks for a part of the password only, so that a shortened or partly masked one would be
    // noticed too.
    EXPECT_FALSE(folder.ui.messages[0].message.contains(QStringLiteral("4711")));
    const QStringList log = logLines();
    // Without an entry the loop below would pass without having checked anything.
    EXPECT_FALSE(log.isEmpty());
    for (const QString &line : log)
        EXPECT_FALSE(line.contains(QStringLiteral("4711"))) << line.toStdString();
}

TEST_F(MainOpen, AnAccessFileIsRefusedWithAMessageSayingWhy)
{
    // The length is given because the bytes contain zeros, at which a plain C string would end: 4
    // bytes, 15 characters of text and 2 bytes make 21.
    writeFile(dbs(QStringLiteral("Zelta.mdb")), QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01", 21));
    EXPECT_FALSE(open());
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_TRUE(folder.ui.messages[0].message.contains(QStringLiteral("Access")));
}

TEST_F(MainOpen, AnotherFileOpensInPlaceOfTheMainDatabase)
{
    folder.openMain();
    bool failed = false;
    // A missing file is reported by name with a plain message. The main database was opened before
    // without any message, so this one is the first.
    zSvr::instance().D_OpenMDB(folder.path("missing.mdb"), failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message, folder.path("missing.mdb") + QStringLiteral(" Not Found "));

    const QString other = folder.install(Template::Lesson, QStringLiteral("other.mdb"));
    failed = false;
    // The other file is opened without a D_Close by the caller. Afterwards sSvr and the rows both
    // come from it.
    zSvr::instance().D_OpenMDB(other, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(zSvr::instance().sSvr, other);
    EXPECT_EQ(Sys::iDbKnd, 2);
    EXPECT_GT(count(QStringLiteral("Select Count(*) From ms個人")), 100);
}

// The file refuses the save: the user is told why, naming the file, once for each save (its
// transaction and every write that fails in it).
TEST_F(MainOpen, AWriteTheFileRefusesSaysWhyOnceASave)
{
    const QString file = folder.install(Template::Main, QStringLiteral("other.mdb"));
    // Made after the copy is in place and before it is opened, so that the connection meets the
    // refusal from its first write on.
    UnwritableFile unwritable(file);
    if (!unwritable.made())
        GTEST_SKIP() << "the file cannot be made unwritable here (chattr needs root and an ext file system)";
    bool failed = false;
    zSvr::instance().D_OpenMDB(file, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ms担当")), 0) << "the file reads";
    // Only the messages of the saves below are to be counted.
    folder.ui.messages.clear();

    zSvr &svr = zSvr::instance();
    // One save as the program makes it: begin, two writes that both fail, then roll back. Several
    // of these steps can run into the refusal, yet together they may tell the user only once.
    const auto save = [&] {
        svr.D_Tran(0);
        bool bEr = false;
        svr.D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('01', '山田')"), &bEr);
        EXPECT_TRUE(bEr);
        svr.D_ExeSq(QStringLiteral("Update ka伝票 Set no伝票 = no伝票 + 1"), &bEr);
        EXPECT_TRUE(bEr);
        svr.D_Tran(2);
    };
    save();
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message, QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽ(") + file
                                                 + QStringLiteral(")に書き込めません\r更新は保存されていません\r"
                                                                  "ﾌｧｲﾙとﾌｫﾙﾀﾞの権限を確認して下さい"));
    save();
    // Two in total, one for each save: starting a new transaction has to make the message due
    // again, or the user would take the second save for stored.
    EXPECT_EQ(folder.ui.messages.size(), 2u) << "the next save says it again";
    svr.D_Close();
}

TEST_F(MainOpen, StatementsTellTheRowsTheyChangedOrTheirFailure)
{
    folder.openMain();
    zSvr &svr = zSvr::instance();
    bool failed = true;
    std::int32_t changed = -1;
    svr.D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('01', '山田')"), &failed, &changed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(changed, 1);

    // The same code 01 again violates the key. The different name makes this statement
    // recognisable in the log, which must contain its text.
    svr.D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('01', '重複')"), &failed, &changed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("重複")));

    // The fourth argument keeps a failure out of the log. The flag is still set, so the caller
    // learns of it, and the number of lines must not grow.
    const qsizetype logged = logLines().size();
    svr.D_ExeSq(QStringLiteral("Insert Into 無い表 (a) Values (1)"), &failed, &changed, true);
    EXPECT_TRUE(failed);
    EXPECT_EQ(logLines().size(), logged);
}

TEST_F(MainOpen, ATransactionKeepsOrDropsItsChangesAndSaysWhenItFailed)
{
    folder.openMain();
    zSvr &svr = zSvr::instance();
    // A second connection sees only what was committed, so it can tell a kept change from a
    // pending one.
    std::unique_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));

    // D_Tran takes the step as a number: 0 begins, 1 commits and 2 rolls back.
    ASSERT_TRUE(svr.D_Tran(0));
    svr.D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当) Values ('01')"));
    ASSERT_TRUE(svr.D_Tran(2));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ms担当")), 0);

    ASSERT_TRUE(svr.D_Tran(0));
    svr.D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当) Values ('02')"));
    ASSERT_TRUE(svr.D_Tran(1));
    // Exactly one row: 02 was committed, and 01 went with the rollback.
    EXPECT_EQ(other->query(QStringLiteral("Select Count(*) From ms担当"))->value(0, 0), core::Variant(1));

    // The transaction has already ended, so a second commit has nothing to act on. It returns
    // false and leaves a log entry.
    EXPECT_FALSE(svr.D_Tran(1));
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("D_Tran")));
    // A number that stands for none of the three steps counts as success.
    EXPECT_TRUE(svr.D_Tran(7));
}

TEST_F(MainOpen, TheDateFormatIsGivenOnlyWhileTheProgramRuns)
{
    zSvr &svr = zSvr::instance();
    EXPECT_EQ(svr.DsDtFrmt(), QStringLiteral("yy/mm/dd"));
    svr.setDsDtFrmt(QStringLiteral("yyyy/mm/dd"));
    // Outside a run the getter gives an empty text, but the format set before is kept and comes
    // back with bRun.
    Sys::bRun = false;
    EXPECT_EQ(svr.DsDtFrmt(), QString());
    Sys::bRun = true;
    EXPECT_EQ(svr.DsDtFrmt(), QStringLiteral("yyyy/mm/dd"));
    // Puts the default back, since the object is shared and this test itself begins by expecting
    // it.
    svr.setDsDtFrmt(QStringLiteral("yy/mm/dd"));
}

// On a server too a value the filling refuses runs nothing, since the text left without it would
// do something else (here: change every row).
TEST_F(MainOpen, OnAServerAStatementWhoseValueIsRefusedRunsNothing)
{
    QString error;
    // Gives null and fills error when no server can be had; the assertion then shows the reason.
    const testing_support::PostgresServer *server = testing_support::PostgresServer::instance(&error);
    ASSERT_TRUE(server) << error.toStdString();
    using platform::odbc::initStringValue;
    // An ODBC connection wrapped in a data link. Each value goes through initStringValue before it
    // joins the string, in which semicolons separate the entries.
    ASSERT_TRUE(platform::odbc::DataLink::write(
        dbs(QStringLiteral("Zelta.udl")), QStringLiteral("Provider=MSDASQL.1;Extended Properties=%1;User ID=%2;Password=%3")
                                              .arg(initStringValue(server->odbcKeys()), initStringValue(server->user()),
                                                   initStringValue(server->password()))));
    ASSERT_TRUE(open()) << logLines().join(u'\n').toStdString();
    // The link leads to a server and not to a file, so the mode stays 3.
    ASSERT_EQ(Sys::iDbKnd, 3);
    zSvr &svr = zSvr::instance();
    // The table is dropped first because the server is not part of the test folder and may still
    // hold one from an earlier run.
    for (const QString &statement : {QStringLiteral("Drop Table If Exists refused"), QStringLiteral("Create Table refused (a int)"),
                                     QStringLiteral("Insert Into refused Values (1)")}) {
        bool failed = true;
        svr.D_ExeSq(statement, &failed);
        ASSERT_FALSE(failed) << statement.toStdString();
    }
    bool failed = false;
    std::int32_t changed = -1;
    // A text is not accepted at a placeholder without quotes. Left out, the statement would read
    // Set a = 5 and still be valid, turning the stored 1 into 5.
    svr.D_ExeSqFilled(QStringLiteral("Update refused Set a = 5 ?"), {core::Variant(QStringLiteral("x"))}, &failed, &changed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(count(QStringLiteral("Select a From refused")), 1);
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("belongs between quotes")));
    // Removes the table from the server, which the folder's cleanup does not reach.
    svr.D_ExeSq(QStringLiteral("Drop Table refused"));
}

TEST_F(MainOpen, PlaceholdersAreFilledInOnePassAndARefusedValueIsReported)
{
    QString sql = QStringLiteral("Select * From t Where a = ? And b = '?'");
    // The number goes in bare, the text into its quotes with the apostrophe doubled. The question
    // mark inside the value stays text, because filled parts are not searched again.
    zSvr::instance().T_CnvSq(sql, {core::Variant(5), core::Variant(QStringLiteral("x?y's"))});
    EXPECT_EQ(sql, QStringLiteral("Select * From t Where a = 5 And b = 'x?y''s'"));

    sql = QStringLiteral("Select * From t Where a = ?");
    // A Null at a placeholder without quotes leaves nothing in its place.
    zSvr::instance().T_CnvSq(sql, {core::Variant::null()});
    EXPECT_EQ(sql, QStringLiteral("Select * From t Where a = "));

    sql = QStringLiteral("Select * From t Where a = ?");
    // Pasted as it is, this text would widen the condition to every row. It is left out and the
    // refusal is logged under T_CnvSq.
    zSvr::instance().T_CnvSq(sql, {core::Variant(QStringLiteral("1 Or 1=1"))});
    EXPECT_EQ(sql, QStringLiteral("Select * From t Where a = "));
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("T_CnvSq")));
}

// A template run with its values stores what the filled text would store, row after row with
// the same template; a refused value runs nothing and is reported with the statement.
TEST_F(MainOpen, ATemplateRunWithItsValuesStoresWhatItsFilledTextWould)
{
    folder.openMain();
    zSvr &svr = zSvr::instance();
    // Quoted placeholders take texts and the bare one takes the number, as in a statement filled
    // by T_CnvSq.
    const QString insert = QStringLiteral("Insert Into ms担当 (sk担当, sz担当, gs並順) Values ('?', '?', ?)");
    // Values that plain pasting would spoil: an apostrophe with a question mark, an empty name,
    // and a text that looks like a condition. The orders are a whole number, a floating-point one
    // and a negative one.
    const struct {
        const char16_t *code;
        const char16_t *name;
        core::Variant order;
    } rows[] = {{u"01", u"O'Brien ?", core::Variant(3)}, {u"02", u"", core::Variant(2.0)}, {u"03", u"x' Or 'a'='a", core::Variant(-1)}};
    for (const auto &row : rows) {
        // Reset for each row, so that every call has to report its own success and count.
        bool failed = true;
        std::int32_t changed = 0;
        svr.D_ExeSqFilled(insert, {core::Variant(QString::fromUtf16(row.code)), core::Variant(QString::fromUtf16(row.name)), row.order},
                          &failed, &changed);
        EXPECT_FALSE(failed);
        EXPECT_EQ(changed, 1);
    }
    std::unique_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
    // The codes ascend as in the array above, so result row r belongs to rows[r].
    const std::optional<platform::db::ResultSet> stored =
        other->query(QStringLiteral("Select sk担当, sz担当, gs並順 From ms担当 Order By sk担当"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->rowCount(), 3);
    for (qsizetype r = 0; r < 3; ++r) {
        EXPECT_EQ(core::CStr(stored->value(r, 1)), QString::fromUtf16(rows[r].name));
        // Compared as text, so that the 2.0 passed in and the number read back match whatever type
        // the column returns.
        EXPECT_EQ(core::CStr(stored->value(r, 2)), core::CStr(rows[r].order));
    }

    bool failed = false;
    // Pasted into the text, the condition would read gs並順 = 1 Or 1=1 and empty the table. The
    // value is refused, nothing runs, and all three rows remain.
    svr.D_ExeSqFilled(QStringLiteral("Delete From ms担当 Where gs並順 = ?"), {core::Variant(QStringLiteral("1 Or 1=1"))},
                      &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(other->query(QStringLiteral("Select Count(*) From ms担当"))->value(0, 0), core::Variant(3));
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("D_ExeSq")));
}

TEST_F(MainOpen, DateLiteralsFollowTheDialect)
{
    const core::Variant date = core::Variant::date(*core::DateSerial(2010, 11, 15));
    // No database is opened: the form of the literal follows the mode alone.
    Sys::iDbKnd = 2;
    // In file mode the date stands between number signs with the month first, so 15 November 2010
    // becomes 11/15/2010.
    EXPECT_EQ(zSvr::instance().TsCnvDt(date), QStringLiteral("#11/15/2010#"));
    // A text instead of a date value gives a literal with a time part, which the colon shows.
    EXPECT_TRUE(zSvr::instance().TsCnvDt(core::Variant(QStringLiteral("2010/11/15"))).contains(u':'));
    Sys::iDbKnd = 3;
    // In server mode the date is a quoted text with the year first.
    EXPECT_EQ(zSvr::instance().TsCnvDt(date), QStringLiteral("'2010/11/15'"));
    // Without an argument the result is the server's function for the current time, with a blank
    // on each side so that it can be joined into a statement.
    EXPECT_EQ(zSvr::instance().TsCnvDt(), QStringLiteral(" Getdate() "));
}

}  // namespace
