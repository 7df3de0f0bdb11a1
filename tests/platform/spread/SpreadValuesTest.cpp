// Addressing, values and their conversions, clip text in and out, formulas and sorting.
#include "SpreadTestSupport.h"

#include "platform/spread/ClipText.h"
#include "platform/spread/Formula.h"

#include "core/Convert.h"
#include "core/DateTime.h"

#include "tests/support/FakeUiHost.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHeaderView>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

using namespace spreadtest;
using core::Variant;

namespace {

// A number cell that takes -99 to 99.
CellStyle smallNumber(CellType type = CellType::Number)
{
    CellStyle small;
    small.type = type;
    small.minimum = -99;
    small.maximum = 99;
    return small;
}

}  // namespace

// Each case writes through one address and reads through another, so it passes only when both
// names lead to the same cell.
TEST(SpreadAddressing, captionsRowHeadersAndCellsAnswerToEveryAddressTheyHave)
{
    GridFixture f;
    SpreadGrid &grid = f.grid;
    // With a second caption row, -999 names a row apart from row 0; the third case needs it.
    grid.setColHeaderRows(2);
    struct Case {
        int writeCol, writeRow, readCol, readRow;
        QString text;
    };
    // Row 0 is the upper caption row, -1000 by its other name; -999 the one below it; column 0
    // and -1000 the row headers.
    const Case cases[] = {
        {2, 0, 2, kHeader, QStringLiteral("氏名")},
        {3, kHeader, 3, 0, QStringLiteral("カナ")},
        {3, kHeader + 1, 3, -999, QStringLiteral("下段")},
        {0, 4, kHeader, 4, QStringLiteral("④")},
        {5, 6, 5, 6, QStringLiteral("last")},
    };
    for (const Case &c : cases) {
        grid.setText(c.writeCol, c.writeRow, c.text);
        EXPECT_EQ(grid.text(c.readCol, c.readRow), c.text) << c.writeCol << "," << c.writeRow;
    }
    EXPECT_EQ(grid.headerText(1, 0), QStringLiteral("A")) << "an unwritten caption shows its column letter";
    // Only the upper caption row falls back to the column letter; an unwritten lower caption stays
    // blank.
    EXPECT_EQ(grid.headerText(1, -999), QString());
    EXPECT_EQ(grid.headerText(0, 2), QStringLiteral("2")) << "an unwritten row header shows its number";
    // Outside the grid nothing is written and nothing read.
    grid.setText(6, 1, QStringLiteral("x"));
    // Column 6 and row 7 lie one past the 5 by 6 grid. The writes are dropped without an error,
    // and the grid must not grow to take them.
    grid.setText(1, 7, QStringLiteral("x"));
    EXPECT_EQ(grid.maxCols(), 5);
    EXPECT_EQ(grid.maxRows(), 6);
    EXPECT_TRUE(grid.cellValue(6, 1).isEmpty());
}

TEST(SpreadAddressing, minusOneAddressesWholeRowsAndColumns)
{
    GridFixture f;
    SpreadGrid &grid = f.grid;
    grid.setRowHeight(kAll, 20);
    EXPECT_EQ(grid.rowHeight(4), 20);
    // A block names its first column and row, then its last column and row. With kAll for both
    // rows it is the whole of column 3; with kAll for both columns, as below, the whole of row 2.
    grid.setLocked({3, kAll, 3, kAll}, true);
    EXPECT_TRUE(grid.locked(3, 6));
    EXPECT_FALSE(grid.locked(2, 6));
    grid.setLocked({kAll, 2, kAll, 2}, true);
    EXPECT_TRUE(grid.locked(5, 2));
    // A later whole-column setting takes the field back from the cells of the column.
    grid.setLocked({4, 4, 4, 4}, true);
    // The unlock comes after the cell's own lock and wins, so the order of the calls decides, not
    // which setting is the more specific one.
    grid.setLocked({4, kAll, 4, kAll}, false);
    EXPECT_FALSE(grid.locked(4, 4));
}

TEST(SpreadValues, emptyStaysApartFromAnEmptyText)
{
    GridFixture f;
    SpreadGrid &grid = f.grid;
    EXPECT_TRUE(grid.cellValue(2, 2).isEmpty()) << "never written";
    // Even a null QString counts as a written text here: the cell then holds an empty string,
    // which is not the same as the Empty value of a cell that was never written.
    grid.setText(2, 2, QString());
    EXPECT_EQ(grid.cellValue(2, 2), Variant(QString())) << "written with \"\"";
    grid.setValue(3, 2, Variant(QStringLiteral("a")));
    // Clearing goes back to Empty for both cells, not to an empty text, whether the cell held ""
    // or "a".
    grid.clearBlock({2, 2, 3, 2});
    EXPECT_TRUE(grid.cellValue(2, 2).isEmpty()) << "cleared";
    EXPECT_TRUE(grid.cellValue(3, 2).isEmpty()) << "cleared";

    // The user opening an editor and leaving it untouched writes nothing.
    QLineEdit *editor = f.edit(4, 4);
    ASSERT_NE(editor, nullptr);
    // The open editor shows an empty text. If the commit stored that, the cell would go from Empty
    // to "" and raise a Change though the user entered nothing.
    f.grid.commitEdit();
    EXPECT_TRUE(grid.cellValue(4, 4).isEmpty());
    EXPECT_TRUE(f.events.named(QStringLiteral("Change")).isEmpty());
}

// A paste of several lines or TAB-separated pieces into a text cell's editor is one line, each
// break or TAB a blank: a raw one would cut the printed value and an export's columns.
TEST(SpreadValues, aPasteIntoATextCellTakesItsBreaksAndTabsAsBlanks)
{
    GridFixture f;
    QLineEdit *editor = f.edit(2, 2);
    ASSERT_NE(editor, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("甲商事\t営業部\r\n部長\n"));
    editor->paste();
    f.grid.commitEdit();
    // The TAB gives one blank, the CR LF pair one blank and not two, and the closing LF another,
    // which is why the stored text ends with a blank.
    EXPECT_EQ(f.grid.cellValue(2, 2), Variant(QStringLiteral("甲商事 営業部 部長 ")));
}

TEST(SpreadValues, aSingleCellWriteConvertsToTheCellsType)
{
    GridFixture f;
    SpreadGrid &grid = f.grid;
    CellStyle money;
    money.type = CellType::Number;
    money.decimals = 2;
    money.separator = true;
    grid.setStyle({1, kAll, 1, kAll}, money);
    CellStyle percent;
    percent.type = CellType::Percent;
    percent.decimals = 1;
    grid.setStyle({2, kAll, 2, kAll}, percent);
    grid.setCellType({3, kAll, 3, kAll}, CellType::Date);
    grid.setCellType({4, kAll, 4, kAll}, CellType::Time);
    grid.setCellType({5, kAll, 5, kAll}, CellType::CheckBox);

    // written goes in through setValue, shown is what text() gives and raw what value() gives.
    // 1234.5 shows as 1,234.50 but reads raw as 1234.5; 9:05 shows as 09:05 and reads raw as
    // 090500, six digits with the seconds.
    struct Case {
        int col;
        Variant written;
        QString shown, raw;
    };
    const Case cases[] = {
        {1, Variant("1234.5"), QStringLiteral("1,234.50"), QStringLiteral("1234.5")},
        {1, Variant(-7.0), QStringLiteral("-7.00"), QStringLiteral("-7")},
        {1, Variant("1,000"), QStringLiteral("1,000.00"), QStringLiteral("1000")},
        {1, Variant("abc"), QStringLiteral("abc"), QStringLiteral("abc")},  // kept, not lost
        {2, Variant(0.125), QStringLiteral("12.5%"), QStringLiteral("0.125")},
        {3, Variant("2024/5/31"), QStringLiteral("2024/05/31"), QStringLiteral("20240531")},
        {3, Variant("20240102"), QStringLiteral("2024/01/02"), QStringLiteral("20240102")},
        {4, Variant("9:05"), QStringLiteral("09:05"), QStringLiteral("090500")},
        {5, Variant(true), QString(), QStringLiteral("1")},
        {5, Variant("0"), QString(), QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        grid.setValue(c.col, 1, c.written);
        // The table leaves shown blank for the check boxes in column 5; their text is expected to
        // equal their raw value, 1 or 0.
        EXPECT_EQ(grid.text(c.col, 1), c.col == 5 ? grid.value(c.col, 1) : c.shown) << core::CStr(c.written).toStdString();
        EXPECT_EQ(grid.value(c.col, 1), c.raw) << core::CStr(c.written).toStdString();
        // A row written at once converts each value as a single write does.
        grid.setRowValues(c.col, 3, std::span(&c.written, 1));
        EXPECT_EQ(grid.cellValue(c.col, 3), grid.cellValue(c.col, 1)) << core::CStr(c.written).toStdString();
    }
    grid.setText(1, 2, QStringLiteral("2,500"));
    EXPECT_EQ(grid.cellValue(1, 2), Variant(2500.0));
    grid.setText(2, 2, QStringLiteral("50%"));
    // A percent cell stores the fraction: 50% becomes 0.5, just as 0.125 above shows as 12.5%.
    EXPECT_EQ(grid.cellValue(2, 2), Variant(0.5));
}

// A value written as its text keeps what the text would give, whether or not the grid reads
// the text: ranges, check-box states, Null and texts in typed cells all as setText leaves them.
TEST(SpreadValues, aValueWrittenAsTextIsTheTextWritten)
{
    // One column for each kind of cell and two rows: row 1 takes the value itself, row 2 the text
    // made from it.
    GridFixture f(8, 2);
    SpreadGrid &grid = f.grid;
    grid.setCellType({1, kAll, 1, kAll}, CellType::Edit);
    grid.setStyle({2, kAll, 2, kAll}, smallNumber());
    grid.setStyle({3, kAll, 3, kAll}, smallNumber(CellType::Percent));
    grid.setCellType({4, kAll, 4, kAll}, CellType::Date);
    grid.setCellType({5, kAll, 5, kAll}, CellType::Time);
    grid.setCellType({6, kAll, 6, kAll}, CellType::CheckBox);
    CellStyle threeStates;
    threeStates.type = CellType::CheckBox;
    threeStates.threeState = true;
    grid.setStyle({7, kAll, 7, kAll}, threeStates);
    grid.setCellType({8, kAll, 8, kAll}, CellType::StaticText);

    // Picked for the places where a direct conversion could part from reading the text: -100 lies
    // below the limit of -99, 2 and -1 try the check-box states, 0.1 + 0.2 has more digits than it
    // seems, " 12 " has blanks around it, and the date carries half a day.
    const Variant values[] = {Variant(),           Variant::null(),        Variant(std::int16_t(7)), Variant(std::int32_t(42)),
                              Variant(std::int32_t(-100)), Variant(std::int32_t(2)), Variant(std::int32_t(0)),
                              Variant(std::int32_t(-1)), Variant(std::int32_t(45000)), Variant(0.1 + 0.2),
                              Variant(true),       Variant(QString()),     Variant(QStringLiteral(" 12 ")),
                              Variant::date(45443.5)};
    for (int col = 1; col <= 8; ++col) {
        for (const Variant &value : values) {
            // Only agreement is checked, not a fixed result. The cells are not cleared between
            // values, so each write goes over what the previous one left, in both rows alike; a
            // value that is turned away must then leave the same old content in each.
            grid.setValueAsText(col, 1, value);
            grid.setText(col, 2, core::CStr(value));
            EXPECT_EQ(grid.cellValue(col, 1), grid.cellValue(col, 2)) << col << ": " << core::CStr(value).toStdString();
            EXPECT_EQ(grid.text(col, 1), grid.text(col, 2)) << col << ": " << core::CStr(value).toStdString();
        }
    }
}

// A block written as text leaves every cell as writing each value as text does, in cells whose
// row or self has a look of its own as well as in plain columns; what lies past the grid's
// last column and row is left out.
TEST(SpreadValues, aBlockWrittenAsTextIsEachValueWrittenAsText)
{
    // Row 6 has no cells; the fifth value of each row has none either.
    const Variant values[] = {
        Variant(std::int32_t(42)), Variant(std::int32_t(1)), Variant::date(45443.5), Variant(QStringLiteral("a")), Variant(1),
        Variant(std::int32_t(-100)), Variant(std::int32_t(2)), Variant(QStringLiteral("2024/05/31")), Variant::null(), Variant(2),
        Variant(std::int32_t(7)), Variant(true), Variant(), Variant(0.1 + 0.2), Variant(3),
        Variant(QStringLiteral(" 12 ")), Variant(std::int16_t(0)), Variant(std::int32_t(45000)), Variant(QString()), Variant(4),
        Variant(0.5), Variant(QStringLiteral("1")), Variant::null(), Variant(std::int32_t(5)), Variant(5),
        Variant(std::int32_t(9)), Variant(std::int32_t(9)), Variant(std::int32_t(9)), Variant(std::int32_t(9)), Variant(6),
    };
    // Four columns are written straight into the grid's cells, five run past its last column.
    for (const int cols : {4, 5}) {
        SCOPED_TRACE(cols);
        GridFixture f(4, 5);
        SpreadGrid &grid = f.grid;
        grid.setStyle({1, kAll, 1, kAll}, smallNumber());
        grid.setCellType({2, kAll, 2, kAll}, CellType::CheckBox);
        grid.setCellType({3, kAll, 3, kAll}, CellType::Date);
        // Row 2 and the cell in column 1, row 3 get types other than those of their columns, so
        // the block write cannot treat a column as one type from top to bottom.
        grid.setCellType({kAll, 2, kAll, 2}, CellType::Edit);  // a row of its own
        grid.setCellType({1, 3, 1, 3}, CellType::Percent);      // a cell of its own
        // Gives the block something to replace: an old value left standing in column 4, row 1
        // would show up in the comparison.
        grid.setValue(4, 1, Variant(QStringLiteral("written over")));
        GridFixture single(4, 5);
        // The copy is taken before the block is written, so both grids start with the same looks
        // and the same old value.
        single.grid.copyFrom(grid);

        // The block asks for six rows of cols cells in a grid of five rows and four columns. r
        // counts from 0: for r = 1 and c = 0 the callback gives values[5], which is -100 for
        // column 1, row 2. The table has a sixth row, so r = 5 would still index inside it.
        grid.setRowsAsText(1, 1, cols, 6, [&values, cols](int r, std::span<platform::spread::Cell> cells) {
            // The span has the width asked for, also when that is 5 and the grid has only 4
            // columns. The callback can fill its row without knowing where the grid ends.
            ASSERT_EQ(cells.size(), size_t(cols));
            for (size_t c = 0; c < cells.size(); ++c)
                cells[c].value = values[size_t(r) * 5 + c];
        });
        for (int row = 1; row <= 5; ++row) {
            // The reference grid gets the same values one by one. Only cells inside the 4 by 5
            // grid are written, so each row's fifth value and the whole sixth row are passed over.
            for (int col = 1; col <= 4; ++col)
                single.grid.setValueAsText(col, row, values[size_t(row - 1) * 5 + size_t(col - 1)]);
        }
        // What ran past the edge must be dropped, not answered by growing the grid.
        EXPECT_EQ(grid.maxCols(), 4);
        EXPECT_EQ(grid.maxRows(), 5);
        for (int row = 1; row <= 5; ++row) {
            for (int col = 1; col <= 4; ++col) {
                EXPECT_EQ(grid.cellValue(col, row), single.grid.cellValue(col, row)) << col << ", " << row;
                EXPECT_EQ(grid.text(col, row), single.grid.text(col, row)) << col << ", " << row;
            }
        }
    }
}

TEST(SpreadValues, userEntryIsCheckedAgainstTheCellsLimits)
{
    GridFixture f;
    SpreadGrid &grid = f.grid;
    grid.setStyle({1, kAll, 1, kAll}, smallNumber());
    CellStyle four;
    four.maxLength = 4;
    grid.setStyle({2, kAll, 2, kAll}, four);

    grid.userEdit(1, 1, QStringLiteral("100"));
    EXPECT_TRUE(grid.cellValue(1, 1).isEmpty()) << "out of range is refused";
    // The limit itself belongs to the range: -99 is taken, while 100, one past the upper limit of
    // 99, was refused above.
    grid.userEdit(1, 1, QStringLiteral("-99"));
    EXPECT_EQ(grid.cellValue(1, 1), Variant(-99.0));
    grid.userEdit(2, 1, QStringLiteral("氏名カナ漢"));
    EXPECT_TRUE(grid.cellValue(2, 1).isEmpty()) << "five characters over a limit of four";
    // Three wide characters and a Latin letter make four, which fits. The limit counts characters,
    // not bytes or display width.
    grid.userEdit(2, 1, QStringLiteral("氏名カa"));
    EXPECT_EQ(grid.cellValue(2, 1), Variant(QStringLiteral("氏名カa")));
    // Four entries were made and two refused; only the two that were stored raise a Change.
    EXPECT_EQ(f.events.named(QStringLiteral("Change")).size(), 2);
}

// Every way text enters a cell (an input method's commit into the editor, a paste into the
// editor, a paste over cells, the program's entry) takes the same text by the cell's entry rule;
// what it refuses is said and leaves the cell's value as it was.
const QString kBroken = QStringLiteral("壊れた文字(対のないｻﾛｹﾞｰﾄ)を含む入力は入りません");

CellStyle limitedText(int limit)
{
    CellStyle style;
    style.type = CellType::Edit;
    style.maxLength = limit;
    return style;
}

CellStyle rangedNumber(double lowest, double highest)
{
    CellStyle style;
    style.type = CellType::Number;
    style.minimum = lowest;
    style.maximum = highest;
    return style;
}

TEST(SpreadValues, everyWayIntoACellFollowsTheCellsEntryRule)
{
    // The panel collects what the user is told, as pairs whose first part is the message. Declared
    // before the fixture, the host is destroyed after the grid.
    testing_support::FakeUiHost ui;
    GridFixture f(3, 2);
    SpreadGrid &grid = f.grid;
    grid.setStyle({1, kAll, 1, kAll}, limitedText(6));
    CellStyle memo = limitedText(1000);
    // A multi-line cell keeps TABs and line breaks as entered; the single-line column 1 turns each
    // into a blank. The cases with a, b and c show both.
    memo.multiLine = true;
    grid.setStyle({2, kAll, 2, kAll}, memo);
    CellStyle order = rangedNumber(-9999, 9999);
    order.separator = true;
    grid.setStyle({3, kAll, 3, kAll}, order);

    using Path = std::function<void(int col, const QString &text)>;
    // The frame the two editor paths share: open the editor in row 1, let the path put its text
    // in, commit. The ASSERT leaves only this lambda, so the caller still goes on to its own
    // checks.
    const auto inEditor = [&](int col, const std::function<void(QLineEdit &)> &enter) {
        f.edit(col, 1);
        QLineEdit *editor = f.openEditor();
        ASSERT_NE(editor, nullptr);
        enter(*editor);
        grid.commitEdit();
    };
    const std::pair<const char *, Path> paths[] = {
        {"an input method's commit", [&](int col, const QString &text) {
             inEditor(col, [&](QLineEdit &editor) {
                 // Without the selection the new text would be added to the old value shown in the
                 // editor instead of replacing it.
                 editor.selectAll();
                 // Sent straight to the editor as a finished commit, since no input method runs in
                 // the test. It reaches the line edit by another route than key presses do.
                 QInputMethodEvent commit;
                 commit.setCommitString(text);
                 QCoreApplication::sendEvent(&editor, &commit);
             });
         }},
        {"a paste into the editor", [&](int col, const QString &text) {
             inEditor(col, [&](QLineEdit &editor) {
                 QGuiApplication::clipboard()->setText(text);
                 editor.selectAll();
                 editor.paste();
             });
         }},
        {"a paste over cells", [&](int col, const QString &text) {
             QString clip;
             // Writes the text as one clip field, quoted where needed. Given raw, "a\tb\r\nc"
             // would be read as several cells and the paste would spill into the neighbouring
             // column and the next row.
             appendClipRow(clip, {text});
             grid.pasteText(col, 1, clip);
         }},
        {"the program's entry", [&](int col, const QString &text) { grid.enterText(col, 1, text); }},
    };
    const Variant old(QStringLiteral("old"));
    // 1e400 is beyond the range of a double and must be refused like any other number out of
    // range. The full-width -1,234 is read as the half-width one is. A lone half of a surrogate
    // pair is refused in each kind of cell, while the complete pair is one proper character and is
    // stored.
    const struct {
        int col;
        QString text;
        std::optional<Variant> stored;  // nullopt: refused, the old value stays
        QString said;
    } cases[] = {
        {1, QStringLiteral("山田太郎一二"), Variant(QStringLiteral("山田太郎一二")), QString()},
        {1, QStringLiteral("yamada"), Variant(QStringLiteral("yamada")), QString()},
        {1, QStringLiteral("山田太郎一二三"), std::nullopt, QStringLiteral("入力できるのは6文字までです 長すぎる入力は入りません")},
        {1, QStringLiteral("yamadat"), std::nullopt, QStringLiteral("入力できるのは6文字までです 長すぎる入力は入りません")},
        {1, QStringLiteral("a\tb\r\nc"), Variant(QStringLiteral("a b c")), QString()},
        {2, QStringLiteral("a\tb\nc"), Variant(QStringLiteral("a\tb\nc")), QString()},
        {3, QStringLiteral("1,234"), Variant(1234.0), QString()},
        {3, QStringLiteral("12abc"), std::nullopt, QStringLiteral("数値(-9,999～9,999)以外は入りません")},
        {3, QStringLiteral("99999999999999999999"), std::nullopt, QStringLiteral("数値(-9,999～9,999)以外は入りません")},
        {3, QStringLiteral("1e400"), std::nullopt, QStringLiteral("数値(-9,999～9,999)以外は入りません")},
        {3, QStringLiteral("－１，２３４"), Variant(-1234.0), QString()},
        {1, QStringLiteral("ab") + QChar(char16_t(0xD83D)), std::nullopt, kBroken},
        {2, QChar(char16_t(0xDE00)) + QStringLiteral("ab"), std::nullopt, kBroken},
        {3, QStringLiteral("12") + QChar(char16_t(0xDE00)), std::nullopt, kBroken},
        {1, QStringLiteral("a") + QChar(char16_t(0xD83D)) + QChar(char16_t(0xDE00)), Variant(QStringLiteral("a\U0001F600")), QString()},
    };
    for (const auto &[path, enter] : paths) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.text.toStdString());
            // The number column starts from 5, because a number cell would keep "old" as a text.
            // before is read back from the cell, so a refusal is compared with what was really
            // stored.
            grid.setValue(c.col, 1, c.col == 3 ? Variant(5.0) : old);
            const Variant before = grid.cellValue(c.col, 1);
            // Cleared after the starting value is written, so that only messages caused by the
            // entry itself are counted.
            ui.panel.clear();
            enter(c.col, c.text);
            EXPECT_EQ(grid.cellValue(c.col, 1), c.stored.value_or(before));
            if (c.said.isEmpty()) {
                // front() is evaluated only when the check fails, and then the panel has an entry;
                // with an empty panel it is not reached.
                EXPECT_TRUE(ui.panel.empty()) << ui.panel.front().first.toStdString();
            } else {
                // ASSERT because the next line reads the first entry. The count also catches a
                // path that refuses the text once in the editor and once more on commit.
                ASSERT_EQ(ui.panel.size(), 1u) << "said once";
                EXPECT_EQ(ui.panel.front().first, c.said);
            }
        }
    }
}

// Types the text into the cell key by key, one character a key, as a user does: the first key
// opens the cell's editor, the others go to it; then the edit is committed.
void typeKeys(GridFixture &f, int col, const QString &text)
{
    // Typing always goes to row 1, and making the cell active first decides where the first key
    // opens an editor.
    f.grid.setActiveCell(col, 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair goes out as one key press, since half a pair is not a character. For
        // "a" followed by a pair, i is 0 with length 1, then 1 with length 2, and the extra step
        // at the end of the loop carries i past the second half. A lone half still goes out with
        // length 1.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, length));
        // Looked up again for each key: before the first one there is no editor and the view gets
        // the key, and an editor found earlier may have closed since.
        QLineEdit *editor = f.openEditor();
        QCoreApplication::sendEvent(editor ? static_cast<QWidget *>(editor) : &f.grid.view(), &press);
        i += length - 1;
    }
    f.grid.commitEdit();
}

// A key a number cell refuses refuses the whole typing, as a refused paste is refused whole:
// the cell keeps what it held before the typing began, whatever keys came after the refused one,
// and says so once. A text cell refuses each key past its limit and keeps what fits.
TEST(SpreadValues, aNumberTypingWithARefusedKeyIsRefusedWhole)
{
    testing_support::FakeUiHost ui;
    GridFixture f(2, 2);
    SpreadGrid &grid = f.grid;
    grid.setStyle({1, kAll, 1, kAll}, rangedNumber(-99, 99));
    grid.setStyle({2, kAll, 2, kAll}, limitedText(6));
    const QString range = QStringLiteral("数値(-99～99)以外は入りません");
    const QString tooLong = QStringLiteral("入力できるのは6文字までです 長すぎる入力は入りません");
    // In the refused number cases, dropping the bad key would leave something valid: 4a2 would
    // become 42, 1e4 would become 14 and 150 would stop at 15. The cell must keep 12 instead. For
    // -45 the sign alone is not yet a number, but it has to be let through as the beginning of
    // one.
    const struct {
        int col;
        QString typed;
        Variant stored;
        QString said;
    } cases[] = {
        {1, QStringLiteral("1e400"), Variant(12.0), range},
        {1, QStringLiteral("1e4"), Variant(12.0), range},
        {1, QStringLiteral("150"), Variant(12.0), range},
        {1, QStringLiteral("4a2"), Variant(12.0), range},
        {1, QStringLiteral("x"), Variant(12.0), range},
        {1, QStringLiteral("-45"), Variant(-45.0), QString()},
        {1, QStringLiteral("７８"), Variant(78.0), QString()},
        {1, QStringLiteral("－７"), Variant(-7.0), QString()},
        {1, QStringLiteral("７ａ８"), Variant(12.0), range},
        {2, QStringLiteral("yamadat"), Variant(QStringLiteral("yamada")), tooLong},
        {2, QStringLiteral("山田太郎一二三四"), Variant(QStringLiteral("山田太郎一二")), tooLong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        grid.setValue(c.col, 1, c.col == 1 ? Variant(12.0) : Variant(QStringLiteral("old")));
        ui.panel.clear();
        typeKeys(f, c.col, c.typed);
        EXPECT_EQ(grid.cellValue(c.col, 1), c.stored);
        if (c.said.isEmpty()) {
            EXPECT_TRUE(ui.panel.empty());
        } else {
            // ASSERT, so that front() on the next line has an entry to read.
            ASSERT_FALSE(ui.panel.empty());
            EXPECT_EQ(ui.panel.front().first, c.said);
            // The count holds for the number column alone. In the text column 山田太郎一二三四 has two
            // characters past the limit, and each of those keys is refused separately.
            if (c.col == 1) {
                EXPECT_EQ(ui.panel.size(), 1u) << "a refused typing is said once";
            }
        }
    }
    // The next typing is judged afresh.
    typeKeys(f, 1, QStringLiteral("1e4"));
    // The refusal of 1e4 must end with that typing. If it were remembered, 34 would be turned away
    // as well and the cell would still hold 12.
    typeKeys(f, 1, QStringLiteral("34"));
    EXPECT_EQ(grid.cellValue(1, 1), Variant(34.0));
}

// A date cell takes what the date reader reads, its keys typed one by one into the cell's editor
// (half-width or full-width digits) or its text entered whole: a day or a month that does not
// exist is refused and said, and the cell keeps its date.
TEST(SpreadValues, aDateCellReadsDatesAsTheDateReaderDoes)
{
    testing_support::FakeUiHost ui;
    GridFixture f(1, 2);
    SpreadGrid &grid = f.grid;
    CellStyle dates;
    dates.type = CellType::Date;
    dates.dateFormat = QStringLiteral("yyyy/MM/dd");
    grid.setStyle({1, kAll, 1, kAll}, dates);
    const QString refused = QStringLiteral("日付として読めない入力は入りません");
    // The date the cell holds before each entry, and must still hold after a refused one. The
    // result of DateSerial is used without a check because this day exists.
    const Variant kept = Variant::date(*core::DateSerial(2023, 5, 6));
    // 2024 is a leap year, so February 29 is stored while February 30 is not; 20241301 has a month
    // 13. typed leaves the slashes out because the editor's mask supplies them; entered carries
    // them, because enterText gets the whole text.
    const struct {
        QString typed;  // into the editor, whose mask holds the slashes
        QString entered;
        std::optional<Variant> stored;
    } cases[] = {
        {QStringLiteral("20240229"), QStringLiteral("2024/02/29"), Variant::date(*core::DateSerial(2024, 2, 29))},
        {QStringLiteral("２０２４０２２９"), QStringLiteral("２０２４/０２/２９"), Variant::date(*core::DateSerial(2024, 2, 29))},
        {QStringLiteral("20240230"), QStringLiteral("2024/02/30"), std::nullopt},
        {QStringLiteral("20241301"), QStringLiteral("2024/13/01"), std::nullopt},
        {QStringLiteral("２０２４１３０１"), QStringLiteral("２０２４/１３/０１"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entered.toStdString());
        for (const bool keys : {true, false}) {
            grid.setValue(1, 1, kept);
            ui.panel.clear();
            if (keys)
                typeKeys(f, 1, c.typed);
            else
                grid.enterText(1, 1, c.entered);
            EXPECT_EQ(grid.cellValue(1, 1), c.stored.value_or(kept)) << (keys ? "typed" : "entered");
            // Compares two truths: the date message was said, and the case expects a refusal. They
            // must match, so an accepted date followed by that message fails as well. The last
            // entry is looked at and no count is checked; the test for an empty panel comes first,
            // so back() has something to read.
            EXPECT_EQ(!ui.panel.empty() && ui.panel.back().first == refused, !c.stored) << (keys ? "typed" : "entered");
        }
    }
}

TEST(SpreadValues, aTypedDateOutsideTheCellsRangeIsRefused)
{
    GridFixture f;
    SpreadGrid &grid = f.grid;
    CellStyle dates;
    dates.type = CellType::Date;
    // Both ends belong to the range: the cases take the first and the last day and refuse the day
    // before and the day after.
    dates.earliest = QDate(1900, 1, 1);
    dates.latest = QDate(2099, 12, 31);
    grid.setStyle({1, kAll, 1, kAll}, dates);
    const struct {
        const char *typed;
        bool taken;
    } cases[] = {{"1899/12/31", false}, {"1900/01/01", true}, {"2099/12/31", true}, {"2100/01/01", false}};
    for (const auto &c : cases) {
        // Emptied before each entry, so a cell that is still empty afterwards means the entry was
        // refused and not that an older date was left.
        grid.setValue(1, 1, Variant());
        grid.userEdit(1, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid.cellValue(1, 1).isEmpty(), !c.taken) << c.typed;
    }
    grid.userEdit(1, 1, QStringLiteral("2024/05/31"));
    grid.userEdit(1, 1, QStringLiteral("2100/01/01"));
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("2024/05/31")) << "a refused entry keeps the old value";
}

TEST(SpreadClip, blockFillTakesCrLfAndCrLfAndStopsAtTheGridsEdge)
{
    GridFixture f(3, 3);
    SpreadGrid &grid = f.grid;
    // One fill with three kinds of row end: CR LF, a lone CR and a lone LF. Starting at column 2,
    // "cut" would need a column 4, and the row with g and h a row 4; both are dropped.
    grid.setBlockText(2, 1, QStringLiteral("a\tb\tcut\r\nc\td\re\tf\ng\th"));
    // Column 1 was not part of the fill, so each line starts with a TAB after an empty field.
    EXPECT_EQ(grid.clipText({1, 1, 3, 3}), QStringLiteral("\ta\tb\r\n\tc\td\r\n\te\tf\r\n"));
    EXPECT_TRUE(grid.cellValue(1, 1).isEmpty());
    EXPECT_EQ(grid.maxRows(), 3) << "a fill does not grow the grid";
}

TEST(SpreadClip, formattedAndRawFillsReadTheirOwnForms)
{
    GridFixture f(2, 2);
    SpreadGrid &grid = f.grid;
    CellStyle number;
    number.type = CellType::Number;
    number.separator = true;
    grid.setStyle({1, kAll, 1, kAll}, number);
    grid.setCellType({2, kAll, 2, kAll}, CellType::Date);
    // setBlockText reads the form a cell shows, with separators and slashes; setClipValue in the
    // next line reads the raw form. Both must arrive at the same stored number and date.
    grid.setBlockText(1, 1, QStringLiteral("1,234\t2024/05/31"));
    grid.setClipValue(1, 2, QStringLiteral("1234\t20240531"));
    EXPECT_EQ(grid.cellValue(1, 1), grid.cellValue(1, 2));
    EXPECT_EQ(grid.cellValue(2, 1), grid.cellValue(2, 2));
    // With the last argument true the copy gives the raw form, the one setClipValue reads; left
    // out, it gives the shown form that setBlockText reads.
    EXPECT_EQ(grid.clipText({1, 1, 2, 1}, false, true), QStringLiteral("1234\t20240531\r\n"));
    EXPECT_EQ(grid.clipText({1, 1, 2, 1}), QStringLiteral("1,234\t2024/05/31\r\n"));
}

TEST(SpreadClip, cellsWithTabsAndLineBreaksSurviveACopyAndPaste)
{
    const QStringList awkward{QStringLiteral("a\tb"), QStringLiteral("two\nlines"), QStringLiteral("\"quoted\""),
                              QStringLiteral("plain")};
    QString text;
    appendClipRow(text, awkward);
    // Starts with an empty field, which must come back as a field of its own and not shift x to
    // the front.
    appendClipRow(text, {QString(), QStringLiteral("x")});
    const ClipRows rows = parseClipText(text);
    // Exactly two: the end of the last row must not be read as the beginning of a third, empty
    // one.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], awkward);
    EXPECT_EQ(rows[1], (QStringList{QString(), QStringLiteral("x")}));
    // A quote that does not close a field is plain text.
    EXPECT_EQ(parseClipText(QStringLiteral("\"a\"b\tc")).front(), (QStringList{QStringLiteral("\"a\"b"), QStringLiteral("c")}));
}

TEST(SpreadClip, pasteAndClearNeverWriteIntoALockedCell)
{
    GridFixture f(3, 3);
    SpreadGrid &grid = f.grid;
    grid.setBlockText(1, 1, QStringLiteral("1\t2\t3\r\n4\t5\t6\r\n7\t8\t9"));
    grid.setLocked({2, 2, 2, 3}, true);  // a locked cell below the block's top row
    grid.pasteText(1, 1, QStringLiteral("a\tb\tc\r\nd\te\tf\r\ng\th\ti"));
    // Column 2 keeps 5 and 8 while everything around them changes. The top row has no locked cell,
    // so a check of that row alone would let the paste through. Block() without arguments stands
    // for the whole grid.
    EXPECT_EQ(grid.clipText(Block()), QStringLiteral("a\tb\tc\r\nd\t5\tf\r\ng\t8\ti\r\n"));
    grid.clearBlock(Block());
    // Clearing respects the locks in the same way: the locked 5 and 8 are the only values left.
    EXPECT_EQ(grid.clipText(Block()), QStringLiteral("\t\t\r\n\t5\t\r\n\t8\t\r\n"));
    EXPECT_TRUE(f.events.named(QStringLiteral("Change")).isEmpty()) << "a paste raises no Change";

    // The program's own fill writes every cell, and without protection so does a paste.
    grid.setBlockText(2, 2, QStringLiteral("P"));
    EXPECT_EQ(grid.text(2, 2), QStringLiteral("P"));
    // A lock counts only while protection is on. The cell in column 2, row 3 is still marked as
    // locked, and now the paste may write it.
    grid.setProtect(false);
    grid.pasteText(2, 3, QStringLiteral("Q"));
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("Q"));
}

TEST(SpreadClip, pasteSkipsWhatACellCannotTake)
{
    GridFixture f(2, 1);
    SpreadGrid &grid = f.grid;
    grid.setCellType({1, kAll, 1, kAll}, CellType::Date);
    grid.setValue(1, 1, Variant("2024/01/01"));
    // The date cell refuses its piece and keeps the old date, but the paste goes on: the next
    // field is still written to column 2.
    grid.pasteText(1, 1, QStringLiteral("not a date\tok"));
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("2024/01/01"));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("ok"));
}

TEST(SpreadClip, theTableCopyCarriesCaptionsAndRowHeaders)
{
    GridFixture f(2, 2);
    SpreadGrid &grid = f.grid;
    grid.setColumnHeader(1, QStringLiteral("名前"));
    grid.setColumnHeader(2, QStringLiteral("年齢"));
    grid.setBlockText(1, 1, QStringLiteral("山田\t30\r\n佐藤\t41"));
    // The first line begins with a TAB because the corner above the row headers is an empty field.
    // The row headers were not written, so they appear as their numbers.
    EXPECT_EQ(grid.tableText(), QStringLiteral("\t名前\t年齢\r\n1\t山田\t30\r\n2\t佐藤\t41\r\n"));
}

TEST(SpreadClip, withHeadersACopyCarriesCaptionsAndPastesBackIntoTheSameCells)
{
    GridFixture f(3, 3);
    SpreadGrid &grid = f.grid;
    grid.setClipboardHeaders(true);
    grid.setColumnHeader(2, QStringLiteral("名前"));
    grid.setColumnHeader(3, QStringLiteral("年齢"));
    grid.setBlockText(2, 1, QStringLiteral("山田\t30\r\n佐藤\t41"));
    // Though the block starts at column 2, the clipboard gets one more line and one more field in
    // front: the captions and the row headers.
    grid.copyBlock({2, 1, 3, 2});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\t名前\t年齢\r\n1\t山田\t30\r\n2\t佐藤\t41\r\n"));
    grid.pasteBlock(1, 2);
    // The paste sets the caption line and the header field aside, so the name lands in column 1,
    // row 2 and the age beside it. The 41 at the end of the first line is not pasted: it is the
    // old value of column 3, row 2.
    EXPECT_EQ(grid.clipText({1, 2, 3, 3}), QStringLiteral("山田\t30\t41\r\n佐藤\t41\t\r\n"));
    EXPECT_EQ(grid.headerText(1, 0), QStringLiteral("A")) << "captions are not pasted";
}

TEST(SpreadFormulas, columnFormulasFollowTheirRowAndRecalculate)
{
    GridFixture f(4, 3);
    SpreadGrid &grid = f.grid;
    grid.setBlockText(1, 1, QStringLiteral("2\t3\r\n4\t0\r\n\t5"));
    CellStyle formula;
    formula.type = CellType::Number;
    // The # stands for the row of the cell being calculated, so one formula serves the whole
    // column: row 1 gives 2 * 10 + 3 = 23, row 2 gives 4 * 10 + 0 = 40.
    formula.formula = QStringLiteral("A# * 10 + B#");
    grid.setStyle({3, kAll, 3, kAll}, formula);
    // The sum over A1:B3 is 14, but B2 holds 0. The failed division leaves the cell empty; neither
    // an error text nor a number appears.
    grid.setFormula(4, 1, QStringLiteral("SUM(A1:B3) / B2"));
    grid.setFormula(4, 2, QStringLiteral("(A1 + 1) * -2"));
    grid.setFormula(4, 3, QStringLiteral("A1 +"));
    EXPECT_EQ(grid.cellValue(3, 1), Variant(23.0));
    EXPECT_EQ(grid.cellValue(3, 2), Variant(40.0));
    EXPECT_EQ(grid.cellValue(3, 3), Variant(5.0)) << "an empty cell counts 0";
    EXPECT_TRUE(grid.cellValue(4, 1).isEmpty()) << "division by zero";
    EXPECT_EQ(grid.cellValue(4, 2), Variant(-6.0));
    EXPECT_TRUE(grid.cellValue(4, 3).isEmpty()) << "a formula that does not parse";
    // With automatic calculation off, the new A1 changes nothing at first and column 3 keeps 23.
    // Only recalc brings 5 * 10 + 3 = 53.
    grid.setAutoCalc(false);
    grid.setText(1, 1, QStringLiteral("5"));
    EXPECT_EQ(grid.cellValue(3, 1), Variant(23.0));
    grid.recalc();
    EXPECT_EQ(grid.cellValue(3, 1), Variant(53.0));
}

TEST(SpreadFormulas, columnLettersRoundTrip)
{
    // Letters count without a zero, so the steps come where the length grows: Z is 26 and AA is
    // 27, ZZ is 26 * 26 + 26 = 702 and AAA is 703.
    for (const auto &[col, letters] : {std::pair{1, "A"}, {26, "Z"}, {27, "AA"}, {702, "ZZ"}, {703, "AAA"}}) {
        EXPECT_EQ(columnLetters(col), QLatin1String(letters));
        EXPECT_EQ(columnNumber(QLatin1String(letters)), col);
    }
}

TEST(SpreadSort, twoKeysSortStablyWithEmptyCellsLastInEitherDirection)
{
    GridFixture f(3, 6);
    SpreadGrid &grid = f.grid;
    grid.setCellType({2, kAll, 2, kAll}, CellType::Number);
    // Column 3 holds each row's original number, so after a sort it shows where every row went.
    grid.setBlockText(1, 1, QStringLiteral("b\t2\t1\r\na\t2\t2\r\nb\t1\t3\r\n\t9\t4\r\na\t2\t5\r\nb\t\t6"));
    grid.setText(0, 3, QStringLiteral("three"));
    grid.sortRows(1, 6, {{1, true}, {2, false}});
    // The two a rows tie on both keys and keep their order, 2 then 5. Among the b rows the second
    // key runs downward: 2, then 1, then the empty one, giving 1, 3, 6. Row 4 has no first key and
    // comes last although the first key runs upward.
    EXPECT_EQ(grid.clipText({3, 1, 3, 6}), QStringLiteral("2\r\n5\r\n1\r\n3\r\n6\r\n4\r\n"));
    EXPECT_EQ(grid.headerText(0, 4), QStringLiteral("three")) << "the row header moves with its row";
    // The model counts sections from 0, so section 3 is grid row 4, where the old row 3 now
    // stands.
    EXPECT_EQ(grid.view().verticalHeader()->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("three"))
        << "and the view shows it there";
    // A partial range leaves the rows outside it alone.
    grid.sortRows(1, 5, {{3, false}});
    // Rows 1 to 5 held 2, 5, 1, 3, 6 and are now in falling order; the 4 in row 6 stays, being
    // outside the range.
    EXPECT_EQ(grid.clipText({3, 1, 3, 6}), QStringLiteral("6\r\n5\r\n3\r\n2\r\n1\r\n4\r\n"));
}

TEST(SpreadSort, theUsersSortFromACaptionCanBeRefused)
{
    GridFixture f(1, 3);
    SpreadGrid &grid = f.grid;
    grid.setUserSort(true);
    grid.setBlockText(1, 1, QStringLiteral("b\rc\ra"));
    // The recorder hands this back through BeforeUserSort; with 2 the grid leaves the rows alone
    // and raises no AfterUserSort.
    f.events.sortHandling = 2;
    grid.captionClicked(1);
    EXPECT_EQ(grid.clipText(Block()), QStringLiteral("b\r\nc\r\na\r\n"));
    f.events.sortHandling = 0;
    grid.captionClicked(1);
    EXPECT_EQ(grid.clipText(Block()), QStringLiteral("a\r\nb\r\nc\r\n"));
    // A second click on the caption just sorted turns the direction round, which the log shows as
    // order 2. The refused click before did not count as a sort: the click after it still asked
    // for order 1.
    grid.captionClicked(1);
    EXPECT_EQ(grid.clipText(Block()), QStringLiteral("c\r\nb\r\na\r\n"));
    EXPECT_EQ(f.events.log.filter(QStringLiteral("Sort")),
              (QStringList{QStringLiteral("BeforeUserSort 1/1"), QStringLiteral("BeforeUserSort 1/1"),
                           QStringLiteral("AfterUserSort 1"), QStringLiteral("BeforeUserSort 1/2"),
                           QStringLiteral("AfterUserSort 1")}));
}

TEST(SpreadStructure, insertingAndDeletingMovesCellsCaptionsAndSpans)
{
    GridFixture f(3, 3);
    SpreadGrid &grid = f.grid;
    grid.setColumnHeader(2, QStringLiteral("B列"));
    grid.setBlockText(1, 1, QStringLiteral("a\tb\tc\r\nd\te\tf"));
    // A span gives its anchor column and row, then its width and height. Inserting one column and
    // one row before it moves the anchor from 2,2 to 3,3, and it then reaches to 4,4.
    grid.addSpan(2, 2, 2, 2);
    grid.insertCols(2, 1);
    EXPECT_EQ(grid.maxCols(), 4);
    EXPECT_EQ(grid.headerText(3, 0), QStringLiteral("B列"));
    EXPECT_EQ(grid.clipText({1, 1, 4, 1}), QStringLiteral("a\t\tb\tc\r\n"));
    grid.insertRows(1, 1);
    GridCells::Span span;
    EXPECT_TRUE(grid.isCovered(4, 4, span));
    // The anchor cell is the one that shows, so it does not count as covered; the other cells of
    // the span do.
    EXPECT_FALSE(grid.isCovered(3, 3, span));
    EXPECT_EQ(span.cols, 2);
    grid.deleteRows(3, 1);
    EXPECT_FALSE(grid.isCovered(4, 4, span)) << "a span whose anchor row went is gone";
    // Row 1 is the inserted empty row, row 2 the old first row with a gap where the new column
    // went in.
    EXPECT_EQ(grid.clipText({1, 1, 4, 2}), QStringLiteral("\t\t\t\r\na\t\tb\tc\r\n"));
}

// Hidden rows (a report's templates, rows left out) take no number: the shown rows read 1, 2,
// 3 ... as the rows around them are hidden, shown, inserted, deleted and sorted.
TEST(SpreadStructure, rowHeadersNumberOnlyTheShownRows)
{
    GridFixture f(1, 6);
    SpreadGrid &grid = f.grid;
    grid.setBlockText(1, 1, QStringLiteral("b\rx\ry\rc\ra\rd"));
    grid.setHeaderText(0, 6, QStringLiteral("末"));
    // Builds one string of text=number pairs for the rows that are not hidden. The numbers are
    // asked of the view's model, so this checks what the user sees beside each row.
    const auto shownNumbers = [&] {
        QStringList numbers;
        for (int row = 1; row <= grid.maxRows(); ++row) {
            if (!grid.rowHidden(row))
                numbers << grid.text(1, row) + u'=' + grid.view().model()->headerData(row - 1, Qt::Vertical).toString();
        }
        return numbers.join(u' ');
    };
    grid.setRowHidden(2, true);
    grid.setRowHidden(3, true);
    // The steps run one after another on the same grid, each starting from what the last one left.
    // Hiding moves with the row: after the sort x and y stand behind c, still hidden, and appear
    // there as 3 and 4 once all rows are shown. The written header of the last row replaces its
    // number, and a reset drops both headers and hiding.
    const struct {
        std::function<void()> step;
        const char *shown;
    } steps[] = {
        {[] {}, "b=1 c=2 a=3 d=末"},
        {[&] { grid.sortRows(1, 5, {{1, true}}); }, "a=1 b=2 c=3 d=末"},
        {[&] { grid.insertRows(1, 1); }, "=1 a=2 b=3 c=4 d=末"},
        {[&] { grid.deleteRows(1, 2); }, "b=1 c=2 d=末"},
        {[&] { grid.setRowHidden(kAll, false); }, "b=1 c=2 x=3 y=4 d=末"},
        {[&] { grid.setRowHidden(1, true); }, "c=1 x=2 y=3 d=末"},
        {[&] { grid.resetRows(2); }, "=1 =2"},
    };
    for (const auto &step : steps) {
        step.step();
        EXPECT_EQ(shownNumbers(), QString::fromUtf8(step.shown));
    }
}

TEST(SpreadStructure, aRowWrittenAtOnceStopsAtTheLastColumn)
{
    GridFixture f(3, 2);
    // Four values for three columns: the Empty one leaves a blank field and the fourth is dropped
    // without adding a column.
    const Variant values[] = {Variant(1), Variant("x"), Variant(), Variant("beyond")};
    f.grid.setRowValues(1, 2, values);
    EXPECT_EQ(f.grid.clipText({1, 2, 3, 2}), QStringLiteral("1\tx\t\r\n"));
    EXPECT_EQ(f.grid.maxCols(), 3);
    f.grid.setRowValues(1, 3, values);  // no such row: nothing happens
    EXPECT_EQ(f.grid.maxRows(), 2);
}

namespace {

// Rows 1 to 4 of three columns "a" to "l", cell 2,2 bold; the bold look, for more of it.
CellStyle fillFourRowsBoldAtTheMiddle(SpreadGrid &grid)
{
    grid.setBlockText(1, 1, QStringLiteral("a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\nj\tk\tl"));
    CellStyle bold;
    bold.bold = true;
    grid.setStyle({2, 2, 2, 2}, bold);
    return bold;
}

}  // namespace

// Resetting leaves the rows from the first reset on as dropping them and adding new ones would,
// whether the count stays, shrinks or grows; the rows above keep everything.
TEST(SpreadStructure, resetRowsLeavesNothingOfTheOldRows)
{
    struct Case {
        int count, first;
    };
    // Keeps, shrinks and grows the count, each with the reset starting at row 1 and at row 3. With
    // two rows from 3 there is nothing left to reset: rows 3 and 4 simply go, and the checks of
    // the rows kept do the work.
    for (const Case &reset : {Case{4, 1}, Case{2, 1}, Case{6, 1}, Case{4, 3}, Case{2, 3}, Case{6, 3}}) {
        SCOPED_TRACE(QStringLiteral("%1 rows from %2").arg(reset.count).arg(reset.first).toStdString());
        GridFixture f(3, 4);
        SpreadGrid &grid = f.grid;
        const CellStyle bold = fillFourRowsBoldAtTheMiddle(grid);
        grid.setStyle({kAll, 3, kAll, 3}, bold);
        grid.setRowHeight(1, 30);
        grid.setRowHeight(4, 30);
        grid.setRowHidden(2, true);
        grid.setRowHidden(3, true);
        grid.setHeaderText(0, 4, QStringLiteral("四"));
        grid.addSpan(1, 1, 2, 2);
        grid.addSpan(1, 3, 2, 1);
        // Lies over the caption row, which a reset of rows must not touch; it is the one span left
        // when the reset starts at row 1.
        grid.addSpan(1, kHeader, 2, 1);
        grid.resetRows(reset.count, reset.first);
        EXPECT_EQ(grid.maxRows(), reset.count);
        EXPECT_EQ(grid.view().model()->rowCount(), reset.count);
        // Heights and hiding are checked in the view's header as well as in the grid, since a view
        // that kept an old size or a hidden section would draw the new rows wrongly.
        QHeaderView &rows = *grid.view().verticalHeader();
        // Row 2, kept hidden, takes no number.
        const int hiddenAbove = reset.first > 2 ? 1 : 0;
        // For six rows from 3, row 2 is still hidden above them, so row 3 must show 2 and row 6
        // must show 5. With the reset starting at 1 nothing is hidden and each row shows its own
        // number.
        for (int row = reset.first; row <= reset.count; ++row) {
            for (int col = 1; col <= 3; ++col) {
                EXPECT_TRUE(grid.cellValue(col, row).isEmpty()) << col << "," << row;
                EXPECT_FALSE(*grid.style(col, row).bold) << col << "," << row;
            }
            EXPECT_EQ(grid.rowHeight(row), grid.model().defaultRowHeight()) << row;
            EXPECT_FALSE(grid.rowHidden(row)) << row;
            EXPECT_EQ(grid.headerText(0, row), QString::number(row - hiddenAbove));
            EXPECT_EQ(rows.sectionSize(row - 1), rows.defaultSectionSize()) << row;
            EXPECT_FALSE(grid.view().isRowHidden(row - 1)) << row;
        }
        GridCells::Span span;
        EXPECT_FALSE(grid.isCovered(2, 3, span)) << "a span over the old rows goes with them";
        if (reset.first == 1) {
            EXPECT_FALSE(grid.isCovered(2, 2, span));
            EXPECT_EQ(grid.model().spans().size(), 1u) << "a span over captions stays";
        } else {
            EXPECT_EQ(grid.text(2, 2), QStringLiteral("e"));
            EXPECT_TRUE(*grid.style(2, 2).bold);
            EXPECT_TRUE(grid.rowHidden(2));
            EXPECT_TRUE(grid.view().isRowHidden(1));
            EXPECT_EQ(grid.rowHeight(1), 30);
            EXPECT_TRUE(grid.isCovered(2, 2, span)) << "a span over the rows kept stays";
            // The span over rows 1 and 2 and the one over the captions; the third began at row 3
            // and is gone.
            EXPECT_EQ(grid.model().spans().size(), 2u);
        }
    }
}

// A reset whose caller writes a block of the rows next: written over, the block shows only what
// was written and no look of old, and every cell outside it is empty.
TEST(SpreadStructure, rowsResetForAWrittenBlockKeepNothingOutsideIt)
{
    GridFixture f(3, 4);
    SpreadGrid &grid = f.grid;
    fillFourRowsBoldAtTheMiddle(grid);
    // The last argument names the block that is written next, columns 1 and 2 of rows 1 to 3. The
    // caller has to fill all of it, as the loop below does. The bold cell 2,2 lies inside it, so
    // its look must go even though its value is written over.
    grid.resetRows(4, 1, Block{1, 1, 2, 3});
    for (int row = 1; row <= 3; ++row) {
        const core::Variant values[] = {QStringLiteral("新%1").arg(row), QStringLiteral("値%1").arg(row)};
        grid.setRowValues(1, row, values);
    }
    // Goes over the whole grid: column 3 and row 4 lie outside the block and must be empty,
    // although they held letters before.
    for (int row = 1; row <= 4; ++row) {
        for (int col = 1; col <= 3; ++col) {
            const QString expected = row <= 3 && col == 1   ? QStringLiteral("新%1").arg(row)
                                     : row <= 3 && col == 2 ? QStringLiteral("値%1").arg(row)
                                                            : QString();
            EXPECT_EQ(grid.text(col, row), expected) << col << "," << row;
            EXPECT_FALSE(*grid.style(col, row).bold) << col << "," << row;
        }
    }
}

// A current cell in the rows reset moves to the row above them, as it would with the rows
// removed; one above stays, and the selection keeps only its cells above.
TEST(SpreadStructure, resetRowsMovesTheCurrentCellOutOfTheRowsReset)
{
    struct Case {
        int currentRow, after;
    };
    for (const Case &move : {Case{4, 2}, Case{3, 2}, Case{1, 1}}) {
        SCOPED_TRACE(move.currentRow);
        GridFixture f(3, 5);
        SpreadGrid &grid = f.grid;
        grid.setActiveCell(2, move.currentRow);
        // Model indexes count from 0: this selects grid rows 2 to 5 in all three columns, so it
        // reaches across the border of the reset at row 3.
        grid.view().selectionModel()->select(
            QItemSelection(grid.model().index(1, 0), grid.model().index(4, 2)), QItemSelectionModel::Select);
        grid.resetRows(5, 3);
        EXPECT_EQ(grid.activeRow(), move.after);
        EXPECT_EQ(grid.activeCol(), 2);
        const QItemSelectionModel &selection = *grid.view().selectionModel();
        // Index 1 is grid row 2, just above the reset, and stays selected; index 2 is grid row 3,
        // the first one reset.
        EXPECT_TRUE(selection.isSelected(grid.model().index(1, 0)));
        EXPECT_FALSE(selection.isSelected(grid.model().index(2, 0)));
        EXPECT_FALSE(selection.isSelected(grid.model().index(4, 2)));
    }
}

// Rows let go by shrinking come back empty when the grid grows, whatever they held, also after
// the columns changed in between; the rows kept keep everything.
TEST(SpreadStructure, rowsGrownAfterAShrinkAreEmptyAndTheKeptOnesWhole)
{
    GridFixture f(3, 6);
    SpreadGrid &grid = f.grid;
    for (int row = 1; row <= 6; ++row)
        grid.setBlockText(1, row, QStringLiteral("a%1\tb%1\tc%1").arg(row));
    CellStyle bold;
    bold.bold = true;
    grid.setStyle({kAll, 2, kAll, 5}, bold);
    for (int row = 2; row <= 5; ++row) {
        grid.setRowHeight(row, 30);
        grid.setHeaderText(0, row, QStringLiteral("見出し"));
    }
    grid.setRowHidden(5, true);
    // Each pass begins with the rows the previous one dirtied. The columns stay at three, grow to
    // five, then drop to two while rows 3 and up are gone.
    for (const int cols : {3, 5, 2}) {
        SCOPED_TRACE(cols);
        grid.setMaxRows(2);
        // The column count changes between the shrink and the growth on purpose: the rows that
        // come back must have the new width and none of the old cells.
        grid.setMaxCols(cols);
        grid.setMaxRows(7);
        EXPECT_EQ(grid.view().model()->rowCount(), 7);
        EXPECT_EQ(grid.text(1, 2), QStringLiteral("a2"));
        EXPECT_TRUE(*grid.style(1, 2).bold);
        EXPECT_EQ(grid.headerText(0, 2), QStringLiteral("見出し"));
        for (int row = 3; row <= 7; ++row) {
            for (int col = 1; col <= cols; ++col) {
                EXPECT_TRUE(grid.cellValue(col, row).isEmpty()) << col << "," << row;
                EXPECT_FALSE(*grid.style(col, row).bold) << col << "," << row;
            }
            EXPECT_EQ(grid.rowHeight(row), grid.model().defaultRowHeight()) << row;
            EXPECT_FALSE(grid.rowHidden(row)) << row;
            EXPECT_EQ(grid.headerText(0, row), QString::number(row));
        }
        // The last cell of the last new row must be a real, writable cell at the present column
        // count.
        grid.setText(cols, 7, QStringLiteral("last"));
        EXPECT_EQ(grid.text(cols, 7), QStringLiteral("last"));
        // Back to three columns, then rows 3 to 5 get text and a bold look and row 5 is hidden, so
        // the next shrink again has something to let go of.
        grid.setMaxCols(3);
        grid.setBlockText(1, 3, QStringLiteral("x\ty\tz\r\nx\ty\tz\r\nx\ty\tz"));
        grid.setStyle({kAll, 3, kAll, 5}, bold);
        grid.setRowHidden(5, true);
    }
}

// A grid of many rows keeps each row's cells apart through deletes and inserts in the middle,
// column changes and a copy: no row sees another's cells, and a row inserted where others went
// starts empty.
TEST(SpreadStructure, manyRowsKeepTheirOwnCellsThroughDeletesInsertsColumnsAndCopies)
{
    GridFixture f(3, 300);
    SpreadGrid &grid = f.grid;
    const auto rowText = [](int n) { return QStringLiteral("a%1\tb%1\tc%1").arg(n); };
    for (int row = 1; row <= 300; ++row)
        grid.setBlockText(1, row, rowText(row));
    // 300 rows less 100 leaves 200, and 150 new ones make 350. What was row 110 moves to 10 and
    // then to 160; what was row 300 moves to 200 and then to 350.
    grid.deleteRows(10, 100);  // row 10 now holds what row 110 held
    grid.insertRows(5, 150);   // rows 5 to 154 new
    EXPECT_EQ(grid.maxRows(), 350);
    EXPECT_EQ(grid.clipText({1, 4, 3, 4}), rowText(4) + QStringLiteral("\r\n"));
    // The first row inserted, one in the middle and the last one: none may show text from a row
    // deleted or moved.
    for (const int row : {5, 80, 154})
        EXPECT_EQ(grid.clipText({1, row, 3, row}), QStringLiteral("\t\t\r\n")) << row;
    EXPECT_EQ(grid.clipText({1, 160, 3, 160}), rowText(110) + QStringLiteral("\r\n"));
    EXPECT_EQ(grid.clipText({1, 350, 3, 350}), rowText(300) + QStringLiteral("\r\n"));

    // Takes out the b column, then puts two empty columns in front, so a and c end up in columns 3
    // and 4.
    grid.deleteCols(2, 1);
    grid.insertCols(1, 2);
    EXPECT_EQ(grid.maxCols(), 4);
    EXPECT_EQ(grid.clipText({1, 350, 4, 350}), QStringLiteral("\t\ta300\tc300\r\n"));

    GridFixture copy(1, 1);
    copy.grid.copyFrom(grid);
    // Written to the source after the copy was taken. The copy must still give a300, so the two
    // grids may not share their cells.
    grid.setText(3, 350, QStringLiteral("changed"));
    EXPECT_EQ(copy.grid.clipText({1, 350, 4, 350}), QStringLiteral("\t\ta300\tc300\r\n"));
    EXPECT_EQ(copy.grid.maxRows(), 350);

    // Down to no rows at all and up again: the two new rows are empty, and the copy still has its
    // first row.
    grid.setMaxRows(0);
    grid.setMaxRows(2);
    EXPECT_EQ(grid.clipText({1, 1, 4, 2}), QStringLiteral("\t\t\t\r\n\t\t\t\r\n"));
    EXPECT_EQ(copy.grid.text(3, 1), QStringLiteral("a1"));
}

TEST(SpreadStructure, aColumnsLookClearsACellsOwnEvenAfterTheRowsWereReset)
{
    GridFixture f(3, 3);
    SpreadGrid &grid = f.grid;
    // The reset comes first on purpose: a look set on a single cell of a freshly reset row must
    // still be found and cleared by the column's look.
    grid.resetRows(3);
    CellStyle bold;
    bold.bold = true;
    grid.setStyle({2, 2, 2, 2}, bold);
    CellStyle plain;
    // Set to false rather than left unset: false is a setting that the column passes on, so it can
    // take the place of the cell's own bold.
    plain.bold = false;
    grid.setStyle({2, kAll, 2, kAll}, plain);
    EXPECT_FALSE(*grid.style(2, 2).bold);
}

TEST(SpreadStructure, resetRowsDropsTheCurrentCellAndKeepsAnOpenEditorsTextOutOfTheNewRows)
{
    GridFixture f(3, 3);
    SpreadGrid &grid = f.grid;
    QLineEdit *editor = f.edit(2, 2);
    ASSERT_NE(editor, nullptr);
    // Puts text into the open editor without committing it; the reset has to close the editor
    // without writing this into the new cell 2,2.
    editor->setText(QStringLiteral("typed"));
    grid.resetRows(3);
    // The reset starts at row 1, so there is no row above for the current cell to move to, and 0
    // means none.
    EXPECT_EQ(grid.activeRow(), 0);
    EXPECT_TRUE(grid.cellValue(2, 2).isEmpty());
    EXPECT_FALSE(grid.view().isEditing());
}

TEST(SpreadStructure, redrawNestsAndComesBackOn)
{
    GridFixture f;
    SpreadGrid &grid = f.grid;
    {
        // Painting is off for as long as a scope object lives. The inner one ends first, and
        // painting comes back only when the outer one has ended too.
        RedrawOff outer(grid);
        {
            RedrawOff inner(grid);
        }
        EXPECT_FALSE(grid.redraw()) << "the inner scope does not turn painting on under the outer one";
    }
    EXPECT_TRUE(grid.redraw());
}

TEST(SpreadStructure, designCopyTakesContentAndLook)
{
    GridFixture f(4, 4);
    SpreadGrid &grid = f.grid;
    grid.setText(1, 1, QStringLiteral("x"));
    grid.setBackColor(1, 1, 0x0000FF);
    grid.setLocked({2, 1, 2, 1}, true);
    // The block of two cells lands with its top left corner at 3,3, so the lock of 2,1 arrives at
    // 4,3. The cell 4,4 lies below the copy and stays as it was.
    grid.copyDesign({1, 1, 2, 1}, 3, 3);
    EXPECT_EQ(grid.text(3, 3), QStringLiteral("x"));
    EXPECT_EQ(grid.backColor(3, 3), 0x0000FFu);
    EXPECT_TRUE(grid.locked(4, 3));
    EXPECT_FALSE(grid.locked(4, 4));
}

// Looks set on columns, rows and cells, copied onto cells with looks of their own, over an
// overlapping block and past the grid's edge: the same as each cell's look and value set in turn.
TEST(SpreadStructure, designCopyIsTheCellByCellCopy)
{
    // Sets looks at each level in a fixed order: a column, a row, single cells, a block. It runs
    // on both grids, so any later difference comes from the way of copying.
    const auto dress = [](SpreadGrid &grid) {
        CellStyle bold, caption, red;
        bold.bold = true;
        caption.caption = QStringLiteral("c");
        red.back = 0x0000FF;
        grid.setStyle({2, kAll, 2, kAll}, red);
        grid.setStyle({kAll, 1, kAll, 1}, bold);
        grid.setStyle({3, 2, 3, 2}, caption);
        grid.setStyle({2, 3, 4, 4}, red);
        grid.setLocked({1, 2, 1, 2}, true);
        for (int row = 1; row <= 5; ++row) {
            for (int col = 1; col <= 5; ++col)
                grid.setText(col, row, QString::number(col * 10 + row));
        }
    };
    GridFixture copied(5, 5), byCell(5, 5);
    dress(copied.grid);
    dress(byCell.grid);
    // The first block overlaps its target from the upper left, the third from the lower right, and
    // the second runs one row past the edge. The copies build on each other, since both grids
    // carry on from the last one.
    for (const auto &[block, col, row] : {std::tuple{Block{1, 1, 3, 2}, 2, 2}, std::tuple{Block{1, 1, 2, 3}, 4, 4},
                                          std::tuple{Block{2, 2, 4, 3}, 1, 1}}) {
        copied.grid.copyDesign(block, col, row);
        // All looks and values are read before any is written. In the first copy 1,1 goes to 2,2
        // and 2,2 goes to 3,3; writing at once would replace 2,2 before it was read, and 3,3 would
        // get the content of 1,1.
        std::vector<std::tuple<int, int, CellStyle, core::Variant>> cells;
        for (int r = block.row1; r <= block.row2; ++r) {
            for (int c = block.col1; c <= block.col2; ++c)
                cells.emplace_back(col + c - block.col1, row + r - block.row1, byCell.grid.style(c, r),
                                   byCell.grid.cellValue(c, r));
        }
        for (const auto &[toCol, toRow, look, value] : cells) {
            // The second block reaches row 6 in a grid of five rows; that part is left out here,
            // as copyDesign is expected to leave it out.
            if (toCol <= 5 && toRow <= 5) {
                // The look goes first, because a value written to a cell is converted to the type
                // the cell has at that moment.
                byCell.grid.setStyle({toCol, toRow, toCol, toRow}, look);
                byCell.grid.setValue(toCol, toRow, value);
            }
        }
        for (int r = 1; r <= 5; ++r) {
            for (int c = 1; c <= 5; ++c) {
                EXPECT_TRUE(copied.grid.style(c, r) == byCell.grid.style(c, r)) << c << ", " << r;
                EXPECT_EQ(copied.grid.cellValue(c, r), byCell.grid.cellValue(c, r)) << c << ", " << r;
            }
        }
    }
}
