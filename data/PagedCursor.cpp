#include "data/PagedCursor.h"

#include "core/Messages.h"

namespace data {

bool PagedCursor::open(const QString &query, Opener opener, QString &error)
{
    close();
    std::unique_ptr<Cursor> cursor = opener(0, error);
    if (!cursor)
        return false;
    const bool atEnd = cursor->atEnd();
    if (!cursor->error().isEmpty()) {
        error = cursor->error();
        return false;
    }
    m_query = query;
    m_opener = std::move(opener);
    m_open = true;
    m_position = 0;
    m_atEnd = atEnd;
    return true;
}

void PagedCursor::close(const QString &other)
{
    if (!other.isEmpty() && other != m_query)
        return;
    m_query.clear();
    m_opener = nullptr;
    m_open = false;
    m_bookmarks.clear();
    m_position = 0;
    m_atEnd = true;
}

bool PagedCursor::read(qint64 maxRows, FieldRowArray &rows, QString &error)
{
    std::unique_ptr<Cursor> cursor = m_opener(m_position, error);
    if (!cursor)
        return false;
    platform::db::ResultSet page(cursor->columns());
    if (maxRows > 0)
        page.reserveRows(maxRows);
    if (!cursor->fetch(page, maxRows)) {
        error = cursor->error();
        return false;
    }
    m_position += page.rowCount();
    m_atEnd = cursor->atEnd();
    if (!cursor->error().isEmpty()) {
        error = cursor->error();
        return false;
    }
    rows = FieldRowArray(std::move(page));
    return true;
}

bool PagedCursor::readOn(std::int32_t &maxRows, std::int32_t pageSize, FieldRowArray &rows, std::int32_t &count,
                         QString &error)
{
    count = 0;
    if (!hasCurrentRow())
        return true;
    if (maxRows == 0)
        maxRows = pageSize;
    rows.clear();
    if (!read(maxRows, rows, error))
        return false;
    count = std::int32_t(rows.rowCount());
    return true;
}

bool PagedCursor::readPage(const QString &query, bool previous, std::int32_t pageSize, FieldRowArray &rows,
                           std::int32_t &count, std::int16_t &flags, QString &error)
{
    flags = 0;
    count = 0;
    if (!m_open)
        return true;
    if (query != m_query) {
        Sys::syMsgBox(QStringLiteral("前回の問い合わせが消去されています\r初期抽出から開始して下さい"));
        return true;
    }
    const bool back = previous && m_bookmarks.size() > 1;
    if (!back && m_atEnd)
        return true;
    rows.clear();
    if (back) {
        m_bookmarks.pop_back();
        m_position = m_bookmarks.back();
    } else {
        m_bookmarks.push_back(m_position);
    }
    const bool earlier = m_bookmarks.size() > 1;
    if (!read(pageSize, rows, error))
        return false;
    count = std::int32_t(rows.rowCount());
    flags = std::int16_t((earlier ? 2 : 0) + (m_atEnd ? 0 : 1));
    return true;
}

}  // namespace data
