// The HTML export's own case-insensitive search and replace must find exactly what QString's
// does, which the export's page rules were written against.
#include "documents/html/HtmlText.h"

#include <gtest/gtest.h>

namespace documents_test {
namespace {

using namespace Qt::StringLiterals;
using namespace documents::htmltext;

struct SearchCase {
    QString text;
    QString part;
    qsizetype from = 0;
};

const SearchCase kSearchCases[] = {
    {u"<TD Style=\"width:10pt;\">"_s, u"style="_s},
    {u"margin-left:0pt;MARGIN-TOP:0pt;"_s, u"margin-top:0pt;"_s},
    {u"abcabc"_s, u"ABC"_s, 1},
    {u"abcabc"_s, u"abc"_s, 3},
    {u"abcabc"_s, u"abc"_s, 4},
    {u"abc"_s, u"abc"_s, 3},
    {u"abc"_s, u"abcd"_s},
    {u""_s, u"a"_s},
    {u"abc"_s, u""_s},
    {u"abc"_s, u""_s, 2},
    {u"abc"_s, u"c"_s, -1},
    {u"aab"_s, u"ab"_s},
    // Outside ASCII only the long s and the Kelvin sign fold into it.
    {u"font-\u017Fize:10pt;"_s, u"font-size"_s},
    {u"\u212Aey"_s, u"KEY"_s},
    {u"\u0130d"_s, u"id"_s},
    {u"ＳＴＹＬＥ=style="_s, u"style="_s},
    {u"名簿_images/image1.png"_s, u"名簿_IMAGES"_s},
    {u"ÄÖ ä"_s, u"ä"_s},
    {u"x\U0001F600style"_s, u"STYLE"_s},
};

TEST(HtmlTextSearch, FindsWhatQStringFindsIgnoringCase)
{
    for (const SearchCase &c : kSearchCases) {
        EXPECT_EQ(find(c.text, c.part, c.from), c.text.indexOf(c.part, c.from, Qt::CaseInsensitive))
            << c.text.toStdString() << " / " << c.part.toStdString() << " from " << c.from;
        if (c.from == 0) {
            EXPECT_EQ(holds(c.text, c.part), c.text.contains(c.part, Qt::CaseInsensitive)) << c.text.toStdString();
        }
    }
}

TEST(HtmlTextSearch, ReplacesEveryOccurrenceAsQStringDoes)
{
    const struct {
        QString text;
        QString before;
        QString after;
    } cases[] = {
        {u"<IMG SRC=\"file:///a/p_images/1.png\"><img src=\"file:///a/p_images/2.png\">"_s,
         u"img src=\"file:///a/p_images"_s, u"img src=\"p_files"_s},
        {u"aaaa"_s, u"aa"_s, u"b"_s},
        {u"aAa"_s, u"a"_s, u"aa"_s},
        {u"none here"_s, u"xyz"_s, u"q"_s},
        {u"名簿_images 名簿_IMAGES"_s, u"名簿_images"_s, u"x"_s},
    };
    for (const auto &c : cases) {
        QString ours = c.text;
        replaceAll(ours, c.before, c.after);
        EXPECT_EQ(ours, QString(c.text).replace(c.before, c.after, Qt::CaseInsensitive)) << c.text.toStdString();
    }
}

// A long part in a long text is found by skipping: the skips must land where QString's search does,
// through folded letters, near-misses and a match at the very end.
TEST(HtmlTextSearch, FindsInALongPageWhatQStringFinds)
{
    QString page;
    while (page.size() < 4000)
        page += u"<p style=\"margin-left:3pt;\"><span>会員名簿 img src=\"file:///a/p_image 名簿\u017F</span></p>\r\n"_s;
    const QString tail = u"<IMG SRC=\"file:///a/P_IMAGES/1.png\"><img src=\"file:///\u212A/p_images/2.png\">"_s;
    const QString longPage = page + tail;
    const struct {
        QString part;
        qsizetype from;
    } cases[] = {
        {u"img src=\"file:///a/p_images"_s, 0},
        {u"img src=\"file:///k/p_images"_s, 0},
        {u"p_images/2.png\">"_s, 0},
        {u"img src=\"file:///a/p_image "_s, 0},
        {u"img src=\"file:///a/p_image "_s, 100},
        {u"名簿\u017F</span>"_s, 0},
        {u"SPAN></P>"_s, 7},
        {u"<p style=\"margin"_s, 3000},
        {u"not in the page"_s, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(find(longPage, c.part, c.from), longPage.indexOf(c.part, c.from, Qt::CaseInsensitive))
            << c.part.toStdString() << " from " << c.from;
    }
    QString ours = longPage;
    replaceAll(ours, u"img src=\"file:///a/p_images"_s, u"img src=\"p_files"_s);
    EXPECT_EQ(ours, QString(longPage).replace(u"img src=\"file:///a/p_images"_s, u"img src=\"p_files"_s, Qt::CaseInsensitive));
}

TEST(HtmlTextBlanks, EveryRunOfBlanksBecomesOneAndOtherSpacesStay)
{
    const std::pair<QString, QString> cases[] = {
        {u""_s, u""_s},
        {u"  "_s, u" "_s},
        {u"a     b  c d"_s, u"a b c d"_s},
        {u"   lead and trail   "_s, u" lead and trail "_s},
        {u"a \u3000 b\t\tc"_s, u"a \u3000 b\t\tc"_s},
    };
    for (const auto &[text, collapsed] : cases)
        EXPECT_EQ(collapseBlanks(text), collapsed) << text.toStdString();
}

// Each declaration the source lacks goes in front of those taken before it; a name is looked
// for as a piece of text (color is in background-color), in the source and in what was taken.
TEST(HtmlTextStyles, MergingPutsTheTargetsMissingDeclarationsInFrontNewestFirst)
{
    const struct {
        QString target;
        QString source;
        bool dropSpacing;
        QString merged;
    } cases[] = {
        {u"color:red; font-weight:bold;"_s, u"font-size:10pt;"_s, false,
         u"font-weight:bold;color:red;font-size:10pt;"_s},
        {u"color:red;color:blue;"_s, u""_s, false, u"color:red;"_s},
        {u"color:red;"_s, u"background-color:#fff;"_s, false, u"background-color:#fff;"_s},
        {u"text-align:center; ; width"_s, u" margin-left:4pt; font-size:10pt ;;"_s, true,
         u"text-align:center;font-size:10pt;"_s},
        {u"margin-top:2pt;"_s, u"padding:1px;"_s, true, u"margin-top:2pt;"_s},
        {u""_s, u"font-size:10pt;"_s, false, u"font-size:10pt;"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mergedStyle(c.target, c.source, c.dropSpacing), c.merged) << c.target.toStdString();
}

}  // namespace
}  // namespace documents_test
