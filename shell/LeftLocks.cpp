#include "shell/LeftLocks.h"

#include "data/MainDatabaseAddress.h"
#include "data/StoredRecords.h"
#include "data/zClt.h"
#include "data/zSvr.h"
#include "shell/TerminalName.h"
#include "shell/TerminalRegister.h"

#include "core/DiagnosticLog.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QMap>

namespace Sys {
namespace {

// Enough keys to find the records again; the rest are counted.
constexpr qsizetype kKeysNamed = 20;

// What the release found on one database: its address, and the locks under the folder's names.
struct Found {
    QString database;
    data::LeftLocks left;
};

// The records, one line per table: "個人 1001, 1002".
QStringList recordLines(const std::vector<const data::HeldRecord *> &records)
{
    QMap<QString, QStringList> keysByTable;
    for (const data::HeldRecord *held : records)
        keysByTable[held->record.tableName()] << held->record.text();
    QStringList lines;
    for (auto table = keysByTable.cbegin(); table != keysByTable.cend(); ++table) {
        const QStringList &keys = *table;
        QString line = table.key() + u' ' + keys.first(qMin(keys.size(), kKeysNamed)).join(QStringLiteral(", "));
        if (keys.size() > kKeysNamed)
            line += QStringLiteral(" ほか") + QString::number(keys.size() - kKeysNamed) + QStringLiteral("件");
        lines << line;
    }
    return lines;
}

// The records of each database by the name they were held under, each name with its database
// where that is not the one open now.
QStringList groupedLines(const std::vector<Found> &found, const QString &here)
{
    QStringList lines;
    for (const Found &database : found) {
        const QString where = database.database == here
                                  ? QString()
                                  : QStringLiteral(" (ﾃﾞｰﾀｰﾍﾞｰｽ ") + data::shownAddress(database.database) + u')';
        QMap<QString, std::vector<const data::HeldRecord *>> byName;
        for (const data::HeldRecord &held : database.left.records)
            byName[held.terminal].push_back(&held);
        if (!database.left.released)
            lines << data::shownAddress(database.database) + QStringLiteral(": ") + database.left.failure;
        for (auto name = byName.cbegin(); name != byName.cend(); ++name)
            lines << QStringLiteral("端末名 ") + name.key() + where + u':' << recordLines(*name);
    }
    return lines;
}

void say(const std::vector<Found> &found, const QString &here)
{
    std::vector<Found> released, kept;
    for (const Found &database : found)
        (database.left.released ? released : kept).push_back(database);
    if (!released.empty()) {
        syMsgBox(QStringLiteral("情報:前回の終了時にこのPCで編集中だった登録のﾛｯｸを解除しました\r") +
                     groupedLines(released, here).join(u'\r') + QStringLiteral("\r保存されていなかった入力は残っていません"),
                 nullptr, QString());
    }
    if (!kept.empty()) {
        syMsgBox(QStringLiteral("警告:前回の終了時にこのPCで編集中だった登録のﾛｯｸを解除できませんでした\r") +
                     groupedLines(kept, here).join(u'\r') +
                     QStringLiteral("\rこれらの登録は他のPCでは編集中のままです\r次回の起動時にもう一度解除します"),
                 nullptr, QString());
    }
}

}  // namespace

void releaseLeftLocks()
{
    zClt &local = zClt::instance();
    zSvr &server = zSvr::instance();
    const std::shared_ptr<data::Connection> main = server.connection();
    if (!main)
        return;
    const QString here = server.address();
    zClt::TerminalRow row = local.terminalRow();
    const QString folder = terminalFolderId(row);
    const QString &stored = row.name;
    zClt::TerminalPlace &place = row.place;
    QStringList databases{here};
    for (const QString &database : place.databases) {
        if (!databases.contains(database))
            databases << database;
    }
    // The databases where locks may stay: the one open, and those that could not be let go.
    QStringList kept{here};
    std::vector<Found> found;
    for (const QString &database : databases) {
        const bool open = database == here;
        QString error;
        bool gone = false;
        const std::shared_ptr<data::Connection> connection =
            open ? main : data::connectAddress(database, server.timeout(), error, gone);
        if (!connection) {
            // A database file that is no longer there holds no lock.
            if (!gone) {
                kept << database;
                found.push_back({database, {{}, false, error}});
            }
            continue;
        }
        shell::TerminalRegister registered(*connection);
        QStringList names = registered.namesOf(folder).value_or(QStringList());
        if (open && !names.contains(sTrmNm))
            names << sTrmNm;
        const data::LeftLocks left = data::StoredRecords::instance().releaseLeftLocks(*connection, names);
        if (!left.released) {
            if (!open)
                kept << database;
            found.push_back({database, left});
            continue;
        }
        // The names the folder no longer uses are free now for any terminal to take.
        for (const QString &name : names) {
            if (name != stored && name != sTrmNm && !registered.release(name, folder))
                core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("releaseLeftLocks"),
                                           QStringLiteral("the name %1 stays registered on %2").arg(name, database));
        }
        if (!left.records.empty())
            found.push_back({database, left});
    }
    // Unchanged (the name's write at this start kept the open database), the row is not written again.
    if (kept != place.databases) {
        place.databases = kept;
        if (!local.storeTerminalName(stored, place))
            core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("releaseLeftLocks"),
                                       QStringLiteral("the databases of the data folder could not be kept in the local database"));
    }
    say(found, here);
}

}  // namespace Sys
