#include "roster/uFe05.h"

#include "roster/BoundSql.h"
#include "roster/Usr.h"
#include "roster/YearAnswer.h"

#include "windows/tables/Fe05.h"

#include "grids/uKhE.h"

#include "services/PopupMenus.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QDate>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace roster {
namespace {

const QString kFlagTableJob = QStringLiteral("賀状ﾌﾗｸﾞ");

// The table puts three columns of its own before the statement's, so the eight flags are the
// table's columns 8 to 15; the even ones are sent, the odd ones received.
constexpr int kFirstFlagColumn = 8;
constexpr const char16_t *kFlagColumnFields[] = {u"bo中元", u"bo中元U", u"bo歳暮", u"bo歳暮U",
                                                 u"bo年賀", u"bo年賀U", u"bo暑中", u"bo暑中U"};
constexpr int kFlagColumnCount = int(std::size(kFlagColumnFields));

// The field's value in the chosen year's history of each listed person, read in one select;
// nullopt when the read failed (reported).
std::optional<std::unordered_map<std::int32_t, int>> historyOfYear(const QString &field, int year,
                                                                  const QStringList &numbers)
{
    platform::db::ResultSet rows;
    // The field comes from the fixed column table and the numbers were read as whole numbers.
    const QString sql = QStringLiteral("Select no個人, ") + field +
                        QStringLiteral(" From tb賀状履歴 Where nk年次=? And no個人 In (") + numbers.join(u',') +
                        u')';
    if (!readBound(QStringLiteral("mFrm_eKhERightClick"), sql, {core::Variant(std::int32_t(year))}, rows))
        return std::nullopt;
    std::unordered_map<std::int32_t, int> history;
    history.reserve(size_t(rows.rowCount()));
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        history[core::CLng(rows.value(r, 0))] = core::CInt(rows.value(r, 1));
    return history;
}

// One row is enough to know; counting them all would walk the whole year.
bool yearHasHistory(int year)
{
    platform::db::ResultSet rows;
    return readBound(QStringLiteral("mFrm_eKhERightClick"),
                     QStringLiteral("Select Top 1 no個人 From tb賀状履歴 Where nk年次=?"),
                     {core::Variant(std::int32_t(year))}, rows) &&
           rows.rowCount() > 0;
}

}  // namespace

uFe05::uFe05(windows::Fe05 *window) : m_window(window) {}

QString uFe05::flagSql()
{
    return QStringLiteral("Select K.no個人, K.sz勤務先, K.sz個人, K.sa個人") +
           QStringLiteral(", K.bo中元, K.bo中元U, K.bo歳暮, K.bo歳暮U, K.bo年賀, K.bo年賀U, K.bo暑中, K.bo暑中U") +
           QStringLiteral(", K.bo喪中, K.sa喪中, K.bo確認, K.sz賀状補足") + QStringLiteral(" From ms個人 K ");
}

// Level 1: the conditions are shown and the table is edited and written in one batch. The
// fields to leave editable stay as they came.
void uFe05::SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEdt, QString &sLk, QString &)
{
    iEdt = 1;
    sJk = Usr::usLstCols();
    if (Sys::sActJob == kFlagTableJob)
        sSQ = flagSql();
    sJk = sJk.trimmed();
    sSQ = sSQ.trimmed();
    sLk = sLk.trimmed();
}

std::optional<int> uFe05::flagAfter(int operation, int value, std::optional<int> history)
{
    switch (operation) {
    case PlannedToDone: return value == 1 ? 2 : value;
    case DoneToPlanned: return value == 2 ? 1 : value;
    case FromHistory: return history.value_or(0) > 0 ? 1 : 0;
    case AllOff: return 0;
    case AllPlanned: return 1;
    case AllDone: return 2;
    default: return std::nullopt;
    }
}

// Only the header of a flag column in this job's table has a menu.
void uFe05::eKhERightClick(std::int32_t &nCL, std::int32_t &nRw)
{
    if (Sys::sActJob != kFlagTableJob || nRw != 0 || nCL < kFirstFlagColumn ||
        nCL >= kFirstFlagColumn + kFlagColumnCount || !m_window)
        return;
    runColumnOperation(nCL);
}

void uFe05::runColumnOperation(int column)
{
    services::PopupMenus *menus = services::popupMenus();
    if (!menus)
        return;
    menus->setAns(-1);
    menus->popUp(column % 2 == 0 ? services::PopupMenus::FlagsSent : services::PopupMenus::FlagsReceived);
    const int operation = menus->iAns();
    if (operation < 0)
        return;
    const QString field = QString::fromUtf16(kFlagColumnFields[column - kFirstFlagColumn]);
    Sys::BusyScope busy;
    grids::uKhE &table = m_window->table();
    // Cells are addressed by column number, found once rather than by name in every cell.
    QString numberName = QStringLiteral("no個人"), flagName = field;
    std::int32_t numberColumn = 0, flagColumn = 0;
    table.SetColID(numberName, numberColumn);
    table.SetColID(flagName, flagColumn);
    const core::Variant numberField(numberColumn), flagField(flagColumn);
    // Each listed row's person, read once (0: an empty row).
    std::vector<std::int32_t> rowNumbers(size_t(std::max(table.MaxRows(), 0)));
    for (size_t r = 0; r < rowNumbers.size(); ++r)
        rowNumbers[r] = core::CLng(table.GetValue(numberField, std::int32_t(r + 1)));
    std::optional<std::unordered_map<std::int32_t, int>> history;
    if (operation == FromHistory) {
        const std::optional<int> year = askYear(QStringLiteral("前年を指定して下さい"), QStringLiteral("前年踏襲"),
                                                QString::number(QDate::currentDate().year() - 1));
        if (!year)
            return;
        if (!yearHasHistory(*year)) {
            Sys::syMsgBox(QString::number(*year) + QStringLiteral(" 年の賀状履歴が存在しません"));
            return;
        }
        QStringList numbers;
        for (const std::int32_t number : rowNumbers) {
            if (number != 0)
                numbers << QString::number(number);
        }
        if (numbers.isEmpty())
            return;
        history = historyOfYear(field, *year, numbers);
        if (!history)
            return;
    }
    for (std::int32_t row = 1; row <= std::int32_t(rowNumbers.size()); ++row) {
        const std::int32_t number = rowNumbers[size_t(row - 1)];
        if (number == 0)
            continue;
        const int value = core::CInt(table.GetValue(flagField, row));
        std::optional<int> past;
        if (history) {
            if (const auto found = history->find(number); found != history->end())
                past = found->second;
        }
        const std::optional<int> after = flagAfter(operation, value, past);
        if (!after || *after == value)
            continue;
        table.SetText(flagField, row, core::Variant(std::int32_t(*after)));
        table.spEntCng(row);
    }
}

}  // namespace roster
