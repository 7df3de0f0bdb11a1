// The writes of the annual update: every person's flags, mourning flag and notes go into the
// greeting history under the year, then each flag 2 becomes 1 and the mourning is cleared, each
// step one statement over all persons. One transaction holds the whole run, the year bound, so
// that a person is never reset without its history row: a failure rolls everything back.
#pragma once

#include <QElapsedTimer>
#include <QStringList>

#include <functional>

namespace roster {

// Takes the run's log lines as they come.
using AnnualUpdateLog = std::function<void(const QString &line)>;

// True when the history of the year was written and every person reset. While a person is held
// for editing (by another terminal or a window here), or on a failure, nothing is changed: the
// held persons or the failure are said or reported, and a last log line says the run stopped.
bool runAnnualUpdate(int year, const AnnualUpdateLog &log);

// Hands a long run's log lines on in batches joined by "/" (the batch-run window's log starts a
// line at each), a few times a second, so that the window repaints that often rather than once
// per person. The destructor hands on what is left.
class BatchedLog {
public:
    explicit BatchedLog(std::function<void(const QString &lines)> sink);
    ~BatchedLog();
    BatchedLog(const BatchedLog &) = delete;
    BatchedLog &operator=(const BatchedLog &) = delete;

    void add(const QString &line);
    void flush();

private:
    std::function<void(const QString &lines)> m_sink;
    QStringList m_pending;
    QElapsedTimer m_sinceFlush;
};

}  // namespace roster
