// The start the database benchmarks share: a temporary folder made the program's user and
// application folder, with the Dbs folder start-up looks in; the data services opened on the
// files a benchmark made there; and the same main file opened directly on SQLite for the
// baseline. A benchmark's fixture derives from it, fills its databases, then calls open().
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace bench {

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
