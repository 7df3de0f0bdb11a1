// The platform's paper-size code of a document's page: the first known paper whose two sides
// both lie within 2 % of the page's, else 256 (user-defined), and the page size a printer gets
// for a code.
#pragma once

#include <QPageSize>

#include <cstdint>

namespace documents {

constexpr std::int32_t kPaperUser = 256;

// Sides in twips; orientation as the text control gives it (0 portrait).
std::int32_t tvPpCode(double pageWidth, double pageHeight, int orientation);

// The page size for a code; for 256 (or a code the table lacks) the page's own size, taken as
// portrait (short side first).
QPageSize paperPageSize(std::int32_t code, double pageWidth, double pageHeight);

}  // namespace documents
