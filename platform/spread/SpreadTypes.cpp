/*
 * Style records are merged, stripped and tested field by field, and cell blocks are brought into
 * grid bounds. Both merging operations go through one list of member pointers, so a field missing
 * from it is neither overlaid nor removed, though equality still compares it. The functions keep
 * no state between calls.
 */
#include "platform/spread/SpreadTypes.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace platform::spread {

namespace {

// Every field of a style, so that the whole-style operations cannot forget one.
template <class Visit>
void eachField(CellStyle &a, const CellStyle &b, Visit visit)
{
    // The fold over the comma operator calls visit once per listed member, in list order, with the
    // same member of both styles.
    std::apply([&](auto... member) { (visit(a.*member, b.*member), ...); },
               std::make_tuple(&CellStyle::type, &CellStyle::hAlign, &CellStyle::vAlign, &CellStyle::fore,
                               &CellStyle::back, &CellStyle::fontName, &CellStyle::fontSize, &CellStyle::bold,
                               &CellStyle::locked, &CellStyle::maxLength,
                               &CellStyle::multiLine, &CellStyle::minimum, &CellStyle::maximum,
                               &CellStyle::decimals, &CellStyle::separator, &CellStyle::dateFormat,
                               &CellStyle::earliest, &CellStyle::latest,
                               &CellStyle::mask, &CellStyle::caption, &CellStyle::threeState, &CellStyle::formula,
                               &CellStyle::border, &CellStyle::buttonFace));
}

}  // namespace

void CellStyle::overlay(const CellStyle &other)
{
    // Being set is what counts, not the value: an overlay with bold set to false turns bold off.
    eachField(*this, other, [](auto &mine, const auto &theirs) {
        if (theirs)
            mine = theirs;
    });
}

void CellStyle::remove(const CellStyle &other)
{
    // The values are not compared: a set field in other clears this one even where the two differ.
    eachField(*this, other, [](auto &mine, const auto &theirs) {
        if (theirs)
            mine.reset();
    });
}

bool CellStyle::isEmpty() const
{
    return *this == CellStyle();
}

Block resolvedBlock(const Block &block, int cols, int rows)
{
    Block b = block;
    // One kAll bound is enough to widen both: columns 3 to -1 become 1 to cols.
    if (b.col1 == kAll || b.col2 == kAll) {
        b.col1 = 1;
        b.col2 = cols;
    }
    if (b.row1 == kAll || b.row2 == kAll) {
        b.row1 = 1;
        b.row2 = rows;
    }
    if (b.col1 > b.col2)
        std::swap(b.col1, b.col2);
    if (b.row1 > b.row2)
        std::swap(b.row1, b.row2);
    // Cutting follows the swap, so a block wholly outside stays recognisable by reversed bounds:
    // with 10 columns, 15 to 12 becomes 12 to 15, then 12 to 10, and a loop over it runs zero
    // times.
    b.col1 = std::max(1, b.col1);
    b.row1 = std::max(1, b.row1);
    b.col2 = std::min(cols, b.col2);
    b.row2 = std::min(rows, b.row2);
    return b;
}

CellStyle defaultStyle()
{
    CellStyle style;
    style.type = CellType::Edit;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Middle;
    style.fore = 0x000000;
    style.back = 0xFFFFFF;
    style.fontName = QStringLiteral("ＭＳ Ｐゴシック");
    style.fontSize = 9;
    style.bold = false;
    style.locked = false;
    style.maxLength = 255;
    style.multiLine = false;
    style.minimum = -99999999.0;
    style.maximum = 99999999.0;
    style.decimals = 0;
    style.separator = false;
    style.dateFormat = QString();
    style.earliest = QDate(100, 1, 1);
    style.latest = QDate(9999, 12, 31);
    style.mask = QString();
    style.caption = QString();
    style.threeState = false;
    style.formula = QString();
    style.border = Border();
    style.buttonFace = 0x8000000F;  // the system's button face
    return style;
}

}  // namespace platform::spread
