#include "tests/services/QueryTestSupport.h"

#include "tests/support/FakeUiHost.h"

#include <gtest/gtest.h>

namespace {

using query_test::Main;
using query_test::Naming;

// The element list of an entry form: a header line of nine fields, then one line per column.
class EntryForm : public query_test::QueryTest {
protected:
    QStringList elements(const QString &sql, int mode, const QString &locked = QString(),
                         const QString &unlocked = QString())
    {
        QStringList items;
        QString answer;
        clt.M_FmEls(sql, mode, items, answer, locked, unlocked);
        EXPECT_TRUE(answer.endsWith(u'\r')) << answer.toStdString();
        // The last line ends with a separator too; left in place, it would make split return an
        // extra empty line and upset the line counts.
        answer.chop(1);
        return answer.split(u'\r');
    }
};

TEST_F(EntryForm, ASingleNumberedKeyIsNumberedAndStaysProtectedWhenAdding)
{
    start(Naming::Prefixed, Main::New);
    const QStringList lines =
        elements(QStringLiteral("Select A.no個人, A.sz個人, A.sk担当, B.sz担当 From ms個人 A Inner Join ms担当 B "
                                "On A.sk担当 = B.sk担当"),
                 2);
    ASSERT_EQ(lines.size(), 5);
    // The second field has one alias letter per column, the fourth one attribute digit: 1
    // required, 2 optional, 3 protected. So 3212 matches the endings of the four lines below. The
    // last field repeats the mode.
    EXPECT_EQ(lines[0], u"ms個人\tAAAB\tno個人 = ?\t3212\t\t1,\t1\t5\t2");
    EXPECT_EQ(lines[1], u"No\tno個人\t9,999,999\t0\t保護");
    EXPECT_EQ(lines[2], u"お名前\tsz個人\tZ * 30\t1\t任意");
    EXPECT_EQ(lines[3], u"ｺｰﾄﾞ\tsk担当\tX * 10\t2\t必須");
    EXPECT_EQ(lines[4], u"担当名\tsz担当\tZ * 30\t1\t任意") << "a joined column: the domain's label and format";
}

TEST_F(EntryForm, ATwoColumnKeyMustBeEnteredWhenAdding)
{
    start(Naming::Prefixed, Main::New);
    const QStringList lines =
        elements(QStringLiteral("Select A.nk年次, A.no個人, A.bo中元 From tb賀状履歴 A"), 2);
    ASSERT_EQ(lines.size(), 4);
    // The fifth field holds the attributes used while adding: 11 makes both key columns required,
    // although 332 protects them otherwise. The sixth, 1,2, gives the positions of the key
    // columns.
    EXPECT_EQ(lines[0], u"tb賀状履歴\tAAA\tnk年次 = ? And no個人 = ?\t332\t11\t1,2,\t0\t6\t2");
    EXPECT_TRUE(lines[1].endsWith(u"\t保護")) << "a key is protected in the list";

    const QStringList editing = elements(QStringLiteral("Select A.nk年次, A.no個人, A.bo中元 From tb賀状履歴 A"), 1);
    EXPECT_EQ(editing[0], u"tb賀状履歴\tAAA\tnk年次 = ? And no個人 = ?\t332\t\t1,2,\t0\t6\t1")
        << "no adding attributes outside adding mode";
}

TEST_F(EntryForm, ListsOfLockedAndUnlockedFieldsAndNamedExpressions)
{
    start(Naming::Prefixed, Main::New);
    const QStringList lines = elements(
        QStringLiteral("Select A.no個人, A.sz個人, A.sk担当, A.sz住所1 + A.sz住所2 As sz住所 From ms個人 A"), 1,
        QStringLiteral("sz個人"), QStringLiteral("sk担当, no個人"));
    ASSERT_EQ(lines.size(), 5);
    // Without the lists the key would be protected and sk担当 required. The unlocked list turns both
    // into 2, the locked list turns sz個人 into 3, and the expression is 3 by itself, which gives
    // 2323.
    EXPECT_EQ(lines[0].section(u'\t', 3, 3), u"2323") << "unlocked wins over the key and the metadata";
    EXPECT_EQ(lines[0].section(u'\t', 7, 7), u"4") << "the first entry counts before the lists apply";
    EXPECT_EQ(lines[4], QStringLiteral("住所\tsz住所\t") + clt.KsFdFmt(QStringLiteral("sz住所")) + QStringLiteral("\t0\t保護"))
        << "a named expression: its prefix's format, protected";
}

TEST_F(EntryForm, WithoutAKeyTheFormIsRefusedUnlessTheStatementIsLocal)
{
    start(Naming::Prefixed, Main::New);
    testing_support::FakeUiHost ui;
    const QString noKey = QStringLiteral("Select A.sz個人, A.sa個人 From ms個人 A");
    // The two modes lie just outside the range that demands a key, one on either side; the header
    // then has an empty key condition.
    for (int mode : {0, 10}) {
        const QStringList lines = elements(noKey, mode);
        EXPECT_EQ(lines[0].section(u'\t', 2, 2), u"");
    }
    EXPECT_TRUE(ui.messages.empty()) << "modes outside 1 to 9 need no key";
    elements(noKey, 3);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, u"Error En01 初期設定 主ｷｰが無い!! ");

    // Mode 1 would demand a key, yet the CL: prefix lets the statement pass: the message count
    // below stays at one. Columns without an alias are shown as asterisks.
    const QStringList local = elements(QStringLiteral("CL:Select sz担当, sz補足 From ms担当"), 1);
    EXPECT_EQ(local[0], u"ms担当\t**\tsz担当 = '?'\t12\t\t1,\t1\t4\t1") << "the first column becomes the key";
    EXPECT_EQ(ui.messages.size(), 1u);

    const QStringList work = elements(QStringLiteral("CL:Select A.sk担当, A.sz担当 From wk担当 A"), 1);
    EXPECT_EQ(work[0], u"wk担当\tAA\tsk担当 = '?'\t31\t\t1,\t0\t5\t1") << "a work table shows its master's metadata";
}

TEST_F(EntryForm, PlainColumnNames)
{
    start(Naming::Plain, Main::New);
    const QStringList lines = elements(QStringLiteral("Select A.担当, A.担当名, A.補足 As 摘要 From ms担当 A"), 1);
    ASSERT_EQ(lines.size(), 4);
    // This key is compared with a quoted '?', whereas the numbered key no個人 in the tests above has
    // a bare one.
    EXPECT_EQ(lines[0], u"ms担当\tAAA\t担当 = '?'\t313\t\t1,\t0\t5\t1");
    EXPECT_EQ(lines[3].section(u'\t', 0, 1), u"摘要\t摘要") << "without prefixes the alias is the label";
}

}  // namespace
