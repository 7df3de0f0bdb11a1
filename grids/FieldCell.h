// How a field definition becomes a grid cell: its type, limits and alignment from the field's
// name and display format, and a column's width from the display length and the label.
#pragma once

#include "platform/spread/SpreadTypes.h"

#include <QString>

namespace grids {

struct FieldCell {
    platform::spread::CellStyle look;  // type, alignment, input limit and the type's settings
    int displayLength = 0;             // characters of the format; doubled for full-width "Z"
};

// sFm comes back as it was read: a "X * n" format as n letters, "#" and "0" as "9", a leading
// "\" dropped. A field group without a cell type leaves look.type unset.
FieldCell fieldCell(const QString &sFd, QString &sFm);

// The width of a column from the display length and the label: text columns of the sa and sz
// prefixes narrowed, at least the label's CP932 bytes (at most 6) times 0.65, at most 50;
// products rounded to the nearest integer, halves to the even one.
int fieldColumnWidth(const QString &sFd, const QString &sLb, int displayLength);

// The caption of a label: a leading "sz", "sa" or "sk" dropped, every "|" a line break.
QString fieldCaption(const QString &sLb);

}  // namespace grids
