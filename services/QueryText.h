// Searching and trimming the SQL texts that the query-building members of zClt take apart. The
// Parts search keywords "without regard to case"; here that is the program's text comparison
// (core/TextCompare.h), and a keyword never matches inside a quoted literal: a user who searched
// for "where" or "Order By" must not have the statement cut inside the text they typed.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace services::querytext {

// Positions are 0-based; -1 when absent.
qsizetype find(const QString &text, const QString &word, qsizetype from = 0);
qsizetype findLast(const QString &text, const QString &word);
bool contains(const QString &text, const QString &word);
bool startsWith(const QString &text, const QString &word);
bool endsWith(const QString &text, const QString &word);
bool equals(const QString &a, const QString &b);

// The same for SQL keywords and clauses: occurrences between quotes ('...' or "...") are skipped.
qsizetype findKeyword(const QString &sql, const QString &word, qsizetype from = 0);
qsizetype findLastKeyword(const QString &sql, const QString &word);
bool containsKeyword(const QString &sql, const QString &word);

// Each run of text between quoted literals rewritten by `rewrite`; the literals stay as written.
QString mapOutsideLiterals(const QString &sql, const std::function<QString(const QString &)> &rewrite);
// Every occurrence of the character outside quoted literals replaced; a literal keeps its text.
QString replaceOutsideLiterals(const QString &sql, QChar find, const QString &with);
// The text cut at every `separator` that lies outside literals and parentheses, the parts as
// written; a last part of blanks only is left out.
QStringList splitOutsideLiterals(const QString &sql, QChar separator);

// Where the first "?" placeholder of a text stands: a "?" outside quoted literals, or a literal
// of the "?" and wildcards alone ('?', '?%', '%?%'; the span takes the quotes in). A "?" among
// other characters of a literal is data, a search term someone typed. Length 0 when none.
struct TextSpan {
    qsizetype position = -1;
    qsizetype length = 0;
};
TextSpan firstPlaceholder(const QString &sql);

// Every occurrence of find replaced, found without regard to case.
QString replaceAll(const QString &text, const QString &find, const QString &with);

// Trimming removes blanks (U+0020) only.
QString trimmed(const QString &text);
QString leftTrimmed(const QString &text);
QString rightTrimmed(const QString &text);

// A text literal: the text between apostrophes, each apostrophe inside doubled.
QString doubledQuotes(const QString &text);
QString quoted(const QString &text);
// Typed text inside a Like pattern: apostrophes doubled, and "[" written "[[]" so that it
// stays text instead of opening a character set that never closes.
QString likeText(const QString &typed);
// Typed text that a Like pattern must match as it stands: apostrophes doubled, and every
// wildcard of either route ("%", "_", "*", "?", "#") and "[" written as a one-character set.
QString likeLiteral(const QString &typed);
// The same for a pattern bound as a parameter: the wildcards set apart, apostrophes as they are.
QString likePatternLiteral(const QString &typed);

// The first select item: the text after "Select" up to the first "," or, with none, up to
// "From", trimmed; empty when there is no "Select".
QString firstSelectItem(const QString &sql);

// A number written plainly: no exponent, the shortest decimal form ("12", "-0.5", "1234.75").
QString plainNumber(double value);

// Digits with an optional sign and decimal point, nothing else: what a bare number may be.
bool isPlainNumber(const QString &text);

}  // namespace services::querytext
