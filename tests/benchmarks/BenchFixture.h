// The start the database benchmarks share: a temporary folder made the program's user and
// application folder, with the Dbs folder start-up looks in; the data services opened on the
// files a benchmark made there; and the same main file opened directly on SQLite for the
// baseline. A benchmark's fixture derives from it, fills its databases, then calls open().
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace bench {

// The temporary folder a benchmark's files lie in: under ZELTA_BENCH_DIR when set, so that they
// can be put on the disk to be measured, else in the system's temporary folder. (Inline: the
// benchmarks without the data services use it too.)
inline QString benchFolder(const char *name)
{
    const QString chosen = qEnvironmentVariable("ZELTA_BENCH_DIR");
    return (chosen.isEmpty() ? QDir::tempPath() : chosen) +
           QStringLiteral("/zelta-%1-bench-XXXXXX").arg(QString::fromLatin1(name));
}

struct BenchFixture {
    // Sets the program's folders to a new folder named after the benchmark program.
    explicit BenchFixture(const char *name);
    ~BenchFixture();

    // Where start-up finds the main and the local database.
    QString mainPath() const;
    QString localPath() const;

    // Opens the services as start-up does (the main database must be the file in Dbs), then
    // `rawPath` on SQLite; a failure ends the run.
    void open(const QString &rawPath, int rawFlags = SQLITE_OPEN_READWRITE);
    // Closes the services and the raw connection, once: a fixture that must let something go
    // after the services closed calls it before doing so.
    void close();

    QTemporaryDir dir;
    sqlite3 *raw = nullptr;
};

}  // namespace bench
