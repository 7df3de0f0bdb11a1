// The data folder this copy of the program runs on: the lock that keeps one copy per folder, and
// the folder's identity. Copies on one folder would share its terminal name, and with it the
// record locks. The running copy holds the system's advisory lock (flock) on the folder itself,
// which no deletion of a file undoes, and on the lock file in it, which names the copy and keeps
// the lock where a network file system cannot lock a folder. The system lets both go when the
// copy ends, however it ends: whether a copy still runs is told by the locks, never by a process
// number that means nothing on another computer.
#pragma once

#include <QString>

namespace shell {

class DataFolder {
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
        QString machine;  // empty in a file an earlier version wrote
    };

    // Where a folder is. What a copy cannot carry along decides whether two are one folder: the
    // machine's own id and the file system's identity of the folder (its device and inode). The
    // computer's name and the path are only shown: a folder moved on its computer, or on a
    // computer renamed, is the same folder; a copy, also one at the same path on another computer
    // of the same name, is another.
    struct Identity {
        QString machine;
        quint64 device = 0;
        quint64 inode = 0;
        QString host;
        QString path;

        bool sameFolder(const Identity &other) const;
        // The machine, device and inode as one text, as the folder keeps them; fromKey reads it
        // back (with the name and path kept beside it). An unreadable key gives an identity that
        // is no folder's.
        QString key() const;
        static Identity fromKey(const QString &key, const QString &host, const QString &path);
    };

    // folder ends in "/"; lockFile is the file in it that names the running copy.
    DataFolder(const QString &folder, const QString &lockFile);
    // Releases a lock held: the file is removed. A lock left by another is left as it was.
    ~DataFolder();
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    // Takes the lock when no running copy holds it; a copy on this computer that no longer runs
    // (a crash) leaves its lock to be taken over at once.
    State acquire();
    // Takes over a lock that was Left.
    bool takeOver();
    const Holder &holder() const { return m_holder; }
    // Why the lock is Unavailable: the file or folder and the system's reason.
    const QString &failure() const { return m_failure; }
    // The folder's identity, read from the folder as it was locked.
    Identity identity() const;

    // This computer's name as the lock file gives it.
    static QString hostName();
    // The machine's own id (the system's machine-id), or the computer's name where none is kept.
    static QString machineId();
    // Whether the holder is on another computer than this one.
    static bool elsewhere(const Holder &holder);

private:
    State unavailable(const QString &reason);
    State lockFile();
    bool writeOwnName();
    void readHolder(int fd);
    void readHolderFromFile();
    void close();

    QString m_folder;
    QString m_path;
    int m_folderFd = -1;
    int m_fd = -1;
    bool m_owned = false;
    Holder m_holder;
    QString m_failure;
};

}  // namespace shell
