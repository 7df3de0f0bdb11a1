// What the dialog tests share: the practice databases opened as start-up opens them, the
// field relations of the roster, and a way to act on a modal dialog once it is shown.
#pragma once

#include "tests/services/QueryTestSupport.h"

#include "services/PopupMenus.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace lookup_test {

// Runs the action on the first event-loop turn that finds the window shown (a modal call then
// waits in its loop); gives up after a few seconds so that a fault fails instead of hanging.
inline void whenShown(std::function<QWidget *()> window, std::function<void(QWidget &)> action, int tries = 300)
{
    QTimer::singleShot(10, qApp, [=] {
        QWidget *shown = window();
        if (shown && shown->isVisible()) {
            action(*shown);
            // A dialog the action failed to close fails the test instead of hanging it.
            QPointer<QWidget> watched(shown);
            QTimer::singleShot(3000, qApp, [watched] {
                if (watched && watched->isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open";
                    watched->hide();
                }
            });
        } else if (tries > 0)
            whenShown(window, action, tries - 1);
        else if (QWidget *modal = QApplication::activeModalWidget())
            modal->hide();
    });
}

// Popup menus that answer what the test says, as a user's click would.
class ScriptedMenus : public services::PopupMenus {
public:
    std::int16_t iAns() const override { return answer; }
    void setAns(std::int16_t index) override { answer = index; }
    void prRange(std::int16_t) override { answer = -1; }
    void popUp(int group) override
    {
        shownGroups.push_back(group);
        answer = next;
    }
    std::int16_t answer = -1;
    std::int16_t next = -1;
    std::vector<int> shownGroups;
};

class LookupTest : public query_test::QueryTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace lookup_test
