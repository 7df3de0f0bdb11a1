/*
 * Sets up the databases for the query tests and reads results back past the code under test.
 * start() installs the files, runs the extra statements and only then opens zClt and zSvr, so both
 * see the finished data. rows() opens a connection of its own for each statement and picks the
 * file from the statement's prefix and the mode; numbers() and texts() build on it.
 */
#include "tests/services/QueryTestSupport.h"

#include "data/AppHooks.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QFileInfo>

namespace query_test {

QueryTest::QueryTest()
{
    data::setCommonServices(&services);
}

QueryTest::~QueryTest()
{
    Usr::setLabelHandler({});
}

// Main::New takes the current main template; the other two modes share the lesson template and
// differ in its file name and in boLesson.
void QueryTest::start(Naming naming, Main main, const QStringList &localStatements,
                      const QStringList &mainStatements)
{
    using data_test::Template;
    const bool plain = naming == Naming::Plain;
    folder.install(plain ? Template::PlainLocal : Template::Local, QStringLiteral("Dbs/uLocal.mdb"));
    if (main == Main::New)
        folder.install(plain ? Template::PlainMain : Template::Main, QStringLiteral("Dbs/Zelta.mdb"));
    else
        folder.install(Template::Lesson, main == Main::LessonMode ? QStringLiteral("Dbs/Lesson.mdb")
                                                                   : QStringLiteral("Dbs/Zelta.mdb"));
    if (!localStatements.isEmpty())
        data_test::run(*folder.open(QStringLiteral("Dbs/uLocal.mdb")), localStatements);
    if (!mainStatements.isEmpty())
        data_test::run(*folder.open(mainFile()), mainStatements);

    // Must be set before D_Open, which settles the database kind: 0 for lesson mode, otherwise 2.
    services.userSettings[QStringLiteral("boLesson")] = main == Main::LessonMode ? 1 : 0;
    bool failed = true;
    clt.D_Open(failed);
    ASSERT_FALSE(failed) << data_test::logLines().join(u'\n').toStdString();
    zSvr::instance().D_Open(failed);
    ASSERT_FALSE(failed) << data_test::logLines().join(u'\n').toStdString();
    ASSERT_EQ(Sys::iDbKnd, main == Main::LessonMode ? 0 : 2);
    ASSERT_EQ(Sys::bPfx, !plain);
}

// Lesson.mdb is installed in lesson mode only, so its presence tells the mode.
QString QueryTest::mainFile() const
{
    return QFileInfo::exists(folder.path(QStringLiteral("Dbs/Lesson.mdb"))) ? QStringLiteral("Dbs/Lesson.mdb")
                                                                            : QStringLiteral("Dbs/Zelta.mdb");
}

platform::db::ResultSet QueryTest::rows(const QString &sql, bool local)
{
    const platform::db::RoutedText routed = platform::db::routeOf(sql, platform::db::PrefixMatch::IgnoringCase);
    local = local || routed.route == platform::db::Route::Local;
    QString file = mainFile();
    // In lesson mode a local statement on an ms table still reads the main file.
    if (local && !(Sys::iDbKnd == 0 && routed.sql.contains(QStringLiteral("From ms"), Qt::CaseInsensitive)))
        file = QStringLiteral("Dbs/uLocal.mdb");
    std::unique_ptr<platform::db::Database> database =
        folder.open(file, local ? platform::db::Route::Local : platform::db::Route::Main);
    std::optional<platform::db::ResultSet> result = database->query(routed.sql);
    if (!result) {
        // Not fatal: the test is marked as failed and the caller goes on with an empty result.
        ADD_FAILURE() << "the statement does not run: " << routed.sql.toStdString() << "\n"
                      << database->lastError().message.toStdString();
        return {};
    }
    return *result;
}

// A set, so order and duplicates do not count; texts() keeps both.
std::set<int> QueryTest::numbers(const QString &sql, bool local, int column)
{
    const platform::db::ResultSet result = rows(sql, local);
    std::set<int> values;
    for (qsizetype row = 0; row < result.rowCount(); ++row)
        values.insert(core::CLng(result.value(row, column)));
    return values;
}

QStringList QueryTest::texts(const QString &sql, bool local, int column)
{
    const platform::db::ResultSet result = rows(sql, local);
    QStringList values;
    for (qsizetype row = 0; row < result.rowCount(); ++row)
        values << core::CStr(result.value(row, column));
    return values;
}

}  // namespace query_test
