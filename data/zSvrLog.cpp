// zSvr: the change log of the reference tables, number counters, copies of main-database results
// into local tables, and compaction of the main database file.
#include "data/zSvr.h"

#include "data/AppHooks.h"
#include "data/ColumnValues.h"
#include "data/CommonServices.h"
#include "data/SysData.h"
#include "data/zClt.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "core/Sys.h"

namespace {

// The five placeholders are filled by position: D_MsUdt sets values[0] to values[4] in this column
// order, so a change here needs the same change there.
const QString kLogInsert = QStringLiteral(" Insert Into km更新 (no更新,sb更新,sa表名,sk登録,sa条件) Values (?,?,?,?,?)");

// A statement and its values, as the diagnostic log shows a failure.
QString withValues(const QString &sql, const std::vector<core::Variant> &values)
{
    QStringList texts;
    for (const core::Variant &value : values)
        texts << core::CStr(value);
    return sql + QStringLiteral(" [") + texts.join(u'|') + u']';
}

// The condition the application asks for on a change-log row; the roster leaves it empty.
QString logCondition(const QString &table)
{
    // With no handler listening the condition is empty. Otherwise the handler gets the table in
    // the first slot and leaves its answer in the second.
    if (!Usr::hookHeard())
        return QString();
    Usr::HookArguments arguments{table, QString()};
    Usr::usHook(QStringLiteral("D_MsUdt"), arguments);
    return core::CStr(arguments[1]);
}

// The result columns a select list names one by one: the alias after " As ", else the column
// after its qualifier, else the item itself.
QStringList resultColumnsOf(const QString &sql)
{
    const qsizetype select = sql.indexOf(QStringLiteral("Select"), 0, Qt::CaseInsensitive);
    const qsizetype from = sql.indexOf(QStringLiteral("From"), 0, Qt::CaseInsensitive);
    // A missing From gives -1, which is below select as well, so either gap ends in an empty list.
    if (select < 0 || from < select)
        return {};
    const QString list = sql.mid(select + 6, from - select - 6);
    QStringList columns;
    int depth = 0;
    qsizetype start = 0;
    // The loop runs one step past the end and takes a comma there, which closes the last item.
    // Commas inside parentheses do not split. From "Select a.noX, Max(b.dyY) As dyZ From t" come
    // noX and dyZ.
    for (qsizetype i = 0; i <= list.size(); ++i) {
        const QChar c = i < list.size() ? list[i] : QChar(u',');
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c != u',' || depth > 0)
            continue;
        QString item = list.mid(start, i - start).trimmed();
        start = i + 1;
        const qsizetype as = item.indexOf(QStringLiteral(" As "), 0, Qt::CaseInsensitive);
        if (as >= 0)
            item = item.mid(as + 4);
        else if (item.contains(u'.'))
            item = item.mid(item.indexOf(u'.') + 1);
        columns << item.trimmed();
    }
    return columns;
}

}  // namespace

// Draws one number from the km更新 counter and leaves the row to the overload that takes a number.
// With iDbKnd 0 nothing is logged and the call counts as a success, before any number is used up.
bool zSvr::D_MsUdt(const QString &sTb, QString &sEd, const QString &sKy)
{
    if (Sys::iDbKnd == 0)
        return true;
    std::int32_t number = 0;
    if (!Sys::syDnNo(QStringLiteral("km更新"), 1, number)) {
        report(QStringLiteral("D_MsUdt"), QStringLiteral("no number for the change log"));
        return false;
    }
    return D_MsUdt(sTb, sEd, sKy, number);
}

bool zSvr::D_MsUdt(const QString &sTb, QString &sEd, const QString &sKy, std::int32_t nNo)
{
    if (Sys::iDbKnd == 0)
        return true;
    // The caller's sEd is changed too, so it reads 追加 after the call.
    if (sEd == QStringLiteral("新規"))
        sEd = QStringLiteral("追加");
    // Asked first: the application's handler may log a row of its own meanwhile.
    QString condition = logCondition(sTb);
    std::vector<core::Variant> own;
    // Inside a LogBatch the batch's own vector is filled again for each row instead of building a
    // new one. All five places are overwritten, so nothing of the row before remains.
    std::vector<core::Variant> &values = m_logBatch ? m_logBatch->m_values : own;
    values.resize(5);
    values[0] = core::Variant(nNo);
    values[1] = sEd;
    values[2] = sTb;
    values[3] = sKy;
    values[4] = std::move(condition);
    QString error;
    if (writeLogRow(values, error))
        return true;
    report(QStringLiteral("D_MsUdt"), error, withValues(kLogInsert, values));
    return false;
}

bool zSvr::D_MsUdtUndo(std::int32_t nNo)
{
    if (Sys::iDbKnd == 0)
        return true;
    const QString remove = QStringLiteral("Delete From km更新 Where no更新=?");
    qint64 changed = 0;
    // Exactly one row has to go: a number that is not in the log is reported as a failure, just
    // like a statement that failed.
    if (m_connection && m_connection->execute(remove, {core::Variant(nNo)}, &changed) && changed == 1)
        return true;
    report(QStringLiteral("D_MsUdtUndo"), m_connection ? m_connection->lastError() : QString(),
           withValues(remove, {core::Variant(nNo)}));
    return false;
}

bool zSvr::writeLogRow(const std::vector<core::Variant> &values, QString &error)
{
    if (!m_connection)
        return false;
    platform::db::Database *file = m_connection->file();
    LogBatch *batch = m_logBatch;
    if (batch && file) {
        // The insert is compiled once and kept while the connection stays the same. After a reopen
        // the comparison fails and the statement is prepared anew for the present connection. If
        // preparing fails, m_compiledOn stays empty and the next row tries again.
        if (batch->m_compiledOn.lock() != m_connection) {
            batch->m_insert = file->prepare(kLogInsert);
            batch->m_compiledOn.reset();
            if (batch->m_insert.isValid())
                batch->m_compiledOn = m_connection;
        }
        // Once the compiled insert has run, its result is final. Only when it could not be
        // compiled does the row go through the connection's own execute below, so no row is tried
        // twice.
        if (batch->m_insert.isValid()) {
            qint64 changed = 0;
            if (file->execute(batch->m_insert, values, &changed) && changed > 0)
                return true;
            error = file->lastError().message;
            return false;
        }
    }
    qint64 changed = 0;
    // An insert that changes no row counts as failed, even if the statement itself ran.
    if (m_connection->execute(kLogInsert, values, &changed) && changed > 0)
        return true;
    error = m_connection->lastError();
    return false;
}

// Only the outermost batch registers itself with the server. One opened while another is active
// leaves m_logBatch alone, so rows logged within it still use the outer batch's statement and
// vector.
zSvr::LogBatch::LogBatch(zSvr &server) : m_server(server), m_outermost(!server.m_logBatch)
{
    if (m_outermost)
        m_server.m_logBatch = this;
}

zSvr::LogBatch::~LogBatch()
{
    // An inner batch must not clear the pointer, or the outer one would lose its compiled
    // statement for the rows that follow.
    if (m_outermost)
        m_server.m_logBatch = nullptr;
}

// Logs a DELETE row by row, by running its condition as a SELECT of the key column. It has to be
// called while the rows still exist, since their keys are read from the table itself. Other
// statements are ignored.
void zSvr::D_MsUdtDel(const QString &sSQ)
{
    const QString sql = data::trimBlanks(sSQ);
    if (Sys::iDbKnd == 0 || sql.left(6).toUpper() != QStringLiteral("DELETE"))
        return;
    const qsizetype from = sql.indexOf(QStringLiteral("From"), 0, Qt::CaseInsensitive);
    const qsizetype where = sql.indexOf(QStringLiteral("Where"), 0, Qt::CaseInsensitive);
    // "Delete From kaX Where noX=5" gives the table kaX, the first word after From, and the
    // condition noX=5.
    const QString table = from < 0 ? QString() : sql.mid(from + 4).trimmed().section(u' ', 0, 0);
    const QString condition = where < 0 ? QString() : sql.mid(where + 5).trimmed();

    QString keyQuery = QStringLiteral("Select sKey From dbTable Where sTbl='?'");
    platform::db::fillPlaceholders(keyQuery, {core::Variant(table)});
    core::Variant key;
    zClt::instance().R_PAry(keyQuery, key);
    if (core::CStr(key).isEmpty()) {
        report(QStringLiteral("D_MsUdtDel"), QStringLiteral("dbTable names no key column for ") + table, sSQ);
        return;
    }
    // Without a condition the DELETE takes every row, and every row is logged.
    QString keysQuery = QStringLiteral(" Select ? From ? ");
    platform::db::fillPlaceholders(keysQuery,
                                   {platform::db::SqlFragment{core::CStr(key)}, platform::db::SqlFragment{table}});
    // The condition is added after the placeholders are filled, so a question mark inside it is
    // not taken for one.
    if (!condition.isEmpty())
        keysQuery += QStringLiteral("Where ") + condition;
    data::FieldRowArray keys;
    std::int32_t count = 0;
    R_Ary(keysQuery, keys, count);
    std::int32_t first = 0;
    if (count == 0)
        return;
    // The numbers are drawn in one call and handed out in sequence: 3 rows with first = 41 get 41,
    // 42 and 43.
    if (!Sys::syDnNo(QStringLiteral("km更新"), count, first)) {
        report(QStringLiteral("D_MsUdtDel"), QStringLiteral("no numbers for the change log"));
        return;
    }
    // The application is asked once, before the transaction starts, and its answer goes into each
    // row.
    const QString sent = logCondition(table);
    const QString insert = QStringLiteral(" Insert Into km更新 (no更新,sb更新,sa表名,sk登録,sa条件) Values (?,'削除',?,?,?)");
    // One transaction spans the rows of the whole DELETE; a failed insert returns before the
    // commit is reached.
    data::ConnectionTransaction transaction(*m_connection);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::vector<core::Variant> values{first + i, table, core::CStr(keys(0, i)), sent};
        if (!m_connection->execute(insert, values)) {
            report(QStringLiteral("D_MsUdtDel"), m_connection->lastError(), withValues(insert, values));
            return;
        }
    }
    if (!transaction.commit())
        report(QStringLiteral("D_MsUdtDel"), m_connection->lastError());
}

void zSvr::D_Douki(const QString &sEdt, const QString &sTbl, const core::Variant &vVL, bool &bEr, core::Variant *vKs)
{
    QString day;
    // A given vKs is turned into an SQL text literal, O'B into 'O''B', and the caller's variable
    // keeps the quoted form.
    if (vKs) {
        *vKs = u'\'' + core::CStr(*vKs).replace(u'\'', QStringLiteral("''")) + u'\'';
        day = core::CStr(*vKs);
    } else if (Sys::iDbKnd == 3) {
        // For kind 3 the database works out the day from its own clock, otherwise this terminal's
        // clock supplies it. Both have the form yymmdd: 5 March 2024 gives 240305.
        day = QStringLiteral("convert(char(6),Getdate(),12)");
    } else {
        day = u'\'' + core::Format(core::Variant::date(core::Now()), QStringLiteral("yymmdd")) + u'\'';
    }
    const QString time = Sys::iDbKnd == 3 ? QStringLiteral("Getdate()") : QStringLiteral(" Now ");
    std::int32_t number = 0;
    if (!Sys::syDnNo(QStringLiteral("km同期"), 1, number)) {
        bEr = true;
        return;
    }
    // The quoted placeholders take plain values. Day and time go in as SQL fragments, because they
    // are already a finished literal or an expression for the database to evaluate.
    D_ExeSqFilled(QStringLiteral(" Insert Into km同期 (no同期, sb更新, sa表名, sk登録, sa更新, dy登録) "
                                 " Values (?, '?', '?', '?', ?, ?)"),
                  {core::Variant(number), core::Variant(sEdt), core::Variant(sTbl), vVL, platform::db::SqlFragment{day},
                   platform::db::SqlFragment{time}},
                  &bEr);
}

void zSvr::D_ReDenNo(const QString &sTb, const QString &sFd, std::int16_t &iRet)
{
    // For a field without the prefix "no" the call does nothing and iRet stays as the caller set
    // it. Otherwise iRet ends as 0 for a counter that already matches, 1 for one that was stored
    // and -1 for a failure.
    if (data::commonServices().ksPfx(sFd) != QStringLiteral("no"))
        return;
    QString counterQuery = QStringLiteral("Select no伝票 From ka伝票 Where sk伝票='?'");
    T_CnvSq(counterQuery, {core::Variant(sTb)});
    core::Variant counter, highest;
    R_PAry(counterQuery, counter);
    R_PAry(QStringLiteral("Select Max(") + sFd + QStringLiteral(") As nMax From ") + sTb, highest);
    std::int32_t number = core::CLng(highest);
    // A highest number of 0 is replaced by 1000, so the counter of such a table is set to 1000; if
    // it holds 1000 already, nothing is written.
    if (number == 0)
        number = 1000;
    if (number == core::CLng(counter)) {
        iRet = 0;
        return;
    }
    bool failed = true;
    std::int32_t changed = 0;
    D_ExeSqFilled(QStringLiteral("UpDate ka伝票 Set no伝票=? Where sk伝票='?'"), {core::Variant(number), core::Variant(sTb)},
                  &failed, &changed);
    // The counter row is added only when the update ran but met no row, that is, when the table
    // has no counter yet.
    if (!failed && changed == 0)
        D_ExeSqFilled(QStringLiteral(" Insert Into ka伝票 (sk伝票,no伝票) Values ('?', ?)"),
                      {core::Variant(sTb), core::Variant(number)}, &failed);
    iRet = failed ? -1 : 1;
}

// The file is compacted in place, so other terminals keep their connections to it; while one of
// them reads or writes, the compaction fails and changes nothing. The local database is closed
// meanwhile: in lesson mode it has the same file open as the practice database.
void zSvr::D_Cmpct(bool &bEr)
{
    // The flag starts raised for the early return; after that the last line alone decides it, from
    // the compaction and both reopenings.
    bEr = true;
    platform::db::Database *file = m_connection ? m_connection->file() : nullptr;
    if (!file) {
        report(QStringLiteral("D_Cmpct"), QStringLiteral("only a database file can be compacted"));
        return;
    }
    m_browse.close();
    zClt::instance().D_Close();
    const bool compacted = file->compact();
    if (!compacted)
        report(QStringLiteral("D_Cmpct"), file->lastError().message);
    bool localFailed = false;
    // Both databases are opened again even when the compaction failed, as both are needed
    // afterwards. The error text is fetched from the file before this, while the connection it
    // belongs to is still the current one.
    zClt::instance().D_Open(localFailed);
    bool mainFailed = false;
    D_Open(mainFailed);
    bEr = !compacted || localFailed || mainFailed;
}

bool zSvr::D_CpyLC(const QString &sQ, const QString &sTb, std::int32_t &nCn, bool bApn)
{
    nCn = 0;
    platform::db::Database *local = zClt::instance().oLcDb();
    const auto fail = [&](const QString &description, const QString &statement) {
        report(QStringLiteral("D_CpyLC"), description, statement);
        nCn = 0;
        return false;
    };
    if (!local)
        return fail(QStringLiteral("the local database is closed"), sQ);
    const QStringList columns = resultColumnsOf(sQ);
    QStringList names, placeholders;
    std::vector<core::Variant> nullValues;
    for (const QString &column : columns) {
        names << u'[' + column + u']';
        placeholders << QStringLiteral("?");
        // A Null from the main database is stored according to the column's prefix: 0 for a
        // numeric one, Null for one that starts with d, empty text for the rest. nullValues has
        // the same order as columns.
        const QString prefix = data::commonServices().ksPfx(column);
        nullValues.push_back(data::isNumericPrefix(prefix) ? core::Variant(0)
                             : prefix.startsWith(u'd')     ? core::Variant::null()
                                                           : core::Variant(QString()));
    }
    const QString insertText = QStringLiteral("Insert Into [%1] (%2) Values (%3)")
                                   .arg(sTb, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    // Clearing the table and filling it belong to one transaction, and each failure returns before
    // the commit.
    platform::db::Transaction transaction(*local);
    if (!transaction.isActive())
        return fail(local->lastError().message, sQ);
    if (!bApn && !local->execute(QStringLiteral("Delete From [") + sTb + u']'))
        return fail(local->lastError().message, QStringLiteral("Delete From ") + sTb);
    QString error;
    std::unique_ptr<data::Cursor> source = openCursor(sQ, error);
    if (!source)
        return fail(error, sQ);
    platform::db::Statement insert = local->prepare(insertText);
    if (!insert.isValid())
        return fail(local->lastError().message, insertText);
    const std::int32_t batchSize = zClt::instance().nKmx;
    std::vector<core::Variant> values(size_t(columns.size()));
    while (true) {
        platform::db::ResultSet batch(source->columns());
        if (!source->fetch(batch, batchSize))
            return fail(source->error(), sQ);
        nCn += std::int32_t(batch.rowCount());
        // Values are matched by position, not by name, so the select list must name its columns in
        // the order in which the result returns them. Columns beyond the shorter of the two are
        // left out.
        const int fields = qMin(batch.columnCount(), int(values.size()));
        for (qsizetype r = 0; r < batch.rowCount(); ++r) {
            for (int c = 0; c < fields; ++c) {
                const core::Variant &value = batch.value(r, c);
                values[size_t(c)] = value.isNull() ? nullValues[size_t(c)] : value;
            }
            if (!insert.execute(values))
                return fail(insert.error().message, insertText);
        }
        // A short batch marks the end: with nKmx at 100, 250 rows come as 100, 100 and 50, while
        // 200 rows take a third fetch that returns none.
        if (batch.rowCount() < batchSize)
            break;
    }
    // The prepared insert is let go before the commit, so that this copy no longer holds a
    // statement on the local database at that point.
    insert = platform::db::Statement();
    if (!transaction.commit())
        return fail(local->lastError().message, sQ);
    return true;
}

void zSvr::D_CpyTmp(const QString &sQ, const QString &sTb, platform::db::TableRecordset &xTp, bool &bEr)
{
    Q_UNUSED(sTb);
    // The flag stays raised until the last row is stored. Rows added to xTp before a failure are
    // not taken back here.
    bEr = true;
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("D_CpyTmp"), sQ, -1, rows))
        return;
    // Columns go into the recordset's fields by position; surplus ones on either side are skipped.
    const int fields = qMin(rows.columnCount(), int(xTp.fields().size()));
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        xTp.addNew();
        for (int c = 0; c < fields; ++c)
            xTp.setValue(xTp.fields()[c], rows.value(r, c));
        if (!xTp.update()) {
            report(QStringLiteral("D_CpyTmp"), xTp.error().message, sQ);
            return;
        }
    }
    bEr = false;
}
