// What a control and its container say to each other: the container's site (its ambient
// properties answer through the site's IDispatch; its extended control holds properties such as
// "Align" that the container adds), the sinks a container gives a control to hear that the
// control's picture or data changed, and the control's window inside the container's widget.
#pragma once

#include "platform/com/IDispatch.h"

class QPainter;
class QRect;
class QWidget;

namespace com {

// DISPID_UNKNOWN as an ambient property: more than one changed.
constexpr DispId DISPID_AMBIENT_ALL = -1;
constexpr DispId DISPID_AMBIENT_FONT = -703;
constexpr DispId DISPID_AMBIENT_USERMODE = -709;

class IOleObject : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{7443ECB8-FD90-4386-97D9-87F5FDCEE528}");

    virtual HRESULT SetClientSite(IUnknown *site) = 0;
    virtual HRESULT GetClientSite(IUnknown **site) = 0;

protected:
    ~IOleObject() = default;
};

// Offered by a container's site.
class IOleControlSite : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{FC2AB23E-8A41-41B6-A156-0A621AAAC764}");

    virtual HRESULT GetExtendedControl(IDispatch **control) = 0;

protected:
    ~IOleControlSite() = default;
};

class IAdviseSink : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{1A7DBB8B-343C-4762-9505-A1525F0BBD63}");

    virtual void OnViewChange() = 0;
    virtual void OnDataChange() = 0;

protected:
    ~IAdviseSink() = default;
};

class IViewObject : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{968C35A7-A693-4BA3-8FE1-F42F89352BA4}");

    // One sink at a time; null removes it.
    virtual HRESULT SetAdvise(IAdviseSink *sink) = 0;
    virtual HRESULT GetAdvise(IAdviseSink **sink) = 0;
    // Draws the control into a painter of the container, inside the bounds.
    virtual HRESULT Draw(QPainter *painter, const QRect &bounds) = 0;

protected:
    ~IViewObject() = default;
};

class IDataObject : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{A626CEAE-8F94-48FE-AAAA-747428928C07}");

    virtual HRESULT DAdvise(IAdviseSink *sink, std::uint32_t *cookie) = 0;
    virtual HRESULT DUnadvise(std::uint32_t cookie) = 0;

protected:
    ~IDataObject() = default;
};

// A control that shows itself in a window of its own inside the container's widget.
class IOleInPlaceObject : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{286C644A-09ED-4AB1-B561-32224E2909F3}");

    // Makes the control's window as a child of the parent at the position (parent coordinates);
    // a control that has its window already keeps it.
    virtual HRESULT InPlaceActivate(QWidget *parent, const QRect &position) = 0;
    // Destroys the control's window.
    virtual HRESULT InPlaceDeactivate() = 0;
    virtual HRESULT GetWindow(QWidget **window) = 0;
    // The container places the control.
    virtual HRESULT SetObjectRects(const QRect &position) = 0;

protected:
    ~IOleInPlaceObject() = default;
};

// What a container tells its controls.
class IOleControl : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{B36269D3-4CA7-4BFD-BEFC-8F666CE8D802}");

    // An ambient property changed; DISPID_AMBIENT_ALL when several did.
    virtual HRESULT OnAmbientPropertyChange(DispId id) = 0;

protected:
    ~IOleControl() = default;
};

}  // namespace com
