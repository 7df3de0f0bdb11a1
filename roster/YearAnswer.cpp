/*
 * Gets a typed answer and reads a year from it. askYear takes the text from inputBox, which
 * prefers the installed box to the dialog, and lets yearOf judge it.
 */
#include "roster/YearAnswer.h"

#include "core/Messages.h"
#include "core/Sys.h"

#include <QApplication>
#include <QInputDialog>

namespace roster {
namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2999;

InputBox &installedInputBox()
{
    static InputBox box;
    return box;
}

std::optional<QString> dialogInputBox(const QString &prompt, const QString &title, const QString &text)
{
    QInputDialog input(QApplication::activeWindow());
    input.setWindowTitle(title.isEmpty() ? Sys::sAppTtl : title);
    input.setLabelText(prompt);
    input.setTextValue(text);
    if (input.exec() != QDialog::Accepted)
        return std::nullopt;
    return input.textValue();
}

}  // namespace

void setInputBox(InputBox box)
{
    installedInputBox() = std::move(box);
}

std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &text)
{
    const InputBox &box = installedInputBox();
    return box ? box(prompt, title, text) : dialogInputBox(prompt, title, text);
}

std::optional<int> yearOf(const QString &answer)
{
    const QString digits = answer.trimmed();
    // At most four characters pass, so the sum below cannot exceed 9999.
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    int year = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        // Only ASCII and full-width digits count; a sign, an inner blank or another script's digit
        // gives -1 and refuses the whole answer.
        const int digit = u >= u'0' && u <= u'9' ? u - u'0' : u >= u'０' && u <= u'９' ? u - u'０' : -1;
        if (digit < 0)
            return std::nullopt;
        // "２０２４" builds up as 2, 20, 202, 2024.
        year = year * 10 + digit;
    }
    // Short answers stop here: "24" is all digits but lies below 1900.
    if (year < kFirstYear || year > kLastYear)
        return std::nullopt;
    return year;
}

std::optional<int> askYear(const QString &prompt, const QString &title, const QString &text)
{
    const std::optional<QString> answer = inputBox(prompt, title, text);
    // Cancel ends without a message; an empty answer that was accepted goes on and gets one.
    if (!answer)
        return std::nullopt;
    const std::optional<int> year = yearOf(*answer);
    if (!year)
        Sys::syMsgBox(QStringLiteral("注意:年は 1900 から 2999 までの数字で指定して下さい"));
    return year;
}

}  // namespace roster
