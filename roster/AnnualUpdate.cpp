#include "roster/AnnualUpdate.h"

#include "roster/BoundSql.h"

#include "data/Connection.h"
#include "data/zSvr.h"

#include "core/Convert.h"

#include <array>

namespace roster {
namespace {

constexpr qint64 kLogBatchMilliseconds = 100;

const QString kAnnualUpdateProcedure = QStringLiteral("fn年次更新");

// The persons in the order the database gives them: number, the eight flags, the mourning
// flag and note, the greeting note, the name.
const QString kAnnualPersons = QStringLiteral(
    "Select no個人, bo中元, bo中元U, bo歳暮, bo歳暮U, bo年賀, bo年賀U, bo暑中, bo暑中U"
    ", bo喪中, sa喪中, sz賀状補足, sz個人 From ms個人");
const QString kAnnualHistoryInsert = QStringLiteral(
    "Insert Into tb賀状履歴 (nk年次, no個人, bo中元, bo中元U, bo歳暮, bo歳暮U"
    ", bo年賀, bo年賀U, bo暑中, bo暑中U, bo喪中, sa喪中, sz賀状補足)"
    " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kAnnualPersonReset = QStringLiteral(
    "Update ms個人 Set bo中元 = ?, bo中元U = ?, bo歳暮 = ?, bo歳暮U = ?"
    ", bo年賀 = ?, bo年賀U = ?, bo暑中 = ?, bo暑中U = ?, bo喪中 = 0, sa喪中 = '', sz賀状補足 = ?"
    " Where no個人 = ?");

constexpr int kAnnualFlagCount = 8;
constexpr int kMourningColumn = 9;

// Writes one person's history row and resets the person; false on a failure (reported).
// A Null flag counts as 0 and a Null note as "".
bool updatePerson(const core::Variant &year, const platform::db::ResultSet &persons, qsizetype row,
                  std::vector<core::Variant> &insertValues, std::vector<core::Variant> &resetValues)
{
    const core::Variant number(core::CLng(persons.value(row, 0)));
    const core::Variant greetingNote(core::CStr(persons.value(row, 11)));
    insertValues.clear();
    resetValues.clear();
    insertValues.push_back(year);
    insertValues.push_back(number);
    for (int flag = 1; flag <= kAnnualFlagCount; ++flag) {
        const std::int32_t value = core::CInt(persons.value(row, flag));
        insertValues.push_back(core::Variant(value));
        resetValues.push_back(core::Variant(std::int32_t(resetFlag(value))));
    }
    insertValues.push_back(core::Variant(std::int32_t(core::CInt(persons.value(row, kMourningColumn)))));
    insertValues.push_back(core::Variant(core::CStr(persons.value(row, 10))));
    insertValues.push_back(greetingNote);
    resetValues.push_back(greetingNote);
    resetValues.push_back(number);
    return executeBound(kAnnualUpdateProcedure, kAnnualHistoryInsert, insertValues) &&
           executeBound(kAnnualUpdateProcedure, kAnnualPersonReset, resetValues);
}

bool writeAnnualUpdate(int year, const AnnualUpdateLog &log)
{
    const core::Variant boundYear{std::int32_t(year)};
    if (!executeBound(kAnnualUpdateProcedure, QStringLiteral("Delete From tb賀状履歴 Where nk年次=?"), {boundYear}))
        return false;
    log(QString::number(year) + QStringLiteral(" 年の賀状履歴を初期化しました"));
    platform::db::ResultSet persons;
    if (!readBound(kAnnualUpdateProcedure, kAnnualPersons, {}, persons))
        return false;
    std::vector<core::Variant> insertValues, resetValues;
    insertValues.reserve(13);
    resetValues.reserve(10);
    for (qsizetype row = 0; row < persons.rowCount(); ++row) {
        if (!updatePerson(boundYear, persons, row, insertValues, resetValues))
            return false;
        log(QStringLiteral("No:") + core::CStr(persons.value(row, 0)) + QStringLiteral(" (") +
            core::CStr(persons.value(row, 12)) + QStringLiteral(") 様の履歴を更新しました"));
    }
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
    if (writeAnnualUpdate(year, log) && server.D_Tran(1))
        return true;
    if (server.connection()->inTransaction())
        server.D_Tran(2);
    log(QStringLiteral("年次更新を中止しました 何も変更していません"));
    return false;
}

}  // namespace roster
