// The SQL of condition rows, run on a person table: the worked conditions, the empty-or-Null
// rule, flags and range orders, in both naming modes, and values that try to change the statement.
#include "search/ConditionSql.h"
#include "search/ConditionWhere.h"

#include "tests/services/QueryTestSupport.h"
#include "tests/support/FakeUiHost.h"

#include "data/AppHooks.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <optional>

using namespace query_test;
using search::ConditionRow;

namespace {

using Keys = std::set<int>;

// One list of values serves both naming modes, so the order must fit both column lists: key, name,
// postcode, staff key, greeting flag, date. Persons 4 and 5 part empty text from Null; 6 and 10
// have names that look like SQL; 7, 8 and 9 hold characters with a special meaning in patterns or
// statements. Staff key '10' shows text order against number order. There is no person 11.
const QStringList kPersons = {
    QStringLiteral("(1, '山田太郎', '100-0001', '1', 1, #04/01/2010#)"),
    QStringLiteral("(2, '山本', '150-0002', '3', 0, #03/31/2010#)"),
    QStringLiteral("(3, 'O''Brien', '200-0003', '2', 1, #01/10/2010#)"),
    QStringLiteral("(4, '', '', '5', 0, Null)"),
    QStringLiteral("(5, Null, Null, '1', 2, #01/09/2010#)"),
    QStringLiteral("(6, 'x'' Or ''1''=''1', '300', '10', 0, #12/31/2009#)"),
    QStringLiteral("(7, '[a]', '1000', '3', 1, #02/15/2010#)"),
    QStringLiteral("(8, '何?', '100', '1', 0, #04/02/2010#)"),
    QStringLiteral("(9, 'A;B', '99', '1', 0, #04/01/2011#)"),
    QStringLiteral("(10, '1 Or 1=1', '5', '2', 1, #04/01/2009#)"),
    QStringLiteral("(12, '1200番', '12', '2', 0, #04/01/2009#)"),
};

class ConditionSql : public QueryTest {
protected:
    // Has to run first in a test that uses prefixed names; it starts the database and fills the
    // person table that selected() queries.
    void startPrefixed()
    {
        QStringList statements;
        for (const QString &values : kPersons)
            statements << QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa郵便, sk担当, bo年賀, dy更新) Values ") +
                              values;
        start(Naming::Prefixed, Main::New, {}, statements);
    }

    // The persons the fragment selects; nullopt when the condition was refused.
    std::optional<Keys> selected(const QString &field, QString op, const QString &value)
    {
        // conditionSql may write to the operator it is given, so this function takes its own copy
        // and the caller's stays as it was.
        const search::ConditionSql sql = search::conditionSql(field, op, value, false);
        if (sql.refused)
            return std::nullopt;
        // Empty SQL that was not refused means no restriction, so the Where is left out and
        // everyone is selected. That is a different result from nullopt.
        return numbers(QStringLiteral("Select K.no個人 From ms個人 K") +
                       (sql.sql.isEmpty() ? QString() : QStringLiteral(" Where ") + sql.sql));
    }

    // Builds rows from caption, field, operator and value, in that order. The check box flag
    // follows from ".bo" in the field name, and the preset description shows later whether
    // conditionWhere changed it.
    static std::vector<ConditionRow> rowsOf(const std::vector<std::array<QString, 4>> &cells)
    {
        std::vector<ConditionRow> rows;
        for (const auto &[caption, field, op, value] : cells) {
            ConditionRow row;
            row.caption = caption;
            row.field = field;
            row.op = op;
            row.value = value;
            row.checkBox = field.contains(QStringLiteral(".bo"));
            row.description = QStringLiteral("前の説明");
            rows.push_back(row);
        }
        return rows;
    }

    // Collects the messages that would be shown to the user, so the tests can count them and read
    // their text.
    testing_support::FakeUiHost ui;
};

const Keys kEveryone = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};

}  // namespace

TEST_F(ConditionSql, TheWorkedConditionsGiveTheirSqlAndTheirRows)
{
    startPrefixed();
    struct Case {
        const char *field, *op, *value, *sql;
        Keys keys;
    };
    // Text columns order their bounds as text. "200 - 100" becomes '100' to '200', which takes in
    // '1000' and '12' but not '200-0003'; "3 - 10" on the staff key becomes '10' to '3', which
    // leaves out '1'. On the number column 5 to 10 stays numeric, and "1*" means 10 to 19. Two
    // quotes stand for empty: "=" then finds Null as well, while "<>" leaves Null out, since
    // comparing Null is never true.
    const Case cases[] = {
        {"K.sa郵便", "=*", "100", "( K.sa郵便 Like '100%' )", {1, 7, 8}},
        {"K.sk担当", ",", "1, 3", "( K.sk担当 In ('1','3') )", {1, 2, 5, 7, 8, 9}},
        {"K.sa郵便", "~", "200 - 100", "( K.sa郵便 Between '100' And '200' )", {1, 2, 7, 8, 12}},
        {"K.no個人", "=*", "1*", "( K.no個人 Between 10 And 19 )", {10, 12}},
        {"K.dy更新", ">=", "2010/4/1", "( K.dy更新>=#4/1/2010# )", {1, 8, 9}},
        {"K.sz個人", "=", "\"\"", "(  K.sz個人='' or K.sz個人 is Null )", {4, 5}},
        {"K.sz個人", "<>", "\"\"", "(  K.sz個人<>''  )", {1, 2, 3, 6, 7, 8, 9, 10, 12}},
        {"K.sz個人", "*", "山", "( K.sz個人 Like '%山%' )", {1, 2}},
        {"K.sz個人", ",*", "山, 田", "( K.sz個人 Like '%山%' And K.sz個人 Like '%田%' )", {1}},
        {"K.no個人", "<", "3", "( K.no個人<3 )", {1, 2}},
        {"K.dy更新", "~", "2010/1/10 - 2010/1/9", "( K.dy更新 Between #1/9/2010# And #1/10/2010# )", {3, 5}},
        {"K.no個人", "~", "5 - 10", "( K.no個人 Between 5 And 10 )", {5, 6, 7, 8, 9, 10}},
        {"K.sk担当", "~", "3 - 10", "( K.sk担当 Between '10' And '3' )", {2, 3, 6, 7, 10, 12}},
    };
    for (const Case &c : cases) {
        QString op = QString::fromUtf8(c.op);
        // Each condition is checked twice, as exact SQL text and then by the persons it finds, so
        // a text that looks right but selects wrongly still fails.
        EXPECT_EQ(search::conditionSql(QString::fromUtf8(c.field), op, QString::fromUtf8(c.value), false).sql,
                  QString::fromUtf8(c.sql));
        EXPECT_EQ(selected(QString::fromUtf8(c.field), op, QString::fromUtf8(c.value)), c.keys) << c.sql;
    }
}

TEST_F(ConditionSql, ConditionsThatGiveNothingAndOperatorsTheColumnRefuses)
{
    startPrefixed();
    // A comparison with empty that has no meaning gives no SQL but is not refused, so the whole
    // table comes back. The three cases after it are refused: two operators the column does not
    // take, and a range with one bound.
    EXPECT_EQ(selected(QStringLiteral("K.sz個人"), QStringLiteral(">"), QStringLiteral("\"\"")), kEveryone);
    EXPECT_EQ(selected(QStringLiteral("K.dy更新"), QStringLiteral(","), QStringLiteral("2010/1/1")), std::nullopt);
    EXPECT_EQ(selected(QStringLiteral("K.no個人"), QStringLiteral(",*"), QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(selected(QStringLiteral("K.sz個人"), QStringLiteral("~"), QStringLiteral("山田")), std::nullopt);
    // "<" passes on a "sb" column: it occurs inside "<>".
    EXPECT_TRUE(search::conditionOperatorAllowed(QStringLiteral("sb"), QStringLiteral("<")));
    EXPECT_FALSE(search::conditionOperatorAllowed(QStringLiteral("sb"), QStringLiteral("*")));
    EXPECT_TRUE(search::conditionOperatorAllowed(QStringLiteral("sm"), QStringLiteral(",")));
    EXPECT_TRUE(search::conditionOperatorAllowed(QStringLiteral("no"), QStringLiteral("*")));
    EXPECT_TRUE(search::conditionOperatorAllowed(QStringLiteral("b"), QStringLiteral(",*")));
    // An empty operator counts as "=" and is written back through the reference, so the caller
    // sees which one was used.
    QString empty;
    EXPECT_EQ(search::conditionSql(QStringLiteral("K.sz個人"), empty, QStringLiteral("山本"), false).sql,
              QStringLiteral("( K.sz個人='山本' )"));
    EXPECT_EQ(empty, QStringLiteral("="));
}

TEST_F(ConditionSql, HostileValuesChangeNoStatement)
{
    startPrefixed();
    struct Case {
        const char *field, *op, *value;
        // An empty set is not a refusal: it says the statement ran and found nobody.
        std::optional<Keys> keys;  // nullopt: refused
    };
    // On text columns quotes in the value are kept as part of the text, so "x' Or '1'='1" finds
    // person 6, whose name is exactly that. Number and date values stand in the SQL without such
    // quoting, so anything that is not a number or a date is refused, an empty item as in "1,,3"
    // too. "?" must find person 8 alone; read as a wildcard it would match every name that is not
    // empty.
    const Case cases[] = {
        {"K.sz個人", "=", "x' Or '1'='1", Keys{6}},
        {"K.sz個人", "*", "' Or ''='", Keys{}},
        {"K.sz個人", ",", "O'Brien, x') Or (1=1", Keys{3}},
        {"K.sz個人", "~", "x' Or '1'='1 - z", Keys{6}},
        {"K.sz個人", "=*", "1 Or", Keys{10}},
        {"K.no個人", "=", "1 Or 1=1", std::nullopt},
        {"K.no個人", ",", "1, 2) Or (1=1", std::nullopt},
        {"K.no個人", ",", "1,,3", std::nullopt},
        {"K.no個人", "~", "1 - 2 Or 1=1", std::nullopt},
        {"K.no個人", "=*", "1 Or 1=1*", std::nullopt},
        {"K.dy更新", "~", "2010/1/1 - x", std::nullopt},
        {"K.dy更新", "=", "x", std::nullopt},
        {"K.sz個人", "*", "[", Keys{7}},
        {"K.sz個人", "*", "?", Keys{8}},
        {"K.sz個人", "*", ";", Keys{9}},
        {"K.sz個人", "=", "1 Or 1=1", Keys{10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selected(QString::fromUtf8(c.field), QString::fromUtf8(c.op), QString::fromUtf8(c.value)), c.keys)
            << c.field << " " << c.op << " " << c.value;
}

TEST_F(ConditionSql, TheLocalRouteTakesItsOwnWildcard)
{
    startPrefixed();
    QString op = QStringLiteral("=*");
    // The last argument switches the wildcard from "%" to "*", and the one before it drops the
    // table alias, so K.sz個人 becomes sz個人. The quote in the value is doubled on this route as
    // well.
    EXPECT_EQ(search::conditionSql(QStringLiteral("K.sz個人"), op, QStringLiteral("山'"), true, true).sql,
              QStringLiteral("( sz個人 Like '山''*' )"));
    op = QStringLiteral("*");
    // With the alias kept, the wildcard is still "*", so the two switches work independently.
    EXPECT_EQ(search::conditionSql(QStringLiteral("K.sz個人"), op, QStringLiteral("a"), false, true).sql,
              QStringLiteral("( K.sz個人 Like '*a*' )"));
}

TEST_F(ConditionSql, ServerDatesAreWrittenAsYearFirstTexts)
{
    startPrefixed();
    // conditionSql reads the database kind from Sys, so the test changes it for this one call and
    // puts it back before the result is checked. The SQL is compared as text and not run, because
    // the test database is still the one started above.
    const std::int16_t kind = Sys::iDbKnd;
    Sys::iDbKnd = 3;
    QString op = QStringLiteral("~");
    const QString sql =
        search::conditionSql(QStringLiteral("K.dy更新"), op, QStringLiteral("2010/01/01 - 2010/03/31"), false).sql;
    Sys::iDbKnd = kind;
    EXPECT_EQ(sql, QStringLiteral("( K.dy更新 Between '2010/01/01' And '2010/03/31' )"));
}

TEST_F(ConditionSql, NameAndKeyPairsSearchTheKeyColumn)
{
    startPrefixed();
    // When the field names a pair, the part after "-" is searched and keeps the alias of the
    // first: K.sz担当-sk担当 becomes K.sk担当.
    QString op = QStringLiteral(",");
    EXPECT_EQ(search::conditionSql(QStringLiteral("K.sz担当-sk担当"), op, QStringLiteral("1,3"), false).sql,
              QStringLiteral("( K.sk担当 In ('1','3') )"));
    op = QStringLiteral("=");
    // A choice list after "⇒", or a trailing ">", belongs to the way the field is entered and must
    // not reach the SQL; both are cut from the column name.
    EXPECT_EQ(search::conditionSql(QStringLiteral("K.sk担当⇒1|2|3"), op, QStringLiteral("2"), false).sql,
              QStringLiteral("( K.sk担当='2' )"));
    EXPECT_EQ(search::conditionSql(QStringLiteral("K.sk担当>"), op, QStringLiteral("2"), false).sql,
              QStringLiteral("( K.sk担当='2' )"));
}

TEST_F(ConditionSql, PlainNamesTakeTheirDomainsKinds)
{
    QStringList statements;
    // The same persons under plain column names, which carry no prefix to tell their kind.
    for (const QString &values : kPersons)
        statements << QStringLiteral("Insert Into ms個人 (個人No, 氏名, 郵便番号, 担当, 年賀, 更新) Values ") + values;
    start(Naming::Plain, Main::New, {}, statements);
    // Does the work of selected() with the plain key column, as that function asks for K.no個人. It
    // adds the Where without testing for empty SQL, so the cases here must each give a condition
    // or be refused.
    const auto keys = [&](const QString &field, QString op, const QString &value) -> std::optional<Keys> {
        const search::ConditionSql sql = search::conditionSql(field, op, value, false);
        if (sql.refused)
            return std::nullopt;
        return numbers(QStringLiteral("Select K.個人No From ms個人 K Where ") + sql.sql);
    };
    EXPECT_EQ(keys(QStringLiteral("K.氏名"), QStringLiteral("*"), QStringLiteral("山")), (Keys{1, 2}));
    // "10 - 5" turned into 5 to 10 shows that the column is taken as a number even without a
    // prefix; as text '10' would come before '5' and the range would be another one.
    EXPECT_EQ(keys(QStringLiteral("K.個人No"), QStringLiteral("~"), QStringLiteral("10 - 5")), (Keys{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(keys(QStringLiteral("K.個人No"), QStringLiteral("="), QStringLiteral("1 Or 1=1")), std::nullopt);
    EXPECT_EQ(keys(QStringLiteral("K.更新"), QStringLiteral("<"), QStringLiteral("2010/1/1")), (Keys{6, 10, 12}));
    EXPECT_EQ(keys(QStringLiteral("K.氏名"), QStringLiteral("="), QStringLiteral("x' Or '1'='1")), Keys{6});
}

TEST_F(ConditionSql, RowsBecomeOneWhereFragmentAndASummary)
{
    startPrefixed();
    // Six rows give three conditions. Flag value 1 becomes =1 while 2 adds nothing, the row
    // without operator is taken as "=", and the rows without a value or without a field drop out
    // with no message.
    std::vector<ConditionRow> rows = rowsOf({{
        {QStringLiteral("郵便"), QStringLiteral("K.sa郵便"), QStringLiteral("=*"), QStringLiteral("100")},
        {QStringLiteral("年賀"), QStringLiteral("K.bo年賀"), QString(), QStringLiteral("1")},
        {QStringLiteral("喪中"), QStringLiteral("K.bo喪中"), QString(), QStringLiteral("2")},
        {QStringLiteral("担当"), QStringLiteral("K.sk担当"), QString(), QStringLiteral("1")},
        {QStringLiteral("空"), QStringLiteral("K.sz個人"), QStringLiteral("="), QString()},
        {QStringLiteral("欄なし"), QString(), QStringLiteral("="), QStringLiteral("x")},
    }});
    // Starts as true so the check below proves that the call clears it and does not merely leave
    // it alone.
    bool bEr = true;
    const QString where = search::conditionWhere(rows, bEr);
    EXPECT_FALSE(bEr);
    EXPECT_EQ(where, QStringLiteral("( K.sa郵便 Like '100%' ) And (K.bo年賀=1) And ( K.sk担当='1' )"));
    // Person 7 shares the postcode start and the flag but has staff key '3', so the third
    // condition is what leaves person 1 alone.
    EXPECT_EQ(numbers(QStringLiteral("Select K.no個人 From ms個人 K Where ") + where), Keys{1});
    EXPECT_EQ(rows[3].op, QStringLiteral("="));           // an empty operator is written back
    EXPECT_TRUE(rows[4].description.isEmpty());            // a row without value loses its description
    EXPECT_EQ(rows[0].description, QStringLiteral("前の説明"));
    EXPECT_TRUE(ui.messages.empty());

    // Set after conditionWhere has run, since that call changes the rows. The summary takes them
    // as they now stand, so the row whose description was cleared is missing from it, and a row
    // without caption goes by its label.
    rows[0].description = QStringLiteral("'100' で始まる");
    rows[3].description = QStringLiteral("'1' と等しい");
    rows[5].caption.clear();
    rows[5].label = QStringLiteral("ﾗﾍﾞﾙ");
    EXPECT_EQ(search::conditionSummary(rows, true),
              QStringLiteral("抽出条件 : 郵便 '100' で始まる / 年賀 前の説明 / 担当 '1' と等しい / ﾗﾍﾞﾙ 前の説明"));
    EXPECT_EQ(search::conditionSummary({}, true), QStringLiteral("抽出条件 : "));
    // With false the parts are divided by line breaks in place of " / "; four parts make three
    // breaks.
    EXPECT_EQ(search::conditionSummary(rows, false).count(u'\r'), 3);
}

TEST_F(ConditionSql, AMissingMandatoryValueOrARefusedValueGivesUpTheQuery)
{
    startPrefixed();
    // A caption that starts with "*" marks a row that must have a value. The star is left out of
    // the message, and the filled-in postcode row does not save the query: the result is empty,
    // never a part of the conditions.
    std::vector<ConditionRow> rows = rowsOf({{
        {QStringLiteral("郵便"), QStringLiteral("K.sa郵便"), QStringLiteral("=*"), QStringLiteral("100")},
        {QStringLiteral("*担当"), QStringLiteral("K.sk担当"), QString(), QString()},
        {QStringLiteral("*区分"), QStringLiteral("K.sk区分1"), QString(), QString()},
    }});
    bool bEr = false;
    EXPECT_EQ(search::conditionWhere(rows, bEr), QString());
    EXPECT_TRUE(bEr);
    ASSERT_EQ(ui.messages.size(), 1u);  // the loop stops at the first missing row
    EXPECT_EQ(ui.messages[0].message, QStringLiteral("担当は必ず指定して下さい"));

    // Gives the title a known value, because the message about a refused value uses it as its
    // caption.
    Sys::sAppTtl = QStringLiteral("Zelta");
    rows = rowsOf({{
        {QStringLiteral("郵便"), QStringLiteral("K.sa郵便"), QStringLiteral("=*"), QStringLiteral("100")},
        {QStringLiteral("No"), QStringLiteral("K.no個人"), QStringLiteral("="), QStringLiteral("1 Or 1=1")},
    }});
    EXPECT_EQ(search::conditionWhere(rows, bEr), QString());
    EXPECT_TRUE(bEr);
    // Messages add up over the whole test, so the second call brings the count to two.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].message, QStringLiteral("条件の指定が正しくありません"));
    EXPECT_EQ(ui.messages[1].caption, QStringLiteral("Zelta"));

    // An operator cell holding no operator code is refused too: the row would otherwise be
    // dropped and the query run wider than asked.
    for (const QString &op : {QStringLiteral("=|"), QStringLiteral("|"), QStringLiteral("><")}) {
        SCOPED_TRACE(op.toStdString());
        rows = rowsOf({{{QStringLiteral("No"), QStringLiteral("K.no個人"), op, QStringLiteral("1")}}});
        // Reset on each pass, so a true flag left by the operator before cannot hide a missing
        // refusal.
        bEr = false;
        EXPECT_EQ(search::conditionWhere(rows, bEr), QString());
        EXPECT_TRUE(bEr);
        EXPECT_EQ(ui.messages.back().message, QStringLiteral("条件の指定が正しくありません"));
    }
    // "=" passes as an operator, but with the list separator attached it must not, even though
    // operators are looked up by occurrence, as "<" inside "<>" is.
    EXPECT_FALSE(search::conditionOperatorAllowed(QStringLiteral("b"), QStringLiteral("=|")));
}

TEST_F(ConditionSql, TheApplicationHookMayAnswerARowsSql)
{
    startPrefixed();
    // The hook gets the field name in the first argument and may put finished SQL in the fourth.
    // It answers for one field here; the other row shows that a row left unanswered still gets its
    // normal SQL.
    Usr::setHookHandler([](const QString &name, Usr::HookArguments &arguments) {
        if (name == u"GtJknWhr" && core::CStr(arguments[0]) == u"K.sk担当")
            arguments[3] = QStringLiteral("K.sk担当 In ('1','2')");
    });
    std::vector<ConditionRow> rows = rowsOf({{
        {QStringLiteral("担当"), QStringLiteral("K.sk担当"), QStringLiteral("="), QStringLiteral("9")},
        {QStringLiteral("年賀"), QStringLiteral("K.bo年賀"), QString(), QStringLiteral("0")},
    }});
    bool bEr = true;
    const QString where = search::conditionWhere(rows, bEr);
    // The handler is process-wide, so it is removed before the checks and does not reach later
    // tests.
    Usr::setHookHandler({});
    // The answer replaces the row's own condition: staff key 9 appears nowhere. It is put in
    // brackets, so an Or inside an answer could not reach over the And that joins the rows.
    EXPECT_EQ(where, QStringLiteral("(K.sk担当 In ('1','2')) And (K.bo年賀=0)"));
    // Staff key 1 or 2 with flag 0 fits persons 8, 9 and 12; person 5 has key 1 but flag 2 and
    // stays out.
    EXPECT_EQ(numbers(QStringLiteral("Select K.no個人 From ms個人 K Where ") + where), (Keys{8, 9, 12}));
}
