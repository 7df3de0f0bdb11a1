#include "data/zClt.h"

#include "data/CommonServices.h"
#include "data/ResultShapes.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QFileInfo>

#include <limits>
#include <utility>

zClt &zClt::instance()
{
    static zClt service;
    return service;
}

zClt::zClt() = default;

zClt::~zClt() = default;

void zClt::ErrRpt(const QString &sPrc, const QString &description, const QString &sSQ) const
{
    m_reporter.report(sPrc, description, sSQ);
}

QString zClt::localPath()
{
    return Sys::sUsrFld + QStringLiteral("Dbs/uLocal.mdb");
}

platform::db::Database *zClt::oLcDb()
{
    return m_local ? &m_local->database() : nullptr;
}

void zClt::D_Open(bool &bEr)
{
    bEr = false;
    m_lockTables.clear();
    m_lastLockTable.reset();
    m_local.reset();
    m_practice.reset();
    m_practicePath.clear();
    std::shared_ptr<data::SqliteConnection> local = std::exchange(m_checked, nullptr);
    m_path = localPath();
    if (!QFileInfo::exists(m_path)) {
        Sys::syMsgBox(m_path + QStringLiteral(" が見つかりません\rﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞの指定(UserData.ini)を確認して下さい"),
                      nullptr, Sys::sAppTtl);
        bEr = true;
        return;
    }
    if (local && local->dataSourceName() == m_path) {
        local->database().setBusyTimeout(30);
    } else {
        local = std::make_shared<data::SqliteConnection>();
        if (!local->openFile(m_path, platform::db::Route::Local, 30)) {
            bEr = true;
            ErrRpt(QStringLiteral("D_Open"), local->lastError());
            return;
        }
    }
    m_local = std::move(local);
    D_ChkPfx();
    data::CommonServices &services = data::commonServices();
    services.P_StDt();
    const std::int32_t pageSize = core::CLng(services.PvGtCL(QStringLiteral("in最大候補")));
    nKmx = pageSize == 0 ? 500 : qMax(pageSize, 100);
    Sys::iDbKnd = core::CDbl(services.PvGtCL(QStringLiteral("boLesson"))) == 1 ? 0 : 3;
    if (Sys::iDbKnd == 0)
        m_practicePath = Sys::sUsrFld + QStringLiteral("Dbs/Lesson.mdb");
    core::Variant refTables, externalRefs, placements;
    R_PAry(QStringLiteral("Select sm参照, sm外部, sm配置 From dbUsr"), refTables, externalRefs, placements);
    m_refTables = core::CStr(refTables);
    m_externalRefs = core::CStr(externalRefs);
    m_placements = core::CStr(placements);
    Sys::bRefTb = m_refTables.size() > 2;
    Sys::sTrmNm = core::CStr(services.PvGtNT(QStringLiteral("sa端末")));
    m_askLocal = core::CBool(services.PvGtNT(QStringLiteral("boAskLC")));
}

// Opened at its first read rather than at the start, which reads nothing of it; a failure is
// reported as the open's, once.
data::SqliteConnection *zClt::practice()
{
    if (!m_practicePath.isEmpty()) {
        auto practice = std::make_shared<data::SqliteConnection>();
        if (practice->openFile(std::exchange(m_practicePath, QString()), platform::db::Route::Local, 30))
            m_practice = std::move(practice);
        else
            ErrRpt(QStringLiteral("D_Open"), practice->lastError());
    }
    return m_practice.get();
}

// The naming option of dbUsr: 1 when there is no row or no value. 0 (plain names) builds the
// prefix maps; any other value names the system columns without prefixes and builds nothing.
void zClt::D_ChkPfx()
{
    const QString sql = QStringLiteral("Select boPfx From dbUsr");
    platform::db::ResultSet rows;
    QString error;
    std::int32_t option = 1;
    if (!data::readRows(*m_local, sql, 1, rows, error))
        ErrRpt(QStringLiteral("D_ChkPfx"), error, sql);
    else if (!rows.isEmpty() && !rows.value(0, 0).isNull())
        option = core::CLng(rows.value(0, 0)) & 0xFF;
    if (option == 0)
        data::commonServices().K_LdPfxMap();
    Sys::syClNm(option == 1);
}

void zClt::D_Close()
{
    m_lockTables.clear();
    m_lastLockTable.reset();
    m_local.reset();
    m_practice.reset();
    m_practicePath.clear();
    data::commonServices().clearPrefixMaps();
}

void zClt::D_ExeSq(const QString &sQ, bool *bEr, std::int32_t *nCn, bool bNoMsg)
{
    qint64 changed = 0;
    const bool ok = m_local && m_local->execute(sQ, {}, &changed);
    if (nCn)
        *nCn = ok ? std::int32_t(changed) : 0;
    if (bEr)
        *bEr = !ok;
    if (!ok && !bNoMsg)
        ErrRpt(QStringLiteral("D_ExeSq"), m_local ? m_local->lastError() : QStringLiteral("the local database is closed"),
               sQ);
}

void zClt::D_ExeRs(const QString &sQ, const QString &sFd, const core::Variant &vVL, bool *bEr)
{
    const bool ok = m_local && m_local->database().editFirstRow(sQ, sFd, vVL);
    if (bEr)
        *bEr = !ok;
    if (!ok)
        ErrRpt(QStringLiteral("D_ExeRs"), m_local ? m_local->lastError() : QStringLiteral("the local database is closed"),
               sQ);
}

// Each table is asked once while the local database is open: every write of a record asks, and
// a save asks for the same table row after row.
bool zClt::DbHaita(const QString &sTb)
{
    if (m_lastLockTable && m_lastLockTable->first == sTb && m_lastLockColumn == Sys::sCol排他)
        return m_lastLockTable->second;
    const QString key = Sys::sCol排他 + u'\n' + sTb.toLower();
    if (const auto known = m_lockTables.constFind(key); known != m_lockTables.constEnd()) {
        m_lastLockTable.emplace(sTb, *known);
        m_lastLockColumn = Sys::sCol排他;
        return *known;
    }
    QString sql = QStringLiteral(" Select Count(*) From dbField Where sTbl='?' And sField='?'");
    platform::db::fillPlaceholders(sql, {core::Variant(sTb), core::Variant(Sys::sCol排他)});
    core::Variant count;
    R_PAry(sql, count);
    const bool locks = core::CLng(count) > 0;
    if (m_local) {
        m_lockTables.insert(key, locks);
        m_lastLockTable.emplace(sTb, locks);
        m_lastLockColumn = Sys::sCol排他;
    }
    return locks;
}

// The file is compacted in place under the open connection, so the practice database, the
// prefix maps and every other terminal's connection stay as they were. While another connection
// reads or writes, the compaction fails and changes nothing.
void zClt::D_Cmpct(bool &bEr)
{
    bEr = true;
    if (!m_local) {
        ErrRpt(QStringLiteral("D_Cmpct"), QStringLiteral("the local database is closed"));
        return;
    }
    platform::db::Database &database = m_local->database();
    if (database.compact())
        bEr = false;
    else
        ErrRpt(QStringLiteral("D_Cmpct"), database.lastError().message);
    // Only a compacted file sets the size the next compaction waits for.
    if (!bEr)
        D_ExeSq(QStringLiteral("Update ka共有 Set nsLcSz=") + QString::number(DnLcDbSize()));
}

void zClt::D_DelWrk(const QString &sPr)
{
    if (!m_local)
        return;
    for (const QString &table : m_local->database().tableNames()) {
        if (sPr.contains(table.left(2)))
            D_ExeSq(QStringLiteral("Delete  From [") + table + u']');
    }
}

bool zClt::DbExeFild(const QString &sTb, const QString &sFd)
{
    return m_local && m_local->database().hasField(sTb, sFd);
}

std::int32_t zClt::DnLcDbSize()
{
    return std::int32_t(qMin<qint64>(QFileInfo(m_path).size(), std::numeric_limits<std::int32_t>::max()));
}
