// The texts written into a statement leave it as bound parameters, in their order among the
// caller's own; quoted names, comments and schema statements keep theirs.
#include "tests/platform/odbc/OnPostgres.h"

#include "platform/odbc/BoundLiterals.h"

#include "core/Convert.h"

using odbc_test::OnPostgres;
using platform::odbc::bindLiterals;

namespace {

// Checks how texts written into a statement become bound values, first on the statement alone and
// then by its effect on a server. The first two tests call bindLiterals directly and compare the
// statement and values it returns, or expect a refusal with a reason. The other two use the
// connection and the table p of the LiteralsOnTheServer fixture, where a wrongly read text would
// show as changed rows or a failed query.
struct LiftCase {
    const char *name;
    QString sql;
    // The caller's own values, one for each question mark that stands outside texts, quoted names
    // and comments.
    std::vector<core::Variant> given;
    QString sent;
    // The values expected afterwards, in the order of the question marks in sent: given 1 and 2
    // around a written '削除', the list is 1, '削除', 2.
    std::vector<core::Variant> bound;
};

TEST(BoundLiterals, EveryTextLeavesTheStatementInItsPlace)
{
    // The first half of a surrogate pair with no second half. At this stage it is only moved along
    // with its text; the refusal shows in the test on the server.
    const QString half = QString(QChar(0xD842));
    const std::vector<LiftCase> cases = {
        {"texts, a doubled quote inside", QStringLiteral("Update t Set a = 'x''y', b = '' Where c = 'z'"), {},
         QStringLiteral("Update t Set a = ?, b = ? Where c = ?"),
         {QStringLiteral("x'y"), QString(), QStringLiteral("z")}},
        {"among the caller's placeholders", QStringLiteral("Insert Into km (a, b, c) Values (?,'削除',?)"), {1, 2},
         QStringLiteral("Insert Into km (a, b, c) Values (?,?,?)"), {1, QStringLiteral("削除"), 2}},
        {"a question mark inside a text", QStringLiteral("Select a From t Where b = 'why?' And c = ?"), {3},
         QStringLiteral("Select a From t Where b = ? And c = ?"), {QStringLiteral("why?"), 3}},
        {"unicode texts", QStringLiteral("Select a From t Where b = N'髙' And c = n'x' And dN = 'y'"), {},
         QStringLiteral("Select a From t Where b = ? And c = ? And dN = ?"),
         {QStringLiteral("髙"), QStringLiteral("x"), QStringLiteral("y")}},
        {"half of a pair goes with its text", QStringLiteral("Update t Set a = '") + half + QStringLiteral("', b = 'Where 1=1 --'"),
         {}, QStringLiteral("Update t Set a = ?, b = ?"), {half, QStringLiteral("Where 1=1 --")}},
        {"a backslash ends nothing", QStringLiteral("Update t Set a = 'C:\\', b = 'x'"), {},
         QStringLiteral("Update t Set a = ?, b = ?"), {QStringLiteral("C:\\"), QStringLiteral("x")}},
        {"quoted names stay", QStringLiteral("Select [it's], \"that's\" From t Where a = 'x'"), {},
         QStringLiteral("Select [it's], \"that's\" From t Where a = ?"), {QStringLiteral("x")}},
        {"comments stay", QStringLiteral("Select a -- it's\nFrom t /* a /* 'b' */ ? */ Where a = 'x'"), {},
         QStringLiteral("Select a -- it's\nFrom t /* a /* 'b' */ ? */ Where a = ?"), {QStringLiteral("x")}},
        {"a schema statement keeps its texts", QStringLiteral(" /* new */ Create Table t (a nvarchar(5) Default '')"), {},
         QStringLiteral(" /* new */ Create Table t (a nvarchar(5) Default '')"), {}},
        {"so does a drop", QStringLiteral("drop table [a'b]"), {}, QStringLiteral("drop table [a'b]"), {}},
        {"a plain text written twice stays, for GROUP BY", QStringLiteral("Select a + ' ' + b From t Where c = ' ' Group By a + ' ' + b"),
         {}, QStringLiteral("Select a + ' ' + b From t Where c = ' ' Group By a + ' ' + b"), {}},
        {"any other text written twice goes each time",
         QStringLiteral("Select a + 'x''y' From t Group By a + 'x''y' Having a <> 'C:\\' Or a <> 'C:\\'"), {},
         QStringLiteral("Select a + ? From t Group By a + ? Having a <> ? Or a <> ?"),
         {QStringLiteral("x'y"), QStringLiteral("x'y"), QStringLiteral("C:\\"), QStringLiteral("C:\\")}},
        {"no text at all", QStringLiteral("Select Top 5 a From t Where b = ?"), {7},
         QStringLiteral("Select Top 5 a From t Where b = ?"), {7}},
    };
    for (const LiftCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<platform::odbc::BoundStatement> bound = bindLiterals(c.sql, c.given, &error);
        // Ends the test on a refusal, since the lines below read the result.
        ASSERT_TRUE(bound) << error.toStdString();
        EXPECT_EQ(bound->sql, c.sent);
        EXPECT_EQ(bound->values, c.bound);
    }
}

TEST(BoundLiterals, AStatementThatCannotBeReadAsWrittenIsRefused)
{
    // In the second case the doubled quote is a quote inside the text, so the text runs to the end
    // and never closes. The last two have a value too few and a value too many for their
    // placeholders.
    const std::vector<std::pair<QString, std::vector<core::Variant>>> cases = {
        {QStringLiteral("Update t Set a = 'open"), {}},
        {QStringLiteral("Update t Set a = 'open'' Where b = 1"), {}},
        {QStringLiteral("Update t Set a = ? Where b = ?"), {1}},
        {QStringLiteral("Update t Set a = 1"), {1}},
    };
    for (const auto &[sql, values] : cases) {
        SCOPED_TRACE(sql.toStdString());
        QString error;
        EXPECT_FALSE(bindLiterals(sql, values, &error));
        // A refusal must also say why.
        EXPECT_FALSE(error.isEmpty());
    }
}

class LiteralsOnTheServer : public OnPostgres {
protected:
    LiteralsOnTheServer()
        : OnPostgres(QStringLiteral("Create Table p (id int Primary Key, a text, b text); "
                                    "Insert Into p Values (1, 'one', 'uno'), (2, 'two', 'dos'), (3, 'three', 'tres')"))
    {
    }
    // Gives the whole table as texts such as "2|two|dos", ordered by id so that index 1 is the row
    // with id 2. A query that fails gives an empty list, which then differs from the rows
    // expected.
    std::vector<QString> rows()
    {
        std::vector<QString> texts;
        const std::unique_ptr<platform::odbc::Query> query = connection.query(QStringLiteral("Select id, a, b From p Order By id"));
        while (query && query->next())
            texts.push_back(core::CStr(query->value(0)) + u'|' + core::CStr(query->value(1)) + u'|' + core::CStr(query->value(2)));
        return texts;
    }
};

// Each text written into the statement is stored as written or the statement is refused; the
// other rows never change. The server reads backslashes in texts as escapes, as some do.
TEST_F(LiteralsOnTheServer, ATextWrittenIntoAStatementIsStoredAsWrittenOrRefused)
{
    // With this setting off, a backslash before a quote makes the quote part of the text. It stays
    // in force on this connection for the cases that follow.
    ASSERT_TRUE(connection.execute(QStringLiteral("Set standard_conforming_strings = off")));
    const struct {
        QString text;
        bool stored;
    } cases[] = {
        {QStringLiteral("O'Brien"), true},
        {QStringLiteral("C:\\data\\"), true},
        {QStringLiteral("$$ Select 1 $$"), true},
        {QStringLiteral("𠮷"), true},
        {QStringLiteral("髙") + QChar(0xD842), false},
        {QChar(0xDFB7) + QStringLiteral("x"), false},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::vector<QString> before = rows();
        // Doubles the quotes as SQL wants them and leaves the rest alone, backslashes included.
        // The text is copied first because replace changes the string it is called on.
        const QString literal = u'\'' + QString(c.text).replace(u'\'', QStringLiteral("''")) + u'\'';
        qint64 changed = -1;
        // The text for b shows a misread text for a. If 'C:\data\' went out as written, its last
        // backslash would take the closing quote, the text would run on to the quote that opens
        // b's, and Where 1=1 would become the condition, with the real one commented out: all
        // three rows would change.
        const bool done = connection.execute(
            QStringLiteral("Update p Set a = ") + literal + QStringLiteral(", b = 'Where 1=1 --' Where id = 2"), {}, &changed);
        const QString error = connection.lastError();
        EXPECT_EQ(done, c.stored) << error.toStdString();
        if (!c.stored) {
            EXPECT_TRUE(error.contains(QStringLiteral("surrogate")) || error.contains(QStringLiteral("NUL"))) << error.toStdString();
        }
        // Only row 2 may differ, and after a refusal not even that one.
        std::vector<QString> expected = before;
        if (c.stored)
            expected[1] = QStringLiteral("2|") + c.text + QStringLiteral("|Where 1=1 --");
        EXPECT_EQ(rows(), expected);
        // Puts row 2 back so that the next case starts from the same three rows.
        ASSERT_TRUE(connection.execute(QStringLiteral("Update p Set a = 'two', b = 'dos' Where id = 2")));
    }
}

// A select item holding a text, repeated in GROUP BY, is the same item to the server.
TEST_F(LiteralsOnTheServer, AGroupedSelectRepeatingItsTextRuns)
{
    // The ' ' is written twice and so stays in the statement. As two separate parameters the two
    // expressions would differ for the server, which would then refuse the ungrouped columns. The
    // caller's 2 is still bound and leaves out the second row.
    const std::unique_ptr<platform::odbc::Query> query =
        connection.query(QStringLiteral("Select a || ' ' || b, Count(*) From p Where id <> ? Group By a || ' ' || b Order By 1"), {2});
    ASSERT_TRUE(query) << connection.lastError().toStdString();
    std::vector<QString> groups;
    while (query->next())
        groups.push_back(core::CStr(query->value(0)));
    EXPECT_EQ(groups, (std::vector<QString>{QStringLiteral("one uno"), QStringLiteral("three tres")}));
}

}  // namespace
