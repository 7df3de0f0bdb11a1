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

QPointer<sbWait> &banner()
{
    static QPointer<sbWait> window;
    return window;
}

}  // namespace

sbWait::sbWait() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("sbWait"));
    setAttribute(Qt::WA_DeleteOnClose);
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
    place();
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
    banner()->SSPanel1->setText(text);
    Sys::syEvent(1);
    banner()->show();
    banner()->repaint();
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
        banner()->close();
    banner() = nullptr;
    Sys::syEvent(0);
    letMessagesRun();
}

sbWait *sbWait::shown()
{
    return banner();
}

}  // namespace shell
