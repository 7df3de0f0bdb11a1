/*
 * Carries out the program's user-interface requests with Qt widgets, the clipboard and the
 * platform's sound. The object registers itself as the host when constructed and withdraws when
 * destroyed. Status text and progress look up the current window's key bar at each call and are
 * dropped when there is none.
 */
#include "shell/ShellUiHost.h"

#include "core/Sys.h"
#include "platform/win/Sound.h"
#include "shell/sbMsg.h"
#include "shell/uFky.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>

namespace shell {
namespace {

// The current window's function-key bar view, when it has one.
uFky *functionKeyBar()
{
    return Sys::oActFrm ? Sys::oActFrm->findChild<uFky *>(QStringLiteral("uFky")) : nullptr;
}

}  // namespace

ShellUiHost::ShellUiHost()
{
    Sys::setUiHost(this);
}

ShellUiHost::~ShellUiHost()
{
    // The override cursor belongs to the application and would outlast this object.
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
    Sys::setUiHost(nullptr);
}

void ShellUiHost::setJobPanel(QWidget *panel)
{
    m_jobPanel = panel;
    // A panel set in mid-work takes on the present busy state at once.
    refreshBusy(Sys::bBusy);
}

void ShellUiHost::refreshBusy(bool busy)
{
    // Qt stacks override cursors, so repeated calls with the same state must neither push nor pop;
    // the panel below is still updated.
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
    if (request.question && request.okCancel) {
        QMessageBox box(QMessageBox::NoIcon, request.caption, request.message, QMessageBox::Ok | QMessageBox::Cancel,
                        QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::Ok);
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
        // True means the user did not agree: Cancel, Escape and closing the box all count as
        // refusal.
        return box.exec() != QMessageBox::Ok;
    }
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
    if (uFky *bar = functionKeyBar())
        bar->PanelTx(text, kind);
}

void ShellUiHost::progress(int value, std::optional<int> maximum)
{
    uFky *bar = functionKeyBar();
    if (!bar)
        return;
    // The maximum goes first, so that the value is set against the new range.
    if (maximum)
        bar->pbMax(*maximum);
    bar->pbVAL(value);
}

void ShellUiHost::setClipboardText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Clearing first means that an empty text leaves the clipboard empty.
    clipboard->clear();
    if (!text.isEmpty())
        clipboard->setText(text);
}

QString ShellUiHost::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

}  // namespace shell
