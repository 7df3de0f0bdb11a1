// The writer of Word 2007 parts: what it escapes reads back as written, what XML cannot hold is
// left out, and empty elements close themselves.
#include "platform/wordfile/XmlBuilder.h"
#include "platform/wordfile/XmlPullReader.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::wordfile;
using namespace Qt::StringLiterals;

// Builds small XML texts and checks them in two ways: read back through XmlPullReader, and
// compared byte for byte. The first test puts one string into both an attribute and the text of a
// single element, as the two lose different characters when left unescaped, and expects the same
// result from each. The second pins the short form of empty elements, whether they come from one
// call, from a start with attributes added later, or from a start and end with nothing between.
TEST(XmlBuilder, TextAndAttributesReadBackAsWrittenLessWhatXmlCannotHold)
{
    struct Case {
        const char *name;
        QString written;
        QString read;
    };
    const Case cases[] = {
        {"markup characters", u"a<b>&c\"d'e"_s, u"a<b>&c\"d'e"_s},
        {"line ends and tabs", u"1\r\n2\n3\t4\r"_s, u"1\r\n2\n3\t4\r"_s},
        {"Japanese and a character past the BMP", u"日本語 \U0001F600"_s, u"日本語 \U0001F600"_s},
        {"control characters", u"a\u0001b\u000Bc\u001Fd"_s, u"abcd"_s},
        {"unpaired surrogates", u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00), u"ab"_s},
        {"non-characters", u"a\uFFFEb\uFFFF"_s, u"ab"_s},
    };
    for (const Case &c : cases) {
        XmlBuilder xml;
        xml.declaration();
        xml.start("r");
        // A reader turns a literal tab or line end in an attribute value into a space, so these
        // come back only when written as references.
        xml.textAttribute("v", c.written);
        xml.text(c.written);
        xml.end();
        const QByteArray bytes = xml.take();
        XmlPullReader reader(bytes, {}, 4);
        ASSERT_EQ(reader.readNext(), XmlPullReader::Token::StartElement) << c.name;
        EXPECT_EQ(reader.attributes().string(XmlPullReader::NoNamespace, "v"), c.read) << c.name;
        QString text;
        // Adds up the text however many tokens it comes in; the end tag and an error both end the
        // loop, and hasError() tells them apart.
        while (reader.readNext() == XmlPullReader::Token::Characters)
            text += reader.text();
        EXPECT_FALSE(reader.hasError()) << c.name << ": " << reader.errorString().toStdString();
        // Carriage returns go as references, so that a reader's line-end normalising keeps them.
        EXPECT_EQ(text, c.read) << c.name;
    }
}

TEST(XmlBuilder, EmptyElementsCloseThemselvesAndTakeClosesWhatIsOpen)
{
    XmlBuilder xml;
    xml.start("a:r");
    xml.attribute("n", qint64(-12));
    xml.empty("a:e", {{"x", "1"}, {"y", "<&>"}});
    xml.startEmpty("a:f");
    xml.attribute("z", "2");
    xml.start("a:g");
    xml.end();
    // No call ends a:h or a:r, so take() has to close both, the inner one first.
    xml.startEmpty("a:h");
    EXPECT_EQ(xml.take(), "<a:r n=\"-12\"><a:e x=\"1\" y=\"&lt;&amp;&gt;\"/><a:f z=\"2\"/><a:g/><a:h/></a:r>");
}

}  // namespace
