// The pick list as a list window drives it: the kinds of list its two texts define, the choice
// merged into the window's SQL text (fragments, option words, a query's value, a keyed order),
// the summary, the table-driven form and the clipboard rows of a fragment.
#include "search/uLtJ.h"

#include "tests/services/QueryTestSupport.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/PythonCsv.h"

#include "core/DiagnosticLog.h"
#include "core/Sys.h"

#include <QListWidget>
#include <QTest>

#include <functional>
#include <set>
#include <optional>

using search::uLtJ;

namespace {

// Runs the pick list against real test tables and saves the two program flags it changes, which
// the destructor puts back after a failed assertion too.
class QuickPick : public query_test::QueryTest {
protected:
    QuickPick() : m_run(Sys::bRun), m_busy(Sys::bBusy)
    {
        // With this flag off the list returns default values and ignores a set index, so the tests
        // would see nothing.
        Sys::bRun = true;
        Sys::bBusy = false;
        // The first group fills the local database, the second the main one. Person 2 has no name
        // and does not show up in the query lists, so four items come from five persons. The name
        // of person 3 combines a quote and a question mark.
        start(query_test::Naming::Prefixed, query_test::Main::New,
              {QStringLiteral("Create Table kaPick (sa値 Text(20))"),
               QStringLiteral("Insert Into kaPick (sa値) Values ('L1')")},
              {QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (1, 'X: name')"),
               QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (2, Null)"),
               QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (3, 'O''Ne?il: other')"),
               QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (4, '1 Or 1=1')"),
               QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (5, '12: twelve')")});
        view.resize(200, 300);
        view.show();
    }
    ~QuickPick() override
    {
        Sys::bRun = m_run;
        Sys::bBusy = m_busy;
    }

    testing_support::FakeUiHost ui;
    uLtJ view;

private:
    bool m_run;
    bool m_busy;
};

QStringList items(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// A click on an item as the user makes it, Ctrl held to add to a selection.
void clickItem(QListWidget &list, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, list.visualItemRect(list.item(row)).center());
}

const QString kGreetings = QStringLiteral("全て|発行済|発行待|喪中|要確認");
// Matched to the captions by position. The leading bar gives 全て an empty fragment, which is how it
// adds no restriction.
const QString kGreetingFragments = QStringLiteral("|K.bo年賀=2|K.bo年賀=1|K.bo喪中=1|K.bo確認=1");
// The order by number fixes the indexes the tests use: 0 is X, 1 the name with the quote, 2 the
// text that looks like SQL and 3 the number 12.
const QString kQuery = QStringLiteral("Select sz個人 From ms個人 Order By no個人");

}  // namespace

TEST_F(QuickPick, eachDefinitionListsItsItemsAndMergesTheChoiceIntoTheWindowsSql)
{
    using Define = std::function<void(uLtJ &)>;
    // The returned function runs after this one has ended, so it captures its values by copy.
    // Without a row the choice that cOn made stays in place.
    const auto define = [](QString first, QString second, std::optional<int> row = std::nullopt) {
        return [=](uLtJ &list) {
            list.cOn(first, second);
            if (row)
                list.setILstNdx(std::int16_t(*row));
        };
    };
    // The first click has no Ctrl and so starts a new selection; the others add to it. With no
    // clicks the loop does not run, and front is not called on the empty vector.
    const auto multi = [](std::vector<int> clicked) {
        return [=](uLtJ &list) {
            list.cOn(QStringLiteral("指定無し|A|B"), QStringLiteral("|x=1|x=2"));
            for (const int row : clicked)
                clickItem(list.mLst2(), row, row == clicked.front() ? Qt::NoModifier : Qt::ControlModifier);
        };
    };
    // One row covers the set-up, the items and what three outputs become. The dash in order and
    // option is put in beforehand, so a kind that does not use them can be told from one that
    // writes an empty text.
    struct Case {
        const char *name;
        Define setUp;
        QStringList shown;          // the items of the active list
        bool multiSelect;
        QString where, mergedWhere;  // sQW before and after AdWhr
        QString order, option;       // sOrd and sOpt after AdWhr ("-": left alone)
        QString summary;             // AdJkn on the caption "年賀"
    };
    const QString greetings = kGreetings;
    const QStringList greetingItems = greetings.split(u'|');
    // A carriage return separates the lines of a window's SQL text. Each longer line is treated as
    // a statement of its own, with its own placeholder or added condition, while the two-character
    // lines ab and xy drop out.
    const QString cr = QStringLiteral("\r");
    // Query values are the part before the colon: "X: name" fills X in, with its quotes doubled. A
    // fragment starting with ? goes to the option and not to the SQL. Keyed entries are parted by
    // @ and hold item, condition and order, the order coming back behind an @. Double blanks
    // outside quotes shrink in one pass, so three become two. The prefix cl: reads from the local
    // database.
    const Case cases[] = {
        {"fixed, first entry", define(kGreetings, kGreetingFragments), greetingItems, false, "", "", "-", "-",
         "年賀 / 全て"},
        {"fixed, second entry", define(kGreetings, kGreetingFragments, 1), greetingItems, false, "", "K.bo年賀=2", "-",
         "-", "年賀 / 発行済"},
        {"fixed, joined to a condition", define(kGreetings, kGreetingFragments, 3), greetingItems, false, "c=0",
         "c=0 And K.bo喪中=1", "-", "-", "年賀 / 喪中"},
        {"fixed, empty last entry", define("a|b|", "x=1|x=2|", 2), {"a", "b", ""}, false, "c=0", "c=0", "-", "-",
         "年賀 / "},
        {"fixed, fewer fragments than entries", define("a|b|c", "x=1", 2), {"a", "b", "c"}, false, "c=0", "c=0", "-",
         "-", "年賀 / c"},
        {"multi-select, two entries", multi({1, 2}), {"指定無し", "A", "B"}, true, "c=0", "c=0 And (x=1 Or x=2)", "-",
         "-", "年賀 / A, B"},
        {"multi-select, 指定無し chosen again", multi({1, 2, 0}), {"指定無し", "A", "B"}, true, "c=0", "c=0", "-", "-",
         "年賀 / "},
        {"multi-select, untouched", multi({}), {"指定無し", "A", "B"}, true, "c=0", "c=0", "-", "-", "年賀 / "},
        {"option word", define("普通|敬称付", "|?敬称1", 1), {"普通", "敬称付"}, false, "a  =  b", "a = b", "-",
         "?敬称1", "年賀 / 敬称付"},
        {"query list fills the first placeholder only", define(kQuery, ""), {"X: name", "O'Ne?il: other", "1 Or 1=1", "12: twelve"},
         false, "f='?' And g='?'", "f='X' And g='?'", "-", "-", "年賀"},
        {"query list value with a quote and a question mark", define(kQuery, "", 1),
         {"X: name", "O'Ne?il: other", "1 Or 1=1", "12: twelve"}, false, "f='?' And g='?'",
         "f='O''Ne?il' And g='?'", "-", "-", "年賀"},
        {"query list, a number at a bare placeholder", define(kQuery, "", 3),
         {"X: name", "O'Ne?il: other", "1 Or 1=1", "12: twelve"}, false, "K.no個人=?", "K.no個人=12", "-", "-", "年賀"},
        {"query list, lines", define(kQuery, "", 0), {"X: name", "O'Ne?il: other", "1 Or 1=1", "12: twelve"}, false,
         "a='?'" + cr + "ab" + cr + "b='?' And c='?'", "a='X'" + cr + "b='X' And c='?'", "-", "-", "年賀"},
        {"query list on the local database", define("cl:Select sa値 From kaPick", ""), {"L1"}, false, "v='?'", "v='L1'",
         "-", "-", "年賀"},
        {"keyed list, entry without order", define("@", "A|x=1|f1@B|x=2", 1), {"A", "B"}, false, "", "x=2", "@", "-",
         "年賀"},
        {"keyed list, entry with order", define("@", "A|x=1|f1@B|x=2", 0), {"A", "B"}, false, "c=0", "c=0 And x=1",
         "@f1", "-", "年賀"},
        {"keyed list, item text also ending another", define("@", "BA|y=1@A|x=1", 1), {"BA", "A"}, false, "", "x=1",
         "@", "-", "年賀"},
        {"multi-line text", define("a|b", "x=1|x=2", 1), {"a", "b"}, false, "Select 1 Where a=1" + cr + "xy" + cr +
         "Select 2 Where b=2", "Select 1 Where a=1 And x=2" + cr + "Select 2 Where b=2 And x=2", "-", "-", "年賀 / b"},
        {"three blanks become two", define("", ""), {}, false, "a   b", "a  b", "-", "-", "年賀"},
        {"a quoted double blank is kept", define(kGreetings, kGreetingFragments, 1), greetingItems, false,
         "K.sz個人='a  b'  And K.sz勤務先=\"c  d\"", "K.sz個人='a  b' And K.sz勤務先=\"c  d\" And K.bo年賀=2", "-", "-",
         "年賀 / 発行済"},
        {"table-driven form", [](uLtJ &list) { list.cOnRS(QStringLiteral("1|2|3"), QStringLiteral("a:XX/b/c:YY")); },
         {"a", "b"}, false, "a  b", "a b", "-", "-", "年賀"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new list per case keeps items and selection from carrying over. It is shown before the
        // set-up because the multi-select cases click on it.
        uLtJ list;
        list.resize(200, 300);
        list.show();
        c.setUp(list);
        ASSERT_NE(list.activeList(), nullptr);
        EXPECT_EQ(list.multiSelect(), c.multiSelect);
        // Asks for visibility relative to the list, so the answer does not depend on the state of
        // the windows around it.
        EXPECT_EQ(list.mLst2().isVisibleTo(&list), c.multiSelect);
        EXPECT_EQ(list.mLst1().isVisibleTo(&list), !c.multiSelect && !c.shown.isEmpty());
        EXPECT_EQ(items(*list.activeList()), c.shown);
        QString where = c.where, order = QStringLiteral("-"), option = QStringLiteral("-");
        list.AdWhr(where, &order, &option);
        EXPECT_EQ(where, c.mergedWhere);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(option, c.option);
        // The fixed and multi-select kinds add the chosen text after a slash, even when it is
        // empty. The query, keyed and table-driven kinds leave the caption as it is.
        QString caption = QStringLiteral("年賀");
        list.AdJkn(caption);
        EXPECT_EQ(caption, c.summary);
    }
}

// 指定無し excludes the other entries in both directions: choosing A removes it, and choosing it
// removes A, even though Ctrl asks for both to stay selected.
TEST_F(QuickPick, theMultiSelectListNeverKeepsNoRestrictionWithAnotherEntry)
{
    view.cOn(QStringLiteral("指定無し|A|B"), QStringLiteral("|x=1|x=2"));
    QListWidget &list = view.mLst2();
    EXPECT_TRUE(list.item(0)->isSelected());
    clickItem(list, 1, Qt::ControlModifier);
    EXPECT_FALSE(list.item(0)->isSelected());
    EXPECT_TRUE(list.item(1)->isSelected());
    clickItem(list, 0, Qt::ControlModifier);
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_FALSE(list.item(1)->isSelected());

    // While the program is busy the list's own rule does not run.
    Sys::bBusy = true;
    clickItem(list, 2, Qt::ControlModifier);
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_TRUE(list.item(2)->isSelected());
}

// The hosts join the condition grid's fragment first and then ask the pick list: a "?" the user
// typed into a search term is data, and the pick list fills the host's own placeholder.
TEST_F(QuickPick, aQuestionMarkTypedIntoASearchTermIsNeverTakenForThePlaceholder)
{
    view.cOn(kQuery, QString());
    view.setILstNdx(1);  // "O'Ne?il: other"
    struct Case {
        QString before, after;
    };
    // A question mark counts as the placeholder when it stands bare or directly after the opening
    // quote, as in '?' and '?%'. In '%e?i%' and 'it''s ?' it follows other text and stays. The
    // value inserted has a question mark too, which is not filled again. In the last case the
    // value is text at a bare placeholder, so nothing is put in.
    const Case cases[] = {
        {QStringLiteral("sz個人 Like '%e?i%' And sz個人 Like '?%'"),
         QStringLiteral("sz個人 Like '%e?i%' And sz個人 Like 'O''Ne?il%'")},
        {QStringLiteral("sz個人 Like '%a?b%' And sz個人='?'"), QStringLiteral("sz個人 Like '%a?b%' And sz個人='O''Ne?il'")},
        {QStringLiteral("sz個人 = 'it''s ?' And no個人=?"), QStringLiteral("sz個人 = 'it''s ?' And no個人=")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        QString where = c.before;
        view.AdWhr(where);
        EXPECT_EQ(where, c.after);
    }
    // Running the merged text shows that it is valid SQL: person 3 matches the typed term and the
    // inserted beginning alike.
    const QString sql = QStringLiteral("Select no個人 From ms個人 Where ") + cases[0].after;
    EXPECT_EQ(numbers(sql), std::set<int>{3});
}

// A bare placeholder takes a number, as 12 does in the table above. This value would turn into an
// Or condition, so it is left out, which leaves the comparison without its right side, and the
// refusal goes to the log.
TEST_F(QuickPick, aTextValueAtABarePlaceholderIsRefusedAndReported)
{
    view.cOn(kQuery, QString());
    view.setILstNdx(2);  // "1 Or 1=1"
    QString where = QStringLiteral("K.no個人=?");
    view.AdWhr(where);
    EXPECT_EQ(where, QStringLiteral("K.no個人="));
    const QStringList log = core::DiagnosticLog::recent();
    // Checked first because last() must not be called on an empty list; the newest entry is
    // expected at the end.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("uLtJ\tAdWhr"))) << log.last().toStdString();
}

// Follows one list through its states: no definition, a fixed list, the program stopped, switched
// off and defined again.
TEST_F(QuickPick, statesOutsideAListAndWhileTheProgramIsNotRunning)
{
    view.cOn(QString(), QString());
    EXPECT_FALSE(view.mLst1().isVisibleTo(&view));
    EXPECT_FALSE(view.mLst2().isVisibleTo(&view));
    EXPECT_EQ(view.listKind(), uLtJ::None);

    view.cOn(kGreetings, kGreetingFragments);
    view.setILstNdx(2);
    EXPECT_EQ(view.iLstNdx(), 2);
    EXPECT_EQ(view.sText(), QStringLiteral("発行待"));
    EXPECT_EQ(view.sGtWhrKy(), QStringLiteral("発行待"));
    // While stopped, the getters answer 0 and empty text, and the set to 4 is ignored. The real
    // index 2 is still there once the flag is back on.
    Sys::bRun = false;
    EXPECT_EQ(view.iLstNdx(), 0);
    EXPECT_EQ(view.sText(), QString());
    view.setILstNdx(4);
    Sys::bRun = true;
    EXPECT_EQ(view.iLstNdx(), 2) << "the set did nothing";

    // cOff ends the definition: AdWhr adds nothing, the kind stays.
    view.cOff();
    QString where = QStringLiteral("c=0");
    view.AdWhr(where);
    EXPECT_EQ(where, QStringLiteral("c=0"));
    EXPECT_EQ(view.listKind(), uLtJ::Fixed);
    EXPECT_EQ(view.iLstNdx(), -1);

    // A second cOn replaces the items; the active list fills the control.
    view.cOn(QStringLiteral("p|q"), QStringLiteral("x=1|x=2"));
    EXPECT_EQ(items(view.mLst1()), (QStringList{QStringLiteral("p"), QStringLiteral("q")}));
    view.resize(150, 260);
    EXPECT_EQ(view.mLst1().geometry(), view.contentsRect());
}

// Values are parted by bars, and entries, written as text and format, by slashes; the two are
// matched by position. The list ends after the first entry whose format is shorter than two
// characters: b has none, so c is not added although it has both a value and a format.
TEST_F(QuickPick, theTableDrivenFormReadsEntriesUntilAShortFormat)
{
    view.cOn(QStringLiteral("x"), QStringLiteral("x=1"));
    view.cOnRS(QStringLiteral("1|2|3"), QStringLiteral("a:XX/b/c:YY"));
    EXPECT_EQ(items(view.mLst1()), (QStringList{QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("b")}))
        << "cOnRS adds without clearing";
    QString value, format;

    // cOnRS adds to what is there, so the list is emptied with cOn first.
    view.cOn(QString(), QString());
    view.cOnRS(QStringLiteral(" 1 | 2 |3"), QStringLiteral(" a : XX /b/c:YY"));
    EXPECT_EQ(items(view.mLst1()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(view.iLstNdx(), 0);
    // Returns the value and format of the current entry, both trimmed. For b the format must come
    // back empty and not keep the XX of the call before.
    ASSERT_TRUE(view.GetTrns(value, format));
    EXPECT_EQ(value, QStringLiteral("1"));
    EXPECT_EQ(format, QStringLiteral("XX"));
    view.setILstNdx(1);
    ASSERT_TRUE(view.GetTrns(value, format));
    EXPECT_EQ(value, QStringLiteral("2"));
    EXPECT_EQ(format, QString());

    view.cOnRS(QStringLiteral("9"), QStringLiteral("k:1/l:ZZ"));
    EXPECT_EQ(items(view.mLst1()).size(), 3) << "a format of one character ends the list after its entry";
    // With nothing chosen GetTrns answers false and leaves the caller's value alone.
    view.setILstNdx(-1);
    value = QStringLiteral("kept");
    EXPECT_FALSE(view.GetTrns(value, format));
    EXPECT_EQ(value, QStringLiteral("kept"));
}

TEST_F(QuickPick, clipboardRowsOfAFragmentReadBackWithPythonsCsvModule)
{
    // The second fragment varies the spelling of And, doubles a quote, and has a name that begins
    // with And and contains two blanks; a plain split or blank clean-up would damage it. The
    // comparison x>1 is no equality and gives no row.
    view.cOn(QStringLiteral("住所|名前"),
             QStringLiteral("K.sa郵便='' And K.sz個人='abc'|K.sz個人='O''Brien' and K.no個人=5 AND "
                            "K.sz勤務先='Anderson  Co' And x>1"));
    QString text;
    view.AdWhrClp(text, false);
    // Without an index the current entry is used. An equality becomes column, tab, value and a
    // carriage return, and an empty value keeps its tab.
    EXPECT_EQ(text, QStringLiteral("sa郵便\t\rsz個人\tabc\r"));
    // Appends to the same text. The flag true keeps the alias, so these columns read K.sz個人 where
    // the first call gave sz個人.
    view.AdWhrClp(text, true, 1);
    view.AdWhrClp(text, false, 7);  // no such fragment: nothing

    const std::optional<QList<QStringList>> rows = testing_support::readTabTextWithPython(text);
    // An empty optional means Python could not be started; the direct comparison above has run by
    // then, so the skip loses just the read-back.
    if (!rows)
        GTEST_SKIP() << "python3 is not installed";
    const QStringList expected[] = {
        {QStringLiteral("sa郵便"), QString()},
        {QStringLiteral("sz個人"), QStringLiteral("abc")},
        {QStringLiteral("K.sz個人"), QStringLiteral("O'Brien")},
        {QStringLiteral("K.no個人"), QStringLiteral("5")},
        {QStringLiteral("K.sz勤務先"), QStringLiteral("Anderson  Co")},
    };
    // Two rows come from the first fragment and three from the second. The count has to be right
    // before the loop indexes the rows.
    ASSERT_EQ(rows->size(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ((*rows)[row], expected[row]);
}
