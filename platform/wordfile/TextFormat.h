// Character and paragraph formatting of the document model that every codec reads and writes.
// Measures are whole twips and font sizes half points, as the file formats store them; colours
// are 0xRRGGBB with "unset" kept apart from black, so that a run inherits what it does not set.
#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace platform::wordfile {

// Japanese; the language every run is written with unless it says otherwise.
inline constexpr int LanguageJapanese = 0x0411;

struct CharFormat {
    QString font;           // the ASCII slot
    QString eastAsianFont;  // the East Asian slot; empty falls back to font
    int halfPoints = 20;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<std::uint32_t> color;       // 0xRRGGBB
    std::optional<std::uint32_t> background;  // shading behind the text, 0xRRGGBB
    int highlight = 0;                        // Word's highlight palette index, 0 for none
    int language = LanguageJapanese;

    bool operator==(const CharFormat &) const = default;
};

enum class Alignment { Left, Center, Right, Justify };

// One side of a paragraph's or a cell's frame; a width of 0 is no line. The colour is one of
// Word's sixteen for the readers of Word 97 files.
struct Border {
    int width = 0;  // eighths of a point
    std::uint32_t color = 0;  // 0xRRGGBB

    bool operator==(const Border &) const = default;
};

// A text frame: paragraphs (and tables) placed on the page apart from the text's flow. The
// paragraphs of one frame follow each other and have the same frame.
struct TextFrame {
    enum class From { Column, Margin, Page, Paragraph };
    int x = 0;  // twips from the horizontal origin
    int y = 0;  // twips from the vertical origin
    From horizontalFrom = From::Column;
    From verticalFrom = From::Margin;
    int width = 0;   // twips; 0 as wide as the text
    int height = 0;  // twips: positive at least, negative exactly, 0 as the text needs
    int distanceX = 0;  // from the text around, twips
    int distanceY = 0;
    bool wrapAround = true;  // text flows around the frame

    bool operator==(const TextFrame &) const = default;
};

struct ParaFormat {
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;  // relative to leftIndent; negative hangs
    int spaceBefore = 0;
    int spaceAfter = 0;
    int exactLineSpacing = 0;  // twips; 0 is single spacing
    bool pageBreakBefore = false;
    std::optional<TextFrame> frame;
    Border borderTop;
    Border borderLeft;
    Border borderBottom;
    Border borderRight;

    bool operator==(const ParaFormat &) const = default;
};

}  // namespace platform::wordfile
