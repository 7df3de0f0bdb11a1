/*
 * Checks the conversion between QString and CP932 bytes in both directions, including what becomes
 * of characters and bytes that have no counterpart. encode() yields bytes for every text here, so
 * canEncode() is the separate question whether the text would come back unchanged. isShiftJis()
 * asks something narrower on one side, as it refuses the code page's extensions, and wider on the
 * other, as it accepts look-alikes.
 */
#include "core/Codepage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct BytesCase {
    const char16_t *text;
    QByteArray bytes;  // made with iconv -f UTF-8 -t CP932
};

// Each row must hold both ways: the text gives exactly these bytes, and the bytes give the text
// back.
TEST(Cp932, RoundTripsTheCharactersWiderThanShiftJis)
{
    const std::vector<BytesCase> cases = {
        {u"①", QByteArray::fromHex("8740")},
        {u"∥", QByteArray::fromHex("8161")},
        {u"～", QByteArray::fromHex("8160")},
        {u"－", QByteArray::fromHex("817c")},
        {u"髙", QByteArray::fromHex("fbfc")},
        {u"‡", QByteArray::fromHex("81f6")},
        {u"ｱｲｳｶﾞ", QByteArray::fromHex("b1b2b3b6de")},
        {u"漢字", QByteArray::fromHex("8abf8e9a")},
        {u"ガＡ", QByteArray::fromHex("834b8260")},
        {u"aZ~\\", QByteArray("aZ~\\")},
        {u"\x1a\x1c\x7f", QByteArray::fromHex("1a1c7f")},  // control codes stay themselves
        {u"", QByteArray()},
    };
    for (const BytesCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(core::cp932::encode(text), c.bytes);
        // Starts false, so the check below passes only if decode() sets it.
        bool ok = false;
        EXPECT_EQ(core::cp932::decode(c.bytes, &ok), text);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(core::cp932::canEncode(text));
    }
}

TEST(Cp932, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(core::cp932::encode(QStringLiteral("a€b")), QByteArray("a?b"));
    // The emoji is two UTF-16 units but gives one question mark, 3f; the character after it is
    // still encoded normally as fb fc.
    EXPECT_EQ(core::cp932::encode(QStringLiteral("😀髙")), QByteArray::fromHex("3ffbfc"));
    EXPECT_EQ(core::cp932::encode(QString(QChar(0xD800))), QByteArray("?"));
    EXPECT_FALSE(core::cp932::canEncode(QStringLiteral("髙€")));
}

struct BadBytesCase {
    QByteArray bytes;
    const char16_t *text;
};

// Decoding goes on after a bad byte. In 41 ff 42 only ff is replaced and B follows; in 81 20 the
// blank is no valid trail byte, so it is kept as a character of its own; the unassigned pair 85 40
// gives one replacement, not two.
TEST(Cp932, InvalidBytesClearOkAndDecodeToReplacementCharacters)
{
    const std::vector<BadBytesCase> cases = {
        {QByteArray::fromHex("41ff42"), u"A\uFFFDB"},
        {QByteArray::fromHex("4182"), u"A\uFFFD"},         // a lead byte at the end
        {QByteArray::fromHex("412082"), u"A \uFFFD"},
        {QByteArray::fromHex("8120"), u"\uFFFD "},         // a lead byte without its trail
        {QByteArray::fromHex("85408740"), u"\uFFFD①"},    // an unassigned pair
        {QByteArray::fromHex("1aff"), u"\x1a\uFFFD"},
    };
    for (const BadBytesCase &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        // Starts true, the reverse of the round-trip test, so that decode() must clear it.
        bool ok = true;
        EXPECT_EQ(core::cp932::decode(c.bytes, &ok), QString::fromUtf16(c.text));
        EXPECT_FALSE(ok);
    }
}

struct LengthCase {
    const char16_t *text;
    qsizetype bytes;
};

// The length is that of the encoded bytes, not of the characters: ｱ and A take one each and 漢 two,
// which makes 4.
TEST(Cp932, ByteLengthCountsHalfWidthOneAndFullWidthTwo)
{
    const std::vector<LengthCase> cases = {
        {u"ｱA漢", 4},
        {u"", 0},
        {u"①～", 4},
        {u"€", 1},  // written as "?"
    };
    for (const LengthCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(core::cp932::byteLength(text), c.bytes) << text.toStdString();
    }
}

}  // namespace

namespace {

// The wave dash 〜 is written as 81 60, which decodes to the full-width tilde ～. The text is
// therefore written readably but does not survive a round trip, which is why canEncode() refuses
// it.
TEST(Cp932, LookAlikesFromOtherSystemsAreWrittenAsTheCodePagesOwn)
{
    // 〜 and − come from Linux input methods; the file gets the characters Windows would write.
    EXPECT_EQ(core::cp932::encode(QStringLiteral("9〜17時 −5 ‖ — ¥")).toHex(' '),
              QByteArray("39 81 60 31 37 8e 9e 20 81 7c 35 20 81 61 20 81 5c 20 5c"));
    EXPECT_FALSE(core::cp932::canEncode(QStringLiteral("〜"))) << "they do not come back as written";
}

}  // namespace

namespace {

// The given bytes stand in for a character once, even when it is a surrogate pair: the emoji
// between a and b becomes the single pair 81 ac. The flag tells the caller that this happened.
TEST(Cp932, ACharacterWithoutAnyFormTakesTheGivenBytesAndIsReported)
{
    bool lacked = false;
    EXPECT_EQ(core::cp932::encode(QStringLiteral("〜a"), QByteArray("\x81\xac"), &lacked).toHex(' '), QByteArray("81 60 61"));
    EXPECT_FALSE(lacked) << "a look-alike is a form";
    EXPECT_EQ(core::cp932::encode(QStringLiteral("a\U0001F600b"), QByteArray("\x81\xac"), &lacked).toHex(' '),
              QByteArray("61 81 ac 62"));
    EXPECT_TRUE(lacked);
}

// One character outside the set is enough to refuse the whole text, as 鈴木① shows. ① has a CP932
// form and still fails here, while 〜 passes although canEncode() refuses it.
TEST(Cp932, ShiftJisIsJisX0201AndX0208WithoutTheCodePagesExtensions)
{
    const struct {
        const char16_t *text;
        bool shiftJis;
    } cases[] = {
        {u"abc ｱｲｳ", true}, {u"山田太郎", true}, {u"〜−—", true},  // look-alikes in row 1
        {u"～", true},       {u"①", false},      {u"髙", false},     {u"﨑", false},
        {u"ⅰ", false},       {u"😀", false},     {u"鈴木①", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(core::cp932::isShiftJis(QString::fromUtf16(c.text)), c.shiftJis) << QString::fromUtf16(c.text).toStdString();
}

}  // namespace
