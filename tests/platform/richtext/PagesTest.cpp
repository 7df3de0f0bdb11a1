// Our own pages: page count by page size and margins, page breaks, headers and footers on each
// page, positioned objects, painting into any painter, and PDF checked with poppler's tools.
#include "RichTextFixture.h"

#include "platform/richtext/TxPageLayout.h"
#include "platform/richtext/TxStatusBar.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <vector>

namespace richtext_test {
namespace {

using platform::richtext::TxPageLayout;
using platform::richtext::TxStatusBar;

// n paragraphs of one line each.
void lines(TxControl &control, int n, const QString &word = QStringLiteral("line"))
{
    // The text goes in with one setSelText at the caret, replacing what is selected. It ends in a
    // newline, so an empty paragraph follows: n = 2 gives "line1\nline2\n".
    QString text;
    for (int i = 0; i < n; ++i)
        text += word + QString::number(i + 1) + QStringLiteral("\n");
    control.setSelText(text);
}

// Hands back standard output only; a tool that fails or times out shows as text the caller does
// not find.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(testing_support::waitCeilingMs());
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(RichTextTest, PageCountFollowsTextPageSizeMarginsAndBreaks)
{
    EXPECT_EQ(control.pageCount(), 1);  // an empty document has one page
    lines(control, 40);
    const int letter = control.pageCount();
    EXPECT_GE(letter, 1);
    control.clear();
    lines(control, 200);
    const int many = control.pageCount();
    EXPECT_GT(many, letter);
    // The same 200 lines with larger margins: less room on a page has to mean more pages.
    control.setPageMargin(23, 4000);
    control.setPageMargin(25, 4000);
    EXPECT_GT(control.pageCount(), many);
    control.clear();
    // QChar(12), the form feed, is the page break. It ends its paragraph, and the next paragraph
    // begins the new page, so two breaks make three pages.
    control.setSelText(QStringLiteral("one") + QChar(12) + QStringLiteral("\ntwo") + QChar(12) + QStringLiteral("\nthree"));
    EXPECT_EQ(control.pageCount(), 3);
}

TEST_F(RichTextTest, PageStartsNameTheFirstLineOfEachLaterPage)
{
    control.setSelText(QStringLiteral("one") + QChar(12) + QStringLiteral("\ntwo") + QChar(12) + QStringLiteral("\nthree"));
    const TxPageLayout layout(control.document());
    // Page one is not listed among the starts. In the inserted string "one", the break and the
    // newline take positions 0 to 4, so "two" starts at 5 and "three" at 10.
    const QString text = control.text();
    EXPECT_EQ(layout.pageStarts(), (std::vector<int>{int(text.indexOf(QStringLiteral("two"))),
                                                      int(text.indexOf(QStringLiteral("three")))}));
    control.clear();
    lines(control, 200);
    const TxPageLayout longer(control.document());
    const std::vector<int> starts = longer.pageStarts();
    ASSERT_EQ(int(starts.size()), longer.pageCount() - 1);
    // The character just before a start must lie exactly one page earlier, so a start that is a
    // line too early or too late fails.
    for (int start : starts)
        EXPECT_EQ(longer.pageOfPosition(start), longer.pageOfPosition(start - 1) + 1);
}

TEST_F(RichTextTest, CaretPageFollowsPageBreaks)
{
    control.setSelText(QStringLiteral("one") + QChar(12) + QStringLiteral("\ntwo"));
    caretTo(0);
    EXPECT_EQ(control.caretPlace().page, 1);
    caretToEnd();
    EXPECT_EQ(control.caretPlace().page, 2);
}

// Sections of a few paragraphs, a table of six rows and a picture 300 pixels tall: many pages,
// with tables and pictures across page ends somewhere.
void sections(RichTextTest &test, int count)
{
    // One picture file serves all sections.
    const QString tall = test.picture(200, 300, Qt::blue);
    for (int s = 0; s < count; ++s) {
        test.caretToEnd();
        lines(test.control, 5, QStringLiteral("section %1 line ").arg(s + 1));
        test.control.insertTable(6, 3);
        // The caret has to leave the table first, or the picture would go into a cell.
        test.caretToEnd();
        test.control.insertPictureInline(tall, -1, 100, 100);
        // Ends the picture's paragraph, so the next section starts on one of its own.
        test.type(QStringLiteral("\n"));
    }
}

void expectSamePages(const TxPageLayout &steps, const TxPageLayout &whole, const QTextDocument &story)
{
    // Page counts come first because the rest means little if they differ. An ASSERT here ends
    // only this helper, not the calling test. The loop visits the paragraphs inside table cells
    // too, since a QTextDocument chains them with the others.
    ASSERT_EQ(steps.pageCount(), whole.pageCount());
    EXPECT_EQ(steps.pageStarts(), whole.pageStarts());
    for (QTextBlock block = story.begin(); block.isValid(); block = block.next())
        ASSERT_EQ(steps.pageOfPosition(block.position()), whole.pageOfPosition(block.position())) << block.position();
}

TEST_F(RichTextTest, PagesLaidOutInStepsAreThoseOfAWholeLayout)
{
    sections(*this, 10);
    // Each line more at the top moves every table and picture down past another page end.
    for (int shift = 0; shift < 5; ++shift) {
        SCOPED_TRACE(shift);
        const TxPageLayout whole(control.document());
        // Makes sure there is enough document for the step count below to mean something.
        ASSERT_GT(whole.pageCount(), 5);
        const std::unique_ptr<TxPageLayout> steps = TxPageLayout::inSteps(control.document());
        // Starts at 1 to count the last call, the one that answers true: false, false, true makes
        // 3.
        int taken = 1;
        while (!steps->layOutFor(0))
            ++taken;
        // With 20 pages more than 5 calls are needed, so a call given no time must stop after a
        // few pages instead of running to the end.
        EXPECT_GT(taken, whole.pageCount() / 4);  // a step is a few pages
        expectSamePages(*steps, whole, *control.document().mainStory());
        caretTo(0);
        type(QStringLiteral("moved down\n"));
    }
}

// A paragraph of each kind the pages meet: the first, the first of each later page, one in a
// table cell, the last.
std::vector<int> placesOfEachKind(const TxPageLayout &whole, const QTextDocument &story)
{
    std::vector<int> places = whole.pageStarts();
    // Position 0 is added because pageStarts leaves out page one. It also keeps places.back()
    // valid for a document of a single page.
    places.insert(places.begin(), 0);
    // The search begins at the last page's first paragraph, so the cell found lies at or after it
    // and the list stays in rising order; if no table follows, no cell is added.
    for (QTextBlock block = story.findBlock(places.back()); block.isValid(); block = block.next()) {
        if (QTextCursor(block).currentTable()) {
            places.push_back(block.position());
            break;
        }
    }
    // characterCount includes the final paragraph separator, so one less is the last position a
    // cursor can take.
    places.push_back(story.characterCount() - 1);
    return places;
}

TEST_F(RichTextTest, PagesLaidOutAsFarAsAParagraphGiveItsPage)
{
    sections(*this, 10);
    const TxPageLayout whole(control.document());
    const QTextDocument &story = *control.document().mainStory();
    for (int place : placesOfEachKind(whole, story)) {
        SCOPED_TRACE(place);
        // A new layout for each place, so that pages laid out for an earlier place cannot help a
        // later one.
        const std::unique_ptr<TxPageLayout> steps = TxPageLayout::inSteps(control.document());
        // Given a place, layOutFor answers true once the layout has got that far, even if pages
        // remain after it.
        while (!steps->layOutFor(0, place)) {
        }
        EXPECT_EQ(steps->pageOfPosition(place), whole.pageOfPosition(place));
        const std::unique_ptr<TxPageLayout> atOnce = TxPageLayout::inSteps(control.document());
        atOnce->layOutTo(place);
        // Checked before the page is asked for, because a partial layout has an answer only for
        // the part it has laid out.
        ASSERT_TRUE(atOnce->reaches(place));
        EXPECT_EQ(atOnce->pageOfPosition(place), whole.pageOfPosition(place));
    }
    // The first page's paragraph leaves the rest of the document for later.
    const std::unique_ptr<TxPageLayout> first = TxPageLayout::inSteps(control.document());
    first->layOutTo(0);
    EXPECT_FALSE(first->reaches(story.characterCount() - 1));
}

// Edits of the main text as a user makes them, each from a document of lines and sections.
struct EditCase {
    const char *name;
    std::function<void(RichTextTest &)> edit;
    // The answer expected from followEdits.
    bool followed;  // the kept copy takes the edit; else the pages are made anew
};

// The cases take the fixture as an argument, so the one static list can work on whichever test
// runs it. They count on the document PagesThatFollowEditsAreThoseOfAFreshLayout builds: 600
// numbered lines, then four sections.
const std::vector<EditCase> &editCases()
{
    static const std::vector<EditCase> cases = {
        {"a line typed at the top", [](RichTextTest &t) { t.caretTo(0); t.type(QStringLiteral("on top\n")); }, true},
        {"a paragraph deleted",
         [](RichTextTest &t) {
             t.caretTo(0);
             // The length includes the newline, six characters in all, so the whole paragraph goes
             // and not only its words. Typing an empty string over the selection deletes it.
             t.control.setSelLength(int(QStringLiteral("line1\n").size()));
             t.type(QString());
         },
         true},
        {"paragraphs joined across many lines",
         [](RichTextTest &t) {
             t.caretTo(3);
             t.control.setSelLength(200);
             t.type(QStringLiteral("joined"));
         },
         true},
        {"a page break typed in the middle",
         [](RichTextTest &t) { t.caretTo(40); t.type(QString(QChar(12)) + QStringLiteral("\n")); }, true},
        {"the first words set large",
         [](RichTextTest &t) {
             // Thirty characters are the first five lines. No text changes here, only the height
             // of the lines, and the pages still have to follow.
             t.caretTo(0);
             t.control.setSelLength(30);
             t.control.setFontSize(36);
         },
         true},
        {"two edits apart before the pages look",
         [](RichTextTest &t) {
             // The lower edit comes first, so position 10 still means the same place for the
             // second. followEdits is called only after both and has to account for the two
             // together.
             t.caretTo(200);
             t.type(QStringLiteral("further down\nand more\n"));
             t.caretTo(10);
             t.type(QStringLiteral("near the top\n"));
         },
         true},
        {"an edit undone", [](RichTextTest &t) { t.caretTo(5); t.type(QStringLiteral("x\ny\n")); t.control.undo(); }, true},
        {"a line typed at the end", [](RichTextTest &t) { t.caretToEnd(); t.type(QStringLiteral("\nat the end")); }, true},
        {"lines typed before the last section",
         [](RichTextTest &t) {
             // Section 4 is the last one, so little of the document lies after the edit and nearly
             // all the pages before it should stand.
             t.caretTo(int(t.control.text().indexOf(QStringLiteral("section 4 line 1"))));
             t.type(QStringLiteral("one\ntwo\nthree\n"));
         },
         true},
        {"a page break typed near the end",
         [](RichTextTest &t) {
             t.caretTo(int(t.control.text().indexOf(QStringLiteral("section 4 line 3"))));
             t.type(QString(QChar(12)) + QStringLiteral("\n"));
         },
         true},
        {"a table inserted at the top", [](RichTextTest &t) { t.caretTo(0); t.control.insertTable(8, 2); }, false},
        {"a picture inserted", [](RichTextTest &t) { t.caretTo(0); t.control.insertPictureInline(t.picture(200, 300), -1, 100, 100); }, true},
    };
    return cases;
}

// Pages that took an edit, laid out as far as each kind of paragraph and then whole, are those of
// a fresh layout.
void expectFreshPages(TxPageLayout &kept, RichTextTest &test)
{
    const TxPageLayout fresh(test.control.document());
    const QTextDocument &story = *test.control.document().mainStory();
    for (int place : placesOfEachKind(fresh, story)) {
        // The places rise, so the kept layout is extended bit by bit and checked at each stop,
        // before the call below completes it.
        kept.layOutTo(place);
        ASSERT_EQ(kept.pageOfPosition(place), fresh.pageOfPosition(place)) << place;
    }
    kept.layOutTo();
    expectSamePages(kept, fresh, story);
}

TEST_F(RichTextTest, PagesThatFollowEditsAreThoseOfAFreshLayout)
{
    for (const EditCase &c : editCases()) {
        SCOPED_TRACE(c.name);
        // Long enough that an edit at the top has much after it, and one near the end little.
        control.clear();
        lines(control, 600);
        sections(*this, 4);
        // Three states an edit can meet: a finished layout, one stopped after a single step, and
        // one laid out only as far as the first paragraph. All three are made before the edit,
        // since they have to learn of it through followEdits.
        const std::unique_ptr<TxPageLayout> complete = TxPageLayout::inSteps(control.document());
        const std::unique_ptr<TxPageLayout> underWay = TxPageLayout::inSteps(control.document());
        const std::unique_ptr<TxPageLayout> partial = TxPageLayout::inSteps(control.document());
        complete->layOutTo();
        // A single step must not finish the document, or this copy would be no different from the
        // complete one.
        ASSERT_FALSE(underWay->layOutFor(0));
        partial->layOutTo(0);
        c.edit(*this);
        for (TxPageLayout *kept : {complete.get(), underWay.get(), partial.get()}) {
            // Asked before any more pages are laid out. The inserted table is the case where the
            // answer is false; that copy is then dropped without comparing its pages.
            ASSERT_EQ(kept->followEdits(), c.followed);
            if (c.followed)
                expectFreshPages(*kept, *this);
        }
        if (!c.followed)
            continue;
        // A second round of edits onto the copy that took the first.
        caretTo(0);
        type(QStringLiteral("again\n"));
        // expectFreshPages has laid this copy out to its end, so the second edit again meets a
        // finished layout, now one that has already been through a change.
        ASSERT_TRUE(complete->followEdits());
        expectFreshPages(*complete, *this);
    }
}

TEST_F(RichTextTest, PageCountFollowsEditsThatAddAndRemovePages)
{
    TxStatusBar bar;
    control.attachStatusBar(&bar);
    bar.show();
    lines(control, 300);
    const int before = control.pageCount();
    ASSERT_GT(before, 3);
    // Most lines deleted: pages go; then page breaks typed: pages come.
    caretTo(0);
    // Selects everything before "line291", which leaves ten lines.
    control.setSelLength(int(control.text().indexOf(QStringLiteral("line291"))));
    type(QString());
    EXPECT_EQ(control.pageCount(), TxPageLayout(control.document()).pageCount());
    EXPECT_LT(control.pageCount(), before);
    // Each pass puts "break", a form feed and a newline at the very top. Three breaks over the few
    // remaining lines make the four pages expected below.
    for (int i = 0; i < 3; ++i) {
        caretTo(0);
        type(QStringLiteral("break") + QChar(12) + QStringLiteral("\n"));
    }
    // The bar shows the caret's page, so the caret has to be on the last page for the bar to read
    // 4.
    caretToEnd();
    bar.refresh();
    // The bar does not finish its pages within refresh; they are complete only when settled()
    // answers true.
    ASSERT_TRUE(testing_support::waitUntil([&bar] { return bar.settled(); }));
    const TxPageLayout fresh(control.document());
    EXPECT_EQ(fresh.pageCount(), 4);
    EXPECT_EQ(control.pageCount(), 4);
    EXPECT_EQ(bar.text().section(QStringLiteral(" ページ"), 0, 0), QStringLiteral("4"));
}

// The part of the bar's text before " ページ", which is the number of the page the caret is on.
QString pageShown(const TxStatusBar &bar) { return bar.text().section(QStringLiteral(" ページ"), 0, 0); }

TEST_F(RichTextTest, StatusBarShowsThePageOfAParagraphPushedOntoTheNextPage)
{
    TxStatusBar bar;
    control.attachStatusBar(&bar);
    bar.show();
    lines(control, 80);
    sections(*this, 12);  // long enough to be laid out in slices
    // pageStarts().at(0) is where page two begins. One position less lies in the last paragraph of
    // page one, and findBlock turns that into the paragraph's own start.
    const int lastOnPageOne = control.document().mainStory()->findBlock(TxPageLayout(control.document()).pageStarts().at(0) - 1).position();
    caretTo(lastOnPageOne);
    bar.refresh();
    ASSERT_TRUE(testing_support::waitUntil([&bar] { return bar.settled(); }));
    EXPECT_EQ(pageShown(bar), QStringLiteral("1"));

    caretTo(0);
    type(QStringLiteral("a line at the top\n"));
    // The same paragraph after the insertion: the new line is 18 characters long with its newline,
    // so its position grows by 18.
    const int moved = lastOnPageOne + int(QStringLiteral("a line at the top\n").size());
    caretTo(moved);
    bar.refresh();
    ASSERT_TRUE(testing_support::waitUntil([&bar] { return bar.settled(); }));
    // One more line at the top is enough to push page one's last paragraph over; a bar still using
    // its old pages would show 1.
    EXPECT_EQ(pageShown(bar), QStringLiteral("2"));
    EXPECT_EQ(TxPageLayout(control.document()).pageOfPosition(moved), 2);
}

TEST_F(RichTextTest, StatusBarFollowsEditsMadeWhileItsPagesAreLaidOut)
{
    TxStatusBar bar;
    control.attachStatusBar(&bar);
    bar.show();
    sections(*this, 12);
    for (int edit = 0; edit < 3; ++edit) {
        caretTo(0);
        // Starts a layout and does not wait for it, so the typing below falls while it is still
        // under way.
        bar.refresh();
        // The layout under way goes out of date: more text on top moves the caret's paragraph.
        type(QStringLiteral("line %1 on top\nand another\n").arg(edit));
        caretToEnd();
    }
    // Only this last state is waited for. The page shown and the page count must then match a
    // layout made from scratch, with nothing left over from the three that were overtaken.
    bar.refresh();
    ASSERT_TRUE(testing_support::waitUntil([&bar] { return bar.settled(); }));
    const TxPageLayout fresh(control.document());
    EXPECT_EQ(pageShown(bar), QString::number(fresh.pageOfPosition(control.selStart())));
    EXPECT_EQ(control.pageCount(), fresh.pageCount());
}

// The status bar needs the pages only as far as the caret; the page view's marks need them whole.
TEST_F(RichTextTest, PageBreakMarksFollowTypingWhileTheStatusBarWaitsOnlyForTheCaretsPage)
{
    TxStatusBar bar;
    control.attachStatusBar(&bar);
    bar.show();
    lines(control, 80);
    sections(*this, 12);
    // Mode 2 is the page view, whose break marks are compared below.
    control.setViewMode(2);
    caretTo(0);
    type(QStringLiteral("a line at the top\nand another\n"));
    bar.refresh();
    // Both conditions are needed: with the caret on page one the bar can settle long before the
    // last page is laid out, while the marks are right only when they equal the page starts of a
    // whole layout.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return bar.settled() && control.editor()->pageBreakMarks() == TxPageLayout(control.document()).pageStarts();
    }));
    EXPECT_EQ(pageShown(bar), QStringLiteral("1"));
}

// Renders a page and answers whether any pixel of the colour appears in the rectangle.
bool hasColour(const QImage &page, QRect area, QColor colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (page.pixelColor(x, y) == colour)
                return true;
    return false;
}

QImage renderPage(const TxPageLayout &layout, int page)
{
    // One image pixel for each layout unit, so the tests can turn twips into pixels by dividing by
    // 15.
    QImage image(layout.pageSize().toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill a colour might be found by chance.
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paintPage(painter, page);
    // Ends the painting before the image is handed back.
    painter.end();
    return image;
}

TEST_F(RichTextTest, PositionedObjectsSitAtTheirPageCoordinates)
{
    control.setSelText(QStringLiteral("anchor paragraph\n"));
    caretTo(0);
    // 1440 twips right of the text's left edge and 720 below the paragraph: 96 and 48 pixels.
    control.insertPicturePositioned(picture(20, 20, Qt::blue), -1, 2, 1440, 720, 100, 100, 3, 320);
    const TxPageLayout layout(control.document());
    const QImage page = renderPage(layout, 1);
    // 96 + 96 = 192 from the left and 96 + 48 = 144 from the top. The 20 pixel picture is sampled
    // from 5 pixels inside its corner, and the strip up to 2 pixels before its left edge must hold
    // no blue.
    const int left = 1440 / 15 + 1440 / 15;  // margin + offset
    const int top = 1440 / 15 + 720 / 15;
    EXPECT_TRUE(hasColour(page, QRect(left + 5, top + 5, 10, 10), Qt::blue));
    EXPECT_FALSE(hasColour(page, QRect(0, 0, left - 2, page.height()), Qt::blue));
}

TEST_F(RichTextTest, ContentWiderThanTheTextAreaRunsIntoTheRightMarginUncut)
{
    // Letter paper with inch margins: the text area ends 720 pixels from the left edge.
    control.insertPictureInline(picture(700, 20, Qt::blue), -1, 100, 100);
    const TxPageLayout layout(control.document());
    const QImage page = renderPage(layout, 1);
    // 10800 / 15 = 720. The picture starts at 96 and is 700 wide, so it reaches 796; the sample
    // from 740 to 759 is blue only if nothing cuts it at the margin.
    const int textRight = (12240 - 1440) / 15;
    EXPECT_TRUE(hasColour(page, QRect(textRight + 20, 1440 / 15 + 2, 20, 10), Qt::blue));
}

TEST_F(RichTextTest, FirstPageHeaderReplacesTheEveryPageHeaderOnPageOne)
{
    // Flag 1 turns on the header for every page and 2 the one for the first page; editHeaderFooter
    // takes the same numbers.
    control.setHeaderFooterFlags(1 | 2);
    control.editHeaderFooter(1);
    control.insertPictureInline(picture(10, 10, Qt::green), -1, 100, 100);
    control.editHeaderFooter(2);
    control.insertPictureInline(picture(10, 10, Qt::red), -1, 100, 100);
    // Back to the main text. Without this the text and its page break would go into the first
    // page's header.
    control.editHeaderFooter(0);
    control.setSelText(QStringLiteral("a") + QChar(12) + QStringLiteral("\nb"));
    const TxPageLayout layout(control.document());
    ASSERT_EQ(layout.pageCount(), 2);
    // The top margin, 96 pixels high, across the whole page.
    const QRect headerArea(0, 0, int(layout.pageSize().width()), 1440 / 15);
    const QImage first = renderPage(layout, 1);
    const QImage second = renderPage(layout, 2);
    EXPECT_TRUE(hasColour(first, headerArea, Qt::red));
    EXPECT_FALSE(hasColour(first, headerArea, Qt::green));
    EXPECT_TRUE(hasColour(second, headerArea, Qt::green));
    EXPECT_FALSE(hasColour(second, headerArea, Qt::red));
}

TEST_F(RichTextTest, PrintPageNeedsADeviceAndAPageInRange)
{
    control.setSelText(QStringLiteral("text"));
    // No device has been set yet, so even a page that exists is refused.
    EXPECT_FALSE(control.printPage(1));
    QImage image(200, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    control.setPrintDevice(&painter);
    EXPECT_TRUE(control.printPage(1));
    // The document has one page and pages count from 1, so both 2 and 0 are out of range.
    EXPECT_FALSE(control.printPage(2));
    EXPECT_FALSE(control.printPage(0));
}

class PdfTest : public RichTextTest {
public:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests of this class need no
        // check of their own.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
    }

    // Saves under format 12, PDF. The path is the same for each call, so a later save replaces the
    // earlier file.
    QString savePdf()
    {
        const QString path = dir.filePath(QStringLiteral("doc.pdf"));
        EXPECT_TRUE(control.saveFile(path, 12));
        return path;
    }
};

TEST_F(PdfTest, PdfHasTheEnginesPageCountAndThePageSize)
{
    struct Case {
        const char *name;
        int width, height;
        QString size;
    };
    // Sizes are set in twips, 20 to the point: 12240 / 20 = 612. A4 comes to 595.3 by 841.9, and
    // the PDF is expected to hold whole points, 595 by 842.
    const Case cases[] = {
        {"Letter", 12240, 15840, QStringLiteral("612 x 792 pts")},
        {"A4", 11906, 16838, QStringLiteral("595 x 842 pts")},
        {"A4 landscape", 16838, 11906, QStringLiteral("842 x 595 pts")},
    };
    lines(control, 120);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control.setPageWidth(c.width);
        control.setPageHeight(c.height);
        const QString info = runTool(QStringLiteral("pdfinfo"), {savePdf()});
        // The spaces match the column pdfinfo prints its values in, and the newline at the end
        // keeps a count of 3 from matching 30. pageCount is asked after the size is set, because
        // the same 120 lines fill a different number of pages on each paper.
        EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1\n").arg(control.pageCount()))) << info.toStdString();
        EXPECT_TRUE(info.contains(c.size)) << info.toStdString();
    }
}

TEST_F(PdfTest, PdfTextShowsTheHeaderOnEveryPageAndTheJapaneseText)
{
    // 1 is the header and 4 the footer, both on every page. Each is filled while editHeaderFooter
    // has it open, and 0 returns to the main text.
    control.setHeaderFooterFlags(1 | 4);
    control.editHeaderFooter(1);
    control.setSelText(QStringLiteral("社内報ヘッダー"));
    control.editHeaderFooter(4);
    control.setSelText(QStringLiteral("footer-mark"));
    control.editHeaderFooter(0);
    control.setSelText(QStringLiteral("山田太郎様\n"));
    control.setSelStart(0);
    control.setSelLength(-1);
    control.setFontName(QStringLiteral("ＭＳ 明朝"));
    // Moves to the end and drops the selection; otherwise the lines would replace the name just
    // set in the Mincho font.
    control.setSelStart(control.text().size());
    lines(control, 150, QStringLiteral("本文"));
    const int pages = control.pageCount();
    // Ensures the loop sees pages after the first, so header and footer are checked on later pages
    // as well.
    ASSERT_GE(pages, 3);
    const QString path = savePdf();
    for (int page = 1; page <= pages; ++page) {
        // "山" reads as itself, not as the Kangxi radical "⼭" that shares its glyph.
        const QString text = runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                      QString::number(page), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                      QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("社内報ヘッダー"))) << "page " << page << ": " << text.left(200).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("footer-mark"))) << "page " << page;
        // The name stands at the top of the main text, so only page one can hold it.
        if (page == 1) {
            EXPECT_TRUE(text.contains(QStringLiteral("山田太郎様"))) << text.left(300).toStdString();
        }
    }
}

}  // namespace
}  // namespace richtext_test
