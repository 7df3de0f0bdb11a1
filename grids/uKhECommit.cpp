// The editable table's required check with record numbers and its batch commit. Each written
// row is atomic with its change-log row and what the pre-update handler writes: the commit runs
// in one transaction, and a failing row leaves nothing of itself behind while the rows before it
// are kept.
#include "grids/uKhE.h"
#include "grids/KeyText.h"
#include "grids/WriteTransactions.h"

#include "data/AppHooks.h"
#include "data/RecordStamp.h"
#include "data/SysData.h"
#include "data/tSQL.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QMetaMethod>

#include <algorithm>

namespace grids {

using namespace platform::spread;

namespace {

constexpr Color kRed = 255;

// The state and key columns hold the texts the table put there: read as they were set, without
// the display formatting a cell's text goes through, which a commit would pay on every row.
QString systemText(const SpreadGrid &grid, int col, int row)
{
    return core::CStr(grid.model().value(col, row));
}

// The same text is empty, told without making it.
bool systemBlank(const SpreadGrid &grid, int col, int row)
{
    const core::Variant &value = grid.model().value(col, row);
    return value.type() == core::Variant::Type::String ? value.stringValue().isEmpty() : core::CStr(value).isEmpty();
}

// A place's text as the table writes it: its digits, read without the general conversion; any
// other text is read as the general conversion reads it.
int placeOf(const QString &text)
{
    constexpr qsizetype kDigits = 9;  // below 2^31
    int place = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return int(core::Val(text));
        place = place * 10 + (c.unicode() - u'0');
    }
    return text.isEmpty() || text.size() > kDigits ? int(core::Val(text)) : place;
}

// The row's place in the loaded values (column 1), 0 when it has none. The table puts it there
// as its text, or as a number in a cell of another type: read as stored, without formatting the
// cell's text.
int loadedIndex(const SpreadGrid &grid, int row)
{
    const core::Variant &index = grid.model().value(1, row);
    switch (index.type()) {
    case core::Variant::Type::Integer:
    case core::Variant::Type::Long:
    case core::Variant::Type::Double: return core::CLng(index);
    case core::Variant::Type::String: return placeOf(index.stringValue());
    default: return int(core::Val(grid.text(1, row)));
    }
}

// What a state text asks of a commit: the three states are two characters long, so most texts
// are told by their length, and the rest by their characters without a string comparison (a
// commit asks this of every row several times).
RowChange changeOf(QStringView text)
{
    if (text.size() != 2)
        return RowChange::None;
    const auto is = [text](const char16_t (&word)[3]) { return text[0] == word[0] && text[1] == word[1]; };
    return is(u"修正") ? RowChange::Changed
         : is(u"削除") ? RowChange::Deleted
         : is(u"追加") ? RowChange::Added
                       : RowChange::None;
}

// The same of the row's state column, read as the table put it there.
RowChange rowChange(const SpreadGrid &grid, int row)
{
    const core::Variant &value = grid.model().value(2, row);
    return changeOf(value.type() == core::Variant::Type::String ? value.stringValue() : core::CStr(value));
}

// Two unequal values whose texts surely differ too: of one type that writes every value its own
// way (a double may round to the text of another).
bool textsDiffer(const core::Variant &a, const core::Variant &b)
{
    using Type = core::Variant::Type;
    const Type type = a.type();
    return type == b.type() && (type == Type::Integer || type == Type::Long || type == Type::String);
}

// How many of the written rows were added.
template <typename Rows>
int addedRows(const Rows &written)
{
    return int(std::count_if(written.begin(), written.end(), [](const auto &row) { return row.change == RowChange::Added; }));
}

}  // namespace

int uKhE::rowsToWrite(int first, int last) const
{
    int count = 0;
    for (int row = first; row <= last; ++row) {
        if (rowChange(*mKhE, row) != RowChange::None)
            ++count;
    }
    return count;
}

bool uKhE::dt発番(int first, int last)
{
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) {
        if (rowChange(*mKhE, row) == RowChange::Added)
            rows.push_back(row);
    }
    if (rows.empty())
        return true;
    std::int32_t number = 0;
    if (!Sys::syDnNo(sTb, std::int32_t(rows.size()), number)) {
        ErrRpt(QStringLiteral("dt発番"), QStringLiteral("no record numbers for ") + sTb);
        return false;
    }
    zSpr::NoEvents quiet(helper());
    for (const int row : rows) {
        const QString text = QString::number(number++);
        mKhE->setValue(3, row, text);
        mKhE->setValue(4, row, text);
    }
    return true;
}

void uKhE::db必須(bool &bEr, QString &sMsg)
{
    bEr = false;
    sMsg.clear();
    const int lastCol = helper().MxCls();
    int first = 1, last = helper().MxRws();
    if (bRwEach)
        first = last = helper().nTmpRow;
    if (iNoKy == 1 && !dt発番(first, last)) {
        bEr = true;
        return;
    }
    for (int row = first; row <= last && row >= 1; ++row) {
        const RowChange change = rowChange(*mKhE, row);
        if (change != RowChange::Added && change != RowChange::Changed)
            continue;
        bool empty = false;
        QString message;
        NllChkCl(empty, 4, lastCol, row, message);
        if (empty) {
            bEr = true;
            sMsg = message;
        }
    }
}

// The key text of a new row: its key fields' values as a read joins them (a value's own text,
// not the cell's display format).
QString uKhE::newRowKey(int row, const std::vector<int> &keyColumns) const
{
    if (keyColumns.size() == 1)
        return core::CStr(mKhE->cellValue(keyColumns.front(), row));
    QStringList values;
    for (const int column : keyColumns)
        values << escapedKeyValue(core::CStr(mKhE->cellValue(column, row)));
    return values.join(u'|');
}

// The key condition of the statement under way from a row's key text (the key template's fields
// in order); false when no key value was set or the text does not hold one value per key field.
bool uKhE::dbAdWhr(const QString &sKy, const QStringList &values, bool alsoKeep)
{
    const QStringList &fields = keyFieldsOf(sKyWhr);
    if (values.size() != fields.size()) {
        ErrRpt(QStringLiteral("dbAdWhr"), QStringLiteral("the key does not fit the key fields: ") + sKy);
        return false;
    }
    if (std::all_of(values.begin(), values.end(), [](const QString &value) { return value.isEmpty(); }))
        return false;
    tSQL &statement = tSQL::instance();
    bool set = false;
    for (qsizetype k = 0; k < values.size(); ++k) {
        const QString &field = fields.at(k);
        if (field.isEmpty())
            continue;
        statement.WHR(field, values.at(k));
        if (alsoKeep)
            statement.TAG(field, values.at(k));
        set = true;
    }
    return set;
}

void uKhE::db更新(bool &bEr, const QString &sDt)
{
    if (!sDt.isEmpty())
        sKyVL = sDt;
    int first = 1, last = mKhE->maxRows();
    if (bRwEach)
        first = last = mKhE->activeRow();
    zSpr::NoEvents quiet(helper());
    RedrawOff redraw(*mKhE);
    tSQL &statement = tSQL::instance();
    // One update time for the whole commit, each statement shape and the change log's insert
    // compiled once.
    tSQL::Batch batch(statement);
    zSvr::LogBatch logBatch(zSvr::instance());
    const WriteTransactions transactions = writeTransactionsOf(bLc);
    if (!transactions || !transactions.begin()) {
        ErrRpt(QStringLiteral("db更新"), QStringLiteral("the commit could not begin a transaction"));
        bEr = true;
        return;
    }
    std::vector<WrittenRow> written;
    written.reserve(size_t(last - first + 1));
    bool localCopyStale = false;
    int failedRow = 0;
    bool colourFailure = false;
    // The stamp the failed row was read with: another terminal's write since may have refused it.
    std::optional<std::int32_t> failedStamp;
    // The change log's numbers are taken in one block for the rows still to come, not row by
    // row; a row left unlogged wastes its number, which harms no data.
    const bool logging = !bLc && !sLcKyFd.isEmpty() && Sys::iDbKnd != 0;
    std::int32_t logNumber = 0;
    std::int32_t logNumbersLeft = 0;
    const CommitFields fields = commitFields();
    const SpreadModel &cells = mKhE->model();
    // The master check's arguments, kept in one place for every row, and made only for a handler.
    Usr::HookArguments arguments;
    const QString checkHook = QStringLiteral("ChkMsEdt");
    const bool checkHeard = Usr::hookHeard();
    const bool preUpdateHeard = isSignalConnected(QMetaMethod::fromSignal(&uKhE::ePrUdt));
    // Consecutive deletions no handler hears share one savepoint: one per deletion would copy
    // every page each one changes. The run's rows, kept to be written again when a later one of
    // the run fails and the savepoint takes the whole run back.
    struct RunRow {
        QString key;
        std::optional<std::int32_t> read;
        std::optional<std::int32_t> logRow;
    };
    std::vector<RunRow> run;
    bool runOpen = false;
    const auto closeRun = [&] {
        if (!runOpen)
            return true;
        runOpen = false;
        run.clear();
        if (transactions.commit())
            return true;
        transactions.rollback();
        return false;
    };
    const qsizetype keyFieldCount = keyFieldsOf(sKyWhr).size();
    const auto deleteStatement = [&](const QString &key, const QStringList &keyValues, std::optional<std::int32_t> read) {
        statement.DEL(sTb);
        // The key is also kept beside the statement, for the rows a deletion takes along.
        if (!dbAdWhr(key, keyValues, true))
            return false;
        statement.STAMP(read);
        return true;
    };
    const auto writeLogRowOf = [&](const QString &key, std::int32_t number) {
        QString change = QStringLiteral("削除");
        return zSvr::instance().D_MsUdt(sTb, change, key, number);
    };
    for (int row = first; row <= last && row >= 1; ++row) {
        const RowChange change = rowChange(*mKhE, row);
        if (change == RowChange::None)
            continue;
        QString state = systemText(*mKhE, 2, row);
        QString key = systemText(*mKhE, 3, row);
        // A stored row's key values, split once for its statement.
        QStringList keyValues;
        if (change != RowChange::Added) {
            if (key.isEmpty())
                continue;
            if (checkHeard) {
                arguments = {state, sTb, key, sKnrnFd, sKyVL};
                Usr::usHook(checkHook, arguments);
            }
            keyValues = keyValuesOf(key, keyFieldCount);
        }
        bool master = false;
        // The stamp the record carries once the row is written: a new one drawn, or the one read
        // stepped on; the write itself compares the one read.
        std::optional<std::int32_t> read, stamp;
        // The record whose lock the row's write lets go: its own SET clears it, or it deletes it.
        std::optional<QString> released;
        if (change == RowChange::Added) {
            statement.INS(sTb);
            // The row takes this key only once its insert succeeded: a failed one (a duplicate
            // code) must not leave the row pointing at the record that owns the code.
            if (key.isEmpty())
                key = newRowKey(row, fields.keyColumns);
            if (!sKnrnFd.isEmpty() && !sKyVL.isEmpty())
                statement.VLU(sKnrnFd, sKyVL);
            if (m_stamped) {
                stamp = data::RecordStamp::fresh();
                statement.VLU(data::RecordStamp::column(), *stamp);
            }
            for (const CommitField &field : fields.inserted)
                statement.VLU(field.name, cells.value(field.column, row));
            master = true;
        } else if (change == RowChange::Changed) {
            const int index = loadedIndex(*mKhE, row);
            const bool loaded = index >= 0 && index < vOrg.count2();
            statement.UDT(sTb);
            for (const CommitField &field : fields.updated) {
                static const core::Variant none;
                const core::Variant &now = cells.value(field.column, row);
                const core::Variant &before =
                    loaded && field.column - 4 < vOrg.count1() ? vOrg(field.column - 4, index) : none;
                // A value left as it was loaded is unchanged without comparing texts.
                if (now == before || (!textsDiffer(now, before) && core::CStr(now) == core::CStr(before)))
                    continue;
                statement.VLU(field.name, now);
                master = master || field.local;
            }
            // A record only this table holds is let go by its own write, not by a statement more.
            if (const auto held = m_held.constFind(key);
                held != m_held.cend() && data::StoredRecords::instance().holdsAlone(*held, this)) {
                statement.VLU(Sys::sCol排他, QString());
                released = *held;
            }
            if (!dbAdWhr(key, keyValues)) {
                failedRow = row;
                break;
            }
            read = readStamp(row);
            statement.STAMP(read);
            if (read)
                stamp = *read + 1;
        } else {
            read = readStamp(row);
            if (!deleteStatement(key, keyValues, read)) {
                failedRow = row;
                break;
            }
            if (const auto held = m_held.constFind(key); held != m_held.cend())
                released = *held;
            master = true;
        }

        const bool logged = logging && master;
        if (logged && logNumbersLeft == 0) {
            logNumbersLeft = rowsToWrite(row, last);
            if (!Sys::syDnNo(QStringLiteral("km更新"), logNumbersLeft, logNumber)) {
                failedRow = row;
                colourFailure = true;
                break;
            }
        }
        // A row is written whole or not at all. An insert or update is one statement: its
        // change-log row goes first and is taken back when the statement fails (should even that
        // fail, nothing of the commit is kept). A deletion (the person and its contacts) or a row
        // whose pre-update handler writes runs in a savepoint of its own; one held while no
        // handler wrote is let go before the statement, so that the statement does not keep a
        // second copy of every page it changes. A deletion no handler hears runs in the savepoint
        // of its run; when it fails, the run is taken back and written again up to its statement,
        // so that it fails as a deletion alone would, its log row taken back like an update's.
        const bool deletion = change == RowChange::Deleted;
        const bool inRun = deletion && !bLc && !preUpdateHeard;
        bool savepoint = !inRun && (deletion || (!bLc && preUpdateHeard));
        const bool logOutside = logged && inRun;
        bool failed = false;
        std::optional<std::int32_t> logRow;
        const auto writeLogRow = [&] {
            QString changeText = state;
            failed = !zSvr::instance().D_MsUdt(sTb, changeText, key, logNumber);
            if (!failed)
                logRow = logNumber;
            ++logNumber;
            --logNumbersLeft;
        };
        if (!inRun && !closeRun()) {
            transactions.rollback();
            ErrRpt(QStringLiteral("db更新"), QStringLiteral("the commit could not be completed"));
            bEr = true;
            return;
        }
        if (inRun && !runOpen) {
            runOpen = transactions.begin();
            failed = !runOpen;
        }
        if (!failed && logOutside)
            writeLogRow();
        if (!failed && savepoint && !transactions.begin()) {
            failed = true;
            savepoint = false;
        }
        if (!failed && !bLc) {
            const std::optional<qint64> before = savepoint ? transactions.changes() : std::nullopt;
            // Unheard, the signal would only be dispatched to nobody, row after row.
            if (preUpdateHeard) {
                std::int32_t rowNumber = row;
                emit ePrUdt(state, sTb, key, rowNumber);
            }
            if (!deletion && before && transactions.changes() == before) {
                failed = !transactions.commit();
                savepoint = false;
            }
            if (!failed && logged && !logOutside)
                writeLogRow();
            if (!failed)
                statement.Execute(failed);
        } else if (!failed) {
            statement.ExecuteLocal(failed);
        }
        if (failed && runOpen) {
            runOpen = false;
            bool replayed = transactions.rollback();
            for (const RunRow &earlier : run) {
                bool refused = !replayed || (earlier.logRow && !writeLogRowOf(earlier.key, *earlier.logRow)) ||
                               !deleteStatement(earlier.key, keyValuesOf(earlier.key, keyFieldCount), earlier.read);
                if (!refused)
                    statement.Execute(refused);
                replayed = !refused;
            }
            run.clear();
            if (!replayed || (logRow && !writeLogRowOf(key, *logRow))) {
                transactions.rollback();
                ErrRpt(QStringLiteral("db更新"), QStringLiteral("the rows before a failed deletion could not be written "
                                                               "again: nothing of the commit is kept"));
                bEr = true;
                return;
            }
        }
        if (failed || (savepoint && !transactions.commit())) {
            if (savepoint)
                transactions.rollback();
            // A log row no rolled-back savepoint held is taken back by its number.
            if (logRow && (logOutside || !savepoint) && !zSvr::instance().D_MsUdtUndo(*logRow)) {
                transactions.rollback();
                ErrRpt(QStringLiteral("db更新"), QStringLiteral("a failed row's change-log row could not be taken back: "
                                                               "nothing of the commit is kept"));
                bEr = true;
                return;
            }
            failedRow = row;
            failedStamp = read;
            colourFailure = true;
            break;
        }
        if (inRun)
            run.push_back({key, read, logRow});
        // (A pre-update handler may have changed the state it was given.)
        written.push_back({row, preUpdateHeard ? changeOf(state) : change, key, stamp, std::move(released)});
        localCopyStale = localCopyStale || master;
    }

    if (!closeRun() || !transactions.commit()) {
        transactions.rollback();
        ErrRpt(QStringLiteral("db更新"), QStringLiteral("the commit could not be completed"));
        bEr = true;
        return;
    }
    for (const WrittenRow &row : written) {
        if (row.released) {
            data::StoredRecords::instance().letGoWritten(*row.released, this);
            m_held.remove(row.key);
        }
    }
    // A master saved here reaches the lookups of this terminal at once, as a synchronisation
    // would bring it; other terminals take it from the change log.
    if (localCopyStale && !bLc && !sLcKyFd.isEmpty())
        zClt::instance().refreshLocalCopy(sTb);
    if (m_stamped)
        makeIndexTexts(int(m_stamps.size()) + addedRows(written));
    for (const WrittenRow &row : written) {
        if (row.change == RowChange::Added) {
            // The state cleared and the key set in one write of the row's cells (an empty text
            // is stored as no value, as setValue stores it). Its stamp is kept at the place in
            // vOrg the row is given next, which the place column says.
            const core::Variant key = row.key.isEmpty() ? core::Variant() : core::Variant(row.key);
            if (m_stamped) {
                const core::Variant rowCells[] = {m_indexTexts[m_stamps.size()], core::Variant(), key};
                mKhE->setRowValues(1, row.row, rowCells);
                m_stamps.push_back(row.stamp);
            } else {
                const core::Variant rowCells[] = {core::Variant(), key};
                mKhE->setRowValues(2, row.row, rowCells);
            }
        } else if (row.change == RowChange::Changed) {
            mKhE->setValue(2, row.row, QString());
            if (const int index = loadedIndex(*mKhE, row.row); m_stamped && index >= 0 && size_t(index) < m_stamps.size())
                m_stamps[size_t(index)] = row.stamp;
        }
    }
    if (failedRow > 0) {
        failedRow -= keepWrittenRows(written);
        if (colourFailure && !(failedStamp && showStoredAgain(failedRow, failedStamp)))
            helper().BckClr(2, 2, failedRow, failedRow, kRed);
        letGoWrittenRows();
        bEr = true;
        return;
    }

    // Rows marked for deletion leave the grid.
    if (bRwEach) {
        const int row = mKhE->activeRow();
        if (row >= 1 && rowChange(*mKhE, row) == RowChange::Deleted)
            mKhE->deleteRows(row, 1);
    } else {
        // Neighbouring deleted rows leave together.
        for (int row = 1; row <= mKhE->maxRows();) {
            int count = 0;
            while (row + count <= mKhE->maxRows() && rowChange(*mKhE, row + count) == RowChange::Deleted)
                ++count;
            if (count > 0)
                mKhE->deleteRows(row, count);
            else
                ++row;
        }
    }

    loadGridValues();
    letGoWrittenRows();
    dtEdtFlg(false);
}

std::optional<std::int32_t> uKhE::readStamp(int row) const
{
    if (!m_stamped || systemBlank(*mKhE, 1, row))
        return std::nullopt;
    const int index = loadedIndex(*mKhE, row);
    return index >= 0 && size_t(index) < m_stamps.size() ? m_stamps[size_t(index)] : std::nullopt;
}

// Each field's part in a commit's statements, worked out once for all its rows.
uKhE::CommitFields uKhE::commitFields() const
{
    CommitFields fields;
    const QStringList localFields = sLcKyFd.split(u',', Qt::SkipEmptyParts);
    for (int i = 1; i <= fieldCount(); ++i) {
        const QChar marker = markerOf(i);
        const QString name = fieldOf(i + 3);
        CommitField field{i + 3, name, localFields.contains(name, Qt::CaseInsensitive)};
        if (marker != u'-' && marker != u'/')
            fields.inserted.push_back(field);
        if ((marker == u'+' || marker == u',' || marker == u'*') && !isKeyField(i))
            fields.updated.push_back(std::move(field));
    }
    // Column 4 when the table names no key field.
    for (const QString &number : sKyCls.split(u',', Qt::SkipEmptyParts)) {
        if (const int item = int(core::Val(number)); item >= 1 && item <= fieldCount())
            fields.keyColumns.push_back(item + 3);
    }
    std::sort(fields.keyColumns.begin(), fields.keyColumns.end());
    if (fields.keyColumns.empty())
        fields.keyColumns.push_back(4);
    return fields;
}

// The loaded values become the grid's: rows with a key are loaded rows from now on, each
// referring to its own place; rows without one (the blank entry row) stay new, so that typing
// into them still adds a row. The values are kept where they are while the grid keeps its shape,
// else moved to their rows' new places, and only the cells that differ are copied: a commit
// changes a few cells of each row.
void uKhE::loadGridValues()
{
    const SpreadModel &cells = mKhE->model();
    const int fields = std::max(0, mKhE->maxCols() - 3);
    const int rows = mKhE->maxRows();
    // Each row's place in the loaded values, read once: the stamps, the values and the place
    // column all ask for it.
    std::vector<std::optional<int>> places(size_t(std::max(0, rows)));
    for (int row = 1; row <= rows; ++row) {
        if (!systemBlank(*mKhE, 1, row))
            places[size_t(row - 1)] = loadedIndex(*mKhE, row);
    }
    const auto placedAt = [&](int row) { return places[size_t(row - 1)]; };
    makeIndexTexts(rows);
    // The stamps always move to their rows' new places: unlike the values, no cell holds them again.
    if (m_stamped) {
        std::vector<std::optional<std::int32_t>> moved(size_t(rows), std::nullopt);
        for (int row = 1; row <= rows; ++row) {
            if (const std::optional<int> index = placedAt(row); index && *index >= 0 && size_t(*index) < m_stamps.size())
                moved[size_t(row - 1)] = m_stamps[size_t(*index)];
        }
        m_stamps = std::move(moved);
    }
    if (vOrg.count1() != fields || vOrg.count2() != rows) {
        data::Array2D moved(fields, rows);
        const int kept = std::min(fields, vOrg.count1());
        for (int row = 1; row <= rows; ++row) {
            const std::optional<int> index = placedAt(row);
            for (int field = 0; index && *index >= 0 && *index < vOrg.count2() && field < kept; ++field)
                moved(field, row - 1) = std::move(vOrg(field, *index));
        }
        vOrg = std::move(moved);
    }
    for (int row = 1; row <= rows; ++row) {
        for (int field = 0; field < fields; ++field) {
            const core::Variant &value = cells.value(field + 4, row);
            if (core::Variant &loaded = vOrg(field, row - 1); !(loaded == value))
                loaded = value;
        }
        const std::optional<int> index = placedAt(row);
        if (systemBlank(*mKhE, 3, row)) {
            if (index)
                mKhE->setValue(1, row, core::Variant());
        } else if (index != row - 1) {
            mKhE->setValue(1, row, m_indexTexts[size_t(row - 1)]);
        }
    }
}

// The rows a commit wrote before a later row failed are stored: they become loaded rows as after
// a whole commit, so that an edit of one updates its record instead of adding it again, and the
// rows whose records were deleted leave the grid. Returns how many rows left.
int uKhE::keepWrittenRows(const std::vector<WrittenRow> &written)
{
    const int added = addedRows(written);
    if (added > 0) {
        const int fields = vOrg.isEmpty() ? std::max(0, mKhE->maxCols() - 3) : vOrg.count1();
        data::Array2D grown(fields, vOrg.count2() + added);
        for (int index = 0; index < vOrg.count2(); ++index) {
            for (int field = 0; field < fields; ++field)
                grown(field, index) = vOrg(field, index);
        }
        vOrg = std::move(grown);
    }
    int next = vOrg.count2() - added;
    std::vector<int> deleted;
    for (const WrittenRow &row : written) {
        if (row.change == RowChange::Deleted) {
            deleted.push_back(row.row);
            continue;
        }
        const int index = row.change == RowChange::Added ? next++ : loadedIndex(*mKhE, row.row);
        if (index < 0 || index >= vOrg.count2())
            continue;
        for (int field = 0; field < vOrg.count1() && field + 4 <= mKhE->maxCols(); ++field)
            vOrg(field, index) = mKhE->cellValue(field + 4, row.row);
        if (row.change == RowChange::Added)
            mKhE->setValue(1, row.row, core::Variant(std::int32_t(index)));
    }
    for (auto row = deleted.rbegin(); row != deleted.rend(); ++row)
        mKhE->deleteRows(*row, 1);
    return int(deleted.size());
}

}  // namespace grids
