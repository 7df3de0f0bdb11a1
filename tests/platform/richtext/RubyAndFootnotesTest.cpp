// Ruby over a name and a footnote, in files LibreOffice wrote (tests/fixtures/wordfile/notes.*,
// from source/notes.fodt): the engine shows neither, so each reader keeps the base text with its
// reading in brackets after it and the footnote's text marked at its reference, and the control
// says so once when the document comes in.
#include "RichTextFixture.h"

#include "platform/richtext/TxTypes.h"

#include "tests/support/TestPaths.h"

#include <QSignalSpy>

namespace richtext_test {
namespace {

using namespace platform::richtext;
using namespace Qt::StringLiterals;

const QString kRubyKept = u"氏名:漢字（かんじ）の後"_s;
const QString kFootnoteKept = u"本文〔注1：脚注の文〕の続き"_s;

struct NotesCase {
    const char *name;
    int format;
    const char *extension;
    QStringList texts;  // the paragraphs as they come in
    int notices;        // the entries said
};

TEST_F(RichTextTest, RubyAndFootnotesComeInWithTheirTextAndAreSaidOnce)
{
    const NotesCase cases[] = {
        {"Word 97-2003", kFormatWord, "doc", {kRubyKept, kFootnoteKept}, 2},
        {"Word 2007", kFormatDocx, "docx", {kRubyKept, kFootnoteKept}, 2},
        {"rich text", kFormatRtf, "rtf", {kRubyKept, kFootnoteKept}, 2},
        // LibreOffice's page holds no reading; its footnote is a linked number and text at the end.
        {"HTML", kFormatHtml, "html", {u"氏名:漢字の後"_s, u"本文1の続き"_s, u"1脚注の文"_s}, 0},
    };
    for (const NotesCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool insert : {false, true}) {
            SCOPED_TRACE(insert ? "inserted" : "opened");
            TxControl read;
            QSignalSpy said(&read, &TxControl::notCarried);
            const QString fixture = testing_support::sourcePath(u"tests/fixtures/wordfile/notes."_s + QLatin1String(c.extension));
            ASSERT_TRUE(read.loadFile(fixture, c.format, insert));
            QStringList paragraphs = read.text().split(u'\n');
            for (QString &p : paragraphs)
                p = p.trimmed();
            paragraphs.removeAll(QString());
            EXPECT_EQ(paragraphs, c.texts);
            if (c.notices == 0) {
                EXPECT_EQ(said.count(), 0);
                continue;
            }
            ASSERT_EQ(said.count(), 1);
            EXPECT_EQ(said.front().front().toStringList().size(), c.notices);
        }
    }
}

// Ruby as Word stores it in rich text and .doc: an EQ field, switches before the overline, no
// result. Whatever the spacing and alignment switches, the base and reading come in.
TEST_F(RichTextTest, RubyFieldsOfEachSpellingKeepBaseAndReading)
{
    struct Case {
        const char *name;
        QByteArray instruction;
        QString text;
    };
    const Case cases[] = {
        {"Word's own", R"(EQ \\* jc2 \\* "Font:\'82\'6c\'82\'72 \'96\'be\'92\'a9" \\* hps10 \\o\\ad(\\s\\up 9(\u12354?),\u20124?))", u"前亜（あ）後"_s},
        {"left-aligned, no switches", R"(EQ \\o\\al(\\s\\up 10(\u12363?\u12435?),\u28450?))", u"前漢（かん）後"_s},
        {"blanks around the parts", R"( EQ \\o \\ac( \\s \\up 12 (\u12354?) , \u20124?\u20124? ) )", u"前亜亜（あ）後"_s},
        {"not ruby: an overline of its own", R"(EQ \\o(\u20124?,\u12354?))", u"前後"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932\\uc1 " "\\u21069?{\\field{\\*\\fldinst {" + c.instruction
                               + "}}{\\fldrslt {}}}\\u24460?\\par}";
        TxControl read;
        ASSERT_TRUE(read.loadBytes(rtf, kFormatRtf, false));
        EXPECT_EQ(read.text().trimmed(), c.text);
    }
}

}  // namespace
}  // namespace richtext_test
