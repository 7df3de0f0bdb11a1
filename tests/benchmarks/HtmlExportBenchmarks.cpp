// The HTML export of the 20-page document with tables and two pictures against the engine's best
// for the same content: QTextDocument::toHtml of the story and the document's two pictures, each
// written whole and flushed to the disk as QSaveFile writes a file. The export writes the engine's
// page, rewrites it through the clean-up passes and writes the pictures folder, every file whole
// and flushed too, so that both sides wait for the disk alike. Limit: 1.5 times, on the median of
// fifteen rounds' ratios, each round one run of each side next to each other, so that a change in
// the machine's load falls on both sides alike (a single pass moves by half either way on a busy
// machine; PairedRounds.h). Each side writes its files once untimed first, then again.
#include "documents/editor/Frmt.h"
#include "documents/html/yHtm.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxWordFormat.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/TwentyPageDocument.h"

#include "core/Sys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <variant>

namespace {

// The pictures' bytes as the document holds them.
QList<QByteArray> picturesOf(const platform::wordfile::Document &document)
{
    QList<QByteArray> pictures;
    for (const platform::wordfile::Block &block : document.body.blocks)
        if (const auto *paragraph = std::get_if<platform::wordfile::Paragraph>(&block))
            for (const platform::wordfile::Inline &part : paragraph->content)
                if (const auto *picture = std::get_if<platform::wordfile::Picture>(&part))
                    pictures << picture->data;
    return pictures;
}

struct Fixture {
    QTemporaryDir folder;
    platform::richtext::TxControl control;
    QList<QByteArray> pictures;

    Fixture()
    {
        for (int preset = 0; preset < 8; ++preset)
            documents::Frmt::preset(preset) = documents::Frmt::defaultPreset(preset);
        Sys::gLnSp = 1.2f;
        const platform::wordfile::Document document = benchsupport::twentyPageDocument();
        pictures = picturesOf(document);
        platform::richtext::TxWordFormat::load(control.document(), document);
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

// Qt's way of writing a file whole: beside it, flushed to the disk, then renamed over it.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The page, then its pictures in the folder beside it.
bool saveToHtml(Fixture &f, const QString &path)
{
    if (!writeWhole(path, f.control.currentStory()->toHtml().toUtf8()))
        return false;
    const QString pictures = path + QStringLiteral("_files/");
    for (qsizetype i = 0; i < f.pictures.size(); ++i)
        if (!writeWhole(pictures + QStringLiteral("image%1.png").arg(i + 1), f.pictures[i]))
            return false;
    return true;
}

void Export_toHtml(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.folder.filePath(QStringLiteral("plain.htm"));
    if (!QDir().mkpath(path + QStringLiteral("_files")) || !saveToHtml(f, path))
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
    const int status = benchsupport::runAndReport(argc, argv, {{"Export_yHtm", "Export_toHtml", 1.5}});
    fixture().folder.remove();  // the fixture is never destroyed (its widget would outlive the application)
    return status;
}
