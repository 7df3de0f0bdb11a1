// Format 3 keeps the whole document; format 1 reads and writes plain text; bytes no codec can
// read answer false.
#include "RichTextFixture.h"

#include "platform/richtext/TxInternalFormat.h"

#include "core/Codepage.h"

#include <QFile>

namespace richtext_test {
namespace {

using platform::richtext::TxControl;

// The expected numbers are those buildRichDocument gives the document, so a change there has to be
// matched here.
TEST_F(RichTextTest, InternalFormatRoundTripIsIdenticalWithKeptValues)
{
    buildRichDocument(*this);
    const QByteArray first = control.saveBytes(3);
    ASSERT_FALSE(first.isEmpty());

    // Loading into a fresh control means that everything checked below can only have come from the
    // bytes.
    TxControl other;
    ASSERT_TRUE(other.loadBytes(first, 3, false));
    // Saving the loaded document must give the same bytes again, so the writer's output may not
    // depend on anything that varies between two controls.
    EXPECT_EQ(other.saveBytes(3), first);
    EXPECT_EQ(other.text(), control.text());
    EXPECT_EQ(other.option(112, 9), QVariant(0));
    EXPECT_EQ(other.option(202), QVariant(3));
    EXPECT_EQ(other.pageMargin(22), 851);
    // The document holds 850.5 while pageMargin() above reports 851. Storing the rounded figure
    // would lose the half.
    EXPECT_DOUBLE_EQ(other.document().page.marginLeft, 850.5);
    EXPECT_EQ(other.viewMode(), 2);
    EXPECT_EQ(other.printZoom(), 90);
    EXPECT_EQ(other.headerFooterFlags(), 1 | 8);
    // The character getters answer for the current selection, so one character is selected before
    // its font, colours and indent are read.
    other.setSelStart(1);
    other.setSelLength(1);
    EXPECT_EQ(other.fontName(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(other.bold(), 1);
    EXPECT_EQ(other.foreColor(), 0x804000);
    EXPECT_EQ(other.backColor(), 0x00FFFF);
    EXPECT_EQ(other.frameValue(17), 7936);
    EXPECT_EQ(other.indent(78), 180);
    EXPECT_EQ(other.charAttribute47().toInt(), 5);
    other.setSelStart(other.text().indexOf(QStringLiteral("二")));
    EXPECT_EQ(other.listKind(), 3);
    int fields = 0;
    // Passing 0 starts the walk, and a returned 0 ends it.
    for (int id = other.nextField(0); id; id = other.nextField(id))
        ++fields;
    EXPECT_EQ(fields, 2);
    const int frame = other.nextObject(0, 32);
    // While a frame or header is being edited, text() returns that story and not the main one.
    // Leaving the frame with 0 comes before the header is opened.
    ASSERT_TRUE(other.enterFrame(frame));
    EXPECT_EQ(other.text(), QStringLiteral("枠の中"));
    other.enterFrame(0);
    ASSERT_TRUE(other.editHeaderFooter(1));
    EXPECT_EQ(other.text(), QStringLiteral("ヘッダー"));
}

TEST_F(RichTextTest, InternalFormatInsertAddsTheTextAtTheCaretWithFreshIds)
{
    buildRichDocument(*this);
    const QByteArray bytes = control.saveBytes(3);
    const QString text = control.text();
    const int firstField = control.nextField(0);
    control.setSelStart(0);
    // With the last argument true the bytes are inserted and nothing is replaced. The caret is at
    // 0, so the copy goes in front and the text appears twice.
    ASSERT_TRUE(control.loadBytes(bytes, 3, true));
    EXPECT_EQ(control.text(), text + text);
    std::vector<int> ids;
    for (int id = control.nextField(0); id; id = control.nextField(id))
        ids.push_back(id);
    // The built document has two fields, one of them without text: 2 + 1 copied = 3.
    EXPECT_EQ(ids.size(), 3u);  // a field without text does not travel inside the text
    EXPECT_NE(ids.front(), firstField);
    // std::unique drops only neighbouring duplicates, so the ids are sorted first; it returns the
    // end when all of them differ.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

TEST_F(RichTextTest, DamagedInternalBytesAreRefusedAndLeaveTheDocument)
{
    buildRichDocument(*this);
    const QByteArray good = control.saveBytes(3);
    const QString text = control.text();
    // The damage ranges from no bytes at all, through foreign text and two truncations, to a
    // document whose bytes 4 and 5 are overwritten. The length 2 is given because the replacement
    // starts with a zero byte, which would otherwise end the string.
    const QByteArray cases[] = {QByteArray(), QByteArray("not a document"), good.left(good.size() / 2),
                                good.left(6), QByteArray(good).replace(4, 2, QByteArray("\x00\x09", 2))};
    for (const QByteArray &bytes : cases) {
        // One control goes through all the cases, so a load that failed halfway would show in the
        // text.
        EXPECT_FALSE(control.loadBytes(bytes, 3, false));
        EXPECT_EQ(control.text(), text);
    }
}

TEST_F(RichTextTest, PlainTextReadsCodePagesAndWritesCp932OrUtf8)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    // ① and ～ belong to Microsoft's CP932 and its mapping, so a plain Shift_JIS table would not
    // carry both through unchanged.
    const QString japanese = QStringLiteral("日本語①～");
    const Case cases[] = {
        {"CP932", core::cp932::encode(japanese + QStringLiteral("\r\n2行目")), japanese + QStringLiteral("\n2行目")},
        {"UTF-8", (japanese + QStringLiteral("\n")).toUtf8(), japanese + QStringLiteral("\n")},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + QStringLiteral("ü").toUtf8(), QStringLiteral("ü")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case passes the same format number, so the encoding has to be recognised from the
        // bytes. CRLF becomes a single line feed and the byte order mark does not reach the text.
        ASSERT_TRUE(control.loadBytes(c.bytes, 1, false));
        EXPECT_EQ(control.text(), c.text);
    }
    control.clear();
    type(japanese + QStringLiteral("\nx"));
    // Line feeds are written back as CRLF, and CP932 is chosen because it can hold every character
    // here.
    EXPECT_EQ(control.saveBytes(1), core::cp932::encode(japanese + QStringLiteral("\r\nx")));
    control.clear();
    type(QStringLiteral("😀"));
    // CP932 has no emoji, so the text is written as UTF-8 with a byte order mark.
    EXPECT_EQ(control.saveBytes(1), QByteArray("\xEF\xBB\xBF") + QStringLiteral("😀").toUtf8());
}

TEST_F(RichTextTest, BytesACodecCannotReadAnswerFalseAndHtmlIsNotWrittenHere)
{
    type(QStringLiteral("stays"));
    // Replacing and inserting are both tried, since either could disturb the existing text before
    // it fails.
    for (int format : {5, 13, 2, 99}) {
        EXPECT_FALSE(control.loadBytes(QByteArray("anything"), format, false)) << format;
        EXPECT_FALSE(control.loadBytes(QByteArray("anything"), format, true)) << format;
    }
    EXPECT_TRUE(control.saveBytes(4).isEmpty());
    EXPECT_EQ(control.text(), QStringLiteral("stays"));
}

TEST_F(RichTextTest, FilesLoadSaveAndInsertButTheInternalFormIsNeverAFile)
{
    type(QStringLiteral("first"));
    const QString path = dir.filePath(QStringLiteral("doc.txt"));
    ASSERT_TRUE(control.saveFile(path, 1));
    // The refusal must come before anything is created on disk, as the next check shows.
    EXPECT_FALSE(control.saveFile(dir.filePath(QStringLiteral("doc.int")), 3));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("doc.int"))));
    control.setSelStart(0);
    // Inserting at position 0 doubles the text, while the load further down replaces it with the
    // file's single "first".
    ASSERT_TRUE(control.loadFile(path, 1, true));
    EXPECT_EQ(control.text(), QStringLiteral("firstfirst"));
    ASSERT_TRUE(control.loadFile(path, 1, false));
    EXPECT_EQ(control.text(), QStringLiteral("first"));
    // A missing file is refused without clearing what the control already holds.
    EXPECT_FALSE(control.loadFile(dir.filePath(QStringLiteral("missing.txt")), 1, false));
    EXPECT_EQ(control.text(), QStringLiteral("first"));
}

TEST_F(RichTextTest, ClearEmptiesTheStoriesButKeepsThePage)
{
    buildRichDocument(*this);
    control.clear();
    EXPECT_EQ(control.text(), QString());
    // Clearing also resets the header and footer flags and removes objects and fields, while the
    // page width below stays as built.
    EXPECT_EQ(control.headerFooterFlags(), 0);
    EXPECT_EQ(control.nextObject(0, 4), 0);
    EXPECT_EQ(control.nextField(0), 0);
    EXPECT_EQ(control.pageWidth(), 11906);
}

}  // namespace
}  // namespace richtext_test
