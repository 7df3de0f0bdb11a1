// A data link file (".udl"): three lines in UTF-16LE, the last an OLE DB initialisation string
// such as "Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=Zelta;User ID=u;Password=p".
// It names either the Jet provider and a database file, or a server, which this program
// reaches through unixODBC and the FreeTDS driver. A password it holds is given to the driver
// and to nothing else: redacted() is the form for logs and messages.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace platform::odbc {

class DataLink {
public:
    // Reads the file: with a byte-order mark (UTF-16LE or UTF-8) or without one (UTF-16LE when
    // it looks so, else UTF-8). The initialisation string is the first line that is neither
    // "[oledb]" nor a comment (";").
    static std::optional<DataLink> read(const QString &path, QString *error = nullptr);
    static DataLink parse(const QString &initString);

    // Writes a data link to a database file, as the program makes one on its first start: the
    // three lines in UTF-16LE with a byte-order mark, no password, readable by the owner only.
    // The path is quoted, so that ";" or "=" in it stays part of it; one with a line break is
    // refused.
    static bool writeJet(const QString &path, const QString &databasePath, QString *error = nullptr);
    // Writes the three lines around any initialisation string, in the same form and mode; one
    // with a line break is refused.
    static bool write(const QString &path, const QString &initString, QString *error = nullptr);

    // The value of a keyword, compared without regard to case; "" when absent.
    QString value(const QString &keyword) const;
    QString provider() const { return value(QStringLiteral("Provider")); }
    // The provider's name holds "Jet" (exact case): the data source is a database file.
    bool isJet() const { return provider().contains(QStringLiteral("Jet")); }
    QString dataSource() const { return value(QStringLiteral("Data Source")); }

    // The ODBC connection string for a server provider (SQLOLEDB, SQLNCLI, MSOLEDBSQL, MSDASQL);
    // nullopt with a reason for the Jet provider and for providers this program cannot reach.
    std::optional<QString> odbcConnectionString(QString *error = nullptr) const;

    // The initialisation string with every password replaced by "****".
    QString redacted() const;
    // The initialisation string without its passwords (those of an ODBC string in its extended
    // properties too): what may be kept to reach the same database again with the login the
    // system gives.
    QString withoutPassword() const;

private:
    QList<QPair<QString, QString>> m_properties;  // in the order written
};

// A value for an OLE DB initialisation string: between double quotes, inner ones doubled.
QString initStringValue(const QString &value);

// A value for an ODBC connection string: braced when it holds what would end it early.
QString odbcValue(const QString &value);

}  // namespace platform::odbc
