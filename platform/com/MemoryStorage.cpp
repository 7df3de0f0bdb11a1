/*
 * Hands out the very streams it keeps in its map, so what a caller writes to one shows up in
 * streamBytes. Names are matched with case.
 */
#include "platform/com/MemoryStorage.h"

namespace com {

HRESULT MemoryStorage::CreateStream(const QString &name, IStream **stream)
{
    if (!stream)
        return E_POINTER;
    ComPtr<MemoryStream> created = make<MemoryStream>();
    // Whoever still holds a replaced stream keeps writing to bytes this storage no longer reports.
    m_streams[name] = created;
    return copyTo<IStream>(created.get(), stream);
}

HRESULT MemoryStorage::OpenStream(const QString &name, IStream **stream)
{
    if (!stream)
        return E_POINTER;
    *stream = nullptr;
    auto it = m_streams.find(name);
    if (it == m_streams.end())
        return STG_E_FILENOTFOUND;
    // The position belongs to the stream, so this rewinds it for its other holders too.
    it->second->Seek(0, SeekOrigin::Begin, nullptr);
    return copyTo<IStream>(it->second.get(), stream);
}

QStringList MemoryStorage::streamNames() const
{
    QStringList names;
    for (const auto &entry : m_streams)
        names += entry.first;
    return names;
}

QByteArray MemoryStorage::streamBytes(const QString &name) const
{
    auto it = m_streams.find(name);
    return it == m_streams.end() ? QByteArray() : it->second->bytes();
}

}  // namespace com
