// zClt: the local readers and the local paged cursor.
#include "data/zClt.h"

#include "data/CommonServices.h"
#include "data/ResultShapes.h"

#include "core/Messages.h"
#include "core/Sys.h"

namespace {

// Local readers give values as stored: no line breaks restored, Null as the column's default
// where the reader says so.
const data::ValueRules kLocalRules{true, false};
// Used by R_FdVL alone; R_PAry and R_Clctn pass kLocalRules, which differs in the first flag.
const data::ValueRules kAsStored{false, false};
// The most rows R_Ary asks for; R_Clp passes -1 instead and sets no cap of its own.
constexpr qint64 kArrayCap = 10000;

// Rewrites the caller's text in place. The two flags are copies, so whatever Q_SqFmt does to them
// stays here.
void formatLocalSelect(QString &sql, bool top, bool day)
{
    data::commonServices().Q_SqFmt(sql, top, day, true);
}

}  // namespace

// Picks the database by the text of the query: in lesson mode one that holds "From ms", in either
// case and with a single space, goes to the practice database, and to the local one when
// practice() gives null. The result is borrowed, not owned, and is null while m_local is empty, so
// callers must test it.
data::SqliteConnection *zClt::sourceOf(const QString &sql)
{
    if (Sys::iDbKnd == 0 && sql.contains(QStringLiteral("From ms"), Qt::CaseInsensitive)) {
        if (data::SqliteConnection *source = practice())
            return source;
    }
    return m_local.get();
}

// The common path of the one-shot readers: choose the source, read, and on failure both tell the
// user and log the error under the reader's name. The readers therefore need no message of their
// own when this returns false.
bool zClt::read(const QString &reader, const QString &sql, qint64 maxRows, platform::db::ResultSet &rows, bool *cut)
{
    // Stands as the reason when there is no source, because readRows is then not reached to set
    // another.
    QString error = QStringLiteral("the local database is closed");
    data::SqliteConnection *source = sourceOf(sql);
    if (source && data::readRows(*source, sql, maxRows, rows, error, cut))
        return true;
    // The box shows the reader and the statement; the reason itself goes to ErrRpt.
    Sys::syMsgBox(QStringLiteral("SQL EROR (C.%1) ").arg(reader) + sql, nullptr, Sys::sAppTtl);
    ErrRpt(reader, error, sql);
    return false;
}

// An empty result gives the fields' Null defaults, as the main-database twin does.
void zClt::R_FdVL(const QString &sQ, data::Array2D &vAry, bool &bOk)
{
    bOk = false;
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_FdVL"), sQ, 1, rows))
        return;
    // Also run for a result without rows, so bOk means that the query ran, not that a record was
    // found.
    vAry = data::namesAndValues(rows, kAsStored);
    bOk = true;
}

// Asks for one row. When the read fails the caller's variables keep the values they had.
void zClt::R_PAry(const QString &sQ, const std::vector<core::Variant *> &Ary)
{
    platform::db::ResultSet rows;
    if (read(QStringLiteral("R_PAry"), sQ, 1, rows))
        data::storeFirstRow(rows, Ary, kLocalRules);
}

void zClt::R_Clctn(const QString &sQ, data::NamedValues &cCn, QString *vFds)
{
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_Clctn"), sQ, 1, rows))
        return;
    cCn = data::firstRowCollection(rows, kLocalRules);
    // With no row the collection is still replaced but *vFds keeps its old text, unlike in R_Ary,
    // which fills it for an empty result too.
    if (!rows.isEmpty() && vFds)
        *vFds = data::fieldList(rows.columns());
}

void zClt::R_Clp(QString &sQ, platform::spread::GridAccess &vSpr, std::int32_t &nCL1, std::int32_t &nRw1,
                 std::int32_t &nCn, bool bTop, bool bDay, bool bUdt, QString *vFds, QString *sCp)
{
    Q_UNUSED(vFds);
    // Zero stands for the first column or row. Both are references, so the caller gets the 1 back.
    if (nCL1 == 0)
        nCL1 = 1;
    if (nRw1 == 0)
        nRw1 = 1;
    formatLocalSelect(sQ, bTop, bDay);
    // Cleared before the read, so that a failed or empty query leaves a count of 0 and an empty
    // copy text; the grid itself is then not touched.
    nCn = 0;
    if (sCp)
        sCp->clear();
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_Clp"), sQ, -1, rows) || rows.isEmpty())
        return;
    nCn = std::int32_t(rows.rowCount());
    data::GridFill fill;
    fill.firstCol = nCL1;
    fill.firstRow = nRw1;
    fill.keepLargerRowCount = bUdt;
    fill.trimmed = true;
    data::fillGrid(vSpr, rows, fill);
    if (sCp)
        *sCp = data::resultText(rows, QStringLiteral("\t"), QStringLiteral("\r"), true);
}

void zClt::R_Ary(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bTop, bool bDay, QString *vFds,
                 bool *bCut)
{
    nCn = 0;
    vAry.clear();
    formatLocalSelect(sQ, bTop, bDay);
    platform::db::ResultSet rows;
    // Starts false, so that *bCut gets a definite value even when the read fails.
    bool cut = false;
    if (read(QStringLiteral("R_Ary"), sQ, kArrayCap, rows, &cut)) {
        if (vFds)
            *vFds = data::fieldList(rows.columns());
        // Taken before the rows are moved into vAry, after which the result must not be asked for
        // its count.
        nCn = std::int32_t(rows.rowCount());
        if (nCn > 0)
            vAry = data::FieldRowArray(std::move(rows));
    }
    if (bCut)
        *bCut = cut;
}

void zClt::B_Opn(const QString &sQ, bool *bEr, bool bWkRpTb)
{
    openBrowse(sQ, -1, bEr, bWkRpTb);
}

// Opens the paged cursor for both first-page routes and B_Opn; failures are logged as B_Opn
// whichever was called. *bEr is set on failure but not cleared on success, so the caller must
// start it at false.
void zClt::openBrowse(const QString &sQ, qint64 firstRows, bool *bEr, bool bWkRpTb)
{
    // In lesson mode every list but one of a work table reads the practice database.
    const bool fromPractice = Sys::iDbKnd == 0 && !bWkRpTb;
    // Holds sQ by reference, so it is good only while the caller's text lives.
    const auto opener = [this, &sQ, fromPractice, firstRows](QString &error) -> std::unique_ptr<data::FixedResult> {
        data::SqliteConnection *source = fromPractice ? practice() : nullptr;
        if (!source)
            source = m_local.get();
        if (!source) {
            error = QStringLiteral("the local database is closed");
            return nullptr;
        }
        // A negative count, as from B_Opn and B_Ary, fixes the result at once; B_AryFirstPage
        // passes nKmx and so takes the deferred way.
        std::unique_ptr<data::FixedResult> result =
            firstRows < 0 ? source->openFixed(sQ) : source->openFixedDeferred(sQ, firstRows);
        if (!result)
            error = source->lastError();
        return result;
    };
    QString error;
    if (!m_browse.open(sQ, opener, error)) {
        if (bEr)
            *bEr = true;
        ErrRpt(QStringLiteral("B_Opn"), error, sQ);
    }
}

void zClt::B_GtRws(data::FieldRowArray &vAry, std::int32_t &nMx, std::int32_t &nCn)
{
    QString error;
    if (!m_browse.readOn(nMx, nKmx, vAry, nCn, error))
        ErrRpt(QStringLiteral("B_GtRws"), error);
}

void zClt::B_GtRwsN(const QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt)
{
    QString error;
    if (!m_browse.readPage(sQ, bPrv, nKmx, vAry, nCn, iNxt, error))
        ErrRpt(QStringLiteral("B_GtRwsN"), error, sQ);
}

void zClt::B_Cls(const QString &sQNw)
{
    m_browse.close(sQNw);
}

void zClt::B_Ary(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt,
                 bool bWkRpTb)
{
    openFirstPage(sQ, vAry, nCn, bPrv, iNxt, -1, bWkRpTb);
}

void zClt::B_AryFirstPage(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, std::int16_t &iNxt,
                          bool bWkRpTb)
{
    openFirstPage(sQ, vAry, nCn, false, iNxt, nKmx, bWkRpTb);
}

// Formats the query, opens the cursor and reads the page, in that order: the cursor and the page
// read must get the same rewritten text, which the caller also receives through sQ.
void zClt::openFirstPage(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt,
                         qint64 firstRows, bool bWkRpTb)
{
    nCn = 0;
    iNxt = 0;
    vAry.clear();
    bool day = true;
    data::commonServices().Q_SqFmt(sQ, false, day, true);
    bool failed = false;
    openBrowse(sQ, firstRows, &failed, bWkRpTb);
    // After a failed open the outputs stay as cleared above: no rows, a count of 0 and iNxt 0.
    if (!failed)
        B_GtRwsN(sQ, vAry, nCn, bPrv, iNxt);
}

bool zClt::B_Settle(const QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, std::int16_t &iNxt,
                    std::chrono::milliseconds budget, bool *done)
{
    QString error;
    bool reread = false;
    // Starts true, so *done reports a finished result unless settle clears it.
    bool whole = true;
    if (!m_browse.settle(sQ, nKmx, vAry, nCn, iNxt, reread, whole, error, budget))
        ErrRpt(QStringLiteral("B_Settle"), error, sQ);
    if (done)
        *done = whole;
    return reread;
}
