// The grouped report's fill: the header records, then per record its value row, its caption
// row and every one of its detail rows. Past the row limit the user is asked; once agreed, every
// record asked about heads its group: nothing is dropped without a word. The detail query runs
// with the record's values bound to its placeholders, never written into its text. On a database
// file, where the header query groups the detail's own rows, one statement reads the header
// records with their details; else every record's details are read by one statement where the
// query allows it (see GroupedDetails); otherwise, inside the fill's one read (the count, the
// header records and every record's details), it is prepared once and bound again per record.
// In background mode queued messages run between the steps; the host may then switch the view
// off, start another fill or close the view, and the fill stops without touching it again.
#include "grids/uKhR.h"

#include "grids/GridLooks.h"
#include "grids/GroupedDetails.h"
#include "grids/ListStatus.h"
#include "grids/uKoh.h"

#include "data/FieldRowArray.h"
#include "data/zClt.h"
#include "data/zSvr.h"
#include "data/ResultShapes.h"
#include "platform/db/BoundPlaceholders.h"
#include "platform/db/Database.h"

#include "core/Messages.h"
#include "core/Sys.h"

#include <QCoreApplication>
#include <QPointer>

namespace grids {

using namespace platform::spread;

namespace {

constexpr int kFirstGroupRow = 4;
constexpr int kGrowth = 64;  // rows the grid grows ahead

// Painting off until the scope ends, on again only while the grid still exists.
class PaintingOff {
public:
    explicit PaintingOff(SpreadGrid &grid) : m_grid(&grid) { grid.setRedraw(false); }
    ~PaintingOff()
    {
        if (m_grid)
            m_grid->setRedraw(true);
    }
    PaintingOff(const PaintingOff &) = delete;
    PaintingOff &operator=(const PaintingOff &) = delete;

private:
    QPointer<SpreadGrid> m_grid;
};

std::vector<core::Variant> recordAt(const data::FieldRowArray &rows, qsizetype row)
{
    std::vector<core::Variant> record;
    record.reserve(size_t(rows.fieldCount()));
    for (int field = 0; field < rows.fieldCount(); ++field)
        record.push_back(rows(field, row));
    return record;
}

// The grid's last row once every record's group is written, so that it grows once: a record
// without detail rows keeps its caption row only when it is the last.
int rowsOfGroups(const GroupedDetails &grouped, qsizetype records)
{
    int rows = kFirstGroupRow - 1;
    for (qsizetype record = 0; record < records; ++record) {
        const int details = int(grouped.rowsOf(size_t(record)).size());
        rows += details > 0 ? 2 + details : 1;
    }
    return records > 0 && grouped.rowsOf(size_t(records - 1)).empty() ? rows + 1 : rows;
}

// At most maxRows records of the query into records; their number, none after a reported failure.
std::int32_t readRecords(const core::ErrorReporter &reporter, const QString &sql, qint64 maxRows,
                         data::FieldRowArray &records)
{
    platform::db::ResultSet rows;
    QString error = QStringLiteral("no main database is open");
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    if (!connection || !data::readRows(*connection, sql, maxRows, rows, error)) {
        reporter.report(QStringLiteral("dbSLC"), error, sql);
        return 0;
    }
    records = data::FieldRowArray(std::move(rows));
    return std::int32_t(records.rowCount());
}

}  // namespace

struct uKhR::Fill {
    unsigned number = 0;
    std::int32_t count = 0;
    data::FieldRowArray headers;
    // The view's detail query as the fill began: messages run during a fill may set it up anew.
    platform::db::BoundPlaceholders detailQuery;
    // The fill's one read of the database file, held while no messages run (see holdRead).
    std::shared_ptr<const void> read;
    // The detail statement, prepared once while the fill holds its one read.
    platform::db::Statement detail;
    // Every record's detail rows, read at once; none: each record reads its own.
    std::optional<GroupedDetails> grouped;
    // The detail rows read so far (each record's appended to the last), kept for the whole
    // fill: no record allocates its own.
    platform::db::ResultSet details;
    qint64 detailRows = 0;  // pasted, over every group
    // Failures reported since the fill began, a header's or a detail's: the status says them.
    core::ReportWatch failures;
};

void uKhR::dbSLC(const QString &sWhr, const QString &sOrd, std::int32_t *nCn)
{
    Fill fill;
    fill.number = ++m_fillNumber;
    fill.detailQuery = m_detailQuery;
    const bool background = m_background;
    if (readHeaders(sWhr, sOrd, fill))
        writeGroups(fill);
    // Step 9 touches only the function-key bar, never the view, which may be gone by now. A
    // maximum of 0 puts the bar away, so that the status panel shows again.
    if (!background)
        Sys::syPbVAL(0, 0);
    if (nCn)
        *nCn = fill.count;
}

bool uKhR::readHeaders(const QString &sWhr, const QString &sOrd, Fill &fill)
{
    zClt &clt = zClt::instance();
    QString sql = m_header;
    clt.Q_WhrOrd(sql, sWhr, sOrd);
    if (!sql.contains(QStringLiteral("Order By"), Qt::CaseInsensitive))
        clt.Q_AddOrd(sql);

    QString firstRecords = sql;
    bool dates = true;
    clt.Q_SqFmt(firstRecords, false, dates);
    bool overLimit = false;
    if (!readTogether(firstRecords, fill)) {
        if (!m_background)
            fill.read = holdRead();
        // Up to the row limit the records read are the count; only more of them are counted.
        fill.count = readRecords(m_reporter, firstRecords, qint64(clt.nKmx) + 1, fill.headers);
        overLimit = fill.count > clt.nKmx;
    }
    if (overLimit)
        fill.count = zSvr::instance().RnSqlRc(sql);
    if (fill.count == 0) {
        sayListStatus(fill.failures, QStringLiteral("抽出されませんでした"), Sys::PanelInformation);
    } else if (overLimit) {
        // Other terminals may save while the question waits; the records are read after it.
        const bool held = fill.read != nullptr;
        fill.read.reset();
        bool refused = false;
        Sys::syMsgBox(QStringLiteral("抽出件数が､") + fullWidthCount(fill.count) +
                          QStringLiteral("件あります 継続しますか"),
                      &refused);
        if (refused)
            fill.count = 0;
        else if (held)
            fill.read = holdRead();
    }
    if (fill.count == 0) {
        emptyToTemplates();
        if (m_background)
            m_running = false;
        return false;
    }
    // The user agreed to every record counted.
    if (overLimit)
        zSvr::instance().R_Ary(sql, fill.headers, fill.count, false, true);
    return m_running && fill.count > 0;
}

bool uKhR::writeGroups(Fill &fill)
{
    const QPointer<uKhR> self(this);
    // True while this fill still owns a running view.
    const auto mayGoOn = [&] { return self && m_running && m_fillNumber == fill.number; };
    const auto letMessagesRun = [&] {
        if (m_background)
            QCoreApplication::processEvents();
        return mayGoOn();
    };

    const platform::db::BoundPlaceholders &detail = fill.detailQuery;
    const bool background = m_background;
    const int last = m_columns;

    Sys::syPanelTx(QStringLiteral("抽出結果を表に貼り付けます"), Sys::PanelNormal);
    if (!background)
        Sys::syPbVAL(0, fill.count);
    if (!fill.grouped)
        readGroupedDetails(fill, detail);
    PaintingOff painting(*mKhR);
    {
        zSpr::NoEvents quiet(helper());
        // Rows of an earlier fill go with their spans; the groups' rows start afresh, all at
        // once when every group's rows are known. Reset in place, a refill of the same shape
        // leaves the views' rows as they were.
        mKhR->resetRows(fill.grouped ? std::max(kFirstGroupRow, rowsOfGroups(*fill.grouped, fill.headers.rowCount()))
                                     : kFirstGroupRow,
                        kFirstGroupRow);
    }
    // The grid grows ahead and is cut to the rows written at the end.
    int used = kFirstGroupRow;
    const auto cutToUsed = [&] { setRowsQuietly(used); };
    // Switched off, the view keeps the groups written so far; a newer fill owns the grid, and a
    // view that is gone is not touched.
    const auto stop = [&self, &fill, &cutToUsed] {
        if (self && self->m_fillNumber == fill.number)
            cutToUsed();
        return false;
    };
    int row = kFirstGroupRow;
    if (fill.read && !fill.grouped)
        fill.detail = zSvr::instance().connection()->file()->prepare(detail.sql);

    for (qsizetype record = 0; record < fill.headers.rowCount(); ++record) {
        if (!letMessagesRun())
            return stop();
        const std::vector<core::Variant> values = recordAt(fill.headers, record);
        {
            zSpr &spr = helper();
            zSpr::NoEvents quiet(spr);
            growTo(row + 1);
            used = std::max(used, row + 1);
            // The template's design brings the value row's outline along.
            spr.DsgnCpy(1, 2, last, 3, 1, row);
            mKhR->setRowHeight(row, m_valueHeight);
            mKhR->setRowHeight(row + 1, m_captionHeight);
            writeValueRow(values, row);
        }
        row += 2;
        if (!letMessagesRun())
            return stop();
        const int pasted = fill.grouped ? pasteRows(fill.grouped->rows(), fill.grouped->rowsOf(size_t(record)), 1, row)
                                        : pasteDetails(fill, detail.sql, detail.values(values), row);
        used = std::max(used, row + pasted - 1);
        fill.detailRows += pasted;
        // Without detail rows the next value row replaces this record's caption row.
        row += pasted > 0 ? pasted : -1;
        if (!background)
            Sys::syPbVAL(int(record + 1));
        else if (!letMessagesRun())
            return stop();
    }
    // A detail read cut at the row limit would keep the file read until the fill is gone.
    fill.detail = platform::db::Statement();
    fill.read.reset();
    cutToUsed();
    sayListStatus(fill.failures,
                  QStringLiteral("抽出結果を表に貼り付けました  %1件  明細 %2件")
                      .arg(fullWidthCount(fill.headers.rowCount()), fullWidthCount(fill.detailRows)),
                  Sys::PanelNormal);
    return true;
}

// On a database file one read can cover the whole fill: the count, the header records and every
// record's details as they stood together, and no lock taken and released per statement. Only
// while no messages run, since a held read keeps other terminals from saving. A server
// connection keeps no such read.
std::shared_ptr<const void> uKhR::holdRead()
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    return connection && connection->file() ? connection->holdReads() : nullptr;
}

// On a database file, the header records and their details by one statement where the header
// query groups the detail's own rows (see GroupedDetails): a statement is one read of its own,
// held no longer than it runs. False when the queries have another form or more records than
// the row limit, which are counted and asked about first.
bool uKhR::readTogether(const QString &headerSql, Fill &fill)
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    platform::db::Database *file = connection ? connection->file() : nullptr;
    if (!file || fill.detailQuery.kinds.size() != 1)
        return false;
    if (headerSql != m_togetherHeader) {
        m_togetherHeader = headerSql;
        m_together = GroupedDetails::together(headerSql, fill.detailQuery.sql);
    }
    if (!m_together)
        return false;
    platform::db::ResultSet headers;
    fill.grouped = GroupedDetails::readWithHeaders(*file, *m_together, zClt::instance().nKmx, headers);
    if (!fill.grouped)
        return false;
    fill.headers = data::FieldRowArray(std::move(headers));
    fill.count = std::int32_t(fill.headers.rowCount());
    return true;
}

// On a database file, every record's detail rows by one statement when the query allows it.
void uKhR::readGroupedDetails(Fill &fill, const platform::db::BoundPlaceholders &detail)
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    platform::db::Database *file = connection ? connection->file() : nullptr;
    if (!file || detail.kinds.size() != 1)
        return;
    std::vector<core::Variant> values;
    values.reserve(size_t(fill.headers.rowCount()));
    for (qsizetype record = 0; record < fill.headers.rowCount(); ++record)
        values.push_back(detail.values({fill.headers(0, record)}).front());
    fill.grouped = GroupedDetails::read(*file, detail.sql, values);
}

// The detail rows of one record at (nLT + 1, row), the grid growing as needed; the number of
// rows pasted. Every record runs the same text, so the connection prepares it once per fill.
int uKhR::pasteDetails(Fill &fill, const QString &sql, const std::vector<core::Variant> &values, int row)
{
    const std::optional<qsizetype> first = readDetails(fill, sql, values);
    if (!first)
        return 0;
    std::vector<qsizetype> rows;
    for (qsizetype r = *first; r < fill.details.rowCount(); ++r)
        rows.push_back(r);
    return pasteRows(fill.details, rows, 0, row);
}

// The rows' columns from firstColumn on at (nLT + 1, row); the number of rows pasted.
int uKhR::pasteRows(const platform::db::ResultSet &details, const std::vector<qsizetype> &rows, int firstColumn, int row)
{
    const int count = int(rows.size());
    if (count == 0)
        return 0;
    const int cols = details.columnCount() - firstColumn;
    zSpr::NoEvents quiet(helper());
    growTo(row + count - 1);
    mKhR->setRowsAsText(m_left + 1, row, cols, count, [&details, &rows, firstColumn](int r, std::span<Cell> cells) {
        for (int c = 0; c < int(cells.size()); ++c)
            details.valueInto(rows[size_t(r)], firstColumn + c, cells[size_t(c)].value);
    });
    return count;
}

// Reads the record's detail rows onto the end of fill.details: where they begin there, or
// nothing after a failure (reported).
std::optional<qsizetype> uKhR::readDetails(Fill &fill, const QString &sql, const std::vector<core::Variant> &values)
{
    QString error = QStringLiteral("no main database is open");
    if (fill.detail.isValid()) {
        const qsizetype first = fill.details.rowCount();
        if (fill.detail.bind(values) && fill.detail.fetch(fill.details))
            return first;
        error = fill.detail.error().message;
    } else if (const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
               connection && data::readRows(*connection, sql, -1, fill.details, error, nullptr, values)) {
        return 0;
    }
    m_reporter.report(QStringLiteral("dbSLC"), error, sql);
    return std::nullopt;
}

// At least rows up to lastRow, grown ahead: each growth is announced to both views at a cost
// that rows alone do not explain, so the grid doubles.
void uKhR::growTo(int lastRow)
{
    const int rows = mKhR->maxRows();
    if (rows < lastRow)
        mKhR->setMaxRows(std::max(lastRow + kGrowth, 2 * rows));
}

void uKhR::writeValueRow(const std::vector<core::Variant> &record, int row)
{
    for (size_t i = 0; i < m_items.size() && i < record.size(); ++i) {
        const ReportItem &item = m_items[i];
        if (item.first < 1 || item.first > m_columns)
            continue;
        if (const int span = item.spanWithin(m_columns); span > 1)
            mKhR->addSpan(item.first, row, span, 1);
        const core::Variant &value = record[i];
        mKhR->setValue(item.first, row, value.isNull() ? core::Variant(QString()) : value);
    }
}

}  // namespace grids
