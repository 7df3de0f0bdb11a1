// The detail rows' answers to grid events: Enter on the terminal cell of the last row, Shift+Tab
// on the first row, Home, the row limit against rows the grid adds, and the row popup.
#include "tests/slip/RowsViewTestSupport.h"

#include "platform/win/Twips.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace rowstest {
namespace {

class RowEventsTest : public RowsViewTest {
protected:
    static int press(uDnr &view, int key, int shift = 0)
    {
        emit view.grid().KeyDown(key, shift);
        return key;
    }
};

TEST_F(RowEventsTest, EnterOnTheLastRowsEndCellAppendsARowAndLandsOnItsFirstInputCell)
{
    uDnr &view = makeView();
    std::vector<int> moved;
    QObject::connect(&view, &uDnr::eMovRw, [&](std::int32_t &nRw, bool &, QString &) { moved.push_back(nRw); });
    view.grid().setActiveRow(0);
    view.grid().setActiveCell(slip::kEndCell);
    EXPECT_EQ(press(view, 13), 0);
    EXPECT_EQ(moved, std::vector<int>{0});
    EXPECT_EQ(view.grid().RowCount(), 2);
    EXPECT_EQ(view.grid().ActiveRow(), 1);
    EXPECT_EQ(view.grid().ActiveCell(), view.firstCell());
}

// A write made while the host holds the no-events flag leaves the flag held: the grid's later
// changes stay away from the handlers until the host lowers it.
TEST_F(RowEventsTest, AWriteInsideTheNoEventsFlagLeavesItHeld)
{
    uDnr &view = makeView();
    int changes = 0;
    QObject::connect(&view, &uDnr::eChng, [&](Variant &, QString &, std::int32_t &, QString &, bool &) { ++changes; });
    view.grid().setActiveRow(0);
    view.logic().bNEvn = true;
    view.SetText(u"sa電話"_s, u"03-1"_s, 0);
    EXPECT_TRUE(view.logic().bNEvn);
    view.grid().setCellValue(u"sz勤務先"_s, 0, u"社"_s);
    EXPECT_EQ(changes, 0);
    view.logic().bNEvn = false;
    view.grid().setCellValue(u"sz勤務先"_s, 0, u"別"_s);
    EXPECT_EQ(changes, 1);
}

TEST_F(RowEventsTest, ShiftTabOnTheFirstRowLeavesTheKeyToTheGridAndHomeGoesBack)
{
    uDnr &view = makeView();
    view.grid().setActiveRow(0);
    view.grid().setActiveCell(u"sa電話"_s);
    EXPECT_EQ(press(view, 9, 1), 9);
    EXPECT_EQ(view.grid().ActiveCell(), view.firstCell());
    std::vector<bool> back;
    QObject::connect(&view, &uDnr::eEntBak, [&](bool &bHome) { back.push_back(bHome); });
    press(view, 36);
    press(view, 13, 1);  // Shift+Enter on the first input cell of row 0
    EXPECT_EQ(back, (std::vector<bool>{true, false}));
}

TEST_F(RowEventsTest, RowLimitRefusesTheSixthRowTheGridWouldAdd)
{
    uDnr &view = makeView();
    for (int i = 0; i < 4; ++i)
        put(view, u"追加"_s, Variant(), QString::number(i));
    ASSERT_EQ(view.grid().RowCount(), 5);
    const auto downFromTheLastRow = [&] {
        view.grid().setActiveRow(view.grid().RowCount() - 1);
        view.grid().setActiveCell(u"sa電話"_s);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&view.grid(), &down);
    };
    run(view, u"最大行"_s, u"5"_s);
    downFromTheLastRow();
    EXPECT_EQ(view.grid().RowCount(), 5);
    run(view, u"最大行"_s, u"0"_s);
    downFromTheLastRow();
    EXPECT_EQ(view.grid().RowCount(), 6);
}

TEST_F(RowEventsTest, MousePressOnTheRowMarkerOfAnotherRowRaisesThePopup)
{
    uDnr &view = makeView();
    put(view, u"削除"_s, Variant(std::int32_t(11)), u"a"_s);
    put(view, u"追加"_s, Variant(), u"b"_s);
    view.grid().setActiveRow(0);
    std::vector<QString> popups;
    QObject::connect(&view, &uDnr::ePop, [&](QString &sDel, bool &, bool &, bool &) { popups.push_back(sDel); });
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(view.grid().CellRect(0, slip::kKeyCell, 1, left, top, width, height));
    emit view.grid().MouseDown(1, 0, platform::win::pixelsToTwips(left + 2, &view.grid()),
                               platform::win::pixelsToTwips(top + 2, &view.grid()));
    EXPECT_EQ(popups, std::vector<QString>{u"行削除(&D)"_s});
    EXPECT_EQ(view.grid().ActiveRow(), 1);
}

}  // namespace
}  // namespace rowstest
