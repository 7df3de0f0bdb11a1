#include "platform/wordfile/ZipPackage.h"

#include "platform/wordfile/OutsideLibraries.h"
#include "platform/wordfile/SizeBounds.h"

namespace platform::wordfile {

using namespace Qt::StringLiterals;

qint64 ZipPackage::unpackedLimit(qint64 packedSize)
{
    // A small package may be very compressible XML: it keeps a floor of 16 MiB.
    return std::min(sizeBounds().packageUnpacked, std::max<qint64>(16LL * 1024 * 1024, packedSize * MaxRatio));
}

bool ZipPackage::open(const QByteArray &bytes, QString *reason)
{
    auto *const readZip = bytes.startsWith("PK\x03\x04") ? outside::function<outside::ReadZip>("zeltaReadZip", reason) : nullptr;
    if (!readZip) {
        if (reason && !bytes.startsWith("PK\x03\x04"))
            *reason = u"not a zip package"_s;
        m_parts.clear();
        return false;
    }
    // The module's reading clears the parts when it fails.
    return readZip(bytes, unpackedLimit(bytes.size()), sizeBounds().packageUnpacked, m_parts, reason);
}

std::optional<QByteArray> ZipPackage::part(const QString &name) const
{
    auto it = m_parts.find(name);
    if (it == m_parts.end())
        return std::nullopt;
    return it->second;
}

void ZipPackage::add(const QString &name, const QByteArray &data)
{
    m_written.emplace_back(name, data);
}

QByteArray ZipPackage::write(QString *reason) const
{
    auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return QByteArray();
    };
    qint64 unpacked = 0;
    for (const auto &part : m_written)
        unpacked += part.second.size();
    // The bound itself is known before packing; how well the parts pack only after.
    if (unpacked > sizeBounds().packageUnpacked)
        return refuse(u"the document needs %1 in its package, more than the %2 a Word 2007 package is read up to"_s.arg(
            sizeText(unpacked), sizeText(sizeBounds().packageUnpacked)));
    // An empty result is a failure to every caller.
    auto *const writeZip = outside::function<outside::WriteZip>("zeltaWriteZip", reason);
    QByteArray bytes;
    if (!writeZip)
        return {};
    if (!writeZip(m_written, bytes))
        return refuse(u"the package could not be made"_s);
    if (unpacked > unpackedLimit(bytes.size()))
        return refuse(u"the document's %1 pack into %2, more than %3 to 1: a package read back so is refused as damaged"_s
                          .arg(sizeText(unpacked), sizeText(bytes.size()))
                          .arg(MaxRatio));
    return bytes;
}

}  // namespace platform::wordfile
