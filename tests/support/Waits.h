// How a test waits: for a condition, never for a length of time. A wait fails only at a ceiling that
// no working program reaches, however busy the machine, and everything a test schedules is bound to
// the running test, so that a late callback never touches a finished one.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace testing_support {

// The longest any wait may last: a minute, three under the sanitizers.
std::chrono::milliseconds waitCeiling();

// The same in the milliseconds that Qt's own waits take (QProcess::waitForFinished).
int waitCeilingMs();

// Runs the event loop until the condition holds; false when the ceiling came first.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds ceiling = waitCeiling());

// The window active, or exposed, as the window system reports it, waited for up to the ceiling.
bool windowActive(QWidget *window);
bool windowExposed(QWidget *window);

// Runs the event loop until a timer of that interval, started now, has fired: a timer of the
// program started before it with no longer an interval has fired by then, however busy the
// machine (a plain sleep may return before the loop ran it). For what must not happen.
void waitForTimersOf(std::chrono::milliseconds interval);

// An object that lives exactly as long as the running test: use it as the context of every timer
// and queued call a test makes, so that ending the test, passed or failed, cancels them.
QObject *testScope();

// Runs the action once, on the first turn of the event loop that finds the window shown (a modal
// call the test makes next then waits in its own loop). A window that never shows, or that the
// action leaves open, fails the test at the ceiling and is hidden instead of hanging it.
void whenShown(std::function<QWidget *()> window, std::function<void(QWidget &)> action);

// The same for whatever modal dialog shows next.
void whenModalShown(std::function<void(QWidget &)> action);

// The same for the next modal dialog of that class; another one showing first is left alone.
template <class Dialog>
void whenModalShown(std::function<void(Dialog &)> action)
{
    whenShown([] { return qobject_cast<Dialog *>(QApplication::activeModalWidget()); },
              [action](QWidget &shown) { action(static_cast<Dialog &>(shown)); });
}

// While it lives, answers each modal dialog of that class that shows, once: `answer` does what
// the user would and closes it.
template <class Dialog>
class EachDialogAnswered {
public:
    explicit EachDialogAnswered(std::function<void(Dialog &)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_answered)
                return;
            m_answered = dialog;
            ++shown;
            m_answer(*dialog);
        });
        m_poll.start(10);
    }

    int shown = 0;

private:
    std::function<void(Dialog &)> m_answer;
    QPointer<Dialog> m_answered;
    QTimer m_poll;
};

// Answers the next modal dialog once it shows: `fill` runs on it and then OK (unless `fill` closed
// it), or cancel when there is no fill.
void answerNextDialog(std::function<void(QDialog &)> fill = {});

// Ends and starts the test scope around every test; installed once by the tests' main.
void installTestScope();

}  // namespace testing_support
