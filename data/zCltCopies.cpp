// zClt: local copies of main-database tables and the client synchronisation.
#include "data/zClt.h"

#include "data/AppHooks.h"
#include "data/ResultShapes.h"
#include "data/zSvr.h"


#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QScopeGuard>

bool zClt::D_CpyLC(const QString &sSQ, const QString &sTb, std::int32_t *nCn)
{
    std::int32_t count = 0;
    bool copied = false;
    if (!m_local) {
        ErrRpt(QStringLiteral("D_CpyLC"), QStringLiteral("the local database is closed"), sSQ);
    } else if (m_local->database().hasTable(sTb)) {
        // This copy writes through the local connection, which the batch would lock out.
        const bool batchKept = endCopyBatch();
        copied = zSvr::instance().D_CpyLC(sSQ, sTb, count, false) && batchKept;
    } else if (Sys::iDbKnd == 3) {
        // A server cannot create a table in the local file: it is made once in lesson mode.
        Sys::syMsgBox(sTb.toLower() + QStringLiteral(" Not Fond ") +
                      QStringLiteral(" ﾚｯｽﾝﾓｰﾄﾞで再度実行してﾛｰｶﾙTBを生成して下さい"));
    } else {
        // The main database's engine makes the table in the local file (its text columns accept
        // "" and default to it) and fills it, in one statement.
        const qsizetype from = sSQ.indexOf(QStringLiteral("From"), 0, Qt::CaseInsensitive);
        QString sql;
        if (from >= 0)
            sql = sSQ.left(from) + QStringLiteral(" Into ") + sTb + QStringLiteral(" In '") +
                  QString(m_path).replace(u'\'', QStringLiteral("''")) + QStringLiteral("' ") + sSQ.mid(from);
        beginCopyBatch();
        bool failed = true;
        zSvr::instance().D_ExeSq(sql, &failed, &count);
        copied = !failed;
    }
    if (nCn)
        *nCn = count;
    return copied;
}

// Consecutive copies into missing tables commit together: the main database file keeps the local
// file attached and holds one transaction, in which each copy is a savepoint of its own, so a
// failed copy still leaves the others. Without a database file (a server) or inside a
// transaction each copy commits alone.
void zClt::beginCopyBatch()
{
    if (!m_batchCopies || m_copyBatch)
        return;
    const std::shared_ptr<data::Connection> main = zSvr::instance().connection();
    platform::db::Database *file = main ? main->file() : nullptr;
    if (!file || !file->attachCopyTarget(m_path))
        return;
    if (!file->beginTransaction()) {
        file->detachCopyTarget();
        return;
    }
    m_copyBatch = file;
}

bool zClt::endCopyBatch()
{
    if (!m_copyBatch)
        return true;
    const bool committed = m_copyBatch->commitTransaction();
    if (!committed) {
        ErrRpt(QStringLiteral("D_UdtLc"), m_copyBatch->lastError().message);
        if (m_copyBatch->transactionDepth() > 0)
            m_copyBatch->rollbackTransaction();
    }
    m_copyBatch->detachCopyTarget();
    m_copyBatch = nullptr;
    return committed;
}

// The application may change the statement or the target of each copy.
bool zClt::copyReferenceTable(const QString &table, const QString &fields)
{
    Usr::HookArguments arguments{QStringLiteral("Select ") + fields + QStringLiteral(" From ") + table, table};
    Usr::usHook(QStringLiteral("D_UdtLc"), arguments);
    return D_CpyLC(core::CStr(arguments[0]), core::CStr(arguments[1]));
}

bool zClt::refreshLocalCopy(const QString &sTb)
{
    // Inside a transaction still open on the main database the saved rows may yet be taken
    // back: a copy now would hold rows the main database never kept. The change log carries
    // them to the next synchronisation.
    const std::shared_ptr<data::Connection> main = zSvr::instance().connection();
    if (main && main->inTransaction())
        return true;
    const QString sql = QStringLiteral("Select sFlds From dbTable Where sTbl = ?");
    platform::db::ResultSet rows;
    QString error = QStringLiteral("the local database is closed");
    if (!m_local || !data::readRows(*m_local, sql, 1, rows, error, nullptr, {core::Variant(sTb)})) {
        ErrRpt(QStringLiteral("D_UdtLc"), error, sql);
        return false;
    }
    const QString fields = rows.isEmpty() ? QString() : core::CStr(rows.value(0, 0));
    return fields.isEmpty() || copyReferenceTable(sTb, fields);
}

// The synchronisation point (the main database and the highest change-log number) is recorded
// only when every copy succeeded, so that a failed run is repeated in full. The number is read
// before the copies: a change another terminal logs while they run is replayed at the next
// synchronisation (applied again to a copy that may hold it already), never skipped.
bool zClt::D_UdtLc(data::ProgressLog &xFm)
{
    m_batchCopies = true;
    const auto endBatch = qScopeGuard([this] {
        endCopyBatch();
        m_batchCopies = false;
    });
    bool complete = true;
    const QString highest = QStringLiteral("Select Max(no更新) As nMax From km更新");
    platform::db::ResultSet last;
    const std::shared_ptr<data::Connection> main = zSvr::instance().connection();
    QString error = QStringLiteral("no main database is open");
    if (!main || !data::readRows(*main, highest, 1, last, error) || last.isEmpty()) {
        ErrRpt(QStringLiteral("D_UdtLc"), error, highest);
        complete = false;
    }
    const QString list = QStringLiteral("Select sTbl, sFlds From dbTable Where sFlds <> '' ");
    platform::db::ResultSet tables;
    error = QStringLiteral("the local database is closed");
    if (!m_local || !data::readRows(*m_local, list, -1, tables, error)) {
        ErrRpt(QStringLiteral("D_UdtLc"), error, list);
        complete = false;
    }
    for (qsizetype r = 0; r < tables.rowCount(); ++r) {
        const QString table = core::CStr(tables.value(r, 0));
        if (table.isEmpty())
            break;
        const QString fields = core::CStr(tables.value(r, 1));
        if (!fields.isEmpty())
            complete = copyReferenceTable(table, fields) && complete;
        xFm.LstMsg(table + QStringLiteral("を取り込みました...."));
    }
    complete = D_CpyLC(QStringLiteral(" Select sk群,no区分,sb区分,sz区分 From kb区分 "), QStringLiteral("kb区分")) && complete;
    complete = endCopyBatch() && complete;
    if (!complete) {
        ErrRpt(QStringLiteral("D_UdtLc"), QStringLiteral("a copy failed: the synchronisation point stays as it was"));
        return false;
    }
    const std::int32_t number = core::CLng(last.value(0, 0));
    const QString source = zSvr::instance().sSvr;
    if (!recordSyncPoint(source, number))
        return false;
    xFm.LstMsg(QStringLiteral("同期記録元:") + source + QStringLiteral("  No:") + QString::number(number));
    return true;
}

// The terminal's one row of ka共有 takes the point; a terminal whose settings were never written
// has no row yet, and gets one (its other settings keep the defaults the missing row gave).
bool zClt::recordSyncPoint(const QString &source, std::int32_t number)
{
    const std::vector<core::Variant> values{source, number};
    qint64 changed = 0;
    const bool recorded =
        m_local && m_local->execute(QStringLiteral("Update ka共有 Set saSyDB=?, no更新=?"), values, &changed) &&
        (changed > 0 || m_local->execute(QStringLiteral("Insert Into ka共有 (no共有, saSyDB, no更新) Values (1, ?, ?)"), values));
    if (!recorded)
        ErrRpt(QStringLiteral("D_UdtLc"), m_local ? m_local->lastError() : QStringLiteral("the local database is closed"));
    return recorded;
}
