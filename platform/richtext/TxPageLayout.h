// Our own pages, which QTextDocument lacks: the main text cut into pages by page size and
// margins (a page break ends its page after its paragraph), the header and footer stories on
// each page (first-page kinds on page 1), and positioned objects at their page coordinates,
// with no text flowing around them. Works on copies of the stories, so that laying out for
// print never disturbs the editing view. Coordinates are layout pixels (15 twips each).
// A layout made in steps lets a view lay out a long document between its events. The copy of
// the main text follows the edits made to it: the paragraphs they touched are copied again, and
// laid out again from there or, where much follows them, from the start in steps.
#pragma once

#include "platform/richtext/TxTypes.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

class QObject;
class QPainter;
class QTextDocument;

namespace platform::richtext {

class TxDocument;

class TxPageLayout {
public:
    // Laid out whole.
    explicit TxPageLayout(const TxDocument &document);
    // Only the copies of the stories: layOutFor() and layOutTo() lay the body out, as far as
    // what is read from it.
    static std::unique_ptr<TxPageLayout> inSteps(const TxDocument &document);
    ~TxPageLayout();

    // Lays the body out further, a step of Qt's layout (a few pages) at a time while the time
    // spent looks to stay within `budgetNs` (one step at least), until it reaches the paragraph
    // of `position`; true once it does.
    bool layOutFor(qint64 budgetNs, int position = kStoryEnd);
    // Lays out at once as far as the paragraph of `position`.
    void layOutTo(int position = kStoryEnd);
    // True once the paragraph of `position` is laid out: its page is final.
    bool reaches(int position) const;
    // Takes the edits made to the main text since it was copied, or since the last call. Qt
    // follows an edit on pages by laying out again, in that one call, every table after it: the
    // copy takes it so only when little follows it on a complete layout; otherwise the copy takes
    // it without pages and lays out in steps again from its start. False when the copy cannot
    // follow them (the document's main text was replaced, or they touch a table, a list, a frame
    // or a picture): it must then be made anew.
    bool followEdits();

    QSizeF pageSize() const { return m_pageSize; }
    // Of a complete layout.
    int pageCount() const { return m_pageCount; }
    // The page (from 1) on which the caret position of the main text lies; the layout reaches it.
    int pageOfPosition(int position) const;
    // Of a complete layout: the caret position of the first line of each page after the first.
    std::vector<int> pageStarts() const;

    // Paints page `page` (from 1) with its top left at the painter's origin, in layout pixels,
    // scaled by `zoomPercent`. Pages out of range paint nothing.
    void paintPage(QPainter &painter, int page, int zoomPercent = 100) const;

private:
    struct Placed {
        int page = 0;  // from 0
        QRectF rect;   // on the page
        int objectId = 0;
    };

    // The main text's edits not yet copied: [from, to) of the text as it is now stands for
    // [from, to - growth) of the copy; the rest of both is the same.
    struct Edited {
        int from = 0;
        int to = 0;
        int growth = 0;
    };

    enum class Steps { Whole, Later };
    TxPageLayout(const TxDocument &document, Steps steps);
    void noteEdit(int position, int removed, int added);
    bool copyEdited(const Edited &edited);
    void dropPages();
    void holdBackgroundLayout();
    QTextDocument *headerFooterFor(int page, bool header) const;
    void startBody();
    void layOutStep();
    void finishBody();
    void placeObjects();

    const TxDocument &m_document;
    std::unique_ptr<QTextDocument> m_body;
    std::unique_ptr<QObject> m_backgroundHold;
    QPointer<QTextDocument> m_story;        // the main text copied into m_body
    std::unique_ptr<QObject> m_editWatch;  // receives the main text's edits
    std::optional<Edited> m_edited;
    bool m_bodyPaged = false;   // the page size is set: Qt has laid out its first step
    int m_laidOutTo = 0;        // the body is laid out to here at least
    bool m_complete = false;
    std::unique_ptr<QTextDocument> m_headerAll, m_headerFirst, m_footerAll, m_footerFirst;
    std::vector<std::unique_ptr<QTextDocument>> m_frameStories;
    std::vector<Placed> m_placed;
    QSizeF m_pageSize;
    double m_left = 0, m_bodyTop = 0, m_bodyHeight = 0, m_textWidth = 0, m_headerTop = 0, m_footerBottom = 0;
    int m_pageCount = 1;
};

}  // namespace platform::richtext
