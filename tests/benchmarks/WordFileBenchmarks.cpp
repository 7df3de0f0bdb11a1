// The Word 97-2003, rich-text and Word 2007 codecs against QTextDocument itself, in one run, on
// the same 20-page model: each format's save and load against toHtml and setHtml of the same
// document, made the engine's story once, before any timing, by the editor's own conversion.
// Limits: 1.5 times each.
#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxWordFormat.h"
#include "platform/wordfile/DocxReader.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/RtfReader.h"
#include "platform/wordfile/RtfWriter.h"
#include "platform/wordfile/WordReader.h"
#include "platform/wordfile/WordWriter.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/TwentyPageDocument.h"

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace platform::wordfile;

// The model is built on the first call and shared by all later ones. main's printf makes that
// first call, so no benchmark pays for the building.
const Document &document()
{
    // The returned reference stays valid for the whole run, and since it is const no codec can
    // change the input of the next one.
    static const Document d = benchsupport::twentyPageDocument();
    return d;
}

// The same document as the editor shows it: the story Qt writes and reads as HTML.
const QTextDocument &story()
{
    // The lambda runs once, at the first call, and needs the QApplication that main has made by
    // then. The pointer is never deleted, so no TxDocument destructor runs at exit, when that
    // application is already gone.
    static const platform::richtext::TxDocument *d = [] {
        auto *converted = new platform::richtext::TxDocument;
        platform::richtext::TxWordFormat::load(*converted, document());
        return converted;
    }();
    return *d->mainStory();
}

// The writer is a template argument, so one loop serves the three formats. DoNotOptimize takes the
// returned bytes, which keeps the compiler from dropping the call as unused.
template <QByteArray (*Write)(const Document &)> void save(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Write(document()));
}

template <QByteArray (*Write)(const Document &), bool (*Read)(const QByteArray &, Document &, QString *)>
void load(benchmark::State &state)
{
    // The input is written once, outside the loop, so only the reading is timed.
    const QByteArray bytes = Write(document());
    for (auto _ : state) {
        // Each pass reads into a new Document, so nothing left by the pass before can change the
        // work. Its construction and destruction are part of the measured time.
        Document target;
        QString reason;
        // A failed read marks the benchmark as failed with the reader's own reason; the current
        // pass still runs to its end.
        if (!Read(bytes, target, &reason))
            state.SkipWithError(reason.toStdString().c_str());
        benchmark::DoNotOptimize(target);
    }
}

void Save_Html(benchmark::State &state)
{
    const QTextDocument &source = story();
    for (auto _ : state)
        benchmark::DoNotOptimize(source.toHtml());
}

void Load_Html(benchmark::State &state)
{
    // The HTML is made before the loop, as load() does with its bytes, so both sides time reading
    // alone.
    const QString html = story().toHtml();
    for (auto _ : state) {
        QTextDocument target;
        target.setHtml(html);
        benchmark::DoNotOptimize(target.characterCount());
    }
}

void Save_Doc(benchmark::State &state) { save<&WordWriter::write>(state); }
void Save_Rtf(benchmark::State &state) { save<&RtfWriter::write>(state); }
void Save_Docx(benchmark::State &state) { save<&DocxWriter::write>(state); }
void Load_Doc(benchmark::State &state) { load<&WordWriter::write, &WordReader::read>(state); }
void Load_Rtf(benchmark::State &state) { load<&RtfWriter::write, &RtfReader::read>(state); }
void Load_Docx(benchmark::State &state) { load<&DocxWriter::write, &DocxReader::read>(state); }

// BENCHMARK registers each function under its own name, and main's limits refer to that text:
// renaming a function means renaming it there too.
BENCHMARK(Save_Html)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Save_Doc)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Save_Rtf)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Save_Docx)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Load_Html)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Load_Doc)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Load_Rtf)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Load_Docx)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // before. A value given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The arguments write every format once, so the model and the story exist before the first
    // timing starts. The casts match %lld to the sizes.
    std::printf("document: %zu blocks; .doc %lld, .rtf %lld, .docx %lld bytes; HTML %lld characters\n",
                document().body.blocks.size(), static_cast<long long>(WordWriter::write(document()).size()),
                static_cast<long long>(RtfWriter::write(document()).size()),
                static_cast<long long>(DocxWriter::write(document()).size()),
                static_cast<long long>(story().toHtml().size()));
    // Each entry gives a benchmark, the HTML one it is compared with and the largest ratio
    // allowed: if Load_Html takes 10 ms, Load_Doc may take 15 ms.
    return benchsupport::runAndReport(argc, argv, {{"Save_Doc", "Save_Html", 1.5},
                                                   {"Save_Rtf", "Save_Html", 1.5},
                                                   {"Save_Docx", "Save_Html", 1.5},
                                                   {"Load_Doc", "Load_Html", 1.5},
                                                   {"Load_Rtf", "Load_Html", 1.5},
                                                   {"Load_Docx", "Load_Html", 1.5}});
}
