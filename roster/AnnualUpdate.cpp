#include "roster/AnnualUpdate.h"

#include "roster/BoundSql.h"

#include "data/Connection.h"
#include "data/RecordStamp.h"
#include "data/StoredRecords.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <array>

namespace roster {
namespace {

constexpr qint64 kLogBatchMilliseconds = 100;

const QString kAnnualUpdateProcedure = QStringLiteral("fn年次更新");

// The persons in the order the database gives them, for the log: number and name.
const QString kAnnualPersons = QStringLiteral("Select no個人, sz個人 From ms個人");

constexpr std::array<const char16_t *, 8> kAnnualFlags{u"bo中元", u"bo中元U", u"bo歳暮", u"bo歳暮U",
                                                       u"bo年賀", u"bo年賀U", u"bo暑中", u"bo暑中U"};

// The column, or the value when it is Null: a Null flag counts as 0 and a Null note as "".
QString orWhenNull(const QString &column, const QString &value, bool server)
{
    return (server ? QStringLiteral("Coalesce(") : QStringLiteral("Nz(")) + column + QStringLiteral(", ") + value +
           u')';
}

// Every person's history row under the year (the one value bound), copied inside the database.
QString historyCopy(bool server)
{
    QString columns = QStringLiteral("nk年次, no個人"), values = QStringLiteral("?, no個人");
    for (const char16_t *flag : kAnnualFlags) {
        columns += QStringLiteral(", ") + QString::fromUtf16(flag);
        values += QStringLiteral(", ") + orWhenNull(QString::fromUtf16(flag), QStringLiteral("0"), server);
    }
    columns += QStringLiteral(", bo喪中, sa喪中, sz賀状補足");
    values += QStringLiteral(", ") + orWhenNull(QStringLiteral("bo喪中"), QStringLiteral("0"), server) +
              QStringLiteral(", ") + orWhenNull(QStringLiteral("sa喪中"), QStringLiteral("''"), server) +
              QStringLiteral(", ") + orWhenNull(QStringLiteral("sz賀状補足"), QStringLiteral("''"), server);
    return QStringLiteral("Insert Into tb賀状履歴 (") + columns + QStringLiteral(") Select ") + values +
           QStringLiteral(" From ms個人");
}

// Every person reset: each flag of 2 becomes 1 (Null 0), the mourning cleared, a Null greeting
// note made "" as the history has it.
QString personReset(bool server)
{
    QString sets;
    for (const char16_t *flag : kAnnualFlags) {
        const QString column = QString::fromUtf16(flag), kept = orWhenNull(column, QStringLiteral("0"), server);
        sets += column + QStringLiteral(" = ") +
                (server ? QStringLiteral("Case When ") + column + QStringLiteral(" = 2 Then 1 Else ") + kept +
                              QStringLiteral(" End")
                        : QStringLiteral("IIf(") + column + QStringLiteral(" = 2, 1, ") + kept + u')') +
                QStringLiteral(", ");
    }
    // Every person changes: a window showing one as read before is refused its write.
    return QStringLiteral("Update ms個人 Set ") + data::RecordStamp::bump() + QStringLiteral(", ") + sets +
           QStringLiteral("bo喪中 = 0, sa喪中 = '', sz賀状補足 = ") +
           orWhenNull(QStringLiteral("sz賀状補足"), QStringLiteral("''"), server);
}

// The history and the reset each one statement over all persons, as copying and resetting one
// person after the other would leave them; then one log line per person.
bool writeAnnualUpdate(int year, const AnnualUpdateLog &log)
{
    const core::Variant boundYear{std::int32_t(year)};
    if (!executeBound(kAnnualUpdateProcedure, QStringLiteral("Delete From tb賀状履歴 Where nk年次=?"), {boundYear}))
        return false;
    log(QString::number(year) + QStringLiteral(" 年の賀状履歴を初期化しました"));
    const bool server = Sys::iDbKnd == 3;
    platform::db::ResultSet persons;
    if (!executeBound(kAnnualUpdateProcedure, historyCopy(server), {boundYear}) ||
        !executeBound(kAnnualUpdateProcedure, personReset(server), {}) ||
        !readBound(kAnnualUpdateProcedure, kAnnualPersons, {}, persons))
        return false;
    for (qsizetype row = 0; row < persons.rowCount(); ++row)
        log(QStringLiteral("No:") + core::CStr(persons.value(row, 0)) + QStringLiteral(" (") +
            core::CStr(persons.value(row, 1)) + QStringLiteral(") 様の履歴を更新しました"));
    return true;
}

}  // namespace

BatchedLog::BatchedLog(std::function<void(const QString &lines)> sink) : m_sink(std::move(sink))
{
    m_sinceFlush.start();
}

BatchedLog::~BatchedLog()
{
    flush();
}

void BatchedLog::add(const QString &line)
{
    m_pending << line;
    if (m_sinceFlush.elapsed() >= kLogBatchMilliseconds)
        flush();
}

void BatchedLog::flush()
{
    if (!m_pending.isEmpty() && m_sink)
        m_sink(m_pending.join(u'/'));
    m_pending.clear();
    m_sinceFlush.restart();
}

bool runAnnualUpdate(int year, const AnnualUpdateLog &log)
{
    zSvr &server = zSvr::instance();
    if (!mainConnection(kAnnualUpdateProcedure) || !server.D_Tran(0))
        return false;
    // A person held for editing would be saved later with last year's flags over the new ones.
    if (data::StoredRecords::instance().noneHeld({QStringLiteral("ms個人"), QStringLiteral("tb賀状履歴")},
                                                 QStringLiteral("年次更新")) &&
        writeAnnualUpdate(year, log) && server.D_Tran(1))
        return true;
    if (server.connection()->inTransaction())
        server.D_Tran(2);
    log(QStringLiteral("年次更新を中止しました 何も変更していません"));
    return false;
}

}  // namespace roster
