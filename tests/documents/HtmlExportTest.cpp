// The HTML export's frame: page names, the page head, the file's bytes, the pictures folder, and
// a whole document exported from the engine.
#include "tests/documents/HtmlExportFixture.h"

#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxHtmlWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace documents_test {
namespace {

using namespace Qt::StringLiterals;
using documents::yHtm;
// Exports pages and whole documents to a temporary folder and inspects the files left on disk.
// hsRewrite turns a page already written by the engine into the finished one, while cSaveHtm
// starts from a text control. Both put the pictures into a folder named after the page, and a
// marker file in it tells a later export which pictures are its own. Without that marker the
// folder counts as the user's, and the fake host's refuse flag decides the answer to the question.
// The last two tests work as a pair: one starts this same program again to run the other with a
// limit on file size.
const QString kMarker = QString(platform::richtext::TxHtmlWriter::kFolderMarker);

const QString kOneParagraph = u"<p style=\"margin-left:0pt;\"><span style=\"font-family:'Arial';font-size:10pt;\">本文</span></p>\r\n"_s;

TEST(HtmlPageNames, NumbersArePaddedToThreeAndNamesWithAPageExtensionStay)
{
    // Digits are filled up to three places, so an empty name gives 000 and 1234 is left as it is.
    // An .htm or .html ending is recognised in either case; another ending, as in note.txt, gets
    // .htm added after it.
    const struct {
        QString given;
        QString name;
        QString trimmed;
    } cases[] = {
        {u"7"_s, u"007.htm"_s, u"7"_s},         {u"12"_s, u"012.htm"_s, u"12"_s},
        {u"1234"_s, u"1234.htm"_s, u"1234"_s},  {u""_s, u"000.htm"_s, u""_s},
        {u" 42 "_s, u"042.htm"_s, u"42"_s},     {u"page.html"_s, u"page.html"_s, u"page.html"_s},
        {u"A.HTM"_s, u"A.HTM"_s, u"A.HTM"_s},   {u"note.txt"_s, u"note.txt.htm"_s, u"note.txt"_s},
    };
    for (const auto &c : cases) {
        // HsFName trims its argument in place, so it gets a copy and the copy is compared too.
        QString given = c.given;
        EXPECT_EQ(yHtm::HsFName(given), c.name) << c.given.toStdString();
        EXPECT_EQ(given, c.trimmed);
    }
}

TEST_F(HtmlExportTest, PageIsUtf8WithAMarkCrLfLinesAndTheFixedHead)
{
    const QByteArray page = bytes(exportPage(kOneParagraph));
    ASSERT_TRUE(page.startsWith("\xEF\xBB\xBF"));
    // Finds a line feed with something other than a carriage return before it.
    EXPECT_FALSE(QString::fromUtf8(page).contains(QRegularExpression(u"[^\r]\n"_s)));
    // The mark takes three bytes in UTF-8; they are cut off before decoding so that the comparison
    // starts at the doctype.
    const QString head = QString::fromUtf8(page.mid(3)).section(u"</head>"_s, 0, 0);
    // The three heading presets land on h1, h3 and h5. Preset colours keep red in the lowest byte,
    // so 0x000080 is written as #800000, and the spacing of 1.2 becomes 120%.
    EXPECT_EQ(head, u"<!DOCTYPE html PUBLIC '-//W3C//DTD HTML 4.01 Transitional//EN' 'http://www.w3.org/TR/html4/loose.dtd'>\r\n"
                    u"<html>\r\n<head>\r\n<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>\r\n"
                    u"<style type=\"text/css\">\r\n"
                    u"    body {padding-left: 10px;line-height:120%;font-family:'ＭＳ 明朝';font-size:small;color:#000000;margin: 0px; background-color: #FFFFFF;}\r\n"
                    u"    a {font-family:'ＭＳ 明朝';font-size:10pt;color:#8080FF;}\r\n"
                    u"    a:link {text-decoration:underline;}\r\n"
                    u"    a:visited {color:#5689bf;text-decoration:underline;}\r\n"
                    u"    a:active {color:#009E7B;text-decoration:none;}\r\n"
                    u"    a:hover {color:white;background-color:#666633;text-decoration:underline;}\r\n"
                    u"    h1 {font-family:'ＭＳ ゴシック';font-size:16pt;color:#800000;margin: 7px 0px 6px 8px;}\r\n"
                    u"    h3 {font-family:'ＭＳ ゴシック';font-size:14pt;color:#008000;margin: 5px 0px 4px 8px;}\r\n"
                    u"    h5 {font-family:'ＭＳ ゴシック';font-size:12pt;color:#000080;margin: 3px 0px 2px 8px;}\r\n"
                    u"    div {margin: 4px 0px 2px 0px;}\r\n"
                    u"    table {border-collapse:collapse;}\r\n"
                    u"    tr {text-align:left;vertical-align:top;}\r\n"
                    u"    td {padding:3px;}\r\n"
                    u"    li {margin:4px 0px 2px 0px;}\r\n"
                    u"    img {border:0px;}\r\n"
                    u"    div.di01 {font-family:'ＭＳ 明朝';font-size:10pt;}\r\n"
                    u"</style>\r\n<title>T</title>\r\n"_s);
}

TEST_F(HtmlExportTest, BodySizeKeywordAndLineSpacingFollowThePresets)
{
    // Sizes 10 and 11 give small, 12 and 13 medium, 14 large. The line spacing is multiplied by a
    // hundred for the body rule.
    const struct {
        float size;
        float spacing;
        const char *keyword;
        const char *height;   // in the body rule
        const char *removed;  // the declaration every element loses
    } cases[] = {
        {11, 1.2f, "small", "120", "line-height:120%;"},
        {12, 1.2f, "medium", "120", "line-height:120%;"},
        {13, 1.0f, "medium", "100", "line-height:100%;"},
        {14, 1.5f, "large", "150", "line-height:150%;"},
        // Single precision holds 1.15 as slightly less: the rule says 115, the removal looks for 114.
        {10, 1.15f, "small", "115", "line-height:114%;"},
    };
    for (const auto &c : cases) {
        documents::Frmt::preset(documents::Frmt::Body).fontSize = c.size;
        Sys::gLnSp = c.spacing;
        const QString declaration = QString::fromLatin1(c.removed);
        const QString page = QString::fromUtf8(bytes(exportPage(
            u"<p style=\""_s + declaration + u"text-align:center;\"><span>x</span></p>\r\n"_s)));
        EXPECT_TRUE(page.contains(u"line-height:%1%;font-family:'ＭＳ 明朝';font-size:%2;"_s.arg(
            QLatin1StringView(c.height), QLatin1StringView(c.keyword))))
            << c.size << " " << c.spacing;
        EXPECT_FALSE(page.section(u"</style>"_s, 0, 0).section(u"img {border:0px;}"_s, 1).contains(declaration))
            << c.spacing;
    }
}

TEST_F(HtmlExportTest, TitleIsEscapedAndKeepsItsCharacters)
{
    // Markup characters and quotes turn into entities, so the title cannot close its own element.
    // The tilde, bar, caret and small Roman numeral must come through unchanged.
    const QString path = exportPage(kOneParagraph, QString(), u"</title><script>alert(\"x\")</script> a~b|c^d & ⅷ"_s);
    const QString page = QString::fromUtf8(bytes(path));
    EXPECT_TRUE(page.contains(
        u"<title>&lt;/title&gt;&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; a~b|c^d &amp; ⅷ</title>\r\n</head>"_s));
    EXPECT_FALSE(page.contains(u"<script"_s));
    expectValidPage(path);
}

// The engine's page with one picture in "<stem>_images", as the engine leaves it.
class HtmlPicturesTest : public HtmlExportTest {
protected:
    // Writes the page and its picture folder but does not export them; the caller does. The stem
    // ends at the last dot, so "my page.v2.htm" gets "my page.v2_images". Calling it again for the
    // same name brings back the engine's page and folder that an export has used up.
    QString pageWithPicture(const QString &name)
    {
        const QString stem = dir.filePath(name.left(name.lastIndexOf(u'.')));
        QDir().mkpath(stem + u"_images"_s);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(stem + u"_images/image1.png"_s);
        // The picture is addressed by its full path, with blanks written as %20 and an ampersand
        // escaped for the attribute.
        const QString address = QString(u"file://"_s + stem + u"_images/image1.png"_s).replace(u' ', u"%20"_s);
        const QString path = dir.filePath(name);
        writePage(path, u"<p style=\"\"><img src=\""_s + address.toHtmlEscaped() + u"\" alt=\"\" title=\"t\" style=\"width:6pt;height:6pt;\" /></p>\r\n"_s);
        return path;
    }
    // Returns the first picture's address exactly as written, still percent-encoded, or an empty
    // text when the page has no picture.
    QString pictureReference(const QString &path) const
    {
        const QString page = QString::fromUtf8(bytes(path));
        return page.section(u"<img src=\""_s, 1).section(u'"', 0, 0);
    }
};

TEST_F(HtmlPicturesTest, ImagesFolderBecomesTheFilesFolderAndThePageRefersToIt)
{
    // The reference is relative to the page and percent-encoded as UTF-8: a blank becomes %20, an
    // ampersand %26, and each of the two kanji three encoded bytes. The folder on disk keeps the
    // plain name, so the reference is decoded before looking for the file.
    const struct {
        QString name;
        QString reference;
    } cases[] = {
        {u"page.htm"_s, u"page_files/image1.png"_s},
        {u"my page.v2.htm"_s, u"my%20page.v2_files/image1.png"_s},
        {u"名簿.html"_s, u"%E5%90%8D%E7%B0%BF_files/image1.png"_s},
        {u"a&b.htm"_s, u"a%26b_files/image1.png"_s},
    };
    for (const auto &c : cases) {
        const QString path = pageWithPicture(c.name);
        ASSERT_TRUE(yHtm().hsRewrite(path, QString(), u"T"_s));
        EXPECT_EQ(pictureReference(path), c.reference);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QUrl::fromPercentEncoding(c.reference.toUtf8()))))
            << c.reference.toStdString();
        // A missing checker program marks the test as skipped, but the skip returns from the
        // helper only, so the remaining names are still exported.
        expectValidPage(path);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(c.name.section(u'.', 0, -2) + u"_images"_s)));
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(HtmlPicturesTest, AFilesFolderIsReplacedWithoutAskingOnlyWhenAnEarlierExportMadeIt)
{
    // Exported twice: the second export replaces its own pictures quietly, and a file the user
    // put beside them stays.
    QString path = pageWithPicture(u"page.htm"_s);
    ASSERT_TRUE(yHtm().hsRewrite(path, QString(), u"T"_s));
    QFile added(dir.filePath(u"page_files/added.png"_s));
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    added.close();
    path = pageWithPicture(u"page.htm"_s);
    ASSERT_TRUE(yHtm().hsRewrite(path, QString(), u"T"_s));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"page_files/added.png"_s)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"page_files/image1.png"_s)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"page_images"_s)));

    // A folder of the user's own: asked; refused, it stays and the page uses the engine's folder.
    QDir().mkpath(dir.filePath(u"mine_files"_s));
    // This folder was not made by an export and holds no marker, which is what makes the exporter
    // ask.
    QFile own(dir.filePath(u"mine_files/keep.txt"_s));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    ui.refuse = true;
    path = pageWithPicture(u"mine.htm"_s);
    ASSERT_TRUE(yHtm().hsRewrite(path, QString(), u"T"_s));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].question);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"mine_files/keep.txt"_s)));
    EXPECT_EQ(pictureReference(path), u"mine_images/image1.png"_s);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"mine_images/image1.png"_s)));

    // Accepted: replaced.
    ui.refuse = false;
    // The refused export has already rewritten the page, so the engine's version is laid out again
    // before the second try.
    path = pageWithPicture(u"mine.htm"_s);
    ASSERT_TRUE(yHtm().hsRewrite(path, QString(), u"T"_s));
    // The list of messages is never cleared: one question from the refused export and one from
    // this one.
    EXPECT_EQ(ui.messages.size(), 2u);
    // Accepting gives up the whole foreign folder, keep.txt included, unlike an export's own
    // folder above, where added.png stayed.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"mine_files/keep.txt"_s)));
    EXPECT_EQ(pictureReference(path), u"mine_files/image1.png"_s);
}

TEST_F(HtmlPicturesTest, WithoutAnImagesFolderNoFolderIsTouched)
{
    // This folder has no marker either, but a page without pictures has no use for it, so there is
    // no question and no change.
    QDir().mkpath(dir.filePath(u"page_files"_s));
    const QString path = exportPage(kOneParagraph);
    EXPECT_TRUE(QFileInfo(dir.filePath(u"page_files"_s)).isDir());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(QString::fromUtf8(bytes(path)).contains(u"<img"_s));
}

// A document with a table, a PNG and a JPEG picture and a link, exported from the engine.
class HtmlDocumentTest : public HtmlExportTest {
protected:
    // The file is named after the format, so a second call with the same format overwrites the
    // first file; the colour tells the pictures apart later.
    QString picture(const char *format, QColor colour)
    {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(u"source.%1"_s.arg(QString::fromLatin1(format).toLower()));
        image.save(path, format);
        return path;
    }
    // Fills the control with a line full of characters that need escaping, a PNG and a JPEG on
    // lines of their own, and a table of two by two cells. Rows and columns count from 1.
    void build(platform::richtext::TxControl &control)
    {
        control.setSelText(u"社員名簿 <一覧> & \"注記\"\n"_s);
        control.insertPictureInline(picture("PNG", Qt::red), -1, 100, 100);
        control.setSelText(u"\n"_s);
        control.insertPictureInline(picture("JPEG", Qt::green), -1, 100, 100);
        control.setSelText(u"\n"_s);
        control.insertTable(2, 2);
        // Taken right after the insertion, while the caret is in the new table.
        const int table = control.tableAtCaret();
        control.setCellText(table, 1, 1, u"氏名"_s);
        control.setCellText(table, 1, 2, u"電話"_s);
        control.setCellText(table, 2, 1, u"山田"_s);
        control.setCellText(table, 2, 2, u"03-0000"_s);
    }
    // Lists one folder without its subfolders. Hidden files are included, so the marker is part of
    // each expected list; sorting makes the order independent of the file system.
    QStringList files(const QString &folder) const
    {
        QStringList names = QDir(dir.filePath(folder)).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }
};

TEST_F(HtmlDocumentTest, EveryPictureThePageRefersToIsInTheFilesFolderInItsStoredKind)
{
    platform::richtext::TxControl control;
    build(control);
    const QString path = dir.filePath(u"社員.htm"_s);
    yHtm().cSaveHtm(control, false, path, QString(), u"社員名簿"_s);

    const QString page = QString::fromUtf8(bytes(path));
    const QRegularExpression source(u"<img src=\"([^\"]+)\""_s);
    QStringList referenced;
    for (const auto &match : source.globalMatch(page))
        referenced << match.captured(1);
    const QString folder = QString::fromLatin1(QUrl::toPercentEncoding(u"社員_files"_s));
    // Pictures are numbered through the document, not per kind: the PNG is image1 and the JPEG
    // image2, stored with the ending jpg.
    EXPECT_EQ(referenced, (QStringList{folder + u"/image1.png"_s, folder + u"/image2.jpg"_s}));
    // Loading each picture proves that the file is there and holds a readable image, not merely
    // that the name exists.
    for (const QString &reference : referenced)
        EXPECT_FALSE(QImage(dir.filePath(QUrl::fromPercentEncoding(reference.toUtf8()))).isNull()) << reference.toStdString();
    EXPECT_EQ(files(u"社員_files"_s), (QStringList{kMarker, u"image1.png"_s, u"image2.jpg"_s}));
    EXPECT_TRUE(page.contains(u"社員名簿 &lt;一覧&gt; &amp; &quot;注記&quot;"_s));
    EXPECT_TRUE(page.contains(u"<td class=\"td01\">山田<br></td>"_s));
    EXPECT_FALSE(page.contains(u"width:0pt;"_s));
    expectValidPage(path);
}

// Exported again and again over one page name, from the editor: the pictures folder holds the
// latest export's pictures and what the user put there, "_images" never stays behind, and a
// folder of the user's own is still asked about.
TEST_F(HtmlDocumentTest, ExportsOverOnePageKeepOnlyTheLatestPicturesAndAskAboutAForeignFolder)
{
    platform::richtext::TxControl twoPictures;
    build(twoPictures);
    platform::richtext::TxControl onePicture;
    onePicture.setSelText(u"一枚\n"_s);
    onePicture.insertPictureInline(picture("PNG", Qt::blue), -1, 100, 100);
    platform::richtext::TxControl noPicture;
    noPicture.setSelText(u"写真なし\n"_s);
    const QString path = dir.filePath(u"page.htm"_s);
    const QStringList marker{kMarker};

    ASSERT_TRUE(yHtm().cSaveHtm(twoPictures, false, path, QString(), u"T"_s));
    // Two files the exporter did not write, one beside its pictures and one in a subfolder.
    // Opening them for writing is enough to create them empty.
    QDir().mkpath(dir.filePath(u"page_files/sub"_s));
    QFile(dir.filePath(u"page_files/sub/old.png"_s)).open(QIODevice::WriteOnly);
    QFile(dir.filePath(u"page_files/old.png"_s)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(yHtm().cSaveHtm(onePicture, false, path, QString(), u"T"_s));
    // image2.jpg came from the first export and is gone, since the new document has one picture;
    // old.png was never the exporter's and stays.
    EXPECT_EQ(files(u"page_files"_s), marker + QStringList({u"image1.png"_s, u"old.png"_s}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"page_files/sub/old.png"_s)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"page_images"_s)));
    // The first export's image1.png was red, so blue shows that the file was replaced and not just
    // left in place.
    EXPECT_EQ(QImage(dir.filePath(u"page_files/image1.png"_s)).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(QString::fromUtf8(bytes(path)).contains(u"<img src=\"page_files/image1.png\""_s));
    expectValidPage(path);

    // A page without pictures leaves the folder as the last export made it.
    ASSERT_TRUE(yHtm().cSaveHtm(noPicture, false, path, QString(), u"T"_s));
    EXPECT_EQ(files(u"page_files"_s), marker + QStringList({u"image1.png"_s, u"old.png"_s}));
    EXPECT_FALSE(QString::fromUtf8(bytes(path)).contains(u"<img"_s));
    EXPECT_TRUE(ui.messages.empty());

    // The user's own folder: refused, it stays and the page uses the engine's folder.
    QDir().mkpath(dir.filePath(u"mine_files"_s));
    QFile(dir.filePath(u"mine_files/keep.txt"_s)).open(QIODevice::WriteOnly);
    const QString mine = dir.filePath(u"mine.htm"_s);
    ui.refuse = true;
    ASSERT_TRUE(yHtm().cSaveHtm(onePicture, false, mine, QString(), u"T"_s));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(files(u"mine_files"_s), QStringList{u"keep.txt"_s});
    // The engine's folder takes over the role of the refused one and carries a marker too, which
    // lets the accepted export below remove it.
    EXPECT_EQ(files(u"mine_images"_s), marker + QStringList{u"image1.png"_s});
    EXPECT_TRUE(QString::fromUtf8(bytes(mine)).contains(u"<img src=\"mine_images/image1.png\""_s));
    // Accepted: replaced, and the engine's folder goes.
    ui.refuse = false;
    ASSERT_TRUE(yHtm().cSaveHtm(onePicture, false, mine, QString(), u"T"_s));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(files(u"mine_files"_s), marker + QStringList{u"image1.png"_s});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"mine_images"_s)));
}

// An earlier export's picture is rewritten in place only where a new file would differ from it in
// nothing but its contents: one the user also keeps under another name, or put a link in place
// of, is replaced, and the other name or the link's target keeps what it held.
TEST_F(HtmlDocumentTest, AnEarlierPictureKeptUnderAnotherNameOrLinkedIsReplacedNotWrittenThrough)
{
    const auto onePicture = [this](platform::richtext::TxControl &control, QColor colour) {
        control.setSelText(u"一枚\n"_s);
        control.insertPictureInline(picture("PNG", colour), -1, 100, 100);
    };
    platform::richtext::TxControl red;
    onePicture(red, Qt::red);
    platform::richtext::TxControl blue;
    onePicture(blue, Qt::blue);
    const QString path = dir.filePath(u"page.htm"_s);
    const QString exported = dir.filePath(u"page_files/image1.png"_s);
    const auto colourOf = [](const QString &file) { return QImage(file).pixelColor(0, 0); };

    ASSERT_TRUE(yHtm().cSaveHtm(red, false, path, QString(), u"T"_s));
    const QString kept = dir.filePath(u"kept.png"_s);
    // A hard link gives the same file a second name. Writing into the exported picture in place
    // would therefore change kept.png as well.
    ASSERT_EQ(::link(QFile::encodeName(exported).constData(), QFile::encodeName(kept).constData()), 0);
    ASSERT_TRUE(yHtm().cSaveHtm(blue, false, path, QString(), u"T"_s));
    EXPECT_EQ(colourOf(exported), QColor(Qt::blue));
    // The second name still shows the first export's red, so the new picture was made as a
    // separate file.
    EXPECT_EQ(colourOf(kept), QColor(Qt::red));

    const QString target = dir.filePath(u"target.png"_s);
    // Now the picture is moved away and a symbolic link to it takes its place. Opening the link
    // for writing would reach through to target.png.
    ASSERT_TRUE(QFile::rename(exported, target));
    ASSERT_TRUE(QFile::link(target, exported));
    ASSERT_TRUE(yHtm().cSaveHtm(red, false, path, QString(), u"T"_s));
    // The link itself has been replaced by an ordinary file, while the target keeps its blue.
    EXPECT_FALSE(QFileInfo(exported).isSymLink());
    EXPECT_EQ(colourOf(exported), QColor(Qt::red));
    EXPECT_EQ(colourOf(target), QColor(Qt::blue));

    // One more export over a plain file with no other name, the case where nothing stands in the
    // way of reuse.
    ASSERT_TRUE(yHtm().cSaveHtm(blue, false, path, QString(), u"T"_s));
    EXPECT_EQ(colourOf(exported), QColor(Qt::blue));
    // Nothing but the picture and the marker may remain, so a temporary file left behind would
    // fail here.
    EXPECT_EQ(files(u"page_files"_s), (QStringList{kMarker, u"image1.png"_s}));
    // The marker lists the exported pictures, one name to a line; that is how a later export can
    // tell them from files the user added.
    EXPECT_EQ(bytes(dir.filePath(u"page_files/"_s + kMarker)), QByteArray("image1.png\n"));
}

// "photos_images" beside the page is a folder of the user's own: no save of the page, through
// the export or the engine's own HTML, empties it or writes into it unasked.
TEST_F(HtmlDocumentTest, AFolderOfTheUsersOwnNamedLikeTheEnginesPicturesIsNeverEmptied)
{
    const QString keep = dir.filePath(u"photos_images/keep.jpg"_s);
    QDir().mkpath(dir.filePath(u"photos_images"_s));
    QFile(keep).open(QIODevice::WriteOnly);
    const QString path = dir.filePath(u"photos.htm"_s);
    platform::richtext::TxControl noPicture;
    noPicture.setSelText(u"写真なし\n"_s);
    platform::richtext::TxControl withPictures;
    build(withPictures);

    ASSERT_TRUE(yHtm().cSaveHtm(noPicture, false, path, QString(), u"T"_s));
    EXPECT_TRUE(QFileInfo::exists(keep));
    // The engine's usual picture folder is taken, yet the export succeeds without a question
    // because its pictures end up in photos_files.
    ASSERT_TRUE(yHtm().cSaveHtm(withPictures, false, path, QString(), u"T"_s));
    EXPECT_EQ(files(u"photos_images"_s), QStringList{u"keep.jpg"_s});
    EXPECT_EQ(files(u"photos_files"_s), (QStringList{kMarker, u"image1.png"_s, u"image2.jpg"_s}));
    EXPECT_TRUE(ui.messages.empty());

    // The engine's own page: without pictures it is written, with them it is refused.
    EXPECT_TRUE(noPicture.saveFile(path, 4));
    EXPECT_FALSE(withPictures.saveFile(path, 4));
    EXPECT_EQ(files(u"photos_images"_s), QStringList{u"keep.jpg"_s});

    // Both folders the user's own and both kept when asked: the page is not written at all.
    QFile(dir.filePath(u"photos_files/"_s + kMarker)).remove();
    // The page goes as well, so that its absence at the end proves that nothing was written.
    QFile::remove(path);
    ui.refuse = true;
    EXPECT_FALSE(yHtm().cSaveHtm(withPictures, false, path, QString(), u"T"_s));
    // One question for each of the two folders.
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(files(u"photos_images"_s), QStringList{u"keep.jpg"_s});
    EXPECT_EQ(files(u"photos_files"_s), (QStringList{u"image1.png"_s, u"image2.jpg"_s}));
}

TEST_F(HtmlDocumentTest, PngExportWritesEveryPictureAsPng)
{
    platform::richtext::TxControl control;
    build(control);
    const QString path = dir.filePath(u"png.htm"_s);
    yHtm().cSaveHtm(control, true, path, QString(), u"T"_s);
    EXPECT_EQ(files(u"png_files"_s), (QStringList{kMarker, u"image1.png"_s, u"image2.png"_s}));
    // The walk begins at 0 and ends when nextObject returns 0. setCurrentObject selects the
    // picture that the two queries describe, so the outcome is checked for both pictures, the JPEG
    // one included.
    for (int id = control.nextObject(0, 4); id != 0; id = control.nextObject(id, 4)) {
        control.setCurrentObject(id);
        EXPECT_EQ(control.objectExportFormat(), 3);
        EXPECT_EQ(control.objectStorage(), 0);
    }
}

// A page and its pictures written on a full disk, by the editor's export or as the engine's own
// page: the failure is told, names the file it failed on, and the earlier page and pictures stay
// whole. The later save runs in a child process whose files stop growing past a few hundred
// bytes, as on a disk that is full (the signal that would end it is ignored): the pictures fit and
// the page does not, or a large picture already fails.
TEST_F(HtmlDocumentTest, AWriteThatFailsLeavesTheEarlierPageAndPicturesWhole)
{
    struct Case {
        const char *name;
        const char *way;  // "export" or "engine"
        bool largePicture;
        QString failedFile;  // relative to the pages' folder; the export's only
    };
    const Case cases[] = {
        {"export, the page fails", "export", false, u"page.htm"_s},
        {"export, a picture fails", "export", true, u"page_files/image1.png"_s},
        {"engine's page fails", "engine", false, QString()},
        {"engine's picture fails", "engine", true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so files from one case cannot show up in the
        // comparison of the next.
        QTemporaryDir pages;
        const QString path = pages.filePath(u"page.htm"_s);
        platform::richtext::TxControl earlier;
        build(earlier);
        const bool engine = QByteArray(c.way) == "engine";
        // The earlier page is saved in the same way as the later one, and without any limit, so
        // that there is something whole to lose.
        ASSERT_TRUE(engine ? earlier.saveFile(path, 4) : yHtm().cSaveHtm(earlier, false, path, QString(), u"T"_s));
        // Every file under the pages' folder, hidden ones too, with a digest of its bytes.
        const auto everything = [&pages] {
            std::map<QString, QString> files;
            QDirIterator it(pages.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                files[QDir(pages.path()).relativeFilePath(file)] =
                    QString::fromLatin1(QCryptographicHash::hash(bytes(file), QCryptographicHash::Sha1).toHex());
            }
            return files;
        };
        const std::map<QString, QString> before = everything();
        // At least the page and its two pictures, which keeps the final comparison from passing on
        // an empty folder.
        ASSERT_GE(before.size(), 3u);

        // The limit on file size holds for a whole process and would hit the tests that follow, so
        // the later save gets a process of its own. The page's path, the way of saving and the
        // picture's size reach it through the environment.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ZELTA_FULL_DISK_PAGE"_s, path);
        environment.insert(u"ZELTA_FULL_DISK_WAY"_s, QString::fromLatin1(c.way));
        environment.insert(u"ZELTA_FULL_DISK_LARGE"_s, c.largePicture ? u"1"_s : u"0"_s);
        child.setProcessEnvironment(environment);
        // Error output goes straight to this program's own, so only standard output is read below.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=*.HtmlSaveOnAFullDisk"_s});
        ASSERT_TRUE(child.waitForFinished(testing_support::waitCeilingMs()));
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        ASSERT_EQ(child.exitCode(), 0) << said.toStdString();
        // The test framework prints to standard output too, so the report is searched for by its
        // first word; three lines are taken from there: the result, the file and the reason.
        const qsizetype at = said.indexOf(u"saved: "_s);
        ASSERT_GE(at, 0) << said.toStdString();
        const QStringList seen = said.mid(at).section(u'\n', 0, 2).split(u'\n');
        EXPECT_EQ(seen.value(0), u"saved: 0"_s);
        // The engine's own save does not go through the exporter, so there is no failure record to
        // compare in those cases.
        if (!c.failedFile.isEmpty()) {
            EXPECT_EQ(seen.value(1), u"file: "_s + pages.filePath(c.failedFile));
            // The system's wording for the error a write gets when it passes the limit.
            EXPECT_EQ(seen.value(2), u"reason: File too large"_s);
        }
        // Names and digests must both match, which rules out a shortened file as well as an extra
        // one left by the broken save.
        EXPECT_EQ(everything(), before);
    }
}

// Runs only as the child of the test above.
TEST_F(HtmlDocumentTest, HtmlSaveOnAFullDisk)
{
    // The page lies in the parent's folder; this fixture's own temporary folder only holds the
    // source pictures. In a normal run the variable is unset and the test skips itself.
    const QString path = qEnvironmentVariable("ZELTA_FULL_DISK_PAGE");
    if (path.isEmpty())
        GTEST_SKIP() << "the child of AWriteThatFailsLeavesTheEarlierPageAndPicturesWhole";
    platform::richtext::TxControl later;
    later.setSelText(u"後の版\n"_s);
    if (qEnvironmentVariableIntValue("ZELTA_FULL_DISK_LARGE")) {
        QImage noise(200, 200, QImage::Format_RGB32);
        // Neighbouring pixels differ irregularly, so the PNG compresses badly and stays far above
        // the limit, whereas the plain blue one is small enough to fit.
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 37 + y * 91) % 256, (x * y) % 256, (x * 13 ^ y * 7) % 256));
        const QString large = dir.filePath(u"large.png"_s);
        ASSERT_TRUE(noise.save(large));
        later.insertPictureInline(large, -1, 100, 100);
    } else {
        later.insertPictureInline(picture("PNG", Qt::blue), -1, 100, 100);
    }
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit full{};
    // The present limits are read first so that only the soft one changes. This comes after the
    // source pictures are written, which the limit would otherwise cut short too.
    getrlimit(RLIMIT_FSIZE, &full);
    full.rlim_cur = 600;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    documents::yHtm exporter;
    const bool saved = qEnvironmentVariable("ZELTA_FULL_DISK_WAY") == u"engine"_s
                           ? later.saveFile(path, 4)
                           : exporter.cSaveHtm(later, false, path, QString(), u"T"_s);
    // The limit applies to files and not to the pipe the parent reads, so the report still gets
    // through. For the engine's save the exporter is unused and its lines carry nothing the parent
    // checks.
    std::printf("saved: %d\nfile: %s\nreason: %s\n", int(saved), qPrintable(exporter.failure().file),
                qPrintable(exporter.failure().reason));
}

}  // namespace
}  // namespace documents_test
