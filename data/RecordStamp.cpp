#include "data/RecordStamp.h"

#include "data/Connection.h"

#include "core/Convert.h"

#include <QRandomGenerator>

namespace data {

const QString &RecordStamp::column()
{
    static const QString name = QStringLiteral("no版");
    return name;
}

const QStringList &RecordStamp::tables()
{
    static const QStringList names{QStringLiteral("ms個人"), QStringLiteral("tb連絡先"), QStringLiteral("msMbx"),
                                   QStringLiteral("rt備考"), QStringLiteral("ms担当"),   QStringLiteral("ms区分1"),
                                   QStringLiteral("ms区分2"), QStringLiteral("ms敬称"),  QStringLiteral("ms連絡")};
    return names;
}

bool RecordStamp::carries(const QString &table)
{
    return tables().contains(table.trimmed(), Qt::CaseInsensitive);
}

std::int32_t RecordStamp::fresh()
{
    return QRandomGenerator::global()->bounded(1, 1 << 30);
}

QString RecordStamp::bump()
{
    return column() + u'=' + column() + QStringLiteral("+1");
}

QString RecordStamp::stepped(const QString &sql, const QString &table)
{
    static const QString set = QStringLiteral(" Set ");
    const qsizetype at = sql.indexOf(set, 0, Qt::CaseInsensitive);
    if (!carries(table) || at < 0 || !sql.trimmed().startsWith(QStringLiteral("Update "), Qt::CaseInsensitive))
        return sql;
    return sql.left(at + set.size()) + bump() + QStringLiteral(", ") + sql.mid(at + set.size());
}

std::optional<std::int32_t> RecordStamp::read(const core::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    return core::CLng(value, 0);
}

bool RecordStamp::addMissing(Connection &connection, QString *error)
{
    // Whether a query runs: a missing table or column is what is asked.
    const auto answers = [&connection](const QString &sql) {
        const std::unique_ptr<Cursor> rows = connection.open(sql);
        platform::db::ResultSet read;
        return rows && rows->fetch(read, 1);
    };
    const bool file = connection.file() != nullptr;
    for (const QString &table : tables()) {
        if (answers(QStringLiteral("Select ") + column() + QStringLiteral(" From ") + table + QStringLiteral(" Where 1=0")) ||
            !answers(QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where 1=0")))
            continue;
        const QString sql = QStringLiteral("Alter Table ") + table + QStringLiteral(" Add ") + column() +
                            (file ? QStringLiteral(" Long Default 0") : QStringLiteral(" int Not Null Default 0"));
        if (!connection.execute(sql)) {
            if (error)
                *error = connection.lastError() + QStringLiteral(": ") + sql;
            return false;
        }
    }
    return true;
}

}  // namespace data
