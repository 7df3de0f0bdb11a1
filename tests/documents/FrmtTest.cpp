// The text-format presets as the settings group TX_FORMAT holds them.
#include "EditorFixture.h"

#include "documents/editor/Frmt.h"

namespace documents_test {
namespace {

namespace Frmt = documents::Frmt;

// Checks how the text-format presets are parsed, written and kept in the settings. A preset
// travels as one text of fourteen parts split by bars: the font name, its size, two colours and
// then the numeric values. ftPrsFmt reads such a text into a numbered preset and ftFmtTx writes it
// back, while ftLdFmt and ftSvFmt do the same for the whole settings group together with the
// options in Sys. Presets and options are global, so a test loads or sets what it depends on
// before checking.
const QString kHeading1Text = QStringLiteral("ＭＳ Ｐゴシック|14|5266053|16777215|1|0|0|0|0|160|180|160|0|0");

class PresetTest : public EditorEnvironment {
protected:
    // Writes the settings first and then adds the given keys, each by reading the group, changing
    // one value and storing it again. The result is the flag ftLdFmt reports; missing keys do not
    // make it false.
    bool load(std::initializer_list<std::pair<QString, QString>> keys = {})
    {
        writeSettings();
        for (const auto &[name, value] : keys) {
            ini().GetGtx(QStringLiteral("TX_FORMAT"));
            ini().SetVal(name, value);
            ini().SetGtx();
        }
        bool ok = false;
        Frmt::ftLdFmt(ok);
        return ok;
    }
};

void expectDefaults(int iNo)
{
    const Frmt::FmtRec expected = Frmt::defaultPreset(iNo);
    const Frmt::FmtRec &got = Frmt::preset(iNo);
    EXPECT_EQ(got.fontName, expected.fontName);
    EXPECT_EQ(got.fontSize, expected.fontSize);
    EXPECT_EQ(got.foreColor, expected.foreColor);
    EXPECT_EQ(got.backColor, expected.backColor);
    EXPECT_EQ(got.values, expected.values);
}

TEST_F(PresetTest, DefaultHeadingIsWrittenAsItsFourteenParts)
{
    ASSERT_TRUE(load());
    QString text;
    Frmt::ftFmtTx(text, Frmt::Heading1);
    EXPECT_EQ(text, kHeading1Text);
}

TEST_F(PresetTest, TextsOfTheWrongShapeGiveThatPresetsDefaults)
{
    const QString thirteen = QStringLiteral("Arial|20|1|2|1|0|0|0|0|160|180|160|0");
    const QString fifteen = thirteen + QStringLiteral("|0|0");
    for (const QString &text : {thirteen, fifteen, QString()}) {
        SCOPED_TRACE(text.toStdString());
        // A marker name no default has, so an early return that left the preset alone would be
        // noticed.
        Frmt::preset(Frmt::Heading2).fontName = QStringLiteral("left over");
        ASSERT_TRUE(Frmt::ftPrsFmt(text, Frmt::Heading2));
        expectDefaults(Frmt::Heading2);
    }
}

TEST_F(PresetTest, OnlyAnExactThirtyTwoInTheThirdFrameValueMeansNoFrame)
{
    // The special case is decided on the text, not on the number: "032" and "32.0" stay 32, and "
    // 31.5" rounds to 32, yet only "32" turns into 7936. Text that is no number reads as 0.
    const struct {
        const char *part;
        int frame;
    } cases[] = {{"32", 7936}, {"032", 32}, {"32.0", 32}, {" 31.5", 32}, {"abc", 0}, {"7936", 7936}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        const QString text = QStringLiteral("Arial|10|0|16777215|0|0|0|0|%1|60|0|0|0|0").arg(QLatin1String(c.part));
        ASSERT_TRUE(Frmt::ftPrsFmt(text, Frmt::Body));
        EXPECT_EQ(Frmt::field(Frmt::preset(Frmt::Body), Frmt::iFrm3), c.frame);
    }
}

TEST_F(PresetTest, NumbersRoundHalfToEvenAndTheFontKeepsItsBlanks)
{
    // Ties go to the even neighbour: 10.5 gives 10, 62.5 gives 62 and 63.5 gives 64. The text
    // written afterwards holds the rounded numbers.
    ASSERT_TRUE(Frmt::ftPrsFmt(QStringLiteral(" Noto Sans |10.5|255|0|1|2|0|0|0|62.5|63.5|0|0|-20"), Frmt::Body));
    const Frmt::FmtRec &rec = Frmt::preset(Frmt::Body);
    EXPECT_EQ(rec.fontName, QStringLiteral(" Noto Sans "));
    EXPECT_EQ(rec.fontSize, 10);
    EXPECT_EQ(Frmt::field(rec, Frmt::iIndL), 62);
    EXPECT_EQ(Frmt::field(rec, Frmt::iPrg1), 64);
    EXPECT_EQ(Frmt::field(rec, Frmt::iPrg4), -20);
    QString text;
    Frmt::ftFmtTx(text, Frmt::Body);
    EXPECT_EQ(text, QStringLiteral(" Noto Sans |10|255|0|1|2|0|0|0|62|64|0|0|-20"));
}

TEST_F(PresetTest, LineSpacingOutsideOneToTwoGivesOnePointTwo)
{
    // Both limits belong to the range, so 1 and 2 are kept; a null entry stands for a missing key.
    const struct {
        const char *stored;
        float expected;
    } cases[] = {{"2.5", 1.2f}, {"0.5", 1.2f}, {nullptr, 1.2f}, {"1", 1.0f}, {"2", 2.0f}, {"1.5", 1.5f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        ASSERT_TRUE(c.stored ? load({{QStringLiteral("USR_LSP"), QLatin1String(c.stored)}}) : load());
        EXPECT_EQ(Sys::gLnSp, c.expected);
    }
}

TEST_F(PresetTest, SavedDefaultsReadBackTheSameWithTheOptionsAsWords)
{
    ASSERT_TRUE(load());
    EXPECT_TRUE(Sys::bUsrDtp);
    EXPECT_TRUE(Sys::bEntShift);
    // Set against its default of true, so that both words get written and the value read back
    // cannot be mistaken for a default.
    Sys::bEntShift = false;
    Frmt::ftSvFmt();
    EXPECT_EQ(stored(QStringLiteral("TX_FORMAT"), QStringLiteral("USR_DTP")), QStringLiteral("True"));
    EXPECT_EQ(stored(QStringLiteral("TX_FORMAT"), QStringLiteral("USR_ENT_SHIFT")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("TX_FORMAT"), QStringLiteral("USR_LSP")), QStringLiteral("1.2"));
    EXPECT_EQ(stored(QStringLiteral("TX_FORMAT"), QStringLiteral("USR_FORMAT_0")), kHeading1Text);

    // The presets are blanked so that the comparison below can only succeed with values from the
    // settings. ftLdFmt is called directly because load() would write the settings afresh first.
    for (int i = 0; i < 8; ++i)
        Frmt::preset(i) = {};
    bool ok = false;
    Frmt::ftLdFmt(ok);
    ASSERT_TRUE(ok);
    for (int i = 0; i < 8; ++i)
        expectDefaults(i);
    EXPECT_FALSE(Sys::bEntShift);
}

TEST_F(PresetTest, ANumberTooLargeForItsFieldStopsTheLoadWhereItStands)
{
    const QString tooLarge = QStringLiteral("Arial|12|0|0|1|0|0|0|0|40000|0|0|0|0");
    // A clean load first gives preset 1 its default indent of 160, the value that must survive.
    // The option is then set to false, so a load that ran on to it would show by putting back
    // true.
    ASSERT_TRUE(load());
    Sys::bEntShift = false;
    EXPECT_FALSE(load({{QStringLiteral("USR_FORMAT_0"), QStringLiteral("Mincho|11|0|0|0|0|0|0|0|160|0|0|0|0")},
                       {QStringLiteral("USR_FORMAT_1"), tooLarge}}));
    EXPECT_EQ(Frmt::preset(0).fontName, QStringLiteral("Mincho")) << "presets before it keep their new values";
    EXPECT_EQ(Frmt::preset(1).fontName, QStringLiteral("Arial")) << "fields before the failing one are read";
    EXPECT_EQ(Frmt::preset(1).fontSize, 12);
    EXPECT_EQ(Frmt::field(Frmt::preset(1), Frmt::iIndL), 160) << "the failing field and those after it stay";
    EXPECT_FALSE(Sys::bEntShift) << "the options after it keep what they held";
}

}  // namespace
}  // namespace documents_test
