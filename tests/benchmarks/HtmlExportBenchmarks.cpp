// The HTML export of the 20-page document with tables and two pictures against the engine's best
// for the same content: QTextDocument::toHtml of the story written to a file. The export writes the
// engine's page, rewrites it through the clean-up passes and writes the pictures folder. Limit: 3
// times, on the median of fifteen rounds' ratios, each round one run of each side next to each
// other, so that a change in the machine's load falls on both sides alike (a single pass moves by
// half either way on a busy machine; PairedRounds.h). Each side writes its page once untimed first,
// then again: the export writes its page and pictures beside their places and puts them in as a
// set, Qt's side overwrites its file in place and cuts it to size (emptying a file just written
// waits for the disk to take its earlier contents, which a busy disk makes slow).
#include "documents/editor/Frmt.h"
#include "documents/html/yHtm.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxWordFormat.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/TwentyPageDocument.h"

#include "core/Sys.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Fixture {
    QTemporaryDir folder;
    platform::richtext::TxControl control;

    Fixture()
    {
        for (int preset = 0; preset < 8; ++preset)
            documents::Frmt::preset(preset) = documents::Frmt::defaultPreset(preset);
        Sys::gLnSp = 1.2f;
        platform::richtext::TxWordFormat::load(control.document(), benchsupport::twentyPageDocument());
        control.resize(900, 700);
    }
};

Fixture &fixture()
{
    static Fixture *f = new Fixture;
    return *f;
}

void Export_yHtm(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.folder.filePath(QStringLiteral("page.htm"));
    documents::yHtm exporter;
    const auto save = [&] { return exporter.cSaveHtm(f.control, false, path, QString(), QStringLiteral("会員名簿")); };
    if (!save())
        state.SkipWithError("the page could not be written");
    for (auto _ : state)
        save();
}
BENCHMARK(Export_yHtm)->Unit(benchmark::kMillisecond);

// The engine's own page alone, to tell the engine's share from the rewriting's.
void Export_EnginePage(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.folder.filePath(QStringLiteral("engine.htm"));
    if (!f.control.saveFile(path, 4))
        state.SkipWithError("the page could not be written");
    for (auto _ : state)
        f.control.saveFile(path, 4);
}
BENCHMARK(Export_EnginePage)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

bool saveToHtml(Fixture &f, const QString &path)
{
    const QByteArray page = f.control.currentStory()->toHtml().toUtf8();
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.write(page) == page.size() && file.resize(page.size());
}

void Export_toHtml(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.folder.filePath(QStringLiteral("plain.htm"));
    if (!saveToHtml(f, path))
        state.SkipWithError("the page could not be written");
    for (auto _ : state)
        saveToHtml(f, path);
}
BENCHMARK(Export_toHtml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("document: %d pages\n", fixture().control.pageCount());
    const int status = benchsupport::runAndReport(argc, argv, {{"Export_yHtm", "Export_toHtml", 3.0}});
    fixture().folder.remove();  // the fixture is never destroyed (its widget would outlive the application)
    return status;
}
