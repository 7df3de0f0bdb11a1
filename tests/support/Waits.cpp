#include "tests/support/Waits.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

constexpr std::chrono::milliseconds kPollInterval{10};

std::unique_ptr<QObject> &scope()
{
    static std::unique_ptr<QObject> current;
    return current;
}

class ScopePerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { scope() = std::make_unique<QObject>(); }
    // After the fixture is gone: whatever the test left scheduled goes with it.
    void OnTestEnd(const testing::TestInfo &) override { scope().reset(); }
};

// Fails the test and hides the window when it is still shown at the ceiling.
void watchClosing(QPointer<QWidget> watched)
{
    auto *poll = new QTimer(testScope());
    const QDeadlineTimer deadline(waitCeiling());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, watched, deadline] {
        if (!watched || !watched->isVisible()) {
            poll->deleteLater();
        } else if (deadline.hasExpired()) {
            ADD_FAILURE() << "the dialog stayed open";
            watched->hide();
            poll->deleteLater();
        }
    });
    poll->start(kPollInterval);
}

}  // namespace

std::chrono::milliseconds waitCeiling()
{
    return std::chrono::minutes(1) * kSlowdown;
}

int waitCeilingMs()
{
    return int(waitCeiling().count());
}

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds ceiling)
{
    const QDeadlineTimer deadline(ceiling);
    // The loop sleeps until something happens; this wakes it for a condition that no event
    // announces (a file another process writes), without spinning on a busy machine.
    QTimer wake;
    wake.start(kPollInterval);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool windowActive(QWidget *window)
{
    return QTest::qWaitForWindowActive(window, waitCeilingMs());
}

bool windowExposed(QWidget *window)
{
    return QTest::qWaitForWindowExposed(window, waitCeilingMs());
}

void waitForTimersOf(std::chrono::milliseconds interval)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(interval);
    if (!waitUntil([&timer] { return !timer.isActive(); }, interval + waitCeiling()))
        ADD_FAILURE() << "the event loop never ran a timer";
}

QObject *testScope()
{
    // Outside a test (a static set-up) the application stands in.
    return scope() ? scope().get() : QCoreApplication::instance();
}

void whenShown(std::function<QWidget *()> window, std::function<void(QWidget &)> action)
{
    auto *poll = new QTimer(testScope());
    const QDeadlineTimer deadline(waitCeiling());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, window, action, deadline] {
        QWidget *shown = window();
        if (shown && shown->isVisible()) {
            // The action may run event loops that delete the poll, and this lambda with it.
            const auto act = action;
            poll->deleteLater();
            poll->stop();
            QPointer<QWidget> watched(shown);
            act(*shown);
            watchClosing(watched);
        } else if (deadline.hasExpired()) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "the window never showed";
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->hide();
        }
    });
    poll->start(kPollInterval);
}

void whenModalShown(std::function<void(QWidget &)> action)
{
    whenShown([] { return QApplication::activeModalWidget(); }, std::move(action));
}

void answerNextDialog(std::function<void(QDialog &)> fill)
{
    whenModalShown<QDialog>([fill](QDialog &dialog) {
        if (!fill) {
            dialog.reject();
            return;
        }
        fill(dialog);
        if (dialog.isVisible())
            dialog.accept();
    });
}

void installTestScope()
{
    testing::UnitTest::GetInstance()->listeners().Append(new ScopePerTest);
}

}  // namespace testing_support
