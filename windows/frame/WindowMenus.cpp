/*
 * Turns the design table into actions in one pass, filing each under its array name and index and
 * adding it to its parent's sub-menu or the menu bar list. Later lookups go by name and index
 * through the same arrays, which the constructor itself uses to find parents.
 */
#include "windows/frame/WindowMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace windows {

WindowMenus::WindowMenus(QWidget &owner, std::span<const MenuItemDesign> design) : QObject(&owner), m_owner(owner)
{
    for (const MenuItemDesign &entry : design) {
        const QString name = QString::fromUtf16(entry.array);
        QMenu *container = nullptr;
        if (entry.parent) {
            // The parent is looked up among the items built so far; if it is not found, the entry
            // lands in the menu bar list instead.
            QAction *parent = item(QString::fromUtf16(entry.parent), entry.parentIndex);
            container = parent ? subMenuOf(*parent) : nullptr;
        }
        // A reference into the map, so the new array is stored under its name at once; the array's
        // container is that of its first entry.
        shell::MenuArray *&array = m_arrays[name];
        if (!array)
            array = new shell::MenuArray(container, this);
        // Keeps position equal to index: after item 0, an entry with index 3 first gets
        // placeholders at 1 and 2. This needs ascending indexes within an array, since append only
        // adds at the end.
        while (array->count() < entry.index)
            array->append(placeholder());
        const QString caption = QString::fromUtf16(entry.caption);
        const bool separator = caption == u"-";
        // A separator has no text: the style would draw it on the line.
        auto *action = new QAction(separator ? QString() : caption, container ? static_cast<QObject *>(container) : this);
        action->setObjectName(name + u'_' + QString::number(entry.index));
        action->setSeparator(separator);
        if (entry.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        action->setCheckable((entry.flags & MenuItemDesign::Checkable) != 0);
        action->setEnabled((entry.flags & MenuItemDesign::Disabled) == 0);
        action->setVisible((entry.flags & MenuItemDesign::Hidden) == 0);
        if (container)
            container->addAction(action);
        else
            m_menuBar << action;
        array->append(action);
    }
}

shell::MenuArray *WindowMenus::array(const QString &name) const
{
    const auto found = m_arrays.find(name);
    return found == m_arrays.end() ? nullptr : found->second;
}

QAction *WindowMenus::item(const QString &name, int index) const
{
    const shell::MenuArray *menu = array(name);
    return menu ? menu->item(index) : nullptr;
}

QMenu *WindowMenus::subMenu(const QString &name, int index) const
{
    const QAction *parent = item(name, index);
    return parent ? parent->menu() : nullptr;
}

// The sub-menu is made when the first child needs it, and further children of the same item share
// it.
QMenu *WindowMenus::subMenuOf(QAction &item)
{
    if (!item.menu()) {
        auto *menu = new QMenu(item.text(), &m_owner);
        item.setMenu(menu);
    }
    return item.menu();
}

// Goes only into the array, not into a menu or the menu bar list.
QAction *WindowMenus::placeholder()
{
    auto *action = new QAction(this);
    action->setSeparator(true);
    action->setVisible(false);
    return action;
}

}  // namespace windows
