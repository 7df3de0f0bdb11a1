// The editable table's record locks. Typing into a stored row takes its record's lock as the
// ledger does when its typing begins, so that no other terminal stores the record while the edit
// waits for the update; a record another terminal holds takes no typing here. The lock is let go
// once the row no longer holds an edit: written, undone, read again or the table closed.
#include "grids/uKhE.h"
#include "grids/KeyText.h"

#include "core/Convert.h"
#include "core/Messages.h"

namespace grids {

namespace {

bool isEdited(const QString &state)
{
    return state == u"修正" || state == u"削除";
}

}  // namespace

data::RecordKey uKhE::recordOf(const QString &key) const
{
    data::RecordKey record{sTb, keyFieldsOf(sKyWhr), {}, std::nullopt};
    const QStringList values = keyValuesOf(key, record.fields.size());
    record.values.reserve(size_t(values.size()));
    for (const QString &value : values)
        record.values.emplace_back(value);
    return record;
}

bool uKhE::holdRow(int row)
{
    const QString key = cell(3, row);
    if (bLc || key.isEmpty())
        return true;
    if (!isEdited(cell(2, row))) {
        if (m_held.remove(key))
            data::StoredRecords::instance().unlock(recordOf(key), this);
        return true;
    }
    if (m_held.contains(key))
        return true;
    const data::RecordKey record = recordOf(key);
    if (record.values.size() != size_t(record.fields.size()))
        return true;
    QString holder;
    const data::LockOutcome outcome = data::StoredRecords::instance().lock(record, this, &holder);
    switch (outcome) {
    case data::LockOutcome::Done: m_held.insert(key, data::StoredRecords::lockKey(record)); return true;
    case data::LockOutcome::HeldElsewhere:
        Sys::syPanelTx(QStringLiteral("登録 ") + record.text() + QStringLiteral(" は他のＰＣ(") + holder +
                           QStringLiteral(")で編集中です "),
                       Sys::PanelKey);
        return false;
    case data::LockOutcome::Gone:
    case data::LockOutcome::Failed:
        Sys::syPanelTx(data::StoredRecords::lockRefusal(record.text(), outcome), Sys::PanelWarning);
        return true;
    }
    return true;
}

// Every held record whose row no longer carries an edit is let go.
void uKhE::letGoWrittenRows()
{
    if (m_held.isEmpty())
        return;
    QSet<QString> edited;
    for (int row = 1; row <= mKhE->maxRows(); ++row) {
        if (isEdited(cell(2, row)))
            edited.insert(cell(3, row));
    }
    data::StoredRecords &records = data::StoredRecords::instance();
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (edited.contains(held.key())) {
            ++held;
            continue;
        }
        records.unlock(recordOf(held.key()), this);
        held = m_held.erase(held);
    }
}

void uKhE::letGoAll()
{
    data::StoredRecords &records = data::StoredRecords::instance();
    for (auto held = m_held.cbegin(); held != m_held.cend(); ++held)
        records.unlock(recordOf(held.key()), this);
    m_held.clear();
}

}  // namespace grids
