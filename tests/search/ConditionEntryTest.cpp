// Typed condition entry: each typed form, the operator made to fit the column and the
// description the row gets.
#include "search/ConditionEntry.h"
#include "search/ConditionSql.h"

#include "core/Sys.h"

#include <gtest/gtest.h>

using search::ConditionRow;

namespace {

// Sets prefixed naming for each test, since the field names used here show their kind by their
// first letters, as in no個人 or sz個人. The former mode is put back because Sys::bPfx is shared by
// the whole program.
class ConditionEntry : public ::testing::Test {
protected:
    ConditionEntry() : m_prefixed(Sys::bPfx) { Sys::bPfx = true; }
    ~ConditionEntry() override { Sys::bPfx = m_prefixed; }

    static ConditionRow row(const char *field, const char *op, const char *value, const char *label = "")
    {
        ConditionRow r;
        r.field = QString::fromUtf8(field);
        r.op = QString::fromUtf8(op);
        r.value = QString::fromUtf8(value);
        r.label = QString::fromUtf8(label);
        // A leftover text that shows whether a call rewrote the description, cleared it or never
        // touched it.
        r.description = QStringLiteral("古い説明");
        return r;
    }

private:
    bool m_prefixed;
};

}  // namespace

TEST_F(ConditionEntry, TypedFormsGiveOperatorValueAndDescription)
{
    struct Case {
        const char *field, *op, *typed, *label;
        const char *wantOp, *wantValue, *wantDescription;
    };
    // A minus sign is read by its surroundings: "- 10" with a blank means up to 10, "10 -" means
    // from 10, "-5" is a negative number. On a number column "12*" stands for one more digit, 120
    // to 129, and text after the number is dropped, so "12-3" leaves 12. An operator the column
    // cannot take is replaced, as "*" by "=" on K.sb継承. With no operator sz個人 gets "=" but st補足
    // gets "*".
    const Case cases[] = {
        {"K.no個人", "", "> 5", "", ">", "5", "5 より大きい"},
        {"K.no個人", "=", "<= 10", "", "<=", "10", "10 以下"},
        {"K.no個人", "", "- 10", "", "<=", "10", "10 以下"},
        {"K.no個人", "", "10 -", "", ">=", "10", "10 以上"},
        {"K.sz個人", "", "あ - か", "", "~", "あ - か", "'あ' から 'か'"},
        {"K.sz個人", "", "あ ~ か", "", "~", "あ ~ か", "'あ' から 'か'"},
        {"K.sz個人", "", "a, b", "", ",", "a, b", "'a',' b'のいずれ"},
        {"K.sz個人", ",*", "a,b", "", ",*", "a,b", "'a,b' 等を含む(複数ｷｰﾜｰﾄﾞ)"},
        {"K.no個人", "", "12*", "", "=*", "12*", "120~129"},
        {"K.no個人", "=", "12-3", "", "=", "12", "12 と等しい"},
        {"K.no個人", "=", "-5", "", "=", "-5", "-5 と等しい"},  // a sign, not a range
        {"K.no個人", "=", "-5-10", "", "=", "-5", "-5 と等しい"},
        {"K.no個人", "=*", "12", "", "=", "12", "12 と等しい"},
        {"K.sk担当", "=", "5", "名･ｺｰﾄﾞ", "=", "5", "'5' と等しい(ｺｰﾄﾞ) "},
        {"K.sb継承", "*", "x", "", "=", "x", "'x' と等しい"},
        {"K.sz個人", "", "山田", "", "=", "山田", ""},  // described before the default operator is set
        {"K.st補足", "", "山田", "", "*", "山田", ""},
        {"K.sz個人", "", "=* 山", "", "=*", "山", "'山' で始まる"},
        {"K.sz個人", "", "<> 山", "", "<>", "山", "'山' でない"},
        {"K.no個人", "", "~ 10 - 5", "", "~", "10 - 5", "5から10"},  // bounds in number order
        {"K.dy更新", "", "< 2010/4/1", "", "<", "2010/4/1", "2010/4/1 より小さい"},
    };
    for (const Case &c : cases) {
        ConditionRow r = row(c.field, c.op, c.typed, c.label);
        // The row is changed in place, and the checks below read it. A refused case ends the test
        // here, so later cases do not run.
        ASSERT_TRUE(search::enterCondition(r, true, true)) << c.typed;
        EXPECT_EQ(r.op, QString::fromUtf8(c.wantOp)) << c.typed;
        EXPECT_EQ(r.value, QString::fromUtf8(c.wantValue)) << c.typed;
        EXPECT_EQ(r.description, QString::fromUtf8(c.wantDescription)) << c.typed;
    }
}

TEST_F(ConditionEntry, AChosenOperatorDescribesTheValueAsItStands)
{
    ConditionRow r = row("K.sa郵便", "=*", "100");
    ASSERT_TRUE(search::enterCondition(r, false, true));
    EXPECT_EQ(r.description, QStringLiteral("'100' で始まる"));

    // The bounds are put in date order, not text order: as text "2010/1/10" comes before
    // "2010/1/9", yet the 9th is named first.
    r = row("K.dy更新", "~", "2010/1/10 - 2010/1/9");
    ASSERT_TRUE(search::enterCondition(r, false, false));
    EXPECT_EQ(r.description, QStringLiteral("#1/9/2010#から#1/10/2010#"));

    r = row("K.sz個人", ",", "a,b");
    ASSERT_TRUE(search::enterCondition(r, false, false));
    EXPECT_EQ(r.description, QStringLiteral("'a','b'のいずれ"));
}

TEST_F(ConditionEntry, RowsWithoutOperatorAndValueAndFlagRowsAreLeftAlone)
{
    ConditionRow r = row("K.sz個人", "", "");
    EXPECT_FALSE(search::enterCondition(r, true, true));
    EXPECT_EQ(r.description, QStringLiteral("古い説明"));
    // Operator and value are both filled in here, so it is the flag column itself that makes the
    // call return false.
    r = row("K.bo年賀", "=", "1");
    EXPECT_FALSE(search::enterCondition(r, true, true));

    r = row("K.sz個人", "*", "");  // an operator alone clears the description
    EXPECT_TRUE(search::enterCondition(r, false, true));
    EXPECT_TRUE(r.description.isEmpty());
}

TEST_F(ConditionEntry, TheChooserOffersTheOperatorsTheColumnAllows)
{
    for (const char *prefix : {"dy", "sz", "st", "sb", "no"}) {
        // Items are parted by "|", and each starts with the operator code up to its first blank.
        // This keeps the chooser in step with conditionOperatorAllowed: an operator offered but
        // not allowed would fail.
        const QString choices = search::conditionOperatorChoices(QString::fromUtf8(prefix));
        for (const QString &item : choices.split(u'|', Qt::SkipEmptyParts))
            EXPECT_TRUE(search::conditionOperatorAllowed(QString::fromUtf8(prefix), item.section(u' ', 0, 0)))
                << prefix << " " << item.toStdString();
    }
    EXPECT_TRUE(search::conditionOperatorChoices(QStringLiteral("bo")).isEmpty());
    // The list for "sm" ends in an empty item, which is why the loop above skips empty parts.
    EXPECT_TRUE(search::conditionOperatorChoices(QStringLiteral("sm")).endsWith(u'|'));
}
