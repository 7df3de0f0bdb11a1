// The editable table's set-up from the element list, its modes and its command words.
#include "tests/grids/uKhETestSupport.h"

#include "platform/spread/SpreadHeader.h"
#include "platform/spread/SpreadView.h"

#include "core/Sys.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace ukhe_test;

namespace {

class TableSetUp : public TableTest {};

}  // namespace

TEST_F(TableSetUp, readsTheHeaderOfTheElementList)
{
    startWith(0);
    setUp(kPersons, 2);
    EXPECT_EQ(view.table(), QStringLiteral("ms個人"));
    EXPECT_EQ(view.mode(), 2);
    // The numbered key is protected: entry starts at the name (column 5).
    EXPECT_EQ(view.entryColumns(), QStringLiteral("EF"));
    EXPECT_EQ(view.firstEntryColumn(), 5);
    EXPECT_EQ(grid().maxCols(), 6);
    EXPECT_EQ(grid().headerText(5, 0), QStringLiteral("お名前"));
    EXPECT_FALSE(view.edited());
}

TEST_F(TableSetUp, eachModeStartsWithItsRowsAndStateColumn)
{
    startWith(0);
    struct Case {
        int mode;
        int rows;
        bool stateHidden;
    };
    for (const Case &c : {Case{0, 0, true}, Case{1, 0, false}, Case{2, 1, false}, Case{3, 0, false},
                          Case{4, 100, false}, Case{5, 100, true}}) {
        view.cOff();
        setUp(kPersons, c.mode);
        EXPECT_EQ(grid().maxRows(), c.rows) << "mode " << c.mode;
        EXPECT_EQ(grid().colHidden(2), c.stateHidden) << "mode " << c.mode;
        // The view shows the columns as set up: the row index and the key text hidden, the
        // state column at its width unless hidden.
        const platform::spread::SpreadView &shown = grid().view();
        EXPECT_TRUE(shown.isColumnHidden(0)) << "mode " << c.mode;
        EXPECT_TRUE(shown.isColumnHidden(2)) << "mode " << c.mode;
        EXPECT_EQ(shown.isColumnHidden(1), c.stateHidden) << "mode " << c.mode;
        if (!c.stateHidden) {
            EXPECT_EQ(shown.columnWidth(1), platform::spread::widthToPixels(4.5, &grid())) << "mode " << c.mode;
        }
    }
}

TEST_F(TableSetUp, anEmptyColumnLineLeavesItsColumnUntypedAndKeepsThePositionsAfterIt)
{
    startWith(0);
    const QStringList items{QStringLiteral("+no個人"), QStringLiteral("+sz個人"), QStringLiteral("+sk担当")};
    const QString elements = QStringLiteral("ms個人\tKKK\tno個人 = ?\t322\t\t1,\t1\t5\t1\r"
                                            "No\tno個人\t#####\t0\t保護\r"
                                            "\r"
                                            "ｺｰﾄﾞ\tsk担当\tX * 5\t0\t必須\r");
    view.cOn(nullptr, kPersons, items, elements);
    EXPECT_EQ(view.entryColumns(), QStringLiteral("F"));
    QString field;
    std::int32_t col = 6;
    view.SetColID(field, col);
    EXPECT_EQ(field, QStringLiteral("sk担当"));
    field.clear();
    col = 5;
    view.SetColID(field, col);
    EXPECT_EQ(field, QString());
}

TEST_F(TableSetUp, anUnknownWordIsToldAndRefusedAKnownOneIsNot)
{
    startWith(0);
    setUp(kPersons, 1);
    bool failed = false;
    act(QStringLiteral("飛ぶ"), QString(), &failed);
    EXPECT_TRUE(failed);
    ASSERT_FALSE(folder.ui.messages.empty());
    EXPECT_EQ(folder.ui.messages.back().message, QStringLiteral("Err spAct 飛ぶ"));
    const size_t told = folder.ui.messages.size();
    for (const char16_t *word : {u"行毎", u"表題", u"参照条件", u"縦節約", u"縦拡大", u"列表示", u"先頭行"}) {
        act(QString::fromUtf16(word), QStringLiteral("1"), &failed);
        EXPECT_FALSE(failed) << QString::fromUtf16(word).toStdString();
    }
    EXPECT_EQ(folder.ui.messages.size(), told);
    EXPECT_EQ(grid().rowHeight(0), 10);
}

TEST_F(TableSetUp, anAddedButtonColumnIsNoFieldAndRaisesButtonClicks)
{
    startWith(2);
    setUp(kPersons, 1);
    readAll();
    act(QStringLiteral("AddBtn"), QStringLiteral("詳細"));
    ASSERT_EQ(grid().maxCols(), 7);
    EXPECT_EQ(grid().cellType(7, 1), int(platform::spread::CellType::Button));
    QStringList clicks;
    QObject::connect(&view, &grids::uKhE::eBtnClick, &view,
                     [&](std::int32_t &col, std::int32_t &row) { clicks << QStringLiteral("%1,%2").arg(col).arg(row); },
                     Qt::DirectConnection);
    grid().setActiveCell(7, 2);
    grid().userButton(7, 2);
    EXPECT_EQ(clicks, QStringList{QStringLiteral("7,2")});
    // A lookup on the button column does nothing.
    act(QStringLiteral("参照"));
    EXPECT_TRUE(events.of(QStringLiteral("eAsk")).isEmpty());
    EXPECT_EQ(rowText(2), QStringLiteral("|2|2|人2|B|"));
}

TEST_F(TableSetUp, aReadOnlyTableIgnoresEditsAndKeys)
{
    startWith(2);
    setUp(kPersons, 0);
    readAll();
    grid().setActiveCell(5, 1);
    grid().userEdit(5, 1, QStringLiteral("変更"));
    EXPECT_EQ(grid().text(2, 1), QString());
    EXPECT_FALSE(view.edited());

    // Its cells take no typing, also after the host lifts its protection, switches block mode
    // on and off or takes the export text: a typed value would be shown but never saved.
    view.show();
    const std::function<void()> steps[] = {
        [] {},
        [this] { act(QStringLiteral("保護"), QStringLiteral("修正")); },
        [this] {
            act(QStringLiteral("B_Mode"), QStringLiteral("1"));
            act(QStringLiteral("B_Mode"));
        },
        [this] { view.sGetExRp(); },
    };
    // Where the user's keys go: the cell's open editor, else the grid.
    const auto typedInto = [this]() -> QWidget * {
        for (QLineEdit *editor : grid().findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return &grid().view();
    };
    for (const auto &step : steps) {
        step();
        grid().setActiveCell(5, 2);
        QTest::keyClick(typedInto(), Qt::Key_X);
        QTest::keyClicks(typedInto(), QStringLiteral("yz"));
        QTest::keyClick(typedInto(), Qt::Key_Return);
        EXPECT_EQ(grid().text(5, 2), QStringLiteral("人2"));
        EXPECT_FALSE(view.edited());
    }
}

TEST_F(TableSetUp, theExportTextHasTheCaptionsAndTheDataFromColumnFour)
{
    startWith(2);
    setUp(kPersons, 1);
    readAll();
    const QString text = view.sGetExRp();
    // The number and the name share the caption "個人".
    EXPECT_TRUE(text.startsWith(QStringLiteral("個人\tお名前\tｺｰﾄﾞ\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("人1\tA"))) << text.toStdString();
}
