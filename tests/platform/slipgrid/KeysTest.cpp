// Every key that moves or commits, sent as a keyboard sends it: to the widget that has the focus,
// the cell's editor while one is open. The host hears the key once; what was typed is committed
// to its own cell while that cell is active, then the cursor moves once, and it moves where the
// same key moves it when nothing is being typed, unless the editor keeps the key for its caret.
#include "SlipFixtures.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Waits.h"

#include "core/Format.h"

#include <QApplication>

namespace slipgridtest {
namespace {

using core::Variant;

// Six rows of a text cell (a multi-line one when asked), a date, a check box and dEnd; the
// engine's keys for rows: Enter and Shift+Enter step through the cells, Shift+Down and Shift+Up
// change rows.
QByteArray keysLayout(bool multiLine)
{
    return layoutText(u"rows"_s, uR"(<titleCells height="20">
    <cell name="t0" kind="3" x="0" y="0" w="300" h="20"/>
  </titleCells>
  <cells width="330" height="22">
    <cell name="vKey" x="0" y="0" w="20" h="22" tabIndex="0" tabStop="false" locked="true"/>
    <cell name="x" x="20" y="0" w="100" h="22" tabIndex="1" %1/>
    <cell name="d" kind="5" x="120" y="0" w="100" h="22" tabIndex="2" attr0="yyyy/mm/dd"/>
    <cell name="c" kind="7" x="220" y="0" w="100" h="22" tabIndex="3"/>
    <cell name="dEnd" x="320" y="0" w="10" h="22" tabIndex="4"/>
  </cells>)"_s.arg(multiLine ? u"attr3=\"true\""_s : QString()));
}

constexpr int kRows = 6;
constexpr int kStartRow = 2;

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool lineEditorKeeps;  // its caret keys, and the keys the grid does not move on
};

const KeyCase kKeys[] = {
    {"Up", Qt::Key_Up, Qt::NoModifier, false},
    {"Down", Qt::Key_Down, Qt::NoModifier, false},
    {"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, false},
    {"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, false},
    {"CtrlDown", Qt::Key_Down, Qt::ControlModifier, true},
    {"AltDown", Qt::Key_Down, Qt::AltModifier, true},
    {"Left", Qt::Key_Left, Qt::NoModifier, true},
    {"Right", Qt::Key_Right, Qt::NoModifier, true},
    {"Home", Qt::Key_Home, Qt::NoModifier, true},
    {"End", Qt::Key_End, Qt::NoModifier, true},
    {"CtrlHome", Qt::Key_Home, Qt::ControlModifier, true},
    {"CtrlEnd", Qt::Key_End, Qt::ControlModifier, true},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, false},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, false},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
    {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, false},
    {"Enter", Qt::Key_Return, Qt::NoModifier, false},
    {"ShiftEnter", Qt::Key_Return, Qt::ShiftModifier, false},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
};

void PrintTo(const KeyCase &key, std::ostream *out) { *out << key.name; }

// A multi-line editor has every key but Tab, Escape and the engine's keys (Enter, Shift+Enter,
// Shift+Down and Shift+Up).
bool multiLineEditorKeeps(const KeyCase &key)
{
    switch (key.key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return key.modifiers != Qt::ShiftModifier;
    default:
        return true;
    }
}

enum class Entry { None, Line, MultiLine, Date, CheckBox };

struct EntryCase {
    const char *name;
    Entry entry;
    QString cell;
    QString typed;
    QString stored;  // the cell's value once committed, as yyyy/mm/dd shows it
};

const EntryCase kEntries[] = {
    {"NotEditing", Entry::None, u"x"_s, QString(), QString()},
    {"LineEditor", Entry::Line, u"x"_s, u"new"_s, u"new"_s},
    {"MultiLineEditor", Entry::MultiLine, u"x"_s, u"new"_s, u"new"_s},
    {"DateEditor", Entry::Date, u"d"_s, u"2024/05/31"_s, u"2024/05/31"_s},
    {"CheckBox", Entry::CheckBox, u"c"_s, u" "_s, u"1"_s},
};

void PrintTo(const EntryCase &entry, std::ostream *out) { *out << entry.name; }

// A window with the grid, active, the cursor on the entry's cell of row 2 and the focus in the grid.
struct KeysHost {
    explicit KeysHost(const EntryCase &entry) : log(grid)
    {
        window.resize(500, 400);
        grid->setGeometry(0, 0, 460, 380);
        EXPECT_TRUE(grid->LoadLayout(folder.write(u"t.tpl"_s, keysLayout(entry.entry == Entry::MultiLine)), false));
        for (int i = 0; i < kRows; ++i)
            grid->AddRow(-1, true);
        grid->keyMap().setNextCellKey(u"{ENTER}"_s);
        grid->keyMap().setPrevCellKey(u"+{ENTER}"_s);
        grid->keyMap().setNextRowKey(u"+{Down}"_s);
        grid->keyMap().setPrevRowKey(u"+{UP}"_s);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(testing_support::windowActive(&window));
        grid->setActiveRow(kStartRow);
        grid->setActiveCell(entry.cell);
        grid->setFocus();
        log.lines.clear();
    }

    QString at() const { return grid->ActiveCell() + u' ' + QString::number(grid->ActiveRow()); }

    TemplateFolder folder;
    QWidget window;
    SlipGrid *grid = new SlipGrid(&window);
    EventLog log;
};

class SlipKeys : public testing::TestWithParam<std::tuple<EntryCase, KeyCase>> {};

TEST_P(SlipKeys, WhatWasTypedIsCommittedToItsCellAndTheCursorMovesOnce)
{
    const auto &[entry, key] = GetParam();
    // Where the key goes from the same cell when nothing is typed.
    QString reference;
    {
        KeysHost plain(entry);
        testing_support::pressKey(key.key, key.modifiers);
        reference = plain.at();
        EXPECT_LE(plain.log.only({u"CellEntered"_s}).size(), 1) << joined(plain.log.lines);
    }

    KeysHost host(entry);
    testing_support::typeKeys(entry.typed);
    const bool editing = entry.entry != Entry::None && entry.entry != Entry::CheckBox;
    ASSERT_EQ(host.grid->Editing(), editing);
    const bool kept = (entry.entry == Entry::Line || entry.entry == Entry::Date) && key.lineEditorKeeps;
    const bool multiLineKeeps = entry.entry == Entry::MultiLine && multiLineEditorKeeps(key);
    host.log.lines.clear();
    testing_support::pressKey(key.key, key.modifiers);

    const QString start = entry.cell + u' ' + QString::number(kStartRow);
    const QStringList heard = host.log.only({u"KeyDown"_s, u"Change"_s, u"CellEntered"_s});
    EXPECT_EQ(host.log.only({u"KeyDown"_s}).filter(QRegularExpression(u"^KeyDown (?!1[678] )"_s)).size(), 1) << joined(heard);
    EXPECT_LE(host.log.only({u"CellEntered"_s}).size(), 1) << joined(heard);
    const bool stays = kept || multiLineKeeps || (editing && key.key == Qt::Key_Escape);
    EXPECT_EQ(host.at(), stays ? start : reference) << joined(heard);
    if (stays && editing) {
        EXPECT_EQ(host.grid->Editing(), key.key != Qt::Key_Escape) << "the editor keeps the key, or Escape ends the edit";
        host.grid->setEditing(false);
    } else if (editing) {
        const QStringList committed = host.log.only({u"Change"_s, u"CellEntered"_s});
        ASSERT_FALSE(committed.isEmpty()) << joined(heard);
        EXPECT_EQ(committed.first(), u"Change %1 active %2"_s.arg(start, entry.cell)) << "committed in its own cell first";
    }
    const Variant value = host.grid->CellValue(entry.cell, kStartRow);
    const QString shown = entry.entry == Entry::Date ? core::Format(value, u"yyyy/mm/dd"_s) : core::CStr(value);
    if (editing && key.key == Qt::Key_Escape)
        EXPECT_TRUE(value.isEmpty()) << "Escape undoes the typing";
    else
        EXPECT_EQ(shown, entry.stored) << "the value stays in the cell it was typed in";
    for (int row = 0; row < kRows; ++row) {
        if (row != kStartRow) {
            EXPECT_TRUE(host.grid->CellValue(entry.cell, row).isEmpty()) << "row " << row << " took nothing";
        }
    }
}

std::string caseName(const testing::TestParamInfo<std::tuple<EntryCase, KeyCase>> &info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryKeyInEveryState, SlipKeys, testing::Combine(testing::ValuesIn(kEntries), testing::ValuesIn(kKeys)),
                         caseName);

}  // namespace
}  // namespace slipgridtest
