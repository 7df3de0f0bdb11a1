/*
 * Reads a fixed result page by page, with m_position as the next row to read and m_bookmarks as
 * the first rows of the pages up to the one shown. open must succeed before a page can be read;
 * readPage and readOn then both move the same position through read. settle comes after the first
 * page: it frees the result that open put aside, completes the new one, and starts again from row
 * 0 if the shown page no longer holds.
 */
#include "data/PagedCursor.h"

#include "core/Messages.h"

namespace data {

bool PagedCursor::open(const QString &query, const Opener &opener, QString &error)
{
    // A whole result is let go once the new one is settled, after its first page is shown:
    // dropping a large one takes about as long as reading that page. One still being fixed goes
    // now, with the read it holds open.
    std::unique_ptr<FixedResult> replaced = m_result && m_result->isComplete() ? std::move(m_result) : nullptr;
    // close also resets m_replaced, so the old result waits in a local variable and is put back
    // afterwards.
    close();
    m_replaced = std::move(replaced);
    std::unique_ptr<FixedResult> result = opener(error);
    if (!result)
        return false;
    platform::db::ResultSet none;
    bool more = false;
    // Asking for no rows only finds out whether there are some, so that an empty result starts at
    // its end.
    if (!result->read(0, 0, none, more)) {
        error = result->error();
        return false;
    }
    m_query = query;
    m_result = std::move(result);
    m_position = 0;
    m_atEnd = !more;
    return true;
}

void PagedCursor::close(const QString &other)
{
    if (!other.isEmpty() && other != m_query)
        return;
    m_query.clear();
    m_result.reset();
    m_replaced.reset();
    m_bookmarks.clear();
    m_position = 0;
    m_atEnd = true;
}

bool PagedCursor::read(qint64 maxRows, FieldRowArray &rows, QString &error)
{
    platform::db::ResultSet page(m_result->columns());
    bool more = false;
    if (!m_result->read(m_position, maxRows, page, more)) {
        error = m_result->error();
        return false;
    }
    m_position += page.rowCount();
    m_atEnd = !more;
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
    if (!m_result)
        return true;
    if (query != m_query) {
        Sys::syMsgBox(QStringLiteral("前回の問い合わせが消去されています\r初期抽出から開始して下さい"));
        return true;
    }
    const bool back = previous && m_bookmarks.size() > 1;
    // At the end only a step back goes on; otherwise rows keeps the page it has.
    if (!back && m_atEnd)
        return true;
    rows.clear();
    if (back) {
        // The last bookmark is the page shown, the one under it the page before. With pages of 50
        // and bookmarks 0, 50, 100, this drops 100 and reads again from 50.
        m_bookmarks.pop_back();
        m_position = m_bookmarks.back();
    } else {
        m_bookmarks.push_back(m_position);
    }
    const bool earlier = m_bookmarks.size() > 1;
    if (!read(pageSize, rows, error))
        return false;
    count = std::int32_t(rows.rowCount());
    // So 1 is the first of several pages, 3 one in the middle, 2 the last and 0 the only one.
    flags = std::int16_t((earlier ? 2 : 0) + (m_atEnd ? 0 : 1));
    return true;
}

bool PagedCursor::settle(const QString &query, std::int32_t pageSize, FieldRowArray &rows, std::int32_t &count,
                         std::int16_t &flags, bool &reread, bool &done, QString &error,
                         std::chrono::milliseconds budget)
{
    reread = false;
    done = true;
    m_replaced.reset();
    if (!m_result || query != m_query || m_result->isComplete())
        return true;
    bool kept = true;
    if (!m_result->complete(kept, budget)) {
        error = m_result->error();
        return false;
    }
    done = m_result->isComplete();
    if (!done || kept)
        return true;
    reread = true;
    m_bookmarks.clear();
    m_position = 0;
    // Without this, a cursor that stood at its end would make readPage return before reading.
    m_atEnd = false;
    return readPage(query, false, pageSize, rows, count, flags, error);
}

}  // namespace data
