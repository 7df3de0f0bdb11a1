// The ledger's number box while a person is shown: it is closed (its number is the person's), a
// click on it says so at the box itself as well as on the status line, and the keys typed after
// the click edit nothing of the person shown.
#include "windows/ledger/Dn12.h"

#include "slip/ComposingLineEdit.h"
#include "slip/uDnp.h"
#include "slip/uTbD.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"

#include "tests/roster/LedgerFixture.h"
#include "tests/support/Waits.h"

#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

using LedgerNumberBox = roster_test::LedgerTest;

TEST_F(LedgerNumberBox, ANumberTypedWhileAPersonIsShownIsRefusedAtTheBoxAndEditsNothing)
{
    ledger().fnKensaku(u"1001"_s);
    ASSERT_EQ(ledger().menuState(), 2);
    mainWindow()->activateWindow();
    ASSERT_TRUE(testing_support::windowActive(mainWindow()));
    const QString title = core::CStr(ledger().header().GetText(u"sz肩書"_s));
    ledger().header().grid().setActiveCell(u"sz肩書"_s);
    ledger().header().grid().setFocus();
    ASSERT_TRUE(testing_support::waitUntil([this] { return ledger().header().grid().hasFocus(); }));

    slip::ComposingLineEdit &box = ledger().toolbar().numberBox();
    ASSERT_FALSE(box.isEnabled());
    ui.panel.clear();
    QTest::mouseClick(&box, Qt::LeftButton);
    const QString refusal = u"表示中の登録の番号です 初期化の後に番号を入力できます"_s;
    EXPECT_TRUE(testing_support::waitUntil([&] { return QToolTip::text() == refusal; })) << "said at the box";
    EXPECT_TRUE(panelTexts().contains(refusal));

    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(ledger().header().isAncestorOf(focus)) << "the person's cells no longer take the keys";
    QTest::keyClicks(focus, u"1002"_s);
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(core::CStr(ledger().header().GetText(u"sz肩書"_s)), title);
    EXPECT_EQ(ledger().menuState(), 2) << "nothing of the person was edited";
    EXPECT_EQ(ledger().header().sDno(), u"1001"_s);
    closeMainWindow();
}

}  // namespace
