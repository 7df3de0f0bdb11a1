// The build tool that makes the template databases: scripts run in the order given, through
// the program's own layer; a failing script names its line and leaves no file behind.
#include "tests/platform/db/DbTestSupport.h"

#include "tests/support/TestPaths.h"
#include "tests/support/Waits.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(testing_support::buildPath(QStringLiteral("tools/zelta_mkdb")), arguments);
    EXPECT_TRUE(tool.waitForFinished(testing_support::waitCeilingMs()));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

QString writeScript(db_test::TempDatabases &temp, const QString &name, const QString &text)
{
    QFile file(temp.path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return file.fileName();
}

TEST(MakeDatabaseTool, RunsTheScriptsInOrderIntoTheNamedFile)
{
    db_test::TempDatabases temp;
    const QString schema = writeScript(temp, QStringLiteral("schema.sql"), QStringLiteral(
        "-- tables\n"
        "Create Table ms担当 (\n  sk担当 Text(10) Not Null Constraint PrimaryKey Primary Key,\n"
        "  sz担当 Text(50) Default ''\n);\n"));
    const QString rows = writeScript(temp, QStringLiteral("rows.sql"),
                                     QStringLiteral("Insert Into ms担当 (sk担当) Values ('A01');\n"
                                                    "Insert Into ms担当 Values ('b02', 'O''Brien');\n"));
    const QString target = temp.path(QStringLiteral("Dbs/Lesson$$$.mdb"));
    const ToolRun run = runTool({target, schema, rows});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    auto database = temp.open(QStringLiteral("Dbs/Lesson$$$.mdb"), platform::db::Route::Local);
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sk担当, sz担当 From ms担当 Where sk担当 In ('a01', 'B02')")),
              (QStringList{QStringLiteral("A01|"), QStringLiteral("b02|O'Brien")}));
}

TEST(MakeDatabaseTool, AFailingScriptNamesItsLineAndLeavesNoFile)
{
    db_test::TempDatabases temp;
    const QString target = temp.path(QStringLiteral("Moto.mdb"));
    const QString good = writeScript(temp, QStringLiteral("good.sql"), QStringLiteral("Create Table t (no Long);\n"));
    const QString bad = writeScript(temp, QStringLiteral("bad.sql"),
                                    QStringLiteral("Insert Into t Values (1);\n\nInsert Into t Values (Getdate());\n"));
    const ToolRun run = runTool({target, good, bad});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(bad + QStringLiteral(":3:"))) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(target));

    const QString unfinished = writeScript(temp, QStringLiteral("unfinished.sql"),
                                           QStringLiteral("Create Table t (no Long)\n"));
    EXPECT_NE(runTool({target, unfinished}).exitCode, 0);
    EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
