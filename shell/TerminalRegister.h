// The register of terminal names on a main database (ka端末): each name with the id of the data
// folder that holds records under it, so that no two folders lock as one terminal, and a folder
// finds there every name it has had. It works on any connection: the main database that is
// open, or one the folder used before.
#pragma once

#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace data {
class Connection;
}

namespace shell {

class TerminalRegister {
public:
    explicit TerminalRegister(data::Connection &connection) : m_connection(connection) {}

    // Makes the table on a database made before names were registered, and gives one made before
    // they had owners its owner column; false when it cannot (reported).
    bool prepare();

    enum class Claim {
        Claimed,      // registered for the folder now, or already its own
        InUse,        // another folder has it, or a name that locks as it does
        Unavailable,  // the register cannot be read or written
    };
    // Registers the name for the folder unless a name that locks as it does (alike in the first
    // width characters the lock column holds; 0 compares whole names) is another folder's. A
    // name registered without an owner (by an earlier version) is another's, unless takeUnowned:
    // the folder that kept the name takes it then.
    Claim claim(const QString &name, const QString &folder, int width, bool takeUnowned);
    // The folder that registered the name ("" for an earlier version's); nullopt when the name is
    // not registered or the register cannot be read.
    std::optional<QString> ownerOf(const QString &name);
    // Gives the name to the folder: a folder moved keeps its names.
    bool assign(const QString &name, const QString &folder);
    // The names the folder has registered; nullopt when they cannot be read (a register of an
    // earlier version holds none of a folder).
    std::optional<QStringList> namesOf(const QString &folder);
    // Lets one of the folder's names go, for any folder to take; false when that failed.
    bool release(const QString &name, const QString &folder);

private:
    // Runs a statement; false, reported, on failure.
    bool run(const QString &sql, const std::vector<core::Variant> &values, qint64 *changed = nullptr);
    // The first two columns of a query's rows; nullopt, reported, on failure.
    std::optional<std::vector<std::pair<QString, QString>>> rows(const QString &sql,
                                                                 const std::vector<core::Variant> &values);

    data::Connection &m_connection;
};

}  // namespace shell
