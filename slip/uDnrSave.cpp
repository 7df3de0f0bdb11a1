// Saving the detail rows: the row order, new row numbers, one statement per changed row, the
// history lines and the master-change records, and putting the rows back after the host rolled
// its transaction back. The host owns the transaction.
#include "slip/uDnr.h"

#include "slip/NoEvents.h"
#include "slip/SaveSupport.h"
#include "slip/StepRunner.h"
#include "slip/ValueCompare.h"

#include "data/RecordStamp.h"
#include "data/SysData.h"
#include "data/tSQL.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QMetaMethod>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace slip {

namespace {

// A row's state words, sized at compile time: the save compares them row after row.
constexpr QStringView kRowAdded = u"追加";
constexpr QStringView kRowModified = u"修正";
constexpr QStringView kRowDeleted = u"削除";
constexpr QStringView kRowLeftOut = u"除外";

// How many rows' statements are held before they run: enough that the engine's steps come
// mostly back to back, few enough that the held statements, their values and the rows' writes
// stay a small set used again run after run rather than one entry per row of the whole save.
constexpr std::size_t kHeldRun = 64;

bool isOneOf(const QString &state, std::initializer_list<QStringView> states)
{
    for (const QStringView one : states) {
        if (state == one)
            return true;
    }
    return false;
}

// Val's reading of the value; a number is taken as it stands rather than through its text.
double numberIn(const core::Variant &value)
{
    using Type = core::Variant::Type;
    const Type type = value.type();
    if (type == Type::Integer || type == Type::Long || type == Type::Double)
        return core::CDbl(value);
    return core::Val(value);
}

// A key counts when its numeric value is above 0 (Empty, "" and 0 are no key).
bool hasKey(const core::Variant &key)
{
    return !key.isNull() && !key.isEmpty() && numberIn(key) > 0;
}

QString asText(const core::Variant &value)
{
    return value.isNull() ? QString() : core::CStr(value);
}

}  // namespace

void uDnr::cmd更新(QString &sDt, bool &bEr)
{
    sj更新(bEr, sDt);
}

void uDnr::sj更新(bool &bEr, const QString &sNo)
{
    NoEvents quiet(logic().bNEvn);
    StepRunner step(m_reporter, QStringLiteral("sj更新"));
    bEr = false;
    if (m_maxRows > 0 && tooManyRows()) {
        Sys::syMsgBox(QStringLiteral("明細行が最大数を超えています"), nullptr, Sys::sAppTtl);
        bEr = true;
        return;
    }
    const std::int32_t last = m_grid->RowCount() - 1;
    tSQL::Batch batch(tSQL::instance());
    zDnp::FieldPlanScope plan(logic());
    noteBeforeSave();
    m_grid->setAllowInput(false);
    step([&] { m_grid->setEditing(false); });
    if (m_sortOrder)
        step([&] { sj並順(); });
    // Rows written without the numbers they were promised would be wrong: a failed allocation
    // fails the save.
    if (m_numberedKey && !step([&] { numberNewRows(); }))
        bEr = true;
    m_history.clear();
    m_refusedRow.reset();
    const SaveCells cells{keyCellIndex(),
                          m_grid->Cells().indexOf(kEndCell),
                          storedCellsOf(*m_grid, logic(), m_fields),
                          m_stampedQuery.isEmpty() ? -1 : logic().memoryColumnOf(data::RecordStamp::column()),
                          isSignalConnected(QMetaMethod::fromSignal(&uDnr::ePrUdt)),
                          isSignalConnected(QMetaMethod::fromSignal(&uDnr::eAftUdt)),
                          m_historySwitch || (!m_localFields.isEmpty() && !m_headerKeyed)};
    // One table of changed fields for every row: its storage is filled again row after row.
    data::Array2D changed;
    tSQL &statement = tSQL::instance();
    // When nobody hears a row's write nor reads its changed fields, the rows' statements are
    // built a run of rows at a time and then run one after another: the engine's steps come back
    // to back.
    const bool holding = !cells.heardBefore && !cells.heardAfter && !cells.tableRead;
    std::vector<RowWrite> held;
    if (holding)
        held.reserve(std::min(std::size_t(last + 1), kHeldRun));
    // The held rows run in their order, then each is followed up as it would have been alone,
    // up to one that failed.
    const auto runHeld = [&] {
        if (held.empty())
            return true;
        const std::size_t ran = statement.RunHeld();
        for (std::size_t i = 0; i < ran; ++i)
            rowWritten(held[i], false, cells, changed);
        const bool failed = ran < held.size();
        if (failed) {
            statement.ReportHeld();
            rowWritten(held[ran], true, cells, changed);
        }
        held.clear();
        return !failed;
    };
    for (std::int32_t row = 0; row <= last && !bEr; ++row) {
        std::optional<RowWrite> write = rowWrite(row, sNo, cells, changed);
        if (!write)
            continue;
        if (holding && statement.Hold()) {
            held.push_back(std::move(*write));
            if (held.size() < kHeldRun)
                continue;
            if (!runHeld()) {
                bEr = true;
                break;
            }
            continue;
        }
        // Held rows run first; one of them failing leaves this row untried.
        if (!runHeld()) {
            bEr = true;
            break;
        }
        bool failed = false;
        statement.Execute(failed);
        // A failed row is followed up too: it names the record that refused the save.
        if (!rowWritten(*write, failed, cells, changed))
            bEr = true;
    }
    if (!bEr && !runHeld())
        bEr = true;
    if (!bEr) {
        step([&] { dropDeletedRows(); });
        step([&] {
            const QSignalBlocker unheard(m_grid);  // see numberNewRows
            std::vector<core::Variant> keys = logic().vValColumn(m_keyField, m_grid->RowCount());
            for (std::int32_t row = 0; row < std::int32_t(keys.size()); ++row) {
                m_grid->setCellValue(cells.key, row, QString());
                m_grid->setCellStoredValue(cells.key, row, std::move(keys[std::size_t(row)]));
            }
        });
        m_currentRow = -1;
    }
    m_grid->setAllowInput(true);
}

bool uDnr::tooManyRows() const
{
    const int keyCell = keyCellIndex();
    std::int32_t count = 0;
    for (std::int32_t row = 0; row < m_grid->RowCount(); ++row) {
        const QString state = rowState(row, keyCell);
        if (state == kRowDeleted)
            continue;
        if (isOneOf(state, {kRowAdded, kRowModified}) || hasKey(rowKey(row, keyCell)))
            ++count;
    }
    return count > m_maxRows;
}

void uDnr::numberNewRows()
{
    const std::int32_t last = m_grid->RowCount() - 1;
    const int keyCell = keyCellIndex();
    std::vector<std::int32_t> added;
    for (std::int32_t row = 0; row <= last; ++row) {
        if (rowState(row, keyCell) == kRowAdded)
            added.push_back(row);
    }
    const auto count = std::int32_t(added.size());
    if (count == 0)
        return;
    std::int32_t next = 0;
    if (!Sys::syDnNo(m_table, count, next))
        throw StepFailure(QStringLiteral("no row numbers for ") + m_table);
    logic().NewMemRow(last);
    const int keyFieldCell = m_grid->Cells().indexOf(m_keyField);
    // The grid's signals reach only this view, whose gate the save holds closed: its own writes
    // go unannounced rather than be dropped cell by cell.
    const QSignalBlocker unheard(m_grid);
    for (const std::int32_t row : added) {
        const core::Variant key(next++);
        m_grid->setCellStoredValue(keyCell, row, key);
        // A key kept as a memory column (no cell in the layout) is written from its memory.
        if (keyFieldCell >= 0)
            m_grid->setCellValue(keyFieldCell, row, key);
        else
            logic().setVVal(m_keyField, row, key);
    }
}

std::optional<uDnr::RowWrite> uDnr::rowWrite(std::int32_t row, const QString &sNo, const SaveCells &cells,
                                             data::Array2D &changed)
{
    // The state words as texts: a row's write keeps one of them, not a copy of its cell's text.
    static const QString kAdded = kRowAdded.toString();
    static const QString kModified = kRowModified.toString();
    static const QString kDeleted = kRowDeleted.toString();
    RowWrite write;
    write.row = row;
    {
        // The cell's text read where it lives (a cell of another type as its text).
        const core::Variant &cell = m_grid->cellValueRef(cells.key, row);
        const bool text = cell.type() == core::Variant::Type::String;
        const QString converted = text ? QString() : core::CStr(cell);
        const QString &cellState = text ? cell.stringValue() : converted;
        // The state word compared once: the row's write asks it again and again.
        write.state = cellState == kRowAdded      ? &kAdded
                    : cellState == kRowModified ? &kModified
                    : cellState == kRowDeleted  ? &kDeleted
                                                : nullptr;
    }
    if (!write.state)
        return std::nullopt;
    const QString &state = *write.state;
    const bool added = write.added = write.state == &kAdded;
    const bool modified = write.state == &kModified;
    core::Variant &key = write.key;
    key = rowKey(row, cells.key);
    std::int32_t &index = write.index;
    index = row;
    // The host hears the row before its write, given the state, key and row to change: only then
    // may the key differ from the cell's.
    const auto announce = [&] {
        if (!cells.heardBefore)
            return false;
        const core::Variant keyBefore = key;
        QString copy = state;
        emit ePrUdt(copy, key, index);
        return valuesDiffer(key, keyBefore);
    };
    std::int32_t &count = write.count;
    tSQL &statement = tSQL::instance();
    // The stamp the row's record carries once the write is in: a new one drawn, or the read one
    // stepped on; the write itself compares the one read.
    const bool stamped = cells.stamp >= 0;
    std::optional<std::int32_t> &read = write.read;
    read = stamped && !added ? data::RecordStamp::read(logic().memoryValue(cells.stamp, row)) : std::nullopt;
    std::optional<std::int32_t> &saved = write.saved;
    if (added) {
        statement.INS(m_table);
        // The key the host chose is the row's key from now on, in its cell too.
        if (announce())
            m_grid->setCellValue(m_keyField, row, key);
        statement.VLU(m_keyField, key);
        if (stamped) {
            saved = data::RecordStamp::fresh();
            statement.VLU(data::RecordStamp::column(), *saved);
        }
        if (!m_relationField.isEmpty())
            statement.VLU(m_relationField, sNo);
        if (m_sortOrder)
            statement.VLU(Sys::sCol並順, m_grid->cellStoredValueRef(cells.end, row));
        count = bindEdited(state, row, cells, changed);
        logic().UdtMemDB(state, row, statement);
    } else if (modified) {
        statement.UDT(m_table);
        announce();
        count = bindEdited(state, row, cells, changed);
        logic().UdtMemDB(state, row, statement);
        statement.WHR(m_keyField, key);
        statement.STAMP(read);
        if (read)
            saved = *read + 1;
    } else {
        statement.DEL(m_table);
        announce();
        if (m_historySwitch)
            logic().GtEdtFlds(state, row, changed, count);
        else
            count = 1;
        statement.WHR(m_keyField, key);
        statement.STAMP(read);
    }
    if (count < 1)
        return std::nullopt;
    if (!added && m_headerKeyed)
        statement.WHR(m_relationField, sNo);
    return write;
}

bool uDnr::rowWritten(const RowWrite &write, bool failed, const SaveCells &cells, const data::Array2D &changed)
{
    const std::int32_t row = write.row;
    const std::int32_t count = write.count;
    if (failed) {
        if (!write.added)
            m_refusedRow = data::RecordKey{m_table, {m_keyField}, {write.key}, write.read};
        return false;
    }
    if (cells.stamp >= 0)
        logic().setMemoryValueAndTag(cells.stamp, row, write.saved ? core::Variant(*write.saved) : core::Variant());
    m_grid->setCellStoredValue(cells.key, row, write.key);
    // The host may change the state and key it hears: what follows reads them as it left them.
    QString heardState;
    core::Variant heardKey;
    if (cells.heardAfter) {
        heardState = *write.state;
        heardKey = write.key;
        std::int32_t index = write.index;
        emit eAftUdt(heardState, heardKey, index);
    }
    const QString &after = cells.heardAfter ? heardState : *write.state;
    const core::Variant &key = cells.heardAfter ? heardKey : write.key;
    StepRunner step(m_reporter, QStringLiteral("sj更新"));
    if (m_historySwitch)
        step([&] { m_history += historyLines(after, key, changed, count); });
    if (!m_localFields.isEmpty() && !m_headerKeyed && isMasterChange(after, changed, count)) {
        step([&] {
            QString logged = after;
            zSvr::instance().D_MsUdt(m_table, logged, m_loadedNumber);
        });
    }
    if (after != kRowDeleted)
        step([&] { takeStoredValues(*m_grid, cells.stored, row); });
    return true;
}

std::int32_t uDnr::bindEdited(const QString &state, std::int32_t row, const SaveCells &cells, data::Array2D &changed)
{
    const std::vector<zDnp::ChangedField> &edited = logic().editedFields(state, row);
    tSQL &statement = tSQL::instance();
    for (const zDnp::ChangedField &field : edited)
        statement.VLU(*field.name, *field.newValue);
    // The table of the fields only for what reads it after the write: taken now, while the
    // values are as written.
    if (!edited.empty() && cells.tableRead)
        zDnp::tableOf(edited, changed);
    return std::int32_t(edited.size());
}

QString uDnr::historyLines(const QString &state, const core::Variant &key, const data::Array2D &changed,
                           std::int32_t count) const
{
    static const QString kLineEnd = QStringLiteral("\r\n");
    QString text = state + u' ' + m_caption + u' ' + captionIn(m_captions, m_keyField) + u' ' + asText(key) + kLineEnd;
    for (std::int32_t i = 0; i < count; ++i) {
        const QString name = core::CStr(changed(i, 0));
        text += QStringLiteral("      ") + captionIn(m_captions, name);
        if (state == kRowDeleted)
            text += QStringLiteral(" : ") + asText(changed(i, 1));
        else if (state == kRowAdded)
            text += QStringLiteral(" ＝ ") + asText(changed(i, 2));
        else
            text += QStringLiteral(" : ") + asText(changed(i, 1)) + QStringLiteral(" → ") + asText(changed(i, 2));
        text += kLineEnd;
    }
    return text;
}

bool uDnr::isMasterChange(const QString &state, const data::Array2D &changed, std::int32_t count) const
{
    if (isOneOf(state, {kRowAdded, kRowDeleted}))
        return true;
    if (state != kRowModified)
        return false;
    zClt &clt = zClt::instance();
    for (std::int32_t i = 0; i < count; ++i) {
        if (clt.TbExWd(m_localFields, changed(i, 0)))
            return true;
    }
    return false;
}

bool uDnr::changedSinceRead()
{
    return m_refusedRow && data::StoredRecords::instance().changedSinceRead(*m_refusedRow).value_or(false);
}

// Rows whose records were deleted leave the grid: a later edit of one would update nothing.
// They go in one pass; one by one, each would move every row after it.
void uDnr::dropDeletedRows()
{
    const int keyCell = keyCellIndex();
    std::vector<int> dropped;
    for (std::int32_t row = 0; row < m_grid->RowCount(); ++row) {
        if (rowState(row, keyCell) == kRowDeleted)
            dropped.push_back(row);
    }
    if (dropped.empty())
        return;
    if (m_beforeSave)
        m_beforeSave->dropped = dropped;
    const std::int32_t rows = m_grid->RowCount();
    m_grid->DeleteRows(dropped);
    logic().dropMemRows(dropped, rows);
    if (m_grid->RowCount() == 0) {
        m_grid->AddRow(-1, true);
        logic().NewMemRow(0);
    }
    const std::int32_t row = std::min(dropped.front(), m_grid->RowCount() - 1);
    m_grid->setActiveRow(row);
    std::int32_t none = -1;
    logic().MoveRw(none, row, true);
}

// Rows without an order get one, spaced evenly between their neighbours, in 32-bit floats.
void uDnr::sj並順()
{
    std::int32_t last = m_grid->RowCount() - 1;
    if (last < 0)
        return;
    const int keyCell = keyCellIndex();
    const int endCell = m_grid->Cells().indexOf(kEndCell);
    const auto order = [this, endCell](std::int32_t row) {
        const core::Variant &value = m_grid->cellStoredValueRef(endCell, row);
        return value.isNull() || value.isEmpty() ? 0.0f : float(numberIn(value));
    };
    const auto setOrder = [this, endCell](std::int32_t row, float value) {
        m_grid->setCellStoredValue(endCell, row, double(value));
    };
    const auto passedOver = [this, keyCell](std::int32_t row) {
        return isOneOf(rowState(row, keyCell), {kRowDeleted, kRowLeftOut});
    };
    if (!hasKey(rowKey(last, keyCell)) && !isOneOf(rowState(last, keyCell), {kRowAdded, kRowModified})) {
        setOrder(last, 0.0f);
        --last;
    }
    if (m_loadedNumber.isEmpty()) {
        float next = 0.0f;
        for (std::int32_t row = 0; row <= last; ++row) {
            if (rowState(row, keyCell) != kRowLeftOut)
                setOrder(row, next += 1.0f);
        }
        return;
    }
    std::int32_t i = 0;
    while (i <= last) {
        if (order(i) != 0.0f) {
            ++i;
            continue;
        }
        float previous = i == 0 ? 0.0f : order(i - 1);
        if (i == last) {
            setOrder(i, std::ceil(previous) + 1.0f);
            return;
        }
        std::int32_t k = -1;
        std::int32_t counted = 0;
        for (std::int32_t row = i + 1; row <= last; ++row) {
            if (passedOver(row))
                continue;
            ++counted;
            if (order(row) > 0.0f) {
                k = row;
                break;
            }
        }
        if (k < 0) {
            for (std::int32_t row = i; row <= last; ++row)
                setOrder(row, previous += 1.0f);
            return;
        }
        const float step = (order(k) - previous) / float(counted + 1);
        float n = 0.0f;
        for (std::int32_t row = i; row < k; ++row)
            setOrder(row, passedOver(row) ? 0.0f : previous + (n += 1.0f) * step);
        i = k + 1;
    }
}

void uDnr::noteBeforeSave()
{
    BeforeSave before;
    const zDnp &rows = logic();
    const std::size_t cells = std::size_t(m_grid->Cells().Count());
    const std::size_t memory = std::size_t(rows.memoryColumnCount());
    before.rows = m_grid->RowCount();
    before.width = cells + memory;
    before.current.reserve(std::size_t(before.rows) * before.width);
    before.stored.reserve(std::size_t(before.rows) * before.width);
    // Each memory column taken as held, by its place: put back the same way, nothing is read or
    // written through a name.
    const auto appendMemory = [&](std::vector<core::Variant> &to, std::int32_t row, bool stored) {
        const std::vector<core::Variant> &values = rows.memoryRow(row, stored);
        const std::size_t first = to.size();
        to.insert(to.end(), values.begin(), values.begin() + std::ptrdiff_t(std::min(values.size(), memory)));
        to.resize(first + memory);
    };
    for (std::int32_t row = 0; row < before.rows; ++row) {
        const std::size_t first = before.current.size();
        m_grid->appendRowValues(row, false, before.current);
        m_grid->appendRowValues(row, true, before.stored);
        before.current.resize(first + cells);
        before.stored.resize(first + cells);
        appendMemory(before.current, row, false);
        appendMemory(before.stored, row, true);
    }
    before.history = m_history;
    before.currentRow = m_currentRow;
    m_beforeSave = std::move(before);
}

void uDnr::restoreAfterRollback()
{
    if (!m_beforeSave)
        return;
    NoEvents quiet(logic().bNEvn);
    StepRunner step(m_reporter, QStringLiteral("restoreAfterRollback"));
    const BeforeSave before = std::move(*m_beforeSave);
    m_beforeSave.reset();
    const std::int32_t rows = before.rows;
    step([&] {
        // Rows that the save dropped come back at their places; the rows between keep their own
        // looks and locks.
        for (const int row : before.dropped) {
            if (row < m_grid->RowCount())
                m_grid->AddRow(row, false);
            else
                m_grid->AddRow(-1, true);
        }
        while (m_grid->RowCount() < rows)
            m_grid->AddRow(-1, true);
        while (m_grid->RowCount() > rows)
            m_grid->DeleteRow(m_grid->RowCount() - 1);
        logic().NewMemRow(rows - 1);
        const int cells = m_grid->Cells().Count();
        for (std::int32_t row = 0; row < rows; ++row) {
            const core::Variant *current = before.current.data() + std::size_t(row) * before.width;
            const core::Variant *stored = before.stored.data() + std::size_t(row) * before.width;
            for (int cell = 0; cell < cells; ++cell) {
                m_grid->setCellValue(cell, row, current[cell]);
                m_grid->setCellStoredValue(cell, row, stored[cell]);
            }
            logic().setMemoryRow(row, current + cells, stored + cells);
        }
    });
    for (const int row : before.dropped)
        step([&] { logic().showDeleted(row); });
    m_history = before.history;
    m_currentRow = before.currentRow;
}

}  // namespace slip
