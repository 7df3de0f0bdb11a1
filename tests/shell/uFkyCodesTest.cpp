// Menu codes and menu trees: how the function-key bar names menu items and finds the items
// below a menu.
#include "shell/MenuCode.h"
#include "shell/MenuTrees.h"

#include <gtest/gtest.h>

namespace {

using namespace shell;

// These tests fix the two text forms by which menu items are found without a window. A code is one
// character for the group and one for the index; sHex writes it and iHex reads it back. A tree is
// a list of such codes in which parentheses enclose what lies below a menu. sFrmMnTr gives the
// tree for a window name, and menuParents turns a tree into parents with their children.
TEST(MenuCode, GroupAndIndexAreOneCharacterEachDigitsThenLetters)
{
    struct Case {
        int group, index;
        const char16_t *code;
    };
    // 0 to 9 are digits and 10 onwards letters, so 10 gives A, 35 gives Z and the pair 16, 15
    // gives GF. The same table is then read backwards.
    for (const Case c : {Case{0, 0, u"00"}, Case{1, 9, u"19"}, Case{1, 10, u"1A"}, Case{9, 35, u"9Z"},
                         Case{16, 15, u"GF"}}) {
        EXPECT_EQ(sHex(c.group, c.index), QString::fromUtf16(c.code));
        int group = -1;
        int index = -1;
        ASSERT_TRUE(iHex(QString::fromUtf16(c.code), group, index));
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(index, c.index);
    }
}

TEST(MenuCode, IndexesPastZReadBackTheirOwnValue)
{
    int group = 0;
    int index = 0;
    // 35 is Z, so 36 is the first index beyond the letters. It must still fit in one character,
    // because iHex accepts exactly two.
    ASSERT_TRUE(iHex(sHex(2, 36), group, index));
    EXPECT_EQ(index, 36);
}

TEST(MenuCode, ValuesWithoutACharacterHaveNoCodeAndOnlyTwoCharactersRead)
{
    EXPECT_EQ(sHex(-1, 0), QString());
    EXPECT_EQ(sHex(1, -1), QString());
    EXPECT_EQ(sHex(1, 1000), QString());
    int group = 0;
    int index = 0;
    // The lengths 0, 1 and 3 surround the only valid one.
    for (const char *code : {"", "1", "1AB"})
        EXPECT_FALSE(iHex(QString::fromLatin1(code), group, index)) << code;
}

TEST(MenuCode, GroupsOneToSixteenNameTheirMenuArrays)
{
    EXPECT_EQ(menuArrayName(1), QStringLiteral("mnJb"));
    EXPECT_EQ(menuArrayName(2), QStringLiteral("mnFile"));
    EXPECT_EQ(menuArrayName(8), QStringLiteral("mnWin"));
    EXPECT_EQ(menuArrayName(16), QStringLiteral("mnRep"));
    // 0 and 17 lie just outside the valid groups and give an empty name.
    EXPECT_EQ(menuArrayName(0), QString());
    EXPECT_EQ(menuArrayName(17), QString());
}

// "parent:child,child|parent:..." in the order the parse finds them.
QString parentsText(const QString &tree)
{
    QStringList parents;
    for (const MenuParent &parent : menuParents(tree))
        parents << parent.code + u':' + parent.children.join(u',');
    return parents.join(u'|');
}

TEST(MenuTree, AParenthesisedListGivesItsCodeChildrenAndNestedCodesCountForEveryParentAround)
{
    struct Case {
        const char16_t *tree;
        const char16_t *parents;
    };
    // Parents appear in the order their lists open, so 81 comes before the nested 70. Repeated
    // codes stay: 70 has 00 twice, and 81 has both as well. A code after the closing parenthesis,
    // such as 82 there, belongs to no parent.
    for (const Case c : {
             Case{u"", u""},
             Case{u"00,81,82", u""},
             Case{u"00,10(20,21,22,23),12(70,71,72),80", u"10:20,21,22,23|12:70,71,72"},
             Case{u"81(70(00,00,01),71),82", u"81:70,00,00,01,71|70:00,00,01"},
             // Fd10: the list after "11" is never closed, so "11" takes the rest of the row.
             Case{u"00,10(20,22,23,24),11(50,53,54,55(00),12(30,31(40),32,33),13(60),81(78,79,7A,7B),82,83",
                  u"10:20,22,23,24|11:50,53,54,55,00,12,30,31,40,32,33,13,60,81,78,79,7A,7B,82,83|55:00"
                  u"|12:30,31,40,32,33|31:40|13:60|81:78,79,7A,7B"},
         }) {
        EXPECT_EQ(parentsText(QString::fromUtf16(c.tree)), QString::fromUtf16(c.parents)) << QString::fromUtf16(c.tree).toStdString();
    }
}

TEST(MenuTree, WindowsWithoutARowHaveAnEmptyTree)
{
    EXPECT_EQ(sFrmMnTr(QStringLiteral("Bt01")), QStringLiteral("00,10(20,21,22,23),12(70,71,72),80"));
    EXPECT_EQ(sFrmMnTr(QStringLiteral("sbSvw")), QStringLiteral("10(20,21,22,23),11(70,71,72,73,74),12(A0,A1,A2,A3),14"));
    EXPECT_EQ(sFrmMnTr(QStringLiteral("Dn12")), QString());
    EXPECT_EQ(sFrmMnTr(QStringLiteral("sbDpF")), QString());
    // Names are matched with their letter case, so bt01 does not find the row of Bt01.
    EXPECT_EQ(sFrmMnTr(QStringLiteral("bt01")), QString());
}

}  // namespace
