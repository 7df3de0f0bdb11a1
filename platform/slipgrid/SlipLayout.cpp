/*
 * Turns the XML text of a template into a checked layout, or into a list of reasons with line
 * numbers why it cannot be used. loadLayout reads a file and hands its bytes to parseLayout, which
 * gives them to a Reader used once. The Reader walks root, bands and cells in document order,
 * fills its layout and adds to a shared list of reasons. A bad value is replaced by a default so
 * that reading can go on, but one reason is enough to withhold the layout. Rules that concern the
 * layout as a whole are tried at the end, and only if nothing was wrong before.
 */
#include "platform/slipgrid/SlipLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include <utility>

#include <array>

namespace platform::slipgrid {

using namespace Qt::StringLiterals;

namespace {

// Bounds position and size alike, so x + w is at most 65534 and the sums of the band checks cannot
// overflow an int.
constexpr int kMaxCoordinate = 32767;

using Attributes = QHash<QString, QString>;

// Copied so that the values can be looked up by name after the reader has moved on from the start
// tag. The key is the local name, without a namespace prefix.
Attributes attributesOf(const QXmlStreamReader &xml)
{
    Attributes attributes;
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        attributes.insert(attribute.name().toString(), attribute.value().toString());
    return attributes;
}
// Holds for each band by itself, and is also the highest tabIndex that readCell accepts.
constexpr int kMaxCells = 2000;
constexpr Color kLastSystemColor = 0x8000001Eu;

// The template's text is read element by element; every broken rule is noted with its line,
// and reading goes on so that an author sees all of them at once.
class Reader {
public:
    explicit Reader(const QByteArray &text) : m_xml(text) {}

    // Call once per Reader: the text is consumed and a good layout is moved out.
    LoadedLayout run(const QString &fileName);

private:
    void fail(const QString &reason) { failAt(m_xml.lineNumber(), reason); }
    // The line number goes in first and the reason last, because the reason can quote template
    // text, and a "%1" in it would be taken for a placeholder by a later arg().
    void failAt(qint64 line, const QString &reason) { m_reasons << u"line %1: %2"_s.arg(line).arg(reason); }

    void readRoot();
    void readBand(SlipCells &band, const QString &element);
    void readCell(SlipCells &band, const QString &element);
    std::optional<int> number(const Attributes &attributes, const QString &name, int low, int high);
    std::optional<bool> flag(const Attributes &attributes, const QString &name);
    std::optional<Color> color(const Attributes &attributes, const QString &name);
    void checkBand(const SlipCells &band, const QString &element, qint64 line, bool explicitWidth, bool explicitHeight);
    void checkLayout(const QString &fileName);

    QXmlStreamReader m_xml;
    QStringList m_reasons;
    SlipLayout m_layout;
    bool m_sawCells = false;
    // Set by the element itself, not by its cells, so that even an empty <titleCells> is noticed
    // in a record layout.
    bool m_sawTitle = false;
    // Kept for checkLayout, which runs when the reader already stands at the end of the text.
    qint64 m_rootLine = 1;
    QHash<const SlipCells *, qint64> m_bandLines;
};

bool isTrue(QStringView text) { return text == u"true" || text == u"1"; }

// Ask this before relying on isTrue, which gives false for "yes" or "True" just as it does for
// "false". Case counts in both.
bool isBoolean(QStringView text) { return isTrue(text) || text == u"false" || text == u"0"; }

// Attribute presets: a whole number or a flag is kept as one, any other text as text.
core::Variant presetValue(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // "1" and "0" end here as numbers, not flags, and "007" becomes 7. A number too large for an
    // int, such as 99999999999, fails toInt and stays text.
    if (ok)
        return core::Variant(static_cast<std::int32_t>(number));
    if (text == u"true" || text == u"false")
        return core::Variant(text == u"true");
    return core::Variant(text);
}

// An absent attribute gives nullopt without a reason, so callers supply a default with value_or
// and must report a required attribute themselves. A bad value gives nullopt too, but its reason
// is noted, so the default then only keeps the reading going.
std::optional<int> Reader::number(const Attributes &attributes, const QString &name, int low, int high)
{
    if (!attributes.contains(name))
        return std::nullopt;
    bool ok = false;
    const int value = attributes.value(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        fail(u"%1=\"%2\" is not a whole number from %3 to %4"_s.arg(name, attributes.value(name)).arg(low).arg(high));
        return std::nullopt;
    }
    return value;
}

std::optional<bool> Reader::flag(const Attributes &attributes, const QString &name)
{
    if (!attributes.contains(name))
        return std::nullopt;
    const QStringView text = attributes.value(name);
    if (!isBoolean(text)) {
        fail(u"%1=\"%2\" is not true or false"_s.arg(name, text));
        return std::nullopt;
    }
    return isTrue(text);
}

std::optional<Color> Reader::color(const Attributes &attributes, const QString &name)
{
    if (!attributes.contains(name))
        return std::nullopt;
    const QStringView text = attributes.value(name);
    bool ok = false;
    const qulonglong value = text.startsWith(u"0x", Qt::CaseInsensitive) ? text.mid(2).toULongLong(&ok, 16) : text.toULongLong(&ok, 10);
    // A colour is 0x00BBGGRR or one of the system colours 0x80000000 to 0x8000001E.
    if (!ok || (value > 0xFFFFFFu && (value < 0x80000000u || value > kLastSystemColor))) {
        fail(u"bad colour %1=\"%2\""_s.arg(name, text));
        return std::nullopt;
    }
    return static_cast<Color>(value);
}

LoadedLayout Reader::run(const QString &fileName)
{
    if (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"slipLayout")
            readRoot();
        else
            fail(u"the root element is <%1>, not <slipLayout>"_s.arg(m_xml.name()));
    }
    if (m_xml.hasError()) {
        failAt(m_xml.lineNumber(), u"malformed text: "_s + m_xml.errorString());
    } else {
        // The root has been read, but the text may go on. Reading to the end brings out errors
        // behind it, such as a second root element, and passes over the content of a root that was
        // refused.
        while (!m_xml.atEnd() && !m_xml.hasError())
            m_xml.readNext();
        if (m_xml.hasError())
            failAt(m_xml.lineNumber(), u"malformed text: "_s + m_xml.errorString());
    }
    // The layout rules count cells and look for names, so on a half-read template they would add
    // complaints that merely follow from earlier ones.
    if (m_reasons.isEmpty())
        checkLayout(fileName);
    LoadedLayout loaded;
    loaded.reasons = m_reasons;
    // The caller gets either a layout or reasons, never both.
    if (m_reasons.isEmpty())
        loaded.layout = std::move(m_layout);
    return loaded;
}

void Reader::readRoot()
{
    m_rootLine = m_xml.lineNumber();
    const Attributes attributes = attributesOf(m_xml);
    static const QSet<QString> known{u"version"_s, u"type"_s, u"standard"_s, u"font"_s};
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (!known.contains(it.key()))
            fail(u"unknown attribute %1 of <slipLayout>"_s.arg(it.key()));
    }
    // A missing version reads as empty text and is refused as well.
    if (attributes.value(u"version"_s) != u"1")
        fail(u"version=\"%1\" is not 1"_s.arg(attributes.value(u"version"_s)));
    const QStringView type = attributes.value(u"type"_s);
    if (type == u"record")
        m_layout.type = SlipLayout::Record;
    else if (type == u"rows")
        m_layout.type = SlipLayout::Rows;
    else
        fail(u"unknown layout type \"%1\" (record or rows)"_s.arg(type));
    m_layout.standard = flag(attributes, u"standard"_s).value_or(false);
    if (attributes.contains(u"font"_s)) {
        const QStringList parts = attributes.value(u"font"_s).split(u',');
        bool ok = parts.size() == 2 && !parts[0].trimmed().isEmpty();
        // The size is looked at only when there are exactly two parts, as parts[1] may not exist
        // otherwise. Fractions are allowed: "Serif,9.5" gives 9.5 points.
        const double points = ok ? parts[1].toDouble(&ok) : 0;
        if (!ok || points < 4 || points > 72)
            fail(u"font=\"%1\" is not \"family,points\" with 4 to 72 points"_s.arg(attributes.value(u"font"_s)));
        else {
            m_layout.fontFamily = parts[0].trimmed();
            m_layout.fontPoints = points;
        }
    }
    int stage = 0;  // titleCells, then cells, then printCells: each once, in that order
    while (m_xml.readNextStartElement()) {
        const QString element = m_xml.name().toString();
        const int order = element == u"titleCells" ? 1 : element == u"cells" ? 2 : element == u"printCells" ? 3 : 0;
        if (order == 0) {
            fail(u"unknown element <%1>"_s.arg(element));
            m_xml.skipCurrentElement();
            continue;
        }
        // With <cells> read, stage is 2; a <titleCells> after it has order 1 and a second <cells>
        // order 2, so both are reported. The band is read all the same, to find the faults inside
        // it.
        if (order <= stage)
            fail(u"<%1> out of order or repeated (titleCells, cells, printCells)"_s.arg(element));
        stage = std::max(stage, order);
        SlipCells &band = order == 1 ? m_layout.titleCells : order == 2 ? m_layout.cells : m_layout.printCells;
        m_sawTitle |= order == 1;
        m_sawCells |= order == 2;
        readBand(band, element);
    }
}

void Reader::readBand(SlipCells &band, const QString &element)
{
    // Taken before the cells are read, since checkBand reports after the last one, when the reader
    // is at the band's end.
    const qint64 line = m_xml.lineNumber();
    m_bandLines.insert(&band, line);
    const Attributes attributes = attributesOf(m_xml);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (it.key() != u"width" && it.key() != u"height")
            fail(u"unknown attribute %1 of <%2>"_s.arg(it.key(), element));
    }
    const std::optional<int> width = number(attributes, u"width"_s, 0, kMaxCoordinate);
    const std::optional<int> height = number(attributes, u"height"_s, 0, kMaxCoordinate);
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"cell") {
            fail(u"unknown element <%1> in <%2>"_s.arg(m_xml.name(), element));
            // Without the skip the next call would step into the unknown element's children, and
            // its end tag would end the loop as if the band were over.
            m_xml.skipCurrentElement();
            continue;
        }
        if (band.Count() >= kMaxCells) {
            fail(u"more than %1 cells in <%2>"_s.arg(kMaxCells).arg(element));
            m_xml.skipCurrentElement();
            continue;
        }
        readCell(band, element);
    }
    // The band is the bounding box of its visible cells unless the template gives its size.
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < band.Count(); ++i) {
        const SlipCell &cell = *band.Item(i);
        // Measured from 0, so a gap before the first cell counts: cells at x=10 w=50 and x=60 w=40
        // give a width of 100. Hidden cells do not stretch the band.
        if (cell.visible) {
            // x + width is the first column past the cell; QRect::right() would be one less.
            right = std::max(right, cell.rect.x() + cell.rect.width());
            bottom = std::max(bottom, cell.rect.y() + cell.rect.height());
        }
    }
    band.setBandSize(width.value_or(right), height.value_or(bottom));
    // Print cells are exempt: neither repeated names nor cells beyond a given size are reported
    // for them.
    if (&band != &m_layout.printCells)
        checkBand(band, element, line, width.has_value(), height.has_value());
}

void Reader::readCell(SlipCells &band, const QString &element)
{
    const Attributes attributes = attributesOf(m_xml);
    // Built once, with attr names from the same kAttributeCount as the loop that reads them, so a
    // larger count extends both. A new attribute of any other name must be added here or it is
    // refused as unknown.
    static const QSet<QString> known = [] {
        QSet<QString> names{u"name"_s, u"kind"_s, u"x"_s, u"y"_s, u"w"_s, u"h"_s, u"tabIndex"_s, u"tabStop"_s,
                            u"locked"_s, u"back"_s, u"fore"_s, u"hAlign"_s, u"vAlign"_s, u"value"_s, u"border"_s,
                            u"borderColor"_s, u"borderLeft"_s, u"borderTop"_s, u"borderRight"_s, u"borderBottom"_s,
                            u"visible"_s, u"option"_s};
        for (int n = 0; n < kAttributeCount; ++n)
            names.insert(u"attr"_s + QString::number(n));
        return names;
    }();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (!known.contains(it.key()))
            fail(u"unknown attribute %1 of <cell>"_s.arg(it.key()));
    }
    SlipCell cell;
    cell.Name = attributes.value(u"name"_s);
    if (!attributes.contains(u"name"_s))
        fail(u"a cell in <%1> has no name"_s.arg(element));
    else if (!isValidCellName(cell.Name))
        fail(u"cell name \"%1\" is empty or holds one of , | : = < > TAB CR LF"_s.arg(cell.Name));
    cell.Kind = number(attributes, u"kind"_s, 0, 7).value_or(KindText);
    const bool label = cell.Kind == KindLabel;
    // number() is silent about absent attributes, so the loop below reports the missing ones; all
    // four are required.
    const std::array<std::optional<int>, 4> box{number(attributes, u"x"_s, 0, kMaxCoordinate), number(attributes, u"y"_s, 0, kMaxCoordinate),
                                                 number(attributes, u"w"_s, 0, kMaxCoordinate), number(attributes, u"h"_s, 0, kMaxCoordinate)};
    for (const QString &name : {u"x"_s, u"y"_s, u"w"_s, u"h"_s}) {
        if (!attributes.contains(name))
            fail(u"cell \"%1\" has no %2"_s.arg(cell.Name, name));
    }
    cell.rect = QRect(box[0].value_or(0), box[1].value_or(0), box[2].value_or(0), box[3].value_or(0));
    // The default is the cell's own position, as it is not yet appended: the third cell gets 2.
    // The true upper limit, the final cell count, is unknown here and is left to checkLayout.
    cell.TabIndex = number(attributes, u"tabIndex"_s, 0, kMaxCells).value_or(band.Count());
    // A label is by default no tab stop and locked, other kinds the reverse; the template can
    // override both.
    cell.TabStop = flag(attributes, u"tabStop"_s).value_or(!label);
    cell.Locked = flag(attributes, u"locked"_s).value_or(label);
    cell.BackColor = color(attributes, u"back"_s).value_or(cell.BackColor);
    cell.ForeColor = color(attributes, u"fore"_s).value_or(cell.ForeColor);
    cell.HAlign = number(attributes, u"hAlign"_s, 0, 2).value_or(0);
    cell.VAlign = number(attributes, u"vAlign"_s, 0, 2).value_or(2);
    // Kept as text even if it looks like a number, unlike the attr presets. Without the attribute
    // the cell keeps its initial Value.
    if (attributes.contains(u"value"_s))
        cell.Value = core::Variant(attributes.value(u"value"_s));
    // The whole border comes before the single sides, so that a side's own style wins: border="1"
    // with borderTop="3" leaves 3 at the top.
    if (const auto style = number(attributes, u"border"_s, 0, 13))
        cell.setBorderStyle(BorderAll, *style);
    if (const auto lineColor = color(attributes, u"borderColor"_s))
        cell.setBorderColor(BorderAll, *lineColor);
    for (const auto &[name, side] : {std::pair{u"borderTop"_s, BorderTop}, {u"borderBottom"_s, BorderBottom}, {u"borderLeft"_s, BorderLeft}, {u"borderRight"_s, BorderRight}}) {
        if (const auto style = number(attributes, name, 0, 13))
            cell.setBorderStyle(side, *style);
    }
    cell.visible = flag(attributes, u"visible"_s).value_or(true);
    cell.CellOption = number(attributes, u"option"_s, 0, 0xFFFF).value_or(0);
    for (int n = 0; n < kAttributeCount; ++n) {
        const QString name = u"attr"_s + QString::number(n);
        if (attributes.contains(name))
            cell.setAttribute(n, presetValue(attributes.value(name)));
    }
    band.append(cell);
    // Moves past the cell's end tag, which readBand's loop would otherwise take for the end of the
    // band. Elements inside a cell are passed over without a reason.
    m_xml.skipCurrentElement();
}

void Reader::checkBand(const SlipCells &band, const QString &element, qint64 line, bool explicitWidth, bool explicitHeight)
{
    QSet<QString> names;
    for (int i = 0; i < band.Count(); ++i) {
        const SlipCell &cell = *band.Item(i);
        // Folded so that "Total" and "TOTAL" clash.
        const QString key = cell.Name.toCaseFolded();
        if (names.contains(key))
            failAt(line, u"duplicate cell name \"%1\" in <%2> (names ignore case)"_s.arg(cell.Name, element));
        names.insert(key);
        const bool outside = cell.rect.x() + cell.rect.width() > band.Width() || cell.rect.y() + cell.rect.height() > band.Height();
        // A derived size encloses every visible cell, so only a size given in the template can be
        // exceeded. Hidden cells may lie anywhere.
        if (cell.visible && outside && (explicitWidth || explicitHeight))
            failAt(line, u"cell \"%1\" lies outside its band in <%2> (%3 x %4)"_s.arg(cell.Name, element).arg(band.Width()).arg(band.Height()));
    }
}

void Reader::checkLayout(const QString &fileName)
{
    const SlipCells &cells = m_layout.cells;
    const bool rows = m_layout.type == SlipLayout::Rows;
    if (!m_sawCells || cells.Count() == 0)
        failAt(m_rootLine, u"no <cells> with at least one cell"_s);
    if (!rows && m_sawTitle)
        failAt(m_rootLine, u"<titleCells> in a record layout"_s);
    // The standard rules apply to a template that declares itself standard, whatever its file
    // name, and to any file called Row.tpl in whatever case.
    if (m_layout.standard || QFileInfo(fileName).fileName().compare(u"Row.tpl", Qt::CaseInsensitive) == 0) {
        // Row.tpl: generated columns split item 1 of both bands, and dEnd is added by the engine.
        if (!m_layout.standard)
            failAt(m_rootLine, u"Row.tpl must be the standard row layout (standard=\"true\")"_s);
        if (!rows)
            failAt(m_rootLine, u"the standard row layout must be of type rows"_s);
        if (m_layout.titleCells.Count() != 2)
            failAt(m_rootLine, u"the standard row layout needs exactly 2 title cells, not %1"_s.arg(m_layout.titleCells.Count()));
        if (cells.Count() != 2)
            failAt(m_rootLine, u"the standard row layout needs exactly 2 cells, not %1"_s.arg(cells.Count()));
        // The count was reported above but did not stop the checks, so Item(0) still needs its
        // guard.
        if (cells.Count() > 0 && cells.Item(0)->Name.compare(u"vKey", Qt::CaseInsensitive) != 0)
            failAt(m_rootLine, u"cell 0 of the standard row layout must be vKey"_s);
        if (cells.indexOf(u"dEnd"_s) >= 0)
            failAt(m_rootLine, u"the standard row layout must not hold dEnd"_s);
    } else if (cells.indexOf(u"dEnd"_s) < 0) {
        failAt(m_rootLine, u"no terminal cell dEnd"_s);
    }
    // Any position will do here; only the standard layout ties vKey to cell 0.
    if (rows && cells.indexOf(u"vKey"_s) < 0)
        failAt(m_rootLine, u"a rows layout needs the row marker cell vKey"_s);
    QHash<int, QString> tabs;
    for (int i = 0; i < cells.Count(); ++i) {
        const SlipCell &cell = *cells.Item(i);
        // No index at or above the count and none twice means that the body's indexes are exactly
        // 0 to Count() - 1, in any order: three cells must share out 0, 1 and 2. Title cells are
        // not checked.
        if (cell.TabIndex >= cells.Count())
            failAt(m_rootLine, u"tab index %1 of \"%2\" is not below the cell count %3"_s.arg(cell.TabIndex).arg(cell.Name).arg(cells.Count()));
        else if (tabs.contains(cell.TabIndex))
            failAt(m_rootLine, u"duplicate tab index %1 (\"%2\" and \"%3\")"_s.arg(cell.TabIndex).arg(tabs.value(cell.TabIndex), cell.Name));
        tabs.insert(cell.TabIndex, cell.Name);
    }
}

}  // namespace

// fileName is not opened; its last path component only decides whether the Row.tpl rules apply.
LoadedLayout parseLayout(const QByteArray &text, const QString &fileName)
{
    return Reader(text).run(fileName);
}

// A file that cannot be opened is answered like a bad template, with no layout and one reason, so
// callers handle both alike.
LoadedLayout loadLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, {u"cannot read %1: %2"_s.arg(path, file.errorString())}};
    return parseLayout(file.readAll(), path);
}

// Separators and ".." are refused so that the name stays a plain file name within folder. The
// parts are joined as they are, so folder must end in a separator: "forms/" and "Order" give
// "forms/Order.tpl". Whether the file exists is not checked.
std::optional<QString> templateFile(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u".."))
        return std::nullopt;
    return folder + name + u".tpl"_s;
}

// Only the listed characters are barred; blanks and dots pass, as in "Net price".
bool isValidCellName(const QString &name)
{
    static const QString forbidden = u",|:=<>\t\r\n"_s;
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}

}  // namespace platform::slipgrid
