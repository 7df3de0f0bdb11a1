#include "data/SysData.h"

#include "data/tSQL.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/ErrorReport.h"
#include "core/Sys.h"

namespace data {

namespace {

enum class Draw { Taken, Failed, RowMadeMeanwhile };

// The counter is raised before it is read, so that the write lock is held from the first
// statement on, on a database file and on a server alike.
Draw drawOnce(Connection &connection, const QString &counter, std::int32_t count, std::int32_t &first, QString &error)
{
    ConnectionTransaction transaction(connection);
    qint64 changed = 0;
    const auto run = [&](const QString &sql, const std::vector<core::Variant> &values) {
        if (connection.execute(sql, values, &changed))
            return true;
        error = connection.lastError();
        return false;
    };
    if (!transaction.isActive()) {
        error = connection.lastError();
        return Draw::Failed;
    }
    if (!run(QStringLiteral("Update ka伝票 Set no伝票 = no伝票 + ? Where sk伝票 = ? And no伝票 <> 0"), {count, counter}))
        return Draw::Failed;
    if (changed == 0 &&
        !run(QStringLiteral("Update ka伝票 Set no伝票 = ? Where sk伝票 = ?"), {1000 + count, counter}))
        return Draw::Failed;
    if (changed == 0 &&
        !run(QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values (?, ?)"), {counter, 1000 + count}))
        return Draw::RowMadeMeanwhile;
    std::unique_ptr<Cursor> cursor =
        connection.open(QStringLiteral("Select no伝票 From ka伝票 Where sk伝票 = ?"), {counter});
    platform::db::ResultSet rows;
    if (!cursor || !cursor->fetch(rows, 1) || rows.isEmpty()) {
        error = cursor ? cursor->error() : connection.lastError();
        return Draw::Failed;
    }
    const std::int32_t last = core::CLng(rows.value(0, 0));
    cursor.reset();
    if (!transaction.commit()) {
        error = connection.lastError();
        return Draw::Failed;
    }
    first = last - count + 1;
    return Draw::Taken;
}

}  // namespace

// Two terminals may find a counter missing at once and both make its row: the second's insert
// is refused, and its draw runs once more on the row the first made.
bool takeNumbers(Connection &connection, const QString &counter, std::int32_t count, std::int32_t &first,
                 QString &error)
{
    Draw draw = drawOnce(connection, counter, count, first, error);
    if (draw == Draw::RowMadeMeanwhile)
        draw = drawOnce(connection, counter, count, first, error);
    return draw == Draw::Taken;
}

}  // namespace data

namespace Sys {

bool syDnNo(const QString &sTb, std::int32_t nSu, std::int32_t &nNo)
{
    if (nSu == 0)
        return true;
    if (iDbKnd == 3) {
        bool failed = true;
        tSQL::instance().T_DnNo(sTb, nSu, nNo, failed);
        if (!failed)
            return true;
    }
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    QString error = QStringLiteral("no main database is open");
    if (connection && data::takeNumbers(*connection, sTb, nSu, nNo, error))
        return true;
    sySysErr(QStringLiteral("syDnNo"), error, QStringLiteral("counter ") + sTb);
    return false;
}

// The key becomes SQL only as the name of a column that ka管理 has.
core::Variant syKaVL(const QString &sKey)
{
    if (!bRun)
        return core::Variant();
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    std::unique_ptr<data::Cursor> columns =
        connection ? connection->open(QStringLiteral("Select * From ka管理 Where 1 = 0")) : nullptr;
    if (!columns) {
        sySysErr(QStringLiteral("syKaVL"),
                 connection ? connection->lastError() : QStringLiteral("no main database is open"));
        return core::Variant();
    }
    QString column;
    for (const platform::db::ResultColumn &candidate : columns->columns()) {
        if (candidate.name.compare(sKey, Qt::CaseInsensitive) == 0)
            column = candidate.name;
    }
    columns.reset();  // a server answers one statement at a time
    core::Variant value;
    if (!column.isEmpty())
        zSvr::instance().R_PAry(QStringLiteral("?Select [") + column + QStringLiteral("] From ka管理"), value);
    return value;
}

}  // namespace Sys
