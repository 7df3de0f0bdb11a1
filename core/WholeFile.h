// The one way the program writes a file: whole or not at all. The bytes go into a file of their
// own beside it, every write and the flush to the disk checked (a full disk can take part of a
// write and then refuse the rest, which QSaveFile lets pass), and that file then takes the old
// one's name: a failure anywhere leaves the earlier file with its bytes and its mode. A symbolic
// link stays a link: the file at the end of its chain is the one replaced. A device takes the
// bytes as they come; it is never replaced.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

namespace core {

// A write that did not happen: the file as the caller named it and the system's words for why.
struct WriteFailure {
    QString file;
    QString reason;

    // As the windows say it: ﾌｧｲﾙ "<file>" に書き込めません: <reason>
    QString message() const;
};

// Who may read a file the writer makes. A shared file is made as the user's mask allows and a
// replaced one keeps its mode; an owner-only file (personal data, a password) is never readable
// by anyone else, whatever the file it replaces allowed.
enum class FileAccess { Shared, OwnerOnly };

// False with the failure; the file is then as it was.
bool writeWholeFile(const QString &path, const QByteArray &bytes, WriteFailure &failure,
                    FileAccess access = FileAccess::Shared);

// The file `from` copied to `to` by the same rule: made whole beside `to`, then given its name,
// so that a failure leaves the earlier `to` as it was and a link to it stays a link. A source
// that cannot be read is said with its own name in the reason.
bool copyWholeFile(const QString &from, const QString &to, WriteFailure &failure,
                   FileAccess access = FileAccess::Shared);

// Files copied by the rule of copyWholeFile as one set, in steps so that their wait on the disk
// overlaps the caller's other work: add() stages each copy whole beside its target, start() has
// the copies flushed to the disk together (see flushTogether) on a thread that does nothing else,
// and finish() waits for that, then gives each copy its name. A set that fails, or is destroyed
// unfinished, leaves nothing beside its targets and every target as it was, except those already
// given their copy when a later one could not take its name.
class CopySet {
public:
    explicit CopySet(FileAccess access = FileAccess::Shared);
    ~CopySet();
    CopySet(const CopySet &) = delete;
    CopySet &operator=(const CopySet &) = delete;

    // False with the failure; the set is then as it was.
    bool add(const QString &from, const QString &to, WriteFailure &failure);
    void start();
    // False with the first failure, named by its target; the set is then empty.
    bool finish(WriteFailure &failure);

private:
    struct Staged;
    void giveUp(std::size_t from);

    FileAccess m_access;
    std::unique_ptr<Staged> m_staged;
};

// The bytes after the file's end (a missing file is made). False with the failure; the file then
// holds what it held before, and a file this call made is gone.
bool appendToFile(const QString &path, const QByteArray &bytes, WriteFailure &failure,
                  FileAccess access = FileAccess::Shared);

// The steps of a write for a set of files that are put in place together.
// The file a write to `path` changes: `path` itself, or the file its chain of links ends at.
// False with the failure for a chain that loops or cannot be read.
bool followLinks(const QString &path, QString &file, WriteFailure &failure);
// When a staged file's bytes go to the disk: before it is staged, or with the set it belongs to,
// by flushTogether(), before any of the set takes its place.
enum class Flush { Now, WithTheSet };
// A new hidden file beside `file`, holding the bytes whole (and on the disk, unless they go with
// their set), with the mode the writer gives `file`; `staged` is its name. False with the failure
// and no file left.
bool stageBeside(const QString &file, const QByteArray &bytes, FileAccess access, QString &staged,
                 WriteFailure &failure, Flush flush = Flush::Now);
// Takes staged files to the disk together: the disk is asked to write them all first, then each
// is flushed, so that the file system commits them in one go rather than one after another.
// False with the failure of the first that could not be flushed, named by its staged name.
bool flushTogether(const QStringList &staged, WriteFailure &failure);

}  // namespace core
