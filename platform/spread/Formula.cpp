/*
 * Evaluates arithmetic over cell values by recursive descent: expression adds and subtracts what
 * term returns, term multiplies and divides what factor returns, and factor reads signs, brackets,
 * numbers, references and range functions. All of them move one shared position forward through
 * the text. Any error is thrown as Failure and turned into an empty result by evaluateFormula. The
 * column helpers at the end convert between letters and numbers counted from 1.
 */
#include "platform/spread/Formula.h"

#include "core/Convert.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace platform::spread {

namespace {

// Carries no reason, since the caller learns only that there is no result.
struct Failure {};

// Keeps references to the text and the reader, so it must not outlive the call that made it.
class Parser {
public:
    Parser(const QString &text, int row, const CellReader &cell) : m_text(text), m_row(row), m_cell(cell) {}

    double parse()
    {
        const double result = expression();
        skipBlanks();
        // The whole text has to be used up: "1+2 3" fails instead of giving 3.
        if (m_pos != m_text.size())
            throw Failure();
        return result;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool take(QChar c)
    {
        // Blanks are skipped even when the character does not match; apart from that a failed take
        // leaves the position alone, so callers can try one sign after another.
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    double expression()
    {
        // The loop groups from the left: 10-4-3 is 3, where recursion on the right side would give
        // 9.
        double value = term();
        for (;;) {
            if (take(u'+'))
                value += term();
            else if (take(u'-'))
                value -= term();
            else
                return value;
        }
    }

    double term()
    {
        double value = factor();
        for (;;) {
            if (take(u'*')) {
                value *= factor();
            } else if (take(u'/')) {
                const double divisor = factor();
                // Fails the whole formula, so no infinity or NaN arises from a zero divisor.
                if (divisor == 0)
                    throw Failure();
                value /= divisor;
            } else {
                return value;
            }
        }
    }

    double factor()
    {
        // Calls itself, so signs can be repeated and bind tighter than the operators: "2*-3" is -6
        // and "--2" is 2.
        if (take(u'-'))
            return -factor();
        if (take(u'+'))
            return factor();
        if (take(u'(')) {
            const double value = expression();
            if (!take(u')'))
                throw Failure();
            return value;
        }
        skipBlanks();
        if (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
            return number();
        const QString word = letters();
        if (word.isEmpty())
            throw Failure();
        // The bracket after the letters decides between a function such as SUM( and a column such
        // as A1.
        if (take(u'('))
            return function(word);
        const auto [col, row] = reference(word);
        return cellNumber(col, row);
    }

    double number()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
            ++m_pos;
        bool ok = false;
        const double value = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            throw Failure();
        return value;
    }

    QString letters()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        // Only ASCII letters count, and they are returned in capitals, so "sum(a1:a3)" works too.
        while (m_pos < m_text.size() && m_text[m_pos].isLetter() && m_text[m_pos].unicode() < 128)
            ++m_pos;
        return m_text.mid(start, m_pos - start).toUpper();
    }

    // The row part of a reference after its letters: digits, or "#" for the formula's row.
    std::pair<int, int> reference(const QString &word)
    {
        const int col = columnNumber(word);
        if (col == 0 || m_pos >= m_text.size())
            throw Failure();
        // In a formula evaluated for row 5, "A#*B#" multiplies A5 by B5.
        if (m_text[m_pos] == u'#') {
            ++m_pos;
            return {col, m_row};
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos].isDigit())
            ++m_pos;
        // toInt gives 0 for missing digits and for a number too large for an int, so the test
        // below refuses both along with row 0.
        const int row = m_text.mid(start, m_pos - start).toInt();
        if (row < 1)
            throw Failure();
        return {col, row};
    }

    double cellNumber(int col, int row) const { return core::Val(m_cell(col, row)); }

    double function(const QString &name)
    {
        // factor has already taken the opening bracket. Exactly one range is accepted, and its
        // colon is required even for a single cell.
        const auto [col1, row1] = reference(letters());
        if (!take(u':'))
            throw Failure();
        const auto [col2, row2] = reference(letters());
        if (!take(u')'))
            throw Failure();
        std::vector<double> values;
        // The corners may come in any order: B3:A1 covers the same six cells as A1:B3. At least
        // one cell is always read, which the average, minimum and maximum rely on.
        for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c) {
            for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
                values.push_back(cellNumber(c, r));
        }
        double sum = 0;
        for (const double value : values)
            sum += value;
        if (name == u"SUM")
            return sum;
        if (name == u"AVG" || name == u"AVERAGE")
            return sum / double(values.size());
        if (name == u"MIN")
            return *std::min_element(values.begin(), values.end());
        if (name == u"MAX")
            return *std::max_element(values.begin(), values.end());
        // An unknown name is noticed only here, after its cells were read.
        throw Failure();
    }

    const QString &m_text;
    const int m_row;
    const CellReader &m_cell;
    qsizetype m_pos = 0;
};

}  // namespace

// The formula comes without a leading "=", which the parser would refuse.
std::optional<double> evaluateFormula(const QString &formula, int row, const CellReader &cell)
{
    try {
        return Parser(formula, row, cell).parse();
    } catch (const Failure &) {
        return std::nullopt;
    }
}

int columnNumber(const QString &letters)
{
    // Three letters at most keep the number small: "ZZZ" is 18278. 0 means the text is no column.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int number = 0;
    for (const QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        // Base 26 with digits from 1 to 26: "AB" is 1 * 26 + 2 = 28.
        number = number * 26 + (u - u'A' + 1);
    }
    return number;
}

QString columnLetters(int col)
{
    QString letters;
    // There is no digit 0, hence the 1 taken off at each step: 28 gives B, then 1 gives A, making
    // "AB". A column below 1 gives an empty text.
    for (; col > 0; col = (col - 1) / 26)
        letters.prepend(QChar(u'A' + (col - 1) % 26));
    return letters;
}

}  // namespace platform::spread
