/*
 * Maps clicks on actions to their positions in a list of weak pointers. Both append and create
 * connect the action through connectItem, and the index is looked up at the time of the click. A
 * destroyed action leaves a null entry that still counts, so later items keep their indexes.
 */
#include "shell/MenuArray.h"

#include <QAction>
#include <QWidget>

namespace shell {

MenuArray::MenuArray(QWidget *container, QObject *parent) : QObject(parent), m_container(container) {}

void MenuArray::append(QAction *item)
{
    m_items.emplace_back(item);
    connectItem(item);
}

QAction *MenuArray::create(int index)
{
    if (!m_container || index != count())
        return nullptr;
    auto *item = new QAction(m_container);
    // A new item follows the array's last one, wherever that stands in the menu.
    QAction *before = nullptr;
    // With A, B and C in the menu and B last in the array, the new item goes before C; if the last
    // item is gone or ends the menu, before stays null and the item is added at the end.
    if (QAction *last = m_items.empty() ? nullptr : m_items.back().data()) {
        const QList<QAction *> actions = m_container->actions();
        const qsizetype at = actions.indexOf(last);
        if (at >= 0 && at + 1 < actions.size())
            before = actions.at(at + 1);
    }
    m_container->insertAction(before, item);
    append(item);
    return item;
}

QAction *MenuArray::item(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].data();
}

int MenuArray::indexOf(const QAction *item) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items[static_cast<std::size_t>(i)].data() == item)
            return i;
    }
    return -1;
}

bool MenuArray::isSeparator(const QAction &item)
{
    return item.isSeparator() || item.text() == QStringLiteral("-");
}

void MenuArray::connectItem(QAction *item)
{
    if (!item)
        return;
    connect(item, &QAction::triggered, this, [this, item] {
        const int index = indexOf(item);
        if (index >= 0)
            emit triggered(index);
    });
}

}  // namespace shell
