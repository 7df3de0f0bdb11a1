/*
 * Shows lines in a popup list and blocks in a nested event loop until the window is hidden.
 * chooseFromPopup builds a ChoiceList on the stack; choose places and shows it, then runs m_loop.
 * A choice goes through finish, which stores the row in m_chosen and hides the window; hideEvent
 * ends the loop, and choose returns m_chosen.
 */
#include "platform/address/AddressChoicePopup.h"

#include "platform/win/Twips.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace platform::address {

namespace {

class ChoiceList final : public QFrame {
public:
    explicit ChoiceList(const QStringList &lines) : QFrame(nullptr, Qt::Popup)
    {
        // The object is a local of chooseFromPopup, so Qt must not delete it on close.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setObjectName(QStringLiteral("addressChoice"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        m_list = new QListWidget(this);
        m_list->addItems(lines);
        m_list->setCurrentRow(0);
        layout->addWidget(m_list);
        connect(m_list, &QListWidget::itemActivated, this, [this] { finish(m_list->currentRow()); });
        const QFontMetrics metrics(m_list->font());
        int width = 0;
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        // At most 12 rows set the height and a longer list scrolls: with a text height of 16, 3
        // lines give 3 * 20 + 8 = 68 pixels and 200 lines give 12 * 20 + 8 = 248.
        const int shown = std::min<int>(int(lines.size()), 12);
        resize(std::min(width + 40, 640), shown * (metrics.height() + 4) + 8);
    }

    int choose(const QPoint &screenPixels)
    {
        QRect place(screenPixels, size());
        if (const QScreen *screen = QGuiApplication::screenAt(screenPixels) ? QGuiApplication::screenAt(screenPixels)
                                                                            : QGuiApplication::primaryScreen()) {
            const QRect free = screen->availableGeometry();
            // The inner max keeps the upper bound from falling below the lower one, as std::clamp
            // requires; a list wider than the screen then starts at its left edge.
            place.moveLeft(std::clamp(place.left(), free.left(), std::max(free.left(), free.right() - place.width())));
            place.moveTop(std::clamp(place.top(), free.top(), std::max(free.top(), free.bottom() - place.height())));
        }
        move(place.topLeft());
        show();
        m_list->setFocus();
        m_loop.exec();
        return m_chosen;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            finish(m_list->currentRow());
        else if (event->key() == Qt::Key_Escape)
            finish(-1);
        else
            QFrame::keyPressEvent(event);
    }
    void hideEvent(QHideEvent *event) override
    {
        QFrame::hideEvent(event);
        // A click elsewhere hides the popup without finish; the loop still ends here, with
        // m_chosen still -1.
        m_loop.quit();
    }

private:
    void finish(int row)
    {
        m_chosen = row;
        hide();
    }

    QListWidget *m_list = nullptr;
    QEventLoop m_loop;
    int m_chosen = -1;
};

}  // namespace

int chooseFromPopup(const QStringList &lines, const QPoint &at)
{
    if (lines.isEmpty())
        return -1;
    ChoiceList list(lines);
    return list.choose(win::twipsToPixels(at));
}

}  // namespace platform::address
