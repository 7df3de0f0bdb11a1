// A Like pattern as Jet reads it, matched without regard to letter case and width. The local
// route's patterns use "*" (any run), "?" (one character) and "#" (one digit); the main route's
// "%" and "_", where "*", "?" and "#" stand for themselves. Both take [abc], [a-z] and [!abc]
// (the main route also [^abc]), so "[*]" matches an asterisk.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::db {

class JetLikePattern {
public:
    enum class Wildcards { Jet, Ansi };

    // nullopt for a pattern with an unclosed "[".
    static std::optional<JetLikePattern> compile(const QString &pattern, Wildcards wildcards);

    // text: already folded (textfold).
    bool matches(const std::u16string &foldedText) const;

private:
    struct CharSet {
        std::vector<std::pair<char16_t, char16_t>> ranges;
        bool negated = false;
    };
    struct Element {
        enum class Kind { AnyRun, AnyOne, Digit, Unit, Set };
        Kind kind;
        char16_t unit = 0;
        int set = -1;
    };

    bool matchesOne(const Element &element, char16_t unit) const;

    std::vector<Element> m_elements;
    std::vector<CharSet> m_sets;
};

}  // namespace platform::db
