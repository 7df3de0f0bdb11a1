// Plain text, HTML pages, rich text and Word 2007 through the control: the encodings of plain
// text, what a page brings in, what a saved document brings back, the format by extension, and
// files that cannot be read leaving the document as it was.
#include "RichTextFixture.h"

#include "platform/richtext/TxFileFormat.h"

#include "core/Codepage.h"
#include "tests/support/Waits.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace richtext_test {
namespace {

using namespace Qt::StringLiterals;
namespace TxFileFormat = platform::richtext::TxFileFormat;

// The format numbers that loadBytes, saveBytes, loadFile and saveFile take, and that
// TxFileFormat::ofPath answers. The .doc format has no constant here and appears below as a plain
// 9.
constexpr int kText = 1;
constexpr int kHtml = 4;
constexpr int kRtf = 5;
constexpr int kDocx = 13;

// The bytes iconv makes of UTF-8 text in the code page: the outside reference for CP932.
QByteArray iconv(const QString &text, const char *to)
{
    QProcess process;
    process.start(u"iconv"_s, {u"-f"_s, u"UTF-8"_s, u"-t"_s, QString::fromLatin1(to)});
    process.write(text.toUtf8());
    // iconv reads its input to the end, so the channel has to be closed before the wait; left
    // open, the process would sit waiting for more until the ceiling.
    process.closeWriteChannel();
    process.waitForFinished(testing_support::waitCeilingMs());
    // EXPECT, not ASSERT: a gtest ASSERT returns without a value, which a function that returns
    // bytes cannot do.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

TEST_F(RichTextTest, PlainTextEncodingsAgainstIconv)
{
    // The check stands ahead of the tables because building them already runs iconv.
    if (QStandardPaths::findExecutable(u"iconv"_s).isEmpty())
        GTEST_SKIP() << "iconv is not installed";
    // 髙 and ① are in CP932 but not in the JIS X 0208 set of plain Shift_JIS, and the half-width
    // kana take one byte each, so a narrower table or a wrong byte width shows up here.
    const QString japanese = u"髙橋 ①② ～ ｱｲｳｴｵﾊﾟ 漢字"_s;
    struct Encoded { const char *name; QByteArray bytes; QString text; };
    // Each case passes the same kText, so the encoding has to be found from the bytes. The UTF-16
    // mark is put in by hand as U+FEFF, since iconv adds none for UTF-16LE. CR LF, LF and CR are
    // all expected back as a single \n.
    const Encoded reads[] = {
        {"CP932", iconv(japanese, "CP932"), japanese},
        {"UTF-8", japanese.toUtf8(), japanese},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + japanese.toUtf8(), japanese},
        {"UTF-16 with a mark", iconv(u"\uFEFF"_s + japanese, "UTF-16LE"), japanese},
        {"CR LF", iconv(u"一\r\n二\r\n"_s, "CP932"), u"一\n二\n"_s},
        {"LF", iconv(u"一\n二"_s, "CP932"), u"一\n二"_s},
        {"CR", iconv(u"一\r二"_s, "CP932"), u"一\n二"_s},
    };
    for (const Encoded &c : reads) {
        // ASSERT, because after a failed load text() would still show an earlier case and the
        // comparison would mislead.
        ASSERT_TRUE(control.loadBytes(c.bytes, kText, false)) << c.name;
        EXPECT_EQ(control.text(), c.text) << c.name;
    }
    struct Write { const char *name; QString typed; QByteArray bytes; };
    // Saving plain text picks the encoding by content: text that fits CP932 goes out as CP932,
    // while 😀 and é do not fit and turn the whole file into UTF-8 with a mark. Either way \n is
    // written as CR LF.
    const Write writes[] = {
        {"CP932 with CR LF", japanese + u"\n二行目"_s, iconv(japanese + u"\r\n二行目"_s, "CP932")},
        {"outside CP932: UTF-8 with a mark", u"髙 😀 é\n次"_s, "\xEF\xBB\xBF" + u"髙 😀 é\r\n次"_s.toUtf8()},
    };
    for (const Write &c : writes) {
        control.clear();
        type(c.typed);
        EXPECT_EQ(control.saveBytes(kText), c.bytes) << c.name;
    }
}

TEST_F(RichTextTest, TheFormatOfAFileFollowsItsExtension)
{
    struct Case { const char *path; int format; };
    // Letter case does not matter, and only the last suffix of the file name counts: "a.doc.txt"
    // is text, and the dot in "/dir.rtf/name" belongs to a directory, so the answer is 0. A bare
    // ".rtf" still counts as an extension.
    const Case cases[] = {
        {"a.txt", kText}, {"a.TXT", kText}, {"a.htm", kHtml},   {"a.Html", kHtml}, {"a.rtf", kRtf},
        {"a.doc", 9},     {"a.docx", kDocx}, {"/x.y/a.DocX", kDocx}, {"a.pdf", 0}, {"a", 0},
        {"a.doc.txt", kText}, {"/dir.rtf/name", 0}, {".rtf", kRtf},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TxFileFormat::ofPath(QString::fromUtf8(c.path)), c.format) << c.path;
}

// A document with text, a link, a tag, a tooltip and a table, as the editor builds one.
void buildDocument(TxControl &c)
{
    c.setSelText(u"見出し\n本文 "_s);
    struct Mark { QString caption; int type; QString data; };
    // Links are type 1 with the address as data. Tags and tooltips share type 2 and differ only in
    // the prefix of their data, TG_ or TP_.
    for (const Mark &m : {Mark{u"リンク"_s, 1, u"http://example.com/?a=1&b=2"_s}, Mark{u"タグ"_s, 2, u"TG_7"_s},
                          Mark{u"ヒント"_s, 2, u"TP_説明"_s}}) {
        c.setSelStart(int(c.text().size()));
        c.insertField(m.caption);
        c.setFieldType(m.type);
        c.setFieldData(m.data);
        c.setFieldEditAttribute(149);
        // The caret goes behind the new field before the space is set, so that two fields do not
        // touch.
        c.setSelStart(int(c.text().size()));
        c.setSelText(u" "_s);
    }
    c.setSelText(u"\n"_s);
    c.insertTable(2, 2);
    // Relies on insertTable leaving the caret inside the new table; the number answered here is
    // what setCellText needs.
    const int table = c.tableAtCaret();
    c.setCellText(table, 1, 1, u"氏名"_s);
    c.setCellText(table, 2, 2, u"住所"_s);
}

// What has to survive a save and load. The field's id is left out, so lists from two controls can
// be compared with ==.
struct FieldSeen {
    QString text;
    int type;
    QString data;
    bool operator==(const FieldSeen &) const = default;
};

std::vector<FieldSeen> fieldsOf(TxControl &c)
{
    std::vector<FieldSeen> fields;
    // nextField(0) gives the first field and 0 ends the walk. Text, type and data are read from
    // the current field, so each id is made current first; the control's current field is changed
    // afterwards.
    for (int id = c.nextField(0); id; id = c.nextField(id)) {
        c.setCurrentField(id);
        fields.push_back({c.fieldText(), c.fieldType(), c.fieldData()});
    }
    return fields;
}

TEST_F(RichTextTest, RichTextAndWord2007KeepTextFieldsAndTables)
{
    buildDocument(control);
    const std::vector<FieldSeen> fields = fieldsOf(control);
    // Without this, two empty lists would compare equal and the test would pass with no field
    // seen.
    ASSERT_EQ(fields.size(), 3u);
    for (int format : {kRtf, kDocx}) {
        const QByteArray bytes = control.saveBytes(format);
        ASSERT_FALSE(bytes.isEmpty()) << format;
        TxControl other;
        ASSERT_TRUE(other.loadBytes(bytes, format, false)) << format;
        EXPECT_EQ(other.text(), control.text()) << format;
        EXPECT_EQ(fieldsOf(other), fields) << format;
        // The table is found again through the text of its first cell, so the test does not depend
        // on the loaded document giving it the same number.
        other.setSelStart(int(other.text().indexOf(u"氏名"_s)));
        const int table = other.tableAtCaret();
        ASSERT_NE(table, 0) << format;
        EXPECT_EQ(other.cellText(table, 2, 2), u"住所"_s) << format;
    }
}

TEST_F(RichTextTest, FilesOfEachFormatInsertAtTheCaretAndSaveUnderTheirFormat)
{
    type(u"挿入する文"_s);
    for (int format : {kRtf, kDocx}) {
        const QString path = dir.filePath(u"part.%1"_s.arg(format == kRtf ? u"rtf"_s : u"docx"_s));
        ASSERT_TRUE(control.saveFile(path, format)) << format;
        TxControl host;
        host.setSelText(u"前後"_s);
        // The caret stands between the two characters, so the file's text must land there with no
        // paragraph break added: 前 + 挿入する文 + 後.
        host.setSelStart(1);
        ASSERT_TRUE(host.loadFile(path, format, true)) << format;
        EXPECT_EQ(host.text(), u"前挿入する文後"_s) << format;
    }
}

TEST_F(RichTextTest, UnreadableFilesAnswerFalseAndLeaveTheDocument)
{
    type(u"そのまま"_s);
    // Real files are saved first so that their halves begin correctly and fail only further in. A
    // zip keeps its directory at the end, so half a docx has lost it.
    QByteArray rtf = control.saveBytes(kRtf);
    QByteArray docx = control.saveBytes(kDocx);
    struct Case { const char *name; int format; QByteArray bytes; };
    // The deep RTF closes as many groups as it opens, 10000 of each, so its depth is the only
    // thing to refuse.
    const Case cases[] = {
        {"rtf cut short", kRtf, rtf.left(rtf.size() / 2)},
        {"rtf that is not", kRtf, "plain words"},
        {"rtf nested too deep", kRtf, "{\\rtf1 " + QByteArray(10000, '{') + QByteArray(10000, '}') + "}"},
        {"docx cut short", kDocx, docx.left(docx.size() / 2)},
        {"docx that is no zip", kDocx, "PK but no more"},
        {"empty", kDocx, {}},
    };
    for (const Case &c : cases) {
        // Both replacing and inserting are tried on the same control, so a failed load that
        // cleared or added anything is caught at once.
        for (bool insert : {false, true}) {
            EXPECT_FALSE(control.loadBytes(c.bytes, c.format, insert)) << c.name;
            EXPECT_EQ(control.text(), u"そのまま"_s) << c.name;
        }
    }
}

QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(RichTextTest, AnHtmlPageBringsItsTableLinksTagsTooltipsAndThePictureBesideIt)
{
    QFile picture(dir.filePath(u"写真.png"_s));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(pngBytes(30, 20));
    // Closed before the page is loaded, so the bytes are on disk when the control looks for the
    // picture.
    picture.close();
    const QString page = dir.filePath(u"page.htm"_s);
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An address that begins with #TG_ or #TP_ is expected as a type 2 field whose data drops the
    // '#'; other addresses stay links of type 1.
    file.write(u"<html><body><p>前 <a href=\"http://example.com/x\">リンク</a> <a href=\"#TG_7\">タグ</a> "
               "<a href=\"#TP_説明\">ヒント</a></p>"
               "<table><tr><td>左</td><td>右</td></tr></table>"
               "<p><img src=\"写真.png\"> <img src=\"http://example.com/remote.png\"></p></body></html>"_s.toUtf8());
    file.close();
    ASSERT_TRUE(control.loadFile(page, kHtml, false));
    const std::vector<FieldSeen> expected = {
        {u"リンク"_s, 1, u"http://example.com/x"_s}, {u"タグ"_s, 2, u"TG_7"_s}, {u"ヒント"_s, 2, u"TP_説明"_s}};
    EXPECT_EQ(fieldsOf(control), expected);
    control.setSelStart(int(control.text().indexOf(u"左"_s)));
    const int table = control.tableAtCaret();
    ASSERT_NE(table, 0);
    EXPECT_EQ(control.cellText(table, 1, 2), u"右"_s);
    // The picture beside the page arrives; the one on the network is not fetched.
    EXPECT_EQ(control.nextObject(0, 4) != 0, true);
    // Asking for the object after the first one must answer 0, which leaves exactly one picture.
    EXPECT_EQ(control.nextObject(control.nextObject(0, 4), 4), 0);
}

TEST_F(RichTextTest, AnHtmlPageReadsInTheCharacterSetItDeclares)
{
    const QString text = u"髙橋 ①～ ｶﾅ"_s;
    struct Case { const char *name; QByteArray bytes; };
    // The pages that declare Shift_JIS carry CP932 bytes, 髙 and ① among them, so that name has to
    // be read as CP932. Without a declaration UTF-8 is expected, and in the last case the byte
    // order mark wins over the meta element that contradicts it.
    const Case cases[] = {
        {"Shift_JIS by meta charset",
         "<html><head><meta charset=\"Shift_JIS\"></head><body>" + core::cp932::encode(text) + "</body></html>"},
        {"Shift_JIS by http-equiv", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=shift_jis\">"
                                    "</head><body>" + core::cp932::encode(text) + "</body></html>"},
        {"UTF-8 with neither", "<html><body>" + text.toUtf8() + "</body></html>"},
        {"a mark over a meta element", "\xEF\xBB\xBF<meta charset=\"Shift_JIS\"><p>" + text.toUtf8() + "</p>"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(control.loadBytes(c.bytes, kHtml, false)) << c.name;
        EXPECT_EQ(control.text(), text) << c.name;
    }
}

// The text of a file as the editor's insert-text command takes it: a second control loads the
// file, and its plain text is what arrives.
TEST_F(RichTextTest, EveryFormatGivesTheSameTextOfAFile)
{
    type(u"一行目\n二行目"_s);
    const QString expected = control.text();
    for (int format : {kText, kRtf, 9, kDocx}) {
        // The suffix is the format number, as in "text.5", so only the format argument can tell
        // the control how to write and read the file.
        const QString path = dir.filePath(u"text.%1"_s.arg(format));
        ASSERT_TRUE(control.saveFile(path, format)) << format;
        TxControl hidden;
        ASSERT_TRUE(hidden.loadFile(path, format, false)) << format;
        EXPECT_EQ(hidden.text(), expected) << format;
    }
}

}  // namespace
}  // namespace richtext_test
