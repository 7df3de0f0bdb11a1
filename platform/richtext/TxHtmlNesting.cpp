#include "platform/richtext/TxHtmlNesting.h"

#include <QStringView>

#include <algorithm>

namespace platform::richtext::TxHtmlNesting {

namespace {

using namespace Qt::StringLiterals;

enum class Kind { Other, Table, Row, Cell, Caption, Part };

struct Tag {
    QStringView name;  // empty: no element's tag (a declaration, a comment)
    bool closing = false;
    qsizetype end = 0;  // one past its ">", or the end of the page
};

qsizetype skipSpace(QStringView html, qsizetype i)
{
    while (i < html.size() && html[i].isSpace())
        ++i;
    return i;
}

// One past the next ">" from `i`, or the end of the page.
qsizetype pastClose(QStringView html, qsizetype i)
{
    const qsizetype close = html.indexOf(u'>', i);
    return close < 0 ? html.size() : close + 1;
}

struct Word {
    qsizetype end = 0;
    bool empty = true;
};

// A word of a tag as Qt's reader takes it: quoted when it starts with a quote mark (a quote
// elsewhere is a character of the word), else ended by a space, "<", "=", ">" or "/>".
Word readWord(QStringView html, qsizetype i)
{
    const qsizetype start = i;
    if (i < html.size() && (html[i] == u'"' || html[i] == u'\'')) {
        const QChar quote = html[i++];
        bool empty = true;
        while (i < html.size()) {
            const QChar c = html[i++];
            if (quote == u'\'' && c == u'\\' && i < html.size() && html[i] == u'\'') {
                ++i;
            } else if (c == quote) {
                break;
            }
            empty = false;
        }
        return {i, empty};
    }
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'>' || c == u'<' || c == u'=' || c.isSpace() || (c == u'/' && i + 1 < html.size() && html[i + 1] == u'>'))
            break;
        ++i;
    }
    return {i, i == start};
}

// The tag at `at`, which holds "<", read as Qt's reader reads it: every "<" opens a tag, an end
// tag or a declaration ends at the next ">", an element's tag after its attributes.
Tag readTag(QStringView html, qsizetype at)
{
    Tag tag;
    qsizetype i = skipSpace(html, at + 1);
    if (i < html.size() && html[i] == u'!') {
        if (html.sliced(i + 1).startsWith(u"--")) {
            const qsizetype end = html.indexOf(u"-->", i + 3);
            tag.end = end < 0 ? html.size() : end + 3;
        } else {
            tag.end = pastClose(html, i);
        }
        return tag;
    }
    tag.closing = i < html.size() && html[i] == u'/';
    if (tag.closing)
        ++i;
    const Word name = readWord(html, i);
    tag.name = html.sliced(i, name.end - i);
    i = name.end;
    if (tag.closing) {
        tag.end = pastClose(html, i);
        return tag;
    }
    while (i < html.size()) {
        i = skipSpace(html, i);
        if (i >= html.size() || html[i] == u'>' || html[i] == u'/')
            break;
        const Word key = readWord(html, i);
        if (key.empty)
            break;
        i = skipSpace(html, key.end);
        if (i < html.size() && html[i] == u'=')
            i = readWord(html, skipSpace(html, i + 1)).end;
    }
    tag.end = pastClose(html, i);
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
