// Files replaced as one set, as an HTML page and its pictures are: each new file is written beside
// its target under a hidden name (core/WholeFile), and only when all are written and on the disk
// do they take their places, the earlier files set aside until the last is in. A failure on the
// way (a full disk, a folder that cannot be written) leaves every earlier file as it was and says
// which file failed.
#pragma once

#include "core/WholeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform::richtext {

class TxFileSet {
public:
    using Failure = core::WriteFailure;  // the target that could not be written or put in place

    TxFileSet() = default;
    // New files not put in place go, with the folders made for them.
    ~TxFileSet();
    TxFileSet(const TxFileSet &) = delete;
    TxFileSet &operator=(const TxFileSet &) = delete;

    // Writes the bytes that are to become `target`, making its folder when it is missing; false
    // (see failure) when they cannot be written. A target that is a symbolic link stays one: the
    // file it leads to is replaced.
    bool write(const QString &target, const QByteArray &bytes);
    // The same for a file the set's own folder holds (a picture of an earlier export): a link or a
    // second name put in its place is replaced, not written through, so that no file outside the
    // folder changes.
    bool writeOwn(const QString &target, const QByteArray &bytes);
    // `target`, a file or link, goes when the set is put in place.
    void remove(const QString &target);
    // A file the set must not take (its bytes are past what reading takes): the set fails with
    // the reason before it is written. Always false.
    bool refuse(const QString &target, const QString &reason) { return fail(target, reason); }
    // Puts every file in its place; false, with every earlier file as it was, when one cannot be.
    bool commit();

    const Failure &failure() const { return m_failure; }

private:
    struct Change {
        QString target;  // the file that changes: a link's own file
        QString named;   // the target as the caller named it
        QString staged;  // the new file, or empty when the target only goes
        QString aside;   // where the earlier file waits while the set goes in
    };

    bool fail(const QString &file, const QString &reason);
    // `file` is what the change replaces: the target, or the file its links lead to.
    bool stage(const QString &target, const QString &file, const QByteArray &bytes);
    QString hiddenName(const QString &target, const char *kind);
    // The staged files go to the disk together before any takes its place.
    bool flush();
    bool putInPlace();
    void undo(std::size_t changes);
    void discard();

    std::vector<Change> m_changes;
    QStringList m_madeFolders;
    int m_names = 0;
    Failure m_failure;
};

}  // namespace platform::richtext
