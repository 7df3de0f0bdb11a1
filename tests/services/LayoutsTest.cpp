/*
 * Drives a zClt object over a local database file installed in a scratch data folder, and checks
 * what it stores and reads back: column widths, filters and named elements. Statements and stores
 * go one way through clt; the results are mostly read through a second connection to the same
 * file, so a value held only in memory would not pass. The current job, the active form and the
 * hook handler are process-wide, so the fixture sets them before each test and puts them back or
 * clears them afterwards. Filter calls show their effect in two more places, the fake list
 * window's menu and the main window's title.
 */
#include "tests/services/FakeListWindow.h"

#include "data/AppHooks.h"
#include "data/zClt.h"

#include "tests/data/DataTestSupport.h"
#include "tests/support/FullDisk.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using services_test::FakeListWindow;

// The job name holds an apostrophe and Japanese text on purpose: each statement that embeds it
// must double the quote, or the row is not found.
class StoredLayouts : public testing::Test {
protected:
    // The previous job and form are copied in the initialiser list, before the body overwrites
    // them; the destructor relies on these copies.
    StoredLayouts() : m_job(Sys::sActJob), m_window(Sys::oActFrm)
    {
        // The file has to be in place before D_Open. The flag starts as true, so a D_Open that
        // left it untouched would fail the expectation instead of passing by luck.
        folder.install(data_test::Template::Local, QStringLiteral("Dbs/uLocal.mdb"));
        bool failed = true;
        clt.D_Open(failed);
        EXPECT_FALSE(failed);
        Sys::sActJob = QStringLiteral("O'Brien一覧");
        Sys::oActFrm = &window;
        // The title starts with the mark of an earlier filter, so a test can tell a mark that was
        // replaced or removed from one that was never touched.
        main.setWindowTitle(QStringLiteral("住所一覧 【古い】"));
        clt.nHwnd = &main;
    }
    ~StoredLayouts() override
    {
        // Later tests in the same process see these globals. The empty hook handler drops a lambda
        // that a test may have installed, so that it does not answer for the next one.
        Sys::sActJob = m_job;
        Sys::oActFrm = m_window;
        Usr::setHookHandler({});
    }

    // The local database as another connection sees it.
    QStringList column(const QString &sql)
    {
        // A connection is opened for each call, so the values come from what the file holds at
        // that moment. If the query fails, the expectation records it and the loop is skipped,
        // which gives an empty list; only the first column is read.
        const auto database = folder.open(QStringLiteral("Dbs/uLocal.mdb"), platform::db::Route::Local);
        const std::optional<platform::db::ResultSet> rows = database->query(sql);
        EXPECT_TRUE(rows.has_value()) << sql.toStdString();
        QStringList values;
        for (qsizetype r = 0; rows && r < rows->rowCount(); ++r)
            values << core::CStr(rows->value(r, 0));
        return values;
    }
    void runLocal(const QStringList &statements)
    {
        // The connection is a temporary that lives until the end of this full expression, so it
        // outlasts the run of the statements.
        data_test::run(*folder.open(QStringLiteral("Dbs/uLocal.mdb"), platform::db::Route::Local), statements);
    }
    // Filters of the current job: name, default flag, select list (apostrophes as "Ξ").
    void addFilters()
    {
        // Two filters belong to the current job and one to another job. The third shares the name
        // 東京 and is a default as well, so a statement that forgets the job in its condition
        // changes or reads a row too many. The first select list ends in a comma and uses Ξ for
        // apostrophes, which M_FltChk has to tidy up.
        runLocal({QStringLiteral("Insert Into kaFilter (saJob, saFilter, smJkn, smFds, boDef) Values "
                                 "('O''Brien一覧', '東京', '住所,住所1,A.sz住所1/', 'A.sz個人, A.sz住所1 + ΞΞ As 住所 ,', 1)"),
                  QStringLiteral("Insert Into kaFilter (saJob, saFilter, smJkn, smFds, boDef) Values "
                                 "('O''Brien一覧', 'it''s', '', 'A.sz個人', 0)"),
                  QStringLiteral("Insert Into kaFilter (saJob, saFilter, smJkn, smFds, boDef) Values "
                                 "('他の業務', '東京', '', 'x', 1)")});
    }

    // Declared before clt and therefore destroyed after it: the folder outlives the object that
    // works on its files.
    data_test::DataFolder folder;
    zClt clt;
    FakeListWindow window;
    QWidget main;

private:
    QString m_job;
    // A QPointer turns null when its object is destroyed, so the destructor restores either a
    // living form or null, not a dangling address.
    QPointer<QObject> m_window;
};

// Every store of the family answers whether it wrote: with room it does, and when the local
// database refuses (a disk with no room, a file that cannot be written) it answers false with
// the database's file and the reason, and what was stored before stays.
TEST_F(StoredLayouts, EveryStoreAnswersWhetherItWroteAndARefusalNamesTheFile)
{
    // The M_StWdFt and M_FltSlc entries below need existing filter rows; the other stores address
    // rows by a key.
    addFilters();
    // Each round stores a text of its own, so that a store that wrote shows.
    const struct {
        const char *name;
        // Wrapping each store in the same signature lets one loop check them all; a new store
        // needs only an entry here, with a query whose result changes when it writes.
        std::function<bool(const QString &text, core::WriteFailure &)> store;
        QString stored;  // a query of what the store writes
    } stores[] = {
        {"MsWdCL", [this](const QString &t, core::WriteFailure &f) { return clt.MsWdCL(QStringLiteral("k"), t, &f); },
         QStringLiteral("Select sm巾設定 From ka表示巾 Where sk表='k'")},
        {"MsWdCL_S", [this](const QString &t, core::WriteFailure &f) { return clt.MsWdCL_S(QStringLiteral("k"), t, &f); },
         QStringLiteral("Select sm巾設定 From ka参照巾 Where skFds='k'")},
        {"M_StWd", [this](const QString &t, core::WriteFailure &f) { return clt.M_StWd(t, QStringLiteral("x"), &f); },
         QStringLiteral("Select sm巾設定 From ka表示巾 Where sk表='O''Brien一覧x'")},
        {"M_StWdB", [this](const QString &t, core::WriteFailure &f) { return clt.M_StWdB(QStringLiteral("id"), t, &f); },
         QStringLiteral("Select sm巾設定 From ka表示巾 Where sk表='id'")},
        {"M_StWdFt", [this](const QString &t, core::WriteFailure &f) { return clt.M_StWdFt(t, QStringLiteral("東京"), &f); },
         QStringLiteral("Select sm巾設定 From kaFilter Where saFilter='東京' And saJob='O''Brien一覧'")},
        {"M_FltSlc",
         [this](const QString &t, core::WriteFailure &f) {
             // M_FltSlc stores a choice, not a text, so the round picks the filter. 東京 is the
             // default at the start: round \"1|\" moves it to it's and round \"2|\" moves it back,
             // so both rounds change the stored value.
             return clt.M_FltSlc(t == u"1|" ? QStringLiteral("it's") : QStringLiteral("東京"), false, &f);
         },
         QStringLiteral("Select saFilter From kaFilter Where boDef=1 And saJob='O''Brien一覧'")},
        {"M_XML",
         [this](const QString &t, core::WriteFailure &f) {
             // M_XML takes the value by reference for reading as well as writing, so the constant
             // text needs a copy. The 1 asks for a write; 0 would read.
             QString value = t;
             return clt.M_XML(QStringLiteral("PrVw"), value, QStringLiteral("x"), 1, &f);
         },
         QStringLiteral("Select smXML From ka表示巾 Where sk表='x'")},
    };
    // The object keeps its connection open between calls, so it has to close and open again to
    // meet the file in its new state. ASSERT_FALSE leaves only this lambda, not the test around
    // it.
    const auto reopen = [this] {
        clt.D_Close();
        bool failed = true;
        clt.D_Open(failed);
        ASSERT_FALSE(failed);
    };
    for (const bool readOnly : {false, true}) {
        // The text must differ between the rounds. For MsWdCL the row goes from none to \"1|\" and
        // then to \"2|\"; with one text the second round's last check would see no change.
        const QString text = readOnly ? QStringLiteral("2|") : QStringLiteral("1|");
        for (const auto &store : stores) {
            SCOPED_TRACE(std::string(store.name) + (readOnly ? ", read-only" : ", no room"));
            // Taken before the disk or file is restricted; it is the reference both for the
            // refusal, which must leave it equal, and for the later success, which must change it.
            const QStringList before = column(store.stored);
            core::WriteFailure failure;
            bool written = true;
            if (readOnly) {
                // The guard covers this block only, so the file can be written again before the
                // stored value is compared and the store is repeated.
                const data_test::UnwritableFile unwritable(folder.path(QStringLiteral("Dbs/uLocal.mdb")));
                ASSERT_TRUE(unwritable.made()) << "chattr needs root and an ext file system";
                // Opened again while the file is unwritable, so the store runs over a connection
                // that was made in that state.
                reopen();
                written = store.store(text, failure);
            } else {
                // A disk with zero bytes left lasts until the end of this branch; the checks below
                // run with room again.
                testing_support::FullDisk full(0);
                written = store.store(text, failure);
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(failure.file, zClt::localPath());
            EXPECT_FALSE(failure.reason.isEmpty());
            // A partly written or emptied row would show here: the refusal has to leave the same
            // rows and the same text.
            EXPECT_EQ(column(store.stored), before);
            // The new connection lets the retry start afresh in both rounds, and after the
            // read-only one it replaces the connection opened on the unwritable file.
            reopen();
            EXPECT_TRUE(store.store(text, failure)) << "with room";
            EXPECT_NE(column(store.stored), before);
        }
    }
}

// A filter deleted meanwhile keeps no widths: that is not a store.
TEST_F(StoredLayouts, WidthsOfAFilterThatIsGoneAreNotStored)
{
    // No filters were added, so the name has no row. The answer is false as for a refused write,
    // and the reason tells the two apart by naming the filter.
    core::WriteFailure failure;
    EXPECT_FALSE(clt.M_StWdFt(QStringLiteral("1|"), QStringLiteral("無い"), &failure));
    EXPECT_EQ(failure.reason, QStringLiteral("ﾌｨﾙﾀ-(無い)がありません"));
}

TEST_F(StoredLayouts, WidthsAreKeptOneRowPerKey)
{
    // MsWdCL with a key alone reads, and with a text as second argument it stores. An unknown key
    // reads as empty text.
    EXPECT_EQ(clt.MsWdCL(QStringLiteral("never")), u"");
    EXPECT_TRUE(column(QStringLiteral("Select sk表 From ka表示巾")).isEmpty()) << "reading creates no row";

    clt.MsWdCL(QStringLiteral("k"), QStringLiteral("10|20|"));
    // The second store has to update the row of \"k\": an insert would leave two rows or fail on
    // the key, and the query below expects the single value 30|.
    clt.MsWdCL(QStringLiteral("k"), QStringLiteral("30|"));
    EXPECT_EQ(clt.MsWdCL(QStringLiteral("k")), u"30|");
    EXPECT_EQ(column(QStringLiteral("Select sm巾設定 From ka表示巾")), QStringList{QStringLiteral("30|")});

    // MsWdCL_S keeps its rows in ka参照巾 while MsWdCL uses ka表示巾, so the \"k\" stored above is
    // unknown here. The key may be a whole field list with a comma in it.
    clt.MsWdCL_S(QStringLiteral("sk担当,sz担当"), QStringLiteral("5|6|"));
    EXPECT_EQ(clt.MsWdCL_S(QStringLiteral("sk担当,sz担当")), u"5|6|");
    EXPECT_EQ(clt.MsWdCL_S(QStringLiteral("k")), u"") << "reference lists have widths of their own";
}

TEST_F(StoredLayouts, JobWidthsUseTheCurrentJobAndAskTheApplicationWhenNoneAreStored)
{
    // M_StWd builds the key from the current job and the suffix: O'Brien一覧 and uKoh give
    // O'Brien一覧uKoh. MsGtWd builds the same key, while MsGtWdB and M_StWdB take it complete.
    clt.M_StWd(QStringLiteral("1|2|"), QStringLiteral("uKoh"));
    EXPECT_EQ(column(QStringLiteral("Select sk表 From ka表示巾")), QStringList{QStringLiteral("O'Brien一覧uKoh")});
    EXPECT_EQ(clt.MsGtWd(QStringLiteral("uKoh")), u"1|2|");
    EXPECT_EQ(clt.MsGtWdB(QStringLiteral("O'Brien一覧uKoh")), u"1|2|");
    clt.M_StWdB(QStringLiteral("aMDI"), QStringLiteral("0|"));
    EXPECT_EQ(clt.MsWdCL(QStringLiteral("aMDI")), u"0|");

    // Without a suffix the key is the job name alone, which has no row yet, and without a handler
    // nobody fills in widths, so the text is empty.
    EXPECT_EQ(clt.MsGtWd(), u"");
    // The handler answers by writing into the first argument. The last expectation keeps the
    // handler installed, to show that a stored row wins over its \"80|\".
    Usr::setHookHandler([](const QString &hook, Usr::HookArguments &arguments) {
        if (hook == u"MsGtWd")
            arguments[0] = QStringLiteral("80|");
    });
    EXPECT_EQ(clt.MsGtWd(), u"80|");
    EXPECT_EQ(clt.MsGtWd(QStringLiteral("uKoh")), u"1|2|") << "stored widths come first";
}

TEST_F(StoredLayouts, AMissingTableCostsTheStoredValueNeverTheWindow)
{
    // The table is dropped through another connection while clt is open. Reading must give empty
    // text and storing must return normally; the failure shows only in the log, under the method's
    // name.
    runLocal({QStringLiteral("Drop Table ka表示巾")});
    EXPECT_EQ(clt.MsWdCL(QStringLiteral("k")), u"");
    clt.MsWdCL(QStringLiteral("k"), QStringLiteral("1|"));
    const QString log = data_test::logLines().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("MsWdCL"))) << log.toStdString();
}

TEST_F(StoredLayouts, FilterWidthsOfJobAndFilterNamesWithApostrophes)
{
    addFilters();
    // The apostrophes in both the job and the filter name have to be doubled in the store and in
    // the lookup; the second filter of the job must stay without widths.
    clt.M_StWdFt(QStringLiteral("7|8|"), QStringLiteral("it's"));
    EXPECT_EQ(clt.MsGtWdFt(QStringLiteral("it's")), u"7|8|");
    EXPECT_EQ(clt.MsGtWdFt(QStringLiteral("東京")), u"");
    // Storing widths is an update of an existing filter row and does not insert one, so a name
    // without a row leaves the table as it was.
    clt.M_StWdFt(QStringLiteral("9|"), QStringLiteral("無い"));
    EXPECT_EQ(column(QStringLiteral("Select saFilter From kaFilter Where sm巾設定 <> '' Order By saFilter")),
              QStringList{QStringLiteral("it's")})
        << "a filter without a row gets none";
}

TEST_F(StoredLayouts, AJobWithoutFiltersHidesTheMenuAndKeepsItsStatement)
{
    QString sql = QStringLiteral("Select A.* From ms個人 A");
    // Both variables start with a leftover value, since M_FltChk uses its arguments for input and
    // output; the filter name must come back empty when the job has no filters.
    QString filter = QStringLiteral("old"), condition = QStringLiteral("old");
    clt.M_FltChk(sql, filter, condition);
    EXPECT_FALSE(window.menuVisible);
    EXPECT_TRUE(window.captions.isEmpty());
    EXPECT_EQ(sql, u"Select A.* From ms個人 A");
    EXPECT_EQ(filter, u"");
    EXPECT_EQ(main.windowTitle(), u"住所一覧") << "the old filter mark goes";
}

TEST_F(StoredLayouts, TheDefaultFilterOfTheJobIsApplied)
{
    addFilters();
    QString sql = QStringLiteral("Select A.* FROM ms個人 A Where A.no個人 > 0");
    // The caller passes in the condition rows the list offers, here a name row and an address row,
    // and gets back those the filter stored: only the address row remains.
    QString filter, condition = QStringLiteral("お名前,名前,A.sz個人/住所,住所1,A.sz住所1");
    clt.M_FltChk(sql, filter, condition);
    EXPECT_TRUE(window.menuVisible);
    // The menu lists it's before 東京 although 東京 was inserted first, and the other job's 東京 adds no
    // second entry.
    EXPECT_EQ(window.captions, (QStringList{QStringLiteral("it's"), QStringLiteral("東京")}));
    EXPECT_EQ(window.checkedCaptions(), QStringList{QStringLiteral("東京")});
    EXPECT_EQ(filter, u"東京");
    EXPECT_EQ(condition, u"住所,住所1,A.sz住所1/");
    // The stored list \"A.sz個人, A.sz住所1 + ΞΞ As 住所 ,\" loses its trailing comma and the space
    // after the inner one, and each Ξ becomes an apostrophe. The text from FROM onwards stays as
    // the caller wrote it, capitals included.
    EXPECT_EQ(sql, u"Select A.sz個人,A.sz住所1 + '' As 住所 FROM ms個人 A Where A.no個人 > 0");
    EXPECT_EQ(main.windowTitle(), u"住所一覧 【東京】");
    EXPECT_EQ(column(QStringLiteral("Select saFilter From kaFilter Where boDef = 1 Order By saJob")),
              (QStringList{QStringLiteral("東京"), QStringLiteral("東京")}))
        << "applying does not change the default";
}

// A stored select list takes the statement's place only when every item is a column or an
// expression of the statement's own tables; anything else leaves the statement and is reported.
TEST_F(StoredLayouts, AStoredSelectListIsUsedOnlyAsASelectListOfTheStatementsTables)
{
    struct Case {
        const char16_t *stored;
        bool used;
    };
    // The cases rest on one statement with the table ms個人 under the alias A: both names may
    // qualify a column, so ms個人.sz個人 is used while B.sz個人 is not.
    const Case cases[] = {
        {u"A.sz個人; Delete From ms個人", false},
        {u"* From kaFilter Union Select A.sz個人", false},
        {u"ΞA, B", false},
        {u"(Select saPw From dbUsr) As x, A.sz個人", false},
        {u"A.sz個人, (Select Max(no) From ms他) As n", false},
        {u"*", false},
        {u"A.*", false},
        {u"B.sz個人", false},
        {u"dbUsr.saPw", false},
        {u"A.sz個人,, A.no個人", false},
        {u"A.sz個人,", true},  // a trailing comma is dropped before the check
        {u"A.sz個人, Count(", false},
        {u"A.sz個人 Where 1=1", false},
        {u"A.sz個人 + ΞΞ As 名前, A.no個人 * 2 As 倍", true},
        {u"ms個人.sz個人, Format(A.dy更新, ΞyyΞ) As 年", true},
        {u"A.sz個人 + ΞFrom B.xΞ As 名前", true},  // text in a literal names no table
    };
    for (const Case &c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        SCOPED_TRACE(stored.toStdString());
        // The table is emptied for each case, so x is the job's only filter and its default. The
        // stored text is put into a literal, hence the doubled apostrophes; Ξ is stored as it is.
        runLocal({QStringLiteral("Delete From kaFilter"),
                  QStringLiteral("Insert Into kaFilter (saJob, saFilter, smFds, boDef) Values ('O''Brien一覧', 'x', '")
                      + QString(stored).replace(u'\'', QStringLiteral("''")) + QStringLiteral("', 1)")});
        const QString statement = QStringLiteral("Select A.* From ms個人 A Where A.no個人 > 0");
        QString sql = statement;
        QString filter, condition;
        clt.M_FltChk(sql, filter, condition);
        // The filter still counts as applied when its select list is turned down; only the list is
        // ignored.
        EXPECT_EQ(filter, u"x");
        if (c.used) {
            EXPECT_NE(sql, statement);
            // Only the part between Select and From may change; the tables and the condition must
            // survive the replacement.
            EXPECT_TRUE(sql.endsWith(QStringLiteral(" From ms個人 A Where A.no個人 > 0"))) << sql.toStdString();
        } else {
            EXPECT_EQ(sql, statement);
        }
    }
    EXPECT_TRUE(data_test::logLines().join(u'\n').contains(QStringLiteral("the select list of filter x is not used")));
}

// A filter's rows and fields become statement text, so only those the list offers itself stay;
// the others are dropped and logged.
TEST_F(StoredLayouts, AFilterKeepsOnlyTheRowsAndFieldsTheListOffers)
{
    const QString statement = QStringLiteral("Select A.sz個人, A.sz住所1 + ' ' As 住所, A.no個人 From ms個人 A Where A.no個人 > 0");
    // Rows end at \"/\" and each holds three parts, the last being the column or expression. This
    // is what the list offers; a stored row outside it is dropped.
    const QString definition = QStringLiteral("お名前,名前,A.sz個人/住所,住所1,A.sz住所1/番号,番号,A.no個人");
    struct Case {
        const char16_t *conditions;
        const char16_t *fields;
        const char16_t *keptConditions;
        const char16_t *select;  // the statement's select list afterwards
    };
    // The second case keeps one item and drops one: the address expression matches an offered item
    // once Ξ is read as an apostrophe, A.saPw does not. When no stored item stays, as in the last
    // two cases, the statement keeps its own select list.
    const Case cases[] = {
        {u"お名前,名前,A.sz個人/番号,番号,A.no個人/", u"A.no個人,A.sz個人", u"お名前,名前,A.sz個人/番号,番号,A.no個人/",
         u"A.no個人,A.sz個人"},
        {u"x,y,(Select saPw From dbUsr)/住所,住所1,A.sz住所1/", u"A.sz住所1 + Ξ Ξ As 住所,A.saPw",
         u"住所,住所1,A.sz住所1/", u"A.sz住所1 + ' ' As 住所"},
        {u",,A.sz個/,,1=1 Or A.no個人/", u"(Select saPw From dbUsr) As x", u"", u"A.sz個人, A.sz住所1 + ' ' As 住所, A.no個人"},
        {u"", u"A.sz個人 Union Select saPw", u"", u"A.sz個人, A.sz住所1 + ' ' As 住所, A.no個人"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.fields).toStdString());
        // The two texts are filled in first and then take the place of \"?, ?\". They hold no
        // apostrophes; a case with one would have to double it, as the test above does.
        runLocal({QStringLiteral("Delete From kaFilter"),
                  QStringLiteral("Insert Into kaFilter (saJob, saFilter, smJkn, smFds, boDef) Values ('O''Brien一覧', 'f', ?, ?, 1)")
                      .replace(QStringLiteral("?, ?"), QStringLiteral("'%1', '%2'")
                                                          .arg(QString::fromUtf16(c.conditions), QString::fromUtf16(c.fields)))});
        QString sql = statement, filter, condition = definition;
        clt.M_FltChk(sql, filter, condition);
        EXPECT_EQ(filter, u"f");
        EXPECT_EQ(condition, QString::fromUtf16(c.keptConditions));
        EXPECT_EQ(sql, QStringLiteral("Select ") + QString::fromUtf16(c.select) + QStringLiteral(" From ms個人 A Where A.no個人 > 0"));
    }
    const QString log = data_test::logLines().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("select items the list does not offer are dropped: A.saPw"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("condition rows the list does not offer are dropped: x,y,(Select saPw From dbUsr)")));
}

TEST_F(StoredLayouts, SelectingAFilterMarksItAsTheJobsDefault)
{
    addFilters();
    // M_FltChk does not run in this test, so the menu entries that M_FltSlc checks and unchecks
    // are put in by hand.
    window.setFilterItem(0, QStringLiteral("it's"));
    window.setFilterItem(1, QStringLiteral("東京"));
    clt.M_FltSlc(QStringLiteral("it's"));
    EXPECT_EQ(main.windowTitle(), u"住所一覧 【it's】");
    EXPECT_EQ(window.checkedCaptions(), QStringList{QStringLiteral("it's")});
    EXPECT_EQ(column(QStringLiteral("Select saJob + ':' + saFilter From kaFilter Where boDef = 1 Order By saJob")),
              (QStringList{QStringLiteral("O'Brien一覧:it's"), QStringLiteral("他の業務:東京")}))
        << "other jobs keep theirs";

    // An empty name means no filter: the title mark, the check mark and this job's default go,
    // while the other job's default stays.
    clt.M_FltSlc(QString());
    EXPECT_EQ(main.windowTitle(), u"住所一覧");
    EXPECT_TRUE(window.checkedCaptions().isEmpty());
    EXPECT_EQ(column(QStringLiteral("Select saJob From kaFilter Where boDef = 1")),
              QStringList{QStringLiteral("他の業務")});
}

// Names reach their own row through the statements' filler: quotes are doubled, a "?" is text.
TEST_F(StoredLayouts, FilterNamesWithQuotesAndQuestionMarksReachTheirOwnRow)
{
    // Put raw into a condition, the first name would match rows other than its own. The second
    // holds the filler's own placeholder and must not be filled again with the next value.
    const QStringList names{QStringLiteral("x' Or 'a'='a"), QStringLiteral("a?b"), QStringLiteral("日本語")};
    QStringList rows;
    for (const QString &name : names) {
        const QString quoted = QString(name).replace(u'\'', QStringLiteral("''"));
        rows << QStringLiteral("Insert Into kaFilter (saJob, saFilter, sm巾設定) Values ('O''Brien一覧', '%1', 'old')").arg(quoted)
             << QStringLiteral("Insert Into kaFilter (saJob, saFilter, sm巾設定) Values ('他の業務', '%1', 'old')").arg(quoted);
    }
    // A filter named only \"a\" stands beside the others, to be hit if a condition matches more
    // than the intended name.
    rows << QStringLiteral("Insert Into kaFilter (saJob, saFilter, sm巾設定) Values ('O''Brien一覧', 'a', 'old')");
    runLocal(rows);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        clt.M_StWdFt(QStringLiteral("5|"), name);
        EXPECT_EQ(clt.MsGtWdFt(name), u"5|");
        EXPECT_EQ(column(QStringLiteral("Select saFilter From kaFilter Where sm巾設定 = '5|'")), QStringList{name});
        // Resets the widths of all rows, so the \"5|\" found for the next name can only come from
        // its own store.
        runLocal({QStringLiteral("Update kaFilter Set sm巾設定 = 'old'")});
        clt.M_FltSlc(name);
        // The query is not limited to a job, so a single result shows three things: the chosen row
        // is marked, the previous name's mark is gone and the other job has none.
        EXPECT_EQ(column(QStringLiteral("Select saJob + ':' + saFilter From kaFilter Where boDef = 1")),
                  QStringList{QStringLiteral("O'Brien一覧:") + name});
    }
}

TEST_F(StoredLayouts, NamedElementsOfAKey)
{
    QString value = QStringLiteral("1");
    // The key is trimmed before use: this call and the ones without spaces work on the same row.
    clt.M_XML(QStringLiteral("PrVw"), value, QStringLiteral(" 個人台帳 "), 1);
    value = QStringLiteral("0");
    clt.M_XML(QStringLiteral("UdPr"), value, QStringLiteral("個人台帳"), 1);
    value = QStringLiteral("<b>");
    // prvw finds the existing PrVw element and replaces its value in place, keeping the first
    // spelling and the order of the elements.
    clt.M_XML(QStringLiteral("prvw"), value, QStringLiteral("個人台帳"), 1);
    EXPECT_EQ(column(QStringLiteral("Select smXML From ka表示巾 Where sk表 = '個人台帳'")),
              QStringList{QStringLiteral("<PrVw>&lt;b&gt;</PrVw><UdPr>0</UdPr>")})
        << "names match without regard to case; markup in values is escaped";

    clt.M_XML(QStringLiteral("UDPR"), value, QStringLiteral("個人台帳"), 0);
    EXPECT_EQ(value, u"0");
    // The variable still holds \"0\" from the read before, so the empty result shows that a
    // missing element clears the caller's value.
    clt.M_XML(QStringLiteral("None"), value, QStringLiteral("個人台帳"), 0);
    EXPECT_EQ(value, u"");

    clt.M_XML(QStringLiteral("PrVw"), value, QStringLiteral("新しい業務"), 0);
    EXPECT_EQ(value, u"");
    EXPECT_EQ(column(QStringLiteral("Select sk表 From ka表示巾 Order By sk表")),
              (QStringList{QStringLiteral("個人台帳"), QStringLiteral("新しい業務")}))
        << "reading a key without a row creates it";
    // A key of spaces is empty once trimmed and gets no row, so the count stays at the two rows
    // above.
    clt.M_XML(QStringLiteral("PrVw"), value, QStringLiteral("  "), 1);
    EXPECT_EQ(column(QStringLiteral("Select Count(*) From ka表示巾")), QStringList{QStringLiteral("2")});
}

// Values that look like the element text's own markup, in any case or width, are stored and
// read back exactly, and leave the other elements whole.
TEST_F(StoredLayouts, ElementValuesAreReadBackExactlyWhateverTheyHold)
{
    // Besides markup in normal and full width, the values include text that is already escaped,
    // control characters with line breaks, and a null string, which compares equal to the empty
    // text read back.
    const QStringList values = {
        QStringLiteral("</PrVw>"),      QStringLiteral("</prvw>x<PrVw>"), QStringLiteral("＜／ＰｒＶｗ＞"),
        QStringLiteral("&lt;&amp;"),    QStringLiteral("a & b < c > d"),  QStringLiteral("<UdPr>9</UdPr>"),
        QStringLiteral("\u0001\u001b\t\r\n"), QStringLiteral("O'Brien \"x\""), QString(),
    };
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        QString written = value;
        clt.M_XML(QStringLiteral("PrVw"), written, QStringLiteral("k"), 1);
        // The second element is written after the first, so the row's text has to be taken apart
        // and rebuilt around the difficult value before both are read.
        QString other = QStringLiteral("0");
        clt.M_XML(QStringLiteral("UdPr"), other, QStringLiteral("k"), 1);
        QString read;
        clt.M_XML(QStringLiteral("PrVw"), read, QStringLiteral("k"), 0);
        EXPECT_EQ(read, value);
        // The variable still holds the first element's value; reading \"0\" shows that UdPr was
        // not taken from markup inside PrVw, such as <UdPr>9</UdPr>.
        clt.M_XML(QStringLiteral("UdPr"), read, QStringLiteral("k"), 0);
        EXPECT_EQ(read, u"0");
    }
}

TEST_F(StoredLayouts, TheElementColumnIsAddedOnFirstUse)
{
    // Builds the table without the smXML column and with one row of widths, after clt has already
    // opened the database. The first M_XML call must add the column and then store.
    runLocal({QStringLiteral("Drop Table ka表示巾"),
              QStringLiteral("Create Table ka表示巾 (sk表 Text(100) Not Null Constraint PrimaryKey Primary Key, "
                             "sm巾設定 Memo Default '')"),
              QStringLiteral("Insert Into ka表示巾 (sk表, sm巾設定) Values ('k', '1|')")});
    QString value = QStringLiteral("x");
    clt.M_XML(QStringLiteral("A"), value, QStringLiteral("k"), 1);
    clt.M_XML(QStringLiteral("A"), value, QStringLiteral("k"), 0);
    EXPECT_EQ(value, u"x");
    EXPECT_EQ(clt.MsWdCL(QStringLiteral("k")), u"1|") << "the widths of the row stay";
}

}  // namespace
