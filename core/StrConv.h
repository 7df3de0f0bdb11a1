// Case, width and kana conversions of Japanese text, through ICU's transliterators.
#pragma once

#include <QString>

namespace core {

// The conversion flags, combinable as the platform's StrConv takes them.
enum StrConvFlag : int {
    vbUpperCase = 1,
    vbLowerCase = 2,
    vbProperCase = 3,
    vbWide = 4,      // half width to full width: "ｶﾞ" becomes "ガ", "A1" becomes "Ａ１"
    vbNarrow = 8,    // full width to half width: "ガ" becomes "ｶﾞ", "Ａ１" becomes "A1"
    vbKatakana = 16, // hiragana to katakana
    vbHiragana = 32, // katakana to hiragana
};

// Applies case first, then widening, then kana, then narrowing, so that every combination
// gives the form it asks for (hiragana with vbKatakana + vbNarrow gives half-width katakana).
// Flags that contradict each other (wide and narrow, katakana and hiragana) leave the text
// unchanged.
QString StrConv(const QString &text, int flags);

// A whole number written in full-width digits, as counts in status texts are: 12 gives "１２".
QString fullWidthNumber(qint64 number);

}  // namespace core
