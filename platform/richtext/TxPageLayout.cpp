#include "platform/richtext/TxPageLayout.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxObjectPainter.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTypes.h"

#include "platform/richtext/TxLog.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::richtext {

namespace {

constexpr double kHeaderDistance = 720;  // twips from the page edge to a header or footer

// A paragraph holding a page break ends its page: those from `first` up to `last` (invalid: the
// end of the story).
void applyPageBreaks(QTextDocument &story, QTextBlock first, QTextBlock last = QTextBlock())
{
    QTextCursor cursor(&story);
    const QTextBlock end = last.isValid() ? last.next() : QTextBlock();
    for (QTextBlock block = first; block.isValid() && block != end; block = block.next()) {
        if (!block.text().contains(QChar(kPageBreak)))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

// A copy laid out at the width; the body's (no width) gets its page breaks and waits for its
// page size. Everything is set before the copy's layout starts: on a laid out copy each setting
// would lay all of it out again.
std::unique_ptr<QTextDocument> copyStory(const QTextDocument *story, const TxDocument &document, double width = -1)
{
    if (!story)
        return nullptr;
    std::unique_ptr<QTextDocument> copy(story->clone());
    // The clone took the editing view's width; without a size its layout starts empty.
    copy->setPageSize(QSizeF(0, 0));
    copy->setUndoRedoEnabled(false);
    if (width < 0)
        applyPageBreaks(*copy, copy->begin());
    // Formatting marks belong to the editing view; pages show the document as it prints.
    QTextOption option = copy->defaultTextOption();
    option.setFlags(option.flags() & ~(QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators));
    copy->setDefaultTextOption(option);
    copy->setDocumentMargin(0);
    copy->documentLayout()->registerHandler(kObjectTextFormat, document.objectPainter());
    if (width > 0)
        copy->setTextWidth(width);
    return copy;
}

// Qt lays a paged document out further on a timer of its own, in steps that double in size
// each time; a layout in steps takes its steps when its owner asks instead. Held until the
// layout is complete: Qt's timer then stops once it ran. Its notice of a new size, on a timer
// without interval that stops once it ran, passes: held, it would fire without end.
class BackgroundLayoutHold : public QObject {
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        const int id = static_cast<QTimerEvent *>(event)->timerId();
        for (const QAbstractEventDispatcher::TimerInfo &timer : QAbstractEventDispatcher::instance()->registeredTimers(object)) {
            if (timer.timerId == id)
                return timer.interval > 0;
        }
        return true;
    }
};

// Paragraphs the copy can take again by their text and formats: in the story's own flow (no
// table or frame), in no list (whose object the copy does not share) and without pictures
// (whose resources it may not have).
bool plainParagraphs(QTextBlock first, const QTextBlock &last)
{
    const QTextFrame *root = first.document()->rootFrame();
    for (QTextBlock block = first;; block = block.next()) {
        if (!block.isValid() || block.textList() || QTextCursor(block).currentFrame() != root)
            return false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return false;
        }
        if (block == last)
            return true;
    }
}

void drawStory(QPainter &painter, QTextDocument &story, QPointF at, const QRectF &clip)
{
    painter.save();
    painter.translate(at);
    story.drawContents(&painter, clip.translated(-at));
    painter.restore();
}

}  // namespace

TxPageLayout::TxPageLayout(const TxDocument &document) : TxPageLayout(document, Steps::Whole) {}

std::unique_ptr<TxPageLayout> TxPageLayout::inSteps(const TxDocument &document)
{
    return std::unique_ptr<TxPageLayout>(new TxPageLayout(document, Steps::Later));
}

TxPageLayout::TxPageLayout(const TxDocument &document, Steps steps) : m_document(document)
{
    TxPageSetup page = document.page;
    if (!page.usable()) {
        txLog(QStringLiteral("layout"), QStringLiteral("page without text area; default page used"));
        page = TxPageSetup();
    }
    m_pageSize = QSizeF(twipsToLayout(page.width), twipsToLayout(page.height));
    m_left = twipsToLayout(page.marginLeft);
    m_textWidth = twipsToLayout(page.textWidth());

    m_headerAll = copyStory(document.headerFooter(kHeaderAll), document, m_textWidth);
    m_headerFirst = copyStory(document.headerFooter(kHeaderFirst), document, m_textWidth);
    m_footerAll = copyStory(document.headerFooter(kFooterAll), document, m_textWidth);
    m_footerFirst = copyStory(document.headerFooter(kFooterFirst), document, m_textWidth);

    // Headers sit in the top margin and footers in the bottom one; a taller one pushes the
    // text area back rather than overlapping it.
    auto height = [](const std::unique_ptr<QTextDocument> &story) { return story ? story->size().height() : 0.0; };
    m_headerTop = twipsToLayout(std::min(kHeaderDistance, page.marginTop / 2));
    m_footerBottom = m_pageSize.height() - twipsToLayout(std::min(kHeaderDistance, page.marginBottom / 2));
    const double headerBottom = m_headerTop + std::max(height(m_headerAll), height(m_headerFirst));
    const double footerTop = m_footerBottom - std::max(height(m_footerAll), height(m_footerFirst));
    m_bodyTop = std::max(twipsToLayout(page.marginTop), headerBottom);
    const double bodyBottom = std::min(m_pageSize.height() - twipsToLayout(page.marginBottom), footerTop);
    m_bodyHeight = bodyBottom - m_bodyTop;
    if (m_bodyHeight < m_pageSize.height() / 10) {
        txLog(QStringLiteral("layout"), QStringLiteral("headers and footers leave no text area"));
        m_bodyHeight = m_pageSize.height() / 10;
    }

    m_body = copyStory(document.mainStory(), document);
    m_story = document.mainStory();
    m_editWatch = std::make_unique<QObject>();
    QObject::connect(m_story, &QTextDocument::contentsChange, m_editWatch.get(),
                     [this](int position, int removed, int added) { noteEdit(position, removed, added); });
    holdBackgroundLayout();
    if (steps == Steps::Whole)
        layOutTo();
}

TxPageLayout::~TxPageLayout() = default;

void TxPageLayout::holdBackgroundLayout()
{
    if (m_backgroundHold)
        return;
    m_backgroundHold = std::make_unique<BackgroundLayoutHold>();
    m_body->documentLayout()->installEventFilter(m_backgroundHold.get());
}

// Merges an edit of the main text into the range not yet copied: positions behind the edit move
// with it, one inside what it removed ends where its text ends.
void TxPageLayout::noteEdit(int position, int removed, int added)
{
    if (!m_edited) {
        m_edited = Edited{position, position + added, added - removed};
        return;
    }
    Edited &edited = *m_edited;
    int to = edited.to;
    if (to >= position + removed)
        to += added - removed;
    else if (to > position)
        to = position + added;
    edited.from = std::min(edited.from, position);
    edited.to = std::max(to, position + added);
    edited.growth += added - removed;
}

bool TxPageLayout::followEdits()
{
    if (!m_story || m_story != m_document.mainStory())
        return false;
    if (!m_edited)
        return true;
    return copyEdited(*std::exchange(m_edited, std::nullopt));
}

// The whole paragraphs the edits touched are taken again from the story, text and formats, in
// one change of the copy.
bool TxPageLayout::copyEdited(const Edited &edited)
{
    // Characters after an edit that Qt lays out again within a slice of the view's events, on
    // a document of tables: beyond them the copy lays out in steps again from its start.
    constexpr int kFollowOnPagesChars = 4000;
    const QTextDocument &story = *m_story;
    const int storyEnd = story.characterCount() - 1;
    const QTextBlock first = story.findBlock(std::clamp(edited.from, 0, storyEnd));
    const QTextBlock last = story.findBlock(std::clamp(edited.to, 0, storyEnd));
    const int from = first.position();
    const int to = last.position() + last.length() - 1;  // before the last paragraph's end
    const int copyTo = to - edited.growth;
    if (copyTo < from || copyTo > m_body->characterCount() - 1 ||
        !plainParagraphs(first, last) ||
        !plainParagraphs(m_body->findBlock(from), m_body->findBlock(copyTo)))
        return false;

    // On pages Qt lays out again at once what follows the edit. A copy under way, whose lazy
    // layout an edit could leave short of paragraphs, or one with much following the edit, drops
    // its pages and takes them again in steps.
    const bool onPages = m_complete && m_body->characterCount() - copyTo < kFollowOnPagesChars;
    if (!onPages)
        dropPages();
    QTextCursor cursor(m_body.get());
    cursor.beginEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(copyTo, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setBlockFormat(first.blockFormat());
    cursor.setBlockCharFormat(first.charFormat());
    for (QTextBlock block = first;; block = block.next()) {
        if (block != first)
            cursor.insertBlock(block.blockFormat(), block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            cursor.insertText(it.fragment().text(), it.fragment().charFormat());
        if (block == last)
            break;
    }
    cursor.endEditBlock();
    if (m_body->characterCount() != story.characterCount())
        return false;
    applyPageBreaks(*m_body, m_body->findBlock(from), m_body->findBlock(to));
    holdBackgroundLayout();
    m_placed.clear();
    m_laidOutTo = std::min(m_laidOutTo, from);
    m_complete = false;
    return true;
}

// Without a page size Qt keeps no layout of the copy and follows its changes at no cost.
void TxPageLayout::dropPages()
{
    if (m_bodyPaged)
        m_body->setPageSize(QSizeF(0, 0));
    m_bodyPaged = false;
    m_laidOutTo = 0;
}

bool TxPageLayout::layOutFor(qint64 budgetNs, int position)
{
    QElapsedTimer clock;
    clock.start();
    qint64 longestStep = -1;  // none taken yet
    while (!reaches(position)) {
        const qint64 before = clock.nsecsElapsed();
        if (longestStep >= 0 && before + longestStep > budgetNs)
            break;
        layOutStep();
        longestStep = std::max(longestStep, clock.nsecsElapsed() - before);
    }
    return reaches(position);
}

void TxPageLayout::layOutTo(int position)
{
    if (reaches(position))
        return;
    startBody();
    const int end = m_body->characterCount() - 1;
    if (position >= end) {
        finishBody();
        return;
    }
    m_body->documentLayout()->blockBoundingRect(m_body->findBlock(position));
    m_laidOutTo = std::max(m_laidOutTo, position);
}

bool TxPageLayout::reaches(int position) const
{
    return m_complete || (m_bodyPaged && position <= m_laidOutTo);
}

void TxPageLayout::startBody()
{
    if (!m_bodyPaged)
        m_body->setPageSize(QSizeF(m_textWidth, m_bodyHeight));
    m_bodyPaged = true;
}

// Qt lays the body out lazily, from where it stopped to a mark a few pages on; asking for the
// place of a paragraph past that mark takes one more of its steps.
void TxPageLayout::layOutStep()
{
    constexpr int kProbe = 256;  // characters: less than one of Qt's steps
    const int end = m_body->characterCount() - 1;
    if (!m_bodyPaged) {
        startBody();
    } else if (m_laidOutTo < end) {
        m_laidOutTo = std::min(m_laidOutTo + kProbe, end);
        m_body->documentLayout()->blockBoundingRect(m_body->findBlock(m_laidOutTo));
    } else {
        finishBody();
    }
}

void TxPageLayout::finishBody()
{
    m_pageCount = std::max(1, m_body->pageCount());
    m_laidOutTo = m_body->characterCount() - 1;
    placeObjects();
    m_backgroundHold.reset();
    m_complete = true;
}

int TxPageLayout::pageOfPosition(int position) const
{
    const QTextBlock block = m_body->findBlock(position);
    if (!block.isValid())
        return m_pageCount;
    const QRectF rect = m_body->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    double y = rect.top();
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid())
            y += line.y();
    }
    const int page = std::max(int(y / m_bodyHeight) + 1, 1);
    return m_complete ? std::min(page, m_pageCount) : page;
}

std::vector<int> TxPageLayout::pageStarts() const
{
    std::vector<int> starts;
    double nextPageTop = m_bodyHeight;
    for (QTextBlock block = m_body->begin(); block.isValid() && int(starts.size()) < m_pageCount - 1; block = block.next()) {
        const QRectF rect = m_body->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (rect.top() + line.y() + 0.5 < nextPageTop)
                continue;
            starts.push_back(block.position() + line.textStart());
            nextPageTop += m_bodyHeight;
        }
    }
    return starts;
}

void TxPageLayout::placeObjects()
{
    for (const ObjectAnchor &anchor : objectAnchors(*m_body)) {
        const int id = anchor.objectId;
        const TxObject *object = m_document.object(id);
        if (!object || !object->positioned())
            continue;
        // Anchored at its paragraph: the offset counts from the paragraph's top left.
        const QRectF block = m_body->documentLayout()->blockBoundingRect(m_body->findBlock(anchor.position));
        const int page = std::clamp(int(block.top() / m_bodyHeight), 0, m_pageCount - 1);
        const QPointF topLeft(m_left + twipsToLayout(object->offset.x()),
                              m_bodyTop + block.top() - page * m_bodyHeight + twipsToLayout(object->offset.y()));
        const QSizeF size(twipsToLayout(object->size.width()), twipsToLayout(object->size.height()));
        m_placed.push_back({page, QRectF(topLeft, size), id});
    }
}

QTextDocument *TxPageLayout::headerFooterFor(int page, bool header) const
{
    const auto &all = header ? m_headerAll : m_footerAll;
    const auto &first = header ? m_headerFirst : m_footerFirst;
    if (page == 1 && first)
        return first.get();
    return all.get();
}

void TxPageLayout::paintPage(QPainter &painter, int page, int zoomPercent) const
{
    if (page < 1 || page > m_pageCount)
        return;
    painter.save();
    const double scale = std::max(1, zoomPercent) / 100.0;
    painter.scale(scale, scale);
    const QRectF pageRect(QPointF(0, 0), m_pageSize);
    painter.setClipRect(pageRect);

    if (QTextDocument *header = headerFooterFor(page, true))
        drawStory(painter, *header, QPointF(m_left, m_headerTop), pageRect);
    if (QTextDocument *footer = headerFooterFor(page, false))
        drawStory(painter, *footer, QPointF(m_left, m_footerBottom - footer->size().height()), pageRect);

    // The body: the slice of the continuous layout that belongs to this page.
    const double sliceTop = (page - 1) * m_bodyHeight;
    painter.save();
    painter.translate(m_left, m_bodyTop - sliceTop);
    // Across the whole page width: a table or picture wider than the text area runs into the
    // margin, as Word prints it, rather than losing its right side.
    m_body->drawContents(&painter, QRectF(-m_left, sliceTop, m_pageSize.width(), m_bodyHeight));
    painter.restore();

    for (const Placed &placed : m_placed) {
        if (placed.page != page - 1)
            continue;
        const TxObject *object = m_document.object(placed.objectId);
        if (!object)
            continue;
        if (object->kind == TxObject::Kind::Frame && object->story) {
            std::unique_ptr<QTextDocument> frame = copyStory(object->story.get(), m_document, placed.rect.width());
            painter.save();
            painter.setClipRect(placed.rect);
            drawStory(painter, *frame, placed.rect.topLeft(), placed.rect);
            painter.restore();
        } else if (!object->image.isNull()) {
            painter.drawImage(placed.rect, object->image);
        } else {
            painter.drawRect(placed.rect);
        }
    }
    painter.restore();
}

}  // namespace platform::richtext
