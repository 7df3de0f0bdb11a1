// A border as Word 97-2003 properties store it: the 4-byte BRC80 (width in eighths of a point,
// line type, palette colour) that every reader knows, and the later 8-byte BRC with a COLORREF.
#pragma once

#include "platform/wordfile/Colors.h"
#include "platform/wordfile/TextFormat.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>

namespace platform::wordfile::borders {

inline QByteArray encode80(const Border &border)
{
    QByteArray out(4, '\0');
    if (border.width > 0) {
        out[0] = static_cast<char>(std::min(border.width, 255));
        out[1] = 1;  // a single line
        out[2] = static_cast<char>(colors::nearestPaletteIndex(border.color));
    }
    return out;
}

// The BRC80 at data[at]; none when it does not fit.
inline Border decode80(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 4 > data.size())
        return {};
    const int width = static_cast<unsigned char>(data[at]);
    const int type = static_cast<unsigned char>(data[at + 1]);
    if (type == 0 || type == 0xFF || width == 0)
        return {};
    return {width, colors::fromPalette(static_cast<unsigned char>(data[at + 2])).value_or(0)};
}

// The 8-byte BRC at data[at]: COLORREF, width, line type.
inline Border decode(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 8 > data.size())
        return {};
    const int width = static_cast<unsigned char>(data[at + 4]);
    const int type = static_cast<unsigned char>(data[at + 5]);
    if (type == 0 || type == 0xFF || width == 0)
        return {};
    return {width, colors::fromColorRef(qFromLittleEndian<quint32>(data.constData() + at)).value_or(0)};
}

}  // namespace platform::wordfile::borders
