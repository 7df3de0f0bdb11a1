// The master maintenance dialog on the practice database, opened through Act as the ledger
// opens it: the states after loading, paging and F4, the recent read, the update read back with
// sqlite3, a condition change, 編集取消 and 初期化, the stored layout per master, the job name and
// the busy state handed back, and hostile condition values.
#include "tests/search/LookupTestSupport.h"
#include "tests/support/PythonCsv.h"
#include "tests/windows/Fs10TestSupport.h"

#include "windows/dialogs/sbKhE.h"
#include "windows/dialogs/sbKhEController.h"

#include "search/uJkn.h"

#include "grids/uKhE.h"

#include "shell/PaneSplitter.h"
#include "shell/TwipsGeometry.h"
#include "shell/uFky.h"

#include "data/zClt.h"

#include "core/Busy.h"
#include "core/Convert.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"
#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <utility>

namespace fs10test {
namespace {

using namespace Qt::StringLiterals;

// A master as the roster's controller gives it: edit mode 2, one condition on the code.
struct KhEScript {
    QString sJk = u"区分,,N.sk区分1"_s;
    QString sSQ = u"Select N.sk区分1, N.gs並順, N.sz補足, N.dy更新 From ms区分1 N Order By N.gs並順"_s;
    std::int16_t iEd = 2;
};

class KhERecorder : public windows::sbKhEController {
public:
    KhERecorder(const KhEScript &script, QStringList &calls) : m_script(script), m_calls(calls) {}
    void SetUsr(QString &sTb, std::int16_t &iEd, QString &sJk, QString &sSQ, QString &, QString &) override
    {
        m_calls << u"SetUsr "_s + sTb;
        iEd = m_script.iEd;
        sJk = m_script.sJk;
        sSQ = m_script.sSQ;
    }
    void SetDef(bool bAftAct) override { m_calls << u"SetDef %1"_s.arg(bAftAct); }

private:
    const KhEScript &m_script;
    QStringList &m_calls;
};

class SbKhETest : public Fs10Test {
protected:
    SbKhETest()
    {
        windows::sbKhEControllerFactory::install(
            [this](windows::sbKhE &) { return std::make_unique<KhERecorder>(khe, calls); });
        zClt::instance().nKmx = 3;
        Sys::sActJob = u"個人台帳"_s;
        mainArea.move(300, 240);
        mainArea.show();
    }
    ~SbKhETest() override { windows::sbKhEControllerFactory::install({}); }

    // Opens the dialog for the table through Act and runs `whileShown` on it; the dialog is closed
    // afterwards, pending edits dropped, when the action left it open.
    void act(const QString &table, const std::function<void(windows::sbKhE &)> &whileShown)
    {
        testing_support::whenModalShown([&](QWidget &shown) {
            auto &dialog = dynamic_cast<windows::sbKhE &>(shown);
            whileShown(dialog);
            data.ui.refuse = false;
            if (dialog.isVisible())
                dialog.close();
        });
        windows::sbKhE::Act(table, u"区分1 ﾏｽﾀﾒﾝﾃﾅﾝｽ"_s);
    }
    static bool enabled(const windows::sbKhE &dialog, const QString &array, int index)
    {
        const QAction *item = dialog.menuItem(array, index);
        return item && item->isEnabled();
    }
    // The binding of F4: "5.0" 抽出 or "5.1" 再抽出.
    static QString f4(const windows::sbKhE &dialog)
    {
        for (const QString &binding : dialog.keyBar().keyMap().split(u',', Qt::SkipEmptyParts)) {
            if (binding.startsWith(u"F4="_s))
                return binding.mid(3, 1) + u'.' + binding.mid(4);
        }
        return QString();
    }
    static QStringList codes(const windows::sbKhE &dialog)
    {
        QStringList shown;
        for (int row = 1; row <= dialog.table().MaxRows(); ++row) {
            if (const QString code = dialog.table().GtObject().text(4, row); !code.isEmpty())
                shown << code;
        }
        return shown;
    }
    static void setCondition(windows::sbKhE &dialog, const QString &value)
    {
        platform::spread::SpreadGrid *conditions = nullptr;
        dialog.conditions().GtObject(conditions);
        conditions->userEdit(5, 1, value);
    }
    static void type(windows::sbKhE &dialog, int col, int row, const QString &text)
    {
        dialog.table().GtObject().setActiveCell(col, row);
        dialog.table().GtObject().userEdit(col, row, text);
    }
    // Where a typed key goes: the cell's open editor, else the table.
    static QWidget *typedInto(platform::spread::SpreadGrid &grid)
    {
        for (QLineEdit *editor : grid.findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return &grid.view();
    }
    // Types "xyz" key by key into a cell of the table: the cell's editor stays open.
    static void typeXyz(platform::spread::SpreadGrid &grid, int col, int row)
    {
        grid.setActiveCell(col, row);
        QTest::keyClick(typedInto(grid), Qt::Key_X);
        QTest::keyClicks(typedInto(grid), u"yz"_s);
    }
    QStringList storedCodes() const { return read(u"Select sk区分1 From ms区分1 Order By gs並順, sk区分1 Collate Binary"_s).split(u'\n'); }

    KhEScript khe;
};

TEST_F(SbKhETest, AfterLoadingOnlyReadingWorksAndTheJobIsTheMaster)
{
    QString job, title, paging;
    bool next = true, previous = true, edit = true;
    std::vector<bool> editItems;
    QString keys, binding;
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        job = Sys::sActJob;
        title = dialog.windowTitle();
        paging = dialog.menuItem(u"mnSelc"_s, 1)->text() + u'|' + dialog.menuItem(u"mnSelc"_s, 2)->text();
        next = enabled(dialog, u"mnSelc"_s, 1);
        previous = enabled(dialog, u"mnSelc"_s, 2);
        edit = enabled(dialog, u"mnJb"_s, 2);
        for (int item : {1, 2, 4})
            editItems.push_back(enabled(dialog, u"mnEdit"_s, item));
        keys = dialog.keyBar().keyMap();
        binding = f4(dialog);
        EXPECT_EQ(dialog.menuState(), 1);
        EXPECT_TRUE(codes(dialog).isEmpty()) << "nothing is read before the user asks";
    });
    EXPECT_EQ(job, u"区分1_Ke"_s);
    EXPECT_EQ(Sys::sActJob, u"個人台帳"_s);
    EXPECT_EQ(title, u"区分1 ﾏｽﾀﾒﾝﾃﾅﾝｽ"_s);
    EXPECT_EQ(paging, u"次の ３件 (&N)|前の ３件 (&P)"_s);
    EXPECT_FALSE(next);
    EXPECT_FALSE(previous);
    EXPECT_FALSE(edit);
    EXPECT_EQ(editItems, std::vector<bool>(3, false));
    EXPECT_EQ(keys, u"F1=83,F2=30,F3=54,F4=50,F6=31,F7=32,F8=34,C8=74,C9=26,"_s);
    EXPECT_EQ(binding, u"5.0"_s);
    EXPECT_EQ(joined(takeCalls()), "SetUsr ms区分1|SetDef 0");
}

TEST_F(SbKhETest, PagesMoveWithF4AndTheItemsFollowTheFlags)
{
    const QStringList all = storedCodes();
    ASSERT_EQ(all.size(), 7);
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 0);
        EXPECT_EQ(codes(dialog), all.mid(0, 3));
        EXPECT_TRUE(enabled(dialog, u"mnSelc"_s, 1));
        EXPECT_FALSE(enabled(dialog, u"mnSelc"_s, 2));
        EXPECT_EQ(f4(dialog), u"5.1"_s);
        EXPECT_TRUE(enabled(dialog, u"mnJb"_s, 2));
        EXPECT_EQ(dialog.table().GtObject().text(4, dialog.table().MaxRows()), QString()) << "a blank entry row";
        dialog.fnMenu(5, 1);
        dialog.fnMenu(5, 1);
        EXPECT_EQ(codes(dialog), all.mid(6));
        EXPECT_FALSE(enabled(dialog, u"mnSelc"_s, 1));
        EXPECT_TRUE(enabled(dialog, u"mnSelc"_s, 2));
        EXPECT_EQ(f4(dialog), u"5.0"_s);
        // The recent read ignores the conditions and never pages.
        setCondition(dialog, u"顧客"_s);
        dialog.fnMenu(5, 4);
        EXPECT_EQ(codes(dialog).size(), 7);
        EXPECT_FALSE(enabled(dialog, u"mnSelc"_s, 1));
        EXPECT_FALSE(enabled(dialog, u"mnSelc"_s, 2));
    });
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(SbKhETest, AConditionChangeWithoutReadingEndsThePaging)
{
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 0);
        ASSERT_EQ(f4(dialog), u"5.1"_s);
        setCondition(dialog, u"顧客"_s);
        EXPECT_TRUE(enabled(dialog, u"mnJb"_s, 2));
        EXPECT_FALSE(enabled(dialog, u"mnSelc"_s, 1));
        EXPECT_FALSE(enabled(dialog, u"mnSelc"_s, 2));
        EXPECT_EQ(f4(dialog), u"5.0"_s);
        dialog.fnMenu(5, 0);
        EXPECT_EQ(codes(dialog), QStringList{u"顧客"_s});
    });
}

// A new code typed into the blank row and written with F8: stored, logged for the terminals,
// and the paging ends even though more pages exist.
TEST_F(SbKhETest, AnUpdateWritesTheNewCodeAndEndsThePaging)
{
    const QString logBefore = read(u"Select Count(*) From km更新 Where sa表名='ms区分1' Collate Binary"_s);
    // Outside lesson mode a written reference row is logged for the other terminals.
    const std::int16_t kind = std::exchange(Sys::iDbKnd, std::int16_t(2));
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 0);
        const int blank = dialog.table().MaxRows();
        type(dialog, 4, blank, u"新規取引"_s);
        type(dialog, 5, blank, u"15"_s);
        EXPECT_EQ(dialog.menuState(), 4);
        EXPECT_TRUE(enabled(dialog, u"mnEdit"_s, 4));
        dialog.fnMenu(3, 4);
        EXPECT_FALSE(enabled(dialog, u"mnSelc"_s, 1));
        EXPECT_EQ(f4(dialog), u"5.0"_s);
        EXPECT_FALSE(enabled(dialog, u"mnEdit"_s, 4));
    });
    EXPECT_EQ(read(u"Select sk区分1, gs並順 From ms区分1 Where sk区分1='新規取引' Collate Binary"_s), u"新規取引|15.0"_s);
    Sys::iDbKnd = kind;
    EXPECT_EQ(read(u"Select Count(*) From km更新 Where sa表名='ms区分1' Collate Binary"_s).toInt(), logBefore.toInt() + 1);
    ASSERT_FALSE(data.ui.messages.empty());
    EXPECT_EQ(data.ui.messages.front().message, u"一括更新します"_s);
    EXPECT_EQ(data.ui.messages.front().caption, u"区分1_Ke"_s);
}

TEST_F(SbKhETest, AnUpdateAnsweredNoWritesNothingAndLeavesTheMenus)
{
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 0);
        type(dialog, 4, dialog.table().MaxRows(), u"新規取引"_s);
        data.ui.refuse = true;
        dialog.fnMenu(3, 4);
        EXPECT_EQ(dialog.menuState(), 4);
        EXPECT_TRUE(enabled(dialog, u"mnSelc"_s, 1));
        EXPECT_EQ(f4(dialog), u"5.1"_s);
    });
    EXPECT_EQ(read(u"Select Count(*) From ms区分1 Where sk区分1='新規取引' Collate Binary"_s), u"0"_s);
}

TEST_F(SbKhETest, UndoAnsweredNoKeepsTheEditsAndYesReadsTheFirstPageAgain)
{
    const QStringList all = storedCodes();
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 0);
        dialog.fnMenu(5, 1);
        type(dialog, 6, 1, u"書き換え"_s);
        data.ui.refuse = true;
        dialog.fnMenu(3, 1);
        EXPECT_TRUE(dialog.table().edited());
        EXPECT_EQ(dialog.table().GtObject().text(6, 1), u"書き換え"_s);
        data.ui.refuse = false;
        dialog.fnMenu(3, 1);
        EXPECT_FALSE(dialog.table().edited());
        EXPECT_EQ(codes(dialog), all.mid(0, 3));
    });
    EXPECT_EQ(data.ui.messages.back().message, u"修正をすべてクリアして良いですか?"_s);
}

// 初期化 over edits not yet written asks first; No keeps them, Yes empties conditions and table.
TEST_F(SbKhETest, ClearingAsksOverEditsThenEmptiesConditionsAndTable)
{
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        setCondition(dialog, u"顧客"_s);
        dialog.fnMenu(5, 0);
        type(dialog, 6, 1, u"書き換え"_s);
        data.ui.messages.clear();
        data.ui.refuse = true;
        dialog.fnMenu(3, 0);
        ASSERT_EQ(data.ui.messages.size(), 1u);
        EXPECT_EQ(data.ui.messages[0].message, u"修正をすべてクリアして良いですか?"_s);
        EXPECT_TRUE(dialog.table().edited());
        EXPECT_EQ(dialog.table().GtObject().text(6, 1), u"書き換え"_s);
        data.ui.refuse = false;
        data.ui.messages.clear();
        takeCalls();
        dialog.fnMenu(3, 0);
        EXPECT_EQ(data.ui.messages.size(), 1u);
        EXPECT_TRUE(codes(dialog).isEmpty());
        QString op, value, description;
        dialog.conditions().GetText(1, op, value, description);
        EXPECT_EQ(value, QString());
        EXPECT_EQ(dialog.menuState(), 1);
        EXPECT_FALSE(enabled(dialog, u"mnJb"_s, 2));
        EXPECT_EQ(joined(takeCalls()), "SetDef 1");
        // Nothing edited, nothing to ask.
        data.ui.messages.clear();
        dialog.fnMenu(3, 0);
        EXPECT_TRUE(data.ui.messages.empty());
    });
    EXPECT_TRUE(panelTexts().contains(u"初期化しました"_s));
}

// Keys typed into a cell and Enter, as the user writes: the row is marked for the update.
TEST_F(SbKhETest, TextTypedAndEnteredMarksTheRow)
{
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 0);
        platform::spread::SpreadGrid &grid = dialog.table().GtObject();
        typeXyz(grid, 6, 1);
        QTest::keyClick(typedInto(grid), Qt::Key_Return);
        EXPECT_EQ(grid.text(6, 1), u"xyz"_s);
        EXPECT_EQ(grid.text(2, 1), u"修正"_s);
        EXPECT_TRUE(dialog.table().edited());
        dialog.fnMenu(3, 4);
    });
    EXPECT_EQ(read(u"Select sz補足 From ms区分1 Not Indexed Where gs並順=10"_s), u"xyz"_s);
}

// Closing or a new extraction with pending edits asks first; No keeps them.
TEST_F(SbKhETest, PendingEditsAreDroppedOnlyWhenTheUserAgrees)
{
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 0);
        type(dialog, 6, 1, u"書き換え"_s);
        data.ui.refuse = true;
        dialog.fnMenu(5, 0);
        EXPECT_EQ(dialog.table().GtObject().text(6, 1), u"書き換え"_s);
        dialog.fnMenu(2, 6);
        EXPECT_TRUE(dialog.isVisible());
        data.ui.refuse = false;
        dialog.fnMenu(2, 6);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(data.ui.messages.size(), 3u);
    for (const Sys::MessageRequest &asked : data.ui.messages)
        EXPECT_EQ(asked.message, u"修正をすべてクリアして良いですか?"_s);
}

// Every way out asks while edits are pending, a value still being typed included: the title bar's
// close, Esc and the close item. No keeps the dialog with the value, which F8 then writes.
TEST_F(SbKhETest, EveryWayOutAsksAboutPendingEditsTypingIncluded)
{
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 0);
        platform::spread::SpreadGrid &grid = dialog.table().GtObject();
        typeXyz(grid, 6, 1);
        ASSERT_FALSE(dialog.table().edited()) << "still being typed";
        data.ui.refuse = true;
        const std::pair<const char *, std::function<void()>> ways[] = {
            {"title bar", [&] { dialog.close(); }},
            {"Esc", [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }},
            {"Ctrl+F9", [&] { dialog.fnMenu(2, 6); }},
        };
        for (const auto &[way, leave] : ways) {
            SCOPED_TRACE(way);
            data.ui.messages.clear();
            leave();
            ASSERT_EQ(data.ui.messages.size(), 1u);
            EXPECT_EQ(data.ui.messages[0].message, u"修正をすべてクリアして良いですか?"_s);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(grid.text(6, 1), u"xyz"_s);
        }
        data.ui.refuse = false;
        dialog.fnMenu(3, 4);
    });
    EXPECT_EQ(read(u"Select sz補足 From ms区分1 Not Indexed Where gs並順=10"_s), u"xyz"_s);
}

// The text of the Part's example comes back unchanged, under the master's own job name, and
// another master's layout stays apart.
TEST_F(SbKhETest, TheStoredLayoutIsRestoredAndWrittenBackUnchanged)
{
    // The main window near the screen's corner, so that the stored place lies inside the screen.
    mainArea.move(20, 20);
    khe.sSQ = u"Select N.sk区分1, N.gs並順, N.sz補足 From ms区分1 N Order By N.gs並順"_s;
    const QString text = u"120|-45|11175|8280|1110|12.5,8,24,|31.8|"_s;
    Sys::sActJob = u"区分1_Ke"_s;
    zClt::instance().M_StWd(text);
    Sys::sActJob = u"担当者_Ke"_s;
    zClt::instance().M_StWd(u"0|0|9000|7000|900|10,10,|20|"_s);
    Sys::sActJob = u"個人台帳"_s;
    QPoint offset;
    double conditionHeight = 0;
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        const QRect frame = shell::frameGeometryTwips(dialog);
        offset = frame.topLeft() - shell::frameGeometryTwips(mainArea).topLeft();
        conditionHeight = dialog.PnGS(u"pJkn/H"_s);
        dialog.fnMenu(7, 4);
    });
    EXPECT_EQ(offset, QPoint(120, -45));
    EXPECT_EQ(conditionHeight, 1110);
    // Saving fits the conditions' value column to the grid first: fields 1 to 6 come back as
    // they were, field 7 as the fitted width, and that text in turn comes back unchanged.
    Sys::sActJob = u"区分1_Ke"_s;
    const QString saved = zClt::instance().MsGtWd();
    EXPECT_TRUE(saved.startsWith(u"120|-45|11175|8280|1110|12.5,8,24,|"_s)) << saved.toStdString();
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) { dialog.fnMenu(7, 4); });
    Sys::sActJob = u"区分1_Ke"_s;
    EXPECT_EQ(zClt::instance().MsGtWd(), saved);
    Sys::sActJob = u"担当者_Ke"_s;
    EXPECT_EQ(zClt::instance().MsGtWd(), u"0|0|9000|7000|900|10,10,|20|"_s);
}

// A layout that reads as no size is damaged: the dialog opens as designed, its condition pane too,
// centred inside the work area.
TEST_F(SbKhETest, AnUnreadableStoredLayoutKeepsTheDesign)
{
    Sys::sActJob = u"区分1_Ke"_s;
    zClt::instance().M_StWd(u"x|y|z|w|v|"_s);
    Sys::sActJob = u"個人台帳"_s;
    QSize inner;
    QRect frame;
    double conditionHeight = 0;
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        inner = shell::geometryTwips(dialog).size();
        frame = shell::frameGeometryTwips(dialog);
        conditionHeight = dialog.PnGS(u"pJkn/H"_s);
    });
    EXPECT_EQ(inner, QSize(11175, 8280));
    EXPECT_EQ(conditionHeight, 1110);
    EXPECT_TRUE(platform::win::pixelsToTwips(platform::win::workArea()).contains(frame));
}

TEST_F(SbKhETest, TheJobNameIsTheTableLessTwoCharacters)
{
    const struct {
        const char16_t *table, *job;
    } cases[] = {{u"ms担当者", u"担当者_Ke"}, {u"ms区分1", u"区分1_Ke"}, {u"ms", u"_Ke"}, {u"m", u"_Ke"}};
    for (const auto &entry : cases) {
        QString job;
        act(QString::fromUtf16(entry.table), [&](windows::sbKhE &) { job = Sys::sActJob; });
        EXPECT_EQ(job, QString::fromUtf16(entry.job));
        EXPECT_EQ(Sys::sActJob, u"個人台帳"_s);
    }
}

TEST_F(SbKhETest, ThePageSizeIsShownInFullWidthDigits)
{
    zClt::instance().nKmx = 500;
    QString captions;
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        captions = dialog.menuItem(u"mnSelc"_s, 1)->text() + u'|' + dialog.menuItem(u"mnSelc"_s, 2)->text();
    });
    EXPECT_EQ(captions, u"次の ５００件 (&N)|前の ５００件 (&P)"_s);
}

TEST_F(SbKhETest, TheBusyStateComesBackAsTheCallerHadIt)
{
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found);
        Sys::syEvent(found ? 1 : 0);
        bool busyWhileShown = true;
        act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
            busyWhileShown = Sys::bBusy;
            dialog.fnMenu(5, 0);
            EXPECT_EQ(codes(dialog).size(), 3) << "the dialog's commands run";
        });
        EXPECT_FALSE(busyWhileShown);
        EXPECT_EQ(Sys::bBusy, found);
    }
    Sys::syEvent(0);
}

// A value with quotes is a value: the table keeps its rows and nothing matches.
TEST_F(SbKhETest, HostileConditionValuesChangeNoStatement)
{
    const QStringList before = storedCodes();
    for (const QString &value : {u"x' Or '1'='1"_s, u"'; Delete From ms区分1; --"_s}) {
        act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
            setCondition(dialog, value);
            dialog.fnMenu(5, 0);
            EXPECT_TRUE(codes(dialog).isEmpty()) << value.toStdString();
        });
    }
    EXPECT_EQ(storedCodes(), before);
}

TEST_F(SbKhETest, TheClipboardTextParsesAsTabSeparatedRows)
{
    int rows = 0;
    act(u"ms区分1"_s, [&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 4);
        rows = int(codes(dialog).size());
        dialog.fnMenu(2, 4);
    });
    const std::optional<QList<QStringList>> parsed = testing_support::readTabTextWithPython(data.ui.clipboard);
    if (!parsed)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_GE(parsed->size(), rows) << data.ui.clipboard.toStdString();
    QStringList copied;
    for (const QStringList &row : *parsed)
        copied << row.join(u'|');
    for (const QString &code : storedCodes())
        EXPECT_TRUE(copied.join(u'\n').contains(code)) << code.toStdString();
}

}  // namespace
}  // namespace fs10test
