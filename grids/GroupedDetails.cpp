#include "grids/GroupedDetails.h"

#include "platform/db/Database.h"
#include "platform/db/JetTokenizer.h"
#include "platform/db/TextFold.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace grids {
namespace {

// Values asked for by one run of the statement, fewer when the records are fewer (the engine
// builds a lookup of every place at each run); the last run's places left over take Null, which
// equals nothing.
constexpr size_t kMostValuesPerRun = 100;

// "Select <items> From <tables> Where <column> = ? [Order By ...]": the condition is the whole
// of the Where clause, and the items begin with neither Top nor Distinct.
const QRegularExpression &detailForm()
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*Select\s+(?!(?:Top|Distinct)\s)(.+?)\s+From\s+(.+?)\s+Where\s+([^\s=()'",]+)\s*=\s*\?\s*)"
                       R"((Order\s+By\s+.+?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return form;
}

// The text with one statement's worth of values in place of the condition's one.
QString groupedText(const QRegularExpressionMatch &parts, size_t valuesPerRun)
{
    QString places;
    for (size_t i = 0; i < valuesPerRun; ++i)
        places += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return QStringLiteral("Select ") + parts.captured(3) + QStringLiteral(" As jet_compared, ") + parts.captured(1) +
           QStringLiteral(" From ") + parts.captured(2) + QStringLiteral(" Where ") + parts.captured(3) +
           QStringLiteral(" In (") + places + QStringLiteral(") ") + parts.captured(4);
}

// "Select X From T [A] [Where C] Group By X Order By X [Asc]", X a column: one header per value
// of X.
const QRegularExpression &groupedHeaderForm()
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*Select\s+([^\s=()'",]+)\s+From\s+(\S+(?:\s+(?:As\s+)?(?!(?:Group|Where)\s)\S+)?)\s+)"
                       R"((?:Where\s+(.+?)\s+)?Group\s+By\s+([^\s=()'",]+)\s+Order\s+By\s+([^\s=()'",]+)(?:\s+Asc)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return form;
}

QString simplified(const QString &text)
{
    return text.simplified().toCaseFolded();
}

// The last name of a table list of one table with its alias ("T", "T A", "T As A").
QString rowSource(const QString &tables)
{
    const QStringList words = tables.simplified().split(u' ');
    return words.size() == 1 || words.size() == 2 || (words.size() == 3 && words[1].compare(u"As", Qt::CaseInsensitive) == 0)
               ? words.last()
               : QString();
}

// True when the condition compares the column with literals and nothing else: the column's
// collation then decides, so values it holds equal meet the condition alike, and a header that
// meets it brings every row of its group along.
bool comparesOnly(const QString &condition, const QString &column)
{
    platform::db::TokenizedStatement parsed;
    try {
        parsed = platform::db::JetTokenizer::tokenize(condition);
    } catch (const platform::db::JetSqlError &) {
        return false;
    }
    using Kind = platform::db::JetToken::Kind;
    static const QStringList kKeywords{QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"),
                                       QStringLiteral("between"), QStringLiteral("in"), QStringLiteral("is"),
                                       QStringLiteral("null")};
    static const QStringList kSymbols{QStringLiteral("("), QStringLiteral(")"), QStringLiteral(","),
                                      QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                      QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
    QString name;  // a column name being read, its parts joined by "."
    for (const platform::db::JetToken &token : parsed.tokens) {
        const bool keyword = token.kind == Kind::Word && kKeywords.contains(token.text, Qt::CaseInsensitive);
        if (token.kind == Kind::Word && !keyword && (name.isEmpty() || name.endsWith(u'.'))) {
            name += token.text;
            continue;
        }
        if (token.isSymbol(u".") && !name.isEmpty() && !name.endsWith(u'.')) {
            name += u'.';
            continue;
        }
        if (!name.isEmpty() && simplified(name) != column)
            return false;
        name.clear();
        switch (token.kind) {
        case Kind::End:
            return true;
        case Kind::String:
        case Kind::Number:
            break;
        case Kind::Word:
            if (!keyword)
                return false;
            break;
        case Kind::Symbol:
            if (!kSymbols.contains(token.text))
                return false;
            break;
        default:
            return false;
        }
    }
    return false;
}

enum class Compared { Key, Nothing, Unknown };

// What the database compares of a value in a column of the program's tables: a text as the text
// columns compare it (without regard to case, width and trailing blanks), a whole number as
// itself. Null equals nothing; any other value the split does not follow.
Compared comparedKey(const core::Variant &value, QString &folded, QString &key)
{
    switch (value.type()) {
    case core::Variant::Type::Null:
        return Compared::Nothing;
    case core::Variant::Type::String:
        platform::db::textfold::foldKey(value.stringValue(), folded);
        key = u'T' + folded;
        return Compared::Key;
    case core::Variant::Type::Integer:
        key = u'N' + QString::number(value.integerValue());
        return Compared::Key;
    case core::Variant::Type::Long:
        key = u'N' + QString::number(value.longValue());
        return Compared::Key;
    case core::Variant::Type::Double: {
        const double number = value.doubleValue();
        if (std::trunc(number) != number || std::abs(number) >= 1e15)
            return Compared::Unknown;
        key = u'N' + QString::number(qint64(number));
        return Compared::Key;
    }
    default:
        return Compared::Unknown;
    }
}

}  // namespace

std::optional<GroupedDetails::Together> GroupedDetails::together(const QString &headerSql, const QString &detailSql)
{
    const QRegularExpressionMatch header = groupedHeaderForm().match(headerSql);
    const QRegularExpressionMatch detail = detailForm().match(detailSql);
    if (!header.hasMatch() || !detail.hasMatch())
        return std::nullopt;
    const QString column = simplified(header.captured(1));
    const QString source = rowSource(detail.captured(2));
    const QString condition = header.captured(3);
    if (source.isEmpty() || simplified(header.captured(2)) != simplified(detail.captured(2)) ||
        simplified(header.captured(4)) != column || simplified(header.captured(5)) != column ||
        simplified(detail.captured(3)) != column || (!condition.isEmpty() && !comparesOnly(condition, column)))
        return std::nullopt;
    // Rows the detail's own order leaves tied come in the table's order, as its own read of
    // one value gives them.
    QString order = QStringLiteral(" Order By ") + detail.captured(3);
    if (const QString own = detail.captured(4); !own.isEmpty())
        order += QStringLiteral(", ") + own.mid(own.indexOf(QStringLiteral("By"), 0, Qt::CaseInsensitive) + 2).trimmed();
    order += QStringLiteral(", ") + source + QStringLiteral(".rowid");
    return Together{QStringLiteral("Select ") + detail.captured(3) + QStringLiteral(" As jet_compared, ") +
                        detail.captured(1) + QStringLiteral(" From ") + detail.captured(2) +
                        (condition.isEmpty() ? QString() : QStringLiteral(" Where ") + condition) + order,
                    header.captured(1).section(u'.', -1)};
}

std::optional<GroupedDetails> GroupedDetails::readWithHeaders(platform::db::Database &file, const Together &together,
                                                              qsizetype maxHeaders, platform::db::ResultSet &headers)
{
    platform::db::Statement statement = file.prepare(together.sql);
    if (!statement.isValid() || !statement.bind())
        return std::nullopt;

    GroupedDetails details;
    details.m_rows = statement.emptyResult();
    std::vector<platform::db::ResultColumn> headerColumns{details.m_rows.columns().front()};
    headerColumns.front().name = together.header;
    headers = platform::db::ResultSet(std::move(headerColumns));
    // Read in steps, so that a table of many more headers than asked for is not read whole.
    constexpr qint64 kRowsPerStep = 256;
    // The group's key: a text's fold, or comparedKey's key of another value. Texts, nearly every
    // value here, are folded in place, into a room that is reused.
    QString key, groupKey;
    bool textGroup = false;
    bool nullGroup = false;
    while (true) {
        const qsizetype before = details.m_rows.rowCount();
        if (!statement.fetch(details.m_rows, kRowsPerStep))
            return std::nullopt;
        const qsizetype after = details.m_rows.rowCount();
        for (qsizetype row = before; row < after; ++row) {
            const bool text = details.m_rows.typeAt(row, 0) == core::Variant::Type::String;
            if (text) {
                platform::db::textfold::foldKey(details.m_rows.textAt(row, 0), key);
            } else {
                QString folded;
                switch (comparedKey(details.m_rows.value(row, 0), folded, key)) {
                case Compared::Unknown:
                    return std::nullopt;
                case Compared::Nothing:
                    // Null is one group, whose query (X = Null) finds no row.
                    if (!nullGroup) {
                        nullGroup = true;
                        headers.appendNull();
                        details.m_rowsOf.emplace_back();
                    }
                    continue;
                case Compared::Key:
                    break;
                }
            }
            if (details.m_rowsOf.empty() || text != textGroup || key != groupKey) {
                textGroup = text;
                std::swap(key, groupKey);
                headers.appendFrom(details.m_rows, row, 0);
                details.m_rowsOf.emplace_back();
            }
            details.m_rowsOf.back().push_back(row);
        }
        if (qsizetype(details.m_rowsOf.size()) > maxHeaders)
            return std::nullopt;
        if (after - before < kRowsPerStep)
            return details;
    }
}

std::optional<GroupedDetails> GroupedDetails::read(platform::db::Database &file, const QString &detailSql,
                                                   const std::vector<core::Variant> &values)
{
    const QRegularExpressionMatch parts = detailForm().match(detailSql);
    if (!parts.hasMatch())
        return std::nullopt;
    // The records of each compared value, in order.
    QHash<QString, std::vector<size_t>> recordsOf;
    QString folded, key;
    for (size_t record = 0; record < values.size(); ++record) {
        switch (comparedKey(values[record], folded, key)) {
        case Compared::Key:
            recordsOf[key].push_back(record);
            break;
        case Compared::Nothing:
            break;
        case Compared::Unknown:
            return std::nullopt;
        }
    }
    const size_t perRun = std::clamp(values.size(), size_t(1), kMostValuesPerRun);
    platform::db::Statement statement = file.prepare(groupedText(parts, perRun));
    if (!statement.isValid())
        return std::nullopt;
    static const std::vector<size_t> kNoRecords;
    GroupedDetails details;
    details.m_rows = statement.emptyResult();
    details.m_rowsOf.resize(values.size());
    std::vector<core::Variant> asked(perRun);
    for (size_t first = 0; first < values.size(); first += perRun) {
        for (size_t i = 0; i < perRun; ++i)
            asked[i] = first + i < values.size() ? values[first + i] : core::Variant::null();
        const qsizetype before = details.m_rows.rowCount();
        if (!statement.bind(asked) || !statement.fetch(details.m_rows))
            return std::nullopt;
        for (qsizetype row = before; row < details.m_rows.rowCount(); ++row) {
            // A row the database matched to a value the split does not see as equal: the split
            // would lose it.
            if (comparedKey(details.m_rows.value(row, 0), folded, key) != Compared::Key)
                return std::nullopt;
            const auto records = recordsOf.constFind(key);
            bool placed = false;
            for (const size_t record : records == recordsOf.cend() ? kNoRecords : *records) {
                if (record < first || record >= first + perRun)
                    continue;
                placed = true;
                details.m_rowsOf[record].push_back(row);
            }
            if (!placed)
                return std::nullopt;
        }
    }
    return details;
}

}  // namespace grids
