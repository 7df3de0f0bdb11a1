// The paged reading of a large result that both data services offer, one cursor per service:
// pages of a fixed size read forward, with the start of every page read kept as a bookmark so
// that the page before can be read again. A bookmark is the row's place in the result: each
// page runs the query afresh from there and reads only that page, so memory stays proportional
// to the page and no read lock is held between pages. The rows of a page are those the database
// holds when the page is read.
#pragma once

#include "data/Connection.h"
#include "data/FieldRowArray.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class PagedCursor {
public:
    // Opens the query's rows from a row on.
    using Opener = std::function<std::unique_ptr<Cursor>(qint64 firstRow, QString &error)>;

    // B_Opn: runs the query once to find whether it fails and whether it has a row; any open
    // query is closed first.
    bool open(const QString &query, Opener opener, QString &error);
    // B_Cls: closes unless other names another query than the open one.
    void close(const QString &other = QString());
    bool isOpen() const { return m_open; }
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

private:
    bool hasCurrentRow() const { return m_open && !m_atEnd; }
    bool read(qint64 maxRows, FieldRowArray &rows, QString &error);

    QString m_query;
    Opener m_opener;
    bool m_open = false;
    std::vector<qint64> m_bookmarks;  // the first row of every page read, in order
    qint64 m_position = 0;            // the next row to read
    bool m_atEnd = true;
};

}  // namespace data
