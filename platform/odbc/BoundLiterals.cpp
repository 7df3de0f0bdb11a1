#include "platform/odbc/BoundLiterals.h"

#include <QHash>
#include <QStringView>

#include <vector>

namespace platform::odbc {

namespace {

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// The end of what starts at `from` and runs until `close` (doubled: a close inside); -1 when it
// is not closed.
qsizetype quotedEnd(QStringView sql, qsizetype from, QChar close)
{
    for (qsizetype i = from + 1; i < sql.size(); ++i) {
        if (sql[i] != close)
            continue;
        if (i + 1 < sql.size() && sql[i + 1] == close)
            ++i;
        else
            return i + 1;
    }
    return -1;
}

// The end of the comment starting at `from` ("--" to the line's end; "/*" to its "*/", nesting).
qsizetype commentEnd(QStringView sql, qsizetype from)
{
    if (sql[from] == u'-') {
        const qsizetype end = sql.indexOf(u'\n', from);
        return end < 0 ? sql.size() : end + 1;
    }
    int depth = 0;
    for (qsizetype i = from; i + 1 < sql.size(); ++i) {
        if (sql[i] == u'/' && sql[i + 1] == u'*') {
            ++depth;
            ++i;
        } else if (sql[i] == u'*' && sql[i + 1] == u'/') {
            ++i;
            if (--depth == 0)
                return i + 1;
        }
    }
    return sql.size();
}

bool startsComment(QStringView sql, qsizetype at)
{
    return at + 1 < sql.size() && ((sql[at] == u'-' && sql[at + 1] == u'-') || (sql[at] == u'/' && sql[at + 1] == u'*'));
}

// Create, Alter or Drop as the first word, after blanks and comments.
bool isSchemaStatement(QStringView sql)
{
    qsizetype at = 0;
    while (at < sql.size()) {
        if (sql[at].isSpace())
            ++at;
        else if (startsComment(sql, at))
            at = commentEnd(sql, at);
        else
            break;
    }
    qsizetype end = at;
    while (end < sql.size() && isNamePart(sql[end]))
        ++end;
    const QStringView word = sql.sliced(at, end - at);
    for (const QStringView schema : {u"Create", u"Alter", u"Drop"}) {
        if (word.compare(schema, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::nullopt_t failed(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// A stretch of the statement: a text ('...' or N'...', from its first character to past its
// closing quote), one of the caller's "?" placeholders, or anything else.
struct Piece {
    enum class Kind { Other, Text, Placeholder };
    Kind kind;
    qsizetype begin;
    qsizetype end;
};

// The statement cut into pieces; nullopt when a text is not closed.
std::optional<std::vector<Piece>> piecesOf(QStringView sql)
{
    std::vector<Piece> pieces;
    qsizetype at = 0;
    while (at < sql.size()) {
        const QChar c = sql[at];
        Piece piece{Piece::Kind::Other, at, at + 1};
        if (startsComment(sql, at)) {
            piece.end = commentEnd(sql, at);
        } else if (c == u'[' || c == u'"') {
            // A name left open runs to the end, where the server refuses it.
            piece.end = quotedEnd(sql, at, c == u'[' ? QChar(u']') : c);
            if (piece.end < 0)
                piece.end = sql.size();
        } else if (c == u'?') {
            piece.kind = Piece::Kind::Placeholder;
        } else if (c == u'\'') {
            piece = {Piece::Kind::Text, at, quotedEnd(sql, at, u'\'')};
            if (piece.end < 0)
                return std::nullopt;
            // N'...' is the same text: its letter goes with it.
            if (at > 0 && (sql[at - 1] == u'N' || sql[at - 1] == u'n') && (at == 1 || !isNamePart(sql[at - 2])) &&
                !pieces.empty() && pieces.back().kind == Piece::Kind::Other && pieces.back().end == at) {
                --piece.begin;
                if (--pieces.back().end == pieces.back().begin)
                    pieces.pop_back();
            }
        }
        at = piece.end;
        if (piece.kind == Piece::Kind::Other && !pieces.empty() && pieces.back().kind == Piece::Kind::Other)
            pieces.back().end = piece.end;
        else
            pieces.push_back(piece);
    }
    return pieces;
}

// A text no driver can read as anything else, in any place of a statement: no quote, backslash,
// parameter mark, escape brace, control character or half of a surrogate pair.
bool isPlain(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate() || QStringView(u"'\\?{}").contains(c))
            return false;
    }
    return true;
}

}  // namespace

std::optional<BoundStatement> bindLiterals(const QString &sql, const std::vector<core::Variant> &values, QString *error)
{
    const QStringView text(sql);
    const std::optional<std::vector<Piece>> pieces = piecesOf(text);
    if (!pieces)
        return failed(error, QStringLiteral("a text in the statement is not closed"));
    const bool schema = isSchemaStatement(text);
    const auto valueOf = [&text](const Piece &piece) {
        const qsizetype open = text.indexOf(u'\'', piece.begin);
        return text.sliced(open + 1, piece.end - open - 2).toString().replace(QStringLiteral("''"), QStringLiteral("'"));
    };
    // A text written more than once stays where it is written when it is plain: the server takes
    // a select item repeated in GROUP BY as the same only when its texts are (two parameters
    // are two values to it).
    QHash<QString, int> written;
    for (const Piece &piece : *pieces) {
        if (piece.kind == Piece::Kind::Text)
            ++written[valueOf(piece)];
    }
    BoundStatement bound;
    bound.sql.reserve(sql.size());
    bound.values.reserve(values.size());
    size_t given = 0;
    for (const Piece &piece : *pieces) {
        if (piece.kind == Piece::Kind::Placeholder) {
            if (given == values.size())
                return failed(error, QStringLiteral("the statement has more placeholders than the %1 values given")
                                         .arg(values.size()));
            bound.values.push_back(values[given++]);
        } else if (piece.kind == Piece::Kind::Text && !schema) {
            QString value = valueOf(piece);
            if (written.value(value) < 2 || !isPlain(value)) {
                bound.sql += u'?';
                bound.values.emplace_back(std::move(value));
                continue;
            }
        }
        bound.sql += text.sliced(piece.begin, piece.end - piece.begin);
    }
    if (given != values.size())
        return failed(error, QStringLiteral("the statement has %1 placeholders but %2 values were given")
                                 .arg(given)
                                 .arg(values.size()));
    return bound;
}

}  // namespace platform::odbc
