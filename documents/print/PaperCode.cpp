/*
 * Turns a page's sides into a paper code and a code back into a page size, both through one table,
 * so a paper added there works in both directions.
 */
#include "documents/print/PaperCode.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace documents {

namespace {

struct Paper {
    std::int32_t code;
    double shortSide;  // twips
    double longSide;
    QPageSize::PageSizeId id;
};

// Tried in this order; B5 is the Japanese B5 and the postcard the Japanese one.
constexpr Paper kPapers[] = {
    {9, 11906, 16838, QPageSize::A4},
    {11, 8300, 11900, QPageSize::A5},
    {13, 10318, 14581, QPageSize::JisB5},
    {43, 5666, 8386, QPageSize::Postcard},
    {1, 12240, 15840, QPageSize::Letter},
};

bool tvPpCmp(double actual, double reference)
{
    // The bound is relative and strict: against A4's 11906, Letter's 12240 gives about 0.028 and
    // fails.
    return std::abs(1.0 - actual / reference) < 0.02;
}

}  // namespace

std::int32_t tvPpCode(double pageWidth, double pageHeight, int orientation)
{
    // The sides follow the orientation flag, not their lengths: a landscape A4 page, 16838 wide
    // and 11906 high, is swapped to match the table's order.
    const double shortSide = orientation == 0 ? pageWidth : pageHeight;
    const double longSide = orientation == 0 ? pageHeight : pageWidth;
    for (const Paper &paper : kPapers)
        if (tvPpCmp(shortSide, paper.shortSide) && tvPpCmp(longSide, paper.longSide))
            return paper.code;
    return kPaperUser;
}

QPageSize paperPageSize(std::int32_t code, double pageWidth, double pageHeight)
{
    for (const Paper &paper : kPapers)
        if (paper.code == code)
            return QPageSize(paper.id);
    const double twipsPerPoint = 20.0;
    const QSizeF points(std::min(pageWidth, pageHeight) / twipsPerPoint, std::max(pageWidth, pageHeight) / twipsPerPoint);
    // ExactMatch keeps Qt from replacing the page's own size with a standard one close to it.
    return QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

}  // namespace documents
