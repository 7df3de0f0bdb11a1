// Field definitions to cells: formats, ranges, limits in characters, widths and captions.
#include "grids/FieldCell.h"

#include "core/Codepage.h"
#include "tests/support/Waits.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

using namespace platform::spread;
using grids::fieldCell;

namespace {

// Tables of field names and formats are run through fieldCell, fieldColumnWidth and fieldCaption,
// and the results compared with the cell type, range, limit, width and caption expected. The field
// name's prefix and the format decide together: the same "9,999,999" has another range under "in"
// than under "ns". fieldCell also rewrites the format it is given, so the tests pass a variable
// and can look at it afterwards. The last test checks the byte counts that widths depend on
// against the iconv program.
struct FormatCase {
    const char *field;
    const char *format;
    // The text fieldCell must leave in the caller's format, such as 9,999 for #,##0.
    const char *readAs;
    CellType type;
    // Without a value here the loop compares neither range, decimals nor separator, so those
    // columns of the row count for nothing.
    std::optional<double> highest;
    int decimals;
    int limit;
    bool separator;
};

}  // namespace

// A text limit is the column's size in characters, the same for "X" and full-width "Z" formats;
// only the width doubles for "Z".
TEST(FieldCell, formatsGiveTypesRangesAndLimitsInCharacters)
{
    // The limit is the length of the format as read, commas and signs included: 99,999.99 gives 9.
    // Only the memo and the empty format take 1000 instead. "99.9%" has its highest value as a
    // fraction, 0.999, while "99%" is a plain number up to 999.
    const FormatCase cases[] = {
        {"inCount", "#,##0", "9,999", CellType::Number, 99999, 0, 5, false},
        {"inCount", "9,999,999", "9,999,999", CellType::Number, 99999999, 0, 9, false},
        {"nsAmount", "9,999,999", "9,999,999", CellType::Number, 9999999, 0, 9, true},
        {"nsAmount", "99,999.99", "99,999.99", CellType::Number, 99999.99, 2, 9, true},
        {"nsRate", "99%", "99%", CellType::Number, 999, 0, 3, false},  // no "," nor ".": an integer
        {"nsRate", "99.9%", "99.9%", CellType::Percent, 0.999, 1, 5, false},
        {"szName", "X * 20", "XXXXXXXXXXXXXXXXXXXX", CellType::Edit, std::nullopt, 0, 20, false},
        {"szName", "z * 20", "ZZZZZZZZZZZZZZZZZZZZ", CellType::Edit, std::nullopt, 0, 20, false},
        {"smMemo", "X * 10", "XXXXXXXXXX", CellType::Edit, std::nullopt, 0, 1000, false},
        {"sdDay", "yy/mm/dd", "yy/mm/dd", CellType::Date, std::nullopt, 0, 8, false},
        {"sf郵便", "\\000-0000", "999-9999", CellType::Pattern, std::nullopt, 0, 8, false},
        {"dyBirth", "yy/MM/dd", "yy/MM/dd", CellType::Date, std::nullopt, 0, 8, false},
        {"shStart", "hh:mm", "hh:mm", CellType::Time, std::nullopt, 0, 5, false},
        {"boDone", "1", "1", CellType::CheckBox, std::nullopt, 0, 1, false},
        {"szEmpty", "", "", CellType::Edit, std::nullopt, 0, 1000, false},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.format);
        QString format = QString::fromUtf8(c.format);
        const grids::FieldCell cell = fieldCell(QString::fromUtf8(c.field), format);
        EXPECT_EQ(format, QString::fromUtf8(c.readAs));
        // The type is optional, so this has to stop the test before the next line dereferences it.
        ASSERT_TRUE(cell.look.type.has_value());
        EXPECT_EQ(*cell.look.type, c.type);
        EXPECT_EQ(cell.look.maxLength, c.limit);
        // The two rows with a limit of 1000 are left out, as their limit does not come from the
        // length of a format. For "z * 20", already read back as capital Z, the display length is
        // 40.
        if (c.type == CellType::Edit && c.limit != 1000) {
            EXPECT_EQ(cell.displayLength, format.startsWith(u'Z') ? 2 * c.limit : c.limit);
        }
        if (c.highest) {
            EXPECT_NEAR(*cell.look.maximum, *c.highest, 1e-9);
            EXPECT_NEAR(*cell.look.minimum, -*c.highest, 1e-9);
            EXPECT_EQ(cell.look.decimals, c.decimals);
            EXPECT_EQ(cell.look.separator, c.separator);
        }
    }
}

TEST(FieldCell, checkBoxesMasksLongTextsAndAlignment)
{
    QString format = QStringLiteral("2");
    EXPECT_EQ(fieldCell(QStringLiteral("boDone"), format).look.threeState, true);
    format = QStringLiteral("1");
    EXPECT_EQ(fieldCell(QStringLiteral("boDone"), format).look.threeState, false);
    format = QStringLiteral("\\000-0000");
    EXPECT_EQ(fieldCell(QStringLiteral("sf郵便"), format).look.mask, QStringLiteral("999-9999"));
    format = QStringLiteral("X * 10");
    const CellStyle memo = fieldCell(QStringLiteral("smMemo"), format).look;
    EXPECT_EQ(memo.multiLine, true);
    EXPECT_EQ(memo.vAlign, VAlign::Top);
    EXPECT_EQ(memo.hAlign, HAlign::Left);
    format = QStringLiteral("yy/MM/dd");
    EXPECT_EQ(fieldCell(QStringLiteral("dyBirth"), format).look.hAlign, HAlign::Center);
    format = QStringLiteral("999");
    EXPECT_EQ(fieldCell(QStringLiteral("noCode"), format).look.hAlign, HAlign::Right);
    // This second call gets the format as the first one left it, and must still come to the same
    // kind of cell.
    EXPECT_EQ(fieldCell(QStringLiteral("noCode"), format).look.vAlign, VAlign::Middle);
}

TEST(FieldCell, widthsRoundHalvesToEvenAndFollowTheLabelsBytes)
{
    // The wider of two figures wins: the format's length, mostly times 0.85, and the label's bytes
    // times 0.65. The pair 8.5 to 8 and 25.5 to 26 tells rounding to even from rounding up or
    // down. In the last row 100 x 0.85 would be 85, but the width stops at 50.
    const std::tuple<const char *, const char *, int, int> cases[] = {
        {"szName", "名前", 20, 17},       // 20 x 0.85
        {"szName", "名前", 40, 34},
        {"szName", "名前", 10, 8},        // 8.5 to the even 8
        {"saName", "", 30, 26},           // 25.5 to the even 26
        {"sa年月", "", 30, 30},           // not narrowed
        {"sa郵便", "郵便番号", 8, 8},     // a postcode fills its format
        {"szName", "", 6, 6},             // 6 and less are kept
        {"noCode", "名前", 1, 3},         // 4 bytes x 0.65 = 2.6
        {"noCode", "氏名カナ", 1, 4},     // 8 bytes capped at 6: 3.9
        {"noCode", "ｶﾅ", 1, 1},           // half-width kana are 1 byte each: 1.3
        {"noCode", "abcde", 1, 3},        // 3.25
        {"szName", "", 100, 50},
    };
    for (const auto &[field, label, length, width] : cases)
        EXPECT_EQ(grids::fieldColumnWidth(QString::fromUtf8(field), QString::fromUtf8(label), length), width)
            << field << " " << label << " " << length;
}

TEST(FieldCell, captionsDropAPrefixAndBreakAtBars)
{
    EXPECT_EQ(grids::fieldCaption(QStringLiteral("SZ氏名")), QStringLiteral("氏名"));
    // Only the two letters "sk" go, and the "a" stays. A caption without such a prefix is kept
    // whole, and so is a lone "s", which is too short to hold one.
    EXPECT_EQ(grids::fieldCaption(QStringLiteral("ska|b")), QStringLiteral("a\nb"));
    EXPECT_EQ(grids::fieldCaption(QStringLiteral("勤務|開始")), QStringLiteral("勤務\n開始"));
    EXPECT_EQ(grids::fieldCaption(QStringLiteral("s")), QStringLiteral("s"));
}

TEST(FieldCell, byteCountsAgreeWithIconv)
{
    const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
    if (iconv.isEmpty())
        GTEST_SKIP() << "iconv is not installed";
    // The circled digit and the Roman numeral are in CP932 but not in plain Shift-JIS, so the code
    // page named to iconv matters. Half-width kana count one byte and kanji two: "ｱｲｳ漢字" is 3 + 4
    // = 7.
    for (const char *text : {"名前", "ｶﾅ", "氏名カナ", "abc", "ｱｲｳ漢字", "ﾃﾞｰﾀｰ", "①Ⅱ"}) {
        const QString label = QString::fromUtf8(text);
        QProcess process;
        process.start(iconv, {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP932")});
        process.write(label.toUtf8());
        // iconv reads until its input ends; with the channel left open it would not finish, and
        // the wait below would run out.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(testing_support::waitCeilingMs()));
        ASSERT_EQ(process.exitCode(), 0) << text;
        EXPECT_EQ(core::cp932::byteLength(label), process.readAllStandardOutput().size()) << text;
    }
}
