// The system's requests to end the program: SIGTERM (a shutdown, a logout, kill) and SIGHUP (the
// session or terminal gone). The handler only writes a byte into a socket; the event loop reads
// it and raises requested(), so that the end does its work where it is safe, never in the handler.
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace shell {

class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    // One at a time; the signals' earlier handling comes back when it goes.
    explicit TerminationSignals(QObject *parent);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

signals:
    // SIGTERM or SIGHUP arrived, once or more since the last time.
    void requested();

private:
    void drain();

    int m_read = -1;
    int m_write = -1;
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousHangUp {};
};

}  // namespace shell
