// Word 97-2003 bytes through the engine for what lives beside the main text: header and footer
// stories, pictures inline and placed on the page, text frames with their own text, and tables
// inside table cells.
#include "RichTextFixture.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxWordFormat.h"
#include "platform/wordfile/WordFile.h"

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QtEndian>

namespace richtext_test {
namespace {

using namespace Qt::StringLiterals;
using platform::richtext::TxDocument;
using platform::richtext::TxObject;
namespace TxWordFormat = platform::richtext::TxWordFormat;
namespace wf = platform::wordfile;

// The buffer writes straight into the returned array, and the format name picks Qt's image writer.
// The result of save is not checked, so a format Qt cannot write gives an empty array.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A WMF blip record as a file keeps it: nothing here draws it.
QByteArray wmfBlip()
{
    // 16, 34 and 14 bytes make 64 bytes of contents. They follow the layout metafileBlip builds,
    // but the 34 zero bytes cover both size fields, so there is no metafile to unpack.
    const QByteArray contents = QByteArray(16, '\x11') + QByteArray(34, '\0') + "metafile bytes";
    QByteArray record(8, '\0');
    // The same first word that metafileBlip gives for instance 0x216: 0x216 << 4 is 0x2160.
    qToLittleEndian<quint16>(0x2160, record.data());
    qToLittleEndian<quint16>(0xF01B, record.data() + 2);
    qToLittleEndian<quint32>(quint32(contents.size()), record.data() + 4);
    return record + contents;
}

// The pointers lead into the document's own objects, in the order objects() lists them. They must
// be used before the document is loaded again or its objects change.
std::vector<const TxObject *> objectsOf(const TxDocument &document, TxObject::Kind kind)
{
    std::vector<const TxObject *> out;
    for (const auto &[id, object] : document.objects())
        if (object.kind == kind)
            out.push_back(&object);
    return out;
}

// The template argument decides how many bytes are written, so the callers name it: a plain
// literal such as 1 would otherwise be deduced as int and take four bytes where the field has two.
template <class T> void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// A WMF of 200 by 100 units filled with a red rectangle.
QByteArray redWmf()
{
    QByteArray records;
    auto record = [&](std::uint16_t function, std::initializer_list<std::uint16_t> params) {
        // A WMF record states its length in 16-bit words, counting the length itself (two words)
        // and the function (one). The rectangle with four parameters gives 3 + 4 = 7.
        put<quint32>(records, quint32(3 + params.size()));
        put<quint16>(records, function);
        for (std::uint16_t p : params)
            put<quint16>(records, p);
    };
    record(0x020B, {0, 0});                  // window origin y, x
    record(0x020C, {100, 200});              // window extent y, x
    record(0x02FC, {0, 0x00FF, 0x0000, 0});  // solid brush, red, no hatch
    // Objects are numbered from 0 in the order they are created, so the brush is object 0.
    record(0x012D, {0});                     // select it
    record(0x041B, {100, 200, 0, 0});        // rectangle bottom, right, top, left
    record(0x0000, {});                      // end
    QByteArray header;
    put<quint16>(header, 1);
    // The header's own length in words: 9 words are the 18 bytes added to the file size below.
    put<quint16>(header, 9);
    put<quint16>(header, 0x0300);
    // The whole file in words: the records take 5 + 5 + 7 + 4 + 7 + 3 = 31 words, or 62 bytes, and
    // (18 + 62) / 2 is 40.
    put<quint32>(header, quint32((18 + records.size()) / 2));
    // The number of objects, here the one brush.
    put<quint16>(header, 1);
    // The length of the largest record in words: the brush and the rectangle have 7 each. A longer
    // record added above has to raise it.
    put<quint32>(header, 7);
    put<quint16>(header, 0);
    return header + records;
}

// An EMF of 200 by 100 units filled with a red rectangle.
QByteArray redEmf()
{
    QByteArray records;
    auto record = [&](std::uint32_t type, std::initializer_list<std::uint32_t> params) {
        put<quint32>(records, type);
        // Unlike WMF, an EMF record counts its length in bytes and includes the eight bytes of
        // type and length: the rectangle has 8 + 4 * 4 = 24.
        put<quint32>(records, quint32(8 + 4 * params.size()));
        for (std::uint32_t p : params)
            put<quint32>(records, p);
    };
    record(39, {1, 0, 0x000000FF, 0});  // brush 1: solid red
    record(37, {1});                    // select it
    record(43, {0, 0, 200, 100});       // rectangle
    // The last value repeats the record's own length, 8 + 4 * 3 = 20.
    record(14, {0, 16, 20});            // end
    QByteArray header;
    put<quint32>(header, 1);
    // The header's length in bytes. The fields written below must add up to it, since the first
    // drawing record is looked for right after.
    put<quint32>(header, 88);
    for (quint32 v : {0u, 0u, 200u, 100u})  // bounds in device units
        put<quint32>(header, v);
    // The bounds at 96 units to the inch: 200 units are 52.92 mm and 100 units are 26.46 mm.
    for (quint32 v : {0u, 0u, 5292u, 2646u})  // frame in 0.01 mm
        put<quint32>(header, v);
    put<quint32>(header, 0x464D4520);
    put<quint32>(header, 0x10000);
    put<quint32>(header, quint32(88 + records.size()));
    // The four records made above and the header. The count has to follow when a record is added
    // or removed.
    put<quint32>(header, 5);  // records, the header among them
    // Handle 0 is reserved in an EMF, so the single brush with index 1 needs a table of two.
    put<quint16>(header, 2);  // handles
    put<quint16>(header, 0);
    put<quint32>(header, 0);  // no description
    put<quint32>(header, 0);
    put<quint32>(header, 0);  // no palette
    for (quint32 v : {1024u, 768u, 270u, 203u})  // the device in pixels and millimetres
        put<quint32>(header, v);
    return header + records;
}

// A metafile as a file keeps it: a blip record with the metafile header and the packed metafile.
QByteArray metafileBlip(std::uint16_t recordType, std::uint16_t instance, const QByteArray &metafile)
{
    const QByteArray packed = qCompress(metafile).mid(4);  // zlib without Qt's size prefix
    QByteArray contents(16, '\x22');  // the UID
    // The length after unpacking; the packed length has a field of its own further on.
    put<quint32>(contents, quint32(metafile.size()));
    contents += QByteArray(16 + 8, '\0');  // bounds and size, which the drawing does not need
    put<quint32>(contents, quint32(packed.size()));
    // The length is given because the literal begins with a zero byte: taken as a C string it
    // would add nothing.
    contents += QByteArray("\x00\xFE", 2);  // deflated, no filter
    contents += packed;
    QByteArray record;
    // The instance fills the upper twelve bits and leaves the low four, the record's version, at
    // zero: 0x3D4 becomes 0x3D40.
    put<quint16>(record, quint16(instance << 4));
    put<quint16>(record, recordType);
    // The length leaves out the record's eight header bytes: it is 50 bytes of fixed fields plus
    // the packed metafile.
    put<quint32>(record, quint32(contents.size()));
    return record + contents;
}

// Tests edit or load the inherited control; roundTrip carries its document as Word bytes into a
// second control, where the results are read.
class WordObjectsTest : public RichTextTest {
public:
    // Each call replaces what the second control holds, so object pointers taken from an earlier
    // result must not be used after it. The load is checked with EXPECT because ASSERT returns
    // without a value, which a function returning a reference cannot do.
    TxDocument &roundTrip()
    {
        const QByteArray bytes = control.saveBytes(platform::richtext::kFormatWord);
        EXPECT_TRUE(other.loadBytes(bytes, platform::richtext::kFormatWord, false));
        return other.document();
    }

    // A control apart from the edited one, so that what the tests find in it can only have come
    // through the saved bytes.
    TxControl other;
};

// Four flag bits give the 15 combinations from 1 to 15. Each story's text carries its kind, so two
// stories that changed places would be noticed.
TEST_F(WordObjectsTest, EveryHeaderAndFooterCombinationComesBackWithItsText)
{
    type(u"本文"_s);
    for (int flags = 1; flags <= 15; ++flags) {
        SCOPED_TRACE(flags);
        TxDocument &document = control.document();
        // Going through 0 starts each combination without the stories of the one before. A story
        // kept from there would get its text inserted a second time.
        document.setHeaderFooterFlags(0);
        document.setHeaderFooterFlags(flags);
        for (int kind : platform::richtext::kHeaderFooterKinds)
            if (QTextDocument *story = document.headerFooter(kind))
                QTextCursor(story).insertText(u"見出し%1 ﾍｯﾀﾞ"_s.arg(kind));
        TxDocument &back = roundTrip();
        // This check is the one that notices a lost story, because the loop below passes over
        // kinds that have none.
        EXPECT_EQ(back.headerFooterFlags(), flags);
        for (int kind : platform::richtext::kHeaderFooterKinds) {
            if (QTextDocument *story = back.headerFooter(kind)) {
                EXPECT_EQ(story->toPlainText(), u"見出し%1 ﾍｯﾀﾞ"_s.arg(kind)) << kind;
            }
        }
        EXPECT_EQ(other.text(), u"本文"_s);
    }
}

TEST_F(WordObjectsTest, InlinePicturesComeBackWithTheirBytesAndSize)
{
    QImage image(30, 12, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QByteArray png = encoded(image, "PNG");
    const QByteArray jpeg = encoded(image, "JPG");
    struct Case {
        const char *name;
        QByteArray bytes;
        // Empty when the bytes are expected to change, as with the BMP; the comparison is then
        // skipped.
        QByteArray expected;  // what the object holds after the round trip
        bool drawn;
    };
    const Case cases[] = {
        {"png", png, png, true},
        {"jpeg", jpeg, jpeg, true},
        {"bmp, stored as png", encoded(image, "BMP"), {}, true},
        {"kept wmf", wmfBlip(), wmfBlip(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control.clear();
        type(u"前後"_s);
        TxObject object;
        // The shown size in twips at 15 to the pixel, as at 96 dpi: 30 * 15 = 450 and 12 * 15 =
        // 180.
        object.size = QSizeF(450, 180);
        object.imageBytes = c.bytes;
        // For the WMF record the load fails and the image stays null, while imageBytes still holds
        // the record to be saved.
        object.image.loadFromData(c.bytes);
        QTextCursor cursor(control.document().mainStory());
        // Between the two characters, so that text lost or moved on either side of the picture
        // shows.
        cursor.setPosition(1);
        QTextCharFormat format;
        format.setObjectType(platform::richtext::kObjectTextFormat);
        // The document takes the object over and returns the id that ties the character to it. The
        // object is moved from here, so it has to be complete before this call.
        format.setProperty(platform::richtext::prop::ObjectId, control.document().addObject(std::move(object)));
        cursor.insertText(QString(QChar(platform::richtext::kQtObject)), format);

        TxDocument &back = roundTrip();
        EXPECT_EQ(other.text(), u"前\x01後"_s);
        const auto pictures = objectsOf(back, TxObject::Kind::Picture);
        ASSERT_EQ(pictures.size(), 1u);
        // Flow 0 marks a picture that stands in the line like a character; placed objects have a
        // flow above 0.
        EXPECT_EQ(pictures[0]->flow, 0);
        EXPECT_EQ(pictures[0]->size, QSizeF(450, 180));
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(pictures[0]->imageBytes, c.expected);
        }
        EXPECT_EQ(!pictures[0]->image.isNull(), c.drawn);
        if (c.drawn) {
            // The image keeps its own pixels, whatever size in twips it is shown at.
            EXPECT_EQ(pictures[0]->image.size(), QSize(30, 12));
        }
        // A second save writes the same picture again.
        EXPECT_EQ(TxWordFormat::toModel(back).body.blocks, TxWordFormat::toModel(control.document()).body.blocks);
    }
}

// A linked picture keeps its file name and shows the copy the file holds; the name is never
// opened, even when no copy can be drawn.
TEST_F(WordObjectsTest, LinkedPictureKeepsItsFileNameAndItsCopy)
{
    // A real file of 16 by 16 pixels, while the stored copy has 4 by 4: if the name were opened,
    // the size of the image would tell.
    const QString existing = picture(16, 16);
    for (const bool withCopy : {true, false}) {
        SCOPED_TRACE(withCopy);
        wf::Picture linked;
        linked.kind = withCopy ? u"png"_s : u"blip"_s;
        // The second array gets its length explicitly because it contains a zero byte, at which a
        // C string would end.
        linked.data = withCopy ? encoded(QImage(4, 4, QImage::Format_RGB32), "PNG") : QByteArray("\x0f\x00\x04\xf0\xff\xff\xff\x7f", 8);
        linked.widthTwips = linked.heightTwips = 600;
        linked.linkedFile = existing;
        wf::Paragraph p;
        p.content.emplace_back(linked);
        wf::Document model;
        model.body.blocks = {p};
        // The model is written to file bytes and read again, so the link has to survive the Word
        // writer and reader before the control sees it.
        ASSERT_TRUE(TxWordFormat::load(control.document(), wf::WordFile::save(model)));
        const auto pictures = objectsOf(control.document(), TxObject::Kind::Picture);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_FALSE(pictures[0]->embedded);
        EXPECT_EQ(pictures[0]->fileName, existing);
        // A null image reports a size of 0 by 0, but a default QSize is -1 by -1. The null case is
        // therefore mapped to QSize() so that both sides agree.
        EXPECT_EQ(pictures[0]->image.isNull() ? QSize() : pictures[0]->image.size(), withCopy ? QSize(4, 4) : QSize());
        const wf::Document savedModel = TxWordFormat::toModel(control.document());
        const auto &saved = std::get<wf::Paragraph>(savedModel.body.blocks.at(0));
        EXPECT_EQ(std::get<wf::Picture>(saved.content.at(0)).linkedFile, existing);
    }
}

// WMF and EMF pictures are drawn through SVG at their shown size and saved back as they were.
TEST_F(WordObjectsTest, MetafilePicturesAreDrawnAndKeptAsRead)
{
    struct Case {
        const char *name;
        QString kind;
        QByteArray blip;
    };
    const Case cases[] = {
        {"wmf", u"wmf"_s, metafileBlip(0xF01B, 0x216, redWmf())},
        {"emf", u"emf"_s, metafileBlip(0xF01A, 0x3D4, redEmf())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wf::Picture picture;
        picture.kind = c.kind;
        picture.data = c.blip;
        // At 15 twips to the pixel, 3000 by 1500 twips are the 200 by 100 pixels expected of the
        // drawn image below.
        picture.widthTwips = 3000;
        picture.heightTwips = 1500;
        wf::Paragraph p;
        p.content.emplace_back(picture);
        wf::Document model;
        model.body.blocks = {p};
        ASSERT_TRUE(TxWordFormat::load(control.document(), wf::WordFile::save(model)));
        const auto pictures = objectsOf(control.document(), TxObject::Kind::Picture);
        ASSERT_EQ(pictures.size(), 1u);
        const QImage &image = pictures[0]->image;
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(200, 100));
        // The rectangle covers the whole picture, so its middle must be red. The limits leave room
        // for small differences in colour from the drawing.
        const QColor middle = image.pixelColor(100, 50);
        EXPECT_GT(middle.red(), 200);
        EXPECT_LT(middle.green(), 60);
        const wf::Document saved = TxWordFormat::toModel(control.document());
        const auto &back = std::get<wf::Picture>(std::get<wf::Paragraph>(saved.body.blocks.at(0)).content.at(0));
        EXPECT_EQ(back.kind, picture.kind);
        // The whole record is compared, packed bytes included, so unpacking it for drawing must
        // not lead to it being packed anew on saving.
        EXPECT_EQ(back.data, picture.data);
        EXPECT_EQ(std::make_pair(back.widthTwips, back.heightTwips), std::make_pair(3000, 1500));
    }
}

TEST_F(WordObjectsTest, TextFrameComesBackWithItsPlaceSizeTextAndTable)
{
    type(u"前の段落\n枠の段落\n後の段落"_s);
    // The first paragraph has four characters and a break, so 5 is the start of the second.
    caretTo(5);
    const int id = control.insertFrame(-1, 1, 300, 450, 2400, 1500, 3, 100);
    ASSERT_NE(id, 0);
    // Typing, the caret and text() now work on the frame's own story, until enterFrame(0) goes
    // back to the main text.
    ASSERT_TRUE(control.enterFrame(id));
    type(u"枠の中の文\n"_s);
    ASSERT_TRUE(control.insertTable(2, 2));
    control.setCellText(control.tableAtCaret(), 2, 2, u"右下"_s);
    // Needed before the comparison below: text() gives the story being edited, and the reloaded
    // control starts in its main text.
    ASSERT_TRUE(control.enterFrame(0));
    const QString frameText = platform::richtext::storyText(*control.document().story(id));

    TxDocument &back = roundTrip();
    EXPECT_EQ(other.text(), control.text());
    const auto frames = objectsOf(back, TxObject::Kind::Frame);
    ASSERT_EQ(frames.size(), 1u);
    const TxObject &frame = *frames[0];
    EXPECT_EQ(frame.offset, QPointF(300, 450));
    EXPECT_EQ(frame.size, QSizeF(2400, 1500));
    // The one distance of 100 given to insertFrame applies to all four sides.
    EXPECT_EQ(frame.distances, (std::array<int, 4>{100, 100, 100, 100}));
    EXPECT_GT(frame.flow, 0);
    EXPECT_EQ(platform::richtext::storyText(*frame.story), frameText);
    // The frame's anchor must be in the main text, not in the frame's own story.
    EXPECT_EQ(back.storyOfObject(frame.id), back.mainStory());
    ASSERT_TRUE(other.enterFrame(frame.id));
    // The cell's text is looked up inside the frame, and a table found at the caret there shows
    // that the cells came back as a table and not as plain lines.
    other.setSelStart(other.text().indexOf(u"右下"_s));
    EXPECT_NE(other.tableAtCaret(), 0);
}

TEST_F(WordObjectsTest, PositionedPictureComesBackPlacedAndFramesStayApart)
{
    type(u"一\n二"_s);
    caretTo(0);
    ASSERT_NE(control.insertPicturePositioned(picture(20, 10), -1, 2, 150, 75, 100, 100, 3, 320), 0);
    caretTo(int(control.text().indexOf(u"二"_s)));  // a frame's anchor comes back at its paragraph's start
    const int a = control.insertFrame(-1, 1, 0, 0, 2000, 1000, 3, 100);
    ASSERT_TRUE(control.enterFrame(a));
    type(u"枠A"_s);
    ASSERT_TRUE(control.enterFrame(0));
    // Looked up again because the first frame's anchor is a character of the text and has moved
    // this one along. The second frame thus follows the first at the same paragraph, where the two
    // could be taken for one.
    caretTo(int(control.text().indexOf(u"二"_s)));
    const int b = control.insertFrame(-1, 1, 600, 0, 2000, 1000, 3, 100);
    ASSERT_TRUE(control.enterFrame(b));
    type(u"枠B"_s);
    ASSERT_TRUE(control.enterFrame(0));

    TxDocument &back = roundTrip();
    const auto pictures = objectsOf(back, TxObject::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_GT(pictures[0]->flow, 0);
    EXPECT_EQ(pictures[0]->offset, QPointF(150, 75));
    // The picture's 20 by 10 pixels at 100 percent and 15 twips each: 300 by 150.
    EXPECT_EQ(pictures[0]->size, QSizeF(300, 150));
    EXPECT_EQ(pictures[0]->distances, (std::array<int, 4>{320, 320, 320, 320}));
    EXPECT_EQ(QImage::fromData(pictures[0]->imageBytes).size(), QSize(20, 10));
    const auto frames = objectsOf(back, TxObject::Kind::Frame);
    ASSERT_EQ(frames.size(), 2u);
    // The frames are told apart by their order, which has to be that of their anchors.
    EXPECT_EQ(frames[0]->story->toPlainText(), u"枠A"_s);
    EXPECT_EQ(frames[1]->story->toPlainText(), u"枠B"_s);
    EXPECT_EQ(frames[1]->offset, QPointF(600, 0));
    EXPECT_EQ(other.text(), control.text());
}

// Frames from other programs are placed from the page or the margin and may be as tall as
// their text: the engine measures the offset from the anchor and the height from the text.
TEST_F(WordObjectsTest, FramesFromThePageAndOfTextHeightArePlacedAndMeasured)
{
    wf::Document model;
    model.page() = wf::PageSetup{};
    wf::Paragraph framed;
    framed.content.emplace_back(wf::Run{u"枠の文"_s, {}});
    // Placed 3000 and 2500 twips from the page's edges and 2000 wide. The height of 0 leaves it to
    // the text, and the distances are 180 at the sides and 0 above and below.
    framed.format.frame = wf::TextFrame{3000, 2500, wf::TextFrame::From::Page, wf::TextFrame::From::Page, 2000, 0, 180, 0, true};
    wf::Paragraph anchor;
    anchor.content.emplace_back(wf::Run{u"本文"_s, {}});
    // Neighbouring paragraphs with the same frame settings belong to one frame, so the first two
    // make a single frame of two lines, anchored at the paragraph after them.
    model.body.blocks = {framed, framed, anchor};
    ASSERT_TRUE(TxWordFormat::load(control.document(), wf::WordFile::save(model)));

    EXPECT_EQ(control.text(), u"\x01本文"_s);
    const auto frames = objectsOf(control.document(), TxObject::Kind::Frame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->story->toPlainText(), u"枠の文\n枠の文"_s);
    // The anchor is the first line of the page and so begins at the margins. Taking the left and
    // top margins off the page position leaves the offset from the anchor.
    EXPECT_EQ(frames[0]->offset, QPointF(3000 - model.page().left, 2500 - model.page().top));
    EXPECT_EQ(frames[0]->size.width(), 2000);
    EXPECT_GE(frames[0]->size.height(), 2 * 200);  // two lines of 10 points
    EXPECT_EQ(frames[0]->distances, (std::array<int, 4>{180, 0, 180, 0}));
}

TEST_F(WordObjectsTest, NestedTablesLoadInsideTheirCellAndSaveBack)
{
    auto cellOf = [](const QString &text, int width) {
        wf::TableCell cell;
        wf::Paragraph p;
        p.content.emplace_back(wf::Run{text, {}});
        cell.paragraphs = {p};
        cell.width = width;
        return cell;
    };
    wf::Table inner;
    inner.rows.push_back({{cellOf(u"内左"_s, 900), cellOf(u"内右"_s, 900)}, 0});
    struct Case {
        const char *name;
        // How many of the cell's paragraphs come before the inner table: with 1 it lies between
        // the two.
        std::size_t before;
    };
    for (const Case c : {Case{"before the cell's text", 0}, Case{"after it", 1}}) {
        SCOPED_TRACE(c.name);
        wf::Document model;
        wf::TableCell outerCell = cellOf(u"外"_s, 3000);
        wf::Paragraph after;
        after.content.emplace_back(wf::Run{u"外の後"_s, {}});
        outerCell.paragraphs.push_back(after);
        outerCell.tables = {{c.before, inner}};
        wf::Table outer;
        outer.rows.push_back({{outerCell, cellOf(u"右"_s, 2000)}, 0});
        model.body.blocks = {outer};
        ASSERT_TRUE(TxWordFormat::load(control.document(), wf::WordFile::save(model)));

        control.setSelStart(control.text().indexOf(u"内右"_s));
        const int innerTable = control.tableAtCaret();
        ASSERT_NE(innerTable, 0);
        EXPECT_EQ(control.columnCount(innerTable), 2);
        // The inner table holds this character too, so the search starts behind the outer cell's
        // last text to reach the outer table's second cell.
        control.setSelStart(control.text().indexOf(u"右"_s, control.text().indexOf(u"外の後"_s)));
        EXPECT_NE(control.tableAtCaret(), innerTable);

        const wf::Document back = TxWordFormat::toModel(control.document());
        ASSERT_TRUE(std::holds_alternative<wf::Table>(back.body.blocks.at(0)));
        const wf::TableCell &read = std::get<wf::Table>(back.body.blocks[0]).rows.at(0).cells.at(0);
        ASSERT_EQ(read.tables.size(), 1u);
        EXPECT_EQ(read.tables[0].before, c.before);
        // Wrapping the table in a story gives its plain text, where each cell ends with a line
        // break.
        EXPECT_EQ(wf::Story{{read.tables[0].table}}.plainText(), u"内左\n内右\n"_s);
        // Just the two paragraphs put in: the inner table must not leave an extra empty one beside
        // it.
        ASSERT_EQ(read.paragraphs.size(), 2u);
        EXPECT_EQ(read.paragraphs[1].plainText(), u"外の後"_s);
    }
}

}  // namespace
}  // namespace richtext_test
