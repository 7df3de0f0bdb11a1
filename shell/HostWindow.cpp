/*
 * Supplies a host window's plain answers, such as no menus, no splitter and no unsaved text, and
 * decides whether a window may be left. mayLeave() lifts the busy state and passes the decision to
 * mayDropUnsavedText(), which asks the user only when the window holds unsaved text and the
 * program is not ending without questions.
 */
#include "shell/HostWindow.h"

#include "shell/aMDI.h"

#include "core/DiagnosticLog.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QObject>
#include <QScopeGuard>

namespace shell {

void HostWindow::fnMenu(int, int) {}

bool HostWindow::fnFrmPos()
{
    return false;
}

QList<QAction *> HostWindow::menuBarActions() const
{
    return {};
}

QAction *HostWindow::jbMain() const
{
    return nullptr;
}

PaneSplitter *HostWindow::Splitter() const
{
    return nullptr;
}

MenuArray *HostWindow::menuArray(const QString &) const
{
    return nullptr;
}

bool HostWindow::StFile(QString &)
{
    return false;
}

bool HostWindow::holdsUnsavedText()
{
    return false;
}

QString HostWindow::unsavedTextQuestion() const
{
    return QStringLiteral("問合:入力中の内容は更新されていませんが 良いですか");
}

HostWindow *hostWindow(QObject *window)
{
    // Gives null for a null window as well as for one that is not a HostWindow, so callers must
    // check the result.
    return dynamic_cast<HostWindow *>(window);
}

bool mayDropUnsavedText(HostWindow &window)
{
    if (!window.holdsUnsavedText())
        return true;
    // When the system ends the program no one is left to answer, and a question would hold
    // the end of work off until the system kills the program.
    if (const aMDI *main = aMDI::instance(); main && main->endsWithoutQuestions()) {
        core::DiagnosticLog::write(QStringLiteral("shell"), QStringLiteral("mayDropUnsavedText"),
                                   QStringLiteral("text not yet stored was dropped as the program ended"));
        return true;
    }
    bool refused = false;
    Sys::syMsgBox(window.unsavedTextQuestion(), &refused);
    return !refused;
}

bool mayLeave(HostWindow &window)
{
    // The guard copies the busy flag before the next line clears it; in the other order it would
    // restore false. It puts the flag back however the function is left.
    const auto restore = qScopeGuard([busy = Sys::bBusy] { Sys::bBusy = busy; });
    Sys::bBusy = false;
    return mayDropUnsavedText(window);
}

}  // namespace shell
