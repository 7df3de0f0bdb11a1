/*
 * Holds the entry point and the shared tools of a recursive descent parser that writes a tokenized
 * Jet statement as SQL for SQLite. run() picks the parse function by the first word, and that
 * function moves through the tokens with the accept and expect helpers. Literals and placeholders
 * become numbered marks in the SQL, each with a binding in m_out that tells where its value comes
 * from. Whatever is not taken ends in a JetSqlError whose reason tells a syntax fault from server
 * dialect or a second statement.
 */
#include "platform/db/JetParser.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/StoredDate.h"

#include <array>
#include <string_view>

namespace platform::db {

namespace {

// Words that end an expression or a name list, so they are never taken as a bare alias.
constexpr std::array<std::u16string_view, 39> kReservedWords{
    u"select", u"from",  u"where",  u"group",    u"order",       u"by",     u"having", u"into",
    u"in",     u"as",    u"on",     u"inner",    u"left",        u"right",  u"outer",  u"join",
    u"and",    u"or",    u"not",    u"like",     u"between",     u"is",     u"null",   u"top",
    u"distinct", u"distinctrow", u"all", u"union", u"values",    u"set",    u"asc",    u"desc",
    u"exists", u"xor",   u"eqv",    u"imp",      u"mod",         u"with",   u"percent"};

// Jet statements that begin with these words are server statements.
constexpr std::array<std::u16string_view, 7> kServerStatements{u"exec",  u"execute", u"declare",
                                                             u"print", u"use",     u"go",
                                                             u"begin"};

}  // namespace

JetParser::JetParser(const TokenizedStatement &statement, const JetTranslator::Context &context)
    : m_tokens(statement.tokens), m_context(context)
{
    m_out.parameterCount = statement.parameterCount;
}

Translation JetParser::run()
{
    // Comes before parsing, so that a statement with server variables is reported as server
    // dialect and not as whatever syntax error the "@" would cause first.
    refuseServerVariables();
    const JetToken &first = peek();
    if (first.kind != Kind::Word)
        unexpected();
    if (isOneOf(first.text, kServerStatements))
        fail(Reason::ServerDialect, first.text + QStringLiteral(" is a server statement"));
    if (first.isWord(u"select")) {
        m_out.kind = Translation::Kind::Query;
        m_out.sql = parseSelect(&m_out.columns);
    } else if (first.isWord(u"insert")) {
        m_out.kind = Translation::Kind::Change;
        m_out.sql = parseInsert();
    } else if (first.isWord(u"update")) {
        m_out.kind = Translation::Kind::Change;
        m_out.sql = parseUpdate();
    } else if (first.isWord(u"delete")) {
        m_out.kind = Translation::Kind::Change;
        m_out.sql = parseDelete();
    } else if (first.isWord(u"create") || first.isWord(u"alter") || first.isWord(u"drop")) {
        m_out.kind = Translation::Kind::Schema;
        // SQLite takes no bound values in schema statements, so from here on literals are written
        // into the text and placeholders are refused.
        m_inline = true;
        m_out.sql = parseSchema();
    } else {
        fail(Reason::Unsupported, QStringLiteral("the statement %1 is not taken").arg(first.text));
    }
    finish();
    // The result is moved out, so a parser serves for one run.
    return std::move(m_out);
}

const JetToken &JetParser::peek(size_t ahead) const
{
    // Looking past the end gives the last token, which is the end mark, so callers need no bounds
    // check. The list must not be empty, or the subtraction wraps round.
    const size_t at = std::min(m_pos + ahead, m_tokens.size() - 1);
    return m_tokens[at];
}

const JetToken &JetParser::next()
{
    const JetToken &token = peek();
    // The position stays on the last token, so reading on at the end returns it again. The token
    // returned is the one just passed, not the new current one.
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return token;
}

bool JetParser::acceptWord(QStringView word)
{
    // Without a match the position does not move, so a caller can try one alternative after
    // another.
    if (!peek().isWord(word))
        return false;
    next();
    return true;
}

void JetParser::expectWord(QStringView word)
{
    if (!acceptWord(word))
        unexpected(word.toString().toUpper());
}

bool JetParser::acceptSymbol(QStringView symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    next();
    return true;
}

void JetParser::expectSymbol(QStringView symbol)
{
    if (!acceptSymbol(symbol))
        unexpected(QStringLiteral("\"%1\"").arg(symbol));
}

void JetParser::fail(Reason reason, const QString &message) const
{
    throw JetSqlError(reason, message);
}

void JetParser::unexpected(const QString &expected) const
{
    // Token positions count from 0, the message from 1.
    const JetToken &token = peek();
    QString message = token.kind == Kind::End
                          ? QStringLiteral("unexpected end of statement")
                          : QStringLiteral("unexpected \"%1\" at position %2")
                                .arg(token.text, QString::number(token.position + 1));
    if (!expected.isEmpty())
        message += QStringLiteral(" (expected %1)").arg(expected);
    fail(Reason::Syntax, message);
}

void JetParser::refuseServerVariables() const
{
    for (const JetToken &token : m_tokens) {
        // Only "@" as a symbol counts; inside a text or a bracketed name it belongs to that token.
        if (token.isSymbol(u"@"))
            fail(Reason::ServerDialect,
                 QStringLiteral("\"@\" names are server variables (position %1)")
                     .arg(token.position + 1));
    }
}

void JetParser::checkDepth(const core::NestingDepth &level) const
{
    if (level.tooDeep())
        fail(Reason::Syntax, QStringLiteral("the statement is nested more than %1 levels deep at position %2")
                                 .arg(QString::number(core::NestingDepth::kLimit),
                                      QString::number(peek().position + 1)));
}

// One statement, optionally closed by ";": anything after that is a second statement.
void JetParser::finish()
{
    // A closing ";" is accepted once, so ";;" is reported as a second statement too.
    if (acceptSymbol(u";") && peek().kind != Kind::End)
        fail(Reason::MultipleStatements,
             QStringLiteral("a second statement follows \";\" at position %1")
                 .arg(peek().position + 1));
    if (peek().kind != Kind::End)
        unexpected();
}

bool JetParser::isNameToken(const JetToken &token) const
{
    // Brackets make a name of a reserved word: [order] can name a column, a bare order cannot.
    return token.kind == Kind::Bracketed ||
           (token.kind == Kind::Word && !isReservedWord(token.text));
}

QString JetParser::parseName()
{
    if (!isNameToken(peek()))
        unexpected(QStringLiteral("a name"));
    return next().text;
}

bool JetParser::isDateColumn(const QString &column) const
{
    // The prefix is tried first; the context's lookup is optional and may be unset.
    return columntypes::fromPrefix(column) == ValueType::Date ||
           (m_context.isDateColumn && m_context.isDateColumn(column));
}

QString JetParser::placeholder(const Binding &binding)
{
    // The number is taken after the binding is added, so the first is ?1 and ?N belongs to
    // bindings[N - 1]. As the marks carry numbers, pieces of SQL may be put together in another
    // order than they were parsed.
    m_out.bindings.push_back(binding);
    return u'?' + QString::number(m_out.bindings.size());
}

JetParser::Expr JetParser::literal(const JetToken &token)
{
    Expr e;
    e.type = token.kind == Kind::String   ? ValueType::Text
             : token.kind == Kind::Number ? ValueType::Number
                                          : ValueType::Date;
    if (m_inline) {
        // Records that this literal's value is now part of the SQL, which keeps FilledTemplate
        // from reading it from a parameter.
        m_out.inlinedLiterals.emplace_back(token.literal, token.text);
        e.sql = inlineLiteral(token);
        return e;
    }
    Binding binding;
    binding.source = Binding::Source::Literal;
    binding.index = token.literal;
    binding.literalKind = token.kind;
    if (token.kind == Kind::Date)
        binding.conversion = Binding::Conversion::JetDate;
    e.sql = placeholder(binding);
    // Counts from 1 like the mark itself; 0 means that the expression has no binding of its own.
    e.binding = int(m_out.bindings.size());
    return e;
}

QString JetParser::inlineLiteral(const JetToken &token) const
{
    if (token.kind == Kind::Number)
        return token.text;
    if (token.kind == Kind::String)
        return quoteText(token.text);
    // A date goes through its serial number into the stored form, so the written text compares
    // equal to stored values. A failure in either step is reported as no date.
    const std::optional<double> serial = storeddate::fromJetLiteral(token.text);
    const std::optional<QString> stored = serial ? storeddate::fromSerial(*serial) : std::nullopt;
    if (!stored)
        fail(Reason::Syntax, QStringLiteral("#%1# is not a date").arg(token.text));
    return quoteText(*stored);
}

JetParser::Expr JetParser::parameter()
{
    if (m_inline)
        fail(Reason::Syntax, QStringLiteral("a placeholder cannot stand here"));
    Binding binding;
    binding.source = Binding::Source::Parameter;
    // Parameters are numbered in the order they are parsed, so that order has to follow the text
    // for each to meet its own value.
    binding.index = m_nextParameter++;
    Expr e;
    e.sql = placeholder(binding);
    e.binding = int(m_out.bindings.size());
    return e;
}

// A text value compared with or written into a date column is stored in the date form.
void JetParser::matchDateColumn(const Expr &column, const Expr &value)
{
    // A value without a binding, such as a computed expression, has nothing to convert.
    if (!column.dateColumn || value.binding == 0)
        return;
    Binding &binding = m_out.bindings[size_t(value.binding - 1)];
    // A date literal already has its own conversion and a number stays a number. The binding can
    // still be changed after its mark was written, since the SQL holds only the number.
    if (binding.conversion == Binding::Conversion::None &&
        (binding.source == Binding::Source::Parameter || binding.literalKind == Kind::String))
        binding.conversion = Binding::Conversion::DateText;
}

bool JetParser::isOneOf(QStringView word, std::span<const std::u16string_view> words)
{
    // Texts equal but for case are as long as each other: a word of another length is passed
    // over without comparing (every name of every statement is asked).
    for (const std::u16string_view w : words) {
        if (qsizetype(w.size()) == word.size() && word.compare(QStringView(w), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool JetParser::isReservedWord(QStringView word)
{
    return isOneOf(word, kReservedWords);
}

QString JetParser::quoteName(const QString &name)
{
    // Works on a copy, as replace() changes the string in place. A quote inside is doubled: a"b
    // becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString JetParser::quoteText(const QString &text)
{
    // The same for texts with single quotes: it's becomes 'it''s'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

}  // namespace platform::db
