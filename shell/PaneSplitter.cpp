/*
 * Lays out named panes in nested QSplitters and converts their sizes between twips and pixels. The
 * pane hash, keyed in lower case, leads to the content widget; setting and locking then go through
 * roomOf, which climbs from that widget to the one a splitter of the wanted direction really
 * sizes. A lock is kept nowhere as a flag: it is an equal minimum and maximum on that widget, and
 * is read back from there.
 */
#include "shell/PaneSplitter.h"

#include "platform/win/Twips.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace shell {
namespace {

using platform::win::pixelsToTwips;
using platform::win::twipsToPixels;

bool isFixed(const QWidget &item, Qt::Orientation direction)
{
    return direction == Qt::Horizontal ? item.minimumWidth() == item.maximumWidth()
                                       : item.minimumHeight() == item.maximumHeight();
}

void fix(QWidget &item, Qt::Orientation direction, int pixels)
{
    if (direction == Qt::Horizontal)
        item.setFixedWidth(pixels);
    else
        item.setFixedHeight(pixels);
}

// Goes back to Qt's default limits, not to limits the widget had before it was locked.
void release(QWidget &item, Qt::Orientation direction)
{
    if (direction == Qt::Horizontal) {
        item.setMinimumWidth(0);
        item.setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        item.setMinimumHeight(0);
        item.setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

}  // namespace

PaneSplitter::PaneSplitter(Qt::Orientation orientation, QWidget *parent)
    : QFrame(parent), m_root(new QSplitter(orientation, this))
{
    setObjectName(QStringLiteral("Splitter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);
    m_root->setChildrenCollapsible(false);
}

void PaneSplitter::addPane(const QString &key, QWidget *content, QSplitter *in)
{
    content->setObjectName(key);
    (in ? in : m_root)->addWidget(content);
    m_panes.insert(key.toLower(), content);
}

void PaneSplitter::removePane(const QString &key)
{
    QWidget *content = m_panes.take(key.toLower());
    if (!content)
        return;
    // The new parent takes the content out of its QSplitter and keeps it alive when this frame is
    // destroyed.
    content->setParent(parentWidget());
    content->hide();
}

bool PaneSplitter::hasPane(const QString &key) const
{
    return m_panes.contains(key.toLower());
}

QSplitter *PaneSplitter::addSplitter(Qt::Orientation orientation, QSplitter *in)
{
    auto *nested = new QSplitter(orientation);
    nested->setChildrenCollapsible(false);
    nested->setHandleWidth(m_root->handleWidth());
    (in ? in : m_root)->addWidget(nested);
    return nested;
}

// In a stacking splitter nested in a side-by-side root, a pane's height is its own place in the
// nested splitter, but its width is the nested splitter's place in the root. Sizing or locking
// that width therefore affects every pane stacked with it. An unknown key starts the climb at null
// and ends in nullopt.
std::optional<PaneSplitter::Room> PaneSplitter::roomOf(const QString &key, Qt::Orientation direction) const
{
    QWidget *item = m_panes.value(key.toLower());
    while (item && item != m_root) {
        auto *splitter = qobject_cast<QSplitter *>(item->parentWidget());
        if (splitter && splitter->orientation() == direction)
            return Room{item, splitter};
        item = item->parentWidget();
    }
    return std::nullopt;
}

// Measures the pane widget itself, so a known key gets an answer even in a direction where roomOf
// finds no splitter and setPaneSize returns false.
std::optional<double> PaneSplitter::paneSize(const QString &key, Qt::Orientation direction) const
{
    const QWidget *pane = m_panes.value(key.toLower());
    if (!pane)
        return std::nullopt;
    return pixelsToTwips(direction == Qt::Horizontal ? pane->width() : pane->height(), this);
}

bool PaneSplitter::setPaneSize(const QString &key, Qt::Orientation direction, double twips)
{
    const std::optional<Room> room = roomOf(key, direction);
    if (!room)
        return false;
    const int pixels = twipsToPixels(twips, this);
    // A locked pane's limits must move first, as QSplitter would hold it to the old fixed size; it
    // stays locked at the new one.
    if (isFixed(*room->item, direction))
        fix(*room->item, direction, pixels);

    // The room the pane gains or gives up goes to its first free neighbour, after it, else before it.
    QList<int> sizes = room->splitter->sizes();
    const int index = room->splitter->indexOf(room->item);
    const int change = pixels - sizes[index];
    sizes[index] = pixels;
    for (int step : {1, -1}) {
        // With sizes 100, 200, 300 and pane 0 set to 150, the change is 50 and pane 1 drops to
        // 150. If pane 1 is locked, pane 2 drops to 250 instead.
        for (int other = index + step; other >= 0 && other < sizes.size(); other += step) {
            if (!isFixed(*room->splitter->widget(other), direction)) {
                sizes[other] = std::max(0, sizes[other] - change);
                room->splitter->setSizes(sizes);
                return true;
            }
        }
    }
    // With no free neighbour nothing offsets the change, and QSplitter fits the sizes to its own
    // length.
    room->splitter->setSizes(sizes);
    return true;
}

bool PaneSplitter::setPaneLocked(const QString &key, Qt::Orientation direction, bool locked)
{
    const std::optional<Room> room = roomOf(key, direction);
    if (!room)
        return false;
    if (locked) {
        const QList<int> sizes = room->splitter->sizes();
        // The lock pins the size held now, so a wanted size has to be set before locking.
        fix(*room->item, direction, sizes[room->splitter->indexOf(room->item)]);
    } else {
        release(*room->item, direction);
    }
    return true;
}

bool PaneSplitter::isPaneLocked(const QString &key, Qt::Orientation direction) const
{
    const std::optional<Room> room = roomOf(key, direction);
    return room && isFixed(*room->item, direction);
}

void PaneSplitter::setBorderStyle(int style)
{
    setFrameStyle(style == 1 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

void PaneSplitter::setSplitterBarWidth(int pixels)
{
    m_root->setHandleWidth(pixels);
    // The search is recursive, so it reaches splitters at any depth.
    for (QSplitter *nested : m_root->findChildren<QSplitter *>())
        nested->setHandleWidth(pixels);
}

}  // namespace shell
