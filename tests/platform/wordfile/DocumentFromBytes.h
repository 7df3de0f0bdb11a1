// A document of any shape, made from bytes as a fuzzer hands them over: each byte chooses what
// comes next (a paragraph, a table of 1 to 300 columns, tables inside cells 24 deep, long
// text, a link, a picture, cells wider than any page, merged and tall rows). The text is words
// numbered in reading order ("w1", "w2", …), so that a writer's output read back can be checked
// word for word; bytes that run out choose the first choice.
#pragma once

#include "tests/platform/wordfile/NestedTables.h"
#include "tests/platform/wordfile/WordFixtures.h"

#include "platform/wordfile/Document.h"
#include "platform/wordfile/FieldInstruction.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace wordtest {

class DocumentFromBytes {
public:
    explicit DocumentFromBytes(const QByteArray &bytes) : m_bytes(bytes) {}

    platform::wordfile::Document build()
    {
        platform::wordfile::Document document;
        blocks(document.body.blocks, 0);
        if (document.body.blocks.empty())
            document.body.blocks.emplace_back(paragraph());
        return document;
    }

    // The words written, in reading order.
    const QStringList &words() const { return m_words; }

private:
    // At most this many cells in one document, so that one input stays quick to write and read.
    static constexpr int CellBudget = 200;
    static constexpr int MaxDepth = 24;

    int next(int choices)
    {
        if (m_at >= m_bytes.size())
            return 0;
        return static_cast<unsigned char>(m_bytes[m_at++]) % choices;
    }

    QString word()
    {
        m_words << QStringLiteral("w%1").arg(m_words.size() + 1);
        return m_words.back();
    }

    platform::wordfile::CharFormat format()
    {
        static const std::array<QString, 3> fonts = {QString(), QStringLiteral("ＭＳ 明朝"), QStringLiteral("Arial")};
        platform::wordfile::CharFormat f;
        f.font = fonts[std::size_t(next(3))];
        f.halfPoints = 16 + 4 * next(4);
        f.bold = next(4) == 0;
        f.italic = next(8) == 0;
        return f;
    }

    // Words each followed by a blank, so that runs side by side keep their words apart.
    platform::wordfile::Run run(int wordCount)
    {
        QString text;
        for (int i = 0; i < wordCount; ++i)
            text += word() + QLatin1Char(' ');
        return {text, format()};
    }

    static QByteArray png()
    {
        static const QByteArray bytes = encodedImage("PNG", 4, 3);
        return bytes;
    }

    platform::wordfile::Paragraph paragraph()
    {
        using namespace platform::wordfile;
        Paragraph p;
        p.markFormat = format();
        for (int piece = next(4); piece >= 0; --piece) {
            switch (next(6)) {
            case 0: {
                Field link;
                link.type = 1 + next(2);
                link.data = link.type == 1 ? QStringLiteral("http://example.com/") + QString::number(m_words.size()) : QStringLiteral("TG_1");
                link.editAttribute = FieldInstruction::EditorAttribute;
                link.instruction = FieldInstruction::encode(link);
                link.result = {run(1 + next(3))};
                p.content.emplace_back(link);
                break;
            }
            case 1: {
                Picture picture;
                picture.kind = QStringLiteral("png");
                picture.data = png();
                picture.widthTwips = 60 * (1 + next(50));
                picture.heightTwips = 45 * (1 + next(50));
                p.content.emplace_back(picture);
                break;
            }
            case 2: p.content.emplace_back(run(next(8) == 0 ? 300 : 1 + next(20))); break;  // now and then a long one
            default: p.content.emplace_back(run(1 + next(6))); break;
            }
        }
        return p;
    }

    platform::wordfile::Table table(int depth)
    {
        using namespace platform::wordfile;
        static constexpr std::array<int, 12> widths = {1, 2, 3, 5, 21, 22, 23, 62, 63, 64, 100, 300};
        const int columns = widths[std::size_t(next(int(widths.size())))];
        const int rows = next(6) == 0 ? 12 : 1 + next(4);
        static constexpr std::array<int, 5> cellWidths = {0, 400, 1500, 3000, 40000};  // 0: the row shares the page
        Table out;
        for (int r = 0; r < rows && m_cells < CellBudget; ++r) {
            TableRow row;
            row.height = std::array<int, 3>{0, 600, -300}[std::size_t(next(3))];
            for (int c = 0; c < columns && m_cells < CellBudget; ++c) {
                ++m_cells;
                TableCell cell;
                cell.width = cellWidths[std::size_t(next(int(cellWidths.size())))];
                // A merged cell holds no text of its own, as the merge shows only the first.
                if (c > 0 && row.cells.back().horizontalMerge != Merge::None && next(3) == 0) {
                    cell.horizontalMerge = Merge::Continued;
                    cell.paragraphs.emplace_back();
                    row.cells.push_back(std::move(cell));
                    continue;
                }
                if (next(12) == 0)
                    cell.horizontalMerge = Merge::First;
                cell.shading = next(6) == 0 ? std::optional<std::uint32_t>(0xFFEECC) : std::nullopt;
                blocksOfCell(cell, depth + 1);
                row.cells.push_back(std::move(cell));
            }
            out.rows.push_back(std::move(row));
        }
        return out;
    }

    void blocksOfCell(platform::wordfile::TableCell &cell, int depth)
    {
        using namespace platform::wordfile;
        std::vector<Block> content;
        blocks(content, depth);
        for (Block &block : content) {
            if (auto *p = std::get_if<Paragraph>(&block))
                cell.paragraphs.push_back(std::move(*p));
            else
                cell.tables.push_back({cell.paragraphs.size(), std::move(std::get<Table>(block))});
        }
    }

    // One to four blocks; a table only while the budget and depth allow.
    void blocks(std::vector<platform::wordfile::Block> &out, int depth)
    {
        for (int count = next(4); count >= 0; --count) {
            const bool table = next(3) == 0 && depth < MaxDepth && m_cells < CellBudget;
            if (table)
                out.emplace_back(this->table(depth));
            else
                out.emplace_back(paragraph());
        }
    }

    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    int m_cells = 0;
    QStringList m_words;
};

// The words of a document's paragraphs, in reading order.
inline QStringList readingWords(const platform::wordfile::Document &document)
{
    static const QRegularExpression separators(QStringLiteral("[\\s\\x01-\\x1f\\x{a0}]+"));
    return paragraphTexts(document).join(QLatin1Char(' ')).split(separators, Qt::SkipEmptyParts);
}

}  // namespace wordtest
