#include "shell/ShellUiHost.h"

#include "core/Sys.h"
#include "platform/win/Sound.h"
#include "shell/sbMsg.h"

#include <QApplication>
#include <QClipboard>

namespace shell {
namespace {

// The current window's function-key bar host, found by its name; the start window has none.
QObject *functionKeyBar()
{
    return Sys::oActFrm ? Sys::oActFrm->findChild<QObject *>(QStringLiteral("uFky")) : nullptr;
}

}  // namespace

ShellUiHost::ShellUiHost()
{
    Sys::setUiHost(this);
}

ShellUiHost::~ShellUiHost()
{
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
    Sys::setUiHost(nullptr);
}

void ShellUiHost::setJobPanel(QWidget *panel)
{
    m_jobPanel = panel;
    refreshBusy(Sys::bBusy);
}

void ShellUiHost::refreshBusy(bool busy)
{
    if (busy != m_hourglass) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
        m_hourglass = busy;
    }
    if (m_jobPanel)
        m_jobPanel->setEnabled(!busy);
}

bool ShellUiHost::showMessage(const Sys::MessageRequest &request)
{
    sbMsg box(QApplication::activeWindow());
    return box.Act(request.kind, request.caption, request.message, request.question, request.x,
                   request.y, request.cellHeight);
}

void ShellUiHost::playSound(const QString &path)
{
    platform::win::playWav(path);
}

void ShellUiHost::panelText(const QString &text, int kind)
{
    if (QObject *bar = functionKeyBar())
        QMetaObject::invokeMethod(bar, "PanelTx", Q_ARG(QString, text), Q_ARG(int, kind));
}

void ShellUiHost::progress(int value, std::optional<int> maximum)
{
    QObject *bar = functionKeyBar();
    if (!bar)
        return;
    if (maximum)
        bar->setProperty("pbMax", *maximum);
    bar->setProperty("pbVAL", value);
}

void ShellUiHost::setClipboardText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (!text.isEmpty())
        clipboard->setText(text);
}

}  // namespace shell
