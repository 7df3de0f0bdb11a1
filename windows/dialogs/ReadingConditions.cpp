#include "windows/dialogs/ReadingConditions.h"

#include "platform/db/TextFold.h"

#include "core/KanaFold.h"
#include "core/StrConv.h"

#include <utility>

namespace windows::readings {
namespace {

// The units a stored reading's first kana can be: hiragana and katakana, then half-width katakana.
constexpr std::pair<char16_t, char16_t> kKanaBlocks[] = {{0x3041, 0x30FF}, {0xFF61, 0xFF9F}};

constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;

// ｳ, ｶ to ﾄ and ﾊ to ﾎ take a voiced mark in half-width katakana.
bool takesVoicedMark(const QString &narrow)
{
    if (narrow.isEmpty())
        return false;
    const char16_t last = narrow.back().unicode();
    return last == 0xFF73 || (last >= 0xFF76 && last <= 0xFF84) || (last >= 0xFF8A && last <= 0xFF8E);
}

QString range(const QString &column)
{
    return u'(' + column + QStringLiteral(" >= '?' And ") + column + QStringLiteral(" < '?')");
}

// The folded reading as each script stores it: as it is, in katakana, in half-width katakana.
QStringList storedForms(const QString &folded)
{
    const QString katakana = core::StrConv(folded, core::vbKatakana);
    return {folded, katakana, core::StrConv(katakana, core::vbNarrow)};
}

}  // namespace

QString rowCondition(const QString &column, char16_t from, char16_t to)
{
    QStringList ranges;
    std::vector<platform::db::SqlArgument> bounds;
    for (const auto &[first, last] : kKanaBlocks) {
        char16_t runStart = 0;
        for (char32_t unit = first; unit <= char32_t(last) + 1; ++unit) {
            const QString folded = unit <= last ? core::kanaFold(QString(QChar(char16_t(unit)))) : QString();
            const bool inRow = !folded.isEmpty() && folded.front().unicode() >= from && folded.front().unicode() < to;
            if (inRow && runStart == 0) {
                runStart = char16_t(unit);
            } else if (!inRow && runStart != 0) {
                ranges << range(column);
                bounds.push_back(core::Variant(QString(QChar(runStart))));
                bounds.push_back(core::Variant(QString(QChar(char16_t(unit)))));
                runStart = 0;
            }
        }
    }
    QString condition = u'(' + ranges.join(QStringLiteral(" Or ")) + u')';
    platform::db::fillPlaceholders(condition, bounds);
    return condition;
}

// Three ranges, the half-width one less the readings its exclusion covers: with a fourth range
// the engine read the whole index in order instead of each range.
QString prefixRange(const QString &column)
{
    const QString one = range(column);
    return u'(' + one + QStringLiteral(" Or ") + one + QStringLiteral(" Or (") + one + QStringLiteral(" And Not ") + one
           + QStringLiteral("))");
}

// In half-width katakana a voiced kana is two characters: "ｶﾞ" begins with "ｶ" and is no "か".
// The half-width range leaves out what follows the prefix with a voiced mark; the exclusion is
// empty when the prefix's last kana takes none.
std::vector<platform::db::SqlArgument> prefixBounds(const QString &folded)
{
    const QStringList forms = storedForms(folded);
    std::vector<platform::db::SqlArgument> bounds;
    for (const QString &form : forms.first(2)) {
        bounds.push_back(core::Variant(form));
        bounds.push_back(core::Variant(platform::db::textfold::aboveEveryTextBeginningWith(form)));
    }
    const QString &narrow = forms.last();
    bounds.insert(bounds.end(), {core::Variant(narrow), core::Variant(platform::db::textfold::aboveEveryTextBeginningWith(narrow))});
    if (takesVoicedMark(narrow))
        bounds.insert(bounds.end(), {core::Variant(narrow + QChar(kVoicedMark)), core::Variant(narrow + QChar(kSemiVoicedMark + 1))});
    else
        bounds.insert(bounds.end(), {core::Variant(narrow), core::Variant(narrow)});
    return bounds;
}

}  // namespace windows::readings
