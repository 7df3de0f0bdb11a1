// The shared popup menus: the answer protocol and the row-edit group's preparation.
#include "search/s_Pop.h"

#include "tests/support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using search::s_Pop;

namespace {

// Pops the group up and, once it shows, lets the action close it.
int popUp(int group, const std::function<void(QMenu &)> &action)
{
    s_Pop &menus = s_Pop::instance();
    // Registered before popUp runs: the answer is read on the line after popUp, so whatever closes
    // the menu has to be waiting by then.
    testing_support::whenShown([] { return QApplication::activePopupWidget(); },
                               [action](QWidget &shown) { action(static_cast<QMenu &>(shown)); });
    // The menus are one shared instance, so this removes the answer of an earlier popup; a -1
    // afterwards means nothing was picked this time.
    menus.setAns(-1);
    menus.popUp(group);
    return menus.iAns();
}

TEST(SharedPopup, groupsHoldTheirItemsAtTheirIndexesAndSeparatorsAreNeverAnswers)
{
    s_Pop &menus = s_Pop::instance();
    const struct {
        int group;
        const char16_t *title;
        // Separators count too: group 2 has 11 actions, three of them separators at 3, 6 and 8,
        // which leaves 8 commands.
        int count;
        std::vector<int> separators;
    } cases[] = {
        {0, u"条件", 2, {}}, {1, u"参照", 2, {}}, {4, u"表出力", 3, {}},
        {5, u"フラグ(出)", 8, {2, 4}}, {6, u"フラグ(受け)", 8, {2, 4}}, {2, u"行編集", 11, {3, 6, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        ASSERT_NE(menus.menu(c.group), nullptr);
        EXPECT_EQ(menus.menu(c.group)->title(), QString::fromUtf16(c.title));
        EXPECT_EQ(menus.menu(c.group)->actions().size(), c.count);
        for (int index = 0; index < c.count; ++index) {
            const bool separator = std::find(c.separators.begin(), c.separators.end(), index) != c.separators.end();
            EXPECT_EQ(menus.item(c.group, index)->isSeparator(), separator) << index;
        }
    }
    // Group number 3 has no menu, so a caller looping over the numbers must expect null here.
    EXPECT_EQ(menus.menu(3), nullptr);
    EXPECT_EQ(menus.item(2, 10)->text(), QStringLiteral("指定行復活"));
    EXPECT_EQ(menus.item(5, 7)->text(), QStringLiteral("全てﾁｪｯｸｵﾝ2 (出した)"));
}

TEST(SharedPopup, aClickAnswersItsIndexAndADismissedMenuLeavesMinusOne)
{
    // Triggering an action from code does not close a menu, hence the explicit close. Index 6
    // counts the separators at 2 and 4.
    EXPECT_EQ(popUp(5, [](QMenu &menu) { menu.actions().at(6)->trigger(); menu.close(); }), 6);
    EXPECT_EQ(popUp(1, [](QMenu &menu) { QTest::keyClick(&menu, Qt::Key_Escape); }), -1);
    // No item is active at first: the first Down reaches index 0, the second index 1, and Return
    // picks that.
    EXPECT_EQ(popUp(4, [](QMenu &menu) {
                  QTest::keyClick(&menu, Qt::Key_Down);
                  QTest::keyClick(&menu, Qt::Key_Down);
                  QTest::keyClick(&menu, Qt::Key_Return);
              }),
              1);
}

TEST(SharedPopup, rowEditPasteNeedsTextAndRowCommandsNeedEditMode2)
{
    s_Pop &menus = s_Pop::instance();
    const struct {
        bool text;
        int mode;
    } cases[] = {{true, 2}, {false, 2}, {true, 1}, {false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.text) {
            QApplication::clipboard()->setText(QStringLiteral("copied"));
        } else {
            // An image fills the clipboard without giving it text. The clipboard takes ownership
            // of the mime data, so it is not deleted here.
            auto *picture = new QMimeData;
            picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
            QApplication::clipboard()->setMimeData(picture);
        }
        // A stale 4 goes in first, so the -1 below can only come from prRange resetting the
        // answer.
        menus.setAns(4);
        menus.prRange(std::int16_t(c.mode));
        EXPECT_EQ(menus.iAns(), -1);
        EXPECT_EQ(menus.item(2, 1)->isEnabled(), c.text);
        // Index 8 is left out because it is a separator, as are 3 and 6 in the list below; index
        // 1, the paste, follows the clipboard and not the mode.
        for (int index : {7, 9, 10})
            EXPECT_EQ(menus.item(2, index)->isEnabled(), c.mode == 2) << index;
        for (int index : {0, 2, 4, 5})
            EXPECT_TRUE(menus.item(2, index)->isEnabled()) << index;
    }
}

}  // namespace
