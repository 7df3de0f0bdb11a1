// Every paste command of a table window in block mode reaches the same paste over the selected
// block: in 個人住所 and 賀状ﾌﾗｸﾞ on the started program, the keys typed on the table as a user types
// them (Ctrl let go before the key as well) and the range menu's 貼付; F8 then stores the pasted
// rows (read back with sqlite3).
#include "tests/roster/LedgerFixture.h"
#include "tests/roster/ScriptedAnswers.h"

#include "windows/tables/EditTableWindow.h"

#include "grids/uKhE.h"

#include "platform/spread/ClipText.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// Tests derive from this fixture to reach a job's table window and to find a field's column in it.
class BlockPaste : public roster_test::LedgerTest {
protected:
    windows::EditTableWindow &open(const QString &job)
    {
        auto *window = qobject_cast<windows::EditTableWindow *>(chooseJob(job));
        EXPECT_NE(window, nullptr) << job.toStdString();
        // Set before the menu call below, so a question asked through this hook is answered yes
        // and no dialog waits for a user.
        window->askOkCancel = [](const QString &) { return true; };
        window->fnMenu(5, 0);
        return *window;
    }
    static int columnOf(grids::uKhE &table, QString field)
    {
        // Starts at 0 so that a lookup that writes nothing leaves 0, which the test refuses with
        // its check that the column is above 0.
        std::int32_t col = 0;
        table.SetColID(field, col);
        return col;
    }
};

TEST_F(BlockPaste, EveryPasteCommandOfBlockModePastesTheBlockInEveryTableWindow)
{
    // The stored rows are read back with the sqlite3 program, so without it the second half of
    // each check could not run.
    if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    ASSERT_TRUE(start());
    // Declared ahead of the commands because the menu command captures it by reference and uses it
    // in every round.
    roster_testing::ScriptedMenus menus;
    using Command = std::function<void(platform::spread::SpreadGrid &)>;
    const std::pair<const char *, Command> pastes[] = {
        {"Ctrl+V", [](platform::spread::SpreadGrid &grid) {
             QTest::keyClick(&grid.view(), Qt::Key_V, Qt::ControlModifier);
         }},
        {"Ctrl+V with Ctrl let go first", [](platform::spread::SpreadGrid &grid) {
             QTest::keyPress(&grid.view(), Qt::Key_Control, Qt::ControlModifier);
             QTest::keyPress(&grid.view(), Qt::Key_V, Qt::ControlModifier);
             // Ctrl comes up while V is still down, so V's own release arrives with no modifier.
             QTest::keyRelease(&grid.view(), Qt::Key_Control, Qt::NoModifier);
             QTest::keyRelease(&grid.view(), Qt::Key_V, Qt::NoModifier);
         }},
        {"Shift+Insert", [](platform::spread::SpreadGrid &grid) {
             QTest::keyClick(&grid.view(), Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"the range menu's 貼付", [&menus](platform::spread::SpreadGrid &grid) {
             // The answer has to be in place before the click that brings up the menu.
             menus.choice = 1;
             grid.events()->RightClick(0, grid.activeCol(), grid.activeRow(), 0, 0);
         }},
    };
    const struct {
        const char *job, *field;
    } windows[] = {{"個人住所", "sz住所2"}, {"賀状ﾌﾗｸﾞ", "sz賀状補足"}};
    // Counts on across both windows: 個人住所 pastes 貼付1 to 貼付4 and 賀状ﾌﾗｸﾞ 貼付5 to 貼付8, so text left by
    // an earlier round cannot pass for a new paste.
    int pasted = 0;
    for (const auto &w : windows) {
        const QString job = QString::fromUtf8(w.job), field = QString::fromUtf8(w.field);
        windows::EditTableWindow &window = open(job);
        grids::uKhE &table = window.table();
        platform::spread::SpreadGrid &grid = table.GtObject();
        window.fnMenu(3, 15);  // ﾌﾞﾛｯｸ選択ﾓｰﾄﾞ
        const int col = columnOf(table, field);
        ASSERT_GT(col, 0) << w.job;
        for (const auto &[name, paste] : pastes) {
            SCOPED_TRACE(std::string(w.job) + ", " + name);
            // Column 4 gives the no個人 of rows 1 and 2, the keys for finding the same two rows in
            // ms個人 after F8.
            const QString person = grid.text(4, 1), neighbour = grid.text(4, 2);
            // The first declarator is complete before the second begins, so both texts carry the
            // same number.
            const QString first = u"貼付"_s + QString::number(++pasted), second = u"次行"_s + QString::number(pasted);
            QString clip;
            platform::spread::appendClipRow(clip, {first});
            platform::spread::appendClipRow(clip, {second});
            QGuiApplication::clipboard()->setText(clip);
            grid.clearSelection();
            // The block is one cell while the clipboard holds two rows, so the paste has to run on
            // into row 2.
            grid.selectBlock({col, 1, col, 1});
            grid.setActiveCell(col, 1);
            paste(grid);
            // The grid is checked before F8, which tells a paste that failed from a write that
            // failed.
            EXPECT_EQ(grid.text(col, 1), first);
            EXPECT_EQ(grid.text(col, 2), second);
            window.fnMenu(3, 4);  // F8
            EXPECT_EQ(read(u"Select "_s + field + u" From ms個人 Where no個人="_s + person), first);
            EXPECT_EQ(read(u"Select "_s + field + u" From ms個人 Where no個人="_s + neighbour), second);
        }
    }
    closeMainWindow();
}

}  // namespace
