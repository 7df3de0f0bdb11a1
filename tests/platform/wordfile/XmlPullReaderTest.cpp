// The pull reader the Word 2007 parts go through: what it reports of well-formed XML, and that
// it refuses what is not, without reading on.
#include "platform/wordfile/XmlPullReader.h"

#include <QStringEncoder>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using platform::wordfile::XmlPullReader;
using Token = XmlPullReader::Token;
using Failure = XmlPullReader::Failure;
using namespace Qt::StringLiterals;

// Runs XML texts through the pull reader and compares the tokens, the failure kind or the position
// after a skip with what is expected. The reader gets a list of namespaces and reports each name
// by its index there, so "urn:a" is 0 and "urn:b" is 1, whatever prefix the text uses. readNext()
// moves to a token, and the name, attributes and text asked for afterwards belong to that token.
// Most expectations go through trace(), which turns a whole text into lines; the tests of refusal
// and skipping drive the reader themselves.
const std::vector<QByteArray> namespaces = {"urn:a", "urn:b"};

// The tokens as one line each: "<ns:name attr=value>", "</ns:name>", "'text'".
QStringList trace(const QByteArray &xml, int maxDepth = 16)
{
    // Small depth bounds keep the texts of these tests short; 16 is also what the tests that build
    // their own reader pass.
    XmlPullReader reader(xml, namespaces, maxDepth);
    QStringList lines;
    // An error has to make atEnd() true as well, or a refused text would keep this loop running.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case Token::StartElement: {
            // Attributes are looked up by name and namespace, not listed, so only x and y show, in
            // this fixed order rather than the order of the text.
            QString line = u"<%1:%2"_s.arg(reader.namespaceId()).arg(QString::fromUtf8(reader.name()));
            for (const QByteArray name : {"x", "y"})
                for (int ns : {XmlPullReader::NoNamespace, XmlPullReader::OtherNamespace, 0, 1})
                    if (reader.attributes().has(ns, name))
                        line += u" %1:%2=%3"_s.arg(ns).arg(QString::fromUtf8(name), reader.attributes().string(ns, name));
            lines << line + u'>';
            break;
        }
        case Token::EndElement: lines << u"</%1:%2>"_s.arg(reader.namespaceId()).arg(QString::fromUtf8(reader.name())); break;
        case Token::Characters: lines << u'\'' + reader.text() + u'\''; break;
        case Token::Invalid: lines << u"error: "_s + reader.errorString(); break;
        // Tokens of other kinds leave no line, so an expected list holds just elements, text and
        // errors.
        default: break;
        }
    }
    return lines;
}

TEST(XmlPullReader, ReportsElementsNamespacesAttributesAndText)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- before -->"
                           "<a:r xmlns:a=\"urn:a\" xmlns=\"urn:b\" x=\"1\" a:y='&lt;&#x41;&#66;&amp;&quot;'>"
                           "<e/><q xmlns=\"\"/><a:s xmlns:a=\"urn:other\" a:x=\"t\tu\r\nv\"/>"
                           "line1\r\nline2\rend<?pi skipped?><![CDATA[<raw & kept>]]>&#x65E5;本</a:r>\n";
    // -1 stands for no namespace and -2 for one outside the list: xmlns="" takes q out of "urn:b",
    // and a:s rebinds the prefix a to "urn:other", which ends with that element, as </a:r> is 0
    // again. In the attribute the tab and the \r\n each become one space, while in text \r\n and a
    // lone \r become \n. The CDATA section is a token of its own, its markup kept as text.
    EXPECT_EQ(trace(xml), QStringList({u"<0:r -1:x=1 0:y=<AB&\">"_s, u"<1:e>"_s, u"</1:e>"_s, u"<-1:q>"_s, u"</-1:q>"_s,
                                       u"<-2:s -2:x=t u v>"_s, u"</-2:s>"_s, u"'line1\nline2\nend'"_s, u"'<raw & kept>'"_s,
                                       u"'日本'"_s, u"</0:r>"_s}));
}

TEST(XmlPullReader, RefusesWhatIsNotWellFormedAndStops)
{
    struct Case {
        const char *name;
        QByteArray xml;
        Failure failure;
    };
    // Well formed, and 17 levels against a bound of 16, so the depth alone is what refuses it.
    const QByteArray deep = QByteArray("<e>").repeated(17) + QByteArray("</e>").repeated(17);
    const Case cases[] = {
        {"a DTD", "<!DOCTYPE r [<!ENTITY a \"aa\">]><r>&a;</r>", Failure::Dtd},
        {"nested past the bound", deep, Failure::TooDeep},
        {"empty", "", Failure::NotWellFormed},
        {"cut short", "<r><e>", Failure::NotWellFormed},
        {"ends the wrong element", "<r><e></r></e>", Failure::NotWellFormed},
        {"an undeclared prefix", "<p:r/>", Failure::NotWellFormed},
        {"an undeclared entity", "<r>&nbsp;</r>", Failure::NotWellFormed},
        {"a bare ampersand", "<r>a & b</r>", Failure::NotWellFormed},
        {"a reference to NUL", "<r>&#0;</r>", Failure::NotWellFormed},
        {"a reference to a surrogate", "<r>&#xD800;</r>", Failure::NotWellFormed},
        {"bytes that are no UTF-8", "<r>\xC3\x28</r>", Failure::NotWellFormed},
        {"an overlong form", "<r>\xC0\xAF</r>", Failure::NotWellFormed},
        {"a non-character", "<r>\xEF\xBF\xBE</r>", Failure::NotWellFormed},
        {"a control character", "<r>\x01</r>", Failure::NotWellFormed},
        {"an attribute twice", "<r x=\"1\" x=\"2\"/>", Failure::NotWellFormed},
        {"an attribute twice by its namespace", "<r xmlns:a=\"urn:a\" xmlns:b=\"urn:a\" a:x=\"1\" b:x=\"2\"/>", Failure::NotWellFormed},
        {"an unquoted value", "<r x=1/>", Failure::NotWellFormed},
        {"a '<' in a value", "<r x=\"<\"/>", Failure::NotWellFormed},
        {"text outside the element", "<r/>text", Failure::NotWellFormed},
        {"a second element", "<r/><s/>", Failure::NotWellFormed},
        {"a comment without its end", "<r><!-- </r>", Failure::NotWellFormed},
        {"CDATA without its end", "<r><![CDATA[ </r>", Failure::NotWellFormed},
        {"two colons in a name", "<a:b:c xmlns:a=\"urn:a\"/>", Failure::NotWellFormed},
        {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"no-such-thing\"?><r/>", Failure::NotWellFormed},
    };
    for (const Case &c : cases) {
        // Reads to the end first, since an error may lie behind tokens that are fine: "<r/><s/>"
        // fails only at its second element.
        XmlPullReader reader(c.xml, namespaces, 16);
        while (!reader.atEnd())
            reader.readNext();
        EXPECT_EQ(reader.failure(), c.failure) << c.name;
        EXPECT_FALSE(reader.errorString().isEmpty()) << c.name;
        EXPECT_EQ(reader.readNext(), Token::Invalid) << c.name;  // and stays refused
    }
}

TEST(XmlPullReader, TheDepthBoundHoldsInsideWhatIsSkipped)
{
    // 40 levels inside r and skip, all properly closed: a skip that merely counted tags would get
    // through to <after/>.
    const QByteArray xml = "<r><skip>" + QByteArray("<e>").repeated(40) + QByteArray("</e>").repeated(40) + "</skip><after/></r>";
    XmlPullReader reader(xml, namespaces, 16);
    // The two reads step onto r and then skip; skipCurrentElement() works on the element whose
    // start was read last.
    reader.readNext();
    reader.readNext();
    ASSERT_EQ(reader.name(), "skip");
    reader.skipCurrentElement();
    EXPECT_EQ(reader.failure(), Failure::TooDeep);

    XmlPullReader shallow("<r><skip><e><e/></e>text</skip><after/></r>", namespaces, 16);
    shallow.readNext();
    shallow.readNext();
    shallow.skipCurrentElement();
    // The skip takes the end tag of its element too, along with nested elements and text, so the
    // next token is already <after>.
    EXPECT_EQ(shallow.readNext(), Token::StartElement);
    EXPECT_EQ(shallow.name(), "after");
}

TEST(XmlPullReader, PartsInOtherEncodingsReadAsTheirText)
{
    const QString text = u"<r x=\"é\">日本語 é</r>"_s;
    const QStringList expected = {u"<-1:r -1:x=é>"_s, u"'日本語 é'"_s, u"</-1:r>"_s};
    // This text has no XML declaration, so the byte order mark is all that tells its encoding.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    EXPECT_EQ(trace(utf16.encode(text)), expected);
    // A UTF-8 mark must be dropped, not taken for text before the element, which would be refused.
    EXPECT_EQ(trace("\xEF\xBB\xBF" + text.toUtf8()), expected);
    // A lone E9 byte is not valid UTF-8 here, so this reads only if the declared encoding is
    // followed.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r x=\"\xE9\">x \xE9</r>";
    EXPECT_EQ(trace(latin1), QStringList({u"<-1:r -1:x=é>"_s, u"'x é'"_s, u"</-1:r>"_s}));
}

}  // namespace
