// What the stored filters ask of a list window: its filter menu, an item that opens the
// filters and one item per named filter of the job. A window with such a menu implements this
// beside its QObject; the window keeps owning the menu.
#pragma once

#include <QObject>
#include <QString>

namespace services {

class FilterMenu {
public:
    virtual ~FilterMenu() = default;

    virtual void setFilterMenuVisible(bool visible) = 0;
    // Shows item `index` (from 0) with the caption, creating it when the menu has fewer items.
    virtual void setFilterItem(int index, const QString &caption) = 0;
    virtual int filterItemCount() const = 0;
    virtual QString filterItemCaption(int index) const = 0;
    virtual void setFilterItemChecked(int index, bool checked) = 0;
    // A deleted filter's item stays in the menu, hidden.
    virtual void setFilterItemVisible(int index, bool visible) = 0;
};

// The window's filter menu, or nullptr for a window without one.
inline FilterMenu *filterMenuOf(QObject *window)
{
    return dynamic_cast<FilterMenu *>(window);
}

}  // namespace services
