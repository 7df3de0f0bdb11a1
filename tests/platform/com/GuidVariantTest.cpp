/*
 * Checks the two value types that the COM layer passes around: identifiers in their text and byte
 * forms, and variants converted from one type to another. The conversions run as a table of named
 * rows through one parameterised test, which compares the result code first and the converted
 * value only on success.
 */
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

namespace {

using namespace com;
using namespace Qt::StringLiterals;

TEST(Guid, TextAndStreamBytesRoundTripWithTheFirstGroupsLittleEndian)
{
    // Being constexpr, this also proves that a literal can be read at compile time.
    constexpr Guid id = Guid::literal("{814AB302-6594-11D3-A144-00A0C93C2B4C}");
    EXPECT_EQ(id.toString(), u"{814AB302-6594-11D3-A144-00A0C93C2B4C}"_s);
    // The first three groups are stored lowest byte first: 814AB302 becomes 02b34a81, 6594 becomes
    // 9465 and 11D3 becomes d311. The last two groups keep the order of the text.
    EXPECT_EQ(id.toBytes().toHex(), QByteArray("02b34a81946 5d311a14400a0c93c2b4c").replace(' ', ""));
    EXPECT_EQ(Guid::fromBytes(id.toBytes()), id);
    EXPECT_EQ(Guid::fromString(u"{814ab302-6594-11d3-a144-00a0c93c2b4c}"_s), id);
}

TEST(Guid, RefusesMalformedText)
{
    // The texts are empty, without braces, with G as a digit, and with a hyphen missing but a
    // digit added. The last has the right length, so counting characters is not enough.
    for (const QString &text : {u""_s, u"814AB302-6594-11D3-A144-00A0C93C2B4C"_s, u"{814AB302-6594-11D3-A144-00A0C93C2B4G}"_s,
                                u"{814AB302-6594-11D3-A14400A0C93C2B4C0}"_s})
        EXPECT_FALSE(Guid::fromString(text)) << text.toStdString();
}

struct Conversion {
    const char *name;
    Variant from;
    VarType to;
    HRESULT result;
    // Read only when result is a success; rows that expect an error leave it empty.
    Variant expected;
};

class VariantConversions : public testing::TestWithParam<Conversion> {};

TEST_P(VariantConversions, FollowTheAutomationRules)
{
    const Conversion &c = GetParam();
    Variant out;
    EXPECT_EQ(c.from.changeType(c.to, out), c.result);
    if (succeeded(c.result)) {
        EXPECT_TRUE(out == c.expected) << out.type() << " " << out.integerValue() << " " << out.stringValue().toStdString();
    }
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Currency counts
// ten-thousandths: 9.75 is 97500, and -5000 is the text -0.5. The row names become test names, so
// they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Variant, VariantConversions,
    testing::Values(
        Conversion{"RealRoundsHalfToEvenDown", Variant::real(VT_R8, 2.5), VT_I4, S_OK, Variant::i4(2)},
        Conversion{"RealRoundsHalfToEvenUp", Variant::real(VT_R8, 3.5), VT_I4, S_OK, Variant::i4(4)},
        Conversion{"TextIsReadAsNumber", Variant::string(u" 12 "_s), VT_I2, S_OK, Variant::i2(12)},
        Conversion{"TextThatIsNoNumber", Variant::string(u"abc"_s), VT_I4, DISP_E_TYPEMISMATCH, {}},
        Conversion{"NullIsNoNumber", Variant::null(), VT_I4, DISP_E_TYPEMISMATCH, {}},
        Conversion{"EmptyIsZero", Variant(), VT_I4, S_OK, Variant::i4(0)},
        Conversion{"TooLargeForI2", Variant::i4(40000), VT_I2, DISP_E_OVERFLOW, {}},
        Conversion{"NegativeForUI4", Variant::i4(-1), VT_UI4, DISP_E_OVERFLOW, {}},
        Conversion{"AnyNonZeroIsTrue", Variant::i4(1), VT_BOOL, S_OK, Variant::boolean(VariantTrue)},
        Conversion{"BoolKeepsItsRawValue", Variant::integer(VT_BOOL, 1), VT_BOOL, S_OK, Variant::integer(VT_BOOL, 1)},
        Conversion{"TrueAsText", Variant::boolean(VariantTrue), VT_BSTR, S_OK, Variant::string(u"True"_s)},
        Conversion{"CurrencyFromReal", Variant::real(VT_R8, 9.75), VT_CY, S_OK, Variant::currency({97500})},
        Conversion{"CurrencyAsText", Variant::currency({-5000}), VT_BSTR, S_OK, Variant::string(u"-0.5"_s)},
        Conversion{"MissingArgumentIsNoValue", Variant::missing(), VT_I4, DISP_E_TYPEMISMATCH, {}},
        Conversion{"UnknownType", Variant::i4(1), static_cast<VarType>(0x1234), DISP_E_BADVARTYPE, {}},
        Conversion{"NumberIsNoObject", Variant::i4(1), VT_DISPATCH, DISP_E_TYPEMISMATCH, {}}),
    [](const testing::TestParamInfo<Conversion> &param) { return std::string(param.param.name); });

TEST(Variant, IntegersAreCutToTheWidthOfTheirType)
{
    // Only the low bits of the type are kept: 0x18000 leaves 0x8000, which is -32768 as a signed
    // 16-bit number, and 300 leaves 300 - 256 = 44. The unsigned value in the last line stays
    // positive, so integerValue must be wider than 32 bits.
    EXPECT_EQ(Variant::integer(VT_I2, 0x18000).integerValue(), -32768);
    EXPECT_EQ(Variant::integer(VT_UI1, 300).integerValue(), 44);
    EXPECT_EQ(Variant::ui4(0x8000000Fu).integerValue(), 0x8000000F);
}

}  // namespace
