// The zip container of a Word 2007 package, in memory, through libzip. Reading is bounded: a
// package whose parts unpack to more than unpackedLimit() (a zip bomb) is refused before it fills
// memory, and every part is read only up to its stated size. Writing keeps to the same bound, so
// that no package is made that reading would refuse.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace platform::wordfile {

class ZipPackage {
public:
    static constexpr qint64 MaxRatio = 100;

    // The parts of the package by name; false with the reason when the bytes are no zip or
    // unpack past the bound.
    bool open(const QByteArray &bytes, QString *reason);
    std::optional<QByteArray> part(const QString &name) const;
    // What the parts of a package of `packedSize` bytes may unpack to in all: at most
    // SizeBounds::packageUnpacked.
    static qint64 unpackedLimit(qint64 packedSize);

    // A new package made of the parts in the order added.
    void add(const QString &name, const QByteArray &data);
    // Empty, with the reason, for parts that would unpack past the bound.
    QByteArray write(QString *reason = nullptr) const;

private:
    std::map<QString, QByteArray> m_parts;
    std::vector<std::pair<QString, QByteArray>> m_written;
};

}  // namespace platform::wordfile
