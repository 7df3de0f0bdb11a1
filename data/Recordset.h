// A result the caller may change, as R_Rset opens it: the rows of a query of one table, read at
// open, with a current row that can be edited, and new rows that can be added. Each update
// writes one row with bound values: a new row by INSERT, a changed one by UPDATE on the table's
// key (or, without a key, on every field as it was read). The record window keeps its memo
// document in rt備考 this way.
#pragma once

#include "data/Connection.h"

#include "core/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace data {

class Recordset {
public:
    enum class Access { ReadOnly, Updatable };

    bool open(const std::shared_ptr<Connection> &connection, const QString &sql, Access access, QString &error);
    void close();
    const QString &error() const { return m_error; }

    bool eof() const { return m_row >= m_rows.size(); }
    void moveNext() { ++m_row; }
    // A field of the current row, or of the row being added or edited; Null when absent.
    core::Variant value(const QString &field) const;

    void addNew();
    bool edit();  // false without a current row
    bool setValue(const QString &field, const core::Variant &value);
    // Writes the row being added or edited: only the fields that were set.
    bool update();

private:
    enum class Mode { None, Adding, Editing };

    int fieldIndex(const QString &field) const;
    bool fail(const QString &message);

    std::shared_ptr<Connection> m_connection;
    Access m_access = Access::ReadOnly;
    QString m_table;
    QStringList m_key;
    QStringList m_fields;
    std::vector<std::vector<core::Variant>> m_rows;
    size_t m_row = 0;
    Mode m_mode = Mode::None;
    std::vector<core::Variant> m_buffer;
    std::vector<bool> m_changed;
    QString m_error;
};

}  // namespace data
