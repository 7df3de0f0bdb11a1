// The in-place editor of one cell and the rules that turn its text into the cell's value by
// Kind. The Attribute meanings (README.md): text cells take a character class in
// Attribute(0), a limit in CP932 bytes in Attribute(2) and multi-line in Attribute(3); integer
// cells a character limit in Attribute(0); real cells a display mask in Attribute(0) and a
// currency mark in Attribute(2); formatted, date and time cells a pattern in Attribute(0).
#pragma once

#include "platform/slipgrid/SlipCell.h"

#include <QString>
#include <QValidator>

#include <optional>

class QWidget;

namespace platform::slipgrid {

// Accepts only what the character class and the byte limit allow; "A" and "a" turn letters
// to upper or lower case as they are typed.
class CellTextValidator : public QValidator {
public:
    CellTextValidator(QString charClass, int byteLimit, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
    static bool allowed(const QString &charClass, QChar c);

    // The byte limit (0: none), and whether the input last refused was refused for it alone.
    int byteLimit() const { return m_byteLimit; }
    bool refusedForLength() const { return m_refusedForLength; }

private:
    QString m_class;
    int m_byteLimit;
    mutable bool m_refusedForLength = false;
};

namespace CellEditor {

// A line editor, or a plain-text editor for a multi-line text cell; no editor for labels and
// check boxes.
QWidget *create(const SlipCell &cell, QWidget *parent);
QString text(const QWidget *editor);
void setText(QWidget *editor, const QString &text);
bool isMultiLine(const QWidget *editor);
void insertLineBreak(QWidget *editor);

// The text an editor opens with for a stored value.
QString editText(const SlipCell &cell, const core::Variant &value);
// The value an edit stores: a number for real and integer cells, a date for date cells, the
// text for the others; "" for an empty edit. Nullopt when the text is not a value of the kind.
std::optional<core::Variant> valueOf(const SlipCell &cell, const QString &text);
// The text a cell shows for a value.
QString displayText(const SlipCell &cell, const core::Variant &value);

}  // namespace CellEditor

}  // namespace platform::slipgrid
