// One entry rule per column: what every way of putting text into a stored field takes, whether
// the user types it, pastes it into a cell or over a block of cells, or the program sets it. The
// grid and slip controls turn their cells into rules and judge every entry by them, so that a
// column takes the same text in every window.
//
// A text field takes as many characters as its column holds (Text(n) counts characters, so a
// full-width and a half-width character count one each); a one-line field takes TABs and line
// breaks as blanks, a memo keeps them. A number field takes a number it can read within its
// range, full-width digits and signs read as their half-width forms; a date field a date the date
// reader reads. No field takes text holding half of a surrogate pair. What a field refuses is
// said on the status line, and the field keeps what it held.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <functional>
#include <limits>
#include <optional>

namespace core {

struct EntryRule {
    enum class Kind { Text, Number, Date, Other };
    Kind kind = Kind::Other;
    int limit = 0;           // Text: the most characters; 0 none
    bool multiLine = false;  // Text: a memo, which keeps TABs and line breaks
    double lowest = -std::numeric_limits<double>::infinity();  // Number: the range it holds
    double highest = std::numeric_limits<double>::infinity();
    int decimals = 0;        // Number: the places the range is said with
    bool whole = false;      // Number: integers only
    bool percent = false;    // Number: typed with a trailing "%"
};

enum class EntryVerdict {
    Taken,
    TooLong,
    Unreadable,
    BrokenCharacter,  // half of a surrogate pair without its other half
};

EntryRule textRule(int limit, bool multiLine);
EntryRule numberRule(double lowest, double highest, int decimals, bool whole);
EntryRule dateRule();

// The largest number a field of the format holds: an integer field as many nines as its format
// has characters, at most eight; a real field its format with every picture character a nine
// ("#,##0.00" holds 9,999.99).
double integerFieldBound(int formatLength);
double realFieldBound(const QString &format);

// The text as the field keeps it: a one-line field's TABs and line breaks become blanks; a number
// field's full-width digits, signs, points and separators their half-width forms.
QString enteredText(const EntryRule &rule, const QString &text);

// A number as typed: thousands separators and a leading currency mark dropped, blanks around it
// trimmed; digits with one sign and one point (none for a whole number), nothing else ("1e3"
// and "12abc" do not read). Nullopt when it does not read, or reads as no finite number.
std::optional<double> enteredNumber(const EntryRule &rule, const QString &text);

// The verdict on a text entered whole (after enteredText): a text past the limit is too long; a
// number that does not read or lies outside the range, or a date the date reader does not read
// ("2024/02/30", "2024/13/01"), is unreadable; a blank number or date empties the field; text
// with half of a surrogate pair is broken in every field. A control may judge a value further
// when it reads it (a date cell's first and last days).
EntryVerdict entryVerdict(const EntryRule &rule, const QString &text);
// The verdict on a text still being typed: a number may be unfinished ("-", "1."), and a date
// is read when it is whole.
EntryVerdict typingVerdict(const EntryRule &rule, const QString &text);

// Why the field did not take the entry; empty for an entry taken.
QString refusalText(const EntryRule &rule, EntryVerdict verdict);
// Says it on the status line.
void sayRefused(const EntryRule &rule, EntryVerdict verdict);

// The one judge of text entered whole: the text as the field keeps it, judged by the rule, then
// read by the field's control (`read` gives nullopt for what is no value of the field). The value
// the field takes; nullopt, said, when the field refuses the entry.
std::optional<Variant> admitEntry(const EntryRule &rule, const QString &text,
                                  const std::function<std::optional<Variant>(const QString &)> &read);

// While one lives, refusals are gathered and the first is said once when it ends: a paste over
// many cells says one line, not one per cell. Scopes nest; the outermost says.
class EntryRefusals {
public:
    EntryRefusals();
    ~EntryRefusals();
    EntryRefusals(const EntryRefusals &) = delete;
    EntryRefusals &operator=(const EntryRefusals &) = delete;
    // Whether an entry was refused while this scope lived.
    bool any() const { return m_first.has_value(); }

private:
    friend void sayRefused(const EntryRule &rule, EntryVerdict verdict);
    EntryRefusals *m_outer;
    std::optional<std::pair<EntryRule, EntryVerdict>> m_first;
};

}  // namespace core
