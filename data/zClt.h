// zClt, the local-database service and the program's toolbox of common services. It opens the
// local database (and the practice database in lesson mode), runs statements and readers on it,
// keeps the local paged cursor, copies tables of the main database into it and synchronises
// those copies. This header declares the whole class; the families of field metadata, query
// building and common services are defined in services/.
#pragma once

#include "data/Array2D.h"
#include "data/FieldRowArray.h"
#include "data/NamedValues.h"
#include "data/PagedCursor.h"
#include "data/ProgressLog.h"
#include "data/SqliteConnection.h"

#include "platform/db/Compaction.h"
#include "platform/spread/GridAccess.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

class zClt {
public:
    // The program-wide instance, created on first use.
    static zClt &instance();

    zClt();
    ~zClt();
    zClt(const zClt &) = delete;
    zClt &operator=(const zClt &) = delete;

    // Rows per page of the paged cursors and per batch of table copies.
    std::int32_t nKmx = 500;

    // The local database
    // bEr when the file is missing or cannot be opened.
    void D_Open(bool &bEr);
    void D_Close();
    void D_ExeSq(const QString &sQ, bool *bEr = nullptr, std::int32_t *nCn = nullptr, bool bNoMsg = false);
    // Sets one field of the first row the query selects.
    void D_ExeRs(const QString &sQ, const QString &sFd, const core::Variant &vVL, bool *bEr = nullptr);
    // dbField defines the record-lock column for the table.
    bool DbHaita(const QString &sTb);
    // interrupt stops the compaction at a step, for the tests of what a crash leaves.
    void D_Cmpct(bool &bEr, const platform::db::Compaction::Interrupt &interrupt = {});
    // Empties the work tables whose names begin with one of the two-letter codes in sPr.
    void D_DelWrk(const QString &sPr);
    bool DbExeFild(const QString &sTb, const QString &sFd);
    std::int32_t DnLcDbSize();
    // The open local database, for the statements other services run on it; null while closed.
    platform::db::Database *oLcDb();

    // Copies of main tables and the client synchronisation; false when a copy failed (the old
    // copy then stays) or, for the synchronisation, when anything failed: its point is then not
    // recorded.
    bool D_CpyLC(const QString &sSQ, const QString &sTb, std::int32_t *nCn = nullptr);
    bool D_UdtLc(data::ProgressLog &xFm);

    // Local readers: as zSvr's, each showing a box with its name and the query when it fails.
    // In lesson mode a query that reads a master table ("From ms") goes to the practice database.
    void R_FdVL(const QString &sQ, data::Array2D &vAry, bool &bOk);
    void R_PAry(const QString &sQ, const std::vector<core::Variant *> &Ary);
    template <typename... Variables>
        requires(std::same_as<Variables, core::Variant> && ...)
    void R_PAry(const QString &sQ, Variables &...Ary)
    {
        R_PAry(sQ, std::vector<core::Variant *>{&Ary...});
    }
    void R_Clctn(const QString &sQ, data::NamedValues &cCn, QString *vFds = nullptr);
    void R_Clp(QString &sQ, platform::spread::GridAccess &vSpr, std::int32_t &nCL1, std::int32_t &nRw1,
               std::int32_t &nCn, bool bTop, bool bDay, bool bUdt, QString *vFds = nullptr, QString *sCp = nullptr);
    // At most 10,000 rows; bCut tells that the result had more.
    void R_Ary(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bTop = false, bool bDay = false,
               QString *vFds = nullptr, bool *bCut = nullptr);

    // The local paged cursor. In lesson mode it reads the practice database, unless bWkRpTb says
    // that the query reads a work or report table of the local database.
    void B_Opn(const QString &sQ, bool *bEr = nullptr, bool bWkRpTb = false);
    void B_GtRws(data::FieldRowArray &vAry, std::int32_t &nMx, std::int32_t &nCn);
    void B_GtRwsN(const QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt);
    void B_Cls(const QString &sQNw = QString());
    void B_Ary(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt,
               bool bWkRpTb = false);

private:
    void D_ChkPfx();
    void ErrRpt(const QString &sPrc, const QString &description, const QString &sSQ = QString()) const;
    // The database a reader's query goes to, by the lesson routing.
    data::SqliteConnection *sourceOf(const QString &sql);
    bool read(const QString &reader, const QString &sql, qint64 maxRows, platform::db::ResultSet &rows,
              bool *cut = nullptr);

    QString m_path;  // the local database file
    std::shared_ptr<data::SqliteConnection> m_local;
    std::shared_ptr<data::SqliteConnection> m_practice;  // open in lesson mode only
    data::PagedCursor m_browse;

    // Read from dbUsr and ka共有 at open, for the field metadata and lookups.
    QString m_refTables;      // sm参照: the reference tables
    QString m_externalRefs;   // sm外部: where a field's candidates come from
    QString m_placements;     // sm配置: the columns each local copy holds
    bool m_askLocal = false;  // boAskLC

    core::ErrorReporter m_reporter{QStringLiteral("zClt")};
};
