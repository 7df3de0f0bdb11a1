/*
 * Builds databases from SQL scripts, gives each test its own copy, and swaps program-wide state in
 * and out around a test. Constructing a DataFolder saves the values of Sys and zClt and installs
 * its recording services; destroying it closes zSvr and zClt before those values go back. openMain
 * and openLocal pass through install, which copies a template built once per run, and then let
 * zSvr or zClt open the copy. The other helpers record formatter calls, hold grid cells as text,
 * make a file unwritable for a time and read the diagnostic log.
 */
#include "tests/data/DataTestSupport.h"

#include "tests/support/TestPaths.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/JetScript.h"

#include "core/DiagnosticLog.h"
#include "core/Sys.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

namespace data_test {

namespace {

// builtTemplate runs the scripts in list order. Main and Lesson differ only in the last one.
QStringList scriptsOf(Template kind)
{
    switch (kind) {
    case Template::Main:
        return {"main.sql", "dict.sql", "codes.sql", "settings.sql", "starter.sql"};
    case Template::Lesson:
        return {"main.sql", "dict.sql", "codes.sql", "settings.sql", "lesson.sql"};
    case Template::Local:
        return {"local.sql", "dict.sql", "dict-local.sql", "codes.sql"};
    case Template::PlainMain:
        return {"plain/main.sql", "plain/dict.sql", "plain/codes.sql", "plain/settings.sql", "plain/starter.sql"};
    case Template::PlainLocal:
        return {"plain/local.sql", "plain/dict.sql", "plain/dict-local.sql", "plain/codes.sql"};
    }
    return {};
}

// Each template is built once per run from its scripts; a test gets its own copy of the file.
QString builtTemplate(Template kind)
{
    // Static, so the folder and the files in it outlive every test that copies from them.
    static QTemporaryDir folder;
    static std::map<Template, QString> built;
    if (const auto found = built.find(kind); found != built.end())
        return found->second;
    // The enumerator's number keeps the files apart: Main becomes template0.mdb, Lesson
    // template1.mdb.
    const QString path = folder.filePath(QStringLiteral("template%1.mdb").arg(int(kind)));
    platform::db::Database database;
    platform::db::OpenOptions options;
    options.create = true;
    if (!database.open(path, options)) {
        ADD_FAILURE() << database.lastError().message.toStdString();
        return QString();
    }
    for (const QString &script : scriptsOf(kind)) {
        QString error;
        if (!platform::db::JetScript::runFile(database, testing_support::sourcePath(QStringLiteral("apdata/sql/") + script), error)) {
            ADD_FAILURE() << error.toStdString();
            return QString();
        }
    }
    // Closed before the path is handed out, because install copies the file itself and not through
    // the database.
    database.close();
    // Entered only after every script has run, so a failed build is never served from the map.
    built[kind] = path;
    return path;
}

}  // namespace

void RecordingServices::Q_SqFmt(QString &sQ, bool bTop, bool &bDay, bool bLc)
{
    // Recorded before format runs, so the call keeps the SQL as it came in.
    formatCalls.push_back({sQ, bTop, bDay, bLc});
    if (format)
        format(sQ, bTop, bLc);
}

void RecordingServices::Q_WhrOrd(QString &sSQ, const QString &sWh)
{
    // Enough of the merge for the tests: the terms join the query's own condition, or start one.
    const qsizetype where = sSQ.indexOf(QStringLiteral(" Where "), 0, Qt::CaseInsensitive);
    // The 7 is the length of " Where ". Merging "c = 2" into "Select a From t Where b = 1" gives
    // "Select a From t Where (c = 2) And b = 1".
    if (where >= 0)
        sSQ.insert(where + 7, u'(' + sWh + QStringLiteral(") And "));
    else
        sSQ += QStringLiteral(" Where ") + sWh;
}

void FakeGrid::setValue(int col, int row, const core::Variant &value)
{
    // Keeps the name of the value's type instead of the value, so a test can check which type
    // reached a cell.
    setText(col, row, value.isNull() || value.isEmpty() ? QString() : value.typeName());
}

void FakeGrid::setBlockText(int col, int row, const QString &text)
{
    // "a\tb\r\nc" set at column 2, row 5 puts a in (2,5), b in (3,5) and c in (2,6).
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cellsOfRow = lines[r].split(u'\t');
        for (int c = 0; c < cellsOfRow.size(); ++c)
            setText(col + c, row + r, cellsOfRow[c]);
    }
}

QString FakeGrid::rowText(int row) const
{
    // Stays 0 for a row without cells, which gives an empty string. A gap shows as an empty text:
    // a in column 1 and c in column 3 give "a||c".
    int last = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        if (it.key().second == row)
            last = qMax(last, it.key().first);
    }
    QStringList texts;
    for (int col = 1; col <= last; ++col)
        texts << text(col, row);
    return texts.join(u'|');
}

// The member initialisers take the snapshot, so it must be created before the constructor's body
// changes the values.
struct DataFolder::Saved {
    std::int16_t iDbKnd = Sys::iDbKnd;
    QString sExeNm = Sys::sExeNm;
    QString sAppTtl = Sys::sAppTtl;
    QString sActJob = Sys::sActJob;
    QString sTrmNm = Sys::sTrmNm;
    bool bRun = Sys::bRun;
    bool bPfx = Sys::bPfx;
    bool bRefTb = Sys::bRefTb;
    std::int32_t nKmx = zClt::instance().nKmx;
};

DataFolder::DataFolder() : m_saved(std::make_unique<Saved>())
{
    // QFile::copy creates no directories, so Dbs must exist before install writes there.
    QDir().mkpath(m_folder.file(QStringLiteral("Dbs")));
    Sys::sExeNm = QStringLiteral("Zelta");
    Sys::sAppTtl = QStringLiteral("Zelta");
    Sys::bRun = true;
    Sys::iDbKnd = 2;
    Sys::syClNm(true);
    zClt::instance().nKmx = 500;
    data::setCommonServices(&services);
}

DataFolder::~DataFolder()
{
    // Both close while the services are still installed and the files still exist; m_folder is
    // destroyed only after this body.
    zSvr::instance().B_Cls();
    zSvr::instance().D_Close();
    zClt::instance().B_Cls();
    zClt::instance().D_Close();
    // services is a member of this object, so the pointer to it must not outlive it.
    data::setCommonServices(nullptr);
    Usr::setHookHandler({});
    Sys::iDbKnd = m_saved->iDbKnd;
    Sys::sExeNm = m_saved->sExeNm;
    Sys::sAppTtl = m_saved->sAppTtl;
    Sys::sActJob = m_saved->sActJob;
    Sys::sTrmNm = m_saved->sTrmNm;
    Sys::bRun = m_saved->bRun;
    Sys::syClNm(m_saved->bPfx);
    Sys::bRefTb = m_saved->bRefTb;
    zClt::instance().nKmx = m_saved->nKmx;
}

QString DataFolder::install(Template kind, const QString &name)
{
    const QString target = name.startsWith(u'/') ? name : m_folder.file(name);
    // QFile::copy refuses to overwrite, so an earlier file of that name goes first.
    QFile::remove(target);
    if (!QFile::copy(builtTemplate(kind), target))
        ADD_FAILURE() << "cannot write " << target.toStdString();
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

std::unique_ptr<platform::db::Database> DataFolder::open(const QString &name, platform::db::Route route)
{
    auto database = std::make_unique<platform::db::Database>();
    platform::db::OpenOptions options;
    options.route = route;
    // A failed open is reported, but the object is still returned, so the result is never null.
    if (!database->open(m_folder.file(name), options))
        ADD_FAILURE() << database->lastError().message.toStdString();
    return database;
}

void DataFolder::openMain(Template kind)
{
    install(kind, kind == Template::Lesson ? QStringLiteral("Dbs/Lesson.mdb") : QStringLiteral("Dbs/Zelta.mdb"));
    bool failed = true;
    zSvr::instance().D_Open(failed);
    // A failed ASSERT leaves only this function; a test that must stop too has to check for it.
    ASSERT_FALSE(failed) << logLines().join(u'\n').toStdString();
}

void DataFolder::openLocal(Template kind)
{
    install(kind, QStringLiteral("Dbs/uLocal.mdb"));
    bool failed = true;
    zClt::instance().D_Open(failed);
    ASSERT_FALSE(failed) << logLines().join(u'\n').toStdString();
}

UnwritableFile::UnwritableFile(QString path) : m_path(std::move(path))
{
    // Rights do not bind root, hence the attribute. If chattr cannot run or reports an error,
    // made() stays false.
    if (::geteuid() != 0)
        m_made = QFile::setPermissions(m_path, QFileDevice::ReadOwner);
    else
        m_made = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
}

// Must run before the file's folder is cleaned up, since an immutable file cannot be deleted even
// by root.
UnwritableFile::~UnwritableFile()
{
    if (!m_made)
        return;
    if (::geteuid() != 0)
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
}

void run(platform::db::Database &database, const QStringList &statements)
{
    // Stops at the first statement that fails; those before it have already run.
    for (const QString &sql : statements)
        ASSERT_TRUE(database.execute(sql)) << sql.toStdString() << ": " << database.lastError().message.toStdString();
}

QStringList logLines()
{
    QFile file(core::DiagnosticLog::path());
    // A log that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace data_test
