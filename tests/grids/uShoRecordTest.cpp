// The card's one record read by key and written back, read again from the database file: which
// rows an UPDATE writes, the number an INSERT draws, the change log, and the statement and its
// log row written together or not at all.
#include "tests/grids/uShoTestSupport.h"

#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/db/ResultSet.h"

#include "core/Convert.h"
#include "tests/support/Waits.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace usho_test;

namespace {

const QString kPersonWithoutStamp = QStringLiteral("Select no個人, sz個人, sa個人, sk担当 From ms個人 Where no個人 = ?");
// ms個人 gets a local copy of number and name, so that changes of those are logged.
const QStringList kLocalCopy{QStringLiteral("Update dbTable Set sFlds = 'no個人,sz個人' Where sTbl = 'ms個人'")};
// Person 2 has no name and an empty reading.
const QStringList kSecondPersonBlank{QStringLiteral("Update ms個人 Set sz個人 = Null, sa個人 = '' Where no個人 = 2")};
constexpr platform::spread::Color kError = 16759275;

class CardRecord : public CardTest {
protected:
    void card(int mode, const QStringList &localStatements = kLocalCopy,
              const std::function<void(QStringList &items, QString &elements)> &edit = {})
    {
        startWith(3, kSecondPersonBlank, localStatements);
        setUp(kPersonWithoutStamp, mode, edit);
    }
    // Each row's columns joined with ":".
    QStringList joined(const QString &sql)
    {
        const platform::db::ResultSet result = rows(sql);
        QStringList lines;
        for (qsizetype row = 0; row < result.rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < result.columnCount(); ++col)
                cells << (result.value(row, col).isNull() ? QStringLiteral("Null") : core::CStr(result.value(row, col)));
            lines << cells.join(u':');
        }
        return lines;
    }
    QStringList stored() { return joined(QStringLiteral("Select no個人, sz個人, sa個人, sk担当 From ms個人 Order By no個人")); }
    QString person(int number)
    {
        return joined(QStringLiteral("Select no個人, sz個人, sa個人, sk担当 From ms個人 Where no個人 = %1").arg(number))
            .value(0);
    }
    QStringList logged()
    {
        return joined(QStringLiteral("Select sb更新, sk登録 From km更新 Where sa表名 = 'ms個人' Order By no更新"));
    }
    void run(const QString &sql)
    {
        bool failed = false;
        zSvr::instance().D_ExeSq(sql, &failed);
        ASSERT_FALSE(failed) << sql.toStdString();
    }
    bool update(const QString &edit, core::Variant *key = nullptr)
    {
        bool failed = false;
        view.spUpdate(edit, &failed, key);
        return !failed;
    }
};

}  // namespace

TEST_F(CardRecord, aReadShowsTheKeyInRowOneOnlyWhenModifying)
{
    card(1);
    const std::pair<const char *, const char *> cases[] = {{"修正", "3|人3||A"}, {"追加", "|人3||A"}, {"", "|人3||A"}};
    for (const auto &[edit, shown] : cases) {
        view.spNwDt(QString(), QStringLiteral("x\rx\rx\rx"));
        view.dbSLC(QStringLiteral("3"), QString::fromUtf8(edit));
        EXPECT_EQ(values(), QString::fromUtf8(shown)) << edit;
    }
    // A key without a record leaves the card as it was.
    view.dbSLC(QStringLiteral("99"), QStringLiteral("修正"));
    EXPECT_EQ(values(), QStringLiteral("|人3||A"));
    EXPECT_TRUE(events.taken().isEmpty());
}

TEST_F(CardRecord, aKeyOnlyEverReadsItsOwnRecord)
{
    startWith(0, {QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('A', '田中')"),
                  QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('B', '佐藤')")});
    setUp(QStringLiteral("Select sk担当, sz担当 From ms担当 Where sk担当 = '?'"), 1);
    const std::pair<const char *, const char *> textKeys[] = {
        {"A' Or '1'='1", "|"}, {"B", "B|佐藤"}, {"A'; Delete From ms担当; --", "B|佐藤"}};
    for (const auto &[key, shown] : textKeys) {
        view.dbSLC(QString::fromUtf8(key), QStringLiteral("修正"));
        EXPECT_EQ(values(), QString::fromUtf8(shown)) << key;
    }
    EXPECT_EQ(texts(QStringLiteral("Select sk担当 From ms担当 Order By sk担当")), (QStringList{"A", "B"}));
    view.cOff();

    // A bare placeholder takes only a number.
    setUp(kPersonWithoutStamp, 1);
    view.dbSLC(QStringLiteral("0 Or 1=1"), QStringLiteral("修正"));
    EXPECT_EQ(values(), QStringLiteral("|||"));
}

TEST_F(CardRecord, anUpdateWritesOnlyRowsThatDifferFromTheReadAndANullReadCountsAsEmpty)
{
    struct Case {
        int row;
        const char *typed;
        const char *stored;  // person 2 after the update; "裏" marks a value the card did not write
    };
    // Behind the card, every column of person 2 is changed after the read.
    const Case cases[] = {
        {2, "", "2:裏:裏:裏"},      // read as Null, still empty: not written
        {2, "花子", "2:花子:裏:裏"}, // read as Null, now filled: written
        {3, "", "2:裏:裏:裏"},      // read as empty, still empty
        {4, "B", "2:裏:裏:裏"},     // unchanged
        {4, "C", "2:裏:裏:C"},      // changed
        {3, "ｶﾅ", "2:裏:ｶﾅ:裏"},    // filled
    };
    card(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        run(QStringLiteral("Update ms個人 Set sz個人 = Null, sa個人 = '', sk担当 = 'B' Where no個人 = 2"));
        view.dbSLC(QStringLiteral("2"), QStringLiteral("修正"));
        run(QStringLiteral("Update ms個人 Set sz個人 = '裏', sa個人 = '裏', sk担当 = '裏' Where no個人 = 2"));
        type(c.row, QString::fromUtf8(c.typed));
        core::Variant key;
        EXPECT_TRUE(update(QStringLiteral("修正"), &key));
        EXPECT_EQ(core::CStr(key), QStringLiteral("2"));
        EXPECT_EQ(person(2), QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(person(1), QStringLiteral("1:人1::A"));
}

// A record another terminal deleted after the card read it is not made again: the update fails
// and says so, and the card keeps what was typed.
TEST_F(CardRecord, anUpdateOfARecordDeletedElsewhereFailsAndKeepsTheTyping)
{
    card(1);
    view.dbSLC(QStringLiteral("2"), QStringLiteral("修正"));
    platform::db::Database other;
    ASSERT_TRUE(other.open(folder.path(mainFile()), platform::db::OpenOptions{}));
    ASSERT_TRUE(other.execute(QStringLiteral("Delete From ms個人 Where no個人 = 2")));
    type(4, QStringLiteral("C"));
    EXPECT_FALSE(update(QStringLiteral("修正")));
    EXPECT_EQ(person(2), QString());
    EXPECT_EQ(grid().text(2, 4), QStringLiteral("C"));
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_TRUE(folder.ui.messages[0].message.contains(QStringLiteral("他のPCで変更または削除されています")));
}

TEST_F(CardRecord, rowsOfOtherTablesAndComputedItemsAreNeverWritten)
{
    card(1, kLocalCopy, [](QStringList &items, QString &) {
        items[2] = QStringLiteral("-sa個人");
        items[3] = QStringLiteral("/sk担当");
    });
    view.dbSLC(QStringLiteral("1"), QStringLiteral("修正"));
    for (int row = 2; row <= 4; ++row)
        view.dtUdtRw(row, QStringLiteral("新%1").arg(row));
    EXPECT_TRUE(update(QStringLiteral("修正")));
    EXPECT_EQ(person(1), QStringLiteral("1:新2::A"));

    core::Variant key;
    EXPECT_TRUE(update(QStringLiteral("追加"), &key));
    EXPECT_EQ(person(core::CLng(key)), QStringLiteral("%1:新2::").arg(core::CStr(key)));
}

TEST_F(CardRecord, anAddedRecordDrawsItsNumberBeforeTheRequiredCheck)
{
    // The staff code is required of a new record.
    card(2, kLocalCopy, [](QStringList &, QString &elements) { setHeaderField(elements, 4, QStringLiteral("3221")); });
    view.spNwDt(QString(), QStringLiteral("\r新人\r"));
    core::Variant key;
    EXPECT_FALSE(update(QStringLiteral("追加"), &key));
    const int first = int(core::Val(grid().text(2, 1)));
    EXPECT_GE(first, 1000);
    EXPECT_EQ(grid().backColor(2, 4), kError);
    EXPECT_EQ(stored().size(), 3);

    type(4, QStringLiteral("A"));
    EXPECT_TRUE(update(QStringLiteral("追加"), &key));
    EXPECT_EQ(core::CLng(key), first + 1);
    EXPECT_EQ(grid().text(2, 1), QString::number(first + 1));
    EXPECT_NE(grid().backColor(2, 4), kError);
    EXPECT_EQ(person(first + 1), QStringLiteral("%1:新人::A").arg(first + 1));
    EXPECT_TRUE(person(first).isEmpty());
    EXPECT_EQ(logged(), QStringList{QStringLiteral("追加:%1").arg(first + 1)});
}

TEST_F(CardRecord, changesAreLoggedOnlyForFieldsOfTheLocalCopy)
{
    struct Case {
        const char *edit;
        int row;
        QStringList log;  // the rows logged by this update
    };
    // The added record's number is drawn: "?" stands for it.
    const Case cases[] = {{"修正", 2, {QStringLiteral("修正:3")}},
                          {"修正", 4, {}},
                          {"追加", 4, {QStringLiteral("追加:?")}},
                          {"削除", 2, {}}};
    card(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edit) + std::to_string(c.row));
        const qsizetype before = logged().size();
        view.dbSLC(QStringLiteral("3"), QStringLiteral("修正"));
        type(c.row, QStringLiteral("Z%1").arg(c.row));
        core::Variant key;
        EXPECT_TRUE(update(QString::fromUtf8(c.edit), &key));
        QStringList log = c.log;
        log.replaceInStrings(QStringLiteral("?"), core::CStr(key));
        EXPECT_EQ(logged().mid(before), log);
    }
    // "削除" is no word of the card: nothing was written.
    EXPECT_EQ(person(3), QStringLiteral("3:Z2::Z4"));
}

TEST_F(CardRecord, aTableWithoutALocalCopyLogsNothing)
{
    card(1, {});
    view.dbSLC(QStringLiteral("3"), QStringLiteral("修正"));
    type(2, QStringLiteral("三郎"));
    EXPECT_TRUE(update(QStringLiteral("修正")));
    core::Variant key;
    EXPECT_TRUE(update(QStringLiteral("追加"), &key));
    EXPECT_EQ(person(core::CLng(key)), QStringLiteral("%1:三郎::A").arg(core::CStr(key)));
    EXPECT_TRUE(logged().isEmpty());
}

TEST_F(CardRecord, aStatementAndItsLogRowAreWrittenTogetherOrNotAtAll)
{
    // The key is typed, not drawn.
    card(1, kLocalCopy, [](QStringList &, QString &elements) { setHeaderField(elements, 6, QStringLiteral("0")); });
    // A duplicate key fails the INSERT: nothing is logged.
    view.dbSLC(QStringLiteral("1"), QStringLiteral("修正"));
    EXPECT_FALSE(update(QStringLiteral("追加")));
    EXPECT_TRUE(logged().isEmpty());

    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    // The log refuses its row, as a full disk or a lost server would: the change is not kept.
    QProcess shell;
    shell.start(sqlite, {folder.path(mainFile()), QStringLiteral("Create Trigger refuse Before Insert On km更新 "
                                                                  "Begin Select Raise(Abort, 'refused'); End;")});
    ASSERT_TRUE(shell.waitForFinished(testing_support::waitCeilingMs()));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    type(2, QStringLiteral("改名"));
    EXPECT_FALSE(update(QStringLiteral("修正")));
    EXPECT_EQ(person(1), QStringLiteral("1:人1::A"));
    EXPECT_TRUE(logged().isEmpty());
}

TEST_F(CardRecord, aStatementMarkedLocalReadsTheLocalDatabase)
{
    startWith(1, {}, {QStringLiteral("Create Table wk個人 (no個人 Long, sz個人 Text(30))"),
                      QStringLiteral("Insert Into wk個人 (no個人, sz個人) Values (5, '地元')")});
    setUp(QStringLiteral("CL:Select no個人, sz個人 From wk個人 Where no個人 = ?"), 1);
    view.dbSLC(QStringLiteral("5"), QStringLiteral("修正"));
    EXPECT_EQ(values(), QStringLiteral("5|地元"));
    // Person 1 is only in the main database.
    view.dbSLC(QStringLiteral("1"), QStringLiteral("修正"));
    EXPECT_EQ(values(), QStringLiteral("5|地元"));
}
