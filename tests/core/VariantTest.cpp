/*
 * Fixes what a Variant reports about its type, when two of them are equal, and that the raw
 * accessors give back what was stored. The type is part of the value throughout: neither equality
 * nor the number test looks at the content alone.
 */
#include "core/Variant.h"

#include <gtest/gtest.h>

#include <vector>

using core::Variant;

namespace {

struct TypeCase {
    Variant value;
    Variant::Type type;
    const char *name;
    bool isNumber;
};

// Boolean counts as a number while Date does not, although a date is built from a number. The two
// literal rows guard overload choice: C++ prefers turning a pointer into bool over building a
// QString, so text could end up as Boolean.
TEST(Variant, EachConstructorGivesItsTypeAndName)
{
    const std::vector<TypeCase> cases = {
        {Variant(), Variant::Type::Empty, "empty", false},
        {Variant::null(), Variant::Type::Null, "null", false},
        {Variant(true), Variant::Type::Boolean, "boolean", true},
        {Variant(std::int16_t(7)), Variant::Type::Integer, "integer", true},
        {Variant(std::int32_t(7)), Variant::Type::Long, "long", true},
        {Variant(7.5), Variant::Type::Double, "double", true},
        {Variant::date(45443), Variant::Type::Date, "date", false},
        {Variant(u"text"), Variant::Type::String, "string", false},
        {Variant("text"), Variant::Type::String, "string", false},
        {Variant(QByteArray("\x01\x02", 2)), Variant::Type::Bytes, "byte()", false},
    };
    for (const TypeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.type(), c.type);
        EXPECT_EQ(c.value.typeName(), QString::fromLatin1(c.name));
        EXPECT_EQ(c.value.isNumber(), c.isNumber);
    }
}

TEST(Variant, EmptyNullAndEmptyTextAreThreeDifferentValues)
{
    const Variant empty;
    const Variant null = Variant::null();
    // The braces matter: with QString() this line would declare a function. The string is a null
    // QString, yet the Variant must be a String and neither Empty nor Null.
    const Variant blank(QString{});
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(blank.isEmpty());
    EXPECT_FALSE(blank.isNull());
    EXPECT_FALSE(empty == null);
    EXPECT_FALSE(empty == blank);
    EXPECT_FALSE(null == blank);
    // Null equals Null here, unlike in SQL.
    EXPECT_TRUE(null == Variant::null());
}

// Nothing is converted before comparing: a 16-bit 1 differs from a 32-bit 1, and 1.0 from the date
// 1.0. Code comparing values of mixed types has to convert them first.
TEST(Variant, EqualityNeedsTheSameTypeAsWellAsTheSameValue)
{
    EXPECT_TRUE(Variant(std::int32_t(1)) == Variant(std::int32_t(1)));
    EXPECT_FALSE(Variant(std::int16_t(1)) == Variant(std::int32_t(1)));
    EXPECT_FALSE(Variant(1.0) == Variant::date(1.0));
    EXPECT_TRUE(Variant::date(1.5) == Variant::date(1.5));
    EXPECT_FALSE(Variant(u"1") == Variant(1.0));
}

TEST(Variant, RawAccessReturnsTheStoredValue)
{
    EXPECT_EQ(Variant(true).boolValue(), true);
    EXPECT_EQ(Variant(std::int16_t(-5)).integerValue(), -5);
    // 70000 exceeds the 16-bit limit of 32767, so a value cut to Integer on the way would show.
    EXPECT_EQ(Variant(std::int32_t(70000)).longValue(), 70000);
    EXPECT_EQ(Variant(2.25).doubleValue(), 2.25);
    EXPECT_EQ(Variant::date(-1.25).dateValue(), -1.25);
    EXPECT_EQ(Variant(u"髙橋").stringValue(), QStringLiteral("髙橋"));
    EXPECT_EQ(Variant(QByteArray("ab")).bytesValue(), QByteArray("ab"));
}

}  // namespace
