/*
 * Compiles a Like pattern into a list of elements and matches folded texts against it. compile()
 * folds the pattern's letters and set bounds, and matches() expects its text folded the same way,
 * so both sides must keep to one folding. Character sets are stored apart, and their elements
 * refer to them by index.
 */
#include "platform/db/JetLikePattern.h"

#include "platform/db/TextFold.h"

namespace platform::db {

std::optional<JetLikePattern> JetLikePattern::compile(const QString &pattern, Wildcards wildcards)
{
    const bool jet = wildcards == Wildcards::Jet;
    const char16_t anyRun = jet ? u'*' : u'%';
    const char16_t anyOne = jet ? u'?' : u'_';
    JetLikePattern result;
    const auto *p = reinterpret_cast<const char16_t *>(pattern.utf16());
    const char16_t *end = p + pattern.size();
    while (p < end) {
        const char16_t c = *p++;
        Element element{Element::Kind::Unit};
        if (c == anyRun) {
            element.kind = Element::Kind::AnyRun;
        } else if (c == anyOne) {
            element.kind = Element::Kind::AnyOne;
        } else if (jet && c == u'#') {
            element.kind = Element::Kind::Digit;
        } else if (c == u'[') {
            CharSet set;
            // The mark negates only as the first character after the bracket; further in it is an
            // ordinary member.
            if (p < end && (*p == u'!' || (!jet && *p == u'^'))) {
                set.negated = true;
                ++p;
            }
            while (p < end && *p != u']') {
                const char16_t low = textfold::fold(*p++);
                char16_t high = low;
                // "[a-c]" gives the range a to c, while in "[a-]" the hyphen stands before the
                // closing bracket and becomes a member itself. A range written backwards matches
                // nothing.
                if (p + 1 < end && *p == u'-' && p[1] != u']') {
                    high = textfold::fold(p[1]);
                    p += 2;
                }
                set.ranges.emplace_back(low, high);
            }
            if (p == end)
                return std::nullopt;
            ++p;
            // The negated "[!]" is kept: nothing lies inside an empty set, so it matches any one
            // unit.
            if (set.ranges.empty() && !set.negated)
                continue;  // "[]" matches the empty text
            element.kind = Element::Kind::Set;
            element.set = int(result.m_sets.size());
            result.m_sets.push_back(std::move(set));
        } else {
            element.unit = textfold::fold(c);
        }
        result.m_elements.push_back(element);
    }
    return result;
}

bool JetLikePattern::matchesOne(const Element &element, char16_t unit) const
{
    switch (element.kind) {
    case Element::Kind::AnyOne:
        return true;
    case Element::Kind::Digit:
        return unit >= u'0' && unit <= u'9';
    case Element::Kind::Unit:
        return unit == element.unit;
    case Element::Kind::Set: {
        const CharSet &set = m_sets[size_t(element.set)];
        bool inside = false;
        for (const auto &[low, high] : set.ranges)
            inside = inside || (unit >= low && unit <= high);
        return inside != set.negated;
    }
    // matches() deals with runs itself before it asks here.
    case Element::Kind::AnyRun:
        break;
    }
    return false;
}

// Every element but a run matches exactly one unit, so going back to the last run is enough.
bool JetLikePattern::matches(const std::u16string &text) const
{
    const size_t count = m_elements.size();
    constexpr size_t none = size_t(-1);
    size_t p = 0;
    size_t t = 0;
    size_t runElement = none;
    size_t runText = 0;
    // For "a*bc" on "abbc" the run first takes nothing, and "b" matches but "c" fails on the
    // second "b". The run then takes one unit, matching resumes at that second "b", and "bc" fits.
    while (t < text.size()) {
        if (p < count && m_elements[p].kind == Element::Kind::AnyRun) {
            runElement = ++p;
            runText = t;
        } else if (p < count && matchesOne(m_elements[p], text[t])) {
            ++p;
            ++t;
        } else if (runElement != none) {
            // The last run takes one unit more and the elements after it start over; without a run
            // before it, a mismatch is final.
            p = runElement;
            t = ++runText;
        } else {
            return false;
        }
    }
    // The text is used up, so only runs, which may be empty, can still be left over.
    while (p < count && m_elements[p].kind == Element::Kind::AnyRun)
        ++p;
    return p == count;
}

}  // namespace platform::db
