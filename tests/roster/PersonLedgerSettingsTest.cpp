// The person ledger's own settings items in the started program: the greeting flag F9 marks and
// the fields checked for duplicates, kept from one window to the next.
#include "windows/ledger/Dn12.h"

#include "shell/MenuArray.h"
#include "shell/uFky.h"
#include "slip/uDnp.h"

#include "core/Convert.h"

#include "tests/roster/LedgerFixture.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Triggers the items of the ledger's settings menus and reads the effect back from check marks,
// header cells and the menu state. Whole menu arrays are turned into one text, so a single
// comparison covers captions, order and marks. For what must outlast a window, the ledger is
// closed and chosen again on the job panel, and m_ledger is replaced by the new window, so a
// reference taken before that must not be used afterwards.
class LedgerSettings : public roster_test::LedgerTest {
protected:
    QStringList captions(const QString &array)
    {
        const shell::MenuArray &menu = *ledger().menuArray(array);
        QStringList texts;
        for (int i = 0; i < menu.count(); ++i)
            texts << (menu.item(i)->isSeparator() ? u"-"_s : menu.item(i)->text());
        return texts;
    }
    // One character per item in menu order, x for checked and - for unchecked: items 0 and 2
    // checked out of three give x-x.
    QString marks()
    {
        const shell::MenuArray &menu = *ledger().menuArray(u"mnUsrX2"_s);
        QString text;
        for (int i = 0; i < menu.count(); ++i)
            text += menu.item(i)->isChecked() ? u'x' : u'-';
        return text;
    }
    void click(const QString &array, int index) { ledger().menuArray(array)->item(index)->trigger(); }
    void reopen()
    {
        ledger().fnMenu(2, 6);
        // The closed window is destroyed by a deferred delete, which is delivered here by hand;
        // the null check below proves that the old object is gone before another is opened.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(m_ledger.isNull());
        m_ledger = qobject_cast<windows::Dn12 *>(chooseJob(u"個人台帳"_s));
        ASSERT_FALSE(m_ledger.isNull());
    }
};

TEST_F(LedgerSettings, TheItemsAreMadeAndTheDuplicateChoiceIsKeptForTheNextWindow)
{
    windows::Dn12 &shown = ledger();
    EXPECT_TRUE(shown.menuItem(u"mnUsrX"_s, 0)->isSeparator());
    EXPECT_EQ(shown.menuItem(u"mnUsrX"_s, 1)->text(), u"ﾌｧﾝｸｼｮﾝｷｰ F9のﾌﾗｸﾞ割り当て"_s);
    EXPECT_EQ(shown.menuItem(u"mnUsrX"_s, 2)->text(), u"既存照合"_s);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(shown.menuItem(u"mnUsrX"_s, i)->isVisible()) << i;
    EXPECT_FALSE(shown.menuItem(u"mnUsrX"_s, 3)->isVisible());
    EXPECT_EQ(captions(u"mnUsrX1"_s).join(u','),
              u"中元出し,歳暮出し,年賀出し,暑中出し,-,中元受け,歳暮受け,年賀受け,暑中受け,-,割り当て解除"_s);
    EXPECT_EQ(captions(u"mnUsrX2"_s).join(u','), u"勤務先,お名前,電話番号"_s);
    EXPECT_EQ(marks(), u"---"_s) << "a fresh terminal checks nothing";

    click(u"mnUsrX2"_s, 0);
    click(u"mnUsrX2"_s, 2);
    // Two clicks on item 1 cancel out, so the expected marks are x-x and not xxx.
    click(u"mnUsrX2"_s, 1);
    click(u"mnUsrX2"_s, 1);
    EXPECT_EQ(marks(), u"x-x"_s);
    reopen();
    EXPECT_EQ(marks(), u"x-x"_s) << "the next window starts with the stored choice";
    // Clearing a mark has to be kept as well as setting one: x-x becomes --x in the third window.
    click(u"mnUsrX2"_s, 0);
    reopen();
    EXPECT_EQ(marks(), u"--x"_s);
    closeMainWindow();
}

// F9 marks the assigned flag done: 0 and 1 become 2, 2 stays; unassigned, it does nothing.
TEST_F(LedgerSettings, F9MarksTheAssignedFlagDone)
{
    // The item numbers are positions in mnUsrX1 with the separators counted: 4 is a line, so 中元受け
    // is item 5 and 年賀受け item 7.
    const struct {
        int item;
        const char16_t *field;
    } assignments[] = {{0, u"bo中元"}, {3, u"bo暑中"}, {5, u"bo中元U"}, {7, u"bo年賀U"}};
    windows::Dn12 &shown = ledger();
    shown.fnKensaku(u"1001"_s);
    slip::uDnp &header = shown.header();
    for (const auto &assignment : assignments) {
        const QString field = QString::fromUtf16(assignment.field);
        click(u"mnUsrX1"_s, assignment.item);
        EXPECT_TRUE(shown.keyBar().keyMap().contains(u"F9=3"_s)) << "F9 gives the hidden command item";
        for (int before : {0, 1, 2}) {
            header.SetText(field, before);
            shown.fnMenu(3, 12);
            EXPECT_EQ(core::CLng(header.GetText(field)), 2) << field.toStdString() << " from " << before;
            if (before != 2) {
                EXPECT_EQ(shown.menuState(), 4) << "F8 saves the mark";
            }
        }
    }
    // Item 10 is 割り当て解除, while 4 and 9 are the separators. Item 7 is assigned anew before each of
    // them, so there is an assignment to drop; had it survived, the 0 set below would come back as
    // 2.
    for (int unassign : {10, 4, 9}) {
        click(u"mnUsrX1"_s, 7);
        click(u"mnUsrX1"_s, unassign);
        header.SetText(u"bo年賀U"_s, 0);
        shown.fnMenu(3, 12);
        EXPECT_EQ(core::CLng(header.GetText(u"bo年賀U"_s)), 0) << "item " << unassign << " leaves F9 unassigned";
    }
    closeMainWindow();
}

}  // namespace
