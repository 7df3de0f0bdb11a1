// Every key that moves or commits, in every grid of the program's windows that takes typing, sent
// as a keyboard sends it: to the widget that has the focus, the cell's editor while one is open.
// What was typed lands in the cell it was typed in and in no other row, the row the update would
// write is the row typed in, and the cursor moves once, to where the same key takes it when
// nothing is typed (one row for Down); Escape undoes the typing.
#include "roster/Usr.h"

#include "windows/ledger/Dn12.h"
#include "windows/lists/Fd10.h"
#include "windows/tables/Fe05.h"
#include "windows/tables/Fe10.h"

#include "slip/uDnr.h"

#include "grids/uKhE.h"
#include "grids/uSho.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include "core/Convert.h"

#include "tests/roster/LedgerFixture.h"
#include "tests/shell/StartFixture.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Waits.h"

#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

struct Key {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool caretKey;  // a one-line editor keeps it
};

const Key kKeys[] = {
    {"Down", Qt::Key_Down, Qt::NoModifier, false},
    {"Up", Qt::Key_Up, Qt::NoModifier, false},
    {"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, false},
    {"CtrlUp", Qt::Key_Up, Qt::ControlModifier, false},
    {"AltDown", Qt::Key_Down, Qt::AltModifier, false},
    {"Right", Qt::Key_Right, Qt::NoModifier, true},
    {"Home", Qt::Key_Home, Qt::NoModifier, true},
    {"End", Qt::Key_End, Qt::NoModifier, true},
    {"CtrlHome", Qt::Key_Home, Qt::ControlModifier, false},
    {"CtrlEnd", Qt::Key_End, Qt::ControlModifier, false},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, false},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, false},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
    {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, false},
    {"Enter", Qt::Key_Return, Qt::NoModifier, false},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
};

// One grid of a window, as the test drives it.
class GridProbe {
public:
    virtual ~GridProbe() = default;
    // The rows as read, nothing typed.
    virtual void reset() = 0;
    // The cursor on the cell typed in, the focus in the grid.
    virtual void place() = 0;
    // The typed cell's field in every row.
    virtual QStringList field() const = 0;
    // The rows the update would write; nullopt where the grid keeps no row states.
    virtual std::optional<QList<int>> marked() const { return std::nullopt; }
    virtual QString cursor() const = 0;
    // Ends an edit still open, as leaving the grid does.
    virtual void commit() = 0;
    virtual QMetaObject::Connection countMoves(int &moves) = 0;
    // The keys the cell's editor keeps for its caret, the cursor staying.
    virtual bool editorKeeps(const Key &key) const { return key.caretKey; }
    // The cursor one row below the cell typed in, where Down goes.
    virtual QString below() const = 0;

    int row = 0;       // the row typed in, as field() counts
    QString typed;     // the keys typed; " " turns a check box
};

// An editable table: the rows' states in column 2.
class TableProbe : public GridProbe {
public:
    TableProbe(windows::EditTableWindow &window, int col, int typedRow) : m_window(window), m_col(col) { row = typedRow - 1; }

    platform::spread::SpreadGrid &grid() const { return m_window.table().GtObject(); }
    void reset() override { m_window.fnMenu(5, 0); }
    void place() override
    {
        grid().setActiveCell(m_col, row + 1);
        grid().view().setFocus();
    }
    QStringList field() const override
    {
        QStringList values;
        for (int r = 1; r <= grid().maxRows(); ++r)
            values << grid().text(m_col, r);
        return values;
    }
    std::optional<QList<int>> marked() const override
    {
        QList<int> rows;
        for (int r = 1; r <= grid().maxRows(); ++r) {
            if (!grid().text(2, r).isEmpty())
                rows << r - 1;
        }
        return rows;
    }
    QString cursor() const override { return u"%1 %2"_s.arg(grid().activeCol()).arg(grid().activeRow()); }
    QString below() const override { return u"%1 %2"_s.arg(m_col).arg(row + 2); }
    void commit() override { grid().commitEdit(); }
    QMetaObject::Connection countMoves(int &moves) override
    {
        return QObject::connect(grid().view().selectionModel(), &QItemSelectionModel::currentChanged, [&moves] { ++moves; });
    }

protected:
    windows::EditTableWindow &m_window;
    int m_col;
};

// The card beside 個人住所's table: a card row shows table column row + 3 of the table's current row.
class CardProbe : public TableProbe {
public:
    CardProbe(windows::Fe10 &window, int cardRow, int tableRow) : TableProbe(window, cardRow + 3, tableRow), m_card(window.card()), m_cardRow(cardRow) {}

    platform::spread::SpreadGrid &card() const { return m_card.GtObject(); }
    void place() override
    {
        grid().setActiveCell(5, row + 1);
        card().setActiveCell(2, m_cardRow);
        card().view().setFocus();
    }
    QString cursor() const override { return u"%1 %2"_s.arg(card().activeCol()).arg(card().activeRow()); }
    QString below() const override { return u"2 %1"_s.arg(m_cardRow + 1); }
    void commit() override { card().commitEdit(); }
    QMetaObject::Connection countMoves(int &moves) override
    {
        return QObject::connect(card().view().selectionModel(), &QItemSelectionModel::currentChanged, [&moves] { ++moves; });
    }
    // The captions, which take no typing.
    QStringList captions() const
    {
        QStringList texts;
        for (int r = 1; r <= card().maxRows(); ++r)
            texts << card().text(1, r);
        return texts;
    }

private:
    grids::uSho &m_card;
    int m_cardRow;
};

// A detail sheet of slip rows.
class SheetProbe : public GridProbe {
public:
    SheetProbe(slip::uDnr &sheet, std::function<void()> read, const QString &cell, int typedRow, bool cellOnTheRight)
        : m_sheet(sheet), m_read(std::move(read)), m_cell(cell), m_cellOnTheRight(cellOnTheRight)
    {
        row = typedRow;
    }

    platform::slipgrid::SlipGrid &grid() const { return m_sheet.grid(); }
    void reset() override { m_read(); }
    void place() override
    {
        grid().setActiveRow(row);
        grid().setActiveCell(m_cell);
        grid().setFocus();
    }
    QStringList field() const override
    {
        QStringList values;
        for (int r = 0; r < grid().RowCount(); ++r)
            values << core::CStr(grid().CellValue(m_cell, r));
        return values;
    }
    QString cursor() const override { return grid().ActiveCell() + u' ' + QString::number(grid().ActiveRow()); }
    QString below() const override { return m_cell + u' ' + QString::number(row + 1); }
    void commit() override { grid().setEditing(false); }
    QMetaObject::Connection countMoves(int &moves) override
    {
        return QObject::connect(&grid(), &platform::slipgrid::SlipGrid::CellEntered, [&moves] { ++moves; });
    }
    // The slip's arrows move by the engine's map of the cells, from the editor too, its typing
    // committed first; where the map has no cell that way, the editor keeps the key.
    bool editorKeeps(const Key &key) const override
    {
        return key.caretKey && !(key.key == Qt::Key_Right && m_cellOnTheRight);
    }

private:
    slip::uDnr &m_sheet;
    std::function<void()> m_read;
    QString m_cell;
    bool m_cellOnTheRight;
};

struct Grid {
    const char *name;
    const char16_t *job;
    // The probe of the job's window.
    std::function<std::unique_ptr<GridProbe>(QObject *window)> probe;
};

template <class Window>
Window &windowOf(QObject *window)
{
    auto *typed = qobject_cast<Window *>(window);
    EXPECT_NE(typed, nullptr);
    return *typed;
}

template <class Probe, class... Arguments>
std::unique_ptr<GridProbe> probeTyping(const QString &typed, Arguments &&...arguments)
{
    auto probe = std::make_unique<Probe>(std::forward<Arguments>(arguments)...);
    probe->typed = typed;
    return probe;
}

const Grid kGrids[] = {
    {"AddressTable", u"個人住所", [](QObject *w) {  // 事業所
         return probeTyping<TableProbe>(u"KEYS"_s, windowOf<windows::Fe10>(w), 8, 2);
     }},
    {"AddressCard", u"個人住所", [](QObject *w) {  // 事業所
         return probeTyping<CardProbe>(u"KEYS"_s, windowOf<windows::Fe10>(w), 5, 2);
     }},
    {"MasterTable", u"区分1", [](QObject *w) {  // 補足
         return probeTyping<TableProbe>(u"KEYS"_s, windowOf<windows::Fe10>(w), 6, 2);
     }},
    {"GreetingFlagsText", u"賀状ﾌﾗｸﾞ", [](QObject *w) {  // 喪中補足
         return probeTyping<TableProbe>(u"KEYS"_s, windowOf<windows::Fe05>(w), 17, 2);
     }},
    {"GreetingFlagsCheckBox", u"賀状ﾌﾗｸﾞ", [](QObject *w) {  // 年賀出
         return probeTyping<TableProbe>(u" "_s, windowOf<windows::Fe05>(w), 12, 2);
     }},
    {"NewYearCheck", u"年賀確認", [](QObject *w) {
         auto &window = windowOf<windows::Fd10>(w);
         return probeTyping<SheetProbe>(u"KEYS"_s, window.rows(), [&window] { window.fnMenu(5, 0); }, u"sa喪中"_s, 1, false);
     }},
    {"LedgerContacts", u"個人台帳", [](QObject *w) {
         auto &ledger = windowOf<windows::Dn12>(w);
         return probeTyping<SheetProbe>(u"KEYS"_s, ledger.sheet(0), [&ledger] { ledger.fnKensaku(u"1227"_s); },
                                        u"sz事業所"_s, 0, true);
     }},
};

void PrintTo(const Grid &grid, std::ostream *out) { *out << grid.name; }

class GridKeys : public shell_testing::StartTest, public testing::WithParamInterface<Grid> {
protected:
    GridKeys() { roster::Usr::install(); }

    // The rows as read and the cursor on the cell to type in, in the active window.
    void begin(GridProbe &probe)
    {
        probe.reset();
        mainWindow()->activateWindow();
        ASSERT_TRUE(testing_support::windowActive(mainWindow()));
        probe.place();
    }
    // The rows whose value differs, as "row=value".
    static QStringList changes(const QStringList &before, const QStringList &after)
    {
        QStringList changed;
        for (qsizetype r = 0; r < std::max(before.size(), after.size()); ++r) {
            if (before.value(r) != after.value(r))
                changed << u"%1=%2"_s.arg(r).arg(after.value(r));
        }
        return changed;
    }
};

TEST_P(GridKeys, WhatWasTypedStaysInItsCellAndTheCursorMovesOnce)
{
    ASSERT_TRUE(start());
    QObject *window = chooseJob(QString::fromUtf16(GetParam().job));
    ASSERT_NE(window, nullptr);
    const std::unique_ptr<GridProbe> probe = GetParam().probe(window);
    auto *card = dynamic_cast<CardProbe *>(probe.get());

    for (const Key &key : kKeys) {
        SCOPED_TRACE(key.name);
        // Where the key goes when nothing is typed.
        begin(*probe);
        const QStringList before = probe->field();
        ASSERT_GT(before.size(), probe->row + 1);
        const QString start = probe->cursor();
        int moves = 0;
        QMetaObject::Connection counting = probe->countMoves(moves);
        testing_support::pressKey(key.key, key.modifiers);
        QObject::disconnect(counting);
        const QString reference = probe->cursor();
        EXPECT_LE(moves, 1) << start.toStdString() << " to " << reference.toStdString();
        const bool down = key.key == Qt::Key_Down && key.modifiers == Qt::NoModifier;
        if (down) {
            EXPECT_EQ(reference, probe->below()) << "Down goes one row";
        }
        probe->commit();
        EXPECT_EQ(changes(before, probe->field()), QStringList());

        // The same key after typing.
        begin(*probe);
        ASSERT_EQ(probe->cursor(), start);
        testing_support::typeKeys(probe->typed);
        const bool checkBox = probe->typed == u" ";
        const QStringList typed = checkBox ? changes(before, probe->field())
                                           : QStringList{u"%1=%2"_s.arg(probe->row).arg(probe->typed)};
        ASSERT_EQ(typed.size(), 1);
        moves = 0;
        counting = probe->countMoves(moves);
        testing_support::pressKey(key.key, key.modifiers);
        QObject::disconnect(counting);
        const QString at = probe->cursor();
        EXPECT_LE(moves, 1) << start.toStdString() << " to " << at.toStdString();
        const bool undone = key.key == Qt::Key_Escape && !checkBox;
        const bool kept = probe->editorKeeps(key) && !checkBox;
        EXPECT_EQ(at, kept || undone ? start : reference);
        if (down) {
            EXPECT_EQ(at, probe->below()) << "Down goes one row";
        }
        probe->commit();
        EXPECT_EQ(changes(before, probe->field()), undone ? QStringList() : typed) << "in its own row only";
        if (const std::optional<QList<int>> marked = probe->marked()) {
            EXPECT_EQ(*marked, undone ? QList<int>() : QList<int>{probe->row}) << "the update writes the row typed in";
        }
        if (card) {
            // Tab passes the captions, and wherever a key leaves the cursor, a caption takes nothing.
            if (key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab) {
                EXPECT_EQ(at.section(u' ', 0, 0), u"2"_s);
            }
            const QStringList captions = card->captions();
            testing_support::typeKeys(u"Z"_s);
            card->commit();
            EXPECT_EQ(card->captions(), captions);
        }
    }
    closeMainWindow();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, GridKeys, testing::ValuesIn(kGrids),
                         [](const testing::TestParamInfo<Grid> &grid) { return std::string(grid.param.name); });

}  // namespace

namespace {

// A user types a value into row after row of the table, pressing Down after each, then F8: each
// value is stored under the person of its own row (read back with sqlite3).
struct TypedColumn {
    const char *name;
    const char16_t *job;
    const char16_t *field;
};

const TypedColumn kTypedColumns[] = {
    {"AddressTable", u"個人住所", u"sz事業所"},
    {"GreetingFlags", u"賀状ﾌﾗｸﾞ", u"sa喪中"},
};

class RowAfterRow : public roster_test::LedgerTest, public testing::WithParamInterface<TypedColumn> {};

TEST_P(RowAfterRow, EachValueTypedWithDownIsStoredUnderItsOwnPerson)
{
    ASSERT_TRUE(start());
    auto *window = qobject_cast<windows::EditTableWindow *>(chooseJob(QString::fromUtf16(GetParam().job)));
    ASSERT_NE(window, nullptr);
    window->askOkCancel = [](const QString &) { return true; };
    window->fnMenu(5, 0);
    platform::spread::SpreadGrid &grid = window->table().GtObject();
    QString field = QString::fromUtf16(GetParam().field);
    std::int32_t col = 0;
    window->table().SetColID(field, col);
    ASSERT_GT(col, 0);
    constexpr int kTyped = 4;
    QStringList persons;
    for (int row = 1; row <= kTyped + 1; ++row)
        persons << grid.text(4, row);
    const QString untouched = read(u"Select "_s + field + u" From ms個人 Where no個人 = "_s + persons.last());

    mainWindow()->activateWindow();
    ASSERT_TRUE(testing_support::windowActive(mainWindow()));
    grid.setActiveCell(col, 1);
    grid.view().setFocus();
    for (int row = 1; row <= kTyped; ++row) {
        ASSERT_TRUE(testing_support::typeKeys(u"ROW%1"_s.arg(row)));
        ASSERT_TRUE(testing_support::pressKey(Qt::Key_Down));
        EXPECT_EQ(grid.activeRow(), row + 1);
    }
    window->fnMenu(3, 4);
    EXPECT_EQ(window->dataState(), 5) << "F8 stored the rows";
    for (int row = 1; row <= kTyped; ++row) {
        EXPECT_EQ(read(u"Select "_s + field + u" From ms個人 Where no個人 = "_s + persons[row - 1]), u"ROW%1"_s.arg(row))
            << "person " << persons[row - 1].toStdString();
    }
    EXPECT_EQ(read(u"Select "_s + field + u" From ms個人 Where no個人 = "_s + persons.last()), untouched);
    closeMainWindow();
}

INSTANTIATE_TEST_SUITE_P(BothTables, RowAfterRow, testing::ValuesIn(kTypedColumns),
                         [](const testing::TestParamInfo<TypedColumn> &column) { return std::string(column.param.name); });

}  // namespace
