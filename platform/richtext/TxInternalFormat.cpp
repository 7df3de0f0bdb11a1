/*
 * Turns a document into a tagged binary stream and back, and uses the same stream for copying a
 * selection and for inserting content at a cursor. Page settings come first, then objects, headers
 * and footers, the main story and last the empty fields, which point into the stories before them.
 * Text is a recursive run of block, table and frame items closed by an end tag; the writing
 * functions and StoryReader walk it in step, so a change to one needs the same change in the
 * other. Reading fills a separate document that reaches the caller's only once the bytes have been
 * accepted. Limits shared by both sides, and measure checks on reading, turn damaged bytes into a
 * plain false.
 */
#include "platform/richtext/TxInternalFormat.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTables.h"
#include "platform/richtext/TxTypes.h"
#include "platform/wordfile/Document.h"

#include <QDataStream>
#include <QIODevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <cmath>
#include <map>

namespace platform::richtext::TxInternalFormat {

namespace {

// QDataStream writes integers high byte first by default, so these four characters stand in
// reading order at the start of the bytes.
constexpr quint32 kMagic = 0x5a545833;  // "ZTX3"
// The reader accepts exactly this number. The fields carry no names or lengths, so bytes with a
// different field order could not be told apart without a new value here.
constexpr quint16 kVersion = 1;
// Sizes beyond these are a damaged stream, not a document: the reader refuses them, so the writer
// writes no document that holds them.
constexpr qint32 kMaxItems = 1 << 24;
// 1 << 14 is 16384 rows or columns. The cell count is bounded as well, see tableTaken.
constexpr qint32 kMaxTableSide = 1 << 14;

// Takes a qint64 so that a container's size can be tested before it is narrowed to the qint32 that
// goes into the stream. Zero is a valid count.
bool countTaken(qint64 count)
{
    return count >= 0 && count <= kMaxItems;
}

// Both sides and their product are bounded: 16384 rows by 1024 columns is exactly 1 << 24 cells
// and passes, while 16384 by 16384 is 1 << 28 and fails although each side alone is allowed. The
// qint64 parameters keep the product from overflowing.
bool tableTaken(qint64 rows, qint64 columns)
{
    return rows >= 1 && columns >= 1 && rows <= kMaxTableSide && columns <= kMaxTableSide && rows * columns <= kMaxItems;
}

// A writer that meets what the reader would refuse stops: the bytes are given up.
void refuseWriting(QDataStream &out)
{
    // QDataStream keeps the first status that is not Ok, so the writing functions return nothing
    // and save() tests the stream once at the end.
    out.setStatus(QDataStream::WriteFailed);
}
// Cells and frames nested deeper than this are a damaged stream: reading on would exhaust the stack.
constexpr int kMaxNesting = 256;

// The tag in front of each item. ItemEnd closes the content of a story, a cell or a frame, which
// is why no item count is written.
enum Item : quint8 { ItemBlock = 1, ItemTable = 2, ItemFrame = 3, ItemEnd = 0 };

// Qt's object indexes tie a format to a frame or list of one document; the structure is
// written out instead, so they are neither written nor taken from the bytes.
QTextFormat portable(QTextFormat format)
{
    // An index of -1 means "no object" to Qt. Left in, a block's index could attach it to an
    // unrelated list or frame of the document that receives the format.
    format.setObjectIndex(-1);
    return format;
}

// Measures a layout can take: damaged bytes can hold a font of a million points or a margin of
// 1e300, which Qt would try to lay out for ever.
bool isMeasureSane(double value, double limit)
{
    // The isfinite test comes first because a NaN or an infinity can come out of damaged bytes as
    // easily as a large number.
    return std::isfinite(value) && std::abs(value) <= limit;
}

// Walks the properties by their stored type, not by their key, so a measure is checked whichever
// property holds it. Types without a branch here, such as strings and brushes, pass.
bool hasSaneMeasures(const QTextFormat &format)
{
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (it.key() >= QTextFormat::UserProperty)
            continue;  // the engine's own values, kept as they are
        const QVariant &value = it.value();
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            // Font sizes have the tighter bound and must also be above zero; other floating-point
            // values may be negative, as an indent can be.
            const double limit = it.key() == QTextFormat::FontPointSize ? 1638 : 100000;
            if (!isMeasureSane(value.toDouble(), limit) ||
                (it.key() == QTextFormat::FontPointSize && value.toDouble() <= 0))
                return false;
            break;
        }
        case QMetaType::Int:
            // Widened to qint64 before abs(), because the lowest int has no positive counterpart
            // in 32 bits.
            if (std::abs(qint64(value.toInt())) > 10000 && it.key() != QTextFormat::ObjectIndex)
                return false;
            break;
        default:
            if (value.canConvert<QTextLength>() && value.typeId() == qMetaTypeId<QTextLength>()) {
                if (!isMeasureSane(value.value<QTextLength>().rawValue(), 100000))
                    return false;
            } else if (value.typeId() == qMetaTypeId<QList<QTextLength>>()) {
                // A table's column widths arrive as a list of lengths, and one bad entry refuses
                // the whole format.
                for (const QTextLength &length : value.value<QList<QTextLength>>())
                    if (!isMeasureSane(length.rawValue(), 100000))
                        return false;
            }
            break;
        }
    }
    return true;
}

// Qt's own pictures are none of the engine's (its pictures are objects of its own): laid out,
// Qt would open whatever file such a picture names, a device or a pipe too.
bool isObjectTypeKnown(const QTextFormat &format)
{
    const int type = format.objectType();
    return type == QTextFormat::NoObject || type == QTextFormat::TableCellObject || type == kObjectTextFormat;
}

// ---- writing ----

// The lists of one story, numbered as they are first met.
using Lists = std::map<const QTextList *, qint32>;

void writeFrameContent(QDataStream &out, QTextFrame::iterator it, QTextFrame::iterator end, Lists &lists);

// Writes the tag, both formats, the number of fragments, the list membership and then the
// fragments, in the order readBlock() and readList() take them. A block that belongs to a list
// says so by key, since the object index that ties it to the list in Qt is removed by portable().
void writeBlock(QDataStream &out, const QTextBlock &block, Lists &lists)
{
    out << quint8(ItemBlock) << portable(block.blockFormat()) << portable(block.charFormat());
    qint64 count = 0;
    // Qt gives no fragment count for a block, so it is walked once to count and once more to
    // write; the reader needs the number before the first fragment.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        ++count;
    if (!countTaken(count))
        return refuseWriting(out);
    out << qint32(count);
    if (const QTextList *list = block.textList()) {
        // The size is taken before the insertion, so keys run 0, 1, 2 in order of first meeting.
        // The first block of a list writes its key, true and the list's format; a later block
        // writes the same key and false.
        const auto [entry, added] = lists.try_emplace(list, qint32(lists.size()));
        out << entry->second << added;
        if (added)
            out << portable(list->format());
    } else {
        // Real keys start at 0, so -1 is free to mean "no list", and no flag follows it.
        out << qint32(-1);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it)
        out << it.fragment().text() << portable(it.fragment().charFormat());
}

// Goes over the whole grid row by row, with a flag for each position telling whether a cell starts
// there. For two rows of two columns with the top row merged the flags are true, false, true,
// true, and only the true ones are followed by spans, format and content.
void writeTable(QDataStream &out, QTextTable *table, Lists &lists)
{
    if (!tableTaken(table->rows(), table->columns()))
        return refuseWriting(out);
    out << quint8(ItemTable) << portable(table->format()) << qint32(table->rows()) << qint32(table->columns());
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt() returns the same merged cell for each position it covers; comparing with
            // the cell's own row and column finds its top left corner, so its content is written
            // once.
            const bool origin = cell.row() == r && cell.column() == c;
            out << origin;
            if (!origin)
                continue;
            out << qint32(cell.rowSpan()) << qint32(cell.columnSpan()) << portable(cell.format());
            writeFrameContent(out, cell.begin(), cell.end(), lists);
        }
    }
}

// Calls itself for frames and, through writeTable(), for cells. The table test has to come before
// the plain frame case because a QTextTable is a QTextFrame too.
void writeFrameContent(QDataStream &out, QTextFrame::iterator it, QTextFrame::iterator end, Lists &lists)
{
    for (; it != end; ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                writeTable(out, table, lists);
            } else {
                out << quint8(ItemFrame) << portable(child->frameFormat());
                writeFrameContent(out, child->begin(), child->end(), lists);
            }
        } else {
            writeBlock(out, it.currentBlock(), lists);
        }
    }
    out << quint8(ItemEnd);
}

// List numbering starts again for each story, matching the new StoryReader that readStory() makes
// for each.
void writeStory(QDataStream &out, const QTextDocument &story)
{
    Lists lists;
    writeFrameContent(out, story.rootFrame()->begin(), story.rootFrame()->end(), lists);
}

// ---- reading ----

class StoryReader {
public:
    // `outerTables`: how many tables hold the place the story goes to.
    StoryReader(QDataStream &in, QTextDocument &story, int outerTables)
        : m_in(in), m_cursor(&story), m_tables(outerTables)
    {
    }

    bool read() { return readContent(); }

private:
    bool ok() const { return m_in.status() == QDataStream::Ok; }

    // `fresh`: the cursor's block is a new frame's or cell's, empty and the content's to take.
    bool readContent(bool fresh = true)
    {
        // Guards the recursion through cells and frames. The story's own content counts as the
        // first level, so 255 levels may lie inside it.
        if (m_nesting == kMaxNesting)
            return false;
        ++m_nesting;
        m_fresh = fresh;
        for (;;) {
            quint8 item = 0;
            m_in >> item;
            if (!ok())
                return false;
            switch (item) {
            case ItemEnd: --m_nesting; return true;
            case ItemBlock: if (!readBlock()) return false; break;
            case ItemTable: if (!readTable()) return false; break;
            case ItemFrame: if (!readFrame()) return false; break;
            // An unknown tag ends the reading: items carry no length, so there is no way to step
            // over one.
            default: return false;
            }
        }
    }

    // Checks both formats and the count before it touches the story, then places the block, joins
    // its list and adds the text.
    bool readBlock()
    {
        QTextFormat blockFormat, charFormat;
        qint32 count = 0;
        m_in >> blockFormat >> charFormat >> count;
        if (!ok() || !countTaken(count) || !blockFormat.isBlockFormat() || !charFormat.isCharFormat() ||
            !hasSaneMeasures(blockFormat) || !hasSaneMeasures(charFormat))
            return false;
        blockFormat = portable(blockFormat);
        charFormat = portable(charFormat);
        // Qt starts a story, cell or frame with one empty block and keeps one after a table or
        // frame. The first block read there takes it over; inserting instead would add an empty
        // paragraph in front on each save and load.
        if (m_fresh) {
            m_cursor.setBlockFormat(blockFormat.toBlockFormat());
            m_cursor.setBlockCharFormat(charFormat.toCharFormat());
        } else {
            m_cursor.insertBlock(blockFormat.toBlockFormat(), charFormat.toCharFormat());
        }
        m_fresh = false;
        // Has to follow the placing of the block: readList() acts on the block at the cursor, and
        // setting the block format afterwards would take it out of its list again.
        if (!readList())
            return false;
        for (qint32 i = 0; i < count; ++i) {
            QString text;
            QTextFormat format;
            m_in >> text >> format;
            if (!ok() || !format.isCharFormat() || !isObjectTypeKnown(format) || !hasSaneMeasures(format))
                return false;
            m_cursor.insertText(text, portable(format).toCharFormat());
        }
        return true;
    }

    // The counterpart of the list part of writeBlock(). False means a broken stream, including a
    // key announced twice or used before it was announced; a block without a list returns true.
    bool readList()
    {
        qint32 key = -1;
        m_in >> key;
        if (!ok())
            return false;
        if (key < 0)
            return true;
        bool added = false;
        m_in >> added;
        if (added) {
            QTextFormat format;
            m_in >> format;
            if (!ok() || !format.isListFormat() || m_lists.count(key) || !hasSaneMeasures(format))
                return false;
            // createList() also makes the cursor's block the first item, so only later blocks need
            // add().
            m_lists[key] = m_cursor.createList(portable(format).toListFormat());
            return true;
        }
        const auto list = m_lists.find(key);
        if (list == m_lists.end())
            return false;
        list->second->add(m_cursor.block());
        return true;
    }

    // Reads the whole grid whether or not a table can be made of it. Spans, formats and content
    // have to be consumed even where they are dropped, or the next read would start in the middle
    // of a cell.
    bool readTable()
    {
        QTextFormat format;
        qint32 rows = 0, columns = 0;
        m_in >> format >> rows >> columns;
        if (!ok() || !tableTaken(rows, columns) || !format.isTableFormat() || !hasSaneMeasures(format))
            return false;
        // A table nested deeper than the engine takes gives its cells' content in its place; a
        // row wider than it takes gives the content of its cells past the bound to its last cell.
        const int kept = std::min(int(columns), int(wordfile::MaxRowCells));
        QTextTable *table = nullptr;
        if (TxTables::roomInside(m_tables))
            table = m_cursor.insertTable(rows, kept, keptColumns(format.toTableFormat(), kept));
        // Raised only when a table was really inserted, and lowered under the same condition
        // below, so that a table inside a cell is tested against its true depth.
        m_tables += table ? 1 : 0;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                bool origin = false;
                m_in >> origin;
                if (!ok())
                    return false;
                if (!origin)
                    continue;
                qint32 rowSpan = 1, columnSpan = 1;
                QTextFormat cellFormat;
                m_in >> rowSpan >> columnSpan >> cellFormat;
                if (!ok() || rowSpan < 1 || columnSpan < 1 || r + rowSpan > rows || c + columnSpan > columns ||
                    !cellFormat.isCharFormat() || !hasSaneMeasures(cellFormat))
                    return false;
                if (!table) {
                    // Without a table the content runs on in the surrounding text: the first cell
                    // may take over a fresh block, and later cells start paragraphs of their own.
                    if (!readContent(m_fresh))
                        return false;
                    continue;
                }
                if (c >= kept) {
                    // Content past the bound is added at the end of the row's last kept cell, as
                    // new paragraphs, because that cell already holds a block. Its own format and
                    // spans are dropped.
                    m_cursor = table->cellAt(r, kept - 1).lastCursorPosition();
                    if (!readContent(false))
                        return false;
                    continue;
                }
                cellFormat = portable(cellFormat);
                // Cuts a span off at the last kept column. With kept at 3, a cell in column 1 that
                // spans 4 columns gets min(4, 3 - 1) = 2.
                columnSpan = std::min(int(columnSpan), kept - c);
                if (rowSpan > 1 || columnSpan > 1)
                    table->mergeCells(r, c, rowSpan, columnSpan);
                QTextTableCell cell = table->cellAt(r, c);
                cell.setFormat(cellFormat.toCharFormat());
                // Fetched from the cell after merging and formatting, so the content starts in the
                // merged cell. readContent() then treats the cell's empty block as fresh.
                m_cursor = cell.firstCursorPosition();
                if (!readContent())
                    return false;
            }
        }
        if (table) {
            // Leaves the last cell for the block behind the table; without this step the text that
            // follows would be read into that cell.
            m_cursor.setPosition(table->lastPosition() + 1);
            m_fresh = true;  // Qt keeps a block after every table
            --m_tables;
        }
        return true;
    }

    // The table's format for the columns it keeps.
    static QTextTableFormat keptColumns(QTextTableFormat format, int kept)
    {
        format = portable(format).toTableFormat();
        QList<QTextLength> widths = format.columnWidthConstraints();
        // Only a surplus is cut, so that no width is left for a column the table does not have. A
        // shorter list stays as it is.
        if (widths.size() > kept) {
            widths.resize(kept);
            format.setColumnWidthConstraints(widths);
        }
        return format;
    }

    bool readFrame()
    {
        QTextFormat format;
        m_in >> format;
        // A table format also counts as a frame format in Qt, so it is refused by name: tables
        // have their own item, with a grid behind it.
        if (!ok() || !format.isFrameFormat() || format.isTableFormat() || !hasSaneMeasures(format))
            return false;
        QTextFrame *frame = m_cursor.insertFrame(portable(format).toFrameFormat());
        if (!readContent())
            return false;
        // As after a table, moves to the block Qt keeps behind the frame and lets the next block
        // read take it over.
        m_cursor.setPosition(frame->lastPosition() + 1);
        m_fresh = true;
        return true;
    }

    // One reader serves one story. m_cursor is the place where the next item goes, and m_fresh
    // tells whether that block is still empty and unclaimed.
    QDataStream &m_in;
    QTextCursor m_cursor;
    bool m_fresh = true;
    int m_tables = 0;  // around the cursor, counted here: inside the edit block Qt does not know them yet
    int m_nesting = 0;  // cells and frames being read
    // Keyed by the numbers writeBlock() gave out. The lists themselves belong to the story's
    // document.
    std::map<qint32, QTextList *> m_lists;
};

bool readStory(QDataStream &in, QTextDocument &story, int outerTables = 0)
{
    // Laid out by what takes the story, at its own width (the editing view, the pages, a frame),
    // as a story read from a file is: a null page size keeps Qt from laying it out here.
    story.setPageSize(QSizeF(0, 0));
    // With undo off, reading records no steps; it is turned on again afterwards, so the user
    // cannot undo back into a half-read story.
    story.setUndoRedoEnabled(false);
    // One edit block: the story hears of the new text once, not at every insertion.
    QTextCursor block(&story);
    block.beginEditBlock();
    // The result is kept until the edit block is closed and undo is on again, so a failed read
    // goes through the same two steps.
    const bool ok = StoryReader(in, story, outerTables).read();
    block.endEditBlock();
    story.setUndoRedoEnabled(true);
    return ok;
}

// Story references of empty fields: 0 main, -kind a header or footer, else the frame's id.
int storyRef(const TxDocument &document, const QTextDocument *story)
{
    // One integer covers three kinds of story: 0, a negative header or footer kind, or an object's
    // id. storyOf() reads the sign to turn it back.
    if (story == document.mainStory())
        return 0;
    for (int kind : kHeaderFooterKinds)
        if (document.headerFooter(kind) == story)
            return -kind;
    for (const auto &[id, object] : document.objects())
        if (object.story.get() == story)
            return id;
    return 0;
}

QTextDocument *storyOf(const TxDocument &document, int ref)
{
    return ref < 0 ? document.headerFooter(-ref) : document.story(ref);
}

// Also serves as a deep copy: renumber() and saveSelection() write an object here and read it back
// with readObject() into another document.
void writeObject(QDataStream &out, const TxObject &object)
{
    out << qint32(object.id) << qint32(int(object.kind)) << qint32(object.flow) << object.offset << object.size;
    for (int d : object.distances)
        out << qint32(d);
    out << qint32(object.mode) << qint32(object.insertValue) << qint32(object.exportFormat) << object.embedded
        << object.fileName << object.imageBytes << bool(object.story);
    if (object.story)
        writeStory(out, *object.story);
}

// Fills the object in writeObject()'s order. A story is created by the given document, so that
// must be the one that will hold the object.
bool readObject(QDataStream &in, TxDocument &document, TxObject &object)
{
    qint32 id = 0, kind = 0, flow = 0, mode = 0, insertValue = 0, exportFormat = 0;
    in >> id >> kind >> flow >> object.offset >> object.size;
    for (int &d : object.distances) {
        qint32 value = 0;
        in >> value;
        d = value;
    }
    bool hasStory = false;
    in >> mode >> insertValue >> exportFormat >> object.embedded >> object.fileName >> object.imageBytes >> hasStory;
    const bool measuresSane = isMeasureSane(object.offset.x(), 1e7) && isMeasureSane(object.offset.y(), 1e7) &&
                              isMeasureSane(object.size.width(), 1e7) && isMeasureSane(object.size.height(), 1e7) &&
                              object.size.width() >= 0 && object.size.height() >= 0;
    // The kind is checked before the cast so that no value outside the enum gets in. A kind added
    // after OlePreview would be refused until this bound moves.
    if (in.status() != QDataStream::Ok || kind < 0 || kind > int(TxObject::Kind::OlePreview) || !measuresSane)
        return false;
    object.id = id;
    object.kind = TxObject::Kind(kind);
    object.flow = flow;
    object.mode = mode;
    object.insertValue = insertValue;
    object.exportFormat = exportFormat;
    // The picture is decoded again from the stored bytes. Bytes that do not decode do not fail the
    // read; the object still has them in imageBytes.
    object.image.loadFromData(object.imageBytes);
    if (hasStory) {
        object.story = document.newStory();
        if (!readStory(in, *object.story))
            return false;
    }
    return true;
}

// The order is fixed by what the reader needs: the stories exist before the empty fields, which
// name a story and a position in it.
void writeDocument(QDataStream &out, const TxDocument &document)
{
    out << kMagic << kVersion;
    // Pins the encoding of Qt's own types, such as the text formats, so that it does not depend on
    // the Qt in use. readDocument() switches at the same point, right after the magic and version
    // numbers.
    out.setVersion(QDataStream::Qt_6_4);
    const TxPageSetup &page = document.page;
    out << page.width << page.height << page.marginLeft << page.marginTop << page.marginRight << page.marginBottom
        << qint32(page.orientation);
    out << qint32(document.viewMode) << qint32(document.zoom) << qint32(document.printZoom) << document.controlChars
        << document.gridLines << qint32(document.pictureInsertAttribute) << document.opaqueValues();
    if (!countTaken(qint64(document.objects().size())) || !countTaken(qint64(document.emptyFields.size())))
        return refuseWriting(out);
    out << qint32(document.objects().size());
    for (const auto &[id, object] : document.objects())
        writeObject(out, object);
    qint32 kinds = 0;
    for (int kind : kHeaderFooterKinds)
        kinds += document.headerFooter(kind) ? 1 : 0;
    // The count goes first, then each existing story behind its kind; a kind the document lacks is
    // left out.
    out << kinds;
    for (int kind : kHeaderFooterKinds) {
        if (const QTextDocument *story = document.headerFooter(kind)) {
            out << qint32(kind);
            writeStory(out, *story);
        }
    }
    writeStory(out, *document.mainStory());
    out << qint32(document.emptyFields.size());
    for (const TxDocument::EmptyField &field : document.emptyFields)
        out << qint32(storyRef(document, field.story)) << qint32(field.id) << qint32(field.type) << field.data
            << qint32(field.editAttribute) << qint32(field.anchor.position());
}

// `outerTables`: how many tables hold the place the main story goes to.
bool readDocument(QDataStream &in, TxDocument &document, int outerTables = 0)
{
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // Tested before anything else is read, so foreign bytes are turned away at once.
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return false;
    in.setVersion(QDataStream::Qt_6_4);
    TxPageSetup page;
    qint32 orientation = 0, viewMode = 0, zoom = 0, printZoom = 0, pictureInsert = 0;
    QMap<qint64, QVariant> opaque;
    in >> page.width >> page.height >> page.marginLeft >> page.marginTop >> page.marginRight >> page.marginBottom
        >> orientation;
    in >> viewMode >> zoom >> printZoom >> document.controlChars >> document.gridLines >> pictureInsert >> opaque;
    for (double value : {page.width, page.height, page.marginLeft, page.marginTop, page.marginRight, page.marginBottom})
        if (!isMeasureSane(value, 1e7))
            return false;
    page.orientation = orientation;
    document.page = page;
    document.viewMode = viewMode;
    document.zoom = zoom;
    document.printZoom = printZoom;
    document.pictureInsertAttribute = pictureInsert;
    document.setOpaqueValues(opaque);
    qint32 objects = 0;
    in >> objects;
    if (in.status() != QDataStream::Ok || !countTaken(objects))
        return false;
    for (qint32 i = 0; i < objects; ++i) {
        TxObject object;
        if (!readObject(in, document, object))
            return false;
        // Objects keep the ids they were saved with, since the text refers to them by id; the
        // document is told of each so that it can take them into account.
        document.noteId(object.id);
        document.adoptObject(std::move(object));
    }
    qint32 kinds = 0;
    in >> kinds;
    if (in.status() != QDataStream::Ok || kinds < 0 || kinds > 4)
        return false;
    for (qint32 i = 0; i < kinds; ++i) {
        qint32 kind = 0;
        in >> kind;
        if (std::find(std::begin(kHeaderFooterKinds), std::end(kHeaderFooterKinds), kind) == std::end(kHeaderFooterKinds))
            return false;
        // The flag is set first because the story for that kind has to exist before headerFooter()
        // is dereferenced. The flags already set are kept, so earlier headers and footers stay.
        document.setHeaderFooterFlags(document.headerFooterFlags() | kind);
        if (!readStory(in, *document.headerFooter(kind)))
            return false;
    }
    if (!readStory(in, *document.mainStory(), outerTables))
        return false;
    qint32 empties = 0;
    in >> empties;
    if (in.status() != QDataStream::Ok || !countTaken(empties))
        return false;
    for (qint32 i = 0; i < empties; ++i) {
        qint32 ref = 0, id = 0, type = 0, edit = 0, position = 0;
        QString data;
        in >> ref >> id >> type >> data >> edit >> position;
        QTextDocument *story = storyOf(document, ref);
        // characterCount() includes the closing paragraph mark, so an empty story has a count of 1
        // and allows only position 0. A position past the end would leave the anchor somewhere
        // else.
        if (in.status() != QDataStream::Ok || !story || position < 0 || position > story->characterCount() - 1)
            return false;
        QTextCursor anchor(story);
        anchor.setPosition(position);
        document.emptyFields.push_back({story, id, type, data, edit, anchor});
        document.noteId(id);
    }
    return in.status() == QDataStream::Ok;
}

// Gives every field, table and object in [from, to) of the story a fresh id, so that inserted
// content never shares an id with what was there.
void renumber(TxDocument &target, const TxDocument &source, QTextDocument &story, int from, int to)
{
    // From old id to new. A field split into several fragments by formatting, or an object met
    // twice, gets the same new id each time.
    std::map<int, int> fieldIds, objectIds;
    for (int pos = from; pos < to;) {
        QTextCursor cursor(&story);
        cursor.setPosition(pos);
        // The block and its fragments are looked up anew on each pass, because setCharFormat()
        // below can split or join fragments. Positions stay valid, since only formats change.
        QTextBlock block = cursor.block();
        QTextBlock::iterator it = block.begin();
        while (!it.atEnd() && it.fragment().position() + it.fragment().length() <= pos)
            ++it;
        // No fragment of this block reaches past pos. With a block at 8 holding six characters,
        // pos 10 finds the fragment that ends at 14; at 14 only the paragraph mark is left, so pos
        // moves to the next block at 15. The last block ends the loop.
        if (it.atEnd()) {
            pos = block.next().isValid() ? block.next().position() : to;
            continue;
        }
        const QTextFragment fragment = it.fragment();
        const int end = std::min(to, fragment.position() + fragment.length());
        QTextCharFormat format = fragment.charFormat();
        bool changed = false;
        if (const int field = format.intProperty(prop::FieldId)) {
            auto [entry, added] = fieldIds.try_emplace(field, 0);
            if (added)
                entry->second = target.nextId();
            format.setProperty(prop::FieldId, entry->second);
            changed = true;
        }
        if (const int object = format.intProperty(prop::ObjectId)) {
            auto [entry, added] = objectIds.try_emplace(object, 0);
            if (added) {
                const TxObject *original = source.object(object);
                if (original) {
                    // Written out and read back because a frame's text has to be rebuilt as a
                    // story of the target document; the source is a temporary that goes away after
                    // the insertion.
                    const QByteArray copy = [&] {
                        QByteArray bytes;
                        QDataStream out(&bytes, QIODevice::WriteOnly);
                        writeObject(out, *original);
                        return bytes;
                    }();
                    QDataStream in(copy);
                    TxObject clone;
                    if (readObject(in, target, clone))
                        entry->second = target.addObject(std::move(clone));
                }
            }
            format.setProperty(prop::ObjectId, entry->second);
            changed = true;
        }
        if (changed) {
            QTextCursor range(&story);
            // A fragment may begin before the inserted range when its format equals that of the
            // text in front. Starting at pos leaves that earlier text unchanged.
            range.setPosition(std::max(pos, fragment.position()));
            range.setPosition(end, QTextCursor::KeepAnchor);
            range.setCharFormat(format);
        }
        pos = end;
    }
    for (QTextFrame *frame : story.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame); table && table->firstPosition() >= from && table->lastPosition() <= to) {
            QTextTableFormat format = table->format();
            format.setProperty(prop::TableId, target.nextId());
            table->setFormat(format);
        }
    }
}

}  // namespace

// Returns empty bytes when a limit was exceeded, never a partial stream. The reason is optional
// and is set only in that case.
QByteArray save(const TxDocument &document, QString *reason)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeDocument(out, document);
    if (out.status() == QDataStream::Ok)
        return bytes;
    if (reason)
        *reason = QStringLiteral("the document holds a table of more than %1 rows or columns, or a paragraph of more "
                                 "than %2 pieces, which the internal form does not take")
                      .arg(kMaxTableSide)
                      .arg(kMaxItems);
    return {};
}

// Reads into a document of its own and hands over the content last, so a failure leaves the
// caller's document as it was.
bool load(TxDocument &document, const QByteArray &bytes)
{
    TxDocument incoming;
    QDataStream in(bytes);
    if (!readDocument(in, incoming))
        return false;
    document.takeContent(incoming);
    return true;
}

// Replaces the selection with the main story from the bytes. They are read in full before the
// selection is removed, so a false result leaves the text unchanged.
bool insert(TxDocument &document, QTextCursor &cursor, const QByteArray &bytes)
{
    TxDocument incoming;
    QDataStream in(bytes);
    QTextCursor place(cursor);
    // The depth is measured at the start of the selection, where the content will land. With one
    // table around that place the reader starts at 1, and nested tables in the bytes are judged by
    // their final depth.
    place.setPosition(cursor.selectionStart());
    if (!readDocument(in, incoming, TxTables::depthAt(place)))
        return false;
    QTextDocument &story = *cursor.document();
    // Removal, insertion and renumbering share one edit block, so a single undo reverts the text.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int from = cursor.position();
    cursor.insertFragment(QTextDocumentFragment(incoming.mainStory()));
    renumber(document, incoming, story, from, cursor.position());
    cursor.endEditBlock();
    return true;
}

// Builds a small document from the selection and saves it like a whole one, so load() and insert()
// can take the result. It is empty when save() refuses the content.
QByteArray saveSelection(const TxDocument &document, const QTextCursor &cursor)
{
    TxDocument part;
    QTextCursor into(part.mainStory());
    into.insertFragment(cursor.selection());
    // The objects named in the selection come along under their own ids.
    for (const ObjectAnchor &anchor : objectAnchors(*part.mainStory())) {
        if (const TxObject *object = document.object(anchor.objectId)) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            writeObject(out, *object);
            QDataStream in(bytes);
            TxObject copy;
            if (readObject(in, part, copy))
                part.adoptObject(std::move(copy));
        }
    }
    part.page = document.page;
    return save(part);
}

}  // namespace platform::richtext::TxInternalFormat
