// The stored texts of a saved filter: what the grids' choices become and how a stored filter
// ticks the grids again.
#include "search/SavedFilterText.h"

#include "services/SavedFilterRows.h"

#include <gtest/gtest.h>

using namespace search::savedfilter;

namespace {

// Reads up to the terminating zero, so u"" gives an empty QString and the case tables can hold
// plain literals.
QString utf16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// A stored row is "caption,name,field/" and a continuation row has an empty caption. The caption
// is written by the first chosen row of its group, whichever row that is: with rows 2 and 3
// chosen, row 2 carries 住所 and row 3 starts with a bare comma.
TEST(SavedFilterText, aGroupKeepsItsCaptionWhenOnlyLaterRowsAreChosen)
{
    const struct {
        const char *name;
        std::vector<bool> chosen;
        const char16_t *stored;
    } cases[] = {
        {"whole group", {true, true, true, true}, u"住所,住所1,A.sz住所1/,住所2,A.sz住所2/,住所3,A.sz住所3/担当,担当,A.sk担当/"},
        {"caption row left out", {false, true, true, false}, u"住所,住所2,A.sz住所2/,住所3,A.sz住所3/"},
        {"only the last of the group", {false, false, true, false}, u"住所,住所3,A.sz住所3/"},
        {"a later group's caption is its own", {false, true, false, true}, u"住所,住所2,A.sz住所2/担当,担当,A.sk担当/"},
        {"nothing chosen", {false, false, false, false}, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows 2 and 3 have no caption of their own, which ties them to 住所 even when the first row
        // is not chosen. Row 4 opens a new group, so it must not inherit 住所.
        const std::vector<ConditionChoice> rows{{c.chosen[0], utf16(u"住所"), utf16(u"住所1"), utf16(u"A.sz住所1")},
                                                {c.chosen[1], QString(), utf16(u"住所2"), utf16(u"A.sz住所2")},
                                                {c.chosen[2], QString(), utf16(u"住所3"), utf16(u"A.sz住所3")},
                                                {c.chosen[3], utf16(u"担当"), utf16(u"担当"), utf16(u"A.sk担当")}};
        EXPECT_EQ(conditionText(rows), utf16(c.stored));
    }
}

// The order counts to one decimal, 0.1 giving 001 and 99.9 giving 999. Equal keys fall back to the
// field text: 99.86 rounds to 99.9, ties with A.a and therefore comes after it, where cutting the
// digits off would have put A.b first.
TEST(SavedFilterText, fieldsAreStoredByOrderThenByTheirText)
{
    const struct {
        const char *name;
        std::vector<FieldChoice> rows;
        const char16_t *stored;
    } cases[] = {
        {"orders", {{true, 0, utf16(u"A.no")}, {true, 2, utf16(u"A.b")}, {true, 1, utf16(u"A.c")}, {false, 3, utf16(u"A.d")}},
         u"A.no,A.c,A.b"},
        {"all at 99 fall back to text order", {{true, 0, utf16(u"A.no")}, {true, 99, utf16(u"A.z")}, {true, 99, utf16(u"A.b")},
                                               {true, 99, utf16(u"A.m")}},
         u"A.no,A.b,A.m,A.z"},
        {"0.1 takes key 001 ahead of 1", {{true, 0, utf16(u"A.no")}, {true, 1, utf16(u"A.a")}, {true, 0.1, utf16(u"A.z")}},
         u"A.no,A.z,A.a"},
        {"9 before 10 as numbers", {{true, 0, utf16(u"A.no")}, {true, 10, utf16(u"A.a")}, {true, 9, utf16(u"A.b")}},
         u"A.no,A.b,A.a"},
        {"an emptied order counts as 99", {{true, 0, utf16(u"A.no")}, {true, std::nullopt, utf16(u"A.a")}, {true, 98, utf16(u"A.b")}},
         u"A.no,A.b,A.a"},
        {"blanks trimmed, apostrophes as Ξ", {{true, 0, utf16(u" A.no ")}, {true, 1, utf16(u"A.sz姓 + ' ' + A.sz名 As 氏名")}},
         u"A.no,A.sz姓 + Ξ Ξ + A.sz名 As 氏名"},
        {"99.9 is the highest order", {{true, 0, utf16(u"A.no")}, {true, 99.9, utf16(u"A.a")}, {true, 99.86, utf16(u"A.b")}},
         u"A.no,A.a,A.b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString refusal;
        // An empty result means a refusal whose reason is in the second argument. The assertion
        // stops the test before the empty optional is dereferenced and prints that reason.
        const std::optional<QString> stored = fieldText(c.rows, refusal);
        ASSERT_TRUE(stored.has_value()) << refusal.toStdString();
        EXPECT_EQ(*stored, utf16(c.stored));
        EXPECT_TRUE(refusal.isEmpty());
    }
}

// Slash and comma separate rows and parts in the stored texts, so a field containing either could
// not be read back.
TEST(SavedFilterText, whatTheStoredFormatCannotCarryIsRefused)
{
    // A.no plus 99 more makes 100 fields, one over the limit. The modulo keeps the orders within 0
    // to 89, so the count is the sole reason for the refusal.
    std::vector<FieldChoice> many{{true, 0, utf16(u"A.no")}};
    for (int i = 1; i <= 99; ++i)
        many.push_back({true, double(i % 90), QStringLiteral("A.f%1").arg(i)});
    const struct {
        const char *name;
        std::vector<FieldChoice> rows;
        const char16_t *message;
    } cases[] = {
        {"slash", {{true, 0, utf16(u"A.no")}, {true, 1, utf16(u"A.a / 2")}}, u"｢/｣ ｢,｣ を含む項目はﾌｨﾙﾀ-に保存できません"},
        {"comma", {{true, 0, utf16(u"A.no")}, {true, 1, utf16(u"Format(A.dy, 'yy')")}}, u"｢/｣ ｢,｣ を含む項目はﾌｨﾙﾀ-に保存できません"},
        {"order above 99.9", {{true, 0, utf16(u"A.no")}, {true, 100, utf16(u"A.a")}}, u"表示順は 0 から 99.9 の範囲で指定して下さい"},
        {"negative order", {{true, 0, utf16(u"A.no")}, {true, -1, utf16(u"A.a")}}, u"表示順は 0 から 99.9 の範囲で指定して下さい"},
        {"100 fields", many, u"ﾌｨﾙﾀ-に保存できる項目は 99 項目までです"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString refusal;
        EXPECT_FALSE(fieldText(c.rows, refusal).has_value());
        EXPECT_EQ(refusal, utf16(c.message));
    }
    // Fields not chosen are not stored, so they are not checked either.
    QString refusal;
    EXPECT_EQ(fieldText({{true, 0, utf16(u"A.no")}, {false, 100, utf16(u"A.a / 2")}}, refusal), utf16(u"A.no"));
}

// A field matches when it equals a whole stored field after trimming. A suffix such as sz住所1, a
// prefix such as A.sz住所 and a caption such as 担当 occur in the text but do not count, nor does an
// empty field.
TEST(SavedFilterText, aConditionRowIsSavedOnlyAsAWholeField)
{
    const QString stored = utf16(u"住所,住所1,A.sz住所1/,かな,A.sa個人/担当,担当,K.sk担当/");
    const struct {
        const char16_t *field;
        bool saved;
    } cases[] = {
        {u"A.sz住所1", true}, {u" A.sz住所1 ", true}, {u"A.sa個人", true}, {u"K.sk担当", true},
        {u"sz住所1", false},   // ends a saved field
        {u"a個人", false}, {u"A.sz住所", false}, {u"担当", false}, {u"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(conditionSaved(stored, utf16(c.field)), c.saved) << utf16(c.field).toStdString();
}

// Positions start at 1 and Ξ is turned back into an apostrophe, so the lookup uses the field as
// SQL writes it. A.no stands at 1 and 4 and keeps 1; x is not found merely because B.x ends in it.
TEST(SavedFilterText, storedFieldsKeepTheirPositions)
{
    const QHash<QString, int> positions = fieldPositions(utf16(u"A.no,A.sz姓 + Ξ Ξ As 氏名,B.x,A.no"));
    EXPECT_EQ(positions.value(utf16(u"A.no")), 1) << "the first place counts";
    EXPECT_EQ(positions.value(utf16(u"A.sz姓 + ' ' As 氏名")), 2);
    EXPECT_EQ(positions.value(utf16(u"B.x")), 3);
    EXPECT_FALSE(positions.contains(utf16(u"x")));
}

// The field is the third comma-separated part, trimmed and with its braces kept. Parts after it
// are dropped, and a row with fewer than three parts yields an empty text.
TEST(SavedFilterText, theFieldOfADefinitionRow)
{
    const struct {
        const char16_t *row;
        const char16_t *field;
    } cases[] = {
        {u"お名前,名前,K.sz個人", u"K.sz個人"},
        {u",かな, K.sa個人 ", u"K.sa個人"},
        {u"日付,日付,K.dy更新{>=:10/01/01},x", u"K.dy更新{>=:10/01/01}"},
        {u"お名前,名前", u""},
        {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(services::savedfilter::conditionField(utf16(c.row)), utf16(c.field));
}

}  // namespace
