// The properties an object offers for reading and writing, with the kind of value each takes:
// what late binding alone does not tell. The stock property pages offer every colour or picture
// property an object lists here.
#pragma once

#include "platform/com/IUnknown.h"
#include "platform/com/Types.h"

#include <QString>

#include <vector>

namespace com {

enum class PropertyKind { Other, Color, Picture };

struct PropertyDescription {
    QString name;
    DispId id = 0;
    PropertyKind kind = PropertyKind::Other;
};

class IPropertyTypes : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{1B74A66C-EE05-48A0-8494-8CBC7147BC42}");

    // In the order the object declares them.
    virtual HRESULT GetProperties(std::vector<PropertyDescription> *properties) = 0;

protected:
    ~IPropertyTypes() = default;
};

}  // namespace com
