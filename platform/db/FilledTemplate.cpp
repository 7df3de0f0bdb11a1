/*
 * Prepares a statement text with "?" placeholders once, so that later runs can bind values instead
 * of writing them into the text. of() pairs the placeholders the filler finds with the tokens the
 * engine reads, then fills the text with sample values and checks that the literals come out as
 * foreseen. Each slot it keeps ties one literal of the filled text to the values that make it up.
 * boundTranslation() turns those literals into parameters numbered by slot, and parameters() lists
 * the values in the same slot order, so the two must change together.
 */
#include "platform/db/FilledTemplate.h"

#include "core/Convert.h"

namespace platform::db {

namespace {

// A bare placeholder writes these as plain digits: one number literal, whatever the value.
bool isPlainDigits(const SqlArgument &value)
{
    const auto *variant = std::get_if<core::Variant>(&value);
    if (!variant)
        return false;
    // Zero passes, a negative number does not: its minus sign is more than digits.
    if (variant->type() == core::Variant::Type::Integer)
        return variant->integerValue() >= 0;
    if (variant->type() == core::Variant::Type::Long)
        return variant->longValue() >= 0;
    return false;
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
    // Pieces and values alternate, with a piece at both ends: the text 'a?b?' has the pieces "a",
    // "b" and "", so the values 1 and 2 give a1b2. A slot without pieces must not come here, since
    // front() needs one.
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
    // next counts the placeholders paired so far, literal the literals of the filled text. In "a =
    // 5 AND b = ? AND c = 'x?'" the 5 is literal 0, the bare placeholder becomes literal 1 with
    // value 0, and the quoted text is literal 2 with value 1.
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
                // Filling a "?" inside any other token, such as a bracketed name, would not yield
                // a text literal.
                if (token.kind != JetToken::Kind::String)
                    return std::nullopt;
                // The token's position is that of its opening quote, which must be the quote the
                // filler saw.
                const QChar quote = sql[token.position];
                for (qsizetype i = 0; i < inside; ++i) {
                    const size_t mark = next + size_t(i);
                    if (mark >= marks.size() || marks[mark].quote != quote || marks[mark].position < token.position)
                        return std::nullopt;
                }
                // The literal is not counted here: a text is a literal in its own right and is
                // counted just below.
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
        // A value can merge with its neighbour: "1?" foresees two literals, but filled with 0 it
        // reads as the single number 10.
        if (shape.parameterCount != 0 || shape.literals.size() != literal)
            return std::nullopt;
        // The count alone could still agree by chance, so the content of each slot's literal is
        // compared too.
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

std::optional<Translation> FilledTemplate::boundTranslation(const Translation &filled) const
{
    // The way back from a literal to its slot; -1 marks a literal whose text is fixed.
    std::vector<int> slotOf(m_literals.size(), -1);
    for (size_t i = 0; i < m_slots.size(); ++i)
        slotOf[m_slots[i].literal] = int(i);
    const auto filledByValues = [&slotOf](int literal) { return literal >= 0 && slotOf[size_t(literal)] >= 0; };
    if (filled.parameterCount != 0 || filledByValues(filled.intoPathLiteral))
        return std::nullopt;
    for (const auto &inlined : filled.inlinedLiterals) {
        if (filledByValues(inlined.first))
            return std::nullopt;
    }
    Translation bound = filled;
    for (Binding &binding : bound.bindings) {
        // Only the source and index change, so the binding keeps the conversion chosen for the
        // literal. With slots on literals 1 and 2, a binding of literal 2 becomes parameter 1.
        if (binding.source == Binding::Source::Literal && filledByValues(binding.index)) {
            binding.source = Binding::Source::Parameter;
            binding.index = slotOf[size_t(binding.index)];
        }
    }
    // One parameter per slot, not per placeholder: 'x?y?' takes two values but is a single
    // parameter.
    bound.parameterCount = int(m_slots.size());
    if (filledByValues(bound.limitLiteral))
        bound.limitLiteral = -1;  // only a guess of the rows to expect
    return bound;
}

// A bare placeholder's literal is the number itself; a quoted one's is text, whatever the value.
bool FilledTemplate::parameters(const std::vector<SqlArgument> &values, std::vector<core::Variant> &into) const
{
    // Surplus values are ignored. On a later refusal into may already hold some parameters, so it
    // counts only after true.
    if (values.size() < m_placeholders)
        return false;
    into.clear();
    for (const Slot &slot : m_slots) {
        const SqlArgument &first = values[slot.firstValue];
        if (slot.pieces.isEmpty()) {
            if (!isPlainDigits(first))
                return false;
            into.push_back(std::get<core::Variant>(first));
            continue;
        }
        into.emplace_back(slotText(slot, values));
    }
    return true;
}

}  // namespace platform::db
