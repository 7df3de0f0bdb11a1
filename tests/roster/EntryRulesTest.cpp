// Every way text enters a stored field follows the field's one entry rule, in every window: the
// person's address line 1 (Text(50)) and name (Text(30)) typed, pasted into a cell, pasted over a
// block and set by the program in the person ledger's slip (its header and a contact row) and in
// 個人住所's table and card, and a master's order 並順 in its table. Each entry is saved with F8
// and read back with sqlite3.
#include "tests/roster/LedgerFixture.h"

#include "windows/dialogs/sbKhF.h"
#include "windows/tables/Fe10.h"

#include "grids/uKhE.h"
#include "grids/uSho.h"

#include "slip/ComposingLineEdit.h"
#include "slip/uDnp.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/ClipText.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/Waits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// The %1 takes the path's limit, 50 or 30 here, and the finished text has to equal one panel text
// whole, so a message with the wrong number fails the test.
const QString kTooLong = u"入力できるのは%1文字までです 長すぎる入力は入りません"_s;
// The range in the message is the one the number cases probe: 1,234 lies inside it and 10000 is
// the first whole number above it.
const QString kOrderUnreadable = u"数値(-9,999～9,999)以外は入りません"_s;

// Delivers the whole text as a single commit, as an input method hands over a finished
// composition, with no key events for the characters. A line edit puts a commit in place of its
// selection, so the callers select everything first when the old value has to go.
void commitAsInputMethod(QWidget &target, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(&target, &commit);
}

// Uses the real clipboard and the editor's own paste, so the text meets whatever the editor does
// on pasting; setText would go round that. Selecting all first makes the paste replace the old
// value instead of adding to it.
void pasteInto(QLineEdit &editor, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    editor.selectAll();
    editor.paste();
}

// The editor open on a cell of a table or card: the one the grid keeps open there, or the one F2
// opens.
QLineEdit *editorOn(platform::spread::SpreadGrid &grid, int col, int row)
{
    grid.setActiveCell(col, row);
    // A grid can hold hidden line edits among its children, so visibility decides which one is
    // open. The search runs again at each call because an editor may appear only after events have
    // been handled.
    const auto shown = [&grid]() -> QLineEdit * {
        for (QLineEdit *editor : grid.findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    };
    // F2 is sent only when no editor is showing, so an editor that the grid keeps open does not
    // receive a stray key.
    if (!shown())
        QTest::keyClick(&grid.view(), Qt::Key_F2);
    // The wait may run out without an editor. The function then returns null, which the callers
    // assert against before typing.
    testing_support::waitUntil([&] { return shown() != nullptr; });
    return shown();
}

// Describes the ways into a field as data: a test reads the stored value, enters a text, notes the
// panel, saves and reads again. The helpers below supply the windows, rows and columns that the
// paths work on.
class EntryRules : public roster_test::LedgerTest {
protected:
    // One way into a field: what it enters, how the window stores it, where the database keeps it.
    struct Path {
        const char *name;
        int limit;  // the field's size in characters
        // Being a void function, it may use ASSERT macros; these leave only the lambda, so the
        // test still saves and compares after an entry step that failed.
        std::function<void(const QString &)> enter;
        std::function<void()> save;
        QString stored;  // the statement that reads the stored value
    };

    // Opens 個人住所 at the first call and returns the same window afterwards. The ledger is opened
    // before it, and the OK/Cancel question is answered with OK so that no dialog waits for a
    // user.
    windows::Fe10 &addresses()
    {
        if (!m_addresses) {
            ledger();
            m_addresses = qobject_cast<windows::Fe10 *>(chooseJob(u"個人住所"_s));
            EXPECT_NE(m_addresses, nullptr);
            m_addresses->askOkCancel = [](const QString &) { return true; };
            m_addresses->fnMenu(5, 0);
        }
        return *m_addresses;
    }
    // The table row of a person, and the table's column of a field.
    int rowOf(const QString &number)
    {
        platform::spread::SpreadGrid &grid = addresses().table().GtObject();
        for (int row = 1; row <= grid.maxRows(); ++row) {
            if (grid.text(4, row) == number)
                return row;
        }
        ADD_FAILURE() << "no row for " << number.toStdString();
        return 1;
    }
    int columnOf(grids::uKhE &table, QString field)
    {
        // SetColID writes its answer into col. A result of 0 or less counts as an unknown field
        // and is reported with the field's name.
        std::int32_t col = 0;
        table.SetColID(field, col);
        EXPECT_GT(col, 0) << field.toStdString();
        return col;
    }

    // The ways into a person's field in the ledger's slip (person 1001 and its contact 90001).
    std::vector<Path> ledgerPaths()
    {
        const QString address = u"Select sz住所1 From ms個人 Where no個人=1001"_s;
        const QString contactAddress = u"Select sz住所1 From tb連絡先 Where no連絡先=90001"_s;
        // Editing is ended in both the header and the first sheet, since the same save serves
        // paths into either of them, and the text has to leave its editor before the save command
        // runs.
        const auto save = [this] {
            ledger().header().grid().setEditing(false);
            ledger().sheet(0).grid().setEditing(false);
            ledger().fnMenu(3, 9);
        };
        // Opens the editor of a named slip cell and returns the visible line edit. Unlike editorOn
        // it looks once without waiting, and gives null when none shows; the callers turn that
        // into a test failure.
        const auto slipEditor = [this](platform::slipgrid::SlipGrid &grid, const QString &cell) -> QLineEdit * {
            grid.setActiveCell(cell);
            grid.setEditing(true);
            for (QLineEdit *editor : grid.findChildren<QLineEdit *>()) {
                if (editor->isVisible())
                    return editor;
            }
            return nullptr;
        };
        return {
            {"typed into the ledger's cell", 50, [this](const QString &text) { typeInto(u"sz住所1"_s, text); }, save,
             address},
            {"pasted into the ledger's cell", 50,
             [this, slipEditor](const QString &text) {
                 if (QLineEdit *editor = slipEditor(ledger().header().grid(), u"sz住所1"_s))
                     pasteInto(*editor, text);
                 else
                     ADD_FAILURE() << "no editor";
             },
             save, address},
            {"pasted into the ledger's contact row", 50,
             [this, slipEditor](const QString &text) {
                 platform::slipgrid::SlipGrid &grid = ledger().sheet(0).grid();
                 // Contact rows count from 0 here, while the table's rows start at 1. Row 0 is
                 // contact 90001, because the test removes the person's other contacts before it
                 // inserts that one.
                 grid.setActiveRow(0);
                 if (QLineEdit *editor = slipEditor(grid, u"sz住所1"_s))
                     pasteInto(*editor, text);
                 else
                     ADD_FAILURE() << "no editor";
             },
             save, contactAddress},
            {"set by the program in the ledger's contact row", 50,
             [this](const QString &text) {
                 // No editor takes part in this path, so the test itself follows SetText with 修正,
                 // as the header's path below does with EdtMd.
                 ledger().sheet(0).SetText(u"sz住所1"_s, text, 0);
                 ledger().sheet(0).spAct(u"修正"_s, u"0"_s);
             },
             save, contactAddress},
            {"set by the ledger's program", 50,
             [this](const QString &text) {
                 ledger().header().SetText(u"sz住所1"_s, text);
                 ledger().header().EdtMd(u"修正"_s);
             },
             save, address},
            {"typed into the ledger's name box", 30,
             [this](const QString &text) {
                 // The name has a box of its own, which must be showing before it can take the
                 // text; that is why its cell is made active first. Tab then leaves the box, as a
                 // user would, before the save.
                 ledger().header().grid().setActiveCell(u"sz個人"_s);
                 slip::ComposingLineEdit *box = ledger().header().readingBox();
                 ASSERT_NE(box, nullptr);
                 ASSERT_TRUE(box->isVisible());
                 box->selectAll();
                 commitAsInputMethod(*box, text);
                 QTest::keyClick(box, Qt::Key_Tab);
             },
             save, u"Select sz個人 From ms個人 Where no個人=1001"_s},
        };
    }

    // The ways into a person's field in 個人住所 (person 1002): its table and its card. The window
    // opens at the first of them, in front of the ledger.
    std::vector<Path> tablePaths()
    {
        const auto save = [this] {
            // Text still in an open editor has to reach its cell before the save command runs.
            addresses().table().GtObject().commitEdit();
            addresses().fnMenu(3, 4);
        };
        const auto stored = [](const char *field) {
            return u"Select "_s + QString::fromUtf8(field) + u" From ms個人 Where no個人=1002"_s;
        };
        const auto typed = [this](const QString &field) {
            // Returns the entry step without running it. The field is captured by value because
            // the outer lambda's parameter is gone by the time the step runs, and addresses() is
            // called inside so that building the list of paths opens no window.
            return [this, field](const QString &text) {
                grids::uKhE &table = addresses().table();
                QLineEdit *editor = editorOn(table.GtObject(), columnOf(table, field), rowOf(u"1002"_s));
                ASSERT_NE(editor, nullptr);
                editor->selectAll();
                commitAsInputMethod(*editor, text);
                table.GtObject().commitEdit();
            };
        };
        // Pastes through the grid instead of an editor: block mode is switched on, a block of one
        // cell is selected, and Ctrl+V goes to the view. Block mode is switched off again
        // afterwards, so that the next path edits cells as usual.
        const auto blockPasted = [this](const QString &field) {
            return [this, field](const QString &text) {
                grids::uKhE &table = addresses().table();
                platform::spread::SpreadGrid &grid = table.GtObject();
                QString mode = u"1"_s;
                table.spAct(u"B_Mode"_s, &mode);
                const int col = columnOf(table, field), row = rowOf(u"1002"_s);
                grid.clearSelection();
                grid.selectBlock({col, row, col, row});
                grid.setActiveCell(col, row);
                QString clip;
                // The entries include one with a TAB and line breaks. Put on the clipboard bare,
                // these would read as the ends of cells and rows, so the row is built by the
                // platform's own clip function.
                platform::spread::appendClipRow(clip, {text});
                QGuiApplication::clipboard()->setText(clip);
                QTest::keyClick(&grid.view(), Qt::Key_V, Qt::ControlModifier);
                mode.clear();
                table.spAct(u"B_Mode"_s, &mode);
            };
        };
        return {
            {"typed into the table's cell", 50, typed(u"sz住所1"_s), save, stored("sz住所1")},
            {"pasted into the table's cell", 50,
             [this](const QString &text) {
                 grids::uKhE &table = addresses().table();
                 QLineEdit *editor = editorOn(table.GtObject(), columnOf(table, u"sz住所1"_s), rowOf(u"1002"_s));
                 ASSERT_NE(editor, nullptr);
                 pasteInto(*editor, text);
                 table.GtObject().commitEdit();
             },
             save, stored("sz住所1")},
            {"pasted over a block of the table", 50, blockPasted(u"sz住所1"_s), save, stored("sz住所1")},
            {"pasted over a block of the table's names", 30, blockPasted(u"sz個人"_s), save, stored("sz個人")},
            {"set by the table's program", 50,
             [this](const QString &text) {
                 grids::uKhE &table = addresses().table();
                 std::int32_t row = rowOf(u"1002"_s);
                 // SetText puts the value in without an editor, so the change of the row is
                 // reported separately through spEntCng.
                 table.SetText(u"sz住所1"_s, row, text);
                 table.spEntCng(row);
             },
             save, stored("sz住所1")},
            {"typed into the card", 50,
             [this](const QString &text) {
                 // The table's active row decides whom the card shows, so person 1002's row is
                 // made active before the card is touched. StFdCr then writes the field's row in
                 // the card into row, and the value is edited in column 2.
                 addresses().table().GtObject().setActiveCell(5, rowOf(u"1002"_s));
                 grids::uSho &card = addresses().card();
                 std::int32_t row = 0;
                 card.helper().StFdCr(u"sz住所1"_s, row);
                 QLineEdit *editor = editorOn(card.GtObject(), 2, row);
                 ASSERT_NE(editor, nullptr);
                 editor->selectAll();
                 commitAsInputMethod(*editor, text);
                 card.GtObject().commitEdit();
             },
             save, stored("sz住所1")},
        };
    }

    // Turns null by itself when the window is destroyed, after which addresses() would open a new
    // one instead of using a dead pointer.
    QPointer<windows::Fe10> m_addresses;
};

// One column takes the same text on every path: as many characters as it holds, full width or
// half width alike; a longer text is refused whole and said; a one-line field takes TABs and
// line breaks as blanks. A refused entry leaves what was stored.
TEST_F(EntryRules, EveryWayIntoATextFieldTakesTheSameText)
{
    if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    // A new address offers the persons who shared the old one: declined here.
    testing_support::EachDialogAnswered<windows::sbKhF> related([](windows::sbKhF &dialog) { dialog.close(); });
    ledger();
    // Deleting the person's contacts first leaves 90001 as the only one. The write comes before
    // the search for 1001 below, so that the slip is filled with the new contact.
    ASSERT_TRUE(writeFromOutside(u"Delete From tb連絡先 Where no個人=1001; "
                                 u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz住所1) Values (90001, 1001, '自宅', '旧住所')"_s));
    ledger().fnKensaku(u"1001"_s);
    std::vector<Path> paths = ledgerPaths();
    for (Path &path : tablePaths())
        paths.push_back(std::move(path));
    for (const Path &path : paths) {
        const QString tooLong = kTooLong.arg(path.limit);
        // The texts are built anew for each path because they follow its limit: with 30, thirty 東
        // are stored and thirty-one 西 are refused. Accepted and refused texts use different
        // characters, so a long text that was cut to the limit cannot pass for the earlier value.
        // In the last case CR LF counts as one break and gives one blank.
        const struct {
            const char *what;
            QString text;
            std::optional<QString> stored;  // nullopt: refused
            QString said;
        } cases[] = {
            {"full width to the limit", QString(path.limit, u'東'), QString(path.limit, u'東'), QString()},
            {"half width to the limit", QString(path.limit, u'k'), QString(path.limit, u'k'), QString()},
            {"full width past the limit", QString(path.limit + 1, u'西'), std::nullopt, tooLong},
            {"half width past the limit", QString(path.limit + 1, u'w'), std::nullopt, tooLong},
            {"far past the limit", QString(300, u'長'), std::nullopt, tooLong},
            {"TAB and line breaks", u"東京都\t港区\r\n芝公園\n1丁目"_s, u"東京都 港区 芝公園 1丁目"_s, QString()},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(path.name) + ", " + c.what);
            // Read before each entry, because a refused text must leave exactly this value: after
            // the k case, for example, the stored k's have to survive the three long texts.
            const QString before = read(path.stored);
            ui.panel.clear();
            path.enter(c.text);
            // Noted before the save, so that what the save itself reports is not taken for an
            // answer to the entry.
            const QStringList said = panelTexts();
            path.save();
            EXPECT_EQ(read(path.stored).toStdString(), c.stored.value_or(before).toStdString());
            // An accepted text may still cause other messages; just those containing 入力, a word of
            // the refusal, count as wrong here.
            if (c.said.isEmpty())
                EXPECT_FALSE(said.join(u'|').contains(u"入力"_s)) << said.join(u'|').toStdString();
            else
                EXPECT_TRUE(said.contains(c.said)) << said.join(u'|').toStdString();
        }
    }
    closeMainWindow();
}

// A master's order takes a number it can read within its format's range on every path; anything
// else is refused and said, and the stored order stays.
TEST_F(EntryRules, EveryWayIntoANumberFieldRefusesWhatItCannotRead)
{
    if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    ASSERT_TRUE(start());
    auto *window = qobject_cast<windows::Fe10 *>(chooseJob(u"区分1"_s));
    ASSERT_NE(window, nullptr);
    window->askOkCancel = [](const QString &) { return true; };
    window->fnMenu(5, 0);
    grids::uKhE &table = window->table();
    platform::spread::SpreadGrid &grid = table.GtObject();
    const int row = 1;
    // The code in column 4 identifies the stored row for the query below. An empty one would mean
    // a blank row with nothing stored to compare.
    const QString code = grid.text(4, row);
    ASSERT_FALSE(code.isEmpty());
    std::int32_t col = 0;
    QString field = u"gs並順"_s;
    table.SetColID(field, col);
    ASSERT_GT(col, 0);
    // Appending '' turns the code column into text, so it is compared with the quoted code as text
    // whatever type the column has.
    const QString stored = u"Select gs並順 From ms区分1 Where sk区分1 || '' = '"_s + code + u"'"_s;

    const std::pair<const char *, std::function<void(const QString &)>> paths[] = {
        {"typed", [&](const QString &text) {
             QLineEdit *editor = editorOn(grid, col, row);
             ASSERT_NE(editor, nullptr);
             editor->selectAll();
             commitAsInputMethod(*editor, text);
             grid.commitEdit();
         }},
        {"pasted into the cell", [&](const QString &text) {
             QLineEdit *editor = editorOn(grid, col, row);
             ASSERT_NE(editor, nullptr);
             pasteInto(*editor, text);
             grid.commitEdit();
         }},
        {"pasted over a block", [&](const QString &text) {
             QString mode = u"1"_s;
             table.spAct(u"B_Mode"_s, &mode);
             grid.clearSelection();
             grid.selectBlock({col, row, col, row});
             grid.setActiveCell(col, row);
             // The clip is one cell closed by a TAB and one row closed by a CR. Plain joining is
             // enough because none of the number cases contains either character.
             QGuiApplication::clipboard()->setText(text + u"\t\r"_s);
             QTest::keyClick(&grid.view(), Qt::Key_V, Qt::ControlModifier);
             mode.clear();
             table.spAct(u"B_Mode"_s, &mode);
         }},
        {"set by the program", [&](const QString &text) {
             std::int32_t at = row;
             table.SetText(field, at, text);
             table.spEntCng(at);
         }},
    };
    // The first has letters after its digits, the twenty digits and 10000 exceed the range, and
    // 1e400 is beyond what a double can hold. Accepted numbers come back from sqlite3 with a
    // decimal, 12 as 12.0, and the comma of 1,234 is read as grouping. Since each path ends on
    // 1234.0, the next path's 12 is a visible change.
    const struct {
        QString text;
        std::optional<QString> stored;
    } cases[] = {
        {u"12abc"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
        {u"1e400"_s, std::nullopt},
        {u"10000"_s, std::nullopt},
        {u"12"_s, u"12.0"_s},
        {u"1,234"_s, u"1234.0"_s},
    };
    for (const auto &[path, enter] : paths) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.text.toStdString());
            const QString before = read(stored);
            ui.panel.clear();
            enter(c.text);
            const QStringList said = panelTexts();
            // Some paths have already closed their editor; this covers the others before the save.
            grid.commitEdit();
            window->fnMenu(3, 4);
            EXPECT_EQ(read(stored).toStdString(), c.stored.value_or(before).toStdString());
            // Checks both directions at once: the message has to appear for a refused text and has
            // to be absent for an accepted one.
            EXPECT_EQ(said.contains(kOrderUnreadable), !c.stored) << said.join(u'|').toStdString();
        }
    }
    closeMainWindow();
}

}  // namespace
