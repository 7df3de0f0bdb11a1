// Small builders of documents and the editor's own formats (the eight text presets, the paper
// table) shared by the codec's tests.
#pragma once

#include "platform/wordfile/Document.h"
#include "platform/wordfile/FieldInstruction.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <vector>

namespace wordtest {

using namespace platform::wordfile;
// Inside a test body "Run" names the test's own member.
using TextRun = platform::wordfile::Run;

inline CharFormat msGothic()
{
    CharFormat f;
    f.font = QStringLiteral("ＭＳ Ｐゴシック");
    return f;
}

inline Paragraph para(const QString &text, const CharFormat &format = msGothic(), const ParaFormat &paraFormat = {})
{
    Paragraph p;
    p.format = paraFormat;
    p.markFormat = format;
    if (!text.isEmpty())
        p.content.emplace_back(Run{text, format});
    return p;
}

inline TableCell cell(const Paragraph &paragraph, int width)
{
    TableCell c;
    c.paragraphs = {paragraph};
    c.width = width;
    return c;
}

// A small image encoded as "png" or "jpeg", of the given pixel size.
inline QByteArray encodedImage(const char *format, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    for (int x = 0; x < width; ++x)
        image.setPixelColor(x, x % height, Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline Picture picture(const QString &kind, const QByteArray &data, int widthTwips, int heightTwips)
{
    Picture p;
    p.kind = kind;
    p.data = data;
    p.widthTwips = widthTwips;
    p.heightTwips = heightTwips;
    p.format = msGothic();
    return p;
}

// A field other than the editor's marked ones (PAGE, MERGEFIELD and the like).
inline Field otherField(const QString &instruction, std::vector<Run> result)
{
    Field field;
    field.instruction = instruction;
    field.result = std::move(result);
    return field;
}

// A link, tag or tooltip as the editor inserts it.
inline Field markedField(int type, const QString &data, std::vector<Run> caption)
{
    Field field;
    field.type = type;
    field.data = data;
    field.editAttribute = FieldInstruction::EditorAttribute;
    field.instruction = FieldInstruction::encode(field);
    field.result = std::move(caption);
    return field;
}

// The look of a link field: underlined, in the link colour.
inline CharFormat linkFormat()
{
    CharFormat f = msGothic();
    f.underline = true;
    f.color = 0x8080FF;
    f.background = 0xFFFFFF;
    return f;
}

inline Document oneParagraph(const QString &text, const CharFormat &format = msGothic(), const ParaFormat &paraFormat = {})
{
    Document document;
    document.body.blocks.emplace_back(para(text, format, paraFormat));
    return document;
}

// A text-format preset as the editor applies it: font, size, colours, bold, alignment, left
// indent, spacing before and after, right and first-line indent, and for the paragraph styles
// an exact line height of the size times 1.2.
struct Preset {
    const char *name;
    int points;
    std::uint32_t fore;
    bool bold;
    Alignment alignment;
    int leftIndent;
    int before;
    int after;
    bool paragraphStyle;

    CharFormat character() const
    {
        CharFormat f = msGothic();
        f.halfPoints = 2 * points;
        f.color = fore;
        f.background = 0xFFFFFF;
        f.bold = bold;
        return f;
    }

    ParaFormat paragraph() const
    {
        ParaFormat p;
        p.alignment = alignment;
        p.leftIndent = leftIndent;
        p.spaceBefore = before;
        p.spaceAfter = after;
        if (paragraphStyle)
            p.exactLineSpacing = points * 20 * 12 / 10;
        return p;
    }
};

inline std::vector<Preset> presets()
{
    return {
        {"見出１", 14, 0x855A50, true, Alignment::Left, 160, 180, 160, true},
        {"見出２", 12, 0x54684D, true, Alignment::Left, 160, 140, 120, true},
        {"見出３", 11, 0x3A3F56, true, Alignment::Left, 160, 100, 80, true},
        {"本文", 10, 0x000000, false, Alignment::Left, 60, 0, 0, true},
        {"強調", 10, 0x000000, true, Alignment::Left, 60, 0, 0, false},
        {"補足", 9, 0x808080, false, Alignment::Left, 60, 0, 0, false},
        {"header", 9, 0x3A3F56, false, Alignment::Right, 0, 0, 0, false},
        {"footer", 9, 0x3A3F56, false, Alignment::Right, 0, 0, 0, false},
    };
}

struct Paper {
    const char *name;
    int width;
    int height;

    PageSetup page(bool landscape) const
    {
        PageSetup p;
        p.width = landscape ? height : width;
        p.height = landscape ? width : height;
        p.left = p.right = p.width / 10;
        p.top = p.bottom = p.height / 10;
        p.landscape = landscape;
        return p;
    }
};

// The editor's paper table in twips.
inline std::vector<Paper> papers()
{
    return {{"A4", 11900, 16838}, {"Letter", 12240, 15840}, {"B5", 10318, 14581}};
}

}  // namespace wordtest
