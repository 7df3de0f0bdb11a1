/*
 * Holds the shared connection to the main database and runs statements, transactions and reads on
 * it. D_Open chooses between the practice file, a saved data link, a database file and a new copy
 * of the template; the file routes meet in openFile, which checks the file before the connection
 * is kept. While m_connection is null, statements and reads fail with a reason instead of running.
 * Statements end in finishExecute and reads in readWith, which turn the outcome into flags and a
 * report. Notices for the user wait in m_waitingNotices until the connection says that the
 * transaction has ended.
 */
#include "data/zSvr.h"

#include "data/CommonServices.h"
#include "data/MainDatabaseAddress.h"
#include "data/ProgramDatabase.h"
#include "data/RecordStamp.h"
#include "data/ResultShapes.h"
#include "data/ServerConnection.h"
#include "data/SqliteConnection.h"
#include "data/tSQL.h"

#include "platform/db/DatabaseFile.h"
#include "platform/odbc/DataLink.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QFileInfo>

#include <utility>

zSvr &zSvr::instance()
{
    // The language runs this initialisation once even when several threads arrive together; it
    // gives the members no locking.
    static zSvr service;
    return service;
}

zSvr::zSvr() : m_dateFormat(QStringLiteral("yy/mm/dd")) {}

zSvr::~zSvr()
{
    // The paged cursor is closed before D_Close lets go of the connection.
    m_browse.close();
    D_Close();
}

void zSvr::report(const QString &procedure, const QString &description, const QString &statement) const
{
    m_reporter.report(procedure, description, statement);
}

void zSvr::tellAfterTransaction(const QString &notice)
{
    // Compared with the waiting notices only, so the same text can be said again once the list has
    // been shown.
    if (m_waitingNotices.contains(notice))
        return;
    m_waitingNotices << notice;
    const auto sayWaiting = [this] {
        // Takes the whole list and empties it before the first box opens, so a notice raised
        // meanwhile starts a new list instead of changing the one being walked. With two different
        // notices in one transaction two callbacks are registered: the first shows both and the
        // second finds nothing.
        const QStringList notices = std::exchange(m_waitingNotices, {});
        for (const QString &text : notices)
            Sys::syMsgBox(text, nullptr, Sys::sAppTtl);
    };
    if (m_connection)
        m_connection->afterTransaction(sayWaiting);
    else
        sayWaiting();
}

void zSvr::tellWhenReadOnly(const platform::db::DbError &error)
{
    // Other errors are left to the caller's own report. The connection is needed for the file name
    // in the text.
    if (error.code != platform::db::DbError::Code::ReadOnly || !m_connection)
        return;
    tellAfterTransaction(QStringLiteral("警告:ﾃﾞｰﾀｰﾍﾞｰｽ(") + m_connection->dataSourceName()
                         + QStringLiteral(")に書き込めません\r更新は保存されていません\rﾌｧｲﾙとﾌｫﾙﾀﾞの権限を確認して下さい"));
}

namespace {

// The user learns which file was refused and why, before the program ends.
bool refuse(const QString &path, const data::DatabaseCheck &check, QString &error)
{
    const QString text = data::refusalText(path, check);
    // The report gets the text on one line, "a\rb" becoming "a b", while the box keeps its line
    // breaks.
    error = QString(text).replace(u'\r', u' ');
    Sys::syMsgBox(QStringLiteral("警告:") + text, nullptr, Sys::sAppTtl);
    return false;
}

}  // namespace

// Every way to the main database ends here. An empty, damaged or another program's file is
// refused before anything is written to it: the start would otherwise fill it with new tables.
bool zSvr::openFile(const QString &path, QString &error, std::shared_ptr<data::SqliteConnection> checked)
{
    using Code = platform::db::DbError::Code;
    std::shared_ptr<data::SqliteConnection> connection = std::move(checked);
    // A connection handed in is used only if its name equals the path exactly; otherwise it is let
    // go and the file is opened afresh. When used it skips the table check, which was made before,
    // and takes over just the timeout.
    if (connection && connection->dataSourceName() == path) {
        connection->database().setBusyTimeout(m_timeout);
    } else {
        connection = std::make_shared<data::SqliteConnection>();
        if (!connection->openFile(path, platform::db::Route::Main, m_timeout)) {
            error = connection->lastError();
            const platform::db::DbError &failure = connection->database().lastError();
            // A real Access file is refused by name, a damaged one as damaged, so that the user
            // learns why the program ends.
            if (failure.code == Code::AccessFile)
                Sys::syMsgBox(QStringLiteral("警告:") + error, nullptr, Sys::sAppTtl);
            else if (failure.code == Code::Damaged)
                refuse(path, data::checkFailedOpen(failure), error);
            return false;
        }
        // Runs while the connection is still a local variable, so a refused file is let go on
        // return and m_connection is not changed.
        const data::DatabaseCheck check = data::checkProgramTables(connection->database(), data::DatabaseKind::Main);
        if (!check.isProgram())
            return refuse(path, check, error);
    }
    // Every route a write takes to the file, the file names itself when it refuses the write.
    connection->database().setWriteRefusedNotice(
        [this](const platform::db::DbError &refusal) { tellWhenReadOnly(refusal); });
    m_connection = std::move(connection);
    m_address = data::fileAddress(path);
    return true;
}

// Reads the link file and follows it to a database file or a server. The connection and address
// are stored only after the open has succeeded.
bool zSvr::openDataLink(const QString &path, QString &error)
{
    const std::optional<platform::odbc::DataLink> link = platform::odbc::DataLink::read(path, &error);
    if (!link)
        return false;
    // A Jet link names a file, so it goes through the same program check and write-refusal notice
    // as a file opened by its path.
    if (link->isJet())
        return openFile(link->dataSource(), error);
    auto connection = std::make_shared<data::ServerConnection>();
    if (!connection->open(*link, m_timeout, error))
        return false;
    m_connection = std::move(connection);
    m_address = data::linkAddress(*link);
    return true;
}

// Closes what is open, then tries the routes in order: the practice file in lesson mode, the link,
// the database file, the template. After a success it sets the database kind, sSvr and the
// statement builder's connection. On failure bEr is true and no main database is open.
void zSvr::D_Open(bool &bEr)
{
    // Taken out first, so that it serves one D_Open at most, and is let go when this one does not
    // run in lesson mode.
    std::shared_ptr<data::SqliteConnection> checked = std::exchange(m_checked, nullptr);
    D_Close();
    m_made.clear();
    const std::int16_t timeout = core::CInt(data::commonServices().PvGtNT(QStringLiteral("inTimeOut")));
    // A setting of 0 means the default: 0 gives 30 seconds, 45 gives 45.
    m_timeout = timeout == 0 ? 30 : timeout;
    const QString folder = Sys::sUsrFld + QStringLiteral("Dbs/");
    const QString file = folder + Sys::sExeNm + QStringLiteral(".mdb");
    const QString link = folder + Sys::sExeNm + QStringLiteral(".udl");
    const QString source = Sys::sApFld + Sys::sExeNm + QStringLiteral(".mdb");

    QString error;
    bool throughLink = false;
    bool opened = false;
    if (Sys::iDbKnd == 0) {
        opened = openFile(folder + QStringLiteral("Lesson.mdb"), error, std::move(checked));
    } else if (QFileInfo::exists(link)) {
        // The connection the user saved comes first; a database file beside it stays unused.
        throughLink = true;
        opened = openDataLink(link, error);
    } else if (QFileInfo::exists(file)) {
        opened = openFile(file, error);
    } else if (QFileInfo::exists(source)) {
        // The first start: a copy of the template, reached through a data link of its own. A
        // template that is not the program's is never copied.
        if (const data::DatabaseCheck check = data::checkProgramDatabase(source, data::DatabaseKind::Main);
            !check.isProgram()) {
            bEr = true;
            refuse(source, check, error);
            report(QStringLiteral("D_Open"), error);
            return;
        }
        throughLink = true;
        // An empty m_made doubles as the sign that the copy failed: the conditions below then stop
        // before a link is written, and error keeps the copy's reason. If the copy succeeds but
        // the link does not, madeDatabase() still names the new file.
        if (platform::db::copyTemplate(source, file, &error))
            m_made = QFileInfo(file).absoluteFilePath();
        opened = !m_made.isEmpty() && platform::odbc::DataLink::writeJet(link, m_made, &error) &&
                 openDataLink(link, error);
    } else {
        Sys::syMsgBox(link + QStringLiteral(" Not Found "), nullptr, Sys::sAppTtl);
        bEr = true;
        report(QStringLiteral("D_Open"), link + QStringLiteral(" was not found"));
        return;
    }
    if (!opened) {
        bEr = true;
        report(QStringLiteral("D_Open"), error);
        if (throughLink) {
            // Starts at true, so the link file is opened for editing only after the box has set it
            // to false. Nothing is reopened here; the message asks for a restart.
            bool no = true;
            Sys::syMsgBox(link + QStringLiteral("(ﾃﾞ-ﾀ-ﾘﾝｸﾌｧｲﾙ)の設定が正しくありません\r"
                                                "ここで再設定しますか\r"
                                                "尚､再設定後はﾌﾟﾛｸﾞﾗﾑを再起動して下さい"),
                          &no, Sys::sAppTtl);
            if (!no)
                data::commonServices().A_ShllEx(link);
        }
        return;
    }
    // Outside lesson mode the kind is settled by the provider actually reached: 2 for a name
    // containing "Jet", 3 for others. TsCnvDt picks its date dialect from it, so this must run
    // before dates are written.
    if (Sys::iDbKnd != 0)
        Sys::iDbKnd = m_connection->providerName().contains(QStringLiteral("Jet")) ? 2 : 3;
    sSvr = m_connection->dataSourceName();
    tSQL::instance().cOn(m_connection);
    // A database made before records carried stamps gets the column now; writes compare it.
    if (QString stampError; !data::RecordStamp::addMissing(*m_connection, &stampError))
        report(QStringLiteral("D_Open"), stampError);
    // Also reached when the stamp column could not be added: that is reported, but the database
    // stays open.
    bEr = false;
}

// Opens a file by its path with openFile's check, leaving Sys::iDbKnd as it is. The old connection
// is closed first, so a missing or refused file leaves none open. bEr is not cleared on success;
// the caller must start it at false.
void zSvr::D_OpenMDB(const QString &sFL, bool &bEr)
{
    D_Close();
    if (!QFileInfo::exists(sFL)) {
        Sys::syMsgBox(sFL + QStringLiteral(" Not Found "), nullptr, Sys::sAppTtl);
        bEr = true;
        report(QStringLiteral("D_OpenMDB"), sFL + QStringLiteral(" was not found"));
        return;
    }
    QString error;
    if (!openFile(sFL, error)) {
        bEr = true;
        report(QStringLiteral("D_OpenMDB"), error);
        return;
    }
    sSvr = QFileInfo(sFL).absoluteFilePath();
}

void zSvr::D_Close()
{
    // Notices still waiting are dropped unsaid; a callback that runs later finds an empty list.
    m_waitingNotices.clear();
    // Gives up this object's share only. The connection lives on while another holder, such as a
    // caller of connection(), keeps one.
    m_connection.reset();
}

bool zSvr::D_Tran(std::int16_t iTrn)
{
    m_browse.close();
    // A number outside 0 to 2 does nothing to the transaction and counts as success, though the
    // paged cursor is closed already.
    if (iTrn < 0 || iTrn > 2)
        return true;
    bool ok = false;
    if (m_connection) {
        ok = iTrn == 0   ? m_connection->beginTransaction()
             : iTrn == 1 ? m_connection->commitTransaction()
                         : m_connection->rollbackTransaction();
    }
    if (!ok) {
        report(QStringLiteral("D_Tran"),
               m_connection ? m_connection->lastError() : QStringLiteral("no main database is open"));
    }
    return ok;
}

QString zSvr::DsDtFrmt() const
{
    // Empty while Sys::bRun is false, whatever format has been set.
    return Sys::bRun ? m_dateFormat : QString();
}

void zSvr::D_ExeSq(const QString &sQ, bool *bEr, std::int32_t *nCn, bool bNoMsg)
{
    D_ExeSq(sQ, {}, bEr, nCn, bNoMsg);
}

void zSvr::D_ExeSq(const QString &sQ, const std::vector<core::Variant> &values, bool *bEr, std::int32_t *nCn,
                   bool bNoMsg)
{
    qint64 changed = 0;
    // Without a connection ok is false and changed stays 0, so finishExecute reports it like a
    // failed statement.
    const bool ok = m_connection && m_connection->execute(sQ, values, &changed);
    finishExecute(ok, changed, sQ, m_connection ? m_connection->lastError() : QStringLiteral("no main database is open"),
                  bEr, nCn, bNoMsg);
}

void zSvr::D_ExeSqFilled(const QString &sQ, const std::vector<platform::db::SqlArgument> &vAry, bool *bEr,
                         std::int32_t *nCn)
{
    // Null for a server as well as when nothing is open; both go through the filled text, and
    // D_ExeSq then reports a missing connection.
    platform::db::Database *file = m_connection ? m_connection->file() : nullptr;
    if (!file) {
        // A value the filling refused runs nothing: the text would not say what was meant.
        QString sql = sQ;
        QString error;
        if (platform::db::fillPlaceholders(sql, vAry, &error)) {
            D_ExeSq(sql, bEr, nCn);
            return;
        }
        finishExecute(false, 0, sQ, error, bEr, nCn, false);
        return;
    }
    qint64 changed = 0;
    const bool ok = file->executeFilled(sQ, vAry, &changed);
    const platform::db::DbError &error = file->lastError();
    // Reports the statement the database recorded with its error, or the text with its "?" when it
    // recorded none.
    finishExecute(ok, changed, error.statement.isEmpty() ? sQ : error.statement, error.message, bEr, nCn, false);
}

// Sets both outputs on success and failure alike: 3 changed rows give nCn 3 and bEr false, a
// failure gives 0 and true. bNoMsg silences the report, not the flags.
void zSvr::finishExecute(bool ok, qint64 changed, const QString &statement, const QString &error, bool *bEr,
                         std::int32_t *nCn, bool bNoMsg)
{
    if (nCn)
        *nCn = ok ? std::int32_t(changed) : 0;
    if (bEr)
        *bEr = !ok;
    if (!ok && !bNoMsg)
        report(QStringLiteral("D_ExeSq"), error, statement);
}

// A refused value is reported but not returned to the caller; D_ExeSqFilled is the way that also
// keeps the statement from running.
void zSvr::T_CnvSq(QString &sQ, const std::vector<platform::db::SqlArgument> &vAry)
{
    QString error;
    if (!platform::db::fillPlaceholders(sQ, vAry, &error))
        report(QStringLiteral("T_CnvSq"), error, sQ);
}

QString zSvr::TsCnvDt(const std::optional<core::Variant> &vDate)
{
    bool failed = false;
    // Kind 3 takes the server's date form; the others, lesson mode included, take Jet's. A literal
    // is returned even after a failure.
    const QString literal = platform::db::dateLiteral(
        vDate, Sys::iDbKnd == 3 ? platform::db::SqlDialect::Server : platform::db::SqlDialect::Jet, &failed);
    if (failed)
        report(QStringLiteral("TsCnvDt"), QStringLiteral("the date cannot be written; the current time stands for it"));
    return literal;
}

// Hands the cursor to the caller, who owns it. A failure comes back as null with error filled and
// is not reported here.
std::unique_ptr<data::Cursor> zSvr::openCursor(const QString &sql, QString &error)
{
    if (!m_connection) {
        error = QStringLiteral("no main database is open");
        return nullptr;
    }
    std::unique_ptr<data::Cursor> cursor = m_connection->open(sql);
    if (!cursor)
        error = m_connection->lastError();
    return cursor;
}

bool zSvr::read(const QString &procedure, const QString &sql, qint64 maxRows, platform::db::ResultSet &rows,
                bool silent)
{
    return readWith(procedure, sql, silent, [&](data::Connection &connection, QString &error) {
        return data::readRows(connection, sql, maxRows, rows, error);
    });
}

bool zSvr::readWith(const QString &procedure, const QString &sql, bool silent,
                    const std::function<bool(data::Connection &, QString &error)> &reader)
{
    QString error = QStringLiteral("no main database is open");
    // The reader is called only with an open connection and must fill error when it fails;
    // otherwise the text set above would be reported.
    if (m_connection && reader(*m_connection, error))
        return true;
    if (!silent)
        report(procedure, error, sql);
    return false;
}
