// The document model that the Word 97-2003, RTF and .docx codecs read and write and the rich-text
// engine maps to and from its own document. It follows the engine's shape: a story is a list of
// blocks (paragraphs and tables), a paragraph a list of inline pieces (runs, fields, pictures).
// Inside a run's text, 11 breaks a line, 12 breaks a page, 1 stands for an object and 8 for a
// drawn object's anchor, as in the engine's text; paragraph ends, cell ends and field marks are
// structure, never characters.
#pragma once

#include "platform/wordfile/PageSetup.h"
#include "platform/wordfile/TextFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace platform::wordfile {

struct Run {
    QString text;
    CharFormat format;

    bool operator==(const Run &) const = default;
};

// A field as its instruction (for example HYPERLINK "x") and the result the reader shows. A marked
// field of the editor (a link, tag or tooltip) also has its type and data; its instruction is then
// made from them on save, and read back into them on load.
struct Field {
    QString instruction;
    std::vector<Run> result;
    int type = 0;  // 0 another field, 1 a link or template field, 2 a tag or tooltip
    QString data;
    int editAttribute = 0;

    bool operator==(const Field &) const = default;
};

// An inline picture: the encoded image as it was stored and its displayed size. For "png" and
// "jpeg" the data is the image file; for "dib", "wmf", "emf" and "pict" it is the file's whole
// blip record, kept for the next save; "blip" (a picture that could not be made out) and
// "metafile" (an old-style one) keep what followed the picture's header.
struct Picture {
    QByteArray data;
    QString kind;
    int widthTwips = 0;
    int heightTwips = 0;
    CharFormat format;
    QString linkedFile;  // the file a linked picture shows; its data is the copy kept in the file
    int exportFormat = 0;  // the engine's HTML export setting, kept: 3 PNG, otherwise as stored

    bool operator==(const Picture &) const = default;
};

using Inline = std::variant<Run, Field, Picture>;

struct Paragraph {
    ParaFormat format;
    std::vector<Inline> content;
    // The format of the paragraph mark, which an empty paragraph's height depends on.
    CharFormat markFormat;

    bool operator==(const Paragraph &) const = default;
    QString plainText() const;
};

enum class VerticalAlignment { Top, Center, Bottom };

// How a cell takes part in a merge: the first cell of a merged range or one merged into it.
enum class Merge { None, First, Continued };

struct NestedTable;

// Tables nest at most this deep in a document read and in the engine's: a deeper table's text
// stays in its cell at this depth, as paragraphs. Laying a nested table out takes twice as long
// as laying out its content, so each level doubles the time of every layout of the outermost.
inline constexpr std::size_t MaxTableDepth = 6;

// A row holds at most this many cells in a document read and in the engine's: a Word 97-2003 file,
// the form remarks are stored in, holds no wider row. The cells past the bound come in as the
// content of the row's last cell, in reading order.
inline constexpr std::size_t MaxRowCells = 63;

struct TableCell {
    std::vector<Paragraph> paragraphs;
    int width = 0;  // twips
    std::optional<std::uint32_t> shading;  // 0xRRGGBB behind the cell
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    Border top;
    Border left;
    Border bottom;
    Border right;
    Merge horizontalMerge = Merge::None;
    Merge verticalMerge = Merge::None;
    std::vector<NestedTable> tables;  // tables inside the cell, among its paragraphs

    bool operator==(const TableCell &) const = default;
    // A table, or a paragraph with something in it: more than a merged cell's empty mark.
    bool holdsText() const;
};

struct TableRow {
    std::vector<TableCell> cells;
    int height = 0;  // twips: positive at least, negative exactly, 0 as the text needs

    bool operator==(const TableRow &) const = default;
    // Brings the row within MaxRowCells: the paragraphs and tables of the cells past the bound
    // join its last cell, which spans their widths and takes part in no merge.
    void keepCellsWithinBound();
};

struct Table {
    std::vector<TableRow> rows;

    bool operator==(const Table &) const = default;
    // Puts each cell under its columns, the edges of all rows' cells: a cell as wide as several
    // columns (how .doc and .rtf store a cell merged across them) becomes the first of a merge
    // across them, followed by one merged cell for each further column. A table with a cell of
    // unknown width stays as it is.
    void placeCellsInColumns();
};

// A table inside a cell, standing before the cell's paragraph of index `before` (after the
// last one when it equals their count; a cell still ends with a paragraph in the files).
struct NestedTable {
    std::size_t before = 0;
    Table table;

    bool operator==(const NestedTable &) const = default;
};

using Block = std::variant<Paragraph, Table>;

// One of a cell's paragraphs or tables, where it lies in the cell.
struct CellBlock {
    const Paragraph *paragraph = nullptr;  // or else
    const Table *table = nullptr;
};
// A cell's paragraphs with its tables among them, in reading order: views of the cell, so that
// a walk through tables nested deep copies nothing.
std::vector<CellBlock> cellBlocks(const TableCell &cell);
// The same as blocks of their own.
std::vector<Block> cellContent(const TableCell &cell);
// The paragraphs of a table's cells and of the tables inside them, in reading order. The walk
// keeps its place on the heap: a table nested thousands deep never exhausts the stack.
std::vector<const Paragraph *> tableParagraphs(const Table &table);
// The row's cells by merge across columns: each a first cell and the cells merged into it, or a
// cell of its own.
std::vector<std::span<const TableCell>> mergesAcross(const TableRow &row);
// A merge across as one cell, as wide as its cells, with the text of each, as files store it.
TableCell joined(std::span<const TableCell> merge);
// Puts the block in the frame (or out of any): a paragraph, or every paragraph of a table.
void setFrame(Block &block, const std::optional<TextFrame> &frame);

// Takes a story's blocks one at a time, in reading order: a writer fed this way never holds the
// whole story as a model.
class BlockSink {
public:
    virtual void paragraph(const Paragraph &paragraph) = 0;
    virtual void table(const Table &table) = 0;
    // Paragraphs outside tables of one format, each one run of text in one character format (or
    // no text): their texts one after another, each but the last ended by U+2029, as an editor's
    // story holds them; a typed note goes on whole, without a Paragraph for each line.
    virtual void plainParagraphs(QStringView text, const ParaFormat &format, const CharFormat &charFormat) = 0;

protected:
    ~BlockSink() = default;
};

struct Story {
    std::vector<Block> blocks;

    bool operator==(const Story &) const = default;
    // The text as the engine sees it: 10 after each paragraph, an object as 1.
    QString plainText() const;
};

struct Section {
    PageSetup page;
    int blockCount = 0;  // blocks of the body in this section; the last section takes the rest

    bool operator==(const Section &) const = default;
};

// The header and footer stories by the engine's flags.
enum HeaderFooterFlag { HeaderEveryPage = 1, HeaderFirstPage = 2, FooterEveryPage = 4, FooterFirstPage = 8 };

struct Document {
    Story body;
    std::vector<Section> sections{Section{}};
    std::map<int, Story> headersFooters;  // by HeaderFooterFlag
    // What reading the file left out (a picture it names that could not be read, with the
    // reason), to be said when the document comes in; no writer stores it.
    QStringList notCarried;

    // The flags of the headers and footers the document has, ORed.
    int headerFooterFlags() const;

    bool operator==(const Document &) const = default;
    // The first section's page: the page of the whole document as the editor shows it.
    const PageSetup &page() const { return sections.front().page; }
    PageSetup &page() { return sections.front().page; }
};

}  // namespace platform::wordfile
