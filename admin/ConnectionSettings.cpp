/*
 * Converts between a data link and the fields the connection dialog edits. Reading sorts a link
 * into one of three kinds by its provider alone and fills only that kind's fields. Writing checks
 * the fields first, then builds a string whose provider leads back to the same kind, and hands it
 * on for storing only when nothing was refused.
 */
#include "admin/ConnectionSettings.h"

#include "platform/odbc/DataLink.h"

#include <QStringList>

namespace admin {

using platform::odbc::DataLink;
using platform::odbc::initStringValue;

ConnectionSettings ConnectionSettings::fromLink(const DataLink &link)
{
    ConnectionSettings settings;
    const QString provider = link.provider().toLower();
    // A link without a provider also counts as a database file.
    if (link.isJet() || provider.isEmpty()) {
        settings.file = link.dataSource();
        return settings;
    }
    if (provider.startsWith(QStringLiteral("msdasql"))) {
        settings.kind = Kind::DataSourceName;
        settings.dataSourceName = link.dataSource();
        return settings;
    }
    settings.kind = Kind::Server;
    const QString source = link.dataSource();
    // Only the first comma splits: "db1,1433" gives server db1 and port 1433; without a comma the
    // whole text is the server.
    const qsizetype comma = source.indexOf(u',');
    settings.server = comma < 0 ? source : source.left(comma).trimmed();
    settings.port = comma < 0 ? QString() : source.mid(comma + 1).trimmed();
    settings.database = link.value(QStringLiteral("Initial Catalog"));
    return settings;
}

std::optional<QString> ConnectionSettings::initString(QString *error) const
{
    const auto refuse = [error](const QString &reason) -> std::optional<QString> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // All five fields are checked whatever the kind, so a line break left in an unused field also
    // refuses the string.
    for (const QString *value : {&file, &dataSourceName, &server, &port, &database}) {
        if (value->contains(u'\r') || value->contains(u'\n'))
            return refuse(QStringLiteral("改行を含む値は指定できません"));
    }
    const QString tail = QStringLiteral(";Persist Security Info=False");
    switch (kind) {
    case Kind::DatabaseFile:
        if (file.trimmed().isEmpty())
            return refuse(QStringLiteral("ﾃﾞ-ﾀ-ﾍﾞ-ｽ ﾌｧｲﾙを指定して下さい"));
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + initStringValue(file) + tail;
    case Kind::DataSourceName:
        if (dataSourceName.trimmed().isEmpty())
            return refuse(QStringLiteral("ﾃﾞ-ﾀ ｿ-ｽ名を指定して下さい"));
        return QStringLiteral("Provider=MSDASQL.1;Data Source=") + initStringValue(dataSourceName.trimmed()) + tail;
    case Kind::Server: {
        if (server.trimmed().isEmpty() || database.trimmed().isEmpty())
            return refuse(QStringLiteral("ｻ-ﾊﾞ-名とﾃﾞ-ﾀ-ﾍﾞ-ｽ名を指定して下さい"));
        bool numeric = false;
        const int number = port.trimmed().toInt(&numeric);
        // A blank port passes and adds nothing to the source; "abc", 0 and 65536 are refused, 1
        // and 65535 accepted.
        if (!port.trimmed().isEmpty() && (!numeric || number < 1 || number > 65535))
            return refuse(QStringLiteral("ﾎﾟｰﾄ番号は 1 から 65535 までの数で指定して下さい"));
        const QString source = server.trimmed() + (port.trimmed().isEmpty() ? QString() : u',' + port.trimmed());
        return QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=") + initStringValue(source) +
               QStringLiteral(";Initial Catalog=") + initStringValue(database.trimmed()) + tail;
    }
    }
    return std::nullopt;
}

bool ConnectionSettings::write(const QString &path, QString *error) const
{
    const std::optional<QString> text = initString(error);
    // A refusal stops here: DataLink::write is not called and the error keeps initString's reason.
    return text && DataLink::write(path, *text, error);
}

}  // namespace admin
