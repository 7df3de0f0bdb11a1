// The year answers of the greeting-flag jobs (the history year, the update year, the history
// tools): asked with an input box and taken only as a whole year from 1900 to 2999, so that an
// answer reaches a statement as a bound number and never as text.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace roster {

// Shows an input box: the prompt, its title, the text it starts with; nullopt on Cancel.
using InputBox = std::function<std::optional<QString>(const QString &prompt, const QString &title, const QString &text)>;

// Replaces the input box of the whole program (tests answer without a dialog); an empty box
// puts the dialog back.
void setInputBox(InputBox box);
std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &text);

// The year an answer names: digits only (full-width ones too, as the input method types them),
// blanks around them allowed, from 1900 to 2999.
std::optional<int> yearOf(const QString &answer);

// Asks for a year; nullopt on Cancel, or after telling the user that the answer names no year.
std::optional<int> askYear(const QString &prompt, const QString &title, const QString &text);

}  // namespace roster
