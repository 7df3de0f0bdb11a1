// A small metafile for the picture tests.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <vector>

namespace documents_test {

// A placeable metafile of `width` × `height` twips (1440 units an inch) holding one rectangle.
inline QByteArray metafile(qint16 width, qint16 height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint16 words[] = {0xCDD7, 0x9AC6, 0, 0, 0, quint16(width), quint16(height), 1440, 0, 0};
    quint16 checksum = 0;
    for (const quint16 w : words) {
        out << w;
        checksum ^= w;
    }
    out << checksum;
    const std::vector<std::vector<qint16>> records = {
        {0x020B, 0, 0}, {0x020C, height, width}, {0x041B, qint16(height / 2), qint16(width / 2), 0, 0}, {0x0000}};
    quint32 total = 9;
    for (const auto &r : records)
        total += quint32(2 + r.size());
    out << quint16(1) << quint16(9) << quint16(0x0300) << total << quint16(0) << quint32(7) << quint16(0);
    for (const auto &r : records) {
        out << quint32(2 + r.size());
        for (const qint16 v : r)
            out << v;
    }
    return bytes;
}

}  // namespace documents_test
