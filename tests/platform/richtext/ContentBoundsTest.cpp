// Every way content enters a story meets the engine's bounds: tables nest at most six deep and a
// row holds at most 63 cells, the content past a bound kept as text of the cell at the bound,
// whole and in reading order. The shapes come as another program offers them: HTML pages (opened,
// inserted, pasted, dropped, as Qt's rich text), Markdown, and the engine's own form holding Qt
// tables built past the engine.
#include "RichTextFixture.h"
#include "PageShapes.h"
#include "StoryShape.h"
#include "WaysIn.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxInternalFormat.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"
#include "platform/wordfile/Document.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace richtext_test {
namespace {

namespace wf = platform::wordfile;
using namespace platform::richtext;
using namespace Qt::StringLiterals;

using Entry = std::function<bool(RichTextTest &, const PageShape &)>;

// The engine's own form of the page as Qt reads it, past every bound of the engine.
QByteArray unbounded(const QString &html)
{
    TxDocument document;
    document.mainStory()->setPageSize(QSizeF(0, 0));  // never laid out: twenty levels would take hours
    document.mainStory()->setHtml(html);
    return TxInternalFormat::save(document);
}

bool fromFile(RichTextTest &t, const PageShape &shape, bool insert)
{
    QFile file(t.dir.filePath(u"page.htm"_s));
    return file.open(QIODevice::WriteOnly) && file.write(shape.html.toUtf8()) > 0 && file.flush()
           && t.control.loadFile(file.fileName(), kFormatHtml, insert);
}

struct Way {
    const char *name;
    Entry enter;
    bool takesNesting;  // Markdown has no tables inside cells
};

const Way kWays[] = {
    {"HTML file opened", [](RichTextTest &t, const PageShape &s) { return fromFile(t, s, false); }, true},
    {"HTML file inserted", [](RichTextTest &t, const PageShape &s) { return fromFile(t, s, true); }, true},
    {"HTML pasted", [](RichTextTest &t, const PageShape &s) { return pasted(t.control, mime(u"text/html"_s, s.html)); }, true},
    {"HTML dropped", [](RichTextTest &t, const PageShape &s) { return dropped(t.control, s.html); }, true},
    {"Qt's rich text pasted", [](RichTextTest &t, const PageShape &s) { return pasted(t.control, mime(u"application/x-qrichtext"_s, s.html)); }, true},
    {"Markdown pasted", [](RichTextTest &t, const PageShape &s) { return pasted(t.control, mime(u"text/markdown"_s, s.markdown)); }, false},
    {"engine's form pasted", [](RichTextTest &t, const PageShape &s) {
         auto data = std::make_unique<QMimeData>();
         data->setData(QString::fromLatin1(TxTextEdit::mimeType()), unbounded(s.html));
         return pasted(t.control, std::move(data));
     }, true},
    {"engine's form loaded", [](RichTextTest &t, const PageShape &s) { return t.control.loadBytes(unbounded(s.html), kFormatInternal, false); }, true},
};

TEST_F(RichTextTest, EveryWayInMeetsTheBoundsWithTheTextWhole)
{
    const int depth = int(wf::MaxTableDepth);
    const int cells = int(wf::MaxRowCells);
    // Ten levels: past the bound, and still laid out in moments by a reader that ignored it.
    for (const Way &way : kWays) {
        for (const PageShape &shape : {nestedPage(10), widePage(100)}) {
            if (shape.markdown.isEmpty() && !way.takesNesting)
                continue;
            SCOPED_TRACE(std::string(way.name) + ", " + shape.name);
            control.clear();
            ASSERT_TRUE(way.enter(*this, shape));
            const QTextFrame &root = *control.document().mainStory()->rootFrame();
            EXPECT_EQ(deepestTable(root), shape.markdown.isEmpty() ? depth : 1);
            EXPECT_EQ(widestTable(root), shape.markdown.isEmpty() ? 2 : cells);
            EXPECT_EQ(words(control.text()), shape.words);
        }
    }
}

// Pasted into a cell, a page counts the tables around the cell.
TEST_F(RichTextTest, APastedPageCountsTheTablesAroundTheCaret)
{
    type(u"前"_s);
    control.insertTable(1, 1);
    control.insertTable(1, 1);
    const PageShape shape = nestedPage(10);
    ASSERT_TRUE(pasted(control, mime(u"text/html"_s, shape.html)));
    EXPECT_EQ(deepestTable(*control.document().mainStory()->rootFrame()), int(wf::MaxTableDepth));
    EXPECT_EQ(words(control.text()), QStringList{u"前"_s} + shape.words);
}

// Plain text goes in as it is, one step of undo; nothing offered is nothing pasted.
TEST_F(RichTextTest, PlainTextPastesAsItIsAndAnEmptyOfferChangesNothing)
{
    type(u"前"_s);
    ASSERT_TRUE(pasted(control, mime(u"text/plain"_s, u"<table><tr><td>x</td></tr></table>"_s)));
    EXPECT_EQ(control.text(), u"前<table><tr><td>x</td></tr></table>"_s);
    control.undo();
    EXPECT_EQ(control.text(), u"前"_s);
    QApplication::clipboard()->setMimeData(new QMimeData);
    EXPECT_FALSE(control.clipboard(3));
    EXPECT_EQ(control.text(), u"前"_s);
}

// A story shown read-only takes nothing dropped on it or pasted into it.
TEST_F(RichTextTest, AReadOnlyStoryTakesNoDropAndNoPaste)
{
    type(u"前"_s);
    control.setEditMode(1);
    const PageShape shape = widePage(3);
    dropped(control, shape.html);
    EXPECT_FALSE(pasted(control, mime(u"text/html"_s, shape.html)));
    EXPECT_EQ(control.text(), u"前"_s);
}

// A table is built no wider than a row takes; a column is added only within the bound.
TEST_F(RichTextTest, TablesAreBuiltAndWidenedNoWiderThanARowTakes)
{
    const int cells = int(wf::MaxRowCells);
    EXPECT_FALSE(control.insertTable(2, cells + 1));
    ASSERT_TRUE(control.insertTable(2, cells - 1));
    ASSERT_TRUE(control.canInsertColumns());
    ASSERT_TRUE(control.insertColumns(2, 1));
    EXPECT_EQ(control.columnCount(control.tableAtCaret()), cells);
    EXPECT_FALSE(control.canInsertColumns());
    EXPECT_FALSE(control.insertColumns(2, 1));
    EXPECT_EQ(control.columnCount(control.tableAtCaret()), cells);
}

}  // namespace
}  // namespace richtext_test
