// The letter strings of the list table's glyph graphs. The bar-graph fonts draw each letter as a
// bar piece, an arrow or a mark; the strings stay plain text, so copies and exports carry the
// letters. Rounding to whole numbers takes halves to the even number.
#pragma once

#include "platform/spread/SpreadTypes.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace grids {

// Half to even, as the platform's whole-number conversions round; nullopt beyond 32 bits.
std::optional<std::int32_t> roundEven(double value);

// "HK": A against B in units: "O" the shared part, then "P", B's excess "S".."T", or A's
// excess "Q".."R", or "P" alone. Nullopt for a unit of 0.
std::optional<QString> grHK(double a, double b, double unit);

// "BO": a bar of tens "I" (negative "J") and ones "L" with end piece "K"; a bar longer than the
// capacity (in units) gets a middle mark "M" (negative "N"). `negative` is the cell value's
// sign, `x` the leading number of its text. Nullopt for a unit of 0.
std::optional<QString> grBO(bool negative, double x, double unit, double capacity);

// "SU": one letter per character: "*" "t", "0" a space, 1 to 9 "q" down to "i", others "r".
QString grSU(const QString &text);

// "UD": the level arrow of a percentage (100 no change, `scale` the top level) and its colour:
// black up, blue level, red down; 0 gives a space in red. Nullopt for a scale of 100.
struct LevelMark {
    QString letter;
    platform::spread::Color colour = 0;
};
std::optional<LevelMark> grUD(double value, double scale);

// The "|" bar unit for the largest value in a plus column `width` characters wide: 5 or 10 times
// a power of ten, at least max / width / 4, so the longest bar is about four widths long.
std::int32_t barUnit(double largest, double width);

}  // namespace grids
