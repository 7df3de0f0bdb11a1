/*
 * Judges what is typed into a field against the rule for its kind and says why an entry is
 * refused. A finished entry passes through admitEntry, which normalises the text, takes a verdict
 * and then lets the caller's reader make the value; typingVerdict is the laxer check for text
 * still being typed. A refusal goes to the panel at once, or to the innermost living
 * EntryRefusals, which reports it on destruction.
 */
#include "core/EntryRule.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/OneLineText.h"
#include "core/Surrogates.h"
#include "core/TextCompare.h"
#include "core/TooLong.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace core {
namespace {

// Head of a chain of nested EntryRefusals linked through m_outer; null while none is alive, and
// then sayRefused writes straight to the panel.
EntryRefusals *innermost = nullptr;

constexpr int kMostIntegerDigits = 8;

// Digits with one sign and one point; blanks around, thousands separators and a leading
// currency mark are gone by now. Empty parts are allowed while typing.
const QRegularExpression &numberShape()
{
    static const QRegularExpression shape(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]*$"));
    return shape;
}

// Full-width digits, signs, points and separators read as the date reader reads them.
QString halfWidthNumber(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0xFF01 && u <= 0xFF5E) || u == 0x3000)
            c = QChar(foldForCompare(u));
    }
    return text;
}

// Trimming comes first so that the currency mark and the percent sign stand at the very ends: "
// ¥1,234 " gives "1234". Commas are dropped wherever they stand, so "1,2,3" gives "123".
QString bareNumber(const EntryRule &rule, QString text)
{
    text = halfWidthNumber(text).trimmed();
    if (text.startsWith(u'¥') || text.startsWith(u'\\'))
        text.remove(0, 1);
    // The sign is dropped without scaling: "12.5%" reads as 12.5, so the rule's bounds are in
    // percent too.
    if (rule.percent && text.endsWith(u'%'))
        text.chop(1);
    text.remove(u',');
    return text;
}

bool inRange(const EntryRule &rule, double number)
{
    return std::isfinite(number) && number >= rule.lowest && number <= rule.highest &&
           (!rule.whole || number == std::trunc(number));
}

QString shownBound(const EntryRule &rule, double bound)
{
    // With decimals 2 the format is "#,##0.00"; with 0 it has no point.
    return Format(Variant(bound), QStringLiteral("#,##0") +
                                      (rule.decimals > 0 ? u'.' + QString(rule.decimals, u'0') : QString()));
}

QString unreadableMessage(const EntryRule &rule)
{
    const QString what = rule.whole ? QStringLiteral("整数") : QStringLiteral("数値");
    switch (rule.kind) {
    case EntryRule::Kind::Number:
        // One infinite bound is enough to leave the range out of the message.
        if (std::isfinite(rule.lowest) && std::isfinite(rule.highest))
            return QStringLiteral("%1(%2～%3)以外は入りません")
                .arg(what, shownBound(rule, rule.lowest), shownBound(rule, rule.highest));
        return what + QStringLiteral("以外は入りません");
    case EntryRule::Kind::Date:
        return QStringLiteral("日付として読めない入力は入りません");
    case EntryRule::Kind::Text:
    case EntryRule::Kind::Other:
        break;
    }
    return QStringLiteral("読めない入力は入りません");
}


}  // namespace

EntryRule textRule(int limit, bool multiLine)
{
    EntryRule rule;
    rule.kind = EntryRule::Kind::Text;
    // A limit of 0, which a negative one becomes, means no limit in entryVerdict.
    rule.limit = std::max(0, limit);
    rule.multiLine = multiLine;
    return rule;
}

EntryRule dateRule()
{
    EntryRule rule;
    rule.kind = EntryRule::Kind::Date;
    return rule;
}

EntryRule numberRule(double lowest, double highest, int decimals, bool whole)
{
    EntryRule rule;
    rule.kind = EntryRule::Kind::Number;
    rule.lowest = lowest;
    rule.highest = highest;
    // Used for the bounds shown in the refusal message; enteredNumber does not count decimals.
    rule.decimals = std::max(0, decimals);
    rule.whole = whole;
    return rule;
}

// The largest number with that many digits: 3 gives 999, 0 gives 0, and lengths above 8 stay at
// 99999999.
double integerFieldBound(int formatLength)
{
    return std::pow(10.0, std::clamp(formatLength, 0, kMostIntegerDigits)) - 1;
}

// Each digit place becomes a 9 and Val reads the result: "#,##0.00" turns into "9999.99", so the
// bound is 9999.99.
double realFieldBound(const QString &format)
{
    QString nines = format;
    nines.replace(u'#', u'9').replace(u'0', u'9').remove(u',').remove(u'%');
    return Val(nines);
}

QString enteredText(const EntryRule &rule, const QString &text)
{
    if (rule.kind == EntryRule::Kind::Number)
        return halfWidthNumber(oneLineText(text));
    return rule.kind == EntryRule::Kind::Text && rule.multiLine ? text : oneLineText(text);
}

std::optional<double> enteredNumber(const EntryRule &rule, const QString &text)
{
    const QString bare = bareNumber(rule, text);
    // The shape also matches "", "-" and ".", hence the search for a digit. A whole-number rule
    // refuses the point itself, so "12.0" fails although its value is whole.
    if (!numberShape().match(bare).hasMatch() || (rule.whole && bare.contains(u'.')) ||
        std::none_of(bare.cbegin(), bare.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const double number = bare.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

EntryVerdict entryVerdict(const EntryRule &rule, const QString &text)
{
    if (hasUnpairedSurrogate(text))
        return EntryVerdict::BrokenCharacter;
    switch (rule.kind) {
    case EntryRule::Kind::Text:
        // The size counts UTF-16 units, so a character stored as a surrogate pair uses two of the
        // limit.
        return rule.limit > 0 && text.size() > rule.limit ? EntryVerdict::TooLong : EntryVerdict::Taken;
    case EntryRule::Kind::Number: {
        if (text.trimmed().isEmpty())
            return EntryVerdict::Taken;
        const std::optional<double> number = enteredNumber(rule, text);
        return number && inRange(rule, *number) ? EntryVerdict::Taken : EntryVerdict::Unreadable;
    }
    case EntryRule::Kind::Date:
        return text.trimmed().isEmpty() || parseDateText(text.trimmed()) ? EntryVerdict::Taken
                                                                         : EntryVerdict::Unreadable;
    case EntryRule::Kind::Other:
        break;
    }
    return EntryVerdict::Taken;
}

EntryVerdict typingVerdict(const EntryRule &rule, const QString &text)
{
    // A date being typed is read when it is whole.
    if (rule.kind == EntryRule::Kind::Date && !hasUnpairedSurrogate(text))
        return EntryVerdict::Taken;
    if (rule.kind != EntryRule::Kind::Number || hasUnpairedSurrogate(text))
        return entryVerdict(rule, text);
    const QString bare = bareNumber(rule, text);
    if (!numberShape().match(bare).hasMatch() || (rule.whole && bare.contains(u'.')))
        return EntryVerdict::Unreadable;
    // An unfinished number ("-", ".") is judged when it is finished.
    const std::optional<double> number = enteredNumber(rule, text);
    // A number that already reads is held to the range while typing: with a highest of 99, "100"
    // is refused at its third digit.
    return !number || inRange(rule, *number) ? EntryVerdict::Taken : EntryVerdict::Unreadable;
}

QString refusalText(const EntryRule &rule, EntryVerdict verdict)
{
    switch (verdict) {
    case EntryVerdict::Taken:
        return QString();
    case EntryVerdict::TooLong:
        return Sys::tooLongText(rule.limit, false);
    case EntryVerdict::BrokenCharacter:
        return QStringLiteral("壊れた文字(対のないｻﾛｹﾞｰﾄ)を含む入力は入りません");
    case EntryVerdict::Unreadable:
        break;
    }
    return unreadableMessage(rule);
}

void sayRefused(const EntryRule &rule, EntryVerdict verdict)
{
    if (verdict == EntryVerdict::Taken)
        return;
    if (innermost) {
        // The first refusal is kept and later ones are dropped, so a group of entries gives one
        // message.
        if (!innermost->m_first)
            innermost->m_first.emplace(rule, verdict);
        return;
    }
    Sys::syPanelTx(refusalText(rule, verdict), Sys::PanelWarning);
}

// The reader runs only on text that passed the verdict, which includes blank text for numbers and
// dates. Its nullopt counts as Unreadable, so an empty result means a refusal already handed to
// sayRefused.
std::optional<Variant> admitEntry(const EntryRule &rule, const QString &typed,
                                  const std::function<std::optional<Variant>(const QString &)> &read)
{
    const QString text = enteredText(rule, typed);
    EntryVerdict verdict = entryVerdict(rule, text);
    std::optional<Variant> value;
    if (verdict == EntryVerdict::Taken) {
        value = read(text);
        if (!value)
            verdict = EntryVerdict::Unreadable;
    }
    sayRefused(rule, verdict);
    return value;
}

// Scopes must end in the reverse order of their creation, as local objects do, or the chain would
// point at a destroyed one.
EntryRefusals::EntryRefusals() : m_outer(innermost)
{
    innermost = this;
}

EntryRefusals::~EntryRefusals()
{
    // Unlinking must come before sayRefused: otherwise the refusal would come back to this object,
    // whose m_first is already set, and be lost. Now it moves to the outer scope, or to the panel
    // when there is none.
    innermost = m_outer;
    if (m_first)
        sayRefused(m_first->first, m_first->second);
}

}  // namespace core
