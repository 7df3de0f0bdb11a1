// Headers and footers, page setup and printing (identifiers 140, 138, 137, 12, 13, 22 to 25,
// 225, 70, 49, 26, 83).
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxPageLayout.h"
#include "platform/richtext/TxTextEdit.h"

#include "platform/richtext/TxLog.h"

#include <QElapsedTimer>
#include <QPaintDevice>
#include <QPainter>

namespace platform::richtext {

namespace {

// Logs the reason and returns false, so that a setter can refuse a value in a single statement.
bool refuse(const QString &procedure, const QString &message)
{
    txLog(procedure, message);
    return false;
}

}  // namespace

int TxControl::headerFooterFlags() const { return m_document->headerFooterFlags(); }

// The flags are a set of bits, one for each header or footer kind. Clearing a bit destroys that
// story with its text, so the editor returns to the main text first if it was showing it.
void TxControl::setHeaderFooterFlags(int flags)
{
    if (m_headerFooter && !(flags & m_headerFooter))
        showStory(m_document->mainStory(), 0, 0);  // the story being edited goes away
    m_document->setHeaderFooterFlags(flags);
}

int TxControl::editedHeaderFooter() const { return m_headerFooter; }

// Opens a header or footer that the flags have already created and never creates one itself; a
// kind without a story returns false. Kind 0 returns to the main text.
bool TxControl::editHeaderFooter(int kind)
{
    if (kind == 0) {
        showStory(m_document->mainStory(), 0, 0);
        return true;
    }
    QTextDocument *story = m_document->headerFooter(kind);
    if (!story)
        return false;
    showStory(story, kind, 0);
    return true;
}

bool TxControl::activateHeaderFooter(int kind)
{
    if (!editHeaderFooter(kind))
        return false;
    m_edit->setFocus();
    return true;
}

// The page sizes are kept as doubles and rounded to whole twips for the caller.
int TxControl::pageWidth() const { return int(std::lround(m_document->page.width)); }
int TxControl::pageHeight() const { return int(std::lround(m_document->page.height)); }

bool TxControl::setPageWidth(int twips)
{
    if (twips <= 0)
        return refuse(QStringLiteral("setPageWidth"), QStringLiteral("width %1 refused").arg(twips));
    m_document->page.width = twips;
    updateView();
    return true;
}

bool TxControl::setPageHeight(int twips)
{
    if (twips <= 0)
        return refuse(QStringLiteral("setPageHeight"), QStringLiteral("height %1 refused").arg(twips));
    m_document->page.height = twips;
    updateView();
    return true;
}

// Margins may hold fractions, since setPageMargin takes a double: 1133.86 is read back as 1134. An
// unknown identifier reads as 0.
int TxControl::pageMargin(int identifier) const
{
    const TxPageSetup &page = m_document->page;
    switch (identifier) {
    case 22: return int(std::lround(page.marginLeft));
    case 23: return int(std::lround(page.marginTop));
    case 24: return int(std::lround(page.marginRight));
    case 25: return int(std::lround(page.marginBottom));
    default: return 0;
    }
}

// Zero is a valid margin, unlike a zero width or height. An unknown identifier returns false
// without a log entry and without refreshing the view.
bool TxControl::setPageMargin(int identifier, double twips)
{
    if (twips < 0)
        return refuse(QStringLiteral("setPageMargin"), QStringLiteral("margin %1 refused").arg(twips));
    TxPageSetup &page = m_document->page;
    switch (identifier) {
    case 22: page.marginLeft = twips; break;
    case 23: page.marginTop = twips; break;
    case 24: page.marginRight = twips; break;
    case 25: page.marginBottom = twips; break;
    default: return false;
    }
    updateView();
    return true;
}

int TxControl::orientation() const { return m_document->page.orientation; }

// Swaps the sides only when they disagree with the wanted orientation, so repeated calls are
// harmless: 11906 by 16838 with value 1 becomes 16838 by 11906, and a second call with 1 leaves it
// so. A square page changes only its flag, and the margins stay on their sides.
void TxControl::setOrientation(int value)
{
    TxPageSetup &page = m_document->page;
    const bool landscape = value != 0;
    // The page turns: width and height follow the orientation.
    if ((page.width > page.height) != landscape && page.width != page.height)
        std::swap(page.width, page.height);
    page.orientation = landscape ? 1 : 0;
    updateView();
}

// What the pages depend on besides the main text, whose edits the pages follow themselves.
std::vector<qint64> TxControl::pagesKey() const
{
    std::vector<qint64> key;
    for (const QTextDocument *story : m_document->stories()) {
        if (story != m_document->mainStory())
            key.push_back(story->revision());
    }
    const TxPageSetup &page = m_document->page;
    // Doubling before the cut to whole numbers keeps half twips apart: 1133 gives 2266 and 1133.5
    // gives 2267.
    for (double value : {page.width, page.height, page.marginLeft, page.marginTop, page.marginRight, page.marginBottom})
        key.push_back(qint64(value * 2));
    // Flow, size and offset are stored in the object and not in the text, so they have to be part
    // of the key themselves.
    for (const auto &[id, object] : m_document->objects())
        key.insert(key.end(), {id, object.flow, qint64(object.size.width()), qint64(object.size.height()),
                               qint64(object.offset.x()), qint64(object.offset.y())});
    return key;
}

// Tells whether the present layout can go on being used. The key is compared first, and only if it
// is equal does the layout take up the edits of the main text. On false the new key is already
// stored, so the caller must replace m_pages at once; otherwise the next call would take the old
// pages for current ones.
bool TxControl::pagesFollow() const
{
    std::vector<qint64> key = pagesKey();
    if (m_pages && key == m_pagesKey && m_pages->followEdits())
        return true;
    m_pagesKey = std::move(key);
    return false;
}

// Waits until the pages are laid out as far as asked, however long that takes; pagesReady is the
// variant that gives up after a slice. The reference is good until a later call replaces m_pages.
const TxPageLayout &TxControl::pages(int through) const
{
    if (!pagesFollow())
        m_pages = TxPageLayout::inSteps(*m_document);
    m_pages->layOutTo(through);
    return *m_pages;
}

namespace {

// A slice of the pages' layout: the event loop answers between slices within a frame or two.
constexpr qint64 kPageSliceNs = 12'000'000;
// Pages the document changed under are laid out further once the edits pause this long.
constexpr int kPagesRestMs = 150;

}  // namespace

// Does one slice of layout and returns true once the pages reach the wanted place. Otherwise it
// notes the request and starts the timer, and layOutPageSlice carries on from there.
bool TxControl::pagesReady(int through)
{
    QElapsedTimer clock;
    clock.start();
    if (!pagesFollow())
        m_pages = TxPageLayout::inSteps(*m_document);
    // Time already spent on setting up the layout counts against the slice: after 3 ms of the 12,
    // 9 ms remain.
    if (m_pages->layOutFor(kPageSliceNs - clock.nsecsElapsed(), through))
        return true;
    // Waiting requests merge into the farthest one: 500 followed by 200 stays at 500. When nothing
    // is waiting, the old value is stale and is overwritten.
    m_pagesWantedThrough = m_pagesWanted ? std::max(m_pagesWantedThrough, through) : through;
    m_pagesWanted = true;
    // A running timer is left alone, because starting it with 0 would cut short the pause set by
    // putOffPages.
    if (!m_pageSlices.isActive())
        m_pageSlices.start(0);
    return false;
}

// Typing goes on: the pages under way wait until it pauses, then follow the edits.
void TxControl::putOffPages()
{
    // Starting a running timer again begins its wait anew, so each call moves the layout another
    // 150 ms away.
    if (m_pagesWanted)
        m_pageSlices.start(kPagesRestMs);
}

void TxControl::layOutPageSlice()
{
    if (!pagesReady(m_pagesWantedThrough))
        return;
    // Cleared before the signal, so that a slot that asks for pages starts a request of its own.
    m_pagesWanted = false;
    emit pagesLaidOut();
}

int TxControl::pageCount() const
{
    return pages().pageCount();
}

int TxControl::printZoom() const { return m_document->printZoom; }

bool TxControl::setPrintZoom(int percent)
{
    if (percent <= 0)
        return refuse(QStringLiteral("setPrintZoom"), QStringLiteral("print zoom %1 refused").arg(percent));
    m_document->printZoom = percent;
    return true;
}

// The painter is kept as a plain pointer and not owned. It must stay alive until another one or
// null is set.
void TxControl::setPrintDevice(QPainter *painter)
{
    m_printDevice = painter;
}

// Pages count from 1. Returns false without drawing when there is no active painter or the page
// does not exist.
bool TxControl::printPage(int page)
{
    if (!m_printDevice || !m_printDevice->isActive())
        return false;
    const TxPageLayout &layout = pages();
    if (page < 1 || page > layout.pageCount())
        return false;
    // Pages are laid out at 96 dots per inch; the device may have more.
    const double scale = m_printDevice->device() ? m_printDevice->device()->logicalDpiX() / 96.0 : 1.0;
    // Save and restore keep the scaling from adding up when several pages are printed with the
    // same painter.
    m_printDevice->save();
    m_printDevice->scale(scale, scale);
    layout.paintPage(*m_printDevice, page, m_document->printZoom);
    m_printDevice->restore();
    return true;
}

}  // namespace platform::richtext
