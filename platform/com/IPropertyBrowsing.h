// What a design-time property browser asks a control: which property pages it has, how to show
// and offer its enumerated properties, and under which category each property belongs.
#pragma once

#include "platform/com/IUnknown.h"
#include "platform/com/Types.h"

#include <QStringList>

#include <vector>

namespace com {

class Variant;

// The platform's standard categories; a control numbers its own from 1.
enum PropCat : std::int32_t {
    PROPCAT_Misc = -2,
    PROPCAT_Appearance = -5,
    PROPCAT_Behavior = -6,
};

class ISpecifyPropertyPages : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{714F199D-4D46-4A3D-ABDF-F50C1988910F}");

    // The class identifiers of the pages, in the order the frame shows them.
    virtual HRESULT GetPages(std::vector<Guid> *pages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};

class IPerPropertyBrowsing : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{9F264CDA-C140-4600-B615-CD0DD1DC47F6}");

    // S_FALSE when the browser should show the plain value.
    virtual HRESULT GetDisplayString(DispId id, QString *text) = 0;
    // The page that edits the property; E_NOTIMPL when there is none in particular.
    virtual HRESULT MapPropertyToPage(DispId id, Guid *page) = 0;
    // The choices a browser offers, each with the cookie that GetPredefinedValue turns into the
    // value; S_FALSE when the property has none.
    virtual HRESULT GetPredefinedStrings(DispId id, QStringList *strings, std::vector<std::uint32_t> *cookies) = 0;
    virtual HRESULT GetPredefinedValue(DispId id, std::uint32_t cookie, Variant *value) = 0;

protected:
    ~IPerPropertyBrowsing() = default;
};

class ICategorizeProperties : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{12C79004-859D-44B9-87B9-92934C0ACD21}");

    virtual HRESULT MapPropertyToCategory(DispId id, PropCat *category) = 0;
    // Names the control's own categories; the browser names the standard ones.
    virtual HRESULT GetCategoryName(PropCat category, std::int32_t locale, QString *name) = 0;

protected:
    ~ICategorizeProperties() = default;
};

}  // namespace com
