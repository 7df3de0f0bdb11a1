// A storage whose streams are held in memory. A stream opened again starts at its beginning.
#pragma once

#include "platform/com/IStorage.h"
#include "platform/com/MemoryStream.h"

#include <QStringList>

#include <map>

namespace com {

class MemoryStorage final : public Object<IStorage> {
public:
    HRESULT CreateStream(const QString &name, IStream **stream) override;
    HRESULT OpenStream(const QString &name, IStream **stream) override;

    QStringList streamNames() const;
    QByteArray streamBytes(const QString &name) const;

private:
    std::map<QString, ComPtr<MemoryStream>> m_streams;
};

}  // namespace com
