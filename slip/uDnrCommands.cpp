// The detail-rows view's command words (all but the save), the row popup and the cell-entry step.
#include "slip/uDnr.h"

#include "services/OutputDialogs.h"
#include "slip/NoEvents.h"
#include "slip/StepRunner.h"
#include "slip/ValueCompare.h"

#include "data/AppHooks.h"
#include "data/FieldRowArray.h"
#include "data/tSQL.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/SqlText.h"
#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StrConv.h"
#include "core/Sys.h"

#include <QDate>

#include <cmath>

namespace slip {

// Moves the row bookkeeping first, then runs the entry check, then tells the host through
// eEntCell. An empty name does nothing. With m_maxRows at 5, entering row 4 calls MoveRw, while
// row 5 skips it but still goes on to the cell steps; m_maxRows at 0 means no limit.
void uDnr::CellCheck(const QString &sKy, std::int32_t nRw)
{
    StepRunner step(m_reporter, QStringLiteral("CellCheck"));
    if (sKy.isEmpty())
        return;
    if (m_currentRow != nRw && (m_maxRows == 0 || nRw < m_maxRows))
        step([&] { logic().MoveRw(m_currentRow, nRw); });
    // The end cell is a resting place and not an entry field, so it gets the row move above but
    // neither the check nor the signal.
    if (sKy == kEndCell)
        return;
    step([&] {
        QString cell = sKy;
        logic().CellCheck(cell);
    });
    // The name is copied again from sKy, so a change the entry check makes to its own copy does
    // not reach the signal's receivers.
    step([&] {
        QString cell = sKy;
        std::int32_t row = nRw;
        emit eEntCell(cell, row);
    });
}

void uDnr::cmd確定(QString &, bool &)
{
    if (!m_grid->Editing())
        return;
    // Cell, row and typed text must be read before the cursor goes to the end cell; afterwards
    // ActiveCell no longer names the cell that was being edited.
    const QString cell = m_grid->ActiveCell();
    const std::int32_t row = m_grid->ActiveRow();
    const QString edited = m_grid->EditText();
    m_grid->setActiveCell(kEndCell);
    const core::Variant current = m_grid->CellValue(cell, row);
    const core::Variant stored = m_grid->CellStoredValue(cell, row);
    // A row marked for deletion keeps that mark: going on would overwrite it with 修正 or 追加 below.
    if (rowState(row) == u"削除")
        return;
    // If the typed text was "007" and the cell now holds the number 7, the texts differ and the
    // held value is written back to the cell.
    if (core::CStr(current) != edited)
        m_grid->setCellValue(cell, row, current);
    if (valuesDiffer(current, stored)) {
        // A save leaves the entry row's key as its key cell holds it, "" or 0: still a new row.
        const bool known = !isNewRowKey(rowKey(row));
        m_grid->setCellValue(kKeyCell, row, known ? QStringLiteral("修正") : QStringLiteral("追加"));
    }
}

// sDt names the cell that decides: a row counts when its state is 追加 and that cell's numeric value
// is 0. With 追加/3, 追加/0 and 修正/0, just the second row is marked 除外; no row is removed from the
// grid here.
void uDnr::cmd行除外(QString &sDt, bool &bEr)
{
    StepRunner step(m_reporter, QStringLiteral("sj行除外"));
    const auto excluded = [&](std::int32_t row) {
        return rowState(row) == u"追加" && core::Val(core::CStr(m_grid->CellValue(sDt, row))) == 0;
    };
    // A first pass looks for one matching row, so that the user is not asked when there is nothing
    // to exclude.
    bool any = false;
    for (std::int32_t row = 0; row < m_grid->RowCount() && !any; ++row)
        any = excluded(row);
    if (!any)
        return;
    QString name = sDt, caption;
    zClt::instance().K_FdLFI(name, caption);
    bool refused = false;
    Sys::syMsgBox(QStringLiteral("警告:") + caption + QStringLiteral("が無い行を除外して良いですか"), &refused);
    // A refusal is handed back in bEr and leaves the rows as they were, so a caller that chains
    // commands can stop.
    bEr = refused;
    if (refused)
        return;
    for (std::int32_t row = 0; row < m_grid->RowCount(); ++row) {
        if (excluded(row))
            m_grid->setCellValue(kKeyCell, row, QStringLiteral("除外"));
    }
}

void uDnr::cmd表頭(QString &, bool &)
{
    StepRunner step(m_reporter, QStringLiteral("sj表頭"));
    if (!m_headCell.isEmpty()) {
        step([&] { logic().ActCell(m_headCell); });
        return;
    }
    step([&] { logic().ActCell(m_firstCell); });
    CellCheck(m_firstCell, 0);
}

// The row is made active before the cell, and CellCheck then runs the entry step for that same
// position. A protected sheet keeps its cursor where it is.
void uDnr::cmd行末(QString &, bool &)
{
    if (m_protected)
        return;
    const std::int32_t row = m_grid->RowCount() - 1;
    StepRunner step(m_reporter, QStringLiteral("sj行末"));
    step([&] {
        m_grid->setActiveRow(row);
        m_grid->setActiveCell(m_firstCell);
    });
    CellCheck(m_firstCell, row);
}

void uDnr::cmd次行(QString &, bool &)
{
    StepRunner step(m_reporter, QStringLiteral("sj次行"));
    step([&] {
        const std::int32_t row = m_grid->ActiveRow() + 1;
        m_grid->setActiveRow(row);
        // Compared after the row is set, because the RowChanged handler in connectGrid may already
        // have brought m_currentRow to this row; then MoveRw is not needed again.
        if (m_currentRow != row)
            logic().MoveRw(m_currentRow, row);
    });
}

// Shared by the clear command, the extractions that find nothing and the delete command.
// Protection is lifted as well, since cmd行末 and cmd行編集 refuse to work while m_protected is set.
// With the loaded number gone, cmd再発番 refuses until a new number is loaded.
void uDnr::sj消去()
{
    StepRunner step(m_reporter, QStringLiteral("sj消去"));
    m_protected = false;
    m_grid->setProtectLevel(0);
    step([&] { logic().ClearData(-1); });
    m_loadedNumber.clear();
    m_headCell.clear();
}

void uDnr::cmd消去(QString &, bool &)
{
    sj消去();
}

void uDnr::cmd貼付(QString &, bool &)
{
    StepRunner step(m_reporter, QStringLiteral("sj貼付"));
    step([&] {
        Sys::syClpTx(exportText(QStringLiteral("\r")));
        Sys::syPanelTx(QStringLiteral("クリップボ－ドに貼り付けました"));
    });
}

void uDnr::cmd保護(QString &sDt, bool &)
{
    // Two words switch protection on; any other word, the empty one included, switches it off. The
    // flag and the grid's protect level must change together, as the commands test the flag and
    // not the grid.
    m_protected = sDt == u"保護" || sDt == u"排他";
    m_grid->setProtectLevel(m_protected ? 1 : 0);
}

// True means go on. A count equal to nKmx passes unasked: with a limit of 500, 500 rows load at
// once and 501 bring up the question.
bool uDnr::confirmCount(std::int32_t count)
{
    if (count <= zClt::instance().nKmx)
        return true;
    bool refused = false;
    Sys::syMsgBox(QStringLiteral("抽出件数が、") + core::fullWidthNumber(count) + QStringLiteral("件あります　継続しますか"),
                  &refused);
    return !refused;
}

// Counts first, then asks, then loads. Input stays off in the meantime, so each way out has to
// switch it on again.
void uDnr::sj抽出(const QString &query, bool reportRows)
{
    StepRunner step(m_reporter, QStringLiteral("sj抽出"));
    m_grid->setAllowInput(false);
    if (!m_protected)
        m_grid->setActiveCell(kEndCell);
    // Stays without a value if the user declines the count, which keeps "declined" apart from
    // "found 0 rows".
    m_rowsExtracted.reset();
    std::int32_t count = 0;
    step([&] { count = zSvr::instance().RnSqlRc(query); });
    if (count == 0) {
        sj消去();
    } else {
        if (!confirmCount(count)) {
            m_grid->setAllowInput(true);
            return;
        }
        // Left empty when reportRows is false, so eAftSAry is raised for the extraction by
        // condition but not for the one by number.
        std::function<void(data::FieldRowArray &)> fetched;
        if (reportRows)
            fetched = [this](data::FieldRowArray &rows) { emit eAftSAry(rows); };
        step([&] { logic().StDnSqlR(query, m_keyField, count, m_maxRows, fetched); });
    }
    m_rowsExtracted = count;
    // No row is current after a load, so the next CellCheck, even for row 0, sees a different row
    // and calls MoveRw.
    m_currentRow = -1;
    m_grid->setAllowInput(true);
    m_headCell.clear();
}

void uDnr::cmd条件抽出(QString &sDt, bool &)
{
    // Rows found by a condition do not belong to one header number, so the old number must not
    // stay behind for cmd再発番 or a repeated cmd抽出.
    m_loadedNumber.clear();
    QString query = m_stampedQuery.isEmpty() ? m_query : m_stampedQuery;
    zClt::instance().Q_WhrOrd(query, sDt, m_extractOrder);
    sj抽出(query, true);
}

void uDnr::cmd抽出(QString &sDt, bool &)
{
    // An empty argument repeats the extraction with the number loaded last.
    if (!sDt.isEmpty())
        m_loadedNumber = sDt;
    // The number is data: every placeholder takes it in the safe form.
    QString query = m_stampedQuery.isEmpty() ? m_query : m_stampedQuery;
    // One copy of the number for each question mark: a query with two placeholders gets a list of
    // two equal values.
    const std::vector<platform::db::SqlArgument> values(std::size_t(query.count(u'?')),
                                                        core::Variant(m_loadedNumber));
    platform::db::fillPlaceholders(query, values);
    sj抽出(query, false);
}

// Fills the grid cell by cell from an array instead of going through StDnSqlR, and uses m_query
// even where a stamped query exists.
void uDnr::cmd参照抽出(QString &sDt, bool &)
{
    StepRunner step(m_reporter, QStringLiteral("sj参照抽出"));
    m_loadedNumber.clear();
    m_rowsExtracted.reset();
    QString query = m_query;
    zClt::instance().Q_WhrOrd(query, sDt, m_extractOrder);
    std::int32_t count = 0;
    step([&] { count = zSvr::instance().RnSqlRc(query); });
    if (count == 0) {
        sj消去();
        // Set after the clearing so that an empty result reads as 0 and not as "no value", which
        // is what a declined count leaves.
        m_rowsExtracted = 0;
        return;
    }
    if (!confirmCount(count))
        return;
    data::FieldRowArray rows;
    QString names;
    step([&] { zSvr::instance().R_Ary(query, rows, count, false, false, &names); });
    m_rowsExtracted = count;
    // Raised before the grid is touched; the cells are then written from this same array.
    emit eAftSAry(rows);
    m_grid->ClearRows();
    // The first row is added here and the loop adds one after each row but the last: for a count
    // of 3 the calls are AddRow(-1), AddRow(0) and AddRow(1), with no spare row at the end.
    m_grid->AddRow(-1, true);
    // The position of a name in this list is also the first index into rows, so the list must keep
    // its order.
    const QStringList fields = names.split(u',', Qt::SkipEmptyParts);
    for (std::int32_t i = 0; i < count; ++i) {
        for (int f = 0; f < fields.size(); ++f) {
            const core::Variant value = rows(f, i);
            if (!value.isNull())
                step([&] { m_grid->setCellValue(fields[f].trimmed(), i, value); });
        }
        if (i < count - 1)
            m_grid->AddRow(i, true);
    }
    m_currentRow = -1;
}

void uDnr::cmd全削除(QString &, bool &)
{
    StepRunner step(m_reporter, QStringLiteral("sj全削除"));
    for (std::int32_t row = 0; row < m_grid->RowCount(); ++row) {
        QString done;
        // The word is given outright, so a row already marked is not switched back, as the toggle
        // in cmd行編集 would do.
        step([&] { logic().DelRow(done, QStringLiteral("削除"), row); });
    }
}

void uDnr::cmd全復活(QString &, bool &)
{
    StepRunner step(m_reporter, QStringLiteral("sj全削除"));
    for (std::int32_t row = 0; row < m_grid->RowCount(); ++row) {
        QString done;
        step([&] { logic().DelRow(done, QStringLiteral("復活"), row); });
    }
}

void uDnr::cmd追加不可(QString &, bool &)
{
    m_grid->setBlankRowAtEnd(false);
    m_grid->ClearRows();
    // cmd必須 relies on this flag: without the blank entry row, the last grid row is a real row and
    // has to be checked too.
    m_addSwitch = false;
}

void uDnr::printSlip(std::int16_t mode)
{
    services::OutputDialogs *dialogs = services::outputDialogs();
    if (!dialogs) {
        Sys::syMsgBox(QStringLiteral("情報:伝票印刷の画面はまだ用意されていません"));
        return;
    }
    dialogs->printSlip(*m_grid, true, mode, mode);
}

void uDnr::cmd印刷(QString &, bool &)
{
    printSlip(0);
}

void uDnr::cmd伝票印刷(QString &, bool &)
{
    // The print date is set before printing starts; a layout without this cell prints without it.
    if (auto *cell = m_grid->PrintCells().Item(QStringLiteral("d発行")))
        cell->Value = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    printSlip(2);
}

void uDnr::cmd修正(QString &sDt, bool &)
{
    StepRunner step(m_reporter, QStringLiteral("spAct"));
    step([&] {
        if (sDt.isEmpty()) {
            logic().ChkEdtRw();
            return;
        }
        bool ok = false;
        const int row = sDt.toInt(&ok);
        // Text that is no number must not fall through as row 0, which is what toInt returns on
        // failure.
        if (!ok)
            throw StepFailure(QStringLiteral("no row number: ") + sDt);
        logic().ChkEdtRw(row);
    });
    core::Variant value = QString();
    QString cell, next;
    std::int32_t row = 0;
    bool back = false;
    // Announces a change that belongs to no single cell: the name is empty and the row 0. Unlike
    // in onChange, next and back are not acted on.
    emit eChng(value, cell, row, next, back);
}

void uDnr::cmd削除(QString &, bool &bEr)
{
    StepRunner step(m_reporter, QStringLiteral("sj削除"));
    // The deletes run row by row: only the host's transaction can take back the rows deleted
    // before one that fails, so without one nothing is deleted and the rows stay.
    if (!zSvr::instance().inTransaction()) {
        m_reporter.report(QStringLiteral("sj削除"), QStringLiteral("the rows are deleted only inside a transaction"));
        bEr = true;
        return;
    }
    tSQL &statement = tSQL::instance();
    for (std::int32_t row = 0; row < m_grid->RowCount() && !bEr; ++row) {
        core::Variant key = rowKey(row);
        // A row without a key has nothing stored to delete, so neither signal is raised for it.
        if (key.isEmpty())
            continue;
        QString state = QStringLiteral("削除");
        std::int32_t index = row;
        statement.DEL(m_table);
        // Goes out after the statement is begun but before its key condition is set and the delete
        // runs. eAftUdt below follows only a delete that succeeded.
        emit ePrUdt(state, key, index);
        statement.WHR(m_keyField, key);
        bool failed = false;
        statement.Execute(failed);
        if (failed) {
            bEr = true;
            break;
        }
        state = QStringLiteral("削除");
        emit eAftUdt(state, key, index);
    }
    sj消去();
}

void uDnr::cmd必須(QString &sDt, bool &bEr)
{
    StepRunner step(m_reporter, QStringLiteral("sj必須"));
    // Leaves out the blank entry row while adding is allowed: with 4 grid rows, rows 0 to 2 are
    // checked, and rows 0 to 3 once m_addSwitch is off. The loop ends at the first row that sets
    // bEr.
    const std::int32_t last = m_grid->RowCount() - (m_addSwitch ? 2 : 1);
    for (std::int32_t row = 0; row <= last && !bEr; ++row)
        step([&] { logic().NllChk(row, sDt, bEr); });
}

void uDnr::cmd複写新規(QString &sDt, bool &)
{
    StepRunner step(m_reporter, QStringLiteral("sj複写新規"));
    // The hook answers through its argument: the name of the quantity field is read back from the
    // same slot that goes in empty. If it stays empty, the rows are cleared instead of copied.
    Usr::HookArguments arguments{core::Variant(QString())};
    step([&] { Usr::usHook(QStringLiteral("GtSryFd"), arguments); });
    const QString quantity = core::CStr(arguments.front());
    if (quantity.isEmpty()) {
        step([&] { logic().ClearData(-1); });
        return;
    }
    m_protected = false;
    m_grid->setProtectLevel(0);
    for (std::int32_t row = 0; row < m_grid->RowCount(); ++row) {
        step([&] {
            const double amount = core::Val(core::CStr(m_grid->CellValue(quantity, row)));
            // Leaves this step only; the loop goes on and the row keeps its state and key.
            if (amount == 0)
                return;
            // Three writes turn a loaded row into a new one: the state word, the emptied stored
            // state and the emptied key. A key left in place would still point to the original
            // record.
            m_grid->setCellValue(kKeyCell, row, QStringLiteral("追加"));
            m_grid->setCellStoredValue(kKeyCell, row, core::Variant());
            m_grid->setCellValue(m_keyField, row, core::Variant());
            // A return copies the quantity with its sign turned: 5 becomes -5.
            if (sDt == u"返品")
                m_grid->setCellValue(quantity, row, -amount);
        });
    }
    m_loadedNumber.clear();
}

void uDnr::cmd最大行(QString &sDt, bool &)
{
    // Rounds to the nearest whole number, halves away from zero: "2.5" gives 3. A result of 0
    // lifts the limit in CellCheck and in the grid's RowInserting handler.
    m_maxRows = std::int32_t(std::lround(core::Val(sDt)));
}

void uDnr::cmd移動(QString &sDt, bool &)
{
    m_grid->setActiveCell(sDt);
}

void uDnr::cmd退避(QString &, bool &)
{
    m_grid->setActiveCell(kEndCell);
}

// The stored rows move to a new header number. Both numbers must be whole numbers: they go into
// the statement without quotes.
void uDnr::cmd再発番(QString &sDt, bool &bEr)
{
    bool newOk = false, oldOk = false;
    // Surrounding blanks are accepted, so " 15 " is 15, but "15a" or an empty text is refused.
    const std::int32_t newNumber = sDt.trimmed().toInt(&newOk);
    const std::int32_t oldNumber = m_loadedNumber.trimmed().toInt(&oldOk);
    if (!newOk || !oldOk || m_relationField.isEmpty()) {
        // Refused, as the header's renumbering is: the window must not believe the rows moved.
        bEr = true;
        m_reporter.report(QStringLiteral("spAct"),
                          QStringLiteral("no whole header numbers to renumber: ") + sDt + u'/' + m_loadedNumber);
        return;
    }
    zSvr &server = zSvr::instance();
    bool failed = false;
    tSQL &statement = tSQL::instance();
    statement.UDT(m_table);
    statement.VLU(m_relationField, core::Variant(newNumber));
    // The old header number is the condition, so one statement moves the rows of that header
    // together, whatever the grid shows.
    statement.WHR(m_relationField, core::Variant(oldNumber));
    statement.setBased();
    statement.Execute(failed);
    if (failed) {
        bEr = true;
        return;
    }
    // Reached only when the update worked. Each grid row with a real key is then passed on as 修正;
    // an empty or 0 key belongs to an entry row and is skipped.
    for (std::int32_t row = 0; row < m_grid->RowCount(); ++row) {
        const core::Variant key = rowKey(row);
        if (key.isEmpty() || core::Val(core::CStr(key)) == 0)
            continue;
        QString state = QStringLiteral("修正");
        server.D_MsUdt(m_table, state, core::CStr(key));
    }
}

void uDnr::cmd通過(QString &sDt, bool &)
{
    logic().StSkp(sDt);
}

void uDnr::GtRwPop(std::int32_t &nRw, QString &sDel, bool &bCpy, bool &bDel, bool &bUnd)
{
    StepRunner step(m_reporter, QStringLiteral("GtRwPop"));
    // Row 0 is taken as "the current row". If no row is current, m_currentRow is -1 and the clamp
    // below brings it back to 0.
    if (nRw == 0)
        nRw = m_currentRow;
    else if (nRw != m_currentRow)
        step([&] { logic().MoveRw(m_currentRow, nRw, true); });
    if (nRw < 0)
        nRw = 0;
    // Remembered for cmd行編集, which works on this row when the user picks an entry.
    m_popupRow = nRw;
    const std::int32_t last = m_grid->RowCount() - 1;
    const QString state = rowState(nRw);
    sDel = QStringLiteral("行") + (state == u"削除" ? QStringLiteral("復活") : QStringLiteral("削除")) +
           QStringLiteral("(&D)");
    // In a grid of 4 rows, row 3 can't be copied, and can be deleted only if m_maxRows sets a
    // fixed limit. A row already marked 削除 can't be copied either, and its caption offers 復活
    // instead.
    bCpy = nRw < last && state != u"削除";
    bDel = m_maxRows > 0 || nRw < last;
    bUnd = state == u"修正" || state == u"追加";
}

// A protected sheet's rows are not changed by any command.
void uDnr::cmd行編集(QString &sDt, bool &)
{
    if (m_protected)
        return;
    StepRunner step(m_reporter, QStringLiteral("sj行編集"));
    // The row calls below are given no row number, so the popup's row has to be the active one
    // first.
    m_grid->setActiveRow(m_popupRow);
    m_grid->setActiveCell(kEndCell);
    QString status;
    step([&] {
        if (sDt == u"戻す") {
            logic().EdtUndo();
            status = QStringLiteral("指定行の表示を元に戻しました");
        } else if (sDt == u"挿入") {
            logic().InsRow();
            status = QStringLiteral("指定行の後に行を追加しました");
        } else if (sDt == u"削除") {
            QString done;
            logic().DelRow(done);
            // DelRow toggles between deleting and restoring, and hands back in done the word for
            // what it did.
            status = QStringLiteral("指定行を") + done + QStringLiteral("しました");
        } else if (sDt == u"複写") {
            logic().CpyRow();
            status = QStringLiteral("指定行の次の行に複写しました");
        }
    });
    if (!status.isEmpty())
        Sys::syPanelTx(status);
    // Read again from the grid, since inserting or copying may have moved the active row; eEdtRw
    // still reports the row the popup was opened on.
    m_currentRow = m_grid->ActiveRow();
    std::int32_t row = m_popupRow;
    emit eEdtRw(row);
}

}  // namespace slip
