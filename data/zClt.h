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

#include "platform/db/SqlText.h"
#include "platform/spread/GridAccess.h"
#include "platform/spread/GridCells.h"

#include "core/ErrorReport.h"
#include "core/Variant.h"
#include "core/WholeFile.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <concepts>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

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
    // The local database file as the start has just opened and checked it: the next D_Open uses
    // that connection rather than opening the file again.
    void useChecked(std::shared_ptr<data::SqliteConnection> connection) { m_checked = std::move(connection); }
    void D_Close();
    void D_ExeSq(const QString &sQ, bool *bEr = nullptr, std::int32_t *nCn = nullptr, bool bNoMsg = false);
    // Sets one field of the first row the query selects.
    void D_ExeRs(const QString &sQ, const QString &sFd, const core::Variant &vVL, bool *bEr = nullptr);
    // dbField defines the record-lock column for the table.
    bool DbHaita(const QString &sTb);
    void D_Cmpct(bool &bEr);
    // Empties the work tables whose names begin with one of the two-letter codes in sPr.
    void D_DelWrk(const QString &sPr);
    bool DbExeFild(const QString &sTb, const QString &sFd);
    std::int32_t DnLcDbSize();
    // The open local database, for the statements other services run on it; null while closed.
    platform::db::Database *oLcDb();
    // The local database file of the data folder.
    static QString localPath();

    // Copies of main tables and the client synchronisation; false when a copy failed (the old
    // copy then stays) or, for the synchronisation, when anything failed: its point is then not
    // recorded.
    bool D_CpyLC(const QString &sSQ, const QString &sTb, std::int32_t *nCn = nullptr);
    bool D_UdtLc(data::ProgressLog &xFm);
    // The local copy of one reference table (a table of dbTable with a column list) copied again
    // as the synchronisation copies it, so that a change saved here reaches this terminal's
    // lookups at once; true as well for a table without a local copy, and left to the next
    // synchronisation while the main database's transaction is open.
    bool refreshLocalCopy(const QString &sTb);
    // The synchronisation point reached (the main database's name and its change-log number)
    // into this terminal's settings row, made when there is none; false, reported, when it could
    // not be written.
    bool recordSyncPoint(const QString &source, std::int32_t number);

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
    // B_Ary's first page, shown at once: the rest of the result is fixed by B_Settle (see
    // data::PagedCursor::settle), or by the first read past that page.
    void B_AryFirstPage(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, std::int16_t &iNxt,
                        bool bWkRpTb = false);
    // True when the first page changed before the result was fixed: vAry holds it again. With
    // a budget above zero only about that much of the work is done; done tells whether the
    // result is fixed whole (or the settling failed and was reported).
    bool B_Settle(const QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, std::int16_t &iNxt,
                  std::chrono::milliseconds budget = std::chrono::milliseconds::zero(), bool *done = nullptr);

    // Common services (defined in services/, one source file per family)

    // Text, list, date and SQL-text helpers. Positions are 1-based; "ignoring case" compares as
    // text (core/TextCompare.h); trimming removes blanks only.
    // The left word of a list, which loses it when vDL is 1. A delimiter given is remembered for
    // later calls without one (on this instance, whoever makes them).
    QString TsLwd(QString &sAL, const std::optional<QString> &vBu = std::nullopt, int vDL = 1);
    void T_SpltWd(const QString &sAL, const QString &sSp, QString &sLwd, QString &sRwd, bool bApn = false,
                  bool bRev = false);
    // A misused bRev is shown, and cleared in the caller's variable.
    QString TsBtwn(const QString &sWd, const QString &sSt, const QString &sEd, bool bWtrim = false,
                   bool *bRev = nullptr);
    QString TsGtCpt(const QString &sCp);
    bool TbExWd(const QString &sWd, const core::Variant &vFd, int *iPs = nullptr);
    // Folder values end in "/", the default ending.
    void T_AddRwd(QString &sW1, const QString &sW2 = QStringLiteral("/"));
    void T_DelRwd(QString &sW1, const QString &sW2 = QStringLiteral(","));
    void T_Wtrim(const std::vector<QString *> &texts);
    template <typename... Texts>
        requires(std::same_as<Texts, QString> && ...)
    void T_Wtrim(Texts &...sW)
    {
        T_Wtrim(std::vector<QString *>{&sW...});
    }
    void T_TrmSpc(core::Variant &vWd, bool *vRet = nullptr);
    QString TsDelMmcr(QString &sTx);
    int TiCntWd(const QString &sQ, const QString &sWd);
    void T_MxMnKy(const QString &sEn, QString &sMn, QString &sMX);
    QString TsColSpn(QString sFd, QString sSz);
    void T_xsf(QString &sW1, const core::Variant &vSU, const QString &vW2 = QStringLiteral("|"));
    // An empty separator finds the first "|" or ",".
    float TgLfw(QString &sW, const QString &sSp = QString());
    std::int32_t TnFmtLn(const QString &sFm);
    QString TsLstBxFm(const core::Variant &vVL, QString &sFm);
    // The text being composed in the input method (iJb 1) or its reading in half-width katakana.
    QString TsGtFuri(int iJb = 0);
    // Dates as day counts (core/DateTime.h), without the time.
    double TdCnvDy(const QString &sDy);
    bool TbChkDy(const QString &sDt, double *vDt = nullptr);
    // The safe "?" filling of platform/db/SqlText.h.
    void T_CnvSq(QString &sQ, const std::vector<platform::db::SqlArgument> &vAry);
    QString TsCnvSq(const QString &sQ, const std::vector<platform::db::SqlArgument> &vAry);
    // Pairs "old⇒new", applied in order.
    void T_RpcSq(QString &sQ, const QStringList &pairs);
    void T_Renketu(const std::vector<QString *> &texts);
    template <typename... Texts>
        requires(std::same_as<Texts, QString> && ...)
    void T_Renketu(Texts &...sW)
    {
        T_Renketu(std::vector<QString *>{&sW...});
    }
    void T_SlcFds(const QString &sQ, QStringList &sFd);

    // Rounding and row sorting. iRd: 0 half up, 1 up, anything else down, by magnitude.
    double NwRnd(double wSu, std::int16_t iKT, std::int16_t iRd);
    // vAry(field, row); keys "2,-0": column 2 ascending, then column 0 descending.
    void T_SrtAry(data::Array2D &vAry, QString &sSrt);

    // Grid to HTML, a page to be written in CP932 (its meta says so). sJb: "", "EXP", "FGR" or
    // "FGB", optionally followed by ".first-last"; the range is taken off the caller's text.
    QString HsGtTx(platform::spread::GridCells &xSpr, QString &sJb);
    QString HsGtTx(platform::spread::GridCells &xSpr);

    // Stored column widths, window layouts and filters, in the local database. Every write
    // answers whether it was stored; a refusal is reported, and failure receives the local
    // database's file and the reason, for the window to say.
    QString MsWdCL(const QString &sKey);
    bool MsWdCL(const QString &sKey, const QString &sWds, core::WriteFailure *failure = nullptr);
    QString MsWdCL_S(const QString &sKey);
    bool MsWdCL_S(const QString &sKey, const QString &sWds, core::WriteFailure *failure = nullptr);
    QString MsGtWd(const QString &vPr = QString());
    QString MsGtWdB(const QString &sID);
    bool M_StWd(const QString &sWd, const QString &vPr = QString(), core::WriteFailure *failure = nullptr);
    bool M_StWdB(const QString &sID, const QString &sWd, core::WriteFailure *failure = nullptr);
    QString MsGtWdFt(const QString &sFlt);
    // False as well when the filter has no row: nothing was kept.
    bool M_StWdFt(const QString &sWd, const QString &sFlt, core::WriteFailure *failure = nullptr);
    // Fills the current window's filter menu and applies the job's default filter to sSQ.
    void M_FltChk(QString &sSQ, QString &sFlt, QString &sJk);
    bool M_FltSlc(const QString &sFlt, bool bChk = false, core::WriteFailure *failure = nullptr);
    // iJb 0 reads the element into sVL; any other value writes it.
    bool M_XML(const QString &sDL, QString &sVL, const QString &sJb, int iJb, core::WriteFailure *failure = nullptr);
    // The element list of an entry form for the statement that feeds an editable table: a header
    // line and one line per column (fields split by TAB, lines ended by CR). cCn receives the
    // select items as Q_Flds gives them.
    void M_FmEls(QString sSQ, int iEd, QStringList &cCn, QString &sAns, const QString &sLk = QString(),
                 const QString &sUnLk = QString());

    // Preferences: the settings text of User.xml and the terminal's settings.
    void P_StDt();
    // vAry(0, i) the key, vAry(1, i) its value; with sFds, exactly the keys listed there.
    void P_GtAry(data::Array2D &vAry, const QString &sFds = QString());
    core::Variant PvGtCL(const QString &sFd);
    core::Variant PvGtNT(const QString &sFd);
    // This data folder's own terminal name ("" when it has none yet), whatever PvGtNT answers.
    QString storedTerminalName();
    // What the data folder keeps beside its terminal name: where the name was made or last
    // settled (the computer, the folder's path and its identity, shell::DataFolder), the folder's
    // own id under which main databases register its names, and the main databases it has used
    // (shell/LeftLocks).
    struct TerminalPlace {
        QString computer;
        QString folder;
        QString identity;
        QString id;
        QStringList databases;
        bool isEmpty() const { return computer.isEmpty() && folder.isEmpty(); }
    };
    // The terminal row read once: the name, as storedTerminalName, and the place stored with it
    // (empty when none was: a folder of an earlier version).
    struct TerminalRow {
        QString name;
        TerminalPlace place;
    };
    TerminalRow terminalRow();
    // Keeps the terminal name in this folder's terminal row with its place, making the row (no
    // options, 30 seconds) when there is none; false when it could not be written.
    bool storeTerminalName(const QString &name, const TerminalPlace &place);
    bool PbGtMdiPs(float &gLf, float &gTP, float &gWd, float &gHi, float &gMwd, bool &bPnl, std::int16_t &iWn);
    // True when the user declines the save.
    bool PbUdtNg(const QString &sEdt);
    bool P_StMdiPs(float &gLf, float &gTP, float &gWd, float &gHi, float gMwd, bool bPnl,
                   core::WriteFailure *failure = nullptr);

    // Desktop services. nHwnd: the main window, set by the shell at start-up.
    QPointer<QWidget> nHwnd;
    void A_CngSyClr(platform::spread::GridCells &vSp, int vLfCL = 1);
    void A_IME(std::int16_t iMd);
    // Files of document types and http, https and mailto addresses are opened; programs,
    // scripts and desktop entries are refused with a message.
    void A_ShllEx(const QString &sFL);
    void A_ViewIE(const QString &sLnk);
    QString AsCmpNm();
    void A_ScrnSz(std::int32_t &nLf, std::int32_t &nWd, std::int32_t &nTp, std::int32_t &nHi);
    void A_CrsrPs(std::int32_t &nX, std::int32_t &nY);
    // Program paths registered for the spreadsheet and the word processor.
    void A_GtExWd(QString &sXls, QString *vWrd = nullptr);
    bool AbChkDLL(const QString &sApp);
    void A_CtrlKy(std::int32_t vKy);
    void A_WAV(const QString &sFL);

    // Files and folders. Text files are CP932 unless a member names another character set.
    bool FbExFolder(const QString &sFd);
    bool FbExSbFld(const QString &sFd, const QString &sNm = QString());
    bool FbExSbFile(const QString &sFd, const QString &sNm = QString());
    void F_CreateFld(const QString &sPh);
    void F_ChkSb(const QStringList &names);
    void F_GtSbFld(const QString &sFld, QString &sClp);
    void F_GtFile(const QString &sFld, const QString &sFlt, QString &sClp);
    bool FbExFile(const QString &sFL);
    // Asks before it replaces a target. The copy is made whole beside the target and takes its
    // name only then (core/WholeFile.h): a copy that fails leaves the earlier file, and a link
    // stays a link. bEr: nothing copied (declined, or failed); failure: why a copy that was
    // tried failed, empty when the user kept the target.
    void F_Copy(const QString &sFL1, const QString &sFL2, bool *bEr = nullptr, core::WriteFailure *failure = nullptr,
                core::FileAccess access = core::FileAccess::Shared);
    void F_DelFile(const QString &sFL);
    void F_DelFold(const QString &sFd);
    QString FsGtText(const QString &sFL);
    void F_StTxtFL(const QString &sFL, const QString &sTx, bool bApn = false);
    // UTF-8; bOk false when the file cannot be read.
    QString FsGtUtf(const QString &sFL, bool *bOk = nullptr);
    // An empty sChr becomes "UTF-8"; false when the file cannot be written or the character
    // set is unknown.
    bool F_StUtf(const QString &sFL, const QString &sTx, QString &sChr);
    void F_ShortFL(QString &sFL);
    void F_ChkFLNm(QString &sFL);

    // Field metadata and query building (defined in services/: zCltPrefix, zCltFields,
    // zCltLookupSql, zCltConditions, zCltSelectText). Column names are written plain (sz名前),
    // qualified (A.sz名前) or, where said, with " As " and an alias. SQL keywords are searched
    // without regard to case and never inside a quoted literal; every text a user typed, and
    // every text value given to QsVL, reaches the SQL as a literal with its apostrophes doubled.

    // Column-name type prefixes
    // The two-letter prefix in lower case; with plain names (boPfx 0) the domain's.
    QString ksPfx(const QString &sFd);
    // Numeric by the prefix's first letter; vDL receives the literal's quote ("" or "'").
    bool KbFdNum(const QString &sFd, QString *vDL = nullptr);
    // "" for text prefixes, Empty for dy and ob, else 0.
    core::Variant KvNULL(const QString &sFd);
    QString KsFdAln(const QString &sFd);
    QString KsFdGrp(const QString &sFd);
    QString KsFdClr(const QString &sFd);
    // iIME receives 1 for sz and 0 for every other prefix.
    QString KsFdFmt(const QString &sFd, std::int16_t *iIME = nullptr);
    bool KbFdKey(const QString &sFd);
    // The domain and table-key maps of plain names, built from dbDomn and dbTable when the local
    // database opens with boPfx 0; cleared when it closes.
    void K_LdPfxMap();
    void clearPrefixMaps();

    // Field metadata
    bool KbFrnKy(const QString &sTb);
    void K_FdALL(QString sTb, QString sFd, QString &sLb, QString &sPk, QString &sFm, std::int16_t *iIME = nullptr,
                 QString *sLnh = nullptr, QString *sFk = nullptr);
    // sFd is trimmed, and replaced by its alias when it has one.
    void K_FdLFI(QString &sFd, QString &sLb, QString *sFm = nullptr, std::int16_t *iIME = nullptr);
    // One line per select item: label, TAB, item, CR.
    void K_FdLbs(const QString &sQ, QString &sFds);

    // Lookup, candidate-list and master SQL
    void Q_LcKyFd(const QString &sTb, QString &sKy, QString &sFds);
    // iTy: 0 none, 1 reference master, 2 and 3 dates of four and two-digit years, 4 other
    // master, 5 category code, 8 the field's own values; other cases leave it.
    void Q_Typ(const QString &sTb, const QString &sFd, QString &sFn, std::int16_t &iTy);
    // The candidates of a condition field sBf ("A.field", a trailing ">" for descending) on
    // table sTb, narrowed by the entry; bLc tells that sSQ is for the local database.
    void Q_JknSq(QString &sEn, QString &sBf, const QString &sTb, QString &sSQ, bool &bLc);
    // A range ("12 - 15") or list ("山,佐") of codes or names into keys (sEn) and names (sEnb).
    void Q_ChkJkn(QString &sEn, QString sBf, QString &sEnb, bool bLc);
    // "table alias" into a SELECT of the table's fields and the name columns of its masters.
    void Q_GtMsSq(QString &sSQL);
    void Q_CnvRcnt(QString &sQ, const std::optional<QString> &sSrt = std::nullopt);
    void Q_ChkSrt(QString &sQ, bool bRcnt = false);

    // Typed-entry conditions, WHERE and ORDER BY merging, SQL literals
    // vVL is replaced by the date a text was read as.
    QString QsVL(const QString &sFd, core::Variant &vVL, bool bJkn = false, bool bSV = false);
    QString QsVL(const QString &sFd, const core::Variant &vVL, bool bJkn = false, bool bSV = false);
    // iLk: 0 begins with (a leading "*" is text), 1 begins with, 2 contains, 3 by the column,
    // 4 Like as typed, 5 equals. A "CL:" statement sets *bLc. sEn may be rewritten (word lists).
    void Q_EntWhr(QString &sSQ, const QString &sFL, QString &sEn, bool *bLc = nullptr, std::int16_t iLk = 0,
                  bool bMs = false);
    // " Where " and one term, for lookup lists; sEn is trimmed. An entry "?" stays a placeholder.
    QString QsEntWhr(const QString &sFd, QString &sEn, std::int16_t iLk = 0, bool bLc = false);
    // sOd beginning with "@" replaces the existing order instead of extending it.
    void Q_WhrOrd(QString &sSQ, const QString &sWh, const QString &sOd = QString());
    void Q_AddOrd(QString &sSQ);

    // SELECT-text operations
    // Adds "Top nKmx" (bTop) and the dialect's date form (bDay, cleared when the text already
    // formats its dates); bLc or a database mode other than 3 is the Jet form.
    void Q_SqFmt(QString &sQ, bool bTop, bool &bDay, bool bLc = false);
    // ccFlds: marker and name per item ("+" "*" main table, "-" "#" other, "/" alias).
    void Q_Flds(QString &SQL, QString &sBn, QStringList &ccFlds);
    QString QsGpOd(const QString &sSQ, bool bOnlyG = false);
    void Q_FndWhr(const QString &sQ, QString &sFnd);
    void Q_KnrnFd(const QString &sQ, QString &sFd);
    QString QsGtTB(const QString &sQ);
    void Q_sWpSlc(QString &sQ, const QString &sFd1, const QString &sFd2);

private:
    // B_Opn; with firstRows not negative only those rows are read now.
    void openBrowse(const QString &sQ, qint64 firstRows, bool *bEr, bool bWkRpTb);
    void openFirstPage(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt,
                       qint64 firstRows, bool bWkRpTb);
    void D_ChkPfx();
    void ErrRpt(const QString &sPrc, const QString &description, const QString &sSQ = QString()) const;
    // Reports a write of the local database that did not happen and hands it to the caller
    // with the file; always false.
    bool refuseLocalWrite(const QString &sPrc, const QString &reason, core::WriteFailure *failure) const;
    // The database a reader's query goes to, by the lesson routing.
    data::SqliteConnection *sourceOf(const QString &sql);
    // The practice database in lesson mode, opened when first read; null otherwise.
    data::SqliteConnection *practice();
    bool read(const QString &reader, const QString &sql, qint64 maxRows, platform::db::ResultSet &rows,
              bool *cut = nullptr);

    // The copies of a synchronisation into missing tables share one transaction of the main
    // database, with the local file attached to it, instead of committing one by one.
    void beginCopyBatch();
    // False when the batch's copies were lost (its commit failed).
    bool endCopyBatch();
    // Copies the columns of a reference table into its local copy, through the hook "D_UdtLc".
    bool copyReferenceTable(const QString &table, const QString &fields);

    // Q_WhrOrd's last inputs and result.
    struct WhereOrder {
        QString sql, where, order, result;
    };
    std::optional<WhereOrder> m_lastWhrOrd;

    QString m_path;  // the local database file
    QHash<QString, bool> m_lockTables;  // DbHaita's answers by lock column and table
    std::optional<std::pair<QString, bool>> m_lastLockTable;  // the last table asked, and its answer
    QString m_lastLockColumn;
    std::shared_ptr<data::SqliteConnection> m_local;
    std::shared_ptr<data::SqliteConnection> m_practice;  // see practice()
    QString m_practicePath;  // the practice database file, in lesson mode only; empty once opened or failed
    std::shared_ptr<data::SqliteConnection> m_checked;   // for the next D_Open only
    data::PagedCursor m_browse;
    bool m_batchCopies = false;                      // a synchronisation is running
    platform::db::Database *m_copyBatch = nullptr;   // the main database file holding the batch

    // Read from dbUsr and ka共有 at open, for the field metadata and lookups.
    QString m_refTables;      // sm参照: the reference tables
    QString m_externalRefs;   // sm外部: where a field's candidates come from
    QString m_placements;     // sm配置: the columns each local copy holds
    bool m_askLocal = false;  // boAskLC

    // Field metadata and query building
    std::int16_t kiFdTyp(const QString &sFd);
    QString KsGsPfx(const QString &sDomn);
    bool kbExFdLc(const QString &sTb, const QString &sFd);
    QString KsNmFd(const QString &sTb, bool bQualify);
    QString QsEntWrF(const QString &sFd, QString &sEn, bool bLc);
    QString QsEntBtwn(const QString &sFd, QString sEn, std::int16_t &iLk, bool bLc, bool bMs);
    // The plain-name maps as entries "name:prefix," and "table:key,", each kept with a leading
    // "," and in comparison form, so that a name matches only a whole entry.
    QString m_domainMap;
    QString m_tableKeyMap;

    core::ErrorReporter m_reporter{QStringLiteral("zClt")};

    // Common services
    std::optional<QString> m_lastDelimiter;  // TsLwd's
    data::NamedValues m_settings;            // the loaded settings text
    QString m_settingKeys;                   // every key loaded so far, each followed by ","
};
