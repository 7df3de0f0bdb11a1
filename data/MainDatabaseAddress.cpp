/*
 * Turns a database's place into one string, a prefix followed by the path or the data link, and
 * opens a connection from such a string again. The prefix alone chooses the way back: a link goes
 * to ServerConnection, a path must first pass checkProgramDatabase.
 */
#include "data/MainDatabaseAddress.h"

#include "data/ProgramDatabase.h"
#include "data/ServerConnection.h"
#include "data/SqliteConnection.h"

#include "platform/odbc/DataLink.h"

#include <QFileInfo>

namespace data {
namespace {

// Both prefixes are five characters long, and shownAddress relies on it: it cuts kFile's length
// from either kind.
const QString kFile = QStringLiteral("file:");
const QString kLink = QStringLiteral("link:");

}  // namespace

QString fileAddress(const QString &path)
{
    // canonicalFilePath is empty for a file that does not exist, so the absolute path stands in.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return kFile + (canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
}

QString linkAddress(const platform::odbc::DataLink &link)
{
    return kLink + link.withoutPassword();
}

QString shownAddress(const QString &address)
{
    return address.startsWith(kFile) || address.startsWith(kLink) ? address.mid(kFile.size()) : address;
}

std::shared_ptr<Connection> connectAddress(const QString &address, int timeoutSeconds, QString &error, bool &gone)
{
    gone = false;
    if (address.startsWith(kLink)) {
        auto server = std::make_shared<ServerConnection>();
        if (server->open(platform::odbc::DataLink::parse(address.mid(kLink.size())), timeoutSeconds, error))
            return server;
        return nullptr;
    }
    const QString path = address.mid(kFile.size());
    if (!address.startsWith(kFile) || !QFileInfo::exists(path)) {
        gone = true;
        error = path + QStringLiteral(" が見つかりません");
        return nullptr;
    }
    // Only a file that is still the program's main database is written to.
    std::shared_ptr<SqliteConnection> file;
    const DatabaseCheck check = checkProgramDatabase(path, DatabaseKind::Main, &file);
    if (!check.isProgram()) {
        // refusalText parts its lines with carriage returns; spaces make the reason one line.
        error = refusalText(path, check).replace(u'\r', u' ');
        return nullptr;
    }
    file->database().setBusyTimeout(timeoutSeconds);
    return file;
}

}  // namespace data
