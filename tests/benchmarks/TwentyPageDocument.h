// The document the codecs' benchmarks share: about 20 A4 pages as the editor writes them, with
// formatted paragraphs, a table in every section, link and tag fields, two pictures and a header
// and footer. The same model for every format, so that their times compare.
#pragma once

#include "platform/wordfile/Document.h"
#include "platform/wordfile/FieldInstruction.h"

namespace benchsupport {

// Builds the model in memory from constants and loop counters alone, so each call gives the same
// content. Two small lambdas make the paragraphs and fields from shared formats. The blocks go in
// reading order: two picture paragraphs, then for each section a heading, eight text paragraphs
// and a table, 2 + 36 * 10 = 362 blocks in all. Page size, header and footer are set last, and the
// document is returned by value.
inline platform::wordfile::Document twentyPageDocument()
{
    using namespace platform::wordfile;
    constexpr int Sections = 36;  // eight paragraphs and a 4 by 3 table each: about 20 pages
    CharFormat body;
    body.font = QStringLiteral("ＭＳ Ｐゴシック");
    // Copied after the font is set, so headings share the body's font and differ only in size,
    // weight and colour; 28 half-points are 14 pt.
    CharFormat heading = body;
    heading.halfPoints = 28;
    heading.bold = true;
    heading.color = 0x855A50;
    ParaFormat headingParagraph;
    headingParagraph.spaceBefore = 180;
    headingParagraph.spaceAfter = 160;
    ParaFormat bodyParagraph;
    bodyParagraph.leftIndent = 60;
    bodyParagraph.alignment = Alignment::Justify;

    auto paragraph = [](const QString &text, const CharFormat &format, const ParaFormat &paraFormat) {
        Paragraph p;
        p.format = paraFormat;
        p.markFormat = format;
        p.content.emplace_back(Run{text, format});
        return p;
    };
    auto field = [&](int type, const QString &data, const QString &caption) {
        Field f;
        f.type = type;
        f.data = data;
        f.editAttribute = FieldInstruction::EditorAttribute;
        // Encoded from the field itself, so type, data and edit attribute must be set before this
        // call.
        f.instruction = FieldInstruction::encode(f);
        CharFormat link = body;
        link.underline = true;
        link.color = 0x0000FF;
        f.result = {Run{caption, link}};
        return f;
    };

    Document document;
    Picture picture;
    picture.kind = QStringLiteral("png");
    // Only the eight signature bytes are PNG; the 24 * 1024 bytes after them are one repeated
    // filler value, so the picture has bulk, 24,584 bytes, but no image to decode.
    picture.data = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(24 * 1024, '\x5a');
    picture.widthTwips = 3000;
    picture.heightTwips = 1800;
    picture.format = body;
    for (int i = 0; i < 2; ++i) {
        Paragraph p = paragraph(QStringLiteral("図 %1 ").arg(i + 1), body, {});
        // Copies the picture, since the second pass needs it again.
        p.content.emplace_back(picture);
        document.body.blocks.emplace_back(std::move(p));
    }
    for (int section = 1; section <= Sections; ++section) {
        document.body.blocks.emplace_back(paragraph(QStringLiteral("第%1節 会員名簿の管理").arg(section), heading, headingParagraph));
        for (int p = 1; p <= 8; ++p) {
            Paragraph text = paragraph(QStringLiteral("本文の段落 %1。会員名簿と連絡先の管理について、手続きの流れを説明します。"
                                                      "The quick brown fox jumps over the lazy dog. ").arg(p),
                                       body, bodyParagraph);
            // One paragraph in eight carries both kinds of field, which gives 36 of each; the
            // section number in their data keeps them distinct.
            if (p == 4) {
                text.content.emplace_back(field(1, QStringLiteral("http://example.com/%1").arg(section), QStringLiteral("詳細")));
                text.content.emplace_back(field(2, QStringLiteral("TG_%1").arg(section), QStringLiteral("タグ")));
            }
            document.body.blocks.emplace_back(std::move(text));
        }
        Table table;
        for (int r = 0; r < 4; ++r) {
            TableRow row;
            for (int c = 0; c < 3; ++c) {
                TableCell cell;
                cell.width = 3000;
                cell.top = cell.bottom = Border{4, 0x000000};
                if (r == 0)
                    cell.shading = 0xDDEEFF;
                cell.paragraphs = {paragraph(QStringLiteral("氏名 %1-%2").arg(r).arg(c), body, {})};
                row.cells.push_back(std::move(cell));
            }
            table.rows.push_back(std::move(row));
        }
        document.body.blocks.emplace_back(std::move(table));
    }
    // 11906 by 16838 twips is A4, 210 by 297 mm.
    document.page() = PageSetup{11906, 16838, 850, 850, 567, 567, false};
    document.headersFooters[HeaderEveryPage].blocks = {paragraph(QStringLiteral("社内報 ヘッダー"), body, {})};
    document.headersFooters[FooterEveryPage].blocks = {paragraph(QStringLiteral("フッター"), body, {})};
    return document;
}

}  // namespace benchsupport
