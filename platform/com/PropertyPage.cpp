/*
 * Keeps what a property page needs between calls: its site, its objects, its window and a dirty
 * flag. The frame sets the site and objects, then calls Activate, which creates the window hidden;
 * Show and Move work only while that window exists. Edits reach the frame through SetDirty.
 */
#include "platform/com/PropertyPage.h"

#include "platform/com/ComPtr.h"

#include <QRect>

namespace com {

PropertyPage::PropertyPage(IUnknown *outer, QString title) : Object(outer), m_title(std::move(title)) {}

PropertyPage::~PropertyPage()
{
    // The parent widget may have deleted the window already; the QPointer is then null and delete
    // does nothing.
    delete m_window.data();
}

HRESULT PropertyPage::SetPageSite(IPropertyPageSite *site)
{
    m_site = ComPtr<IPropertyPageSite>(site);
    return S_OK;
}

HRESULT PropertyPage::Activate(QWidget *parent, const QRect &rect)
{
    if (!parent)
        return E_INVALIDARG;
    // A second Activate keeps the existing window and ignores the new parent and rectangle.
    if (m_window)
        return S_OK;
    m_window = createWindow(parent);
    m_window->hide();
    m_window->setGeometry(rect);
    windowOpened();
    return S_OK;
}

HRESULT PropertyPage::Deactivate()
{
    delete m_window.data();
    return S_OK;
}

HRESULT PropertyPage::GetPageInfo(PropPageInfo *info)
{
    if (!info)
        return E_POINTER;
    info->title = m_title;
    info->size = m_window ? m_window->sizeHint() : QSize();
    return S_OK;
}

HRESULT PropertyPage::SetObjects(std::span<IUnknown *const> objects)
{
    // Collected aside first, so a null object leaves the earlier list in place.
    std::vector<ComPtr<IUnknown>> held;
    for (IUnknown *object : objects) {
        if (!object)
            return E_POINTER;
        held.emplace_back(object);
    }
    m_objects = std::move(held);
    return S_OK;
}

HRESULT PropertyPage::Show(bool visible)
{
    if (!m_window)
        return E_UNEXPECTED;
    m_window->setVisible(visible);
    return S_OK;
}

HRESULT PropertyPage::Move(const QRect &rect)
{
    if (!m_window)
        return E_UNEXPECTED;
    m_window->setGeometry(rect);
    return S_OK;
}

HRESULT PropertyPage::IsPageDirty()
{
    return m_dirty ? S_OK : S_FALSE;
}

HRESULT PropertyPage::EditProperty(DispId)
{
    return E_NOTIMPL;
}

void PropertyPage::SetDirty(bool dirty)
{
    if (dirty == m_dirty)
        return;
    // Set before the call, because the site may ask IsPageDirty at once, as the frame's site does.
    m_dirty = dirty;
    if (m_site)
        m_site->OnStatusChange(dirty ? PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE : 0);
}

}  // namespace com
