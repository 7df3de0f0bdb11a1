// The stamp a record carries so that a window writes or deletes it only as it read it: a new row
// starts at a number drawn at random, every write of the row adds one, and a keyed write names
// the stamp its window read. A record deleted and its number given again, or changed by another
// terminal since, no longer carries that stamp, and the write reaches nothing.
#pragma once

#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace data {

class Connection;

class RecordStamp {
public:
    // The column, one name in both naming modes.
    static const QString &column();
    // The tables whose records a window writes by their number or code.
    static const QStringList &tables();
    static bool carries(const QString &table);
    // The stamp of a new row: never 0 (what older rows start with) and far from the stamps of
    // the rows the number had before.
    static std::int32_t fresh();
    // "no版=no版+1": the SET item every UPDATE of such a table carries, keyed or set-based.
    static QString bump();
    // sql, an UPDATE of table, with bump() as its first SET item when the table carries stamps.
    static QString stepped(const QString &sql, const QString &table);
    // query, a SELECT of table, with the stamp as its last column, qualified as the query
    // qualifies keyField (another table of a join may carry one too); empty when the table
    // carries none or the query is no SELECT with a FROM of its own.
    static QString selecting(const QString &query, const QString &table, const QString &keyField);
    // A stamp as read: nullopt when the row had none to compare (the read named no stamp).
    static std::optional<std::int32_t> read(const core::Variant &value);
    // Adds the column to the tables of a database made before it (its rows start at 0).
    // A table the database lacks is left to whoever creates it; false when the column could
    // not be added.
    static bool addMissing(Connection &connection, QString *error = nullptr);
};

}  // namespace data
