// The editing widget inside the control: a QTextEdit that hands keys and mouse events to the
// control, copies and pastes in the engine's own format beside plain text and HTML, and draws
// positioned objects and page-break marks over the text.
#pragma once

#include <QPointer>
#include <QTextEdit>

#include <memory>
#include <vector>

namespace platform::richtext {

class TxControl;

class TxTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TxTextEdit(TxControl &control);
    ~TxTextEdit() override;

    static const char *mimeType();

    // Page-break marks above the lines at these positions (view mode 2); none when empty.
    void setPageBreakMarks(std::vector<int> positions) { m_pageStarts = std::move(positions); viewport()->update(); }
    const std::vector<int> &pageBreakMarks() const { return m_pageStarts; }

    // The selection in the engine's own format, and its insertion at the caret, without the
    // system clipboard.
    QMimeData *selectionCopy() const { return createMimeDataFromSelection(); }
    void insertCopy(const QMimeData &copy) { insertFromMimeData(&copy); }

    // Lays the shown story out at this zoom, in percent; again after the shown story changes.
    void setZoom(int percent);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static void layOutFor(QTextDocument &story, QPaintDevice *device);

    TxControl &m_control;
    std::vector<int> m_pageStarts;
    QPoint m_pressAt;
    std::unique_ptr<QPaintDevice> m_zoomDevice;  // none at 100 percent
    int m_zoom = 100;
    QPointer<QTextDocument> m_zoomedStory;        // the story laid out for it
    QPaintDevice *m_storyDevice = nullptr;        // what that story laid out for before
};

// Windows key codes and shift state (1 Shift, 2 Ctrl, 4 Alt) of a Qt key event, as the
// editor's key rules test them.
int windowsKeyCode(int qtKey);
int shiftState(Qt::KeyboardModifiers modifiers);

}  // namespace platform::richtext
