/*
 * Turns cell values into the letters of bars and arrows, and picks a round unit for bars. The
 * numeric functions round through roundEven; the graphs pass its nullopt on to their caller, while
 * barUnit carries on with 1. No state is kept between calls.
 */
#include "grids/GlyphGraphs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace grids {

std::optional<std::int32_t> roundEven(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // nearbyint rounds in the current mode, which is to nearest, halves to even.
    const double whole = std::nearbyint(value);
    // The range is checked before the cast, since converting a double outside the target's range
    // is undefined.
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(whole);
}

namespace {

QString repeated(QChar letter, double count)
{
    // Zero and negative counts give an empty string, so callers can pass a difference such as d -
    // 1 unchecked.
    return count > 0 ? QString(qsizetype(count), letter) : QString();
}

}  // namespace

std::optional<QString> grHK(double a, double b, double unit)
{
    const auto wholeA = roundEven(a), wholeB = roundEven(b);
    if (unit == 0 || !wholeA || !wholeB)
        return std::nullopt;
    const double shared = std::min(*wholeA, *wholeB);
    const double excessB = *wholeB > *wholeA ? *wholeB - *wholeA : 0;
    const double excessA = *wholeA > *wholeB ? *wholeA - *wholeB : 0;
    // Parts of a unit are dropped. With a = 7, b = 12 and unit 2, the shared 7 gives 3 and the
    // excess 5 gives 2, so the text is "OOOPSST"; swapping a and b gives "OOOQQR".
    const auto count = [unit](double part) { return std::max(0.0, std::floor(part / unit)); };
    QString text = repeated(u'O', count(shared));
    if (count(excessB) > 0)
        return text + u'P' + repeated(u'S', count(excessB)) + u'T';
    if (count(excessA) > 0)
        return text + repeated(u'Q', count(excessA)) + u'R';
    return text + u'P';
}

std::optional<QString> grBO(bool negative, double x, double unit, double capacity)
{
    // Tested before the unit, so a zero cell has an empty bar even when the unit is 0.
    if (x == 0)
        return QString();
    if (unit == 0)
        return std::nullopt;
    const double v = std::abs(x / unit);
    capacity = std::abs(capacity);
    const double d = std::floor(v / 10);
    const auto rounded = roundEven(v);
    if (!rounded)
        return std::nullopt;
    const int e = *rounded % 10;
    // The bar is cut to the capacity's tens, with the mark replacing one of them. For v = 85 and
    // capacity 60, n is 6 and h is 3, giving "IIIMIILLLLL"; the negative bar is its mirror image.
    // A capacity under 10 has no tens and gives an empty bar.
    if (v > capacity) {
        const double n = std::floor(capacity / 10);
        const double h = std::floor(n / 2);
        if (n == 0)
            return QString();
        if (!negative)
            return repeated(u'I', h) + u'M' + repeated(u'I', n - h - 1) + repeated(u'L', e);
        return repeated(u'L', e) + repeated(u'J', n - h - 1) + u'N' + repeated(u'J', h);
    }
    if (e > 0)
        return negative ? repeated(u'L', e) + repeated(u'J', d - 1) : repeated(u'I', d) + repeated(u'L', e);
    // Whole tens end in "K", which stands for the last ten: 30 gives "KJJ" here and "IIK" when
    // positive.
    if (negative)
        return u'K' + repeated(u'J', d - 1);
    return d < 2 ? QString() : repeated(u'I', d - 1) + u'K';
}

QString grSU(const QString &text)
{
    QString letters;
    letters.reserve(text.size());
    // Each character gives one letter, so the length is kept. Digits count down from code 114,
    // "r": "*105" becomes "tq m".
    for (const QChar c : text) {
        if (c == u'*')
            letters += u't';
        else if (c == u'0')
            letters += u' ';
        else if (c >= u'1' && c <= u'9')
            letters += QChar(114 - (c.unicode() - u'0'));
        else
            letters += u'r';
    }
    return letters;
}

std::optional<LevelMark> grUD(double value, double scale)
{
    if (value == 0)
        return LevelMark{QStringLiteral(" "), 255};
    if (scale == 100)
        return std::nullopt;
    // A value of 100 lands on 4, the middle level. With scale 150, a value of 120 gives 5.52,
    // rounded to 6: the letter "w" in black. A value equal to the scale gives 7.8, which rounds to
    // 8 and is clamped to 7 below.
    const auto level = roundEven(4 + 3.8 * (value - 100) / (scale - 100));
    if (!level)
        return std::nullopt;
    static const QString letters = QStringLiteral("{zyuvwx");
    const int k = std::clamp(*level, 1, 7);
    const platform::spread::Color colour = k >= 5 ? 0 : k == 4 ? 16711680 : 255;
    return LevelMark{QString(letters.at(k - 1)), colour};
}

std::int32_t barUnit(double largest, double width)
{
    // Written as a negation so that a NaN width is caught too.
    if (!(width > 0))
        return 5;
    std::int32_t u = roundEven(largest / width * 0.25).value_or(1);
    // From 1 up, the text has no minus sign and its first digit is not 0, which the steps below
    // rely on.
    if (u < 1)
        u = 1;
    const QString digits = QString::number(u);
    qint64 power = 1;
    for (qsizetype k = 1; k < digits.size(); ++k)
        power *= 10;
    // A largest value of 1000 in width 10 gives u = 25 and so a unit of 50; u = 60 would give 100.
    // The 64-bit product can pass the 32-bit range, hence the cap on return.
    const qint64 unit = digits.at(0) >= u'5' ? power * 10 : power * 5;
    return std::int32_t(std::min<qint64>(unit, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace grids
