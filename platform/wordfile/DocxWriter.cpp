/*
 * Turns a document model into the bytes of a .docx package. DocxDocumentWriter drives the work: it
 * writes each header and footer through a PartWriter of its own, then the body, and after them the
 * relationship parts and the content types, which depend on what the earlier parts collected.
 * PartWriter walks blocks, paragraphs, runs and table cells recursively and, on meeting a link or
 * picture, adds to its part's relationship list. The package and the picture counter are shared by
 * the PartWriters, so picture names do not collide between parts.
 */
#include "platform/wordfile/DocxWriter.h"

#include "platform/wordfile/DocxNames.h"
#include "platform/wordfile/FieldInstruction.h"
#include "platform/wordfile/XmlBuilder.h"
#include "platform/wordfile/ZipPackage.h"

#include "core/DiagnosticLog.h"

#include <algorithm>
#include <functional>
#include <list>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;
using namespace docx;

struct Relationship {
    QString id;
    QString type;
    QString target;
    // True for a target outside the package, such as the address of a hyperlink; pictures and
    // parts inside the package keep false.
    bool external = false;
};

// The relationships of one part, numbered in the order made.
class Relationships {
public:
    // The id is the list size plus one, so the first entry is rId1 and the third rId3. Ids stay
    // unique because entries are never removed, but only within one part: a header and the body
    // may both have an rId1. Equal targets are not merged; each call makes a new entry.
    QString add(const QString &type, const QString &target, bool external = false)
    {
        const QString id = u"rId%1"_s.arg(m_list.size() + 1);
        m_list.push_back({id, type, target, external});
        return id;
    }

    QByteArray xml() const
    {
        XmlBuilder xml;
        xml.declaration();
        xml.start("Relationships");
        xml.textAttribute("xmlns", PackageRelationships);
        for (const Relationship &r : m_list) {
            xml.start("Relationship");
            xml.textAttribute("Id", r.id);
            xml.textAttribute("Type", r.type);
            xml.textAttribute("Target", r.target);
            // Without this mode a consumer would look for the target as a part inside the package.
            if (r.external)
                xml.attribute("TargetMode", "External");
            xml.end();
        }
        return xml.take();
    }

private:
    std::vector<Relationship> m_list;
};

// Writes the XML of one part. It holds references to the relationship list, package and picture
// counter of its owner, so these must outlive it and must not move. Use begin(), then the content,
// then end(). Throughout, start() is paired with an end(), while startEmpty() only takes the
// attributes that follow it and gets no end().
class PartWriter {
public:
    PartWriter(Relationships &relationships, ZipPackage &package, int &mediaCount)
        : m_xml(64 * 1024), m_relationships(relationships), m_package(package), m_mediaCount(mediaCount)
    {
    }

    // `root` is the qualified name of the part's element.
    void begin(QByteArrayView root)
    {
        // Each part declares the same namespaces, whether or not it uses them, so that any block
        // can be written into any part: r serves the ids of links and pictures, and wp, a and pic
        // serve drawings.
        m_xml.declaration();
        m_xml.start(root);
        m_xml.textAttribute("xmlns:w", W);
        m_xml.textAttribute("xmlns:r", R);
        m_xml.textAttribute("xmlns:wp", WP);
        m_xml.textAttribute("xmlns:a", A);
        m_xml.textAttribute("xmlns:pic", PIC);
    }

    // The root element opened by begin() gets no end() call of its own; take() is relied on to
    // close it, as it is in Relationships::xml() and contentTypes().
    QByteArray end() { return m_xml.take(); }

    // Lets the document writer put elements around the blocks, such as w:body and the section
    // properties, into the same stream.
    XmlBuilder &xml() { return m_xml; }

    void blocks(const std::vector<Block> &blocks)
    {
        for (const Block &block : blocks) {
            if (const auto *p = std::get_if<Paragraph>(&block))
                paragraph(*p);
            else
                table(std::get<Table>(block));
        }
    }

    // A non-empty `sectionProperties` makes this paragraph the last one of its section: the
    // callback writes w:sectPr into the paragraph's properties. The format says the properties
    // must come before the content, and within them the mark's w:rPr and then w:sectPr come after
    // the paragraph settings. A paragraph with default formats and no callback gets no w:pPr at
    // all.
    void paragraph(const Paragraph &p, const std::function<void()> &sectionProperties = {})
    {
        m_xml.start("w:p");
        if (!(p.format == ParaFormat{}) || !(p.markFormat == CharFormat{}) || sectionProperties) {
            m_xml.start("w:pPr");
            paragraphProperties(p.format);
            // This is the format of the paragraph mark itself; the runs carry their own formats
            // and do not take it from here.
            if (!(p.markFormat == CharFormat{})) {
                m_xml.start("w:rPr");
                runProperties(p.markFormat);
                m_xml.end();
            }
            if (sectionProperties)
                sectionProperties();
            m_xml.end();
        }
        for (const Inline &piece : p.content) {
            if (const auto *run = std::get_if<Run>(&piece))
                this->run(*run);
            else if (const auto *field = std::get_if<Field>(&piece))
                this->field(*field);
            else
                picture(std::get<Picture>(piece));
        }
        m_xml.end();
    }

    // Calls tableCell() for each cell, which calls back here for a table inside a cell, so nesting
    // in the model becomes recursion.
    void table(const Table &table)
    {
        m_xml.start("w:tbl");
        m_xml.start("w:tblPr");
        element("w:tblW", {{"w:w", "0"}, {"w:type", "auto"}});
        // Fixed layout keeps the column widths given by the model instead of letting the consumer
        // fit them to the content.
        element("w:tblLayout", {{"w:type", "fixed"}});
        m_xml.end();
        // The grid: the columns of the row with the most cells.
        m_xml.start("w:tblGrid");
        const auto widest = std::max_element(table.rows.begin(), table.rows.end(), [](const TableRow &a, const TableRow &b) {
            return a.cells.size() < b.cells.size();
        });
        // max_element returns the end iterator for a table without rows, which must not be
        // dereferenced; the grid is then empty. Among rows with equally many cells the first one
        // supplies the widths.
        if (widest != table.rows.end())
            for (const TableCell &cell : widest->cells)
                element("w:gridCol", {{"w:w", QByteArray::number(std::max(0, cell.width))}});
        m_xml.end();
        for (const TableRow &row : table.rows) {
            m_xml.start("w:tr");
            // The sign of the height selects the rule: -300 is written as exactly 300, 300 as at
            // least 300, and 0 leaves the element out so that the content decides.
            if (row.height) {
                m_xml.start("w:trPr");
                element("w:trHeight", {{"w:val", QByteArray::number(std::abs(row.height))},
                                        {"w:hRule", row.height < 0 ? "exact" : "atLeast"}});
                m_xml.end();
            }
            // A merge across columns is one cell spanning them.
            for (const std::span<const TableCell> merge : mergesAcross(row)) {
                if (merge.size() == 1)
                    tableCell(merge.front(), 1);
                else
                    tableCell(joined(merge), merge.size());
            }
            m_xml.end();
        }
        m_xml.end();
    }

private:
    void element(QByteArrayView name, XmlBuilder::Attributes attributes = {}) { m_xml.empty(name, attributes); }

    // A cell, or a merge across `columns` columns as one cell.
    void tableCell(const TableCell &cell, std::size_t columns)
    {
        // Both tables are indexed by the numeric value of their enum, so their order must follow
        // the enumerators. The empty first entry of `merges` is not written, because the
        // conditions below let no unmerged cell through.
        static constexpr const char *merges[] = {"", "restart", "continue"};
        static constexpr const char *alignments[] = {"top", "center", "bottom"};
        m_xml.start("w:tc");
        m_xml.start("w:tcPr");
        element("w:tcW", {{"w:w", QByteArray::number(std::max(0, cell.width))}, {"w:type", "dxa"}});
        // A merge of three cells is written as one cell with a span of 3, which replaces the
        // horizontal merge mark. The mark is written only for a continued cell that arrives here
        // on its own.
        if (columns > 1)
            element("w:gridSpan", {{"w:val", QByteArray::number(qsizetype(columns))}});
        else if (cell.horizontalMerge == Merge::Continued)
            element("w:hMerge", {{"w:val", merges[int(cell.horizontalMerge)]}});
        if (cell.verticalMerge != Merge::None)
            element("w:vMerge", {{"w:val", merges[int(cell.verticalMerge)]}});
        borders("w:tcBorders", cell.top, cell.left, cell.bottom, cell.right);
        if (cell.shading)
            element("w:shd", {{"w:val", "clear"}, {"w:color", "auto"}, {"w:fill", hexColor(*cell.shading).toLatin1()}});
        if (cell.verticalAlignment != VerticalAlignment::Top)
            element("w:vAlign", {{"w:val", alignments[int(cell.verticalAlignment)]}});
        m_xml.end();
        const std::vector<CellBlock> content = cellBlocks(cell);
        for (const CellBlock &block : content) {
            if (block.paragraph)
                paragraph(*block.paragraph);
            else
                table(*block.table);
        }
        if (content.empty() || content.back().table)
            paragraph(Paragraph{});  // a cell ends with a paragraph, also after a table inside it
        m_xml.end();
    }

    // Writes nothing when all four widths are zero, so an unbordered paragraph or cell gets no
    // empty border element. Otherwise only sides with a positive width appear, in the order top,
    // left, bottom, right that the schema asks for.
    void borders(QByteArrayView name, const Border &top, const Border &left, const Border &bottom, const Border &right)
    {
        if (!top.width && !left.width && !bottom.width && !right.width)
            return;
        m_xml.start(name);
        const std::pair<const char *, const Border *> sides[] = {
            {"w:top", &top}, {"w:left", &left}, {"w:bottom", &bottom}, {"w:right", &right}};
        for (const auto &[side, border] : sides)
            if (border->width > 0)
                element(side, {{"w:val", "single"}, {"w:sz", QByteArray::number(border->width)},
                               {"w:space", "0"}, {"w:color", hexColor(border->color).toLatin1()}});
        m_xml.end();
    }

    // Writes the children of w:pPr, without the element itself, which paragraph() opens. The
    // schema fixes their sequence, so a new property has to go in at its proper place rather than
    // at the end.
    void paragraphProperties(const ParaFormat &f)
    {
        if (f.pageBreakBefore)
            element("w:pageBreakBefore");
        if (f.frame)
            frame(*f.frame);
        borders("w:pBdr", f.borderTop, f.borderLeft, f.borderBottom, f.borderRight);
        if (f.spaceBefore || f.spaceAfter || f.exactLineSpacing) {
            m_xml.startEmpty("w:spacing");
            m_xml.attribute("w:before", qint64(f.spaceBefore));
            m_xml.attribute("w:after", qint64(f.spaceAfter));
            // The rule has to accompany the value: without it w:line counts in 240ths of a line,
            // and 360 would mean one and a half lines instead of 360 twips.
            if (f.exactLineSpacing) {
                m_xml.attribute("w:line", qint64(std::abs(f.exactLineSpacing)));
                m_xml.attribute("w:lineRule", "exact");
            }
        }
        if (f.leftIndent || f.rightIndent || f.firstLineIndent) {
            m_xml.startEmpty("w:ind");
            m_xml.attribute("w:left", qint64(f.leftIndent));
            m_xml.attribute("w:right", qint64(f.rightIndent));
            // The two attributes exclude each other and hold no negative numbers, so an indent of
            // -360 becomes a hanging indent of 360.
            if (f.firstLineIndent >= 0)
                m_xml.attribute("w:firstLine", qint64(f.firstLineIndent));
            else
                m_xml.attribute("w:hanging", qint64(-f.firstLineIndent));
        }
        static constexpr const char *alignments[] = {"left", "center", "right", "both"};
        if (f.alignment != Alignment::Left)
            element("w:jc", {{"w:val", alignments[int(f.alignment)]}});
    }

    // Writes the position and size of a framed paragraph. Width and height are left out when zero,
    // and a negative height means an exact one, as for table rows.
    void frame(const TextFrame &frame)
    {
        // Indexed by the numeric value of the anchor enum; the values 0 and 3 both come out as
        // text.
        static constexpr const char *anchors[] = {"text", "margin", "page", "text"};
        m_xml.startEmpty("w:framePr");
        if (frame.width)
            m_xml.attribute("w:w", qint64(frame.width));
        if (frame.height) {
            m_xml.attribute("w:h", qint64(std::abs(frame.height)));
            m_xml.attribute("w:hRule", frame.height < 0 ? "exact" : "atLeast");
        }
        m_xml.attribute("w:hSpace", qint64(frame.distanceX));
        m_xml.attribute("w:vSpace", qint64(frame.distanceY));
        m_xml.attribute("w:wrap", frame.wrapAround ? "around" : "notBeside");
        m_xml.attribute("w:hAnchor", anchors[int(frame.horizontalFrom)]);
        m_xml.attribute("w:vAnchor", anchors[int(frame.verticalFrom)]);
        m_xml.attribute("w:x", qint64(frame.x));
        m_xml.attribute("w:y", qint64(frame.y));
    }

    // Writes the children of w:rPr for runs, paragraph marks and pictures; the caller opens and
    // closes the element. As in paragraphProperties(), the sequence is the one the schema fixes,
    // and a setting that equals the default is left out.
    void runProperties(const CharFormat &f)
    {
        if (!f.font.isEmpty() || !f.eastAsianFont.isEmpty()) {
            m_xml.startEmpty("w:rFonts");
            if (!f.font.isEmpty()) {
                m_xml.textAttribute("w:ascii", f.font);
                m_xml.textAttribute("w:hAnsi", f.font);
            }
            // The East Asian slot is always named: readers fill an unnamed one with a font of their own.
            m_xml.textAttribute("w:eastAsia", f.eastAsianFont.isEmpty() ? f.font : f.eastAsianFont);
        }
        if (f.bold)
            element("w:b");
        if (f.italic)
            element("w:i");
        if (f.strike)
            element("w:strike");
        if (f.color)
            element("w:color", {{"w:val", hexColor(*f.color).toLatin1()}});
        // What the reader takes for granted is left out: the size of 10 points, Japanese.
        if (f.halfPoints != CharFormat{}.halfPoints)
            element("w:sz", {{"w:val", QByteArray::number(f.halfPoints)}});
        // Only 1 to 16 are looked up as a colour name; 0 and numbers out of range give no
        // highlight.
        if (f.highlight > 0 && f.highlight <= 16)
            element("w:highlight", {{"w:val", highlightName(f.highlight).toLatin1()}});
        if (f.underline)
            element("w:u", {{"w:val", "single"}});
        if (f.background)
            element("w:shd", {{"w:val", "clear"}, {"w:color", "auto"}, {"w:fill", hexColor(*f.background).toLatin1()}});
        if (f.language != LanguageJapanese) {
            const QByteArray language = languageTag(f.language).toLatin1();
            element("w:lang", {{"w:val", language}, {"w:eastAsia", language}});
        }
    }

    void run(const Run &run)
    {
        // Tabs and breaks are elements of their own between the pieces of text.
        m_xml.start("w:r");
        if (!(run.format == CharFormat{})) {
            m_xml.start("w:rPr");
            runProperties(run.format);
            m_xml.end();
        }
        const QStringView text = run.text;
        qsizetype start = 0;
        // Writes the text from `start` up to `end`, then moves `start` past the separator at
        // `end`. For "a", tab, "b" the loop flushes at 1, writing "a" and setting `start` to 2,
        // and adds the tab; the last call flushes at 3 and writes "b". Adjacent or leading
        // separators produce no empty w:t.
        auto flush = [&](qsizetype end) {
            if (end > start) {
                m_xml.start("w:t");
                // Without this, a consumer may strip the spaces at either end of a piece, and
                // words split over two runs would close up.
                m_xml.attribute("xml:space", "preserve");
                m_xml.text(text.sliced(start, end - start));
                m_xml.end();
            }
            start = end + 1;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c != u'\t' && c != 11 && c != 12)
                continue;
            flush(i);
            if (c == u'\t')
                element("w:tab");
            else if (c == 11)
                element("w:br");
            else
                element("w:br", {{"w:type", "page"}});
        }
        flush(text.size());
        m_xml.end();
    }

    void fieldCharacter(QByteArrayView type)
    {
        m_xml.start("w:r");
        element("w:fldChar", {{"w:fldCharType", type}});
        m_xml.end();
    }

    // Type 1 becomes a hyperlink element whose target, taken from the field data, lives in the
    // relationships of this part. Other types become the sequence begin, instruction, separate,
    // result, end, each marker in a run of its own. The result is the text shown until the field
    // is updated, so it has to stand between the last two markers.
    void field(const Field &field)
    {
        if (field.type == 1) {
            m_xml.start("w:hyperlink");
            m_xml.textAttribute("r:id", m_relationships.add(HyperlinkType, field.data, true));
            for (const Run &r : field.result)
                run(r);
            m_xml.end();
            return;
        }
        fieldCharacter("begin");
        m_xml.start("w:r");
        m_xml.start("w:instrText");
        m_xml.attribute("xml:space", "preserve");
        m_xml.text(u" "_s + FieldInstruction::encode(field) + u" "_s);
        m_xml.end();
        m_xml.end();
        fieldCharacter("separate");
        for (const Run &r : field.result)
            run(r);
        fieldCharacter("end");
    }

    // Stores the picture as a media part and writes an inline drawing that refers to it. A kind
    // other than png or jpeg is logged and skipped before the counter moves, so it uses up no
    // number and leaves no relationship behind.
    void picture(const Picture &picture)
    {
        const bool png = picture.kind == u"png"_s;
        if (!png && picture.kind != u"jpeg"_s) {
            core::DiagnosticLog::write(u"DocxWriter"_s, u"write"_s,
                                       u"a picture of kind %1 is left out of the package"_s.arg(picture.kind));
            return;
        }
        // The counter is shared by all parts: if a header holds image1, the first picture of the
        // body is image2. The same number also serves as the drawing's id, which should be unique
        // in the document.
        const int number = ++m_mediaCount;
        const QString name = u"media/image%1.%2"_s.arg(number).arg(png ? u"png"_s : u"jpeg"_s);
        // The package entry needs the full path, while the relationship target is relative to the
        // folder of the part that names it, so it goes without "word/".
        m_package.add(u"word/"_s + name, picture.data);
        const QString id = m_relationships.add(ImageType, name);
        // Drawings are measured in EMU, 914400 to the inch against 1440 twips, so 1440 twips come
        // to 914400. The widening comes before the multiplication to keep large sizes from
        // overflowing an int. Negative sizes become 0.
        const qint64 cx = qint64(std::max(0, picture.widthTwips)) * EmuPerTwip;
        const qint64 cy = qint64(std::max(0, picture.heightTwips)) * EmuPerTwip;

        m_xml.start("w:r");
        m_xml.start("w:rPr");
        runProperties(picture.format);
        m_xml.end();
        m_xml.start("w:drawing");
        m_xml.start("wp:inline");
        m_xml.startEmpty("wp:extent");
        m_xml.attribute("cx", cx);
        m_xml.attribute("cy", cy);
        m_xml.startEmpty("wp:docPr");
        m_xml.attribute("id", qint64(number));
        m_xml.textAttribute("name", u"Picture %1"_s.arg(number));
        m_xml.start("a:graphic");
        m_xml.start("a:graphicData");
        m_xml.textAttribute("uri", PIC);
        m_xml.start("pic:pic");
        m_xml.start("pic:nvPicPr");
        m_xml.startEmpty("pic:cNvPr");
        m_xml.attribute("id", qint64(number));
        m_xml.textAttribute("name", name.section(u'/', -1));
        m_xml.startEmpty("pic:cNvPicPr");
        m_xml.end();
        m_xml.start("pic:blipFill");
        m_xml.startEmpty("a:blip");
        m_xml.textAttribute("r:embed", id);
        m_xml.start("a:stretch");
        m_xml.startEmpty("a:fillRect");
        m_xml.end();
        m_xml.end();
        m_xml.start("pic:spPr");
        m_xml.start("a:xfrm");
        m_xml.startEmpty("a:off");
        m_xml.attribute("x", "0");
        m_xml.attribute("y", "0");
        m_xml.startEmpty("a:ext");
        // The shape repeats the size given in wp:extent, so both must come from the same cx and
        // cy.
        m_xml.attribute("cx", cx);
        m_xml.attribute("cy", cy);
        m_xml.end();
        m_xml.start("a:prstGeom");
        m_xml.attribute("prst", "rect");
        m_xml.end();
        m_xml.end();
        m_xml.end();  // pic
        m_xml.end();  // graphicData
        m_xml.end();  // graphic
        m_xml.end();  // inline
        m_xml.end();  // drawing
        m_xml.end();  // r
    }

    XmlBuilder m_xml;
    Relationships &m_relationships;
    ZipPackage &m_package;
    int &m_mediaCount;
};

// Assembles one package from one document. The document is held by reference and must outlive the
// writer. The members pile up during write(), so an object serves for a single call.
class DocxDocumentWriter {
public:
    explicit DocxDocumentWriter(const Document &document) : m_document(document) {}

    QByteArray write(QString *reason)
    {
        // The headers and footers first: the section properties name them.
        std::vector<std::pair<int, QString>> references;
        for (const auto &[flag, story] : m_document.headersFooters) {
            const bool header = flag == HeaderEveryPage || flag == HeaderFirstPage;
            const QString name = u"%1%2.xml"_s.arg(header ? u"header"_s : u"footer"_s).arg(flag);
            // The list and m_partRelationships each grow by one entry per header or footer, so
            // equal positions belong together; the loop after the body depends on that.
            PartWriter part(m_relationships.emplace_back(), m_package, m_mediaCount);
            part.begin(header ? "w:hdr" : "w:ftr");
            // A story without blocks still gets one empty paragraph, since a header or footer
            // needs block content.
            part.blocks(story.blocks.empty() ? std::vector<Block>{Paragraph{}} : story.blocks);
            m_package.add(u"word/"_s + name, part.end());
            m_partRelationships.emplace_back(u"word/_rels/"_s + name + u".rels"_s);
            // These ids come first in the document's list. With two headers they take rId1 and
            // rId2, and the first link or picture of the body gets rId3.
            references.emplace_back(flag, m_documentRelationships.add(header ? HeaderType : FooterType, name));
            m_contentOverrides.emplace_back(u"/word/"_s + name, header ? u"header"_s : u"footer"_s);
        }

        PartWriter body(m_documentRelationships, m_package, m_mediaCount);
        body.begin("w:document");
        body.xml().start("w:body");
        sections(body, references);
        body.xml().end();
        m_package.add(u"word/document.xml"_s, body.end());

        // Relationship parts can be written only now, because links and pictures add to the lists
        // while the content is being written.
        for (std::size_t i = 0; i < m_partRelationships.size(); ++i)
            m_package.add(m_partRelationships[i], std::next(m_relationships.begin(), qsizetype(i))->xml());
        m_package.add(u"word/_rels/document.xml.rels"_s, m_documentRelationships.xml());
        Relationships root;
        root.add(OfficeDocumentType, u"word/document.xml"_s);
        m_package.add(u"_rels/.rels"_s, root.xml());
        m_package.add(u"[Content_Types].xml"_s, contentTypes());
        return m_package.write(reason);
    }

private:
    // Deals the blocks out to the sections in order. With five blocks and a first section of two,
    // blocks 0 and 1 go to the first and the remaining three to the last, which takes all that is
    // left whatever its own count says. Counts that are negative or run past the end are clamped.
    void sections(PartWriter &body, const std::vector<std::pair<int, QString>> &references)
    {
        const std::vector<Block> &blocks = m_document.body.blocks;
        std::size_t block = 0;
        for (std::size_t s = 0; s < m_document.sections.size(); ++s) {
            const bool last = s + 1 == m_document.sections.size();
            const std::size_t end = last ? blocks.size()
                                         : std::min(blocks.size(), block + std::size_t(std::max(0, m_document.sections[s].blockCount)));
            // Only the first section names the headers and footers; a later section without
            // references inherits those of the section before it.
            auto properties = [&, s] { sectionProperties(body.xml(), m_document.sections[s].page, s == 0 ? references : decltype(references){}); };
            for (; block < end; ++block) {
                const Block &b = blocks[block];
                // True for the final block of every section but the last. Such a section stores
                // its properties in its closing paragraph, while those of the last section stand
                // directly in w:body after all blocks.
                const bool carries = !last && block + 1 == end;
                if (const auto *p = std::get_if<Paragraph>(&b))
                    body.paragraph(*p, carries ? std::function<void()>(properties) : std::function<void()>{});
                else
                    body.table(std::get<Table>(b));
                if (carries && !std::holds_alternative<Paragraph>(b))
                    body.paragraph(Paragraph{}, properties);  // a section ends with a paragraph
            }
            if (last) {
                if (blocks.empty())
                    body.paragraph(Paragraph{});
                properties();
            }
        }
    }

    // The references must come before the page size and margins, and the title page flag after
    // them, as the schema orders them.
    void sectionProperties(XmlBuilder &xml, const PageSetup &page, const std::vector<std::pair<int, QString>> &references)
    {
        xml.start("w:sectPr");
        bool titlePage = false;
        for (const auto &[flag, id] : references) {
            const bool header = flag == HeaderEveryPage || flag == HeaderFirstPage;
            const bool first = flag == HeaderFirstPage || flag == FooterFirstPage;
            titlePage = titlePage || first;
            xml.startEmpty(header ? "w:headerReference" : "w:footerReference");
            xml.attribute("w:type", first ? "first" : "default");
            xml.textAttribute("r:id", id);
        }
        xml.startEmpty("w:pgSz");
        xml.attribute("w:w", qint64(page.width));
        xml.attribute("w:h", qint64(page.height));
        if (page.landscape)
            xml.attribute("w:orient", "landscape");
        xml.startEmpty("w:pgMar");
        xml.attribute("w:top", qint64(page.top));
        xml.attribute("w:right", qint64(page.right));
        xml.attribute("w:bottom", qint64(page.bottom));
        xml.attribute("w:left", qint64(page.left));
        // The header starts half an inch (720 twips) from the page edge, or at the margin if that
        // is smaller: a top margin of 1440 gives 720, one of 500 gives 500. The footer follows the
        // same rule.
        xml.attribute("w:header", qint64(std::min(page.top, 720)));
        xml.attribute("w:footer", qint64(std::min(page.bottom, 720)));
        xml.attribute("w:gutter", "0");
        // A consumer ignores a first-page header or footer unless the section carries this flag.
        if (titlePage)
            xml.startEmpty("w:titlePg");
        xml.end();
    }

    // Has to run after the headers and footers are written, since they fill m_contentOverrides.
    // The defaults go by file extension, and png and jpeg are the two that picture() uses. The
    // document, header and footer parts need overrides because the xml default says nothing of
    // their role.
    QByteArray contentTypes() const
    {
        XmlBuilder xml;
        xml.declaration();
        xml.start("Types");
        xml.textAttribute("xmlns", ContentTypes);
        const std::pair<const char *, const char *> defaults[] = {
            {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
            {"xml", "application/xml"},
            {"png", "image/png"},
            {"jpeg", "image/jpeg"}};
        for (const auto &[extension, type] : defaults)
            xml.empty("Default", {{"Extension", extension}, {"ContentType", type}});
        xml.startEmpty("Override");
        xml.attribute("PartName", "/word/document.xml");
        xml.attribute("ContentType", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
        for (const auto &[part, kind] : m_contentOverrides) {
            xml.startEmpty("Override");
            xml.textAttribute("PartName", part);
            xml.textAttribute("ContentType", u"application/vnd.openxmlformats-officedocument.wordprocessingml.%1+xml"_s.arg(kind));
        }
        return xml.take();
    }

    const Document &m_document;
    ZipPackage m_package;
    int m_mediaCount = 0;
    Relationships m_documentRelationships;
    std::list<Relationships> m_relationships;  // of the headers and footers; nodes stay put
    std::vector<QString> m_partRelationships;
    std::vector<std::pair<QString, QString>> m_contentOverrides;
};

}  // namespace

// Passes a null reason on to ZipPackage::write(), which therefore has to accept one.
QByteArray DocxWriter::write(const Document &document)
{
    return write(document, nullptr);
}

// Builds a fresh writer for each call, so no parts or numbers carry over. `reason` is handed to
// the final packing step only; a picture that was left out shows up in the log, not here.
QByteArray DocxWriter::write(const Document &document, QString *reason)
{
    return DocxDocumentWriter(document).write(reason);
}

}  // namespace platform::wordfile
