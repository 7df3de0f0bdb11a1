/*
 * Turns the bytes of a .docx package into a Document. The main part is found through the package's
 * root relationships; styles and footnotes are read before it because the body needs both as it
 * streams by, and the headers and footers it names come last, each into a story of its own. A
 * PartReader walks the body and each of those stories, tracking open properties, tables and a
 * withheld paragraph mark, and feeds a StoryBuilder in document order. Styles keeps properties
 * unapplied and replays them through the functions that also handle direct formatting.
 */
#include "platform/wordfile/DocxReader.h"

#include "platform/wordfile/DocxNames.h"
#include "platform/wordfile/FieldInstruction.h"
#include "platform/wordfile/StoryBuilder.h"
#include "platform/wordfile/XmlPullReader.h"
#include "platform/wordfile/ZipPackage.h"

#include "core/DiagnosticLog.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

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
using Attributes = XmlPullReader::Attributes;
using Token = XmlPullReader::Token;
constexpr int NoNs = XmlPullReader::NoNamespace;

// Keeps the trailing slash, so "word/document.xml" gives "word/" and a name can be appended
// directly. A part at the package root gives an empty folder.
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
    // The relationships of "word/document.xml" stand in "word/_rels/document.xml.rels". An empty
    // part name leads to "_rels/.rels", which holds those of the package itself.
    const auto bytes = package.part(folder + u"_rels/"_s + part.mid(folder.size()) + u".rels"_s);
    // A part need not have relationships. Looking up an id in the empty result gives a default
    // Target, whose name is empty.
    if (!bytes)
        return targets;
    XmlPullReader xml(*bytes, readNamespaces(), DocxReader::MaxDepth);
    while (!xml.atEnd()) {
        if (xml.readNext() != Token::StartElement || !is(xml.name(), "Relationship"))
            continue;
        const Attributes &a = xml.attributes();
        Target t;
        t.type = a.string(NoNs, "Type");
        t.external = is(a.value(NoNs, "TargetMode"), "External");
        t.target = a.string(NoNs, "Target");
        // A leading slash counts from the package root, anything else from the part's folder:
        // under "word/", "media/a.png" becomes "word/media/a.png" and "../media/a.png" becomes
        // "media/a.png". External targets stay as written.
        if (!t.external)
            t.target = t.target.startsWith(u'/') ? t.target.mid(1) : QDir::cleanPath(folder + t.target);
        targets.insert(a.string(NoNs, "Id"), t);
    }
    return targets;
}

// Only these spellings switch a property off, so a bare element such as b without a val counts as
// on. border() relies on "none" being among them.
bool isOff(const Attributes &a)
{
    const auto value = a.value(WordNs, "val");
    return is(value, "0") || is(value, "false") || is(value, "off") || is(value, "none");
}

int number(const Attributes &a, QByteArrayView name, int fallback = 0)
{
    return a.number(WordNs, name, fallback);
}

// Writes one property into the format and leaves the other fields alone, which is what lets
// defaults, styles and direct formatting be laid over each other by repeated calls. Names it does
// not know change nothing.
void runProperty(CharFormat &f, QByteArrayView name, const Attributes &a)
{
    const bool on = !isOff(a);
    if (is(name, "rFonts")) {
        // Only the slots named change: a style may set one and inherit the other.
        if (a.has(WordNs, "ascii") || a.has(WordNs, "hAnsi"))
            f.font = a.has(WordNs, "ascii") ? a.string(WordNs, "ascii") : a.string(WordNs, "hAnsi");
        if (a.has(WordNs, "eastAsia"))
            f.eastAsianFont = a.string(WordNs, "eastAsia");
    } else if (is(name, "b")) {
        f.bold = on;
    } else if (is(name, "i")) {
        f.italic = on;
    } else if (is(name, "strike") || is(name, "dstrike")) {
        f.strike = on;
    } else if (is(name, "u")) {
        f.underline = on;
    } else if (is(name, "color")) {
        // "auto" is no six-digit colour, so it parses to nothing and thereby clears a colour
        // inherited from a style.
        f.color = parseColor(a.string(WordNs, "val"));
    } else if (is(name, "sz")) {
        // The unit is half a point: 21 stands for 10.5 points, and a missing value gives 20, or 10
        // points. The clamp keeps zero and negative sizes out of the model.
        f.halfPoints = std::clamp(number(a, "val", 20), 1, 3276);
    } else if (is(name, "highlight")) {
        // "none" is not in the list of names and gives index 0, which removes an inherited
        // highlight.
        f.highlight = highlightIndex(a.string(WordNs, "val"));
    } else if (is(name, "shd")) {
        f.background = parseColor(a.string(WordNs, "fill"));
    } else if (is(name, "lang")) {
        const QString tag = a.has(WordNs, "val") ? a.string(WordNs, "val") : a.string(WordNs, "eastAsia");
        // A tag that languageId() cannot resolve leaves the inherited language in place.
        if (const auto lcid = languageId(tag))
            f.language = *lcid;
    }
}

// The size counts eighths of a point, so the fallback of 4 is a line of half a point. A colour
// that does not parse, such as "auto", becomes 0, which is black.
Border border(const Attributes &a)
{
    if (isOff(a) || is(a.value(WordNs, "val"), "nil"))
        return {};
    return {std::clamp(number(a, "sz", 4), 1, 255), parseColor(a.string(WordNs, "color")).value_or(0)};
}

// Hands back the chosen border itself so that paragraphs and cells can share the name matching and
// write in place. Null tells the caller that the element names no side.
Border *side(QByteArrayView name, Border &top, Border &left, Border &bottom, Border &right)
{
    if (is(name, "top"))
        return &top;
    if (is(name, "left") || is(name, "start"))
        return &left;
    if (is(name, "bottom"))
        return &bottom;
    if (is(name, "right") || is(name, "end"))
        return &right;
    return nullptr;
}

TextFrame frame(const Attributes &a)
{
    auto anchor = [&](QByteArrayView name, TextFrame::From fallback) {
        const QByteArrayView value = a.value(WordNs, name);
        return is(value, "margin") ? TextFrame::From::Margin : is(value, "page") ? TextFrame::From::Page : fallback;
    };
    TextFrame f;
    f.width = number(a, "w");
    // The sign of the height carries its rule: 400 with the rule "exact" is stored as -400, with
    // any other rule as 400. Taking the absolute value first keeps a negative number in the file
    // from passing for an exact height.
    const int height = std::abs(number(a, "h"));
    f.height = is(a.value(WordNs, "hRule"), "exact") ? -height : height;
    f.distanceX = number(a, "hSpace");
    f.distanceY = number(a, "vSpace");
    const auto wrap = a.value(WordNs, "wrap");
    // Text flows around the frame unless the file says otherwise, so a missing wrap attribute
    // gives true.
    f.wrapAround = !(is(wrap, "notBeside") || is(wrap, "none"));
    // The two axes have different fallbacks: without an anchor, x counts from the column and y
    // from the paragraph.
    f.horizontalFrom = anchor("hAnchor", TextFrame::From::Column);
    f.verticalFrom = anchor("vAnchor", TextFrame::From::Paragraph);
    f.x = number(a, "x");
    f.y = number(a, "y");
    return f;
}

Alignment alignment(QByteArrayView value)
{
    if (is(value, "center"))
        return Alignment::Center;
    if (is(value, "right") || is(value, "end"))
        return Alignment::Right;
    if (is(value, "both") || is(value, "distribute"))
        return Alignment::Justify;
    return Alignment::Left;
}

void paragraphProperty(ParaFormat &f, QByteArrayView name, const Attributes &a)
{
    if (is(name, "jc")) {
        f.alignment = alignment(a.value(WordNs, "val"));
    } else if (is(name, "ind")) {
        // The inner call supplies the fallback, so "left" wins over "start" when both are present,
        // and 0 is used when neither is.
        f.leftIndent = number(a, "left", number(a, "start"));
        f.rightIndent = number(a, "right", number(a, "end"));
        // A hanging indent is a first line that starts further left: hanging 420 is stored as
        // -420. It takes precedence over firstLine.
        f.firstLineIndent = a.has(WordNs, "hanging") ? -number(a, "hanging") : number(a, "firstLine");
    } else if (is(name, "spacing")) {
        f.spaceBefore = number(a, "before");
        f.spaceAfter = number(a, "after");
        // Only an exact line height is kept, in the field made for it; 0 stands for every other
        // rule.
        f.exactLineSpacing = is(a.value(WordNs, "lineRule"), "exact") ? std::abs(number(a, "line")) : 0;
    } else if (is(name, "pageBreakBefore")) {
        f.pageBreakBefore = !isOff(a);
    } else if (is(name, "framePr")) {
        f.frame = frame(a);
    } else if (Border *b = side(name, f.borderTop, f.borderLeft, f.borderBottom, f.borderRight)) {
        *b = border(a);
    }
}



// The formats the package's styles give: the document's defaults and each style's own
// properties, kept as read and applied over what the style is based on.
class Styles {
public:
    // These two collect the properties found outside any style element, that is, under the
    // document defaults.
    CharFormat defaultCharacter;
    ParaFormat defaultParagraph;
    QString defaultParagraphStyle;

    // Walks the styles part once, remembering which style is open and whether a run's or
    // paragraph's properties are being read. An empty style id means the defaults. Nothing is
    // reported on malformed XML; what was read up to that point stays in use.
    void read(const QByteArray &bytes)
    {
        XmlPullReader xml(bytes, readNamespaces(), DocxReader::MaxDepth);
        QString style;
        enum class Into { None, Run, Paragraph } target = Into::None;
        int targetDepth = 0;
        int depth = 0;
        while (!xml.atEnd() && !xml.hasError()) {
            const auto token = xml.readNext();
            if (token == Token::EndElement) {
                // The depth is compared before it is lowered, so it still is that of the element
                // now closing. A properties element opened at depth 4 is closed by the end tag met
                // at depth 4, not by those of its children.
                if (depth-- == targetDepth)
                    target = Into::None;
                if (is(xml.name(), "style"))
                    style.clear();
                continue;
            }
            if (token != Token::StartElement)
                continue;
            if (++depth > DocxReader::MaxDepth)
                return;
            if (xml.namespaceId() != WordNs)
                continue;
            const QByteArrayView name = xml.name();
            const Attributes &a = xml.attributes();
            // While a target is open, each Word element below it is taken as a property at
            // whatever depth it lies. That is how the top border inside pBdr reaches
            // paragraphProperty() like a direct child would.
            if (target != Into::None) {
                if (style.isEmpty() && target == Into::Run)
                    runProperty(defaultCharacter, name, a);
                else if (style.isEmpty())
                    paragraphProperty(defaultParagraph, name, a);
                else
                    (target == Into::Run ? m_styles[style].run : m_styles[style].paragraph).push_back({name.toByteArray(), a.detached()});
            } else if (is(name, "style")) {
                style = a.string(WordNs, "styleId");
                const auto isDefault = a.value(WordNs, "default");
                // Should several paragraph styles claim to be the default, the last one read wins.
                if (is(a.value(WordNs, "type"), "paragraph") && (is(isDefault, "1") || is(isDefault, "true")))
                    defaultParagraphStyle = style;
            } else if (is(name, "basedOn") && !style.isEmpty()) {
                m_styles[style].basedOn = a.string(WordNs, "val");
            } else if (is(name, "rPr") || is(name, "pPr")) {
                // The same element names serve the defaults and the styles; which of them is meant
                // follows from the style id alone.
                target = is(name, "rPr") ? Into::Run : Into::Paragraph;
                targetDepth = depth;
            }
        }
    }

    // Applies a style's run properties over f, the base style's first, so that the nearer style
    // has the last word. If the base sets bold and italic and the style switches bold off, italic
    // remains. An unknown or empty id changes nothing and so also ends the chain.
    void applyCharacter(const QString &id, CharFormat &f, int depth = 0) const
    {
        auto it = m_styles.constFind(id);
        // The bound ends chains that lead back to themselves: a style based on itself is applied
        // at depths 0 to 16 and then stops.
        if (it == m_styles.constEnd() || depth > 16)
            return;
        applyCharacter(it->basedOn, f, depth + 1);
        for (const Property &property : it->run)
            runProperty(f, property.name, property.attributes);
    }

    // Works as applyCharacter() does, base first and with the same bound, on the paragraph
    // properties. The two are separate because a character style is applied to runs alone.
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
    // One property element as it was read. It is kept after the XML reader is gone, which is why
    // its attributes are stored detached.
    struct Property {
        QByteArray name;
        Attributes attributes;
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
    // The relationships are loaded for this very part, since ids are local to it: the same id can
    // name different targets in the body and in a header. The package, the styles, the document
    // and the log set are held by reference and have to outlive the reader.
    PartReader(const ZipPackage &package, const QString &part, const Styles &styles, Document &into, QSet<QString> &logged)
        : m_package(package), m_targets(relationships(package, part)), m_styles(styles), m_builder(into), m_logged(logged)
    {
    }

    // Runs the part through start(), end() and characters(), then turns a failure of the XML
    // reader into a reason. The builder is finished only on success, so after false the target
    // document is incomplete and should be discarded.
    bool read(const QByteArray &bytes, QString *reason)
    {
        // The reader keeps to the depth bound, also inside what is skipped.
        XmlPullReader xml(bytes, readNamespaces(), DocxReader::MaxDepth);
        m_xml = &xml;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case Token::StartElement:
                // The depth counts the element itself while start() runs but no longer when end()
                // runs. Comparisons in end() therefore add one.
                ++m_depth;
                start();
                break;
            case Token::EndElement:
                --m_depth;
                end();
                break;
            case Token::Characters:
                characters();
                break;
            default:
                break;
            }
        }
        switch (xml.failure()) {
        case XmlPullReader::Failure::None: break;
        case XmlPullReader::Failure::Dtd: return fail(reason, u"a part declares a DTD"_s);
        case XmlPullReader::Failure::TooDeep: return fail(reason, u"elements nest deeper than %1"_s.arg(DocxReader::MaxDepth));
        case XmlPullReader::Failure::NotWellFormed:
            return fail(reason, u"a part is not well-formed XML: %1 (line %2)"_s.arg(xml.errorString()).arg(xml.lineNumber()));
        }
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

    // Logs a kind of loss once. The set is shared by the body, headers and footers, so a hundred
    // comments in one document give a single line.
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
        // Skipping consumes the end tag too, so end() is not called for this element and the depth
        // has to be lowered here. Without that, later properties elements would not be matched
        // with their end tags.
        --m_depth;
    }

    // ---- elements ----

    void start()
    {
        // The order of the tests matters: drawing markup first, then foreign markup, then
        // properties if any are open, and only then the content elements. An element such as tab
        // thus means a character in a run but not inside paragraph properties.
        const QByteArrayView name = m_xml->name();
        const Attributes &a = m_xml->attributes();
        const int ns = m_xml->namespaceId();
        if (ns == GraphicNs || ns == DrawingNs || ns == PictureNs) {
            drawingElement(name, a);
            return;
        }
        if (ns != WordNs) {
            // The element offers the same object in several forms; looking through it would read
            // them all.
            if (is(name, "AlternateContent"))
                skip(u"a drawn object"_s);
            return;  // other markup is looked through
        }
        if (m_inProperties != Properties::None) {
            property(name, a);
            return;
        }
        if (is(name, "p")) {
            // A new paragraph in the same cell proves that the one before it did not end the cell,
            // so its withheld mark can go out now.
            flushPendingMark(false);
            paragraphStyle(m_styles.defaultParagraphStyle);
            m_paragraphSection.reset();
            m_listItem = false;
        } else if (is(name, "pPr")) {
            m_inProperties = Properties::Paragraph;
            m_propertiesDepth = m_depth;
        } else if (is(name, "r")) {
            // A run starts from the format of the paragraph's style, not from that of the
            // paragraph mark. A bold mark therefore does not make the text bold.
            m_run = m_paragraphCharacter;
        } else if (is(name, "rPr")) {
            m_inProperties = Properties::Run;
            m_propertiesDepth = m_depth;
        } else if (is(name, "t") || is(name, "instrText")) {
            // Text counts only inside these two elements, which keeps the white space between tags
            // out of the story.
            m_inText = true;
        } else if (is(name, "tab")) {
            character(u'\t');
        } else if (is(name, "br")) {
            // A page break becomes character 12, and other breaks, those of columns included,
            // become the line break 11.
            character(is(a.value(WordNs, "type"), "page") ? QChar(12) : QChar(11));
        } else if (is(name, "cr")) {
            character(QChar(11));
        } else if (is(name, "noBreakHyphen")) {
            character(QChar(0x2011));
        } else if (is(name, "fldChar")) {
            const auto type = a.value(WordNs, "fldCharType");
            if (is(type, "begin"))
                m_builder.fieldBegin();
            else if (is(type, "separate"))
                m_builder.fieldSeparator();
            else if (is(type, "end"))
                m_builder.fieldEnd();
        } else if (is(name, "fldSimple")) {
            fieldStart(a.string(WordNs, "instr"));
        } else if (is(name, "hyperlink")) {
            hyperlinkStart(a);
        } else if (is(name, "drawing")) {
            // Starts afresh so that no size is left from an earlier drawing. The run's format is
            // taken now; size, target and data follow before pictureEnd().
            m_picture = Picture{};
            m_picture.format = m_run;
        } else if (is(name, "tbl")) {
            // The paragraph before a table inside a cell does not end the cell.
            flushPendingMark(false);
            m_tables.emplace_back();
        } else if (is(name, "gridCol") && !m_tables.empty()) {
            // The grid comes before the rows in a table, so its widths are complete when cellEnd()
            // adds them up.
            m_tables.back().grid.push_back(std::max(0, number(a, "w")));
        } else if (is(name, "tr") && !m_tables.empty()) {
            m_tables.back().row = {};
            m_tables.back().column = 0;
        } else if (is(name, "trPr") && !m_tables.empty()) {
            m_inProperties = Properties::Row;
            m_propertiesDepth = m_depth;
        } else if (is(name, "tc") && !m_tables.empty()) {
            m_tables.back().cell = {};
            m_tables.back().span = 1;
        } else if (is(name, "tcPr") && !m_tables.empty()) {
            m_inProperties = Properties::Cell;
            m_propertiesDepth = m_depth;
        } else if (is(name, "sectPr")) {
            m_inProperties = Properties::Section;
            m_propertiesDepth = m_depth;
            // Each section starts from the default page, so sizes or margins it leaves out are not
            // taken from the section before.
            m_section = PageSetup{};
            m_sectionParts.clear();
        } else if (is(name, "del") || is(name, "moveFrom")) {
            skip(u"deleted revision text"_s);
        } else if (is(name, "footnoteReference")) {
            // References are numbered from 1 in the order met, whatever their ids are. An id
            // without a text still gets its number and an empty note.
            const auto text = m_footnotes.find(number(a, "id", -1));
            m_builder.footnote(QString::number(++m_footnoteCount), text == m_footnotes.end() ? QString() : text->second, m_run);
        } else if (is(name, "endnoteReference")) {
            drop(u"an endnote"_s);
        } else if (is(name, "rt")) {
            // The reading stands before its base text in the file. From here on character()
            // collects it apart, until the end of the rt element.
            m_inRubyText = true;
            m_rubyReading.clear();
        } else if (is(name, "commentReference")) {
            drop(u"a comment"_s);
        } else if (is(name, "pict") || is(name, "object") || is(name, "txbxContent")) {
            skip(u"a drawn object"_s);
        } else if (is(name, "tblPr") || is(name, "sdtPr") || is(name, "tblPrEx")) {
            // These are passed over without a log entry. Their contents must not be looked
            // through: an rPr within sdtPr, for instance, would be taken for a run's properties.
            skip();
        }
    }

    void end()
    {
        const QByteArrayView name = m_xml->name();
        if (m_inProperties != Properties::None) {
            // Only the end tag of the properties element itself closes the state; those of its
            // children are ignored. With pPr opened at depth 4, its end arrives with a depth of 3,
            // and 3 + 1 matches.
            if (m_depth + 1 == m_propertiesDepth)
                endProperties();
            return;
        }
        if (m_xml->namespaceId() != WordNs)
            return;
        if (is(name, "t") || is(name, "instrText")) {
            m_inText = false;
        } else if (is(name, "p")) {
            paragraphEnd();
        } else if (is(name, "fldSimple") || is(name, "hyperlink")) {
            // Closes the field that fieldStart() opened. The count keeps an end tag without such a
            // start from ending a field that fldChar elements began.
            if (m_openSimpleFields > 0) {
                --m_openSimpleFields;
                m_builder.fieldEnd();
            }
        } else if (is(name, "drawing")) {
            pictureEnd();
        } else if (is(name, "rt")) {
            m_inRubyText = false;
        } else if (is(name, "ruby")) {
            // By now the base text has passed through the builder, and the format in use is that
            // of its last run.
            m_builder.rubyReading(m_rubyReading, m_run);
            m_rubyReading.clear();
        } else if (is(name, "tbl") && !m_tables.empty()) {
            m_tables.pop_back();
        } else if (is(name, "tc") && !m_tables.empty()) {
            // A cell ends with a paragraph; one with none, or ending in a table, gets an empty one.
            if (!m_pendingMark) {
                // The substitute carries the current table depth, so flushPendingMark() treats it
                // like a paragraph that was really there.
                m_pendingMark = tableMark();
                m_pendingMarkFormat = {};
            }
            flushPendingMark(true);
            cellEnd();
        } else if (is(name, "tr") && !m_tables.empty()) {
            // A row ends with a mark of its own, after those of its cells. The row's height and
            // cells travel on it, since they are complete only here.
            ParagraphMark mark = tableMark();
            const bool outermost = m_tables.size() == 1;
            (outermost ? mark.rowEnd : mark.innerRowEnd) = true;
            mark.row = m_tables.back().row;
            m_builder.paragraphEnd(mark, {}, outermost);
        }
    }

    // Sends text on one character at a time, so that line ends and ruby readings are dealt with in
    // one place.
    void characters()
    {
        if (m_inText)
            for (QChar c : m_xml->text())
                character(c);
    }

    void character(QChar c)
    {
        // A line end inside a text element is plain white space in XML; breaks have elements of
        // their own.
        if (c == u'\n' || c == u'\r')
            c = u' ';
        if (m_inRubyText)
            m_rubyReading += c;  // it follows its base text
        else
            m_builder.character(c, m_run);
    }

    // A paragraph's formats start from the defaults and its style.
    void paragraphStyle(const QString &id)
    {
        // Everything is rebuilt from the defaults, so whatever the paragraph had gathered is lost.
        // That suits both calls: one at the start of the paragraph, the other at pStyle, which the
        // schema puts first in pPr. An unknown style leaves the bare defaults.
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
        // Builds the same sequence that fldChar elements give: begin, instruction, separator. The
        // text inside the element then becomes the field's result, and end() closes it.
        m_builder.fieldBegin();
        for (QChar c : instruction)
            m_builder.character(c, m_run);
        m_builder.fieldSeparator();
        ++m_openSimpleFields;
    }

    // Turns the element into an ordinary field. An id leads through the part's relationships to an
    // address, to which an anchor is added: "guide.html" with "top" gives "guide.html#top".
    // Without an id the anchor alone names a place within the document.
    void hyperlinkStart(const Attributes &a)
    {
        Field field;
        const QString id = a.string(RelationshipNs, "id");
        const QString anchor = a.string(WordNs, "anchor");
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
        // Inside a table the mark is withheld until the next p, tbl or end of the cell tells
        // whether it was the last. At most one is waiting, because each of these flushes it.
        if (!m_tables.empty()) {
            // Whether it ends its cell shows only at the cell's end.
            m_pendingMark = mark;
            m_pendingMarkFormat = m_markFormat;
            return;
        }
        m_builder.paragraphEnd(mark, m_markFormat, false);
        // The properties of a section stand in its last paragraph, so the section is ended after
        // that paragraph's mark. Headers and footers have no sections to end.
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
        // The count of open tables is the depth: 0 outside, 1 in a table of the body, 2 in a table
        // within a cell.
        mark.depth = int(m_tables.size());
        return mark;
    }

    // An outermost table's cell ends with the builder's cell mark, a nested one's with a flag.
    void flushPendingMark(bool cellEnd)
    {
        if (!m_pendingMark)
            return;
        // The depth comes from the mark, not from the tables open now, so it is that of the
        // paragraph it belongs to.
        const bool outermost = m_pendingMark->depth <= 1;
        if (!outermost)
            m_pendingMark->innerCellEnd = cellEnd;
        m_builder.paragraphEnd(*m_pendingMark, m_pendingMarkFormat, outermost && cellEnd);
        m_pendingMark.reset();
        m_pendingMarkFormat = {};
    }

    // ---- properties ----

    enum class Properties { None, Paragraph, Run, Row, Cell, Section };

    // Leaves the properties just closed and returns to the enclosing pPr if there is one. One
    // saved depth is enough, as only a run's or a section's properties open within a paragraph's.
    void endProperties()
    {
        if (m_inProperties == Properties::Section) {
            // Each section overwrites this, so the last one read gives the page that finish()
            // receives.
            m_lastPage = m_section;
            // The first section that names any header or footer decides for the document; later
            // ones are not consulted.
            if (m_headerFooterParts.empty())
                m_headerFooterParts = m_sectionParts;
            if (m_inParagraphProperties)
                m_paragraphSection = m_section;
            m_inProperties = m_inParagraphProperties ? Properties::Paragraph : Properties::None;
            // With pPr at depth 4 and sectPr at depth 5, the 4 saved in property() is put back, so
            // that the end of pPr is recognised in turn.
            m_propertiesDepth = m_inParagraphProperties ? m_paragraphPropertiesDepth : 0;
            m_inParagraphProperties = false;
            return;
        }
        if (m_inProperties == Properties::Run) {
            // Either format may have been the one just read. For the other the call changes
            // nothing, as it was settled before.
            sameFontsAsOne(m_markFormat);
            sameFontsAsOne(m_run);
        }
        if (m_inProperties == Properties::Run && m_inParagraphProperties) {
            // Going back to the paragraph, rather than to no properties, keeps the remaining
            // children of pPr from being read as content.
            m_inProperties = Properties::Paragraph;
            m_propertiesDepth = m_paragraphPropertiesDepth;
            m_inParagraphProperties = false;
            return;
        }
        m_inProperties = Properties::None;
        m_propertiesDepth = 0;
    }

    // Sends an element to the format that the open properties describe. It is called for nested
    // elements as well, so children of a wrapper such as pBdr arrive here by themselves.
    void property(QByteArrayView name, const Attributes &a)
    {
        switch (m_inProperties) {
        case Properties::Paragraph:
            // These two nest inside pPr. The paragraph's depth is saved before it is replaced, for
            // endProperties() to restore.
            if (is(name, "rPr") || is(name, "sectPr")) {
                m_inParagraphProperties = true;
                m_paragraphPropertiesDepth = m_propertiesDepth;
                m_propertiesDepth = m_depth;
                m_inProperties = is(name, "rPr") ? Properties::Run : Properties::Section;
                if (m_inProperties == Properties::Section) {
                    m_section = PageSetup{};
                    m_sectionParts.clear();
                }
                return;
            }
            if (is(name, "pStyle"))
                paragraphStyle(a.string(WordNs, "val"));
            else if (is(name, "numId"))
                m_listItem = number(a, "val") != 0;  // list 0 takes the paragraph out of any
            else
                paragraphProperty(m_paragraph, name, a);
            return;
        case Properties::Run:
            // A character style is laid over the format gathered so far, and properties after it
            // override it. Within pPr the target is the paragraph mark, otherwise the run.
            if (is(name, "rStyle"))
                m_styles.applyCharacter(a.string(WordNs, "val"), m_inParagraphProperties ? m_markFormat : m_run);
            else
                runProperty(m_inParagraphProperties ? m_markFormat : m_run, name, a);
            return;
        case Properties::Row:
            if (is(name, "trHeight")) {
                // The height uses the same sign rule as a frame's: negative for exact, positive
                // for at least.
                const int height = std::abs(number(a, "val"));
                m_tables.back().row.height = is(a.value(WordNs, "hRule"), "exact") ? -height : height;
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

    // A cell spanning columns of the grid is as wide as they are: the table's cells are put
    // under their columns by their widths once it is read.
    void cellEnd()
    {
        auto &level = m_tables.back();
        const std::size_t end = level.column + level.span;
        // With a grid of 1000, 2000 and 1500, a cell at column 1 spanning two columns gets 3500.
        // If the span runs past the grid or a column has no width, the cell keeps the width of its
        // own tcW, as does a cell of one column.
        if (level.span > 1 && end <= level.grid.size()
            && std::all_of(level.grid.begin() + std::ptrdiff_t(level.column), level.grid.begin() + std::ptrdiff_t(end), [](int w) { return w > 0; }))
            level.cell.width = std::accumulate(level.grid.begin() + std::ptrdiff_t(level.column), level.grid.begin() + std::ptrdiff_t(end), 0);
        // The column moves on by the whole span, so the next cell is measured from the right place
        // in the grid.
        level.column = end;
        level.row.cells.push_back(level.cell);
    }

    void cellProperty(QByteArrayView name, const Attributes &a)
    {
        TableCell &cell = m_tables.back().cell;
        if (is(name, "gridSpan")) {
            // The span is held within 1 and the most cells a row may have, so a cell takes up at
            // least one column.
            m_tables.back().span = std::size_t(std::clamp(number(a, "val", 1), 1, int(MaxRowCells)));
            return;
        }
        // Only "restart" begins a merged group; an element without a val continues the one before.
        auto merge = [&] { return is(a.value(WordNs, "val"), "restart") ? Merge::First : Merge::Continued; };
        if (is(name, "tcW"))
            cell.width = std::max(0, number(a, "w"));
        else if (is(name, "hMerge"))
            cell.horizontalMerge = merge();
        else if (is(name, "vMerge"))
            cell.verticalMerge = merge();
        else if (is(name, "shd"))
            cell.shading = parseColor(a.string(WordNs, "fill"));
        else if (is(name, "vAlign"))
            cell.verticalAlignment = verticalAlignment(a.value(WordNs, "val"));
        else if (Border *b = side(name, cell.top, cell.left, cell.bottom, cell.right))
            *b = border(a);
    }

    static VerticalAlignment verticalAlignment(QByteArrayView value)
    {
        return is(value, "center") ? VerticalAlignment::Center : is(value, "bottom") ? VerticalAlignment::Bottom : VerticalAlignment::Top;
    }

    void sectionProperty(QByteArrayView name, const Attributes &a)
    {
        PageSetup &page = m_section;
        if (is(name, "pgSz")) {
            // A missing attribute keeps the page's present value, here and for the margins below.
            page.width = number(a, "w", page.width);
            page.height = number(a, "h", page.height);
            page.landscape = is(a.value(WordNs, "orient"), "landscape");
        } else if (is(name, "pgMar")) {
            page.top = number(a, "top", page.top);
            page.right = number(a, "right", page.right);
            page.bottom = number(a, "bottom", page.bottom);
            page.left = number(a, "left", page.left);
        } else if (is(name, "headerReference") || is(name, "footerReference")) {
            const bool header = is(name, "headerReference");
            const auto type = a.value(WordNs, "type");
            // Headers for even pages are left out. Any type other than "even" and "first", also a
            // missing one, means every page.
            if (is(type, "even"))
                return;
            const int flag = is(type, "first") ? (header ? HeaderFirstPage : FooterFirstPage)
                                                : (header ? HeaderEveryPage : FooterEveryPage);
            const Target target = m_targets.value(a.string(RelationshipNs, "id"));
            // Only a part inside the package can be read as a story; an unknown id gives an empty
            // name and is passed over as well.
            if (!target.external && !target.target.isEmpty())
                m_sectionParts[flag] = target.target;
        }
    }

    // ---- pictures ----

    void drawingElement(QByteArrayView name, const Attributes &a)
    {
        // A width of 914400 is divided by 635 to give 1440 twips, one inch. The clamp works on 64
        // bits, before the value is narrowed to int; text that is no number gives 0.
        if (is(name, "extent")) {
            m_picture.widthTwips = int(std::clamp<qint64>(a.value(NoNs, "cx").toLongLong() / EmuPerTwip, 0, 1'000'000));
            m_picture.heightTwips = int(std::clamp<qint64>(a.value(NoNs, "cy").toLongLong() / EmuPerTwip, 0, 1'000'000));
        } else if (is(name, "blip")) {
            m_pictureTarget = m_targets.value(a.string(RelationshipNs, "embed"));
        } else if (is(name, "txbx") || is(name, "wsp")) {
            skip(u"a drawn object"_s);
        }
    }

    void pictureEnd()
    {
        // Taking the target out empties the member, so a later drawing without a picture of its
        // own cannot pick up this one.
        const Target target = std::exchange(m_pictureTarget, {});
        const QString extension = target.target.section(u'.', -1).toLower();
        const auto data = target.external ? std::nullopt : m_package.part(target.target);
        // The kind is judged by the part's extension in lower case, so "image1.PNG" passes. A
        // drawing that named no picture ends here too, since its extension is empty.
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
    // Points to the XML reader local to read(), so it is valid only while that runs.
    XmlPullReader *m_xml = nullptr;
    int m_depth = 0;

public:
    // The caller sets this to false for headers and footers before read(), which keeps them from
    // ending sections.
    bool m_documentPart = true;
    // The footnotes' texts by their ids, and how many references the part has met.
    std::map<int, QString> m_footnotes;
    int m_footnoteCount = 0;
    // A ruby's reading, held until its base text is read.
    bool m_inRubyText = false;
    QString m_rubyReading;

private:
    Properties m_inProperties = Properties::None;
    int m_propertiesDepth = 0;
    bool m_inParagraphProperties = false;  // a run's or section's properties inside a paragraph's
    int m_paragraphPropertiesDepth = 0;
    bool m_inText = false;
    int m_openSimpleFields = 0;

    ParaFormat m_paragraph;
    // Three formats are in play: the mark's, the one the paragraph's style gives, and the run's.
    // The run's is reset from the style's at each run, while the mark's takes the rPr inside pPr.
    CharFormat m_markFormat;
    CharFormat m_paragraphCharacter;
    CharFormat m_run;
    std::optional<PageSetup> m_paragraphSection;

    bool m_listItem = false;

    // The tables being read, the outermost first: each one's row and cell so far.
    struct TableLevel {
        TableRow row;
        TableCell cell;
        std::vector<int> grid;  // the columns' widths
        std::size_t column = 0;  // the row's first column after the cells read
        std::size_t span = 1;  // the columns the cell spans
    };
    std::vector<TableLevel> m_tables;
    // The mark of the last paragraph read in a cell, held back by paragraphEnd() until
    // flushPendingMark() knows its place.
    std::optional<ParagraphMark> m_pendingMark;
    CharFormat m_pendingMarkFormat;

    PageSetup m_section;
    PageSetup m_lastPage;
    // The parts named by the section being read, by flag. They are kept for the document only if
    // no earlier section named any.
    std::map<int, QString> m_sectionParts;
    std::map<int, QString> m_headerFooterParts;

    Picture m_picture;
    Target m_pictureTarget;
};

// The text of each footnote of the part by its id, its paragraphs joined by a blank; the
// separators Word keeps among them are none.
std::map<int, QString> footnoteTexts(const QByteArray &bytes)
{
    std::map<int, QString> out;
    XmlPullReader xml(bytes, readNamespaces(), DocxReader::MaxDepth);
    std::optional<int> id;
    bool inText = false;
    QString text;
    while (!xml.atEnd()) {
        const Token token = xml.readNext();
        if (token == Token::Characters) {
            if (inText && id)
                text += xml.text();
            continue;
        }
        if (xml.namespaceId() != WordNs)
            continue;
        const QByteArrayView name = xml.name();
        if (token == Token::StartElement && is(name, "footnote")) {
            const Attributes &a = xml.attributes();
            // A note with a type gets no id here, so its text is neither gathered nor stored.
            id = a.has(WordNs, "type") ? std::nullopt : std::optional<int>(number(a, "id", -1));
            text.clear();
        } else if (is(name, "t")) {
            inText = token == Token::StartElement;
        } else if (token == Token::EndElement && is(name, "p") && !text.isEmpty()) {
            // Two paragraphs "a" and "b" build up "a b ", and the blank at the end is trimmed when
            // the note closes.
            text += u' ';
        } else if (token == Token::EndElement && is(name, "footnote") && id) {
            out[*id] = text.trimmed();
            id.reset();
        }
    }
    return out;
}

QString documentPartName(const ZipPackage &package)
{
    const Targets root = relationships(package, QString());
    // The first internal relationship of the document type names the main part; without one, the
    // customary name is tried.
    for (const Target &target : root)
        if (target.type == OfficeDocumentType && !target.external)
            return target.target;
    return u"word/document.xml"_s;
}

}  // namespace

// Reads the package in the order its parts depend on each other. It returns false with a reason,
// if the caller gave a place for one, and then leaves the document as it was.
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
    std::map<int, QString> footnotes;
    // The relationships come in no fixed order, which does no harm, as styles and footnotes are
    // read independently. A package without either still opens, with default formats and empty
    // notes.
    for (const Target &target : relationships(package, partName)) {
        if (target.external)
            continue;
        if (target.type == StylesType) {
            if (const auto styleBytes = package.part(target.target))
                styles.read(*styleBytes);
        } else if (target.type == FootnotesType) {
            if (const auto noteBytes = package.part(target.target))
                footnotes = footnoteTexts(*noteBytes);
        }
    }
    QSet<QString> logged;
    // Everything is gathered here and moved to the caller only at the end, so a failure in a late
    // header cannot leave half a document behind.
    Document result;
    PartReader body(package, partName, styles, result, logged);
    body.m_footnotes = std::move(footnotes);
    if (!body.read(*part, reason))
        return false;
    for (const auto &[flag, name] : body.headerFooterParts()) {
        const auto storyBytes = package.part(name);
        // A header or footer that is named but absent fails the whole read, unlike a missing
        // picture, which is merely dropped.
        if (!storyBytes) {
            if (reason)
                *reason = u"the package has no part %1 for its header or footer"_s.arg(name);
            return false;
        }
        // Each header or footer is built as a document of its own, of which only the body is kept,
        // under its flag.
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
