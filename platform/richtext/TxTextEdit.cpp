#include "platform/richtext/TxTextEdit.h"

#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxHtmlImport.h"
#include "platform/richtext/TxInternalFormat.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxWordFormat.h"
#include "platform/richtext/TxZoomDevice.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <memory>

namespace platform::richtext {

namespace {

struct KeyPair {
    int qt;
    int windows;
};

constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18}, {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39},
    {Qt::Key_Down, 40}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
};

int mouseButton(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) | (buttons & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

int windowsKeyCode(int qtKey)
{
    for (const KeyPair &pair : kKeys)
        if (pair.qt == qtKey)
            return pair.windows;
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

TxTextEdit::TxTextEdit(TxControl &control) : QTextEdit(&control), m_control(control)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setViewportMargins(6, 4, 6, 4);  // stories have no margin of their own
    // A scroll bar that came and went with the story's height would change the width the story
    // lays out at, and lay a long story out twice more.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

TxTextEdit::~TxTextEdit()
{
    // A story outlives its view: it must not keep laying out for the device going away.
    setZoom(100);
}

void TxTextEdit::setZoom(int percent)
{
    // A loaded file may carry any zoom; the view keeps to what the control accepts.
    percent = std::clamp(percent, 10, 400);
    QTextDocument *story = document();
    if (percent == m_zoom && (percent == 100 || story == m_zoomedStory))
        return;
    // A story zoomed before goes back to the device it laid out for.
    if (m_zoomedStory && (m_zoomedStory != story || percent == 100))
        layOutFor(*m_zoomedStory, m_storyDevice);
    if (m_zoomedStory != story || percent == 100)
        m_zoomedStory = nullptr;
    m_zoom = percent;
    if (percent == 100) {
        m_zoomDevice.reset();
        viewport()->update();
        return;
    }
    auto device = std::make_unique<TxZoomDevice>(percent);
    if (!m_zoomedStory) {
        m_storyDevice = story->documentLayout()->paintDevice();
        m_zoomedStory = story;
    }
    layOutFor(*story, device.get());
    m_zoomDevice = std::move(device);  // the layout has let go of the old one
    viewport()->update();
}

void TxTextEdit::layOutFor(QTextDocument &story, QPaintDevice *device)
{
    story.documentLayout()->setPaintDevice(device);
    story.setPageSize(story.pageSize());  // lays it out again
}

const char *TxTextEdit::mimeType()
{
    return "application/x-zelta-richtext";
}

QMimeData *TxTextEdit::createMimeDataFromSelection() const
{
    // Qt's own selection data lists a fixed set of formats, so its data is copied into plain
    // mime data beside ours.
    const std::unique_ptr<QMimeData> qtData(QTextEdit::createMimeDataFromSelection());
    auto *mime = new QMimeData;
    for (const QString &format : qtData->formats())
        mime->setData(format, qtData->data(format));
    mime->setData(QString::fromLatin1(mimeType()),
                  TxInternalFormat::saveSelection(m_control.document(), textCursor()));
    return mime;
}

bool TxTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(QString::fromLatin1(mimeType())) || TxHtmlImport::offersRichText(*source) ||
           QTextEdit::canInsertFromMimeData(source);
}

// Every paste and drop: the engine's own form, else rich text through the document model as a
// file comes in, so that the engine's bounds hold for it (Qt's reader would take tables nested to
// any depth, whose layout time doubles with each level), else plain text.
void TxTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!(textInteractionFlags() & Qt::TextEditable))
        return;  // a read-only story takes nothing, as Qt's own insertion checks
    QTextCursor cursor = textCursor();
    const QString ours = QString::fromLatin1(mimeType());
    bool inserted = source->hasFormat(ours) && TxInternalFormat::insert(m_control.document(), cursor, source->data(ours));
    if (!inserted)
        if (const std::optional<wordfile::Document> model = TxHtmlImport::readPasted(*source)) {
            inserted = TxWordFormat::insert(m_control.document(), cursor, *model);
            if (inserted)
                m_control.reportNotCarried(model->notCarried);
        }
    if (!inserted && source->hasText()) {
        cursor.beginEditBlock();  // one step of undo, as every paste is
        cursor.insertText(source->text());
        cursor.endEditBlock();
        inserted = true;
    }
    if (!inserted)
        return;
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TxTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_control.reportKey(windowsKeyCode(event->key()), shiftState(event->modifiers()), true))
        return;
    QTextEdit::keyPressEvent(event);
}

void TxTextEdit::keyReleaseEvent(QKeyEvent *event)
{
    m_control.reportKey(windowsKeyCode(event->key()), shiftState(event->modifiers()), false);
    QTextEdit::keyReleaseEvent(event);
}

void TxTextEdit::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = event->position().toPoint();
    // A right click on an object belongs to the object alone: the editor answers it with the object
    // menu, and a mouse-down as well would open the text menu first.
    if (event->button() == Qt::RightButton && m_control.reportClick(m_pressAt, true))
        return;
    m_control.reportMouse(11, mouseButton(event->buttons()), shiftState(event->modifiers()), m_pressAt);
    if (event->button() == Qt::RightButton)
        return;  // the editor shows its own menus
    QTextEdit::mousePressEvent(event);
}

void TxTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    m_control.reportMouse(12, mouseButton(event->buttons()), shiftState(event->modifiers()), event->position().toPoint());
    QTextEdit::mouseMoveEvent(event);
}

void TxTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_control.reportMouse(13, mouseButton(event->button()), shiftState(event->modifiers()), at);
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && (at - m_pressAt).manhattanLength() < 4)
        m_control.reportClick(at, false);
}

void TxTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();  // the editor answers the right button through mouse-down
}

void TxTextEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (m_control.document().objects().empty() && m_pageStarts.empty())
        return;  // finding the anchors reads the whole story
    QPainter painter(viewport());
    const QPointF scroll(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.translate(scroll);
    QTextDocument *story = document();
    const double zoom = TxZoomDevice::scaleOf(story);
    // Positioned objects of this story, at their offsets from the anchor paragraph.
    for (const ObjectAnchor &anchor : objectAnchors(*story)) {
        const TxObject *object = m_control.document().object(anchor.objectId);
        if (!object || !object->positioned())
            continue;
        const QRectF block = story->documentLayout()->blockBoundingRect(story->findBlock(anchor.position));
        const QRectF rect(block.topLeft() + QPointF(twipsToLayout(object->offset.x()), twipsToLayout(object->offset.y())) * zoom,
                          QSizeF(twipsToLayout(object->size.width()), twipsToLayout(object->size.height())) * zoom);
        if (object->kind == TxObject::Kind::Frame && object->story) {
            // The frame's story lays out unscaled; the painter scales it.
            const QSizeF unscaled = rect.size() / zoom;
            painter.save();
            painter.translate(rect.topLeft());
            painter.scale(zoom, zoom);
            painter.setClipRect(QRectF(QPointF(0, 0), unscaled));
            object->story->setTextWidth(unscaled.width());
            object->story->drawContents(&painter, QRectF(QPointF(0, 0), unscaled));
            painter.restore();
            painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            painter.drawRect(rect);
        } else if (!object->image.isNull()) {
            painter.drawImage(rect, object->image);
        }
    }
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    for (int position : m_pageStarts) {
        if (position > story->characterCount() - 1)
            continue;
        QTextCursor at(story);
        at.setPosition(position);
        const double y = cursorRect(at).top() - scroll.y() - 1;  // cursorRect is in viewport terms
        painter.drawLine(QPointF(0, y), QPointF(viewport()->width() - scroll.x(), y));
    }
}

}  // namespace platform::richtext
