// zSvr: the paged cursor of the list windows.
#include "data/zSvr.h"

#include "data/CommonServices.h"
#include "data/zClt.h"

// Runs one browse cursor, m_browse, that the members here share: a query is opened on it, read in
// pages and closed. B_Ary and B_AryFirstPage do the opening and the first read in one go through
// openFirstPage, after which B_GtRws and B_GtRwsN read from the same cursor. Errors go to report;
// only the open also hands a failure flag back.
void zSvr::B_Opn(const QString &sQ, bool *bEr)
{
    openBrowse(sQ, -1, bEr);
}

void zSvr::openBrowse(const QString &sQ, qint64 firstRows, bool *bEr)
{
    QString error;
    // A negative firstRows asks for the plain open, zero or more for the deferred one: B_Opn and
    // B_Ary pass -1, B_AryFirstPage passes nKmx.
    const auto opener = [this, &sQ, firstRows](QString &failure) -> std::unique_ptr<data::FixedResult> {
        if (!m_connection) {
            failure = QStringLiteral("no main database is open");
            return nullptr;
        }
        std::unique_ptr<data::FixedResult> result =
            firstRows < 0 ? m_connection->openFixed(sQ) : m_connection->openFixedDeferred(sQ, firstRows);
        if (!result)
            failure = m_connection->lastError();
        return result;
    };
    if (!m_browse.open(sQ, opener, error)) {
        // The flag is only raised here, not lowered, so the caller has to start it at false, as
        // openFirstPage does.
        if (bEr)
            *bEr = true;
        report(QStringLiteral("B_Opn"), error, sQ);
    }
}

void zSvr::B_GtRws(data::FieldRowArray &vAry, std::int32_t &nMx, std::int32_t &nCn)
{
    QString error;
    if (!m_browse.readOn(nMx, zClt::instance().nKmx, vAry, nCn, error))
        report(QStringLiteral("B_GtRws"), error);
}

void zSvr::B_GtRwsN(const QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt)
{
    QString error;
    if (!m_browse.readPage(sQ, bPrv, zClt::instance().nKmx, vAry, nCn, iNxt, error))
        report(QStringLiteral("B_GtRwsN"), error, sQ);
}

void zSvr::B_Cls(const QString &sQNw)
{
    m_browse.close(sQNw);
}

void zSvr::B_Ary(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt)
{
    openFirstPage(sQ, vAry, nCn, bPrv, iNxt, -1);
}

void zSvr::B_AryFirstPage(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, std::int16_t &iNxt)
{
    openFirstPage(sQ, vAry, nCn, false, iNxt, zClt::instance().nKmx);
}

void zSvr::openFirstPage(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bPrv, std::int16_t &iNxt,
                         qint64 firstRows)
{
    vAry.clear();
    nCn = 0;
    iNxt = 0;
    bool day = true;
    // sQ is rewritten in place before the open, so that the open and the page read get the same
    // text and the caller has it for later calls.
    data::commonServices().Q_SqFmt(sQ, false, day, false);
    bool failed = false;
    openBrowse(sQ, firstRows, &failed);
    if (!failed)
        B_GtRwsN(sQ, vAry, nCn, bPrv, iNxt);
}

bool zSvr::B_Settle(const QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, std::int16_t &iNxt,
                    std::chrono::milliseconds budget, bool *done)
{
    QString error;
    bool reread = false;
    bool whole = true;
    if (!m_browse.settle(sQ, zClt::instance().nKmx, vAry, nCn, iNxt, reread, whole, error, budget))
        report(QStringLiteral("B_Settle"), error, sQ);
    if (done)
        *done = whole;
    return reread;
}
