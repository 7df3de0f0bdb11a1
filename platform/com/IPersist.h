// Persistence of an object's state: into a stream, into a storage or into a property bag.
#pragma once

#include "platform/com/IPropertyBag.h"
#include "platform/com/IStorage.h"

namespace com {

// The interfaces below derive from this one, so a caller holding any of them can ask for the class
// identifier to keep beside the state, and later make an object of the same class to load it.
class IPersist : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{37C659E9-833A-46AF-ADC7-03561E32BBAB}");

    virtual HRESULT GetClassID(Guid *classId) = 0;

protected:
    // Protected and not virtual, so an object cannot be deleted through an interface pointer; its
    // holders let go with Release.
    ~IPersist() = default;
};

// The persistence of fonts and pictures.
class IPersistStream : public IPersist {
public:
    using Base = IPersist;
    static constexpr Guid iid = Guid::literal("{08D0C4BC-953F-40CE-81D0-F8554888B266}");

    // S_OK means changed and S_FALSE unchanged. Both are success codes, so a test with failed()
    // cannot tell them apart.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream *stream) = 0;
    virtual HRESULT Save(IStream *stream, bool clearDirty) = 0;

protected:
    ~IPersistStream() = default;
};

// Its base is IPersist, not IPersistStream, so an object that lists only this interface does not
// answer a query for IPersistStream, although Load and Save look alike.
class IPersistStreamInit : public IPersist {
public:
    using Base = IPersist;
    static constexpr Guid iid = Guid::literal("{6B1DEA2F-E72E-45F2-9809-42230C46B768}");

    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream *stream) = 0;
    virtual HRESULT Save(IStream *stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(std::uint64_t *size) = 0;
    // Sets up a new object that has no saved state; called in place of Load, not before it.
    virtual HRESULT InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

class IPersistStorage : public IPersist {
public:
    using Base = IPersist;
    static constexpr Guid iid = Guid::literal("{67DFCCBD-9FF6-4C92-889F-C799C5818961}");

    virtual HRESULT IsDirty() = 0;
    virtual HRESULT InitNew(IStorage *storage) = 0;
    virtual HRESULT Load(IStorage *storage) = 0;
    virtual HRESULT Save(IStorage *storage, bool sameAsLoad) = 0;
    // Ends the period after Save or HandsOffStorage in which the object must not write to its
    // storage; a storage passed here replaces the one it held.
    virtual HRESULT SaveCompleted(IStorage *storage) = 0;
    virtual HRESULT HandsOffStorage() = 0;

protected:
    ~IPersistStorage() = default;
};

class IPersistPropertyBag : public IPersist {
public:
    using Base = IPersist;
    static constexpr Guid iid = Guid::literal("{85F36369-7E93-44DE-AA08-47CDE5050C0D}");

    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag *bag, IErrorLog *log) = 0;
    virtual HRESULT Save(IPropertyBag *bag, bool clearDirty, bool saveAll) = 0;

protected:
    ~IPersistPropertyBag() = default;
};

}  // namespace com
