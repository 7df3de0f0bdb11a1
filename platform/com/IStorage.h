// A structured storage: named streams.
#pragma once

#include "platform/com/IStream.h"

#include <QString>

namespace com {

class IStorage : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{9AA8C369-7B42-4F9E-AFE8-C284D82AE70E}");

    // Creates the stream, or replaces one of that name with an empty one.
    virtual HRESULT CreateStream(const QString &name, IStream **stream) = 0;
    // STG_E_FILENOTFOUND when there is no stream of that name.
    virtual HRESULT OpenStream(const QString &name, IStream **stream) = 0;

protected:
    ~IStorage() = default;
};

}  // namespace com
