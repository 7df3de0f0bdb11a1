#include "shell/ScreenMenus.h"

#include "core/Sys.h"
#include "data/zClt.h"
#include "shell/HostWindow.h"
#include "shell/MenuArray.h"

#include <QAction>

namespace Sys {
namespace {

shell::MenuArray *currentMenu(const QString &name)
{
    const shell::HostWindow *host = shell::hostWindow(Sys::oActFrm.data());
    return host ? host->menuArray(name) : nullptr;
}

// Item `index`, made when it is the array's next one.
QAction *itemAt(shell::MenuArray &menu, int index)
{
    return index < menu.count() ? menu.item(index) : menu.create(index);
}

}  // namespace

void syLcMnu(QString &list)
{
    shell::MenuArray *menu = currentMenu(QStringLiteral("mnLocal"));
    if (list.isEmpty()) {
        if (QAction *first = menu ? menu->item(0) : nullptr)
            first->setEnabled(false);
        return;
    }
    zClt::instance().T_DelRwd(list, QStringLiteral("|"));
    if (!menu)
        return;
    const QStringList captions = list.split(u'|');
    for (int i = 0; i < captions.size(); ++i) {
        if (QAction *item = itemAt(*menu, i)) {
            // "-" is drawn as the menu's line; a separator keeps no text, which the style would draw.
            const bool line = captions[i] == u"-";
            item->setSeparator(line);
            item->setText(line ? QString() : captions[i]);
            // The entry as listed, for the controller: the text shown may be cut or escaped.
            item->setData(line ? QString() : captions[i]);
        }
    }
}

void sySrtMnu(const QString &fields, QString &map)
{
    if (fields.isEmpty())
        return;
    map.clear();
    shell::MenuArray *menu = currentMenu(QStringLiteral("mnSort"));
    zClt &clt = zClt::instance();
    const QStringList list = fields.split(u',');
    for (int i = 0; i < list.size(); ++i) {
        map += QString::number(i) + u'<' + list[i] + u'>';
        QAction *item = menu ? itemAt(*menu, i) : nullptr;
        if (!item)
            continue;
        // The label belongs to the column; a "table." qualifier is not part of its name.
        QString field = list[i].mid(list[i].indexOf(u'.') + 1);
        QString label;
        clt.K_FdLFI(field, label);
        item->setCheckable(true);
        item->setText(label);
    }
    if (QAction *first = menu ? menu->item(0) : nullptr)
        first->setChecked(true);
}

void sySrtFd(const QString &map, QString &field)
{
    if (map.isEmpty())
        return;
    field.clear();
    const shell::MenuArray *menu = currentMenu(QStringLiteral("mnSort"));
    for (int i = 0; menu && i < menu->count(); ++i) {
        const QAction *item = menu->item(i);
        if (item && item->isChecked()) {
            field = u'@' + zClt::instance().TsBtwn(map, QString::number(i) + u'<', QStringLiteral(">"));
            return;
        }
    }
}

}  // namespace Sys
