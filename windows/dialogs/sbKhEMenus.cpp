// The master maintenance dialog's commands: its menus as designed (the table reaches the row
// items of "編集(&E)" by their numbers), its nine function keys, the edit-menu states, the
// dispatch, extraction and paging, clearing and the bulk update.
#include "windows/dialogs/sbKhE.h"

#include "windows/frame/WindowFrame.h"

#include "search/uJkn.h"

#include "shell/HostWindow.h"
#include "shell/sbWait.h"
#include "shell/uFky.h"

#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>

namespace windows {
namespace {

using KhEDesign = MenuItemDesign;

// A child names its parent by name and index, so the mnEdit items hang under mnJb 2. The indexes
// are also used in kKhEKeys, in the dotted lists of the menu states and in the case numbers of
// command, and have to be changed there together. Form_Load replaces the two captions holding **
// with the page size.
const KhEDesign kKhEMenus[] = {
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 2, u"表を印刷(&P)", u"mnJb", 0},
    {u"mnFile", 3, u"表のｴｸｽﾎﾟ-ﾄ(&E)", u"mnJb", 0},
    {u"mnFile", 4, u"ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)", u"mnJb", 0},
    {u"mnFile", 5, u"-", u"mnJb", 0},
    {u"mnFile", 6, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 1, u"抽出(&S)", nullptr},
    {u"mnSelc", 0, u"新規抽出", u"mnJb", 1, "F4"},
    {u"mnSelc", 1, u"次の ** 件(&N)", u"mnJb", 1, nullptr, KhEDesign::Disabled},
    {u"mnSelc", 2, u"前の ** 件(&N)", u"mnJb", 1, nullptr, KhEDesign::Disabled},
    {u"mnSelc", 3, u"-", u"mnJb", 1},
    {u"mnSelc", 4, u"最近更新した登録(&R)", u"mnJb", 1, "F3"},
    {u"mnSelc", 5, u"-", u"mnJb", 1},
    {u"mnSelc", 6, u"抽出条件の初期化", u"mnJb", 1},
    {u"mnJb", 2, u"編集(&E)", nullptr},
    {u"mnEdit", 0, u"初期化(&A)", u"mnJb", 2, "F2"},
    {u"mnEdit", 1, u"編集取消(&U)", u"mnJb", 2, "F6"},
    {u"mnEdit", 2, u"指定行 編集取消", u"mnJb", 2, "F7"},
    {u"mnEdit", 3, u"-", u"mnJb", 2},
    {u"mnEdit", 4, u"更新(&U)", u"mnJb", 2, "F8"},
    {u"mnEdit", 5, u"-", u"mnJb", 2},
    {u"mnEdit", 6, u"行挿入(&I)", u"mnJb", 2},
    {u"mnEdit", 7, u"次行に複写", u"mnJb", 2},
    {u"mnEdit", 8, u"-", u"mnJb", 2},
    {u"mnEdit", 9, u"行削除(&D)", u"mnJb", 2, "Ctrl+F7"},
    {u"mnEdit", 10, u"行復活", u"mnJb", 2},
    {u"mnEdit", 11, u"-", u"mnJb", 2},
    {u"mnEdit", 12, u"一括削除", u"mnJb", 2},
    {u"mnEdit", 13, u"-", u"mnJb", 2},
    {u"mnEdit", 14, u"常時入力ﾓｰﾄﾞ", u"mnJb", 2, nullptr, KhEDesign::Checkable},
    {u"mnEdit", 15, u"ﾌﾞﾛｯｸ選択ﾓｰﾄﾞ", u"mnJb", 2, nullptr, KhEDesign::Checkable},
    {u"mnWin", 0, u"表示(&V)", nullptr},
    {u"mnView", 4, u"画面設定保存(&S)", u"mnWin", 0, "Ctrl+F8"},
    {u"mnView", 5, u"-", u"mnWin", 0},
    {u"mnView", 6, u"先頭行へ移動", u"mnWin", 0},
    {u"mnView", 7, u"最終行へ移動", u"mnWin", 0},
    {u"mnWin", 3, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

// Here mnJb has a number too, so the 編集 heading itself can reach command, as group 1, index 2.
const sbKhE::DialogGroup kKhEGroups[] = {{u"mnJb", 1},   {u"mnFile", 2}, {u"mnEdit", 3},
                                         {u"mnSelc", 5}, {u"mnView", 7}, {u"mnWin", 8}};

// The F4 entry holds until showPaging rebinds the key.
const KeyBinding kKhEKeys[] = {{u"F1", 8, 3, u"ﾍﾙﾌﾟ"},   {u"F2", 3, 0, u"初期化"}, {u"F3", 5, 4, u"最近"},
                               {u"F4", 5, 0, u"抽出"},   {u"F6", 3, 1, u"取消"},   {u"F7", 3, 2, u"行取消"},
                               {u"F8", 3, 4, u"更新"},   {u"C8", 7, 4, u"位置保存"}, {u"C9", 2, 6, u"終了"}};

// The edit-menu states: 1 nothing to edit, 2 rows read, 4 edits pending, 5 none pending.
const MenuStateCall kKhEState1[] = {{1, u"2", false}, {3, u"1.2.4.6.7.9.10.12", false}};
// Opens the 編集 heading and the row items, but keeps 編集取消, 指定行 編集取消 and 更新 (1, 2, 4) off, as
// nothing has been changed yet.
const MenuStateCall kKhEState2[] = {{1, u"2", true}, {3, u"6.7.9.10.12", true}, {3, u"1.2.4", false}};
// States 4 and 5 switch just these three items and rely on state 2 having opened the heading and
// the row items before.
const MenuStateCall kKhEState4[] = {{3, u"1.2.4", true}};
const MenuStateCall kKhEState5[] = {{3, u"1.2.4", false}};

}  // namespace

std::span<const MenuItemDesign> sbKhE::menuDesign()
{
    return kKhEMenus;
}

std::span<const KhDialog::DialogGroup> sbKhE::commandGroups()
{
    return kKhEGroups;
}

void sbKhE::bindKeys()
{
    uFky->cOn(this);
    // Needs the namespace: inside the class the plain name finds this member function, which hides
    // the free one.
    windows::bindKeys(*uFky, kKhEKeys);
    uFky->cKyS();
}

void sbKhE::connectViews()
{
    // A direct connection runs the handler inside the emit, so what it writes into the reference
    // arguments, such as iAns or bCn, is there when the table goes on.
    const auto direct = Qt::DirectConnection;
    connectEditMenuRequest();
    connect(uJkn, &search::uJkn::eJknChng, this, [this](int) {
        core::StepRunner step(m_reporter, QStringLiteral("sj抽出後"));
        step([&] { sj抽出後(0); });
    });
    // May be raised for edit after edit; sj状態 returns at once when the state is already the one
    // asked for.
    connect(uKhE, &grids::uKhE::eEdtRw, this, [this](bool &bEdt) { sj状態(bEdt ? 4 : 5); }, direct);
    connect(uKhE, &grids::uKhE::eAsk, this,
            [this](QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bMs, bool &bMlt) {
                emit eAsk(sFL, sEn, sQ, iAns, bMs, bMlt);
            },
            direct);
    connect(uKhE, &grids::uKhE::eChng, this,
            [this](QString &sFds, std::int32_t &nR1, std::int32_t &nR2) { emit eChng(sFds, nR1, nR2); }, direct);
    // The default controller leaves bCn as the table passed it; one that sets it to true keeps the
    // row.
    connect(uKhE, &grids::uKhE::eBfrDelRw, this,
            [this](std::int32_t &nRw, bool &bCn) { controller().eKhEDelRw(nRw, bCn); }, direct);
}

void sbKhE::command(int group, int index)
{
    // Group and index become one number: 更新 is group 3, index 4, so 304. This stays unique as long
    // as indexes are below 100. Pairs without a case, such as the separators, do nothing.
    switch (group * 100 + index) {
    case 102: uKhE->BfrEdtMnu(); break;
    case 202: tableCommand(QStringLiteral("印刷")); break;
    case 203: tableCommand(QStringLiteral("Export"), QStringLiteral("Fe")); break;
    case 204: tableCommand(QStringLiteral("貼付")); break;
    case 300: fn消去(true); break;
    case 301: fn消去(false); break;
    case 302: tableCommand(QStringLiteral("行編集"), QStringLiteral("取消")); break;
    case 304: fn更新(); break;
    case 306: tableCommand(QStringLiteral("行編集"), QStringLiteral("挿入")); break;
    case 307: tableCommand(QStringLiteral("行編集"), QStringLiteral("複写")); break;
    case 309: tableCommand(QStringLiteral("行編集"), QStringLiteral("削除")); break;
    case 310: tableCommand(QStringLiteral("行編集"), QStringLiteral("復活")); break;
    case 312: tableCommand(QStringLiteral("行編集"), QStringLiteral("全削除")); break;
    case 314: tableCommand(QStringLiteral("B_Mode")); break;
    case 315: tableCommand(QStringLiteral("B_Mode"), QStringLiteral("1")); break;
    case 500: fn抽出(false, false); break;
    case 501: fn再抽出(false); break;
    case 502: fn再抽出(true); break;
    case 504: fn抽出(false, true); break;
    case 506: uJkn->spAct(QStringLiteral("消去")); break;
    case 704: fn位置(1); break;
    case 706: tableCommand(QStringLiteral("先頭行")); break;
    case 707: tableCommand(QStringLiteral("最終行")); break;
    default: break;
    }
}

void sbKhE::sj状態(int state)
{
    // Form_Load sets m_state to -1 first, so that its state 1 is applied even if the dialog was
    // already in that state.
    if (state == m_state)
        return;
    std::span<const MenuStateCall> calls;
    switch (state) {
    case 1: calls = kKhEState1; break;
    case 2: calls = kKhEState2; break;
    case 4: calls = kKhEState4; break;
    case 5: calls = kKhEState5; break;
    default: break;
    }
    applyMenuStates(*uFky, calls);
    m_state = state;
}

// bRdo: the first page of the last SELECT again; bRnt: the recently updated rows.
void sbKhE::fn抽出(bool bRdo, bool bRnt)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn抽出"));
    // Reading again skips the question because fn消去 has already asked it before calling with bRdo.
    if (!bRdo && !shell::mayDropUnsavedText(*this))
        return;
    QString sWhr;
    if (!bRdo && !bRnt) {
        bool bEr = false;
        // Without the conditions' text the table would read every row: a failure stops here.
        if (!step([&] { uJkn->AdWhr(sWhr, bEr); }) || bEr)
            return;
    }
    std::int16_t iNxt = 0;
    // A failed read leaves the menus and paging as they were. fn再抽出 differs: there a failure goes
    // on with iNxt at 0, which turns paging off.
    if (!step([&] { uKhE->dbRtSLC(sWhr, bRnt, bRdo, iNxt); }))
        return;
    sj抽出後(iNxt);
}

void sbKhE::fn再抽出(bool bPrv)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn再抽出"));
    if (!shell::mayDropUnsavedText(*this))
        return;
    // Shown after the question, so a refusal leaves no wait notice behind. The read is guarded, so
    // cEnd is reached even when it fails.
    shell::sbWait::cMsg();
    std::int16_t iNxt = 0;
    step([&] { uKhE->dbReSLC(bPrv, iNxt); });
    sj抽出後(iNxt);
    shell::sbWait::cEnd();
}

// iNxt: 1 a next page exists, 2 a previous one, 3 both, 0 neither.
void sbKhE::sj抽出後(std::int16_t iNxt)
{
    core::StepRunner step(m_reporter, QStringLiteral("sj抽出後"));
    // Set before the new row is asked for: if that command raises eEdtRw, the state it brings
    // comes later and is not overwritten by 2.
    sj状態(2);
    // The edit mode comes from the controller's SetUsr. With mode 2 the table gets its 新行 command
    // after a read, a write and a change of conditions, since all of them pass through here.
    if (m_iEd == 2)
        step([&] { tableCommand(QStringLiteral("新行")); });
    step([&] { showPaging(iNxt); });
}

// With rows left for a next page, F4 moves on to it.
void sbKhE::showPaging(std::int16_t iNxt)
{
    // Kept apart from sj抽出後 so that fn消去 can switch paging off without entering state 2 or asking
    // for a new row. With iNxt 3 both items are on and F4 turns to the next page; with 2 F4
    // extracts anew.
    const bool next = iNxt == 1 || iNxt == 3;
    menuItem(QStringLiteral("mnSelc"), 1)->setEnabled(next);
    menuItem(QStringLiteral("mnSelc"), 2)->setEnabled(iNxt == 2 || iNxt == 3);
    if (next)
        uFky->cKey(QStringLiteral("F4"), 5, 1, QStringLiteral("再抽出"));
    else
        uFky->cKey(QStringLiteral("F4"), 5, 0, QStringLiteral("抽出"));
}

// bAll: 初期化, which empties conditions and table, asking first over pending edits; else
// 編集取消, which reads the first page of the last extraction again after the user agreed.
void sbKhE::fn消去(bool bAll)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn消去"));
    if (!bAll) {
        // Passing true for bRdo repeats the last SELECT, so conditions typed since then have no
        // effect on what comes back.
        if (confirmDropEdits(unsavedTextQuestion()))
            fn抽出(true, false);
        return;
    }
    if (!shell::mayDropUnsavedText(*this))
        return;
    step([&] { uJkn->spAct(QStringLiteral("消去")); });
    step([&] { uKhE->spAct(QStringLiteral("消去")); });
    // An emptied table has no page to move to.
    step([&] { showPaging(0); });
    // Called after conditions and table are emptied, so that defaults the controller fills in are
    // not wiped again.
    step([&] { controller().SetDef(true); });
    // Comes last because emptying the conditions can raise eJknChng, whose handler sets state 2;
    // the cleared dialog has to end in state 1.
    sj状態(1);
    Sys::syPanelTx(QStringLiteral("初期化しました"), Sys::PanelNormal);
}

void sbKhE::fn更新()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn更新"));
    // When the write doesn't go through, the state stays as it is, so pending edits can still be
    // corrected, written again or cancelled.
    if (!writeTable())
        return;
    sj状態(5);
    // Takes the menus on from state 5 to state 2, brings the new row in mode 2 and turns paging
    // off, so F4 extracts anew after a write.
    sj抽出後(0);
}

}  // namespace windows
