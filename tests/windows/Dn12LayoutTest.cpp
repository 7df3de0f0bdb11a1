// The slip entry window's stored layout (pane sizes, list widths, the toolbar's key) applied at
// load and after a resize, the widths of sheets without a template, and the two print options.
#include "tests/windows/Dn12TestSupport.h"

#include "slip/uDnp.h"
#include "slip/uTbD.h"

#include "shell/Panes.h"
#include "shell/PaneSplitter.h"

#include "data/zClt.h"

#include "core/Sys.h"

#include <QAction>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

using Dn12Layout = Dn12Test;

double naturalHeight(windows::Dn12 &shown)
{
    float width = 0, height = 0;
    shown.header().GtTRowSZ(width, height);
    return height;
}

// One pixel is 15 twips: a size read back may differ by that much.
constexpr double kPixel = 15;

TEST_F(Dn12Layout, TheLayoutSavedIsTheLayoutRestored)
{
    windows::Dn12 &shown = open();
    shown.toolbar().setTbIndx(1);
    shown.fnMenu(7, 4);
    const QString stored = zClt::instance().MsGtWd();
    const QStringList fields = stored.split(u'|');
    ASSERT_EQ(fields.size(), 6) << stored.toStdString();
    EXPECT_EQ(fields[5], QString());
    EXPECT_NEAR(fields[0].toDouble(), Sys::syPnGS(u"pDnp/H"_s), 0.1);
    EXPECT_NEAR(fields[1].toDouble(), Sys::syPnGS(u"pDnp/W"_s), 0.1);
    EXPECT_TRUE(fields[2].endsWith(u',')) << stored.toStdString();
    EXPECT_EQ(fields[4], u"1"_s);
    closeWindow();

    zClt::instance().M_StWd(u"4500|9000|"_s + fields[2] + u'|' + fields[3] + u"|1|"_s);
    windows::Dn12 &again = open();
    EXPECT_NEAR(Sys::syPnGS(u"pDnp/H"_s), 4500, kPixel);
    EXPECT_NEAR(Sys::syPnGS(u"pDnp/W"_s), 9000, kPixel);
    EXPECT_EQ(again.toolbar().tbIndx(), 1);
}

// What a stored text gives at load: nothing stored, the header's own size; a height that is 0 or
// larger than the window is not applied, the other fields are.
TEST_F(Dn12Layout, AStoredTextIsAppliedFieldByField)
{
    struct Case {
        const char *name;
        const char16_t *stored;
        bool naturalHeight;
        double width;  // 0: not checked
        int keyIndex;
    };
    const Case cases[] = {
        {"nothing stored", u"", true, 0, 0},
        {"an empty height", u"|8000||3000|1|", false, 8000, 1},
        {"a height beyond the window", u"99999|8500||3000|1|", false, 8500, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        zClt::instance().M_StWd(QString::fromUtf16(c.stored));
        windows::Dn12 &shown = open();
        const double height = Sys::syPnGS(u"pDnp/H"_s);
        if (c.naturalHeight) {
            EXPECT_NEAR(height, naturalHeight(shown), kPixel);
        } else {
            EXPECT_LT(height, 99999);
        }
        EXPECT_GT(height, 3 * kPixel);
        if (c.width > 0) {
            EXPECT_NEAR(Sys::syPnGS(u"pDnp/W"_s), c.width, kPixel);
        }
        EXPECT_EQ(shown.toolbar().tbIndx(), c.keyIndex);
        closeWindow();
    }
}

// Sheets laid out without a template keep their widths each under a key of their own.
TEST_F(Dn12Layout, SheetsWithoutATemplateStoreTheirWidthsApart)
{
    script.sheets = 3;
    script.sheetTemplates = {QString(), u"連絡先"_s, QString()};
    windows::Dn12 &shown = open();
    shown.fnMenu(7, 4);
    zClt &clt = zClt::instance();
    EXPECT_FALSE(clt.MsGtWd().isEmpty());
    EXPECT_FALSE(clt.MsGtWd(u"uDnr0"_s).isEmpty());
    EXPECT_TRUE(clt.MsGtWd(u"uDnr1"_s).isEmpty());
    EXPECT_FALSE(clt.MsGtWd(u"uDnr2"_s).isEmpty());
}

// After the main window changed size the header pane takes the header's own size and is free.
TEST_F(Dn12Layout, AResizeGivesTheHeaderItsOwnSizeAndFreesThePane)
{
    zClt::instance().M_StWd(u"4500|9000||3000|0|"_s);
    windows::Dn12 &shown = open();
    EXPECT_FALSE(shown.Splitter()->isPaneLocked(u"pDnp"_s, Qt::Vertical));
    EXPECT_TRUE(shown.fnFrmPos());
    EXPECT_NEAR(Sys::syPnGS(u"pDnp/H"_s), naturalHeight(shown), kPixel);
    EXPECT_FALSE(shown.Splitter()->isPaneLocked(u"pDnp"_s, Qt::Vertical));
    EXPECT_FALSE(shown.Splitter()->isPaneLocked(u"pDnp"_s, Qt::Horizontal));
}

// Never stored: both unchecked. Stored when the window unloads, read back when it loads.
TEST_F(Dn12Layout, ThePrintOptionsAreKeptPerJob)
{
    script.bRep = true;
    windows::Dn12 &shown = open();
    QAction *preview = shown.menuItem(u"mnUsr3"_s, 2);
    QAction *printOnSave = shown.menuItem(u"mnUsr3"_s, 3);
    EXPECT_FALSE(preview->isChecked());
    EXPECT_FALSE(printOnSave->isChecked());
    preview->trigger();
    closeWindow();
    QString value;
    zClt::instance().M_XML(u"PrVw"_s, value, u"個人台帳"_s, 0);
    EXPECT_EQ(value, u"1"_s);
    zClt::instance().M_XML(u"UdPr"_s, value, u"個人台帳"_s, 0);
    EXPECT_EQ(value, u"0"_s);
    windows::Dn12 &again = open();
    EXPECT_TRUE(again.menuItem(u"mnUsr3"_s, 2)->isChecked());
    EXPECT_FALSE(again.menuItem(u"mnUsr3"_s, 3)->isChecked());
}

}  // namespace
}  // namespace dn12test
