// sbFlt: the two grids, their fills and bulk changes, and the stored texts read from and
// written to them. Every bulk change paints once, when it is done.
#include "search/sbFlt.h"

#include "search/SavedFilterText.h"

#include "data/ColumnValues.h"

#include "platform/spread/GridAccess.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QStringList>

namespace search {

using namespace platform::spread;

namespace {

const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");

// A row counts as ticked only when column 1 holds exactly "1"; an empty cell reads as not ticked.
bool ticked(const SpreadGrid &grid, int row)
{
    return grid.value(1, row) == kOn;
}

// Column 1 of rows first to the last: "1" or "0".
void tickRows(SpreadGrid &grid, int first, bool on)
{
    for (int row = first; row <= grid.maxRows(); ++row)
        grid.setText(1, row, on ? kOn : kOff);
}

}  // namespace

// Splits the definition into rows at CR and into columns at Tab, and puts a line's first three
// columns into grid columns 2 to 4. Rows the text has no line for are blanked, so nothing of an
// earlier fill stays behind. Each row starts out ticked.
void sbFlt::fillConditions(const QString &definition, int rows)
{
    RedrawOff still(*vJkn);
    vJkn->setMaxRows(rows);
    const QStringList lines = definition.split(u'\r');
    for (int row = 1; row <= rows; ++row) {
        const QStringList columns = row <= lines.size() ? lines[row - 1].split(u'\t') : QStringList();
        // Anything after a row's third column is cut off.
        for (int col = 2; col <= 4; ++col)
            vJkn->setText(col, row, col - 2 < columns.size() ? columns[col - 2] : QString());
        vJkn->setText(1, row, kOn);
    }
}

// An empty order cell counts as kEmptyOrder, so that spKhSwp has a number to compare on both rows.
double sbFlt::orderOf(int row) const
{
    const core::Variant value = vKoh->cellValue(2, row);
    return value.isEmpty() || value.isNull() ? savedfilter::kEmptyOrder : core::CDbl(value);
}

void sbFlt::spKhDef()
{
    RedrawOff still(*vKoh);
    vKoh->setMaxRows(nSlRws);
    const QStringList lines = sSlFds.split(u'\r');
    for (int row = 1; row <= nSlRws; ++row) {
        const QStringList columns = row <= lines.size() ? lines[row - 1].split(u'\t') : QStringList();
        // value() gives an empty string for a missing index, so a short or missing line blanks the
        // cells instead of failing.
        vKoh->setText(3, row, columns.value(0));
        vKoh->setText(4, row, columns.value(1));
        // The position in the list becomes the order: row 3 gets 3.
        vKoh->setValue(2, row, core::Variant(double(row)));
    }
    // The list's first field is always chosen and always first.
    vKoh->setLocked({-1, 1, -1, 1}, true);
}

void sbFlt::spKhAll(bool on)
{
    RedrawOff still(*vKoh);
    // Row 1 is ticked whatever "on" says, so clearing the ticks still leaves the first field
    // chosen.
    if (vKoh->maxRows() >= 1)
        vKoh->setText(1, 1, kOn);
    tickRows(*vKoh, 2, on);
}

void sbFlt::spKh99()
{
    RedrawOff still(*vKoh);
    // Starts at row 2, so the first field keeps the order it has.
    for (int row = 2; row <= vKoh->maxRows(); ++row)
        vKoh->setValue(2, row, core::Variant(savedfilter::kEmptyOrder));
}

// With col 1 the tick is the leading key and the order in column 2 settles ties; another col sorts
// by the order alone. Row 1 stays out of the sort, so with two rows or fewer there is nothing to
// do.
void sbFlt::spKhSrt(int col)
{
    RedrawOff still(*vKoh);
    if (vKoh->maxRows() > 2) {
        std::vector<SpreadModel::SortKey> keys;
        if (col == 1)
            keys.push_back({1, false});
        keys.push_back({2, true});
        vKoh->sortRows(2, vKoh->maxRows(), keys);
    }
    vKoh->setTopRow(1);
}

// Sorts first, so that the ticks and the old orders decide the sequence, and then counts through
// it. With rows 2 and 3 ticked and row 4 not, they get 1, 2 and kEmptyOrder; row 1 gets 0.
void sbFlt::spKhNo()
{
    RedrawOff still(*vKoh);
    if (vKoh->maxRows() < 1)
        return;
    vKoh->setValue(2, 1, core::Variant(0.0));
    spKhSrt(1);
    int next = 0;
    for (int row = 2; row <= vKoh->maxRows(); ++row)
        vKoh->setValue(2, row, core::Variant(ticked(*vKoh, row) ? double(++next) : savedfilter::kEmptyOrder));
}

void sbFlt::spKhSwp(bool up)
{
    const int row = vKoh->activeRow();
    const int last = vKoh->maxRows();
    // Row 1 neither moves nor gives way, which is why row 2 cannot go up.
    if (row <= 1 || row > last || (up && row == 2) || (!up && row == last))
        return;
    const int other = up ? row - 1 : row + 1;
    RedrawOff still(*vKoh);
    for (int col = 1; col <= 4; ++col) {
        if (col == 2) {
            // Orders compare as numbers; the smaller stays on the upper row.
            const double mine = orderOf(row);
            const double theirs = orderOf(other);
            // Moving row 4 with order 3 up past row 3 with order 2 leaves both orders in place
            // while the other columns swap, so the moved field takes order 2.
            if ((up && mine < theirs) || (!up && mine > theirs)) {
                vKoh->setValue(2, row, core::Variant(theirs));
                vKoh->setValue(2, other, core::Variant(mine));
            }
            continue;
        }
        const core::Variant mine = vKoh->cellValue(col, row);
        const core::Variant theirs = vKoh->cellValue(col, other);
        if (vKoh->value(col, row) == vKoh->value(col, other))
            continue;
        vKoh->setValue(col, row, theirs);
        vKoh->setValue(col, other, mine);
    }
}

void sbFlt::spJkAll(bool on)
{
    RedrawOff still(*vJkn);
    tickRows(*vJkn, 1, on);
}

// An empty order goes to fieldText as no number, not as kEmptyOrder. If fieldText yields no list,
// the result is an empty filter and the caller has to look at refusal.
savedfilter::StoredFilter sbFlt::GtJknFds(QString &refusal) const
{
    std::vector<savedfilter::ConditionChoice> conditions;
    for (int row = 1; row <= vJkn->maxRows(); ++row)
        conditions.push_back({ticked(*vJkn, row), vJkn->value(2, row), vJkn->value(3, row), vJkn->value(4, row)});
    std::vector<savedfilter::FieldChoice> fields;
    for (int row = 1; row <= vKoh->maxRows(); ++row) {
        const core::Variant order = vKoh->cellValue(2, row);
        std::optional<double> number;
        if (!order.isEmpty() && !order.isNull())
            number = core::CDbl(order);
        fields.push_back({ticked(*vKoh, row), number, vKoh->value(4, row)});
    }
    const std::optional<QString> list = savedfilter::fieldText(fields, refusal);
    if (!list)
        return {};
    return {savedfilter::conditionText(conditions), *list};
}

void sbFlt::StJknFds(const QString &name)
{
    const savedfilter::StoredFilter stored = m_store.load(Sys::sActJob, name, QStringLiteral("StJknFds"));
    const QHash<QString, int> positions = savedfilter::fieldPositions(stored.smFds);
    RedrawOff stillConditions(*vJkn);
    RedrawOff stillFields(*vKoh);
    // The old ticks and orders go first; otherwise those of the filter shown before would mix with
    // the loaded one.
    spJkAll(false);
    spKhAll(false);
    spKh99();
    for (int row = 1; row <= vJkn->maxRows(); ++row) {
        if (savedfilter::conditionSaved(stored.smJkn, vJkn->value(4, row)))
            vJkn->setText(1, row, kOn);
    }
    // The loop runs over the grid's rows, so a saved field that the list does not have is passed
    // over.
    for (int row = 1; row <= vKoh->maxRows(); ++row) {
        const auto found = positions.constFind(data::trimBlanks(vKoh->value(4, row)));
        if (found == positions.constEnd())
            continue;
        vKoh->setText(1, row, kOn);
        vKoh->setValue(2, row, core::Variant(double(*found)));
    }
    // Sorting comes last, once both the ticks and the orders it uses as keys are written.
    spKhSrt(1);
}

}  // namespace search
