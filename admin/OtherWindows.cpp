#include "admin/OtherWindows.h"

#include "shell/aJob.h"
#include "shell/aMDI.h"

#include "core/Busy.h"
#include "core/Messages.h"

#include <QCoreApplication>
#include <QWidget>

namespace admin {

bool closeOtherWindows(const QWidget &keep, QString &keptOpen)
{
    keptOpen.clear();
    shell::aMDI *main = shell::aMDI::instance();
    if (!main)
        return true;
    shell::aJob &panel = *main->jobPanel();
    QStringList keys;
    for (const shell::aMnu &entry : panel.entries()) {
        if (entry.xFrm && entry.xFrm.data() != &keep)
            keys << entry.sID;
    }
    if (keys.isEmpty())
        return true;
    bool declined = false;
    Sys::syMsgBox(QStringLiteral("最適化を実行すると他の画面を全て閉じます\r続けますか"), &declined, QString());
    if (declined)
        return false;
    for (const QString &key : keys) {
        const shell::aMnu *entry = panel.entry(key);
        if (!entry || !entry->xFrm)
            continue;
        const QString job = entry->sJob;
        // The panel asks a window holding unsaved edits before it closes it.
        panel.aStWinDt(key, QString());
        // Closing went through the panel, which leaves the busy state clear; the caller's work goes on.
        Sys::syEvent(1);
        if (entry->xFrm) {
            keptOpen = job;  // its user kept the edits
            return false;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

QString compactionStoppedLine(const QString &file, const QString &keptOpen)
{
    return file + QStringLiteral("の最適化を中止しました")
           + (keptOpen.isEmpty() ? QString() : QStringLiteral(" (") + keptOpen + QStringLiteral("の画面が閉じていません)"));
}

}  // namespace admin
