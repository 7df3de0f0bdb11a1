#include "data/tSQL.h"

#include "data/ColumnValues.h"
#include "data/CommonServices.h"
#include "data/RecordStamp.h"
#include "data/StoredRecords.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/StoredDate.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The naming mode's update-time column ("dy更新" or "更新").
const QString &updateColumn()
{
    static const QString stamp = QStringLiteral("dy更新");
    return Sys::sCol更新.isEmpty() ? stamp : Sys::sCol更新;
}

// Names equal without regard to case have the same length (Qt folds case unit by unit), so
// the length settles most comparisons at once.
bool sameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The same text by its storage: one kept copy of it keeps the storage from changing or being
// reused.
bool sameStorage(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// Equal texts, most often found to share their storage: a save names its table row after row.
bool sameText(const QString &a, const QString &b)
{
    return sameStorage(a, b) || a == b;
}

// The name without the blanks around it.
QStringView withoutBlanks(QStringView name)
{
    while (!name.isEmpty() && name.front() == u' ')
        name = name.sliced(1);
    while (!name.isEmpty() && name.back() == u' ')
        name.chop(1);
    return name;
}

// The column a name sets once blanks and every table qualifier are gone.
QStringView columnOf(QStringView name)
{
    name = withoutBlanks(name);
    return name.sliced(name.lastIndexOf(u'.') + 1);
}

// The prefixes whose columns take a bare number.
bool takesNumber(QStringView prefix)
{
    if (prefix.isEmpty())
        return false;
    switch (prefix.front().unicode()) {
    case u'y':
    case u'i':
    case u'n':
    case u'g':
    case u'w':
        return true;
    default:
        return false;
    }
}

// A whole number that the text route would write unchanged: integers, and doubles without a
// fraction below 10^15, where "%.15G" still writes every digit.
std::optional<qint64> wholeNumber(const core::Variant &value)
{
    switch (value.type()) {
    case core::Variant::Type::Integer:
        return value.integerValue();
    case core::Variant::Type::Long:
        return value.longValue();
    case core::Variant::Type::Double: {
        const double number = value.doubleValue();
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return qint64(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The text between quotes, its quotes doubled, written in one pass.
QString quoted(const QString &text)
{
    const qsizetype quotes = text.count(u'\'');
    QString literal(text.size() + quotes + 2, Qt::Uninitialized);
    QChar *out = literal.data();
    *out++ = u'\'';
    for (const QChar c : text) {
        *out++ = c;
        if (c == u'\'')
            *out++ = c;
    }
    *out = u'\'';
    return literal;
}

// The day a date column stores for a value's text: midnight of the date it reads as; none when
// it reads as no date.
std::optional<double> storedDay(const QString &text)
{
    const std::optional<double> date = text.isEmpty() ? std::nullopt : core::parseDateText(text);
    const std::optional<core::DateAndTime> parts = date ? core::dateAndTime(*date) : std::nullopt;
    return parts ? std::optional(core::toSerial(parts->date)) : std::nullopt;
}

// The dialect's literal of a stored day, Null for none.
QString dayLiteral(const std::optional<double> &day)
{
    if (!day)
        return QStringLiteral("Null");
    const core::Variant value = core::Variant::date(*day);
    if (Sys::iDbKnd == 3)
        return u'\'' + core::Format(value, QStringLiteral("yyyy/MM/dd")) + u'\'';
    return u'#' + core::Format(value, QStringLiteral("M/d/yyyy")) + u'#';
}

// The literal of a normalised value text by the class of its column's prefix.
QString literalOf(const QString &prefix, const QString &text)
{
    const QChar first = prefix.isEmpty() ? QChar() : prefix.front();
    if (first == u'b')
        return data::flagLiteral(text);
    if (takesNumber(prefix))
        return core::CStr(core::Val(text));
    if (first == u'd')
        return dayLiteral(storedDay(text));
    return quoted(text);
}

// What the database binds for a literal the builder wrote (a number or a Jet date and time):
// the same value the statement's own text would give. None for the server's current time, which
// is no value but the server's function, and for anything else no value binds exactly as.
std::optional<core::Variant> boundValueOf(const QString &literal)
{
    if (literal.size() >= 2 && literal.front() == u'#' && literal.back() == u'#') {
        const std::optional<double> serial =
            platform::db::storeddate::fromJetLiteral(QStringView(literal).sliced(1, literal.size() - 2));
        return serial ? std::optional(core::Variant::date(*serial)) : std::nullopt;
    }
    bool ok = false;
    const qint64 whole = literal.toLongLong(&ok);
    if (ok) {
        if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return core::Variant(std::int32_t(whole));
    }
    const double number = literal.toDouble(&ok);
    return ok ? std::optional(core::Variant(number)) : std::nullopt;
}

}  // namespace

tSQL &tSQL::instance()
{
    static tSQL builder;
    return builder;
}

void tSQL::RstSQL(Mode mode, const QString &table)
{
    m_mode = mode;
    // Most names come without blanks: their text is shared rather than trimmed into a copy. A
    // save names the table of its last statement again.
    if (!sameText(table, m_table))
        m_table = !table.isEmpty() && (table.front().isSpace() || table.back().isSpace()) ? table.trimmed() : table;
    m_values.clear();
    m_conditions.clear();
    m_kept.clear();
    m_allRows = false;
    m_setBased = false;
    m_readStamp.reset();
    m_lockClause = false;
    namingMode();
    // A save names the same few columns row after row; the names come from the program's own
    // tables, so the set stays small, and it is bounded all the same. No column refers to a
    // record now.
    if (m_names.size() >= 512 && m_heldCount == 0) {
        m_recentNames.fill({});
        m_names.clear();
        m_shapes.clear();
        m_recordStamps = {};
        m_stampColumn.reset();
    }
    if (mode != Mode::Update)
        return;
    // The update time goes first, its literal already written.
    m_values.push_back(stampNow());
}

const tSQL::Column &tSQL::stampNow()
{
    if (!m_batch || !m_stampColumn || m_stampColumnMode != m_stampMode) {
        Column stamp{&columnName(updateColumn()), m_batch ? m_batch->m_stamp : zSvr::instance().TsCnvDt(), std::nullopt};
        stamp.value = boundValueOf(*stamp.literal);
        m_stampColumn = std::move(stamp);
        m_stampColumnMode = m_stampMode;
    }
    return *m_stampColumn;
}

tSQL::Batch::Batch(tSQL &builder) : m_builder(builder), m_outermost(!builder.m_batch)
{
    if (!m_outermost)
        return;
    m_stamp = zSvr::instance().TsCnvDt();
    m_builder.m_batch = this;
}

tSQL::Batch::~Batch()
{
    if (!m_outermost)
        return;
    m_builder.m_batch = nullptr;
    m_builder.DropHeld();
    m_builder.m_stampColumn.reset();
    for (Shape &shape : m_builder.m_shapes)
        shape.statement = platform::db::Statement();
}

void tSQL::INS(const QString &sTb)
{
    RstSQL(Mode::Insert, sTb);
}

void tSQL::UDT(const QString &sTb)
{
    RstSQL(Mode::Update, sTb);
}

void tSQL::DEL(const QString &sTb)
{
    RstSQL(Mode::Delete, sTb);
}

namespace {

// The value's text as its column stores it: trimmed; numbers without thousands separators and 0
// when empty; a never-empty column one blank when empty; line breaks of a long text as stored.
QString storedText(bool numeric, bool neverEmpty, bool keepsLines, const core::Variant &vVL)
{
    QString text = vVL.type() == core::Variant::Type::String ? vVL.stringValue()
                   : vVL.isNull()                                ? QString()
                                                                 : core::CStr(vVL);
    // Most values have no blanks around them: they keep their text rather than take a copy.
    if (const QStringView view = text; !view.isEmpty() && (view.front() == u' ' || view.back() == u' '))
        text = data::trimBlanks(text);
    if (numeric) {
        if (text.isEmpty())
            text = QStringLiteral("0");
        text.remove(u',');
    } else if (neverEmpty) {
        if (text.isEmpty())
            text = QStringLiteral(" ");
    } else if (keepsLines) {
        text = platform::db::storeLineBreaks(text);
    }
    return text;
}

// The flag a whole number stands for: 0 and 2 as they are, anything else 1.
std::int32_t flagOf(qint64 whole)
{
    return whole == 0 || whole == 2 ? std::int32_t(whole) : 1;
}

// What binds for a whole number that the literal writes in plain digits: its text would read
// back as a 32-bit integer, and beyond that range as the number it is (a double holds every
// whole number below 10^15 exactly, and the column stores it as the literal would).
void bindWhole(qint64 whole, std::optional<core::Variant> &value, std::optional<QString> &literal)
{
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max()) {
        literal = QString::number(whole);
        value.emplace(double(whole));
        return;
    }
    value.emplace(std::int32_t(whole));
}

}  // namespace

// The value becomes its text, then the literal of its column: numbers bare and without thousands
// separators, flags 0, 1 or 2, dates in the dialect's form (Null when unreadable), and everything
// else quoted with quotes doubled.
QString tSQL::CnvVl(const ColumnName &column, const core::Variant &vVL)
{
    // Saves write mostly whole numbers: skip the round trip through text for them, to the
    // same literal.
    if (const std::optional<qint64> whole = wholeNumber(vVL)) {
        if (takesNumber(column.prefix))
            return QString::number(*whole);
        if (column.prefix.startsWith(u'b'))
            return QString::number(flagOf(*whole));
    }
    return literalOf(column.prefix, storedText(column.numeric, column.neverEmpty, column.keepsLines, vVL));
}

// The value CnvVl's literal stands for: a text binds as the text itself, a date as its day, and
// any other literal as boundValueOf reads it. Every value is bound, on every route. Written
// straight into the column: a save binds thousands of values.
void tSQL::bindValue(Column &column, const ColumnName &name, const core::Variant &vVL)
{
    std::optional<core::Variant> &value = column.value;
    std::optional<QString> &literal = column.literal;
    if (const std::optional<qint64> whole = wholeNumber(vVL)) {
        if (takesNumber(name.prefix))
            return bindWhole(*whole, value, literal);
        if (name.prefix.startsWith(u'b')) {
            value.emplace(flagOf(*whole));
            return;
        }
    }
    // A save writes one number text (the header's number) into its column row after row: the
    // text read last is known by its storage.
    const bool numberText = vVL.type() == core::Variant::Type::String && takesNumber(name.prefix);
    NumberText &last = name.lastNumberText;
    if (numberText && last.value && sameStorage(vVL.stringValue(), last.text)) {
        value = last.value;
        literal = last.literal;
        return;
    }
    QString text = storedText(name.numeric, name.neverEmpty, name.keepsLines, vVL);
    const QChar first = name.prefix.isEmpty() ? QChar() : name.prefix.front();
    if (takesNumber(name.prefix)) {
        // "%.15G" writes a whole number below 10^15 in plain digits.
        const double number = core::Val(text);
        if (std::trunc(number) == number && std::abs(number) < 1e15) {
            bindWhole(qint64(number), value, literal);
        } else {
            literal = literalOf(name.prefix, text);
            value = boundValueOf(*literal).value_or(core::Variant(number));
        }
        if (numberText)
            last = {vVL.stringValue(), value, literal};
        return;
    }
    if (first == u'd') {
        const std::optional<double> day = storedDay(text);
        literal = dayLiteral(day);
        value = day ? core::Variant::date(*day) : core::Variant::null();
        return;
    }
    if (first != u'b') {
        value.emplace(std::move(text));
        return;
    }
    literal = data::flagLiteral(text);
    value.emplace(std::int32_t(literal->toInt()));
}

const QString &tSQL::writtenLiteral(const Column &column)
{
    if (!column.literal) {
        const core::Variant &value = *column.value;
        column.literal = value.type() == core::Variant::Type::String ? quoted(value.stringValue()) : core::CStr(value);
    }
    return *column.literal;
}

tSQL::ColumnName &tSQL::columnName(const QString &sFd)
{
    // A caller names its columns with the same texts (mostly literals) row after row: a text
    // sharing its storage with one kept in its set of four slots is that text, found without
    // hashing it. The kept copy keeps the storage from changing or being reused. The set comes
    // from all the address's bits (texts on the heap start at multiples of 16), and a set takes
    // its slots in turn, so that a few names falling into one set do not push each other out.
    static_assert(std::tuple_size_v<decltype(m_recentNames)> == 4 * std::tuple_size_v<decltype(m_recentTurns)>);
    const std::uint64_t address = quintptr(sFd.constData());
    const std::size_t set = std::size_t((address * 0x9E3779B97F4A7C15ULL) >> 60);
    for (std::size_t way = 0; way < 4; ++way) {
        const auto &[kept, record] = m_recentNames[set * 4 + way];
        if (record && kept.constData() == sFd.constData() && kept.size() == sFd.size())
            return *record;
    }
    std::uint8_t &turn = m_recentTurns[set];
    auto &[kept, record] = m_recentNames[set * 4 + turn];
    turn = (turn + 1) % 4;
    if (const auto found = m_names.find(sFd); found != m_names.end()) {
        kept = sFd;
        record = &found->second;
        return found->second;
    }
    const auto beginsWith = [&sFd](char16_t first, char16_t second) {
        return sFd.size() >= 2 && sFd[0].toLower() == first && sFd[1].toLower() == second;
    };
    ColumnName column;
    column.neverEmpty = beginsWith(u's', u'z');
    column.keepsLines = beginsWith(u's', u't');
    QStringView name = withoutBlanks(sFd);
    column.name = name.sliced(name.indexOf(u'.') + 1).toString();
    column.column = columnOf(name).toString();
    column.prefix = data::commonServices().ksPfx(column.name);
    column.numeric = data::isNumericPrefix(column.prefix);
    column.id = ++m_lastId;
    for (const auto &[spelling, known] : m_names) {
        if (sameName(known.name, column.name)) {
            column.id = known.id;
            break;
        }
    }
    const auto made = m_names.emplace(sFd, std::move(column)).first;
    kept = sFd;
    record = &made->second;
    return made->second;
}

// The naming mode can change between statements: a name's answer is kept for the mode it was
// worked out in.
int tSQL::namingMode()
{
    const QString &stamp = updateColumn();
    // The kept copy shares the name's storage, so the same storage holds the same name.
    if (stamp.constData() != m_stampName.constData() || stamp.size() != m_stampName.size()) {
        m_stampName = stamp;
        ++m_stampMode;
    }
    return m_stampMode;
}

// (Each statement takes the naming mode in force as it starts.)
bool tSQL::isStamp(ColumnName &column)
{
    if (column.stampMode != m_stampMode) {
        column.stampMode = m_stampMode;
        column.stamp = sameName(column.column, m_stampName);
    }
    return column.stamp;
}

// A name set again (in any case of letters) keeps its place and takes the new value. The name
// loses blanks and a table qualifier.
void tSQL::setColumn(Columns &columns, const ColumnName &name, const core::Variant &vVL)
{
    Column *column = nullptr;
    for (Column &known : columns) {
        if (known.column->id == name.id) {
            column = &known;
            column->literal.reset();
            break;
        }
    }
    if (!column)
        column = &columns.emplace_back(&name, std::nullopt, std::nullopt);
    bindValue(*column, name, vVL);
}

void tSQL::VLU(const QString &sFd, const core::Variant &vVL)
{
    if (m_mode == Mode::Delete)
        return;
    ColumnName &name = columnName(sFd);
    if (!isStamp(name))
        setColumn(m_values, name, vVL);
}

void tSQL::VLU_UDT(const core::Variant &vVL)
{
    if (m_mode == Mode::Delete)
        return;
    setColumn(m_values, columnName(updateColumn()), vVL);
}

void tSQL::VLU_UDT()
{
    if (m_mode == Mode::Delete)
        return;
    const Column &stamp = stampNow();
    for (Column &column : m_values) {
        if (column.column->id == stamp.column->id) {
            column = stamp;
            return;
        }
    }
    m_values.push_back(stamp);
}

void tSQL::TAG(const QString &sFd, const core::Variant &vVL)
{
    ColumnName &name = columnName(sFd);
    if (isStamp(name))
        return;
    for (Kept &kept : m_kept) {
        if (kept.column->id == name.id) {
            kept.value = vVL;
            return;
        }
    }
    m_kept.push_back({&name, vVL});
}

void tSQL::WHR(const QString &sFd, const core::Variant &vVL)
{
    setColumn(m_conditions, columnName(sFd), vVL);
}

bool tSQL::refusesEveryRow() const
{
    return m_mode != Mode::Insert && m_conditions.empty() && !m_allRows;
}

bool tSQL::runnable() const
{
    if (m_table.isEmpty() || refusesEveryRow())
        return false;
    if (m_mode == Mode::Delete)
        return true;
    return (m_mode == Mode::Insert || m_mode == Mode::Update) && !m_values.empty();
}

bool tSQL::checksRecord() const
{
    return (m_mode == Mode::Update || m_mode == Mode::Delete) && !m_setBased && !m_allRows;
}

QString tSQL::QsGtSQL(bool bSV) const
{
    return text(bSV, false);
}

bool tSQL::writes(const Column &column, bool bSV) const
{
    return bSV || !sameName(column.column->name, updateColumn());
}

// Built in one piece of storage sized beforehand: a save runs this for every row it writes.
QString tSQL::text(bool bSV, bool placeholders) const
{
    if (!runnable())
        return QString();
    const bool insert = m_mode == Mode::Insert;
    const auto placeholder = [placeholders](const Column &column) { return placeholders && column.value; };
    const auto literalSize = [&](const Column &column) { return placeholder(column) ? 1 : writtenLiteral(column).size(); };
    const QString lockClause = !m_lockClause ? QString()
                               : placeholders ? data::StoredRecords::freeCondition()
                                              : data::StoredRecords::freeCondition(quoted(Sys::sTrmNm));
    qsizetype size = m_table.size() + lockClause.size() + 24;
    bool any = false;
    if (m_mode != Mode::Delete) {
        for (const Column &column : m_values) {
            if (writes(column, bSV)) {
                any = true;
                size += column.column->name.size() + literalSize(column) + 5;
            }
        }
        if (!any)
            return QString();
    }
    for (const Column &column : m_conditions)
        size += column.column->name.size() + literalSize(column) + 8;
    QString sql;
    sql.reserve(size);
    const auto appendLiteral = [&](const Column &column) {
        if (placeholder(column))
            sql += u'?';
        else
            sql += writtenLiteral(column);
    };
    // Each written value's name, or its literal, or both joined by " = ", between separators.
    const auto appendValues = [&](bool name, bool literal) {
        bool first = true;
        for (const Column &column : m_values) {
            if (!writes(column, bSV))
                continue;
            if (!first)
                sql += QLatin1StringView(", ");
            first = false;
            if (name)
                sql += column.column->name;
            if (name && literal)
                sql += QLatin1StringView(" = ");
            if (literal)
                appendLiteral(column);
        }
    };
    if (insert) {
        sql += QLatin1StringView("Insert Into ");
        sql += m_table;
        sql += QLatin1StringView(" (");
        appendValues(true, false);
        sql += QLatin1StringView(") ValueS (");
        appendValues(false, true);
        sql += QLatin1StringView(") ");
        return sql;
    }
    if (m_mode == Mode::Update) {
        sql += QLatin1StringView("Update ");
        sql += m_table;
        sql += QLatin1StringView(" Set ");
        appendValues(true, true);
    } else {
        sql += QLatin1StringView("Delete From ");
        sql += m_table;
    }
    for (size_t i = 0; i < m_conditions.size(); ++i) {
        sql += i == 0 ? QLatin1StringView(" Where ") : QLatin1StringView(" And ");
        sql += m_conditions[i].column->name;
        sql += QLatin1StringView(" = ");
        appendLiteral(m_conditions[i]);
    }
    sql += lockClause;
    return sql;
}

data::RecordKey tSQL::recordKey() const
{
    data::RecordKey record{m_table, {}, {}, m_readStamp};
    for (const Column &column : m_conditions) {
        if (sameName(column.column->column, data::RecordStamp::column()))
            continue;
        record.fields << column.column->name;
        record.values.push_back(*column.value);
    }
    return record;
}

void tSQL::addRecordStamp()
{
    RecordStamps &stamps = m_recordStamps;
    // (A statement always names its table: the empty name is none asked about.)
    if (!sameText(m_table, stamps.table)) {
        stamps.table = m_table;
        stamps.name = nullptr;
        if (!data::RecordStamp::carries(m_table))
            return;
        stamps.name = &columnName(data::RecordStamp::column());
        stamps.step = Column{stamps.name, data::RecordStamp::column() + QStringLiteral("+1"), std::nullopt};
    }
    if (!stamps.name)
        return;
    const ColumnName &name = *stamps.name;
    if (m_mode == Mode::Insert) {
        if (std::none_of(m_values.begin(), m_values.end(), [&](const Column &column) { return column.column->id == name.id; }))
            setColumn(m_values, name, core::Variant(data::RecordStamp::fresh()));
        return;
    }
    if (m_mode == Mode::Update) {
        const auto known = std::find_if(m_values.begin(), m_values.end(),
                                        [&](const Column &column) { return column.column->id == name.id; });
        if (known == m_values.end())
            m_values.push_back(stamps.step);
        else
            *known = stamps.step;
    }
    if (m_readStamp && checksRecord())
        setColumn(m_conditions, name, core::Variant(*m_readStamp));
}

// By the key condition no個人 (the last one); a caller that names the person otherwise kept its
// number, written out only then.
std::optional<std::int32_t> tSQL::personNumber() const
{
    const auto condition = std::find_if(m_conditions.rbegin(), m_conditions.rend(),
                                        [](const Column &column) { return sameName(column.column->column, u"no個人"); });
    // A key bound as a whole number is that number, read without writing its text.
    if (condition != m_conditions.rend() && (condition->value->type() == core::Variant::Type::Long ||
                                             condition->value->type() == core::Variant::Type::Integer)) {
        const std::int32_t value = core::CLng(*condition->value);
        return value != 0 ? std::optional(value) : std::nullopt;
    }
    const QString number =
        condition != m_conditions.rend() ? core::CStr(*condition->value) : GtTagVl(QStringLiteral("no個人"));
    bool whole = false;
    const std::int32_t value = number.toInt(&whole);
    return whole && value != 0 ? std::optional(value) : std::nullopt;
}

bool tSQL::deletesPerson() const
{
    return runnable() && m_mode == Mode::Delete && checksRecord() && sameName(m_table, u"ms個人");
}

// (The record is named only when the write found none: most writes find theirs.)
bool tSQL::wrote(const std::optional<qint64> &count) const
{
    return count && (!checksRecord() || *count > 0 || data::StoredRecords::instance().written(0, recordKey()));
}

QString tSQL::failure(const std::optional<qint64> &count, const QString &error)
{
    return count ? QStringLiteral("the statement changed no row: the record was changed, deleted or held elsewhere")
         : error.isEmpty() ? QStringLiteral("the statement failed")
                           : QStringLiteral("the statement failed: ") + error;
}

void tSQL::Execute(bool &bEr, std::int32_t *nEx)
{
    if (nEx)
        *nEx = 0;
    QString reason = refusesEveryRow() ? QStringLiteral("an UPDATE or DELETE without a condition is refused")
                                       : QStringLiteral("there is no statement to run");
    if (deletesPerson()) {
        // A person goes with what belongs to it, found by its number now.
        const std::optional<std::int32_t> number = personNumber();
        bEr = !number || !data::StoredRecords::instance().deletePerson(*number, m_readStamp);
        if (!bEr) {
            if (nEx)
                *nEx = 1;
            return;
        }
        reason = number ? QStringLiteral("the person was not deleted") : QStringLiteral("a person is deleted by its number");
    } else if (runnable()) {
        addRecordStamp();
        m_lockClause = checksRecord() && tableHasLocks();
        QString error;
        const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
        std::optional<qint64> count;
        if (connection)
            count = runBound(connection->file(), connection.get(), true, error);
        else
            error = QStringLiteral("no main database is open");
        if (count && nEx)
            *nEx = std::int32_t(*count);
        if (wrote(count)) {
            bEr = false;
            return;
        }
        reason = failure(count, error);
    }
    bEr = true;
    m_reporter.report(QStringLiteral("Execute"), reason, QsGtSQL(true));
}

bool tSQL::Hold()
{
    if (!m_batch || !runnable() || deletesPerson())
        return false;
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    if (!connection || !connection->file())
        return false;
    addRecordStamp();
    m_lockClause = checksRecord() && tableHasLocks();
    if (m_heldCount == m_held.size())
        m_held.emplace_back();
    Held &held = m_held[m_heldCount];
    held.checks = checksRecord();
    collectBound(held.bound, true);
    Shape &shape = shapeNow(true);
    held.shape = std::size_t(&shape - m_shapes.data());
    ++m_heldCount;
    swapHeld(held);
    // The builder takes the held one's emptied storage: no statement is under way.
    m_mode = Mode::None;
    m_values.clear();
    m_conditions.clear();
    m_kept.clear();
    m_readStamp.reset();
    m_allRows = m_setBased = m_lockClause = false;
    return true;
}

std::size_t tSQL::RunHeld()
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    platform::db::Database *file = connection ? connection->file() : nullptr;
    std::size_t ran = 0;
    for (; ran < m_heldCount; ++ran) {
        Held &held = m_held[ran];
        QString error;
        std::optional<qint64> count;
        if (file)
            count = runCompiled(*file, m_shapes[held.shape], held.bound, error);
        else
            error = QStringLiteral("no main database is open");
        if (count && (!held.checks || *count > 0))
            continue;
        // The held statement in the builder, so that what it checks is its own.
        swapHeld(held);
        const bool written = wrote(count);
        swapHeld(held);
        if (!written) {
            m_heldFailed = ran;
            m_heldFailure = failure(count, error);
            return ran;
        }
    }
    DropHeld();
    return ran;
}

void tSQL::ReportHeld()
{
    if (m_heldFailed < m_heldCount) {
        Held &held = m_held[m_heldFailed];
        swapHeld(held);
        m_reporter.report(QStringLiteral("Execute"), m_heldFailure, QsGtSQL(true));
        swapHeld(held);
    }
    DropHeld();
}

void tSQL::swapHeld(Held &held)
{
    std::swap(m_mode, held.mode);
    m_table.swap(held.table);
    m_values.swap(held.values);
    m_conditions.swap(held.conditions);
    m_kept.swap(held.kept);
    std::swap(m_readStamp, held.readStamp);
    std::swap(m_allRows, held.allRows);
    std::swap(m_setBased, held.setBased);
    std::swap(m_lockClause, held.lockClause);
}

bool tSQL::tableHasLocks()
{
    if (!m_batch)
        return data::StoredRecords::instance().hasLocks(m_table);
    if (!sameText(m_batch->m_lockTable, m_table)) {
        m_batch->m_lockTable = m_table;
        m_batch->m_locks = data::StoredRecords::instance().hasLocks(m_table);
    }
    return m_batch->m_locks;
}

// A table of the local database (a copy the editable table changes): bound, without the stamp.
void tSQL::ExecuteLocal(bool &bEr)
{
    bEr = true;
    m_lockClause = false;
    platform::db::Database *local = zClt::instance().oLcDb();
    const QString sql = QsGtSQL(false);
    if (!local || sql.isEmpty()) {
        bEr = local == nullptr;
        if (bEr)
            m_reporter.report(QStringLiteral("Execute"), QStringLiteral("the local database is closed"));
        return;
    }
    QString error;
    const std::optional<qint64> count = runBound(local, nullptr, false, error);
    if (count && (!checksRecord() || *count > 0 || data::StoredRecords::instance().written(0, recordKey()))) {
        bEr = false;
        return;
    }
    m_reporter.report(QStringLiteral("Execute"), count ? QStringLiteral("the statement changed no row") : error, sql);
}

void tSQL::collectBound(std::vector<core::Variant> &values, bool stamp) const
{
    values.clear();
    const auto take = [&](const Columns &columns, bool everyColumn) {
        for (const Column &column : columns) {
            if ((everyColumn || writes(column, stamp)) && column.value)
                values.push_back(*column.value);
        }
    };
    if (m_mode != Mode::Delete)
        take(m_values, false);
    take(m_conditions, true);
    if (m_lockClause)
        values.push_back(Sys::sTrmNm);
}

std::optional<qint64> tSQL::runCompiled(platform::db::Database &file, Shape &shape, const std::vector<core::Variant> &values,
                                        QString &error)
{
    qint64 changed = 0;
    if (!shape.statement.isValid())
        shape.statement = file.prepare(shape.text);
    if (shape.statement.isValid() && file.execute(shape.statement, values, &changed))
        return changed;
    error = file.lastError().message;
    return std::nullopt;
}

std::optional<qint64> tSQL::runBound(platform::db::Database *file, data::Connection *server, bool stamp, QString &error)
{
    std::vector<core::Variant> &values = m_boundValues;
    collectBound(values, stamp);
    Shape &shape = shapeNow(stamp);
    qint64 changed = 0;
    if (!file) {
        if (server->execute(shape.text, values, &changed))
            return changed;
        error = server->lastError();
        return std::nullopt;
    }
    // The file says a write it refuses for its rights itself, on every route.
    if (m_batch)
        return runCompiled(*file, shape, values, error);
    if (file->execute(shape.text, values, &changed))
        return changed;
    error = file->lastError().message;
    return std::nullopt;
}

// Rows of one save come in a few shapes, and a program saves the same shapes again and again:
// a shape met before is known by its name records, its text already written.
tSQL::Shape &tSQL::shapeNow(bool stamp)
{
    const auto sameColumns = [](const Columns &columns, const auto *shaped) {
        for (const Column &column : columns) {
            if (shaped->first != column.column || shaped->second != column.value.has_value())
                return false;
            ++shaped;
        }
        return true;
    };
    const auto sameShape = [&](const Shape &shape) {
        return shape.mode == m_mode && shape.stamp == stamp && shape.lockClause == m_lockClause &&
               shape.values == m_values.size() && shape.columns.size() == m_values.size() + m_conditions.size() &&
               sameText(shape.table, m_table) && sameColumns(m_values, shape.columns.data()) &&
               sameColumns(m_conditions, shape.columns.data() + shape.values);
    };
    std::size_t &last = m_lastShapes[std::size_t(m_mode)];
    if (last < m_shapes.size() && sameShape(m_shapes[last]))
        return m_shapes[last];
    for (std::size_t i = 0; i < m_shapes.size(); ++i) {
        if (sameShape(m_shapes[i])) {
            last = i;
            return m_shapes[i];
        }
    }
    if (m_shapes.size() >= 64 && m_heldCount == 0)
        m_shapes.clear();
    last = m_shapes.size();
    Shape shape{m_mode, m_table, {}, m_values.size(), stamp, m_lockClause, text(stamp, true), {}};
    for (const Columns *part : {&m_values, &m_conditions}) {
        for (const Column &column : *part)
            shape.columns.emplace_back(column.column, column.value.has_value());
    }
    return m_shapes.emplace_back(std::move(shape));
}

QString tSQL::GtTagVl(const QString &sFd) const
{
    for (const Kept &kept : m_kept) {
        if (!sameName(kept.column->name, sFd))
            continue;
        const QString literal = CnvVl(*kept.column, kept.value);
        const QChar first = sFd.isEmpty() ? QChar() : sFd.front().toLower();
        return first == u's' || first == u'd' ? QString(literal).remove(u'\'') : literal;
    }
    return core::CStr(data::nullDefaultOf(sFd));
}

void tSQL::T_DnNo(const QString &sTb, std::int32_t nSu, std::int32_t &nNo, bool &bEr)
{
    const std::shared_ptr<data::Connection> connection = m_connection.lock();
    const std::optional<std::int32_t> first = connection ? connection->callNumberProcedure(sTb, nSu) : std::nullopt;
    if (first)
        nNo = *first;
    bEr = !first || nNo < 1000;
}

void tSQL::UpDateSQL()
{
    ReCrtProc(QStringLiteral("syDnNo"), QsDnNoProc());
}

void tSQL::ReCrtProc(const QString &sProc, const QString &sText)
{
    zSvr::instance().D_ExeSq(QStringLiteral("Drop Proc ") + sProc, nullptr, nullptr, true);
    zSvr::instance().D_ExeSq(sText);
}

// The text existing server databases hold: kept exactly, "@Nno" and the double blank included.
QString tSQL::QsDnNoProc()
{
    QString text = QStringLiteral("/*伝票の自動発番*/|"
                                  "Create Procedure syDnNo|"
                                  "(@sTb varchar(20), @nSu int, @nNo int Output)|"
                                  "As|"
                                  "Set @nNo=0|"
                                  "Select @nNo=no伝票 From ka伝票 Where sk伝票 = @sTb|"
                                  "IF @nNo=0|"
                                  "   Begin|"
                                  "      Insert into ka伝票 (sk伝票, no伝票) Values (@sTb, 1000 + @nSu)|"
                                  "      Set @nNo=1001|"
                                  "   End|"
                                  "Else|"
                                  "   Begin|"
                                  "      Update ka伝票 Set no伝票 =  no伝票 + @nSu Where sk伝票 = @sTb|"
                                  "      Select @nNo = @Nno+1|"
                                  "   End|"
                                  "Return");
    return text.replace(u'|', QStringLiteral("\r\n"));
}
