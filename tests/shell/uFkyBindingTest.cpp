// Binding function keys to the host window's menu items: captions, tooltips, enabled states
// and the keys below a menu.
#include "tests/shell/KeyBarFixture.h"

#include <QAction>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using keybar_testing::activeKeySet;
using keybar_testing::KeyBarTest;
using keybar_testing::keyItem;

// Each test binds function keys to menu items of a host window and then reads caption, tooltip and
// enabled state back from the key, and text and state from the menu item. cKey adds an entry to
// the key map, written as key, group and index. cKyS derives from it and the window's menu tree
// which keys lie below which menu. SetEnb changes items and keys together, SetEnbKy keys alone,
// and SetEnbByMenu copies item states to keys. cOn comes before the keys, because it empties the
// key map, and cKyS after them.
class Binding : public KeyBarTest {
protected:
    shell::uFky &bar() { return *host.bar; }
    // The result of keyItem is dereferenced unchecked, so these helpers may be asked only for keys
    // the bar has, never for F13. Without a set they read the plain keys of set F.
    QString caption(const QString &key, const QString &set = QStringLiteral("F")) { return keyItem(bar(), set, key)->caption; }
    QString toolTip(const QString &key) { return keyItem(bar(), QStringLiteral("F"), key)->toolTip; }
    bool enabled(const QString &key, const QString &set = QStringLiteral("F")) { return keyItem(bar(), set, key)->enabled; }
    // The array mnFile is group 2 in cKey and SetEnb, and mnJb is group 1, so file(2) is the item
    // with code 22 and job(0) the one with code 10.
    QAction *file(int index) { return host.menuItem(QStringLiteral("mnFile"), index); }
    QAction *job(int index) { return host.menuItem(QStringLiteral("mnJb"), index); }
};

TEST_F(Binding, TheKeyShowsItsIdAndCaptionAndTheItemsCaptionUpToItsParenthesisAsTooltip)
{
    struct Case {
        int index;
        const char16_t *tip;
        const char16_t *expectedTip;
    };
    // An empty tip falls back to the menu item's own caption, while a tip that is given wins over
    // it. Item 2 appears with both, so the item cannot be what makes the difference.
    for (const Case c : {Case{2, u"", u"表を印刷"}, Case{3, u"", u"終了"}, Case{2, u"名簿を印刷します", u"名簿を印刷します"}}) {
        bar().cKey(QStringLiteral("F8"), 2, static_cast<std::int16_t>(c.index), QStringLiteral("更新"), QString::fromUtf16(c.tip));
        EXPECT_EQ(caption(QStringLiteral("F8")), QStringLiteral("F8 更新"));
        EXPECT_EQ(toolTip(QStringLiteral("F8")), QString::fromUtf16(c.expectedTip));
    }
    // Three bindings of F8 leave a single entry, that of the last one: group 2, index 2. The 23 of
    // the second round is gone.
    EXPECT_EQ(bar().keyMap(), QStringLiteral("F8=22,"));
}

TEST_F(Binding, ACtrlKeyIsTheSameNumberedItemOfKeySetC)
{
    // The caption of F2 is kept from before the call, so that a binding of C2 landing on the plain
    // key would show up.
    const QString plainBefore = caption(QStringLiteral("F2"));
    bar().cKey(QStringLiteral("C2"), 2, 4, QStringLiteral("複写"));
    EXPECT_EQ(caption(QStringLiteral("F2"), QStringLiteral("C")), QStringLiteral("C2 複写"));
    EXPECT_EQ(caption(QStringLiteral("F2")), plainBefore);
    EXPECT_EQ(bar().keyMap(), QStringLiteral("C2=24,"));
}

TEST_F(Binding, BindingAKeyAgainLeavesOneEntryAtTheEndForTheSecondItem)
{
    bar().cKey(QStringLiteral("F4"), 2, 0, QStringLiteral("一"));
    bar().cKey(QStringLiteral("F5"), 1, 10, QStringLiteral("二"));
    bar().cKey(QStringLiteral("F4"), 2, 2, QStringLiteral("三"));
    // Index 10 is written as A, hence 1A. F4 was bound first but stands last, because binding it
    // again drops the entry 20 and appends 22.
    EXPECT_EQ(bar().keyMap(), QStringLiteral("F5=1A,F4=22,"));
    EXPECT_EQ(caption(QStringLiteral("F4")), QStringLiteral("F4 三"));
}

TEST_F(Binding, NoUsableItemBindsNothingAndLeavesTheCaption)
{
    // A valid binding first gives every failing call below something to damage: the entry 20 and
    // the old caption must both survive.
    bar().cKey(QStringLiteral("F6"), 2, 0, QStringLiteral("旧"));
    struct Case {
        int group, index;
        const char *what;
    };
    // Groups run from 1 to 16, so 17 names no menu array, while 3 is a valid group whose array
    // this host does not have. Both must end the same way as a bad index.
    for (const Case c : {Case{2, 5, "a separator"}, Case{2, 40, "an index the array lacks"}, Case{3, 0, "a group the host lacks"},
                         Case{17, 0, "no group"}}) {
        bar().cKey(QStringLiteral("F6"), c.group, static_cast<std::int16_t>(c.index), QStringLiteral("新"));
        EXPECT_EQ(bar().keyMap(), QStringLiteral("F6=20,")) << c.what;
        EXPECT_EQ(caption(QStringLiteral("F6")), QStringLiteral("F6 旧")) << c.what;
    }
}

TEST_F(Binding, AnEmptyCaptionClearsCaptionAndTooltipAndKeepsTheBindingAndEnabledState)
{
    bar().cKey(QStringLiteral("F7"), 2, 2, QStringLiteral("印刷"));
    // The key is disabled before its caption is cleared, so a call that put it back to enabled
    // would be noticed.
    bar().SetEnbKy(QStringLiteral("F7"), false);
    bar().cKey(QStringLiteral("F7"), 2, 2, QString());
    EXPECT_EQ(caption(QStringLiteral("F7")), QString());
    EXPECT_EQ(toolTip(QStringLiteral("F7")), QString());
    EXPECT_FALSE(enabled(QStringLiteral("F7")));
    EXPECT_EQ(bar().keyMap(), QStringLiteral("F7=22,"));
}

TEST_F(Binding, ANewCaptionGoesToTheKeyAndToTheMenuItemOfABoundKey)
{
    bar().cKey(QStringLiteral("F8"), 2, 2, QStringLiteral("印刷"));
    // The key gets its id in front of the new word, the menu item the bare word. The tooltip still
    // shows the item caption taken when the key was bound.
    bar().cCap(QStringLiteral("F8"), QStringLiteral("保存"));
    EXPECT_EQ(caption(QStringLiteral("F8")), QStringLiteral("F8 保存"));
    EXPECT_EQ(toolTip(QStringLiteral("F8")), QStringLiteral("表を印刷"));
    EXPECT_EQ(file(2)->text(), QStringLiteral("保存"));

    // F9 has no binding, so only the key's caption changes. Neither this call nor the next one
    // adds an entry to the key map.
    bar().cCap(QStringLiteral("F9"), QStringLiteral("閉じる"));
    EXPECT_EQ(caption(QStringLiteral("F9")), QStringLiteral("F9 閉じる"));
    bar().cCap(QStringLiteral("F13"), QStringLiteral("なし"));  // no such key on the bar
    EXPECT_EQ(bar().keyMap(), QStringLiteral("F8=22,"));
}

TEST_F(Binding, TheParentMapListsTheBoundKeysBelowEachMenuOfTheWindowsTree)
{
    struct Case {
        const char16_t *window;
        std::vector<std::pair<const char16_t *, std::pair<int, int>>> keys;
        const char16_t *parents;
    };
    // Each result reads as menu code, equals sign, keys and a slash. In the first case C1 was
    // bound last but leads, since its item 20 comes before 21 and 23 in the tree. In the third,
    // code 29 is not in the tree of Bt01, and in the fourth Dn12 has no tree at all.
    const std::vector<Case> cases{
        // In tree order, not binding order; a code bound to no key adds nothing.
        {u"Bt01", {{u"F1", {2, 1}}, {u"F2", {2, 3}}, {u"C1", {2, 0}}}, u"10=C1,F1,F2,/"},
        // The unclosed "11(" collects every code after it in the row, 83 of mnWin among them.
        {u"Fd10", {{u"F1", {1, 2}}, {u"F3", {1, 3}}, {u"F4", {2, 0}}, {u"F5", {8, 3}}}, u"10=F4,/11=F1,F3,F5,/"},
        {u"Bt01", {{u"F1", {2, 9}}}, u""},
        {u"Dn12", {{u"F1", {2, 1}}}, u""},
    };
    for (const Case &c : cases) {
        host.setObjectName(QString::fromUtf16(c.window));
        // cOn empties the key map, so keys of the previous case cannot leak in. It keeps the
        // parent map, so the empty results of the last two cases also prove that cKyS replaces the
        // old one.
        bar().cOn(&host);
        for (const auto &[key, item] : c.keys)
            bar().cKey(QString::fromUtf16(key), item.first, static_cast<std::int16_t>(item.second), QStringLiteral("x"));
        bar().cKyS();
        EXPECT_EQ(bar().parentMap(), QString::fromUtf16(c.parents)) << QString::fromUtf16(c.window).toStdString();
    }
}

TEST_F(Binding, DisablingAMenuDisablesTheKeysOfItAndOfTheItemsBelowIt)
{
    // Bt01: the menu mnJb(0), code 10, holds 20 to 23.
    bar().cKey(QStringLiteral("F2"), 2, 2, QStringLiteral("印刷"));
    bar().cKey(QStringLiteral("F3"), 2, 3, QStringLiteral("終了"));
    bar().cKey(QStringLiteral("F5"), 1, 0, QStringLiteral("操作"));
    // Item 24 is not listed in the tree of Bt01, so F6 belongs to no menu there and serves as the
    // key that must stay enabled.
    bar().cKey(QStringLiteral("F6"), 2, 4, QStringLiteral("他"));
    // With these bindings the parent map becomes 10=F2,F3,/ for the items 22 and 23. F5 is bound
    // to the menu 10 itself and is not listed below it.
    bar().cKyS();

    // The second argument holds item indexes as text, here index 0 of group 1, which is code 10.
    bar().SetEnb(1, QStringLiteral("0"), false);
    EXPECT_FALSE(job(0)->isEnabled());
    for (const char *key : {"F2", "F3", "F5"})
        EXPECT_FALSE(enabled(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(enabled(QStringLiteral("F6")));
    EXPECT_TRUE(file(2)->isEnabled()) << "items below keep their own state";

    bar().SetEnb(1, QStringLiteral("0"), true);
    EXPECT_TRUE(job(0)->isEnabled());
    for (const char *key : {"F2", "F3", "F5"})
        EXPECT_TRUE(enabled(QString::fromLatin1(key))) << key;
}

// The bar's key items are kept once found: each change still reaches the item and its key, and
// the key found under another spelling or bound again is the same key.
TEST_F(Binding, EachChangeOfStateReachesTheItemAndItsKeyAsOftenAsItComes)
{
    bar().cKey(QStringLiteral("F2"), 2, 2, QStringLiteral("印刷"));
    bar().cKey(QStringLiteral("F5"), 1, 0, QStringLiteral("操作"));
    bar().cKyS();  // Bt01: F2's item lies below mnJb(0)
    struct Step {
        const char *what;
        std::function<void()> change;
        bool item;
        bool key;
    };
    // The steps build on each other, each starting from the state the last one left. Item and key
    // have separate expected values because they part when the menu is switched off: the key goes
    // off, the item stays on. The step that binds again calls cOn first, so the key must be found
    // anew.
    const std::vector<Step> steps{
        {"off", [&] { bar().SetEnb(2, QStringLiteral("2"), false); }, false, false},
        {"off again", [&] { bar().SetEnb(2, QStringLiteral("2"), false); }, false, false},
        {"on", [&] { bar().SetEnb(2, QStringLiteral("2"), true); }, true, true},
        {"on again", [&] { bar().SetEnb(2, QStringLiteral("2"), true); }, true, true},
        {"off by its menu", [&] { bar().SetEnb(1, QStringLiteral("0"), false); }, true, false},
        {"on by the key alone, in lower case", [&] { bar().SetEnbKy(QStringLiteral("f2"), true); }, true, true},
        {"off, bound again", [&] {
             bar().cOn(&host);
             bar().cKey(QStringLiteral("F2"), 2, 2, QStringLiteral("印刷"));
             bar().SetEnb(2, QStringLiteral("2"), false);
         }, false, false},
        {"back on", [&] { bar().SetEnb(2, QStringLiteral("2"), true); }, true, true},
    };
    for (const Step &step : steps) {
        step.change();
        EXPECT_EQ(file(2)->isEnabled(), step.item) << step.what;
        EXPECT_EQ(enabled(QStringLiteral("F2")), step.key) << step.what;
    }
    // The first word comes back as the third, so a bar that skipped a text it had already set once
    // would fail here.
    for (const char16_t *word : {u"保存", u"印刷", u"保存"}) {
        bar().cCap(QStringLiteral("F2"), QString::fromUtf16(word));
        EXPECT_EQ(caption(QStringLiteral("F2")), QStringLiteral("F2 ") + QString::fromUtf16(word));
        EXPECT_EQ(file(2)->text(), QString::fromUtf16(word));
    }
}

TEST_F(Binding, HiddenItemsKeepTheirEnabledStateAndTheirKeysFollowAnyway)
{
    bar().cKey(QStringLiteral("F2"), 2, 2, QStringLiteral("印刷"));
    bar().cKey(QStringLiteral("F3"), 2, 3, QStringLiteral("終了"));

    // A dot separates the indexes, so this names items 2 and 3. With the last argument true the
    // call hides the items instead of only disabling them, and their keys go off with them.
    bar().SetEnb(2, QStringLiteral("2.3"), false, true);
    EXPECT_FALSE(file(2)->isVisible());
    EXPECT_FALSE(file(3)->isVisible());
    EXPECT_FALSE(enabled(QStringLiteral("F2")));
    EXPECT_FALSE(enabled(QStringLiteral("F3")));

    // Without the last argument the item stays hidden, yet its key still follows the state asked
    // for, on here and off in the next call.
    bar().SetEnb(2, QStringLiteral("2"), true);
    EXPECT_TRUE(enabled(QStringLiteral("F2")));
    bar().SetEnb(2, QStringLiteral("2"), false);
    EXPECT_FALSE(enabled(QStringLiteral("F2")));
    bar().SetEnb(2, QStringLiteral("2"), true, true);
    EXPECT_TRUE(file(2)->isVisible());
    EXPECT_TRUE(file(2)->isEnabled()) << "disabling a hidden item leaves it as it was";
}

TEST_F(Binding, KeyListsIgnoreLetterCaseATrailingCommaAndKeysTheBarLacks)
{
    // The unknown X1 and F13 stand before c3 on purpose: c3 is reached only if the walk goes on
    // past them. The plain F3 must stay enabled, since c3 means the third key of set C.
    bar().SetEnbKy(QStringLiteral("f2,X1,F13,c3,"), false);
    EXPECT_FALSE(enabled(QStringLiteral("F2")));
    EXPECT_FALSE(enabled(QStringLiteral("F3"), QStringLiteral("C")));
    EXPECT_TRUE(enabled(QStringLiteral("F3")));
}

TEST_F(Binding, KeysTakeTheirItemsEnabledStateUntilAKeyTheBarLacks)
{
    bar().cKey(QStringLiteral("F2"), 2, 0, QStringLiteral("一"));
    bar().cKey(QStringLiteral("F3"), 2, 1, QStringLiteral("二"));
    // cKey records F13 although the bar has no such key. The entries are walked in binding order,
    // so F13 has to be bound between F3 and F4 to stop the walk before F4.
    bar().cKey(QStringLiteral("F13"), 2, 6, QStringLiteral("三"));
    bar().cKey(QStringLiteral("F4"), 2, 7, QStringLiteral("四"));
    // The items are changed directly and not through SetEnb, so their keys learn of it only from
    // SetEnbByMenu. F4 therefore keeps its old enabled state while its item 7 is off.
    file(1)->setEnabled(false);
    file(7)->setEnabled(false);
    bar().SetEnbByMenu();
    EXPECT_TRUE(enabled(QStringLiteral("F2")));
    EXPECT_FALSE(enabled(QStringLiteral("F3")));
    EXPECT_TRUE(enabled(QStringLiteral("F4"))) << "the walk stops at F13";
}

TEST_F(Binding, KeysTakeTheOwnEnabledStateOfHiddenItems)
{
    bar().cKey(QStringLiteral("F2"), 2, 0, QStringLiteral("一"));
    bar().cKey(QStringLiteral("F3"), 2, 1, QStringLiteral("二"));
    // Both keys start disabled, so F2 can come on only by taking over the state of its hidden
    // item.
    bar().SetEnbKy(QStringLiteral("F2,F3"), false);
    file(0)->setVisible(false);
    file(1)->setEnabled(false);
    file(1)->setVisible(false);
    bar().SetEnbByMenu();
    EXPECT_TRUE(enabled(QStringLiteral("F2"))) << "hidden but enabled";
    EXPECT_FALSE(enabled(QStringLiteral("F3"))) << "hidden and disabled";
    EXPECT_FALSE(file(0)->isVisible()) << "the look leaves the item hidden";
    // Showing the items again lets their own enabled states be read: item 0 was never disabled,
    // item 1 was, and neither may have been changed by SetEnbByMenu.
    file(0)->setVisible(true);
    file(1)->setVisible(true);
    EXPECT_TRUE(file(0)->isEnabled());
    EXPECT_FALSE(file(1)->isEnabled());
}

TEST_F(Binding, BindingAgainForgetsTheKeysAndKeepsTheParentMapAndUnbindingForgetsTheHost)
{
    bar().cKey(QStringLiteral("F2"), 2, 1, QStringLiteral("一"));
    bar().cKyS();
    bar().cOn(&host);
    EXPECT_EQ(bar().keyMap(), QString());
    // The parent map still names F2 although the key map is empty, until the next cKyS writes it
    // anew.
    EXPECT_EQ(bar().parentMap(), QStringLiteral("10=F2,/"));
    EXPECT_EQ(activeKeySet(bar()), QStringLiteral("F"));

    bar().cOff();
    bar().cKey(QStringLiteral("F2"), 2, 1, QStringLiteral("一"));
    EXPECT_EQ(bar().keyMap(), QString()) << "without a host there are no menu items";
}

}  // namespace
