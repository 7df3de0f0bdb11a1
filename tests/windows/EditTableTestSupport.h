// What the tests of the two editable-table windows share: the window shown as its job's current
// window, the update's question answered from the test, and looks at its items, its keys, its
// conditions and its table as the user meets them.
#pragma once

#include "tests/windows/Fs10TestSupport.h"
#include "tests/windows/WindowTestSupport.h"

#include "search/uJkn.h"

#include "grids/uKhE.h"

#include "shell/MenuCode.h"
#include "shell/sbWait.h"
#include "shell/uFky.h"

#include "platform/spread/SpreadGrid.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>

#include <functional>
#include <vector>

namespace fs10test {

// Counts the wait banner's showings while it lives.
class BannerCount : public QObject {
public:
    BannerCount() { qApp->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<shell::sbWait *>(watched))
            ++shown;
        return false;
    }
};

template <typename Window>
class EditTableTest : public Fs10Test {
protected:
    // A window shown before is closed first.
    Window &openWindow()
    {
        delete editWindow.data();
        Window &opened = windowtest::showInMainArea(editWindow, mainArea);
        opened.askOkCancel = [this](const QString &message) {
            questions << message;
            return answerOk;
        };
        return opened;
    }
    bool enabled(const QString &array, int index) const
    {
        const QAction *item = editWindow->menuItem(array, index);
        return item && item->isEnabled();
    }
    // The key's binding, "5.0" for group 5 item 0.
    QString command(const QString &id) const
    {
        for (const QString &binding : editWindow->keyBar().keyMap().split(u',', Qt::SkipEmptyParts)) {
            if (binding.section(u'=', 0, 0) == id) {
                int group = 0, index = 0;
                shell::iHex(binding.section(u'=', 1), group, index);
                return QStringLiteral("%1.%2").arg(group).arg(index);
            }
        }
        return QString();
    }
    platform::spread::SpreadGrid &grid() const { return editWindow->table().GtObject(); }
    // Types a value into condition row `row` (1 the first), as the user does.
    void typeCondition(int row, const QString &value)
    {
        platform::spread::SpreadGrid *conditions = nullptr;
        editWindow->conditions().GtObject(conditions);
        conditions->userEdit(5, row, value);
    }
    // Types into a cell as the user does; the table's columns 4 on are the statement's.
    void type(int col, int row, const QString &text)
    {
        grid().setActiveCell(col, row);
        grid().userEdit(col, row, text);
    }
    // The numbers of the table's first field, in table order.
    std::vector<int> shownNumbers() const
    {
        std::vector<int> numbers;
        for (int r = 1; r <= grid().maxRows(); ++r) {
            if (const QString text = grid().text(4, r); !text.isEmpty())
                numbers.push_back(text.toInt());
        }
        return numbers;
    }

    // How often the wait banner came up while `run` ran; it is down again when `run` returns.
    int bannersDuring(const std::function<void()> &run)
    {
        BannerCount count;
        run();
        EXPECT_EQ(shell::sbWait::shown(), nullptr);
        return count.shown;
    }

    // F4 through the practice persons in pages of 200 (the page size set before the window
    // opened): the rows of each page, the paging items and F4's binding, the next page while
    // there is one and a new read at the last.
    void expectF4WalksThePages()
    {
        const std::vector<int> all = numbersOf(QStringLiteral("Select no個人 From ms個人 Order By no個人"));
        ASSERT_EQ(all.size(), 420u);
        const struct {
            std::size_t first, count;
            bool next, previous;
            const char *f4;
        } pages[] = {{0, 200, true, false, "5.1"}, {200, 200, true, true, "5.1"}, {400, 20, false, true, "5.0"}};
        for (const auto &page : pages) {
            SCOPED_TRACE(page.first);
            editWindow->fnMenu(5, command(QStringLiteral("F4")).section(u'.', 1).toInt());
            EXPECT_EQ(shownNumbers(), std::vector<int>(all.begin() + long(page.first),
                                                       all.begin() + long(page.first + page.count)));
            EXPECT_EQ(enabled(QStringLiteral("mnSelc"), 1), page.next);
            EXPECT_EQ(enabled(QStringLiteral("mnSelc"), 2), page.previous);
            EXPECT_EQ(command(QStringLiteral("F4")), QString::fromUtf8(page.f4));
            EXPECT_EQ(editWindow->dataState(), 2);
        }
    }

    QPointer<Window> editWindow;
    QStringList questions;
    bool answerOk = true;
};

}  // namespace fs10test
