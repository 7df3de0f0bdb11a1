/*
 * Builds the view's child widgets, connects it to the function-key control and lays them out in
 * twips. The constructor makes the status panel and the progress bar, then createControl fills the
 * control members only after its last step has succeeded, so with mFky null the view works without
 * a bar. StSize computes the layout and placeBar keeps the bar's rectangle in m_barRect, which
 * showEvent passes on when it activates the control; hideEvent deactivates it again. cOn and cOff
 * change the host and drop the key bindings made for the previous one.
 */
#include "shell/uFky.h"

#include "core/DiagnosticLog.h"
#include "keybar/FkBarHeight.h"
#include "keybar/FunctionKey.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/IPersist.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/SystemError.h"
#include "platform/win/Twips.h"
#include "shell/MenuCode.h"
#include "shell/TwipsGeometry.h"
#include "shell/uFkyEvents.h"
#include "shell/uFkySite.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace shell {

using namespace com;
using namespace keybar;
using platform::win::pixelsToTwips;
using platform::win::twipsToPixels;

namespace {

// These sizes are in twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so 270 is 18 pixels.
constexpr double kBarStrip = 270;       // the bar's height above the panel
constexpr double kBarShare = 0.72;      // the bar's part of the width beside the panel
constexpr double kPanelMinWidth = 10000;
constexpr double kPanelMinHeight = 500;

void logFailure(const QString &message)
{
    core::DiagnosticLog::write(QStringLiteral("uFky"), QStringLiteral("Initialize"), message);
}

}  // namespace

uFky::uFky(QWidget *parent) : QWidget(parent), mPnl(new QFrame(this)), mBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("uFky"));
    // The bar's host fills its own background: a key whose caption or state changes then
    // repaints the host alone, not the window behind it.
    setAutoFillBackground(true);
    mPnl->setObjectName(QStringLiteral("mPnl"));
    mPnl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *row = new QHBoxLayout(mPnl);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(3);
    m_picture = new QLabel(mPnl);
    m_picture->setObjectName(QStringLiteral("mPnlPicture"));
    m_caption = new QLabel(mPnl);
    m_caption->setObjectName(QStringLiteral("mPnlCaption"));
    row->addWidget(m_picture);
    // The stretch of 1 gives the caption all the width the icon leaves.
    row->addWidget(m_caption, 1);
    mBar->setObjectName(QStringLiteral("mBar"));
    mBar->setTextVisible(false);
    mBar->hide();
    createControl();
}

uFky::~uFky()
{
    // The event sink is disconnected first, so that deactivating the control cannot send events
    // into a view that is being destroyed.
    if (m_connection)
        m_connection->Unadvise(m_cookie);
    if (m_inPlace)
        m_inPlace->InPlaceDeactivate();
}

// Makes the bar control by its ProgID and gives it the program's design. When any step fails
// the view goes on without a bar, and the log says why.
void uFky::createControl()
{
    HRESULT hr = S_OK;
    ComPtr<IFkey> control = ClassRegistry::create<IFkey>(QString::fromUtf16(ProgID_FunctionKey), &hr);
    if (!control) {
        logFailure(QStringLiteral("the function-key control %1 %2 (%3)")
                       .arg(QString::fromUtf16(ProgID_FunctionKey),
                            hr == REGDB_E_CLASSNOTREG ? QStringLiteral("is not registered")
                                                      : QStringLiteral("cannot be loaded"),
                            resultCodeText(hr)));
        return;
    }
    ComPtr<IOleObject> object = queryInterface<IOleObject>(control.get());
    ComPtr<IOleInPlaceObject> inPlace = queryInterface<IOleInPlaceObject>(control.get());
    ComPtr<IPersistStreamInit> persist = queryInterface<IPersistStreamInit>(control.get());
    ComPtr<IConnectionPointContainer> points = queryInterface<IConnectionPointContainer>(control.get());
    if (!object || !inPlace || !persist || !points) {
        logFailure(QStringLiteral("the function-key control lacks an interface a container needs (%1)")
                       .arg(resultCodeText(E_NOINTERFACE)));
        return;
    }
    // The site is set before the design loads, so the control can already ask for user mode and
    // font during Load.
    object->SetClientSite(static_cast<IDispatch *>(make<uFkySite>(this).get()));

    QFile design(QStringLiteral(":/shell/uFky.fkb"));
    // A missing design resource becomes STG_E_FILENOTFOUND and so takes the same failure path as a
    // failed Load.
    hr = design.open(QIODevice::ReadOnly) ? persist->Load(make<MemoryStream>(design.readAll()).get()) : STG_E_FILENOTFOUND;
    if (failed(hr)) {
        logFailure(QStringLiteral("the function-key bar's design cannot be loaded (%1)").arg(resultCodeText(hr)));
        return;
    }
    ComPtr<IConnectionPoint> connection;
    std::uint32_t cookie = 0;
    if (failed(hr = points->FindConnectionPoint(IFkeyEvents::iid, connection.put()))
        || failed(hr = connection->Advise(static_cast<IFkeyEvents *>(make<uFkyEvents>(this).get()), &cookie))) {
        logFailure(QStringLiteral("the function-key control's events cannot be connected (%1)").arg(resultCodeText(hr)));
        return;
    }
    // The members are set together, once every step has succeeded; an early return above leaves
    // them all null, and the other methods need only test the pointer they use.
    mFky = control;
    m_inPlace = inPlace;
    m_connection = connection;
    m_cookie = cookie;
}

void uFky::cOn(QWidget *xFm, bool bFullGrp)
{
    // Without bFullGrp the grouping stays as it is.
    if (bFullGrp && mFky)
        check(mFky->put_ColGroups(QStringLiteral("4|4|4")), QStringLiteral("cOn"));
    // Bindings are group and index pairs looked up in the host's menus, so they must not outlive a
    // change of host.
    m_host = xFm;
    m_keyMap.clear();
    StActKyS(QStringLiteral("F"), QStringLiteral("cOn"));
}

void uFky::cOff()
{
    m_keyMap.clear();
    m_host = nullptr;
}

QString uFky::keyMap() const
{
    QString text;
    for (const KeyBinding &binding : m_keyMap)
        text += binding.key + u'=' + sHex(binding.group, binding.index) + u',';
    return text;
}

QString uFky::parentMap() const
{
    QString text;
    for (const ParentKeys &parent : m_parentMap)
        text += sHex(parent.group, parent.index) + u'=' + parent.keys.join(u',') + QStringLiteral(",/");
    return text;
}

// Empty when there is no control, which StSize takes as a bar that leaves room for the panel.
QString uFky::columnGroups() const
{
    QString groups;
    if (mFky)
        mFky->get_ColGroups(&groups);
    return groups;
}

void uFky::StSize()
{
    const double width = pixelsToTwips(this->width(), this);
    const double height = pixelsToTwips(this->height(), this);
    mBar->hide();
    // The twelve-key bar takes the whole view. Otherwise the panel needs a width above 10000 or a
    // height above 500; a smaller view gives everything to the bar.
    const bool panel = columnGroups() != QStringLiteral("4|4|4") && (width > kPanelMinWidth || height > kPanelMinHeight);
    mPnl->setVisible(panel);
    if (!panel) {
        placeBar(0, 0, width, height);
    } else if (height >= kPanelMinHeight) {
        // Tall enough to stack: with a strip of 270 and a height of 800, the panel starts at 270
        // and is 530 high.
        const double strip = barHeightTwips();
        placeBar(0, 0, width, strip);
        setGeometryTwips(*mPnl, 0, strip, width, height - strip);
    } else {
        // Too low to stack, so side by side: a width of 12000 gives the bar 8640 and the panel
        // 3360.
        const double barWidth = width * kBarShare;
        placeBar(0, 0, barWidth, height);
        setGeometryTwips(*mPnl, barWidth, 0, width - barWidth, height);
    }
}

double uFky::barHeightTwips() const
{
    if (!mFky)
        return kBarStrip;
    // The font's minimum comes in pixels and is rounded up to whole twips: at 96 dpi, 20 pixels
    // make 300 and win over 270, while 16 make 240 and the result stays 270.
    return std::max(kBarStrip, std::ceil(pixelsToTwips(FkMinimumBarHeight(*mFky, this), this)));
}

void uFky::placeBar(double left, double top, double width, double height)
{
    // Stored even without an active control, because a layout may come before the view is first
    // shown.
    m_barRect = QRect(twipsToPixels(left, this), twipsToPixels(top, this), twipsToPixels(width, this),
                      twipsToPixels(height, this));
    if (m_inPlace)
        m_inPlace->SetObjectRects(m_barRect);
}

void uFky::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    StSize();
}

// The control's keyboard hook serves every control with a window in the focused top-level
// window, and all business windows share the main window: only a shown view may have one.
void uFky::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_inPlace)
        m_inPlace->InPlaceActivate(this, m_barRect);
}

// Only the activation ends here; the control keeps its design and its event connection for the
// next showEvent.
void uFky::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_inPlace)
        m_inPlace->InPlaceDeactivate();
}

// For calls made after creation; the result lets a caller skip the steps that depend on the failed
// one.
bool uFky::check(HRESULT hr, const QString &procedure) const
{
    if (succeeded(hr))
        return true;
    m_reporter.report(procedure, QStringLiteral("the function-key control answered %1").arg(resultCodeText(hr)));
    return false;
}

}  // namespace shell
