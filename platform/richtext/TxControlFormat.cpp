// Character and paragraph attributes (identifiers 8, 9, 6, 7, 10, 11, 80, 47, 16 to 19, 75 to
// 79, 48, 53, 155). Reading answers the first selected character's value (or the typing
// format); setting changes the selection, or the typing format when nothing is selected.
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace platform::richtext {

namespace {

int toColorValue(const QColor &color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

QColor fromColorValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Paragraph measures: identifier → the block format's side.
double blockMeasure(const QTextBlockFormat &format, int identifier)
{
    switch (identifier) {
    case 75: return format.leftMargin();
    case 76: return format.textIndent();
    case 77: return format.rightMargin();
    case 78: return format.topMargin();
    case 79: return format.bottomMargin();
    default: return 0;
    }
}

void setBlockMeasure(QTextBlockFormat &format, int identifier, double px)
{
    switch (identifier) {
    case 75: format.setLeftMargin(px); break;
    case 76: format.setTextIndent(px); break;
    case 77: format.setRightMargin(px); break;
    case 78: format.setTopMargin(px); break;
    case 79: format.setBottomMargin(px); break;
    default: break;
    }
}

int frameProperty(int identifier)
{
    return identifier == 17 ? prop::FrameStyle : identifier == 18 ? prop::FrameLineWidth : prop::FrameDistance;
}

}  // namespace

QTextCharFormat TxControl::selectionFormat() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return m_edit->currentCharFormat();
    QTextCursor first(cursor.document());
    first.setPosition(cursor.selectionStart() + 1);
    return first.charFormat();
}

void TxControl::mergeFormat(const QTextCharFormat &format)
{
    m_edit->mergeCurrentCharFormat(format);  // the selection, or the typing format
}

QString TxControl::fontName() const
{
    const QStringList families = selectionFormat().fontFamilies().toStringList();
    return families.isEmpty() ? currentStory()->defaultFont().families().value(0) : families.first();
}

void TxControl::setFontName(const QString &name)
{
    QTextCharFormat format;
    format.setFontFamilies({name});  // kept as requested; drawing substitutes
    mergeFormat(format);
}

double TxControl::fontSize() const
{
    const double size = selectionFormat().fontPointSize();
    return size > 0 ? size : currentStory()->defaultFont().pointSizeF();
}

void TxControl::setFontSize(double points)
{
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

int TxControl::bold() const { return selectionFormat().fontWeight() >= QFont::Bold ? 1 : 0; }

void TxControl::setBold(int on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

int TxControl::italic() const { return selectionFormat().fontItalic() ? 1 : 0; }

void TxControl::setItalic(int on)
{
    QTextCharFormat format;
    format.setFontItalic(on != 0);
    mergeFormat(format);
}

int TxControl::strikethrough() const { return selectionFormat().fontStrikeOut() ? 1 : 0; }

void TxControl::setStrikethrough(int on)
{
    QTextCharFormat format;
    format.setFontStrikeOut(on != 0);
    mergeFormat(format);
}

int TxControl::underline() const { return selectionFormat().fontUnderline() ? 1 : 0; }

void TxControl::setUnderline(int on)
{
    QTextCharFormat format;
    format.setFontUnderline(on != 0);
    mergeFormat(format);
}

int TxControl::foreColor() const
{
    const QTextCharFormat format = selectionFormat();
    return format.hasProperty(QTextFormat::ForegroundBrush) ? toColorValue(format.foreground().color()) : 0;
}

void TxControl::setForeColor(int color)
{
    QTextCharFormat format;
    format.setForeground(fromColorValue(color));
    mergeFormat(format);
}

int TxControl::backColor() const
{
    const QTextCharFormat format = selectionFormat();
    return format.hasProperty(QTextFormat::BackgroundBrush) ? toColorValue(format.background().color()) : 0xFFFFFF;
}

void TxControl::setBackColor(int color)
{
    QTextCharFormat format;
    format.setBackground(fromColorValue(color));
    mergeFormat(format);
}

QVariant TxControl::charAttribute47() const { return selectionFormat().property(prop::CharAttribute47); }

void TxControl::setCharAttribute47(const QVariant &value)
{
    QTextCharFormat format;
    format.setProperty(prop::CharAttribute47, value);
    mergeFormat(format);
}

// ---- paragraph ----

void TxControl::applyBlockFormat(const std::function<void(QTextBlockFormat &)> &change)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    const QTextBlock last = currentStory()->findBlock(cursor.selectionEnd());
    for (QTextBlock block = currentStory()->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
        QTextCursor at(block);
        QTextBlockFormat format = block.blockFormat();
        change(format);
        at.setBlockFormat(format);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
}

int TxControl::alignment() const
{
    const Qt::Alignment align = textCursor().blockFormat().alignment();
    if (align & Qt::AlignRight)
        return 1;
    if (align & Qt::AlignHCenter)
        return 2;
    if (align & Qt::AlignJustify)
        return 3;
    return 0;
}

void TxControl::setAlignment(int value)
{
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    if (value < 0 || value > 3)
        return;
    applyBlockFormat([value](QTextBlockFormat &format) { format.setAlignment(kAlign[value] | Qt::AlignAbsolute); });
}

int TxControl::frameValue(int identifier) const
{
    return textCursor().blockFormat().intProperty(frameProperty(identifier));
}

void TxControl::setFrameValue(int identifier, int value)
{
    applyBlockFormat([&](QTextBlockFormat &format) { format.setProperty(frameProperty(identifier), value); });
}

int TxControl::indent(int identifier) const
{
    return int(std::lround(layoutToTwips(blockMeasure(textCursor().blockFormat(), identifier))));
}

void TxControl::setIndent(int identifier, int twips)
{
    applyBlockFormat([&](QTextBlockFormat &format) { setBlockMeasure(format, identifier, twipsToLayout(twips)); });
}

int TxControl::lineSpacing() const
{
    const QTextBlockFormat format = textCursor().blockFormat();
    if (format.lineHeightType() != QTextBlockFormat::FixedHeight)
        return 0;
    return int(std::lround(layoutToTwips(format.lineHeight())));
}

void TxControl::setLineSpacing(int twips)
{
    applyBlockFormat([twips](QTextBlockFormat &format) {
        if (twips > 0)
            format.setLineHeight(twipsToLayout(twips), QTextBlockFormat::FixedHeight);
        else
            format.setLineHeight(0, QTextBlockFormat::SingleHeight);
    });
}

QVariant TxControl::paragraphAttribute(int identifier) const
{
    return textCursor().blockFormat().property(identifier == 48 ? prop::ParaAttribute48 : prop::ParaAttribute53);
}

void TxControl::setParagraphAttribute(int identifier, const QVariant &value)
{
    const int property = identifier == 48 ? prop::ParaAttribute48 : prop::ParaAttribute53;
    applyBlockFormat([&](QTextBlockFormat &format) { format.setProperty(property, value); });
}

int TxControl::listKind() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.currentList())
        return 1;
    const int kept = cursor.currentList()->format().intProperty(prop::ListKind);
    if (kept)
        return kept;
    return cursor.currentList()->format().style() == QTextListFormat::ListDecimal ? 3 : 2;
}

void TxControl::setListKind(int kind)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (kind == 1) {
        const QTextBlock last = currentStory()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = currentStory()->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
            if (QTextList *list = block.textList())
                list->remove(block);
            QTextCursor at(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            at.setBlockFormat(format);
            if (block == last)
                break;
        }
    } else {
        QTextListFormat format;
        format.setStyle(kind == 3 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
        format.setProperty(prop::ListKind, kind);
        cursor.createList(format);
    }
    cursor.endEditBlock();
}

}  // namespace platform::richtext
