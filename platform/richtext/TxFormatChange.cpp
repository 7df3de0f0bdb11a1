/*
 * Gathers formatting in two sparse Qt formats, one for paragraphs and one for characters, so that
 * a whole set of values is merged in one go. Each setter stores its value and returns the object,
 * so calls can be chained. A value that was not given stays absent, and the merge then leaves the
 * text's own value alone.
 */
#include "platform/richtext/TxFormatChange.h"

#include "platform/richtext/TxPageSetup.h"
#include "platform/richtext/TxTypes.h"

#include <QColor>

namespace platform::richtext {

namespace {

// The lowest byte is red, the next green, the third blue: 255 gives pure red, 0xFF0000 pure blue.
// Higher bits are ignored.
QColor colorOfValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

TxFormatChange &TxFormatChange::alignment(int value)
{
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    // A value outside 0 to 3 adds nothing. AlignAbsolute keeps left and right as they are in a
    // paragraph that runs right to left.
    if (value >= 0 && value <= 3)
        m_paragraph.setAlignment(kAlign[value] | Qt::AlignAbsolute);
    return *this;
}

TxFormatChange &TxFormatChange::frameValue(int identifier, int value)
{
    m_paragraph.setProperty(prop::frameValue(identifier), value);
    return *this;
}

TxFormatChange &TxFormatChange::indent(int identifier, int twips)
{
    const double px = twipsToLayout(twips);
    switch (identifier) {
    case 75: m_paragraph.setLeftMargin(px); break;
    case 76: m_paragraph.setTextIndent(px); break;
    case 77: m_paragraph.setRightMargin(px); break;
    case 78: m_paragraph.setTopMargin(px); break;
    case 79: m_paragraph.setBottomMargin(px); break;
    default: break;
    }
    return *this;
}

TxFormatChange &TxFormatChange::lineSpacing(int twips)
{
    // Single spacing is written out rather than left unset, so that it replaces a fixed height the
    // paragraph already has.
    if (twips > 0)
        m_paragraph.setLineHeight(twipsToLayout(twips), QTextBlockFormat::FixedHeight);
    else
        m_paragraph.setLineHeight(0, QTextBlockFormat::SingleHeight);
    return *this;
}

TxFormatChange &TxFormatChange::paragraphAttribute(int identifier, const QVariant &value)
{
    m_paragraph.setProperty(identifier == 48 ? prop::ParaAttribute48 : prop::ParaAttribute53, value);
    return *this;
}

TxFormatChange &TxFormatChange::noList()
{
    m_noList = true;
    return *this;
}

TxFormatChange &TxFormatChange::fontName(const QString &name)
{
    m_characters.setFontFamilies({name});  // kept as requested; drawing substitutes
    return *this;
}

TxFormatChange &TxFormatChange::fontSize(double points)
{
    if (points > 0)
        m_characters.setFontPointSize(points);
    return *this;
}

TxFormatChange &TxFormatChange::bold(int on)
{
    // Off is stored as an explicit Normal weight, so that the merge takes bold away.
    m_characters.setFontWeight(on ? QFont::Bold : QFont::Normal);
    return *this;
}

TxFormatChange &TxFormatChange::italic(int on)
{
    m_characters.setFontItalic(on != 0);
    return *this;
}

TxFormatChange &TxFormatChange::strikethrough(int on)
{
    m_characters.setFontStrikeOut(on != 0);
    return *this;
}

TxFormatChange &TxFormatChange::underline(int on)
{
    m_characters.setFontUnderline(on != 0);
    return *this;
}

TxFormatChange &TxFormatChange::foreColor(int color)
{
    m_characters.setForeground(colorOfValue(color));
    return *this;
}

TxFormatChange &TxFormatChange::backColor(int color)
{
    m_characters.setBackground(colorOfValue(color));
    return *this;
}

TxFormatChange &TxFormatChange::charAttribute47(const QVariant &value)
{
    m_characters.setProperty(prop::CharAttribute47, value);
    return *this;
}

QTextBlockFormat TxFormatChange::appliedTo(const QTextBlockFormat &paragraph) const
{
    QTextBlockFormat format = paragraph;
    // This needs a flag of its own: clearing an object index removes a property, and a merge only
    // adds or replaces them.
    if (m_noList) {
        // Out of its list (if any): the list's own indent level goes with it.
        if (format.objectIndex() != -1)
            format.setObjectIndex(-1);
        format.setIndent(0);
    }
    format.merge(m_paragraph);
    return format;
}

}  // namespace platform::richtext
