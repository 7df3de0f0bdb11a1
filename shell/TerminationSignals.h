// The system's requests to end the program: SIGTERM (a shutdown, a logout, kill) and SIGHUP (the
// session or terminal gone). The handler only writes a byte into a socket; the event loop reads
// it and runs the end, so that the end does its work where it is safe, never in the handler.
#pragma once

#include <QObject>

#include <functional>

#include <csignal>

class QSocketNotifier;

namespace shell {

class TerminationSignals final : public QObject {
public:
    // One at a time; the signals' earlier handling comes back when it goes.
    TerminationSignals(std::function<void()> end, QObject *parent);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    void received();

    std::function<void()> m_end;
    int m_read = -1;
    int m_write = -1;
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousHangUp {};
};

}  // namespace shell
