// The slip entry window's frame and start-up: what it asks its controller and in which order,
// the tabs and menus it builds from the answers, the candidate query it takes apart, the first
// activation and the unload.
#include "tests/windows/Dn12TestSupport.h"

#include "windows/UprightTabBar.h"

#include "documents/editor/uTxm.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"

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

}  // namespace
}  // namespace dn12test
