/*
 * Links a window's tables and menu items to the shell's key bar, menus and job panel. Tables are
 * applied in their own order, so of two menu states for one item the later is applied last. Tools
 * items go the other way, from an index in WindowMenus back to text.
 */
#include "windows/frame/WindowFrame.h"

#include "windows/frame/WindowMenus.h"

#include "shell/HostWindow.h"
#include "shell/MenuArray.h"
#include "shell/ScreenMenus.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"
#include "shell/sbWin.h"
#include "shell/uFky.h"

#include "data/zClt.h"

#include "core/Messages.h"

#include <QAction>
#include <QWidget>

namespace windows {

void bindKeys(shell::uFky &bar, std::span<const KeyBinding> keys)
{
    for (const KeyBinding &key : keys)
        bar.cKey(QString::fromUtf16(key.key), key.group, key.index, QString::fromUtf16(key.caption));
}

void applyMenuStates(shell::uFky &bar, std::span<const MenuStateCall> calls)
{
    for (const MenuStateCall &call : calls)
        bar.SetEnb(call.group, QStringView(call.items), call.enabled);
}

void fillLocalTools(QString &list, QAction *toolsMenu)
{
    Sys::syLcMnu(list);
    if (toolsMenu)
        toolsMenu->setVisible(!list.isEmpty());
}

std::optional<QString> localToolCaption(const WindowMenus &menus, int index)
{
    const QAction *item = menus.item(QStringLiteral("mnLocal"), index);
    if (!item || shell::MenuArray::isSeparator(*item))
        return std::nullopt;
    // The cut drops an accelerator ("条件検索(&J)"); a file name's brackets stay, or two templates
    // whose names differ only inside them ("宛名(A4-12面).doc") would open the same file.
    const QString entry = item->data().toString();
    // An item with no stored entry also falls back to its visible text.
    if (entry.isEmpty() || entry.contains(QStringLiteral("(&")))
        return zClt::instance().TsGtCpt(item->text());
    return entry;
}

bool confirmDropEdits(const QString &question)
{
    // Starts as agreement: only a message box that sets the flag turns the answer to false.
    bool refused = false;
    Sys::syMsgBox(question, &refused);
    return !refused;
}

void showWindowList()
{
    if (shell::aMDI *main = shell::aMDI::instance())
        shell::sbWin::Act(*main->jobPanel());
}

void closeJobWindow(QWidget &window)
{
    // With a main window the job panel does the closing and `window` is not used; without one,
    // mayLeave is asked first, but a widget for which hostWindow gives null closes unasked.
    if (shell::aMDI *main = shell::aMDI::instance())
        main->jobPanel()->aClose();
    else if (shell::HostWindow *host = shell::hostWindow(&window); !host || shell::mayLeave(*host))
        window.close();
}

}  // namespace windows
