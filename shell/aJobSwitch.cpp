// Window switching: one job's window at a time is current, shown right of the panel; the
// others stay open but hidden, or are closed in single-job mode.
#include "shell/aJob.h"

#include "data/AppHooks.h"

#include "core/Busy.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "shell/Application.h"
#include "shell/HostWindow.h"
#include "shell/Layout.h"
#include "shell/aMDI.h"
#include "shell/aStr.h"

#include <QAction>
#include <QToolButton>

namespace shell {

// Makes the window of the entry `key` current, or the start window for an empty key. False
// when the job has no window to show or the window to close keeps itself open; nothing has
// changed then.
bool aJob::fn画面指定(const QString &key)
{
    sPrvID.clear();
    if (!Sys::sActJob.isEmpty() && key == sActID && !key.isEmpty())
        return true;
    aMDI *main = aMDI::instance();
    shell::aMnu *next = key.isEmpty() ? nullptr : find(key);
    if (!main || (!key.isEmpty() && !next)) {
        m_reporter.report(QStringLiteral("fn画面指定"), QStringLiteral("no entry ") + key);
        return false;
    }

    // The current window, when it is to close, may keep itself open: nothing has changed then.
    if (!Sys::sActJob.isEmpty() && (key.isEmpty() || bSnglJb) && !mayCloseWindow(sActID))
        return false;

    // The window is asked for before anything changes, so that a job without one changes nothing.
    QPointer<QWidget> window = next ? next->xFrm : QPointer<QWidget>(main->startWindow());
    if (!window) {
        window = application().usJobFrm(next->sJob);
        if (!window) {
            Sys::syMsgBox(QStringLiteral("情報:") + next->sJob + QStringLiteral(" の画面はまだ用意されていません"));
            return false;
        }
        adopt(*window);
    }

    QPointer<QWidget> previous;
    bool closePrevious = false;
    if (shell::aMnu *prev = Sys::sActJob.isEmpty() ? nullptr : find(sActID)) {
        previous = prev->xFrm;
        // A window that the open-window list closed just before counts as closed.
        closePrevious = key.isEmpty() || bSnglJb || !previous;
        if (closePrevious) {
            prev->iFlg = shell::aMnu::Closed;
            if (prev->xMenu)
                setOpenMark(*prev->xMenu, false);
            prev->xFrm = nullptr;
        } else {
            prev->iFlg = shell::aMnu::Hidden;
        }
        sPrvID = prev->sID + (closePrevious ? QStringLiteral(":0") : QStringLiteral(":1"));
    }

    const Sys::BusyScope busy;
    sActID = key;
    bool placeAgain = true;
    if (!next) {
        main->setWindowTitle(Sys::sAppTtl);
        Sys::oActFrm = window.data();
        Sys::sActJob.clear();
    } else {
        placeAgain = next->iFlg == shell::aMnu::Hidden;
        next->iFlg = shell::aMnu::Current;
        if (next->xMenu)
            setOpenMark(*next->xMenu, true);
        next->xFrm = window;
        Sys::oActFrm = window.data();
        Usr::HookArguments arguments{next->sJob};
        Usr::usHook(QStringLiteral("D_Sync"), arguments);
        main->setWindowTitle(next->sCap);
        Sys::sActJob = next->sJob;
    }
    main->showMenusOf(window);
    if (window) {
        window->show();  // a window shown for the first time places itself while it loads
        if (placeAgain)
            Sys::syFmMove(*window);
    }
    if (previous && closePrevious) {
        previous->close();
        previous->deleteLater();
    } else if (previous) {
        previous->hide();
    }
    return true;
}

// A job's window lives in the main window's client area, and its "業務(&S)" menu pops up the
// job menu.
void aJob::adopt(QWidget &window)
{
    window.hide();
    window.setParent(parentWidget());
    if (const HostWindow *host = hostWindow(&window); host && host->jbMain())
        connect(host->jbMain(), &QAction::triggered, this, &aJob::aPop);
}

void aJob::aSnglJb(bool bSng)
{
    bSnglJb = bSng;
}

void aJob::unloadWindows()
{
    for (shell::aMnu &e : cMnu) {
        if (QPointer<QWidget> window = e.xFrm) {
            window->close();
            window->deleteLater();
        }
        e.xFrm = nullptr;
        e.iFlg = shell::aMnu::Closed;
        if (e.xMenu)
            setOpenMark(*e.xMenu, false);
    }
}

void aJob::aClose()
{
    const bool closed = fn画面指定(QString());
    Sys::bBusy = true;
    if (closed && iRbn >= 0 && iRbn < int(ssRbn.size())) {
        ssRbn[iRbn]->setChecked(false);
        setPicture(*ssRbn[iRbn], false);
    }
    Sys::bBusy = false;
}

}  // namespace shell
