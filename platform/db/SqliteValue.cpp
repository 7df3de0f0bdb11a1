#include "platform/db/SqliteValue.h"

#include "platform/db/StoredDate.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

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

namespace {

// The UTF-8 of the text written from out on (room for three bytes a UTF-16 unit), encoded in the
// one pass that finds a lone half of a pair: a save binds thousands of short texts. The end of
// what was written, or nullptr for a text holding half of a surrogate pair.
char *writeUtf8(QStringView text, char *out)
{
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
                return nullptr;
            const char32_t code = QChar::surrogateToUcs4(unit, text[++i].unicode());
            byte(0xF0 | (code >> 18));
            byte(0x80 | ((code >> 12) & 0x3F));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
    }
    return end;
}

// A save binds one update stamp row after row: its text is made once.
const std::optional<QByteArray> &storedDate(double serial)
{
    thread_local double lastSerial = std::numeric_limits<double>::quiet_NaN();
    thread_local std::optional<QByteArray> lastStored;
    if (serial != lastSerial) {
        lastSerial = serial;
        const std::optional<QString> stored = storeddate::fromSerial(serial);
        lastStored = stored ? std::optional(stored->toUtf8()) : std::nullopt;
    }
    return lastStored;
}

// The same bits: a number kept is the one bound (-0.0 is not 0.0 here).
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

int BoundTexts::bind(sqlite3_stmt *statement, int index, QStringView text)
{
    char *const out = room(text.size() * 3);  // UTF-8 of a UTF-16 unit takes at most 3 bytes
    char *const end = writeUtf8(text, out);
    if (!end)
        return kUnpairedSurrogate;
    m_used += end - out;
    return sqlite3_bind_text(statement, index, out, int(end - out), SQLITE_STATIC);
}

bool KeptBinding::sameBinding(const core::Variant &kept, const core::Variant &value)
{
    using Type = core::Variant::Type;
    const Type type = value.type();
    if (kept.type() != type)
        return false;
    switch (type) {
    case Type::Empty:
    case Type::Null: return true;
    case Type::Boolean: return kept.boolValue() == value.boolValue();
    case Type::Integer: return kept.integerValue() == value.integerValue();
    case Type::Long: return kept.longValue() == value.longValue();
    case Type::Double: return sameBits(kept.doubleValue(), value.doubleValue());
    case Type::Date: return sameBits(kept.dateValue(), value.dateValue());
    case Type::String: {
        // Mostly the very text kept (its storage stays alive in the copy kept).
        const QString &a = kept.stringValue();
        const QString &b = value.stringValue();
        return a.size() == b.size() && (a.constData() == b.constData() || a == b);
    }
    case Type::Bytes: return false;
    }
    return false;
}

int KeptBinding::bindText(sqlite3_stmt *statement, int index, QStringView text)
{
    if (m_utf8.size() < text.size() * 3)
        m_utf8.resize(text.size() * 3);
    char *const out = m_utf8.data();
    char *const end = writeUtf8(text, out);
    if (!end) {
        // Nothing is left bound where the text was written.
        sqlite3_bind_null(statement, index);
        return kUnpairedSurrogate;
    }
    return sqlite3_bind_text(statement, index, out, int(end - out), SQLITE_STATIC);
}

int KeptBinding::bindValue(sqlite3_stmt *statement, int index, const core::Variant &value)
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
        const std::optional<QByteArray> &stored = storedDate(value.dateValue());
        if (!stored)
            return SQLITE_RANGE;
        m_utf8 = *stored;
        return sqlite3_bind_text(statement, index, m_utf8.constData(), int(m_utf8.size()), SQLITE_STATIC);
    }
    case Type::String:
        return bindText(statement, index, value.stringValue());
    case Type::Bytes: {
        const QByteArray &bytes = value.bytesValue();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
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
