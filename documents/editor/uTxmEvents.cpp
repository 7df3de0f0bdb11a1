// The view's answers to its control's events: the Enter, Delete and arrow keys with their
// automatic styles, the caret rule, the status panel's style name, link clicks, frames, the
// picture rectangle, the title box, the tool bar and the colour lists.
#include "documents/editor/uTxm.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "documents/editor/Frmt.h"
#include "documents/editor/InternalUpdate.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxFormatChange.h"
#include "platform/richtext/TxTypes.h"
#include "platform/win/Twips.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <cmath>
#include <span>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyDelete = 46;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
// In twips; 15 of them are one pixel at 96 dots per inch. A picture rectangle no larger than this
// on either side counts as a click, not a drag.
constexpr int kMinRect = 15;

// Pairs a tool button's key with the job number that rtAct takes.
struct ToolJob {
    const char16_t *key;
    std::int32_t job;
};

constexpr ToolJob kToolJobs[] = {{u"New", 2},   {u"Open", 1},  {u"Save", 4},  {u"Print", 6},
                                 {u"Preview", 7}, {u"Cut", 13}, {u"Copy", 14}, {u"Paste", 15},
                                 {u"Undo", 11},  {u"Redo", 12}, {u"Find", 22}};

bool isBreak(QChar c)
{
    return c == QChar(kParagraphEnd) || c == QChar(kLineBreak);
}

// The caret's column and whether it stands on the story's first line: what the caret rule asks
// at every caret move, without counting the lines of a long story before it.
struct CaretLine {
    // These values stand for a caret whose line is not known: caretLine corrects them once the
    // paragraph has a layout.
    bool firstLine = true;
    int column = 0;
};

// Only the caret's own paragraph is looked at. If its second line starts at 40 and the caret is at
// 43, the result is column 3 and not the first line. Without a layout the column is the position
// in the paragraph.
CaretLine caretLine(const TxControl &control)
{
    const QTextCursor cursor = control.textCursor();
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.positionInBlock();
    CaretLine place{block == block.document()->firstBlock(), inBlock};
    const QTextLayout *layout = block.layout();
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (line.isValid()) {
            place.firstLine = place.firstLine && line.lineNumber() == 0;
            place.column = inBlock - line.textStart();
        }
    }
    return place;
}

}  // namespace

void uTxm::connectControl()
{
    TxControl *c = m_txt;
    // Wraps a handler so that it is skipped while the view is busy and the signal's arguments are
    // dropped. Without it the view's own edits would come back as changes by the user.
    const auto whenIdle = [this](auto handler) {
        return [this, handler](auto &&...) {
            if (!txBusy())
                handler();
        };
    };
    connect(c, &TxControl::changed, this, whenIdle([this] { txChanged(); }));
    connect(c, &TxControl::fieldCreated, this, whenIdle([this] { txChanged(); }));
    connect(c, &TxControl::fieldChanged, this, whenIdle([this] { txChanged(); }));
    connect(c, &TxControl::fieldDeleted, this, whenIdle([this] { txChanged(); }));
    connect(c, &TxControl::objectDeleted, this, whenIdle([this] { txChanged(); }));
    connect(c, &TxControl::statusChanged, this, [this] { txStsSty(); });
    connect(c, &TxControl::keyDown, this, &uTxm::onKeyDown);
    connect(c, &TxControl::keyUp, this, &uTxm::onKeyUp);
    connect(c, &TxControl::mouseDown, this, &uTxm::onMouseDown);
    connect(c, &TxControl::mouseMove, this, &uTxm::onMouseMove);
    connect(c, &TxControl::mouseUp, this, &uTxm::onMouseUp);
    connect(c, &TxControl::fieldClicked, this, &uTxm::onFieldClicked);
    connect(c, &TxControl::caretMoved, this, &uTxm::onCaretMoved);
    // The two header kinds take the header preset; any other kind is treated as a footer.
    connect(c, &TxControl::headerFooterEntered, this, [this](int kind) {
        txHdFtFmt(kind == kHeaderAll || kind == kHeaderFirst ? Frmt::Header : Frmt::Footer, false);
    });
    connect(c, &TxControl::frameEntered, this, [this](int id) {
        if (!txBusy())
            m_iTfNo = id;
    });
    // Unlike entering, leaving is not held back by the busy state, so m_iTfNo cannot keep the id
    // of a frame that was left during an update. txNewDoc relies on that 0.
    connect(c, &TxControl::frameLeft, this, [this] { m_iTfNo = 0; });
    connect(c, &TxControl::objectCreated, this, &uTxm::onObjectCreated);
    connect(c, &TxControl::objectRightClicked, this, &uTxm::onObjectRightClicked);
    // A paste or a drop ends before the message shows.
    connect(c, &TxControl::notCarried, this, &uTxm::txSayNotCarried, Qt::QueuedConnection);
}

// Ten entries are listed and the rest are counted: 13 entries give ten lines and a last one saying
// 3 more.
void uTxm::txSayNotCarried(const QStringList &what)
{
    constexpr qsizetype kListed = 10;
    QStringList lines = what.mid(0, kListed);
    if (what.size() > kListed)
        lines << u"ほか %1 件"_s.arg(what.size() - kListed);
    Sys::syMsgBox(u"注意:読み込めなかったものがあります｡\r"_s + lines.join(u'\r'));
}

// Busy has three sources: the control's edit mode is not 0, the view itself is changing the text,
// or the program-wide flag is set. Event handlers use it to ignore what the user did not cause.
bool uTxm::txBusy() const
{
    return m_txt->editMode() != 0 || m_bInUpd || Sys::bBusy;
}

// Inside an InternalUpdate this does nothing, so code that edits under one calls setModified and
// txBarState itself.
void uTxm::txChanged()
{
    if (txBusy())
        return;
    m_bUdSnap = false;
    setModified(true);
    txBarState();
}

// Font name, left indent and size must all equal the body preset; colour and bold are not
// compared, so bold body text is still body. With a negative m_iTy all text counts as body.
bool uTxm::txIsBody() const
{
    if (m_iTy < 0)
        return true;
    const Frmt::FmtRec &body = Frmt::preset(Frmt::Body);
    return m_txt->fontName() == body.fontName && m_txt->indent(75) == Frmt::field(body, Frmt::iIndL) &&
           m_txt->fontSize() == body.fontSize;
}

// Reads the format at the caret. The left indent picks the group, then font, colour, bold and size
// must all match a preset.
void uTxm::txStyNo(int &iSty) const
{
    const bool heading = m_txt->indent(75) >= 150;
    static constexpr int kHeadings[] = {0, 1};
    static constexpr int kBodies[] = {3, 4, 5};
    const std::span<const int> candidates = heading ? std::span<const int>(kHeadings) : std::span<const int>(kBodies);
    // The value for no match: 2 for a heading, 3 for body text. Callers can therefore test for a
    // heading with s <= 2 even when no preset fits.
    iSty = heading ? 2 : 3;
    const QString font = m_txt->fontName();
    const int fore = m_txt->foreColor();
    const int bold = m_txt->bold();
    const double size = m_txt->fontSize();
    for (int candidate : candidates) {
        const Frmt::FmtRec &rec = Frmt::preset(candidate);
        if (font == rec.fontName && fore == rec.foreColor && bold == Frmt::field(rec, Frmt::iBold) &&
            size == rec.fontSize) {
            iSty = candidate;
            return;
        }
    }
}

void uTxm::txStsSty()
{
    if (txBusy() || m_unreadable)
        return;
    QString name = u"本文"_s;
    const double size = m_txt->fontSize();
    // A field hides the style name. Headings are told apart by size alone, and one that matches
    // neither of the first two presets is shown as the third.
    if (m_txt->fieldAtCaret() > 0)
        name = u"Field"_s;
    else if (m_txt->listKind() == 1 && m_txt->indent(75) > 150 && size > Frmt::preset(Frmt::Body).fontSize)
        name = size == Frmt::preset(0).fontSize ? u"見出１(頁見出)"_s
               : size == Frmt::preset(1).fontSize ? u"見出２"_s
                                                  : u"見出３"_s;
    m_pnStatus->setText(name);
}

void uTxm::txInPos(std::int32_t &page, std::int32_t &line, std::int32_t &column) const
{
    const TxCaretPlace place = m_txt->caretPlace();
    page = place.page;
    line = place.line;
    column = place.column;
}

void uTxm::txFdData(int id, QString &sTyp, QString &sLnk) const
{
    sTyp.clear();
    sLnk.clear();
    // The current field is state of the control, so it is switched to read the data and then put
    // back. If the field cannot be made current, both results stay empty.
    const int current = m_txt->currentField();
    if (!m_txt->setCurrentField(id))
        return;
    const QString fieldData = m_txt->fieldData();
    m_txt->setCurrentField(current);
    sTyp = Frmt::ftLnkTyp(fieldData, &sLnk);
    // For type TG the part up to the first underscore is cut off: "a_b_c" becomes "b_c".
    if (sTyp == u"TG"_s && sLnk.contains(u'_'))
        sLnk = sLnk.mid(sLnk.indexOf(u'_') + 1);
}

// The key rules stay out of the way while the view or an outside user of its control works.
void uTxm::onKeyDown(int key, int shift)
{
    if (shift == 2 || txBusy())
        return;
    if (key == kKeyEnter)
        enterRule(shift);
    else if (key == kKeyDelete)
        deleteRule();
}

// Where this does not suppress the key, the control carries out its own Enter. The style in front
// of the caret, not at it, decides whether body text is being written.
void uTxm::enterRule(int shift)
{
    if (m_iTy < 0)
        return;
    const int p = m_txt->selStart();
    bool body = false;
    {
        // A look at the format before the caret, where it is: the caret stays.
        const TxControl::ReadAt before(*m_txt, p - 1);
        body = txIsBody();
    }
    const bool shifted = shift == 1;
    const bool inField = m_txt->fieldAtCaret() > 0;
    if (body) {
        // With bEntShift set, the keys trade places in body text: Enter makes a line break and
        // Shift+Enter a paragraph end.
        if (!Sys::bEntShift)
            return;
        // Without this the control would add its own break to the one inserted below.
        m_txt->suppressKey();
        if (inField)
            txSetStyle(Frmt::Body, std::nullopt, true);
        InternalUpdate update(*this);
        m_txt->setSelText(QString(QChar(shifted ? kParagraphEnd : kLineBreak)));
        setModified(true);
        return;
    }
    // In a field or with Shift, Enter outside body text is left to the control.
    if (inField || shifted)
        return;
    m_txt->suppressKey();
    int s = 3;
    txStyNo(s);
    // At the end means the end of the text or directly before a paragraph end. Enter in the middle
    // of a heading splits it, and no body paragraph is made.
    const bool atEnd = p >= textLength() || charAt(p) == QChar(kParagraphEnd);
    {
        // Each branch is one edit that lays out once. The caret moves after it, not inside an
        // edit still open: there the new paragraph has no place yet and the view would scroll
        // to the top of the story.
        InternalUpdate update(*this);
        m_txt->setSelLength(0);
        if (s <= 2 && atEnd) {
            // Body text follows a heading: its paragraph is made in the body style at once,
            // as the quiet body style at its start would make it.
            TxFormatChange bodyText = styleParagraph(Frmt::Body, true);
            addStyleCharacters(bodyText, Frmt::Body);
            m_txt->insertParagraphEnd(bodyText);
            // Set by hand, since onCaretMoved returns before it works out the style while the
            // update is open.
            m_iCurSty = Frmt::Body;
        } else {
            // A line break is used only for text that is no heading, and only with bEntShift; a
            // heading is always divided by a paragraph end.
            m_txt->setSelText(QString(QChar(s >= 3 && Sys::bEntShift ? kLineBreak : kParagraphEnd)));
            m_txt->setSelStart(p + 1);
        }
    }
    setModified(true);
    // The bars heard of the new paragraph while the flag held: the style panel follows it here.
    txStsSty();
    txBarState();
}

// The control still does the deleting. Taking a closing paragraph end out of the selection keeps
// the next paragraph from being pulled up. A paragraph end selected alone is not exempt and can be
// deleted.
void uTxm::deleteRule()
{
    const QString selected = m_txt->selText();
    if (selected.size() > 1 && selected.back() == QChar(kParagraphEnd))
        m_txt->setSelLength(m_txt->selLength() - 1);
}

void uTxm::onKeyUp(int key, int shift)
{
    Q_UNUSED(shift);
    if ((key != kKeyUp && key != kKeyDown) || txBusy())
        return;
    const int p = m_txt->selStart();
    // Only an empty line matters: the caret is in column 0 and the character at it is a break.
    if (m_txt->caretPlace(false).column != 0 || !isBreak(charAt(p)))
        return;
    int s = 3;
    {
        const TxControl::ReadAt before(*m_txt, p - 1);
        txStyNo(s);
    }
    // The line was reached from a heading's format in front of it, so it is set to body before
    // anything is typed there.
    if (s <= 2)
        txSetStyle(Frmt::Body, std::nullopt, true);
}

void uTxm::onCaretMoved()
{
    if (m_txt->selLength() > 0)
        return;
    // Stands before the busy test, so the input mode is switched on even during an update, as long
    // as nothing is selected.
    if (m_sImeMd == u"ON"_s)
        txIME(true);
    if (txBusy() || m_txt->fieldAtCaret() > 0)
        return;
    const bool body = txIsBody();
    txStyNo(m_iCurSty);
    // Line 1 is always on page 1, so the page is laid out only when it decides.
    const CaretLine place = caretLine(*m_txt);
    const int p = m_txt->selStart();
    if (Sys::bUsrDtp) {
        if (isBreak(charAt(p)))
            return;
        // With bUsrDtp the first line is kept as the main heading, whatever format it had.
        if (place.firstLine) {
            // Text behind the first line turns to body only at the very end of the text, and there
            // only at the start of a line or on page 1. The column is tested first to spare the
            // page lookup.
            if (m_iCurSty != 0)
                txSetStyle(Frmt::Heading1, std::nullopt, true);
        } else if (!body && p == textLength() && (place.column == 0 || m_txt->caretPlace().page == 1)) {
            txSetStyle(Frmt::Body, std::nullopt, true);
        }
    } else if (!place.firstLine && m_txt->selStart() == m_txt->selLength() && !body) {
        txSetStyle(Frmt::Body, std::nullopt, true);
    }
    txBarState();
}

void uTxm::onFieldClicked(int id)
{
    const int current = m_txt->currentField();
    if (!m_txt->setCurrentField(id))
        return;
    QString caption = m_txt->fieldText();
    m_txt->setCurrentField(current);
    caption.remove(QChar(kObjectChar));
    caption.remove(QChar(kLineBreak));
    caption = caption.trimmed();
    // A field left with no caption once objects and line breaks are removed, such as one holding
    // just a picture, sends no signal.
    if (caption.isEmpty())
        return;
    QString type;
    QString target;
    txFdData(id, type, target);
    if (!target.isEmpty() && type != u"TP"_s)
        emit eClckLink(type, caption, target);
}

// The coordinates are twips. They are converted to pixels for the widget, while the exact
// rectangle is kept in its "twips" property for the moves and the release.
void uTxm::onMouseDown(int button, int shift, int x, int y)
{
    Q_UNUSED(shift);
    if (txBusy())
        return;
    if (button == 2) {
        txPopRun(0, 0);
        return;
    }
    if (button == 1 && m_bPicRct) {
        m_spPic->setGeometry(platform::win::twipsToPixels(x, this), platform::win::twipsToPixels(y, this),
                             platform::win::twipsToPixels(kMinRect, this), platform::win::twipsToPixels(kMinRect, this));
        m_spPic->setProperty("twips", QRect(x, y, kMinRect, kMinRect));
        m_spPic->show();
    }
}

void uTxm::onMouseMove(int button, int shift, int x, int y)
{
    Q_UNUSED(shift);
    if (txBusy() || button != 1 || !m_bPicRct || !m_spPic->isVisibleTo(m_txt))
        return;
    QRect twips = m_spPic->property("twips").toRect();
    // The top left corner stays fixed, so the rectangle grows to the right and down only. With
    // left at 300, x = 900 gives a width of 600 and x = 200 gives the minimum of 15.
    twips.setWidth(std::max(x - twips.left(), kMinRect));
    twips.setHeight(std::max(y - twips.top(), kMinRect));
    m_spPic->setProperty("twips", twips);
    m_spPic->resize(platform::win::twipsToPixels(twips.width(), this), platform::win::twipsToPixels(twips.height(), this));
}

void uTxm::onMouseUp(int button, int shift, int x, int y)
{
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (txBusy() || button != 1 || !m_bPicRct)
        return;
    m_txt->setSelLength(0);
    const QRect twips = m_spPic->property("twips").toRect();
    int width = 0;
    int height = 0;
    // Must be read before the rectangle is cleared and hidden below. A mere click leaves both
    // sizes 0: no picture is made, but the mode still ends.
    if (m_spPic->isVisibleTo(m_txt) && twips.width() > kMinRect && twips.height() > kMinRect) {
        const int zoom = std::max(m_txt->zoom(), 1);
        // The drag was measured on the zoomed page: 600 twips at zoom 200 are 300 in the document.
        // The lower bound of 1 avoids a division by zero.
        width = twips.width() * 100 / zoom;
        height = twips.height() * 100 / zoom;
    }
    m_spPic->setProperty("twips", QRect());
    m_spPic->hide();
    if (width > 0 && height > 0)
        txRectPic(width, height);
    m_txt->setMousePointer(0);
    m_bPicRct = false;
}

// Works only on an empty text: the title becomes its first line, in the main heading style.
void uTxm::onTitleEnter()
{
    if (txBusy() || !Sys::bUsrDtp || textLength() > 0)
        return;
    InternalUpdate update(*this);
    txSetStyle(Frmt::Heading1);
    // Raised again after txSetStyle, so that the caret and change handlers keep still while the
    // title goes in.
    m_bInUpd = true;
    m_txt->setSelStart(0);
    m_txt->setSelText(m_txTitle->text());
    txBarState();
}

void uTxm::onToolButton(const QString &key)
{
    if (txBusy())
        return;
    for (const ToolJob &tool : kToolJobs)
        if (key == QStringView(tool.key)) {
            // Paste takes the control's own paste, as Ctrl+V does.
            rtAct(tool.job, tool.job == 15 ? core::Variant(u"OBJ"_s) : core::Variant());
            return;
        }
    // A key missing from the table still reaches rtAct, as job 0.
    rtAct(0);
}

void uTxm::applyColour(bool background)
{
    if (txBusy())
        return;
    InternalUpdate update(*this);
    QComboBox *list = background ? m_imBcr : m_imFcr;
    QToolButton *button = background ? m_cmBcr : m_cmFcr;
    const QString placeholder = list->placeholderText();
    const QString shown = list->currentIndex() < 0 ? placeholder : list->currentText();
    // While the list shows its placeholder no colour is chosen, and the button is disabled.
    button->setEnabled(shown != placeholder);
    const int colour = colourOfKey(list->currentData().toString());
    // An entry without a known colour ends here, before the button's colour or the text is
    // changed.
    if (colour < 0)
        return;
    // Red is in the lowest byte and blue in the third: the value 255 is pure red.
    const QColor qcolour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    QPalette palette = button->palette();
    palette.setColor(background ? QPalette::Button : QPalette::ButtonText, qcolour);
    button->setPalette(palette);
    button->setToolTip((background ? u"文字背景色("_s : u"文字色("_s) + shown + u")を設定します"_s);
    txSnap();
    if (background)
        m_txt->setBackColor(colour);
    else
        m_txt->setForeColor(colour);
    m_txt->setFocus();
    // The change signal is ignored while the update guard lives, so the document is marked here.
    setModified(true);
    txBarState();
}

}  // namespace documents
