#include "platform/wordfile/ZipPackage.h"

#include "platform/wordfile/OutsideLibraries.h"

namespace platform::wordfile {

using namespace Qt::StringLiterals;

qint64 ZipPackage::unpackedLimit(qint64 packedSize)
{
    // A small package may be very compressible XML: it keeps a floor of 16 MiB.
    return std::min(MaxUnpacked, std::max<qint64>(16LL * 1024 * 1024, packedSize * MaxRatio));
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
    return readZip(bytes, unpackedLimit(bytes.size()), MaxUnpacked, m_parts, reason);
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

QByteArray ZipPackage::write() const
{
    // An empty result is a failure to every caller.
    auto *const writeZip = outside::function<outside::WriteZip>("zeltaWriteZip");
    QByteArray bytes;
    if (!writeZip || !writeZip(m_written, bytes))
        return {};
    return bytes;
}

}  // namespace platform::wordfile
