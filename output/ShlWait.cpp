/*
 * Starts other programs detached and, on request, waits for their end behind a small dialog. Both
 * entry points check the path and arguments before anything starts. The wait alternates between a
 * short run of a local event loop, which keeps the windows painting, and a look at the process
 * state under /proc, until the process has ended or the user gives up.
 */
#include "output/ShlWait.h"

#include "core/Busy.h"

#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace output {
namespace {

bool safeText(const QString &text)
{
    return !text.contains(QChar(0)) && !text.contains(u'\r') && !text.contains(u'\n');
}

// The program started detached has ended: its process is gone or a zombie nobody reaped.
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself hold blanks or parentheses, so the
    // last one is searched. In "123 (a) b) S 1" it is at index 9, and the state letter S follows
    // at index 11.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

bool startDetached(const QString &program, const QStringList &arguments, qint64 *pid)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    return process.startDetached(pid);
}

}  // namespace

bool safeArguments(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty() || !safeText(program))
        return false;
    return std::all_of(arguments.begin(), arguments.end(), safeText);
}

RunEnd ShlStart(const QString &program, const QStringList &arguments)
{
    if (!safeArguments(program, arguments))
        return RunEnd::Refused;
    // Ended says here only that the start succeeded, as nothing waits for the program.
    return startDetached(program, arguments, nullptr) ? RunEnd::Ended : RunEnd::NotStarted;
}

RunEnd ShlWait(const QString &program, const QStringList &arguments)
{
    if (!safeArguments(program, arguments))
        return RunEnd::Refused;
    qint64 pid = 0;
    if (!startDetached(program, arguments, &pid))
        return RunEnd::NotStarted;
    // Lives until the function returns, so the busy state covers the whole wait.
    Sys::NestedBusyScope busy;

    QDialog waiting;
    waiting.setObjectName(QStringLiteral("ShlWait"));
    waiting.setWindowTitle(QFileInfo(program).fileName());
    auto *layout = new QVBoxLayout(&waiting);
    layout->addWidget(new QLabel(QFileInfo(program).fileName() + QStringLiteral(" の終了を待っています"), &waiting));
    auto *cancel = new QPushButton(QStringLiteral("待つのをやめる(&C)"), &waiting);
    cancel->setObjectName(QStringLiteral("cmCancel"));
    layout->addWidget(cancel);
    bool cancelled = false;
    // Declared after the dialog and therefore destroyed before it. As the receiver of both
    // connections it takes them along, so the dialog's destruction cannot call stopWaiting.
    QEventLoop loop;
    const auto stopWaiting = [&] {
        cancelled = true;
        loop.quit();
    };
    QObject::connect(cancel, &QPushButton::clicked, &loop, stopWaiting);
    // Escape and the close box end the dialog: they stop the wait as the button does, so that
    // no wait goes on without the window that ends it.
    QObject::connect(&waiting, &QDialog::finished, &loop, stopWaiting);
    waiting.show();

    // Each pass handles events for about 100 ms, then checks the process again; a cancel quits the
    // loop sooner. The flag is tested first and also decides the result, so a cancel counts even
    // if the program ends in the same pass.
    while (!cancelled && !ended(pid)) {
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return cancelled ? RunEnd::Cancelled : RunEnd::Ended;
}

}  // namespace output
