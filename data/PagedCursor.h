// The paged reading of a large result that both data services offer, one cursor per service:
// pages of a fixed size read forward, with the start of every page read kept as a bookmark so
// that the page before can be read again.
//
// The cursor holds one fixed result, as a static cursor does: opening takes the result once
// (into a temporary table on a database file, a static server cursor on a server), and every
// page is then read by the places of its rows. So a page deep in a long list costs what the
// first page costs, rows saved by another terminal after the opening shift no page, and a row
// deleted since the opening still shows, as it stood then. A new query (or B_Ary again) shows
// the database as it is now. The opener may leave all but the first page to be taken when the
// caller settles the cursor (or a read goes past that page), so that the first page shows at
// once; the result is then fixed at that moment. The caller may settle it a slice at a time,
// the result then standing as it was when the first slice began.
#pragma once

#include "data/Connection.h"
#include "data/FieldRowArray.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class PagedCursor {
public:
    // Takes the query's result.
    using Opener = std::function<std::unique_ptr<FixedResult>(QString &error)>;

    // B_Opn: takes the query's result; any open query is closed first.
    bool open(const QString &query, const Opener &opener, QString &error);
    // B_Cls: closes unless other names another query than the open one.
    void close(const QString &other = QString());
    bool isOpen() const { return bool(m_result); }
    const QString &query() const { return m_query; }

    // B_GtRws: up to maxRows rows (0: the page size, written back) on from the position,
    // without bookmarks. False only when the read failed.
    bool readOn(std::int32_t &maxRows, std::int32_t pageSize, FieldRowArray &rows, std::int32_t &count,
                QString &error);
    // B_GtRwsN: the next page, or with previous the page before the one shown (when there is
    // one: else the next); also from the end. flags: 2 an earlier page exists, plus 1 more rows
    // follow. A query other than the open one is refused with a message. False only when the
    // read failed.
    bool readPage(const QString &query, bool previous, std::int32_t pageSize, FieldRowArray &rows,
                  std::int32_t &count, std::int16_t &flags, QString &error);

    // Lets go the result the last opening replaced. A result opened with its first page only is
    // fixed whole now, or with a budget above zero for about that long, done telling whether it
    // is whole (see FixedResult). Once it is, and when it no longer begins with the page shown
    // (a save came in between), its first page is read again into rows, with reread set.
    // Nothing for another query than the open one (done is then set). False only when the read
    // failed.
    bool settle(const QString &query, std::int32_t pageSize, FieldRowArray &rows, std::int32_t &count,
                std::int16_t &flags, bool &reread, bool &done, QString &error,
                std::chrono::milliseconds budget = std::chrono::milliseconds::zero());

private:
    bool hasCurrentRow() const { return m_result && !m_atEnd; }
    bool read(qint64 maxRows, FieldRowArray &rows, QString &error);

    QString m_query;
    std::unique_ptr<FixedResult> m_result;
    std::unique_ptr<FixedResult> m_replaced;  // the whole result an opening replaced, until settled
    std::vector<qint64> m_bookmarks;  // the first row of every page read, in order
    qint64 m_position = 0;            // the next row to read
    bool m_atEnd = true;
};

}  // namespace data
