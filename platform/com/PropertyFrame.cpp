/*
 * Runs a modal dialog that hosts property pages, one per tab. showPropertyFrame creates the pages,
 * and the constructor gives each one a site and the objects before activating it. A page then
 * reports changes through its site, which makes the frame ask the pages whether they are dirty and
 * set the Apply button to match. m_pages, m_containers and the tabs share one index.
 */
#include "platform/com/PropertyFrame.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/IPropertyBrowsing.h"
#include "platform/com/StockColorPage.h"
#include "platform/com/StockPicturePage.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace com {

using namespace Qt::StringLiterals;

// Each page tells the frame through its own site; the frame may be gone by then.
class PropertyFrame::Site final : public Object<IPropertyPageSite> {
public:
    explicit Site(PropertyFrame *frame) : m_frame(frame) {}

    // The status flags are not used: the frame asks the pages for their state instead.
    HRESULT OnStatusChange(std::uint32_t) override
    {
        if (m_frame)
            m_frame->updateApplyButton();
        return S_OK;
    }

private:
    QPointer<PropertyFrame> m_frame;
};

PropertyFrame::PropertyFrame(QWidget *owner, const QString &caption, std::span<IUnknown *const> objects, std::vector<FramePage> pages)
    : QDialog(owner), m_firstObject(objects.empty() ? nullptr : objects.front()), m_pages(std::move(pages)),
      m_tabs(new QTabWidget(this))
{
    setWindowTitle(caption + u" のプロパティ"_s);
    // The buttons are made before the pages, because a page may report a change while it is being
    // activated, and updateApplyButton then needs m_apply.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole)->setObjectName(u"ok"_s);
    buttons->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole)->setObjectName(u"cancel"_s);
    m_apply = buttons->addButton(u"適用(&A)"_s, QDialogButtonBox::ApplyRole);
    m_apply->setObjectName(u"apply"_s);
    m_apply->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    for (const FramePage &framePage : m_pages) {
        auto *container = new QWidget;
        IPropertyPage &page = *framePage.page;
        // The order matters: a page can fill its window from its objects on activation, and
        // PropertyPage knows its size only once that window exists.
        page.SetPageSite(make<Site>(this).get());
        page.SetObjects(objects);
        page.Activate(container, {});
        PropPageInfo info;
        page.GetPageInfo(&info);
        container->setMinimumSize(info.size);
        page.Move(QRect(QPoint(), info.size));
        container->installEventFilter(this);
        m_containers.push_back(container);
        m_tabs->addTab(container, info.title);
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, &PropertyFrame::showPage);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        applyPages();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &PropertyFrame::applyPages);
    // Adding the first tab made it current before the signal was connected, so its page has to be
    // shown by hand.
    if (!m_pages.empty())
        showPage(0);
}

PropertyFrame::~PropertyFrame()
{
    // A page may be referenced elsewhere and outlive the frame, so it gives up its window, objects
    // and site here, while the containers still exist.
    for (const FramePage &framePage : m_pages) {
        framePage.page->Deactivate();
        framePage.page->SetObjects({});
        framePage.page->SetPageSite(nullptr);
    }
}

HRESULT PropertyFrame::createPage(const Guid &classId, ComPtr<IPropertyPage> &page)
{
    if (classId == CLSID_StockColorPage)
        page = ComPtr<IPropertyPage>(make<StockColorPage>().get());
    else if (classId == CLSID_StockPicturePage)
        page = ComPtr<IPropertyPage>(make<StockPicturePage>().get());
    else
        return ClassRegistry::createInstance(classId, nullptr, IPropertyPage::iid, reinterpret_cast<void **>(page.put()));
    return S_OK;
}

void PropertyFrame::editProperty(DispId id)
{
    Guid pageId;
    // Index 0 is the fallback when the object names no page, or one that is not in the frame. With
    // pages A, B and C and the answer C, index becomes 2.
    std::size_t index = 0;
    const ComPtr<IPerPropertyBrowsing> browsing = queryInterface<IPerPropertyBrowsing>(m_firstObject.get());
    if (browsing && succeeded(browsing->MapPropertyToPage(id, &pageId)))
        for (std::size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i].classId == pageId)
                index = i;
    if (index >= m_pages.size())
        return;
    // A changed index emits currentChanged, which runs showPage, so the page is visible before
    // EditProperty. If the tab is already current, nothing is emitted and its page is already
    // shown.
    m_tabs->setCurrentIndex(static_cast<int>(index));
    if (ComPtr<IPropertyPage2> page = queryInterface<IPropertyPage2>(m_pages[index].page.get()))
        page->EditProperty(id);
}

void PropertyFrame::showPage(int index)
{
    // m_shown is -1 until the constructor shows the first page, when there is nothing to hide yet.
    if (m_shown >= 0)
        m_pages[static_cast<std::size_t>(m_shown)].page->Show(false);
    m_pages[static_cast<std::size_t>(index)].page->Show(true);
    m_shown = index;
}

void PropertyFrame::applyPages()
{
    for (const FramePage &framePage : m_pages)
        if (framePage.page->IsPageDirty() == S_OK)
            framePage.page->Apply();
    // A page that cleans itself with clearDirty does not tell its site, so the button is refreshed
    // here.
    updateApplyButton();
}

void PropertyFrame::updateApplyButton()
{
    bool dirty = false;
    for (const FramePage &framePage : m_pages)
        dirty = dirty || framePage.page->IsPageDirty() == S_OK;
    m_apply->setEnabled(dirty);
}

// A page fills its tab.
bool PropertyFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // The position in m_containers finds the page. The event still goes on to the base class,
        // so the container handles its own resize.
        for (std::size_t i = 0; i < m_containers.size(); ++i)
            if (m_containers[i] == watched)
                m_pages[i].page->Move(m_containers[i]->rect());
    }
    return QDialog::eventFilter(watched, event);
}

HRESULT showPropertyFrame(QWidget *owner, const QString &caption, std::span<IUnknown *const> objects,
                          std::span<const Guid> pageClassIds, std::optional<DispId> initialProperty)
{
    std::vector<FramePage> pages;
    for (const Guid &classId : pageClassIds) {
        ComPtr<IPropertyPage> page;
        if (succeeded(PropertyFrame::createPage(classId, page)))
            pages.push_back({classId, std::move(page)});
    }
    if (pages.empty())
        return E_FAIL;
    PropertyFrame frame(owner, caption, objects, std::move(pages));
    if (initialProperty)
        frame.editProperty(*initialProperty);
    frame.exec();
    return S_OK;
}

}  // namespace com
