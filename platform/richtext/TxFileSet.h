// Files replaced as one set, as an HTML page and its pictures are: each new file is written beside
// its target under a hidden name, and only when all are written do they take their places, the
// earlier files set aside until the last is in. A failure on the way (a full disk, a folder that
// cannot be written) leaves every earlier file as it was and says which file failed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform::richtext {

class TxFileSet {
public:
    struct Failure {
        QString file;    // the target that could not be written or put in place
        QString reason;  // the system's words for it
    };

    TxFileSet() = default;
    // New files not put in place go, with the folders made for them.
    ~TxFileSet();
    TxFileSet(const TxFileSet &) = delete;
    TxFileSet &operator=(const TxFileSet &) = delete;

    // Writes the bytes that are to become `target`, making its folder when it is missing; false
    // (see failure) when they cannot be written.
    bool write(const QString &target, const QByteArray &bytes);
    // `target`, a file or link, goes when the set is put in place.
    void remove(const QString &target);
    // Puts every file in its place; false, with every earlier file as it was, when one cannot be.
    bool commit();

    const Failure &failure() const { return m_failure; }

private:
    struct Change {
        QString target;
        QString staged;  // the new file, or empty when the target only goes
        unsigned mode = 0;  // the new file's permissions
        QString aside;   // where the earlier file waits while the set goes in
    };

    bool fail(const QString &file, const QString &reason);
    QString hiddenName(const QString &target, const char *kind);
    bool putInPlace();
    void undo(std::size_t changes);
    void discard();

    std::vector<Change> m_changes;
    QStringList m_madeFolders;
    int m_names = 0;
    Failure m_failure;
};

}  // namespace platform::richtext
