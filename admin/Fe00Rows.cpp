/*
 * Turns a setting's key into the look of its row, and its value into the text that the grid shows
 * and the save compares and writes. colourKind first separates the colour keys, whose captions and
 * standard backgrounds come from a small table; the other keys go through the chain of cases in
 * rowRule. The save takes shownText of each stored value to find what changed and builds the
 * settings text from settingsLine. No function keeps state, so they can be called in any order.
 */
#include "admin/Fe00Rows.h"

#include "core/Convert.h"

#include <QStringList>

#include <utility>

namespace admin::fe00 {
namespace {

// With prefixed names the first two characters are the type, so "bo終了確認" gives "終了確認"; without
// them the key is its own caption.
QString defaultCaption(const QString &key, bool prefixed)
{
    return prefixed ? key.mid(2) : key;
}

struct ColourRow {
    const char16_t *key;
    const char16_t *caption;
    Color standard;  // for a background; 0 for a text colour
};

const ColourRow kColourRows[] = {
    {u"ns背景必須", u"必須の背景色", kWhite},     {u"ns背景入力", u"必須でない背景", 15136255},
    {u"ns背景保護", u"保護の背景色", 13821670},   {u"ns背景確認", u"必須ｴﾗ-背景色", 16759275},
    {u"ns背景削除行", u"削除行の背景", 12500640}, {u"ns文字検索", u"No Codeの文字", 0},
    {u"ns文字数値", u"数値の文字色", 0},           {u"ns文字日付", u"日付の文字色", 0},
};

const ColourRow *colourRowOf(const QString &key)
{
    // The result points into the static table, so callers may keep it but must test for null:
    // colour keys outside the table exist as a case of their own in colourCaption and
    // standardBackground.
    for (const ColourRow &row : kColourRows) {
        if (key.compare(QString::fromUtf16(row.key), Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

}  // namespace

QString shownText(const core::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return QString();
    // The save compares this result with the row's text, so a flag held as a Boolean and one held
    // as "1" must come out alike, or it would be written again each time.
    if (value.type() == core::Variant::Type::Boolean)
        return core::CBool(value) ? QStringLiteral("1") : QStringLiteral("0");
    const QString text = core::CStr(value);
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return text;
}

RowRule rowRule(const QString &key, bool prefixed)
{
    const QString lower = key.toLower();
    // Only the key is lowered, so every name listed in the chain below must itself be in lower
    // case or it can never match.
    const auto is = [&lower](std::initializer_list<const char16_t *> keys) {
        for (const char16_t *one : keys) {
            if (lower == QString::fromUtf16(one))
                return true;
        }
        return false;
    };
    RowRule rule;
    // The first match wins, so the full names stand before the "sc" and "dy" prefixes. Captions
    // are cut from key, not from lower, which keeps their case. With prefixes, "dy開始" becomes
    // "開始日".
    if (is({u"sz表題"}))
        rule = {QStringLiteral("ﾌﾟﾛｸﾞﾗﾑ･ﾀｲﾄﾙ"), QString()};
    else if (is({u"bolesson"}))
        rule = {QStringLiteral("ﾚｯｽﾝﾓ-ﾄﾞ"), QStringLiteral("1")};
    else if (is({u"bosngljb"}))
        rule = {QStringLiteral("ﾏﾙﾁｼﾞｮﾌﾞの禁止"), QStringLiteral("1")};
    else if (is({u"bo改行移動", u"bo曖昧検索", u"bo終了確認"}))
        rule = {defaultCaption(key, prefixed), QStringLiteral("1")};
    else if (is({u"sawrkpth"}))
        rule = {QStringLiteral("文書ﾌｫﾙﾀﾞ"), QStringLiteral("X * 255")};
    else if (is({u"sahtmpth"}))
        rule = {QStringLiteral("HTMﾌｫﾙﾀﾞ"), QStringLiteral("X * 255")};
    else if (is({u"in最大候補", u"in参照候補"}))
        rule = {defaultCaption(key, prefixed), QStringLiteral("#####")};
    else if (is({u"inlbl_c"}))
        rule = {QStringLiteral("ﾗﾍﾞﾙ最大文字数"), QStringLiteral("##")};
    else if (is({u"inlbl_r"}))
        rule = {QStringLiteral("ﾗﾍﾞﾙ行数"), QStringLiteral("##")};
    else if (is({u"sadenprn", u"sarepprn"}))
        rule = {(key == u"saDenPrn" ? QStringLiteral("伝票") : QStringLiteral("ﾚﾎﾟｰﾄ")) + QStringLiteral("用のﾌﾟﾘﾝﾀ"),
                QStringLiteral("X * 255")};
    else if (lower.startsWith(u"sc"))
        rule = {key.mid(2), QStringLiteral("XXXXXXXXXX")};
    else if (lower.startsWith(u"dy"))
        rule = {prefixed ? key.mid(2) + u'日' : key, QStringLiteral("yy/MM/dd")};
    else
        rule = {defaultCaption(key, prefixed), QString(), true};
    // A flag is a check box; any other key without a format of its own takes text.
    if (rule.format.isEmpty() && lower.startsWith(u"bo"))
        rule.format = QStringLiteral("1");
    else if (rule.format.isEmpty() && !is({u"sz表題"}))
        rule.format = QStringLiteral("X * 255");
    // Here only sz表題 can still have an empty format.
    return rule;
}

ColourKind colourKind(const QString &key)
{
    if (!key.startsWith(u"ns", Qt::CaseInsensitive))
        return ColourKind::None;
    // Tested before "文字", so a key that holds both words counts as a background.
    if (key.contains(u"背景"))
        return ColourKind::Background;
    if (key.contains(u"文字"))
        return ColourKind::Text;
    return ColourKind::None;
}

QString colourCaption(const QString &key)
{
    const ColourRow *row = colourRowOf(key);
    // A colour key outside the table is captioned by its own name without "ns".
    return row ? QString::fromUtf16(row->caption) : key.mid(2);
}

QString colourCellText(const QString &key)
{
    // For example, "ns文字数値" shows "数値" after the blanks.
    return colourKind(key) == ColourKind::Text ? QStringLiteral("      ") + key.right(2) : QString();
}

Color shownColour(const QString &key, std::optional<double> stored)
{
    // Going through qint64 lets a negative number keep its low 24 bits: -1 becomes 0xFFFFFF. The
    // mask comes before the test for 0, so 0x1000000 also counts as none.
    const Color colour = stored ? Color(qint64(*stored)) & 0xFFFFFF : 0;
    if (colour == 0 && colourKind(key) == ColourKind::Background)
        return kWhite;
    return colour;
}

Color standardBackground(const QString &key)
{
    const ColourRow *row = colourRowOf(key);
    // A 0 in the table marks a text colour, so it must not be handed out as a background.
    return row && row->standard != 0 ? row->standard : kWhite;
}

QString settingsLine(const QString &key, const QString &text)
{
    // Nothing is escaped here; the text has to have passed refusedValue, which rejects the
    // characters that end or separate lines.
    return QStringLiteral("\t\t") + key + u':' + text + QStringLiteral(";\r\n");
}

std::optional<QString> refusedValue(const QString &text)
{
    for (const QChar c : text) {
        if (c == u';' || c == u'\t' || c == u'\r' || c == u'\n')
            return QStringLiteral("注意:設定値に ';'、ﾀﾌﾞ、改行は使えません");
    }
    return std::nullopt;
}

std::optional<QString> headingBefore(const QString &headings, const QString &key)
{
    for (const QString &entry : headings.split(u':', Qt::SkipEmptyParts)) {
        // In "a,First:b,Second:" the key "b" gives "Second". The first comma splits an entry, so a
        // heading may hold commas but no colon; entries without a comma or with nothing before it
        // are skipped.
        const qsizetype comma = entry.indexOf(u',');
        if (comma > 0 && entry.left(comma).compare(key, Qt::CaseInsensitive) == 0)
            return entry.mid(comma + 1);
    }
    return std::nullopt;
}

}  // namespace admin::fe00
