// The rich-text control: an editing widget over QTextEdit that offers every operation the
// editor reaches by dispatch identifier, each as a typed member (the identifier is noted
// beside it; README.md in this folder has the whole table). It edits one story of its
// TxDocument at a time: the main text, a header or footer, or a text frame. Positions are
// caret positions of that story (see TxStoryText.h); measures are twips, font sizes points,
// colours red + 256 green + 65536 blue.
#pragma once

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxTypes.h"

#include "core/WholeFile.h"

#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextCharFormat;
class QTextDocument;

namespace platform::richtext {

class TxFormatBar;
class TxFormatChange;
class TxPageLayout;
class TxRuler;
class TxStatusBar;
class TxTextEdit;

struct TxCaretPlace {
    int page = 1;
    int line = 1;    // from 1, counted over the story
    int column = 0;  // from 0 within the line
};

class TxControl : public QWidget {
    Q_OBJECT
public:
    explicit TxControl(QWidget *parent = nullptr);
    ~TxControl() override;

    TxDocument &document() { return *m_document; }
    QTextDocument *currentStory() const;
    QTextCursor textCursor() const;
    TxTextEdit *editor() const { return m_edit; }

    // ---- document ----
    bool loadBytes(const QByteArray &bytes, int format, bool insert);   // 127
    QByteArray saveBytes(int format);                                    // 128 (empty: failed, see saveFailure)
    bool loadFile(const QString &path, int format, bool insert);        // 99
    bool saveFile(const QString &path, int format);                     // 100
    // Why the last saveBytes or saveFile wrote nothing (a document past its format's bound, or
    // the file and the system's reason); empty when it wrote.
    const core::WriteFailure &saveFailure() const { return m_saveFailure; }
    void clear();                                                        // 147
    QString text() const;                                                // 15

    // ---- selection ----
    int selStart() const;                        // 31
    void setSelStart(int position);
    int selLength() const;                       // 30
    void setSelLength(int length);               // -1: to the end
    QString selText() const;                     // 32
    void setSelText(const QString &text);
    // 136; without the page (left 1) it needs no layout of the pages, which typing calls often.
    TxCaretPlace caretPlace(bool withPage = true) const;
    int find(const QString &text, int start, int options);  // 130: +1 backwards, +4 match case
    bool clipboard(int action);                  // 90: 1 cut, 2 copy, 3 paste, 4 delete
    bool canCopy() const;                        // 151
    bool canPaste() const;                       // 152
    bool canUndo() const;                        // 68
    bool canRedo() const;                        // 69
    void undo();                                 // 87
    void redo();                                 // 88

    // ---- character ----
    QString fontName() const;                    // 8, as requested, never as resolved
    void setFontName(const QString &name);
    double fontSize() const;                     // 9, points
    void setFontSize(double points);
    int bold() const;                            // 6
    void setBold(int on);
    int italic() const;                          // 7
    void setItalic(int on);
    int strikethrough() const;                   // 10
    void setStrikethrough(int on);
    int underline() const;                       // 11
    void setUnderline(int on);
    int foreColor() const;
    void setForeColor(int color);
    int backColor() const;                       // 80, white when none
    void setBackColor(int color);
    QVariant charAttribute47() const;            // 47, kept
    void setCharAttribute47(const QVariant &value);
    bool fontDialog();                           // 85
    bool paragraphDialog();                      // 84
    bool listDialog();                           // 156

    // ---- paragraph ----
    int alignment() const;                       // 16: 0 left, 1 right, 2 centre, 3 justify
    void setAlignment(int value);
    int frameValue(int identifier) const;        // 17, 18, 19: kept (7936 = none)
    void setFrameValue(int identifier, int value);
    int indent(int identifier) const;            // 75 left, 76 first line, 77 right, 78 before, 79 after
    void setIndent(int identifier, int twips);
    int lineSpacing() const;                     // exact line height in twips, 0 single spacing
    void setLineSpacing(int twips);
    QVariant paragraphAttribute(int identifier) const;  // 48, 53: kept
    void setParagraphAttribute(int identifier, const QVariant &value);
    int listKind() const;                        // 155: 1 no list, 2 bullets, 3 numbers; others kept
    void setListKind(int kind);

    // Several paragraph and character values in one step, as their setters would set them.
    void applyFormat(const TxFormatChange &change);
    // A paragraph end in place of the selection: the new paragraph after it takes the caret's
    // paragraph values changed by `next`, and typing goes on in the caret's format changed by
    // its character values. One step, so that only the two paragraphs lay out again.
    void insertParagraphEnd(const TxFormatChange &next);

    // While one lives, the readers of this section answer for the caret at `position`, without
    // a selection; the caret itself stays (moving it scrolls the view and tells the bars).
    // Nothing may be set meanwhile.
    class ReadAt {
    public:
        ReadAt(TxControl &control, int position);
        ~ReadAt();
        ReadAt(const ReadAt &) = delete;
        ReadAt &operator=(const ReadAt &) = delete;

    private:
        TxControl &m_control;
    };

    // ---- marked fields ----
    int fieldAtCaret() const;                    // 145
    int currentField() const { return m_currentField; }  // 40
    bool setCurrentField(int id);
    QString fieldText() const;                   // 43
    bool setFieldText(const QString &text);
    int fieldStart() const;                      // 73
    int fieldEnd() const;                        // 74
    int fieldType() const;                       // 144
    bool setFieldType(int type);
    QString fieldData() const;                   // 142
    bool setFieldData(const QString &value);
    int fieldEditAttribute() const;              // 124
    bool setFieldEditAttribute(int value);
    int nextField(int id) const;                 // 125
    bool insertField(const QString &text);       // 95: the new field becomes current
    bool removeField(bool keepText);             // 96: the current field

    // ---- objects ----
    int nextObject(int id, int kind) const;      // 102: kind 4 pictures, 32 text frames
    int currentObject() const { return m_currentObject; }  // 54
    bool setCurrentObject(int id);
    bool enterFrame(int id);                     // 199: 0 the main text
    int currentFrame() const;
    int insertFrame(int position, int flow, int x, int y, int width, int height, int value, int distance);  // 197
    int insertOle(const QString &name);          // 194: refused, 0
    int insertPictureInline(const QString &path, int position, int scaleX, int scaleY);  // 207
    int insertPicturePositioned(const QString &path, int position, int flow, int x, int y, int scaleX,
                                int scaleY, int value, int distance);  // 206
    int objectFlow() const;                      // 60: 0 inline
    void setObjectFlow(int flow);
    std::array<int, 4> sideDistances() const;    // 103: left, top, right, bottom
    void setSideDistances(const std::array<int, 4> &twips);
    int objectMode() const;                      // 61, kept
    void setObjectMode(int mode);
    int objectStorage() const;                   // 62: 1 embedded, 0 linked to the file
    void setObjectStorage(int storage);
    QString objectFileName() const;              // 52
    void setObjectFileName(const QString &path);
    int objectExportFormat() const;              // 181, kept
    void setObjectExportFormat(int format);
    bool removeObject();                         // 101: the current object
    bool objectDialog();                         // 198
    int pictureInsertAttribute() const { return m_document->pictureInsertAttribute; }
    void setPictureInsertAttribute(int value) { m_document->pictureInsertAttribute = value; }
    // The object kind at the caret: 2 picture, 16 OLE preview, 32 text frame, 0 none.
    int caretObjectKind() const;

    // ---- tables ----
    bool insertTable(int rows, int columns, int id = -1);  // 108
    int tableAtCaret() const;                    // 120
    int caretColumn() const;                     // 121
    int caretRow() const;                        // 122
    int columnCount(int table) const;            // 117
    int rowCount(int table) const;               // 118
    QString cellText(int table, int row, int column) const;  // 119
    bool setCellText(int table, int row, int column, const QString &text);
    int cellStart(int table, int row, int column) const;  // 132
    int cellEnd(int table, int row, int column) const;    // 133
    QVariant cellAttribute(int table, int row, int column, int attribute) const;  // 129, kept
    bool setCellAttribute(int table, int row, int column, int attribute, const QVariant &value);
    bool insertRows(int where, int count = 1);   // 159: 1 above the caret's row, 2 below
    bool insertColumns(int where, int count = 1);  // 160: 1 left of the caret's column, 2 right
    bool splitTable(int where);                  // 185: 1 above the caret's row, 2 below
    bool deleteRows();                           // 109: the selected rows, or the caret's
    bool deleteColumns();                        // 158: the caret's column
    bool gridLines() const;                      // 115
    void setGridLines(bool on);
    bool canInsertTable() const;                 // 110
    bool canDeleteRows() const;                  // 111
    bool canInsertColumns() const;               // 161
    bool canDeleteColumns() const;               // 162
    bool canInsertRows() const;                  // 163
    bool canSplitTable() const;                  // 184
    bool tableDialog();                          // 114

    // ---- headers and footers ----
    int headerFooterFlags() const;               // 140: 1, 2 headers; 4, 8 footers
    void setHeaderFooterFlags(int flags);
    int editedHeaderFooter() const;              // 138: 0 the main text
    bool editHeaderFooter(int kind);
    bool activateHeaderFooter(int kind);         // 137

    // ---- page and view ----
    int pageWidth() const;                       // 12
    bool setPageWidth(int twips);
    int pageHeight() const;                      // 13
    bool setPageHeight(int twips);
    int pageMargin(int identifier) const;        // 22 left, 23 top, 24 right, 25 bottom
    bool setPageMargin(int identifier, double twips);
    int orientation() const;                     // 225: 0 portrait
    void setOrientation(int value);
    int viewMode() const;                        // 37: 0 normal, 2 page width with page breaks
    void setViewMode(int mode);
    int zoom() const;                            // 39, percent
    bool setZoom(int percent);
    bool controlChars() const;                   // 27
    void setControlChars(bool on);
    bool pageDialog();                           // 220
    int editMode() const;                        // 65: 1 read only; other values kept
    void setEditMode(int mode);
    int mousePointer() const;                    // 66, kept
    void setMousePointer(int pointer);
    QVariant option(int identifier, int index = 0) const;  // 112 (indexed), 113, 202: kept
    void setOption(int identifier, int index, const QVariant &value);
    void refresh();                              // -550

    // ---- printing ----
    int pageCount() const;                       // 70
    int printZoom() const;                       // 49, percent
    bool setPrintZoom(int percent);
    void setPrintDevice(QPainter *painter);      // 26
    bool printPage(int page);                    // 83, into the print device

    // ---- bars ----
    void attachButtonBar(TxFormatBar *bar);      // 57
    void attachRuler(TxRuler *ruler);            // 56
    void attachVerticalRuler(TxRuler *ruler);    // 211
    void attachStatusBar(TxStatusBar *bar);      // 55
    // True when the pages are laid out for the document as it is now, as far as the paragraph of
    // `through`. Otherwise lays out a first slice of them and goes on between events, a slice at
    // a time, until pagesLaidOut(): a bar that shows the page of the caret never holds the event
    // loop for a whole long document.
    bool pagesReady(int through = kStoryEnd);

    // A key-down handler may cancel the key's own effect.
    void suppressKey() { m_keySuppressed = true; }
    // While held, the status notices of several changes wait: one follows the last release,
    // when any was due, so that the bars follow the caret once.
    void holdStatus() { ++m_statusHolds; }
    void releaseStatus();

signals:
    void changed();                              // 1
    void statusChanged();                        // 5
    void keyDown(int key, int shift);            // 8
    void keyUp(int key, int shift);              // 10
    void mouseDown(int button, int shift, int x, int y);  // 11, twips
    void mouseMove(int button, int shift, int x, int y);  // 12
    void mouseUp(int button, int shift, int x, int y);    // 13
    void fieldClicked(int id);                   // 15
    void fieldCreated(int id);                   // 18
    void fieldChanged(int id);                   // 21
    void fieldDeleted(int id);                   // 22
    void caretMoved();                           // 23
    void objectDeleted(int id);                  // 26
    void objectCreated(int id);                  // 27
    void headerFooterEntered(int kind);          // 57
    void objectRightClicked(int id);             // 65
    void frameEntered(int id);                   // 66
    void frameLeft(int id);                      // 67
    void pagesLaidOut();                         // after pagesReady() answered false
    // A load, insert or paste left something out (a picture not read): each entry says what and
    // why. Once for the operation.
    void notCarried(const QStringList &what);

private:
    friend class TxTextEdit;

    void showStory(QTextDocument *story, int kind, int frame);
    // `folder`: where the bytes' file lies, for an HTML page's pictures.
    bool loadContent(const QByteArray &bytes, int format, bool insert, const QString &folder);
    void setCursor(const QTextCursor &cursor);
    QTextCharFormat selectionFormat() const;
    int insertObject(TxObject object, int position);
    // The picture file as an object; nullopt, said through notCarried, when it is not read.
    std::optional<TxObject> pictureObject(const QString &path, int scaleX, int scaleY);
    int objectAtCursor() const;
    void updateView();
    void noteStatus();
    // Key and mouse events of the editing widget, as the control reports them.
    bool reportKey(int key, int shift, bool down);
    void reportMouse(int kind, int button, int shift, QPoint viewportPoint);
    // True when a right click landed on an object (reported as event 65 in place of a mouse-down).
    bool reportClick(QPoint viewportPoint, bool rightButton);
    void reportNotCarried(const QStringList &what);

    TxDocument *m_document;
    TxTextEdit *m_edit;
    int m_headerFooter = 0;  // kind being edited, 0 none
    int m_frame = 0;         // frame being edited, 0 none
    int m_currentField = 0;
    int m_currentObject = 0;
    int m_editMode = 0;
    int m_mousePointer = 0;
    bool m_keySuppressed = false;
    std::optional<QTextCursor> m_readAt;  // see ReadAt
    int m_statusHolds = 0;
    bool m_statusDue = false;
    QPainter *m_printDevice = nullptr;
    core::WriteFailure m_saveFailure;
    // The pages of the document as last laid out, kept while no header, footer, frame, object
    // or page value changed, and following the edits of the main text: printing every page
    // lays out once, and typing lays out again only from the paragraph typed in; laid out as far
    // as the paragraph of `through`.
    const TxPageLayout &pages(int through = kStoryEnd) const;
    std::vector<qint64> pagesKey() const;
    // The pages kept are those of the document as it is now, once they took the main text's
    // edits (laid out further in steps); false when they must be made anew.
    bool pagesFollow() const;
    void layOutPageSlice();
    void putOffPages();
    mutable std::unique_ptr<TxPageLayout> m_pages;
    mutable std::vector<qint64> m_pagesKey;
    QTimer m_pageSlices;
    bool m_pagesWanted = false;  // pagesReady() answered false: pagesLaidOut() is due
    int m_pagesWantedThrough = kStoryEnd;  // as far as pagesReady() was asked
    QTimer m_marksPending;
    QPointer<TxFormatBar> m_buttonBar;
    QPointer<TxRuler> m_ruler;
    QPointer<TxRuler> m_verticalRuler;
    QPointer<TxStatusBar> m_statusBar;
};

}  // namespace platform::richtext
