// The commands of the search list window: its menus as designed, the arrays whose clicks reach
// fnMenu, its function keys, the dispatch of its own items, the item sets of its data states,
// the views' events and the row popup.
#include "windows/lists/Fs10.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKoh.h"

#include "shell/uFky.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace windows {
namespace {

using Fs10Design = MenuItemDesign;

// Columns: array name, index, caption, parent array and index, shortcut, flags. So {mnFile, 0}
// hangs under {mnJb, 0}. The indexes are fixed addresses: kFs10Keys, sharedItems() and command()
// refer to them by number, which is why mnView may jump from 1 to 6. Renumbering a row means
// changing all of those too.
const Fs10Design kFs10Menus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 0, u"表を印刷(&P)", u"mnJb", 0, "F5"},
    {u"mnFile", 1, u"表のｴｸｽﾎﾟ-ﾄ(&E)", u"mnJb", 0, "Ctrl+F2"},
    {u"mnFile", 2, u"ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)", u"mnJb", 0, "Ctrl+F3"},
    {u"mnFile", 3, u"-", u"mnJb", 0},
    {u"mnFile", 4, u"dxmlﾌｧｲﾙを出力", u"mnJb", 0},
    {u"mnFile", 5, u"-", u"mnJb", 0},
    {u"mnFile", 6, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 1, u"抽出(&S)", nullptr},
    {u"mnSelc", 0, u"新規抽出", u"mnJb", 1, "F4"},
    {u"mnSelc", 1, u"次の ** 件(&N)", u"mnJb", 1, nullptr, Fs10Design::Disabled},
    {u"mnSelc", 2, u"前の ** 件(&P)", u"mnJb", 1, nullptr, Fs10Design::Disabled},
    {u"mnSelc", 3, u"-", u"mnJb", 1},
    {u"mnSelc", 4, u"初期化(&A)", u"mnJb", 1, "F2"},
    {u"mnSelc", 5, u"並順の指定", u"mnJb", 1},
    {u"mnSort", 0, u"?", u"mnSelc", 5, nullptr, Fs10Design::Checkable},
    {u"mnSelc", 6, u"抽出ﾘｽﾄ(&L)", u"mnJb", 1},
    {u"mnList", 0, u"選択行を抽出ﾘｽﾄから削除", u"mnSelc", 6},
    {u"mnList", 1, u"選択行以外をﾘｽﾄから削除", u"mnSelc", 6},
    {u"mnList", 2, u"選択行をｸﾘｯﾌﾟﾎﾞ-ﾄﾞにｺﾋﾟ-", u"mnSelc", 6},
    {u"mnJb", 2, u"ﾂｰﾙ(&T)", nullptr},
    {u"mnLocal", 0, u"?", u"mnJb", 2},
    {u"mnWin", 1, u"表示(&V)", nullptr},
    {u"mnView", 0, u"ﾌｨﾙﾀ-の設定(&T)", u"mnWin", 1},
    {u"mnFilter", 0, u"?", u"mnView", 0, nullptr, Fs10Design::Hidden | Fs10Design::Checkable},
    {u"mnFlt", 0, u"-", u"mnView", 0, nullptr, Fs10Design::Hidden},
    {u"mnFlt", 1, u"ﾌｨﾙﾀの修正･追加･削除", u"mnView", 0},
    {u"mnView", 1, u"-", u"mnWin", 1},
    {u"mnView", 6, u"候補表の固定列(&F)", u"mnWin", 1},
    {u"mnView", 7, u"簡易ｸﾞﾗﾌの単位を再設定", u"mnWin", 1, nullptr, Fs10Design::Hidden},
    {u"mnView", 8, u"画面設定保存(&S)", u"mnWin", 1, "Ctrl+F8"},
    {u"mnView", 9, u"-", u"mnWin", 1},
    {u"mnView", 10, u"先頭行へ移動", u"mnWin", 1},
    {u"mnView", 11, u"最終行へ移動", u"mnWin", 1},
    {u"mnWin", 2, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
    {u"mnWin", 3, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

// The group turns an array into the number that fnMenu and command() work with: mnSelc is 5, so
// its item 4 arrives as 504. mnFilter, mnFlt and mnSort are left out because their clicks are
// connected separately.
const CommandGroup kFs10CommandGroups[] = {{u"mnJb", 1},    {u"mnFile", 2}, {u"mnSelc", 5}, {u"mnLocal", 6},
                                           {u"mnView", 7}, {u"mnWin", 8},  {u"mnList", 9}};

// Each key names a group and index from the tables above, so F5 (2, 0) does the same as the menu
// item mnFile 0. C2 stands beside the menu's Ctrl+F2. The F4 entry is only the starting state;
// bindExtractKey() changes it after a fetch.
const KeyBinding kFs10Keys[] = {
    {u"F1", 8, 3, u"ﾍﾙﾌﾟ"},     {u"F2", 5, 4, u"初期化"},   {u"F4", 5, 0, u"抽出"},     {u"F5", 2, 0, u"表印刷"},
    {u"F6", 9, 0, u"選択削除"}, {u"F7", 9, 1, u"以外削除"}, {u"F8", 9, 2, u"選択ｸﾘｯﾌﾟ"}, {u"C2", 2, 1, u"ｴｸｽﾎﾟ-ﾄ"},
    {u"C3", 2, 2, u"ｸﾘｯﾌﾟ"},    {u"C4", 7, 6, u"固定列"},   {u"C8", 7, 8, u"位置保存"}, {u"C9", 2, 6, u"終了"},
};

// Without rows there is nothing to print, export, copy or trim.
const MenuStateCall kFs10NoRows[] = {{2, u"0.1.2", false}, {9, u"0.1.2", false}};
// This mirrors kFs10NoRows entry for entry. An item listed in only one of the two would keep its
// last state when the list fills or empties.
const MenuStateCall kFs10Rows[] = {{2, u"0.1.2", true}, {9, u"0.1.2", true}};

}  // namespace

std::span<const MenuItemDesign> Fs10::menuDesign()
{
    return kFs10Menus;
}

std::span<const CommandGroup> Fs10::commandGroups()
{
    return kFs10CommandGroups;
}

// These are indexes within groups 2, 8, 8 and 7. The base class handles them before command() is
// asked, so 206, 708, 802 and 803 have no case there.
ListWindowItems Fs10::sharedItems()
{
    return {.exit = 6, .windowList = 2, .help = 3, .saveLayout = 8};
}

std::span<const KeyBinding> Fs10::keys()
{
    return kFs10Keys;
}

// A state other than 1 or 2 gets an empty span, which leaves the items as they are.
std::span<const MenuStateCall> Fs10::dataStateCalls(int iMode) const
{
    switch (iMode) {
    case 1: return kFs10NoRows;
    case 2: return kFs10Rows;
    default: return {};
    }
}

// Neither array has a command group, so fnMenu never sees these clicks; their handlers use
// runCommand() for the busy check instead. Item 0 of mnFlt is a separator, hence the test for 1.
void Fs10::connectMenus()
{
    connect(m_menus->array(QStringLiteral("mnFilter")), &shell::MenuArray::triggered, this, &Fs10::onFilterItem);
    connect(m_menus->array(QStringLiteral("mnFlt")), &shell::MenuArray::triggered, this, [this](int index) {
        if (index == 1)
            editFilters();
    });
}

// The list's ePopSQ carries a header narrowing's condition, which becomes sAdd of fn抽出. It does
// not come through fnMenu, so runCommand() has to supply the busy state.
void Fs10::connectViews()
{
    connect(m_list, &grids::uKoh::eDblClick, this, [this](std::int32_t nRw) { controller().eKohSlc(nRw); });
    connect(m_list, &grids::uKoh::eRightClick, this, &Fs10::onRowRightClick);
    connect(m_list, &grids::uKoh::ePopSQ, this,
            [this](QString &sWhr) { runCommand(QStringLiteral("fn抽出"), [&] { fn抽出(sWhr); }); });
}

void Fs10::command(int group, int index)
{
    // Group and index fold into one number, unique while indexes stay below 100: group 7, index 10
    // gives 710.
    switch (group * 100 + index) {
    case 200: printList(); break;
    case 201: listCommand(QStringLiteral("Export"), true); break;
    case 202: listCommand(QStringLiteral("貼付"), true); break;
    case 204: fnDxml(); break;
    // The empty text means no header narrowing: the conditions and the pick list alone choose the
    // rows.
    case 500: fn抽出(QString()); break;
    // F4 lands here too while it is bound to item 1.
    case 501: fn再抽出(false); break;
    case 502: fn再抽出(true); break;
    case 504:
        m_conditions->spAct(QStringLiteral("消去"));
        m_list->spAct(QStringLiteral("消去"));
        break;
    case 706: listCommand(QStringLiteral("固定列")); break;
    case 707: listCommand(QStringLiteral("ｸﾞﾗﾌ単位")); break;
    case 710: listCommand(QStringLiteral("先頭行")); break;
    case 711: listCommand(QStringLiteral("最終行")); break;
    case 900: listCommand(QStringLiteral("範囲削除")); break;
    case 901: listCommand(QStringLiteral("範囲外削除")); break;
    case 902: listCommand(QStringLiteral("範囲複写")); break;
    default: break;
    }
}

// With a pick list its chosen entry goes on the printout.
void Fs10::printList()
{
    // spAct takes a pointer, so the text needs a named variable that lives through the call;
    // without a pick list it gets null.
    QString caption = m_bLtJ ? m_pickList->sText() : QString();
    m_list->spAct(QStringLiteral("印刷"), m_bLtJ ? &caption : nullptr);
}

// withCode: the command takes the window's code, "Fs".
void Fs10::listCommand(const QString &word, bool withCode)
{
    QString code = QStringLiteral("Fs");
    m_list->spAct(word, withCode ? &code : nullptr);
}

void Fs10::onRowRightClick()
{
    // False is the default answer, so a controller that leaves bRet alone gets the standard popup.
    // That popup is the menu bar's own submenu of mnSelc 6, so its items follow the same data
    // state.
    bool bRet = false;
    controller().eRightClick(bRet);
    if (!bRet)
        subMenu(QStringLiteral("mnSelc"), 6)->popup(QCursor::pos());
}

// With rows left for a next page, F4 moves on to it.
void Fs10::bindExtractKey(bool nextPage)
{
    // The index must match the paging item: 1 reaches command() as 501, 0 as 500. On the last page
    // (iNxt 2) nextPage is false, so F4 starts a new extraction again.
    if (nextPage)
        m_keyBar->cKey(QStringLiteral("F4"), 5, 1, QStringLiteral("再抽出"));
    else
        m_keyBar->cKey(QStringLiteral("F4"), 5, 0, QStringLiteral("抽出"));
}

}  // namespace windows
