// The document editor view against a plain QTextEdit holding the same 20-page document in a
// text area of the same size, in one run: Enter at the end of a heading near the end, one typed
// character, and two backspaces that put the document back, each key until what it changed is
// painted. The view runs its key rules, the automatic body style after a heading, the caret rule
// and the refresh of its tool bar, ruler and status bar; the baseline only edits and paints.
// Limit: 1.5 times, of the median of fifteen rounds' ratios, each round one run of each side next to
// each other, so that a change in the machine's load falls on both sides alike (PairedRounds.h),
// and each keystroke run starts after the same quiet spell, in which what the view left for later runs untimed.
// Then the status bar once typing pauses: Enter or Backspace at the top of page 1 (every page
// after it moves), painted, and the events until the bar shows the caret's page, against one
// paginated copy of the same story that takes the same edit and gives the caret's page. Limits:
// 1.5 times of the time spent in events and layout (the pause itself is idle on both sides), and
// no event over 50 ms.
#include "core/Sys.h"
#include "core/yIni.h"
#include "documents/editor/uTxm.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxObjectPainter.h"
#include "platform/richtext/TxStatusBar.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxWordFormat.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/ShownWindow.h"
#include "tests/benchmarks/TwentyPageDocument.h"
#include "tests/benchmarks/WindowTiming.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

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

// Both sides start their runs from the same quiet spell: timers left by the other side's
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
BENCHMARK(EnterAfterHeading_View)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(EnterAfterHeading_QTextEdit)->Unit(benchmark::kMicrosecond);

// The codecs' 20-page document (tables, pictures, fields, a header and a footer) in a second
// view, and a copy of its story in Qt's pages at the view's page size, edited alike.
struct TwentyPages {
    std::unique_ptr<uTxm> view;
    std::unique_ptr<QTextDocument> pages;
    platform::richtext::TxStatusBar *status = nullptr;
    int firstBodyParagraph = 0;

    TwentyPages()
    {
        view = std::make_unique<uTxm>();
        view->resize(900, 700);
        view->cOn(view.get(), 1);
        platform::richtext::TxWordFormat::load(view->control()->document(), benchsupport::twentyPageDocument());
        status = view->findChild<platform::richtext::TxStatusBar *>();
        // The pictures' two paragraphs, then the first heading: its body paragraph follows.
        pages.reset(view->control()->currentStory()->clone());
        firstBodyParagraph = pages->findBlockByNumber(3).position();
        // Pages show the document as it prints: without the view's formatting marks.
        using namespace platform::richtext;
        const TxDocument &document = view->control()->document();
        QTextOption option = pages->defaultTextOption();
        option.setFlags(option.flags() & ~(QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators));
        pages->setDefaultTextOption(option);
        pages->setDocumentMargin(0);
        pages->setUndoRedoEnabled(false);
        pages->documentLayout()->registerHandler(kObjectTextFormat, document.objectPainter());
        pages->setPageSize(QSizeF(twipsToLayout(document.page.textWidth()), twipsToLayout(document.page.textHeight())));
        pages->pageCount();
        view->show();
        bench::paintPending();
    }
};

TwentyPages &twentyPages()
{
    static TwentyPages *f = new TwentyPages;
    return *f;
}

// Typing pauses as long as the status bar waits before it follows the caret; both sides idle alike.
constexpr int kPauseMs = 150;

// Enter at the top of page 1, or the Backspace that takes it back, painted: untimed.
void typeAtTop(QTextEdit &editor, int position, int round)
{
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(round % 2 ? position + 1 : position);
    editor.setTextCursor(cursor);
    if (round % 2)
        press(&editor, Qt::Key_Backspace);
    else
        press(&editor, Qt::Key_Return, QStringLiteral("\r"));
}

// Where the caret stands after the edit: past the new paragraph break, or where the one taken
// back stood.
int caretAfterEdit(int position, int round)
{
    return round % 2 ? position : position + 1;
}

// The page of the caret's block, laid out no further than that block.
int caretPage(QTextDocument &story, int caret)
{
    const QRectF block = story.documentLayout()->blockBoundingRect(story.findBlock(caret));
    return int(block.top() / story.pageSize().height()) + 1;
}

// The same edit on a story without a view.
void editAtTop(QTextDocument &story, int position, int round)
{
    QTextCursor cursor(&story);
    cursor.setPosition(round % 2 ? position + 1 : position);
    if (round % 2)
        cursor.deletePreviousChar();
    else
        cursor.insertBlock();
}

void StatusAfterTyping_View(benchmark::State &state)
{
    TwentyPages &f = twentyPages();
    auto *application = static_cast<bench::TimedApplication *>(QCoreApplication::instance());
    double longest = 0, longestWall = 0, processor = 0;
    int round = 0;
    for (auto _ : state) {
        typeAtTop(*f.view->control()->editor(), f.firstBodyParagraph, round++);
        QElapsedTimer clock;
        clock.start();
        application->watch(nullptr, clock);
        while (!f.status->settled() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(application->busyWallMs() / 1000);
        processor += application->busyCpuMs();
        longest = std::max(longest, application->longestEventMs());
        longestWall = std::max(longestWall, application->longestEventWallMs());
        const QString shown = QStringLiteral("%1 ページ").arg(f.view->control()->caretPlace().page);
        if (!f.status->settled() || !f.status->text().startsWith(shown)) {
            state.SkipWithError("the status bar did not settle on the caret's page");
            break;
        }
    }
    state.counters["processor ms"] = processor / double(state.iterations());
    state.counters["longest event ms"] = longest;
    state.counters["wall ms"] = longestWall;
    bench::recordLongestEvent("StatusAfterTyping_View", bench::Side::Program, longest);
}
BENCHMARK(StatusAfterTyping_View)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Plain Qt's pages that follow the same edit: one copy of the story, paginated at the view's page
// size once, that receives the same edit; Qt lays out again only what the edit changed, at the
// edit and as its own timers run in the pause, and the caret's page then needs the layout only as
// far as the caret's block, as the status bar shows no more than that page.
// All three are timed, the pause's idle time not.
void StatusAfterTyping_QTextDocument(benchmark::State &state)
{
    TwentyPages &f = twentyPages();
    auto *application = static_cast<bench::TimedApplication *>(QCoreApplication::instance());
    int round = 0;
    double processor = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        application->watch(nullptr, clock);
        const qint64 cpu = bench::threadCpuNs();
        editAtTop(*f.pages, f.firstBodyParagraph, round);
        const qint64 editNs = clock.nsecsElapsed();
        const qint64 editCpuNs = bench::threadCpuNs() - cpu;
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(kPauseMs);
        while (pause.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QElapsedTimer counting;
        counting.start();
        const qint64 countCpu = bench::threadCpuNs();
        const int page = caretPage(*f.pages, caretAfterEdit(f.firstBodyParagraph, round++));
        state.SetIterationTime((double(editNs + counting.nsecsElapsed()) / 1e6 + application->busyWallMs()) / 1000);
        processor += double(editCpuNs + bench::threadCpuNs() - countCpu) / 1e6 + application->busyCpuMs();
        if (page != f.view->control()->caretPlace().page) {
            state.SkipWithError("Qt's caret page is not the view's");
            break;
        }
    }
    state.counters["processor ms"] = processor / double(state.iterations());
}
BENCHMARK(StatusAfterTyping_QTextDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimedApplication app(argc, argv);
    std::printf("document: %d pages\n", fixture().view->control()->pageCount());
    const int status = benchsupport::runAndReport(argc, argv,
                                                  {{"EnterAfterHeading_View", "EnterAfterHeading_QTextEdit", 1.5},
                                                   {"StatusAfterTyping_View", "StatusAfterTyping_QTextDocument", 1.5}});
    return bench::longestEventsWithin(bench::longestEvents(), 50) ? status : 1;
}
