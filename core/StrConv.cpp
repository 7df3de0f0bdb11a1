#include "core/StrConv.h"

#include <unicode/translit.h>

#include <array>
#include <memory>

namespace core {
namespace {

enum class Conversion { Wide, Narrow, Katakana, Hiragana };

// The widths only: the kana conversions shift letters (shiftKana).
constexpr std::array<const char16_t *, 2> transliteratorIds = {
    u"Halfwidth-Fullwidth",
    u"Fullwidth-Halfwidth",
};

std::unique_ptr<icu::Transliterator> createTransliterator(Conversion conversion)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(icu::Transliterator::createInstance(
        icu::UnicodeString(transliteratorIds[std::size_t(conversion)]), UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(transliterator) : nullptr;
}

// Hiragana and katakana lie 0x60 apart letter for letter, so a kana conversion shifts each
// letter of the other script, a fraction of a transliterator's pass (the reading search converts
// at every keystroke). Only the letters move: the prolonged sound mark "ー", half-width katakana,
// "ヶ" (as in "3ヶ月") and the small "ゕ" and "ゖ" stay as they are.
QString shiftKana(const QString &text, Conversion conversion)
{
    constexpr char16_t kDistance = 0x60;
    const bool toKatakana = conversion == Conversion::Katakana;
    // "ぁ" to "ゔ" and "ゝ" "ゞ", or the katakana of the same.
    const char16_t from = toKatakana ? u'ぁ' : u'ァ', to = toKatakana ? u'ゔ' : u'ヴ';
    const char16_t mark = toKatakana ? u'ゝ' : u'ヽ', voicedMark = toKatakana ? u'ゞ' : u'ヾ';
    QString result = text;
    for (QChar &c : result) {
        const char16_t unit = c.unicode();
        if ((unit >= from && unit <= to) || unit == mark || unit == voicedMark)
            c = QChar(char16_t(toKatakana ? unit + kDistance : unit - kDistance));
    }
    return result;
}

QString transliterate(const QString &text, Conversion conversion)
{
    if (conversion == Conversion::Katakana || conversion == Conversion::Hiragana)
        return shiftKana(text, conversion);
    // Building a transliterator parses rules; each thread keeps the ones it has built.
    thread_local std::array<std::unique_ptr<icu::Transliterator>, transliteratorIds.size()> built;
    std::unique_ptr<icu::Transliterator> &transliterator = built[std::size_t(conversion)];
    if (!transliterator)
        transliterator = createTransliterator(conversion);
    if (!transliterator)
        return text;  // ICU without its transliteration data: the text stays as it is
    icu::UnicodeString buffer(text.utf16(), int32_t(text.size()));
    transliterator->transliterate(buffer);
    return QString::fromUtf16(buffer.getBuffer(), buffer.length());
}

// The characters that end a word for proper case: the platform's list of blanks and
// control characters, with the ideographic space.
bool endsWord(QChar c)
{
    return c.isNull() || QStringView(u"\t\n\v\f\r \u3000").contains(c);
}

QString properCase(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (wordStart)
            c = c.toUpper();
        wordStart = endsWord(c);
    }
    return result;
}

QString applyCase(const QString &text, int flags)
{
    switch (flags & vbProperCase) {
    case vbUpperCase:
        return text.toUpper();
    case vbLowerCase:
        return text.toLower();
    case vbProperCase:
        return properCase(text);
    default:
        return text;
    }
}

struct Step {
    int flag;
    Conversion conversion;
};

// Widening comes before the kana step and narrowing after it, so that half-width katakana
// can become hiragana and hiragana can become half-width katakana.
constexpr std::array<Step, 4> steps = {{
    {vbWide, Conversion::Wide},
    {vbKatakana, Conversion::Katakana},
    {vbHiragana, Conversion::Hiragana},
    {vbNarrow, Conversion::Narrow},
}};

bool contradicts(int flags)
{
    const auto both = [flags](int a, int b) { return (flags & a) && (flags & b); };
    return both(vbWide, vbNarrow) || both(vbKatakana, vbHiragana);
}

}  // namespace

QString StrConv(const QString &text, int flags)
{
    if (contradicts(flags))
        return text;
    QString result = applyCase(text, flags);
    for (const Step &step : steps) {
        if (flags & step.flag)
            result = transliterate(result, step.conversion);
    }
    return result;
}

QString fullWidthNumber(qint64 number)
{
    // Digits and the minus sign widen one to one: no transliterator is needed.
    QString text = QString::number(number);
    for (QChar &c : text)
        c = QChar(char16_t(c.unicode() - u'!' + u'！'));
    return text;
}

}  // namespace core
