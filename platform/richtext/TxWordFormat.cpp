#include "platform/richtext/TxWordFormat.h"

#include "core/Utf16Scan.h"
#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxInternalFormat.h"
#include "platform/richtext/TxLog.h"
#include "platform/richtext/TxShading.h"
#include "platform/richtext/TxTables.h"
#include "platform/richtext/TxTypes.h"
#include "platform/wordfile/FieldInstruction.h"
#include "platform/wordfile/Metafile.h"
#include "platform/wordfile/PictureRecord.h"
#include "platform/wordfile/WordFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace platform::richtext::TxWordFormat {

namespace wf = platform::wordfile;

namespace {

// Word's highlight palette by index; 0 is none.
constexpr std::uint32_t kHighlightColors[] = {0,        0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF,
                                              0xFF0000, 0xFFFF00, 0xFFFFFF, 0x000080, 0x008080, 0x008000,
                                              0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};
constexpr int kHighlightCount = int(std::size(kHighlightColors));

using wf::PictureRecord;

std::uint32_t rgbOf(const QBrush &brush) { return brush.color().rgb() & 0xFFFFFF; }
QColor colorOf(std::uint32_t rgb) { return QColor(QRgb(0xFF000000u | rgb)); }

int twips(double layout) { return int(std::lround(layoutToTwips(layout))); }

// ---- the engine's document as the model ----

// A link, tag or tooltip as the codec stores it: the instruction is made from type and data.
wf::Field modelField(int type, const QString &data, int editAttribute, std::vector<wf::Run> result)
{
    wf::Field field;
    field.type = type;
    field.data = data;
    field.editAttribute = editAttribute;
    field.result = std::move(result);
    field.instruction = wf::FieldInstruction::encode(field);
    return field;
}

wf::CharFormat modelCharFormat(const QTextCharFormat &format, const QFont &storyFont)
{
    wf::CharFormat out;
    const QStringList families = format.hasProperty(QTextFormat::FontFamilies) ? format.fontFamilies().toStringList()
                                                                               : storyFont.families();
    out.font = families.value(0);
    if (families.size() > 1 && families.at(1) != out.font)
        out.eastAsianFont = families.at(1);
    const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : storyFont.pointSizeF();
    out.halfPoints = std::max(1, int(std::lround(points * 2)));
    out.bold = format.fontWeight() >= QFont::Bold;
    out.italic = format.fontItalic();
    out.underline = format.fontUnderline();
    out.strike = format.fontStrikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        out.color = rgbOf(format.foreground());
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        out.background = shadingOf(format.background());
    // A highlight stays one while the back colour is still its palette colour.
    const int highlight = format.intProperty(prop::Highlight);
    if (highlight > 0 && highlight < kHighlightCount && out.background == kHighlightColors[highlight]) {
        out.highlight = highlight;
        out.background.reset();
    }
    if (format.hasProperty(prop::Language))
        out.language = format.intProperty(prop::Language);
    return out;
}

wf::ParaFormat modelParaFormat(const QTextBlockFormat &format)
{
    wf::ParaFormat out;
    const Qt::Alignment align = format.alignment();
    if (align & Qt::AlignRight)
        out.alignment = wf::Alignment::Right;
    else if (align & Qt::AlignHCenter)
        out.alignment = wf::Alignment::Center;
    else if (align & Qt::AlignJustify)
        out.alignment = wf::Alignment::Justify;
    out.leftIndent = twips(format.leftMargin());
    out.rightIndent = twips(format.rightMargin());
    out.firstLineIndent = twips(format.textIndent());
    out.spaceBefore = twips(format.topMargin());
    out.spaceAfter = twips(format.bottomMargin());
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
        out.exactLineSpacing = twips(format.lineHeight());
    out.pageBreakBefore = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    return out;
}

// The picture as the codec stores it: PNG and JPEG as they are, a blip record kept from a file as
// its kind, and any other image the engine decoded (a BMP or GIF file inserted) as PNG.
wf::Picture modelPicture(const TxObject &object, const wf::CharFormat &format)
{
    wf::Picture out;
    out.data = object.imageBytes;
    out.widthTwips = int(std::lround(object.size.width()));
    out.heightTwips = int(std::lround(object.size.height()));
    out.format = format;
    out.exportFormat = object.exportFormat;
    if (!object.embedded)
        out.linkedFile = object.fileName;
    const QByteArray &data = object.imageBytes;
    if (data.startsWith("\x89PNG")) {
        out.kind = QStringLiteral("png");
    } else if (data.startsWith("\xFF\xD8")) {
        out.kind = QStringLiteral("jpeg");
    } else if (const QString kept = PictureRecord::keptKind(data); !kept.isEmpty()) {
        out.kind = kept;
    } else if (!object.image.isNull()) {
        QBuffer buffer(&out.data);
        buffer.open(QIODevice::WriteOnly);
        object.image.save(&buffer, "PNG");
        out.kind = QStringLiteral("png");
    } else {
        out.kind = QStringLiteral("metafile");
    }
    return out;
}

// A frame or a positioned picture as a Word frame placed from its anchor paragraph.
wf::TextFrame modelFrame(const TxObject &object)
{
    wf::TextFrame frame;
    frame.horizontalFrom = wf::TextFrame::From::Column;
    frame.verticalFrom = wf::TextFrame::From::Paragraph;
    frame.x = int(std::lround(object.offset.x()));
    frame.y = int(std::lround(object.offset.y()));
    frame.width = int(std::lround(object.size.width()));
    frame.height = -int(std::lround(object.size.height()));  // exactly its size
    frame.distanceX = std::max(object.distances[0], object.distances[2]);
    frame.distanceY = std::max(object.distances[1], object.distances[3]);
    return frame;
}

// Adds text to the pieces, joining the run before it when the format is the same.
void appendRun(std::vector<wf::Run> &runs, QString &&text, const wf::CharFormat &format)
{
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back({std::move(text), format});
}

void appendRun(std::vector<wf::Inline> &content, QString &&text, const wf::CharFormat &format)
{
    if (!content.empty())
        if (auto *run = std::get_if<wf::Run>(&content.back()); run && run->format == format) {
            run->text += text;
            return;
        }
    content.emplace_back(wf::Run{std::move(text), format});
}

// The marks are the line separator and three characters from the frame marks up: most text
// is told apart by two comparisons.
bool isQtMark(QChar c)
{
    const char16_t u = c.unicode();
    static_assert(kQtBeginFrame + 1 == kQtEndFrame && kQtEndFrame < kQtObject && kQtLine < kQtBeginFrame);
    return u == kQtLine || (u >= kQtBeginFrame && (u <= kQtEndFrame || u == kQtObject));
}

bool hasQtMark(QStringView text)
{
    return core::utf16::hasUnit(text, kQtLine) || core::utf16::hasUnitFrom(text, kQtBeginFrame);
}

// Qt's line separator is the model's line break; Qt's frame marks are no text. Borrowed text
// without them is the story's own characters, not a copy: valid while the story's text is.
// storyMarked false: the whole story was found without marks, so this part is not looked at.
QString modelText(QStringView text, bool borrow, bool storyMarked)
{
    const bool marked = storyMarked && hasQtMark(text);
    const qsizetype first = marked ? std::find_if(text.cbegin(), text.cend(), isQtMark) - text.cbegin() : text.size();
    if (first == text.size())
        return borrow ? QString::fromRawData(text.data(), text.size()) : text.toString();
    QString out(text.size(), Qt::Uninitialized);
    QChar *const data = out.data();
    std::copy(text.cbegin(), text.cbegin() + first, data);
    QChar *write = data + first;
    for (const QChar c : text.sliced(first)) {
        if (c.unicode() == kQtLine)
            *write++ = QChar(kLineBreak);
        else if (!isQtMark(c))
            *write++ = c;
    }
    out.truncate(write - data);
    return out;
}

// Where the builder's blocks go: into a list (the model) or on to a writer as they come. Qt
// keeps a paragraph before a table that opens a story or a cell: it is none of the text, so an
// empty first paragraph waits for the block after it.
class BlockOut {
public:
    explicit BlockOut(std::vector<wf::Block> &list) : m_list(&list) {}
    explicit BlockOut(wf::BlockSink &sink) : m_sink(&sink) {}

    // Takes the paragraph's content: the caller may fill it again.
    void paragraph(wf::Paragraph &p)
    {
        if (m_count++ == 0 && p.content.empty()) {
            m_held = std::move(p);
            p.content.clear();
            return;
        }
        putHeld();
        put(p);
    }

    void table(wf::Table &&t)
    {
        if (m_count++ == 1)
            m_held.reset();
        putHeld();
        if (m_list)
            m_list->emplace_back(std::move(t));
        else
            m_sink->table(t);
    }

    void block(wf::Block &&b)
    {
        if (auto *p = std::get_if<wf::Paragraph>(&b))
            paragraph(*p);
        else
            table(std::move(std::get<wf::Table>(b)));
    }

    // The end of the story or cell.
    void finish() { putHeld(); }

private:
    void put(wf::Paragraph &p)
    {
        if (m_list)
            m_list->emplace_back(std::move(p));
        else
            m_sink->paragraph(p);
        p.content.clear();
    }

    void putHeld()
    {
        if (m_held) {
            put(*m_held);
            m_held.reset();
        }
    }

    std::vector<wf::Block> *m_list = nullptr;
    wf::BlockSink *m_sink = nullptr;
    int m_count = 0;
    std::optional<wf::Paragraph> m_held;
};

class ModelBuilder {
public:
    ModelBuilder(const TxDocument &document, const QTextDocument &story, int depth = 0)
        : m_document(document), m_story(story), m_depth(depth)
    {
        for (const TxDocument::EmptyField &field : document.emptyFields)
            if (field.story == &story)
                m_empty.push_back(&field);
        std::stable_sort(m_empty.begin(), m_empty.end(), [](const auto *a, const auto *b) {
            return a->anchor.position() < b->anchor.position();
        });
    }

    wf::Story build()
    {
        wf::Story out;
        out.blocks.reserve(std::size_t(m_story.blockCount()));
        BlockOut to(out.blocks);
        readText();
        walk(to);
        return out;
    }

    // The story's blocks straight to a writer, without the model's list. The writer takes each
    // block before the builder goes on, so runs borrow the story's text.
    void feed(wf::BlockSink &sink)
    {
        m_borrowText = true;
        readText();
        // A typed note (one plain format, no marks, no frames or tables) goes on as its text.
        if (m_onlyFormat && !m_marked && m_story.rootFrame()->childFrames().isEmpty()) {
            plainBlocks(sink);
            return;
        }
        BlockOut to(sink);
        walk(to);
    }

private:
    void readText()
    {
        // Fragments' texts are read from one copy of the story's text.
        m_text = m_story.toRawText();
        // A typed note has no marks at all: one look at the whole text spares one per paragraph.
        m_marked = hasQtMark(m_text);
        const QList<QTextFormat> formats = m_story.allFormats();
        m_onlyFormat = onlyPlainFormat(formats);
        // Every paragraph has a format of the story's list: with one there, all have it.
        m_oneParaFormat =
            std::count_if(formats.cbegin(), formats.cend(), [](const QTextFormat &f) { return f.isBlockFormat(); }) == 1;
    }

    void walk(BlockOut &out)
    {
        QTextFrame *root = m_story.rootFrame();
        blocks(root->begin(), root->end(), out);
        out.finish();
    }

    // The blocks of a typed note by stretches of one paragraph format, each stretch's text as
    // the story holds it: the writer makes the paragraphs walk() would give.
    void plainBlocks(wf::BlockSink &sink)
    {
        const wf::CharFormat &format = charFormat(*m_onlyFormat).model;
        if (m_oneParaFormat) {
            // One stretch, the whole story: no paragraph needs a look.
            const QTextBlock last = m_story.lastBlock();
            sink.plainParagraphs(QStringView(m_text).first(last.position() + last.length() - 1), paraFormat(last), format);
            return;
        }
        for (QTextBlock block = m_story.firstBlock(); block.isValid();) {
            const int start = block.position();
            const int formatIndex = block.blockFormatIndex();
            QTextBlock last = block;
            for (block = block.next(); block.isValid() && block.blockFormatIndex() == formatIndex; block = block.next())
                last = block;
            const int end = last.position() + last.length() - 1;  // before the stretch's last paragraph end
            sink.plainParagraphs(QStringView(m_text).sliced(start, end - start), paraFormat(last), format);
        }
    }

    void blocks(QTextFrame::iterator it, QTextFrame::iterator end, BlockOut &out)
    {
        // A block right after a block of the same frame starts where that one ended.
        bool follows = false;
        for (; it != end; ++it) {
            if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
                out.table(this->table(*table));
                follows = false;
            } else if (QTextFrame *frame = it.currentFrame()) {
                blocks(frame->begin(), frame->end(), out);
                follows = false;
            } else {
                paragraph(it.currentBlock(), follows, m_paragraph);
                follows = true;
                // A Word frame stands before the paragraph it is anchored to.
                if (!m_placed.empty())
                    placedObjects(out);
                out.paragraph(m_paragraph);
            }
        }
    }

    // The frames and positioned pictures anchored in the paragraph just read, as framed blocks.
    void placedObjects(BlockOut &out)
    {
        for (const int id : std::exchange(m_placed, {})) {
            const TxObject *object = m_document.object(id);
            std::vector<wf::Block> content;
            if (object->kind == TxObject::Kind::Frame) {
                if (!object->story || object->story.get() == &m_story || m_depth >= kMaxFrameDepth)
                    continue;
                ModelBuilder inner(m_document, *object->story, m_depth + 1);
                content = inner.build().blocks;
            } else if (!object->imageBytes.isEmpty()) {
                wf::Paragraph p;
                p.content.emplace_back(modelPicture(*object, {}));
                content.emplace_back(std::move(p));
            }
            const wf::TextFrame frame = modelFrame(*object);
            for (wf::Block &block : content) {
                wf::setFrame(block, frame);
                out.block(std::move(block));
            }
        }
    }

    // A cell's paragraphs and the tables inside it, each table before the paragraph after it.
    void cellContent(QTextFrame::iterator it, QTextFrame::iterator end, wf::TableCell &out)
    {
        std::vector<wf::Block> content;
        BlockOut to(content);
        blocks(it, end, to);
        to.finish();
        for (wf::Block &block : content) {
            if (auto *p = std::get_if<wf::Paragraph>(&block))
                out.paragraphs.push_back(std::move(*p));
            else
                out.tables.push_back({out.paragraphs.size(), std::move(std::get<wf::Table>(block))});
        }
    }

    wf::Table table(const QTextTable &table)
    {
        const QList<QTextLength> widths = table.format().columnWidthConstraints();
        auto columnWidth = [&](int column) {
            return column < widths.size() && widths[column].type() == QTextLength::FixedLength
                       ? twips(widths[column].rawValue())
                       : 0;
        };
        // A cell of each column; a merged cell's text is in the first of its merge, the ones it
        // covers are marked merged into it.
        wf::Table out;
        for (int r = 0; r < table.rows(); ++r) {
            wf::TableRow row;
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                const int row0 = cell.row();  // each asking looks the cell up again
                const int column0 = cell.column();
                wf::TableCell modelCell;
                modelCell.width = columnWidth(c);
                if (cell.columnSpan() > 1)
                    modelCell.horizontalMerge = column0 == c ? wf::Merge::First : wf::Merge::Continued;
                if (cell.rowSpan() > 1)
                    modelCell.verticalMerge = row0 == r ? wf::Merge::First : wf::Merge::Continued;
                if (row0 == r && column0 == c)
                    cellContent(cell.begin(), cell.end(), modelCell);
                else
                    modelCell.paragraphs.emplace_back();
                row.cells.push_back(std::move(modelCell));
            }
            out.rows.push_back(std::move(row));
        }
        return out;
    }

    // Most stories have no empty fields: their positions are then never asked for.
    bool emptyFieldsLeft() const { return m_nextEmpty < m_empty.size(); }

    void emptyFieldsUpTo(int position, std::vector<wf::Inline> &content)
    {
        while (m_nextEmpty < m_empty.size() && m_empty[m_nextEmpty]->anchor.position() <= position) {
            const TxDocument::EmptyField &field = *m_empty[m_nextEmpty++];
            content.push_back(modelField(field.type, field.data, field.editAttribute, {}));
        }
    }

    // The one character format of a story whose characters and paragraph marks all carry it, when
    // it is plain text (no object, no field) and no empty field stands in the story: a typed note.
    // Its blocks are then read without looking their fragments up.
    std::optional<int> onlyPlainFormat(const QList<QTextFormat> &formats)
    {
        if (!m_empty.empty())
            return std::nullopt;
        int only = -1;
        for (int index = 0; index < formats.size(); ++index) {
            if (!formats[index].isCharFormat())
                continue;
            if (only >= 0)
                return std::nullopt;
            only = index;
        }
        if (only < 0)
            return std::nullopt;
        const CharFormatEntry &entry = charFormat(only);
        if (entry.object || entry.field)
            return std::nullopt;
        return only;
    }

    // What a character format gives the model, taken from it once per story: a long story
    // repeats a few formats over many paragraphs.
    struct CharFormatEntry {
        wf::CharFormat model;
        bool object = false;
        int objectId = 0;
        int field = 0;
        int fieldType = 0;
        QString fieldData;
        int fieldEditAttribute = 0;
    };

    const CharFormatEntry &charFormat(int index)
    {
        if (index < 0)
            index = -1;  // no format: Qt's default
        const auto slot = std::size_t(index + 1);
        if (slot >= m_charFormats.size())
            m_charFormats.resize(slot + 1);
        std::optional<CharFormatEntry> &found = m_charFormats[slot];
        if (!found) {
            const QTextCharFormat format = m_story.allFormats().value(index).toCharFormat();
            CharFormatEntry entry;
            entry.model = modelCharFormat(format, m_story.defaultFont());
            entry.object = format.objectType() == kObjectTextFormat;
            entry.objectId = format.intProperty(prop::ObjectId);
            entry.field = format.intProperty(prop::FieldId);
            entry.fieldType = format.intProperty(prop::FieldType);
            entry.fieldData = format.stringProperty(prop::FieldData);
            entry.fieldEditAttribute = format.intProperty(prop::FieldEditAttribute);
            found = std::move(entry);
        }
        return *found;
    }

    const wf::ParaFormat &paraFormat(const QTextBlock &block)
    {
        const auto slot = std::size_t(std::max(-1, block.blockFormatIndex()) + 1);
        if (slot >= m_paraFormats.size())
            m_paraFormats.resize(slot + 1);
        std::optional<wf::ParaFormat> &found = m_paraFormats[slot];
        if (!found)
            found = modelParaFormat(block.blockFormat());
        return *found;
    }

    // follows: the block comes right after the one read before it.
    void paragraph(const QTextBlock &block, bool follows, wf::Paragraph &out)
    {
        out.format = paraFormat(block);
        int position = follows ? m_nextPosition : block.position();
        m_nextPosition = position + block.length();
        const int textEnd = m_nextPosition - 1;  // before the paragraph's mark
        if (m_onlyFormat) {
            const wf::CharFormat &format = charFormat(*m_onlyFormat).model;
            out.markFormat = format;
            if (textEnd > position)
                appendRun(out.content, modelText(QStringView(m_text).sliced(position, textEnd - position), m_borrowText, m_marked),
                          format);
            return;
        }
        out.markFormat = charFormat(block.charFormatIndex()).model;
        int lastField = 0;
        for (auto it = block.begin(); !it.atEnd();) {
            const QTextFragment fragment = it.fragment();
            ++it;
            // The last fragment ends where the paragraph's text does.
            const int length = it.atEnd() ? textEnd - position : fragment.length();
            const QStringView fragmentText = QStringView(m_text).sliced(position, length);
            if (emptyFieldsLeft())
                emptyFieldsUpTo(position, out.content);
            position += length;
            const CharFormatEntry &format = charFormat(fragment.charFormatIndex());
            // Only the object character stands for the object: text typed after one may carry
            // its format.
            if (format.object && fragmentText.size() == 1 && fragmentText.front() == QChar(kQtObject)) {
                lastField = 0;
                picture(format.objectId, format.model, out.content);
                continue;
            }
            QString text = modelText(fragmentText, m_borrowText, m_marked);
            if (format.field && format.field == lastField) {
                appendRun(std::get<wf::Field>(out.content.back()).result, std::move(text), format.model);
            } else if (format.field) {
                out.content.push_back(modelField(format.fieldType, format.fieldData, format.fieldEditAttribute,
                                                 {wf::Run{std::move(text), format.model}}));
            } else {
                appendRun(out.content, std::move(text), format.model);
            }
            lastField = format.field;
        }
        if (emptyFieldsLeft())
            emptyFieldsUpTo(textEnd, out.content);
    }

    // Inline pictures go as they are stored; frames and positioned pictures become Word frames
    // before the paragraph.
    void picture(int id, const wf::CharFormat &format, std::vector<wf::Inline> &content)
    {
        const TxObject *object = m_document.object(id);
        if (!object)
            return;
        if (object->positioned())
            m_placed.push_back(id);
        else if (object->kind == TxObject::Kind::Picture && !object->imageBytes.isEmpty())
            content.emplace_back(modelPicture(*object, format));
    }

    // A frame's story may hold frames; a document that nests them without end is cut off.
    static constexpr int kMaxFrameDepth = 8;

    const TxDocument &m_document;
    const QTextDocument &m_story;
    int m_depth = 0;
    std::vector<int> m_placed;
    QString m_text;
    bool m_borrowText = false;
    bool m_marked = true;  // whether the story's text holds a mark modelText changes
    int m_nextPosition = 0;  // where the block after the one just read starts
    std::optional<int> m_onlyFormat;  // onlyPlainFormat()
    bool m_oneParaFormat = false;  // every paragraph of the story has the same format
    wf::Paragraph m_paragraph;  // the paragraph being read, filled again for each
    std::vector<const TxDocument::EmptyField *> m_empty;
    std::size_t m_nextEmpty = 0;
    // By format index, one past it: Qt's indexes are small and dense.
    std::vector<std::optional<CharFormatEntry>> m_charFormats;
    std::vector<std::optional<wf::ParaFormat>> m_paraFormats;
};

// ---- the model into the engine's document ----

QTextCharFormat engineCharFormat(const wf::CharFormat &format)
{
    QTextCharFormat out;
    QStringList families;
    if (!format.font.isEmpty())
        families << format.font;
    if (!format.eastAsianFont.isEmpty() && format.eastAsianFont != format.font)
        families << format.eastAsianFont;
    if (!families.isEmpty())
        out.setFontFamilies(families);
    out.setFontPointSize(std::max(1, format.halfPoints) / 2.0);
    if (format.bold)
        out.setFontWeight(QFont::Bold);
    if (format.italic)
        out.setFontItalic(true);
    if (format.underline)
        out.setFontUnderline(true);
    if (format.strike)
        out.setFontStrikeOut(true);
    if (format.color)
        out.setForeground(colorOf(*format.color));
    if (format.background) {
        out.setBackground(colorOf(*format.background));
    } else if (format.highlight > 0 && format.highlight < kHighlightCount) {
        out.setBackground(colorOf(kHighlightColors[format.highlight]));
        out.setProperty(prop::Highlight, format.highlight);
    }
    if (format.language != wf::LanguageJapanese)
        out.setProperty(prop::Language, format.language);
    return out;
}

QTextBlockFormat engineBlockFormat(const wf::ParaFormat &format)
{
    QTextBlockFormat out;
    switch (format.alignment) {
    case wf::Alignment::Left: out.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case wf::Alignment::Center: out.setAlignment(Qt::AlignHCenter | Qt::AlignAbsolute); break;
    case wf::Alignment::Right: out.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case wf::Alignment::Justify: out.setAlignment(Qt::AlignJustify | Qt::AlignAbsolute); break;
    }
    out.setLeftMargin(twipsToLayout(format.leftIndent));
    out.setRightMargin(twipsToLayout(format.rightIndent));
    out.setTextIndent(twipsToLayout(format.firstLineIndent));
    out.setTopMargin(twipsToLayout(format.spaceBefore));
    out.setBottomMargin(twipsToLayout(format.spaceAfter));
    if (format.exactLineSpacing > 0)
        out.setLineHeight(twipsToLayout(format.exactLineSpacing), QTextBlockFormat::FixedHeight);
    if (format.pageBreakBefore)
        out.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return out;
}

// The model's text as a story takes it: a line break is Qt's line separator, a page break
// stays 12; other control characters (objects without their data, structure marks) are
// dropped, Word's non-breaking and optional hyphens become Unicode's.
QString engineText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == kLineBreak || u == kParagraphEnd || u == 13)
            out += QChar(kQtLine);
        else if (u == 0x1E)
            out += QChar(0x2011);
        else if (u == 0x1F)
            out += QChar(0x00AD);
        else if (u >= 0x20 || u == u'\t' || u == kPageBreak)
            out += c;
    }
    return out;
}

// A story's blocks as views, as wf::cellBlocks gives a cell's: building a cell copies nothing.
std::vector<wf::CellBlock> blockViews(const std::vector<wf::Block> &blocks)
{
    std::vector<wf::CellBlock> out;
    out.reserve(blocks.size());
    for (const wf::Block &block : blocks) {
        if (const auto *p = std::get_if<wf::Paragraph>(&block))
            out.push_back({p, nullptr});
        else
            out.push_back({nullptr, &std::get<wf::Table>(block)});
    }
    return out;
}

const std::optional<wf::TextFrame> &frameOf(const wf::CellBlock &block)
{
    static const std::optional<wf::TextFrame> none;
    if (block.paragraph)
        return block.paragraph->format.frame;
    for (const wf::TableRow &row : block.table->rows)
        for (const wf::TableCell &cell : row.cells)
            if (!cell.paragraphs.empty())
                return cell.paragraphs.front().format.frame;
    return none;
}

// A WMF or EMF picture drawn at its shown size (96 dots per inch); null when it cannot be.
QImage drawnMetafile(const wf::Picture &picture)
{
    const QByteArray svg = wf::Metafile::toSvg(picture);
    if (svg.isEmpty())
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    constexpr int kMaxPixels = 4096;
    const QSize size(std::clamp(picture.widthTwips / 15, 1, kMaxPixels), std::clamp(picture.heightTwips / 15, 1, kMaxPixels));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// A frame holding one picture and nothing else: the picture placed on the page.
const wf::Picture *onlyPicture(const std::vector<wf::Block> &blocks)
{
    if (blocks.size() != 1)
        return nullptr;
    const auto *p = std::get_if<wf::Paragraph>(&blocks.front());
    if (!p)
        return nullptr;
    const wf::Picture *found = nullptr;
    for (const wf::Inline &piece : p->content) {
        if (const auto *picture = std::get_if<wf::Picture>(&piece); picture && !found)
            found = picture;
        else if (const auto *run = std::get_if<wf::Run>(&piece); !run || !run->text.trimmed().isEmpty())
            return nullptr;
    }
    return found;
}

class EngineBuilder {
public:
    EngineBuilder(TxDocument &document, const wf::PageSetup &page, int depth = 0)
        : m_document(document), m_page(page), m_depth(depth)
    {
    }

    // How a paragraph begins: in the cursor's block, taking its format, or in a new block.
    enum class Start { Take, New };

    // Fills an empty story. Built without undo and without an edit block, inside which Qt's
    // tables do not yet know their cells; a document just read has nothing to undo. A null page
    // size keeps Qt from laying the story out after every insertion, and it stays: the story is
    // laid out by what takes it, at its own width (the editing view, the pages, a frame), and a
    // layout here would be done again at once (a wide or deeply nested table takes seconds).
    void story(QTextDocument &story, const std::vector<wf::Block> &content)
    {
        story.setPageSize(QSizeF(0, 0));
        story.setUndoRedoEnabled(false);
        QTextCursor cursor(&story);
        blocks(cursor, blockViews(content), Start::Take);
        story.setUndoRedoEnabled(true);
    }

    // Answers how the paragraph after the blocks begins.
    Start blocks(QTextCursor &cursor, const std::vector<wf::CellBlock> &blocks, Start first)
    {
        Start start = first;
        for (std::size_t i = 0; i < blocks.size();) {
            const wf::CellBlock &block = blocks[i];
            if (const std::optional<wf::TextFrame> &frame = frameOf(block)) {
                // The blocks of one frame follow each other; it is anchored to the next paragraph.
                std::vector<wf::Block> content;
                for (; i < blocks.size() && frameOf(blocks[i]) == frame; ++i) {
                    if (blocks[i].paragraph)
                        content.emplace_back(*blocks[i].paragraph);
                    else
                        content.emplace_back(*blocks[i].table);
                }
                placeFrame(*frame, std::move(content));
                continue;
            }
            if (block.paragraph) {
                paragraph(cursor, *block.paragraph, start);
                start = Start::New;
            } else {
                start = table(cursor, *block.table, start);
            }
            ++i;
        }
        anchorPlaced(cursor);  // frames after the last paragraph stay at its end
        return start;
    }

private:
    void paragraph(QTextCursor &cursor, const wf::Paragraph &p, Start start)
    {
        const QTextBlockFormat blockFormat = engineBlockFormat(p.format);
        const QTextCharFormat markFormat = engineCharFormat(p.markFormat);
        if (start == Start::New) {
            cursor.insertBlock(blockFormat, markFormat);
        } else if (start == Start::Take) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(markFormat);
        }
        anchorPlaced(cursor);
        for (const wf::Inline &piece : p.content) {
            if (const auto *run = std::get_if<wf::Run>(&piece))
                cursor.insertText(engineText(run->text), engineCharFormat(run->format));
            else if (const auto *field = std::get_if<wf::Field>(&piece))
                this->field(cursor, *field);
            else
                picture(cursor, std::get<wf::Picture>(piece));
        }
    }

    void field(QTextCursor &cursor, const wf::Field &field)
    {
        // The codec has read a link, tag or tooltip's type and data from its instruction.
        const int type = field.type;
        const QString &data = field.data;
        if (type == 0) {
            for (const wf::Run &run : field.result)
                cursor.insertText(engineText(run.text), engineCharFormat(run.format));
            return;
        }
        const int id = m_document.nextId();
        QString all;
        for (const wf::Run &run : field.result)
            all += engineText(run.text);
        if (all.isEmpty()) {
            QTextCursor anchor(cursor.document());
            anchor.setPosition(cursor.position());
            m_document.emptyFields.push_back({cursor.document(), id, type, data, field.editAttribute, anchor});
            return;
        }
        for (const wf::Run &run : field.result) {
            QTextCharFormat format = engineCharFormat(run.format);
            format.setProperty(prop::FieldId, id);
            format.setProperty(prop::FieldType, type);
            format.setProperty(prop::FieldData, data);
            format.setProperty(prop::FieldEditAttribute, field.editAttribute);
            cursor.insertText(engineText(run.text), format);
        }
    }

    static TxObject pictureObject(const wf::Picture &picture)
    {
        TxObject object;
        object.kind = TxObject::Kind::Picture;
        object.size = QSizeF(picture.widthTwips, picture.heightTwips);
        object.imageBytes = picture.data;
        object.exportFormat = picture.exportFormat;
        // A picture nothing here decodes keeps its bytes and shows as a frame of its size. A
        // linked one shows the copy the file keeps: a name read from a document is never opened.
        if (!object.image.loadFromData(picture.data))
            object.image = drawnMetafile(picture);
        if (!picture.linkedFile.isEmpty()) {
            object.embedded = false;
            object.fileName = picture.linkedFile;
        }
        return object;
    }

    void picture(QTextCursor &cursor, const wf::Picture &picture)
    {
        QTextCharFormat format = engineCharFormat(picture.format);
        format.setObjectType(kObjectTextFormat);
        format.setProperty(prop::ObjectId, m_document.addObject(pictureObject(picture)));
        cursor.insertText(QString(QChar(kQtObject)), format);
    }

    // A Word frame as the engine's frame (or positioned picture), placed from its anchor
    // paragraph; the offset from the page or margin is taken from the anchor's top left.
    void placeFrame(const wf::TextFrame &frame, std::vector<wf::Block> content)
    {
        TxObject object;
        if (const wf::Picture *picture = onlyPicture(content)) {
            object = pictureObject(*picture);
        } else if (m_depth < kMaxFrameDepth) {
            for (wf::Block &block : content)
                wf::setFrame(block, std::nullopt);
            object.kind = TxObject::Kind::Frame;
            object.story = m_document.newStory();
            EngineBuilder(m_document, m_page, m_depth + 1).story(*object.story, content);
        } else {
            return;
        }
        const int textWidth = std::max(1, m_page.width - m_page.left - m_page.right);
        const int width = frame.width > 0 ? frame.width : (object.kind == TxObject::Kind::Picture ? int(object.size.width()) : textWidth);
        int height = std::abs(frame.height);
        if (object.kind == TxObject::Kind::Frame) {
            // A frame as tall as its text, or at least its height, measured at its width.
            object.story->setTextWidth(twipsToLayout(width));
            const int needed = twips(object.story->documentLayout()->documentSize().height());
            if (frame.height >= 0)
                height = std::max(height, needed);
        } else if (height == 0) {
            height = int(object.size.height());
        }
        object.size = QSizeF(width, std::max(1, height));
        object.flow = 1;
        // Word's negative positions (centred, right, inside, outside) have no offset here.
        const int x = std::max(0, frame.x) - (frame.horizontalFrom == wf::TextFrame::From::Page ? m_page.left : 0);
        const int y = std::max(0, frame.y) - (frame.verticalFrom == wf::TextFrame::From::Page ? m_page.top : 0);
        object.offset = QPointF(x, y);
        object.distances = {frame.distanceX, frame.distanceY, frame.distanceX, frame.distanceY};
        m_placed.push_back(m_document.addObject(std::move(object)));
    }

    // The object characters of the frames read before the paragraph the cursor is in.
    void anchorPlaced(QTextCursor &cursor)
    {
        for (const int id : std::exchange(m_placed, {})) {
            QTextCharFormat format;
            format.setObjectType(kObjectTextFormat);
            format.setProperty(prop::ObjectId, id);
            cursor.insertText(QString(QChar(kQtObject)), format);
        }
    }

    // A table nested deeper than the engine takes gives its cells' content, in reading order; a
    // row wider than it takes gives the content of its cells past the bound to its last cell.
    Start table(QTextCursor &cursor, const wf::Table &table, Start start)
    {
        const auto wide = [](const wf::TableRow &row) { return row.cells.size() > wf::MaxRowCells; };
        if (std::any_of(table.rows.begin(), table.rows.end(), wide)) {
            wf::Table bounded = table;
            for (wf::TableRow &row : bounded.rows)
                row.keepCellsWithinBound();
            return this->table(cursor, bounded, start);
        }
        if (!TxTables::roomAt(cursor)) {
            for (const wf::Paragraph *p : wf::tableParagraphs(table)) {
                paragraph(cursor, *p, start);
                start = Start::New;
            }
            return start;
        }
        int columns = 0;
        for (const wf::TableRow &row : table.rows)
            columns = std::max(columns, int(row.cells.size()));
        const int rows = int(table.rows.size());
        if (rows == 0 || columns == 0 || !TxTables(m_document, *cursor.document()).insert(cursor, rows, columns))
            return start;
        QTextTable *engineTable = cursor.currentTable();
        // Column widths from the first row that has them all.
        for (const wf::TableRow &row : table.rows) {
            if (int(row.cells.size()) != columns ||
                !std::all_of(row.cells.begin(), row.cells.end(), [](const auto &cell) { return cell.width > 0; }))
                continue;
            QList<QTextLength> widths;
            for (const wf::TableCell &cell : row.cells)
                widths << QTextLength(QTextLength::FixedLength, twipsToLayout(cell.width));
            QTextTableFormat format = engineTable->format();
            format.setColumnWidthConstraints(widths);
            format.clearProperty(QTextFormat::FrameWidth);
            engineTable->setFormat(format);
            break;
        }
        for (int r = 0; r < rows; ++r) {
            const std::vector<wf::TableCell> &cells = table.rows[std::size_t(r)].cells;
            for (int c = 0; c < int(cells.size()); ++c) {
                QTextCursor at = engineTable->cellAt(r, c).firstCursorPosition();
                blocks(at, wf::cellBlocks(cells[std::size_t(c)]), Start::Take);
            }
        }
        merge(*engineTable, table, std::size_t(columns));
        cursor = engineTable->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        return Start::Take;  // the paragraph Qt keeps after a table
    }

    // Each first cell of a merge across columns or down rows spans the cells merged into it; a
    // short row's last cell spans the rest.
    static void merge(QTextTable &engineTable, const wf::Table &table, std::size_t columns)
    {
        const std::size_t rows = table.rows.size();
        for (std::size_t r = 0; r < rows; ++r) {
            const std::vector<wf::TableCell> &cells = table.rows[r].cells;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (cells[c].verticalMerge == wf::Merge::Continued)
                    continue;  // covered from above
                std::size_t across = 1;
                if (cells[c].horizontalMerge == wf::Merge::First)
                    while (c + across < cells.size() && cells[c + across].horizontalMerge == wf::Merge::Continued)
                        ++across;
                if (c + across == cells.size())
                    across += columns - cells.size();
                std::size_t down = 1;
                if (cells[c].verticalMerge == wf::Merge::First)
                    while (r + down < rows && c < table.rows[r + down].cells.size()
                           && table.rows[r + down].cells[c].verticalMerge == wf::Merge::Continued)
                        ++down;
                if (across > 1 || down > 1)
                    engineTable.mergeCells(int(r), int(c), int(down), int(across));
            }
        }
    }

    static constexpr int kMaxFrameDepth = 8;

    TxDocument &m_document;
    const wf::PageSetup &m_page;
    int m_depth = 0;
    std::vector<int> m_placed;
};

TxPageSetup enginePage(const wf::PageSetup &page)
{
    TxPageSetup out;
    out.width = page.width;
    out.height = page.height;
    out.marginLeft = page.left;
    out.marginTop = page.top;
    out.marginRight = page.right;
    out.marginBottom = page.bottom;
    out.orientation = page.landscape ? 1 : 0;
    return out;
}

wf::PageSetup modelPage(const TxPageSetup &page)
{
    wf::PageSetup out;
    out.width = wf::PageSetup::wholeTwips(page.width);
    out.height = wf::PageSetup::wholeTwips(page.height);
    out.left = wf::PageSetup::wholeTwips(page.marginLeft);
    out.top = wf::PageSetup::wholeTwips(page.marginTop);
    out.right = wf::PageSetup::wholeTwips(page.marginRight);
    out.bottom = wf::PageSetup::wholeTwips(page.marginBottom);
    out.landscape = page.orientation == 1;
    return out;
}

// The model as a new document: its page, main story, headers and footers.
void build(const wf::Document &model, TxDocument &into)
{
    into.page = enginePage(model.page());
    EngineBuilder(into, model.page()).story(*into.mainStory(), model.body.blocks);
    into.setHeaderFooterFlags(model.headerFooterFlags());
    for (const auto &[kind, content] : model.headersFooters)
        if (QTextDocument *headerFooter = into.headerFooter(kind))
            EngineBuilder(into, model.page()).story(*headerFooter, content.blocks);
}

bool read(const QByteArray &bytes, wf::Document &model)
{
    QString reason;
    if (!wf::WordFile::load(bytes, model, &reason)) {
        txLog(QStringLiteral("loadBytes"), QStringLiteral("Word 97-2003 document not read: %1").arg(reason));
        return false;
    }
    return true;
}

// The model of everything but the main story's blocks.
wf::Document modelAroundBody(const TxDocument &document)
{
    wf::Document model;
    for (const int kind : kHeaderFooterKinds)
        if (const QTextDocument *story = document.headerFooter(kind))
            model.headersFooters[kind] = ModelBuilder(document, *story).build();
    model.page() = modelPage(document.page);
    return model;
}

}  // namespace

wf::Document toModel(const TxDocument &document)
{
    wf::Document model = modelAroundBody(document);
    model.body = ModelBuilder(document, *document.mainStory()).build();
    model.sections.front().blockCount = int(model.body.blocks.size());
    return model;
}

// The main story goes to the writer paragraph by paragraph: a long one is never held as a model.
QByteArray save(const TxDocument &document, QString *reason)
{
    return wf::WordFile::save(
        modelAroundBody(document),
        [&document](wf::BlockSink &sink) { ModelBuilder(document, *document.mainStory()).feed(sink); }, reason);
}

bool load(TxDocument &document, const QByteArray &bytes, QStringList *notCarried)
{
    wf::Document model;
    if (!read(bytes, model))
        return false;
    load(document, model);
    if (notCarried)
        *notCarried = model.notCarried;
    return true;
}

bool insert(TxDocument &document, QTextCursor &cursor, const QByteArray &bytes, QStringList *notCarried)
{
    wf::Document model;
    if (!read(bytes, model) || !insert(document, cursor, model))
        return false;
    if (notCarried)
        *notCarried = model.notCarried;
    return true;
}

void load(TxDocument &document, const wf::Document &model)
{
    TxDocument incoming;
    build(model, incoming);
    // The view and the engine's kept values belong to the control, not to the file.
    incoming.viewMode = document.viewMode;
    incoming.zoom = document.zoom;
    incoming.printZoom = document.printZoom;
    incoming.controlChars = document.controlChars;
    incoming.gridLines = document.gridLines;
    incoming.pictureInsertAttribute = document.pictureInsertAttribute;
    incoming.setOpaqueValues(document.opaqueValues());
    document.takeContent(incoming);
}

bool insert(TxDocument &document, QTextCursor &cursor, const wf::Document &model)
{
    TxDocument incoming;
    build(model, incoming);
    // The internal form's insertion gives the fields, tables and objects fresh ids.
    return TxInternalFormat::insert(document, cursor, TxInternalFormat::save(incoming));
}

}  // namespace platform::richtext::TxWordFormat
