// The slip entry window's frame and start-up: what it asks its controller and in which order,
// the tabs and menus it builds from the answers, the candidate query it takes apart, the first
// activation and the unload.
#include "tests/windows/Dn12TestSupport.h"

#include "windows/frame/UprightTabBar.h"

#include "documents/editor/uTxm.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "shell/MenuArray.h"

#include "core/Sys.h"

#include <QAction>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

QStringList tabCaptions(const windows::UprightTabBar &tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs.count(); ++i)
        captions << tabs.tabText(i) + u'=' + tabs.tabData(i).toString();
    return captions;
}

using Dn12SetUp = Dn12Test;

TEST_F(Dn12SetUp, OneSheetAsksTheHooksInOrderAndShowsThreeTabs)
{
    windows::Dn12 &shown = open();
    EXPECT_EQ(joined(hooks()), "SetUsrHd|SetMsSuu|SetUsrMs 0 mcl=no備考|SetUsrSn|SetLcMnu|SetFky|SetDef|EdtMode 1|SetAct Act");
    EXPECT_EQ(joined(tabCaptions(shown.tabStrip())), "　連絡1　=tDnr0|備考=tTxm|できごと=tMbx");
    EXPECT_EQ(shown.menuItem(u"mnUsr2"_s, 0)->text(), u"通過項目の設定(明細ﾞ部)"_s);
    EXPECT_EQ(shown.sheetKinds(), u"C"_s);
    EXPECT_EQ(shown.recordTable(), u"ms個人"_s);
    EXPECT_EQ(shown.menuState(), 1);
    EXPECT_EQ(shown.shownPage(), 1);
    EXPECT_EQ(shown.pageInPane(), &shown.sheet(0));
    EXPECT_TRUE(shown.copiesRowsAsNew());
    EXPECT_EQ(panelTexts().value(0), u"初期状態 の追加入力ﾓ-ﾄﾞです"_s);
}

TEST_F(Dn12SetUp, ThreeSheetsGetNumberedPassThroughItemsAndTheirLayoutKinds)
{
    script.sheets = 3;
    script.sheetTemplates = {u"連絡先"_s, QString(), u"連絡先"_s};
    windows::Dn12 &shown = open();
    EXPECT_EQ(joined(tabCaptions(shown.tabStrip())),
              "　連絡1　=tDnr0|　連絡2　=tDnr1|　連絡3　=tDnr2|備考=tTxm|できごと=tMbx");
    QStringList passes;
    for (int k = 0; k < 3; ++k)
        passes << shown.menuItem(u"mnUsr2"_s, k)->text();
    EXPECT_EQ(joined(passes), "通過項目の設定(明細1)|通過項目の設定(明細2)|通過項目の設定(明細3)");
    EXPECT_EQ(shown.sheetKinds(), u"CRC"_s);
    EXPECT_EQ(shown.sheetCount(), 3);
    // Each sheet is laid out: the template-less one by the standard row layout.
    EXPECT_FALSE(shown.sheet(1).fieldList().isEmpty());
}

// The sheets inherit what the previous call left, the header's memory columns first, always
// ending in the document's key.
TEST_F(Dn12SetUp, TheMemoryColumnsEndInTheDocumentKeyAndPassOnToTheSheets)
{
    struct Case {
        const char16_t *headerColumns;
        const char *heard;
    };
    for (const Case &c : {Case{u"", "SetUsrMs 0 mcl=no備考|SetUsrMs 1 mcl=no備考"},
                          Case{u"sz控え", "SetUsrMs 0 mcl=sz控え,no備考|SetUsrMs 1 mcl=sz控え,no備考"}}) {
        SCOPED_TRACE(c.heard);
        script.sheets = 2;
        script.sMcl = QString::fromUtf16(c.headerColumns);
        open();
        QStringList sheets = hooks();
        sheets.removeIf([](const QString &call) { return !call.startsWith(u"SetUsrMs"); });
        EXPECT_EQ(joined(sheets), c.heard);
        closeWindow();
    }
}

TEST_F(Dn12SetUp, WithoutSheetsTheStripHoldsTheDocumentAndTheMessagesOnly)
{
    script.sheets = 0;
    windows::Dn12 &shown = open();
    EXPECT_EQ(joined(tabCaptions(shown.tabStrip())), "備考=tTxm|できごと=tMbx");
    EXPECT_EQ(shown.pageInPane(), &shown.document());
    EXPECT_EQ(shown.sheetKinds(), QString());
    EXPECT_FALSE(shown.sheet(0).isVisible());
}

// Which menus the answers switch: carry-over settings, print options, the tools menu.
TEST_F(Dn12SetUp, CarryOverPrintAndToolsMenusFollowTheAnswers)
{
    struct Case {
        const char *name;
        const char16_t *carry;
        bool printOptions;
        const char16_t *tools;
        bool carryEnabled;
        bool toolsShown;
    };
    const Case cases[] = {
        {"nothing offered", u"", false, u"", false, false},
        {"everything offered", u"勤務先,敬称", true, u"台帳出力|-|賀状履歴|", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.sCrA = QString::fromUtf16(c.carry);
        script.bRep = c.printOptions;
        script.localTools = QString::fromUtf16(c.tools);
        windows::Dn12 &shown = open();
        EXPECT_EQ(shown.menuItem(u"mnUser"_s, 0)->isEnabled(), c.carryEnabled);
        for (int k = 0; k <= 3; ++k)
            EXPECT_EQ(shown.menuItem(u"mnUsr3"_s, k)->isVisible(), c.printOptions) << k;
        EXPECT_EQ(shown.menuItem(u"mnJb"_s, 4)->isVisible(), c.toolsShown);
        closeWindow();
    }
    // The tools list becomes the items of the tools menu, a trailing "|" ignored.
    script.localTools = u"台帳出力|-|賀状履歴|"_s;
    windows::Dn12 &shown = open();
    const shell::MenuArray &tools = *shown.menuArray(u"mnLocal"_s);
    ASSERT_EQ(tools.count(), 3);
    EXPECT_EQ(tools.item(2)->text(), u"賀状履歴"_s);
    EXPECT_TRUE(shell::MenuArray::isSeparator(*tools.item(1)));
}

// The first column of the candidate query orders the recent records: by itself when it is a
// numbered key and the controller asks for the recently added, else by the update time.
TEST_F(Dn12SetUp, TheCandidateQueryIsTakenApartForTheRecentRecords)
{
    struct Case {
        const char *name;
        const char16_t *query;
        bool bRep;
        const char16_t *caption;
        const char16_t *recent;
    };
    const Case cases[] = {
        {"numbered key, recently updated", u"Select K.no個人, K.sz個人, K.sz勤務先 From ms個人 K", false, u"最近更新した登録(&R)",
         u"Select Top 100 K.no個人, K.sz個人, K.sz勤務先 From ms個人 K Order By K.dy更新 Desc, K.no個人 Desc"},
        {"numbered key, recently added", u"Select K.no個人, K.sz個人, K.sz勤務先 From ms個人 K", true, u"最近追加した登録(&R)",
         u"Select Top 100 K.no個人, K.sz個人, K.sz勤務先 From ms個人 K Order By no個人 Desc"},
        {"order by in lower case is cut there", u"select k.no個人, k.sz個人 from ms個人 k order by k.sz個人", true,
         u"最近追加した登録(&R)", u"Select Top 100 k.no個人, k.sz個人 from ms個人 k Order By no個人 Desc"},
        {"a text key is no number", u"Select K.sz個人, K.no個人 From ms個人 K", true, u"最近更新した登録(&R)",
         u"Select Top 100 K.sz個人, K.no個人 From ms個人 K Order By K.dy更新 Desc, K.sz個人 Desc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.candidateSql = QString::fromUtf16(c.query);
        script.bRep = c.bRep;
        windows::Dn12 &shown = open();
        EXPECT_EQ(shown.menuItem(u"mnSelc"_s, 1)->text(), QString::fromUtf16(c.caption));
        EXPECT_EQ(shown.sQRcnt.toStdString(), QString::fromUtf16(c.recent).toStdString());
        EXPECT_EQ(shown.recordTable(), u"ms個人"_s);
        closeWindow();
    }
}

TEST_F(Dn12SetUp, TheFirstActivationRunsOncePerLoad)
{
    windows::Dn12 &shown = open();
    EXPECT_TRUE(hooks().contains(u"SetAct Act"_s));
    shown.hide();
    shown.show();
    EXPECT_FALSE(hooks().contains(u"SetAct Act"_s));
    closeWindow();
    EXPECT_TRUE(takeCalls().contains(u"released"_s));
    open();
    const QStringList again = hooks();
    EXPECT_TRUE(again.contains(u"SetUsrHd"_s));
    EXPECT_TRUE(again.contains(u"SetAct Act"_s));
}

// Closing releases this terminal's lock on the record it edited and lets the controller go.
TEST_F(Dn12SetUp, UnloadReleasesTheRecordLockAndTheController)
{
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    shown.header().EdtMd(u"修正"_s);
    EXPECT_EQ(read(u"Select sa排他 From ms個人 Where no個人=1227"_s), u"PC-B"_s);
    takeCalls();
    closeWindow();
    EXPECT_EQ(read(u"Select sa排他 From ms個人 Where no個人=1227"_s), QString());
    EXPECT_EQ(joined(takeCalls()), "released");
}

}  // namespace
}  // namespace dn12test
