// A business window's menus built from a design table: the menu control arrays with their
// designer indexes (gaps kept, so that an index means the same item everywhere: fnMenu, the
// function keys, the views that enable items by number), shortcuts, hidden, disabled and check
// items, and the sub-menus items open. An index the design leaves out holds a placeholder that
// counts as a separator: no key binds to it and no menu shows it.
#pragma once

#include "shell/MenuArray.h"

#include <QList>
#include <QObject>

#include <map>
#include <span>

class QAction;
class QMenu;
class QWidget;

namespace windows {

struct MenuItemDesign {
    enum Flag : unsigned { Hidden = 1, Disabled = 2, Checkable = 4 };

    const char16_t *array;    // the control array, "mnFile"
    int index;
    const char16_t *caption;  // "-" a separator
    const char16_t *parent;   // the array of the item whose sub-menu holds it; nullptr: the menu bar
    int parentIndex = 0;
    const char *shortcut = nullptr;  // "F4", "Ctrl+F9"
    unsigned flags = 0;
};

class WindowMenus : public QObject {
    Q_OBJECT
public:
    // The items in menu order: an item's parent comes before it.
    WindowMenus(QWidget &owner, std::span<const MenuItemDesign> design);

    // The array of that name, null when the design has none.
    shell::MenuArray *array(const QString &name) const;
    // The item, null where the array has none (a placeholder is returned as it is).
    QAction *item(const QString &name, int index) const;
    // The sub-menu an item opens, null when it opens none.
    QMenu *subMenu(const QString &name, int index) const;
    // The items that sit in the menu bar, in order.
    const QList<QAction *> &menuBarActions() const { return m_menuBar; }

private:
    QMenu *subMenuOf(QAction &item);
    QAction *placeholder();

    QWidget &m_owner;
    std::map<QString, shell::MenuArray *> m_arrays;
    QList<QAction *> m_menuBar;
};

}  // namespace windows
