// A result holds every kind of value as it was appended and hands out texts that share its
// storage: they outlive the result, stay as they were while it grows or is copied, and a change
// to one copies it first.
#include "platform/db/ResultSet.h"

#include "core/Convert.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using core::Variant;
using platform::db::ResultColumn;
using platform::db::ResultSet;

ResultSet oneColumn()
{
    return ResultSet(std::vector<ResultColumn>{ResultColumn{QStringLiteral("c"), QString(), false}});
}

TEST(ResultSetTest, EveryKindOfValueReadsBackAsAppended)
{
    const QString longText(40000, QChar(u'長'));  // longer than a block of texts
    const Variant values[] = {
        Variant(),
        Variant::null(),
        Variant(true),
        Variant(false),
        Variant(std::int16_t(-7)),
        Variant(std::int32_t(2147483647)),
        Variant(2.5),
        Variant::date(45000.25),
        Variant(QString()),
        Variant(QStringLiteral("")),
        Variant(QStringLiteral("山田 太郎")),
        Variant(longText),
        Variant(QStringLiteral("after the long one")),
        Variant(QByteArray("\0\1\2", 3)),
    };
    ResultSet result = oneColumn();
    for (const Variant &value : values)
        result.appendValue(value);
    ASSERT_EQ(result.rowCount(), qsizetype(std::size(values)));
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(i);
        const Variant read = result.value(qsizetype(i), 0);
        EXPECT_EQ(read, values[i]);
        if (values[i].type() == Variant::Type::String) {
            EXPECT_EQ(read.stringValue().isNull(), values[i].stringValue().isNull());
        }
        // Written over a text or another kind, as a fill writes over the cells it reused.
        for (const Variant &before : {Variant(QStringLiteral("was")), Variant(std::int32_t(1)), Variant()}) {
            Variant into = before;
            result.valueInto(qsizetype(i), 0, into);
            EXPECT_EQ(into, values[i]);
            if (values[i].type() == Variant::Type::String) {
                EXPECT_EQ(into.stringValue().isNull(), values[i].stringValue().isNull());
            }
        }
    }
}

TEST(ResultSetTest, EngineValuesReadAsTheirKinds)
{
    ResultSet result = oneColumn();
    result.appendWhole(42);
    result.appendWhole(std::int64_t(1) << 40);
    result.appendUtf8("\xEF\xBB\xBF" "abc", 6);
    result.appendUtf8("a\xFF" "b", 3);
    result.appendUtf8("", 0);
    EXPECT_EQ(result.value(0, 0), Variant(std::int32_t(42)));
    EXPECT_EQ(result.value(1, 0), Variant(double(std::int64_t(1) << 40)));
    EXPECT_EQ(result.value(2, 0), Variant(QString::fromUtf8("\xEF\xBB\xBF" "abc", 6)));
    EXPECT_EQ(result.value(3, 0), Variant(QString::fromUtf8("a\xFF" "b", 3)));
    EXPECT_FALSE(result.value(4, 0).stringValue().isNull()) << "an empty text is not Null";
}

// The engine's texts are decoded exactly as Qt decodes UTF-8, whether read directly or left to
// Qt: every character of the Basic Multilingual Plane (the surrogates' three-byte forms are
// malformed), and texts that are malformed, cut short or hold what Qt alone judges.
TEST(ResultSetTest, EngineTextsDecodeAsQtDecodesThem)
{
    std::vector<QByteArray> texts;
    for (char32_t code = 0; code < 0x10000; ++code) {
        QByteArray bytes;
        if (code < 0x80) {
            bytes.append(char(code));
        } else if (code < 0x800) {
            bytes.append(char(0xC0 | code >> 6)).append(char(0x80 | (code & 0x3F)));
        } else {
            bytes.append(char(0xE0 | code >> 12)).append(char(0x80 | (code >> 6 & 0x3F)));
            bytes.append(char(0x80 | (code & 0x3F)));
        }
        texts.push_back("a" + bytes + "z");
    }
    const char *const odd[] = {
        "\xEF\xBB\xBF" "abc",     // a leading byte order mark
        "ab\xEF\xBB\xBF" "c",     // one inside the text
        "\xF0\x9F\x98\x80 \xF0\xA9\xB8\xBD",  // four-byte characters
        "\xF4\x90\x80\x80",      // beyond the last character
        "\xC0\xAF \xE0\x80\xAF",  // overlong forms
        "\xC1\xBF",
        "\xED\xA0\x80\xED\xB0\x80",  // an encoded surrogate pair
        "\xEF\xBF\xBE \xEF\xBF\xBF \xEF\xB7\x90",  // noncharacters
        "\x80 lone \xBF",        // continuation bytes without a lead
        "\xE5\xB1",              // a character cut at the end
        "\xE5\xB1" "a",          // and one cut before the next
        "\xC3",
        "\xF5\x80\x80\x80 \xFE \xFF",
        "山田 太郎１２３ ｶﾀｶﾅ",
    };
    for (const char *text : odd)
        texts.emplace_back(text);
    ResultSet result = oneColumn();
    for (const QByteArray &text : texts)
        result.appendUtf8(text.constData(), text.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        const QString expected = QString::fromUtf8(texts[i]);
        const QString read = result.value(qsizetype(i), 0).stringValue();
        ASSERT_EQ(read, expected);
        ASSERT_EQ(read.utf16()[read.size()], u'\0');
    }
}

TEST(ResultSetTest, TextsHandedOutOutliveTheResultAndKeepTheirValue)
{
    QString kept;
    QString changed;
    {
        ResultSet result = oneColumn();
        result.appendValue(Variant(QStringLiteral("first")));
        result.appendValue(Variant(QStringLiteral("second")));
        kept = result.value(0, 0).stringValue();
        changed = result.value(1, 0).stringValue();
        changed[0] = u'S';
        changed += QStringLiteral("!");
        EXPECT_EQ(result.value(1, 0).stringValue(), QStringLiteral("second")) << "a change copies the text first";
        for (int i = 0; i < 5000; ++i)
            result.appendValue(Variant(QStringLiteral("more %1").arg(i)));
        EXPECT_EQ(result.value(5001, 0).stringValue(), QStringLiteral("more 4999"));
    }
    EXPECT_EQ(kept, QStringLiteral("first"));
    EXPECT_EQ(changed, QStringLiteral("Second!"));
    // Texts handed to functions that read up to a zero find one after them.
    EXPECT_EQ(std::char_traits<char16_t>::length(reinterpret_cast<const char16_t *>(kept.utf16())), 5u);
    kept += QStringLiteral(" and last");
    EXPECT_EQ(kept, QStringLiteral("first and last"));
}

TEST(ResultSetTest, ACopyAndAMovedFromResultGrowApart)
{
    ResultSet original = oneColumn();
    original.appendValue(Variant(QStringLiteral("shared")));
    ResultSet copy = original;
    copy.appendValue(Variant(QStringLiteral("copy's")));
    original.appendValue(Variant(QStringLiteral("original's")));
    EXPECT_EQ(copy.value(1, 0).stringValue(), QStringLiteral("copy's"));
    EXPECT_EQ(original.value(1, 0).stringValue(), QStringLiteral("original's"));
    EXPECT_EQ(copy.value(0, 0).stringValue(), QStringLiteral("shared"));

    ResultSet moved = std::move(original);
    original = oneColumn();
    original.appendValue(Variant(QStringLiteral("reused")));
    moved.appendValue(Variant(QStringLiteral("moved's")));
    EXPECT_EQ(original.value(0, 0).stringValue(), QStringLiteral("reused"));
    EXPECT_EQ(moved.value(1, 0).stringValue(), QStringLiteral("original's"));
    EXPECT_EQ(moved.value(2, 0).stringValue(), QStringLiteral("moved's"));

    ResultSet other = oneColumn();
    other.appendFrom(moved, 2, 0);
    EXPECT_EQ(other.value(0, 0).stringValue(), QStringLiteral("moved's"));
    const std::vector<Variant> taken = moved.takeValues();
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[1], Variant(QStringLiteral("original's")));
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_EQ(moved.columnCount(), 1);
}

// Three columns over more cells than a chunk holds, which no whole number of rows fills: the
// columns kept stay in step across the chunks' seam.
TEST(ResultSetTest, TakingEachRowsFirstColumnsKeepsThemInOrder)
{
    constexpr int kRows = 700;
    const auto threeColumns = [] {
        ResultSet result(std::vector<ResultColumn>{{QStringLiteral("a"), QString(), false},
                                                   {QStringLiteral("b"), QString(), false},
                                                   {QStringLiteral("c"), QString(), false}});
        for (int row = 0; row < kRows; ++row) {
            result.appendWhole(row);
            result.appendValue(Variant(QStringLiteral("名%1").arg(row)));
            result.appendWhole(-row);
        }
        return result;
    };
    const struct {
        int asked;
        int kept;
    } cases[] = {{0, 0}, {2, 2}, {3, 3}, {5, 3}, {-1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        ResultSet result = threeColumns();
        const std::vector<Variant> taken = result.takeLeading(c.asked);
        ASSERT_EQ(taken.size(), size_t(kRows * c.kept));
        for (int row = 0; row < kRows && c.kept > 0; ++row) {
            EXPECT_EQ(core::CStr(taken[size_t(row * c.kept)]), QString::number(row));
            if (c.kept > 1)
                EXPECT_EQ(taken[size_t(row * c.kept + 1)], Variant(QStringLiteral("名%1").arg(row)));
            if (c.kept > 2)
                EXPECT_EQ(core::CStr(taken[size_t(row * c.kept + 2)]), QString::number(-row));
        }
        EXPECT_TRUE(result.isEmpty());
        EXPECT_EQ(result.columnCount(), 3);
    }
}

TEST(ResultSetTest, ClearedRowsAreReadAgainWhileTextsHandedOutStay)
{
    ResultSet result = oneColumn();
    std::vector<QString> handedOut;
    for (int batch = 0; batch < 3; ++batch) {
        SCOPED_TRACE(batch);
        // More values than a chunk of cells, more characters than a block of texts.
        for (int i = 0; i < 3000; ++i) {
            const std::string text = "行" + std::to_string(batch) + "-" + std::to_string(i) + std::string(5, 'x');
            result.appendUtf8(text.data(), qsizetype(text.size()));
        }
        result.appendBytes(QByteArray(1, char(batch)));
        ASSERT_EQ(result.rowCount(), 3001);
        EXPECT_EQ(result.value(2999, 0).stringValue(), QStringLiteral("行%1-2999xxxxx").arg(batch));
        EXPECT_EQ(result.value(3000, 0), Variant(QByteArray(1, char(batch))));
        handedOut.push_back(result.value(0, 0).stringValue());
        handedOut.push_back(result.value(2999, 0).stringValue());
        handedOut.back() += QStringLiteral("!");
        result.clearRows();
        EXPECT_TRUE(result.isEmpty());
        EXPECT_EQ(result.columnCount(), 1);
    }
    for (int batch = 0; batch < 3; ++batch) {
        EXPECT_EQ(handedOut[size_t(2 * batch)], QStringLiteral("行%1-0xxxxx").arg(batch));
        EXPECT_EQ(handedOut[size_t(2 * batch + 1)], QStringLiteral("行%1-2999xxxxx!").arg(batch));
    }
}

}  // namespace
