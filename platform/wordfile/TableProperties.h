// The properties of a table row as Word 97-2003 files keep them on the row's end mark: cell
// edges and per-cell descriptions (merges, vertical alignment, borders), cell shading and the
// row height. Written and read by the same rules.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>

#include <cstdint>

namespace platform::wordfile {

class TableProperties {
public:
    // The property list of a row whose cells have the given widths (twips).
    static QByteArray encode(const TableRow &row, const std::vector<int> &widths);
    // Applies one property of a row end to the row's shape (its cells without text); answers
    // false when the property is not a row property read here.
    static bool apply(TableRow &shape, std::uint16_t sprm, const QByteArray &operand);
};

}  // namespace platform::wordfile
