/*
 * Keeps one set of bounds in a function-local static, which sizeBounds() hands out by reference. A
 * ScopedSizeBounds swaps it and puts the earlier one back, so nested ones must end in reverse
 * order.
 */
#include "platform/wordfile/SizeBounds.h"

#include <QString>

namespace platform::wordfile {

namespace {

SizeBounds &bounds()
{
    static SizeBounds current;
    return current;
}

}  // namespace

const SizeBounds &sizeBounds()
{
    return bounds();
}

QString sizeText(qint64 bytes)
{
    // To a tenth, a whole number as such: "64 MiB", "75.3 MiB", "16.7 KiB".
    const bool mebibytes = bytes >= (1 << 20);
    // Less than 1 KiB comes out as a fraction: 512 bytes give "0.5 KiB".
    QString number = QString::number(double(bytes) / (mebibytes ? 1 << 20 : 1 << 10), 'f', 1);
    if (number.endsWith(QStringLiteral(".0")))
        number.chop(2);
    return number + (mebibytes ? QStringLiteral(" MiB") : QStringLiteral(" KiB"));
}

ScopedSizeBounds::ScopedSizeBounds(const SizeBounds &lowered) : m_before(bounds())
{
    bounds() = lowered;
}

ScopedSizeBounds::~ScopedSizeBounds()
{
    bounds() = m_before;
}

}  // namespace platform::wordfile
