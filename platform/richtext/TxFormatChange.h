// Paragraph and character values given together, for the control to set in one step: its
// paragraphs change once and its characters once. Each setter of the control alone is a change
// of its own, and Qt lays a paragraph out again after each, with the paragraph after it.
// Identifiers and units are the control's (README.md in this folder).
#pragma once

#include <QTextFormat>

namespace platform::richtext {

class TxFormatChange {
public:
    // ---- paragraph ----
    TxFormatChange &alignment(int value);                   // 16: 0 left, 1 right, 2 centre, 3 justify
    TxFormatChange &frameValue(int identifier, int value);  // 17, 18, 19: kept
    TxFormatChange &indent(int identifier, int twips);      // 75 to 79
    TxFormatChange &lineSpacing(int twips);                 // exact line height, 0 single spacing
    TxFormatChange &paragraphAttribute(int identifier, const QVariant &value);  // 48, 53: kept
    TxFormatChange &noList();                               // 155 = 1

    // ---- character ----
    TxFormatChange &fontName(const QString &name);          // 8
    TxFormatChange &fontSize(double points);                // 9
    TxFormatChange &bold(int on);                           // 6
    TxFormatChange &italic(int on);                         // 7
    TxFormatChange &strikethrough(int on);                  // 10
    TxFormatChange &underline(int on);                      // 11
    TxFormatChange &foreColor(int color);
    TxFormatChange &backColor(int color);                   // 80
    TxFormatChange &charAttribute47(const QVariant &value); // 47, kept

    bool changesParagraphs() const { return m_noList || !m_paragraph.properties().isEmpty(); }
    bool changesCharacters() const { return !m_characters.properties().isEmpty(); }

    // A paragraph's format with these paragraph values set.
    QTextBlockFormat appliedTo(const QTextBlockFormat &paragraph) const;
    // The character values, merged over the characters' own.
    const QTextCharFormat &characters() const { return m_characters; }

private:
    QTextBlockFormat m_paragraph;
    QTextCharFormat m_characters;
    bool m_noList = false;
};

}  // namespace platform::richtext
