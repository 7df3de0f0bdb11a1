#include "platform/db/ResultSet.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform::db {

namespace {

// Decodes as QString::fromUtf8 does (a leading byte order mark dropped, a malformed sequence
// read as U+FFFD); stateless, so one serves every text.
QStringDecoder &utf8Decoder()
{
    thread_local QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder;
}

// The common texts decoded directly: characters of one to three bytes, which cover the Basic
// Multilingual Plane. Anything this leaves to Qt's decoder (a four-byte character, a byte order
// mark, a noncharacter, a malformed or cut sequence) gives nullptr, and the whole text is then
// decoded by Qt, so the result is always the same as its. Qt's decoder costs several times as
// much for every Japanese character, and a page reads thousands of such texts.
char16_t *decodeCommonUtf8(const unsigned char *in, const unsigned char *end, char16_t *out)
{
    while (in < end) {
        const unsigned lead = *in;
        if (lead < 0x80) {
            *out++ = char16_t(lead);
            ++in;
        } else if (lead >= 0xE0 && lead < 0xF0) {  // most Japanese text: tested first
            if (end - in < 3)
                return nullptr;
            const unsigned second = in[1] ^ 0x80u, third = in[2] ^ 0x80u;
            if ((second | third) > 0x3F)
                return nullptr;
            const unsigned unit = (lead & 0x0F) << 12 | second << 6 | third;
            // Below the surrogates only the overlong forms are malformed; above them the mark and
            // the noncharacters are Qt's to judge. One comparison passes the kana and kanji.
            if (unit - 0x800u >= 0xD800u - 0x800u &&
                (unit < 0xE000 || unit == 0xFEFF || (unit >= 0xFDD0 && unit < 0xFDF0) || unit >= 0xFFFE))
                return nullptr;
            *out++ = char16_t(unit);
            in += 3;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            if (end - in < 2 || (in[1] & 0xC0) != 0x80)
                return nullptr;
            *out++ = char16_t((lead & 0x1F) << 6 | (in[1] & 0x3F));
            in += 2;
        } else {
            return nullptr;
        }
    }
    return out;
}

const QString &emptyText()
{
    static const QString empty(0, Qt::Uninitialized);  // empty, not null, as SQLite's "" reads
    return empty;
}

}  // namespace

ResultSet::ResultSet(const ResultSet &other)
    : m_columns(other.m_columns), m_chunks(other.m_chunks), m_count(other.m_count), m_blocks(other.m_blocks),
      m_bytes(other.m_bytes)
{
}

ResultSet &ResultSet::operator=(const ResultSet &other)
{
    if (this != &other) {
        ResultSet copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ResultSet::ResultSet(ResultSet &&other) noexcept
    : m_columns(std::move(other.m_columns)), m_chunks(std::move(other.m_chunks)), m_count(other.m_count),
      m_blocks(std::move(other.m_blocks)), m_bytes(std::move(other.m_bytes)), m_free(other.m_free),
      m_room(other.m_room)
{
    other.m_count = 0;
    other.m_free = nullptr;
    other.m_room = 0;
}

ResultSet &ResultSet::operator=(ResultSet &&other) noexcept
{
    if (this != &other) {
        m_columns = std::move(other.m_columns);
        m_chunks = std::move(other.m_chunks);
        m_count = other.m_count;
        m_blocks = std::move(other.m_blocks);
        m_bytes = std::move(other.m_bytes);
        m_free = other.m_free;
        m_room = other.m_room;
        other.m_count = 0;
        other.m_free = nullptr;
        other.m_room = 0;
    }
    return *this;
}

core::Variant ResultSet::valueOf(const Cell &cell) const
{
    using Type = core::Variant::Type;
    switch (cell.type) {
    case Type::Empty:
        return core::Variant();
    case Type::Null:
        return core::Variant::null();
    case Type::Boolean:
        return core::Variant(cell.whole != 0);
    case Type::Integer:
        return core::Variant(std::int16_t(cell.whole));
    case Type::Long:
        return core::Variant(std::int32_t(cell.whole));
    case Type::Double:
        return core::Variant(cell.number);
    case Type::Date:
        return core::Variant::date(cell.number);
    case Type::String:
        return core::Variant(textOf(cell));
    case Type::Bytes:
        return core::Variant(m_bytes[cell.size]);
    }
    return core::Variant();
}

void ResultSet::valueInto(qsizetype row, int column, core::Variant &into) const
{
    const Cell &cell = cellAt(size_t(row) * m_columns.size() + size_t(column));
    if (cell.type == core::Variant::Type::String)
        into.setString(textOf(cell));
    else
        into = valueOf(cell);
}

// A text shares the block it was written into: the reference the copy of the block's pointer
// takes keeps the block alive as long as the text is.
QString ResultSet::textOf(const Cell &cell) const
{
    if (cell.text.block == kNullText)
        return QString();
    if (cell.size == 0)
        return emptyText();
    QString::DataPointer slice = m_blocks[cell.text.block].data_ptr();
    slice.ptr += cell.text.offset;
    slice.size = cell.size;
    return QString(std::move(slice));
}

QStringView ResultSet::textAt(qsizetype row, int column) const
{
    const Cell &cell = cellAt(size_t(row) * m_columns.size() + size_t(column));
    if (cell.type != core::Variant::Type::String || cell.text.block == kNullText || cell.size == 0)
        return {};
    return QStringView(m_blocks[cell.text.block].constData() + cell.text.offset, qsizetype(cell.size));
}

char16_t *ResultSet::textRoom(qsizetype units)
{
    if (m_room < units + 1) {
        // Written through the pointer taken now, while the block is this result's alone: once
        // texts share it, QString would copy the block rather than hand out its data.
        // A small result stays small: blocks start small and double up to the full size.
        const qsizetype size = m_blocks.empty() ? kFirstBlockUnits : std::min(kBlockUnits, 2 * m_blocks.back().size());
        QString &block = m_blocks.emplace_back(std::max(size, units + 1), Qt::Uninitialized);
        m_free = reinterpret_cast<char16_t *>(block.data());
        m_room = block.size();
    }
    return m_free;
}

// Records the text just written at the free end of the last block, closed by a zero: a shared
// QString hands out its data as it stands, and callers of utf16() expect the zero after it.
void ResultSet::appendText(qsizetype units)
{
    const QString &block = m_blocks.back();
    Cell cell{core::Variant::Type::String, std::uint32_t(units), {}};
    cell.text.block = std::uint32_t(m_blocks.size() - 1);
    cell.text.offset = std::uint32_t(m_free - reinterpret_cast<const char16_t *>(block.constData()));
    m_free[units] = u'\0';
    m_free += units + 1;
    m_room -= units + 1;
    append(cell);
}

void ResultSet::appendString(const QString &text)
{
    if (text.isNull()) {
        Cell cell{core::Variant::Type::String, 0, {}};
        cell.text.block = kNullText;
        return append(cell);
    }
    char16_t *out = textRoom(text.size());
    std::memcpy(out, text.constData(), size_t(text.size()) * sizeof(char16_t));
    appendText(text.size());
}

void ResultSet::appendUtf8(const char *text, qsizetype bytes)
{
    // A UTF-8 byte gives at most one UTF-16 unit.
    char16_t *out = textRoom(bytes);
    const auto *in = reinterpret_cast<const unsigned char *>(text);
    const char16_t *end = decodeCommonUtf8(in, in + bytes, out);
    if (!end)
        end = reinterpret_cast<const char16_t *>(
            utf8Decoder().appendToBuffer(reinterpret_cast<QChar *>(out), QByteArrayView(text, bytes)));
    appendText(end - out);
}

void ResultSet::appendWhole(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return appendDouble(double(value));
    Cell cell{core::Variant::Type::Long, 0, {}};
    cell.whole = value;
    append(cell);
}

void ResultSet::appendBytes(QByteArray bytes)
{
    append(Cell{core::Variant::Type::Bytes, std::uint32_t(m_bytes.size()), {}});
    m_bytes.push_back(std::move(bytes));
}

void ResultSet::appendValue(const core::Variant &value)
{
    using Type = core::Variant::Type;
    Cell cell{value.type(), 0, {}};
    switch (value.type()) {
    case Type::Empty:
    case Type::Null:
        break;
    case Type::Boolean:
        cell.whole = value.boolValue();
        break;
    case Type::Integer:
        cell.whole = value.integerValue();
        break;
    case Type::Long:
        cell.whole = value.longValue();
        break;
    case Type::Double:
        cell.number = value.doubleValue();
        break;
    case Type::Date:
        cell.number = value.dateValue();
        break;
    case Type::String:
        return appendString(value.stringValue());
    case Type::Bytes:
        return appendBytes(value.bytesValue());
    }
    append(cell);
}

void ResultSet::appendFrom(const ResultSet &other, qsizetype row, int column)
{
    const Cell &cell = other.cellAt(size_t(row) * other.m_columns.size() + size_t(column));
    switch (cell.type) {
    case core::Variant::Type::String:
        return appendString(other.textOf(cell));
    case core::Variant::Type::Bytes:
        return appendBytes(other.m_bytes[cell.size]);
    default:
        return append(cell);
    }
}

std::vector<core::Variant> ResultSet::takeLeading(int columns)
{
    const size_t width = m_columns.size();
    const size_t kept = size_t(std::clamp(columns, 0, int(width)));
    std::vector<core::Variant> values;
    values.reserve(width == 0 ? 0 : m_count / width * kept);
    size_t column = 0;
    for (const std::vector<Cell> &chunk : m_chunks) {
        for (const Cell &cell : chunk) {
            if (column < kept)
                values.push_back(valueOf(cell));
            if (++column == width)
                column = 0;
        }
    }
    *this = ResultSet(std::move(m_columns));
    return values;
}

void ResultSet::addChunk()
{
    if (m_spareChunks.empty()) {
        m_chunks.emplace_back().reserve(kChunkSize);
        return;
    }
    m_chunks.push_back(std::move(m_spareChunks.back()));
    m_spareChunks.pop_back();
}

void ResultSet::clearRows()
{
    for (std::vector<Cell> &chunk : m_chunks) {
        chunk.clear();
        m_spareChunks.push_back(std::move(chunk));
    }
    m_chunks.clear();
    m_count = 0;
    m_bytes.clear();
    // The last block's free end is written only through m_free, never through a text sharing it.
    if (m_blocks.size() > 1)
        m_blocks.erase(m_blocks.begin(), m_blocks.end() - 1);
}

void ResultSet::reserveRows(qsizetype rows)
{
    if (!m_chunks.empty())
        return;
    if (!m_spareChunks.empty())
        return addChunk();
    m_chunks.emplace_back().reserve(std::min(size_t(rows) * m_columns.size(), kChunkSize));
}

}  // namespace platform::db
