// DAO's table-type recordset opened on the index "PrimaryKey": seek a row by its key, read its
// fields, edit them or add a row, then update. The stored column widths and window layouts are
// kept this way. Every value travels as a bound parameter.
#pragma once

#include "platform/db/DbError.h"

#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::db {

class Database;

class TableRecordset {
public:
    explicit TableRecordset(Database &database) : m_database(database) {}

    // False when the table is missing or has no primary key.
    bool open(const QString &table);
    const QStringList &fields() const { return m_fields; }
    const DbError &error() const { return m_error; }

    // Seek "=" on the key: true when a row was found; it becomes the current row.
    bool seek(const std::vector<core::Variant> &key);
    bool noMatch() const { return !m_hasRow; }
    // A field of the current row (or of the row being added or edited); Null when absent.
    core::Variant value(const QString &field) const;

    void addNew();
    bool edit();  // false without a current row
    bool setValue(const QString &field, const core::Variant &value);
    // Writes the row being added or edited: only the fields that were set.
    bool update();

private:
    enum class Mode { None, Adding, Editing };

    int fieldIndex(const QString &field) const;
    bool fail(DbError::Code code, const QString &message);
    QString keyCondition() const;

    Database &m_database;
    QString m_table;
    QStringList m_fields;
    QStringList m_key;
    std::vector<core::Variant> m_row;
    std::vector<core::Variant> m_rowKey;  // the key of the row as read
    std::vector<bool> m_changed;
    bool m_hasRow = false;
    Mode m_mode = Mode::None;
    DbError m_error;
};

}  // namespace platform::db
