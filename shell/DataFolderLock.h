// The lock that keeps one copy of the program per data folder: copies on one folder would share
// its terminal name, and with it the record locks. The running copy holds an advisory lock
// (flock) on the lock file for as long as it runs, and the system lets it go when the copy ends,
// however it ends: whether a copy still runs is told by the lock itself, never by a process
// number that means nothing on another computer. The file names the copy that holds it.
#pragma once

#include <QString>

namespace shell {

class DataFolderLock {
public:
    enum class State {
        Held,           // this copy holds the lock
        HeldElsewhere,  // another copy runs on the folder
        Left,           // free, but left by a copy on another computer: taken over only when agreed
        Unavailable,    // the file cannot be made or locked here: no copy can be kept out
    };
    // Who holds the lock or left it, as its file names them.
    struct Holder {
        QString pid;
        QString host;
    };

    explicit DataFolderLock(const QString &path);
    // Releases a lock held: the file is removed. A lock left by another is left as it was.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    // Takes the lock when no running copy holds it; a copy on this computer that no longer runs
    // (a crash) leaves its lock to be taken over at once.
    State acquire();
    // Takes over a lock that was Left.
    bool takeOver();
    const Holder &holder() const { return m_holder; }
    // Why the lock is Unavailable: the lock file and the system's reason.
    const QString &failure() const { return m_failure; }

    // This computer's name as the lock file gives it.
    static QString hostName();

private:
    State unavailable(const QString &reason);
    bool writeOwnName();
    void readHolder();
    void close();

    QString m_path;
    int m_fd = -1;
    bool m_owned = false;
    Holder m_holder;
    QString m_failure;
};

}  // namespace shell
