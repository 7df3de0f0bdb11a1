// The dialogs as the shell's field lookups reach them, and entries that try to change the
// statement of a lookup.
#include "search/SharedLookupDialogs.h"
#include "search/s_Date.h"
#include "search/s_Pop.h"
#include "search/s_Snsh.h"
#include "search/uJkn.h"

#include "shell/FieldLookups.h"

#include "tests/search/LookupTestSupport.h"

#include "core/Convert.h"
#include "core/DateTime.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

using namespace lookup_test;

namespace {

// Puts the real dialogs behind the shell's lookup interface. They are installed after the
// databases are open, and the shell's pointer is cleared before the base class unloads the
// dialogs.
class SharedDialogs : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        search::installSharedDialogs();
    }
    void TearDown() override
    {
        shell::setLookupDialogSet(nullptr);
        LookupTest::TearDown();
    }
    // Dereferences the installed set, so it may only be used between SetUp and TearDown.
    shell::LookupDialogSet &lookups() { return *shell::lookupDialogSet(); }
};

TEST_F(SharedDialogs, theShellsLookupsRunTheRealPickListAndCalendar)
{
    ASSERT_EQ(shell::lookupDialogSet(), &search::SharedLookupDialogs::instance());
    // The installed popup menus are the shared ones.
    services::popupMenus()->setAns(3);
    // A value set through one access is read through the other, in both directions, which shows
    // that both reach the same menus.
    EXPECT_EQ(search::s_Pop::instance().iAns(), 3);
    search::s_Pop::instance().setAns(-1);
    EXPECT_EQ(services::popupMenus()->iAns(), -1);

    // The entry "0" isn't a complete code, so the call answers 1: there is a list to choose from.
    ASSERT_EQ(lookups().iSQSet(QStringLiteral("CL:Select sk担当, sz担当 From ms担当"), QStringLiteral("sk担当"),
                               QStringLiteral("0"), false, false),
              1);
    // The action has to be arranged before pickAct, which runs the dialog modally and returns only
    // once it is closed. Column 1, row 3 is code "03", and button 1 accepts it.
    testing_support::whenShown([] { return &search::s_Snsh::instance(); },
                               [](QWidget &w) {
                                   auto &d = static_cast<search::s_Snsh &>(w);
                                   d.grid()->setActiveCell(1, 3);
                                   d.button(1)->click();
                               });
    data::Array2D answer;
    std::int16_t ok = 0;
    lookups().pickAct(0, 0, 0, answer, ok, QString(), false);
    EXPECT_EQ(ok, 1);
    // The second index tells field name (0) from value (1), as the calendar answer shows further
    // down. The first index picks the field, so (0, 1) is the code and (1, 1) the name.
    EXPECT_EQ(core::CStr(answer(0, 1)), QStringLiteral("03"));
    EXPECT_EQ(core::CStr(lookups().GetAns()(1, 1)), QStringLiteral("三宅　茂"));

    // A complete code answers 0, and its row can be read from GetAns() without a dialog being
    // shown.
    EXPECT_EQ(lookups().iDtSet(QStringLiteral("ms担当"), QStringLiteral("sk担当"), QStringLiteral("04"), false, false),
              0);
    EXPECT_EQ(core::CStr(lookups().GetAns()(0, 1)), QStringLiteral("04"));
    // The choices can also come from the text itself, as "1;個人,2;法人". The entry "1" is one of
    // them, so the answer is 0 again.
    EXPECT_EQ(lookups().iRkSet(QStringLiteral("sb区分⇒1;個人,2;法人"), QStringLiteral("1")), 0);

    lookups().dtSet(QStringLiteral("dy誕生"), QStringLiteral("2010/11/05"));
    // In the calendar it is button 0 that accepts. No day is picked, so the date given to dtSet
    // comes back.
    testing_support::whenShown([] { return &search::s_Date::instance(); },
                               [](QWidget &w) { static_cast<search::s_Date &>(w).button(0)->click(); });
    data::Array2D day;
    bool dayOk = false;
    lookups().dateAct(0, 0, 0, day, dayOk);
    EXPECT_TRUE(dayOk);
    EXPECT_EQ(core::CStr(day(0, 0)), QStringLiteral("dy誕生"));
    EXPECT_EQ(core::fromSerial(day(0, 1).dateValue()).date(), QDate(2010, 11, 5));

    lookups().unload();
    // Objects released with deleteLater go only when their event is delivered. No event loop runs
    // here, so the events are sent by hand before exists() is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(search::s_Snsh::exists());
    EXPECT_FALSE(search::s_Date::exists());
}

// The shell's calendar lookup reads the date where the real calendar puts it.
TEST_F(SharedDialogs, theShellsDateLookupFormatsTheRealCalendarsDate)
{
    lookups().dtSet(QStringLiteral("dy誕生"), QStringLiteral("2010/11/05"));
    testing_support::whenShown([] { return &search::s_Date::instance(); },
                               [](QWidget &w) { static_cast<search::s_Date &>(w).button(0)->click(); });
    std::int32_t y = 0, x = 0, h = 0;
    data::Array2D answer;
    // The shell's call opens the same calendar but answers the date as text with a two-digit year:
    // 2010/11/05 becomes "10/11/05".
    EXPECT_TRUE(shell::fieldLookups().syCnLkUp(y, x, h, 3, answer));
    EXPECT_EQ(core::CStr(answer(0, 0)), QStringLiteral("dy誕生"));
    EXPECT_EQ(core::CStr(answer(0, 1)), QStringLiteral("10/11/05"));
}

// The condition grid's operator chooser is the shared pick list, answering the chosen row's code.
TEST_F(SharedDialogs, theConditionGridChoosesItsOperatorInThePickList)
{
    search::uJkn view;
    view.resize(900, 200);
    QString definition = QStringLiteral("担当,ｺｰﾄﾞ,K.sk担当/");
    QString sql = QStringLiteral("Select * From ms個人 K");
    view.cOn(definition, sql);
    view.show();
    // Row 2 of the list is ">= 以上". The answer is the part before the blank, ">=".
    testing_support::whenShown([] { return &search::s_Snsh::instance(); },
                               [](QWidget &w) {
                                   auto &d = static_cast<search::s_Snsh &>(w);
                                   d.grid()->setActiveCell(1, 2);
                                   d.button(1)->click();
                               });
    EXPECT_EQ(view.chooseOperator(QStringLiteral("= 等しい|>= 以上|> より大きい|"), QRect(10, 10, 80, 20)),
              std::optional<QString>(QStringLiteral(">=")));
    testing_support::whenShown([] { return &search::s_Snsh::instance(); },
                               [](QWidget &w) { QTest::keyClick(&w, Qt::Key_Escape); });
    // Escape gives nullopt, so the caller can tell a cancelled choice from a chosen operator.
    EXPECT_EQ(view.chooseOperator(QStringLiteral("= 等しい|>= 以上|"), QRect(10, 10, 80, 20)), std::nullopt);
}

// The staff and a table with a number key, in the local database.
class HostileEntries : public SharedDialogs {
protected:
    // Takes the same two steps as SharedDialogs, whose TearDown is inherited and removes the
    // installed set again.
    void SetUp() override
    {
        LookupTest::SetUp();
        search::installSharedDialogs();
    }

    // Reads column 1 of the pick list from top to bottom. The grid belongs to the one shared
    // dialog, so this shows what the latest iDtSet filled in.
    QStringList listed()
    {
        QStringList keys;
        auto *grid = search::s_Snsh::instance().grid();
        for (int row = 1; row <= grid->maxRows(); ++row)
            keys << grid->text(1, row);
        return keys;
    }
};

TEST_F(HostileEntries, anEntryReachesTheStatementOnlyAsTheKeysLiteral)
{
    // Code 0 means the entry settles on one row, 1 that there is a list, and 2 that nothing was
    // found. For the number key only the leading number counts, and the list starts there: "3 Or
    // 1=1" lists 3 and 4 just as "3" does, and "0 Or 1=1" lists 1 to 4. For the text key the whole
    // entry is the text searched for, quotes included, so "x' Or '1'='1" finds nothing while "0"
    // finds the five codes that begin with it.
    const struct {
        const char *table;
        const char *key;
        const char *entry;
        int code;
        QStringList keys;
    } cases[] = {
        {"ms番号", "no番号", "4", 0, {}},
        {"ms番号", "no番号", "3", 1, {"3", "4"}},
        {"ms番号", "no番号", "0 Or 1=1", 1, {"1", "2", "3", "4"}},
        {"ms番号", "no番号", "3 Or 1=1", 1, {"3", "4"}},
        {"ms番号", "no番号", "3; Delete From ms番号", 1, {"3", "4"}},
        {"ms担当", "sk担当", "x' Or '1'='1", 2, {}},
        {"ms担当", "sk担当", "0' Or sk担当 Like '%", 2, {}},
        {"ms担当", "sk担当", "0", 1, {"01", "02", "03", "04", "05"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(lookups().iDtSet(QString::fromUtf8(c.table), QString::fromUtf8(c.key), QString::fromUtf8(c.entry),
                                   false, false),
                  c.code);
        if (c.code == 1) {
            // Only as many rows as expected are compared, so rows after them aren't judged.
            EXPECT_EQ(listed().mid(0, c.keys.size()), c.keys);
        }
    }
    // After the last case both tables still hold their rows, so the entry with "Delete From"
    // removed nothing.
    EXPECT_EQ(numbers(QStringLiteral("Select no番号 From ms番号"), true), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(texts(QStringLiteral("Select sk担当 From ms担当"), true).size(), 5);
}

TEST_F(HostileEntries, aTableWithoutAKeySaysSoAndShowsNothing)
{
    // Neither the table nor the key is set up by the fixture. The call answers 2, as for an entry
    // without a match, but here it also reports a message.
    EXPECT_EQ(lookups().iDtSet(QStringLiteral("msNone"), QStringLiteral("noX"), QString(), false, false), 2);
    ASSERT_FALSE(folder.ui.messages.empty());
    EXPECT_EQ(folder.ui.messages.back().message, QStringLiteral("Error iDtSet"));
}

}  // namespace
