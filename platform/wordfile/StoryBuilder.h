// Builds the body of a document from its text as the reader meets it, one character or mark at a
// time: paragraphs and their runs, fields with instruction and result, table cells and rows,
// and the sections they fall in.
#pragma once

#include "platform/wordfile/Document.h"

#include <optional>
#include <vector>

namespace platform::wordfile {

// What the reader knows of a paragraph at its mark.
struct ParagraphMark {
    ParaFormat format;
    bool inTable = false;
    bool rowEnd = false;
    int depth = 0;  // of the table the paragraph is in; 1 for an outermost table
    bool innerCellEnd = false;  // the mark ends a cell of a table inside a cell
    bool innerRowEnd = false;   // the mark ends a row of a table inside a cell
    bool listItem = false;      // the paragraph is an item of a list, read as bullet text
    TableRow row;  // at a row end: the row's shape, its cells without text
};

class StoryBuilder {
public:
    explicit StoryBuilder(Document &document) : m_document(document) {}

    void character(QChar c, const CharFormat &format);
    void picture(Picture picture);
    void fieldBegin();
    void fieldSeparator();
    void fieldEnd();
    // The reading of the ruby over the text just read, which the engine cannot show over it: in
    // brackets after it, and said once.
    void rubyReading(const QString &reading, const CharFormat &format);
    // A footnote at its reference, which the engine has no place for: its text marked in
    // brackets with the reference mark, and said once.
    void footnote(const QString &mark, const QString &text, const CharFormat &format);
    // cellEnd: the mark was a cell or row mark (7), not a paragraph mark.
    void paragraphEnd(const ParagraphMark &mark, const CharFormat &markFormat, bool cellEnd);
    void sectionEnd(const PageSetup &page);
    void finish(const PageSetup &lastPage);

private:
    struct Frame {
        Field field;
        bool inResult = false;
        CharFormat instructionFormat;  // of the instruction's first character
    };

    // A table being read, the outermost first: its rows so far, its row and cell being read.
    struct Level {
        Table table;
        TableRow row;
        TableCell cell;
        bool cellOpen = false;  // a paragraph or table has reached the cell
    };

    void closeOpenFields();
    void text(const QString &text, const CharFormat &format);
    void sayOnce(const QString &what);
    static void bullet(Paragraph &paragraph);
    void endCell(Level &level);
    // The row read goes to its table, its cells within the bound.
    void endRow(Level &level);
    // Ends the tables deeper than depth; with depth 0 the outermost one goes to the body.
    void closeTablesBelow(std::size_t depth);

    Document &m_document;
    Paragraph m_paragraph;
    std::vector<Frame> m_fields;
    std::vector<Picture> m_heldPictures;  // shown in the open field's result
    std::vector<Level> m_tables;
    std::vector<Section> m_sections;
    std::size_t m_blocksBefore = 0;
};

}  // namespace platform::wordfile
