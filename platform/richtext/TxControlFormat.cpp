// Character and paragraph attributes (identifiers 8, 9, 6, 7, 10, 11, 80, 47, 16 to 19, 75 to
// 79, 48, 53, 155). Reading answers the first selected character's value (or the typing
// format); setting changes the selection, or the typing format when nothing is selected.
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxFields.h"
#include "platform/richtext/TxFormatChange.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace platform::richtext {

namespace {

// Packs red into the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 +
// 256 * 128 = 33023. Alpha is dropped.
int toColorValue(const QColor &color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

// Paragraph measures: identifier → the block format's side.
double blockMeasure(const QTextBlockFormat &format, int identifier)
{
    // The results are in layout units, and indent() turns them into twips. An unknown identifier
    // measures 0.
    switch (identifier) {
    case 75: return format.leftMargin();
    case 76: return format.textIndent();
    case 77: return format.rightMargin();
    case 78: return format.topMargin();
    case 79: return format.bottomMargin();
    default: return 0;
    }
}

}  // namespace

QTextCharFormat TxControl::selectionFormat() const
{
    const QTextCursor cursor = textCursor();
    // Without a selection, a position set by ReadAt takes precedence over the editor's typing
    // format.
    if (!cursor.hasSelection())
        return m_readAt ? cursor.charFormat() : m_edit->currentCharFormat();
    QTextCursor first(cursor.document());
    // charFormat() describes the character before the cursor, hence the step of one: for a
    // selection from 3 to 7 the cursor stands at 4 and reads character 3.
    first.setPosition(cursor.selectionStart() + 1);
    return first.charFormat();
}

// The way the setters of this file change text, apart from making a list. A change may carry
// paragraph values, character values or both; the paragraph part goes block by block, the
// character part through the editor.
void TxControl::applyFormat(const TxFormatChange &change)
{
    if (change.changesParagraphs()) {
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        // The block holding the selection's end is included. With no selection start and end
        // coincide, so the loop handles the caret's paragraph alone.
        const QTextBlock last = currentStory()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = currentStory()->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
            const QTextBlockFormat format = change.appliedTo(block.blockFormat());
            // An unchanged paragraph is left alone: Qt would lay it out again all the same.
            if (format != block.blockFormat())
                QTextCursor(block).setBlockFormat(format);
            if (block == last)
                break;
        }
        cursor.endEditBlock();
    }
    if (change.changesCharacters())
        m_edit->mergeCurrentCharFormat(change.characters());  // the selection, or the typing format
}

// Replaces the selection with a paragraph end; the new paragraph takes over the present block and
// character formats, with the values of next laid over them.
void TxControl::insertParagraphEnd(const TxFormatChange &next)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    QTextCharFormat typing = cursor.charFormat();
    // Just behind a field the character format still carries the field's marks although the caret
    // is in no field. They are removed there so that new text does not join the field; inside a
    // field they stay.
    if (TxFields::isField(typing) && TxFields(*m_document, *currentStory()).at(cursor.position()) == 0)
        typing = TxFields::withoutField(typing);
    typing.merge(next.characters());
    cursor.insertBlock(next.appliedTo(cursor.blockFormat()), typing);
    cursor.endEditBlock();
    setCursor(cursor);
}

// While this guard lives, selectionFormat() can read at the given position without the user's
// caret moving. The position is clamped because Qt refuses one outside the document.
TxControl::ReadAt::ReadAt(TxControl &control, int position) : m_control(control)
{
    QTextCursor at(control.currentStory());
    at.setPosition(std::clamp(position, 0, storyEnd(*control.currentStory())));
    control.m_readAt = at;
}

// Resets the position and does not restore an earlier one, so guards on the same control must not
// be nested.
TxControl::ReadAt::~ReadAt()
{
    m_control.m_readAt.reset();
}

QString TxControl::fontName() const
{
    const QStringList families = selectionFormat().fontFamilies().toStringList();
    // Without a family of its own the text shows the story's default font; value(0) gives an empty
    // string if that names no family either.
    return families.isEmpty() ? currentStory()->defaultFont().families().value(0) : families.first();
}

void TxControl::setFontName(const QString &name) { applyFormat(TxFormatChange().fontName(name)); }

double TxControl::fontSize() const
{
    const double size = selectionFormat().fontPointSize();
    // Qt reports 0 for a format that sets no point size, so the default font's size is used
    // instead.
    return size > 0 ? size : currentStory()->defaultFont().pointSizeF();
}

void TxControl::setFontSize(double points) { applyFormat(TxFormatChange().fontSize(points)); }

// Weights from Bold upwards count as bold, so Black reads 1 and DemiBold reads 0.
int TxControl::bold() const { return selectionFormat().fontWeight() >= QFont::Bold ? 1 : 0; }
void TxControl::setBold(int on) { applyFormat(TxFormatChange().bold(on)); }

int TxControl::italic() const { return selectionFormat().fontItalic() ? 1 : 0; }
void TxControl::setItalic(int on) { applyFormat(TxFormatChange().italic(on)); }

int TxControl::strikethrough() const { return selectionFormat().fontStrikeOut() ? 1 : 0; }
void TxControl::setStrikethrough(int on) { applyFormat(TxFormatChange().strikethrough(on)); }

int TxControl::underline() const { return selectionFormat().fontUnderline() ? 1 : 0; }
void TxControl::setUnderline(int on) { applyFormat(TxFormatChange().underline(on)); }

int TxControl::foreColor() const
{
    const QTextCharFormat format = selectionFormat();
    // Text without a colour of its own reads as 0, black.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? toColorValue(format.foreground().color()) : 0;
}

void TxControl::setForeColor(int color) { applyFormat(TxFormatChange().foreColor(color)); }

int TxControl::backColor() const
{
    const QTextCharFormat format = selectionFormat();
    // The property test is needed because an unset brush has the colour black; without it, plain
    // text would read 0 here and not white, 0xFFFFFF.
    return format.hasProperty(QTextFormat::BackgroundBrush) ? toColorValue(format.background().color()) : 0xFFFFFF;
}

void TxControl::setBackColor(int color) { applyFormat(TxFormatChange().backColor(color)); }

QVariant TxControl::charAttribute47() const { return selectionFormat().property(prop::CharAttribute47); }

void TxControl::setCharAttribute47(const QVariant &value) { applyFormat(TxFormatChange().charAttribute47(value)); }

// ---- paragraph ----

int TxControl::alignment() const
{
    // The flags are tested one by one because the value may also hold vertical alignment bits.
    // Left and unset both fall through to 0.
    const Qt::Alignment align = textCursor().blockFormat().alignment();
    if (align & Qt::AlignRight)
        return 1;
    if (align & Qt::AlignHCenter)
        return 2;
    if (align & Qt::AlignJustify)
        return 3;
    return 0;
}

void TxControl::setAlignment(int value) { applyFormat(TxFormatChange().alignment(value)); }

int TxControl::frameValue(int identifier) const
{
    return textCursor().blockFormat().intProperty(prop::frameValue(identifier));
}

void TxControl::setFrameValue(int identifier, int value) { applyFormat(TxFormatChange().frameValue(identifier, value)); }

int TxControl::indent(int identifier) const
{
    // Rounding, not truncating, keeps a measure stable through the conversion: 719.9999 comes back
    // as 720, not 719.
    return int(std::lround(layoutToTwips(blockMeasure(textCursor().blockFormat(), identifier))));
}

void TxControl::setIndent(int identifier, int twips) { applyFormat(TxFormatChange().indent(identifier, twips)); }

int TxControl::lineSpacing() const
{
    const QTextBlockFormat format = textCursor().blockFormat();
    // A paragraph whose line height is not of the fixed type reads as 0, whatever its height value
    // holds.
    if (format.lineHeightType() != QTextBlockFormat::FixedHeight)
        return 0;
    return int(std::lround(layoutToTwips(format.lineHeight())));
}

void TxControl::setLineSpacing(int twips) { applyFormat(TxFormatChange().lineSpacing(twips)); }

QVariant TxControl::paragraphAttribute(int identifier) const
{
    // Any identifier other than 48 reads the property of 53.
    return textCursor().blockFormat().property(identifier == 48 ? prop::ParaAttribute48 : prop::ParaAttribute53);
}

void TxControl::setParagraphAttribute(int identifier, const QVariant &value)
{
    applyFormat(TxFormatChange().paragraphAttribute(identifier, value));
}

// Answers 1 outside a list. Inside one, the kind stored by setListKind wins; a list without it is
// judged by its style, decimal as 3 and anything else as 2.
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
    if (kind == 1) {
        applyFormat(TxFormatChange().noList());
        return;
    }
    QTextListFormat format;
    format.setStyle(kind == 3 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    // The style has just two forms here, so the kind is stored beside it: a kind of 4 is drawn as
    // a disc, yet listKind() still answers 4.
    format.setProperty(prop::ListKind, kind);
    // Makes a new list of the selected paragraphs, or of the caret's paragraph, and does not
    // extend an existing one.
    textCursor().createList(format);
}

}  // namespace platform::richtext
