// The property frame: a dialog with one tab per property page over the objects it was given,
// with OK, Cancel and Apply. Every page is activated when the frame opens. Apply, and OK before
// closing, apply the pages that hold edits; Cancel closes without applying, though what a page
// wrote to its objects on its own stays written.
#pragma once

#include "platform/com/IPropertyPage.h"
#include "platform/com/ComPtr.h"

#include <QDialog>

#include <optional>
#include <span>
#include <vector>

class QPushButton;
class QTabWidget;

namespace com {

// A page of the frame and the class it was made from.
struct FramePage {
    Guid classId;
    ComPtr<IPropertyPage> page;
};

class PropertyFrame final : public QDialog {
    Q_OBJECT

public:
    // `caption` names the objects, as the title "<caption> のプロパティ" shows.
    PropertyFrame(QWidget *owner, const QString &caption, std::span<IUnknown *const> objects, std::vector<FramePage> pages);
    ~PropertyFrame() override;

    // A stock page, or a page class made through the registry.
    static HRESULT createPage(const Guid &classId, ComPtr<IPropertyPage> &page);

    // Shows the page that the first object names for the property, or the first page, and has
    // it bring the property into view.
    void editProperty(DispId id);

    QTabWidget *tabs() const { return m_tabs; }

private:
    class Site;

    void showPage(int index);
    void applyPages();
    void updateApplyButton();
    bool eventFilter(QObject *watched, QEvent *event) override;

    ComPtr<IUnknown> m_firstObject;
    std::vector<FramePage> m_pages;
    std::vector<QWidget *> m_containers;
    QTabWidget *m_tabs;
    QPushButton *m_apply;
    int m_shown = -1;
};

// `OleCreatePropertyFrame`: the frame, modal over the owner, with the pages of those classes
// (a class that cannot be made is left out). S_OK once it closed, whichever button closed it.
HRESULT showPropertyFrame(QWidget *owner, const QString &caption, std::span<IUnknown *const> objects,
                          std::span<const Guid> pageClassIds, std::optional<DispId> initialProperty = std::nullopt);

}  // namespace com
