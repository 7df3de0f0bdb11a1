/*
 * Puts a question to the installed function, or to Qt's modal text dialog while none is installed.
 */
#include "roster/InputBox.h"

#include "core/Sys.h"

#include <QApplication>
#include <QInputDialog>

namespace roster {
namespace {

TextQuestion &installedQuestion()
{
    // Built on first use and kept for the whole run, so an installed question stays until another
    // replaces it.
    static TextQuestion question;
    return question;
}

}  // namespace

void setTextQuestion(TextQuestion question)
{
    installedQuestion() = std::move(question);
}

std::optional<QString> inputBox(const QString &prompt, const QString &proposed)
{
    if (installedQuestion())
        return installedQuestion()(prompt, proposed);
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), Sys::sAppTtl, prompt,
                                                 QLineEdit::Normal, proposed, &ok);
    if (!ok)
        return std::nullopt;
    // OK on an emptied field gives an empty text, which callers can tell from nullopt.
    return answer;
}

}  // namespace roster
