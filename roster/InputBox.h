// The roster's input box: one question with a proposed answer. Tests put their own answers in
// place of the dialog.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace roster {

// nullopt when the user cancelled.
using TextQuestion = std::function<std::optional<QString>(const QString &prompt, const QString &proposed)>;

// An empty question puts the dialog back.
void setTextQuestion(TextQuestion question);
std::optional<QString> inputBox(const QString &prompt, const QString &proposed);

}  // namespace roster
