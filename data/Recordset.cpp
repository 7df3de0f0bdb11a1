/*
 * Holds a query's rows in memory and writes single-row changes back as parameterised SQL. open
 * copies the rows; addNew or edit fills m_buffer, setValue changes it and marks the field in
 * m_changed, and update builds an Insert or an Update from the marked fields. m_rows keeps the row
 * as read until the update succeeds, because the Where clause is made from it. m_fields, m_buffer,
 * m_changed and each row share one field order, so one index serves them all.
 */
#include "data/Recordset.h"

#include <QRegularExpression>

namespace data {

namespace {

QString bracketed(const QString &name)
{
    return u'[' + name + u']';
}

// The table a one-table query reads: the first word after "From".
QString tableOf(const QString &sql)
{
    // The bracketed form is tried first, so that a name with spaces is taken whole: "From [a b]
    // Where" gives "a b". A plain name ends at white space, a comma or a semicolon.
    static const QRegularExpression from(QStringLiteral("\\bFrom\\s+(\\[[^\\]]+\\]|[^\\s,;]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(sql);
    if (!match.hasMatch())
        return QString();
    QString table = match.captured(1);
    if (table.startsWith(u'['))
        table = table.mid(1, table.size() - 2);
    return table;
}

}  // namespace

bool Recordset::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool Recordset::open(const std::shared_ptr<Connection> &connection, const QString &sql, Access access,
                     QString &error)
{
    // The old rows go before the new query is tried, so a failed opening leaves none of them
    // behind.
    close();
    if (!connection)
        return fail(error = QStringLiteral("no database is open"));
    std::unique_ptr<Cursor> cursor = connection->open(sql);
    platform::db::ResultSet rows;
    if (!cursor || !cursor->fetch(rows)) {
        // Without a cursor there is nothing but the connection to give the reason.
        error = cursor ? cursor->error() : connection->lastError();
        return fail(error);
    }
    m_table = tableOf(sql);
    if (access == Access::Updatable && m_table.isEmpty())
        return fail(error = QStringLiteral("only a query of one table can be changed"));
    for (const platform::db::ResultColumn &column : cursor->columns())
        m_fields << column.name;
    // The rows are copied into vectors of their own, which lets update replace one in place.
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        std::vector<core::Variant> &row = m_rows.emplace_back();
        for (int c = 0; c < rows.columnCount(); ++c)
            row.push_back(rows.value(r, c));
    }
    if (access == Access::Updatable)
        m_key = connection->primaryKey(m_table);
    // Set only once all has succeeded: update refuses to run while there is no connection. Sharing
    // it keeps the connection alive as long as this recordset is open.
    m_connection = connection;
    m_access = access;
    return true;
}

void Recordset::close()
{
    m_connection.reset();
    m_table.clear();
    m_key.clear();
    m_fields.clear();
    m_rows.clear();
    m_row = 0;
    m_mode = Mode::None;
    m_error.clear();
}

int Recordset::fieldIndex(const QString &field) const
{
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

core::Variant Recordset::value(const QString &field) const
{
    const int index = fieldIndex(field);
    // An unknown field reads as null, just like a field that holds null; setValue, by contrast,
    // reports it.
    if (index < 0)
        return core::Variant::null();
    // During an edit or an addition the pending values are read, so a value set shows before
    // update is called.
    if (m_mode != Mode::None)
        return m_buffer[size_t(index)];
    return eof() ? core::Variant::null() : m_rows[m_row][size_t(index)];
}

void Recordset::addNew()
{
    m_mode = Mode::Adding;
    m_buffer.assign(m_fields.size(), core::Variant::null());
    // With nothing marked yet, the Insert will name only the fields set afterwards and leave the
    // others to the database.
    m_changed.assign(m_fields.size(), false);
}

bool Recordset::edit()
{
    if (eof())
        return fail(QStringLiteral("there is no current row to edit"));
    m_mode = Mode::Editing;
    m_buffer = m_rows[m_row];
    m_changed.assign(m_fields.size(), false);
    return true;
}

bool Recordset::setValue(const QString &field, const core::Variant &value)
{
    if (m_access != Access::Updatable)
        return fail(QStringLiteral("the result was opened read-only"));
    // Setting a value with no edit begun starts one on the current row, which fails past the last
    // row.
    if (m_mode == Mode::None && !edit())
        return false;
    const int index = fieldIndex(field);
    if (index < 0)
        return fail(QStringLiteral("%1 is not a field of the result").arg(field));
    m_buffer[size_t(index)] = value;
    m_changed[size_t(index)] = true;
    return true;
}

bool Recordset::update()
{
    if (!m_connection || m_mode == Mode::None)
        return fail(QStringLiteral("no row is being added or edited"));
    QStringList names;
    std::vector<core::Variant> values;
    // Names and values are gathered in one pass, so each placeholder meets its own value.
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_changed[size_t(i)]) {
            names << m_fields[i];
            values.push_back(m_buffer[size_t(i)]);
        }
    }
    QString sql;
    if (m_mode == Mode::Adding) {
        QStringList columns;
        for (const QString &name : std::as_const(names))
            columns << bracketed(name);
        sql = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                  .arg(bracketed(m_table), columns.join(QStringLiteral(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (const QString &name : std::as_const(names))
            sets << bracketed(name) + QStringLiteral(" = ?");
        // The row as read: by its key, or by every field but binary ones without a key.
        QStringList conditions;
        const std::vector<core::Variant> &original = m_rows[m_row];
        for (int i = 0; i < int(m_fields.size()); ++i) {
            const core::Variant &was = original[size_t(i)];
            const bool keyField = m_key.contains(m_fields[i], Qt::CaseInsensitive);
            // With a key, only the key fields are compared; without one, every field except those
            // read as bytes.
            if ((!m_key.isEmpty() && !keyField) || was.type() == core::Variant::Type::Bytes)
                continue;
            // In SQL "= ?" does not match a null, so the row would not be found again without Is
            // Null.
            if (was.isNull()) {
                conditions << bracketed(m_fields[i]) + QStringLiteral(" Is Null");
            } else {
                conditions << bracketed(m_fields[i]) + QStringLiteral(" = ?");
                // Where values follow the Set values, as their placeholders do. With key id 7 and
                // name set to x, the statement is "Update [t] Set [name] = ? Where [id] = ?" and
                // the values are x, 7.
                values.push_back(was);
            }
        }
        // An edit that set no field ends well without a statement, as an empty Set list would not
        // be valid SQL.
        if (sets.isEmpty()) {
            m_mode = Mode::None;
            return true;
        }
        sql = QStringLiteral("Update %1 Set %2 Where %3")
                  .arg(bracketed(m_table), sets.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" And ")));
    }
    qint64 changed = 0;
    // On failure the mode and the buffer stay, so the caller can correct a value and call update
    // again.
    if (!m_connection->execute(sql, values, &changed))
        return fail(m_connection->lastError());
    if (m_mode == Mode::Editing) {
        if (changed == 0)
            return fail(QStringLiteral("the row was changed or deleted meanwhile"));
        // The written values become the row as read, and a further edit builds its Where from
        // them. An added row is not put into m_rows.
        m_rows[m_row] = m_buffer;
    }
    m_mode = Mode::None;
    return true;
}

}  // namespace data
