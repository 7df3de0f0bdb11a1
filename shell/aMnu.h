// One job of the job menu: its key, job name, place, window caption, state, menu item and,
// while it is open, its window.
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>

class QAction;
class QWidget;

namespace shell {

struct aMnu {
    enum State : std::int16_t { Closed = 0, Hidden = 1, Current = 2 };

    QString sID;              // "GGNN": group and item number, two digits each
    QString sJob;             // job name: the menu item's and the panel item's caption
    std::int16_t iGym = 0;    // group, 1 to 9
    std::int16_t iGmn = 0;    // item number in the group, from 0; separators take numbers too
    QString sCap;             // window caption (without commas)
    std::int16_t iFlg = Closed;
    QPointer<QAction> xMenu;  // its item in the group's menu
    QPointer<QWidget> xFrm;   // its window while open
};

}  // namespace shell
