// The header's work on its record: load by number, save (an INSERT of every field or an UPDATE
// of the changed ones), delete, the edit modes, the record locks through the lock column, and
// the commands that clear, copy, undo, settle, mark or copy out the slip. The host window owns
// the transaction; nothing here begins, commits or rolls back.
#include "slip/uDnp.h"

#include "slip/NoEvents.h"
#include "slip/SaveSupport.h"
#include "slip/StepRunner.h"
#include "slip/ValueCompare.h"

#include "data/NamedValues.h"
#include "data/RecordStamp.h"
#include "data/SysData.h"
#include "data/tSQL.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/SqlText.h"
#include "platform/slipgrid/SlipGrid.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QCoreApplication>

namespace slip {

using platform::db::SqlArgument;
using platform::db::SqlFragment;

namespace {

// A record number as typed or passed on: a whole number and nothing else, in its plain form.
std::optional<std::int32_t> recordNumber(const QString &text)
{
    // " +12 " is trimmed to "+12", its digits pass and the result is 12. "12.0" and "1,200" stop
    // at the first character that is no digit, a lone sign has no digits, and "99999999999" passes
    // the digit test but does not fit 32 bits, so toInt refuses it.
    const QStringView number = QStringView(text).trimmed();
    const QStringView digits = number.startsWith(u'+') || number.startsWith(u'-') ? number.sliced(1) : number;
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const std::int32_t value = number.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The whole word must match exactly; the mode tests in EdtMd rest on this.
bool isIn(const QString &word, std::initializer_list<const char16_t *> list)
{
    for (const char16_t *item : list) {
        if (word == QStringView(item))
            return true;
    }
    return false;
}

}  // namespace

// ---- Commands ----

void uDnp::cmd消去(QString &sDt, bool &)
{
    sj消去(sDt);
}

void uDnp::cmd取消(QString &, bool &)
{
    sj取消();
}

void uDnp::cmd貼付(QString &, bool &)
{
    sj貼付();
}

// The error flag is the lock outcome turned round. Done also comes back when locking is switched
// off or the terminal has no name, so no error does not prove that a lock is held.
void uDnp::cmd宣言(QString &, bool &bEr)
{
    bEr = sj排他処理(true) != data::LockOutcome::Done;
}

void uDnp::cmd解除(QString &, bool &bEr)
{
    bEr = sj排他処理(false) != data::LockOutcome::Done;
}

void uDnp::cmd必須追加(QString &sDt, bool &)
{
    sj必須追加(sDt);
}

// This command and the next differ only in the view flag. With false the cursor is moved and a
// missing record is an error that clears the slip; with true the cursor stays and a missing record
// ends the load quietly.
void uDnp::cmd抽出(QString &sDt, bool &bEr)
{
    sj抽出(sDt, bEr, false);
}

void uDnp::cmd検索(QString &sDt, bool &bEr)
{
    sj抽出(sDt, bEr, true);
}

void uDnp::cmd削除(QString &, bool &bEr)
{
    sj削除(bEr, QString());
}

// A failed write hands back no word of its own in sDt: the data layer said why.
void uDnp::cmd修正(QString &sDt, bool &bEr)
{
    // A local word is passed because sj更新 may change it to 追加 when no record was found. The empty
    // number keeps the one the slip already has, whereas 追加 below passes the number given in sDt.
    QString kind = QStringLiteral("修正");
    sj更新(kind, bEr, QString());
    if (bEr)
        sDt.clear();
}

void uDnp::cmd追加(QString &sDt, bool &bEr)
{
    QString kind = QStringLiteral("追加");
    sj更新(kind, bEr, sDt);
    if (bEr)
        sDt.clear();
}

void uDnp::cmd複写新規(QString &, bool &)
{
    sj複写新規();
}

void uDnp::cmd確定(QString &, bool &)
{
    sj確定();
}

// Moves the stored record to a newly allocated number. The slip keeps showing the old number;
// the host reloads. A failed UPDATE logs no change and leaves the data empty.
void uDnp::cmd再発番(QString &sDt, bool &bEr)
{
    sDt.clear();
    const std::optional<std::int32_t> old = recordNumber(m_number);
    std::int32_t fresh = 0;
    // The old number is tested first, so no new number is drawn for a slip whose own number is not
    // a whole number.
    if (!old || !Sys::syDnNo(m_table, 1, fresh)) {
        bEr = true;
        return;
    }
    zSvr &server = zSvr::instance();
    // The old number is the one shown, so record adds the stamp read with it, and the write
    // receives that stamp along with the key.
    const data::RecordKey stored = record(*old);
    // The same column is set and searched, so the order of the arguments counts: first the new
    // number, then the old.
    const QString sql = QStringLiteral("Update ") + m_table + QStringLiteral(" Set ") + stored.fields.front() +
                        QStringLiteral("=? Where ") + stored.fields.front() + QStringLiteral("=?");
    if (!data::StoredRecords::instance().write(sql, {core::Variant(fresh), core::Variant(*old)}, stored)) {
        bEr = true;
        m_reporter.report(QStringLiteral("spAct"), QStringLiteral("renumbering changed no record"), sql);
        return;
    }
    // The change log has no entry for a moved record here; the move is noted as a deletion of the
    // old number and an addition of the new. Only then is the new number handed back.
    QString deleted = QStringLiteral("削除"), added = QStringLiteral("追加");
    server.D_MsUdt(m_table, deleted, QString::number(*old));
    server.D_MsUdt(m_table, added, QString::number(fresh));
    sDt = QString::number(fresh);
}

// ---- Edit modes and record locks ----

void uDnp::EdtMd(const QString &sAct, const QString &sNo)
{
    StepRunner step(m_reporter, QStringLiteral("EdtMd"));
    const QString m = sAct;
    // A repeated mode does nothing, except 読込: two loads in a row can show different records, and
    // each must set the number and release a lock still held.
    if (m != u"読込" && m == m_previousMode)
        return;
    m_previousMode = m;
    if (isIn(m, {u"読込", u"排他", u"複追", u"消去", u"保護"}))
        step([&] { spAct(QStringLiteral("保護"), m); });
    if (m_lockSwitch) {
        // Only a slip with a number has a stored record to lock. An edit on a new, unnumbered slip
        // goes straight on to the event.
        if (m == u"修正" && !m_number.isEmpty()) {
            // Starting from Failed means that a step which breaks off before setting the outcome
            // is treated as a refused lock, not as a lock obtained.
            data::LockOutcome outcome = data::LockOutcome::Failed;
            step([&] { outcome = sj排他処理(true); });
            if (outcome == data::LockOutcome::HeldElsewhere) {
                // Another terminal locked the record after it was shown here: read-only.
                showHeldElsewhere(lockHolder(m_number));
                // showHeldElsewhere has already run EdtMd again with 排他, including the event to
                // the host. Going on would announce 修正 after it and undo the read-only state in
                // the host's eyes.
                return;
            }
            if (outcome == data::LockOutcome::Done)
                Sys::syPanelTx(QStringLiteral("登録 ") + m_number + QStringLiteral(" を他のPCから書込禁止にしました"), 1);
            else
                Sys::syPanelTx(data::StoredRecords::lockRefusal(m_number, outcome), 4);
        } else if (isIn(m, {u"排他", u"保護", u"読込", u"消去", u"複追"}) && !m_heldNumber.isEmpty()) {
            // The slip leaves the record it held (copy as new leaves it too).
            const QString released = m_heldNumber;
            data::LockOutcome outcome = data::LockOutcome::Failed;
            // The number was copied for the messages beforehand, because this call empties
            // m_heldNumber.
            step([&] { outcome = sj排他処理(false); });
            if (outcome == data::LockOutcome::Done)
                Sys::syPanelTx(QStringLiteral("登録 ") + released + QStringLiteral(" の排他を解除しました"), 0);
            else
                Sys::syPanelTx(QStringLiteral("登録 ") + released + QStringLiteral(" の排他を解除できませんでした"), 4);
        }
    }
    // The number changes only after the lock work, which needs the old state. Modes not named
    // here, such as 修正 and 排他, leave it alone, and sNo is used by 読込 only.
    if (m == u"読込")
        m_number = sNo;
    else if (isIn(m, {u"消去", u"削除", u"複追"}))
        m_number.clear();
    // The next save follows from the number alone: none means an INSERT, one means an UPDATE.
    m_saveKind = m_number.isEmpty() ? QStringLiteral("追加") : QStringLiteral("修正");
    step([&] {
        QString mode = m, number = m_number;
        emit eEdtMd(mode, number);
    });
}

void uDnp::showHeldElsewhere(const QString &holder)
{
    const QString number = m_number;
    // The mode change comes first because EdtMd may write its own release message to the panel;
    // the warning must be the last text written.
    EdtMd(QStringLiteral("排他"), number);
    Sys::syPanelTx(QStringLiteral("~伝票 ") + number + QStringLiteral(" が検索されましたが他のＰＣ(") + holder +
                       QStringLiteral(")で編集中です "),
                   1);
}

data::RecordKey uDnp::record(std::int32_t number) const
{
    // Drops a table name in front of the field: "T.No" gives "No". Without a dot lastIndexOf
    // returns -1, so the cut starts at 0 and the whole name stays.
    const QString field = m_keyField.mid(m_keyField.lastIndexOf(u'.') + 1).trimmed();
    // The stamp belongs to the record on show. For another number, such as an earlier one still
    // held, it would be the wrong one, so none is passed.
    const bool shown = recordNumber(m_number) == number;
    return {m_table, {field}, {core::Variant(number)}, shown ? m_stamp : std::nullopt};
}

// The lock is taken only while the record is free or already this terminal's.
data::LockOutcome uDnp::sj排他処理(bool lock)
{
    data::StoredRecords &records = data::StoredRecords::instance();
    const std::optional<std::int32_t> held = recordNumber(m_heldNumber);
    if (!lock) {
        // The held number is dropped before the release is tried, so it is empty even after
        // Failed. Having held nothing counts as Done.
        m_heldNumber.clear();
        if (held && !records.unlock(record(*held), this))
            return data::LockOutcome::Failed;
        return data::LockOutcome::Done;
    }
    // Without the lock switch or a terminal name there is no locking, and the caller gets Done so
    // that editing can go on.
    if (!m_lockSwitch || Sys::sTrmNm.isEmpty())
        return data::LockOutcome::Done;
    const std::optional<std::int32_t> number = recordNumber(m_number);
    if (!number)
        return data::LockOutcome::Failed;
    const data::LockOutcome outcome = records.lock(record(*number), this);
    if (outcome != data::LockOutcome::Done)
        return outcome;
    // The earlier record is released only once the new lock is in hand. If the new one is refused,
    // the method has already returned and the old lock still stands. Locking the same number again
    // releases nothing.
    if (held && *held != *number)
        records.unlock(record(*held), this);
    m_heldNumber = QString::number(*number);
    return outcome;
}

bool uDnp::changedSinceRead()
{
    const std::optional<std::int32_t> number = recordNumber(m_number);
    // Without a loaded record or a whole number there is nothing to compare, and a store that
    // gives no answer counts as unchanged.
    return m_found && number && data::StoredRecords::instance().changedSinceRead(record(*number)).value_or(false);
}

QString uDnp::lockHolder(const QString &n)
{
    const std::optional<std::int32_t> number = recordNumber(n);
    // An empty text means no known holder; sj抽出 treats it as a free record.
    if (!m_lockSwitch || !number)
        return QString();
    return data::StoredRecords::instance().holderOf(record(*number));
}

// ---- Load ----

void uDnp::sj抽出(const QString &n, bool &bEr, bool view)
{
    // The load runs with the grid's events off so that filling the cells is not taken for typing.
    // The early return for a missing record in view mode has to switch them on again itself.
    StepRunner step(m_reporter, QStringLiteral("sj抽出"));
    setNoEvents(true);
    m_number = n;
    bEr = false;
    if (!view && !m_protected)
        step([&] { m_grid->setActiveCell(kEndCell); });
    if (!view && m_errorColours) {
        step([&] { logic().NepClor(0); });
        m_errorColours = false;
    }
    data::NamedValues row;
    // Only a whole number reaches the query; anything else finds nothing.
    const bool stamped = !m_stampedQuery.isEmpty();
    if (const std::optional<std::int32_t> number = recordNumber(n)) {
        step([&] {
            // A copy is prepared and run, so the member keeps its query text for the next load.
            QString sql = stamped ? m_stampedQuery : m_query;
            zSvr &server = zSvr::instance();
            server.T_CnvSq(sql, {core::Variant(*number)});
            server.R_Clctn(sql, row);
        });
    }
    m_found = row.count() > 0;
    // The stamp is the last column read.
    m_stamp = m_found && stamped ? data::RecordStamp::read(row.at(row.count() - 1)) : std::nullopt;
    if (m_found) {
        // Columns are matched to fields by position, so m_fields must keep the order of the query.
        // The stamp is left out: six columns with a stamp fill at most five fields. mid(1) drops
        // the leading character of each entry to get the cell name.
        const int fields = int(row.count()) - (stamped ? 1 : 0);
        for (int i = 0; i < m_fields.size() && i < fields; ++i)
            step([&] { logic().SetVALTag(m_fields[i].mid(1), 0, row.at(i)); });
    } else if (view) {
        setNoEvents(false);
        return;
    } else {
        bEr = true;
    }
    setNoEvents(true);
    if (!m_found) {
        Sys::syPanelTx(QStringLiteral("_伝票 ") + n + QStringLiteral(" が見つかりません"), 4);
        step([&] { EdtMd(QStringLiteral("消去"), QString()); });
    } else {
        QString holder;
        step([&] { holder = lockHolder(n); });
        // A lock held by this very terminal does not make the slip read-only; it loads like a free
        // record.
        if (!holder.isEmpty() && holder != Sys::sTrmNm) {
            step([&] { showHeldElsewhere(holder); });
        } else {
            step([&] { EdtMd(QStringLiteral("読込"), n); });
            Sys::syPanelTx(QStringLiteral("登録 ") + n + QStringLiteral(" が検索されました"), 0);
        }
    }
    if (!view)
        step([&] { logic().ActCell(m_firstCell); });
    setNoEvents(false);
}

// ---- Save ----

void uDnp::noteBeforeSave(const std::vector<StoredCell> &cells)
{
    // Collects what a save changes before the outcome of the host's transaction is known. It must
    // run before sj更新 touches the number, the key cell or the stored values, or
    // restoreAfterRollback would bring back the new state.
    BeforeSave before;
    before.stored.reserve(cells.size());
    for (const StoredCell &cell : cells)
        before.stored.emplace_back(cell.index, m_grid->CellStoredValue(cell.index, 0));
    before.keyValue = m_grid->CellValue(m_keyField, 0);
    before.number = m_number;
    before.saveKind = m_saveKind;
    before.mode = m_previousMode;
    before.history = m_history;
    before.found = m_found;
    before.stamp = m_stamp;
    m_beforeSave = std::move(before);
}

// Undoes the effects of sj更新 on the slip after the host has rolled back. With the old stored
// values back, the user's entries differ from them again and the next save picks them up; of the
// shown values only the key cell is reset.
void uDnp::restoreAfterRollback()
{
    if (!m_beforeSave)
        return;
    NoEvents quiet(logic().bNEvn);
    const BeforeSave before = std::move(*m_beforeSave);
    // Moving out of an optional leaves it engaged, so it is reset by hand. A second call then
    // finds nothing and returns.
    m_beforeSave.reset();
    for (const auto &[index, value] : before.stored)
        m_grid->setCellStoredValue(index, 0, value);
    m_grid->setCellValue(m_keyField, 0, before.keyValue);
    m_number = before.number;
    m_saveKind = before.saveKind;
    m_previousMode = before.mode;
    m_history = before.history;
    m_found = before.found;
    m_stamp = before.stamp;
}

// The events stay off for the write and come back on every way out, a failure included, so that
// the user's next edits are heard. An UPDATE of a record another terminal deleted or holds
// fails in the statement builder, which says why.
void uDnp::sj更新(QString &k, bool &bEr, const QString &n)
{
    bEr = false;
    try {
        const std::vector<StoredCell> cells = storedCellsOf(*m_grid, logic(), m_fields);
        noteBeforeSave(cells);
        const NoEvents quiet(logic().bNEvn);
        m_grid->setActiveCell(kEndCell);
        if (!n.isEmpty())
            m_number = n;
        m_history.clear();
        // An UPDATE needs a record that was found; otherwise the save becomes an INSERT. Since k
        // is a reference, the caller learns which one was done.
        if (k.isEmpty() || (k == u"修正" && !m_found))
            k = QStringLiteral("追加");
        tSQL &statement = tSQL::instance();
        QString kind = k;
        // The stamp the record carries once the save is in: a new one drawn, or the read one
        // stepped on; the write itself compares the one read.
        std::optional<std::int32_t> saved;
        if (k == u"追加") {
            statement.INS(m_table);
            emit ePrUdt(kind, m_number);
            // The number is read after ePrUdt, so what the listeners did before the write is taken
            // in. A number that is not whole is used as text.
            const std::optional<std::int32_t> number = recordNumber(m_number);
            const core::Variant key = number ? core::Variant(*number) : core::Variant(m_number);
            logic().setVVal(m_keyField, 0, key);
            statement.VLU(m_keyField, key);
            // Only tables with a stamp column get one, and saved stays empty otherwise. It moves
            // to m_stamp once the statement has succeeded.
            if (data::RecordStamp::carries(m_table)) {
                saved = data::RecordStamp::fresh();
                statement.VLU(data::RecordStamp::column(), *saved);
            }
        } else {
            statement.UDT(m_table);
            emit ePrUdt(kind, m_number);
            statement.WHR(m_keyField, m_number);
            statement.STAMP(m_stamp);
            // A record read with stamp 7 carries 8 after the save, so a second save from the same
            // slip compares against 8.
            if (m_stamp)
                saved = *m_stamp + 1;
        }
        data::Array2D changed;
        std::int32_t count = 0;
        // Each row of changed holds the field name, the old value and the new value in columns 0
        // to 2. It must be filled before takeStoredValues, after which old and new would be the
        // same.
        logic().GtEdtFlds(k, 0, changed, count);
        for (std::int32_t i = 0; i < count; ++i)
            statement.VLU(core::CStr(changed(i, 0)), changed(i, 2));
        bool failed = false;
        statement.Execute(failed);
        // The throw skips everything that assumes a finished write: the new stamp, the stored
        // values, the history and the log entry.
        if (failed)
            throw StepFailure(QStringLiteral("the statement failed"));
        m_stamp = saved;
        kind = k;
        emit eAftUdt(kind, m_number);
        // The stored values become what was saved: an emptied date is Empty, an emptied flag 0.
        takeStoredValues(*m_grid, cells, 0);
        if (k == u"修正" && m_historySwitch)
            m_history = historyText(changed, count);
        if (!m_localFields.isEmpty() && logsChange(k, changed, count)) {
            QString logged = k;
            zSvr::instance().D_MsUdt(m_table, logged, m_number);
        }
        // A record just inserted now counts as found, so the next 修正 becomes an UPDATE rather than
        // another INSERT.
        m_found = true;
    } catch (const std::exception &error) {
        // Nothing is thrown on to the host; it learns of the failure from bEr alone. The snapshot
        // in m_beforeSave is left in place for restoreAfterRollback.
        bEr = true;
        m_reporter.report(QStringLiteral("sj更新"), QString::fromStdString(error.what()));
    }
}

// Writes the shown and the stored value together, so the cell does not count as edited, and with
// events off so that no handler answers.
void uDnp::showStored(const QString &sCel, const core::Variant &vVL)
{
    NoEvents quiet(logic().bNEvn);
    m_grid->setCellValue(sCel, 0, vVL);
    m_grid->setCellStoredValue(sCel, 0, vVL);
}

QString uDnp::historyText(const data::Array2D &changed, std::int32_t count) const
{
    // Each field takes one line of the history, so line breaks inside a value become blanks. A
    // quantity changed from 10 to 12 gives its caption, then " : 10 → 12".
    const auto oneLine = [](const core::Variant &value) {
        return core::CStr(value).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    };
    QString text = QStringLiteral("修正 (") + core::Format(core::Variant::date(core::Now()), QStringLiteral("yy/MM/dd hh:mm")) +
                   QStringLiteral(")\r\n");
    for (std::int32_t i = 0; i < count; ++i) {
        const QString name = core::CStr(changed(i, 0));
        const QString caption = captionIn(m_captions, name);
        text += QStringLiteral("   ") + caption + QStringLiteral(" : ") + oneLine(changed(i, 1)) + QStringLiteral(" → ") +
                oneLine(changed(i, 2)) + QStringLiteral("\r\n");
    }
    return text;
}

// An added record is always logged, a changed one only if at least one of its changed fields is
// listed in m_localFields. Any other kind is not logged here; sj削除 writes its own entry.
bool uDnp::logsChange(const QString &kind, const data::Array2D &changed, std::int32_t count) const
{
    if (kind == u"追加")
        return true;
    if (kind != u"修正")
        return false;
    zClt &clt = zClt::instance();
    for (std::int32_t i = 0; i < count; ++i) {
        if (clt.TbExWd(m_localFields, changed(i, 0)))
            return true;
    }
    return false;
}

// ---- Delete, clear, copy, undo ----

void uDnp::sj削除(bool &bEr, const QString &n)
{
    StepRunner step(m_reporter, QStringLiteral("sj削除"));
    if (!n.isEmpty())
        m_number = n;
    // Failure is assumed until Execute writes its answer, so a step that breaks off earlier cannot
    // pass for a deletion, and neither the log entry nor eAftUdt follows.
    bEr = true;
    tSQL &statement = tSQL::instance();
    step([&] {
        statement.DEL(m_table);
        QString kind = QStringLiteral("削除");
        emit ePrUdt(kind, m_number);
        statement.WHR(m_keyField, m_number);
        statement.STAMP(m_stamp);
    });
    step([&] { statement.Execute(bEr); });
    if (!bEr) {
        step([&] {
            if (!m_localFields.isEmpty()) {
                QString kind = QStringLiteral("削除");
                zSvr::instance().D_MsUdt(m_table, kind, m_number);
            }
        });
        step([&] {
            QString kind = QStringLiteral("削除");
            emit eAftUdt(kind, m_number);
        });
    }
    // The empty word makes sj消去 use "0", the plain clear. It also drops the number and, through
    // EdtMd, a lock still held.
    QString mode;
    sj消去(mode);
}

void uDnp::sj消去(QString &d)
{
    StepRunner step(m_reporter, QStringLiteral("sj消去"));
    // The default is written back to the caller's text. 新規 skips the clearing of cells and colours
    // but still drops the number and changes the mode.
    if (d.isEmpty())
        d = QStringLiteral("0");
    step([&] { m_grid->setProtectLevel(0); });
    if (d != u"新規") {
        if (m_errorColours) {
            step([&] { logic().NepClor(0); });
            m_errorColours = false;
        }
        step([&] { logic().ClearData(std::int16_t(core::Val(d))); });
    }
    // EdtMd would clear the number too, but it returns at once when 消去 follows 消去, so the number
    // is dropped here in any case.
    m_number.clear();
    step([&] { EdtMd(QStringLiteral("消去"), QString()); });
}

void uDnp::sj複写新規()
{
    StepRunner step(m_reporter, QStringLiteral("sj複写新規"));
    step([&] { m_grid->setProtectLevel(0); });
    // ClearData gets the key field as well, since the copy must not keep the old record's key.
    // With the number empty, EdtMd sets the next save to 追加.
    step([&] { logic().ClearData(2, m_keyField); });
    m_number.clear();
    step([&] { EdtMd(QStringLiteral("複追"), QString()); });
}

// Puts the stored values back into the cells without reading the database, so it returns to the
// last load or save. The active cell is set to the end cell during the work and put back
// afterwards.
void uDnp::sj取消()
{
    StepRunner step(m_reporter, QStringLiteral("sj取消"));
    zClt &clt = zClt::instance();
    QString active;
    step([&] {
        m_grid->setPickRow(0);
        active = m_grid->ActiveCell();
        m_grid->setActiveCell(kEndCell);
    });
    for (const QString &item : std::as_const(m_fields)) {
        const QString name = item.mid(1);
        if (logic().bMemCL(name))
            continue;
        step([&] {
            m_grid->setPickRow(0);
            m_grid->setPickCellName(name);
            const core::Variant stored = m_grid->PickStoredValue();
            if (!valuesDiffer(stored, m_grid->PickValue()))
                return;
            // An emptied date goes back as an Empty value, not as an empty text. A dy cell whose
            // stored value reads as "" gets core::Variant(); other cells get the stored value
            // itself.
            const bool emptyDate = clt.ksPfx(name) == u"dy" && core::CStr(stored).isEmpty();
            m_grid->setPickValue(emptyDate ? core::Variant() : stored);
        });
    }
    step([&] { m_grid->setActiveCell(active); });
    // 読込 passes EdtMd even when repeated. It releases the lock taken for the edit and keeps the
    // same number, so the next change counts as a first edit and locks again.
    step([&] { EdtMd(QStringLiteral("読込"), m_number); });
    Sys::syPanelTx(QStringLiteral("登録 ") + m_number + QStringLiteral(" 元に戻しました"), 0);
}

// The grid keeps its editor open under a value written into the cell, so the entry is settled by
// committing the editor, inside the busy state so that the handlers do not take it for an edit.
void uDnp::sj確定()
{
    StepRunner step(m_reporter, QStringLiteral("sj確定"));
    // Events already waiting are dealt with before the editor is looked at, with keyboard and
    // mouse input held back so that no new entry slips in between.
    step([&] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    step([&] {
        if (!m_grid->Editing())
            return;
        Sys::NestedBusyScope busy;
        m_grid->setEditing(false);
    });
}

void uDnp::sj必須追加(QString &l)
{
    StepRunner step(m_reporter, QStringLiteral("sj必須追加"));
    if (l.isEmpty())
        return;
    const platform::slipgrid::Color colour = logic().nBckClr(QStringLiteral("必須"));
    // The list is the caller's own text and is worked on in place. Blanks round a name and empty
    // entries between commas are dropped in the loop.
    zClt::instance().T_DelRwd(l);
    m_grid->setPickRow(0);
    for (QString name : l.split(u',', Qt::SkipEmptyParts)) {
        name = name.trimmed();
        if (logic().bMemCL(name))
            continue;
        step([&] {
            auto *cell = m_grid->Cells().Item(name);
            if (!cell)
                throw StepFailure(QStringLiteral("no cell ") + name);
            // The colour is set on the cell's definition and again on the picked cell of row 0,
            // which is also made enterable and unlocked so that the user can fill what is now
            // required.
            cell->BackColor = colour;
            m_grid->setPickRow(0);
            m_grid->setPickCellName(name);
            m_grid->setPickEnterable(true);
            m_grid->setPickLocked(false);
            m_grid->setPickBackColor(colour);
        });
    }
}

void uDnp::sj貼付()
{
    StepRunner step(m_reporter, QStringLiteral("sj貼付"));
    step([&] {
        Sys::syClpTx(exportText(QStringLiteral("\r"), QString()));
        Sys::syPanelTx(QStringLiteral("クリップボ－ドに貼り付けました"), 0);
    });
}

}  // namespace slip
