// Every key that moves or commits, sent as a keyboard sends it: to the widget that has the focus,
// the cell's editor while one is open. What was typed is committed to the cell it was typed in
// while that cell is still the active one, and the active cell moves once, whatever the state of
// the cell's editor and whether the host moves the cell itself when it is told of a move.
#include "SpreadTestSupport.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

using namespace spreadtest;
using core::Variant;

namespace {

constexpr int kStartCol = 3;
constexpr int kStartRow = 4;

// The cell a key goes to from (3, 4) of a grid of 6 columns and 8 rows that shows them all; the
// editor keeps the keys that move its caret.
struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int toCol;
    int toRow;
    bool editorKeeps;
};

const KeyCase kKeys[] = {
    {"Up", Qt::Key_Up, Qt::NoModifier, 3, 3, false},
    {"Down", Qt::Key_Down, Qt::NoModifier, 3, 5, false},
    {"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, 3, 5, false},
    {"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, 3, 3, false},
    {"CtrlUp", Qt::Key_Up, Qt::ControlModifier, 3, 3, false},
    {"CtrlDown", Qt::Key_Down, Qt::ControlModifier, 3, 5, false},
    {"AltDown", Qt::Key_Down, Qt::AltModifier, 3, 5, false},
    {"AltUp", Qt::Key_Up, Qt::AltModifier, 3, 3, false},
    {"Left", Qt::Key_Left, Qt::NoModifier, 2, 4, true},
    {"Right", Qt::Key_Right, Qt::NoModifier, 4, 4, true},
    {"ShiftRight", Qt::Key_Right, Qt::ShiftModifier, 4, 4, true},
    {"CtrlLeft", Qt::Key_Left, Qt::ControlModifier, 2, 4, true},
    {"AltRight", Qt::Key_Right, Qt::AltModifier, 4, 4, false},
    {"Home", Qt::Key_Home, Qt::NoModifier, 1, 4, true},
    {"End", Qt::Key_End, Qt::NoModifier, 6, 4, true},
    {"CtrlHome", Qt::Key_Home, Qt::ControlModifier, 1, 1, false},
    {"CtrlEnd", Qt::Key_End, Qt::ControlModifier, 6, 8, false},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, 3, 1, false},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 3, 8, false},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, 4, 4, false},
    {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, 2, 4, false},
    {"Enter", Qt::Key_Return, Qt::NoModifier, 3, 4, false},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, 3, 4, false},
};

void PrintTo(const KeyCase &key, std::ostream *out)
{
    *out << key.name;
}

// What the cell at (3, 4) is and what the user does there before the key.
enum class Entry { None, Line, Date, CheckBox, Permanent };

struct EntryCase {
    const char *name;
    Entry entry;
    QString typed;   // keys typed into the cell, the first opening its editor
    QString stored;  // the cell's text once committed
};

const EntryCase kEntries[] = {
    {"NotEditing", Entry::None, QString(), QString()},
    {"LineEditor", Entry::Line, QStringLiteral("new"), QStringLiteral("new")},
    {"DateEditor", Entry::Date, QStringLiteral("20240531"), QStringLiteral("2024/05/31")},
    {"CheckBox", Entry::CheckBox, QStringLiteral(" "), QStringLiteral("1")},
    {"PermanentEditor", Entry::Permanent, QStringLiteral("new"), QStringLiteral("new")},
};

void PrintTo(const EntryCase &entry, std::ostream *out)
{
    *out << entry.name;
}

// As the table views do: told of a move, the host makes it itself, its own events held off
// meanwhile, so that an edit committed only then is lost to it.
class MovingRecorder : public Recorder {
public:
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel) override
    {
        if (m_moving)
            return;
        Recorder::LeaveCell(col, row, newCol, newRow, cancel);
        m_moving = true;
        grid->setActiveCell(newCol, newRow);
        m_moving = false;
    }
    void Change(int col, int row) override
    {
        if (!m_moving)
            Recorder::Change(col, row);
    }

private:
    bool m_moving = false;
};

struct KeyRun {
    QStringList changes;
    QStringList heard;  // Change and LeaveCell in their order
    int moves = 0;
    int keyDowns = 0;
    int col = 0;
    int row = 0;
    bool editorOpen = false;
};

class SpreadKeys : public testing::TestWithParam<std::tuple<EntryCase, KeyCase, bool>> {
protected:
    void SetUp() override
    {
        const auto &[entry, key, hostMoves] = GetParam();
        host = hostMoves ? &moving : &plain;
        host->grid = &grid;
        grid.setMaxCols(6);
        grid.setMaxRows(8);
        grid.resize(600, 400);
        if (entry.entry == Entry::Date)
            grid.setCellType({kStartCol, kAll, kStartCol, kAll}, CellType::Date);
        if (entry.entry == Entry::CheckBox)
            grid.setCellType({kStartCol, kAll, kStartCol, kAll}, CellType::CheckBox);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(testing_support::windowActive(&grid));
        grid.setActiveCell(kStartCol, kStartRow);
        grid.view().setFocus();
        grid.setEvents(host);
        grid.setEditModePermanent(entry.entry == Entry::Permanent);
        QApplication::processEvents();
    }

    KeyRun run(const KeyCase &key)
    {
        KeyRun result;
        const QMetaObject::Connection counting = QObject::connect(
            grid.view().selectionModel(), &QItemSelectionModel::currentChanged, [&result] { ++result.moves; });
        host->log.clear();
        testing_support::pressKey(key.key, key.modifiers);
        QObject::disconnect(counting);
        result.changes = host->named(QStringLiteral("Change"));
        result.heard = host->named(QStringLiteral("(Change|LeaveCell)"));
        // The modifier keys that QTest presses first have KeyDowns of their own.
        result.keyDowns = int(host->named(QStringLiteral("KeyDown (?!1[678]/)")).size());
        result.col = grid.activeCol();
        result.row = grid.activeRow();
        result.editorOpen = grid.view().isEditing() && QApplication::focusWidget() != &grid.view();
        return result;
    }

    // No cell but the one typed in holds anything.
    int cellsWritten() const
    {
        int written = 0;
        for (int row = 1; row <= grid.maxRows(); ++row) {
            for (int col = 1; col <= grid.maxCols(); ++col)
                written += grid.cellValue(col, row).isEmpty() ? 0 : 1;
        }
        return written;
    }

    SpreadGrid grid;
    Recorder plain;
    MovingRecorder moving;
    Recorder *host = nullptr;
};

TEST_P(SpreadKeys, whatWasTypedIsCommittedToItsCellAndTheCellMovesOnce)
{
    const auto &[entry, key, hostMoves] = GetParam();
    (void)hostMoves;
    const QString atStart = QStringLiteral("Change %1,%2 at %1,%2").arg(kStartCol).arg(kStartRow);
    testing_support::typeKeys(entry.typed);
    if (entry.entry == Entry::CheckBox) {
        ASSERT_EQ(host->named(QStringLiteral("Change")), QStringList{atStart}) << "the box turned in its cell";
    }

    const bool typing = entry.entry != Entry::None && entry.entry != Entry::CheckBox;
    const bool kept = typing && key.editorKeeps;
    const KeyRun pressed = run(key);

    EXPECT_EQ(pressed.keyDowns, 1) << "the host hears of the key once";
    const int toCol = kept ? kStartCol : key.toCol;
    const int toRow = kept ? kStartRow : key.toRow;
    EXPECT_EQ(QPoint(pressed.col, pressed.row), QPoint(toCol, toRow));
    EXPECT_EQ(pressed.moves, QPoint(toCol, toRow) == QPoint(kStartCol, kStartRow) ? 0 : 1) << "the cell moves once";

    if (!typing) {
        EXPECT_TRUE(pressed.changes.isEmpty());
    } else if (key.key == Qt::Key_Escape) {
        EXPECT_TRUE(pressed.changes.isEmpty()) << "Escape undoes the typing";
        EXPECT_FALSE(pressed.editorOpen);
    } else if (kept) {
        EXPECT_TRUE(pressed.changes.isEmpty());
        EXPECT_TRUE(pressed.editorOpen) << "the editor keeps the key for its caret";
        testing_support::pressKey(Qt::Key_Return);
        EXPECT_EQ(host->named(QStringLiteral("Change")), QStringList{atStart});
    } else {
        QStringList heard{atStart};
        if (QPoint(toCol, toRow) != QPoint(kStartCol, kStartRow))
            heard << QStringLiteral("LeaveCell %1,%2>%3,%4").arg(kStartCol).arg(kStartRow).arg(toCol).arg(toRow);
        EXPECT_EQ(pressed.heard, heard) << "committed while its own cell is active, before the move";
    }
    const QString expected = key.key == Qt::Key_Escape && typing ? QString() : entry.stored;
    EXPECT_EQ(grid.text(kStartCol, kStartRow), expected);
    EXPECT_EQ(cellsWritten(), expected.isEmpty() ? 0 : 1) << "no other cell takes what was typed";
    // The permanent editor opens again wherever the cell is now, empty of the old typing.
    if (entry.entry == Entry::Permanent && key.key != Qt::Key_Escape) {
        EXPECT_TRUE(testing_support::waitUntil([&] { return grid.view().isEditing(); }));
        EXPECT_EQ(QPoint(grid.activeCol(), grid.activeRow()), QPoint(toCol, toRow));
    }
}

std::string caseName(const testing::TestParamInfo<std::tuple<EntryCase, KeyCase, bool>> &info)
{
    const auto &[entry, key, hostMoves] = info.param;
    return std::string(entry.name) + "_" + key.name + (hostMoves ? "_HostMovesTheCell" : "");
}

INSTANTIATE_TEST_SUITE_P(EveryKeyInEveryState, SpreadKeys,
                         testing::Combine(testing::ValuesIn(kEntries), testing::ValuesIn(kKeys), testing::Bool()),
                         caseName);

// A card: captions in column 1 are locked, the values beside them take input. Tab and Shift+Tab
// go from value to value, row after row, and stop at either end.
TEST(SpreadTab, tabPassesCellsThatTakeNoInput)
{
    GridFixture f(3, 4);
    f.grid.setLocked({1, kAll, 1, kAll}, true);
    f.grid.setLocked({3, kAll, 3, kAll}, true);
    f.grid.setLocked({2, 3, 2, 3}, true);
    f.grid.setColHidden(3, true);
    f.grid.setActiveCell(2, 1);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    };
    const Step steps[] = {{Qt::Key_Tab, Qt::NoModifier, 2},       {Qt::Key_Tab, Qt::NoModifier, 4},
                          {Qt::Key_Tab, Qt::NoModifier, 4},       {Qt::Key_Backtab, Qt::ShiftModifier, 2},
                          {Qt::Key_Backtab, Qt::ShiftModifier, 1}, {Qt::Key_Backtab, Qt::ShiftModifier, 1}};
    for (const Step &step : steps) {
        f.key(step.key, step.modifiers);
        EXPECT_EQ(QPoint(f.grid.activeCol(), f.grid.activeRow()), QPoint(2, step.row));
    }
    // A grid that takes no input at all goes cell by cell.
    f.grid.setOperationMode(OperationMode::ReadOnly);
    f.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QPoint(f.grid.activeCol(), f.grid.activeRow()), QPoint(1, 1));
}

}  // namespace
