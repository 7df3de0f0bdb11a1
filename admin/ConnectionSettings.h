// What the connection dialog edits: where the main database is, as the data link file names it.
// A database file, a server reached through an ODBC data source name (the login is the data
// source's), or a server named by host, port and database with the system's own login. No
// password is ever written: a link that held one loses it when saved here.
#pragma once

#include <QString>

#include <optional>

namespace platform::odbc {
class DataLink;
}

namespace admin {

struct ConnectionSettings {
    enum class Kind { DatabaseFile, DataSourceName, Server };

    Kind kind = Kind::DatabaseFile;
    QString file;
    QString dataSourceName;
    QString server;
    QString port;
    QString database;

    static ConnectionSettings fromLink(const platform::odbc::DataLink &link);
    // The link's initialisation string; nullopt with the reason when a needed value is missing
    // or a value holds a line break.
    std::optional<QString> initString(QString *error = nullptr) const;
    // Writes the data link file (owner-only); false with the reason.
    bool write(const QString &path, QString *error = nullptr) const;

    friend bool operator==(const ConnectionSettings &, const ConnectionSettings &) = default;
};

}  // namespace admin
