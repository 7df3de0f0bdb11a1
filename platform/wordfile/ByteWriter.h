// Little-endian writing of the records and properties the Word writers build.
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace platform::wordfile {

template <class T> void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

}  // namespace platform::wordfile
