#include "tests/benchmarks/BenchFixture.h"

#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Sys.h"

#ifdef ZELTA_KEYBAR_LIBRARY
#include "platform/com/ClassRegistry.h"
#endif

#include <QDir>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

namespace {

// Under ZELTA_BENCH_DIR when set, so that the files can be put on the disk to be measured.
QString benchFolder(const char *name)
{
    const QString chosen = qEnvironmentVariable("ZELTA_BENCH_DIR");
    return (chosen.isEmpty() ? QDir::tempPath() : chosen) +
           QStringLiteral("/zelta-%1-bench-XXXXXX").arg(QString::fromLatin1(name));
}

// Most benchmarks keep their fixture for the whole process and never destroy it (Qt would be
// gone first), so its folder, with databases of up to a gigabyte, is removed at exit instead.
void removeAtExit(const QString &folder)
{
    static std::vector<std::string> folders;
    if (folders.empty())
        std::atexit([] {
            for (const std::string &path : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        });
    folders.push_back(folder.toStdString());
}

}  // namespace

BenchFixture::BenchFixture(const char *name) : dir(benchFolder(name))
{
    if (!dir.isValid())
        qFatal("the benchmark folder was not made: %s", qPrintable(dir.errorString()));
    removeAtExit(dir.path());
    Sys::sUsrFld = dir.path() + QStringLiteral("/");
    Sys::sApFld = dir.path() + QStringLiteral("/");
    Sys::sExeNm = QStringLiteral("Zelta");
    Sys::bRun = true;
    QDir().mkpath(dir.filePath(QStringLiteral("Dbs")));
#ifdef ZELTA_KEYBAR_LIBRARY
    // The user's registry may name another build's key bar: the windows measured get this one.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    if (com::ClassRegistry::registerServer(QStringLiteral(ZELTA_KEYBAR_LIBRARY)) != com::S_OK)
        qFatal("the key bar library was not registered: %s", ZELTA_KEYBAR_LIBRARY);
#endif
}

BenchFixture::~BenchFixture()
{
    close();
}

QString BenchFixture::mainPath() const
{
    return dir.filePath(QStringLiteral("Dbs/Zelta.mdb"));
}

QString BenchFixture::localPath() const
{
    return dir.filePath(QStringLiteral("Dbs/uLocal.mdb"));
}

void BenchFixture::open(const QString &rawPath, int rawFlags)
{
    openServices();
    if (Sys::iDbKnd != 2)
        qFatal("the main database is not the local file");
    raw = rawOpen(rawPath, rawFlags);
}

void BenchFixture::close()
{
    if (!raw)
        return;
    zSvr::instance().D_Close();
    zClt::instance().D_Close();
    sqlite3_close(raw);
    raw = nullptr;
}

}  // namespace bench
