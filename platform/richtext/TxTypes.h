// The numbers the editor and its hosts pass to the rich-text engine: format codes, story and
// object kinds, header and footer flags, the characters of the story text, and the property
// slots where the engine keeps its own values inside Qt's text formats.
#pragma once

#include <QTextFormat>

#include <limits>

namespace platform::richtext {

constexpr double kTwipsPerCentimetre = 567.0;

// Document formats of load and save.
enum TxFormat : int {
    kFormatText = 1,
    kFormatInternal = 3,
    kFormatHtml = 4,
    kFormatRtf = 5,
    kFormatWord = 9,
    kFormatPdf = 12,
    kFormatDocx = 13,
};

// Header and footer stories, also the bits of the header/footer flags.
enum TxHeaderFooter : int {
    kHeaderAll = 1,
    kHeaderFirst = 2,
    kFooterAll = 4,
    kFooterFirst = 8,
};
constexpr int kHeaderFooterKinds[] = {kHeaderAll, kHeaderFirst, kFooterAll, kFooterFirst};

// Object kinds of the enumeration (next object of a kind).
constexpr int kEnumPictures = 4;
constexpr int kEnumFrames = 32;
// Object kinds of the caret query.
constexpr int kCaretPicture = 2;
constexpr int kCaretOlePreview = 16;
constexpr int kCaretFrame = 32;

// Characters of the story text: the one at index p is the one after caret position p.
constexpr char16_t kObjectChar = 1;
constexpr char16_t kCellMark = 7;  // table start, each cell boundary and table end
constexpr char16_t kParagraphEnd = 10;
constexpr char16_t kLineBreak = 11;
constexpr char16_t kPageBreak = 12;
// A position past the end of any story: as far as its end.
constexpr int kStoryEnd = std::numeric_limits<int>::max();

// Qt's own separators in a QTextDocument.
constexpr char16_t kQtBeginFrame = 0xFDD0;
constexpr char16_t kQtEndFrame = 0xFDD1;
constexpr char16_t kQtParagraph = 0x2029;
constexpr char16_t kQtLine = 0x2028;
constexpr char16_t kQtObject = 0xFFFC;

// Where the engine's values live inside Qt's formats.
namespace prop {
constexpr int FieldId = QTextFormat::UserProperty + 1;
constexpr int FieldType = QTextFormat::UserProperty + 2;
constexpr int FieldData = QTextFormat::UserProperty + 3;
constexpr int FieldEditAttribute = QTextFormat::UserProperty + 4;
constexpr int ObjectId = QTextFormat::UserProperty + 5;
constexpr int CharAttribute47 = QTextFormat::UserProperty + 6;
constexpr int Highlight = QTextFormat::UserProperty + 7;  // a Word file's highlight palette index
constexpr int Language = QTextFormat::UserProperty + 8;   // a Word file's language other than Japanese
constexpr int FrameStyle = QTextFormat::UserProperty + 10;  // paragraph frame values 17 to 19
constexpr int FrameLineWidth = QTextFormat::UserProperty + 11;
constexpr int FrameDistance = QTextFormat::UserProperty + 12;
constexpr int ParaAttribute48 = QTextFormat::UserProperty + 13;
constexpr int ParaAttribute53 = QTextFormat::UserProperty + 14;
constexpr int ListKind = QTextFormat::UserProperty + 15;
constexpr int TableId = QTextFormat::UserProperty + 20;
constexpr int CellAttribute = QTextFormat::UserProperty + 21;

// The slot of paragraph frame value 17, 18 or 19.
constexpr int frameValue(int identifier)
{
    return identifier == 17 ? FrameStyle : identifier == 18 ? FrameLineWidth : FrameDistance;
}
}  // namespace prop

constexpr int kObjectTextFormat = QTextFormat::UserObject + 1;

}  // namespace platform::richtext
