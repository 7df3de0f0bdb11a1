/*
 * Folds text in one pass from left to right, shifting full-width katakana by code point and
 * handing runs of half-width kana to StrConv.
 */
#include "core/KanaFold.h"

#include "core/StrConv.h"

namespace core {
namespace {

bool isHalfWidthKana(char16_t unit)
{
    return unit >= 0xFF61 && unit <= 0xFF9F;
}

}  // namespace

QString kanaFold(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text[i].unicode();
        // "カ" (0x30AB) less 0x60 is "か" (0x304B); the prolonged sound mark "ー" (0x30FC) lies
        // outside the range and stays.
        if (unit >= 0x30A1 && unit <= 0x30F6) {
            folded += QChar(char16_t(unit - 0x60));
            ++i;
        } else if (isHalfWidthKana(unit)) {
            // A run at once, so that a voiced mark joins the kana before it.
            qsizetype end = i + 1;
            while (end < text.size() && isHalfWidthKana(text[end].unicode()))
                ++end;
            folded += StrConv(text.mid(i, end - i), vbWide | vbHiragana);
            i = end;
        } else {
            folded += text[i];
            ++i;
        }
    }
    return folded;
}

}  // namespace core
