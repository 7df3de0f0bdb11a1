// The related-persons update dialog on the practice database, opened through Act as the ledger
// opens it after a save: the saved person's row yellow, a first page without that person, 編集取消
// asking over edits and without a new highlight, the hidden 初期化, the application's address
// completion filling four cells, the job name 個人_Kf and its layout.
#include "tests/search/LookupTestSupport.h"
#include "tests/windows/Fs10TestSupport.h"

#include "windows/dialogs/sbKhF.h"
#include "windows/frame/AddressCompletion.h"

#include "grids/uKhE.h"

#include "data/zClt.h"

#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"

#include <QAction>
#include <QApplication>

namespace fs10test {
namespace {

using namespace Qt::StringLiterals;

// The text ends at the open bracket, so act must append the numbers and the closing bracket:
// "1003,1001" gives in (1003,1001). The table shows field n of this list in column n + 3, so no個人
// is column 4, sz勤務先 column 6 and sa郵便 column 10; reordering the fields breaks the column numbers
// used below.
const QString kKhFPersons = u"Select K.no個人, K.bo確認, K.sz勤務先, K.sz事業所, K.sz肩書, K.sz個人, K.sa郵便, K.sz住所1, "
                            u"K.sz住所2, K.sa電話 From ms個人 K Where K.no個人 in ("_s;
// Red is the lowest byte and green the next; read as RRGGBB the same number would be cyan.
constexpr platform::spread::Color kKhFTestYellow = 0x0000FFFF;

class SbKhFTest : public Fs10Test {
protected:
    SbKhFTest()
    {
        Sys::sActJob = u"個人台帳"_s;
        mainArea.show();
    }
    // The completion hook is global and one test fills it with a lambda that refers to its own
    // locals, so it is emptied here even when that test stops early.
    ~SbKhFTest() override { windows::usAdComp() = nullptr; }

    // The callback is registered before Act because Act returns only once the dialog has closed.
    // Nothing here resets data.ui.refuse, so a test that sets it must put it back before its
    // callback ends.
    void act(const QString &numbers, const QString &key, const std::function<void(windows::sbKhF &)> &whileShown)
    {
        testing_support::whenModalShown([&](QWidget &shown) {
            // A reference cast throws if some other window is shown, so a test cannot go on with
            // the wrong dialog.
            auto &dialog = dynamic_cast<windows::sbKhF &>(shown);
            whileShown(dialog);
            if (dialog.isVisible())
                dialog.close();
        });
        windows::sbKhF::Act(kKhFPersons + numbers + u')', key, u"社名･住所･電話 変更時の関連更新確認"_s);
    }
    // Rows count from 1, so 0 means the number is not on the page, the same value highlightedRow
    // gives for no highlight.
    static int rowOf(windows::sbKhF &dialog, const QString &number)
    {
        for (int row = 1; row <= dialog.table().MaxRows(); ++row) {
            if (dialog.table().GtObject().text(4, row) == number)
                return row;
        }
        return 0;
    }
    // Column 5 stands for the whole row.
    static bool yellow(windows::sbKhF &dialog, int row)
    {
        return dialog.table().GtObject().backColor(5, row) == kKhFTestYellow;
    }
};

TEST_F(SbKhFTest, TheSavedPersonsRowIsYellowAndTheOthersAreNot)
{
    QString job;
    act(u"1003,1001,1004"_s, u"1003"_s, [&](windows::sbKhF &dialog) {
        job = Sys::sActJob;
        ASSERT_EQ(dialog.table().MaxRows(), 3);
        const int saved = rowOf(dialog, u"1003"_s);
        // Without this stop a missing person would give 0, and a dialog that highlighted nothing
        // would pass the next check.
        ASSERT_GT(saved, 0);
        EXPECT_EQ(dialog.highlightedRow(), saved);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(yellow(dialog, row), row == saved) << row;
        EXPECT_EQ(dialog.windowTitle(), u"社名･住所･電話 変更時の関連更新確認"_s);
    });
    EXPECT_EQ(job, u"個人_Kf"_s);
    EXPECT_EQ(Sys::sActJob, u"個人台帳"_s);
}

TEST_F(SbKhFTest, AFirstPageWithoutTheSavedPersonHighlightsNothing)
{
    // Three persons at two to a page leave 1003 off the first page.
    zClt::instance().nKmx = 2;
    act(u"1001,1002,1003"_s, u"1003"_s, [&](windows::sbKhF &dialog) {
        EXPECT_EQ(rowOf(dialog, u"1003"_s), 0);
        EXPECT_EQ(dialog.highlightedRow(), 0);
        for (int row = 1; row <= dialog.table().MaxRows(); ++row)
            EXPECT_FALSE(yellow(dialog, row));
    });
}

// 編集取消 over edits asks first; No keeps them, Yes reads the list again, the saved person's row
// not highlighted again.
TEST_F(SbKhFTest, UndoAsksThenReadsAgainWithoutAHighlight)
{
    act(u"1003,1001"_s, u"1003"_s, [&](windows::sbKhF &dialog) {
        // The row is noted before the undo, as it is the one that must have lost its colour
        // afterwards.
        const int saved = rowOf(dialog, u"1003"_s);
        dialog.table().GtObject().setActiveCell(6, 1);
        dialog.table().GtObject().userEdit(6, 1, u"書き換え"_s);
        ASSERT_TRUE(dialog.table().edited());
        data.ui.messages.clear();
        data.ui.refuse = true;
        dialog.fnMenu(3, 1);
        ASSERT_EQ(data.ui.messages.size(), 1u);
        EXPECT_EQ(data.ui.messages[0].message, u"修正をすべてクリアして良いですか?"_s);
        EXPECT_TRUE(dialog.table().edited());
        EXPECT_EQ(dialog.table().GtObject().text(6, 1), u"書き換え"_s);
        data.ui.refuse = false;
        dialog.fnMenu(3, 1);
        EXPECT_FALSE(dialog.table().edited());
        EXPECT_NE(dialog.table().GtObject().text(6, 1), u"書き換え"_s);
        EXPECT_FALSE(yellow(dialog, saved));
        // The messages are not cleared between the two calls, so the count is one question for No
        // and one for Yes.
        EXPECT_EQ(data.ui.messages.size(), 2u);
    });
}

TEST_F(SbKhFTest, ClearingIsHiddenAndF2DoesNothing)
{
    act(u"1003,1001"_s, u"1003"_s, [&](windows::sbKhF &dialog) {
        EXPECT_FALSE(dialog.menuItem(u"mnEdit"_s, 0)->isVisible());
        dialog.table().GtObject().setActiveCell(6, 1);
        dialog.table().GtObject().userEdit(6, 1, u"書き換え"_s);
        // The command is called directly, since a hidden item alone would not show that the
        // command does nothing; the pending edit would be lost if it ran.
        dialog.fnMenu(3, 0);
        EXPECT_EQ(dialog.table().GtObject().text(6, 1), u"書き換え"_s);
        EXPECT_TRUE(dialog.table().edited());
    });
}

// The completion's answer fills postcode, both address lines and the workplace, which it is
// asked as it stands, and marks the row changed; an empty cell starts no completion.
TEST_F(SbKhFTest, ACompletedPostcodeFillsFourCellsAndMarksTheRow)
{
    QStringList asked;
    // The answer comes back through the reference parameters. The workplace is appended to rather
    // than replaced, which shows that the hook received the cell's current text.
    windows::usAdComp() = [&](QString &postcode, QString &address1, QString &address2, QString &workplace, int,
                                     int, int) {
        asked << postcode + u'|' + workplace;
        postcode = u"100-0001"_s;
        address1 = u"東京都千代田区千代田"_s;
        address2 = u"1-1"_s;
        workplace += u"(新)"_s;
    };
    act(u"1003"_s, u"1003"_s, [&](windows::sbKhF &dialog) {
        grids::uKhE &table = dialog.table();
        std::int32_t row = 1;
        table.SetText(u"sa郵便"_s, row, QString());
        table.GtObject().setActiveCell(10, 1);
        QString field = u"sa郵便"_s, entry, sql;
        std::int16_t answer = 0;
        bool mouse = true, several = false;
        // Emitting the signal by hand takes the place of the user asking in the cell; field names
        // the column.
        emit table.eAsk(field, entry, sql, answer, mouse, several);
        EXPECT_TRUE(asked.isEmpty()) << "an empty postcode is not completed";
        table.SetText(u"sa郵便"_s, row, u"1000001"_s);
        // Read before the second request, because the completion changes this cell.
        const QString workplace = core::CStr(table.GetText(u"sz勤務先"_s, row));
        emit table.eAsk(field, entry, sql, answer, mouse, several);
        // One entry in the list also proves that the empty postcode never reached the hook.
        EXPECT_EQ(asked, QStringList{u"1000001|"_s + workplace});
        EXPECT_EQ(core::CStr(table.GetText(u"sa郵便"_s, 1)), u"100-0001"_s);
        EXPECT_EQ(core::CStr(table.GetText(u"sz住所1"_s, 1)), u"東京都千代田区千代田"_s);
        EXPECT_EQ(core::CStr(table.GetText(u"sz住所2"_s, 1)), u"1-1"_s);
        EXPECT_EQ(core::CStr(table.GetText(u"sz勤務先"_s, 1)), workplace + u"(新)"_s);
        EXPECT_TRUE(table.edited());
    });
}

TEST_F(SbKhFTest, TheLayoutIsKeptUnderThePersonTablesOwnJob)
{
    act(u"1003,1001"_s, u"1003"_s, [&](windows::sbKhF &dialog) { dialog.fnMenu(7, 4); });
    // MsGtWd reads the layout of the current job, and Act has already put the caller's name back,
    // so the dialog's own name is set again.
    Sys::sActJob = u"個人_Kf"_s;
    const QString stored = zClt::instance().MsGtWd();
    EXPECT_EQ(stored.count(u'|'), 5) << stored.toStdString();
    Sys::sActJob = u"区分1_Ke"_s;
    // Nothing may be stored under the master dialog's job name.
    EXPECT_TRUE(zClt::instance().MsGtWd().isEmpty());
}

}  // namespace
}  // namespace fs10test
