// The row filter a user types into a list: what it adds to the statement finds the right rows
// or adds nothing, and never changes what the statement does.
#include "grids/zSpr.h"

#include "tests/services/QueryTestSupport.h"

using namespace query_test;

namespace {

// Ties five grid columns to the items of one Select over ms個人. The tests type through condition(),
// which answers the filter box in the user's place.
class RowFilter : public QueryTest {
protected:
    void SetUp() override
    {
        start(Naming::Prefixed, Main::LessonFile);
        grid.setMaxCols(5);
        grid.setMaxRows(3);
        spr.cOn(&grid, 15);
        const char *fields[] = {"no個人", "sz個人", "sk敬称", "dy更新", "sa個人"};
        for (int col = 1; col <= 5; ++col)
            spr.StHideCl(col, QString::fromUtf8(fields[col - 1]));
        spr.prSlcSQ(QStringLiteral("SELECT no個人 ,sz個人, sk敬称, dy更新, sa個人 As かな FROM ms個人"));
        spr.switchIme = [](std::int16_t) {};
    }

    // The condition for the answer typed into column col's box, and whether the box was shown.
    QString condition(int col, const QString &typed, bool *asked = nullptr)
    {
        bool shown = false;
        spr.askFilter = [&](const QString &) -> std::optional<QString> {
            shown = true;
            return typed;
        };
        // A marker no filter would produce: a column that takes no filter hands it back, while a
        // typed answer that is turned down comes back as an empty text.
        QString where = QStringLiteral("untouched");
        spr.RwFnd(col, where);
        if (asked)
            *asked = shown;
        return where;
    }

    platform::spread::SpreadGrid grid;
    grids::zSpr spr;
};

}  // namespace

TEST_F(RowFilter, typedTextsAreLiteralsAndNumbersWholeNumbersOnly)
{
    const QString table = QStringLiteral("Select no個人 From ms個人");
    const int before = int(rows(table).rowCount());
    // No case below finds more than one person, so with over three stored a condition that let
    // everybody through would fail the comparison.
    ASSERT_GT(before, 3);
    const struct {
        int col;
        const char *typed;
        std::set<int> found;  // empty with a condition: none found
        bool hasCondition;
    } cases[] = {
        {2, "小林　奈々", {1001}, true},
        {2, "o'brien", {}, true},
        {2, "' Or '1'='1", {}, true},
        {2, "%' Or 1=1 --", {}, true},
        {2, "%", {}, true},
        {2, "_", {}, true},
        {2, "[", {}, true},
        {2, "?", {}, true},
        {2, ";", {}, true},
        {1, "1002", {1002}, true},
        {1, " 1003 ", {1003}, true},
        {1, "1 Or 1=1", {}, false},
        {1, "1002; Delete From ms個人", {}, false},
        {1, "abc", {}, false},
        {2, "", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString where = condition(c.col, QString::fromUtf8(c.typed));
        EXPECT_EQ(!where.isEmpty(), c.hasCondition) << where.toStdString();
        // There is nothing to put after Where, so a refused answer is checked only for having
        // given no condition.
        if (where.isEmpty())
            continue;
        EXPECT_EQ(numbers(table + QStringLiteral(" Where ") + where), c.found) << where.toStdString();
    }
    // Letters are raised to capitals and a quote is doubled inside its literal. Column 2 is
    // searched anywhere in the text, column 3 from its start. Wildcards go into brackets, so 5%_a
    // is looked for as those four characters.
    EXPECT_EQ(condition(2, QStringLiteral("o'brien")), QStringLiteral("sz個人 Like '%O''BRIEN%'"));
    EXPECT_EQ(condition(3, QStringLiteral("様")), QStringLiteral("sk敬称 Like '様%'"));
    EXPECT_EQ(condition(2, QStringLiteral("5%_a")), QStringLiteral("sz個人 Like '%5[%][_]A%'"));
    EXPECT_EQ(int(rows(table).rowCount()), before);
}

TEST_F(RowFilter, otherColumnsAndAliasedItemsGiveNoCondition)
{
    // Starts true, so the false expected for column 4 can only come from condition() itself.
    bool asked = true;
    EXPECT_EQ(condition(4, QStringLiteral("2023"), &asked), QStringLiteral("untouched"));
    EXPECT_FALSE(asked);
    EXPECT_EQ(condition(5, QStringLiteral("こばやし"), &asked), QString());
    EXPECT_TRUE(asked);
    EXPECT_EQ(spr.selectList(), QStringLiteral(",no個人,sz個人, sk敬称, dy更新, sa個人 As かな,"));
}
