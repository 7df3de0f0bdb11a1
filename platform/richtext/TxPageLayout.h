// Our own pages, which QTextDocument lacks: the main text cut into pages by page size and
// margins (a page break ends its page after its paragraph), the header and footer stories on
// each page (first-page kinds on page 1), and positioned objects at their page coordinates,
// with no text flowing around them. Works on copies of the stories, so that laying out for
// print never disturbs the editing view. Coordinates are layout pixels (15 twips each).
// A layout made in steps lets a view lay out a long document between its events. The copy of
// the main text follows the edits made to it: the paragraphs they touched are copied again and
// Qt lays out again only from there.
#pragma once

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
    // Only the copies of the stories: layOutFor() lays the body out. The pages are read only
    // once it is complete.
    static std::unique_ptr<TxPageLayout> inSteps(const TxDocument &document);
    ~TxPageLayout();

    // Lays the body out further, a step of Qt's layout (a few pages) at a time while the time
    // spent looks to stay within `budgetNs` (one step at least); true once it is complete.
    bool layOutFor(qint64 budgetNs);
    // Lays out what is left at once.
    void complete();
    bool isComplete() const { return m_complete; }
    // Takes the edits made to the main text since it was copied, or since the last call, and
    // lays out in steps again from the first paragraph they touched. False when the copy cannot
    // follow them (the layout was not complete yet, the document's main text was replaced, or
    // they touch a table, a list, a frame or a picture): it must then be made anew.
    bool followEdits();

    int pageCount() const { return m_pageCount; }
    QSizeF pageSize() const { return m_pageSize; }
    // The page (from 1) on which the caret position of the main text lies.
    int pageOfPosition(int position) const;
    // The caret position of the first line of each page after the first.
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
