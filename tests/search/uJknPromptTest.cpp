// The condition grid asking for a value: which candidates the value dialog gets for a row (own
// column values, narrowed by a dependent row's parent, name and code pairs, the calendar), the
// answer written back, typed lists resolved directly into an In condition, and cancelling.
#include "search/uJkn.h"

#include "tests/services/QueryTestSupport.h"
#include "tests/support/FakeUiHost.h"

#include "core/Sys.h"

#include <QSignalSpy>

using namespace query_test;
using search::ConditionAnswer;
using search::uJkn;

namespace {

// A value dialog that records its set-up and answers as told.
class FakeValueDialog : public search::ConditionValueDialog {
public:
    // Each set-up call leaves a differently worded entry, so a test can tell which kind of prompt
    // a row led to from the first entry alone.
    void fnSetDt(const QString &value) override { calls << QStringLiteral("calendar ") + value; }
    void fnSetYmn(const QString &value, const QString &table, const QString &column, bool &ok) override
    {
        calls << QStringLiteral("months ") + value + u' ' + table + u' ' + column;
        ok = true;
    }
    void fnSetRK(const QString &list, bool &ok) override
    {
        calls << QStringLiteral("choices ") + list;
        ok = true;
    }
    // The entry spells out the value, the kind and the two flags. The statement itself is kept
    // apart so that a test can run it and compare the candidates rather than the SQL wording.
    // Reporting found as false while ok is true lets the caller go on to show the dialog.
    void fnSetDB(const QString &sql, const QString &value, bool &found, bool local, int kind, bool explicitRequest,
                 bool &ok) override
    {
        calls << QStringLiteral("list %1 kind %2%3%4").arg(value).arg(kind).arg(local ? " local" : "",
                                                                                explicitRequest ? " explicit" : "");
        lastSql = sql;
        lastLocal = local;
        found = false;
        ok = true;
    }
    // On a cancel the answer is left as the caller passed it and ok turns false, so whatever the
    // row holds afterwards cannot come from reply.
    void Act(int, int, int, ConditionAnswer &answer, bool &ok) override
    {
        calls << QStringLiteral("shown");
        ok = confirm;
        if (ok)
            answer = reply;
    }
    ConditionAnswer GetAns() const override { return reply; }

    // Kept in call order across requests; a test that asks twice clears it before looking at entry
    // 0 again.
    QStringList calls;
    QString lastSql;
    bool lastLocal = false;
    bool confirm = true;
    ConditionAnswer reply;
};

// Persons 2 and 3 share an employer with an apostrophe, doubled here as SQL requires, but differ
// in 事業所. Code 3 occurs twice, and code 2 has no row in ms担当, whose codes are 1, 3 and 12.
const QStringList kPromptPersons = {
    QStringLiteral("(1, '山田', 'A社', '本店', '1', #04/01/2010#)"),
    QStringLiteral("(2, '山本', 'O''Brien社', '大阪', '3', #04/02/2010#)"),
    QStringLiteral("(3, '佐藤', 'O''Brien社', '京都', '2', #04/03/2010#)"),
    QStringLiteral("(4, '鈴木', 'B社', '名古屋', '3', #04/04/2010#)"),
};

// Holds a five-row condition grid over real test tables, so the candidate statements can be
// executed and not just compared as text.
class ConditionPrompt : public QueryTest {
protected:
    void SetUp() override
    {
        QStringList statements;
        for (const QString &values : kPromptPersons)
            statements << QStringLiteral("Insert Into ms個人 (no個人, sz個人, sz勤務先, sz事業所, sk担当, dy更新) Values ") +
                              values;
        start(Naming::Prefixed, Main::New,
              {QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('1', '山口')"),
               QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('3', '田中')"),
               QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('12', '山下')")},
              statements);
        // The leading ⇒ makes row 2 depend on row 1. Row 3 pairs a name column with its code
        // column, row 4 is a date and row 5 a number.
        QString definition = QStringLiteral("勤務先,,K.sz勤務先/⇒事業所,,K.sz事業所/担当,名･ｺｰﾄﾞ,K.sz担当-sk担当/"
                                            "更新,,K.dy更新/範囲,,K.no個人");
        QString sql = QStringLiteral("Select * From ms個人 K");
        // cOn takes both texts by reference and changes them, so they have to be local variables
        // and cannot be reused for a second grid.
        view.cOn(definition, sql);
        view.GtObject(grid);
        view.valueDialog = &dialog;
        view.resize(900, 200);
        view.show();
    }

    // The right click on the row's value: an explicit request.
    void ask(int row, const QString &value)
    {
        // A null value leaves the row as it stands, which lets a test fill or keep a row
        // beforehand.
        if (!value.isNull())
            view.SetText(row, QString(), value, QString());
        // The active cell is set before the event, because the click is handled for the active
        // cell; the coordinates passed with it are not enough.
        grid->setActiveCell(5, row);
        grid->events()->RightClick(0, 5, row, 0, 0);
    }
    QString text(int col, int row) const { return grid->text(col, row); }
    // A grid of its own definition on the same list: row 1 given a value, then row 2 asked.
    void askBelow(const QString &definitionText, const QString &above)
    {
        QString definition = definitionText;
        QString sql = QStringLiteral("Select * From ms個人 K");
        uJkn other;
        other.cOn(definition, sql);
        other.valueDialog = &dialog;
        platform::spread::SpreadGrid *otherGrid = nullptr;
        other.GtObject(otherGrid);
        other.SetText(1, QStringLiteral("="), above, QString());
        otherGrid->setActiveCell(5, 2);
        otherGrid->events()->RightClick(0, 5, 2, 0, 0);
    }

    testing_support::FakeUiHost ui;
    // Declared before view, which holds a pointer to it, so the view is destroyed first.
    FakeValueDialog dialog;
    uJkn view;
    platform::spread::SpreadGrid *grid = nullptr;
};

}  // namespace

TEST_F(ConditionPrompt, AColumnOffersItsOwnValuesAndTheAnswerFillsTheRow)
{
    QSignalSpy changes(&view, &uJkn::eJknChng);
    dialog.reply = {QStringLiteral("A社"), QStringLiteral("'A社' と等しい"), QStringLiteral("=")};
    ask(1, QString());
    // No value was typed, hence the two blanks after "list". The set-up has to come before the
    // dialog is shown.
    EXPECT_EQ(dialog.calls, (QStringList{QStringLiteral("list  kind 0 explicit"), QStringLiteral("shown")}));
    // Four persons give three candidates, since the employer shared by persons 2 and 3 is listed
    // once.
    EXPECT_EQ(texts(dialog.lastSql, dialog.lastLocal),
              (QStringList{QStringLiteral("A社"), QStringLiteral("B社"), QStringLiteral("O'Brien社")}));
    EXPECT_EQ(text(4, 1), QStringLiteral("="));
    EXPECT_EQ(text(5, 1), QStringLiteral("A社"));
    EXPECT_EQ(text(7, 1), QStringLiteral("'A社' と等しい"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);
}

// The parent value O'Brien社 must reach the statement as one quoted text. It matches persons 2 and
// 3, which leaves 京都 and 大阪 as candidates.
TEST_F(ConditionPrompt, ADependentRowIsNarrowedByTheRowAboveEvenWithAnApostrophe)
{
    view.SetText(1, QStringLiteral("="), QStringLiteral("O'Brien社"), QString());
    ask(2, QString());
    ASSERT_FALSE(dialog.lastSql.isEmpty());
    EXPECT_EQ(texts(dialog.lastSql, dialog.lastLocal), (QStringList{QStringLiteral("京都"), QStringLiteral("大阪")}));
    EXPECT_TRUE(ui.messages.empty());

    // Taken as data this text equals no employer, so the list is empty. If its quotes ended the
    // literal, the Or would let the four persons through.
    view.SetText(1, QStringLiteral("="), QStringLiteral("x' Or '1'='1"), QString());
    ask(2, QString());
    EXPECT_TRUE(texts(dialog.lastSql, dialog.lastLocal).isEmpty());
}

// A dependent row of fixed choices offers its choices; the row above narrows statements only.
TEST_F(ConditionPrompt, ADependentRowOfFixedChoicesGetsItsChoices)
{
    // The first ⇒ marks the dependence on the row above; the second separates the column from its
    // fixed choices. The dialog receives the column without its alias, followed by the choices.
    askBelow(QStringLiteral("勤務先,,K.sz勤務先/⇒区分,,K.sa区分⇒甲|乙"), QStringLiteral("A社"));
    EXPECT_EQ(dialog.calls.value(0), QStringLiteral("choices sa区分⇒甲|乙"));
}

// A typed code gives kind 0 and narrows the master by code, so 12 leaves one entry. Other text
// gives kind 1 and searches the names: 山 finds 山口 and 山下, codes 1 and 12, but not 田中.
TEST_F(ConditionPrompt, NameAndCodePairsListTheMasterByCodeOrByName)
{
    ask(3, QStringLiteral("12"));
    EXPECT_EQ(dialog.calls.value(0), QStringLiteral("list 12 kind 0 local explicit"));
    EXPECT_EQ(texts(dialog.lastSql, true), QStringList{QStringLiteral("12")});

    // Requests are appended, so without this entry 0 would still be the one for 12.
    dialog.calls.clear();
    ask(3, QStringLiteral("山"));
    EXPECT_EQ(dialog.calls.value(0), QStringLiteral("list 山 kind 1 local explicit"));
    EXPECT_EQ(texts(dialog.lastSql, true), (QStringList{QStringLiteral("1"), QStringLiteral("12")}));
}

// The comma makes the value a list that needs no dialog: the operator cell becomes a comma and the
// value is rewritten as "1, 3". The code column is text, so the condition quotes both. Persons 1,
// 2 and 4 have code 1 or 3; person 3 has code 2.
TEST_F(ConditionPrompt, ATypedListIsResolvedIntoAnInCondition)
{
    QSignalSpy changes(&view, &uJkn::eJknChng);
    ask(3, QStringLiteral("1,3"));
    EXPECT_TRUE(dialog.calls.isEmpty());
    EXPECT_EQ(text(4, 3), QStringLiteral(","));
    EXPECT_EQ(text(5, 3), QStringLiteral("1, 3"));
    EXPECT_EQ(changes.count(), 1);
    QString where;
    // Starts as true so that the check below proves AdWhr reset it.
    bool bEr = true;
    view.AdWhr(where, bEr);
    EXPECT_FALSE(bEr);
    EXPECT_EQ(where, QStringLiteral("( K.sk担当 In ('1','3') )"));
    EXPECT_EQ(numbers(QStringLiteral("Select K.no個人 From ms個人 K Where ") + where), (std::set<int>{1, 2, 4}));
}

TEST_F(ConditionPrompt, TheLastUpdateColumnOpensTheCalendarAndARangeAsksNothing)
{
    const QString updated = Sys::sCol更新;
    // The calendar opens for the column named in this global, here without its alias. It is put
    // back right after the request, before the checks, so later tests see the old name.
    Sys::sCol更新 = QStringLiteral("dy更新");
    dialog.reply = {QStringLiteral("2010/04/01"), QStringLiteral("2010/04/01"), QStringLiteral(">=")};
    ask(4, QString());
    Sys::sCol更新 = updated;
    EXPECT_EQ(dialog.calls, (QStringList{QStringLiteral("calendar "), QStringLiteral("shown")}));
    EXPECT_EQ(text(4, 4), QStringLiteral(">="));

    dialog.calls.clear();
    QSignalSpy changes(&view, &uJkn::eJknChng);
    // "1 - 5" already is a complete range for a numeric column, so neither the dialog nor the row
    // event follows.
    ask(5, QStringLiteral("1 - 5"));
    EXPECT_TRUE(dialog.calls.isEmpty());
    EXPECT_EQ(changes.count(), 0);
}

// Refusing the dialog does not discard the entry: B社 is still parsed as typed, gets the operator =
// with its description, and the host is told once.
TEST_F(ConditionPrompt, CancellingLeavesTheTypedValueParsed)
{
    dialog.confirm = false;
    QSignalSpy changes(&view, &uJkn::eJknChng);
    ask(1, QStringLiteral("B社"));
    // value(1) yields an empty text when the list is shorter, so a missing dialog fails the check
    // without an out-of-range access.
    EXPECT_EQ(dialog.calls.value(1), QStringLiteral("shown"));
    EXPECT_EQ(text(4, 1), QStringLiteral("="));
    EXPECT_EQ(text(5, 1), QStringLiteral("B社"));
    EXPECT_EQ(text(7, 1), QStringLiteral("'B社' と等しい"));
    EXPECT_EQ(changes.count(), 1);
}

// The parent column is numeric and its value is no number, so it cannot become a condition. The
// user gets one message and the dependent row still receives its list, unnarrowed, with the three
// master codes.
TEST_F(ConditionPrompt, ARefusedRowAboveIsReportedOnceAndNarrowsNothing)
{
    askBelow(QStringLiteral("No,,K.no個人/⇒担当,名･ｺｰﾄﾞ,K.sz担当-sk担当"), QStringLiteral("1 Or 1=1"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, QStringLiteral("条件の指定が正しくありません"));
    EXPECT_EQ(texts(dialog.lastSql, true), (QStringList{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("3")}));
}
