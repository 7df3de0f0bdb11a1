// Text as the database's text columns compare it: letter case and full-width ASCII folded the
// way core::foldForCompare folds them, trailing blanks ignored. The fold is taken one UTF-16 unit at a time from a
// table of what that function gives (listed as the program is built), so sorting and matching need
// no allocation per value.
#pragma once

#include <QString>
#include <QStringView>

#include <string>

namespace platform::db::textfold {

char16_t fold(char16_t unit);

// Compares two UTF-8 texts unit by unit in their folded UTF-16 form: the order of
// core::compareText, without converting either text, except that trailing blanks are ignored
// (as Jet's "=" and sort ignore them): "a " equals "a" and " " equals "".
int compareUtf8(const char *a, int aLength, const char *b, int bLength);

// The folded UTF-16 units of UTF-8 text, written into out (which is cleared first).
void foldUtf8(const char *text, int length, std::u16string &out);

// The text as this comparison sees it, written into key (whose room is reused): folded, trailing
// blanks dropped. Two texts compare equal exactly when their keys are equal, and keys compared
// unit by unit keep the texts' order, so a key stands for its text in a hash or a sort.
void foldKey(QStringView text, QString &key);

// The least text that this comparison puts above every text beginning with the prefix (a range's
// upper bound that holds whatever character follows the prefix): the prefix folded, its last unit
// raised to the next unit that is its own fold, carrying to the unit before when there is none.
// Empty when no text is above them all (a prefix of U+FFFF only).
QString aboveEveryTextBeginningWith(QStringView prefix);

}  // namespace platform::db::textfold
