// The batch of the batch-job window and its seven built-in jobs. Each job logs what it did; only
// the number re-synchronisation and the application's jobs set the batch's error flag, which
// ends the batch after that job.
#include "admin/Bt01.h"
#include "admin/OtherWindows.h"

#include "data/RecordStamp.h"
#include "data/StoredRecords.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QCoreApplication>
#include <QDate>
#include <QScopeGuard>

namespace admin {
namespace {

// A numbered table and its key column, whose highest number its counter in ka伝票 holds.
struct NumberedTable {
    QString table;
    QString key;
};

// The rows of a local query, as texts by column; a failure throws.
std::vector<QStringList> localRows(const QString &sql)
{
    platform::db::Database *local = zClt::instance().oLcDb();
    if (!local)
        throw core::StepFailure(QStringLiteral("the local database is closed"));
    const std::optional<platform::db::ResultSet> rows = local->query(sql);
    if (!rows)
        throw core::StepFailure(local->lastError().message);
    std::vector<QStringList> texts;
    for (qsizetype r = 0; r < rows->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rows->columnCount(); ++c)
            row << core::CStr(rows->value(r, c));
        texts.push_back(row);
    }
    return texts;
}

std::vector<NumberedTable> numberedTables()
{
    const QString sql = Sys::bPfx ? QStringLiteral("Select sTbl, sKey From dbTable Where Left(sKey,2) = 'no'")
                                  : QStringLiteral("Select T.sTbl, T.sKey From dbTable T, dbDomn D"
                                                   " Where T.sKey = D.sDomn And D.sPfx = 'no'");
    std::vector<NumberedTable> tables;
    for (const QStringList &row : localRows(sql))
        tables.push_back({row.value(0), row.value(1)});
    tables.push_back({QStringLiteral("km更新"), QStringLiteral("no更新")});
    tables.push_back({QStringLiteral("km同期"), QStringLiteral("no同期")});
    tables.push_back({QStringLiteral("kr帳票"), QStringLiteral("no帳票")});
    return tables;
}

// The highest number of the table on the main database, 1000 for an empty table; nullopt when
// it cannot be read (the table or its key missing there).
std::optional<std::int32_t> highestNumber(const NumberedTable &numbered)
{
    QString sql = QStringLiteral("Select Max(") + numbered.key + QStringLiteral(") As nMax From ") + numbered.table;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    zSvr::instance().R_Ary(sql, rows, count);
    if (count < 1)
        return std::nullopt;
    const core::Variant highest = rows(0, 0);
    if (highest.isNull() || highest.isEmpty())
        return 1000;
    return core::CLng(highest);
}

}  // namespace

void Bt01::BatAct(const QString &sJob, const std::optional<QString> &sList)
{
    // One batch at a time: a second one inside the first would lose its stop and run every job twice.
    if (!m_runningJob.isEmpty() && (m_runningJob != sJob || sList)) {
        Sys::syMsgBox(QStringLiteral("現在他のﾊﾞｯﾁが実行中です"), nullptr, QString());
        return;
    }
    if (!sList) {
        m_stopRequested = true;
        return;
    }
    core::StepRunner step(m_reporter, QStringLiteral("BatAct"));
    m_runningJob = sJob;
    const auto ended = qScopeGuard([this] { m_runningJob.clear(); });
    const Sys::NestedBusyScope busy;
    m_stopRequested = false;
    m_failed = false;
    m_lastError.clear();

    QString caption;
    for (const QString &entry : sList->split(u',', Qt::SkipEmptyParts)) {
        caption = entry.trimmed();
        step([&] { runJob(caption); });
        // A stop given while the job ran is seen here, as is the end of work's.
        QCoreApplication::processEvents();
        if (Sys::operationsAskedToStop())
            m_stopRequested = true;
        if (m_failed || m_stopRequested)
            break;
    }
    step([&] {
        if (m_failed) {
            LstMsg(QStringLiteral("--* ") + m_lastError + QStringLiteral("--* "));
            LstMsg(QStringLiteral("ｴﾗ-発生により") + caption + QStringLiteral("を中断しました"));
        } else if (m_stopRequested) {
            LstMsg(QStringLiteral("中断指示により") + caption + QStringLiteral("を中断しました"));
        } else {
            LstMsg(sJob + QStringLiteral("の一括処理を終了しました"));
        }
    });
}

void Bt01::runJob(const QString &caption)
{
    struct BuiltIn {
        const char16_t *caption;
        void (Bt01::*run)();
    };
    static const BuiltIn kBuiltIns[] = {
        {u"ｸﾗｲｱﾝﾄ同期", &Bt01::clientSync},       {u"古いﾛｸﾞ削除", &Bt01::sj削除LG},
        {u"ﾜ-ｸﾃﾞ-ﾀ-削除", &Bt01::deleteWorkData}, {u"ﾛ-ｶﾙDB最適化", &Bt01::compactLocal},
        {u"ﾏｽﾀ-DB最適化", &Bt01::compactMain},    {u"自動発番更新", &Bt01::sj発番},
        {u"Null Check", &Bt01::nullCheck},
    };
    for (const BuiltIn &job : kBuiltIns) {
        if (caption == QStringView(job.caption)) {
            (this->*job.run)();
            return;
        }
    }
    bool bEr = false;
    controller().BatAct(caption, bEr);
    if (bEr)
        failJob(caption + QStringLiteral("でｴﾗ-が発生しました"));
}

void Bt01::failJob(const QString &description)
{
    m_failed = true;
    m_lastError = description;
}

// Lines of the cut-off day itself are kept: the text comparison on the leading date takes the
// days before it only.
void Bt01::sj削除LG()
{
    const QString cutOff = QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy/MM/dd"));
    platform::db::Database *local = zClt::instance().oLcDb();
    if (!local)
        throw core::StepFailure(QStringLiteral("the local database is closed"));
    const std::optional<platform::db::ResultSet> counted =
        local->query(QStringLiteral(" Select Count(*) As nRc From zLog Where sMsg < ?"), {cutOff});
    if (!counted)
        throw core::StepFailure(local->lastError().message);
    const std::int32_t count = core::CLng(counted->value(0, 0));
    if (count == 0) {
        LstMsg(QStringLiteral("古い記録はありません"));
        return;
    }
    if (!local->execute(QStringLiteral(" Delete From zLOG Where sMsg < ?"), {cutOff}))
        throw core::StepFailure(local->lastError().message);
    LstMsg(cutOff + QStringLiteral("以前のﾛｸﾞﾃﾞ-ﾀ-(") + QString::number(count) + QStringLiteral("件)を削除しました"));
}

void Bt01::deleteWorkData()
{
    zClt::instance().D_DelWrk(QStringLiteral("rp,cr,wk"));
}

// Every counter is rebuilt in one transaction of the main database: after any failure, a
// maximum that cannot be read included, the counters stay exactly as they were, so that no
// number is ever handed out twice.
void Bt01::sj発番()
{
    const std::vector<NumberedTable> tables = numberedTables();
    zSvr &server = zSvr::instance();
    if (!server.D_Tran(0)) {
        failJob(QStringLiteral("ﾏｽﾀ-ﾃﾞ-ﾀ-ﾍﾞ-ｽの更新を始められません"));
        return;
    }
    auto rollBack = qScopeGuard([&] { server.D_Tran(2); });
    // The renumbering counts the records stored; a terminal holding one is at work on them.
    QStringList counted;
    for (const NumberedTable &numbered : tables)
        counted << numbered.table;
    if (!data::StoredRecords::instance().noneHeld(counted, QStringLiteral("自動発番更新"))) {
        failJob(QStringLiteral("編集中の登録があるので、発番は元のままです"));
        return;
    }
    bool bEr = false;
    server.D_ExeSq(QStringLiteral("Delete From ka伝票"), &bEr);
    if (bEr) {
        failJob(QStringLiteral("ka伝票を消去できません 発番は元のままです"));
        return;
    }
    QStringList lines;
    for (const NumberedTable &numbered : tables) {
        if ((numbered.table == u"km同期" && !m_bDoki) || (numbered.table == u"kr帳票" && !m_bRept))
            continue;
        const std::optional<std::int32_t> number = highestNumber(numbered);
        if (!number) {
            failJob(numbered.table + QStringLiteral("の最終番号を読めません 発番は元のままです"));
            return;
        }
        server.D_ExeSqFilled(QStringLiteral(" Insert Into ka伝票 (sk伝票,no伝票) Values ('?',?)"),
                             {core::Variant(numbered.table), core::Variant(*number)}, &bEr);
        if (bEr) {
            failJob(numbered.table + QStringLiteral("の発番を書けません 発番は元のままです"));
            return;
        }
        lines << numbered.table + QStringLiteral("  No:") + QString::number(*number);
    }
    rollBack.dismiss();
    if (!server.D_Tran(1)) {
        server.D_Tran(2);
        failJob(QStringLiteral("発番を確定できません 発番は元のままです"));
        return;
    }
    for (const QString &line : lines)
        LstMsg(line);
}

void Bt01::clientSync()
{
    const bool complete = zClt::instance().D_UdtLc(*this);
    LstMsg(complete ? QStringLiteral("名称表をｲﾝﾎﾟ-ﾄしました")
                    : QStringLiteral("名称表のｲﾝﾎﾟ-ﾄに失敗した表があります 同期は記録していません"));
}

void Bt01::compactLocal()
{
    compact(false);
}

void Bt01::compactMain()
{
    compact(true);
}

// As its description promises, the other windows close first, after asking: their lists hold
// the files open.
void Bt01::compact(bool mainDatabase)
{
    const QString name = mainDatabase ? QStringLiteral(" ﾏｽﾀMDB") : QStringLiteral(" ﾛ-ｶﾙMDB");
    if (QString keptOpen; !closeOtherWindows(*this, keptOpen)) {
        LstMsg(compactionStoppedLine(name, keptOpen));
        return;
    }
    bool bEr = false;
    if (mainDatabase) {
        zSvr::instance().D_Cmpct(bEr);
    } else {
        zClt::instance().B_Cls();
        zClt::instance().D_Cmpct(bEr);
    }
    LstMsg(name + (bEr ? QStringLiteral("の最適化に失敗しました") : QStringLiteral("を最適化しました")));
}

// Null values of the main database become the empty value of their column's type: '' for text,
// 0 for numbers and flags; dates, objects and amounts keep theirs. The updates run in one
// transaction: each on its own would write a whole table's pages to the journal and the file
// once per column. A failed update rolls all back and ends the batch, so that no check is
// reported done that was not.
void Bt01::nullCheck()
{
    QString sql = QStringLiteral("Select sTbl, sField From dbField Order by gSort");
    data::FieldRowArray rows;
    std::int32_t count = 0;
    zSvr &server = zSvr::instance();
    server.R_Ary(sql, rows, count);
    if (!server.D_Tran(0)) {
        failJob(QStringLiteral("ﾏｽﾀ-ﾃﾞ-ﾀ-ﾍﾞ-ｽの更新を始められません"));
        return;
    }
    auto rollBack = qScopeGuard([&] { server.D_Tran(2); });
    QStringList tables;
    for (std::int32_t r = 0; r < count; ++r)
        tables << core::CStr(rows(0, r));
    if (!data::StoredRecords::instance().noneHeld(tables, QStringLiteral("Null Check"))) {
        failJob(QStringLiteral("編集中の登録があるので、ﾃﾞｰﾀｰﾍﾞｰｽは元のままです"));
        return;
    }
    QString previous;
    for (std::int32_t r = 0; r < count; ++r) {
        const QString table = core::CStr(rows(0, r)), field = core::CStr(rows(1, r));
        if (table != previous)
            LstMsg(table + QStringLiteral(" のNULL CHECKをします"));
        previous = table;
        const QString prefix = zClt::instance().ksPfx(field);
        const QChar kind = prefix.isEmpty() ? QChar() : prefix.front();
        QString empty;
        if (kind == u's')
            empty = QStringLiteral("''");
        else if (QStringView(u"ybinwg").contains(kind))
            empty = QStringLiteral("0");
        else
            continue;
        using platform::db::SqlFragment;
        QString update = QStringLiteral("Update ?  Set ? = ? Where ? Is Null");
        server.T_CnvSq(update, {SqlFragment{table}, SqlFragment{field}, SqlFragment{empty}, SqlFragment{field}});
        update = data::RecordStamp::stepped(update, table);
        bool bEr = false;
        server.D_ExeSq(update, &bEr);
        if (bEr) {
            failJob(table + u'.' + field + QStringLiteral("のNULL CHECKに失敗しました ﾃﾞｰﾀｰﾍﾞｰｽは元のままです"));
            return;
        }
    }
    rollBack.dismiss();
    if (!server.D_Tran(1)) {
        server.D_Tran(2);
        failJob(QStringLiteral("NULL CHECKを確定できません ﾃﾞｰﾀｰﾍﾞｰｽは元のままです"));
        return;
    }
    const QString line(36, u'￣');
    LstMsg(QString(), true);
    LstMsg(line, true);
    LstMsg(QStringLiteral("  ﾃﾞｰﾀｰﾍﾞｰｽの NULL CHECKを終了しました"), true);
    LstMsg(QString(36, u'_'), true);
    LstMsg(QString(), true);
}

}  // namespace admin
