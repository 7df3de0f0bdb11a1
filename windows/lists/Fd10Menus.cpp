// The commands of the checked list window: its menus as designed, the arrays whose clicks reach
// fnMenu, its function keys (the update key only where rows may be edited), the dispatch of its
// own items, the item sets of its data states and the events of the rows view.
#include "windows/lists/Fd10.h"

#include "search/uJkn.h"

#include "slip/uDnr.h"

#include "shell/MenuArray.h"

#include "core/StepRunner.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <vector>

namespace windows {
namespace {

const MenuItemDesign kFd10Menus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 0, u"表を印刷(&P)", u"mnJb", 0, "F5"},
    {u"mnFile", 2, u"ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)", u"mnJb", 0, "F3"},
    {u"mnFile", 3, u"-", u"mnJb", 0},
    {u"mnFile", 4, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 1, u"抽出(&S)", nullptr},
    {u"mnSelc", 0, u"新規抽出", u"mnJb", 1, "F4"},
    {u"mnSelc", 3, u"-", u"mnJb", 1},
    {u"mnSelc", 4, u"抽出条件の初期化", u"mnJb", 1},
    {u"mnSelc", 5, u"並順の指定", u"mnJb", 1},
    {u"mnSort", 0, u"?", u"mnSelc", 5, nullptr, MenuItemDesign::Checkable},
    {u"mnJb", 2, u"編集(&E)", nullptr},
    {u"mnEdit", 0, u"初期化", u"mnJb", 2},
    {u"mnEdit", 1, u"明細行", u"mnJb", 2},
    {u"mnEdtDr", 0, u"指定行 編集取消", u"mnEdit", 1},
    {u"mnEdit", 2, u"-", u"mnJb", 2},
    {u"mnEdit", 3, u"更新(&U)", u"mnJb", 2},
    {u"mnJb", 3, u"ﾂｰﾙ(&T)", nullptr},
    {u"mnLocal", 0, u"?", u"mnJb", 3},
    {u"mnWin", 1, u"表示(&V)", nullptr},
    {u"mnView", 8, u"画面設定保存(&S)", u"mnWin", 1, "Ctrl+F8"},
    {u"mnView", 9, u"-", u"mnWin", 1},
    {u"mnView", 10, u"先頭行へ移動", u"mnWin", 1},
    {u"mnView", 11, u"最終行へ移動", u"mnWin", 1},
    {u"mnWin", 2, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
    {u"mnWin", 3, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

const CommandGroup kFd10CommandGroups[] = {{u"mnFile", 2}, {u"mnEdit", 3}, {u"mnSelc", 5},
                                           {u"mnLocal", 6}, {u"mnView", 7}, {u"mnWin", 8}};

const KeyBinding kFd10UpdateKey = {u"F8", 3, 3, u"更新"};
const KeyBinding kFd10Keys[] = {
    {u"F1", 8, 3, u"ﾍﾙﾌﾟ"},  {u"F2", 3, 0, u"初期化"}, {u"F3", 2, 2, u"ｸﾘｯﾌﾟ"},    {u"F4", 5, 0, u"抽出"},
    {u"F5", 2, 0, u"表印刷"}, kFd10UpdateKey,            {u"C8", 7, 8, u"位置保存"}, {u"C9", 2, 4, u"終了"},
};

const MenuStateCall kFd10NoRows[] = {{2, u"0.2", false}, {3, u"0.3", false}};
const MenuStateCall kFd10Extracted[] = {{2, u"0.2", true}, {3, u"0", true}, {3, u"3", false}};
const MenuStateCall kFd10Edited[] = {{3, u"0.3", true}};

}  // namespace

Fd10::Fd10(QWidget *parent)
    : ListWindow(QStringLiteral("Fd10"), kFd10Menus, kFd10CommandGroups,
                 {.exit = 4, .windowList = 2, .help = 3, .saveLayout = 8}, parent)
{
    popUpRowMenu = [](QMenu &menu) { menu.popup(QCursor::pos()); };
    buildViews();
    connectViews();
}

// Every key; the update key only where the rows may be edited.
void Fd10::fnFkySet()
{
    std::vector<KeyBinding> keys;
    for (const KeyBinding &key : kFd10Keys) {
        if (!m_bVew || key.key != kFd10UpdateKey.key)
            keys.push_back(key);
    }
    setUpKeys(keys);
}

std::span<const MenuStateCall> Fd10::dataStateCalls(int iMode) const
{
    switch (iMode) {
    case 1: return kFd10NoRows;
    case 2: return kFd10Extracted;
    case 4: return kFd10Edited;
    default: return {};
    }
}

// "先頭行へ移動" and "最終行へ移動" reach here and have nothing to do in this window.
void Fd10::command(int group, int index)
{
    switch (group * 100 + index) {
    case 200: m_rows->spAct(QStringLiteral("印刷")); break;
    case 202: m_rows->spAct(QStringLiteral("貼付")); break;
    case 300: fn消去(); break;
    case 303: fn更新(); break;
    case 500: fn抽出(); break;
    case 504: m_conditions->spAct(QStringLiteral("消去")); break;
    default: break;
    }
}

void Fd10::connectViews()
{
    connect(m_rows, &slip::uDnr::eChng, this,
            [this](core::Variant &, QString &, std::int32_t &, QString &, bool &) { prEdtMode(4); });
    connect(m_rows, &slip::uDnr::ePop, this,
            [this](QString &, bool &, bool &, bool &bUnd) { onRowPopup(bUnd); });
    connect(m_rows, &slip::uDnr::eAftSAry, this, [this](data::FieldRowArray &vAry) { controller().eAftSAry(vAry); });
    connect(menuArray(QStringLiteral("mnEdtDr")), &shell::MenuArray::triggered, this, [this](int index) {
        if (index == 0)
            runCommand(QStringLiteral("mnEdtDr_Click"),
                       [this] { m_rows->spAct(QStringLiteral("行編集"), QStringLiteral("戻す")); });
    });
}

// Rows shown for reference have no row commands.
void Fd10::onRowPopup(bool bUnd)
{
    if (!bUnd || m_bVew)
        return;
    if (QMenu *rowMenu = subMenu(QStringLiteral("mnEdit"), 1))
        popUpRowMenu(*rowMenu);
}

}  // namespace windows
