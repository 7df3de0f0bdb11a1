// The view's settings in User.xml: what a fresh file gives, the groups of each host's suffix,
// and what switching views off writes.
#include "EditorFixture.h"

#include "tests/support/TestPaths.h"

#include "documents/editor/uTxm.h"

#include <QMainWindow>
#include <QToolBar>
#include "platform/richtext/TxRuler.h"

namespace documents_test {
namespace {

// Both kinds of view start from the same page and bars. They differ only where the expectation
// depends on iTy: below 0, control characters are hidden and the picture layout is 1 instead of 2.
TEST_F(EditorTest, FreshSettingsGiveTheDesignedViewAndLetterPage)
{
    for (const std::int16_t iTy : {std::int16_t(-1), std::int16_t(1)}) {
        SCOPED_TRACE(iTy);
        writeSettings();
        uTxm &v = start(iTy);
        // 12240 by 15840 twips is 8.5 by 11 inches at 1440 twips to the inch.
        EXPECT_EQ(control().pageWidth(), 12240);
        EXPECT_EQ(control().pageHeight(), 15840);
        EXPECT_EQ(control().document().page.marginLeft, 850.5);
        EXPECT_EQ(control().document().page.marginTop, 850.5);
        // Index 24 is the right margin, stored under M_RGH, as the range test further down shows.
        EXPECT_EQ(control().pageMargin(24), 567);
        EXPECT_EQ(control().pageMargin(25), 567);
        EXPECT_EQ(control().viewMode(), 0);
        EXPECT_EQ(control().zoom(), 100);
        EXPECT_EQ(control().controlChars(), iTy >= 0) << "control characters hidden below type 0";
        EXPECT_FALSE(v.rulersShown());
        // Each entry has four fields joined by dashes and ends with a colon. The first field is
        // the entry's number and the last the name of its band.
        EXPECT_EQ(v.txGtBar(), QStringLiteral("1-4410-R-tlBar:2-4140-R-vStatus:3-8490-N-vButton:4-7125-R-frFmt:"));
        EXPECT_EQ(v.imeMode(), QStringLiteral("OFF"));
        EXPECT_EQ(v.saveQuestion(), QStringLiteral("確認"));
        EXPECT_EQ(v.pictureLayout(), iTy < 0 ? 1 : 2);
        EXPECT_EQ(v.colourReduction(), 0);
        EXPECT_TRUE(control().gridLines());
        v.cOff();
    }
}

// A damaged file's number outside what a setting can hold gives the default: it is never cut
// to a 16-bit or 32-bit value, and the default is what the view writes back.
TEST_F(EditorTest, SettingsOutsideTheirRangeGiveTheDefaultAndAreNotWrittenBack)
{
    // Cutting to 16 bits would turn 70000 into 4464 and 99999 into -31073, both of which could
    // pass for real settings. The rows with 3 and 2 are the counterpart: values within range are
    // taken over and written back unchanged.
    const struct {
        QString group, key, value;
        std::function<int(uTxm &)> read;
        int expected;
        QString writtenBack;  // "" when the view does not write the key
    } cases[] = {
        {u"TX_USR"_s, u"TX_FLW"_s, u"99999"_s, [](uTxm &v) { return v.pictureLayout(); }, 2, u"2"_s},
        {u"TX_USR"_s, u"TX_FLW"_s, u"-1"_s, [](uTxm &v) { return v.pictureLayout(); }, 2, u"2"_s},
        {u"TX_USR"_s, u"TX_FLW"_s, u"3"_s, [](uTxm &v) { return v.pictureLayout(); }, 3, u"3"_s},
        {u"TX_USR"_s, u"PC_CLR"_s, u"99999"_s, [](uTxm &v) { return v.colourReduction(); }, 0, u"0"_s},
        {u"TX_USR"_s, u"PC_CLR"_s, u"2"_s, [](uTxm &v) { return v.colourReduction(); }, 2, u"2"_s},
        {u"TX_DISP"_s, u"ZOOM"_s, u"99999"_s, [](uTxm &v) { return v.control()->zoom(); }, 100, u"100"_s},
        {u"TX_DISP"_s, u"ZOOM"_s, u"1e20"_s, [](uTxm &v) { return v.control()->zoom(); }, 100, u"100"_s},
        {u"TX_DISP"_s, u"MODE"_s, u"70000"_s, [](uTxm &v) { return v.control()->viewMode(); }, 0, u"0"_s},
        {u"TX_PAGE"_s, u"WIDTH"_s, u"1e20"_s, [](uTxm &v) { return v.control()->pageWidth(); }, 12240, QString()},
        {u"TX_PAGE"_s, u"M_RGH"_s, u"-5"_s, [](uTxm &v) { return v.control()->pageMargin(24); }, 567, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.key + u' ' + c.value).toStdString());
        // Only the one key under test is written, so every other setting has its default and
        // cannot affect the result.
        writeSettings({{c.group, c.key, c.value}});
        uTxm &v = start(1);
        EXPECT_EQ(c.read(v), c.expected);
        v.cOff();
        // The view writes display and user settings when it is switched off, so those must hold
        // the corrected value. An empty writtenBack marks a page key, which keeps even its damaged
        // text because the view does not store it.
        EXPECT_EQ(stored(c.group, c.key), c.writtenBack.isEmpty() ? c.value : c.writtenBack);
    }
}

// The suffix is added to the display and bar groups only. Zoom 80 therefore comes from TX_DISP_SB
// and not the 150 in TX_DISP, while the page width and the save question come from the groups
// without a suffix.
TEST_F(EditorTest, ASuffixedViewKeepsItsDisplayAndBarsAndSharesPageAndOptions)
{
    writeSettings({{QStringLiteral("TX_PAGE"), QStringLiteral("WIDTH"), QStringLiteral("11906")},
                   {QStringLiteral("TX_DISP"), QStringLiteral("ZOOM"), QStringLiteral("150")},
                   {QStringLiteral("TX_DISP_SB"), QStringLiteral("ZOOM"), QStringLiteral("80")},
                   {QStringLiteral("TX_DISP_SB"), QStringLiteral("C_CH"), QStringLiteral("表示する")},
                   {QStringLiteral("TX_BAR_SB"), QStringLiteral("RULE"), QStringLiteral("表示")},
                   {QStringLiteral("TX_USR"), QStringLiteral("更新確認"), QStringLiteral("上書")}});
    uTxm &v = start(1, false, QStringLiteral("_SB"));
    EXPECT_EQ(control().pageWidth(), 11906);
    EXPECT_EQ(control().zoom(), 80);
    EXPECT_FALSE(control().controlChars()) << "any text but 表示 hides them";
    EXPECT_TRUE(v.rulersShown());
    EXPECT_TRUE(v.companion()->rulerChecked());
    EXPECT_EQ(v.saveQuestion(), QStringLiteral("上書"));

    // Enlarging takes the zoom from 80 to 100. The new value must go to the suffixed group and
    // leave the plain group's 150 as it was.
    v.rtAct(86, QStringLiteral("拡大"));
    v.cOff();
    EXPECT_EQ(stored(QStringLiteral("TX_DISP_SB"), QStringLiteral("ZOOM")), QStringLiteral("100"));
    EXPECT_EQ(stored(QStringLiteral("TX_DISP"), QStringLiteral("ZOOM")), QStringLiteral("150"));
    EXPECT_EQ(stored(QStringLiteral("TX_BAR_SB"), QStringLiteral("RULE")), QStringLiteral("表示"));
    EXPECT_EQ(stored(QStringLiteral("TX_USR"), QStringLiteral("更新確認")), QStringLiteral("上書"));
    EXPECT_EQ(stored(QStringLiteral("TX_PAGE"), QStringLiteral("WIDTH")), QStringLiteral("11906")) << "never written by cOff";
}

// One view has no suffix and the other has _SB, so the file ends up with both sets of display and
// bar groups. Any change to the keys, their order or their format shows up as a difference from
// the fixture.
TEST_F(EditorTest, TwoViewsSwitchedOffWriteTheGoldenSettingsFile)
{
    auto slip = std::make_unique<uTxm>();
    auto window = std::make_unique<uTxm>();
    slip->resize(800, 500);
    window->resize(800, 500);
    slip->cOn(slip.get(), -1);
    window->cOn(window.get(), -1, false, QStringLiteral("_SB"));
    // Changes only the suffixed view, so its groups differ from the defaults the other view
    // writes. A mix-up of the two would show in the file.
    window->rtAct(27, std::int16_t(5));   // rulers on
    window->rtAct(27, std::int16_t(-2));  // colour lists off
    window->rtAct(86, std::int16_t(150));
    slip->cOff();
    window->cOff();
    bool ok = false;
    // Writes the collected settings out to the file. It has to follow both cOff calls, which
    // supply the values, and come before the file is read.
    ini().SetTxt(&ok);
    ASSERT_TRUE(ok);

    QFile written(userXml());
    QFile golden(testing_support::sourcePath(QStringLiteral("tests/fixtures/documents/User-two-views.xml")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so line ends and encoding count as well.
    EXPECT_EQ(written.readAll(), golden.readAll());
}

// The display groups are separate, so each view's zoom survives. TX_USR is shared, and each cOff
// writes it again: the type 1 view goes last, and its layout 2 is what stays.
TEST_F(EditorTest, TheLastViewSwitchedOffDecidesTheSharedOptions)
{
    uTxm first;
    uTxm second;
    first.cOn(&first, 1, false, QStringLiteral("_DN"));
    second.cOn(&second, -2, false, QStringLiteral("_TG"));
    first.rtAct(86, std::int16_t(200));
    second.rtAct(86, std::int16_t(50));
    second.cOff();
    first.cOff();
    EXPECT_EQ(stored(QStringLiteral("TX_DISP_DN"), QStringLiteral("ZOOM")), QStringLiteral("200"));
    EXPECT_EQ(stored(QStringLiteral("TX_DISP_TG"), QStringLiteral("ZOOM")), QStringLiteral("50"));
    EXPECT_EQ(stored(QStringLiteral("TX_DISP_TG"), QStringLiteral("C_CH")), QStringLiteral("非表示"));
    EXPECT_EQ(stored(QStringLiteral("TX_USR"), QStringLiteral("TX_FLW")), QStringLiteral("2")) << "type 1's default, last off";
}

// Entries may come in any order, since they are placed by number: the first text starts with entry
// 2 and is given back sorted. A width of 0 is kept as it is.
TEST_F(EditorTest, LayoutTextsPlaceTheBandsOrStopAtAMalformedEntry)
{
    struct Case {
        const char *text;
        const char *stored;
        bool buttonBarChecked;
    };
    const Case cases[] = {
        {"2-4140-R-vStatus:1-4410-R-tlBar:3-0-N-vButton:4-7125-R-frFmt:",
         "1-4410-R-tlBar:2-4140-R-vStatus:3-0-N-vButton:4-7125-R-frFmt:", false},
        {"1-3000-R-frFmt:2-4140-N-vStatus:3-8490-N-vButton:4-7125-R-tlBar:",
         "1-3000-R-frFmt:2-4140-N-vStatus:3-8490-N-vButton:4-7125-R-tlBar:", true},
        // The second entry has three fields: band 1 is applied, the rest keep the design.
        {"1-5000-R-frFmt:2-4140-R:3-8490-N-vButton:4-7125-R-frFmt:",
         "1-5000-R-frFmt:2-4140-R-vStatus:3-8490-N-vButton:4-7125-R-frFmt:", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        writeSettings({{QStringLiteral("TX_BAR"), QStringLiteral("C_BR"), QLatin1String(c.text)}});
        uTxm &v = start(1);
        // Compared while the view is still on, so this is the layout as applied and not merely as
        // read from the file.
        EXPECT_EQ(v.txGtBar(), QLatin1String(c.stored));
        EXPECT_EQ(v.companion()->barChecked(2), c.buttonBarChecked);
        v.cOff();
    }
}

}  // namespace
}  // namespace documents_test

namespace documents_test {
namespace {

// The rulers are switched on before the view is shown, so the first layout already has to stack
// all three parts: bands, ruler, text.
TEST_F(EditorTest, TheShownViewHasItsBandsAboveTheRulerAndText)
{
    uTxm &v = start(1, true);
    v.rtAct(27, std::int16_t(5));
    v.show();
    QCoreApplication::processEvents();
    for (QToolBar *band : v.coolBar()->findChildren<QToolBar *>()) {
        EXPECT_TRUE(band->isVisible()) << band->objectName().toStdString();
        // A band can count as visible and still be squeezed to almost nothing, so its height is
        // checked as well.
        EXPECT_GT(band->height(), 10) << band->objectName().toStdString();
    }
    EXPECT_TRUE(v.coolBar()->isVisible());
    EXPECT_GE(v.ruler()->y(), v.coolBar()->geometry().bottom());
    EXPECT_GT(control().y(), v.ruler()->y());
    // A QMainWindow is a window of its own by default. Here it has to stay a child widget, or the
    // bands would float apart from the text.
    EXPECT_FALSE(v.coolBar()->isWindow());
}

}  // namespace
}  // namespace documents_test
