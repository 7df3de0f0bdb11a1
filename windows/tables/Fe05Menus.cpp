// The commands of the editable table window: its menus as designed (the table reaches the row
// items of "編集(&E)" by their numbers), the arrays whose clicks reach fnMenu, its function keys
// by edit level, the dispatch of its own items, the item sets of its data states and the views'
// events, most of them relayed to the controller.
#include "windows/tables/Fe05.h"

#include "search/uJkn.h"

#include "shell/uFky.h"

#include "core/StepRunner.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <vector>

namespace windows {
namespace {

using Fe05Design = MenuItemDesign;

// Each row gives a name, a number, a caption and the menu it sits under, null for a top-level one.
// The optional last text is the shortcut and has to agree with the key that fnFky gives the same
// command: item 3 has Ctrl+F2 here and C2 there.
const Fe05Design kFe05FileMenus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 2, u"表を印刷(&P)", u"mnJb", 0, "F5"},
    {u"mnFile", 3, u"表のｴｸｽﾎﾟ-ﾄ(&E)", u"mnJb", 0, "Ctrl+F2"},
    {u"mnFile", 4, u"ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)", u"mnJb", 0, "Ctrl+F3"},
    {u"mnFile", 6, u"-", u"mnJb", 0},
    {u"mnFile", 7, u"dxmlﾌｧｲﾙを出力", u"mnJb", 0},
    {u"mnFile", 8, u"-", u"mnJb", 0},
    {u"mnFile", 9, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
};

// mnWin is used in two ways: number 0 is the parent of the mnView items, while 1 and 2 have no
// parent and are menus of their own.
const Fe05Design kFe05ViewMenus[] = {
    {u"mnWin", 0, u"表示(&V)", nullptr},
    {u"mnView", 6, u"候補表の固定列(&F)", u"mnWin", 0, "Ctrl+F4"},
    {u"mnView", 7, u"-", u"mnWin", 0},
    {u"mnView", 8, u"画面設定保存(&S)", u"mnWin", 0, "Ctrl+F8"},
    {u"mnWin", 1, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
    {u"mnWin", 2, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

// The number after each name is the hundreds part of the case labels in command and the second
// value of each key in fnFky, so renumbering a group here means changing both.
const CommandGroup kFe05CommandGroups[] = {{u"mnJb", 1},    {u"mnFile", 2}, {u"mnEdit", 3}, {u"mnSelc", 5},
                                           {u"mnLocal", 6}, {u"mnView", 7}, {u"mnWin", 8}};

}  // namespace

std::span<const MenuItemDesign> Fe05::menuDesign()
{
    // Built once on the first call and kept until the program ends, since the returned span owns
    // nothing and would dangle over a local vector.
    static const std::vector<MenuItemDesign> design = withReadAndEditMenus(kFe05FileMenus, kFe05ViewMenus);
    return design;
}

std::span<const CommandGroup> Fe05::commandGroups()
{
    return kFe05CommandGroups;
}

ListWindowItems Fe05::sharedItems()
{
    // These numbers repeat items of the design: 9 in mnFile, 8 in mnView, 1 and 2 in mnWin. The
    // dispatch in command has no case for them.
    return {.exit = 9, .windowList = 1, .help = 2, .saveLayout = 8};
}

// Output mode has nothing to edit.
std::span<const MenuStateCall> Fe05::dataStateCalls(int iMode) const
{
    return editStateCalls(iMode, !outputMode());
}

// The keys by edit level: output mode neither reads nor undoes; from level 5 the update outputs.
void Fe05::fnFky()
{
    const bool search = !outputMode();
    const bool output = m_iEdt >= 5;
    // Each entry is key, group, item and label: F5 with 2 and 2 stands for item 2 of mnFile, case
    // 202 in command.
    std::vector<KeyBinding> keys = {{u"F1", 8, 2, u"ﾍﾙﾌﾟ"}, {u"F2", 5, 6, u"初期化"}, {u"F5", 2, 2, u"表印刷"}};
    if (search) {
        keys.insert(keys.end(), {{u"F3", 5, 4, u"最近更新"},
                                 {u"F4", 5, 0, u"抽出"},
                                 {u"F6", 3, 1, u"取消"},
                                 {u"F7", 3, 2, u"行取消"}});
    }
    // F8 keeps the numbers 3 and 4 under either label; fn更新 itself chooses between writing the
    // rows and handing over to eUdtRet.
    keys.insert(keys.end(), {{u"F8", 3, 4, output ? u"出力" : u"更新"},
                             {u"C2", 2, 3, u"ｴｸｽﾎﾟ-ﾄ"},
                             {u"C3", 2, 4, u"ｸﾘｯﾌﾟ"},
                             {u"C4", 7, 6, u"固定列"},
                             {u"C7", 3, 9, u"行削除"},
                             {u"C8", 7, 8, u"位置保存"},
                             {u"C9", 2, 9, u"終了"}});
    menuItem(QStringLiteral("mnEdit"), 4)->setText(output ? QStringLiteral("出力") : QStringLiteral("更新(&U)"));
    setUpKeys(keys);
}

void Fe05::command(int group, int index)
{
    // Item 4 of mnEdit, group 3, becomes 304. Item numbers have to stay below 100, or they would
    // run into the next group.
    switch (group * 100 + index) {
    case 102: m_table->BfrEdtMnu(); break;
    case 202: tableCommand(QStringLiteral("印刷")); break;
    case 203: tableCommand(QStringLiteral("Export"), QStringLiteral("Fe")); break;
    case 204: tableCommand(QStringLiteral("貼付")); break;
    case 207: fnDxml(); break;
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
    case 506: fn消去(true); break;
    case 706: tableCommand(QStringLiteral("固定列")); break;
    default: break;
    }
}

void Fe05::connectViews()
{
    // Direct delivery runs the handler before the emitting call returns. The reference arguments
    // need this, because what the controller writes into them has to be there when the table goes
    // on.
    const auto direct = Qt::DirectConnection;
    // This runs for the right-click popup below as well, since QMenu::popup also emits
    // aboutToShow.
    connect(subMenu(QStringLiteral("mnJb"), 2), &QMenu::aboutToShow, this, [this] { m_table->BfrEdtMnu(); });
    // Rows already read may not match changed conditions, so 0 tells showPaging that there is
    // neither a next nor a previous page.
    connect(m_conditions, &search::uJkn::eJknChng, this, [this](int) {
        core::StepRunner step(m_reporter, QStringLiteral("sj抽出後"));
        step([&] { sj抽出後(0); });
    });
    // True moves to state 4, false back to 2, the state fn抽出 sets after a read.
    connect(m_table, &grids::uKhE::eEdtRw, this, [this](bool &bEdt) { prEdtMode(bEdt ? 4 : 2); }, direct);
    connect(m_table, &grids::uKhE::eRghtCL, this, [this] { subMenu(QStringLiteral("mnJb"), 2)->popup(QCursor::pos()); });
    connect(m_table, &grids::uKhE::eAsk, this,
            [this](QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bMs, bool &bMlt) {
                controller().eKhEAsk(sFL, sEn, sQ, iAns, bMs, bMlt);
            },
            direct);
    connect(m_table, &grids::uKhE::eChng, this,
            [this](QString &sFds, std::int32_t &nR1, std::int32_t &nR2) { controller().eKhECng(sFds, nR1, nR2); },
            direct);
    connect(m_table, &grids::uKhE::eBfrDelRw, this,
            [this](std::int32_t &nRw, bool &bCn) { controller().eKhEDelRw(nRw, bCn); }, direct);
    connect(m_table, &grids::uKhE::eNewRow, this,
            [this](std::int16_t &iJb, std::int32_t &nRw) { controller().eKhENewRow(iJb, nRw); }, direct);
    connect(m_table, &grids::uKhE::eRightClick, this,
            [this](std::int32_t &nCL, std::int32_t &nRw) { controller().eKhERightClick(nCL, nRw); }, direct);
}

}  // namespace windows
