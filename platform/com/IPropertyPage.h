// Property pages in a property frame. A page edits properties of the objects the frame hands it,
// in a window of its own inside the frame, and tells the frame through its site whenever it
// starts or stops holding edits that are not applied yet.
#pragma once

#include "platform/com/IUnknown.h"
#include "platform/com/Types.h"

#include <QSize>
#include <QString>

#include <span>

class QRect;
class QWidget;

namespace com {

enum PropPageStatus : std::uint32_t {
    PROPPAGESTATUS_DIRTY = 0x1,
    PROPPAGESTATUS_VALIDATE = 0x2,
};

// The platform's stock pages, which any object with colour or picture properties can use.
inline constexpr Guid CLSID_StockColorPage = Guid::literal("{7EBDAAE1-8120-11CF-899F-00AA00688B10}");
inline constexpr Guid CLSID_StockPicturePage = Guid::literal("{7EBDAAE2-8120-11CF-899F-00AA00688B10}");

struct PropPageInfo {
    QString title;
    QSize size;  // in pixels; known once the page is active
};

// Offered by the frame to each of its pages.
class IPropertyPageSite : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{50AF89ED-A8DC-4084-898A-EFA09FFD1A8F}");

    virtual HRESULT OnStatusChange(std::uint32_t flags) = 0;

protected:
    ~IPropertyPageSite() = default;
};

class IPropertyPage : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{DE1EB190-C67C-4B80-9BAA-2E130FF1E719}");

    // Null lets go of the site.
    virtual HRESULT SetPageSite(IPropertyPageSite *site) = 0;
    // Makes the page's window, hidden, as a child of the parent at the rectangle.
    virtual HRESULT Activate(QWidget *parent, const QRect &rect) = 0;
    // Destroys the page's window.
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PropPageInfo *info) = 0;
    // The objects to edit, each held with a reference; an empty list lets go of them.
    virtual HRESULT SetObjects(std::span<IUnknown *const> objects) = 0;
    virtual HRESULT Show(bool visible) = 0;
    virtual HRESULT Move(const QRect &rect) = 0;
    // S_OK when the page holds edits not applied yet, S_FALSE otherwise.
    virtual HRESULT IsPageDirty() = 0;
    virtual HRESULT Apply() = 0;

protected:
    ~IPropertyPage() = default;
};

class IPropertyPage2 : public IPropertyPage {
public:
    using Base = IPropertyPage;
    static constexpr Guid iid = Guid::literal("{0906930B-7ACC-4CA9-AC32-CA3F876D005E}");

    // Brings the property's value into view, as a property browser asks when it opens the frame
    // at that property.
    virtual HRESULT EditProperty(DispId id) = 0;

protected:
    ~IPropertyPage2() = default;
};

}  // namespace com
