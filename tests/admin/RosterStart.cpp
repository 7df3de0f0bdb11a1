/*
 * Prepares the roster program for tests and gives them two ways to its databases. Test hooks,
 * roster answers and the lesson switch are chained in one handler, which a start consults through
 * shared member state. Statements and queries normally pass through the program's own services;
 * the raw helpers take only the file path from those services and open a second SQLite connection.
 * Both ways need a started program, because the connections come from it.
 */
#include "tests/admin/RosterStart.h"

#include "roster/Usr.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"

#include "platform/db/Database.h"


#include <gtest/gtest.h>

#include <sqlite3.h>

namespace admin_testing {

RosterStart::RosterStart()
{
    roster::Usr::install();
    // The roster's answers, with lesson mode as the test chose it.
    Usr::setHookHandler([this](const QString &name, Usr::HookArguments &arguments) {
        // The test's hook goes first, so the roster's handler receives the arguments as the test
        // left them.
        if (hooks)
            hooks(name, arguments);
        roster::Usr::instance().usHook(name, arguments);
        // The switch is rewritten after the roster has filled in its settings text; done earlier,
        // there would be nothing to replace.
        if (name == u"GtUsrIni" && !m_lesson && !arguments.empty())
            arguments[0] = core::CStr(arguments[0]).replace(QStringLiteral("boLesson:1;"), QStringLiteral("boLesson:0;"));
    });
}

bool RosterStart::startRoster(bool lesson)
{
    // Set before start(), since the handler reads it while the program asks for its settings.
    m_lesson = lesson;
    return start();
}

QStringList RosterStart::localColumn(const QString &sql)
{
    QString query = sql;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    zClt::instance().R_Ary(query, rows, count);
    QStringList values;
    for (int r = 0; r < count; ++r)
        values << core::CStr(rows(0, r));
    return values;
}

QStringList RosterStart::localRows(const QString &sql, const QString &separator)
{
    QString query = sql;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    zClt::instance().R_Ary(query, rows, count);
    QStringList lines;
    for (int r = 0; r < count; ++r) {
        QStringList cells;
        // The array is indexed field first, then row.
        for (int f = 0; f < rows.fieldCount(); ++f)
            cells << core::CStr(rows(f, r));
        lines << cells.join(separator);
    }
    return lines;
}

void RosterStart::onMain(const QStringList &statements)
{
    for (const QString &sql : statements) {
        bool failed = false;
        zSvr::instance().D_ExeSq(sql, &failed);
        EXPECT_FALSE(failed) << sql.toStdString();
    }
}

void RosterStart::onLocal(const QStringList &statements)
{
    for (const QString &sql : statements) {
        bool failed = false;
        zClt::instance().D_ExeSq(sql, &failed);
        EXPECT_FALSE(failed) << sql.toStdString();
    }
}

namespace {

void runRaw(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    // The message is printed before it is freed; sqlite3_free accepts the null left by a success.
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " " << sql.toStdString();
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace

void RosterStart::rawOnMain(const QString &sql)
{
    ASSERT_TRUE(zSvr::instance().connection() && zSvr::instance().connection()->file());
    runRaw(zSvr::instance().connection()->file()->path(), sql);
}

void RosterStart::rawOnLocal(const QString &sql)
{
    ASSERT_NE(zClt::instance().oLcDb(), nullptr);
    runRaw(zClt::instance().oLcDb()->path(), sql);
}

}  // namespace admin_testing
