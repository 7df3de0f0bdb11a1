#include "platform/db/FilledTemplate.h"

#include "core/Convert.h"

namespace platform::db {

namespace {

// A bare placeholder writes these as plain digits: one number literal, whatever the value.
std::optional<qint64> digitsOf(const SqlArgument &value)
{
    const auto *variant = std::get_if<core::Variant>(&value);
    if (!variant)
        return std::nullopt;
    qint64 whole = 0;
    if (variant->type() == core::Variant::Type::Integer)
        whole = variant->integerValue();
    else if (variant->type() == core::Variant::Type::Long)
        whole = variant->longValue();
    else
        return std::nullopt;
    return whole >= 0 ? std::optional(whole) : std::nullopt;
}

// What a quoted placeholder holds, read back without its doubled quotes.
QString quotedText(const SqlArgument &value)
{
    if (const auto *fragment = std::get_if<SqlFragment>(&value))
        return fragment->text;
    return core::CStr(std::get<core::Variant>(value));
}

}  // namespace

QString FilledTemplate::slotText(const Slot &slot, const std::vector<SqlArgument> &values)
{
    if (slot.pieces.size() == 2 && slot.pieces[0].isEmpty() && slot.pieces[1].isEmpty())
        return quotedText(values[slot.firstValue]);  // '?': the value's own text, shared
    QString text = slot.pieces.front();
    for (qsizetype i = 1; i < slot.pieces.size(); ++i) {
        text += quotedText(values[slot.firstValue + size_t(i) - 1]);
        text += slot.pieces[i];
    }
    return text;
}

std::optional<FilledTemplate> FilledTemplate::of(const QString &sql)
{
    const std::vector<Placeholder> marks = placeholdersOf(sql);
    FilledTemplate made;
    made.m_placeholders = marks.size();
    size_t next = 0;
    size_t literal = 0;
    try {
        // Each placeholder the filler sees must be one the engine sees: a bare "?" or one
        // inside a text of the same quote.
        for (const JetToken &token : JetTokenizer::tokenize(sql).tokens) {
            if (token.kind == JetToken::Kind::Parameter) {
                if (next == marks.size() || !marks[next].quote.isNull() || marks[next].position != token.position)
                    return std::nullopt;
                made.m_slots.push_back({literal++, next++, {}});
                continue;
            }
            const qsizetype inside = token.text.count(u'?');
            if (inside > 0) {
                if (token.kind != JetToken::Kind::String)
                    return std::nullopt;
                const QChar quote = sql[token.position];
                for (qsizetype i = 0; i < inside; ++i) {
                    const size_t mark = next + size_t(i);
                    if (mark >= marks.size() || marks[mark].quote != quote || marks[mark].position < token.position)
                        return std::nullopt;
                }
                made.m_slots.push_back({literal, next, token.text.split(u'?')});
                next += size_t(inside);
            }
            if (token.isLiteral())
                ++literal;
        }
        if (next != marks.size())
            return std::nullopt;
        // The text filled with sample values must have exactly the literals foreseen.
        std::vector<SqlArgument> sample;
        for (const Placeholder &mark : marks)
            sample.emplace_back(mark.quote.isNull() ? core::Variant(0) : core::Variant(QStringLiteral("x")));
        QString filled = sql;
        fillPlaceholders(filled, sample);
        TokenizedStatement shape = JetTokenizer::tokenize(filled, JetTokenizer::Output::ShapeOnly);
        if (shape.parameterCount != 0 || shape.literals.size() != literal)
            return std::nullopt;
        for (const Slot &slot : made.m_slots) {
            const QString expected = slot.pieces.isEmpty() ? QStringLiteral("0") : slotText(slot, sample);
            if (shape.literals[slot.literal] != expected)
                return std::nullopt;
        }
        made.m_shape = std::move(shape.shape);
        made.m_literals = std::move(shape.literals);
    } catch (const JetSqlError &) {
        return std::nullopt;
    }
    return made;
}

std::optional<LiteralValues> FilledTemplate::literals(const std::vector<SqlArgument> &values) const
{
    if (values.size() < m_placeholders)
        return std::nullopt;
    LiteralValues filled = m_literals;
    filled.reserve(m_slots.size());
    for (const Slot &slot : m_slots) {
        if (!slot.pieces.isEmpty()) {
            filled.set(slot.literal, slotText(slot, values));
            continue;
        }
        const std::optional<qint64> whole = digitsOf(values[slot.firstValue]);
        if (!whole)
            return std::nullopt;
        filled.set(slot.literal, QString::number(*whole));
    }
    return filled;
}

}  // namespace platform::db
