#include "shell/TerminationSignals.h"

#include "core/DiagnosticLog.h"

#include "platform/db/LockWait.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace shell {
namespace {

std::atomic<int> signalSocket{-1};

// Only what a signal handler may do: one flag, one write, errno kept. A wait for another
// terminal's lock gives up here, as the main thread may be in it and see the request only after.
void onSignal(int)
{
    platform::db::abandonLockWaits();
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSocket.load(), &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets) != 0) {
        core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("TerminationSignals"),
                                   QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_write = sockets[0];
    m_read = sockets[1];
    signalSocket = m_write;
    m_notifier = new QSocketNotifier(qintptr(m_read), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_previousTerm);
    ::sigaction(SIGHUP, &action, &m_previousHangUp);
}

TerminationSignals::~TerminationSignals()
{
    if (m_write < 0)
        return;
    ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    ::sigaction(SIGHUP, &m_previousHangUp, nullptr);
    signalSocket = -1;
    delete m_notifier;
    ::close(m_read);
    ::close(m_write);
}

void TerminationSignals::drain()
{
    char bytes[16];
    while (::read(m_read, bytes, sizeof bytes) > 0) {
    }
    emit requested();
}

}  // namespace shell
