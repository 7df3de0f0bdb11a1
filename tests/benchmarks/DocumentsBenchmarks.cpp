// The document editor view against a plain QTextEdit holding the same 20-page document in a
// text area of the same size, in one run: Enter at the end of a heading near the end, one typed
// character, and two backspaces that put the document back, each key until what it changed is
// painted. The view runs its key rules, the automatic body style after a heading, the caret rule
// and the refresh of its tool bar, ruler and status bar; the baseline only edits and paints.
// Limit: 2 times, of the medians of five repetitions. The two sides' repetitions interleave, so
// that a change in the machine's load falls on both alike, and each starts after the same quiet
// spell, in which what the view left for later (the status bar after typing pauses) runs untimed.
#include "core/Sys.h"
#include "core/yIni.h"
#include "documents/editor/uTxm.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTextEdit.h"
#include "tests/benchmarks/RatioReporter.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using documents::uTxm;

constexpr int kPages = 20;

void press(QWidget *widget, int key, const QString &text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
    bench::paintPending();
}

// Both sides start their repetitions from the same quiet spell: timers left by the other side's
// keys run here, untimed.
void settle()
{
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 250)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Enter at the end of a heading, a character, and back to where it started, painted after each key.
void keys(QWidget *editor)
{
    press(editor, Qt::Key_Return, QStringLiteral("\r"));
    press(editor, Qt::Key_A, QStringLiteral("a"));
    press(editor, Qt::Key_Backspace);
    press(editor, Qt::Key_Backspace);
}

struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<uTxm> view;
    std::unique_ptr<QTextEdit> plain;
    int headingEnd = 0;

    Fixture()
    {
        Sys::bRun = true;
        core::yIni::instance().GetTxt(folder.filePath(QStringLiteral("User.xml")));
        view = std::make_unique<uTxm>();
        view->resize(900, 700);
        view->cOn(view.get(), 1);
        platform::richtext::TxControl *c = nullptr;
        for (int section = 1; view->control()->pageCount() < kPages; ++section) {
            view->GetObj(c);
            const int start = int(c->text().size());
            c->setSelStart(start);
            const QString title = QStringLiteral("第%1章 会員の手続き").arg(section);
            c->setSelText(title + QStringLiteral("\n"));
            c->setSelStart(start);
            c->setSelLength(int(title.size()));
            view->rtAct(60, std::int16_t(section % 2));
            view->GetObj(c);
            c->setSelStart(int(c->text().size()));
            for (int p = 0; p < 6; ++p)
                c->setSelText(QStringLiteral("会員名簿と連絡先の管理について、手続きの流れを説明します。"
                                             "The quick brown fox jumps over the lazy dog. 第%1段落。\n")
                                  .arg(p + 1));
            headingEnd = start + int(title.size());
        }
        view->EndObj();
        view->show();
        plain = std::make_unique<QTextEdit>();
        plain->resize(900, 700);
        plain->setDocument(view->control()->currentStory()->clone(plain.get()));
        plain->show();
        QApplication::processEvents();
        // The same text area as the view's, so that both wrap their lines alike; both laid out
        // and scrolled to the heading before the timing, as the view is after building.
        const QWidget *area = view->control()->editor()->viewport();
        plain->resize(plain->size() + area->size() - plain->viewport()->size());
        QTextCursor at(plain->document());
        at.setPosition(headingEnd);
        plain->setTextCursor(at);
        view->control()->setSelStart(headingEnd);
        QApplication::processEvents();
        // Both show the heading at the same height: the same lines are in view and repainted.
        plain->verticalScrollBar()->setValue(view->control()->editor()->verticalScrollBar()->value());
        QApplication::processEvents();
    }
};

Fixture &fixture()
{
    static Fixture *f = new Fixture;
    return *f;
}

void EnterAfterHeading_View(benchmark::State &state)
{
    Fixture &f = fixture();
    QWidget *editor = f.view->control()->editor();
    f.view->control()->setSelStart(f.headingEnd);
    settle();
    for (auto _ : state) {
        keys(editor);
        f.view->control()->setSelStart(f.headingEnd);
    }
}
BENCHMARK(EnterAfterHeading_View)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void EnterAfterHeading_QTextEdit(benchmark::State &state)
{
    Fixture &f = fixture();
    QTextCursor cursor = f.plain->textCursor();
    settle();
    for (auto _ : state) {
        cursor.setPosition(f.headingEnd);
        f.plain->setTextCursor(cursor);
        keys(f.plain.get());
    }
}
BENCHMARK(EnterAfterHeading_QTextEdit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("document: %d pages\n", fixture().view->control()->pageCount());
    return benchsupport::runAndReport(argc, argv, {{"EnterAfterHeading_View", "EnterAfterHeading_QTextEdit", 2.0}},
                                      benchsupport::Order::Interleaved);
}
