// zelta_mkdb <database> <script>...: makes a database file from Jet SQL scripts, run in order
// through the program's own database layer, so that column types, text comparison and
// defaults come from the one translator the program uses. The file is written under a
// temporary name and renamed when every statement has run, so a failed build leaves no
// half-made database behind.
#include "platform/db/Database.h"
#include "platform/db/JetScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

int failWith(const QString &message)
{
    std::fprintf(stderr, "zelta_mkdb: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return failWith(QStringLiteral("usage: zelta_mkdb <database> <script>..."));
    const QString target = QFile::decodeName(argv[1]);
    QStringList scripts;
    for (int i = 2; i < argc; ++i)
        scripts.append(QFile::decodeName(argv[i]));

    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString building = target + QStringLiteral(".building");
    QFile::remove(building);
    {
        platform::db::Database database;
        platform::db::OpenOptions options;
        options.route = platform::db::Route::Local;
        options.create = true;
        if (!database.open(building, options))
            return failWith(database.lastError().message);
        if (!database.beginTransaction())
            return failWith(database.lastError().message);
        for (const QString &script : std::as_const(scripts)) {
            QString error;
            if (!platform::db::JetScript::runFile(database, script, error)) {
                database.close();
                QFile::remove(building);
                return failWith(error);
            }
        }
        if (!database.commitTransaction())
            return failWith(database.lastError().message);
    }
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(target).constData()) != 0)
        return failWith(QStringLiteral("cannot write %1").arg(target));
    return 0;
}
