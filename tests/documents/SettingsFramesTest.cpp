// The settings dialog's user-formats, display and start-up frames: what they load, what OK
// stores, and the checks on the way.
#include "EditorFixture.h"

#include "documents/editor/Frmt.h"
#include "documents/editor/sbTxm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace documents_test {
namespace {

namespace Frmt = documents::Frmt;
using documents::sbTxm;

// GoogleTest builds a new fixture for each test, so ftLdFmt runs before each test body changes the
// presets, which are shared through Frmt and not held by the form. The form stands alone here,
// without a view: fnUsLoad fills its frame and fnUsSave takes the frame's content over.
class UserFormatTest : public EditorEnvironment {
protected:
    UserFormatTest()
    {
        bool loaded = false;
        Frmt::ftLdFmt(loaded);
    }
    // Sets the first five presets by index, in the order named beside the case table below; the
    // remaining presets keep their sizes.
    void sizes(std::array<float, 5> points)
    {
        for (int i = 0; i < 5; ++i)
            Frmt::preset(i).fontSize = points[std::size_t(i)];
    }
    std::array<float, 5> sizes() const
    {
        std::array<float, 5> points{};
        for (int i = 0; i < 5; ++i)
            points[std::size_t(i)] = Frmt::preset(i).fontSize;
        return points;
    }
    // One string holds the preset's fields, so a single comparison notices a change in whichever
    // of them the text carries.
    QString presetText(int i)
    {
        QString text;
        Frmt::ftFmtTx(text, i);
        return text;
    }

    sbTxm form;
};

TEST_F(UserFormatTest, HeadingSizesArePutBackInOrder)
{
    // The third heading and the body may share a size, as 12 and 12 do in the first row. A falling
    // order alone is not enough: 13, 12, 9, 8 falls throughout, yet the headings are raised to 14,
    // 13, 12 and the message appears. Where the body stands above the third heading, 14 over 13,
    // it comes down to 12 and the headings become 15, 14, 13.
    const struct {
        std::array<float, 5> before;  // 見出1, 見出2, 見出3, 本文, 強調
        bool message;
        std::array<float, 5> after;
    } cases[] = {
        {{16, 14, 12, 12, 10}, false, {16, 14, 12, 12, 10}},
        {{14, 14, 12, 11, 10}, true, {14, 13, 12, 10, 10}},
        {{16, 15, 13, 14, 13}, true, {15, 14, 13, 12, 12}},
        {{13, 12, 9, 8, 8}, true, {14, 13, 12, 8, 8}},
    };
    for (const auto &c : cases) {
        // Messages pile up from case to case, so the count below is right only after clearing.
        ui.messages.clear();
        sizes(c.before);
        form.fnChkHdSz();
        EXPECT_EQ(sizes(), c.after);
        EXPECT_EQ(ui.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(ui.messages.back().message, u"見出しのﾌｫﾝﾄｻｲｽﾞ順に変えます"_s);
        }
    }
}

TEST_F(UserFormatTest, LineSpacingOutsideOneToTwoIsStoredAsOnePointTwo)
{
    // Both limits belong to the range: 1 and 2 are stored as typed. An entry outside it is not
    // moved to the nearer limit; 2.5 and 0.9 both become 1.2.
    const std::pair<QString, float> cases[] = {
        {u"2.5"_s, 1.2f}, {u"0.9"_s, 1.2f}, {u"1"_s, 1.0f}, {u"2"_s, 2.0f}, {u"1.5"_s, 1.5f}};
    for (const auto &[entry, expected] : cases) {
        form.fnUsLoad();
        form.frUS().cbLine->setCurrentText(entry);
        // Replacing a number outside the range still counts as a successful save, unlike text that
        // is no number, which the next test sees refused.
        ASSERT_TRUE(form.fnUsSave());
        EXPECT_FLOAT_EQ(Sys::gLnSp, expected) << entry.toStdString();
        // QString::number writes at most six significant digits, so 1.2f is expected as "1.2" and
        // not with the further digits of its binary value.
        EXPECT_EQ(stored(u"TX_FORMAT"_s, u"USR_LSP"_s), QString::number(expected));
    }
}

TEST_F(UserFormatTest, ALineSpacingThatIsNoNumberChangesNothing)
{
    Sys::gLnSp = 1.5f;
    form.fnUsLoad();
    const QString before = presetText(Frmt::Heading1);
    // Selecting the heading's sample makes the size 30 a pending change to that preset.
    form.fnSlcSmp(Frmt::Heading1);
    form.frUS().tTxt->setFontSize(30);
    form.frUS().ckLF[0]->setChecked(!Sys::bUsrDtp);
    const bool option = Sys::bUsrDtp;
    // The bad entry goes in beside a pending sample and a flipped option, so the checks below show
    // that the refusal comes before either is taken over.
    form.frUS().cbLine->setCurrentText(u"広め"_s);
    EXPECT_FALSE(form.fnUsSave());
    EXPECT_EQ(presetText(Frmt::Heading1), before);
    EXPECT_EQ(Sys::bUsrDtp, option);
    EXPECT_FLOAT_EQ(Sys::gLnSp, 1.5f);
    EXPECT_EQ(stored(u"TX_FORMAT"_s, u"USR_FORMAT_0"_s), QString());
}

TEST_F(UserFormatTest, SupplementTakesTheBodyFontAndAWhiteBackground)
{
    // The supplement starts with a font, a background and a paragraph value of its own. On saving,
    // the first two must give way, while the 120 must reach the body and the emphasis too. The
    // changes come before fnUsLoad so that the frame is filled from them.
    Frmt::preset(Frmt::Supplement).fontName = u"Other"_s;
    Frmt::preset(Frmt::Supplement).backColor = 0x0000FF;
    Frmt::preset(Frmt::Supplement).values[Frmt::iPrg1] = 120;
    form.fnUsLoad();
    ASSERT_TRUE(form.fnUsSave());
    const Frmt::FmtRec &supplement = Frmt::preset(Frmt::Supplement);
    EXPECT_EQ(supplement.fontName, Frmt::preset(Frmt::Body).fontName);
    EXPECT_EQ(supplement.backColor, 0xFFFFFF);
    // One shared paragraph: equal paragraph values, and no frame.
    for (int i : {Frmt::Body, Frmt::Emphasis, Frmt::Supplement}) {
        const Frmt::FmtRec &rec = Frmt::preset(i);
        for (Frmt::Field f : {Frmt::iIndL, Frmt::iPrg1, Frmt::iPrg2, Frmt::iPrg3, Frmt::iPrg4})
            EXPECT_EQ(Frmt::field(rec, f), Frmt::field(supplement, f)) << i << ' ' << f;
        EXPECT_EQ(Frmt::field(rec, Frmt::iPrg1), 120) << "the supplement's own values stay on the paragraph";
        // The extra parentheses keep the preprocessor from splitting the braced lists at their
        // commas.
        EXPECT_EQ((std::array{Frmt::field(rec, Frmt::iAlign), Frmt::field(rec, Frmt::iFrm1), Frmt::field(rec, Frmt::iFrm2),
                              Frmt::field(rec, Frmt::iFrm3)}),
                  (std::array{0, 0, 0, 7936}));
    }
}

TEST_F(UserFormatTest, HeaderAlignmentOfAnUnknownValueShowsNoEntry)
{
    Frmt::preset(Frmt::Header).values[Frmt::iAlign] = 3;
    form.fnUsLoad();
    EXPECT_EQ(form.frUS().cbHead->currentIndex(), -1);
    // The order of the entries is not the order of the values: the second entry stores 2 and the
    // third stores 1, so an index must not be saved as the alignment.
    const std::pair<int, int> choices[] = {{0, 0}, {1, 2}, {2, 1}};
    for (const auto &[index, align] : choices) {
        form.frUS().cbHead->setCurrentIndex(index);
        // QComboBox sends activated for a choice by the user but not for setCurrentIndex, so the
        // signal is sent by hand.
        emit form.frUS().cbHead->activated(index);
        ASSERT_TRUE(form.fnUsSave());
        EXPECT_EQ(Frmt::field(Frmt::preset(Frmt::Header), Frmt::iAlign), align);
    }
}

TEST_F(UserFormatTest, OkStoresThePresetTextsAsAFreshLoadReadsThem)
{
    // A size, an alignment and a colour change in three different presets, so the round trip
    // covers more than one kind of field.
    Frmt::preset(Frmt::Heading1).fontSize = 20;
    Frmt::preset(Frmt::Heading2).values[Frmt::iAlign] = 2;
    Frmt::preset(Frmt::Footer).foreColor = 0x336699;
    Sys::bEntShift = false;
    // The answer must be set up before Act, which opens the dialog. Button 0 is OK and button 1 is
    // Cancel.
    answerNextDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"ﾕｰｻﾞｰ定義書式"_s);
        form.frUS().cbLine->setCurrentText(u"1.4"_s);
        form.cmOk(0)->click();
    });
    form.Act(u"US"_s, QString());
    // Taken after OK and before the globals are wiped, these texts are the reference both for the
    // stored strings and for the presets loaded from them.
    QStringList texts;
    for (int i = 0; i < 8; ++i)
        texts << presetText(i);
    ini().SetTxt();

    // Another run of the program: nothing but the file.
    Sys::uTxFmt = {};
    Sys::gLnSp = 0;
    Sys::bEntShift = true;
    ini().GetTxt(userXml());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(stored(u"TX_FORMAT"_s, u"USR_FORMAT_"_s + QString::number(i)), texts[i]) << i;
    EXPECT_EQ(stored(u"TX_FORMAT"_s, u"USR_LSP"_s), u"1.4"_s);
    EXPECT_EQ(stored(u"TX_FORMAT"_s, u"USR_ENT_SHIFT"_s), u"False"_s);
    bool loaded = false;
    Frmt::ftLdFmt(loaded);
    ASSERT_TRUE(loaded);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(presetText(i), texts[i]) << i;
    // Comparing two texts would not notice a change lost before both were made; the heading's size
    // 20 between its bars does.
    EXPECT_TRUE(texts[0].contains(u"|20|"_s));
}

TEST_F(UserFormatTest, CancelKeepsThePresets)
{
    const QString before = presetText(Frmt::Heading1);
    answerNextDialog([&](QDialog &) {
        form.fnSlcSmp(Frmt::Heading1);
        form.frUS().tTxt->setFontSize(30);
        form.cmOk(1)->click();
    });
    form.Act(u"US"_s, QString());
    EXPECT_EQ(presetText(Frmt::Heading1), before);
}

// The form belongs to the view here, so a test calls start before it uses form().
class DisplayFrameTest : public EditorTest {
protected:
    sbTxm &form() { return *view->companion(); }
    // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
    // lifted while the buttons are cleared. With -1 the group stays without a choice.
    void chooseZoom(int option)
    {
        QButtonGroup *group = form().frDP().zoomGroup;
        group->setExclusive(false);
        for (QAbstractButton *button : group->buttons())
            button->setChecked(false);
        group->setExclusive(true);
        if (option >= 0)
            form().frDP().opZoom[std::size_t(option)]->setChecked(true);
    }
};

TEST_F(DisplayFrameTest, OpeningSelectsTheZoomOrTypesIt)
{
    start(1);
    // A zoom that has an option of its own selects it and leaves the field empty; 97 has none, so
    // option 7 is selected and the number typed in.
    const struct {
        int zoom;
        int option;
        QString typed;
    } cases[] = {{100, 2, QString()}, {50, 4, QString()}, {97, 7, u"97"_s}};
    for (const auto &c : cases) {
        control().setZoom(c.zoom);
        form().frDP().txZoom->clear();
        form().fnDpLoad();
        EXPECT_EQ(form().frDP().zoomGroup->checkedId(), c.option) << c.zoom;
        EXPECT_EQ(form().frDP().txZoom->text(), c.typed);
    }
}

TEST_F(DisplayFrameTest, OkSetsAndStoresAZoomWithinTenToFourHundred)
{
    start(1);
    control().setPageWidth(12240);
    control().setPageHeight(15840);
    // Typed values are held to 10 and 400 even when they are too large for an int, and text that
    // is no number gives 10. Halves go to the even neighbour: 85.5 becomes 86 and 84.5 becomes 84.
    // The window measures 73.5 percent of the page's width (9000 / 12240) and 37.9 percent of its
    // height (6000 / 15840); options 6 and 5 must come out a little lower, at 71 and 37.
    const struct {
        int option;  // -1 none
        QString typed;
        int zoom;
    } cases[] = {
        {7, u"1000"_s, 400}, {7, u"99999999999"_s, 400}, {7, u"1e300"_s, 400}, {7, u"-99999999999"_s, 10},
        {7, u"letters"_s, 10}, {7, QString(), 10}, {7, u"85.5"_s, 86}, {7, u"84.5"_s, 84},
        {6, QString(), 71},  {5, QString(), 37},    {-1, QString(), 10}, {0, QString(), 150}, {3, QString(), 75},
    };
    for (const auto &c : cases) {
        // The text goes in before the option is chosen, because typing selects option 7 by itself
        // and would undo the choice.
        form().frDP().txZoom->setText(c.typed);
        chooseZoom(c.option);
        form().frDP().opDP[1]->setChecked(true);
        control().resize(600, 400);  // 9000 × 6000 twips
        form().fnDpSave();
        EXPECT_EQ(control().zoom(), c.zoom) << c.option << ' ' << c.typed.toStdString();
        EXPECT_EQ(stored(u"TX_DISP"_s, u"ZOOM"_s), QString::number(c.zoom));
        // The stored mode is not the button's index: opDP[1] stores 2, while opDP[0] stores 0 in
        // the suffix test.
        EXPECT_EQ(stored(u"TX_DISP"_s, u"MODE"_s), u"2"_s);
    }
}

TEST_F(DisplayFrameTest, TypingAZoomChoosesTheTypedOption)
{
    start(1);
    chooseZoom(2);
    form().frDP().txZoom->setText(u"120"_s);
    EXPECT_EQ(form().frDP().zoomGroup->checkedId(), 7);
}

TEST_F(DisplayFrameTest, TheViewsSuffixNamesTheDisplayGroup)
{
    // The suffixed view saves to its own group and must leave no zoom in the plain one; the view
    // without a suffix uses the plain group itself.
    for (const QString &suffix : {u"_DN"_s, QString()}) {
        writeSettings();
        start(1, std::nullopt, suffix);
        chooseZoom(1);
        form().frDP().opDP[0]->setChecked(true);
        form().fnDpSave();
        EXPECT_EQ(stored(u"TX_DISP"_s + suffix, u"ZOOM"_s), u"125"_s);
        EXPECT_EQ(stored(u"TX_DISP"_s + suffix, u"MODE"_s), u"0"_s);
        if (!suffix.isEmpty()) {
            EXPECT_EQ(stored(u"TX_DISP"_s, u"ZOOM"_s), QString());
        }
        EXPECT_EQ(control().viewMode(), 0);
    }
}

TEST_F(DisplayFrameTest, StartUpFrameReadsThreeFieldsAndAnswersThree)
{
    start(1);
    // The fields are page, IME and save choice, parted by tabs. An incoming page of 1 is answered
    // as 0, since the page box stays disabled and unchecked. Text with two or four fields counts
    // as none at all: "0\tON" loses its ON and gives the defaults OFF and 確認.
    const struct {
        QString incoming;
        bool ime;
        int save;
        QString answer;
    } cases[] = {
        {u"1\tON\t上書"_s, true, 1, u"0\tON\t上書"_s},
        {QString(), false, 0, u"0\tOFF\t確認"_s},
        {u"0\tOFF\t無視"_s, false, 2, u"0\tOFF\t無視"_s},
        {u"0\tON"_s, false, 0, u"0\tOFF\t確認"_s},
        {u"0\tON\t上書\tx"_s, false, 0, u"0\tOFF\t確認"_s},
    };
    for (const auto &c : cases) {
        form().fnImLoad(c.incoming);
        const sbTxm::StartFrame &f = form().frIM();
        EXPECT_FALSE(f.chPage->isEnabled());
        EXPECT_FALSE(f.chPage->isChecked());
        EXPECT_EQ(f.chIME->isChecked(), c.ime) << c.incoming.toStdString();
        EXPECT_TRUE(f.opSave[std::size_t(c.save)]->isChecked());
        EXPECT_EQ(form().fnImSave(), c.answer);
    }
}

TEST_F(DisplayFrameTest, StartUpFrameAnswersNothingWhenCancelled)
{
    start(1);
    // Cancel must answer an empty string and not the incoming text, so a caller can tell it from
    // an OK that changed nothing.
    for (const bool ok : {false, true}) {
        answerNextDialog([&](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), u"初期頁･IME･更新保存の設定"_s);
            form().cmOk(ok ? 0 : 1)->click();
        });
        EXPECT_EQ(form().Act(u"IM"_s, u"1\tON\t無視"_s), ok ? u"0\tON\t無視"_s : QString());
    }
}

}  // namespace
}  // namespace documents_test
