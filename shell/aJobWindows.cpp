// What the open-window list asks of the job panel: the list of open windows, and closing some
// of them and switching to one in a single step.
#include "shell/aJob.h"

#include "core/Sys.h"
#include "shell/HostWindow.h"

#include <QAction>
#include <QScopeGuard>
#include <QToolButton>

namespace shell {

void aJob::aGtWnDt(std::int32_t &nRc, QString &sClp, std::int32_t &nTmp) const
{
    nRc = 0;
    for (const shell::aMnu &e : cMnu) {
        if (e.iFlg != shell::aMnu::Hidden && e.iFlg != shell::aMnu::Current)
            continue;
        sClp += e.sJob + u'\t' + e.sID + u'\r';
        if (e.iFlg == shell::aMnu::Current)
            nTmp = nRc + 1;
        ++nRc;
    }
}

bool aJob::mayCloseWindow(const QString &sID)
{
    const shell::aMnu *e = entry(sID);
    HostWindow *host = e ? hostWindow(e->xFrm.data()) : nullptr;
    if (!host)
        return true;
    // A hidden window's question would otherwise carry the current window's name.
    const auto restore = qScopeGuard([current = Sys::sActJob] { Sys::sActJob = current; });
    Sys::sActJob = e->sJob;
    return mayLeave(*host);
}

void aJob::aStWinDt(const QString &sDel, const QString &sTmpID)
{
    QStringList keys;
    for (const QString &key : sDel.split(u',', Qt::SkipEmptyParts)) {
        if (mayCloseWindow(key))
            keys << key;
    }
    bool currentClosed = false;
    Sys::bBusy = true;
    for (const QString &key : keys) {
        shell::aMnu *e = find(key);
        if (!e) {
            m_reporter.report(QStringLiteral("aStWinDt"), QStringLiteral("no entry ") + key);
            continue;
        }
        currentClosed = currentClosed || (key == sActID && !Sys::sActJob.isEmpty());
        e->iFlg = shell::aMnu::Closed;
        if (QPointer<QWidget> window = e->xFrm) {
            window->close();
            window->deleteLater();
        }
        e->xFrm = nullptr;
        if (e->xMenu)
            setOpenMark(*e->xMenu, false);
    }
    Sys::bBusy = false;

    if (!sTmpID.isEmpty()) {
        shell::aMnu *target = find(sTmpID);
        if (!target) {
            m_reporter.report(QStringLiteral("aStWinDt"), QStringLiteral("no entry ") + sTmpID);
            ReDrw(true);
            return;
        }
        target->iFlg = shell::aMnu::Current;
        if (Sys::bJbPnl)
            ReDrw(true, sTmpID.left(2).toInt());
        if (sTmpID != sActID || Sys::sActJob.isEmpty())
            fn画面指定(sTmpID);
        Sys::bBusy = true;
        for (QToolButton *item : ssRbn) {
            const bool pressed = item->property("Tag").toString() == sTmpID;
            item->setChecked(pressed);
            if (pressed)
                setPicture(*item, true);
        }
        Sys::bBusy = false;
        return;
    }
    // Without a target the current window stays current, unless the list closed it.
    if (currentClosed)
        fn画面指定(QString());
    ReDrw(true);
}

}  // namespace shell
