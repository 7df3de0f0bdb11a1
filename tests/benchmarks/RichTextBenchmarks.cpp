// The rich-text engine against QTextDocument itself, in one run, on a generated 20-page document
// with tables and two pictures: our pages (copy of the stories, layout, page count, page 20
// painted with its header and footer) against QTextDocument's own paginated layout and
// drawContents of the same page; the internal format's, the Word 97-2003 format's, the rich-text
// format's and the Word 2007 format's save and load, as the editor saves and opens them, against
// toHtml and setHtml. Limits: 1.5 times each, and the Word file's save and load each under 250 ms.
#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxFileFormat.h"
#include "platform/richtext/TxInternalFormat.h"
#include "platform/richtext/TxObjectPainter.h"
#include "platform/richtext/TxPageLayout.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxWordFormat.h"
#include "tests/benchmarks/PairedRounds.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace platform::richtext;

// Counts from 1, as paintPage takes it; the QTextDocument side turns it into an offset of 19 page
// heights.
constexpr int kTargetPage = 20;

// Builds the shared document on the first call and hands the same one to every benchmark, so no
// benchmark may change it. It is never deleted. Laying out its text needs fonts, so the first call
// must come after the QApplication exists.
TxDocument &document()
{
    static TxDocument *doc = [] {
        auto *d = new TxDocument;
        d->setHeaderFooterFlags(kHeaderAll | kFooterAll);
        QTextCursor(d->headerFooter(kHeaderAll)).insertText(QStringLiteral("社内報 ヘッダー"));
        QTextCursor(d->headerFooter(kFooterAll)).insertText(QStringLiteral("フッター"));
        QTextCursor cursor(d->mainStory());
        for (int picture = 0; picture < 2; ++picture) {
            TxObject object;
            object.image = QImage(200, 120, QImage::Format_RGB32);
            object.image.fill(picture ? Qt::blue : Qt::red);
            // The buffer writes straight into the object's imageBytes, so the PNG must be saved
            // before the object is moved into the document.
            QBuffer png(&object.imageBytes);
            png.open(QIODevice::WriteOnly);
            object.image.save(&png, "PNG");
            object.size = QSizeF(3000, 1800);
            const int id = d->addObject(std::move(object));
            // A picture stands in the text as one character whose format carries the object type
            // and the id from addObject; the type selects the handler that draws it.
            QTextCharFormat format;
            format.setObjectType(kObjectTextFormat);
            format.setProperty(prop::ObjectId, id);
            cursor.insertText(QString(QChar(kQtObject)), format);
            cursor.insertBlock();
        }
        // Grows the story a section at a time until it has 21 pages, so page 20 is followed by
        // another and not cut short as the last one. Before the first section no page size is set
        // and the count is 1, so the loop starts; the cap of 1000 sections ends it if the count
        // never gets there.
        for (int section = 0; d->mainStory()->pageCount() < kTargetPage + 1 && section < 1000; ++section) {
            for (int p = 0; p < 8; ++p)
                cursor.insertText(QStringLiteral("第%1節 本文の段落 %2。会員名簿と連絡先の管理について、"
                                                 "手続きの流れを説明します。 The quick brown fox jumps over the lazy dog.\n")
                                      .arg(section + 1)
                                      .arg(p + 1));
            QTextTable *table = cursor.insertTable(4, 3);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 3; ++c)
                    table->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("氏名 %1-%2").arg(r).arg(c));
            // insertTable leaves the cursor in the table's first cell; without this move the next
            // section would be nested inside that cell.
            cursor.movePosition(QTextCursor::End);
            // The page size makes pageCount in the loop condition count real pages of the text
            // area, in layout units converted from twips.
            d->mainStory()->setPageSize(QSizeF(twipsToLayout(d->page.textWidth()), twipsToLayout(d->page.textHeight())));
        }
        // Paging served only to measure the growth; the story is left without a page size, and
        // each benchmark sets its own pages on a copy.
        d->mainStory()->setPageSize(QSizeF());
        return d;
    }();
    return *doc;
}

// One image for both page benchmarks, so they paint on the same size and pixel format. A painter
// must end before the next one begins on it, which the end of each iteration's scope ensures.
QImage &canvas()
{
    static QImage image(QSize(816, 1056), QImage::Format_RGB32);
    return image;
}

void Pages_Engine(benchmark::State &state)
{
    TxDocument &doc = document();
    for (auto _ : state) {
        // A new layout in each iteration keeps the copying and page breaking inside the measured
        // time; one built before the loop would leave only the painting.
        const TxPageLayout layout(doc);
        benchmark::DoNotOptimize(layout.pageCount());
        QPainter painter(&canvas());
        layout.paintPage(painter, kTargetPage);
    }
}

void Pages_QTextDocument(benchmark::State &state)
{
    TxDocument &doc = document();
    const TxPageSetup &page = doc.page;
    const QSizeF pageSize(twipsToLayout(page.textWidth()), twipsToLayout(page.textHeight()));
    for (auto _ : state) {
        // Cloning and setting up the copy are not timed, though the engine's own copying is, so
        // this baseline is the stricter one. The copy is destroyed at the end of the iteration,
        // with the clock running.
        state.PauseTiming();
        std::unique_ptr<QTextDocument> copy(doc.mainStory()->clone());
        // A clone gets a layout of its own without the handlers of the source, so the painter for
        // the pictures has to be registered again.
        copy->documentLayout()->registerHandler(kObjectTextFormat, doc.objectPainter());
        // Qt's default margin would narrow the lines and move the page breaks away from a text
        // area that already excludes the margins.
        copy->setDocumentMargin(0);
        state.ResumeTiming();
        copy->setPageSize(pageSize);
        // Asking for the page count forces the whole document to be laid out, not just the part up
        // to the painted page.
        benchmark::DoNotOptimize(copy->pageCount());
        QPainter painter(&canvas());
        // QTextDocument stacks its pages in one tall column: page 20 starts at 19 page heights, so
        // the painter moves up by that much and the rectangle limits drawing to that page.
        painter.translate(0, -(kTargetPage - 1) * pageSize.height());
        copy->drawContents(&painter, QRectF(QPointF(0, (kTargetPage - 1) * pageSize.height()), pageSize));
    }
}

void Save_Internal(benchmark::State &state)
{
    TxDocument &doc = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(TxInternalFormat::save(doc));
}

// The baseline for all four save benchmarks. It writes the main story alone, without the header
// and footer stories.
void Save_Html(benchmark::State &state)
{
    TxDocument &doc = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.mainStory()->toHtml());
}

void Load_Internal(benchmark::State &state)
{
    // The bytes are made once, outside the timing. Each iteration loads them into a new document,
    // so its construction and destruction count here as they do in Load_Html.
    const QByteArray bytes = TxInternalFormat::save(document());
    for (auto _ : state) {
        TxDocument target;
        benchmark::DoNotOptimize(TxInternalFormat::load(target, bytes));
    }
}

void Load_Html(benchmark::State &state)
{
    const QString html = document().mainStory()->toHtml();
    for (auto _ : state) {
        TxDocument target;
        target.mainStory()->setHtml(html);
        benchmark::DoNotOptimize(target.mainStory()->characterCount());
    }
}

void Save_Word(benchmark::State &state)
{
    TxDocument &doc = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(TxWordFormat::save(doc));
}

void Load_Word(benchmark::State &state)
{
    const QByteArray bytes = TxWordFormat::save(document());
    for (auto _ : state) {
        TxDocument target;
        benchmark::DoNotOptimize(TxWordFormat::load(target, bytes));
    }
}

// The formats written and read through the codecs' document model, as the editor does.
void saveModel(benchmark::State &state, int format)
{
    TxDocument &doc = document();
    // Converting the document to the model is repeated in each iteration, so the time covers both
    // the conversion and the writing.
    for (auto _ : state)
        benchmark::DoNotOptimize(TxFileFormat::writeModel(format, TxWordFormat::toModel(doc)));
}

void loadModel(benchmark::State &state, int format)
{
    // Made by the same two steps that saveModel times, so each load reads what the matching save
    // writes.
    const QByteArray bytes = TxFileFormat::writeModel(format, TxWordFormat::toModel(document()));
    for (auto _ : state) {
        TxDocument target;
        platform::wordfile::Document model;
        // A failed read must leave the loop after the error is set, and it keeps an incomplete
        // model from being loaded and timed.
        if (!TxFileFormat::readModel(format, bytes, QString(), model)) {
            state.SkipWithError("the document was not read");
            break;
        }
        TxWordFormat::load(target, model);
        benchmark::DoNotOptimize(target.mainStory()->characterCount());
    }
}

void Save_Rtf(benchmark::State &state) { saveModel(state, kFormatRtf); }
void Load_Rtf(benchmark::State &state) { loadModel(state, kFormatRtf); }
void Save_Docx(benchmark::State &state) { saveModel(state, kFormatDocx); }
void Load_Docx(benchmark::State &state) { loadModel(state, kFormatDocx); }

// Each function is registered under its own name, which main repeats as text in its pairs and in
// the Word check; rename them together.
BENCHMARK(Pages_Engine)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Pages_QTextDocument)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Save_Internal)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Save_Html)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Load_Internal)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Load_Html)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Save_Word)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Load_Word)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Save_Rtf)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Load_Rtf)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Save_Docx)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Load_Docx)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    // A platform already chosen in the environment stays in force. The variable must be set before
    // the QApplication, which reads it while being constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Comes after the QApplication, which has by then taken its own options out of argc and argv.
    benchsupport::initialize(argc, argv);
    // The first use of the document, so it is generated here, before any benchmark runs. The count
    // is the engine's own, which may differ from the one that ended the generation.
    std::printf("document: %d pages\n", TxPageLayout(document()).pageCount());
    benchsupport::RatioReporter reporter({{"Pages_Engine", "Pages_QTextDocument", 1.5},
                                          {"Save_Internal", "Save_Html", 1.5},
                                          {"Load_Internal", "Load_Html", 1.5},
                                          {"Save_Word", "Save_Html", 1.5},
                                          {"Load_Word", "Load_Html", 1.5},
                                          {"Save_Rtf", "Save_Html", 1.5},
                                          {"Load_Rtf", "Load_Html", 1.5},
                                          {"Save_Docx", "Save_Html", 1.5},
                                          {"Load_Docx", "Load_Html", 1.5}});
    benchsupport::runBenchmarks(reporter);
    benchmark::Shutdown();
    bool within = reporter.reportRatios();
    constexpr double kWordLimitMs = 250;
    for (const char *name : {"Save_Word", "Load_Word"}) {
        // A negative time is taken as no measurement, so a benchmark that gave none is passed over
        // and does not fail the run.
        const double ms = reporter.timeOf(name);
        if (ms < 0)
            continue;
        std::printf("%-28s %8.1f ms, limit %.0f ms %s\n", name, ms, kWordLimitMs, ms <= kWordLimitMs ? "ok" : "TOO SLOW");
        // Joined with the earlier result, so a good Word time cannot hide a ratio over its limit;
        // exactly 250 ms still passes.
        within = within && ms <= kWordLimitMs;
    }
    // The exit code tells a calling script whether all the limits checked were kept.
    return within ? 0 : 1;
}
