/*
 * Asks the user a question or shows a message, and hands the answer back as a bool. Act is the way
 * in: it sizes and fills the box, places it, then blocks in exec until the box closes. Buttons and
 * keys end in answer, which leaves the result in m_refused for Act to return. The same box can be
 * used again, so layOut sets afresh whatever depends on the kind, the message or the form.
 */
#include "shell/sbMsg.h"

#include "core/Busy.h"
#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"
#include "shell/Layout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace shell {
namespace {

using platform::win::twipsToPixels;

// The constructor reads this table by the index of imMsg, so it needs an entry for each of those
// labels.
struct KindLook {
    const char16_t *kind;
    QStyle::StandardPixmap icon;
};

// In the order of the icons imMsg(0) to imMsg(3).
constexpr KindLook kKinds[] = {
    {u"警告", QStyle::SP_MessageBoxCritical},
    {u"問合", QStyle::SP_MessageBoxQuestion},
    {u"注意", QStyle::SP_MessageBoxWarning},
    {u"情報", QStyle::SP_MessageBoxInformation},
};

constexpr int kMargin = 100;        // twips around the label and the buttons
constexpr int kButtonWidth = 915;
constexpr int kMessageButtonHeight = 300;
constexpr int kIconSize = 480;
constexpr int kIconRoom = 576;      // the icon's width and a fifth
constexpr int kGrowStep = 1000;     // the width added while a long message does not fit

}  // namespace

sbMsg::sbMsg(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("sbMsg"));
    setModal(true);
    for (std::size_t i = 0; i < Command1.size(); ++i) {
        Command1[i] = new QPushButton(this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Button 0 is OK or Yes and button 1 is No, so index 1 alone counts as a refusal.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { answer(i == 1); });
    }
    Command1[1]->setText(QStringLiteral("いいえ(&N)"));
    for (std::size_t i = 0; i < imMsg.size(); ++i) {
        imMsg[i] = new QLabel(this);
        imMsg[i]->setObjectName(QStringLiteral("imMsg_%1").arg(i));
        const int side = twipsToPixels(kIconSize, this);
        imMsg[i]->setPixmap(style()->standardIcon(kKinds[i].icon).pixmap(side, side));
        imMsg[i]->hide();
    }
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a message that contains angle brackets from being read as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAutoFillBackground(true);
    setAutoFillBackground(true);
    // Placed before the desktop gives it a frame: the frame is brought inside the work area too.
    platform::win::keepFrameInWorkArea(*this, true);
}

bool sbMsg::Act(const QString &kind, const QString &caption, const QString &message,
                bool question, int x, int y, int cellHeight)
{
    Sys::syEvent(5);
    setWindowTitle(caption);
    layOut(kind, message, question);
    Sys::sySbFmPos(*this, y, x, cellHeight);
    m_refused = true;  // closing without a button answers No
    // The busy state ends before exec, which runs its own event loop until the user has answered.
    Sys::syEvent(0);
    exec();
    return m_refused;
}

void sbMsg::layOut(const QString &kind, const QString &message, bool question)
{
    const auto px = [this](int twips) { return twipsToPixels(twips, this); };
    const QRect work = platform::win::workArea(this);

    int iconRoom = 0;
    for (std::size_t i = 0; i < imMsg.size(); ++i) {
        // At most one icon matches; an empty kind shows none and leaves its room to the text.
        const bool shown = kind == QString::fromUtf16(kKinds[i].kind);
        imMsg[i]->setVisible(shown);
        imMsg[i]->setGeometry(px(30), px(45), px(kIconSize), px(kIconSize));
    }
    if (!kind.isEmpty())
        iconRoom = kIconRoom;

    // Widen, then heighten, until the wrapped message fits, within the work area.
    // Messages break their lines with CR alone, as the program has always written them.
    QString shown = message;
    // The pair CR LF goes first: replacing single CRs before it would turn one line break into
    // two.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Label1->setText(shown);
    const QFontMetrics metrics(Label1->font());
    // Takes a window width in twips but returns pixels. With an icon, 4545 twips leave 4545 - 576
    // - 200 = 3769 for the text, about 251 pixels at 96 dpi. The lower bound of 1 keeps the
    // wrapping width positive.
    const auto neededHeight = [&](int widthTwips) {
        const int labelWidth = std::max(1, px(widthTwips - iconRoom - 2 * kMargin));
        return metrics.boundingRect(QRect(0, 0, labelWidth, 100000), Qt::TextWordWrap, shown).height();
    };
    int width = kWidthTwips;
    // The three margins lie above the label, between label and buttons, and below the buttons:
    // 1200 - 300 - 300 leaves 600 twips, 40 pixels at 96 dpi.
    const int roomForLabel = kHeightTwips - kMessageButtonHeight - 3 * kMargin;
    // The next width is tested before it is taken, so widening never passes four fifths of the
    // work area. At 96 dpi and 1920 pixels the limit is 1536 pixels: the width can reach 22545
    // twips (1503 pixels), but not 23545.
    while (neededHeight(width) > px(roomForLabel) && px(width + kGrowStep) <= work.width() * 4 / 5)
        width += kGrowStep;
    // Text needing 60 pixels at 96 dpi is 900 twips, which gives a height of 900 + 300 + 300 =
    // 1500. Shorter text keeps the design height, and the work area's height caps both.
    const int height = std::min(std::max(kHeightTwips, int(platform::win::pixelsToTwips(neededHeight(width), this))
                                                           + kMessageButtonHeight + 3 * kMargin),
                                int(platform::win::pixelsToTwips(work.height(), this)));
    resize(px(width), px(height));

    Label1->setGeometry(px(iconRoom + kMargin), px(kMargin), px(width - iconRoom - 2 * kMargin),
                        px(height - kMessageButtonHeight - 3 * kMargin));
    QPalette look = palette();
    look.setColor(QPalette::Window, kind == u"警告" ? QColor(Qt::white)
                                                     : QApplication::palette().color(QPalette::Button));
    setPalette(look);
    // The label fills its own background, so it needs the same palette as the window.
    Label1->setPalette(look);

    const int buttonTop = height - kMessageButtonHeight - kMargin;
    // The right-hand place, used by No in a question and by OK otherwise. At the design width it
    // starts at 4545 - 915 - 100 = 3530 twips, and Yes stands one button and one margin further
    // left, at 2515.
    const QRect right(px(width - kButtonWidth - kMargin), px(buttonTop), px(kButtonWidth), px(kMessageButtonHeight));
    Command1[1]->setVisible(question);
    if (question) {
        Command1[1]->setGeometry(right);
        Command1[0]->setGeometry(right.translated(-px(kButtonWidth + kMargin), 0));
        Command1[0]->setText(QStringLiteral("はい(&Y)"));
    } else {
        Command1[0]->setGeometry(right);
        Command1[0]->setText(QStringLiteral("&OK"));
    }
    Command1[0]->setDefault(true);
    Command1[0]->setFocus();
}

void sbMsg::answer(bool refused)
{
    m_refused = refused;
    // Both answers close the box with accept, so the dialog's result code does not tell them
    // apart; m_refused does.
    accept();
}

void sbMsg::keyPressEvent(QKeyEvent *event)
{
    // Y and N answer in both forms of the box, with or without Shift or Ctrl.
    if (event->key() == Qt::Key_Y)
        answer(false);
    else if (event->key() == Qt::Key_N)
        answer(true);
    else if (event->key() == Qt::Key_Escape)
        answer(true);
    else
        QDialog::keyPressEvent(event);
}

void sbMsg::closeEvent(QCloseEvent *event)
{
    m_refused = true;
    QDialog::closeEvent(event);
}

}  // namespace shell
