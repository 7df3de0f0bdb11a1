// What a line editor under a column's entry rule (core/EntryRule.h) takes as it is typed or pasted
// into: a key or a paste the rule refuses is refused whole, and said. In a number field a refused
// key refuses the whole typing: the field goes back to the text it held before the typing began
// and takes no further key until it is left, as a refused paste leaves it, so that "1e400" typed
// into a field of -99 to 99 never leaves "14". The text the program sets is not judged here.
#pragma once

#include "core/EntryRule.h"

#include <QValidator>

#include <optional>

class QLineEdit;

namespace platform::win {

class EntryValidator : public QValidator {
    Q_OBJECT
public:
    // Judges what the line editor takes from now on; the editor owns the validator.
    EntryValidator(const core::EntryRule &rule, QLineEdit &line);

    const core::EntryRule &rule() const { return m_rule; }
    State validate(QString &input, int &pos) const override;
    // A typing refused whole leaves the field with the text it held before the typing began.
    bool typingRefused() const { return m_typingRefused; }

signals:
    // An entry was refused, and said on the status line as `said` tells it (empty for a character
    // refused unsaid).
    void refused(const QString &said);

protected:
    // A further judge of each entry, before the rule's (a slip cell's character class): it may
    // shape the input and refuses it, unsaid, by returning false.
    virtual bool admits(QString &input) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rejected();
    void typingBegins();

    core::EntryRule m_rule;
    QLineEdit &m_line;
    QString m_before;  // the text before the typing began
    mutable core::EntryVerdict m_verdict = core::EntryVerdict::Taken;
    mutable bool m_userRejected = false;  // the input last judged was typed and refused
    mutable bool m_typingRefused = false;
    mutable bool m_shaping = false;  // the editor is about to set the typed text as shaped here
};

// The entry rule a line editor is judged by; nullopt for one under no rule.
std::optional<core::EntryRule> entryRuleOf(const QLineEdit &line);

}  // namespace platform::win
