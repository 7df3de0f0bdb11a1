/*
 * Maps Jet type names to SQLite declarations and column names to kinds of value. A family of types
 * stands between the two: a Jet name is looked up to its family, and a copied column without a
 * declared type gets a family from its prefix, so both receive the same declaration from
 * ofFamily(). The lookups go over constant tables and keep no state.
 */
#include "platform/db/ColumnTypes.h"

#include <array>

namespace platform::db::columntypes {

namespace {

enum class Family { Integer, Real, Text, Memo, Date, Binary, Counter };

struct JetTypeName {
    const char16_t *name;
    Family family;
};

// The Jet type names the program's SQL and the schema scripts write.
constexpr std::array kJetTypes{
    JetTypeName{u"long", Family::Integer},       JetTypeName{u"integer", Family::Integer},
    JetTypeName{u"short", Family::Integer},      JetTypeName{u"byte", Family::Integer},
    JetTypeName{u"yesno", Family::Integer},      JetTypeName{u"double", Family::Real},
    JetTypeName{u"single", Family::Real},        JetTypeName{u"currency", Family::Real},
    JetTypeName{u"text", Family::Text},          JetTypeName{u"memo", Family::Memo},
    JetTypeName{u"datetime", Family::Date},      JetTypeName{u"longbinary", Family::Binary},
    JetTypeName{u"oleobject", Family::Binary},   JetTypeName{u"counter", Family::Counter},
};

constexpr std::array<const char16_t *, 4> kServerTypes{u"nvarchar", u"ntext", u"nchar", u"int"};

// Prefixes whose columns hold numbers (the numeric column of the prefix table, without "cs",
// which is stored as text).
constexpr std::array<const char16_t *, 9> kNumberPrefixes{u"bo", u"yk", u"ik", u"in", u"nk",
                                                          u"no", u"ns", u"gs", u"ws"};

// The size counts for Text alone: Text with size 50 becomes TEXT(50), without one TEXT(255). A
// Counter is declared INTEGER like a Long and differs only in its third field.
ColumnType ofFamily(Family family, std::optional<int> size)
{
    switch (family) {
    case Family::Integer:
        return {QStringLiteral("INTEGER")};
    case Family::Real:
        return {QStringLiteral("REAL")};
    case Family::Text:
        return {QStringLiteral("TEXT(%1)").arg(size.value_or(255)), true};
    case Family::Memo:
        return {QStringLiteral("TEXT"), true};
    case Family::Date:
        return {QStringLiteral("DATETIME")};
    case Family::Binary:
        return {QStringLiteral("BLOB")};
    case Family::Counter:
        return {QStringLiteral("INTEGER"), false, true};
    }
    return {};
}

// Cuts at the last dot, so a name with several qualifiers loses them all; without a dot the name
// comes back whole.
QStringView columnPart(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.mid(dot + 1);
}

}  // namespace

std::optional<ColumnType> fromJet(QStringView typeName, std::optional<int> size)
{
    for (const JetTypeName &type : kJetTypes) {
        if (typeName.compare(QStringView(type.name), Qt::CaseInsensitive) == 0)
            return ofFamily(type.family, size);
    }
    return std::nullopt;
}

bool isServerTypeName(QStringView typeName)
{
    for (const char16_t *name : kServerTypes) {
        if (typeName.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ValueType fromPrefix(QStringView columnName)
{
    const QStringView name = columnPart(columnName);
    // A prefix needs a name after it: "dy" alone is no date.
    if (name.size() < 3)
        return ValueType::Unknown;
    const QStringView prefix = name.left(2);
    // Dates match in either letter case, the number prefixes below only in lower case.
    if (prefix.compare(u"dy", Qt::CaseInsensitive) == 0)
        return ValueType::Date;
    for (const char16_t *number : kNumberPrefixes) {
        if (prefix == QStringView(number))
            return ValueType::Number;
    }
    // QChar::isLetter() accepts kana and kanji too, hence the ASCII limit: "snName" is a text,
    // "s名前" and "s1a" stay Unknown.
    if (name.front() == u's' && name.at(1).isLetter() && name.at(1).unicode() < 0x80)
        return ValueType::Text;
    return ValueType::Unknown;
}

bool isDateDeclaration(QStringView declaredType)
{
    return declaredType.compare(u"DATETIME", Qt::CaseInsensitive) == 0;
}

ColumnType forCopiedColumn(const QString &declaredType, const QString &name)
{
    if (!declaredType.isEmpty()) {
        const bool text = declaredType.startsWith(u"TEXT", Qt::CaseInsensitive);
        return {declaredType, text};
    }
    const QStringView column = columnPart(name);
    const QStringView prefix = column.left(2);
    // Tested before fromPrefix(), which answers Text for both prefixes and would lead to TEXT(255)
    // instead of TEXT without a size.
    if (prefix == u"st" || prefix == u"sm")
        return ofFamily(Family::Memo, std::nullopt);
    switch (fromPrefix(column)) {
    case ValueType::Date:
        return ofFamily(Family::Date, std::nullopt);
    case ValueType::Text:
        return ofFamily(Family::Text, std::nullopt);
    case ValueType::Number:
        // Of the number prefixes only these two hold fractions; the other seven are declared
        // INTEGER.
        return ofFamily(prefix == u"gs" || prefix == u"ws" ? Family::Real : Family::Integer,
                        std::nullopt);
    default:
        break;
    }
    // fromPrefix() has no answer for this prefix, so it is tested after the switch.
    if (prefix == u"ob")
        return ofFamily(Family::Binary, std::nullopt);
    return {QString()};  // no declared type: values keep their own
}

}  // namespace platform::db::columntypes
