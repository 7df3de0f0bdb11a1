#include "platform/win/EntryValidator.h"

#include <QEvent>
#include <QLineEdit>

#include <utility>

namespace platform::win {

EntryValidator::EntryValidator(const core::EntryRule &rule, QLineEdit &line)
    : QValidator(&line), m_rule(rule), m_line(line), m_before(line.text())
{
    line.setValidator(this);
    connect(&line, &QLineEdit::inputRejected, this, &EntryValidator::rejected);
    // The program's text (the line editor unmodified) is where a typing begins; the text this
    // validator shaped or put back, which the editor sets as the program's, is not.
    connect(&line, &QLineEdit::textChanged, this, [this] {
        if (!std::exchange(m_shaping, false) && !m_line.isModified())
            typingBegins();
    });
    line.installEventFilter(this);
}

bool EntryValidator::admits(QString &) const
{
    return true;
}

QValidator::State EntryValidator::validate(QString &input, int &pos) const
{
    const QString given = input;
    input = core::enteredText(m_rule, input);
    m_verdict = core::EntryVerdict::Taken;
    m_userRejected = false;
    const bool admitted = admits(input);
    // Only what the user types or pastes is judged: the line editor is modified by then.
    if (!m_line.isModified())
        return Acceptable;
    if (!admitted || m_typingRefused) {
        m_userRejected = true;
        return Invalid;
    }
    m_verdict = core::typingVerdict(m_rule, input);
    if (m_verdict == core::EntryVerdict::Taken) {
        m_shaping = input != given;
        return Acceptable;
    }
    if (m_rule.kind != core::EntryRule::Kind::Number) {
        m_userRejected = true;
        return Invalid;
    }
    // A number's keys make one value: after a refused one, those typed next would make another.
    m_typingRefused = true;
    core::sayRefused(m_rule, m_verdict);
    emit const_cast<EntryValidator *>(this)->refused(core::refusalText(m_rule, m_verdict));
    input = m_before;
    pos = int(input.size());
    m_shaping = input != given;
    return Acceptable;
}

void EntryValidator::rejected()
{
    if (!std::exchange(m_userRejected, false))
        return;
    core::sayRefused(m_rule, m_verdict);
    emit refused(core::refusalText(m_rule, m_verdict));
}

void EntryValidator::typingBegins()
{
    m_before = m_line.text();
    m_typingRefused = false;
}

bool EntryValidator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_line && event->type() == QEvent::FocusOut)
        typingBegins();
    return QValidator::eventFilter(watched, event);
}

std::optional<core::EntryRule> entryRuleOf(const QLineEdit &line)
{
    if (const auto *validator = dynamic_cast<const EntryValidator *>(line.validator()))
        return validator->rule();
    return std::nullopt;
}

}  // namespace platform::win
