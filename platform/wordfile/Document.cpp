#include "platform/wordfile/Document.h"

namespace platform::wordfile {

namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

QString Paragraph::plainText() const
{
    QString text;
    for (const Inline &piece : content) {
        std::visit(Overloaded{
            [&](const Run &run) { text += run.text; },
            [&](const Field &field) {
                for (const Run &run : field.result)
                    text += run.text;
            },
            [&](const Picture &) { text += QChar(1); },
        }, piece);
    }
    return text;
}

QString Story::plainText() const
{
    QString text;
    for (const Block &block : blocks) {
        if (const auto *paragraph = std::get_if<Paragraph>(&block)) {
            text += paragraph->plainText() + QChar(10);
            continue;
        }
        for (const TableRow &row : std::get<Table>(block).rows)
            for (const TableCell &cell : row.cells)
                for (const Paragraph &paragraph : cell.paragraphs)
                    text += paragraph.plainText() + QChar(10);
    }
    return text;
}

int Document::headerFooterFlags() const
{
    int flags = 0;
    for (const auto &[flag, story] : headersFooters)
        flags |= flag;
    return flags;
}

}  // namespace platform::wordfile
