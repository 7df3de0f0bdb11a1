#include "platform/wordfile/DocxReader.h"

#include "platform/wordfile/DocxNames.h"
#include "platform/wordfile/FieldInstruction.h"
#include "platform/wordfile/StoryBuilder.h"
#include "platform/wordfile/ZipPackage.h"

#include "core/DiagnosticLog.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;
using namespace docx;

struct Target {
    QString type;
    QString target;  // a part name inside the package, or the external address
    bool external = false;
};

using Targets = QHash<QString, Target>;

QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A part's relationships by id; internal targets as part names.
Targets relationships(const ZipPackage &package, const QString &part)
{
    Targets targets;
    const QString folder = folderOf(part);
    const auto bytes = package.part(folder + u"_rels/"_s + part.mid(folder.size()) + u".rels"_s);
    if (!bytes)
        return targets;
    QXmlStreamReader xml(*bytes);
    while (xml.readNextStartElement() || (!xml.atEnd() && !xml.hasError())) {
        if (!xml.isStartElement() || xml.name() != u"Relationship"_s)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        Target t;
        t.type = a.value(u"Type"_s).toString();
        t.external = a.value(u"TargetMode"_s) == u"External"_s;
        t.target = a.value(u"Target"_s).toString();
        if (!t.external)
            t.target = t.target.startsWith(u'/') ? t.target.mid(1) : QDir::cleanPath(folder + t.target);
        targets.insert(a.value(u"Id"_s).toString(), t);
    }
    return targets;
}

bool isOff(const QXmlStreamAttributes &a)
{
    const auto value = a.value(W, u"val"_s);
    return value == u"0"_s || value == u"false"_s || value == u"off"_s || value == u"none"_s;
}

int number(const QXmlStreamAttributes &a, const QString &name, int fallback = 0)
{
    bool ok = false;
    const int value = a.value(W, name).toInt(&ok);
    return ok ? value : fallback;
}

void runProperty(CharFormat &f, QStringView name, const QXmlStreamAttributes &a)
{
    const bool on = !isOff(a);
    if (name == u"rFonts"_s) {
        // Only the slots named change: a style may set one and inherit the other.
        if (a.hasAttribute(W, u"ascii"_s) || a.hasAttribute(W, u"hAnsi"_s))
            f.font = a.hasAttribute(W, u"ascii"_s) ? a.value(W, u"ascii"_s).toString() : a.value(W, u"hAnsi"_s).toString();
        if (a.hasAttribute(W, u"eastAsia"_s))
            f.eastAsianFont = a.value(W, u"eastAsia"_s).toString();
    } else if (name == u"b"_s) {
        f.bold = on;
    } else if (name == u"i"_s) {
        f.italic = on;
    } else if (name == u"strike"_s || name == u"dstrike"_s) {
        f.strike = on;
    } else if (name == u"u"_s) {
        f.underline = on;
    } else if (name == u"color"_s) {
        f.color = parseColor(a.value(W, u"val"_s).toString());
    } else if (name == u"sz"_s) {
        f.halfPoints = std::clamp(number(a, u"val"_s, 20), 1, 3276);
    } else if (name == u"highlight"_s) {
        f.highlight = highlightIndex(a.value(W, u"val"_s).toString());
    } else if (name == u"shd"_s) {
        f.background = parseColor(a.value(W, u"fill"_s).toString());
    } else if (name == u"lang"_s) {
        const QString tag = a.hasAttribute(W, u"val"_s) ? a.value(W, u"val"_s).toString() : a.value(W, u"eastAsia"_s).toString();
        if (const auto lcid = languageId(tag))
            f.language = *lcid;
    }
}

Border border(const QXmlStreamAttributes &a)
{
    if (isOff(a) || a.value(W, u"val"_s) == u"nil"_s)
        return {};
    return {std::clamp(number(a, u"sz"_s, 4), 1, 255), parseColor(a.value(W, u"color"_s).toString()).value_or(0)};
}

Border *side(QStringView name, Border &top, Border &left, Border &bottom, Border &right)
{
    if (name == u"top"_s)
        return &top;
    if (name == u"left"_s || name == u"start"_s)
        return &left;
    if (name == u"bottom"_s)
        return &bottom;
    if (name == u"right"_s || name == u"end"_s)
        return &right;
    return nullptr;
}

TextFrame frame(const QXmlStreamAttributes &a)
{
    static const QHash<QString, TextFrame::From> anchors = {
        {u"margin"_s, TextFrame::From::Margin}, {u"page"_s, TextFrame::From::Page}};
    TextFrame f;
    f.width = number(a, u"w"_s);
    const int height = std::abs(number(a, u"h"_s));
    f.height = a.value(W, u"hRule"_s) == u"exact"_s ? -height : height;
    f.distanceX = number(a, u"hSpace"_s);
    f.distanceY = number(a, u"vSpace"_s);
    const auto wrap = a.value(W, u"wrap"_s);
    f.wrapAround = !(wrap == u"notBeside"_s || wrap == u"none"_s);
    f.horizontalFrom = anchors.value(a.value(W, u"hAnchor"_s).toString(), TextFrame::From::Column);
    f.verticalFrom = anchors.value(a.value(W, u"vAnchor"_s).toString(), TextFrame::From::Paragraph);
    f.x = number(a, u"x"_s);
    f.y = number(a, u"y"_s);
    return f;
}

void paragraphProperty(ParaFormat &f, QStringView name, const QXmlStreamAttributes &a)
{
    static const QHash<QString, Alignment> alignments = {
        {u"left"_s, Alignment::Left},   {u"start"_s, Alignment::Left}, {u"center"_s, Alignment::Center},
        {u"right"_s, Alignment::Right}, {u"end"_s, Alignment::Right},  {u"both"_s, Alignment::Justify},
        {u"distribute"_s, Alignment::Justify}};
    if (name == u"jc"_s) {
        f.alignment = alignments.value(a.value(W, u"val"_s).toString(), Alignment::Left);
    } else if (name == u"ind"_s) {
        f.leftIndent = number(a, u"left"_s, number(a, u"start"_s));
        f.rightIndent = number(a, u"right"_s, number(a, u"end"_s));
        f.firstLineIndent = a.hasAttribute(W, u"hanging"_s) ? -number(a, u"hanging"_s) : number(a, u"firstLine"_s);
    } else if (name == u"spacing"_s) {
        f.spaceBefore = number(a, u"before"_s);
        f.spaceAfter = number(a, u"after"_s);
        f.exactLineSpacing = a.value(W, u"lineRule"_s) == u"exact"_s ? std::abs(number(a, u"line"_s)) : 0;
    } else if (name == u"pageBreakBefore"_s) {
        f.pageBreakBefore = !isOff(a);
    } else if (name == u"framePr"_s) {
        f.frame = frame(a);
    } else if (Border *b = side(name, f.borderTop, f.borderLeft, f.borderBottom, f.borderRight)) {
        *b = border(a);
    }
}



// The formats the package's styles give: the document's defaults and each style's own
// properties, kept as read and applied over what the style is based on.
class Styles {
public:
    CharFormat defaultCharacter;
    ParaFormat defaultParagraph;
    QString defaultParagraphStyle;

    void read(const QByteArray &bytes)
    {
        QXmlStreamReader xml(bytes);
        QString style;
        enum class Into { None, Run, Paragraph } target = Into::None;
        int targetDepth = 0;
        int depth = 0;
        while (!xml.atEnd() && !xml.hasError()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                if (depth-- == targetDepth)
                    target = Into::None;
                if (xml.name() == u"style"_s)
                    style.clear();
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (++depth > DocxReader::MaxDepth)
                return;
            if (xml.namespaceUri() != W)
                continue;
            const QStringView name = xml.name();
            const QXmlStreamAttributes a = xml.attributes();
            if (target != Into::None) {
                if (style.isEmpty() && target == Into::Run)
                    runProperty(defaultCharacter, name, a);
                else if (style.isEmpty())
                    paragraphProperty(defaultParagraph, name, a);
                else
                    (target == Into::Run ? m_styles[style].run : m_styles[style].paragraph).push_back({name.toString(), a});
            } else if (name == u"style"_s) {
                style = a.value(W, u"styleId"_s).toString();
                const auto isDefault = a.value(W, u"default"_s);
                if (a.value(W, u"type"_s) == u"paragraph"_s && (isDefault == u"1"_s || isDefault == u"true"_s))
                    defaultParagraphStyle = style;
            } else if (name == u"basedOn"_s && !style.isEmpty()) {
                m_styles[style].basedOn = a.value(W, u"val"_s).toString();
            } else if (name == u"rPr"_s || name == u"pPr"_s) {
                target = name == u"rPr"_s ? Into::Run : Into::Paragraph;
                targetDepth = depth;
            }
        }
    }

    void applyCharacter(const QString &id, CharFormat &f, int depth = 0) const
    {
        auto it = m_styles.constFind(id);
        if (it == m_styles.constEnd() || depth > 16)
            return;
        applyCharacter(it->basedOn, f, depth + 1);
        for (const Property &property : it->run)
            runProperty(f, property.name, property.attributes);
    }

    void applyParagraph(const QString &id, ParaFormat &f, int depth = 0) const
    {
        auto it = m_styles.constFind(id);
        if (it == m_styles.constEnd() || depth > 16)
            return;
        applyParagraph(it->basedOn, f, depth + 1);
        for (const Property &property : it->paragraph)
            paragraphProperty(f, property.name, property.attributes);
    }

private:
    struct Property {
        QString name;
        QXmlStreamAttributes attributes;
    };
    struct Style {
        QString basedOn;
        std::vector<Property> run;
        std::vector<Property> paragraph;
    };
    QHash<QString, Style> m_styles;
};

// Reads one part (the body, a header or a footer) into a story builder.
class PartReader {
public:
    PartReader(const ZipPackage &package, const QString &part, const Styles &styles, Document &into, QSet<QString> &logged)
        : m_package(package), m_targets(relationships(package, part)), m_styles(styles), m_builder(into), m_logged(logged)
    {
    }

    bool read(const QByteArray &bytes, QString *reason)
    {
        QXmlStreamReader xml(bytes);
        m_xml = &xml;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::DTD:
                return fail(reason, u"a part declares a DTD"_s);
            case QXmlStreamReader::StartElement:
                if (++m_depth > DocxReader::MaxDepth)
                    return fail(reason, u"elements nest deeper than %1"_s.arg(DocxReader::MaxDepth));
                start();
                break;
            case QXmlStreamReader::EndElement:
                --m_depth;
                end();
                break;
            case QXmlStreamReader::Characters:
                characters();
                break;
            default:
                break;
            }
        }
        if (xml.hasError())
            return fail(reason, u"a part is not well-formed XML: %1 (line %2)"_s.arg(xml.errorString()).arg(xml.lineNumber()));
        m_builder.finish(m_lastPage);
        return true;
    }

    // The header and footer parts the first section with any names, by flag.
    const std::map<int, QString> &headerFooterParts() const { return m_headerFooterParts; }

private:
    static bool fail(QString *reason, const QString &why)
    {
        if (reason)
            *reason = why;
        return false;
    }

    void drop(const QString &what)
    {
        if (!m_logged.contains(what)) {
            m_logged.insert(what);
            core::DiagnosticLog::write(u"DocxReader"_s, u"read"_s, u"%1 dropped: the document has no place for it"_s.arg(what));
        }
    }

    void skip(const QString &dropped = {})
    {
        if (!dropped.isEmpty())
            drop(dropped);
        m_xml->skipCurrentElement();
        --m_depth;
    }

    // ---- elements ----

    void start()
    {
        const QStringView name = m_xml->name();
        const QXmlStreamAttributes a = m_xml->attributes();
        if (m_xml->namespaceUri() == A || m_xml->namespaceUri() == WP || m_xml->namespaceUri() == PIC) {
            drawingElement(name, a);
            return;
        }
        if (m_xml->namespaceUri() != W) {
            if (name == u"AlternateContent"_s)
                skip(u"a drawn object"_s);
            return;  // other markup is looked through
        }
        if (m_inProperties != Properties::None) {
            property(name, a);
            return;
        }
        if (name == u"p"_s) {
            flushPendingMark(false);
            paragraphStyle(m_styles.defaultParagraphStyle);
            m_paragraphSection.reset();
            m_listItem = false;
        } else if (name == u"pPr"_s) {
            m_inProperties = Properties::Paragraph;
            m_propertiesDepth = m_depth;
        } else if (name == u"r"_s) {
            m_run = m_paragraphCharacter;
        } else if (name == u"rPr"_s) {
            m_inProperties = Properties::Run;
            m_propertiesDepth = m_depth;
        } else if (name == u"t"_s || name == u"instrText"_s) {
            m_inText = true;
        } else if (name == u"tab"_s) {
            character(u'\t');
        } else if (name == u"br"_s) {
            character(a.value(W, u"type"_s) == u"page"_s ? QChar(12) : QChar(11));
        } else if (name == u"cr"_s) {
            character(QChar(11));
        } else if (name == u"noBreakHyphen"_s) {
            character(QChar(0x2011));
        } else if (name == u"fldChar"_s) {
            const auto type = a.value(W, u"fldCharType"_s);
            if (type == u"begin"_s)
                m_builder.fieldBegin();
            else if (type == u"separate"_s)
                m_builder.fieldSeparator();
            else if (type == u"end"_s)
                m_builder.fieldEnd();
        } else if (name == u"fldSimple"_s) {
            fieldStart(a.value(W, u"instr"_s).toString());
        } else if (name == u"hyperlink"_s) {
            hyperlinkStart(a);
        } else if (name == u"drawing"_s) {
            m_picture = Picture{};
            m_picture.format = m_run;
        } else if (name == u"tbl"_s) {
            // The paragraph before a table inside a cell does not end the cell.
            flushPendingMark(false);
            m_tables.emplace_back();
        } else if (name == u"tr"_s && !m_tables.empty()) {
            m_tables.back().row = {};
        } else if (name == u"trPr"_s && !m_tables.empty()) {
            m_inProperties = Properties::Row;
            m_propertiesDepth = m_depth;
        } else if (name == u"tc"_s && !m_tables.empty()) {
            m_tables.back().cell = {};
        } else if (name == u"tcPr"_s && !m_tables.empty()) {
            m_inProperties = Properties::Cell;
            m_propertiesDepth = m_depth;
        } else if (name == u"sectPr"_s) {
            m_inProperties = Properties::Section;
            m_propertiesDepth = m_depth;
            m_section = PageSetup{};
            m_sectionParts.clear();
        } else if (name == u"del"_s || name == u"moveFrom"_s) {
            skip(u"deleted revision text"_s);
        } else if (name == u"footnoteReference"_s || name == u"endnoteReference"_s) {
            drop(u"a footnote"_s);
        } else if (name == u"commentReference"_s) {
            drop(u"a comment"_s);
        } else if (name == u"pict"_s || name == u"object"_s || name == u"txbxContent"_s) {
            skip(u"a drawn object"_s);
        } else if (name == u"tblPr"_s || name == u"tblGrid"_s || name == u"sdtPr"_s || name == u"tblPrEx"_s) {
            skip();
        }
    }

    void end()
    {
        const QStringView name = m_xml->name();
        if (m_inProperties != Properties::None) {
            if (m_depth + 1 == m_propertiesDepth)
                endProperties();
            return;
        }
        if (m_xml->namespaceUri() == WP && name == u"inline"_s)
            return;
        if (m_xml->namespaceUri() != W)
            return;
        if (name == u"t"_s || name == u"instrText"_s) {
            m_inText = false;
        } else if (name == u"p"_s) {
            paragraphEnd();
        } else if (name == u"fldSimple"_s || name == u"hyperlink"_s) {
            if (m_openSimpleFields > 0) {
                --m_openSimpleFields;
                m_builder.fieldEnd();
            }
        } else if (name == u"drawing"_s) {
            pictureEnd();
        } else if (name == u"tbl"_s && !m_tables.empty()) {
            m_tables.pop_back();
        } else if (name == u"tc"_s && !m_tables.empty()) {
            // A cell ends with a paragraph; one with none, or ending in a table, gets an empty one.
            if (!m_pendingMark) {
                m_pendingMark = tableMark();
                m_pendingMarkFormat = {};
            }
            flushPendingMark(true);
            m_tables.back().row.cells.push_back(m_tables.back().cell);
        } else if (name == u"tr"_s && !m_tables.empty()) {
            ParagraphMark mark = tableMark();
            const bool outermost = m_tables.size() == 1;
            (outermost ? mark.rowEnd : mark.innerRowEnd) = true;
            mark.row = m_tables.back().row;
            m_builder.paragraphEnd(mark, {}, outermost);
        }
    }

    void characters()
    {
        if (m_inText)
            for (QChar c : m_xml->text())
                character(c);
    }

    void character(QChar c)
    {
        if (c == u'\n' || c == u'\r')
            c = u' ';
        m_builder.character(c, m_run);
    }

    // A paragraph's formats start from the defaults and its style.
    void paragraphStyle(const QString &id)
    {
        m_paragraph = m_styles.defaultParagraph;
        m_styles.applyParagraph(id, m_paragraph);
        m_paragraphCharacter = m_styles.defaultCharacter;
        m_styles.applyCharacter(id, m_paragraphCharacter);
        sameFontsAsOne(m_paragraphCharacter);
        m_markFormat = m_paragraphCharacter;
    }

    // The same font in both slots is the model's empty East Asian one; settled once a run's
    // properties are all read, since a style may name one slot and its base the other.
    static void sameFontsAsOne(CharFormat &f)
    {
        if (f.eastAsianFont == f.font)
            f.eastAsianFont.clear();
    }

    void fieldStart(const QString &instruction)
    {
        m_builder.fieldBegin();
        for (QChar c : instruction)
            m_builder.character(c, m_run);
        m_builder.fieldSeparator();
        ++m_openSimpleFields;
    }

    void hyperlinkStart(const QXmlStreamAttributes &a)
    {
        Field field;
        const QString id = a.value(R, u"id"_s).toString();
        const QString anchor = a.value(W, u"anchor"_s).toString();
        if (!id.isEmpty()) {
            field.type = 1;
            field.data = m_targets.value(id).target;
            if (!anchor.isEmpty())
                field.data += u'#' + anchor;
        } else {
            field.type = 2;
            field.data = anchor;
        }
        fieldStart(FieldInstruction::encode(field));
    }

    // ---- paragraphs and tables ----

    void paragraphEnd()
    {
        ParagraphMark mark = tableMark();
        mark.format = m_paragraph;
        mark.listItem = m_listItem;
        if (!m_tables.empty()) {
            // Whether it ends its cell shows only at the cell's end.
            m_pendingMark = mark;
            m_pendingMarkFormat = m_markFormat;
            return;
        }
        m_builder.paragraphEnd(mark, m_markFormat, false);
        if (m_paragraphSection && m_documentPart) {
            m_builder.sectionEnd(*m_paragraphSection);
            m_paragraphSection.reset();
        }
    }

    // A mark at the depth of the table being read, or outside any.
    ParagraphMark tableMark() const
    {
        ParagraphMark mark;
        mark.inTable = !m_tables.empty();
        mark.depth = int(m_tables.size());
        return mark;
    }

    // An outermost table's cell ends with the builder's cell mark, a nested one's with a flag.
    void flushPendingMark(bool cellEnd)
    {
        if (!m_pendingMark)
            return;
        const bool outermost = m_pendingMark->depth <= 1;
        if (!outermost)
            m_pendingMark->innerCellEnd = cellEnd;
        m_builder.paragraphEnd(*m_pendingMark, m_pendingMarkFormat, outermost && cellEnd);
        m_pendingMark.reset();
        m_pendingMarkFormat = {};
    }

    // ---- properties ----

    enum class Properties { None, Paragraph, Run, Row, Cell, Section };

    void endProperties()
    {
        if (m_inProperties == Properties::Section) {
            m_lastPage = m_section;
            if (m_headerFooterParts.empty())
                m_headerFooterParts = m_sectionParts;
            if (m_inParagraphProperties)
                m_paragraphSection = m_section;
            m_inProperties = m_inParagraphProperties ? Properties::Paragraph : Properties::None;
            m_propertiesDepth = m_inParagraphProperties ? m_paragraphPropertiesDepth : 0;
            m_inParagraphProperties = false;
            return;
        }
        if (m_inProperties == Properties::Run) {
            sameFontsAsOne(m_markFormat);
            sameFontsAsOne(m_run);
        }
        if (m_inProperties == Properties::Run && m_inParagraphProperties) {
            m_inProperties = Properties::Paragraph;
            m_propertiesDepth = m_paragraphPropertiesDepth;
            m_inParagraphProperties = false;
            return;
        }
        m_inProperties = Properties::None;
        m_propertiesDepth = 0;
    }

    void property(QStringView name, const QXmlStreamAttributes &a)
    {
        switch (m_inProperties) {
        case Properties::Paragraph:
            if (name == u"rPr"_s || name == u"sectPr"_s) {
                m_inParagraphProperties = true;
                m_paragraphPropertiesDepth = m_propertiesDepth;
                m_propertiesDepth = m_depth;
                m_inProperties = name == u"rPr"_s ? Properties::Run : Properties::Section;
                if (m_inProperties == Properties::Section) {
                    m_section = PageSetup{};
                    m_sectionParts.clear();
                }
                return;
            }
            if (name == u"pStyle"_s)
                paragraphStyle(a.value(W, u"val"_s).toString());
            else if (name == u"numId"_s)
                m_listItem = number(a, u"val"_s) != 0;  // list 0 takes the paragraph out of any
            else
                paragraphProperty(m_paragraph, name, a);
            return;
        case Properties::Run:
            if (name == u"rStyle"_s)
                m_styles.applyCharacter(a.value(W, u"val"_s).toString(), m_inParagraphProperties ? m_markFormat : m_run);
            else
                runProperty(m_inParagraphProperties ? m_markFormat : m_run, name, a);
            return;
        case Properties::Row:
            if (name == u"trHeight"_s) {
                const int height = std::abs(number(a, u"val"_s));
                m_tables.back().row.height = a.value(W, u"hRule"_s) == u"exact"_s ? -height : height;
            }
            return;
        case Properties::Cell:
            cellProperty(name, a);
            return;
        case Properties::Section:
            sectionProperty(name, a);
            return;
        case Properties::None:
            return;
        }
    }

    void cellProperty(QStringView name, const QXmlStreamAttributes &a)
    {
        TableCell &cell = m_tables.back().cell;
        static const QHash<QString, VerticalAlignment> alignments = {
            {u"center"_s, VerticalAlignment::Center}, {u"bottom"_s, VerticalAlignment::Bottom}};
        auto merge = [&] { return a.value(W, u"val"_s) == u"restart"_s ? Merge::First : Merge::Continued; };
        if (name == u"tcW"_s)
            cell.width = std::max(0, number(a, u"w"_s));
        else if (name == u"hMerge"_s)
            cell.horizontalMerge = merge();
        else if (name == u"vMerge"_s)
            cell.verticalMerge = merge();
        else if (name == u"shd"_s)
            cell.shading = parseColor(a.value(W, u"fill"_s).toString());
        else if (name == u"vAlign"_s)
            cell.verticalAlignment = alignments.value(a.value(W, u"val"_s).toString(), VerticalAlignment::Top);
        else if (Border *b = side(name, cell.top, cell.left, cell.bottom, cell.right))
            *b = border(a);
    }

    void sectionProperty(QStringView name, const QXmlStreamAttributes &a)
    {
        PageSetup &page = m_section;
        if (name == u"pgSz"_s) {
            page.width = number(a, u"w"_s, page.width);
            page.height = number(a, u"h"_s, page.height);
            page.landscape = a.value(W, u"orient"_s) == u"landscape"_s;
        } else if (name == u"pgMar"_s) {
            page.top = number(a, u"top"_s, page.top);
            page.right = number(a, u"right"_s, page.right);
            page.bottom = number(a, u"bottom"_s, page.bottom);
            page.left = number(a, u"left"_s, page.left);
        } else if (name == u"headerReference"_s || name == u"footerReference"_s) {
            const bool header = name == u"headerReference"_s;
            const auto type = a.value(W, u"type"_s);
            if (type == u"even"_s)
                return;
            const int flag = type == u"first"_s ? (header ? HeaderFirstPage : FooterFirstPage)
                                                : (header ? HeaderEveryPage : FooterEveryPage);
            const Target target = m_targets.value(a.value(R, u"id"_s).toString());
            if (!target.external && !target.target.isEmpty())
                m_sectionParts[flag] = target.target;
        }
    }

    // ---- pictures ----

    void drawingElement(QStringView name, const QXmlStreamAttributes &a)
    {
        if (name == u"extent"_s) {
            m_picture.widthTwips = int(std::clamp<qint64>(a.value(u"cx"_s).toLongLong() / EmuPerTwip, 0, 1'000'000));
            m_picture.heightTwips = int(std::clamp<qint64>(a.value(u"cy"_s).toLongLong() / EmuPerTwip, 0, 1'000'000));
        } else if (name == u"blip"_s) {
            m_pictureTarget = m_targets.value(a.value(R, u"embed"_s).toString());
        } else if (name == u"txbx"_s || name == u"wsp"_s) {
            skip(u"a drawn object"_s);
        }
    }

    void pictureEnd()
    {
        const Target target = std::exchange(m_pictureTarget, {});
        const QString extension = target.target.section(u'.', -1).toLower();
        const auto data = target.external ? std::nullopt : m_package.part(target.target);
        if (!data || !(extension == u"png"_s || extension == u"jpeg"_s || extension == u"jpg"_s)) {
            drop(u"a picture that is no PNG or JPEG inside the package"_s);
            return;
        }
        m_picture.kind = extension == u"png"_s ? u"png"_s : u"jpeg"_s;
        m_picture.data = *data;
        m_builder.picture(std::move(m_picture));
        m_picture = {};
    }

    const ZipPackage &m_package;
    Targets m_targets;
    const Styles &m_styles;
    StoryBuilder m_builder;
    QSet<QString> &m_logged;
    QXmlStreamReader *m_xml = nullptr;
    int m_depth = 0;

public:
    bool m_documentPart = true;

private:
    Properties m_inProperties = Properties::None;
    int m_propertiesDepth = 0;
    bool m_inParagraphProperties = false;  // a run's or section's properties inside a paragraph's
    int m_paragraphPropertiesDepth = 0;
    bool m_inText = false;
    int m_openSimpleFields = 0;

    ParaFormat m_paragraph;
    CharFormat m_markFormat;
    CharFormat m_paragraphCharacter;
    CharFormat m_run;
    std::optional<PageSetup> m_paragraphSection;

    bool m_listItem = false;

    // The tables being read, the outermost first: each one's row and cell so far.
    struct TableLevel {
        TableRow row;
        TableCell cell;
    };
    std::vector<TableLevel> m_tables;
    std::optional<ParagraphMark> m_pendingMark;
    CharFormat m_pendingMarkFormat;

    PageSetup m_section;
    PageSetup m_lastPage;
    std::map<int, QString> m_sectionParts;
    std::map<int, QString> m_headerFooterParts;

    Picture m_picture;
    Target m_pictureTarget;
};

QString documentPartName(const ZipPackage &package)
{
    const Targets root = relationships(package, QString());
    for (const Target &target : root)
        if (target.type == OfficeDocumentType && !target.external)
            return target.target;
    return u"word/document.xml"_s;
}

}  // namespace

bool DocxReader::read(const QByteArray &bytes, Document &document, QString *reason)
{
    ZipPackage package;
    if (!package.open(bytes, reason))
        return false;
    const QString partName = documentPartName(package);
    const auto part = package.part(partName);
    if (!part) {
        if (reason)
            *reason = u"the package has no document part %1"_s.arg(partName);
        return false;
    }
    Styles styles;
    for (const Target &target : relationships(package, partName))
        if (target.type == StylesType && !target.external)
            if (const auto styleBytes = package.part(target.target))
                styles.read(*styleBytes);
    QSet<QString> logged;
    Document result;
    PartReader body(package, partName, styles, result, logged);
    if (!body.read(*part, reason))
        return false;
    for (const auto &[flag, name] : body.headerFooterParts()) {
        const auto storyBytes = package.part(name);
        if (!storyBytes) {
            if (reason)
                *reason = u"the package has no part %1 for its header or footer"_s.arg(name);
            return false;
        }
        Document story;
        PartReader reader(package, name, styles, story, logged);
        reader.m_documentPart = false;
        if (!reader.read(*storyBytes, reason))
            return false;
        result.headersFooters[flag] = std::move(story.body);
    }
    document = std::move(result);
    return true;
}

}  // namespace platform::wordfile
