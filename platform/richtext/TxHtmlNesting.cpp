#include "platform/richtext/TxHtmlNesting.h"

#include <QStringView>

#include <algorithm>

namespace platform::richtext::TxHtmlNesting {

namespace {

using namespace Qt::StringLiterals;

enum class Kind { Other, Table, Row, Cell, Caption, Part };

struct Tag {
    QStringView name;  // empty: no element's tag (text, a declaration)
    bool closing = false;
    qsizetype end = 0;  // one past its ">", or the end of the page
};

bool isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':';
}

// The tag at `at`, which holds "<". A quoted attribute value may hold ">".
Tag readTag(QStringView html, qsizetype at)
{
    Tag tag;
    qsizetype i = at + 1;
    tag.closing = i < html.size() && html[i] == u'/';
    if (tag.closing)
        ++i;
    const qsizetype nameStart = i;
    while (i < html.size() && isNameChar(html[i]))
        ++i;
    if (nameStart < html.size() && isNameStart(html[nameStart]))
        tag.name = html.sliced(nameStart, i - nameStart);
    else if (i < html.size() && html[i] != u'!' && html[i] != u'?') {
        tag.end = at + 1;  // a "<" of the text
        return tag;
    }
    QChar quote;
    for (; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            tag.end = i + 1;
            return tag;
        }
    }
    tag.end = html.size();
    return tag;
}

Kind kindOf(QStringView name)
{
    struct Entry {
        QStringView name;
        Kind kind;
    };
    static constexpr Entry kinds[] = {
        {u"table", Kind::Table}, {u"tr", Kind::Row},        {u"td", Kind::Cell},       {u"th", Kind::Cell},
        {u"caption", Kind::Caption}, {u"thead", Kind::Part}, {u"tbody", Kind::Part}, {u"tfoot", Kind::Part},
        {u"colgroup", Kind::Part},   {u"col", Kind::Part},
    };
    for (const Entry &entry : kinds)
        if (name.compare(entry.name, Qt::CaseInsensitive) == 0)
            return entry.kind;
    return Kind::Other;
}

// Elements whose content is no markup: a table named in a script is none.
bool holdsRawText(QStringView name)
{
    return name.compare(u"script", Qt::CaseInsensitive) == 0 || name.compare(u"style", Qt::CaseInsensitive) == 0;
}

}  // namespace

QString boundTables(const QString &html, int depth)
{
    const QStringView page(html);
    QString out;
    int open = 0;           // tables around the scan
    qsizetype copied = 0;   // the page before this is in out
    const auto replace = [&](qsizetype from, qsizetype to, QStringView with) {
        if (out.isEmpty())
            out.reserve(html.size());
        out += page.sliced(copied, from - copied);
        out += with;
        copied = to;
    };
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at)) {
        if (page.sliced(at).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->"_s, at + 4);
            at = end < 0 ? html.size() : end + 3;
            continue;
        }
        const Tag tag = readTag(page, at);
        if (!tag.closing && holdsRawText(tag.name)) {
            const qsizetype end = html.indexOf(u"</"_s + tag.name.toString(), tag.end, Qt::CaseInsensitive);
            at = end < 0 ? html.size() : end + 2;
            continue;
        }
        const Kind kind = tag.name.isEmpty() ? Kind::Other : kindOf(tag.name);
        const bool deeper = open > depth || (open == depth && kind == Kind::Table && !tag.closing);
        if (kind == Kind::Table)
            open = tag.closing ? std::max(0, open - 1) : open + 1;
        if (deeper && kind != Kind::Other) {
            // A table taken apart: each of its rows, cells and captions and the text after it
            // start paragraphs of their own; its other tags go.
            const bool breaks = kind == Kind::Table ? tag.closing : !tag.closing && kind != Kind::Part;
            replace(at, tag.end, breaks ? u"<p>" : u"");
        }
        at = tag.end;
    }
    if (copied == 0)
        return html;
    out += page.sliced(copied);
    return out;
}

}  // namespace platform::richtext::TxHtmlNesting
