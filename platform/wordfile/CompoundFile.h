// The compound-file container of Word 97-2003 documents, in memory, over libgsf. Reading checks
// the container's own structure first (sector chains that loop or leave the file, sizes past the
// bound of SizeBounds::wordStream), so that a hostile file is refused with its reason before the
// library walks it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace platform::wordfile {

class CompoundFile {
public:
    // The streams at the root of the container, by name; nullopt with the reason otherwise.
    static std::optional<CompoundFile> read(const QByteArray &bytes, QString *reason);

    // A container holding the given root streams in their order.
    static QByteArray write(const std::vector<std::pair<QString, QByteArray>> &streams);

    bool contains(const QString &name) const;
    // The named stream's bytes, or an empty array when it is missing.
    QByteArray stream(const QString &name) const;
    QStringList names() const;

private:
    std::vector<std::pair<QString, QByteArray>> m_streams;
};

}  // namespace platform::wordfile
