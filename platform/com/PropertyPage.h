// The standard side of a property page: the frame's site, the objects handed over (one reference
// each), the page's window inside the frame and its dirty state. A page supplies its window and
// what Apply does.
#pragma once

#include "platform/com/IPropertyPage.h"
#include "platform/com/Object.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace com {

class PropertyPage : public Object<IPropertyPage2> {
public:
    HRESULT SetPageSite(IPropertyPageSite *site) override;
    HRESULT Activate(QWidget *parent, const QRect &rect) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PropPageInfo *info) override;
    HRESULT SetObjects(std::span<IUnknown *const> objects) override;
    HRESULT Show(bool visible) override;
    HRESULT Move(const QRect &rect) override;
    HRESULT IsPageDirty() override;
    HRESULT EditProperty(DispId id) override;

protected:
    PropertyPage(IUnknown *outer, QString title);
    ~PropertyPage() override;

    // The page's window, made as a child of the frame's widget.
    virtual QWidget *createWindow(QWidget *parent) = 0;
    // The new window is the page's now: the page fills it from its objects.
    virtual void windowOpened() {}

    const std::vector<ComPtr<IUnknown>> &objects() const { return m_objects; }
    IUnknown *firstObject() const { return m_objects.empty() ? nullptr : m_objects.front().get(); }
    QWidget *window() const { return m_window; }

    // `SetDirty`: a change of state is told to the site, dirty as needing validation too.
    void SetDirty(bool dirty);
    // Clean again without telling the site, which asks after it has applied the page.
    void clearDirty() { m_dirty = false; }

private:
    QString m_title;
    ComPtr<IPropertyPageSite> m_site;
    std::vector<ComPtr<IUnknown>> m_objects;
    QPointer<QWidget> m_window;
    bool m_dirty = false;
};

}  // namespace com
