#include "platform/db/TextFold.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace platform::db::textfold {

namespace {

using FoldTable = std::array<char16_t, 0x10000>;

// The units that fold to another, and what they fold to, taken from core::foldForCompare when
// the program was built.
constexpr std::pair<char16_t, char16_t> kFolds[] = {
#include "platform/db/FoldExceptions.inc"
};

const FoldTable &foldTable()
{
    // The program's first query builds the table, and the start waits for it: every unit is its
    // own fold but the few listed.
    static const std::unique_ptr<FoldTable> table = [] {
        auto result = std::make_unique_for_overwrite<FoldTable>();
        for (int unit = 0; unit < 0x10000; ++unit)
            (*result)[unit] = char16_t(unit);
        for (const auto &[unit, folded] : kFolds)
            (*result)[unit] = folded;
        return result;
    }();
    return *table;
}

// Reads UTF-8 as UTF-16 units; a malformed byte reads as U+FFFD.
class Utf16Reader {
public:
    Utf16Reader(const char *text, int length)
        : m_p(reinterpret_cast<const unsigned char *>(text)), m_end(m_p + length)
    {
    }

    bool next(char16_t &unit)
    {
        if (m_low) {
            unit = m_low;
            m_low = 0;
            return true;
        }
        if (m_p == m_end)
            return false;
        const unsigned char lead = *m_p++;
        if (lead < 0x80) {
            unit = lead;
            return true;
        }
        int extra = 0;
        char32_t code = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            unit = 0xFFFD;
            return true;
        }
        for (int i = 0; i < extra; ++i) {
            if (m_p == m_end || (*m_p & 0xC0) != 0x80) {
                unit = 0xFFFD;
                return true;
            }
            code = (code << 6) | (*m_p++ & 0x3F);
        }
        if (code < 0x10000) {
            unit = char16_t(code);
        } else {
            code -= 0x10000;
            unit = char16_t(0xD800 + (code >> 10));
            m_low = char16_t(0xDC00 + (code & 0x3FF));
        }
        return true;
    }

private:
    const unsigned char *m_p;
    const unsigned char *m_end;
    char16_t m_low = 0;
};

// Whether nothing but blanks (after folding) is left to read.
bool onlyBlanksLeft(Utf16Reader reader, const FoldTable &table)
{
    char16_t unit = 0;
    while (reader.next(unit)) {
        if (table[unit] != u' ')
            return false;
    }
    return true;
}

}  // namespace

char16_t fold(char16_t unit)
{
    return foldTable()[unit];
}

QString aboveEveryTextBeginningWith(QStringView prefix)
{
    const FoldTable &table = foldTable();
    QString bound;
    bound.reserve(prefix.size());
    for (const QChar c : prefix)
        bound.append(QChar(table[c.unicode()]));
    while (!bound.isEmpty()) {
        for (char32_t unit = bound.back().unicode() + 1; unit <= 0xFFFF; ++unit) {
            if (table[unit] == unit) {
                bound.back() = QChar(char16_t(unit));
                return bound;
            }
        }
        bound.chop(1);
    }
    return bound;
}

int compareUtf8(const char *a, int aLength, const char *b, int bLength)
{
    // Equal bytes fold alike: the comparison starts at the character where they first differ
    // (keys that are grouped or sorted mostly share a long beginning, or are equal).
    const int shorter = std::min(aLength, bLength);
    int same = 0;
    while (same < shorter && a[same] == b[same])
        ++same;
    if (same == aLength && same == bLength)
        return 0;
    // Back to the first byte of its character, in the text that has a byte there.
    const auto continues = [&](int at) { return ((at < aLength ? a[at] : b[at]) & 0xC0) == 0x80; };
    while (same > 0 && continues(same))
        --same;
    const FoldTable &table = foldTable();
    Utf16Reader left(a + same, aLength - same);
    Utf16Reader right(b + same, bLength - same);
    // Trailing blanks are no part of the text: a text ends where only blanks follow.
    for (;;) {
        char16_t x = 0;
        char16_t y = 0;
        const bool hasX = left.next(x);
        const bool hasY = right.next(y);
        if (!hasX)
            return !hasY || (table[y] == u' ' && onlyBlanksLeft(right, table)) ? 0 : -1;
        if (!hasY)
            return table[x] == u' ' && onlyBlanksLeft(left, table) ? 0 : 1;
        const char16_t fx = table[x];
        const char16_t fy = table[y];
        if (fx == fy)
            continue;
        if (fx == u' ' && onlyBlanksLeft(left, table))
            return -1;
        if (fy == u' ' && onlyBlanksLeft(right, table))
            return 1;
        return fx < fy ? -1 : 1;
    }
}

void foldUtf8(const char *text, int length, std::u16string &out)
{
    const FoldTable &table = foldTable();
    out.clear();
    Utf16Reader reader(text, length);
    char16_t unit = 0;
    while (reader.next(unit))
        out.push_back(table[unit]);
}

void foldKey(QStringView text, QString &key)
{
    const FoldTable &table = foldTable();
    qsizetype length = text.size();
    while (length > 0 && table[text[length - 1].unicode()] == u' ')
        --length;
    key.resize(length);
    char16_t *out = reinterpret_cast<char16_t *>(key.data());
    for (qsizetype i = 0; i < length; ++i)
        out[i] = table[text[i].unicode()];
}

}  // namespace platform::db::textfold
