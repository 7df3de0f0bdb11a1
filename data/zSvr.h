// zSvr, the main-database service: the one object through which the program talks to the main
// database, whether that is the practice database, a database file named after the program, or
// a server named by a data link file. It runs statements and transactions, hands results back in
// the shapes the callers work with, and keeps one paged cursor for the list windows.
#pragma once

#include "data/Array2D.h"
#include "data/Connection.h"
#include "data/FieldRowArray.h"
#include "data/NamedValues.h"
#include "data/PagedCursor.h"
#include "data/Recordset.h"

#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"
#include "platform/db/TableRecordset.h"
#include "platform/spread/GridAccess.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {
class SqliteConnection;
}

class zSvr {
public:
    // The program-wide instance, created on first use.
    static zSvr &instance();

    zSvr();
    ~zSvr();
    zSvr(const zSvr &) = delete;
    zSvr &operator=(const zSvr &) = delete;

    // The open data source: the database file's path, or the server's name.
    QString sSvr;

    // Connection, statements and transactions
    void D_Open(bool &bEr);
    // The practice database file as the start has just opened and checked it: the next D_Open
    // uses that connection, in lesson mode, rather than opening the file again.
    void useChecked(std::shared_ptr<data::SqliteConnection> connection) { m_checked = std::move(connection); }
    // The main database the last D_Open made from the template, "" when it made none: a start
    // never makes a database without saying so.
    const QString &madeDatabase() const { return m_made; }
    // Where the open main database is, as data/MainDatabaseAddress keeps it.
    const QString &address() const { return m_address; }
    // The seconds a connection and its statements wait (the terminal's inTimeOut).
    int timeout() const { return m_timeout; }
    void D_OpenMDB(const QString &sFL, bool &bEr);
    void D_Close();
    // 0 begins a transaction, 1 commits it, 2 rolls it back; false when that failed, so that a
    // save never looks done when it is not. Closes the paged cursor first.
    bool D_Tran(std::int16_t iTrn);
    // True between a D_Tran(0) and its commit or rollback.
    bool inTransaction() const { return m_connection && m_connection->inTransaction(); }
    QString DsDtFrmt() const;
    void setDsDtFrmt(const QString &sFmt) { m_dateFormat = sFmt; }
    void D_ExeSq(const QString &sQ, bool *bEr = nullptr, std::int32_t *nCn = nullptr, bool bNoMsg = false);
    // The same with the statement's "?" bound to values in order.
    void D_ExeSq(const QString &sQ, const std::vector<core::Variant> &values, bool *bEr, std::int32_t *nCn = nullptr,
                 bool bNoMsg = false);
    // Fills the "?" placeholders in the safe form (platform::db::fillPlaceholders).
    void T_CnvSq(QString &sQ, const std::vector<platform::db::SqlArgument> &vAry);
    // T_CnvSq then D_ExeSq in one: on a database file each value is bound as the literal the
    // filled text would hold, so that a text run again with other values is neither written nor
    // read again; a server runs the filled text, whose texts its connection binds the same way
    // (platform::odbc::bindLiterals). A refused value runs nothing and is reported.
    void D_ExeSqFilled(const QString &sQ, const std::vector<platform::db::SqlArgument> &vAry, bool *bEr = nullptr,
                       std::int32_t *nCn = nullptr);
    QString TsCnvDt(const std::optional<core::Variant> &vDate = std::nullopt);

    // Result readers
    void R_Clp(QString &sQ, platform::spread::GridAccess &vSpr, std::int32_t &nCL1, std::int32_t &nRw1,
               std::int32_t &nCn, bool bTop, bool bDay, bool bUdt, QString *vFds = nullptr, QString *sCp = nullptr);
    void R_ClpRev(QString &sQ, platform::spread::GridAccess &vSpr, std::int32_t &nRw);
    void R_Ary(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bTop = false, bool bDay = false,
               QString *vFds = nullptr);
    void R_AryK(QString &sQ, data::FieldRowArray &vAry, bool &bOk, bool bTop = false, bool bDay = false);
    // iTyp 0 read-only; 1 and 2 updatable.
    void R_Rset(const QString &sQ, data::Recordset &xRs, bool &bOk, std::int16_t iTyp = 0);
    // A leading "?" on sQ keeps a failure unreported.
    void R_PAry(const QString &sQ, const std::vector<core::Variant *> &Ary);
    template <typename... Variables>
        requires(std::same_as<Variables, core::Variant> && ...)
    void R_PAry(const QString &sQ, Variables &...Ary)
    {
        R_PAry(sQ, std::vector<core::Variant *>{&Ary...});
    }
    void R_GtVaL(const QString &sQ, core::Variant &vVL, const core::Variant &vDef, bool bNoMsg = false);
    static core::Variant DvNz(core::Variant &vVL);
    void R_PAry_OLE(const QString &sQ, bool &bOk, const std::vector<core::Variant *> &Ary);
    void R_Clctn(const QString &sQ, data::NamedValues &cCn, QString *vFds = nullptr);
    // sNoNeed: a comma list of field names to leave out.
    void R_FdVL(const QString &sQ, data::Array2D &vAry, bool &bOk, const QString &sNoNeed = QString());
    bool RbSqClp(const QString &sQ, QString &sClp, std::int32_t &nRcn);
    std::int32_t RnSqlRc(const QString &sSQ, const QString &sWh = QString());

    // Change log, number counters, copies into local tables and compaction
    // Logs a change of a reference table in km更新 (not in lesson mode); "新規" is written "追加".
    // False when the log row could not be written.
    bool D_MsUdt(const QString &sTb, QString &sEd, const QString &sKy);
    // The same with a log number the caller took from the km更新 counter beforehand, so that
    // a batch takes its numbers at once.
    bool D_MsUdt(const QString &sTb, QString &sEd, const QString &sKy, std::int32_t nNo);
    // Takes back the change-log row numbered nNo, written in the transaction under way before a
    // change that then failed; false unless exactly that row was removed.
    bool D_MsUdtUndo(std::int32_t nNo);
    // While one lives, the change log's insert stays compiled on the main database file, so
    // that a batch writing a log row per record compiles it once and binds each row's values.
    // They nest; the outermost keeps the statement.
    class LogBatch {
    public:
        explicit LogBatch(zSvr &server);
        ~LogBatch();
        LogBatch(const LogBatch &) = delete;
        LogBatch &operator=(const LogBatch &) = delete;

    private:
        friend class zSvr;
        zSvr &m_server;
        bool m_outermost;
        std::weak_ptr<data::Connection> m_compiledOn;  // the connection the insert was compiled on
        platform::db::Statement m_insert;
        std::vector<core::Variant> m_values;  // a row's values, their room kept from row to row
    };
    // Logs a deletion for each record the DELETE statement will delete; run it afterwards.
    void D_MsUdtDel(const QString &sSQ);
    void D_Douki(const QString &sEdt, const QString &sTbl, const core::Variant &vVL, bool &bEr,
                 core::Variant *vKs = nullptr);
    // Sets the counter of a table to its highest number: iRet 1 repaired, 0 already right,
    // -1 failed; untouched unless sFd has the prefix "no".
    void D_ReDenNo(const QString &sTb, const QString &sFd, std::int16_t &iRet);
    // Compacts the main database file and opens both databases again.
    void D_Cmpct(bool &bEr);
    // Copies the result into the existing local table in one local transaction: refilled whole
    // (unless bApn) or not at all. False, with nCn 0, when the copy failed.
    bool D_CpyLC(const QString &sQ, const QString &sTb, std::int32_t &nCn, bool bApn = false);
    void D_CpyTmp(const QString &sQ, const QString &sTb, platform::db::TableRecordset &xTp, bool &bEr);

    // Top-N and ABC analysis
    // vAry: rows 0 to nTop - 1 the best groups (at most nTop), then "その他" and "合計".
    void R_AryBest(QString &sQ, std::int32_t nTop, data::Array2D &vAry, std::int32_t &nCn);
    void R_GtABC(const QString &sSQL, const QString &sGrp, QString &sAns, std::int16_t &iGh, std::int16_t &iTn,
                 bool &bEr, QString &sDiv);

    // Paged cursor
    void B_Opn(const QString &sQ, bool *bEr = nullptr);
    void B_GtRws(data::FieldRowArray &vAry, std::int32_t &nMx, std::int32_t &nCn);
    void B_GtRwsN(const QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt);
    void B_Cls(const QString &sQNw = QString());
    void B_Ary(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt);
    // B_Ary's first page, shown at once: the rest of the result is fixed by B_Settle (see
    // data::PagedCursor::settle), or by the first read past that page.
    void B_AryFirstPage(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, std::int16_t &iNxt);
    // True when the first page changed before the result was fixed: vAry holds it again. With
    // a budget above zero only about that much of the work is done; done tells whether the
    // result is fixed whole (or the settling failed and was reported).
    bool B_Settle(const QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, std::int16_t &iNxt,
                  std::chrono::milliseconds budget = std::chrono::milliseconds::zero(), bool *done = nullptr);

    // The connection the statement builder runs the number procedure on; null while closed.
    std::shared_ptr<data::Connection> connection() const { return m_connection; }

    // Failed writes are said to the user every time, with their reason. Inside a transaction a
    // notice waits until the transaction has ended (a message box would keep every other
    // terminal from writing while it is shown), and the same notice is said once for it.
    void tellAfterTransaction(const QString &notice);

private:
    // A write the database file refused for its rights: said, naming the file, so that
    // "更新を中止しました" never stands without a reason. The main database's file tells it of
    // every such refusal, whichever route the write took.
    void tellWhenReadOnly(const platform::db::DbError &error);
    // B_Opn; with firstRows not negative only those rows are read now.
    void openBrowse(const QString &sQ, qint64 firstRows, bool *bEr);
    void openFirstPage(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt,
                       qint64 firstRows);
    // checked: a connection to the file already open and checked, used as it is.
    bool openFile(const QString &path, QString &error, std::shared_ptr<data::SqliteConnection> checked = nullptr);
    bool openDataLink(const QString &path, QString &error);
    std::unique_ptr<data::Cursor> openCursor(const QString &sql, QString &error);
    bool read(const QString &procedure, const QString &sql, qint64 maxRows, platform::db::ResultSet &rows,
              bool silent = false);
    // Runs a reader of the query on the open main database; its failure (or none being open) is
    // reported under the procedure's name unless silent.
    bool readWith(const QString &procedure, const QString &sql, bool silent,
                  const std::function<bool(data::Connection &, QString &error)> &reader);
    void report(const QString &procedure, const QString &description, const QString &statement = QString()) const;
    // Runs the change log's insert, through the batch's compiled statement while one lives.
    bool writeLogRow(const std::vector<core::Variant> &values, QString &error);
    // What every D_ExeSq tells its caller, and reports on a failure.
    void finishExecute(bool ok, qint64 changed, const QString &statement, const QString &error, bool *bEr,
                       std::int32_t *nCn, bool bNoMsg);

    std::shared_ptr<data::Connection> m_connection;
    std::shared_ptr<data::SqliteConnection> m_checked;  // for the next D_Open only
    data::PagedCursor m_browse;
    QString m_dateFormat;
    int m_timeout = 30;  // seconds, for the connection and every statement
    QString m_made;
    QString m_address;
    core::ErrorReporter m_reporter{QStringLiteral("zSvr")};
    LogBatch *m_logBatch = nullptr;
    QStringList m_waitingNotices;
};
