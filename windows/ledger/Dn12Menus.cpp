// The commands of the slip entry window: its menu tree, the dispatch of fnMenu, the function
// keys, the menu and key states that follow the header's edit mode, the row-edit menu, and the
// menus that act directly (local tools, messages, pass-through settings, print options, the
// controller's user menus).
#include "windows/ledger/Dn12.h"

#include "windows/frame/WindowFrame.h"
#include "windows/frame/WindowMenus.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"
#include "slip/uTbD.h"

#include "shell/MenuCode.h"
#include "shell/WebHelp.h"
#include "shell/uFky.h"

#include "platform/slipgrid/SlipGrid.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

namespace windows {
namespace {

using Dn12Design = MenuItemDesign;

// The window's menus as designed: arrays, indexes, captions and where each item sits.
const Dn12Design kDn12Menus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 2, u"ﾍｯﾀﾟ部を印刷(&P)", u"mnJb", 0},
    {u"mnFile", 4, u"ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)", u"mnJb", 0, "Ctrl+F2"},
    {u"mnFile", 5, u"-", u"mnJb", 0},
    {u"mnFile", 6, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 1, u"抽出(&S)", nullptr},
    {u"mnSelc", 0, u"探して開く(&O)", u"mnJb", 1, "F4"},
    {u"mnSelc", 1, u"最近更新した登録(&R)", u"mnJb", 1, "F3"},
    {u"mnSelc", 2, u"-", u"mnJb", 1},
    {u"mnSelc", 3, u"初期化(&A)", u"mnJb", 1, "F2"},
    {u"mnJb", 2, u"編集(&E)", nullptr},
    {u"mnEdit", 0, u"元に戻す(&U)", u"mnJb", 2},
    {u"mnEdit", 2, u"-", u"mnJb", 2},
    {u"mnEdit", 3, u"複写して新規(&C)", u"mnJb", 2},
    {u"mnEdit", 4, u"-", u"mnJb", 2},
    {u"mnEdit", 5, u"明細行", u"mnJb", 2},
    {u"mnEdtDr", 0, u"指定行 編集取消", u"mnEdit", 5, "Ctrl+F5"},
    {u"mnEdtDr", 1, u"行挿入(&I)", u"mnEdit", 5, "Ctrl+F6"},
    {u"mnEdtDr", 2, u"次行に複写", u"mnEdit", 5, "Ctrl+F7"},
    {u"mnEdtDr", 3, u"-", u"mnEdit", 5},
    {u"mnEdtDr", 4, u"行削除(&D)", u"mnEdit", 5},
    {u"mnEdit", 6, u"-", u"mnJb", 2},
    {u"mnEdit", 7, u"文書を独立したｳｨﾝﾄﾞｳで編集", u"mnJb", 2, "F5"},
    {u"mnEdit", 8, u"-", u"mnJb", 2},
    {u"mnEdit", 9, u"更新(&U)", u"mnJb", 2, "F8", Dn12Design::Disabled},
    {u"mnEdit", 10, u"-", u"mnJb", 2},
    {u"mnEdit", 11, u"この登録を削除(&D)", u"mnJb", 2, nullptr, Dn12Design::Disabled},
    {u"mnEdit", 12, u"usFnc", u"mnJb", 2, nullptr, Dn12Design::Hidden},
    {u"mnJb", 4, u"ﾂｰﾙ(&T)", nullptr},
    {u"mnLocal", 0, u"?", u"mnJb", 4},
    {u"mnJb", 5, u"情報欄(&I)", nullptr, 0, nullptr, Dn12Design::Hidden},
    {u"mnMbx", 0, u"一括表示", u"mnJb", 5, nullptr, Dn12Design::Checkable},
    {u"mnMbx", 1, u"-", u"mnJb", 5},
    {u"mnMbx", 2, u"新規", u"mnJb", 5},
    {u"mnMbx", 3, u"更新", u"mnJb", 5},
    {u"mnMbx", 4, u"既読", u"mnJb", 5, nullptr, Dn12Design::Hidden},
    {u"mnMbx", 5, u"-", u"mnJb", 5},
    {u"mnMbx", 6, u"削除", u"mnJb", 5},
    {u"mnWin", 1, u"表示(&V)", nullptr},
    {u"mnView", 4, u"画面設定保存(&S)", u"mnWin", 1, "Ctrl+F8"},
    {u"mnWin", 2, u"設定(&C)", nullptr},
    {u"mnUser", 0, u"繰越入力の設定", u"mnWin", 2, "Ctrl+F4"},
    {u"mnUser", 1, u"通過項目の設定(ﾍｯﾀﾞ部)", u"mnWin", 2},
    {u"mnUsr2", 0, u"通過項目の設定(明細ﾞ部)", u"mnWin", 2},
    {u"mnUsr3", 0, u"-", u"mnWin", 2},
    {u"mnUsr3", 1, u"ﾌﾟﾘﾝﾀの設定", u"mnWin", 2},
    {u"mnUsr3", 2, u"印刷のﾌﾟﾚﾋﾞｭｰ", u"mnWin", 2, nullptr, Dn12Design::Checkable},
    {u"mnUsr3", 3, u"更新時は必ず印刷", u"mnWin", 2, nullptr, Dn12Design::Checkable},
    {u"mnUsrX", 0, u"-", u"mnWin", 2, nullptr, Dn12Design::Hidden},
    {u"mnUsrX", 1, u"?", u"mnWin", 2, nullptr, Dn12Design::Hidden},
    {u"mnUsrX", 2, u"?", u"mnWin", 2, nullptr, Dn12Design::Hidden},
    {u"mnUsrX", 3, u"?", u"mnWin", 2, nullptr, Dn12Design::Hidden},
    {u"mnUsrX1", 0, u"?", u"mnUsrX", 1},
    {u"mnUsrX2", 0, u"?", u"mnUsrX", 2},
    {u"mnUsrX3", 0, u"?", u"mnUsrX", 3},
    {u"mnWin", 3, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
    {u"mnWin", 4, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

// The arrays whose clicks go through fnMenu, with their group.
const std::pair<const char16_t *, int> kDn12CommandGroups[] = {
    {u"mnFile", 2}, {u"mnEdit", 3}, {u"mnEdtDr", 4}, {u"mnSelc", 5}, {u"mnView", 7}, {u"mnWin", 8}, {u"mnUser", 15}};

// The window's own function keys, bound in this order.
const KeyBinding kDn12Keys[] = {
    {u"F1", 8, 4, u"ﾍﾙﾌﾟ"},    {u"F2", 5, 3, u"初期化"},     {u"F3", 5, 1, u"最近"},     {u"F4", 5, 0, u"探す"},
    {u"F5", 3, 7, u"文書"},    {u"F8", 3, 9, u"更新"},       {u"C2", 2, 4, u"ｸﾘｯﾌﾟ"},    {u"C3", 3, 3, u"複写後新規"},
    {u"C4", 15, 0, u"繰越"},   {u"C5", 4, 0, u"行取消"},     {u"C6", 4, 1, u"行挿入"},   {u"C7", 4, 2, u"行複写"},
    {u"C8", 7, 4, u"位置保存"}, {u"C9", 2, 6, u"終了"},
};

// What each menu state enables and disables, in order.
const std::vector<MenuStateCall> &menuStateCalls(int state)
{
    static const std::vector<MenuStateCall> empty{{1, u"2", false}, {2, u"2.4", false}, {3, u"9", false}};
    static const std::vector<MenuStateCall> shown{
        {1, u"2", true}, {2, u"2.4", true}, {3, u"0.9", false}, {3, u"3.5.11", true}, {4, u"0", false}};
    static const std::vector<MenuStateCall> edited{{1, u"2", true}, {3, u"0.9", true}, {4, u"0", true}};
    static const std::vector<MenuStateCall> none;
    switch (state) {
    case 1: return empty;
    case 2: return shown;
    case 4: return edited;
    default: return none;
    }
}

// The row words of group 4, by item; the separator's is empty.
const char16_t *const kRowWords[] = {u"戻す", u"挿入", u"複写", u"", u"削除"};

}  // namespace

void Dn12::buildMenus()
{
    m_menus = new WindowMenus(*this, kDn12Menus);
}

void Dn12::connectMenus()
{
    for (const auto &[name, group] : kDn12CommandGroups) {
        connect(m_menus->array(QString::fromUtf16(name)), &shell::MenuArray::triggered, this,
                [this, group = group](int index) { fnMenu(group, index); });
    }
    // Opening "編集(&E)" refreshes the row items.
    connect(subMenu(QStringLiteral("mnJb"), 2), &QMenu::aboutToShow, this, [this] { fnMenu(1, 2); });
    connect(m_menus->array(QStringLiteral("mnLocal")), &shell::MenuArray::triggered, this, &Dn12::localTool);
    connect(m_menus->array(QStringLiteral("mnMbx")), &shell::MenuArray::triggered, this, &Dn12::onMessagesMenu);
    connect(m_menus->array(QStringLiteral("mnUsr2")), &shell::MenuArray::triggered, this, [this](int index) {
        if (index <= m_iMsUb)
            sheet(index).spAct(QStringLiteral("通過"), u'@' + QString::number(index));
    });
    connect(m_menus->array(QStringLiteral("mnUsr3")), &shell::MenuArray::triggered, this, [this](int index) {
        // Items 2 and 3 are check marks that the click toggles; item 0 is a separator.
        if (index == 1)
            controller().SetAct(QStringLiteral("印刷設定"));
    });
    for (int menu = 1; menu <= 3; ++menu) {
        connect(m_menus->array(QStringLiteral("mnUsrX") + QString::number(menu)), &shell::MenuArray::triggered, this,
                [this, menu](int index) { fnUsrX(menu, index); });
    }
    connect(qApp, &QApplication::focusChanged, this, &Dn12::onSheetFocus);
}

// What is still being typed into a cell counts for the command: it is taken in before the busy
// state, while the views still hear their own change events.
void Dn12::fnMenu(int group, int index)
{
    takeTyping();
    runMenuCommand(m_reporter, group == 2 && index == 6,
                   [&] { dispatchMenuCommand(*this, menuCommands(), group, index); });
}

const std::vector<MenuCommand<Dn12>> &Dn12::menuCommands()
{
    using Command = MenuCommand<Dn12>;
    static const std::vector<Command> table{
        {1, 2, [](Dn12 &window, int) { window.fnRwPop(); }},
        {2, 2, [](Dn12 &window, int) { window.m_header->spAct(QStringLiteral("印刷")); }},
        {2, 4, [](Dn12 &window, int) { window.sj貼付(); }},
        {2, 6, [](Dn12 &window, int) { window.closeWindow(); }},
        {3, 0, [](Dn12 &window, int) { window.sj取消(); }},
        {3, 3, [](Dn12 &window, int) { window.fn複写新規(); }},
        {3, 7, [](Dn12 &window, int) { window.fnDocWin(); }},
        {3, 9, [](Dn12 &window, int) { window.sj更新(); }},
        {3, 11, [](Dn12 &window, int) { window.sj削除(); }},
        {3, 12, [](Dn12 &window, int) { window.controller().SetAct(QStringLiteral("usFnc")); }},
        {4, Command::kAnyItem, [](Dn12 &window, int index) { window.rowCommand(index); }},
        {5, 0, [](Dn12 &window, int) { window.sj伝票参照(false); }},
        {5, 1, [](Dn12 &window, int) { window.sj伝票参照(true); }},
        {5, 3,
         [](Dn12 &window, int) {
             if (window.editsMayBeDropped())
                 window.sj消去(0);
         }},
        {6, Command::kAnyItem, [](Dn12 &window, int index) { window.localTool(index); }},
        {7, 4, [](Dn12 &window, int) { window.sj位置(1); }},
        {8, 3, [](Dn12 &, int) { showWindowList(); }},
        {8, 4, [](Dn12 &, int) { Sys::WebHelp(); }},
        {15, 0, [](Dn12 &window, int) { window.fnCrySet(); }},
        {15, 1, [](Dn12 &window, int) { window.m_header->spAct(QStringLiteral("通過"), QStringLiteral("@H")); }},
    };
    return table;
}

// The one command outside the busy state. The job panel asks the question of the way out.
void Dn12::closeWindow()
{
    closeJobWindow(*this);
}

bool Dn12::holdsUnsavedText()
{
    takeTyping();
    return recordEdited() || m_messages->holdsUnsavedMessage();
}

QString Dn12::unsavedTextQuestion() const
{
    return recordEdited() ? kSlipEditsQuestion : QStringLiteral("問合:入力中のできごとは更新されていませんが 良いですか");
}

// The remark keeps its own mark: its text counts as unsaved whatever state the slip is in.
bool Dn12::recordEdited() const
{
    return m_iMnMd == 4 || m_document->bDcEdt();
}

// A cell's typed text becomes its value, and the header's or a sheet's change event the edit
// mode, only while the program is not busy.
void Dn12::takeTyping()
{
    if (Sys::bBusy)
        return;
    m_header->grid().setEditing(false);
    for (int i = 0; i <= m_iMsUb; ++i)
        sheet(i).grid().setEditing(false);
}

bool Dn12::editsMayBeDropped()
{
    takeTyping();
    return !recordEdited() || confirmDropEdits(kSlipEditsQuestion);
}

bool Dn12::messagesLetGo()
{
    return m_messages->mbLetGo();
}

void Dn12::fnFkySet()
{
    m_keyBar->cOn(this);
    bindKeys(*m_keyBar, kDn12Keys);
    controller().SetFky();
    m_keyBar->cKyS();
}

// A state applied again changes nothing and tells the controller nothing.
void Dn12::StEdtMn(int iMode)
{
    if (iMode == m_iMnMd)
        return;
    applyMenuStates(*m_keyBar, menuStateCalls(iMode));
    enableDelete();
    controller().EdtMode(std::int16_t(iMode));
    m_iMnMd = std::int16_t(iMode);
}

// The delete item shows what the sheet offers: "行復活(&D)" on a row marked deleted.
void Dn12::StEdtRw(const QString &sDel, bool bCpy, bool bDel, bool bUnd)
{
    core::StepRunner step(m_reporter, QStringLiteral("StEdtRw"));
    step([&] { m_keyBar->SetEnb(4, QStringLiteral("0"), bUnd); });
    step([&] { m_keyBar->SetEnb(4, QStringLiteral("1"), true); });
    step([&] { m_keyBar->SetEnb(4, QStringLiteral("2"), bCpy); });
    step([&] {
        m_keyBar->SetEnb(4, QStringLiteral("4"), bDel);
        if (!sDel.isEmpty())
            menuItem(QStringLiteral("mnEdtDr"), 4)->setText(sDel);
    });
}

void Dn12::fnRwPop()
{
    if (m_iMsUb < 0)
        return;
    std::int32_t row = 0;
    QString sDel;
    bool bCpy = false, bDel = false, bUnd = false;
    sheet(m_iActMs).GtRwPop(row, sDel, bCpy, bDel, bUnd);
    StEdtRw(sDel, bCpy, bDel, bUnd);
}

// A row command on the active sheet; the slip counts as edited afterwards, also when the command
// failed or was the separator's empty word.
void Dn12::rowCommand(int index)
{
    if (index < 0 || index >= int(std::size(kRowWords)) || m_iMsUb < 0 || refusesChange())
        return;
    core::StepRunner step(m_reporter, QStringLiteral("fnMenu"));
    step([&] { sheet(m_iActMs).spAct(QStringLiteral("行編集"), QString::fromUtf16(kRowWords[index])); });
    StEdtMn(4);
}

void Dn12::localTool(int index)
{
    if (std::optional<QString> caption = localToolCaption(*m_menus, index))
        controller().RetLcMnu(*caption);
}

// The header's edit mode decides the menu state, the toolbar's mode and the word of F8. A record
// another terminal took while it was shown here is protected whole, its rows and document too.
void Dn12::onEditMode(const QString &sAct, const QString &sDno)
{
    if (sAct == u"読込" || sAct == u"更新")
        StEdtMn(2);
    else if (sAct == u"消去" || sAct == u"削除")
        StEdtMn(1);
    else if (sAct == u"修正" || sAct == u"複追")
        StEdtMn(4);
    if (sAct == u"排他") {
        for (int i = 0; i <= m_iMsUb; ++i)
            sheet(i).spAct(QStringLiteral("保護"), sAct);
    }
    m_document->ReadOnly(m_header->isProtected());
    enableDelete();  // the number or the protection may have changed within the state
    m_toolbar->tbEdt(sAct, sDno);
    QString word = QStringLiteral("更新");
    if (sAct == u"修正")
        word = core::Val(sDno) == 0 ? QStringLiteral("追加") : QStringLiteral("修正");
    m_keyBar->cCap(QStringLiteral("F8"), word);
}

void Dn12::enableDelete()
{
    m_keyBar->SetEnb(3, QStringLiteral("11"), !m_header->sDno().isEmpty() && !m_header->isProtected());
}

bool Dn12::refusesChange()
{
    if (!m_header->isProtected())
        return false;
    Sys::syPanelTx(QStringLiteral("読込専用です　変更できません"), Sys::PanelWarning);
    return true;
}

// "明細行" is open exactly while a detail sheet has the focus; that sheet is the active one.
void Dn12::onSheetFocus(QWidget *old, QWidget *now)
{
    const int to = sheetOf(now);
    if (to >= 0) {
        m_iActMs = std::int16_t(to);
        m_keyBar->SetEnb(3, QStringLiteral("5"), true);
    } else if (sheetOf(old) >= 0) {
        m_iActMs = 0;
        m_keyBar->SetEnb(3, QStringLiteral("5"), false);
    }
}

void Dn12::onSheetPopup(int index, QString &sDel, bool &bCpy, bool &bDel, bool &bUnd)
{
    m_iActMs = std::int16_t(index);
    StEdtRw(sDel, bCpy, bDel, bUnd);
    subMenu(QStringLiteral("mnEdit"), 5)->popup(QCursor::pos());
}

// "一括表示" is a check mark: checked shows all messages as one text, where new and change have
// nothing to act on.
void Dn12::onMessagesMenu(int index)
{
    core::StepRunner step(m_reporter, QStringLiteral("mnMbx_Click"));
    switch (index) {
    case 0: {
        const bool whole = menuItem(QStringLiteral("mnMbx"), 0)->isChecked();
        step([&] { m_messages->setPrLvw(!whole); });
        step([&] { menuItem(QStringLiteral("mnMbx"), 2)->setEnabled(!whole); });
        step([&] { menuItem(QStringLiteral("mnMbx"), 3)->setEnabled(!whole); });
        break;
    }
    case 2: step([&] { m_messages->mbAct(QStringLiteral("新規")); }); break;
    case 3: step([&] { m_messages->mbAct(QStringLiteral("更新")); }); break;
    case 6: step([&] { m_messages->mbAct(QStringLiteral("削除")); }); break;
    default: break;
    }
}

void Dn12::fnUsrX(int menu, int item)
{
    controller().SetAct(QStringLiteral("UsrX.%1.%2").arg(menu, 2, 10, QLatin1Char('0')).arg(item, 2, 10, QLatin1Char('0')));
}

}  // namespace windows
