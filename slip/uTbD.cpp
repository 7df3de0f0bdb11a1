/*
 * Runs a search strip in which a chosen key and a typed value either go to the host as a number or
 * become a search statement. cOn comes first: it fills parallel lists, with one condition and one
 * input mode digit per search key, which selectKey reads by chooser index less one. Enter leads to
 * enterSearch, which signals a single hit to the host and hands several to the current window.
 * With the typing key chosen, key releases and composition changes also search, through
 * typingStep. tbEdt moves the strip between entry and a shown record, and refuseNumber answers
 * input while the box is closed.
 */
#include "slip/uTbD.h"

#include "slip/ComposingLineEdit.h"
#include "slip/KeptPanelStyle.h"
#include "slip/SearchKeys.h"
#include "slip/SlipWindow.h"
#include "slip/StepRunner.h"
#include "slip/uDnp.h"

#include "data/FieldRowArray.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/SqlText.h"
#include "platform/slipgrid/CellPainter.h"
#include "platform/win/InputMethod.h"
#include "platform/win/Twips.h"
#include "platform/win/VirtualKeys.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace slip {

namespace {

using namespace platform::win::keys;
constexpr platform::slipgrid::Color kMessageBlue = 0x00800000;

QFont gothic(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The lock and the edit mark: small drawings of our own.
QPixmap drawLock()
{
    QPixmap picture(14, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse.
    // Its ends lie at x 3 and 11 at height 6, where the two lines below begin.
    painter.drawArc(QRectF(3, 1, 8, 10), 0, 180 * 16);
    painter.drawLine(QPointF(3, 6), QPointF(3, 8));
    painter.drawLine(QPointF(11, 6), QPointF(11, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC0, 0x90, 0x20));
    // Painted last, the body from height 7 covers the lower ends of the two lines, which run to 8.
    painter.drawRoundedRect(QRectF(1, 7, 12, 8), 2, 2);
    return picture;
}

QPixmap drawEditMark()
{
    QPixmap picture(14, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The flat cap ends the thick stroke at its end point, so the thin black tip from (1,13) to
    // (3,11) stays visible.
    painter.setPen(QPen(QColor(0x20, 0x60, 0xC0), 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(3, 11), QPointF(12, 2));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(1, 13), QPointF(3, 11));
    return picture;
}

// Removes the ASCII blank alone; full-width blanks and tabs stay in the text.
QString withoutBlanks(QString text)
{
    return text.remove(u' ');
}

// The field name of a select item: the text after its qualifier.
QString fieldAfterQualifier(const QString &item, bool emptyWithoutQualifier)
{
    // Cuts at the first dot: "A.Field" gives "Field", and "A.B.Field" gives "B.Field".
    const qsizetype dot = item.indexOf(u'.');
    if (dot < 0)
        return emptyWithoutQualifier ? QString() : item.trimmed();
    return item.mid(dot + 1).trimmed();
}

}  // namespace

uTbD::uTbD(QWidget *parent)
    : QWidget(parent), cbLBL(new QComboBox(this)), txNo(new ComposingLineEdit(this)), mgLck(new QLabel(this)),
      mgEdt(new QLabel(this)), lbFnd(new QLabel(QStringLiteral("検索"), this)), lbMsg(new QLabel(this)),
      lbEdt(new QLabel(QStringLiteral("新規"), this))
{
    platform::win::watchComposition();
    // The strip fills its own background: a changed number, mode or mark then repaints the strip
    // alone, not the window behind it.
    setAutoFillBackground(true);
    txNo->setFont(gothic(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));
    // A save disables the box as it shows the new number: its frame is then drawn from a picture.
    auto *panelStyle = new KeptPanelStyle;
    // setStyle does not take ownership, so the style gets the box as its parent and is destroyed
    // with it.
    panelStyle->setParent(txNo);
    txNo->setStyle(panelStyle);
    mgLck->setPixmap(drawLock());
    mgLck->hide();
    mgEdt->setPixmap(drawEditMark());
    mgEdt->hide();
    lbFnd->setAlignment(Qt::AlignCenter);
    lbFnd->setToolTip(QStringLiteral("伝票Noを直接指定して検索します"));
    lbMsg->setAlignment(Qt::AlignCenter);
    lbMsg->setFont(gothic(QStringLiteral("ＭＳ Ｐゴシック"), 11.25, true));
    QPalette blue = lbMsg->palette();
    blue.setColor(QPalette::WindowText, platform::slipgrid::toQColor(kMessageBlue));
    lbMsg->setPalette(blue);
    for (QWidget *control : std::initializer_list<QWidget *>{mgLck, mgEdt, lbEdt, lbMsg, lbFnd, cbLBL, txNo})
        control->resize(control->sizeHint());
    // QComboBox emits activated on a choice by the user alone, so the setCurrentIndex inside
    // selectKey does not come back here.
    connect(cbLBL, &QComboBox::activated, this, [this](int index) {
        if (!Sys::bBusy)
            selectKey(index);
    });
    connect(txNo, &ComposingLineEdit::keyPressed, this, &uTbD::onKeyDown);
    connect(txNo, &ComposingLineEdit::keyReleased, this, &uTbD::onKeyUp);
    connect(txNo, &ComposingLineEdit::composed, this, &uTbD::onComposed);
    // An event filter still sees the mouse events of a disabled widget, which the widget itself
    // drops; eventFilter depends on this.
    txNo->installEventFilter(this);
    // A twip is 1/1440 inch: at 96 dpi 450 twips are 30 pixels, and the 8505 below are 567.
    const int height = platform::win::twipsToPixels(450, this);
    setMinimumHeight(height);
    resize(platform::win::twipsToPixels(8505, this), height);
}

// Rebuilds the chooser from nothing. Entry 0 is the number itself, taken from the first column of
// the Select; the search keys follow in the order of sTx. The per-key lists are cleared first
// because their positions must match the new entries.
void uTbD::cOn(const QString &sTx, const QString &sQ, const QString &sTL, bool bNoNew)
{
    StepRunner step(m_reporter, QStringLiteral("cOn"));
    zClt &clt = zClt::instance();
    m_labelFields = withoutBlanks(sTL).split(u',', Qt::SkipEmptyParts);
    m_newMark = !bNoNew;
    QString sql = sQ;
    if (sql.startsWith(QStringLiteral("CL:"))) {
        m_local = true;
        sql.remove(0, 3);
    }
    m_slipSql = sql;
    m_imeModes.clear();
    m_conditions.clear();
    m_typingCaption.clear();
    m_compositionField.clear();
    m_readingField.clear();
    cbLBL->clear();

    QString captions;
    auto addKey = [&](QString field, std::int16_t *ime) {
        QString caption;
        step([&] { clt.K_FdLFI(field, caption, nullptr, ime); });
        // The trailing blank marks a text field. The kind is kept nowhere else: numericKey reads
        // it back from the chooser entry, so a change of the entry text must keep it.
        const bool text = clt.ksPfx(field).startsWith(u's');
        cbLBL->addItem(text ? caption + u' ' : caption);
        captions += caption + u',';
        return caption;
    };
    step([&] {
        const QString first = clt.TsBtwn(m_slipSql, QStringLiteral("Select"), QStringLiteral(","));
        // A first column without a qualifier gives an empty field name here, while the search keys
        // below keep a name that has no dot.
        const QString caption = addKey(fieldAfterQualifier(first, true), nullptr);
        txNo->setToolTip(caption + QStringLiteral("を入力します"));
    });
    for (const SearchKeyItem &item : parseSearchKeys(sTx)) {
        step([&] {
            const QString field = fieldAfterQualifier(item.field, false);
            std::int16_t ime = 0;
            const QString caption = addKey(field, &ime);
            // One key at most searches while composing: a later item with a composition field
            // replaces an earlier one.
            if (!item.compositionField.isEmpty()) {
                m_typingCaption = caption;
                m_compositionField = item.compositionField;
                m_readingField = item.readingField;
            }
            // Exactly one digit per key keeps the positions in step with the chooser; a mode of 12
            // would be kept as 2.
            m_imeModes += QString::number(ime).right(1);
            if (!item.condition.isEmpty()) {
                m_conditions << item.condition;
            } else {
                // The "?" stands in for the value, so the condition is built once here and
                // enterSearch fills it at every search.
                QString entry = QStringLiteral("?");
                m_conditions << clt.QsEntWhr(field, entry, m_local ? 2 : 0, m_local);
            }
        });
    }
    clt.T_DelRwd(captions);
    cbLBL->setToolTip(captions + QStringLiteral("等の検索ｷ-を設定します"));
    lbFnd->setToolTip(captions + QStringLiteral("等から検索をします"));
    if (!Sys::bBusy)
        selectKey(0);
}

// Drops the statements and the per-key lists; the chooser entries, the typing key and the local
// route stay as they are.
void uTbD::cOff()
{
    m_conditions.clear();
    m_slipSql.clear();
    m_searchSql.clear();
    m_imeModes.clear();
    m_labelFields.clear();
}

// An empty chooser gives -1.
std::int16_t uTbD::tbIndx() const
{
    return std::int16_t(cbLBL->currentIndex());
}

// Works like a choice by the user, so the box is emptied, opened and focused, but Sys::bBusy is
// not asked.
void uTbD::setTbIndx(std::int16_t index)
{
    selectKey(index);
}

// Makes one entry current; an index out of range becomes 0. Entry n above 0 uses position n - 1 of
// the lists: entry 2 reads m_imeModes.mid(1, 1) and m_conditions[1]. Entry 0 leaves m_searchSql
// empty, which tells enterSearch to signal the number instead of searching.
void uTbD::selectKey(int index)
{
    StepRunner step(m_reporter, QStringLiteral("cbLBL_Click"));
    if (index < 0 || index >= cbLBL->count())
        index = 0;
    cbLBL->setCurrentIndex(index);
    const QString caption = cbLBL->itemText(index);
    txNo->setToolTip(caption + QStringLiteral("を入力します"));
    // Both sides are trimmed because the entry of a text field carries the marking blank and
    // m_typingCaption does not.
    m_typing = !m_typingCaption.isEmpty() && caption.trimmed() == m_typingCaption.trimmed();
    QPalette look = cbLBL->palette();
    look.setColor(QPalette::Base, index > 0 ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
    look.setColor(QPalette::Button, index > 0 ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
    cbLBL->setPalette(look);
    if (index > 0) {
        // A position past the end gives an empty text, which toInt turns into 0.
        m_imeMode = m_imeModes.mid(index - 1, 1).toInt();
        step([&] {
            // Starting again from m_slipSql keeps the condition of the key chosen before out of
            // the statement.
            m_searchSql = m_slipSql;
            if (index - 1 < m_conditions.size())
                zClt::instance().Q_WhrOrd(m_searchSql, m_conditions[index - 1]);
        });
    } else {
        m_imeMode = 0;
        m_searchSql.clear();
    }
    platform::win::setInputMethod(*txNo, m_imeMode != 0 && m_imeMode != 2 && m_imeMode != 3);
    // Opens a box that tbEdt closed; this has to precede setFocus, since a disabled widget cannot
    // take the focus.
    txNo->setEnabled(true);
    txNo->clear();
    txNo->setFocus();
}

bool uTbD::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled box would otherwise take the click without a word. The click ends with its
    // release, which would hide a tip shown at the press.
    if (watched == txNo && event->type() == QEvent::MouseButtonRelease && !txNo->isEnabled())
        refuseNumber();
    return QWidget::eventFilter(watched, event);
}

void uTbD::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Return and Enter are named apart because their text is a control character, which isPrint
    // rejects. Arrows, Tab and Escape are no entry and go on to the base class.
    const bool entry = !typed.isEmpty() && (typed.at(0).isPrint() || event->key() == Qt::Key_Return
                                            || event->key() == Qt::Key_Enter);
    if (!txNo->isEnabled() && entry) {
        refuseNumber();
        // An accepted key does not travel on to the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void uTbD::refuseNumber()
{
    const QString refusal = QStringLiteral("表示中の登録の番号です 初期化の後に番号を入力できます");
    setFocus(Qt::OtherFocusReason);
    Sys::syPanelTx(refusal, Sys::PanelNormal);
    // Shown once the click or key is handled whole: the tip hides at the events of the input
    // that raised it.
    QTimer::singleShot(0, this, [this, refusal] {
        // With the strip as the timer's context, the call is dropped if the strip is destroyed
        // first. The point is the lower left corner of the box.
        QToolTip::showText(txNo->mapToGlobal(QPoint(0, txNo->height())), refusal, txNo);
    });
}

// Other job names do nothing, and a closed box is not given the focus.
void uTbD::tbAct(const QString &sJb, const QString &sDt)
{
    StepRunner step(m_reporter, QStringLiteral("tbAct"));
    step([&] {
        if (sJb == u"表頭") {
            if (txNo->isEnabled())
                txNo->setFocus();
        } else if (sJb == u"番号") {
            txNo->showText(sDt);
        }
    });
}

void uTbD::tbEdt(QString sKn, const QString &sNo)
{
    StepRunner step(m_reporter, QStringLiteral("tbEdt"));
    const bool held = sKn == u"保護" || sKn == u"排他";
    // A hold wins over the number: "保護" gives 2 and the lock even with a number, another job with
    // number "123" gives 1 and the edit mark, and an empty number gives 0 and no picture.
    const int lockState = held ? 2 : !sNo.isEmpty() ? 1 : 0;
    mgLck->setVisible(lockState == 2);
    mgEdt->setVisible(lockState == 1);
    // The box shows the record's number under entry 0 alone; under another key it keeps the search
    // text and its open or closed state.
    if (cbLBL->currentIndex() == 0) {
        if (sKn == u"消去" || sKn == u"削除") {
            txNo->clear();
            txNo->setEnabled(true);
        } else {
            txNo->showText(sNo);
            txNo->setEnabled(false);
        }
    }
    // A hold ends here, so the header values shown by the last read stay in place.
    if (held) {
        lbEdt->setText(sKn);
        return;
    }
    lbEdt->setText(!sNo.isEmpty() ? QStringLiteral("修正") : m_newMark ? QStringLiteral("新規") : QString());
    if (sKn == u"読込") {
        step([&] {
            QStringList values;
            SlipWindow *window = currentSlipWindow();
            uDnp *header = window ? window->headerView() : nullptr;
            // Without a window or header each field still adds an empty text, so three fields
            // leave a label of two blanks.
            for (const QString &field : m_labelFields)
                values << (header ? core::CStr(header->GetText(field)) : QString());
            lbMsg->setText(values.join(u' '));
        });
    } else if (sKn == u"消去") {
        lbMsg->clear();
    }
}

void uTbD::StSize()
{
    StepRunner step(m_reporter, QStringLiteral("StSize"));
    step([&] {
        // f scales the lefts and widths from a design 8800 twips wide; tops and the two pictures
        // stay fixed. At 4400 twips f is 0.5, and the number box starts at 3100 with a width of
        // 1400.
        const double f = platform::win::pixelsToTwips(contentsRect().width(), this) / 8800.0;
        // The number box's right edge lies past the designed width: it is kept inside the
        // strip, as every control is kept inside its height.
        auto place = [this](QWidget *control, double left, double top, double width) {
            const int x = platform::win::twipsToPixels(left, this), y = platform::win::twipsToPixels(top, this);
            // right() is the last pixel inside the rectangle, hence the + 1: in contents 100
            // pixels wide from 0, a control at x 10 gets at most 90.
            control->setGeometry(x, y, std::min(platform::win::twipsToPixels(width, this), contentsRect().right() + 1 - x),
                                 std::min(control->sizeHint().height(), contentsRect().bottom() + 1 - y));
        };
        place(mgLck, 40, 90, 260);
        place(mgEdt, 70, 130, 230);
        place(lbEdt, 300, 110, 500 * f);
        place(lbMsg, 800 * f, 110, 3700 * f);
        place(lbFnd, 4500 * f, 110, 500 * f);
        place(cbLBL, 5000 * f, 30, 1200 * f);
        place(txNo, 6200 * f, 30, 2800 * f);
    });
}

// An empty chooser has no marking blank and therefore counts as numeric.
bool uTbD::numericKey() const
{
    return !cbLBL->currentText().endsWith(u' ');
}

void uTbD::onKeyDown(int keyCode, bool &consumed)
{
    StepRunner step(m_reporter, QStringLiteral("txNo_KeyDown"));
    if (keyCode == kUp || keyCode == kDown) {
        // Up on entry 0 gives -1 and chooses nothing, yet the key is still consumed so that the
        // box does not act on it.
        const int next = cbLBL->currentIndex() + (keyCode == kUp ? -1 : 1);
        if (next >= 0 && next < cbLBL->count())
            step([&] { selectKey(next); });
        consumed = true;
        return;
    }
    if (keyCode == kEnter) {
        consumed = true;
        step([&] { enterSearch(); });
    }
}

// Only a whole positive number is a slip number of a numeric key: a statement never sees
// anything else, and the host gets the canonical digits.
void uTbD::enterSearch()
{
    QString value = txNo->text();
    if (numericKey()) {
        const std::optional<QString> number = slipNumber(value);
        if (!number) {
            Sys::syMsgBox(QStringLiteral("数値を指定して下さい"));
            return;
        }
        value = *number;
    }
    // Starts after the number check, so the message box above appears before the busy state, and
    // lasts until the method returns, the host's handling of a directly connected signal included.
    const Sys::BusyScope busy;
    if (m_searchSql.isEmpty()) {
        emit eSlctNo(value);
        return;
    }
    // The value fills every placeholder as a value; inside a Like pattern it matches only itself.
    QString sql = m_searchSql;
    // One Like anywhere in the statement makes the value literal for all its placeholders.
    const bool like = sql.contains(QStringLiteral(" Like "), Qt::CaseInsensitive);
    const core::Variant filling(like ? likeLiteral(value, m_local) : value);
    // A condition such as "A = ? Or B = ?" needs the same value twice, so there are as many copies
    // as question marks.
    const std::vector<platform::db::SqlArgument> values(std::size_t(sql.count(u'?')), filling);
    zClt::instance().T_CnvSq(sql, values);
    data::FieldRowArray rows;
    std::int32_t count = 0;
    // A failed search and one without rows both end here, with the typed text left in the box.
    if (!runSearch(sql, rows, count) || count == 0)
        return;
    if (count == 1) {
        // The first column must be the slip number, as it is for entry 0. The signal takes a
        // reference, so the number needs a variable.
        QString number = core::CStr(rows(0, 0));
        emit eSlctNo(number);
        return;
    }
    handToWindow(rows);
}

// A negative count means failure, while 0 is a successful search that found nothing.
bool uTbD::runSearch(QString sql, data::FieldRowArray &rows, std::int32_t &count)
{
    count = 0;
    if (m_local)
        zClt::instance().R_Ary(sql, rows, count);
    else
        zSvr::instance().R_Ary(sql, rows, count);
    return count >= 0;
}

// Without a current window the rows are dropped.
void uTbD::handToWindow(const data::FieldRowArray &rows)
{
    if (SlipWindow *window = currentSlipWindow())
        window->fnDnSnsho(rows);
}

void uTbD::onKeyUp(int keyCode)
{
    if (m_typing)
        typingStep(keyCode);
}

// The desktop's input method takes the keys of a composition itself: its steps stand in for
// the key releases. A composition still in kana is a key typed; one that holds anything else
// was converted.
void uTbD::onComposed(const QString &preedit, const QString &)
{
    // An empty preedit marks the end or the cancelling of a composition, not a step in it.
    if (!m_typing || preedit.isEmpty())
        return;
    typingStep(kanaOnly(preedit) ? 0 : 229);
}

void uTbD::typingStep(int keyCode)
{
    zClt &clt = zClt::instance();
    switch (typingStepOf(keyCode)) {
    case TypingStep::Enter:
        emit eFndEnt();
        // Forgetting the reading lets the next entry search for the same text again.
        m_lastReading.clear();
        return;
    case TypingStep::Nothing:
        return;
    case TypingStep::SearchComposition: {
        const QString composition = clt.TsGtFuri(1);
        lbMsg->setText(QString::number(keyCode) + QStringLiteral(" - ") + composition);
        runTypingSearch(m_compositionField, composition);
        // Stored as the last reading too, so a reading step that follows with the same text does
        // not search again.
        m_lastReading = composition;
        return;
    }
    case TypingStep::SearchReading: {
        const QString reading = clt.TsGtFuri(0);
        // Key releases that leave the reading unchanged run no search. An empty reading is not
        // searched but is remembered, so typing the earlier text again does search.
        if (!reading.isEmpty() && reading != m_lastReading)
            runTypingSearch(m_readingField, reading);
        m_lastReading = reading;
        return;
    }
    }
}

// The composed text reaches the statement only as a quoted value, its wildcards made plain;
// the program adds the route's own wildcard.
void uTbD::runTypingSearch(const QString &field, const QString &typed)
{
    StepRunner step(m_reporter, QStringLiteral("txNo_KeyUp"));
    step([&] {
        // The wildcard follows the value, so the search finds beginnings: Like '?*' on the local
        // route, Like '?%' on the other. The value is filled in before the pattern joins the
        // statement, so this step leaves m_slipSql untouched.
        QString pattern = QStringLiteral(" Like '?") + (m_local ? QStringLiteral("*'") : QStringLiteral("%'"));
        zClt::instance().T_CnvSq(pattern, {core::Variant(likeLiteral(typed, m_local))});
        // The condition is appended as plain text, which requires a slip statement without a Where
        // or Order By of its own.
        const QString sql = m_slipSql + QStringLiteral(" Where ") + field + pattern;
        data::FieldRowArray rows;
        std::int32_t count = 0;
        runSearch(sql, rows, count);
        // Unlike enterSearch, this hands over a single row as well and signals no number, since
        // the user is still typing.
        handToWindow(rows);
    });
}

}  // namespace slip
