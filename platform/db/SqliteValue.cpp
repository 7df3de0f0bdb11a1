#include "platform/db/SqliteValue.h"

#include "platform/db/StoredDate.h"

#include <algorithm>
#include <limits>

namespace platform::db::sqlitevalue {

namespace {

core::Variant fromInteger(sqlite3_int64 value)
{
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
        return core::Variant(std::int32_t(value));
    return core::Variant(double(value));
}

}  // namespace

void BoundTexts::clear()
{
    m_block = 0;
    m_used = 0;
}

char *BoundTexts::room(qsizetype needed)
{
    constexpr qsizetype kBlock = 4096;
    while (m_block < m_blocks.size() && m_blocks[m_block].size() - m_used < needed) {
        ++m_block;
        m_used = 0;
    }
    if (m_block == m_blocks.size())
        m_blocks.emplace_back(std::max(needed, kBlock), Qt::Uninitialized);
    return m_blocks[m_block].data() + m_used;
}

// Encoded in the one pass that finds a lone half of a pair: a save binds thousands of short texts.
int BoundTexts::bind(sqlite3_stmt *statement, int index, QStringView text)
{
    char *const out = room(text.size() * 3);  // UTF-8 of a UTF-16 unit takes at most 3 bytes
    char *end = out;
    const auto byte = [&end](char32_t bits) { *end++ = char(bits); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            byte(unit);
        } else if (unit < 0x800) {
            byte(0xC0 | (unit >> 6));
            byte(0x80 | (unit & 0x3F));
        } else if (!QChar::isSurrogate(unit)) {
            byte(0xE0 | (unit >> 12));
            byte(0x80 | ((unit >> 6) & 0x3F));
            byte(0x80 | (unit & 0x3F));
        } else {
            if (!QChar::isHighSurrogate(unit) || i + 1 == text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return kUnpairedSurrogate;
            const char32_t code = QChar::surrogateToUcs4(unit, text[++i].unicode());
            byte(0xF0 | (code >> 18));
            byte(0x80 | ((code >> 12) & 0x3F));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
    }
    m_used += end - out;
    return sqlite3_bind_text(statement, index, out, int(end - out), SQLITE_STATIC);
}

int BoundTexts::bindUtf8(sqlite3_stmt *statement, int index, QByteArrayView utf8)
{
    char *out = room(utf8.size());
    std::copy(utf8.begin(), utf8.end(), out);
    m_used += utf8.size();
    return sqlite3_bind_text(statement, index, out, int(utf8.size()), SQLITE_STATIC);
}

int bind(sqlite3_stmt *statement, int index, const core::Variant &value, BoundTexts &texts)
{
    using Type = core::Variant::Type;
    switch (value.type()) {
    case Type::Empty:
    case Type::Null:
        return sqlite3_bind_null(statement, index);
    case Type::Boolean:
        return sqlite3_bind_int(statement, index, value.boolValue() ? -1 : 0);
    case Type::Integer:
        return sqlite3_bind_int(statement, index, value.integerValue());
    case Type::Long:
        return sqlite3_bind_int(statement, index, value.longValue());
    case Type::Double:
        return sqlite3_bind_double(statement, index, value.doubleValue());
    case Type::Date: {
        // A save binds one update stamp row after row: its text is made once.
        thread_local double lastSerial = std::numeric_limits<double>::quiet_NaN();
        thread_local std::optional<QByteArray> lastStored;
        if (value.dateValue() != lastSerial) {
            lastSerial = value.dateValue();
            const std::optional<QString> stored = storeddate::fromSerial(lastSerial);
            lastStored = stored ? std::optional(stored->toUtf8()) : std::nullopt;
        }
        return lastStored ? texts.bindUtf8(statement, index, *lastStored) : SQLITE_RANGE;
    }
    case Type::String:
        return texts.bind(statement, index, value.stringValue());
    case Type::Bytes: {
        const QByteArray &bytes = value.bytesValue();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    }
    return SQLITE_MISUSE;
}

namespace {

// A value handed to the sink as what it holds: a whole number, a real, a stored date, a text's
// UTF-8, a blob's bytes or Null.
template <class Sink>
auto readValue(sqlite3_value *value, bool dateText, Sink &&sink)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return sink.whole(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sink.number(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const int bytes = sqlite3_value_bytes(value);
        if (dateText) {
            if (const std::optional<double> serial = storeddate::toSerial(text, bytes))
                return sink.date(*serial);
        }
        return sink.text(text, bytes);
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
        return sink.bytes(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default:
        return sink.null();
    }
}

struct ToVariant {
    core::Variant whole(sqlite3_int64 value) { return fromInteger(value); }
    core::Variant number(double value) { return core::Variant(value); }
    core::Variant date(double serial) { return core::Variant::date(serial); }
    core::Variant text(const char *utf8, int bytes) { return core::Variant(QString::fromUtf8(utf8, bytes)); }
    core::Variant bytes(QByteArray data) { return core::Variant(std::move(data)); }
    core::Variant null() { return core::Variant::null(); }
};

struct IntoResult {
    ResultSet &into;
    void whole(sqlite3_int64 value) { into.appendWhole(value); }
    void number(double value) { into.appendDouble(value); }
    void date(double serial) { into.appendDate(serial); }
    void text(const char *utf8, int bytes) { into.appendUtf8(utf8, bytes); }
    void bytes(QByteArray data) { into.appendBytes(std::move(data)); }
    void null() { into.appendNull(); }
};

}  // namespace

// A column is taken as one value: the engine's lock is taken once for it, not once for its type
// and again for its contents. Such a value is safe to read only where no other thread uses the
// connection, as none does here.
core::Variant column(sqlite3_stmt *statement, int column, bool dateColumn)
{
    return readValue(sqlite3_column_value(statement, column), dateColumn, ToVariant{});
}

void appendColumn(ResultSet &into, sqlite3_stmt *statement, int column, bool dateColumn)
{
    readValue(sqlite3_column_value(statement, column), dateColumn, IntoResult{into});
}

core::Variant argument(sqlite3_value *value)
{
    return readValue(value, true, ToVariant{});
}

}  // namespace platform::db::sqlitevalue
