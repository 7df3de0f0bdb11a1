/*
 * Builds and rewrites SQL text before it is run. Filling works in two stages: one scan of the
 * untouched text notes each "?" and the quote around it, then a second string is assembled from
 * the pieces between them and the values, which go through one of two writers depending on that
 * quote. Date literals of both dialects are cut from the text that storeddate::fromSerial gives,
 * by fixed character positions. Routing and line break conversion are separate helpers that work
 * on the text alone. The functions keep no state between calls.
 */
#include "platform/db/SqlText.h"

#include "platform/db/StoredDate.h"

#include "core/Convert.h"
#include "core/DateTime.h"

#include <algorithm>

namespace platform::db {

namespace {

// One UTF-16 unit, so it swaps for a single character. Stored texts hold it: with another value
// here, their breaks would no longer be restored.
constexpr char16_t kStoredLineBreak = u'\u2225';  // "∥"

// Digits with an optional sign, decimal point and exponent, nothing else: what a bare
// placeholder may take from a text.
bool isPlainNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - start;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype count = digits();
    if (i < n && text[i] == u'.') {
        ++i;
        count += digits();
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "", "-"
    // and "." do not.
    if (count == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        // An exponent mark needs digits of its own: "1e5" passes, "1e" and "1e+" do not.
        if (digits() == 0)
            return false;
    }
    return i == n;
}

// Whole numbers are written straight into the text: most placeholders take keys.
void appendWhole(QString &out, qint64 number)
{
    // Enough for any qint64: the largest magnitude has 19 digits, and the sign is appended
    // separately.
    char16_t digits[20];
    char16_t *end = digits + 20;
    char16_t *p = end;
    const bool negative = number < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and negating it
    // as signed would overflow.
    quint64 rest = negative ? 0 - quint64(number) : quint64(number);
    do {
        *--p = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (negative)
        out += u'-';
    out += QStringView(p, end - p);
}

// Appends what a bare placeholder receives; false when the value is refused there.
bool appendBare(QString &out, const SqlArgument &argument)
{
    if (const auto *fragment = std::get_if<SqlFragment>(&argument)) {
        out += fragment->text;
        return true;
    }
    const core::Variant &value = std::get<core::Variant>(argument);
    using Type = core::Variant::Type;
    switch (value.type()) {
    case Type::Empty:
    case Type::Null:
        return true;
    case Type::Integer:
        appendWhole(out, value.integerValue());
        return true;
    case Type::Long:
        appendWhole(out, value.longValue());
        return true;
    case Type::Boolean:
    case Type::Double:
        out += core::CStr(value);
        return true;
    case Type::String: {
        // Blanks around the number are dropped from what is written too. A text that is empty or
        // all blanks has no digit and is refused, unlike an Empty or Null value.
        const QStringView trimmed = QStringView(value.stringValue()).trimmed();
        if (!isPlainNumber(trimmed))
            return false;
        out += trimmed;
        return true;
    }
    case Type::Date:
    case Type::Bytes:
        break;
    }
    return false;
}

// A value between quotes: its text with the quote doubled.
void appendQuoted(QString &out, const SqlArgument &argument, QChar quote)
{
    const QString text = std::holds_alternative<SqlFragment>(argument)
                             ? std::get<SqlFragment>(argument).text
                             : core::CStr(std::get<core::Variant>(argument));
    if (!text.contains(quote)) {
        out += text;
        return;
    }
    // Only the surrounding kind of quote is doubled: between single quotes O'Neil becomes O''Neil,
    // while a double quote stays single.
    for (const QChar c : text) {
        out += c;
        if (c == quote)
            out += c;
    }
}

// Takes the month from position 5, the day from 8, the year from the first four characters and the
// time from 11 on: "2010-11-15 09:05:03" gives "#11/15/2010 09:05:03#".
QString jetDate(const QString &stored, bool withTime)
{
    QString text = stored.mid(5, 2) + u'/' + stored.mid(8, 2) + u'/' + stored.left(4);
    if (withTime)
        text += u' ' + stored.mid(11);
    return u'#' + text + u'#';
}

QString nowLiteral(SqlDialect dialect)
{
    // The server works out this time itself when it runs the statement; the Jet literal is fixed
    // when the text is built.
    if (dialect == SqlDialect::Server)
        return QStringLiteral(" Getdate() ");
    return jetDate(storeddate::fromSerial(core::Now()).value_or(QString()), true);
}

}  // namespace

// For a='?' and b=? this gives position 3 with the single quote and position 12 with none.
std::vector<Placeholder> placeholdersOf(QStringView sql)
{
    std::vector<Placeholder> found;
    QChar quote;  // the quote the text stands in, or none
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Tested before the quotes, so a "?" inside a quoted text counts as well and records which
        // quote it stands in.
        if (c == u'?') {
            found.push_back({i, quote});
        } else if (quote.isNull()) {
            // Only outside quotes does a quote character open a text; inside one, the other kind
            // is an ordinary character.
            if (c == u'\'' || c == u'"')
                quote = c;
        } else if (c == quote) {
            // A doubled quote stays inside the text.
            if (i + 1 < sql.size() && sql[i + 1] == quote)
                ++i;
            else
                quote = QChar();
        }
    }
    return found;
}

bool fillPlaceholders(QString &sql, const std::vector<SqlArgument> &values, QString *error)
{
    const std::vector<Placeholder> placeholders = placeholdersOf(sql);
    const size_t filledCount = std::min(placeholders.size(), values.size());
    if (filledCount == 0)
        return true;  // no placeholder filled: the text stays as it is
    QString filled;
    filled.reserve(sql.size() + 64);
    bool refused = false;
    qsizetype copied = 0;  // text before this is in filled
    // A view into sql, whose positions the placeholders refer to: sql must stay unchanged until
    // the last piece is copied, hence the separate string.
    const QStringView text(sql);
    for (size_t next = 0; next < filledCount; ++next) {
        const Placeholder &placeholder = placeholders[next];
        filled += text.mid(copied, placeholder.position - copied);
        copied = placeholder.position + 1;
        const SqlArgument &value = values[next];
        if (!placeholder.quote.isNull()) {
            appendQuoted(filled, value, placeholder.quote);
        } else if (!appendBare(filled, value)) {
            // Only the first refusal is described, counting values from 1; error is untouched when
            // nothing is refused.
            if (error && !refused)
                *error = QStringLiteral("value %1 is neither a number nor built by the program; "
                                        "it belongs between quotes")
                             .arg(next + 1);
            refused = true;
        }
    }
    filled += text.mid(copied);
    sql = filled;
    // sql has been replaced even when this is false, so a caller that must not run a partly filled
    // text has to check the result.
    return !refused;
}

QString dateLiteral(const std::optional<core::Variant> &value, SqlDialect dialect, bool *failed)
{
    if (failed)
        *failed = false;
    if (!value || value->type() != core::Variant::Type::Date)
        return nowLiteral(dialect);
    const std::optional<QString> stored = storeddate::fromSerial(value->dateValue());
    if (!stored) {
        if (failed)
            *failed = true;
        return nowLiteral(dialect);
    }
    // The first ten characters are the date alone; the time of day is dropped here, as it is for
    // Jet below.
    if (dialect == SqlDialect::Server)
        return u'\'' + stored->left(10).replace(u'-', u'/') + u'\'';
    return jetDate(*stored, false);
}

RoutedText routeOf(const QString &sql, PrefixMatch match)
{
    const Qt::CaseSensitivity sensitivity =
        match == PrefixMatch::Exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The prefix counts only at the very start: a text with a blank before it goes to the main
    // database.
    if (sql.startsWith(QStringLiteral("CL:"), sensitivity))
        return {Route::Local, sql.mid(3)};
    return {Route::Main, sql};
}

// CR LF is the platform's line break; a lone LF or CR (text typed on this system) is one too.
QString storeLineBreaks(const QString &text)
{
    QString stored = text;
    // The pair goes first: replaced singly, its CR and LF would leave two marks for one break.
    stored.replace(QStringLiteral("\r\n"), QString(kStoredLineBreak));
    stored.replace(u'\n', kStoredLineBreak);
    stored.replace(u'\r', kStoredLineBreak);
    return stored;
}

QString restoreLineBreaks(const QString &text)
{
    QString restored = text;
    return restored.replace(QChar(kStoredLineBreak), QStringLiteral("\r\n"));
}

}  // namespace platform::db
