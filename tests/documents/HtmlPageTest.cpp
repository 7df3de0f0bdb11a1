// Pages the HTML export makes from the engine's page, compared byte for byte, each also read by
// tidy (HTML 4.01 Transitional) and xmllint.
#include "tests/documents/HtmlExportFixture.h"

#include <QDir>

namespace documents_test {
namespace {

using namespace Qt::StringLiterals;

// The engine's paragraph and run, as its page writes them.
const QString kPlain = u"text-indent:0pt;margin-left:0pt;margin-top:0pt;margin-bottom:0pt;margin-right:0pt;line-height:100%;"_s;
// The pieces are joined as given, so content must already be escaped HTML and attributes must
// start with a blank, as in " align=\"right\"", or they would run into the tag name. Because
// attributes come last, a caller that wants them must name the style too, which is why the
// alignment case passes kPlain. Passing a style replaces kPlain whole: "margin-left:8pt;" leaves a
// paragraph without the zero margins and the line height.
QString para(const QString &content, const QString &style = kPlain, const QString &attributes = QString())
{
    // Each paragraph ends in a line break of its own, so calls can be added together with + to
    // make a body of several paragraphs.
    return u"<p"_s + attributes + u" style=\""_s + style + u"\">"_s + content + u"</p>\r\n"_s;
}
// Size is a bare number, since the unit is added below. The heading case turns on it together with
// the paragraph's left margin: 14 with 8pt is expected as h3, 16 with 6pt as h1, while 14 with 3pt
// stays a div. Text goes in unescaped, so a case about markup characters writes &amp; and &lt;
// itself. No line break follows a span, so neighbouring spans touch in the input, and the breaks
// between them in an expected page come from the export.
QString span(const QString &text, const QString &size = u"10"_s)
{
    // The font name stands in single quotes because the style attribute is already in double
    // quotes; a double quote here would end the attribute early.
    return u"<span style=\"font-family:'Arial';font-size:"_s + size + u"pt;\">"_s + text + u"</span>"_s;
}
// Style must be empty or end in a semicolon, because the padding follows it directly:
// "width:80pt;" becomes "width:80pt;padding-left: 1px;", whereas "width:80pt" would swallow the
// first padding declaration into its value.
QString cell(const QString &style, const QString &content, const QString &attributes = u" valign=\"top\""_s)
{
    // Content is one or more para() results. The expected pages show what becomes of them: one
    // paragraph comes out as "A<br>" and two of one alignment as "上<br>下<br>", but a left and a
    // right one stay separate divs inside the cell.
    return u"<td style=\""_s + style + u"padding-left: 1px;padding-right: 1px;margin-bottom: 4pt;\""_s + attributes
           + u">\r\n"_s + content + u"</td>\r\n"_s;
}
// The default attributes announce two columns, so they suit rows of two cells. Passing attributes
// replaces all of them, as the joining case does for its one-cell tables: with widths 400, 390 and
// 350, the second is taken up to 400 and the third keeps 350. Rows may also begin with a colgroup,
// which has to come before the first row.
QString table(const QString &rows, const QString &attributes = u" cellspacing=\"0\" cellpadding=\"0\" cols=\"2\""_s)
{
    // Nothing but the line break separates two table() results added together, so the export sees
    // them as adjacent. A paragraph between them, as in the column group case, keeps them apart.
    return u"<table"_s + attributes + u">\r\n"_s + rows + u"</table>\r\n"_s;
}
// A row carries no style, so a class on an expected tr can come only from its cells. With heights
// of 20pt and 30pt the first row gets tr01, and the second row, whose cells give no height, stays
// a plain tr.
QString row(const QString &cells)
{
    return u"<tr>\r\n"_s + cells + u"</tr>\r\n"_s;
}

// The cases fill these fields by position, so their order must not change without changing every
// case. Tips stays last because most cases leave it out and rely on its default.
struct PageCase {
    const char *name;
    // HTML as the engine would write it, built with the helpers above or by hand where a case
    // needs other markup, such as lists and links.
    QString body;
    // Starts with the line break that follows the head and ends at "</html>" with no break after
    // it. Class names are numbered per tag in order of first use, so they tell which elements
    // share a style: in the equal styles case "color:#FF0000;" and "COLOR:#ff0000;" both give
    // sp01, and the blue span gives sp02.
    QString expected;  // the page after "</head>"
    // Plain text, not HTML: each tip is the term, a tab, the explanation and a carriage return.
    // The term is matched against the link's unescaped text, so A & <B> "C" here answers to "A
    // &amp; &lt;B&gt; &quot;C&quot;" in the body. A term missing from the list gets the link's own
    // target instead, as 外 with "#TP_別" gives the title "外 : 別".
    QString tips = QString();
};


// Builds the whole list anew on every call. The tests pick cases by index, so each call must
// return the same cases in the same order; a case put in the middle shifts the numbers of those
// after it.
std::vector<PageCase> pageCases()
{
    // Neighbouring literals are joined before the _s suffix applies, so an expected page is one
    // QString though only its last piece carries the suffix. A + between pieces needs a QString on
    // at least one side, which is why bodies built from several calls put _s on each piece.
    return {
        {"one paragraph of text takes its span's style into the paragraph",
         para(span(u"こんにちは"_s)),
         u"\r\n"
         u"<body>\r\n"
         u"  <div class=\"di01\">こんにちは\r\n"
         u"  </div>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"ideographic spaces and the letter ⅷ stay, blanks at a run's ends go",
         para(span(u"　全角　"_s) + span(u" 半角 "_s)) + para(span(u"ⅷ"_s)),
         u"\r\n"
         u"<body>\r\n"
         u"  <div class=\"di01\">\r\n"
         u"        <span class=\"sp01\">　全角　</span>\r\n"
         u"        <span class=\"sp01\">半角</span>\r\n"
         u"  </div>\r\n"
         u"  <div class=\"di02\">ⅷ\r\n"
         u"  </div>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"^, | and ~ in the text stay as they are",
         para(span(u"a^b|c~d"_s)),
         u"\r\n"
         u"<body>\r\n"
         u"  <div class=\"di01\">a^b|c~d\r\n"
         u"  </div>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"a paragraph with a background colour gives its colour to a span around its content",
         para(span(u"注意"_s), u"margin-left:12pt;background-color:#FFFF00;font-weight:bold;"_s),
         u"\r\n"
         u"<body>\r\n"
         u"  <div class=\"di01\">\r\n"
         u"        <span class=\"sp01\">\r\n"
         u"        <span class=\"sp02\">注意</span></span>\r\n"
         u"  </div>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"empty paragraphs and placeholder-only ones go; questions, &nbsp; and rare characters stay",
         para(QString()) + para(span(u"\uFFFD"_s)) + para(span(u"?質問"_s)) + para(u"&nbsp;"_s)
             + para(span(u"😀"_s)),
         u"\r\n"
         u"<body>\r\n"
         u"  <div class=\"di01\">?質問\r\n"
         u"  </div>\r\n"
         u"  <div class=\"di02\">&nbsp;\r\n"
         u"  </div>\r\n"
         u"  <div class=\"di01\">😀\r\n"
         u"  </div>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"a table's width is the sum of its first row's rounded cell widths; the row takes its first cell's height",
         table(row(cell(u"width:85.4pt;height:20pt;"_s, para(span(u"A"_s)))
                   + cell(u"width:100.6pt;height:30pt;"_s, para(span(u"B"_s))))
               + row(cell(u"width:85.4pt;"_s, para(span(u"C"_s))) + cell(u"width:100.6pt;"_s, para(span(u"D"_s))))),
         u"\r\n"
         u"<body>\r\n"
         u"  <table class=\"ta01\">\r\n"
         u"    <tr class=\"tr01\">\r\n"
         u"      <td class=\"td01\">A<br></td>\r\n"
         u"      <td class=\"td01\">B<br></td></tr>\r\n"
         u"    <tr>\r\n"
         u"      <td class=\"td01\">C<br></td>\r\n"
         u"      <td class=\"td01\">D<br></td></tr>\r\n"
         u"  </table>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"a column group gives the width in points; the next table without one measures its first row",
         table(u"<colgroup>\r\n<col width=\"113\">\r\n<col width=\"96\">\r\n</colgroup>\r\n"_s
               + row(cell(u"width:80pt;"_s, para(span(u"A"_s))) + cell(u"width:80pt;"_s, para(span(u"B"_s)))))
             + para(span(u"間"_s))
             + table(row(cell(u"width:50pt;"_s, para(span(u"C"_s))) + cell(u"width:60pt;"_s, para(span(u"D"_s))))),
         u"\r\n"
         u"<body>\r\n"
         u"  <table class=\"ta01\">\r\n"
         u"    <tr>\r\n"
         u"      <td class=\"td01\">A<br></td>\r\n"
         u"      <td class=\"td01\">B<br></td></tr>\r\n"
         u"  </table>\r\n"
         u"  <div class=\"di01\">間\r\n"
         u"  </div>\r\n"
         u"  <table class=\"ta02\">\r\n"
         u"    <tr>\r\n"
         u"      <td class=\"td01\">C<br></td>\r\n"
         u"      <td class=\"td01\">D<br></td></tr>\r\n"
         u"  </table>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"two adjacent tables of nearly one width join: the second takes the width and loses its top border",
         table(row(cell(u"border-top:1px solid #000000;"_s, para(span(u"A"_s)))), u" width=\"400\""_s)
             + table(row(cell(u"border-top:1px solid #000000;"_s, para(span(u"B"_s)))), u" width=\"390\""_s)
             + table(row(cell(u"border-top:1px solid #000000;"_s, para(span(u"C"_s)))), u" width=\"350\""_s),
         u"\r\n"
         u"<body>\r\n"
         u"  <table width=\"400\" class=\"ta01\">\r\n"
         u"    <tr>\r\n"
         u"      <td class=\"td01\">A<br></td></tr>\r\n"
         u"  </table>\r\n"
         u"  <table width=\"400\" class=\"ta01\">\r\n"
         u"    <tr>\r\n"
         u"      <td class=\"td02\">B<br></td></tr>\r\n"
         u"  </table>\r\n"
         u"  <table width=\"350\" class=\"ta01\">\r\n"
         u"    <tr>\r\n"
         u"      <td class=\"td01\">C<br></td></tr>\r\n"
         u"  </table>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"links: http whole, tag pages, paths made absolute, script and data targets inert",
         para(u"<a href=\"HTTP://example.com/x\" target=\"_blank\">"_s + span(u"web"_s) + u"</a>"_s
              + u"<a href=\"#TG_7\">"_s + span(u"t7"_s) + u"</a><a href=\"#TG_3_12\">"_s + span(u"t12"_s) + u"</a>"_s
              + u"<a href=\"#TG_page.html\">"_s + span(u"tp"_s) + u"</a>"_s)
             + para(u"<a href=\"a.htm\">"_s + span(u"rel"_s) + u"</a><a href=\"../../b.htm\">"_s + span(u"up"_s)
                    + u"</a><a href=\"file:///srv/x.htm\">"_s + span(u"abs"_s) + u"</a>"_s
                    + u"<a href=\"https://example.com/s\">"_s + span(u"tls"_s) + u"</a>"_s)
             + para(u"<a href=\"javascript:alert(1)\">"_s + span(u"js"_s) + u"</a><a href=\" JaVa&#x53;cript:x\">"_s
                    + span(u"js2"_s) + u"</a><a href=\"data:text/html,&lt;script&gt;\">"_s + span(u"data"_s)
                    + u"</a>"_s),
         u"\r\n"
         u"<body>\r\n"
         u"  <div class=\"di01\">\r\n"
         u"        <a href=\"HTTP://example.com/x\" target=\"_blank\">\r\n"
         u"        <span class=\"sp01\">web</span></a>\r\n"
         u"        <a href=\"007.htm\">\r\n"
         u"        <span class=\"sp01\">t7</span></a>\r\n"
         u"        <a href=\"012.htm\">\r\n"
         u"        <span class=\"sp01\">t12</span></a>\r\n"
         u"        <a href=\"page.html\">\r\n"
         u"        <span class=\"sp01\">tp</span></a>\r\n"
         u"  </div>\r\n"
         u"  <div class=\"di01\">\r\n"
         u"        <a href=\"/srv/site/doc/a.htm\">\r\n"
         u"        <span class=\"sp01\">rel</span></a>\r\n"
         u"        <a href=\"/srv/b.htm\">\r\n"
         u"        <span class=\"sp01\">up</span></a>\r\n"
         u"        <a href=\"/srv/x.htm\">\r\n"
         u"        <span class=\"sp01\">abs</span></a>\r\n"
         u"        <a href=\"https://example.com/s\">\r\n"
         u"        <span class=\"sp01\">tls</span></a>\r\n"
         u"  </div>\r\n"
         u"  <div class=\"di01\">\r\n"
         u"        <span class=\"sp01\">js</span>\r\n"
         u"        <span class=\"sp01\">js2</span>\r\n"
         u"        <span class=\"sp01\">data</span>\r\n"
         u"  </div>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"tooltip links become titled spans; a text outside the list shows its target, quotes are escaped",
         para(u"<a href=\"#TP_ヒント\">"_s + span(u"語"_s) + u"</a>"_s + span(u"と"_s) + u"<a href=\"#TP_別\">"_s
              + span(u"外"_s) + u"</a>"_s),
         u"\r\n"
         u"<body>\r\n"
         u"  <div class=\"di01\">\r\n"
         u"        <span title=\"語 : &quot;説明&quot; &amp; 注\" class=\"sp01\">\r\n"
         u"        <span class=\"sp02\">語</span></span>\r\n"
         u"        <span class=\"sp02\">と</span>\r\n"
         u"        <span title=\"外 : 別\" class=\"sp01\">\r\n"
         u"        <span class=\"sp02\">外</span></span>\r\n"
         u"  </div>\r\n"
         u"</body>\r\n"
         u"</html>"_s, u"語\t\"説明\" & 注\r"_s},
        {"a tooltip's text holding markup characters finds its tip; addresses are written as URIs hold them",
         para(u"<a href=\"#TP_x\">"_s + span(u"A &amp; &lt;B&gt; &quot;C&quot;"_s) + u"</a>"_s
              + u"<a href=\"my docs/&#xE4;.htm\">"_s + span(u"p"_s) + u"</a>"_s
              + u"<a href=\"http://example.com/a b?q=&quot;x&quot;&amp;r=1\">"_s + span(u"h"_s) + u"</a>"_s),
         u"\r\n"
         u"<body>\r\n"
         u"  <div class=\"di01\">\r\n"
         u"        <span title=\"A &amp; &lt;B&gt; &quot;C&quot; : ヒント\" class=\"sp01\">\r\n"
         u"        <span class=\"sp02\">A &amp; &lt;B&gt; &quot;C&quot;</span></span>\r\n"
         u"        <a href=\"/srv/site/doc/my%20docs/%C3%A4.htm\">\r\n"
         u"        <span class=\"sp02\">p</span></a>\r\n"
         u"        <a href=\"http://example.com/a%20b?q=%22x%22&amp;r=1\">\r\n"
         u"        <span class=\"sp02\">h</span></a>\r\n"
         u"  </div>\r\n"
         u"</body>\r\n"
         u"</html>"_s, u"A & <B> \"C\"\tヒント\r"_s},
        {"an indented paragraph in a heading's size becomes that heading; a shallow one stays",
         para(span(u"見出し"_s, u"14"_s), u"margin-left:8pt;"_s) + para(span(u"本文"_s, u"14"_s), u"margin-left:3pt;"_s)
             + para(span(u"大"_s, u"16"_s), u"margin-left:6pt;"_s),
         u"\r\n"
         u"<body>\r\n"
         u"    <h3 class=\"h301\">見出し</h3>\r\n"
         u"  <div class=\"di01\">本文\r\n"
         u"  </div>\r\n"
         u"    <h1 class=\"h101\">大</h1>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"equal styles share a class per tag: a span and a div with one style get sp01 and di01",
         para(u"<span style=\"color:#FF0000;\">赤</span><span style=\"COLOR:#ff0000;\">赤</span>"_s
              u"<span style=\"color:#0000FF;\">青</span>"_s)
             + para(span(u"x"_s), u"color:#FF0000;"_s),
         u"\r\n"
         u"<body>\r\n"
         u"  <div class=\"di01\">\r\n"
         u"        <span class=\"sp01\">赤</span>\r\n"
         u"        <span class=\"sp01\">赤</span>\r\n"
         u"        <span class=\"sp02\">青</span>\r\n"
         u"  </div>\r\n"
         u"  <div class=\"di02\">x\r\n"
         u"  </div>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"a list item takes its paragraph's and only span's styles; items lose what their list says",
         u"<ul type=\"disc\" style=\"color:#123456;\">\r\n<li>"_s + para(span(u"一"_s), u"margin-left:20pt;"_s)
             + u"</li>\r\n<li style=\"color:#123456;font-weight:bold;\">"_s + para(span(u"二"_s)) + u"</li>\r\n</ul>\r\n"_s,
         u"\r\n"
         u"<body>\r\n"
         u"    <ul class=\"ul01\">\r\n"
         u"      <li>一</li>\r\n"
         u"      <li class=\"li01\">二</li>\r\n"
         u"    </ul>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
        {"a cell's paragraphs of one alignment become lines of the cell; mixed alignments stay",
         table(row(cell(u"width:100pt;"_s, para(span(u"上"_s)) + para(span(u"下"_s)))
                   + cell(u"width:100pt;"_s, para(span(u"左"_s)) + para(span(u"右"_s), kPlain, u" align=\"right\""_s)))),
         u"\r\n"
         u"<body>\r\n"
         u"  <table class=\"ta01\">\r\n"
         u"    <tr>\r\n"
         u"      <td class=\"td01\">上<br>下<br></td>\r\n"
         u"      <td class=\"td02\">\r\n"
         u"  <div class=\"di01\">左\r\n"
         u"  </div>\r\n"
         u"  <div class=\"di02\">右\r\n"
         u"  </div></td></tr>\r\n"
         u"  </table>\r\n"
         u"</body>\r\n"
         u"</html>"_s},
    };
}

// The parameter is an index rather than a PageCase, so a test is named by a short number.
// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test beside the fixture's.
class HtmlPageCases : public HtmlExportTest, public ::testing::WithParamInterface<std::size_t> {};

// Each case runs as a test of its own, so one failing page does not hide the others.
TEST_P(HtmlPageCases, PageComesOutByteForByte)
{
    // This has to be a copy. The vector is a temporary that is gone at the end of this statement,
    // and a reference into it would dangle.
    const PageCase c = pageCases()[GetParam()];
    // Expected link paths depend on where the fixture places the page: "a.htm" comes out as
    // "/srv/site/doc/a.htm" and "../../b.htm", two folders up, as "/srv/b.htm".
    const QString path = exportPage(c.body, c.tips);
    // EXPECT rather than ASSERT lets the validity check below run even when the text differs. The
    // name is printed because the test itself shows only a number.
    EXPECT_EQ(bodyOf(path), c.expected) << c.name;
    expectValidPage(path);
}

// The end of the range is excluded, so the indices run from 0 to the last case, and a case added
// to the list is run without any change here.
INSTANTIATE_TEST_SUITE_P(Pages, HtmlPageCases, ::testing::Range<std::size_t>(0, pageCases().size()));

}  // namespace
}  // namespace documents_test
