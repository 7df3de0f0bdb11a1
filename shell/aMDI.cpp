#include "shell/aMDI.h"

#include "core/Busy.h"
#include "core/Sys.h"
#include "shell/Events.h"
#include "shell/HostWindow.h"
#include "shell/Layout.h"
#include "shell/aJob.h"
#include "shell/aStr.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>

namespace shell {
namespace {

QPointer<aMDI> &theInstance()
{
    static QPointer<aMDI> window;
    return window;
}

}  // namespace

aMDI::aMDI(QWidget *parent) : QMainWindow(parent), m_client(new QWidget(this))
{
    setObjectName(QStringLiteral("aMDI"));
    theInstance() = this;
    setCentralWidget(m_client);
    m_client->setObjectName(QStringLiteral("MDIClient"));
    m_client->installEventFilter(this);
    m_job = new aJob(m_client);
    m_job->hide();
    m_start = new aStr(m_client);
    m_start->hide();
    connect(m_start->jbMain(), &QAction::triggered, m_job, &aJob::aPop);
    MDIForm_Load();
}

aMDI::~aMDI()
{
    if (theInstance() == this)
        theInstance() = nullptr;
}

aMDI *aMDI::instance()
{
    return theInstance();
}

void aMDI::MDIForm_Load()
{
    // A file that is not a readable icon leaves the built-in one.
    const QIcon own(Sys::sApFld + QStringLiteral("menu.ico"));
    setWindowIcon(!own.availableSizes().isEmpty() ? own : style()->standardIcon(QStyle::SP_DesktopIcon));
}

void aMDI::showConnection(const QString &terminal, const QString &database)
{
    const QString text = QStringLiteral("端末 ") + terminal + QStringLiteral("　　ﾃﾞｰﾀｰﾍﾞｰｽ ") + database;
    if (auto *label = statusBar()->findChild<QLabel *>(QStringLiteral("connection"))) {
        label->setText(text);
        return;
    }
    // Added with its text: the status bar takes its height from its labels as they are added, and
    // a line that grew once the window is shown would shrink the windows above it after they
    // have painted.
    auto *label = new QLabel(text, statusBar());
    label->setObjectName(QStringLiteral("connection"));
    // The line is made selectable when the mouse first comes to it (eventFilter): a selectable
    // label lays its text out as a document, which costs the start more than the rest of the bar.
    label->installEventFilter(this);
    statusBar()->addWidget(label, 1);
}

void aMDI::showMenusOf(QObject *window)
{
    menuBar()->clear();
    if (const HostWindow *host = hostWindow(window))
        menuBar()->addActions(host->menuBarActions());
}

void aMDI::unloadWindows()
{
    m_job->unloadWindows();
}

void aMDI::unload()
{
    unloadWindows();
    m_unloading = true;
    close();
}

int aMDI::windowStateCode() const
{
    if (isMinimized())
        return 1;
    return isMaximized() ? 2 : 0;
}

void aMDI::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        MDIForm_Resize();
}

bool aMDI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize) {
        MDIForm_Resize();
    } else if (auto *label = qobject_cast<QLabel *>(watched);
               label && (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress)) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->removeEventFilter(this);
    }
    return QMainWindow::eventFilter(watched, event);
}

void aMDI::MDIForm_Resize()
{
    if (!Sys::bRun || Sys::bBusy || bInResize)
        return;
    // The minimising resize and the restoring one after it lay nothing out.
    if (windowStateCode() == 1 || iLastWs == 1) {
        iLastWs = windowStateCode();
        return;
    }
    letMessagesRun();
    bInResize = true;
    Sys::bBusy = true;
    Sys::syFrmJbPs(3);
    if (!Sys::sActJob.isEmpty()) {
        if (HostWindow *host = hostWindow(Sys::oActFrm.data()))
            host->fnFrmPos();
        Sys::bBusy = false;
        if (auto *current = qobject_cast<QWidget *>(Sys::oActFrm.data()))
            current->setFocus();
    } else {
        Sys::bBusy = false;
    }
    bInResize = false;
}

void aMDI::closeEvent(QCloseEvent *event)
{
    if (Sys::operationRunning()) {
        // A close while an operation runs is ignored, also at the end of work: its windows and
        // data are still in use below.
        event->ignore();
    } else if (m_unloading) {
        event->accept();
    } else if (Sys::bBusy) {
        event->ignore();
    } else {
        bool refused = false;
        m_job->aEndChk(&refused);
        if (refused)
            event->ignore();
        else
            event->accept();
    }
}

}  // namespace shell
