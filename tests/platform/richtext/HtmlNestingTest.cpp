// The pass that takes apart an HTML page's tables nested past the engine's bound before Qt's reader
// sees the page: the tables it keeps are the page's own, the text of the others stays in reading
// order, and markup that only looks like a table (in a comment, a script, a quoted attribute)
// counts for nothing.
#include "StoryShape.h"

#include "platform/richtext/TxHtmlNesting.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace richtext_test {
namespace {

using namespace platform::richtext;
using namespace Qt::StringLiterals;

struct Read {
    int depth;
    QStringList words;
};

Read readByQt(const QString &html)
{
    QTextDocument document;
    document.setPageSize(QSizeF(0, 0));  // never laid out
    document.setHtml(html);
    return {deepestTable(*document.rootFrame()), words(document.toPlainText())};
}

TEST(HtmlNesting, TablesPastTheBoundBecomeParagraphsOfTheirCell)
{
    struct Case {
        const char *name;
        QString html;
        int depth;  // after a pass with the bound 2
        QStringList words;
    };
    const QStringList letters = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s};
    const Case cases[] = {
        {"three levels",
         u"<table><tr><td>a<table><tr><td>b<table><tr><td>c</td><td>d</td></tr><tr><td>e</td></tr></table>f</td></tr></table>g</td></tr></table>h"_s,
         2, letters},
        {"in capitals, with header cells and a caption",
         u"<TABLE><TR><TD>a<Table><tr><TH>b<TABLE><CAPTION>c</CAPTION><THEAD><TR><TH>d</TH></TR></THEAD><TBODY><TR><TD>e</TD></TR></TBODY></TABLE>f</TH></tr></Table>g</TD></TR></TABLE>h"_s,
         2, letters},
        {"end tags left out",
         u"<table><tr><td>a<td>b<table><tr><td>c<table><tr><td>d<tr><td>e</table>f</table>g</table>h"_s, 2, letters},
        {"a quoted > and a table named in an attribute",
         u"<table title=\"a>b\"><tr><td>a<table><tr><td>b<table summary='<table>'><tr><td>c</td></tr></table>d</td></tr></table></td></tr></table>e"_s,
         2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}},
        {"tables in a comment and a script count for nothing",
         u"<!-- <table><table><table> --><script>var s = '<table><table><table>';</script><table><tr><td>a<table><tr><td>b</td></tr></table></td></tr></table>"_s,
         2, {u"a"_s, u"b"_s}},
        {"a stray end tag", u"</table></td>a<table><tr><td>b</td></tr></table>"_s, 1, {u"a"_s, u"b"_s}},
        // Qt's reader takes a quote inside an unquoted value, or inside an end tag, as a character.
        {"quotes inside unquoted values",
         u"<table><tr><td class=a\"b>a<table><tr><td>b<table><tr><td title=c'd>c</td></tr></table>d</td></tr></table>e</td></tr></table>f<p class=x\">"_s,
         2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}},
        {"a quote inside an end tag",
         u"<table><tr><td>a</td x=\"><td>b<table><tr><td>c<table><tr><td>d</td y=\"></tr></table></td></tr></table></td></tr></table>e"_s,
         2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}},
        {"blanks after the opening mark",
         u"< table><tr><td>a< table><tr><td>b<\ttable><tr><td>c</td></tr></table>d</td></tr></table>e</td></tr></table>"_s,
         2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}},
        {"a comment opened after a blank", u"< !-- <table><table><table> --><table><tr><td>a</td></tr></table>"_s, 1, {u"a"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readByQt(TxHtmlNesting::boundTables(c.html, 2));
        EXPECT_EQ(read.depth, c.depth);
        EXPECT_EQ(read.words, c.words);
        EXPECT_EQ(readByQt(c.html).words, c.words);  // what Qt reads of the page as it came
    }
}

TEST(HtmlNesting, APageWithinTheBoundPassesAsItIs)
{
    const QString page = u"<!DOCTYPE html><html><head><style>td > p { color: red }</style></head><body>"
                         "<table><tr><td>a<table><tr><td>b</td></tr></table></td></tr></table>< not a tag"
                         "<!-- <table><table><table> --></body></html>"_s;
    EXPECT_EQ(TxHtmlNesting::boundTables(page, 2), page);
}

}  // namespace
}  // namespace richtext_test
