// The recursive-descent parser behind JetTranslator: it reads the tokens of one Jet statement
// and writes the SQLite statement clause by clause into a Translation. Its members are grouped
// by what they read, each group in a source file of its own: JetParser.cpp (tokens, values,
// the statement), JetParserExpressions.cpp, JetParserQueries.cpp (SELECT, INSERT, UPDATE,
// DELETE) and JetParserSchema.cpp (CREATE, ALTER, DROP).
#pragma once

#include "platform/db/JetTokenizer.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Translation.h"

#include "core/NestingDepth.h"

#include <QString>
#include <QStringView>

#include <span>
#include <string_view>
#include <vector>

namespace platform::db {

class JetParser {
public:
    JetParser(const TokenizedStatement &statement, const JetTranslator::Context &context);

    // Throws JetSqlError when the statement is not taken.
    Translation run();

private:
    using Kind = JetToken::Kind;
    using Reason = JetSqlError::Reason;

    // An expression as translated, with what the text alone tells of it.
    struct Expr {
        QString sql;
        ValueType type = ValueType::Unknown;
        QString column;  // set for a plain column reference
        QString qualifier;
        int binding = 0;  // set when the expression is one bound value: its placeholder number
        bool dateColumn = false;
    };

    struct ColumnDefinition {
        QString name;
        QString sql;
        bool counter = false;
        bool primaryKey = false;
    };

    // Tokens (JetParser.cpp)
    const JetToken &peek(size_t ahead = 0) const;
    const JetToken &next();
    bool acceptWord(QStringView word);
    void expectWord(QStringView word);
    bool acceptSymbol(QStringView symbol);
    void expectSymbol(QStringView symbol);
    [[noreturn]] void fail(Reason reason, const QString &message) const;
    [[noreturn]] void unexpected(const QString &expected = QString()) const;
    void refuseServerVariables() const;
    // Refuses a statement nested deeper than the bound every reader of outside text keeps.
    void checkDepth(const core::NestingDepth &level) const;
    void finish();
    bool isNameToken(const JetToken &token) const;
    QString parseName();
    bool isDateColumn(const QString &column) const;
    static bool isOneOf(QStringView word, std::span<const std::u16string_view> words);
    static bool isReservedWord(QStringView word);
    static QString quoteName(const QString &name);
    static QString quoteText(const QString &text);

    // Values (JetParser.cpp)
    QString placeholder(const Binding &binding);
    Expr literal(const JetToken &token);
    QString inlineLiteral(const JetToken &token) const;
    Expr parameter();
    void matchDateColumn(const Expr &column, const Expr &value);

    // Expressions (JetParserExpressions.cpp)
    static Expr binary(const Expr &left, QStringView op, const Expr &right, ValueType type);
    static Expr plus(const Expr &left, const Expr &right);
    // Jet compares every text without regard to case and width, not only plain columns: an
    // expression that is not a plain column and may hold text compares, groups and sorts by the
    // text columns' collation. Numbers keep comparing as numbers (SQLite collates only two texts).
    static Expr collated(Expr e);
    Expr parseExpression() { return parseOr(); }
    Expr parseOr();
    Expr parseAnd();
    Expr parseNot();
    Expr parsePredicate();
    Expr parseAdditive();
    Expr parseMultiplicative();
    Expr parseUnary();
    Expr parsePrimary();
    Expr parseWord();
    Expr parseColumnReference();
    Expr parseFunction();

    // Queries and changes (JetParserQueries.cpp)
    QString parseSelect(std::vector<ResultColumnHint> *hints);
    QString parseSelectList(std::vector<ResultColumnHint> *hints);
    void parseInto();
    QString parseFromList(QString *oneTable = nullptr);
    QString parseFromItem();
    QString parseTablePrimary();
    QString parseTableAlias();
    QString parseOrderList(bool directions);
    QString parseInsert();
    QString parseUpdate();
    QString parseDelete();

    // Schema (JetParserSchema.cpp)
    QString parseSchema();
    ColumnDefinition parseColumnDefinition();
    QString parseNameList();
    QString parseCreateTable();
    QString parseCreateIndex(bool unique);
    QString parseAlterTable();

    const std::vector<JetToken> &m_tokens;
    const JetTranslator::Context &m_context;
    size_t m_pos = 0;
    Translation m_out;
    bool m_inline = false;  // literals go into the text itself
    int m_nextParameter = 0;
    QString m_counterColumn;
    QString m_rowSource;  // the one table of a query, or its alias
    int m_depth = 0;      // levels of nesting entered: brackets, unary operators, subqueries
};

}  // namespace platform::db
