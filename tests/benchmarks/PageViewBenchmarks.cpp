// The page view painting page 20 of a 20-page document against painting page 1 of it, in one
// run: a deep page must cost what the first does (the pages are laid out once and kept, and a
// page is drawn without drawing the ones before it). Limit: 1.2 times, on the median of fifteen
// rounds' ratios, each round one run of each side next to each other, so that both meet a busy
// machine's load alike (PairedRounds.h).
#include "core/Sys.h"
#include "documents/print/sbTvw.h"
#include "platform/richtext/TxControl.h"
#include "tests/benchmarks/PairedRounds.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPages = 20;
constexpr int kParagraphsPerPage = 16;

struct Fixture {
    std::unique_ptr<QWidget> business;
    std::unique_ptr<platform::richtext::TxControl> control;
    std::unique_ptr<documents::sbTvw> view;
    QImage canvas;

    Fixture()
    {
        Sys::bRun = true;
        business = std::make_unique<QWidget>();
        business->resize(1000, 760);
        Sys::oActFrm = business.get();
        control = std::make_unique<platform::richtext::TxControl>();
        control->setPageWidth(11906);
        control->setPageHeight(16838);
        control->setHeaderFooterFlags(1);
        control->editHeaderFooter(1);
        control->setSelText(QStringLiteral("会員名簿 ヘッダー"));
        control->editHeaderFooter(0);
        // Pages alike: the same paragraphs on each, each page ended by a page break.
        QString text;
        for (int page = 1; page <= kPages; ++page) {
            for (int paragraph = 1; paragraph <= kParagraphsPerPage; ++paragraph)
                text += QStringLiteral("会員名簿と連絡先の管理について、手続きの流れを説明します。"
                                       "The quick brown fox jumps over the lazy dog. 第%1頁 第%2段落。\n")
                            .arg(page)
                            .arg(paragraph);
            if (page < kPages)
                text += QChar(12) + QStringLiteral("\n");
        }
        control->setSelText(text);
        view = std::make_unique<documents::sbTvw>();
        view->tvLoad(control.get(), QString(), QString());
        canvas = QImage(view->pageBox()->size(), QImage::Format_ARGB32_Premultiplied);
    }
};

Fixture &fixture()
{
    static Fixture *f = new Fixture;
    return *f;
}

// Shows a page through the page menu and paints the page box as the window would.
void paintPage(benchmark::State &state, int menuItem)
{
    Fixture &f = fixture();
    f.view->pageItem(menuItem)->trigger();
    for (auto _ : state) {
        f.view->pageBox()->render(&f.canvas);
        benchmark::DoNotOptimize(f.canvas.constBits());
    }
}

void PaintPage_Twenty(benchmark::State &state)
{
    paintPage(state, 3);  // 最後
}
BENCHMARK(PaintPage_Twenty)->Unit(benchmark::kMicrosecond)->MinTime(0.1);

void PaintPage_One(benchmark::State &state)
{
    paintPage(state, 0);  // 最初
}
BENCHMARK(PaintPage_One)->Unit(benchmark::kMicrosecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("document: %d pages, page %d shown last\n", fixture().view->pageCount(), fixture().view->pageCount());
    return benchsupport::runAndReport(argc, argv, {{"PaintPage_Twenty", "PaintPage_One", 1.2}});
}
