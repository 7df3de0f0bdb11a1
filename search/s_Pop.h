// s_Pop: the holder of the popup menus several windows share. It is never shown; a host pops
// one of its groups up at the pointer and reads iAns, the index of the item clicked in the
// group last shown (-1 when nothing was chosen). It does nothing with the choice itself.
#pragma once

#include "services/PopupMenus.h"

#include <QWidget>

#include <map>

class QAction;
class QMenu;

namespace search {

class s_Pop : public QWidget, public services::PopupMenus {
    Q_OBJECT
public:
    // The program-wide instance, made on first use.
    static s_Pop &instance();
    // The popup menus installed for the program (a test's), else the program-wide instance.
    static services::PopupMenus &menus();

    std::int16_t iAns() const override { return m_iAns; }
    void setAns(std::int16_t index) override { m_iAns = index; }
    void prRange(std::int16_t iEdt) override;
    void popUp(int group) override;

    // The group's menu (null for an index that names none) and the action of an item.
    QMenu *menu(int group) const;
    QAction *item(int group, int index) const;

private:
    s_Pop();
    void addGroup(int group, const QString &title, const QStringList &items);

    std::int16_t m_iAns = -1;
    std::map<int, QMenu *> m_menus;
};

}  // namespace search
