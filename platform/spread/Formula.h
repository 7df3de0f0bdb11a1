// Cell formulas over column letters: numbers, cell references ("B3", or "B#" for the formula's
// own row, so one formula serves a whole column), ranges in SUM, AVG, MIN and MAX, the four
// operations, unary minus and parentheses. Empty cells count 0; a text cell counts by Val.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform::spread {

using CellReader = std::function<core::Variant(int col, int row)>;

// Null when the formula does not parse or divides by zero.
std::optional<double> evaluateFormula(const QString &formula, int row, const CellReader &cell);

// "A" is column 1, "Z" 26, "AA" 27; 0 for anything else.
int columnNumber(const QString &letters);
QString columnLetters(int col);

}  // namespace platform::spread
