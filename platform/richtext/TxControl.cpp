// The control itself: its stories, its events and its view. The members of each family of
// operations are in TxControl<Family>.cpp.
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxFields.h"
#include "platform/richtext/TxFormatBar.h"
#include "platform/richtext/TxPageLayout.h"
#include "platform/richtext/TxRuler.h"
#include "platform/richtext/TxStatusBar.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxZoomDevice.h"

#include "platform/richtext/TxLog.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace platform::richtext {

TxControl::TxControl(QWidget *parent)
    : QWidget(parent), m_document(new TxDocument(this)), m_edit(new TxTextEdit(*this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    // A caret move is announced at once, while the status notice goes through noteStatus() and may
    // be held back.
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, [this] {
        emit caretMoved();
        noteStatus();
    });
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat &format) {
        // Typing right after a field goes on as plain text: a field grows only from inside.
        const QTextCursor cursor = m_edit->textCursor();
        if (TxFields::isField(format) && !cursor.hasSelection() &&
            TxFields(*m_document, *currentStory()).at(cursor.position()) == 0)
            m_edit->setCurrentCharFormat(TxFields::withoutField(format));
        noteStatus();
    });
    // Page-break marks follow the text once typing rests.
    m_marksPending.setSingleShot(true);
    // Each change starts the timer again, so the marks are renewed 300 ms after the last one and
    // not at every keystroke.
    m_marksPending.setInterval(300);
    // The marks need the whole document in pages: they wait for its slices.
    const auto markPageBreaks = [this] {
        // pagesReady() stands last because asking it may start the layout, which is wanted only
        // where marks are shown. When it answers false, pagesLaidOut() runs this again once the
        // slices are done.
        if (m_document->viewMode == 2 && m_headerFooter == 0 && m_frame == 0 && pagesReady())
            m_edit->setPageBreakMarks(pages().pageStarts());
    };
    connect(&m_marksPending, &QTimer::timeout, this, markPageBreaks);
    connect(this, &TxControl::changed, &m_marksPending, qOverload<>(&QTimer::start));
    // Single shot: each start of the timer runs one slice, and a further slice needs a new start.
    m_pageSlices.setSingleShot(true);
    connect(&m_pageSlices, &QTimer::timeout, this, &TxControl::layOutPageSlice);
    connect(this, &TxControl::changed, this, &TxControl::putOffPages);
    connect(this, &TxControl::pagesLaidOut, this, markPageBreaks);
    // Replaced content brings the view back to the main text, whichever header, footer or frame
    // was being edited.
    connect(m_document, &TxDocument::contentReplaced, this, [this] { showStory(m_document->mainStory(), 0, 0); });
    // Comes after the connections and also makes the one that turns the story's edits into
    // changed().
    showStory(m_document->mainStory(), 0, 0);
}

TxControl::~TxControl()
{
    // The editing widget shows a story of the document: it goes first.
    disconnect(m_edit, nullptr, this, nullptr);
    // Nothing emitted while the widget is deleted may run the lambdas or slots of a control that
    // is itself being destroyed.
    disconnect(m_edit->document(), nullptr, this, nullptr);
    delete m_edit;
}

QTextDocument *TxControl::currentStory() const
{
    return m_edit->document();
}

QTextCursor TxControl::textCursor() const
{
    // While a ReadAt lives, its cursor answers in place of the visible caret.
    return m_readAt ? *m_readAt : m_edit->textCursor();
}

void TxControl::setCursor(const QTextCursor &cursor)
{
    // Readers answer for another place while a ReadAt lives, so the caret must not be set then;
    // the assertion checks this in debug builds.
    Q_ASSERT(!m_readAt);
    m_edit->setTextCursor(cursor);
}

// Switches the editor to another story and tells who was left and entered. Only the shown story is
// connected to changed(), and showing the same one again adds no second connection. The new state
// is stored before the signals, so handlers already see it. Going from frame 3 to frame 5 emits
// frameLeft(3) and then frameEntered(5); from frame 3 to the main text, only frameLeft(3).
void TxControl::showStory(QTextDocument *story, int kind, int frame)
{
    const int leftFrame = m_frame;
    if (m_edit->document() != story) {
        disconnect(m_edit->document(), nullptr, this, nullptr);
        m_edit->setDocument(story);
        connect(story, &QTextDocument::contentsChanged, this, &TxControl::changed);
    }
    m_headerFooter = kind;
    m_frame = frame;
    m_currentField = 0;
    if (leftFrame && leftFrame != frame)
        emit frameLeft(leftFrame);
    if (frame && frame != leftFrame)
        emit frameEntered(frame);
    if (kind)
        emit headerFooterEntered(kind);
    updateView();
}

// ---- events ----

bool TxControl::reportKey(int key, int shift, bool down)
{
    // Cleared first, so that a suppressKey() called outside a key event does not cancel this key.
    // A handler must call it while the signal is being emitted; the result is true when the key's
    // own effect is cancelled.
    m_keySuppressed = false;
    if (down)
        emit keyDown(key, shift);
    else
        emit keyUp(key, shift);
    return std::exchange(m_keySuppressed, false);
}

void TxControl::reportMouse(int kind, int button, int shift, QPoint viewportPoint)
{
    const int x = int(layoutToTwips(viewportPoint.x()));
    const int y = int(layoutToTwips(viewportPoint.y()));
    // The kinds are the event numbers noted at the signals: 11 down, 12 move, and any other value
    // counts as up.
    if (kind == 11)
        emit mouseDown(button, shift, x, y);
    else if (kind == 12)
        emit mouseMove(button, shift, x, y);
    else
        emit mouseUp(button, shift, x, y);
}

void TxControl::reportNotCarried(const QStringList &what)
{
    if (!what.isEmpty())
        emit notCarried(what);
}

// A right click looks for an inline object and selects it; a left click notes the field and object
// there and returns false, so that the click goes on as usual. A click that finds neither leaves
// the earlier current field and object in place.
bool TxControl::reportClick(QPoint viewportPoint, bool rightButton)
{
    const QTextCursor at = m_edit->cursorForPosition(viewportPoint);
    // With the nearest caret position at 7, the character from 7 to 8 is tried first, then the one
    // from 6 to 7. At position 0 the second try is skipped.
    if (rightButton) {
        // An inline object right-clicked on either side of its character.
        for (int position : {at.position(), at.position() - 1}) {
            if (position < 0)
                continue;
            QTextCursor probe(currentStory());
            probe.setPosition(position);
            if (probe.atEnd())
                continue;
            // Selecting the one character makes charFormat() answer for exactly that character.
            probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            const int id = probe.charFormat().intProperty(prop::ObjectId);
            // The id in the format is not enough: the character itself must be the object
            // placeholder.
            if (id && probe.selectedText() == QString(QChar(kQtObject))) {
                m_currentObject = id;
                setCursor(probe);
                emit objectRightClicked(id);
                return true;
            }
        }
        return false;
    }
    const int field = TxFields(*m_document, *currentStory()).at(at.position());
    if (field) {
        m_currentField = field;
        emit fieldClicked(field);
    }
    if (const int object = objectAtCursor())
        m_currentObject = object;
    return false;
}

// ---- view ----

void TxControl::updateView()
{
    m_edit->setZoom(m_document->zoom);
    // Page width applies only to the main text; headers, footers and frames wrap at the widget's
    // width even in view mode 2.
    const bool pageView = m_document->viewMode == 2 && m_headerFooter == 0 && m_frame == 0;
    if (pageView) {
        // A page setup that is not usable gives way to the default one, so the wrap width comes
        // from a workable page.
        const TxPageSetup page = m_document->page.usable() ? m_document->page : TxPageSetup();
        m_edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
        m_edit->setLineWrapColumnOrWidth(int(twipsToLayout(page.textWidth()) * TxZoomDevice::scaleOf(currentStory())));
        // Asks for the pages directly, without waiting for the slices as the timer's marks do.
        m_edit->setPageBreakMarks(pages().pageStarts());
    } else {
        m_edit->setLineWrapMode(QTextEdit::WidgetWidth);
        m_edit->setPageBreakMarks({});
    }
    QTextOption option = currentStory()->defaultTextOption();
    const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    // Only the two mark flags are switched; the story's other option flags stay as they are.
    const QTextOption::Flags flags = m_document->controlChars ? option.flags() | marks : option.flags() & ~marks;
    // A new option lays the whole story out again: only when the marks are switched.
    if (flags != option.flags()) {
        option.setFlags(flags);
        currentStory()->setDefaultTextOption(option);
    }
    m_edit->setReadOnly(m_editMode == 1);
    // Must follow setReadOnly(), which sets interaction flags of its own; in read-only mode this
    // adds selection by keyboard.
    m_edit->setTextInteractionFlags(m_editMode == 1 ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                    : Qt::TextEditorInteraction);
    m_edit->viewport()->update();
    // The bars are held by QPointer, so one deleted elsewhere reads as null here.
    if (m_ruler)
        m_ruler->update();
    if (m_verticalRuler)
        m_verticalRuler->update();
    noteStatus();
}

int TxControl::viewMode() const { return m_document->viewMode; }

void TxControl::setViewMode(int mode)
{
    m_document->viewMode = mode;
    updateView();
}

int TxControl::zoom() const { return m_document->zoom; }

bool TxControl::setZoom(int percent)
{
    // A zoom of 0 or below would divide the layout by zero.
    if (percent < 10 || percent > 400) {
        // Values out of range are accepted at the nearest bound, and the result is still true: 5
        // becomes 10 and 1000 becomes 400.
        txLog(QStringLiteral("setZoom"), QStringLiteral("zoom %1 clamped to 10..400").arg(percent));
        percent = std::clamp(percent, 10, 400);
    }
    m_document->zoom = percent;
    updateView();
    return true;
}

bool TxControl::controlChars() const { return m_document->controlChars; }

void TxControl::setControlChars(bool on)
{
    m_document->controlChars = on;
    updateView();
}

int TxControl::editMode() const { return m_editMode; }

void TxControl::setEditMode(int mode)
{
    // The view follows every change of its own; the same mode again changes nothing.
    if (mode == m_editMode)
        return;
    m_editMode = mode;
    updateView();
}

int TxControl::mousePointer() const { return m_mousePointer; }
void TxControl::setMousePointer(int pointer) { m_mousePointer = pointer; }

QVariant TxControl::option(int identifier, int index) const { return m_document->opaque(identifier, index); }

void TxControl::setOption(int identifier, int index, const QVariant &value)
{
    m_document->setOpaque(identifier, index, value);
}

// While a hold is in force the notice is only remembered, however many changes ask for it.
void TxControl::noteStatus()
{
    if (m_statusHolds > 0)
        m_statusDue = true;
    else
        emit statusChanged();
}

void TxControl::releaseStatus()
{
    // With two holds, the first release only counts down and the second emits one signal if a
    // notice is due. A release without a hold does nothing. The due flag is cleared before the
    // signal, so a notice that a handler causes is not lost.
    if (m_statusHolds > 0 && --m_statusHolds == 0 && std::exchange(m_statusDue, false))
        emit statusChanged();
}

void TxControl::refresh()
{
    updateView();
}

// ---- bars ----

void TxControl::attachButtonBar(TxFormatBar *bar)
{
    // The bar is stored without taking ownership; null detaches it from the control.
    m_buttonBar = bar;
    if (bar)
        bar->attach(this);
}

void TxControl::attachRuler(TxRuler *ruler)
{
    m_ruler = ruler;
    // Both rulers are of the same class; the orientation given here tells them apart.
    if (ruler)
        ruler->attach(this, Qt::Horizontal);
}

void TxControl::attachVerticalRuler(TxRuler *ruler)
{
    m_verticalRuler = ruler;
    if (ruler)
        ruler->attach(this, Qt::Vertical);
}

void TxControl::attachStatusBar(TxStatusBar *bar)
{
    m_statusBar = bar;
    if (bar)
        bar->attach(this);
}

}  // namespace platform::richtext
