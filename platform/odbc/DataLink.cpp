/*
 * Turns a data link, a text file around one OLE DB initialisation string, into keyword and value
 * pairs, and those into an ODBC connection string or a text to show or keep. read() decodes the
 * file, picks the settings line and hands it to parse(), which fills m_properties; value() then
 * looks keywords up there for odbcConnectionString(). In the other direction writeJet() builds a
 * string and write() puts it into a file. Two quoting forms must not be mixed: initStringValue()
 * follows OLE DB, odbcValue() follows ODBC. A null error pointer is accepted and only loses the
 * reason.
 */
#include "platform/odbc/DataLink.h"

#include "core/WholeFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace platform::odbc {

namespace {

const QString kPasswordKeyword = QStringLiteral("Password");
const QString kOdbcDriver = QStringLiteral("FreeTDS");

// The marks are tested first, because only a file without one has to be guessed at: "[oledb]"
// begins with the bytes 5B 00 in UTF-16LE but 5B 6F in UTF-8. The mark itself is cut off, or it
// would stay in front of the first line and "[oledb]" would no longer match.
QString decodeFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Without a mark: UTF-16LE shows a zero byte after each ASCII character.
    if (bytes.size() >= 2 && bytes[1] == '\0')
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    return QString::fromUtf8(bytes);
}

// The ODBC spelling PWD counts too, so that redacted() and withoutPassword() catch a password
// under either name.
bool isPasswordKeyword(const QString &keyword)
{
    return keyword.compare(kPasswordKeyword, Qt::CaseInsensitive) == 0 ||
           keyword.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) == 0;
}

// "tcp:host,1433" -> host and port; "(local)" and "." are this machine.
void splitServer(QString server, QString &host, QString &port)
{
    // The prefix goes first, since it would otherwise end up in the host name: "TCP:., 1433"
    // becomes "., 1433", then port "1433" and host ".", which turns into "localhost".
    for (const QString &protocol : {QStringLiteral("tcp:"), QStringLiteral("np:"), QStringLiteral("lpc:")}) {
        if (server.startsWith(protocol, Qt::CaseInsensitive))
            server.remove(0, protocol.size());
    }
    // Without a comma port keeps what the caller passed in; odbcConnectionString() passes an empty
    // string and then leaves the Port keyword out.
    const qsizetype comma = server.indexOf(u',');
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server.truncate(comma);
    }
    host = server.trimmed();
    if (host == QStringLiteral(".") || host.compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("localhost");
}

// An absent keyword reads as an empty string, which matches none of these words, so a link that
// says nothing about it logs in with its user and password.
bool isTrusted(const DataLink &link)
{
    const QString integrated = link.value(QStringLiteral("Integrated Security"));
    const QString trusted = link.value(QStringLiteral("Trusted_Connection"));
    return integrated.compare(QStringLiteral("SSPI"), Qt::CaseInsensitive) == 0 ||
           integrated.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
           trusted.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Blanks at either end also call for braces, since they could be lost otherwise. Inside braces
// only "}" needs doubling: "a;b}c" becomes "{a;b}}c}". An empty value is returned as it is.
QString odbcValue(const QString &value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
                       !value.contains(u'=') && value == value.trimmed();
    if (plain)
        return value;
    return u'{' + QString(value).replace(u'}', QStringLiteral("}}")) + u'}';
}

// One pass with a single index: skip separators, read a keyword up to "=", read its value up to
// ";". Nothing is refused: a keyword without "=" gets an empty value, and a value without a
// keyword is dropped.
DataLink DataLink::parse(const QString &initString)
{
    DataLink link;
    const QString &s = initString;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (s[i] == u';' || s[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        QString keyword;
        while (i < n) {
            if (s[i] == u'=') {
                // Example: "a==b=c" gives the keyword "a=b" and the value "c".
                if (i + 1 < n && s[i + 1] == u'=') {  // "==" is an equals sign inside a keyword
                    keyword += u'=';
                    i += 2;
                    continue;
                }
                break;
            }
            if (s[i] == u';')
                break;
            keyword += s[i++];
        }
        QString value;
        if (i < n && s[i] == u'=') {
            ++i;
            while (i < n && s[i] == u' ')
                ++i;
            // Only a quote at the very start of the value opens a quoted one. Inside it ";" is
            // plain text and a doubled quote stands for one: "x;y""z" in double quotes gives
            // x;y"z. An unclosed quote runs to the end of the string.
            if (i < n && (s[i] == u'"' || s[i] == u'\'')) {
                const QChar quote = s[i++];
                while (i < n) {
                    if (s[i] == quote) {
                        if (i + 1 < n && s[i + 1] == quote) {
                            value += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += s[i++];
                }
                // Whatever stands between the closing quote and the next ";" is ignored, so it
                // cannot become part of the next keyword.
                while (i < n && s[i] != u';')
                    ++i;
            } else {
                while (i < n && s[i] != u';')
                    value += s[i++];
                // Blanks are trimmed here only; within quotes they belong to the value.
                value = value.trimmed();
            }
        }
        keyword = keyword.trimmed();
        if (!keyword.isEmpty())
            link.m_properties.append({keyword, value});
    }
    return link;
}

std::optional<DataLink> DataLink::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Splitting at "\n" leaves the "\r" of Windows line ends behind; trimmed() below removes it.
    const QStringList lines = decodeFile(file.readAll()).split(QStringLiteral("\n"));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') ||
            line.compare(QStringLiteral("[oledb]"), Qt::CaseInsensitive) == 0)
            continue;
        return parse(line);
    }
    if (error)
        *error = QStringLiteral("%1 holds no connection settings").arg(path);
    return std::nullopt;
}

// The counterpart of the quoted branch in parse(), which turns each doubled quote back into one.
QString initStringValue(const QString &value)
{
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool DataLink::writeJet(const QString &path, const QString &databasePath, QString *error)
{
    return write(path,
                 QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + initStringValue(databasePath) +
                     QStringLiteral(";Persist Security Info=False"),
                 error);
}

bool DataLink::write(const QString &path, const QString &initString, QString *error)
{
    // The string is one line: a line break would end it inside a value.
    if (initString.contains(u'\r') || initString.contains(u'\n')) {
        if (error)
            *error = QStringLiteral("%1: the connection settings hold a line break").arg(path);
        return false;
    }
    const QString text = QStringLiteral("[oledb]\r\n"
                                        "; Everything after this line is an OLE DB initstring\r\n") +
                         initString + QStringLiteral("\r\n");
    // The length is given because the mark is raw bytes, not text. The text follows at two bytes
    // per UTF-16 unit, without its terminating zero.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // The link may hold a password: it is its owner's alone.
    if (core::WriteFailure failure; !core::writeWholeFile(path, bytes, failure, core::FileAccess::OwnerOnly)) {
        if (error)
            *error = failure.message();
        return false;
    }
    return true;
}

QString DataLink::value(const QString &keyword) const
{
    for (const auto &[key, value] : m_properties) {
        if (key.compare(keyword, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

// Example: provider SQLOLEDB.1, data source "tcp:srv,1433", catalog Zelta, user u and password p
// give "Driver=FreeTDS;Server=srv;Port=1433;Database=Zelta;UID=u;PWD=p;ClientCharset=UTF-8".
std::optional<QString> DataLink::odbcConnectionString(QString *error) const
{
    // Lower case and compared by its beginning below, because a provider name may carry a version
    // suffix such as ".1".
    const QString name = provider().toLower();
    QStringList parts;
    const QString user = value(QStringLiteral("User ID"));
    const QString password = value(kPasswordKeyword);
    // Appends to parts at the point of the call, so each branch decides where the login stands.
    // With a trusted login, user and password are left out even when the link holds them.
    const auto addCredentials = [&] {
        if (isTrusted(*this)) {
            parts << QStringLiteral("Trusted_Connection=Yes");
            return;
        }
        if (!user.isEmpty())
            parts << QStringLiteral("UID=") + odbcValue(user);
        if (!password.isEmpty())
            parts << QStringLiteral("PWD=") + odbcValue(password);
    };
    if (name.startsWith(QStringLiteral("sqloledb")) || name.startsWith(QStringLiteral("sqlncli")) ||
        name.startsWith(QStringLiteral("msoledbsql"))) {
        QString host, port;
        splitServer(dataSource(), host, port);
        if (host.isEmpty()) {
            if (error)
                *error = QStringLiteral("the data link names no server");
            return std::nullopt;
        }
        parts << QStringLiteral("Driver=") + odbcValue(kOdbcDriver) << QStringLiteral("Server=") + odbcValue(host);
        if (!port.isEmpty())
            parts << QStringLiteral("Port=") + odbcValue(port);
        const QString database = value(QStringLiteral("Initial Catalog"));
        if (!database.isEmpty())
            parts << QStringLiteral("Database=") + odbcValue(database);
        addCredentials();
        // A FreeTDS setting, hence only in the branch that names that driver itself.
        parts << QStringLiteral("ClientCharset=UTF-8");
        return parts.join(u';');
    }
    if (name.startsWith(QStringLiteral("msdasql"))) {
        // The extended properties are an ODBC string already, with keywords and separators of
        // their own; odbcValue() would brace them into a single value. The data source serves as a
        // DSN only when they are empty.
        const QString extended = value(QStringLiteral("Extended Properties"));
        if (!extended.isEmpty())
            parts << extended;
        else if (!dataSource().isEmpty())
            parts << QStringLiteral("DSN=") + odbcValue(dataSource());
        if (parts.isEmpty()) {
            if (error)
                *error = QStringLiteral("the data link names no ODBC data source");
            return std::nullopt;
        }
        addCredentials();
        return parts.join(u';');
    }
    if (error)
        *error = name.contains(QStringLiteral("jet"))
                     ? QStringLiteral("the data link names a database file, not a server")
                     : QStringLiteral("the provider %1 is not supported").arg(provider());
    return std::nullopt;
}

// Values are joined without quotes, so the result is for reading and not for parse(). Extended
// properties are hidden whole, since they may contain a password of their own; an empty value
// stays visibly empty.
QString DataLink::redacted() const
{
    QStringList parts;
    for (const auto &[key, value] : m_properties) {
        const bool hidden = isPasswordKeyword(key) ||
                            key.compare(QStringLiteral("Extended Properties"), Qt::CaseInsensitive) == 0;
        parts << key + u'=' + (hidden && !value.isEmpty() ? QStringLiteral("****") : value);
    }
    return parts.join(u';');
}

QString DataLink::withoutPassword() const
{
    // Takes the separator before the keyword along with the value. The braced form is tried first,
    // so a ";" inside braces does not end the match: "DSN=a;PWD={x}};y};UID=u" becomes
    // "DSN=a;UID=u".
    static const QRegularExpression odbcPassword(
        QStringLiteral(R"((?:^|;)\s*(?:PWD|Password)\s*=\s*(?:\{(?:[^}]|\}\})*\}|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList parts;
    for (const auto &[key, value] : m_properties) {
        if (isPasswordKeyword(key))
            continue;
        const bool extended = key.compare(QStringLiteral("Extended Properties"), Qt::CaseInsensitive) == 0;
        // Each value is quoted again, so that parse() reads back the same one even if it holds ";"
        // or quotes.
        parts << key + u'=' + initStringValue(extended ? QString(value).remove(odbcPassword) : value);
    }
    return parts.join(u';');
}

}  // namespace platform::odbc
