// The in-place editor of one cell and the rules that turn its text into the cell's value by
// Kind. The Attribute meanings (README.md): text cells take a character class in
// Attribute(0), a limit in characters in Attribute(2) and multi-line in Attribute(3); integer
// cells the characters of their format in Attribute(0); real cells a display mask in
// Attribute(0) and a currency mark in Attribute(2); formatted, date and time cells a pattern in
// Attribute(0). Every way text enters a cell, typed, pasted or set by the program, is judged
// by the cell's entry rule (core/EntryRule.h).
#pragma once

#include "platform/slipgrid/SlipCell.h"

#include "platform/win/EntryValidator.h"

#include "core/EntryRule.h"

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace platform::slipgrid {

// Accepts what the character class and the cell's entry rule allow, key by key; "A" and "a"
// turn letters to upper or lower case as they are typed. A character outside the class is
// refused unsaid.
class CellEntryValidator : public win::EntryValidator {
public:
    CellEntryValidator(const SlipCell &cell, QLineEdit &line);
    static bool allowed(const QString &charClass, QChar c);

protected:
    bool admits(QString &input) const override;

private:
    QString m_class;
};

namespace CellEditor {

// A line editor, or a plain-text editor for a multi-line text cell; no editor for labels and
// check boxes.
QWidget *create(const SlipCell &cell, QWidget *parent);
QString text(const QWidget *editor);
void setText(QWidget *editor, const QString &text);
// A multi-line editor has no validator: from now on a change that lengthens the text past the
// cell's limit or with half of a surrogate pair is taken back whole, said, and told to `refused`.
// A loaded text longer than the limit stays.
void refuseOverLimit(QWidget *editor, const SlipCell &cell, const std::function<void()> &refused);
bool isMultiLine(const QWidget *editor);
void insertLineBreak(QWidget *editor);

// The text an editor opens with for a stored value.
QString editText(const SlipCell &cell, const core::Variant &value);
// The entry rule of a cell: a text cell's limit and lines, a number cell's range from its
// format (an integer cell's characters, a real cell's mask).
core::EntryRule entryRule(const SlipCell &cell);
// The value an edit stores: a number for real and integer cells, a date for date cells, the
// text for the others; "" for an empty edit. Nullopt when the text is not a value of the kind.
std::optional<core::Variant> valueOf(const SlipCell &cell, const QString &text);
// The value text entered into the cell gives it by its entry rule; nullopt, said on the status
// line, when the cell refuses it.
std::optional<core::Variant> enteredValue(const SlipCell &cell, const QString &text);
// The text a cell shows for a value.
QString displayText(const SlipCell &cell, const core::Variant &value);

}  // namespace CellEditor

}  // namespace platform::slipgrid
