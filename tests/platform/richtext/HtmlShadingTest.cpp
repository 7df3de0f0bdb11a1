// What another program's page shades comes in as shading, and what it leaves see-through does
// not: "transparent" behind text, a run or a cell is no shading (never black), and a colour one
// can see through is stored as it shows over the white page.
#include "platform/richtext/TxHtmlImport.h"

#include <gtest/gtest.h>

#include <optional>

namespace richtext_test {
namespace html_shading {

namespace wf = platform::wordfile;
namespace TxHtmlImport = platform::richtext::TxHtmlImport;
using namespace Qt::StringLiterals;

const wf::Run *runOf(const wf::Document &document, const QString &text)
{
    for (const wf::Block &block : document.body.blocks)
        if (const auto *paragraph = std::get_if<wf::Paragraph>(&block))
            for (const wf::Inline &piece : paragraph->content)
                if (const auto *run = std::get_if<wf::Run>(&piece); run && run->text.contains(text))
                    return run;
    return nullptr;
}

const wf::TableCell *cellOf(const wf::Document &document)
{
    for (const wf::Block &block : document.body.blocks)
        if (const auto *table = std::get_if<wf::Table>(&block))
            return &table->rows.front().cells.front();
    return nullptr;
}

struct Shade {
    const char *background;
    std::optional<std::uint32_t> shading;
};

const Shade kShades[] = {
    {"transparent", std::nullopt},
    {"rgba(255, 0, 0, 0)", std::nullopt},
    {"rgba(0, 0, 0, 0.5)", 0x808080},
    {"rgba(0, 0, 255, 0.25)", 0xC0C0FF},
    {"#ffcc00", 0xFFCC00},
    {"rgb(0, 0, 0)", 0x000000},
};

TEST(HtmlShading, TransparentIsNoShadingForTextRunsAndCells)
{
    for (const Shade &shade : kShades) {
        SCOPED_TRACE(shade.background);
        const QString css = u"background: %1"_s.arg(QLatin1StringView(shade.background));
        const wf::Document document = TxHtmlImport::readText(
            u"<html><body><p style=\"%1\">段落</p><p>前<span style=\"%1\">範囲</span>後</p>"
            "<table><tr><td style=\"%1\">セル</td><td>隣</td></tr></table></body></html>"_s.arg(css),
            QString());
        for (const QString &text : {u"段落"_s, u"範囲"_s}) {
            const wf::Run *run = runOf(document, text);
            ASSERT_TRUE(run) << text.toStdString();
            EXPECT_EQ(run->format.background, shade.shading) << text.toStdString();
        }
        const wf::TableCell *cell = cellOf(document);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->shading, shade.shading);
    }
}

}  // namespace html_shading
}  // namespace richtext_test
