/*
 * Edits a table one row at a time by building Jet statements for the database. open() loads the
 * field and key names, seek() reads the row of a key, and addNew() or edit() starts a change that
 * setValue() fills and update() writes. Until update(), changes live in m_row only, with m_changed
 * marking the fields that were set. m_row and m_changed follow the order of m_fields, so one index
 * serves them all.
 */
#include "platform/db/TableRecordset.h"

#include "platform/db/Database.h"

namespace platform::db {

namespace {

QString bracketed(const QString &name)
{
    return u'[' + name + u']';
}

}  // namespace

bool TableRecordset::fail(DbError::Code code, const QString &message)
{
    m_error = {};
    m_error.code = code;
    m_error.message = message;
    m_error.statement = m_table;
    return false;
}

bool TableRecordset::open(const QString &table)
{
    m_error = {};
    m_table = table;
    m_fields = m_database.fieldNames(table);
    m_key = m_database.primaryKey(table);
    m_hasRow = false;
    m_mode = Mode::None;
    if (m_fields.isEmpty())
        return fail(DbError::Code::Engine, QStringLiteral("the table %1 was not found").arg(table));
    if (m_key.isEmpty())
        return fail(DbError::Code::Unsupported, QStringLiteral("the table %1 has no primary key").arg(table));
    for (const QString &name : std::as_const(m_fields)) {
        // A closing bracket would end the bracketed name early in the statements built here.
        if (name.contains(u']'))
            return fail(DbError::Code::Unsupported, QStringLiteral("the field name %1 cannot be used").arg(name));
    }
    return true;
}

int TableRecordset::fieldIndex(const QString &field) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // Names match in any case of letters, and the first match wins.
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString TableRecordset::keyCondition() const
{
    QStringList terms;
    for (const QString &key : m_key)
        terms.append(bracketed(key) + QStringLiteral(" = ?"));
    // A key of fields a and b gives " Where [a] = ? And [b] = ?", so the key values must be passed
    // in the order of m_key.
    return QStringLiteral(" Where ") + terms.join(QStringLiteral(" And "));
}

bool TableRecordset::seek(const std::vector<core::Variant> &key)
{
    m_error = {};
    m_hasRow = false;
    m_mode = Mode::None;
    if (key.size() != size_t(m_key.size()))
        return fail(DbError::Code::Parameters,
                    QStringLiteral("the key of %1 has %2 fields").arg(m_table).arg(m_key.size()));
    QStringList columns;
    for (const QString &field : std::as_const(m_fields))
        columns.append(bracketed(field));
    // The columns are selected in the order of m_fields, which lets the row be copied by position.
    // One row is enough, as the whole primary key is given.
    const std::optional<ResultSet> rows =
        m_database.query(QStringLiteral("Select ") + columns.join(QStringLiteral(", ")) +
                             QStringLiteral(" From ") + bracketed(m_table) + keyCondition(),
                         key, 1);
    if (!rows) {
        m_error = m_database.lastError();
        return false;
    }
    // A missing row leaves the error empty, which tells it apart from a failed query.
    if (rows->isEmpty())
        return false;
    m_row.clear();
    for (int c = 0; c < rows->columnCount(); ++c)
        m_row.push_back(rows->value(0, c));
    // The key is kept as it was read, so that update() still finds the row after a key field was
    // given a new value.
    m_rowKey.clear();
    for (const QString &name : std::as_const(m_key))
        m_rowKey.push_back(m_row[size_t(fieldIndex(name))]);
    m_hasRow = true;
    return true;
}

core::Variant TableRecordset::value(const QString &field) const
{
    const int index = fieldIndex(field);
    // While adding, the values set so far can be read without a current row. An unknown field
    // gives null and no error.
    if (index < 0 || size_t(index) >= m_row.size() || (m_mode == Mode::None && !m_hasRow))
        return core::Variant::null();
    return m_row[size_t(index)];
}

void TableRecordset::addNew()
{
    m_mode = Mode::Adding;
    m_row.assign(size_t(m_fields.size()), core::Variant::null());
    m_changed.assign(size_t(m_fields.size()), false);
}

bool TableRecordset::edit()
{
    if (!m_hasRow)
        return fail(DbError::Code::NoRow, QStringLiteral("no current row to edit"));
    m_mode = Mode::Editing;
    // m_row keeps the values read by seek(), and with no field marked as changed, only those set
    // from now on are written.
    m_changed.assign(size_t(m_fields.size()), false);
    return true;
}

bool TableRecordset::setValue(const QString &field, const core::Variant &value)
{
    const int index = fieldIndex(field);
    if (m_mode == Mode::None)
        return fail(DbError::Code::Engine, QStringLiteral("call addNew() or edit() first"));
    if (index < 0)
        return fail(DbError::Code::Engine, QStringLiteral("%1 has no field %2").arg(m_table, field));
    m_row[size_t(index)] = value;
    m_changed[size_t(index)] = true;
    return true;
}

bool TableRecordset::update()
{
    m_error = {};
    if (m_mode == Mode::None)
        return fail(DbError::Code::Engine, QStringLiteral("call addNew() or edit() first"));
    QStringList names;
    std::vector<core::Variant> values;
    // names and values grow together, so each placeholder meets its own value.
    for (size_t i = 0; i < m_changed.size(); ++i) {
        if (m_changed[i]) {
            names.append(bracketed(m_fields[qsizetype(i)]));
            values.push_back(m_row[i]);
        }
    }
    const Mode mode = m_mode;
    // The change ends here even if the statement fails; another attempt has to start with addNew()
    // or edit().
    m_mode = Mode::None;
    if (names.isEmpty())
        return true;
    QString sql;
    if (mode == Mode::Adding) {
        sql = QStringLiteral("Insert Into ") + bracketed(m_table) + QStringLiteral(" (") +
              names.join(QStringLiteral(", ")) + QStringLiteral(") Values (") +
              QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    } else {
        // The separator carries the placeholders: names a and b give "[a] = ?, [b] = ?", the last
        // one coming from the text added after the join.
        sql = QStringLiteral("Update ") + bracketed(m_table) + QStringLiteral(" Set ") +
              names.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?") + keyCondition();
        // The key values go last, since the condition stands after the Set list.
        values.insert(values.end(), m_rowKey.begin(), m_rowKey.end());
    }
    if (!m_database.execute(sql, values)) {
        m_error = m_database.lastError();
        return false;
    }
    return true;
}

}  // namespace platform::db
