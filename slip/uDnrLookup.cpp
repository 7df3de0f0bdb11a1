// The rows' reference lookup: host first (eAsk, which may allow a multiple choice), the
// application second (its lookup hook usLkUp), the shared field lookups third; a single answer fills
// its row, a multiple answer fills one row per chosen row from the lookup's row on.
#include "slip/uDnr.h"

#include "services/LookupDialogs.h"
#include "services/LookupSupport.h"
#include "slip/StepRunner.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Sys.h"

namespace slip {

bool uDnr::sj参照(bool &force, bool &wrote)
{
    wrote = false;
    if (m_protected)
        return false;
    StepRunner step(m_reporter, QStringLiteral("sj参照"));
    QString field, entry;
    if (!step([&] { logic().SnshCL(force, field, entry); }) || field.isEmpty())
        return false;
    m_grid->setAllowInput(false);
    const std::int32_t row = m_grid->ActiveRow();
    QString sql, next;
    std::int16_t answer = 0;
    bool multiple = false;
    step([&] { emit eAsk(field, entry, sql, next, answer, force, multiple); });
    if (sql.isEmpty() && answer != 5)
        step([&] { services::askApplicationLookup(m_table, field, entry, sql, answer, next); });
    const bool offered = answer == 1;

    services::LookupDialogs *dialogs = services::lookupDialogs();
    std::int16_t kind = 0;
    if (answer < 2) {
        if (!dialogs) {
            answer = 3;
        } else {
            step([&] {
                bool forceList = force;
                answer = dialogs->prepare(m_table, field, entry, kind, sql, forceList, multiple);
            });
        }
    }
    bool moved = false;
    if (answer < 2) {
        data::Array2D chosen;
        const QPoint origin = m_grid->mapToGlobal(QPoint(0, 0));
        step([&] {
            logic().tbSnsho(kind, answer, std::int32_t(platform::win::pixelsToTwips(origin.y(), m_grid)),
                            std::int32_t(platform::win::pixelsToTwips(origin.x(), m_grid)), chosen);
        });
        if (answer == 2) {
            next.clear();
        } else {
            const std::int32_t count = chosen.count2() - 1;
            if (count == 1)
                writeOneAnswer(row, field, sql, next, chosen, wrote);
            else if (count > 1)
                writeManyAnswers(row, entry, next, chosen, wrote);
        }
    }
    if (!next.isEmpty() && answer != 2) {
        step([&] { logic().ActNextFree(next); });
        moved = true;
    }
    if (!moved && offered && answer == 2)
        answer = 3;
    if (answer != 5) {
        bool requiredMissing = false;
        step([&] { logic().CellSnClr(field, row, answer == 2, requiredMissing); });
        if (requiredMissing)
            Sys::syPanelTx(QStringLiteral("入力値は正しくありません"), 4);
    }
    m_grid->setAllowInput(true);
    return answer == 2 || answer == 4;
}

void uDnr::writeOneAnswer(std::int32_t row, const QString &field, const QString &sql, QString &next,
                          const data::Array2D &chosen, bool &wrote)
{
    StepRunner step(m_reporter, QStringLiteral("sj参照"));
    step([&] { logic().StSnData(row, chosen, wrote); });
    if (!sql.isEmpty()) {
        wrote = true;
        step([&] {
            QString followUp = chosen.count1() > 0 ? services::fillFollowUp(sql, core::CStr(chosen(0, 0)), chosen(0, 1)) : sql;
            std::int32_t target = row;
            logic().StDnSql(followUp, &target);
        });
    }
    if (!wrote)
        return;
    step([&] {
        core::Variant value = chosen.count1() > 0 ? chosen(0, 1) : core::Variant();
        QString cell = field;
        std::int32_t changedRow = row;
        bool lookup = false;
        emit eChng(value, cell, changedRow, next, lookup);
    });
    // The change handler leaves a row the lookup wrote to the lookup, typed code or not.
    step([&] { logic().ChkEdtRw(row); });
}

// One chosen row per grid row from the lookup's row on, the grid grown to hold them; no
// follow-up statement runs for a multiple answer.
void uDnr::writeManyAnswers(std::int32_t row, const QString &entry, QString &next, const data::Array2D &chosen,
                            bool &wrote)
{
    StepRunner step(m_reporter, QStringLiteral("sj参照"));
    const std::int32_t count = chosen.count2() - 1;
    const int top = m_grid->TopRow();
    m_grid->setActiveCell(kEndCell);
    if (m_grid->RowCount() < row + count + 1)
        step([&] { logic().StMxRws(row + count + 1); });
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::int32_t target = row + i - 1;
        if (target >= m_grid->RowCount())
            break;  // the grid did not grow
        bool rowChanged = false;
        for (int column = 0; column < chosen.count1(); ++column) {
            QString cell = core::CStr(chosen(column, 0));
            core::Variant value = chosen(column, i);
            bool changed = false;
            step([&] { changed = logic().StVAL(cell, target, value); });
            if (!changed)
                continue;
            wrote = rowChanged = true;
            if (entry.isEmpty()) {
                step([&] {
                    std::int32_t changedRow = target;
                    bool lookup = false;
                    emit eChng(value, cell, changedRow, next, lookup);
                });
            }
        }
        // Rows filled here were never typed into: unmarked, the save would pass them over.
        if (rowChanged)
            step([&] { logic().ChkEdtRw(target); });
    }
    m_grid->setTopRow(top);
    m_grid->setActiveRow(row);
}

}  // namespace slip
