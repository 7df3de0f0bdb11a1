/*
 * Checks two services of the shared zClt instance: NwRnd, which rounds an amount, and T_SrtAry,
 * which sorts the rows of a two-dimensional array. The rounding test is table driven, so one test
 * body serves both the worked examples and the large amounts. The sorting tests build an array
 * from literal rows, sort it in place and read a column back as texts to see the new row order.
 * T_SrtAry also writes to its key text, which is why the keys are held in variables.
 */
#include "data/zClt.h"

#include "core/Convert.h"

#include <gtest/gtest.h>

namespace {

// With 2 decimals, 2.375 becomes 2.38 under HalfUp and Up but 2.37 under Down.
enum Mode : std::int16_t { HalfUp = 0, Up = 1, Down = 2 };

// Negative decimals round to the left of the decimal point: -2 turns 1234 into 1200, or into 1300
// under Up.
struct RoundCase {
    double amount;
    std::int16_t decimals;
    std::int16_t mode;
    double expected;
};

class Rounding : public testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, RoundsTheMagnitudeWithTheAmountsSign)
{
    const RoundCase &c = GetParam();
    EXPECT_DOUBLE_EQ(zClt::instance().NwRnd(c.amount, c.decimals, c.mode), c.expected)
        << c.amount << " decimals " << c.decimals << " mode " << c.mode;
}

// 1.005 is stored slightly below its written value and 0.1 + 0.2 slightly above 0.3, yet 1.01 and
// 0.3 are expected, so binary noise must not decide the result. Mode 7 has no enumerator: 1250
// then gives 1200 as under Down, where HalfUp would give 1300.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Rounding,
    testing::Values(RoundCase{2.375, 2, HalfUp, 2.38}, RoundCase{2.375, 2, Up, 2.38}, RoundCase{2.375, 2, Down, 2.37},
                    RoundCase{-2.375, 2, HalfUp, -2.38}, RoundCase{-2.375, 2, Up, -2.38},
                    RoundCase{-2.375, 2, Down, -2.37}, RoundCase{2.5, 0, HalfUp, 3}, RoundCase{2.5, 0, Up, 3},
                    RoundCase{2.5, 0, Down, 2}, RoundCase{1234, -2, HalfUp, 1200}, RoundCase{1234, -2, Up, 1300},
                    RoundCase{1234, -2, Down, 1200}, RoundCase{1200, -2, Up, 1200}, RoundCase{2.3, 1, Up, 2.3},
                    RoundCase{1.005, 2, HalfUp, 1.01}, RoundCase{0.1 + 0.2, 1, Up, 0.3}, RoundCase{0, 2, Up, 0},
                    RoundCase{1250, -2, 7, 1200}));

// Past 21,474,836.48 the scaled amount no longer fits 32 bits.
INSTANTIATE_TEST_SUITE_P(
    LargeAmounts, Rounding,
    testing::Values(RoundCase{21474836.485, 2, HalfUp, 21474836.49}, RoundCase{21474836.481, 2, Up, 21474836.49},
                    RoundCase{-98765432109.126, 2, Down, -98765432109.12},
                    RoundCase{123456789012.5, 0, HalfUp, 123456789013}, RoundCase{5e15, 2, HalfUp, 5e15},
                    RoundCase{1.5e300, 2, Up, 1.5e300}, RoundCase{987654321, -3, HalfUp, 987654000}));

class RowSorting : public testing::Test {
protected:
    // Rows of (code, name, amount).
    static data::Array2D rows(const std::vector<std::vector<core::Variant>> &values)
    {
        // The field count comes first and is taken from the first row, so the list must not be
        // empty and no row may be longer than the first.
        data::Array2D array(int(values.front().size()), int(values.size()));
        for (int r = 0; r < int(values.size()); ++r) {
            for (int f = 0; f < int(values[size_t(r)].size()); ++f)
                array(f, r) = values[size_t(r)][size_t(f)];
        }
        return array;
    }
    static QStringList column(const data::Array2D &array, int field)
    {
        QStringList texts;
        for (int r = 0; r < array.count2(); ++r)
            texts << core::CStr(array(field, r));
        return texts;
    }
};

TEST_F(RowSorting, KeysSortAscendingOrDescendingAndLaterKeysBreakTies)
{
    // Field 2 ascending gives codes 2 and 4; codes 1 and 3 tie at 30, and descending field 0 puts
    // 3 first. The minus must be read from the text, since -0 as an integer has no sign.
    data::Array2D array = rows({{std::int32_t(1), QStringLiteral("b"), 30.0},
                                {std::int32_t(2), QStringLiteral("a"), 10.0},
                                {std::int32_t(3), QStringLiteral("c"), 30.0},
                                {std::int32_t(4), QStringLiteral("d"), 20.0}});
    QString keys = QStringLiteral("2,-0,");
    zClt::instance().T_SrtAry(array, keys);
    EXPECT_EQ(column(array, 0), (QStringList{"2", "4", "3", "1"}));
    EXPECT_EQ(column(array, 1), (QStringList{"a", "d", "c", "b"})) << "whole rows move";
    EXPECT_EQ(keys, u"2,-0") << "the trailing comma is removed in the caller's text";
}

TEST_F(RowSorting, NumbersCompareNumericallyTextsByCharacterAndNullDefersToTheNextKey)
{
    data::Array2D array = rows({{QStringLiteral("b"), 10.0},
                                {QStringLiteral("B"), 9.0},
                                {core::Variant::null(), 1.0},
                                {QStringLiteral("a"), 2.0}});
    // Sorting by amount first brings the Null row to the front, which is the starting order the
    // second sort relies on. As texts, 10 would have come before 2.
    QString keys = QStringLiteral("1");
    zClt::instance().T_SrtAry(array, keys);
    EXPECT_EQ(column(array, 1), (QStringList{"1", "2", "9", "10"}));
    keys = QStringLiteral("0,1");
    zClt::instance().T_SrtAry(array, keys);
    EXPECT_EQ(column(array, 0).first(), u"") << "Null equals anything: the amount 1 stays first";
    EXPECT_EQ(column(array, 0).mid(1), (QStringList{"B", "a", "b"})) << "exact character order";
}

TEST_F(RowSorting, KeysBeyondTheArrayAndEmptyKeyListsChangeNothing)
{
    const auto original = rows({{std::int32_t(2), QStringLiteral("x")}, {std::int32_t(1), QStringLiteral("y")}});
    // The array has fields 0 and 1 only, so key 5 names none, and a lone comma holds no key.
    for (const QString &given : {QStringLiteral("5"), QString(), QStringLiteral(",")}) {
        data::Array2D array = original;
        QString keys = given;
        zClt::instance().T_SrtAry(array, keys);
        EXPECT_EQ(column(array, 0), (QStringList{"2", "1"})) << given.toStdString();
    }
    data::Array2D single = rows({{std::int32_t(1)}});
    QString keys = QStringLiteral("0");
    zClt::instance().T_SrtAry(single, keys);
    EXPECT_EQ(column(single, 0), QStringList{"1"});
}

}  // namespace
