// Where a main database is, as a data folder keeps it to reach that database again after it has
// moved to another: a database file by its path, or a server by its data link without the login's
// password, which is never kept.
#pragma once

#include <QString>

#include <memory>

namespace platform::odbc {
class DataLink;
}

namespace data {

class Connection;

QString fileAddress(const QString &path);
QString linkAddress(const platform::odbc::DataLink &link);

// What the user is told of the database: the file's path, or the server's link.
QString shownAddress(const QString &address);

// A connection to the database, for the main database's own statements; nullptr with the reason
// when it cannot be reached. gone is set for a database file that is no longer there.
std::shared_ptr<Connection> connectAddress(const QString &address, int timeoutSeconds, QString &error, bool &gone);

}  // namespace data
