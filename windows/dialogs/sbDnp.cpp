// The record list with its slip: its menus, opening from the caller's statements, paging, the
// answer to the caller and the stored layout. The edit state, the row coupling and the save are
// the shared dialog's (RecordDialog).
#include "windows/dialogs/sbDnp.h"

#include "windows/frame/AddressCompletion.h"

#include "grids/uKoh.h"

#include "slip/uDnp.h"

#include "shell/PaneSplitter.h"
#include "shell/TwipsGeometry.h"
#include "shell/WebHelp.h"

#include "services/QueryText.h"

#include "data/zClt.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/StepRunner.h"
#include "core/StrConv.h"
#include "core/Sys.h"

#include <QAction>

namespace windows {
namespace {

const MenuItemDesign kDnpMenus[] = {
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 6, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 1, u"抽出(&S)", nullptr},
    {u"mnSelc", 1, u"次の件 (&N)", u"mnJb", 1, nullptr, MenuItemDesign::Disabled},
    {u"mnSelc", 2, u"前の件 (&P)", u"mnJb", 1, nullptr, MenuItemDesign::Disabled},
    {u"mnJb", 2, u"編集(&E)", nullptr},
    {u"mnEdit", 0, u"初期化(&A)", u"mnJb", 2, "F2"},
    {u"mnEdit", 1, u"編集取消(&U)", u"mnJb", 2, "Ctrl+F7"},
    {u"mnEdit", 3, u"-", u"mnJb", 2},
    {u"mnEdit", 4, u"更新(&U)", u"mnJb", 2, "F8"},
    {u"mnEdit", 5, u"-", u"mnJb", 2},
    {u"mnEdit", 6, u"行削除(&D)", u"mnJb", 2},
    {u"mnJb", 3, u"表示(&V)", nullptr},
    {u"mnView", 0, u"画面設定保存(&S)", u"mnJb", 3, "Ctrl+F8"},
    {u"mnView", 1, u"-", u"mnJb", 3},
    {u"mnView", 2, u"先頭行へ移動", u"mnJb", 3},
    {u"mnView", 3, u"最終行へ移動", u"mnJb", 3},
    {u"mnWin", 0, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

const std::pair<const char16_t *, int> kDnpGroups[] = {
    {u"mnFile", 2}, {u"mnSelc", 5}, {u"mnEdit", 3}, {u"mnView", 7}, {u"mnWin", 8}};

}  // namespace

sbDnp::sbDnp(QWidget *parent) : RecordDialog(QStringLiteral("sbDnp"), parent)
{
    setObjectName(QStringLiteral("sbDnp"));
    m_splitter->addPane(QStringLiteral("pKoh"), m_list);
    m_splitter->addPane(QStringLiteral("pDnp"), m_editor);
    buildMenus(kDnpMenus, kDnpGroups);
    shell::resizeTwips(*this, 11175, 8280);
}

sbDnp::~sbDnp()
{
    unload();
}

void sbDnp::Act(const QString &sCp, const QString &sQK, const QString &sQD, bool bHbn, const QString &sEnb,
                const QString &sFL, const QString &sMcl, const QString &sKey, QString &sUdt)
{
    sbDnp dialog(QApplication::activeWindow());
    dialog.load(sCp, sQK, sQD, bHbn, sEnb, sFL, sMcl, sKey);
    showModal(dialog);
    sUdt = dialog.answer();
}

// The list keeps an entry row at its end, where a new record is entered and then listed; the
// first record found is shown at once.
void sbDnp::load(const QString &sCp, const QString &sQK, const QString &sQD, bool bHbn, const QString &sEnb,
                 const QString &sFL, const QString &sMcl, const QString &sKey)
{
    core::StepRunner step(m_reporter, QStringLiteral("Act"));
    zClt &clt = zClt::instance();
    setWindowTitle(sCp);
    const QString pageSize = core::fullWidthNumber(clt.nKmx);
    menuItem(QStringLiteral("mnSelc"), 1)->setText(QStringLiteral("次の ") + pageSize + QStringLiteral("件 (&N)"));
    menuItem(QStringLiteral("mnSelc"), 2)->setText(QStringLiteral("前の ") + pageSize + QStringLiteral("件 (&P)"));
    m_callerKey = sKey;
    m_answer.clear();
    m_numbered = bHbn;
    step([&] { m_numberTable = clt.QsGtTB(sQD); });
    m_loaded = true;
    // A row is read again by its key, the list's first column.
    const QString keyCondition = services::querytext::firstSelectItem(sQK) + QStringLiteral("=?");
    step([&] { m_list->cOn(sQK, keyCondition, 11); });
    step([&] {
        QString layout = sFL;
        m_editor->cOn(sQD, sEnb, layout, sMcl);
    });
    std::int16_t iNxt = 0;
    step([&] { m_list->dbRtSLC(QString(), false, iNxt); });
    sj抽出後(iNxt);
    step([&] {
        if (!core::CStr(m_list->GetTextRC(1, 1)).isEmpty())
            m_list->setActiveRow(1);
    });
    fn行指定(0);
    sjEdtSt(1);
}

void sbDnp::restoreLayout()
{
    fn位置(0);
}

void sbDnp::firstActivation()
{
    unlockPanes({"pKoh", "pDnp"});
}

void sbDnp::fnMenu(int group, int index)
{
    runCommand(*this, menuCommands(), group, index);
}

const std::vector<MenuCommand<sbDnp>> &sbDnp::menuCommands()
{
    using Command = MenuCommand<sbDnp>;
    static const std::vector<Command> table{
        {2, 6, [](sbDnp &dialog, int) { dialog.close(); }},
        {3, 0,
         [](sbDnp &dialog, int) {
             if (shell::mayDropUnsavedText(dialog))
                 dialog.clearListAndEditor();
         }},
        {3, 1, [](sbDnp &dialog, int) { dialog.fn取消(); }},
        {3, 4, [](sbDnp &dialog, int) { dialog.fn更新(); }},
        {3, 6, [](sbDnp &dialog, int) { dialog.deleteRecord(); }},
        {5, 1, [](sbDnp &dialog, int) { dialog.fn再抽出(false); }},
        {5, 2, [](sbDnp &dialog, int) { dialog.fn再抽出(true); }},
        {7, 0, [](sbDnp &dialog, int) { dialog.fn位置(1); }},
        {7, 2, [](sbDnp &dialog, int) { dialog.moveInList(QStringLiteral("先頭行")); }},
        {7, 3, [](sbDnp &dialog, int) { dialog.moveInList(QStringLiteral("最終行")); }},
        {8, Command::kAnyItem, [](sbDnp &, int) { Sys::WebHelp(); }},
    };
    return table;
}

void sbDnp::fn再抽出(bool bPrv)
{
    if (!mayTurnPage())
        return;
    core::StepRunner step(m_reporter, QStringLiteral("fn再抽出"));
    std::int16_t iNxt = 0;
    step([&] { m_list->dbReSLC(bPrv, iNxt); });
    sj抽出後(iNxt);
    sjEdtSt(2);
}

void sbDnp::sj抽出後(std::int16_t iNxt)
{
    menuItem(QStringLiteral("mnSelc"), 1)->setEnabled(iNxt == 1 || iNxt == 3);
    menuItem(QStringLiteral("mnSelc"), 2)->setEnabled(iNxt == 2 || iNxt == 3);
}

// The caller hears of its own record; paging stays off until the dialog opens again.
void sbDnp::written(const QString &kind, const QString &key)
{
    if (!m_callerKey.isEmpty() && key == m_callerKey)
        m_answer = kind;
    sj抽出後(0);
}

// Postcode and address lookups are answered here: the dialog has no controller. A completed
// address fills its four cells as a program write and puts the slip into edit mode.
void sbDnp::relayAsk(QString &sFL, QString &, QString &, QString &, std::int16_t &iAns, bool &)
{
    if (sFL != u"sa郵便" && sFL != u"sz住所1")
        return;
    iAns = 3;
    std::int32_t top = 0, left = 0, height = 0;
    m_editor->GtCllPs(top, left, height);
    AddressTexts answer;
    const auto cell = [this](const QString &field) { return core::CStr(m_editor->GetText(field)); };
    if (!completeAddress(sFL, cell, left, top, height, answer))
        return;
    {
        Sys::NestedBusyScope busy;
        m_editor->SetText(QStringLiteral("sa郵便"), answer.postcode);
        m_editor->SetText(QStringLiteral("sz住所1"), answer.address1);
        m_editor->SetText(QStringLiteral("sz住所2"), answer.address2);
        m_editor->SetText(QStringLiteral("sz勤務先"), answer.workplace);
    }
    m_editor->EdtMd(QStringLiteral("修正"));
}

// Stored under the table's own key "_Dn" (the condition dialog's "_Dp" holds other fields):
// left and top relative to the main window, width, height, the list pane's height and the
// list's widths.
void sbDnp::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    const QString id = m_numberTable + QStringLiteral("_Dn");
    if (iJb == 1)
        saveListLayout(step, id);
    else
        restoreListLayout(step, id, 5760);
    step([&] { m_editor->StSize(1); });
    step([&] { m_list->StSize(); });
}

}  // namespace windows
