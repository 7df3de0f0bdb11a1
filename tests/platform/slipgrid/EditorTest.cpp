// The in-place editor of each cell kind: what can be typed and what value the edit stores.
#include "SlipFixtures.h"

#include "platform/slipgrid/CellEditor.h"

#include "core/DateTime.h"

#include "tests/support/FakeUiHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <optional>

namespace slipgridtest {
namespace {

using core::Variant;
using namespace platform::slipgrid;

// One cell of the given kind and presets, with dEnd, in one row.
QByteArray oneCell(int kind, const QString &presets)
{
    // The presets text goes into the XML as it stands, so callers pass whole attributes with their
    // quotes, such as attr0="3". Cell dEnd starts at x 200, where f ends, and gives Tab or Enter a
    // cell to move on to.
    return layoutText(u"record"_s, u"<cells><cell name=\"f\" kind=\""_s + QString::number(kind) + u"\" x=\"0\" y=\"0\" w=\"200\" h=\"22\" "_s +
                                       presets + u"/><cell name=\"dEnd\" x=\"200\" y=\"0\" w=\"10\" h=\"10\"/></cells>"_s);
}

// Types the text into cell f and commits it with Tab; gives the stored value.
Variant typed(int kind, const QString &presets, const QString &text)
{
    // A new grid for each call, so no value, edit or setting is carried from one case to the next;
    // its single row is row 0.
    GridHost host(oneCell(kind, presets), 1);
    host.grid->setActiveCell(u"f"_s);
    typeText(host.grid, text);
    // The value is stored when the edit ends, so the key that leaves the cell must come before the
    // value is read.
    QTest::keyClick(host.grid, Qt::Key_Tab);
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this function
    // has to return a Variant.
    EXPECT_FALSE(host.grid->Editing());
    return host.grid->CellValue(u"f"_s, 0);
}

// Both the number and its type count: "1,234" in an integer cell has to come back as a 32-bit
// integer 1234 with the comma gone, while a time stays the very text that was typed.
TEST(Editors, EachKindStoresItsValueType)
{
    // An expected Variant() means nothing was stored, since the row starts with no value in f. It
    // is not the same as the "" an emptied edit leaves.
    struct Case {
        const char *what;
        int kind;
        QString presets;
        QString text;
        Variant value;
    };
    // What attr0 means depends on the kind: a digit count for an integer, a format for the real,
    // date, time and formatted cells. With attr0="3" the keys 1, 2, 3 are taken and 4 is refused,
    // and the result is no value at all, not 123. In the same way "4a2" must not end up as 42.
    const std::vector<Case> cases = {
        {"text", KindText, {}, u"山田 太郎"_s, Variant(u"山田 太郎"_s)},
        {"integer", KindInteger, {}, u"1,234"_s, Variant(std::int32_t(1234))},
        {"negative integer", KindInteger, {}, u"-12"_s, Variant(std::int32_t(-12))},
        // A key an integer cell refuses refuses the whole typing: no other number is left.
        {"integer typed past its character limit", KindInteger, u"attr0=\"3\""_s, u"12345"_s, Variant()},
        {"a letter typed into an integer", KindInteger, {}, u"4a2"_s, Variant()},
        {"real", KindReal, u"attr0=\"#,##0.00\""_s, u"1,234.5"_s, Variant(1234.5)},
        {"real with a currency mark", KindReal, u"attr2=\"true\""_s, u"¥300"_s, Variant(300.0)},
        {"date", KindDate, u"attr0=\"yyyy/mm/dd\""_s, u"2024/5/31"_s, Variant::date(*core::DateSerial(2024, 5, 31))},
        {"time kept as text", KindTime, u"attr0=\"hh:mm\""_s, u"09:30"_s, Variant(u"09:30"_s)},
        {"formatted text", KindFormatted, u"attr0=\"yyyy/mm\""_s, u"2024/05"_s, Variant(u"2024/05"_s)},
        {"an empty edit of any kind", KindInteger, {}, u" "_s, Variant(u""_s)},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each failing kind by its
    // name.
    for (const Case &c : cases)
        EXPECT_EQ(typed(c.kind, c.presets, c.text), c.value) << c.what;
}

TEST(Editors, AnEditThatIsNoValueOfItsKindIsDroppedAndTheValueStays)
{
    // The date text used here has month 13, so it cannot be turned into a value when Tab ends the
    // edit. The cell must then show the date it had before, neither Empty nor the raw text.
    GridHost host(oneCell(KindDate, u"attr0=\"yyyy/mm/dd\""_s), 1);
    host.grid->setCellValue(u"f"_s, 0, Variant::date(45000));
    host.grid->setActiveCell(u"f"_s);
    // The log is attached after the value and the active cell are set, so it records the edit
    // alone and not the preparation.
    EventLog log(host.grid);
    QTest::keyClicks(host.grid, u"2024/13/45"_s);
    QTest::keyClick(host.grid, Qt::Key_Tab);
    EXPECT_EQ(host.grid->CellValue(u"f"_s, 0), Variant::date(45000));
    // Since nothing was stored, nothing changed, and a Change event here would tell listeners of a
    // value that does not exist.
    EXPECT_TRUE(log.only({u"Change"_s}).isEmpty());
}

// Unlike a number cell, a text cell drops only the characters outside its class and keeps the rest
// of the typing: class 9 turns "03-12a34" into "03-1234".
TEST(Editors, TextCellsKeepToTheirCharacterClass)
{
    struct Case {
        QString charClass;
        QString typed;
        QString kept;
    };
    // Classes A and a convert letters instead of refusing them, so "abc" is kept as "ABC" under A.
    // Class k keeps katakana of both widths and drops the kanji and the Latin letter, and class 9
    // lets the hyphen through with the digits.
    const std::vector<Case> cases = {
        {QString(), u"漢字abc１"_s, u"漢字abc１"_s},
        {u"Z"_s, u"ｱ漢"_s, u"ｱ漢"_s},
        {u"9"_s, u"03-12a34"_s, u"03-1234"_s},
        {u"Aa9"_s, u"AB-12漢"_s, u"AB-12"_s},
        {u"Aa"_s, u"Ab1c"_s, u"Abc"_s},
        {u"A"_s, u"abc"_s, u"ABC"_s},
        {u"a"_s, u"ABC"_s, u"abc"_s},
        {u"k"_s, u"ヤマダｱ漢a"_s, u"ヤマダｱ"_s},
    };
    for (const Case &c : cases) {
        // For a text cell the class is given in attr0, and typed() sends the characters one after
        // another through a fresh editor.
        const Variant value = typed(KindText, u"attr0=\""_s + c.charClass + u"\""_s, c.typed);
        EXPECT_EQ(value, Variant(c.kept)) << c.charClass.toStdString();
    }
}

// A text cell's limit counts characters, as its column's size does: full width and half width
// alike count one, so a limit of six holds six kanji or six ｶﾅ, and a key past it is refused.
TEST(Editors, TheTextLimitCountsCharactersOfEitherWidth)
{
    // Each text is seven characters long and loses its last one. In the half-width kana the voiced
    // sound mark is a character of its own and takes one of the six places. The first element
    // spells out std::pair so that the braced ones after it take the same type.
    for (const auto &[text, kept] : {std::pair{u"山田太郎一二三"_s, u"山田太郎一二"_s}, {u"ﾔﾏﾀﾞﾀﾛｳ"_s, u"ﾔﾏﾀﾞﾀﾛ"_s}, {u"ab山田cde"_s, u"ab山田cd"_s}}) {
        // The limit of a text cell is attr2, whereas an integer cell has its digit count in attr0.
        const Variant value = typed(KindText, u"attr2=\"6\""_s, text);
        EXPECT_EQ(value, Variant(kept)) << text.toStdString();
    }
}

TEST(Editors, AMultiLineCellTakesLineBreaksWithCtrlEnter)
{
    GridHost host(oneCell(KindText, u"attr3=\"true\""_s), 1);
    // Enter is made the next-cell key on purpose: the test has to show that Ctrl+Enter still
    // breaks the line when plain Enter is taken for moving on.
    host.grid->keyMap().setNextCellKey(u"{ENTER}"_s);
    host.grid->setActiveCell(u"f"_s);
    typeText(host.grid, u"一行目"_s);
    // The first typed character has already opened the editor, and attr3="true" makes it a
    // QPlainTextEdit. Without that editor the keys below would prove nothing, so the test stops
    // here.
    ASSERT_NE(host.grid->findChild<QPlainTextEdit *>(), nullptr);
    QTest::keyClick(host.grid, Qt::Key_Return, Qt::ControlModifier);
    typeText(host.grid, u"二行目"_s);
    QTest::keyClick(host.grid, Qt::Key_Return);  // Enter still moves on
    EXPECT_EQ(host.grid->CellValue(u"f"_s, 0), Variant(u"一行目\n二行目"_s));
    // Moving on is also what ends the edit and stores both lines.
    EXPECT_EQ(host.grid->ActiveCell(), u"dEnd"_s);
}

// A paste of several lines or TAB-separated pieces into a one-line cell stores them as one line,
// each break or TAB a blank; a memo cell keeps them.
TEST(Editors, AOneLineCellTakesAPastesBreaksAndTabsAsBlanks)
{
    // The text mixes a TAB, a CR LF and a bare LF. CR LF counts as one break, so it becomes one
    // blank in a one-line cell and a single \n in a memo.
    const QString pasted = u"甲商事\t営業部\r\n部長\n山田"_s;
    const struct {
        const char *what;
        QString presets;
        QString stored;
    } cases[] = {
        {"one line", {}, u"甲商事 営業部 部長 山田"_s},
        {"one line with a limit", u"attr2=\"16\""_s, u"甲商事 営業部 部長 山田"_s},
        {"memo", u"attr3=\"true\""_s, u"甲商事\t営業部\n部長\n山田"_s},
    };
    // The line comes to 13 characters once its breaks are blanks, which is within the limit of 16,
    // so the limited cell stores the same text as the one without a limit.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        GridHost host(oneCell(KindText, c.presets), 1);
        host.grid->setActiveCell(u"f"_s);
        // F2 opens the editor without typing anything, so the paste supplies the whole text.
        QTest::keyClick(host.grid, Qt::Key_F2);
        QGuiApplication::clipboard()->setText(pasted);
        // The preset decides which editor class exists, a QLineEdit for one line or a
        // QPlainTextEdit for a memo, so both are looked for.
        if (auto *line = host.grid->findChild<QLineEdit *>())
            line->paste();
        else if (auto *memo = host.grid->findChild<QPlainTextEdit *>())
            memo->paste();
        else
            FAIL() << "no editor";
        // Ending the edit from code stores its text just as leaving the cell by key does.
        host.grid->setEditing(false);
        EXPECT_EQ(host.grid->CellValue(u"f"_s, 0), Variant(c.stored));
    }
}

// Every way text enters a cell (an input method's commit, a paste into the editor, the program's
// text) takes the same text by the cell's entry rule; a refusal is said once and leaves the value
// the cell held, never an emptied cell.
TEST(Editors, EveryWayIntoACellFollowsItsEntryRule)
{
    // The fake host collects the messages shown to the user in ui.panel, with the text as the
    // first part of each entry. It outlives the loops, so the panel has to be emptied for each
    // case.
    testing_support::FakeUiHost ui;
    using Path = std::function<void(SlipGrid &, const QString &)>;
    // Each path takes the grid and the raw text and leaves no edit open, so the loop below can
    // check the stored value the same way for each of them.
    const std::pair<const char *, Path> paths[] = {
        {"an input method's commit", [](SlipGrid &grid, const QString &text) {
             // The commit event goes to the grid itself while no editor is open, as it does when
             // an input method finishes a word over a cell that is only active.
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QCoreApplication::sendEvent(&grid, &commit);
             grid.setEditing(false);
         }},
        {"a paste into the editor", [](SlipGrid &grid, const QString &text) {
             QTest::keyClick(&grid, Qt::Key_F2);
             QGuiApplication::clipboard()->setText(text);
             if (auto *line = grid.findChild<QLineEdit *>()) {
                 // F2 brings the old value into the editor, so it is selected first. Without that
                 // the paste would be added to 旧, and a six-character text would pass the limit.
                 line->selectAll();
                 line->paste();
             } else if (auto *memo = grid.findChild<QPlainTextEdit *>()) {
                 memo->selectAll();
                 memo->paste();
             } else {
                 // FAIL returns from this lambda only; the checks in the loop still run
                 // afterwards.
                 FAIL() << "no editor";
             }
             grid.setEditing(false);
         }},
        {"the program's text", [](SlipGrid &grid, const QString &text) {
             const int cell = grid.Cells().indexOf(u"f"_s);
             // enteredValue applies the entry rule and gives nullopt for a refusal. The set is
             // then skipped, which is how the old value stays in the cell on this path.
             if (const std::optional<Variant> value = grid.enteredValue(cell, Variant(text)))
                 grid.setCellValue(cell, 0, *value);
         }},
    };
    // The messages carry the cell's own limits: 6 is the attr2 of the text cases, and the integer
    // case with attr0="3" names -999 to 999.
    const QString tooLong = u"入力できるのは6文字までです 長すぎる入力は入りません"_s;
    const QString unreadable = u"数値(-9,999～9,999)以外は入りません"_s;
    const QString dateUnreadable = u"日付として読めない入力は入りません"_s;
    const QString broken = u"壊れた文字(対のないｻﾛｹﾞｰﾄ)を含む入力は入りません"_s;
    // The two halves of one UTF-16 surrogate pair. Either one alone is broken text and is refused,
    // while both in order make a single valid character.
    const QChar kHigh(char16_t(0xD83D)), kLow(char16_t(0xDE00));
    const struct {
        const char *what;
        int kind;
        QString presets;
        // The old value differs from the text entered in each case, so a kept value cannot be
        // mistaken for a stored one.
        Variant old;
        QString text;
        std::optional<Variant> stored;  // nullopt: refused
        QString said;
    } cases[] = {
        {"full width to the limit", KindText, u"attr2=\"6\""_s, Variant(u"旧"_s), u"山田太郎一二"_s, Variant(u"山田太郎一二"_s), {}},
        {"half width to the limit", KindText, u"attr2=\"6\""_s, Variant(u"旧"_s), u"yamada"_s, Variant(u"yamada"_s), {}},
        {"full width past it", KindText, u"attr2=\"6\""_s, Variant(u"旧"_s), u"山田太郎一二三"_s, std::nullopt, tooLong},
        {"half width past it", KindText, u"attr2=\"6\""_s, Variant(u"旧"_s), u"yamadat"_s, std::nullopt, tooLong},
        {"breaks in one line", KindText, u"attr2=\"6\""_s, Variant(u"旧"_s), u"a\tb\r\nc"_s, Variant(u"a b c"_s), {}},
        {"breaks in a memo", KindText, u"attr2=\"1000\" attr3=\"true\""_s, Variant(u"旧"_s), u"a\tb\nc"_s,
         Variant(u"a\tb\nc"_s), {}},
        {"a memo past its limit", KindText, u"attr2=\"6\" attr3=\"true\""_s, Variant(u"旧"_s), u"1234\n567"_s,
         std::nullopt, tooLong},
        {"a number", KindReal, u"attr0=\"#,##0\""_s, Variant(5.0), u"1,234"_s, Variant(1234.0), {}},
        {"letters after digits", KindReal, u"attr0=\"#,##0\""_s, Variant(5.0), u"12abc"_s, std::nullopt, unreadable},
        {"past the range", KindReal, u"attr0=\"#,##0\""_s, Variant(5.0), u"99999999999999999999"_s, std::nullopt, unreadable},
        {"an exponent", KindReal, u"attr0=\"#,##0\""_s, Variant(5.0), u"1e400"_s, std::nullopt, unreadable},
        {"a fraction in an integer", KindInteger, u"attr0=\"3\""_s, Variant(std::int32_t(5)), u"1.5"_s, std::nullopt,
         u"整数(-999～999)以外は入りません"_s},
        {"full-width digits", KindReal, u"attr0=\"#,##0\""_s, Variant(5.0), u"－１，２３４"_s, Variant(-1234.0), {}},
        {"a day that does not exist", KindDate, u"attr0=\"yyyy/mm/dd\""_s, Variant::date(45000), u"2024/02/30"_s,
         std::nullopt, dateUnreadable},
        {"a month that does not exist", KindDate, u"attr0=\"yyyy/mm/dd\""_s, Variant::date(45000), u"2024/13/01"_s,
         std::nullopt, dateUnreadable},
        {"a full-width date", KindDate, u"attr0=\"yyyy/mm/dd\""_s, Variant::date(45000), u"２０２４/０２/２９"_s,
         Variant::date(*core::DateSerial(2024, 2, 29)), {}},
        {"half of a pair in a text", KindText, u"attr2=\"6\""_s, Variant(u"旧"_s), u"ab"_s + kHigh, std::nullopt, broken},
        {"half of a pair in a memo", KindText, u"attr3=\"true\""_s, Variant(u"旧"_s), kLow + u"ab"_s, std::nullopt, broken},
        {"half of a pair in a number", KindReal, u"attr0=\"#,##0\""_s, Variant(5.0), u"12"_s + kLow, std::nullopt, broken},
        {"a whole pair", KindText, u"attr2=\"6\""_s, Variant(u"旧"_s), u"a"_s + kHigh + kLow, Variant(u"a"_s + kHigh + kLow), {}},
    };
    // Each case runs through each path, so a rule applied in only one way of entry shows up as a
    // failure named by path and case.
    for (const auto &[path, enter] : paths) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.what);
            GridHost host(oneCell(c.kind, c.presets), 1);
            host.grid->setCellValue(u"f"_s, 0, c.old);
            host.grid->setActiveCell(u"f"_s);
            // Emptied after the old value and the active cell are set, so that only messages from
            // the entry itself are counted.
            ui.panel.clear();
            enter(*host.grid, c.text);
            // For a refusal value_or falls back to the old value, so one check covers both
            // outcomes.
            EXPECT_EQ(host.grid->CellValue(u"f"_s, 0), c.stored.value_or(c.old));
            if (c.said.isEmpty()) {
                // The streamed front() is evaluated only when the check fails, which is when the
                // panel has an entry to read.
                EXPECT_TRUE(ui.panel.empty()) << ui.panel.front().first.toStdString();
            } else {
                // ASSERT, because the next line reads front(), which an empty panel does not have.
                ASSERT_EQ(ui.panel.size(), 1u) << "said once";
                EXPECT_EQ(ui.panel.front().first, c.said);
            }
        }
    }
}

// A key a number cell refuses refuses the whole typing, as a refused paste is refused whole: the
// cell keeps what it held before the typing began, whatever keys came after the refused one, and
// says so once; full-width digits are read as their half-width forms.
TEST(Editors, ANumberTypingWithARefusedKeyIsRefusedWhole)
{
    testing_support::FakeUiHost ui;
    const QString range = u"整数(-99～99)以外は入りません"_s;
    // With two digits allowed, "150" is refused at the 0 and leaves 12, not 15, and "７ａ８" leaves
    // 12, not 78. The minus sign of "-45" takes up none of the two digits.
    const struct {
        QString typed;
        Variant stored;
        bool said;
    } cases[] = {
        {u"1e400"_s, Variant(std::int32_t(12)), true}, {u"1e4"_s, Variant(std::int32_t(12)), true},
        {u"150"_s, Variant(std::int32_t(12)), true},   {u"4a2"_s, Variant(std::int32_t(12)), true},
        {u"-45"_s, Variant(std::int32_t(-45)), false}, {u"７８"_s, Variant(std::int32_t(78)), false},
        {u"７ａ８"_s, Variant(std::int32_t(12)), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        GridHost host(oneCell(KindInteger, u"attr0=\"2\""_s), 1);
        // None of the accepted typings gives 12, so finding it afterwards proves that the earlier
        // value was kept.
        host.grid->setCellValue(u"f"_s, 0, Variant(std::int32_t(12)));
        host.grid->setActiveCell(u"f"_s);
        ui.panel.clear();
        typeText(host.grid, c.typed);
        // Both the value and the message count are checked after Tab, when the typing is over, so
        // a second message at the end of the edit would be noticed too.
        QTest::keyClick(host.grid, Qt::Key_Tab);
        EXPECT_EQ(host.grid->CellValue(u"f"_s, 0), c.stored);
        if (c.said) {
            ASSERT_EQ(ui.panel.size(), 1u) << "a refused typing is said once";
            EXPECT_EQ(ui.panel.front().first, range);
        } else {
            EXPECT_TRUE(ui.panel.empty());
        }
    }
}

TEST(Editors, TypingReplacesF2KeepsAndEscapeCancels)
{
    GridHost host(oneCell(KindText, {}), 1);
    host.grid->setCellValue(u"f"_s, 0, Variant(u"old"_s));
    host.grid->setActiveCell(u"f"_s);
    // F2 starts from the stored value, and Escape closes that edit. The "n" typed next opens a new
    // edit that holds only "n", not "oldn".
    QTest::keyClick(host.grid, Qt::Key_F2);
    EXPECT_EQ(host.grid->EditText(), u"old"_s);
    QTest::keyClick(host.grid, Qt::Key_Escape);
    EXPECT_FALSE(host.grid->Editing());
    QTest::keyClicks(host.grid, u"n"_s);
    EXPECT_EQ(host.grid->EditText(), u"n"_s);
    // The text set by code replaces the typed "n" in the open edit, and ending the edit stores it
    // like typed text.
    host.grid->setEditText(u"set by the engine"_s);
    host.grid->setEditing(false);
    EXPECT_EQ(host.grid->CellValue(u"f"_s, 0), Variant(u"set by the engine"_s));
}

TEST(Editors, NothingIsTypedIntoLabelsLockedOrProtectedCellsOrTheTerminalCell)
{
    GridHost host(recordLayout(), 1);
    host.grid->Cells().Item(u"dEnd"_s)->CellOption = 3;
    struct Case {
        const char *what;
        QString cell;
        int protectLevel;
        bool allowInput;
    };
    // Each case has one reason of its own to refuse typing: the cell itself, the protection level
    // or the input switch. Cell a appears three times because it is the settings, not the cell,
    // that stop it.
    for (const Case &c : {Case{"locked", u"lk"_s, 0, true}, {"terminal", u"dEnd"_s, 0, true}, {"protected", u"a"_s, 3, true},
                          {"rows read-only", u"a"_s, 1, true}, {"no input", u"a"_s, 0, false}}) {
        // The grid is shared by the cases, so both settings are written each time. Otherwise level
        // 3 from the protected case would still be in force in the last one and hide whether the
        // input switch works.
        host.grid->setProtectLevel(c.protectLevel);
        host.grid->setAllowInput(c.allowInput);
        host.grid->setActiveCell(c.cell);
        QTest::keyClicks(host.grid, u"x"_s);
        EXPECT_FALSE(host.grid->Editing()) << c.what;
        // The key must leave no trace in the value either, since a cell could refuse an editor and
        // still store the character.
        EXPECT_EQ(host.grid->CellValue(c.cell, 0), Variant()) << c.what;
    }
}

// displayText works from a cell and a value alone, so no grid is needed here.
TEST(Editors, ShownTextFollowsTheKindsPresets)
{
    SlipCell cell;
    struct Case {
        int kind;
        // The attribute number is the index given to setAttribute, and the preset is the value put
        // there before the text is formed.
        int attribute;
        Variant preset;
        Variant value;
        QString shown;
    };
    // The format pads as well as groups: 1234.5 under #,##0.00 shows as 1,234.50. Attribute 1
    // switches the grouping of an integer on or off, but for a check box it holds the caption
    // shown when the value is 1.
    const std::vector<Case> cases = {
        {KindReal, 0, Variant(u"#,##0.00"_s), Variant(1234.5), u"1,234.50"_s},
        {KindInteger, 1, Variant(true), Variant(std::int32_t(1234567)), u"1,234,567"_s},
        {KindInteger, 1, Variant(false), Variant(std::int32_t(1234567)), u"1234567"_s},
        {KindDate, 0, Variant(u"yy/MM/dd"_s), Variant::date(*core::DateSerial(2024, 5, 31)), u"24/05/31"_s},
        {KindCheckBox, 1, Variant(u"年賀"_s), Variant(std::int32_t(1)), u"年賀"_s},
        {KindText, 0, Variant(u"9"_s), Variant(u"03-1234"_s), u"03-1234"_s},
    };
    for (const Case &c : cases) {
        cell.Kind = c.kind;
        // The one cell is reused, so its presets are cleared first; a format left by the case
        // before would otherwise shape this text.
        cell.attributes = {};
        cell.setAttribute(c.attribute, c.preset);
        EXPECT_EQ(CellEditor::displayText(cell, c.value), c.shown) << c.kind;
    }
    // The currency flag is tried alone, with no format in attribute 0, and 300 then shows without
    // decimals.
    cell.Kind = KindReal;
    cell.attributes = {};
    cell.setAttribute(2, Variant(true));
    EXPECT_EQ(CellEditor::displayText(cell, Variant(300.0)), u"¥300"_s);
}

}  // namespace
}  // namespace slipgridtest
