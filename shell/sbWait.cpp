#include "shell/sbWait.h"

#include "core/Busy.h"
#include "core/Sys.h"
#include "shell/Events.h"
#include "shell/TwipsGeometry.h"
#include "shell/aMDI.h"
#include "platform/win/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace shell {
namespace {

// One banner for the whole run: hidden between uses, so that a search does not make and
// destroy a top-level window each time.
QPointer<sbWait> &banner()
{
    static QPointer<sbWait> window;
    return window;
}

}  // namespace

sbWait::sbWait() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("sbWait"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, look.color(QPalette::Light));
    setPalette(look);
    resizeTwips(*this, kWidthTwips, kHeightTwips);
    SSPanel1 = new QLabel(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setAlignment(Qt::AlignCenter);
    setGeometryTwips(*SSPanel1, 60, 60, 7545, 345);
}

// Centred on the main window once the program has its title, on the screen before.
void sbWait::place()
{
    QRect around;
    if (!Sys::sAppTtl.isEmpty() && aMDI::instance()) {
        around = frameGeometryTwips(*aMDI::instance());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        around = platform::win::pixelsToTwips(screen->geometry());
    }
    moveFrameTwips(*this, around.left() + (around.width() - kWidthTwips) / 2.0,
                   around.top() + (around.height() - kHeightTwips) / 2.0);
}

void sbWait::cMsg(QString &text)
{
    if (text.isEmpty())
        text = QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽ問合せ中 お待ちください");
    if (!banner())
        banner() = new sbWait;
    sbWait &window = *banner();
    // Placed each time it comes up, as a banner loaded anew would be; a second message leaves it
    // where it is.
    if (!window.isVisible())
        window.place();
    window.SSPanel1->setText(text);
    Sys::syEvent(1);
    window.show();
    window.repaint();
    letMessagesRun();
}

void sbWait::cMsg(const QString &text)
{
    QString copy = text;
    cMsg(copy);
}

void sbWait::cEnd()
{
    if (banner())
        banner()->hide();
    Sys::syEvent(0);
    letMessagesRun();
}

sbWait *sbWait::shown()
{
    return banner() && banner()->isVisible() ? banner().data() : nullptr;
}

}  // namespace shell
