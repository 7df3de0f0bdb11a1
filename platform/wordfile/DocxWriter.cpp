#include "platform/wordfile/DocxWriter.h"

#include "platform/wordfile/DocxNames.h"
#include "platform/wordfile/FieldInstruction.h"
#include "platform/wordfile/ZipPackage.h"

#include "core/DiagnosticLog.h"

#include <QXmlStreamWriter>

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
    bool external = false;
};

// The relationships of one part, numbered in the order made.
class Relationships {
public:
    QString add(const QString &type, const QString &target, bool external = false)
    {
        const QString id = u"rId%1"_s.arg(m_list.size() + 1);
        m_list.push_back({id, type, target, external});
        return id;
    }

    QByteArray xml() const
    {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.writeStartDocument(u"1.0"_s, true);
        xml.writeDefaultNamespace(PackageRelationships);
        xml.writeStartElement(PackageRelationships, u"Relationships"_s);
        for (const Relationship &r : m_list) {
            xml.writeStartElement(PackageRelationships, u"Relationship"_s);
            xml.writeAttribute(u"Id"_s, r.id);
            xml.writeAttribute(u"Type"_s, r.type);
            xml.writeAttribute(u"Target"_s, r.target);
            if (r.external)
                xml.writeAttribute(u"TargetMode"_s, u"External"_s);
            xml.writeEndElement();
        }
        xml.writeEndDocument();
        return out;
    }

private:
    std::vector<Relationship> m_list;
};

// Text as XML 1.0 can hold it: the control characters it cannot are left out (breaks and tabs
// are elements of their own by then).
QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            out += c;
    return out;
}

class PartWriter {
public:
    PartWriter(Relationships &relationships, ZipPackage &package, int &mediaCount)
        : m_xml(&m_bytes), m_relationships(relationships), m_package(package), m_mediaCount(mediaCount)
    {
    }

    void begin(const QString &root)
    {
        m_xml.writeStartDocument(u"1.0"_s, true);
        m_xml.writeNamespace(W, u"w"_s);
        m_xml.writeNamespace(R, u"r"_s);
        m_xml.writeNamespace(WP, u"wp"_s);
        m_xml.writeNamespace(A, u"a"_s);
        m_xml.writeNamespace(PIC, u"pic"_s);
        m_xml.writeStartElement(W, root);
    }

    QByteArray end()
    {
        m_xml.writeEndDocument();
        return m_bytes;
    }

    QXmlStreamWriter &xml() { return m_xml; }

    void blocks(const std::vector<Block> &blocks)
    {
        for (const Block &block : blocks) {
            if (const auto *p = std::get_if<Paragraph>(&block))
                paragraph(*p);
            else
                table(std::get<Table>(block));
        }
    }

    void paragraph(const Paragraph &p, const std::function<void()> &sectionProperties = {})
    {
        m_xml.writeStartElement(W, u"p"_s);
        if (!(p.format == ParaFormat{}) || !(p.markFormat == CharFormat{}) || sectionProperties) {
            m_xml.writeStartElement(W, u"pPr"_s);
            paragraphProperties(p.format);
            if (!(p.markFormat == CharFormat{})) {
                m_xml.writeStartElement(W, u"rPr"_s);
                runProperties(p.markFormat);
                m_xml.writeEndElement();
            }
            if (sectionProperties)
                sectionProperties();
            m_xml.writeEndElement();
        }
        for (const Inline &piece : p.content) {
            if (const auto *run = std::get_if<Run>(&piece))
                this->run(*run);
            else if (const auto *field = std::get_if<Field>(&piece))
                this->field(*field);
            else
                picture(std::get<Picture>(piece));
        }
        m_xml.writeEndElement();
    }

    void table(const Table &table)
    {
        m_xml.writeStartElement(W, u"tbl"_s);
        m_xml.writeStartElement(W, u"tblPr"_s);
        element(u"tblW"_s, {{u"w"_s, u"0"_s}, {u"type"_s, u"auto"_s}});
        element(u"tblLayout"_s, {{u"type"_s, u"fixed"_s}});
        m_xml.writeEndElement();
        m_xml.writeStartElement(W, u"tblGrid"_s);
        if (!table.rows.empty())
            for (const TableCell &cell : table.rows.front().cells)
                element(u"gridCol"_s, {{u"w"_s, QString::number(std::max(0, cell.width))}});
        m_xml.writeEndElement();
        for (const TableRow &row : table.rows) {
            m_xml.writeStartElement(W, u"tr"_s);
            if (row.height) {
                m_xml.writeStartElement(W, u"trPr"_s);
                element(u"trHeight"_s, {{u"val"_s, QString::number(std::abs(row.height))},
                                        {u"hRule"_s, row.height < 0 ? u"exact"_s : u"atLeast"_s}});
                m_xml.writeEndElement();
            }
            for (const TableCell &cell : row.cells)
                tableCell(cell);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

private:
    void element(const QString &name, std::initializer_list<std::pair<QString, QString>> attributes = {})
    {
        m_xml.writeEmptyElement(W, name);
        for (const auto &[attribute, value] : attributes)
            m_xml.writeAttribute(W, attribute, value);
    }

    void tableCell(const TableCell &cell)
    {
        static const QString merges[] = {QString(), u"restart"_s, u"continue"_s};
        static const QString alignments[] = {u"top"_s, u"center"_s, u"bottom"_s};
        m_xml.writeStartElement(W, u"tc"_s);
        m_xml.writeStartElement(W, u"tcPr"_s);
        element(u"tcW"_s, {{u"w"_s, QString::number(std::max(0, cell.width))}, {u"type"_s, u"dxa"_s}});
        if (cell.horizontalMerge != Merge::None)
            element(u"hMerge"_s, {{u"val"_s, merges[int(cell.horizontalMerge)]}});
        if (cell.verticalMerge != Merge::None)
            element(u"vMerge"_s, {{u"val"_s, merges[int(cell.verticalMerge)]}});
        borders(u"tcBorders"_s, cell.top, cell.left, cell.bottom, cell.right);
        if (cell.shading)
            element(u"shd"_s, {{u"val"_s, u"clear"_s}, {u"color"_s, u"auto"_s}, {u"fill"_s, hexColor(*cell.shading)}});
        if (cell.verticalAlignment != VerticalAlignment::Top)
            element(u"vAlign"_s, {{u"val"_s, alignments[int(cell.verticalAlignment)]}});
        m_xml.writeEndElement();
        const std::vector<Block> content = cellContent(cell);
        blocks(content);
        if (content.empty() || !std::holds_alternative<Paragraph>(content.back()))
            paragraph(Paragraph{});  // a cell ends with a paragraph, also after a table inside it
        m_xml.writeEndElement();
    }

    void borders(const QString &name, const Border &top, const Border &left, const Border &bottom, const Border &right)
    {
        if (!top.width && !left.width && !bottom.width && !right.width)
            return;
        m_xml.writeStartElement(W, name);
        const std::pair<QString, const Border *> sides[] = {
            {u"top"_s, &top}, {u"left"_s, &left}, {u"bottom"_s, &bottom}, {u"right"_s, &right}};
        for (const auto &[side, border] : sides)
            if (border->width > 0)
                element(side, {{u"val"_s, u"single"_s}, {u"sz"_s, QString::number(border->width)},
                               {u"space"_s, u"0"_s}, {u"color"_s, hexColor(border->color)}});
        m_xml.writeEndElement();
    }

    void paragraphProperties(const ParaFormat &f)
    {
        if (f.pageBreakBefore)
            element(u"pageBreakBefore"_s);
        if (f.frame)
            frame(*f.frame);
        borders(u"pBdr"_s, f.borderTop, f.borderLeft, f.borderBottom, f.borderRight);
        if (f.spaceBefore || f.spaceAfter || f.exactLineSpacing) {
            m_xml.writeEmptyElement(W, u"spacing"_s);
            m_xml.writeAttribute(W, u"before"_s, QString::number(f.spaceBefore));
            m_xml.writeAttribute(W, u"after"_s, QString::number(f.spaceAfter));
            if (f.exactLineSpacing) {
                m_xml.writeAttribute(W, u"line"_s, QString::number(std::abs(f.exactLineSpacing)));
                m_xml.writeAttribute(W, u"lineRule"_s, u"exact"_s);
            }
        }
        if (f.leftIndent || f.rightIndent || f.firstLineIndent) {
            m_xml.writeEmptyElement(W, u"ind"_s);
            m_xml.writeAttribute(W, u"left"_s, QString::number(f.leftIndent));
            m_xml.writeAttribute(W, u"right"_s, QString::number(f.rightIndent));
            if (f.firstLineIndent >= 0)
                m_xml.writeAttribute(W, u"firstLine"_s, QString::number(f.firstLineIndent));
            else
                m_xml.writeAttribute(W, u"hanging"_s, QString::number(-f.firstLineIndent));
        }
        static const QString alignments[] = {u"left"_s, u"center"_s, u"right"_s, u"both"_s};
        if (f.alignment != Alignment::Left)
            element(u"jc"_s, {{u"val"_s, alignments[int(f.alignment)]}});
    }

    void frame(const TextFrame &frame)
    {
        static const QString anchors[] = {u"text"_s, u"margin"_s, u"page"_s, u"text"_s};
        m_xml.writeEmptyElement(W, u"framePr"_s);
        if (frame.width)
            m_xml.writeAttribute(W, u"w"_s, QString::number(frame.width));
        if (frame.height) {
            m_xml.writeAttribute(W, u"h"_s, QString::number(std::abs(frame.height)));
            m_xml.writeAttribute(W, u"hRule"_s, frame.height < 0 ? u"exact"_s : u"atLeast"_s);
        }
        m_xml.writeAttribute(W, u"hSpace"_s, QString::number(frame.distanceX));
        m_xml.writeAttribute(W, u"vSpace"_s, QString::number(frame.distanceY));
        m_xml.writeAttribute(W, u"wrap"_s, frame.wrapAround ? u"around"_s : u"notBeside"_s);
        m_xml.writeAttribute(W, u"hAnchor"_s, anchors[int(frame.horizontalFrom)]);
        m_xml.writeAttribute(W, u"vAnchor"_s, anchors[int(frame.verticalFrom)]);
        m_xml.writeAttribute(W, u"x"_s, QString::number(frame.x));
        m_xml.writeAttribute(W, u"y"_s, QString::number(frame.y));
    }

    void runProperties(const CharFormat &f)
    {
        if (!f.font.isEmpty() || !f.eastAsianFont.isEmpty()) {
            m_xml.writeEmptyElement(W, u"rFonts"_s);
            if (!f.font.isEmpty()) {
                m_xml.writeAttribute(W, u"ascii"_s, f.font);
                m_xml.writeAttribute(W, u"hAnsi"_s, f.font);
            }
            // The East Asian slot is always named: readers fill an unnamed one with a font of their own.
            m_xml.writeAttribute(W, u"eastAsia"_s, f.eastAsianFont.isEmpty() ? f.font : f.eastAsianFont);
        }
        if (f.bold)
            element(u"b"_s);
        if (f.italic)
            element(u"i"_s);
        if (f.strike)
            element(u"strike"_s);
        if (f.color)
            element(u"color"_s, {{u"val"_s, hexColor(*f.color)}});
        // What the reader takes for granted is left out: the size of 10 points, Japanese.
        if (f.halfPoints != CharFormat{}.halfPoints)
            element(u"sz"_s, {{u"val"_s, QString::number(f.halfPoints)}});
        if (f.highlight > 0 && f.highlight <= 16)
            element(u"highlight"_s, {{u"val"_s, highlightName(f.highlight)}});
        if (f.underline)
            element(u"u"_s, {{u"val"_s, u"single"_s}});
        if (f.background)
            element(u"shd"_s, {{u"val"_s, u"clear"_s}, {u"color"_s, u"auto"_s}, {u"fill"_s, hexColor(*f.background)}});
        if (f.language != LanguageJapanese) {
            const QString language = languageTag(f.language);
            element(u"lang"_s, {{u"val"_s, language}, {u"eastAsia"_s, language}});
        }
    }

    void run(const Run &run)
    {
        // Tabs and breaks are elements of their own between the pieces of text.
        m_xml.writeStartElement(W, u"r"_s);
        if (!(run.format == CharFormat{})) {
            m_xml.writeStartElement(W, u"rPr"_s);
            runProperties(run.format);
            m_xml.writeEndElement();
        }
        QString piece;
        auto flush = [&] {
            if (piece.isEmpty())
                return;
            m_xml.writeStartElement(W, u"t"_s);
            m_xml.writeAttribute(u"xml:space"_s, u"preserve"_s);
            m_xml.writeCharacters(xmlText(piece));
            m_xml.writeEndElement();
            piece.clear();
        };
        for (QChar c : run.text) {
            if (c == u'\t') {
                flush();
                element(u"tab"_s);
            } else if (c.unicode() == 11) {
                flush();
                element(u"br"_s);
            } else if (c.unicode() == 12) {
                flush();
                element(u"br"_s, {{u"type"_s, u"page"_s}});
            } else {
                piece += c;
            }
        }
        flush();
        m_xml.writeEndElement();
    }

    void fieldCharacter(const QString &type)
    {
        m_xml.writeStartElement(W, u"r"_s);
        element(u"fldChar"_s, {{u"fldCharType"_s, type}});
        m_xml.writeEndElement();
    }

    void field(const Field &field)
    {
        if (field.type == 1) {
            m_xml.writeStartElement(W, u"hyperlink"_s);
            m_xml.writeAttribute(R, u"id"_s, m_relationships.add(HyperlinkType, field.data, true));
            for (const Run &r : field.result)
                run(r);
            m_xml.writeEndElement();
            return;
        }
        fieldCharacter(u"begin"_s);
        m_xml.writeStartElement(W, u"r"_s);
        m_xml.writeStartElement(W, u"instrText"_s);
        m_xml.writeAttribute(u"xml:space"_s, u"preserve"_s);
        m_xml.writeCharacters(xmlText(u" "_s + FieldInstruction::encode(field) + u" "_s));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        fieldCharacter(u"separate"_s);
        for (const Run &r : field.result)
            run(r);
        fieldCharacter(u"end"_s);
    }

    void picture(const Picture &picture)
    {
        const bool png = picture.kind == u"png"_s;
        if (!png && picture.kind != u"jpeg"_s) {
            core::DiagnosticLog::write(u"DocxWriter"_s, u"write"_s,
                                       u"a picture of kind %1 is left out of the package"_s.arg(picture.kind));
            return;
        }
        const int number = ++m_mediaCount;
        const QString name = u"media/image%1.%2"_s.arg(number).arg(png ? u"png"_s : u"jpeg"_s);
        m_package.add(u"word/"_s + name, picture.data);
        const QString id = m_relationships.add(ImageType, name);
        const QString cx = QString::number(qint64(std::max(0, picture.widthTwips)) * EmuPerTwip);
        const QString cy = QString::number(qint64(std::max(0, picture.heightTwips)) * EmuPerTwip);

        m_xml.writeStartElement(W, u"r"_s);
        m_xml.writeStartElement(W, u"rPr"_s);
        runProperties(picture.format);
        m_xml.writeEndElement();
        m_xml.writeStartElement(W, u"drawing"_s);
        m_xml.writeStartElement(WP, u"inline"_s);
        m_xml.writeEmptyElement(WP, u"extent"_s);
        m_xml.writeAttribute(u"cx"_s, cx);
        m_xml.writeAttribute(u"cy"_s, cy);
        m_xml.writeEmptyElement(WP, u"docPr"_s);
        m_xml.writeAttribute(u"id"_s, QString::number(number));
        m_xml.writeAttribute(u"name"_s, u"Picture %1"_s.arg(number));
        m_xml.writeStartElement(A, u"graphic"_s);
        m_xml.writeStartElement(A, u"graphicData"_s);
        m_xml.writeAttribute(u"uri"_s, PIC);
        m_xml.writeStartElement(PIC, u"pic"_s);
        m_xml.writeStartElement(PIC, u"nvPicPr"_s);
        m_xml.writeEmptyElement(PIC, u"cNvPr"_s);
        m_xml.writeAttribute(u"id"_s, QString::number(number));
        m_xml.writeAttribute(u"name"_s, name.section(u'/', -1));
        m_xml.writeEmptyElement(PIC, u"cNvPicPr"_s);
        m_xml.writeEndElement();
        m_xml.writeStartElement(PIC, u"blipFill"_s);
        m_xml.writeEmptyElement(A, u"blip"_s);
        m_xml.writeAttribute(R, u"embed"_s, id);
        m_xml.writeStartElement(A, u"stretch"_s);
        m_xml.writeEmptyElement(A, u"fillRect"_s);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeStartElement(PIC, u"spPr"_s);
        m_xml.writeStartElement(A, u"xfrm"_s);
        m_xml.writeEmptyElement(A, u"off"_s);
        m_xml.writeAttribute(u"x"_s, u"0"_s);
        m_xml.writeAttribute(u"y"_s, u"0"_s);
        m_xml.writeEmptyElement(A, u"ext"_s);
        m_xml.writeAttribute(u"cx"_s, cx);
        m_xml.writeAttribute(u"cy"_s, cy);
        m_xml.writeEndElement();
        m_xml.writeStartElement(A, u"prstGeom"_s);
        m_xml.writeAttribute(u"prst"_s, u"rect"_s);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndElement();  // pic
        m_xml.writeEndElement();  // graphicData
        m_xml.writeEndElement();  // graphic
        m_xml.writeEndElement();  // inline
        m_xml.writeEndElement();  // drawing
        m_xml.writeEndElement();  // r
    }

    QByteArray m_bytes;
    QXmlStreamWriter m_xml;
    Relationships &m_relationships;
    ZipPackage &m_package;
    int &m_mediaCount;
};

class Writer {
public:
    explicit Writer(const Document &document) : m_document(document) {}

    QByteArray write()
    {
        // The headers and footers first: the section properties name them.
        std::vector<std::pair<int, QString>> references;
        for (const auto &[flag, story] : m_document.headersFooters) {
            const bool header = flag == HeaderEveryPage || flag == HeaderFirstPage;
            const QString name = u"%1%2.xml"_s.arg(header ? u"header"_s : u"footer"_s).arg(flag);
            PartWriter part(m_relationships.emplace_back(), m_package, m_mediaCount);
            part.begin(header ? u"hdr"_s : u"ftr"_s);
            part.blocks(story.blocks.empty() ? std::vector<Block>{Paragraph{}} : story.blocks);
            m_package.add(u"word/"_s + name, part.end());
            m_partRelationships.emplace_back(u"word/_rels/"_s + name + u".rels"_s);
            references.emplace_back(flag, m_documentRelationships.add(header ? HeaderType : FooterType, name));
            m_contentOverrides.emplace_back(u"/word/"_s + name, header ? u"header"_s : u"footer"_s);
        }

        PartWriter body(m_documentRelationships, m_package, m_mediaCount);
        body.begin(u"document"_s);
        body.xml().writeStartElement(W, u"body"_s);
        sections(body, references);
        body.xml().writeEndElement();
        m_package.add(u"word/document.xml"_s, body.end());

        for (std::size_t i = 0; i < m_partRelationships.size(); ++i)
            m_package.add(m_partRelationships[i], std::next(m_relationships.begin(), qsizetype(i))->xml());
        m_package.add(u"word/_rels/document.xml.rels"_s, m_documentRelationships.xml());
        Relationships root;
        root.add(OfficeDocumentType, u"word/document.xml"_s);
        m_package.add(u"_rels/.rels"_s, root.xml());
        m_package.add(u"[Content_Types].xml"_s, contentTypes());
        return m_package.write();
    }

private:
    void sections(PartWriter &body, const std::vector<std::pair<int, QString>> &references)
    {
        const std::vector<Block> &blocks = m_document.body.blocks;
        std::size_t block = 0;
        for (std::size_t s = 0; s < m_document.sections.size(); ++s) {
            const bool last = s + 1 == m_document.sections.size();
            const std::size_t end = last ? blocks.size()
                                         : std::min(blocks.size(), block + std::size_t(std::max(0, m_document.sections[s].blockCount)));
            auto properties = [&, s] { sectionProperties(body.xml(), m_document.sections[s].page, s == 0 ? references : decltype(references){}); };
            for (; block < end; ++block) {
                const Block &b = blocks[block];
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

    void sectionProperties(QXmlStreamWriter &xml, const PageSetup &page, const std::vector<std::pair<int, QString>> &references)
    {
        xml.writeStartElement(W, u"sectPr"_s);
        bool titlePage = false;
        for (const auto &[flag, id] : references) {
            const bool header = flag == HeaderEveryPage || flag == HeaderFirstPage;
            const bool first = flag == HeaderFirstPage || flag == FooterFirstPage;
            titlePage = titlePage || first;
            xml.writeEmptyElement(W, header ? u"headerReference"_s : u"footerReference"_s);
            xml.writeAttribute(W, u"type"_s, first ? u"first"_s : u"default"_s);
            xml.writeAttribute(R, u"id"_s, id);
        }
        xml.writeEmptyElement(W, u"pgSz"_s);
        xml.writeAttribute(W, u"w"_s, QString::number(page.width));
        xml.writeAttribute(W, u"h"_s, QString::number(page.height));
        if (page.landscape)
            xml.writeAttribute(W, u"orient"_s, u"landscape"_s);
        xml.writeEmptyElement(W, u"pgMar"_s);
        xml.writeAttribute(W, u"top"_s, QString::number(page.top));
        xml.writeAttribute(W, u"right"_s, QString::number(page.right));
        xml.writeAttribute(W, u"bottom"_s, QString::number(page.bottom));
        xml.writeAttribute(W, u"left"_s, QString::number(page.left));
        xml.writeAttribute(W, u"header"_s, QString::number(std::min(page.top, 720)));
        xml.writeAttribute(W, u"footer"_s, QString::number(std::min(page.bottom, 720)));
        xml.writeAttribute(W, u"gutter"_s, u"0"_s);
        if (titlePage)
            xml.writeEmptyElement(W, u"titlePg"_s);
        xml.writeEndElement();
    }

    QByteArray contentTypes() const
    {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.writeStartDocument(u"1.0"_s, true);
        xml.writeDefaultNamespace(ContentTypes);
        xml.writeStartElement(ContentTypes, u"Types"_s);
        const std::pair<QString, QString> defaults[] = {
            {u"rels"_s, u"application/vnd.openxmlformats-package.relationships+xml"_s},
            {u"xml"_s, u"application/xml"_s},
            {u"png"_s, u"image/png"_s},
            {u"jpeg"_s, u"image/jpeg"_s}};
        for (const auto &[extension, type] : defaults) {
            xml.writeEmptyElement(ContentTypes, u"Default"_s);
            xml.writeAttribute(u"Extension"_s, extension);
            xml.writeAttribute(u"ContentType"_s, type);
        }
        xml.writeEmptyElement(ContentTypes, u"Override"_s);
        xml.writeAttribute(u"PartName"_s, u"/word/document.xml"_s);
        xml.writeAttribute(u"ContentType"_s, u"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"_s);
        for (const auto &[part, kind] : m_contentOverrides) {
            xml.writeEmptyElement(ContentTypes, u"Override"_s);
            xml.writeAttribute(u"PartName"_s, part);
            xml.writeAttribute(u"ContentType"_s, u"application/vnd.openxmlformats-officedocument.wordprocessingml.%1+xml"_s.arg(kind));
        }
        xml.writeEndDocument();
        return out;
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

QByteArray DocxWriter::write(const Document &document)
{
    return Writer(document).write();
}

}  // namespace platform::wordfile
