// The commands of the report list window: its menus as designed, the arrays whose clicks reach
// fnMenu, its function keys, the dispatch of its own items, the item sets of its data states,
// the report's right-click menu, the extraction, the reset and the screen description.
#include "windows/lists/Rt10.h"

#include "windows/frame/ScreenDescription.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKhR.h"

#include "services/PopupMenus.h"

#include "core/Busy.h"
#include "core/StepRunner.h"

#include <QAction>

namespace windows {
namespace {

const MenuItemDesign kRt10Menus[] = {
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
    {u"mnSelc", 0, u"抽出実行", u"mnJb", 1, "F4"},
    {u"mnSelc", 1, u"-", u"mnJb", 1},
    {u"mnSelc", 2, u"初期化(&A)", u"mnJb", 1, "F2"},
    {u"mnSelc", 3, u"-", u"mnJb", 1},
    {u"mnSelc", 4, u"並び順の指定", u"mnJb", 1},
    {u"mnSort", 0, u"?", u"mnSelc", 4, nullptr, MenuItemDesign::Checkable},
    {u"mnJb", 2, u"ﾂｰﾙ(&T)", nullptr},
    {u"mnLocal", 0, u"?", u"mnJb", 2},
    {u"mnWin", 1, u"表示(&V)", nullptr},
    {u"mnView", 4, u"画面設定保存(&S)", u"mnWin", 1, "Ctrl+F8"},
    {u"mnWin", 2, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
    {u"mnWin", 3, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

const CommandGroup kRt10CommandGroups[] = {{u"mnFile", 2}, {u"mnSelc", 5}, {u"mnLocal", 6}, {u"mnView", 7},
                                           {u"mnWin", 8}};

const KeyBinding kRt10Keys[] = {
    {u"F1", 8, 3, u"ﾍﾙﾌﾟ"},    {u"F2", 5, 2, u"初期化"}, {u"F4", 5, 0, u"抽出"},     {u"F5", 2, 0, u"表印刷"},
    {u"C2", 2, 1, u"ｴｸｽﾎﾟｰﾄ"}, {u"C3", 2, 2, u"ｸﾘｯﾌﾟ"},  {u"C8", 7, 4, u"位置保存"}, {u"C9", 2, 6, u"終了"},
};

// Without an extraction there is nothing to print, export or copy.
const MenuStateCall kRt10NoRows[] = {{2, u"0.1.2", false}};
const MenuStateCall kRt10Extracted[] = {{2, u"0.1.2", true}};

}  // namespace

Rt10::Rt10(QWidget *parent)
    : ListWindow(QStringLiteral("Rt10"), kRt10Menus, kRt10CommandGroups,
                 {.exit = 6, .windowList = 2, .help = 3, .saveLayout = 4}, parent)
{
    buildViews();
    connect(m_report, &grids::uKhR::eRightClick, this, &Rt10::onRightClick);
}

std::span<const KeyBinding> Rt10::keys()
{
    return kRt10Keys;
}

std::span<const MenuStateCall> Rt10::dataStateCalls(int iMode) const
{
    switch (iMode) {
    case 1: return kRt10NoRows;
    case 2: return kRt10Extracted;
    default: return {};
    }
}

void Rt10::command(int group, int index)
{
    switch (group * 100 + index) {
    case 200: m_report->spAct(QStringLiteral("印刷")); break;
    case 201: m_report->spAct(QStringLiteral("Export"), QStringLiteral("Rt")); break;
    case 202: m_report->spAct(QStringLiteral("貼付")); break;
    case 204: fnDxml(); break;
    case 500: fn抽出(); break;
    case 502: fn消去(); break;
    default: break;
    }
}

// The shared "表出力" menu: print, export or copy as their menu items do; nothing chosen, nothing.
void Rt10::onRightClick()
{
    services::PopupMenus *menus = services::popupMenus();
    if (!menus)
        return;
    int answer = -1;
    {
        core::StepRunner step(m_reporter, QStringLiteral("uKhR_eRightClick"));
        step([&] {
            menus->setAns(-1);
            menus->popUp(services::PopupMenus::TableOutput);
            answer = menus->iAns();
        });
    }
    if (answer >= 0 && answer <= 2)
        fnMenu(2, answer);
}

// Invalid conditions stop here and the report keeps its rows; an extraction that finds nothing
// still counts as one.
void Rt10::fn抽出()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn抽出"));
    QString sWhr;
    bool bEr = false;
    if (!step([&] { m_conditions->AdWhr(sWhr, bEr); }) || bEr)
        return;
    QString sOrd;
    if (m_bLtJ && !step([&] { m_pickList->AdWhr(sWhr, &sOrd); }))
        return;
    if (sOrd.isEmpty())
        sOrd = checkedSort();
    {
        Sys::NestedBusyScope busy;
        m_nFound = 0;
        step([&] { m_report->dbSLC(sWhr, sOrd, &m_nFound); });
    }
    prEdtMode(2);
}

// The conditions and the report emptied; the data state stays.
void Rt10::fn消去()
{
    m_conditions->spAct(QStringLiteral("消去"));
    m_report->spAct(QStringLiteral("消去"));
    m_nFound = 0;
}

// The controller's definitions again, the conditions with their current values, and whether the
// report holds rows: found by the last extraction, since the report always keeps its pattern rows.
void Rt10::fnDxml()
{
    QString sQH, sQM, sPs, sJk, sJK1, sJK2, sSrt;
    std::int32_t nLft = 0;
    controller().SetUsr(sQH, sQM, sPs, sJk, sJK1, sJK2, nLft, sSrt);
    m_conditions->DxmJkn(sJk);
    writeScreenDescription(*this, m_reporter, askDxmlFile, [&](zDxm &writer) {
        writer.Val(QStringLiteral("sSqh"), sQH);
        writer.Val(QStringLiteral("sSqm"), sQM);
        writer.Val(QStringLiteral("sPos"), sPs);
        writer.Val(QStringLiteral("sJkn"), sJk);
        writer.Val(QStringLiteral("nLft"), nLft);
        writer.Val(QStringLiteral("sSrt"), sSrt);
        if (m_bLtJ) {
            writer.Val(QStringLiteral("sJk1"), sJK1);
            writer.Val(QStringLiteral("sJk2"), sJK2);
            writer.Val(QStringLiteral("iLdx"), m_pickList->iLstNdx());
        }
        writer.Val(QStringLiteral("bRet"), m_nFound > 0);
    });
}

}  // namespace windows
