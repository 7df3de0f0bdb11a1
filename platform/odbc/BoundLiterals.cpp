#include "platform/odbc/BoundLiterals.h"

#include <QStringView>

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

}  // namespace

std::optional<BoundStatement> bindLiterals(const QString &sql, const std::vector<core::Variant> &values, QString *error)
{
    const QStringView text(sql);
    const bool schema = isSchemaStatement(text);
    BoundStatement bound;
    bound.sql.reserve(sql.size());
    bound.values.reserve(values.size());
    size_t given = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        qsizetype end = at + 1;
        if (startsComment(text, at)) {
            end = commentEnd(text, at);
        } else if (c == u'[' || c == u'"') {
            // A name left open runs to the end, where the server refuses it.
            end = quotedEnd(text, at, c == u'[' ? QChar(u']') : c);
            if (end < 0)
                end = text.size();
        } else if (c == u'?') {
            if (given == values.size())
                return failed(error, QStringLiteral("the statement has more placeholders than the %1 values given")
                                         .arg(values.size()));
            bound.values.push_back(values[given++]);
        } else if (c == u'\'') {
            end = quotedEnd(text, at, u'\'');
            if (end < 0)
                return failed(error, QStringLiteral("a text in the statement is not closed"));
            if (!schema) {
                // N'...' is the same text: its letter goes with it.
                const qsizetype size = bound.sql.size();
                if (size > 0 && (bound.sql[size - 1] == u'N' || bound.sql[size - 1] == u'n') &&
                    (size == 1 || !isNamePart(bound.sql[size - 2])))
                    bound.sql.chop(1);
                bound.sql += u'?';
                bound.values.emplace_back(text.sliced(at + 1, end - at - 2).toString().replace(QStringLiteral("''"),
                                                                                               QStringLiteral("'")));
                at = end;
                continue;
            }
        }
        bound.sql += text.sliced(at, end - at);
        at = end;
    }
    if (given != values.size())
        return failed(error, QStringLiteral("the statement has %1 placeholders but %2 values were given")
                                 .arg(given)
                                 .arg(values.size()));
    return bound;
}

}  // namespace platform::odbc
