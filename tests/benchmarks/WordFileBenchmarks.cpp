// The rich-text and Word 2007 codecs against the Word 97-2003 codec, in one run, on the same
// 20-page document: each format's save and load. Limits: 2 times each.
#include "platform/wordfile/DocxReader.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/RtfReader.h"
#include "platform/wordfile/RtfWriter.h"
#include "platform/wordfile/WordReader.h"
#include "platform/wordfile/WordWriter.h"
#include "tests/benchmarks/RatioReporter.h"
#include "tests/benchmarks/TwentyPageDocument.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform::wordfile;

const Document &document()
{
    static const Document d = benchsupport::twentyPageDocument();
    return d;
}

template <QByteArray (*Write)(const Document &)> void save(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Write(document()));
}

template <QByteArray (*Write)(const Document &), bool (*Read)(const QByteArray &, Document &, QString *)>
void load(benchmark::State &state)
{
    const QByteArray bytes = Write(document());
    for (auto _ : state) {
        Document target;
        QString reason;
        if (!Read(bytes, target, &reason))
            state.SkipWithError(reason.toStdString().c_str());
        benchmark::DoNotOptimize(target);
    }
}

void Save_Doc(benchmark::State &state) { save<&WordWriter::write>(state); }
void Save_Rtf(benchmark::State &state) { save<&RtfWriter::write>(state); }
void Save_Docx(benchmark::State &state) { save<&DocxWriter::write>(state); }
void Load_Doc(benchmark::State &state) { load<&WordWriter::write, &WordReader::read>(state); }
void Load_Rtf(benchmark::State &state) { load<&RtfWriter::write, &RtfReader::read>(state); }
void Load_Docx(benchmark::State &state) { load<&DocxWriter::write, &DocxReader::read>(state); }

BENCHMARK(Save_Doc)->Unit(benchmark::kMillisecond);
BENCHMARK(Save_Rtf)->Unit(benchmark::kMillisecond);
BENCHMARK(Save_Docx)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_Doc)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_Rtf)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_Docx)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    std::printf("document: %zu blocks; .doc %lld, .rtf %lld, .docx %lld bytes\n", document().body.blocks.size(),
                static_cast<long long>(WordWriter::write(document()).size()),
                static_cast<long long>(RtfWriter::write(document()).size()),
                static_cast<long long>(DocxWriter::write(document()).size()));
    return benchsupport::runAndReport(argc, argv, {{"Save_Rtf", "Save_Doc", 2.0},
                                                   {"Save_Docx", "Save_Doc", 2.0},
                                                   {"Load_Rtf", "Load_Doc", 2.0},
                                                   {"Load_Docx", "Load_Doc", 2.0}});
}
