// The table maintenance dialog with a condition bar: its menus and keys, loading from the
// controller's statements, extraction and paging, clearing, and its stored layout. The edit
// state, the row coupling and the save are the shared dialog's (RecordDialog).
#include "windows/dialogs/sbDpm.h"

#include "windows/frame/LayoutText.h"
#include "windows/frame/WindowFrame.h"

#include "search/uJkn.h"

#include "grids/uKoh.h"

#include "slip/uDnp.h"

#include "shell/PaneSplitter.h"
#include "shell/TwipsGeometry.h"
#include "shell/WebHelp.h"
#include "shell/uFky.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/StrConv.h"
#include "core/Sys.h"

#include <QAction>

namespace windows {
namespace {

// Each row gives menu name, index, caption, the parent's name and index, then an optional shortcut
// and flag; a null parent makes a top heading. The name and index are what the rest of the dialog
// goes by, so renumbering an item has to be carried into kDpmKeys, menuCommands and the SetEnb and
// cKey calls. The captions of mnSelc 1 and 2 are replaced in load.
const MenuItemDesign kDpmMenus[] = {
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 6, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 1, u"抽出(&S)", nullptr},
    {u"mnSelc", 0, u"新規抽出", u"mnJb", 1, "F4"},
    {u"mnSelc", 1, u"次の件 (&N)", u"mnJb", 1, nullptr, MenuItemDesign::Disabled},
    {u"mnSelc", 2, u"前の件 (&P)", u"mnJb", 1, nullptr, MenuItemDesign::Disabled},
    {u"mnSelc", 3, u"-", u"mnJb", 1},
    {u"mnSelc", 4, u"最近更新した登録(&R)", u"mnJb", 1, "F3"},
    {u"mnSelc", 5, u"-", u"mnJb", 1},
    {u"mnSelc", 6, u"抽出条件の初期化", u"mnJb", 1},
    {u"mnJb", 2, u"編集(&E)", nullptr},
    {u"mnEdit", 0, u"初期化(&A)", u"mnJb", 2, "F2"},
    {u"mnEdit", 1, u"編集取消(&U)", u"mnJb", 2, "Ctrl+F7"},
    {u"mnEdit", 2, u"複写して新規(&C)", u"mnJb", 2},
    {u"mnEdit", 3, u"-", u"mnJb", 2},
    {u"mnEdit", 4, u"更新(&U)", u"mnJb", 2, "F8"},
    {u"mnEdit", 5, u"-", u"mnJb", 2},
    {u"mnEdit", 6, u"行削除(&D)", u"mnJb", 2},
    {u"mnWin", 0, u"表示(&V)", nullptr},
    {u"mnView", 0, u"画面設定保存(&S)", u"mnWin", 0, "Ctrl+F8"},
    {u"mnView", 1, u"-", u"mnWin", 0},
    {u"mnView", 2, u"先頭行へ移動", u"mnWin", 0},
    {u"mnView", 3, u"最終行へ移動", u"mnWin", 0},
    {u"mnWin", 3, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

// Turns a menu name into the group number that fnMenu receives: 最近更新した登録 is mnSelc 4, which
// arrives as group 5, index 4.
const std::pair<const char16_t *, int> kDpmGroups[] = {
    {u"mnFile", 2}, {u"mnEdit", 3}, {u"mnSelc", 5}, {u"mnView", 7}, {u"mnWin", 8}};

// A key carries the same group and index as its menu item, so both end in the same row of
// menuCommands. The F4 entry is just the starting one; sj抽出後 rebinds it.
const KeyBinding kDpmKeys[] = {
    {u"F1", 8, 3, u"ﾍﾙﾌﾟ"}, {u"F2", 3, 0, u"初期化"}, {u"F3", 5, 4, u"最近"},     {u"F4", 5, 0, u"抽出"},
    {u"F8", 3, 4, u"更新"}, {u"C6", 3, 1, u"取消"},   {u"C8", 7, 0, u"位置保存"}, {u"C9", 2, 6, u"終了"},
};

}  // namespace

// The pane names given here are the ones fn位置 and firstActivation use to reach the panes again, so
// they have to stay in step.
sbDpm::sbDpm(QWidget *parent) : RecordDialog(QStringLiteral("sbDpm"), parent)
{
    setObjectName(QStringLiteral("sbDpm"));
    m_conditions = new search::uJkn(this);
    m_splitter->addPane(QStringLiteral("pJkn"), m_conditions);
    m_splitter->addPane(QStringLiteral("pKoh"), m_list);
    m_splitter->addPane(QStringLiteral("pDnp"), m_editor);
    addKeyBar();
    buildMenus(kDpmMenus, kDpmGroups);
    // Once a condition changes, the page position belongs to the old conditions. Passing 0 turns
    // both paging items off and puts F4 back on a new extraction.
    connect(m_conditions, &search::uJkn::eJknChng, this, [this](int) { sj抽出後(0); });
    shell::resizeTwips(*this, 11175, 8280);
}

sbDpm::~sbDpm()
{
    // Unloading has to start here: after this destructor the sbDpm part is gone, and a virtual
    // call from the base class would no longer reach sbDpm::unloadOwn.
    unload();
}

void sbDpm::Act(const QString &sTb, const QString &sCp)
{
    openModal<sbDpm>(sTb, sCp);
}

// Each step runs even when an earlier one failed; a table without statements is refused.
bool sbDpm::load(const QString &sTb, const QString &sCp)
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Load"));
    zClt &clt = zClt::instance();
    m_sTb = sTb;
    m_numberTable = sTb;
    setWindowTitle(sCp);
    // The page size goes into both paging captions in full-width digits; with nKmx at 50 the first
    // reads 次の ５０件 (&N).
    const QString pageSize = core::fullWidthNumber(clt.nKmx);
    menuItem(QStringLiteral("mnSelc"), 1)->setText(QStringLiteral("次の ") + pageSize + QStringLiteral("件 (&N)"));
    menuItem(QStringLiteral("mnSelc"), 2)->setText(QStringLiteral("前の ") + pageSize + QStringLiteral("件 (&P)"));
    QString sJk, sWhr, sFL, sQK, sQD, sEnb;
    step([&] { controller().SetUsr(sTb, sJk, sWhr, sFL, sQK, sQD, sEnb, m_numbered); });
    // Leaves before m_loaded is set and before a view or key is attached; by then the title and
    // the paging captions have already changed.
    if (!hasStatements(sTb, sQK, sQD))
        return false;
    m_loaded = true;
    step([&] { m_conditions->cOn(sJk, sQK); });
    step([&] { m_list->cOn(sQK, sWhr, 11); });
    // Stands between list and editor on purpose: the list is given sWhr before this call and the
    // editor sQD after it, so moving the step could hand either of them a different text.
    step([&] { clt.Q_WhrOrd(sQD, sWhr); });
    step([&] { m_editor->cOn(sQD, sEnb, sFL); });
    step([&] {
        m_keyBar->cOn(this);
        bindKeys(*m_keyBar, kDpmKeys);
    });
    // The controller sets its defaults once conditions, list, editor and keys are attached; state
    // 1 follows, so it has the last word on the edit state.
    step([&] { controller().SetDef(); });
    sjEdtSt(1);
    return true;
}

void sbDpm::restoreLayout()
{
    // Any value other than 1 restores the stored layout; 1 saves it.
    fn位置(0);
}

// The cursor goes to the first condition; the panes' heights are the user's from now on.
void sbDpm::firstActivation()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Activate"));
    step([&] { m_conditions->spAct(QStringLiteral("表頭")); });
    unlockPanes({"pJkn", "pKoh", "pDnp"});
}

void sbDpm::fnEdt()
{
    sjEdtSt(4);
}

void sbDpm::fnMenu(int group, int index)
{
    runCommand(*this, menuCommands(), group, index);
}

const std::vector<MenuCommand<sbDpm>> &sbDpm::menuCommands()
{
    // Built at the first call and shared by all dialogs of this class, which is why the entries
    // capture nothing and get their dialog as an argument.
    static const std::vector<MenuCommand<sbDpm>> table{
        {2, 6, [](sbDpm &dialog, int) { dialog.close(); }},
        {3, 0, [](sbDpm &dialog, int) { dialog.fn消去(); }},
        {3, 1, [](sbDpm &dialog, int) { dialog.fn取消(); }},
        {3, 2, [](sbDpm &dialog, int) { dialog.fn複写(); }},
        {3, 4, [](sbDpm &dialog, int) { dialog.fn更新(); }},
        {3, 6, [](sbDpm &dialog, int) { dialog.deleteRecord(); }},
        {5, 0, [](sbDpm &dialog, int) { dialog.fn抽出(false); }},
        {5, 1, [](sbDpm &dialog, int) { dialog.fn再抽出(false); }},
        {5, 2, [](sbDpm &dialog, int) { dialog.fn再抽出(true); }},
        {5, 4, [](sbDpm &dialog, int) { dialog.fn抽出(true); }},
        {5, 6, [](sbDpm &dialog, int) { dialog.m_conditions->spAct(QStringLiteral("消去")); }},
        {7, 0, [](sbDpm &dialog, int) { dialog.fn位置(1); }},
        {7, 2, [](sbDpm &dialog, int) { dialog.moveInList(QStringLiteral("先頭行")); }},
        {7, 3, [](sbDpm &dialog, int) { dialog.moveInList(QStringLiteral("最終行")); }},
        {8, 3, [](sbDpm &, int) { Sys::WebHelp(); }},
    };
    return table;
}

TableMaintenanceController *sbDpm::eventTarget()
{
    return &controller();
}

// The editor follows the list it fills, dropping its unsaved edits once the user agreed.
void sbDpm::fn抽出(bool bRnt)
{
    if (!shell::mayDropUnsavedText(*this))
        return;
    core::StepRunner step(m_reporter, QStringLiteral("fn抽出"));
    QString sWhr;
    // For the recently updated rows the conditions are not read at all and sWhr stays empty.
    if (!bRnt) {
        bool bEr = false;
        m_conditions->AdWhr(sWhr, bEr);
        // Conditions that can't be turned into a WHERE text stop here, with the list and its
        // paging still as they were.
        if (bEr)
            return;
    }
    // Starts at 0 so that a read that fails before setting it turns paging off instead of leaving
    // the items of the previous list.
    std::int16_t iNxt = 0;
    step([&] { m_list->dbRtSLC(sWhr, bRnt, iNxt); });
    sj抽出後(iNxt);
    sjEdtSt(2);
    fn行指定(0);
}

void sbDpm::fn再抽出(bool bPrv)
{
    if (!mayTurnPage())
        return;
    core::StepRunner step(m_reporter, QStringLiteral("fn再抽出"));
    std::int16_t iNxt = 0;
    // false fetches the next page, true the previous one, as the entries {5, 1} and {5, 2} pass
    // it.
    step([&] { m_list->dbReSLC(bPrv, iNxt); });
    sj抽出後(iNxt);
    sjEdtSt(2);
}

// The paging items and F4 follow the list: with a next page F4 fetches it.
void sbDpm::sj抽出後(std::int16_t iNxt)
{
    core::StepRunner step(m_reporter, QStringLiteral("sj抽出後"));
    // iNxt is 1 for a next page, 2 for a previous one, 3 for both and 0 for neither. On the first
    // of several pages it is 1, so F4 runs {5, 1}; on the last it is 2, so F4 is back on {5, 0}
    // while the previous-page item stays on.
    const bool next = iNxt == 1 || iNxt == 3;
    step([&] { m_keyBar->SetEnb(5, QStringLiteral("1"), next); });
    step([&] { m_keyBar->SetEnb(5, QStringLiteral("2"), iNxt == 2 || iNxt == 3); });
    step([&] {
        if (next)
            m_keyBar->cKey(QStringLiteral("F4"), 5, 1, QStringLiteral("再抽出"));
        else
            m_keyBar->cKey(QStringLiteral("F4"), 5, 0, QStringLiteral("抽出"));
    });
}

void sbDpm::fn消去()
{
    // A refusal leaves the conditions untouched too. The menu's 抽出条件の初期化 empties just the
    // conditions and does not ask.
    if (!shell::mayDropUnsavedText(*this))
        return;
    core::StepRunner step(m_reporter, QStringLiteral("fn消去"));
    step([&] { m_conditions->spAct(QStringLiteral("消去")); });
    clearListAndEditor();
}

void sbDpm::written(const QString &, const QString &)
{
    // After a write of whatever kind F4 extracts anew, instead of turning a page of a list read
    // before the write.
    sj抽出後(0);
}

// Stored under the table's own key: left and top relative to the main window, width, height,
// the condition and list pane heights, the list's widths and the condition bar's width.
void sbDpm::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    const QString id = m_sTb + QStringLiteral("_Dp");
    if (iJb == 1) {
        // The fields have no names, just their order: whatever is added here must be read back at
        // the same place in the restoring branch, or all later fields shift.
        LayoutWriter text;
        step([&] { writeFrame(text); });
        step([&] { text.add(paneHeight(QStringLiteral("pJkn"))).add(paneHeight(QStringLiteral("pKoh"))); });
        step([&] { text.add(m_list->CoLsWd()).add(m_conditions->CoLsWd()); });
        core::WriteFailure refused;
        // Stays false when the storing step itself fails, so the notice that follows doesn't
        // report success.
        bool stored = false;
        step([&] { stored = clt.M_StWdB(id, text.text(), &refused); });
        services::sayStored(services::kLayoutSetting, stored, refused, services::SayKept::No);
    } else {
        m_splitter->setBorderStyle(1);
        m_splitter->setSplitterBarWidth(3);
        QString stored;
        step([&] { stored = clt.MsGtWdB(id); });
        LayoutReader fields(stored);
        // False for an empty text as well as for a frame that can't be read; both fall back to the
        // design heights, and the remaining fields are not used.
        bool placed = false;
        if (!stored.isEmpty())
            step([&] { placed = readFrame(fields); });
        if (placed) {
            step([&] { setPaneHeight(QStringLiteral("pJkn"), fields.number(), true); });
            step([&] { setPaneHeight(QStringLiteral("pKoh"), fields.number(), true); });
            step([&] { m_list->setCoLsWd(fields.field()); });
            step([&] { m_conditions->setCoLsWd(fields.field()); });
        } else {
            setPaneHeight(QStringLiteral("pJkn"), 1110, false);
            setPaneHeight(QStringLiteral("pKoh"), 4575, false);
        }
        m_activated = false;
    }
    // Runs after saving and restoring alike; when restoring, the panes must have their heights
    // before the views are fitted to them.
    step([&] { m_conditions->JknWidth(); });
    step([&] { m_conditions->StSize(1); });
    step([&] { m_editor->StSize(1); });
    step([&] { m_list->StSize(); });
    step([&] { m_keyBar->StSize(); });
}

void sbDpm::unloadOwn()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_conditions->cOff(); });
    step([&] { m_keyBar->cOff(); });
    m_sTb.clear();
    // Released after the views are switched off; since those steps are guarded, a failure in one
    // of them doesn't keep the controller from being released.
    m_controller.release();
}

}  // namespace windows
