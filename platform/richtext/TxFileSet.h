// Files replaced as one set, as an HTML page and its pictures are: each new file is written into a
// folder of the set's own beside the targets, and only when all are written do they take their
// places, the earlier files set aside until the last is in. A failure on the way (a full disk, a
// folder that cannot be written) leaves every earlier file as it was and says which file failed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace platform::richtext {

class TxFileSet {
public:
    struct Failure {
        QString file;    // the target that could not be written or put in place
        QString reason;  // the system's words for it
    };

    // `folder`: where the set keeps its files until they are put in place; every target must be
    // on its file system, in it or in a folder below it.
    explicit TxFileSet(const QString &folder);
    ~TxFileSet();
    TxFileSet(const TxFileSet &) = delete;
    TxFileSet &operator=(const TxFileSet &) = delete;

    // Writes the bytes that are to become `target`; false (see failure) when they cannot be.
    bool write(const QString &target, const QByteArray &bytes);
    // `target`, a file or link, goes when the set is put in place.
    void remove(const QString &target);
    // Puts every file in its place, creating the folders they need; false, with every earlier
    // file as it was, when one cannot be.
    bool commit();

    const Failure &failure() const { return m_failure; }

private:
    struct Change {
        QString target;
        QString staged;  // the new file, or empty when the target only goes
    };
    struct Done;

    bool fail(const QString &file, const QString &reason);
    bool stage();
    bool putInPlace();
    void undo(const std::vector<Done> &done, const QStringList &madeFolders);

    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_stage;
    std::vector<Change> m_changes;
    Failure m_failure;
};

}  // namespace platform::richtext
