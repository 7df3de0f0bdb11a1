/*
 * Searches, splits and rewrites SQL text without parsing it. A mask of the quoted literals lets
 * the keyword searches, the splitter and the rewriter pass over quoted text, while the plain
 * searches and replaceAll look inside literals too. Searches run on folded copies, but the
 * positions found are used on the original text, so folding must keep every character at its
 * index. The remaining functions prepare values for a statement: quotes, Like patterns and
 * numbers.
 */
#include "services/QueryText.h"

#include "core/TextCompare.h"

#include <QLocale>

#include <algorithm>

#include <cmath>
#include <vector>

namespace services::querytext {

namespace {

// Marks the characters that lie inside a quoted literal, quotes included. A doubled quote inside
// a literal stays inside it.
std::vector<bool> literalMask(const QString &sql)
{
    std::vector<bool> inside(size_t(sql.size()), false);
    // A null quote means the scan is outside a literal; otherwise it holds the character that must
    // close it, so a " inside '...' is plain content.
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (quote.isNull()) {
            if (c == u'\'' || c == u'"') {
                quote = c;
                inside[size_t(i)] = true;
            }
            continue;
        }
        inside[size_t(i)] = true;
        if (c == quote) {
            // The second quote of a pair is marked and skipped here, so it cannot close the
            // literal: all six characters of 'a''b' are marked. A literal never closed is marked
            // to the end of the text.
            if (i + 1 < sql.size() && sql[i + 1] == quote)
                inside[size_t(++i)] = true;
            else
                quote = QChar();
        }
    }
    return inside;
}

// Tells whether a whole stretch is free of literals; one marked character rejects it. The stretch
// must lie within the mask, as there is no range check.
bool outside(const std::vector<bool> &mask, qsizetype position, qsizetype length)
{
    for (qsizetype i = position; i < position + length; ++i) {
        if (mask[size_t(i)])
            return false;
    }
    return true;
}

}  // namespace

qsizetype find(const QString &text, const QString &word, qsizetype from)
{
    if (word.isEmpty() || from < 0 || from > text.size())
        return -1;
    // inStrText counts from 1 and this function from 0, hence the + 1 and - 1; its 0 for no match
    // becomes -1.
    return core::inStrText(text, word, from + 1) - 1;
}

qsizetype findLast(const QString &text, const QString &word)
{
    if (word.isEmpty())
        return -1;
    return core::foldForCompare(text).lastIndexOf(core::foldForCompare(word));
}

bool contains(const QString &text, const QString &word)
{
    return find(text, word) >= 0;
}

bool startsWith(const QString &text, const QString &word)
{
    return text.size() >= word.size() && equals(text.left(word.size()), word);
}

bool endsWith(const QString &text, const QString &word)
{
    return text.size() >= word.size() && equals(text.right(word.size()), word);
}

bool equals(const QString &a, const QString &b)
{
    return core::compareText(a, b) == 0;
}

// Returns the first match at or after from that lies wholly outside literals, or -1. A match
// touching a literal is passed over and the search resumes one character later, so overlapping
// matches are tried too.
qsizetype findKeyword(const QString &sql, const QString &word, qsizetype from)
{
    if (word.isEmpty() || from < 0)
        return -1;
    const QString folded = core::foldForCompare(sql);
    const QString foldedWord = core::foldForCompare(word);
    std::vector<bool> mask;
    for (qsizetype at = folded.indexOf(foldedWord, from); at >= 0; at = folded.indexOf(foldedWord, at + 1)) {
        // The mask is built at the first match, so a statement without the word costs no second
        // scan. A match implies non-empty text, so the mask is built just once.
        if (mask.empty())
            mask = literalMask(sql);
        if (outside(mask, at, word.size()))
            return at;
    }
    return -1;
}

qsizetype findLastKeyword(const QString &sql, const QString &word)
{
    if (word.isEmpty() || sql.size() < word.size())
        return -1;
    const QString folded = core::foldForCompare(sql);
    const QString foldedWord = core::foldForCompare(word);
    std::vector<bool> mask;
    // Walks backwards from the last match. At 0 the loop must end here, because lastIndexOf takes
    // -1 as the last character and would start over from the end.
    for (qsizetype at = folded.lastIndexOf(foldedWord); at >= 0;
         at = at == 0 ? -1 : folded.lastIndexOf(foldedWord, at - 1)) {
        if (mask.empty())
            mask = literalMask(sql);
        if (outside(mask, at, word.size()))
            return at;
    }
    return -1;
}

bool containsKeyword(const QString &sql, const QString &word)
{
    return findKeyword(sql, word) >= 0;
}

// Cuts the text where the mask changes and passes each run outside literals to rewrite, copying
// quoted runs as they are. For a='?' rewrite sees only a= and never the whole statement. Empty
// input still calls rewrite once, with an empty string.
QString mapOutsideLiterals(const QString &sql, const std::function<QString(const QString &)> &rewrite)
{
    const std::vector<bool> mask = literalMask(sql);
    QString result;
    result.reserve(sql.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i <= sql.size(); ++i) {
        // The end of the text is tested first, since the mask has no entry there; this extra step
        // also flushes the last run.
        const bool boundary = i == sql.size() || (i > 0 && mask[size_t(i)] != mask[size_t(i - 1)]);
        if (!boundary)
            continue;
        const QString part = sql.mid(run, i - run);
        result += run < sql.size() && mask[size_t(run)] ? part : rewrite(part);
        run = i;
    }
    return result;
}

// Returns the first bare ? or the first quoted placeholder, quotes included, so that a replacement
// can bring its own quotes. In Like '%?%' the span starts at 5 with length 5. A literal such as
// 'Why?' holds other characters and is skipped.
TextSpan firstPlaceholder(const QString &sql)
{
    // A literal holding one "?" and wildcards only is a placeholder written in quotes.
    const auto placeholderLiteral = [](QStringView content) {
        return content.count(u'?') == 1 &&
               std::all_of(content.begin(), content.end(), [](QChar c) { return c == u'?' || c == u'%' || c == u'*'; });
    };
    QChar quote;
    qsizetype start = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (quote.isNull()) {
            if (c == u'\'' || c == u'"') {
                quote = c;
                start = i;
            } else if (c == u'?') {
                return {i, 1};
            }
            continue;
        }
        if (c != quote)
            continue;
        // A doubled quote belongs to the content. Such a literal then fails the placeholder test,
        // because a quote is neither ? nor a wildcard.
        if (i + 1 < sql.size() && sql[i + 1] == quote) {
            ++i;
            continue;
        }
        if (placeholderLiteral(QStringView(sql).mid(start + 1, i - start - 1)))
            return {start, i - start + 1};
        quote = QChar();
    }
    return {};
}

QString replaceOutsideLiterals(const QString &sql, QChar find, const QString &with)
{
    if (!sql.contains(find))
        return sql;
    // The replacement works in place, so it runs on a copy of the part. Inserted text is not
    // searched again.
    return mapOutsideLiterals(sql, [&](const QString &part) { return QString(part).replace(find, with); });
}

// Splits only at separators outside literals and parentheses: a,f(b,c),'x,y' gives a, f(b,c) and
// 'x,y'. The parts keep their surrounding blanks.
QStringList splitOutsideLiterals(const QString &sql, QChar separator)
{
    const std::vector<bool> mask = literalMask(sql);
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (mask[size_t(i)])
            continue;
        if (sql[i] == u'(')
            ++depth;
        else if (sql[i] == u')')
            --depth;
        else if (sql[i] == separator && depth == 0) {
            parts << sql.mid(start, i - start);
            start = i + 1;
        }
    }
    // Only the last part is dropped when blank; empty parts before it stay, so a,,b, gives a, an
    // empty part and b.
    if (const QString last = sql.mid(start); !trimmed(last).isEmpty())
        parts << last;
    return parts;
}

QString replaceAll(const QString &text, const QString &find, const QString &with)
{
    // An empty search text matches everywhere without moving forward, so the loop below would
    // never end.
    if (find.isEmpty())
        return text;
    const QString folded = core::foldForCompare(text);
    const QString foldedFind = core::foldForCompare(find);
    QString result;
    qsizetype copied = 0;
    // Each search starts after the previous match, so inserted text is never searched and matches
    // do not overlap: replacing aa by b in aaa gives ba.
    for (qsizetype at = folded.indexOf(foldedFind); at >= 0; at = folded.indexOf(foldedFind, copied)) {
        result += QStringView(text).mid(copied, at - copied);
        result += with;
        copied = at + find.size();
    }
    result += QStringView(text).mid(copied);
    return result;
}

// Strips the space character only; unlike QString::trimmed, it leaves tabs and line breaks in
// place.
QString trimmed(const QString &text)
{
    return rightTrimmed(leftTrimmed(text));
}

QString leftTrimmed(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    return text.mid(start);
}

QString rightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

QString doubledQuotes(const QString &text)
{
    QString result = text;
    return result.replace(u'\'', QStringLiteral("''"));
}

// Gives a complete literal: O'Neil becomes 'O''Neil', and empty text becomes two quotes.
QString quoted(const QString &text)
{
    return u'\'' + doubledQuotes(text) + u'\'';
}

// Escapes only the bracket, so % and _ typed by the user still work as wildcards: a[1% becomes
// a[[]1%. The result has no outer quotes.
QString likeText(const QString &typed)
{
    return doubledQuotes(typed).replace(u'[', QStringLiteral("[[]"));
}

// Takes every wildcard literally and doubles the quotes for use inside a literal: 5%'s becomes
// 5[%]''s. The caller adds the outer quotes.
QString likeLiteral(const QString &typed)
{
    return doubledQuotes(likePatternLiteral(typed));
}

// Puts each wildcard in brackets so that it stands for itself, turning a_b into a[_]b. Quotes are
// not doubled here; likeLiteral does that.
QString likePatternLiteral(const QString &typed)
{
    static const QString wildcards = QStringLiteral("%_*?#[");
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        if (wildcards.contains(c))
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out;
}

QString firstSelectItem(const QString &sql)
{
    const qsizetype select = findKeyword(sql, QStringLiteral("Select"));
    if (select < 0)
        return QString();
    // 6 is the length of "Select".
    const qsizetype start = select + 6;
    qsizetype end = findKeyword(sql, QStringLiteral("From"), start);
    if (end < 0)
        end = sql.size();
    const qsizetype comma = findKeyword(sql, QStringLiteral(","), start);
    // A comma counts only before From, so one in a later clause cannot stretch the item. In Select
    // Id, Name From T the item ends at the comma and gives Id.
    if (comma >= 0 && comma < end)
        end = comma;
    return trimmed(sql.mid(start, end - start));
}

QString plainNumber(double value)
{
    // Whole numbers below 1e15 are held exactly by a double and fit qint64, so 3.0 prints as 3.
    // Others are printed in the shortest form without an exponent, such as 2.5.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Accepts an optional sign, ASCII digits and at most one point, so -1, .5 and 5. pass, while 1e5,
// 1,000 and text with blanks fail.
bool isPlainNumber(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= u'0' && text[i] <= u'9')
            ++digits;
        else if (text[i] == u'.' && !point)
            point = true;
        else
            return false;
    }
    // At least one digit is required, which rejects empty text, a lone sign and a lone point.
    return digits > 0;
}

}  // namespace services::querytext
