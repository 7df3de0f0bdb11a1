// A menu control array: the numbered items of one menu that a window's commands are bound to.
// Items made at design time are added in order; further items are made on demand after the
// last one. A click on any item reports its index.
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QAction;
class QWidget;

namespace shell {

class MenuArray : public QObject {
    Q_OBJECT
public:
    // `container` (a menu or a menu bar) receives the items made on demand; without one the
    // array makes none.
    explicit MenuArray(QWidget *container = nullptr, QObject *parent = nullptr);

    // Adds a design-time item at the next index; the array does not take ownership.
    void append(QAction *item);
    // Makes a new item at `index`, which must be the next free one; nullptr otherwise.
    QAction *create(int index);

    int count() const { return static_cast<int>(m_items.size()); }
    // The item at `index`, or nullptr when the array has none there.
    QAction *item(int index) const;
    // The index of the item, or -1.
    int indexOf(const QAction *item) const;
    // True for an item that stands for a separator (a caption of "-").
    static bool isSeparator(const QAction &item);

signals:
    void triggered(int index);

private:
    void connectItem(QAction *item);

    QPointer<QWidget> m_container;
    std::vector<QPointer<QAction>> m_items;
};

}  // namespace shell
