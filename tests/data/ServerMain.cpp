/*
 * Prepares a PostgreSQL database as the program's main database and gives tests helpers to write
 * to it, read it back and check searches on it. openServerMain has to run first: it writes the
 * data link, has zSvr open it, and then rebuilds the schema from the statements serverTables
 * rewrites. onMain and mainRows take their connection from zSvr on each call, so they reach
 * whatever it has open. Failures are recorded through gtest and not returned to the caller.
 */
#include "tests/data/ServerMain.h"

#include "tests/support/PostgresServer.h"
#include "tests/support/TestPaths.h"

#include "data/FieldRowArray.h"
#include "data/zSvr.h"

#include "platform/db/JetScript.h"
#include "platform/odbc/DataLink.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace data_test {

namespace {

// main.sql's table statements with the server's types; its indexes are left out.
QStringList serverTables()
{
    QFile file(testing_support::sourcePath(QStringLiteral("apdata/sql/main.sql")));
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE marks the test failed but does not stop it; with the empty list the caller
        // simply creates no tables.
        ADD_FAILURE() << "cannot read main.sql";
        return {};
    }
    QList<platform::db::JetScript::Statement> statements;
    QString error;
    if (!platform::db::JetScript::split(QString::fromUtf8(file.readAll()), statements, error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    // The pairs run in order over the whole statement, so each sees what the earlier ones wrote.
    // Matching is case-sensitive: Text(20) becomes varchar(20), and the text written for Memo is
    // not taken up again. The word boundaries keep Long from matching inside LongBinary. The
    // constraint name is dropped because PostgreSQL names the key's index after it, and index
    // names must be unique in a schema.
    static const std::pair<QRegularExpression, QString> types[] = {
        {QRegularExpression(QStringLiteral("Constraint PrimaryKey ")), QString()},
        {QRegularExpression(QStringLiteral("\\bText\\((\\d+)\\)")), QStringLiteral("varchar(\\1)")},
        {QRegularExpression(QStringLiteral("\\b(Long|Integer)\\b")), QStringLiteral("integer")},
        {QRegularExpression(QStringLiteral("\\bByte\\b")), QStringLiteral("smallint")},
        {QRegularExpression(QStringLiteral("\\bSingle\\b")), QStringLiteral("real")},
        {QRegularExpression(QStringLiteral("\\bMemo\\b")), QStringLiteral("text")},
        {QRegularExpression(QStringLiteral("\\bLongBinary\\b")), QStringLiteral("bytea")},
        {QRegularExpression(QStringLiteral("\\bDateTime\\b")), QStringLiteral("timestamp")},
        {QRegularExpression(QStringLiteral("\\bNow\\(\\)")), QStringLiteral("localtimestamp(0)")},
    };
    QStringList tables;
    for (const platform::db::JetScript::Statement &statement : statements) {
        if (!statement.sql.trimmed().startsWith(QStringLiteral("Create Table")))
            continue;
        QString sql = statement.sql;
        for (const auto &[pattern, replacement] : types)
            sql.replace(pattern, replacement);
        tables << sql;
    }
    return tables;
}

}  // namespace

void openServerMain(DataFolder &folder)
{
    QString error;
    const testing_support::PostgresServer *server = testing_support::PostgresServer::instance(&error);
    ASSERT_TRUE(server) << error.toStdString();
    using platform::odbc::initStringValue;
    // The link must exist before D_Open reads it. The three values go into one arg call, which
    // fills the markers in a single pass, so a percent sign and digit inside a password is not
    // taken for a marker.
    ASSERT_TRUE(platform::odbc::DataLink::write(
        folder.path(QStringLiteral("Dbs/Zelta.udl")),
        QStringLiteral("Provider=MSDASQL.1;Extended Properties=%1;User ID=%2;Password=%3")
            .arg(initStringValue(server->odbcKeys()), initStringValue(server->user()), initStringValue(server->password()))));
    bool failed = true;
    zSvr::instance().D_Open(failed);
    ASSERT_FALSE(failed) << logLines().join(u'\n').toStdString();
    // Stops here, before the schema is dropped, unless zSvr is in server mode.
    ASSERT_EQ(Sys::iDbKnd, 3);
    // As some servers do, this one reads a backslash in a text written into a statement as an
    // escape: a value ending in one would otherwise leave its literal only there.
    onMain(QStringLiteral("Set standard_conforming_strings = off"));
    // Cascade also removes the getdate() of an earlier call, so it can be created again below.
    onMain(QStringLiteral("Drop Schema public Cascade"));
    onMain(QStringLiteral("Create Schema public"));
    onMain(QStringLiteral("Create Function getdate() Returns timestamp Language sql As 'Select localtimestamp(0)'"));
    // A fatal assertion in onMain leaves only onMain, so the remaining tables are still tried
    // after one fails.
    for (const QString &table : serverTables())
        onMain(table);
}

// The table and key are written into the statement as they stand, so they must be plain SQL names.
// The key fixes the row order, without which two readings could not be compared.
std::vector<QStringList> mainRows(const QString &table, const QString &key)
{
    std::vector<QStringList> rows;
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    const std::unique_ptr<data::Cursor> cursor =
        connection ? connection->open(QStringLiteral("Select * From %1 Order By %2").arg(table, key)) : nullptr;
    platform::db::ResultSet result;
    if (!cursor || !cursor->fetch(result)) {
        ADD_FAILURE() << "cannot read " << table.toStdString();
        return rows;
    }
    for (qsizetype r = 0; r < result.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < result.columnCount(); ++c)
            row << core::CStr(result.value(r, c));
        rows.push_back(row);
    }
    return rows;
}

void onMain(const QString &sql, const std::vector<core::Variant> &values)
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->execute(sql, values)) << sql.toStdString() << ": " << connection->lastError().toStdString();
}

const std::vector<AwkwardText> &awkwardTexts()
{
    // The last three entries split or reverse D842 DFB7, the surrogate pair that encodes 𠮷.
    static const std::vector<AwkwardText> texts = {
        {"apostrophes", QStringLiteral("O'Brien ''x'' '"), true, true},
        {"a quote that ends its literal", QStringLiteral("x' Or 'a'='a"), true, true},
        {"a trailing backslash", QStringLiteral("C:\\data\\"), true, true},
        {"dollar quotes", QStringLiteral("$$ Select 1 $$"), true, true},
        {"a question mark", QStringLiteral("a ? b '?'"), true, true},
        {"4,000 characters", QStringLiteral("髙①").repeated(2000), true, true},
        {"characters beyond the BMP", QStringLiteral("𠮷野家 \U0001F600"), true, true},
        {"NUL", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), true, false},
        {"a high half at the end", QStringLiteral("髙") + QChar(0xD842), false, false},
        {"a low half at the start", QChar(0xDFB7) + QStringLiteral("野"), false, false},
        {"the halves reversed", QString(QChar(0xDFB7)) + QChar(0xD842), false, false},
    };
    return texts;
}

QString everyRowTail()
{
    // The condition holds for every row, and the two dashes turn the rest of the line, such as a
    // closing quote, into a comment.
    return QStringLiteral("Where 1=1 --");
}

void expectPersonFoundOrRefused(const AwkwardText &value, const std::function<QString()> &select)
{
    SCOPED_TRACE(value.name);
    // The size counts UTF-16 units: the 4,000-character text is valid on the server but too long
    // for the column, so person 1001 gets 'related' and the search must find nobody.
    const bool held = value.onServer && value.text.size() <= 40;  // the workplace's width
    onMain(QStringLiteral("Delete From ms個人"));
    onMain(QStringLiteral("Insert Into ms個人 (no個人, sz勤務先) Values (1001, ?), (1002, 'saved'), (1003, 'other')"),
             {held ? value.text : QStringLiteral("related")});
    QString sql = select();
    ASSERT_FALSE(sql.isEmpty());
    // Taken after select() has run, so only lines logged by the read itself are judged.
    const qsizetype logged = logLines().size();
    data::FieldRowArray rows;
    std::int32_t count = -1;
    zSvr::instance().R_Ary(sql, rows, count);
    QList<std::int32_t> found;
    // The field index comes first, so the select must return the person's number as its first
    // column.
    for (std::int32_t r = 0; r < count; ++r)
        found << core::CLng(rows(0, r));
    EXPECT_EQ(found, held ? QList<std::int32_t>{1001} : QList<std::int32_t>());
    const QString reported = logLines().mid(logged).join(u'\n');
    // Checked both ways: the overlong text finds nobody and logs nothing, while the NUL text finds
    // nobody and must log why.
    EXPECT_EQ(reported.isEmpty(), value.onServer) << reported.toStdString();
    if (!value.onServer) {
        EXPECT_TRUE(reported.contains(QStringLiteral("surrogate")) || reported.contains(QStringLiteral("NUL")))
            << reported.toStdString();
    }
}

}  // namespace data_test
