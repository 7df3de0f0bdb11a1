// zClt: rounding amounts and sorting row arrays in memory.
#include "data/zClt.h"

#include "data/ColumnValues.h"

#include "core/Convert.h"

#include <cmath>
#include <utility>

namespace {

// The amount as the user wrote it: 2.375 * 100 is 237.49999999999997 in binary, 237.5 in the
// fifteen significant digits a double holds for certain.
double decimalCorrected(double value)
{
    return QString::number(value, 'g', 15).toDouble();
}

// Numbers (and dates) compare numerically, texts by character code; a number sorts before a
// text; Null equals anything, so that the next key decides.
int compareValues(const core::Variant &a, const core::Variant &b)
{
    if (a.isNull() || b.isNull())
        return 0;
    const auto isText = [](const core::Variant &v) { return v.type() == core::Variant::Type::String; };
    if (isText(a) && isText(b))
        return a.stringValue().compare(b.stringValue());
    if (isText(a) != isText(b))
        return isText(a) ? 1 : -1;
    const double x = core::CDbl(a);
    const double y = core::CDbl(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

struct SortKey {
    int column;
    bool descending;
};

}  // namespace

// Whole 64-bit arithmetic: amounts far beyond 21,474,836.48 round without overflow. From 2^53
// on a double has no fraction left to round.
double zClt::NwRnd(double wSu, std::int16_t iKT, std::int16_t iRd)
{
    const double scale = std::pow(10.0, std::abs(iKT));
    const double scaled = decimalCorrected(iKT >= 0 ? std::abs(wSu) * scale : std::abs(wSu) / scale);
    if (!std::isfinite(scaled) || scaled >= 9007199254740992.0)
        return wSu;
    const std::int64_t whole = std::int64_t(scaled);
    std::int64_t rounded = whole;
    if (iRd == 0)
        rounded = std::int64_t(std::floor(scaled + 0.5));
    else if (iRd == 1 && scaled > double(whole))
        rounded = whole + 1;
    const double magnitude = iKT >= 0 ? double(rounded) / scale : double(rounded) * scale;
    return wSu < 0 ? -magnitude : magnitude;
}

// An exchange sort, comparing key by key: the Null rule makes the comparison no strict
// ordering, which a library sort must never be given.
void zClt::T_SrtAry(data::Array2D &vAry, QString &sSrt)
{
    T_DelRwd(sSrt);
    std::vector<SortKey> keys;
    if (!sSrt.isEmpty()) {
        for (const QString &key : sSrt.split(u',')) {
            const QString text = data::trimBlanks(key);
            const int column = int(std::lround(std::abs(core::Val(text))));
            if (column < vAry.count1())
                keys.push_back({column, text.startsWith(u'-')});
        }
    }
    const int rows = vAry.count2();
    const auto mustSwap = [&](int r, int s) {
        for (const SortKey &key : keys) {
            const int order = compareValues(vAry(key.column, s), vAry(key.column, r));
            if (order != 0)
                return key.descending ? order > 0 : order < 0;
        }
        return false;
    };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = r + 1; s < rows; ++s) {
            if (!mustSwap(r, s))
                continue;
            for (int field = 0; field < vAry.count1(); ++field)
                std::swap(vAry(field, r), vAry(field, s));
        }
    }
}
