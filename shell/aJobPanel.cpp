// The job panel: group buttons at the top and bottom, the opened group's jobs between them as
// items split by dividers, and the splitter on the right edge that changes the panel's width.
#include "shell/aJob.h"

#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "shell/Events.h"
#include "shell/Layout.h"
#include "shell/TwipsGeometry.h"
#include "shell/aMDI.h"
#include "shell/aStr.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

constexpr double kSplitterWidth = 50;
constexpr double kDragRoom = 200;      // the panel grows by this much while the splitter is dragged
constexpr double kDragStepLeft = 10;   // a move to the left shrinks the panel by this much
constexpr double kMinPanelWidth = 300;
constexpr double kMinWindowWidth = 1500;  // what a drag leaves of the room right of the panel

// Clears the busy flag on every way out of a drawing.
class BusyFlag {
public:
    BusyFlag() { Sys::bBusy = true; }
    ~BusyFlag() { Sys::bBusy = false; }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;
};

// The element of a control array, or nullptr when the array has none at that index.
template <typename Control>
Control *existing(const std::vector<Control *> &array, int index)
{
    return index < int(array.size()) ? array[index] : nullptr;
}

}  // namespace

void aJob::StSize()
{
    if (const aMDI *main = aMDI::instance())
        resizeTwips(*this, geometryTwips(*this).width(), geometryTwips(*main->clientArea()).height());
    letMessagesRun();
    fn表示(true);
}

void aJob::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!ssCmn.empty() && event->size() != event->oldSize())
        fn表示(true);
}

void aJob::ReDrw(bool full, std::optional<int> group)
{
    if (Sys::bBusy)
        return;
    if (group)
        iGrp = *group;
    fn表示(!full);
}

// The opened group's items as "job:key:state:caption" joined by ",", a separator as "-". A gap
// in the item numbers stands for one separator however many were declared; the numbers of the
// group before count, so a group's leading separator may not show.
QString aJob::aGtSbm(int group) const
{
    QStringList items;
    int kept = 0;
    for (const shell::aMnu &e : cMnu) {
        if (e.iGym == group) {
            if (e.iGmn > kept + 1)
                items << QStringLiteral("-");
            items << QStringLiteral("%1:%2:%3:%4").arg(e.sJob, e.sID).arg(e.iFlg).arg(e.sCap);
        }
        kept = e.iGmn;
    }
    return items.join(u',');
}

QPushButton *aJob::groupButton(int index)
{
    while (int(ssCmn.size()) <= index) {
        const int created = int(ssCmn.size());
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("ssCmn_%1").arg(created));
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, created] { ssCmn_Click(created); });
        ssCmn.push_back(button);
    }
    return ssCmn[index];
}

QToolButton *aJob::ribbon(int index)
{
    while (int(ssRbn.size()) <= index) {
        const int created = int(ssRbn.size());
        auto *item = new QToolButton(this);
        item->setObjectName(QStringLiteral("ssRbn_%1").arg(created));
        item->setCheckable(true);
        item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        item->hide();
        // A click presses or releases the item and ends with the mouse release.
        connect(item, &QToolButton::clicked, this, [this, created](bool value) {
            ssRbn_Click(created, value);
            ssRbn_MouseUp(created);
        });
        ssRbn.push_back(item);
    }
    return ssRbn[index];
}

QFrame *aJob::divider(int index)
{
    while (int(ssDev.size()) <= index) {
        auto *line = new QFrame(this);
        line->setObjectName(QStringLiteral("ssDev_%1").arg(ssDev.size()));
        line->setAutoFillBackground(true);
        QPalette look = line->palette();
        look.setColor(QPalette::Window, look.color(QPalette::Dark));
        line->setPalette(look);
        line->hide();
        ssDev.push_back(line);
    }
    return ssDev[index];
}

void aJob::setPicture(QToolButton &item, bool shown)
{
    item.setIcon(shown ? openPicture() : QIcon());
    fitCaption(item);
}

// An item shows its caption whole: one too long to stand beside the open job's picture is set
// in a smaller size, down to about two thirds of the panel's.
void aJob::fitCaption(QToolButton &item) const
{
    QFont font = this->font();
    item.setFont(font);
    const double smallest = font.pointSizeF() * 0.65;
    while (font.pointSizeF() > smallest && item.sizeHint().width() > item.width()) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        item.setFont(font);
    }
}

void aJob::fn表示(bool sizeOnly)
{
    if (!sizeOnly && Sys::bBusy)
        return;
    const QRect own = geometryTwips(*this);
    if (own.width() == 0 || own.height() == 0)
        return;
    const BusyFlag busy;
    setUpdatesEnabled(false);
    const double width = own.width() - kSplitterWidth;  // W
    const double unit = own.height() / 32.0;            // H
    double y = 0;

    setGeometryTwips(*ssVpnl, width, 0, kSplitterWidth, own.height());
    ssVpnl->show();

    // Group buttons stand H + 10 apart; the lower ones are 12 twips taller.
    const int buttons = int(ssCmn.size());
    const auto placeButtons = [&](int from, int to, double top, double height) {
        for (int i = from; i < to; ++i) {
            top += 8;
            setGeometryTwips(*ssCmn[i], 10, top, width - 20, height);
            ssCmn[i]->show();
            top += unit + 2;
        }
        return top;
    };
    y = placeButtons(0, std::min(iGrp, buttons), y, unit - 20);

    int dividers = 0;
    int items = 0;
    const QString list = aGtSbm(iGrp);
    for (const QString &entry : list.isEmpty() ? QStringList() : list.split(u',')) {
        if (entry == u"-") {
            y += 15;
            QFrame *line = sizeOnly ? existing(ssDev, dividers) : divider(dividers);
            if (line) {
                setGeometryTwips(*line, 0, y, width, 1);
                line->show();
            } else {
                m_reporter.report(QStringLiteral("fn表示"), QStringLiteral("no divider %1").arg(dividers));
            }
            ++dividers;
            y += 25;
            continue;
        }
        y += 20;
        const QStringList parts = entry.split(u':');
        QToolButton *item = sizeOnly ? existing(ssRbn, items) : ribbon(items);
        if (item) {
            setGeometryTwips(*item, 60, y, width - 120, unit + 80);
            if (!sizeOnly) {
                item->setText(parts[0]);
                item->setToolTip(parts[3]);
                item->setProperty("Tag", parts[1]);
                setPicture(*item, parts[2] != u"0");  // fits the caption beside the picture
                item->setChecked(parts[2] == u"2");
                item->show();
            } else {
                fitCaption(*item);
            }
        } else {
            m_reporter.report(QStringLiteral("fn表示"), QStringLiteral("no item %1").arg(items));
        }
        ++items;
        y += unit + 100;
    }

    double bottom = own.height();
    for (int i = iGrp; i < buttons; ++i)
        bottom -= unit + 10;
    nTreArea = {int(std::lround(y + 10)), int(std::lround(width - 20)), int(std::lround(bottom - 10))};
    fnTreOFF();

    placeButtons(iGrp, buttons, bottom, unit - 8);

    if (!sizeOnly) {
        for (int d = dividers; d < int(ssDev.size()); ++d)
            ssDev[d]->hide();
        for (int r = items; r < int(ssRbn.size()); ++r)
            ssRbn[r]->hide();
    }
    setUpdatesEnabled(true);
    setVisible(Sys::bJbPnl);
}

void aJob::ssCmn_Click(int index)
{
    if (Sys::bBusy)
        return;
    iGrp = index + 1;
    fn表示(false);
}

// An item stays drawn pressed when another is pressed after it, so a click on it may find it
// pressed while its job is not current: that click chooses the job. Only a click on the current
// job's item releases it and closes the window.
void aJob::ssRbn_Click(int index, bool value)
{
    if (Sys::bBusy)
        return;
    const bool current = !Sys::sActJob.isEmpty() && ssRbn[index]->property("Tag").toString() == sActID;
    const bool pressed = value || !current;
    bRbnUp = !pressed;
    if (pressed)
        fn切替(index, true);
}

void aJob::ssRbn_MouseUp(int index)
{
    if (Sys::bBusy)
        return;
    if (bRbnUp) {
        fn切替(index, false);
    } else if (auto *current = qobject_cast<QWidget *>(Sys::oActFrm.data())) {
        current->setFocus();
    }
    letMessagesRun();
}

// Presses the item: its job becomes current; or releases it: the start window becomes current.
void aJob::fn切替(int index, bool on)
{
    if (m_switching || index < 0 || index >= int(ssRbn.size()))
        return;
    m_switching = true;
    letMessagesRun();
    Sys::bBusy = true;
    QToolButton &item = *ssRbn[index];
    if (on) {
        iRbn = index;
        const QString key = item.property("Tag").toString();
        const bool current = fn画面指定(key);
        Sys::bBusy = true;
        item.setChecked(current);
        setPicture(item, current);
        // The window that this switch closed loses its mark when it lies in the same group.
        if (sPrvID.left(2) == key.left(2) && sPrvID.endsWith(u'0')) {
            for (QToolButton *other : ssRbn) {
                if (other->property("Tag").toString() == sPrvID.left(4))
                    setPicture(*other, false);
            }
        }
    } else {
        // A window its user kept open (edits not stored) stays current, its item pressed.
        const bool closed = fn画面指定(QString());
        Sys::bBusy = true;
        item.setChecked(!closed);
        setPicture(item, !closed);
    }
    letMessagesRun();
    Sys::bBusy = false;
    m_switching = false;
}

bool aJob::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ssVpnl)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ssVpnl_MouseDown();
        return true;
    case QEvent::MouseMove:
        ssVpnl_MouseMove(platform::win::pixelsToTwips(int(static_cast<QMouseEvent *>(event)->position().x()), this));
        return true;
    case QEvent::MouseButtonRelease:
        ssVpnl_MouseUp();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void aJob::ssVpnl_MouseDown()
{
    if (bDrag)
        return;
    bDrag = true;
    QPalette look = ssVpnl->palette();
    look.setColor(QPalette::Window, Qt::black);
    ssVpnl->setPalette(look);
    m_dragWidth = geometryTwips(*this).width() + kDragRoom;
    resizeTwips(*this, m_dragWidth, geometryTwips(*this).height());
}

// The panel width is kept within reach: never so narrow that its buttons vanish, never so wide
// that no room is left for the current window.
double aJob::clampedPanelWidth(double width) const
{
    const aMDI *main = aMDI::instance();
    const double inner = main ? geometryTwips(*main->clientArea()).width() : width;
    return std::clamp(width, kMinPanelWidth, std::max(kMinPanelWidth, inner - kMinWindowWidth));
}

void aJob::ssVpnl_MouseMove(double x)
{
    if (!bDrag)
        return;
    double change = 0;
    if (x > 0 && x < kDragRoom)
        change = x;
    else if (x < 0)
        change = -kDragStepLeft;
    if (change == 0)
        return;
    const double width = clampedPanelWidth(m_dragWidth - kDragRoom + change) + kDragRoom;
    const double splitterLeft = geometryTwips(*ssVpnl).left() + (width - m_dragWidth);
    m_dragWidth = width;
    resizeTwips(*this, m_dragWidth, geometryTwips(*this).height());
    setGeometryTwips(*ssVpnl, splitterLeft, 0, kSplitterWidth, geometryTwips(*this).height());
}

void aJob::ssVpnl_MouseUp()
{
    if (!bDrag)
        return;
    bDrag = false;
    QPalette look = ssVpnl->palette();
    look.setColor(QPalette::Window, look.color(QPalette::Button));
    ssVpnl->setPalette(look);
    const aMDI *main = aMDI::instance();
    if (!main)
        return;
    const QRect inner = geometryTwips(*main->clientArea());
    const double w = std::round(m_dragWidth - kDragRoom);
    const double r = std::round(inner.width() - w);
    const double h = inner.height();
    setGeometryTwips(*this, 0, 0, w, h);
    ReDrw(false);
    QWidget *current = Sys::sActJob.isEmpty() ? main->startWindow() : qobject_cast<QWidget *>(Sys::oActFrm.data());
    if (current) {
        setGeometryTwips(*current, w, 0, r, h);
        current->setFocus();
    }
    Sys::syJbPnWd(w);
}

}  // namespace shell
