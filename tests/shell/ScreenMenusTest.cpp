// The current window's local tools and sort menus, filled from the controllers' lists.
#include "core/Sys.h"
#include "shell/MenuArray.h"
#include "shell/ScreenMenus.h"
#include "tests/shell/ShellFixture.h"
#include "tests/shell/StartFixture.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using shell_testing::FakeWindow;

QStringList captions(const shell::MenuArray &menu)
{
    QStringList texts;
    for (int i = 0; i < menu.count(); ++i)
        texts << menu.item(i)->text();
    return texts;
}

// The window under test is the current one for the test's length.
class CurrentWindow {
public:
    explicit CurrentWindow(QObject *window) : m_saved(Sys::oActFrm) { Sys::oActFrm = window; }
    ~CurrentWindow() { Sys::oActFrm = m_saved; }
    CurrentWindow(const CurrentWindow &) = delete;
    CurrentWindow &operator=(const CurrentWindow &) = delete;

private:
    // A QPointer, so if the earlier window is deleted meanwhile, null is put back and not a
    // dangling pointer.
    QPointer<QObject> m_saved;
};

// window is declared before current and so destroyed after it: the earlier current window is back
// before this one goes.
class LocalMenu : public testing::Test {
protected:
    FakeWindow window{QStringLiteral("A")};
    CurrentWindow current{&window};
};

// The menu starts with one item, "-", which is reused for the first text while two more are made.
// Splitting at every bar would give five pieces, two of them empty; cutting the tail leaves three.
TEST_F(LocalMenu, ItemsAreMadeAsNeededAndATrailingBarMakesNoEmptyItem)
{
    QString list = QStringLiteral("宛名印刷|ラベル印刷|住所録出力||");
    Sys::syLcMnu(list);
    EXPECT_EQ(captions(*window.mnLocal),
              (QStringList{QStringLiteral("宛名印刷"), QStringLiteral("ラベル印刷"), QStringLiteral("住所録出力")}));
    EXPECT_EQ(list, QStringLiteral("宛名印刷|ラベル印刷|住所録出力")) << "the caller's list loses the bars";
    EXPECT_TRUE(window.mnLocal->item(0)->isEnabled());
}

// A call writes as many items as its list has texts: "x" replaces a, while b and c keep what the
// first call gave them.
TEST_F(LocalMenu, ItemsBeyondAShorterListStay)
{
    QString list = QStringLiteral("a|b|c");
    Sys::syLcMnu(list);
    list = QStringLiteral("x");
    Sys::syLcMnu(list);
    EXPECT_EQ(captions(*window.mnLocal), (QStringList{QStringLiteral("x"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(LocalMenu, ADashIsALineWithoutText)
{
    QString list = QStringLiteral("a|-|b");
    Sys::syLcMnu(list);
    EXPECT_TRUE(window.mnLocal->item(1)->isSeparator());
    EXPECT_TRUE(window.mnLocal->item(1)->text().isEmpty()) << "the style would draw a separator's text";
    list = QStringLiteral("a|c|b");
    Sys::syLcMnu(list);
    EXPECT_FALSE(window.mnLocal->item(1)->isSeparator()) << "a later list makes the line an entry again";
    EXPECT_EQ(window.mnLocal->item(1)->text(), QStringLiteral("c"));
}

// An empty list adds no item but disables the one present; a later call writes its text without
// touching that state.
TEST_F(LocalMenu, AnEmptyListDisablesTheFirstItemForGood)
{
    QString list;
    Sys::syLcMnu(list);
    EXPECT_FALSE(window.mnLocal->item(0)->isEnabled());
    EXPECT_EQ(window.mnLocal->count(), 1);

    list = QStringLiteral("a|b");
    Sys::syLcMnu(list);
    EXPECT_EQ(captions(*window.mnLocal), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(window.mnLocal->item(0)->isEnabled()) << "a later list does not enable it again";
}

// The caller's strings are handled even without a menu: the list is trimmed and the map is built.
// With a map but no sort menu there is no checked item to look up, so the field is emptied.
TEST(ScreenMenus, AWindowWithoutTheMenusIsSkipped)
{
    QWidget plain;
    CurrentWindow current(&plain);
    QString list = QStringLiteral("a|");
    Sys::syLcMnu(list);
    EXPECT_EQ(list, QStringLiteral("a"));

    QString map;
    Sys::sySrtMnu(QStringLiteral("x,y"), map);
    EXPECT_EQ(map, QStringLiteral("0<x>1<y>")) << "the map does not depend on the menu";
    QString field = QStringLiteral("@old");
    Sys::sySrtFd(map, field);
    EXPECT_EQ(field, QString());
}

// Captions come from the field metadata of a started program's local database.
class SortMenu : public shell_testing::StartTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT_ in SetUp keeps the test body from running, so the tests can rely on a
        // started program.
        ASSERT_TRUE(start());
        Sys::oActFrm = &window;  // put back with the other program-wide values
    }

    FakeWindow window{QStringLiteral("A")};
};

// The map ties an item's index to the field name as given, while the menu shows the caption from
// the metadata. Filling the menu checks its first item. sySrtFd goes the other way: with item 1
// checked it finds 1<no個人> in the map and returns the field with "@" in front.
TEST_F(SortMenu, TheMapPairsItemsWithFieldsAsGivenAndTheCheckedItemNamesTheSort)
{
    QString map = QStringLiteral("old");
    Sys::sySrtMnu(QStringLiteral("A.sz個人,no個人"), map);
    EXPECT_EQ(map, QStringLiteral("0<A.sz個人>1<no個人>"));
    EXPECT_EQ(captions(*window.mnSort), (QStringList{QStringLiteral("お名前"), QStringLiteral("No")}));
    EXPECT_TRUE(window.mnSort->item(0)->isChecked());

    QString field;
    Sys::sySrtFd(map, field);
    EXPECT_EQ(field, QStringLiteral("@A.sz個人"));

    window.mnSort->item(0)->setChecked(false);
    window.mnSort->item(1)->setChecked(true);
    Sys::sySrtFd(map, field);
    EXPECT_EQ(field, QStringLiteral("@no個人"));

    window.mnSort->item(1)->setChecked(false);
    Sys::sySrtFd(map, field);
    EXPECT_EQ(field, QString()) << "no item checked";
}

// An empty field list leaves both the map and the menu's "-" as they were, and an empty map leaves
// the field as it was. This differs from a filled map with nothing checked, which empties the
// field.
TEST_F(SortMenu, EmptyInputsLeaveTheResultsAlone)
{
    QString map = QStringLiteral("0<x>");
    Sys::sySrtMnu(QString(), map);
    EXPECT_EQ(map, QStringLiteral("0<x>"));
    EXPECT_EQ(window.mnSort->item(0)->text(), QStringLiteral("-"));

    QString field = QStringLiteral("@x");
    // With an item checked, the unchanged field below is due to the empty map and not to the state
    // of the menu.
    window.mnSort->item(0)->setCheckable(true);
    window.mnSort->item(0)->setChecked(true);
    Sys::sySrtFd(QString(), field);
    EXPECT_EQ(field, QStringLiteral("@x"));
}

}  // namespace
