// The file side of compacting a database: the compacted copy is written beside the database
// ("<name>$$.mdb"), the old file is kept under a second name ("<name>$$.bak", a hard link where
// the file system allows), and the copy replaces the database by one atomic rename. At every
// moment the database's own path holds a whole database, and the old one survives until the
// new one has been opened.
#pragma once

#include <QString>

#include <functional>

namespace platform::db {

class Compaction {
public:
    enum class Step { CopyWritten, OldKept, CopyInPlace };
    // Called after each step; returning true stops there as if the program had died (tests).
    using Interrupt = std::function<bool(Step)>;

    explicit Compaction(const QString &databasePath);

    const QString &copyPath() const { return m_copy; }
    const QString &keptPath() const { return m_kept; }

    // Each returns false with a message in error.
    bool removeLeftovers(QString &error) const;
    bool syncCopy(QString &error) const;
    bool keepOld(QString &error) const;
    bool putCopyInPlace(QString &error) const;
    bool restoreOld(QString &error) const;
    void dropCopy() const;
    void dropOld() const;

private:
    QString m_database;
    QString m_copy;
    QString m_kept;
};

}  // namespace platform::db
