/*
 * Scans the UTF-16 text once from left to right and builds the token list, the literal values and
 * the shape together. The scanner skips blanks, picks a scan method by the next character, and
 * that method ends in addLiteral or addToken, which write the outputs. The methods share the read
 * position, the write position in the shape and a flag that tells whether the last token could end
 * an operand. When only the shape is wanted, the same path runs without creating tokens.
 */
#include "platform/db/JetTokenizer.h"

#include <algorithm>

namespace platform::db {

namespace {

bool isSpace(char16_t c)
{
    // The last one is the ideographic space of Japanese text, which separates words like an
    // ordinary blank.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' ||
           c == 0x3000;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool startsWord(char16_t c)
{
    // Every unit from 0x80 up except the ideographic space counts as a letter, so kana, kanji and
    // both halves of a surrogate pair need no brackets.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
           (c >= 0x80 && c != 0x3000);
}

bool continuesWord(char16_t c)
{
    return startsWord(c) || isDigit(c) || c == u'$';
}

// Two-character symbols; every other symbol is one character.
constexpr const char16_t *kPairSymbols[] = {u"<>", u"<=", u">=", u"!="};

bool isSingleSymbol(char16_t c)
{
    switch (c) {
    case u'(': case u')': case u',': case u'.': case u';': case u'=': case u'<': case u'>':
    case u'+': case u'-': case u'*': case u'/': case u'\\': case u'^': case u'&': case u'!':
    case u'@': case u'|': case u'%': case u'{': case u'}': case u':':
        return true;
    default:
        return false;
    }
}

// Serves one text only: run() moves the result out. It keeps a reference and a raw pointer into
// the caller's string, which must stay unchanged meanwhile.
class Scanner {
public:
    Scanner(const QString &sql, bool tokens, QString buffer)
        : m_sql(sql),
          m_text(reinterpret_cast<const char16_t *>(sql.utf16())),
          m_size(int(sql.size())),
          m_tokens(tokens)
    {
        // Each token adds at most two characters to its text ("1" becomes marker, kind and
        // separator), so three times the text is room enough.
        m_result.shape = std::move(buffer);
        // Has to come before the pointer is taken below, since resizing can move the storage.
        // Example: "a=1" writes 2 + 2 + 3 = 7 characters into a room of 10.
        m_result.shape.resize(3 * sql.size() + 1);
        m_shape = reinterpret_cast<char16_t *>(m_result.shape.data());
        m_result.literals = LiteralValues(sql);
    }

    TokenizedStatement run()
    {
        while (true) {
            m_pos = skip<isSpace>(m_pos);
            if (m_pos >= m_size)
                break;
            scanToken();
        }
        // Cuts the shape back to what was written; until here its tail is unset room.
        m_result.shape.resize(m_shape - reinterpret_cast<const char16_t *>(m_result.shape.constData()));
        if (m_tokens) {
            JetToken end;
            end.kind = JetToken::Kind::End;
            end.position = m_size;
            m_result.tokens.push_back(end);
        }
        // The move is explicit because a member, unlike a local variable, would be copied on
        // return.
        return std::move(m_result);
    }

private:
    [[noreturn]] void fail(const QString &what, int at) const
    {
        throw JetSqlError(JetSqlError::Reason::Syntax,
                          QStringLiteral("%1 at position %2").arg(what).arg(at + 1));
    }

    // A literal: its value is kept (where it stands in the text, or owned when it had to be
    // unescaped) and the shape gets a marker of its kind.
    void addLiteral(JetToken::Kind kind, int start, int valueStart, int valueLength, QString owned = QString())
    {
        // Taken before the value is added, so it is the index of the new entry. The marker keeps
        // the kind but not the value: x = 1 and x = 2 get the same shape, x = '1' another.
        const int index = int(m_result.literals.size());
        if (owned.isNull())
            m_result.literals.add(valueStart, valueLength);
        else
            m_result.literals.add(owned);
        *m_shape++ = u'\x1e';
        *m_shape++ = kind == JetToken::Kind::String ? u'\'' : kind == JetToken::Kind::Number ? u'0' : u'#';
        *m_shape++ = u'\x1f';
        // The text is copied out of the statement only here, so a run for the shape alone avoids a
        // string per literal.
        if (m_tokens)
            m_result.tokens.push_back(JetToken{kind, m_result.literals[size_t(index)].toString(), start, index});
    }

    // Any other token: the shape holds it as written.
    void addToken(JetToken::Kind kind, int start, int length)
    {
        // The brackets go back into the shape so that [Date] and Date stay different statements.
        // The separator after each token keeps "a b" apart from "ab", while "a=b" and "a  =  b"
        // come out the same.
        const bool bracketed = kind == JetToken::Kind::Bracketed;
        if (bracketed)
            *m_shape++ = u'[';
        m_shape = std::copy_n(m_text + start, length, m_shape);
        if (bracketed)
            *m_shape++ = u']';
        *m_shape++ = u'\x1f';
        if (kind == JetToken::Kind::Parameter)
            ++m_result.parameterCount;
        if (m_tokens)
            m_result.tokens.push_back(JetToken{kind, QString(reinterpret_cast<const QChar *>(m_text + start), length), start, -1});
    }

    // A text quoted with q; a doubled q stands for one.
    void scanQuoted(char16_t q)
    {
        // Example: for 'a''b' the first round copies a and one quote, the second copies b, giving
        // a'b. Either quote character may stand undoubled in a text quoted with the other.
        const int start = m_pos++;
        QString unescaped;  // only for a text with doubled quotes
        int run = m_pos;    // start of the text not yet copied into unescaped
        while (true) {
            m_pos = int(m_sql.indexOf(QChar(q), m_pos));
            if (m_pos < 0)
                fail(QStringLiteral("unterminated text"), start);
            ++m_pos;
            if (m_pos < m_size && m_text[m_pos] == q) {
                // A doubled quote: keep one. The rest of the statement bounds the text.
                if (unescaped.isNull())
                    unescaped.reserve(m_size - start);
                // The length includes the first quote of the pair; run then starts behind the
                // second, which drops it.
                unescaped += QStringView(m_text + run, m_pos - run);
                run = ++m_pos;
                continue;
            }
            break;
        }
        // Without doubled quotes the value is just a place in the text: 'abc' ends with m_pos 5
        // past start, so 5 - 2 = 3 characters.
        if (unescaped.isNull())
            return addLiteral(JetToken::Kind::String, start, start + 1, m_pos - start - 2);
        // One less than the run, to leave out the closing quote.
        unescaped += QStringView(m_text + run, m_pos - run - 1);
        addLiteral(JetToken::Kind::String, start, 0, 0, unescaped);
    }

    void scanBracketed()
    {
        const int start = m_pos++;
        // The first "]" closes the name; there is no way to escape one.
        const int end = int(m_sql.indexOf(u']', m_pos));
        if (end < 0)
            fail(QStringLiteral("unterminated name"), start);
        addToken(JetToken::Kind::Bracketed, m_pos, end - m_pos);
        m_pos = end + 1;
    }

    void scanDate()
    {
        const int start = m_pos++;
        const int end = int(m_sql.indexOf(u'#', m_pos));
        if (end < 0)
            fail(QStringLiteral("unterminated date"), start);
        // Only the text between the marks is taken; whether it is a date is not checked here.
        addLiteral(JetToken::Kind::Date, start, m_pos, end - m_pos);
        m_pos = end + 1;
    }

    void scanNumber()
    {
        const int start = m_pos;
        while (m_pos < m_size && isDigit(m_text[m_pos]))
            ++m_pos;
        if (m_pos < m_size && m_text[m_pos] == u'.') {
            ++m_pos;
            while (m_pos < m_size && isDigit(m_text[m_pos]))
                ++m_pos;
        }
        if (m_pos < m_size && (m_text[m_pos] == u'e' || m_text[m_pos] == u'E')) {
            // Looks ahead without moving m_pos until a digit is certain. 2e-3 is taken whole; in
            // 2e+ the position stays on the e, and the word test below refuses the number.
            int p = m_pos + 1;
            if (p < m_size && (m_text[p] == u'+' || m_text[p] == u'-'))
                ++p;
            if (p < m_size && isDigit(m_text[p])) {
                m_pos = p;
                while (m_pos < m_size && isDigit(m_text[m_pos]))
                    ++m_pos;
            }
        }
        // Refuses 12abc, which would otherwise split into a number and a name.
        if (m_pos < m_size && continuesWord(m_text[m_pos]))
            fail(QStringLiteral("malformed number"), start);
        addLiteral(JetToken::Kind::Number, start, start, m_pos - start);
    }

    bool previousEndsOperand() const
    {
        return m_lastEndsOperand;
    }

    // The position of the first character from start on that is not of the kind (a template
    // argument, so that the test is inlined into the loop).
    template <bool (*ofKind)(char16_t)>
    int skip(int start) const
    {
        const char16_t *p = m_text + start;
        const char16_t *end = m_text + m_size;
        while (p < end && ofKind(*p))
            ++p;
        return int(p - m_text);
    }

    // Expects m_pos on a character that is not blank. Each branch must move m_pos past its token
    // or throw, or run() would never end.
    void scanToken()
    {
        const char16_t c = m_text[m_pos];
        // Saved and cleared first, so that only the branches for names and ")" have to set it.
        // After the name t, ".5" gives a dot and the number 5; after "=", it is the number .5.
        const bool endsOperand = m_lastEndsOperand;
        m_lastEndsOperand = false;
        if (c == u'\'' || c == u'"')
            return scanQuoted(c);
        if (c == u'[') {
            m_lastEndsOperand = true;
            return scanBracketed();
        }
        if (c == u'#')
            return scanDate();
        if (isDigit(c) || (c == u'.' && m_pos + 1 < m_size && isDigit(m_text[m_pos + 1]) && !endsOperand))
            return scanNumber();
        if (startsWord(c)) {
            const int start = m_pos;
            m_pos = skip<continuesWord>(m_pos + 1);
            m_lastEndsOperand = true;
            return addToken(JetToken::Kind::Word, start, m_pos - start);
        }
        if (c == u'?') {
            addToken(JetToken::Kind::Parameter, m_pos, 1);
            ++m_pos;
            return;
        }
        // Pairs are tried before single symbols, or "<=" would come out as "<" and "=".
        if (m_pos + 1 < m_size) {
            const char16_t second = m_text[m_pos + 1];
            for (const char16_t *symbol : kPairSymbols) {
                if (c == symbol[0] && second == symbol[1]) {
                    addToken(JetToken::Kind::Symbol, m_pos, 2);
                    m_pos += 2;
                    return;
                }
            }
        }
        if (isSingleSymbol(c)) {
            m_lastEndsOperand = c == u')';
            addToken(JetToken::Kind::Symbol, m_pos, 1);
            ++m_pos;
            return;
        }
        fail(QStringLiteral("unexpected character \"%1\"").arg(QChar(c)), m_pos);
    }

    const QString &m_sql;
    const char16_t *m_text;
    int m_size;
    int m_pos = 0;
    bool m_tokens;
    char16_t *m_shape;  // where the shape is written
    bool m_lastEndsOperand = false;  // a "." after a name or ")" is not a decimal point
    TokenizedStatement m_result;
};

}  // namespace

// The result does not depend on sql staying alive: its literals point into a QString of their own
// that shares the text.
TokenizedStatement JetTokenizer::tokenize(const QString &sql, Output output, QString buffer)
{
    return Scanner(sql, output == Output::Tokens, std::move(buffer)).run();
}

}  // namespace platform::db
