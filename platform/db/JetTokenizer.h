// Splits Jet SQL text into tokens: words, [bracketed] names, '...' and "..." texts, numbers,
// #...# dates, "?" placeholders and symbols. Besides the tokens it gives the statement's shape:
// the text with every literal replaced by a marker, so that statements that differ only in
// their literal values share one translation and one prepared statement.
#pragma once

#include <QList>
#include <QString>

#include <stdexcept>
#include <vector>

namespace platform::db {

struct JetToken {
    enum class Kind { Word, Bracketed, String, Number, Date, Parameter, Symbol, End };

    Kind kind = Kind::End;
    QString text;  // the name, the text of a literal without quotes, the symbol
    int position = 0;
    int literal = -1;  // index among the statement's literals (String, Number, Date)

    bool isWord(QStringView word) const
    {
        return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QStringView symbol) const { return kind == Kind::Symbol && text == symbol; }
    bool isLiteral() const { return literal >= 0; }
};

// Why a text was not translated: it is not valid Jet SQL, uses what this layer does not offer,
// is written in the server dialect, or holds a second statement.
class JetSqlError : public std::runtime_error {
public:
    enum class Reason { Syntax, Unsupported, ServerDialect, MultipleStatements };

    JetSqlError(Reason reason, const QString &message)
        : std::runtime_error(message.toStdString()), m_reason(reason)
    {
    }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// The values of a statement's literals, in order, kept as places in its text: only a text with
// doubled quotes needs a copy of its own. Copies share their storage until one is changed, so
// a statement run again takes its literals without copying them.
class LiteralValues {
public:
    LiteralValues() = default;
    explicit LiteralValues(const QString &source) : m_source(source) { m_entries.reserve(8); }

    void add(qsizetype start, qsizetype length) { m_entries.push_back({start, length, -1}); }
    void add(QString value)
    {
        m_entries.push_back({0, value.size(), int(m_owned.size())});
        m_owned.push_back(std::move(value));
    }
    // Room for n more values of their own.
    void reserve(size_t n) { m_owned.reserve(m_owned.size() + qsizetype(n)); }
    // Another value for literal i.
    void set(size_t i, QString value)
    {
        m_entries[qsizetype(i)] = {0, value.size(), int(m_owned.size())};
        m_owned.push_back(std::move(value));
    }
    size_t size() const { return size_t(m_entries.size()); }
    QStringView operator[](size_t i) const
    {
        const Entry &e = m_entries[qsizetype(i)];
        return e.owned < 0 ? QStringView(m_source).mid(e.start, e.length) : QStringView(m_owned[e.owned]);
    }

private:
    struct Entry {
        qsizetype start;
        qsizetype length;
        int owned;
    };
    QString m_source;
    QList<Entry> m_entries;
    QList<QString> m_owned;
};

struct TokenizedStatement {
    std::vector<JetToken> tokens;  // ends with an End token
    LiteralValues literals;
    QString shape;                  // the text with literals replaced by markers
    int parameterCount = 0;         // "?" placeholders
};

class JetTokenizer {
public:
    enum class Output { ShapeOnly, Tokens };

    // Throws JetSqlError (Syntax) for an unterminated literal or a character Jet does not know.
    // ShapeOnly leaves the token list empty: enough to find a cached translation. The shape is
    // written into buffer's storage when one is given, so that a caller can reuse it.
    static TokenizedStatement tokenize(const QString &sql, Output output = Output::Tokens,
                                       QString buffer = QString());
};

}  // namespace platform::db
