#include "windows/frame/UprightTabBar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace windows {
namespace {

constexpr int kTabPadding = 8;  // pixels above and below the caption, and beside it

}  // namespace

UprightTabBar::UprightTabBar(QWidget *parent) : QTabBar(parent)
{
    setShape(QTabBar::RoundedWest);
    setExpanding(false);
    setUsesScrollButtons(true);
    setDrawBase(false);
    // The strip runs the pane's whole height, tabs at its top.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

int UprightTabBar::addKeyedTab(const QString &key, const QString &caption)
{
    const int index = addTab(caption);
    setTabData(index, key);
    return index;
}

int UprightTabBar::numberOf(const QString &key) const
{
    for (int i = 0; i < count(); ++i) {
        if (tabData(i).toString() == key)
            return i + 1;
    }
    return 0;
}

// One line per character; a caption of blanks alone still gets a tab a character high. The
// chosen tab's caption is bold, so every tab is as wide as a bold caption.
QSize UprightTabBar::tabSizeHint(int index) const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const qsizetype characters = std::max<qsizetype>(1, tabText(index).size());
    int width = 0;
    for (const QChar character : tabText(index))
        width = std::max(width, metrics.horizontalAdvance(character));
    width = std::max(width, metrics.height());
    return {width + 2 * kTabPadding, int(characters) * metrics.height() + 2 * kTabPadding};
}

void UprightTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        option.text.clear();
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        painter.setPen(palette().color(isTabEnabled(i) ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.setFont(i == currentIndex() ? bold : font());
        const QRect area = tabRect(i);
        int top = area.top() + kTabPadding;
        for (const QChar character : tabText(i)) {
            painter.drawText(QRect(area.left(), top, area.width(), metrics.height()), Qt::AlignCenter, QString(character));
            top += metrics.height();
        }
    }
}

}  // namespace windows
