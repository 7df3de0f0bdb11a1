// The pure rules of the slip toolbar's search: the key items a host names ("K.sz個人-K.sa個人,
// k.sz勤務先:condition"), what a number box accepts as a slip number, how typed text becomes a
// value inside a Like pattern, and which released key starts which typing search.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace slip {

struct SearchKeyItem {
    QString field;      // as written, qualifier included ("K.sz個人")
    QString condition;  // the WHERE text after ":", empty for none
    // Set only for the item that pairs a name field with its reading field ("-").
    QString compositionField;
    QString readingField;
};

// The items of a comma text, in order; blank items are left out.
std::vector<SearchKeyItem> parseSearchKeys(const QString &text);

// The canonical digits of a whole positive number that fits a Long, nothing else around it
// but blanks; nullopt for anything else ("1 or 1=1", "0", "1.5", "").
std::optional<QString> slipNumber(const QString &text);

// Typed text as it must stand inside a Like pattern of the route so that it matches only
// itself: the route's wildcards and "[" written as one-character sets. (Apostrophes are the
// placeholder filler's.)
QString likeLiteral(const QString &typed, bool local);

// A composition still written in kana only, not yet converted.
bool kanaOnly(const QString &text);

// What the typing search does after a key is released.
enum class TypingStep { Enter, Nothing, SearchComposition, SearchReading };
TypingStep typingStepOf(int keyCode);

}  // namespace slip
