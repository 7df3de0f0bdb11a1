// The commands of the table and card window: its menus as designed (the table reaches the row
// items of "編集(&E)" by their numbers), the arrays whose clicks reach fnMenu, its function keys,
// the dispatch of its own items and the item sets of its data states. The carry-over settings
// item has a click of its own.
#include "windows/tables/Fe10.h"

#include "shell/MenuArray.h"
#include "shell/Startup.h"
#include "shell/uFky.h"

#include "core/StepRunner.h"

#include <QAction>
#include <QMenu>

#include <vector>

namespace windows {
namespace {

using Fe10Design = MenuItemDesign;

// Each row gives the array name, the item's number in that array, its text, then the parent's
// array and number, the shortcut and a flag. A null parent puts the item at the top level. The
// number is what command switches on, so renumbering a row means changing its case as well:
// "mnFile" 3 arrives there as 203.
const Fe10Design kFe10FileMenus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 2, u"表を印刷(&P)", u"mnJb", 0, "F5"},
    {u"mnFile", 3, u"表のｴｸｽﾎﾟ-ﾄ(&E)", u"mnJb", 0, "Ctrl+F2"},
    {u"mnFile", 4, u"ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)", u"mnJb", 0, "Ctrl+F3"},
    {u"mnFile", 6, u"-", u"mnJb", 0},
    {u"mnFile", 7, u"ﾛ-ｶﾙの同期", u"mnJb", 0, nullptr, Fe10Design::Hidden},
    {u"mnFile", 8, u"-", u"mnJb", 0, nullptr, Fe10Design::Hidden},
    {u"mnFile", 9, u"dxmlﾌｧｲﾙを出力", u"mnJb", 0},
    {u"mnFile", 10, u"-", u"mnJb", 0},
    {u"mnFile", 11, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
};

// fn表示 checks items 6 and 7 by number, so both must stay checkable. The text of item 8 suits a
// shown card; fn詳細 rewrites it whenever it runs.
const Fe10Design kFe10ViewMenus[] = {
    {u"mnWin", 1, u"表示(&V)", nullptr},
    {u"mnView", 6, u"通常の分割表示", u"mnWin", 1, nullptr, Fe10Design::Checkable},
    {u"mnView", 7, u"ﾘｽﾄ部を拡大表示(&L)", u"mnWin", 1, nullptr, Fe10Design::Checkable},
    {u"mnView", 8, u"ｶ-ﾄﾞを隠す(&H)", u"mnWin", 1},
    {u"mnView", 9, u"-", u"mnWin", 1},
    {u"mnView", 10, u"候補表の固定列(&F)", u"mnWin", 1},
    {u"mnView", 11, u"-", u"mnWin", 1},
    {u"mnView", 12, u"画面設定保存(&S)", u"mnWin", 1, "Ctrl+F8"},
    {u"mnView", 13, u"-", u"mnWin", 1},
    {u"mnView", 14, u"先頭行へ移動", u"mnWin", 1},
    {u"mnView", 15, u"最終行へ移動", u"mnWin", 1},
    {u"mnWin", 2, u"設定(&C)", nullptr},
    {u"mnUsr", 1, u"繰越入力の設定", u"mnWin", 2, "Ctrl+F4"},
    {u"mnWin", 3, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
    {u"mnWin", 4, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

// Gives each array the group number that command receives. "mnUsr" is left out because
// connectMenus handles its click itself.
const CommandGroup kFe10CommandGroups[] = {{u"mnJb", 1},    {u"mnFile", 2}, {u"mnEdit", 3}, {u"mnSelc", 5},
                                           {u"mnLocal", 6}, {u"mnView", 7}, {u"mnWin", 8}};

// Key, group, item number and caption; the C keys stand for Ctrl with the function key. F8 holds 3
// and 4, which is case 304 in command, so it ends in fn更新 just as the menu item does.
const KeyBinding kFe10Keys[] = {
    {u"F1", 8, 4, u"ﾍﾙﾌﾟ"},    {u"F2", 5, 6, u"初期化"},  {u"F3", 5, 4, u"最近"},      {u"F4", 5, 0, u"抽出"},
    {u"F5", 2, 2, u"表印刷"},  {u"F6", 3, 1, u"取消"},    {u"F7", 3, 2, u"行取消"},    {u"F8", 3, 4, u"更新"},
    {u"C2", 2, 3, u"ｴｸｽﾎﾟ-ﾄ"}, {u"C3", 2, 4, u"ｸﾘｯﾌﾟ"},   {u"C4", 7, 10, u"固定列"},   {u"C7", 3, 9, u"行削除"},
    {u"C8", 7, 12, u"位置保存"}, {u"C9", 2, 11, u"終了"},
};

}  // namespace

std::span<const MenuItemDesign> Fe10::menuDesign()
{
    // Static because the returned span only points at the rows: a local vector would be gone
    // before the caller read them.
    static const std::vector<MenuItemDesign> design = withReadAndEditMenus(kFe10FileMenus, kFe10ViewMenus);
    return design;
}

std::span<const CommandGroup> Fe10::commandGroups()
{
    return kFe10CommandGroups;
}

ListWindowItems Fe10::sharedItems()
{
    // These numbers repeat the rows above: 11 in "mnFile", 3 and 4 in "mnWin", 12 in "mnView".
    // They have no case in command, so a renumbered row must be changed here.
    return {.exit = 11, .windowList = 3, .help = 4, .saveLayout = 12};
}

std::span<const MenuStateCall> Fe10::dataStateCalls(int iMode) const
{
    return editStateCalls(iMode);
}

void Fe10::fnFky()
{
    setUpKeys(kFe10Keys);
}

// "編集(&E)" lets the table set its row items as it opens; the carry-over settings do not go
// through fnMenu.
void Fe10::connectMenus()
{
    // Runs just before the submenu opens, so that case 102 can have the table set the row items
    // before they are seen.
    connect(subMenu(QStringLiteral("mnJb"), 2), &QMenu::aboutToShow, this, [this] { fnMenu(1, 2); });
    connect(menuArray(QStringLiteral("mnUsr")), &shell::MenuArray::triggered, this, [this](int index) {
        if (index == 1)
            chooseCarryOver();
    });
}

void Fe10::command(int group, int index)
{
    // Group and number become one key, unique while the numbers stay below 100: group 5 with item
    // 0 gives 500, group 7 with item 15 gives 715.
    switch (group * 100 + index) {
    case 102: m_table->BfrEdtMnu(); break;
    case 202: tableCommand(QStringLiteral("印刷")); break;
    case 203: tableCommand(QStringLiteral("Export"), QStringLiteral("Fe")); break;
    case 204: tableCommand(QStringLiteral("貼付")); break;
    case 207: Sys::sySyncCHk(); break;
    case 209: fnDxml(); break;
    case 301: fn消去(false); break;
    case 302: fn行編集(QStringLiteral("取消")); break;
    case 304: fn更新(); break;
    case 306: fn行編集(QStringLiteral("挿入")); break;
    case 307: fn行編集(QStringLiteral("複写")); break;
    case 309: fn行編集(QStringLiteral("削除")); break;
    case 310: fn行編集(QStringLiteral("復活")); break;
    case 312: fn行編集(QStringLiteral("全削除")); break;
    case 314: tableCommand(QStringLiteral("B_Mode")); break;
    case 315: tableCommand(QStringLiteral("B_Mode"), QStringLiteral("1")); break;
    case 500: fn抽出(false, false, QString()); break;
    case 501: fn再抽出(false); break;
    case 502: fn再抽出(true); break;
    case 504: fn抽出(false, true, QString()); break;
    case 506: fn消去(true); break;
    case 706:
    // Both items share the call, since fn表示 takes the item number itself, 6 or 7, as the mode.
    case 707: fn表示(index); break;
    // Without a value fn詳細 flips m_cardHidden, so one item both hides and shows the card.
    case 708: fn詳細(); break;
    case 710: tableCommand(QStringLiteral("固定列")); break;
    case 714: tableCommand(QStringLiteral("先頭行")); break;
    case 715: tableCommand(QStringLiteral("最終行")); break;
    // Items without a case, such as 712 for saving the layout, do nothing here.
    default: break;
    }
}

}  // namespace windows
