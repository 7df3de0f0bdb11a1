/*
 * Keeps a version number in the records of a fixed list of tables and builds the SQL that reads
 * and raises it. selecting adds the column to a query, read takes the value out of the row, and
 * stepped puts the increment into an update; for a table off the list, selecting gives an empty
 * string and stepped the statement unchanged. addMissing must have given older databases the
 * column before such SQL can run on them.
 */
#include "data/RecordStamp.h"

#include "data/Connection.h"

#include "platform/db/Database.h"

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
    // The upper bound is exclusive, so the start lies between 1 and 1073741823. That leaves over a
    // billion steps before a 32-bit number overflows.
    return QRandomGenerator::global()->bounded(1, 1 << 30);
}

QString RecordStamp::bump()
{
    // The database does the adding, so a writer that never read the stamp still moves it on.
    return column() + u'=' + column() + QStringLiteral("+1");
}

QString RecordStamp::stepped(const QString &sql, const QString &table)
{
    static const QString set = QStringLiteral(" Set ");
    // The first " Set " counts, with a space on both sides. "Update rt備考 Set a=1" becomes "Update
    // rt備考 Set no版=no版+1, a=1".
    const qsizetype at = sql.indexOf(set, 0, Qt::CaseInsensitive);
    if (!carries(table) || at < 0 || !sql.trimmed().startsWith(QStringLiteral("Update "), Qt::CaseInsensitive))
        return sql;
    return sql.left(at + set.size()) + bump() + QStringLiteral(", ") + sql.mid(at + set.size());
}

namespace {

// Where the query's own FROM begins: outside brackets and quotes, so that a subquery's does not count.
qsizetype topLevelFrom(const QString &query)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < query.size(); ++i) {
        const QChar c = query.at(i);
        // Inside quotes or brackets only the closing character matters. A doubled quote closes and
        // opens again at once, which leaves the scan in the same state.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c.isSpace() && i + 5 < query.size() && query.at(i + 5).isSpace() &&
                   QStringView(query).mid(i + 1, 4).compare(u"From", Qt::CaseInsensitive) == 0) {
            // This is the white space before the word, so the caller can insert a column right at
            // this place.
            return i;
        }
    }
    return -1;
}

// The qualifier of the query's first "p.key" that a space, a comma or the end closes ("p");
// empty when the query writes none.
QString qualifierOf(const QString &query, const QString &key)
{
    const auto separates = [](QChar c) {
        return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u',';
    };
    const auto qualifies = [&separates](QChar c) {
        return !separates(c) && c != u'.' && c != u'(' && c != u')';
    };
    const QString dotted = u'.' + key;
    for (qsizetype dot = query.indexOf(dotted); dot >= 0; dot = query.indexOf(dotted, dot + 1)) {
        const qsizetype after = dot + dotted.size();
        // The key must end here: looking for ".no" must not stop at ".no2".
        if (after < query.size() && !separates(query.at(after)))
            continue;
        qsizetype start = dot;
        // Walks back to a separator, a bracket or another dot, so "x.p.key" gives "p".
        while (start > 0 && qualifies(query.at(start - 1)))
            --start;
        if (start < dot)
            return query.mid(start, dot - start);
    }
    return QString();
}

}  // namespace

QString RecordStamp::selecting(const QString &query, const QString &table, const QString &keyField)
{
    if (!carries(table) || !query.trimmed().startsWith(QStringLiteral("Select "), Qt::CaseInsensitive))
        return QString();
    const qsizetype from = topLevelFrom(query);
    if (from < 0)
        return QString();
    // keyField may come qualified itself; only the part after its last dot is looked for.
    const QString key = keyField.mid(keyField.lastIndexOf(u'.') + 1).trimmed();
    const QString qualifier = qualifierOf(query, key);
    // With the key "no", "Select a.no, b.x From a, b" becomes "Select a.no, b.x, a.no版 From a, b".
    // The stamp goes last, so the places of the query's own columns do not shift.
    return query.left(from) + QStringLiteral(", ") + (qualifier.isEmpty() ? QString() : qualifier + u'.') +
           column() + query.mid(from);
}

std::optional<std::int32_t> RecordStamp::read(const core::Variant &value)
{
    // A table reads one for every row: the whole number a database gives is taken as it is.
    if (value.type() == core::Variant::Type::Long)
        return value.longValue();
    // No value is kept apart from 0, which is a real stamp: the one older rows start with.
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    return core::CLng(value, 0);
}

// Collects the tables that lack the column first and alters them afterwards, so the read held on a
// file's schema is let go before the first change. A second call finds nothing lacking and alters
// nothing.
bool RecordStamp::addMissing(Connection &connection, QString *error)
{
    platform::db::Database *file = connection.file();
    QStringList lacking;
    if (file) {
        // Looked up in the file's schema as it stands under one read, rather than by two
        // statements to compile for each table: the start asks this every time.
        const std::shared_ptr<const void> read = connection.holdReads();
        for (const QString &table : tables()) {
            // Both tests are needed: a table that is absent does not resolve the column either,
            // and must not be altered.
            if (!file->resolves(table, column()) && file->resolves(table))
                lacking << table;
        }
    } else {
        // Whether a query runs: a missing table or column is what is asked.
        const auto answers = [&connection](const QString &sql) {
            const std::unique_ptr<Cursor> rows = connection.open(sql);
            platform::db::ResultSet read;
            // A query that does not open and one that fails at its first fetch both count as no
            // answer.
            return rows && rows->fetch(read, 1);
        };
        for (const QString &table : tables()) {
            // A failure of the first query alone could mean a missing table; the second, which
            // does not name the column, settles which it is.
            if (!answers(QStringLiteral("Select ") + column() + QStringLiteral(" From ") + table + QStringLiteral(" Where 1=0")) &&
                answers(QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where 1=0")))
                lacking << table;
        }
    }
    for (const QString &table : std::as_const(lacking)) {
        const QString sql = QStringLiteral("Alter Table ") + table + QStringLiteral(" Add ") + column() +
                            (file ? QStringLiteral(" Long Default 0") : QStringLiteral(" int Not Null Default 0"));
        if (!connection.execute(sql)) {
            if (error)
                *error = connection.lastError() + QStringLiteral(": ") + sql;
            // Tables altered before the failing one are not undone here.
            return false;
        }
    }
    return true;
}

}  // namespace data
