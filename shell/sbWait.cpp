#include "shell/sbWait.h"

#include "core/Busy.h"
#include "core/Sys.h"
#include "shell/Events.h"
#include "shell/TwipsGeometry.h"
#include "shell/aMDI.h"
#include "platform/win/Twips.h"

#include <QEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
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

// The banner's line, shown from a picture kept per text: a save shows the same text each time,
// and laying the line out and drawing its frame again was about a tenth of a save's processor
// time. The line fills its own background, so the picture does not depend on what lies below.
class BannerLine final : public QLabel {
public:
    // The picture covers the whole line, its background too: the line is opaque, and fills its
    // background itself only when it paints without the picture.
    explicit BannerLine(QWidget *parent) : QLabel(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // The picture is drawn here, outside any paint (a widget cannot draw itself inside its own
    // paint); a paint without a fitting picture paints the label itself.
    void showText(const QString &text)
    {
        setText(text);
        if (pictureFits())
            return;
        // The program shows a handful of texts, the same few in turn (a read's, then a save's):
        // each keeps its picture. A program showing many others starts the set afresh.
        constexpr qsizetype kTexts = 8;
        if (m_pictures.size() >= kTexts)
            m_pictures.clear();
        const qreal ratio = devicePixelRatioF();
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        m_drawingPicture = true;
        render(&picture);
        m_drawingPicture = false;
        m_pictures.insert(text, picture);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_drawingPicture && pictureFits()) {
            QPainter(this).drawPixmap(0, 0, m_pictures.value(text()));
            return;
        }
        QPainter(this).fillRect(rect(), palette().brush(backgroundRole()));
        QLabel::paintEvent(event);
    }

    void changeEvent(QEvent *event) override
    {
        // The frame and alignment are set once, before the first text; a change of font,
        // palette, style or state draws the picture anew.
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::EnabledChange:
            m_pictures.clear();
            break;
        default:
            break;
        }
        QLabel::changeEvent(event);
    }

private:
    bool pictureFits() const
    {
        const auto picture = m_pictures.constFind(text());
        return picture != m_pictures.cend() && picture->deviceIndependentSize() == QSizeF(size()) &&
               picture->devicePixelRatio() == devicePixelRatioF();
    }

    QHash<QString, QPixmap> m_pictures;
    bool m_drawingPicture = false;
};

sbWait::sbWait() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("sbWait"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, look.color(QPalette::Light));
    setPalette(look);
    resizeTwips(*this, kWidthTwips, kHeightTwips);
    SSPanel1 = new BannerLine(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setAlignment(Qt::AlignCenter);
    setGeometryTwips(*SSPanel1, 60, 60, 7545, 345);
    qApp->installEventFilter(this);
}

bool sbWait::eventFilter(QObject *watched, QEvent *event)
{
    if (m_wanted && watched != this && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // A window shown is modal only from the next event on: looked at then.
        if (const auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow())
            QMetaObject::invokeMethod(this, &sbWait::followDialogs, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void sbWait::followDialogs()
{
    const bool dialog = QApplication::activeModalWidget() != nullptr;
    if (m_wanted && dialog == isVisible())
        setVisible(!dialog);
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
    window.SSPanel1->showText(text);
    Sys::syEvent(1);
    window.m_wanted = true;
    window.setVisible(!QApplication::activeModalWidget());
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
    if (banner()) {
        banner()->m_wanted = false;
        banner()->hide();
    }
    Sys::syEvent(0);
    letMessagesRun();
}

sbWait *sbWait::shown()
{
    return banner() && banner()->m_wanted ? banner().data() : nullptr;
}

WaitBannerScope::WaitBannerScope(const QString &text) : m_wasBusy(Sys::bBusy)
{
    sbWait::cMsg(text);
}

WaitBannerScope::~WaitBannerScope()
{
    sbWait::cEnd();
    if (m_wasBusy)
        Sys::syEvent(1);
}

}  // namespace shell
