/*
 * Makes the editor widget for a cell, fills it from the stored value and turns its text back into
 * a value. The rule built by entryRule() is the shared ground: the line validator, the multi-line
 * limit, the number conversion and enteredValue() all take it from there. For an edit, editText()
 * gives the opening text, and enteredValue() hands the rule to core::admitEntry with valueOf() as
 * the conversion. displayText() goes the other way for drawing, with masks, patterns and the
 * currency mark applied.
 */
#include "platform/slipgrid/CellEditor.h"

#include "core/Convert.h"
#include "core/Format.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace platform::slipgrid {

using namespace Qt::StringLiterals;

// Only a text cell has its class in Attribute(0); for number cells that attribute is a length or a
// mask. They get an empty class, which allowed() lets through whole.
CellEntryValidator::CellEntryValidator(const SlipCell &cell, QLineEdit &line)
    : win::EntryValidator(CellEditor::entryRule(cell), line),
      m_class(cell.Kind == KindText ? core::CStr(cell.Attribute(0)) : QString())
{
}

// Class names are compared with their case, so "A" and "a" are different classes. "9" takes signs,
// separators, brackets and the blank besides digits, enough for dates and phone numbers.
bool CellEntryValidator::allowed(const QString &charClass, QChar c)
{
    const char16_t u = c.unicode();
    const bool ascii = u >= 0x20 && u < 0x7F;
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (charClass.isEmpty() || charClass == u"Z")
        return true;
    if (charClass == u"k")  // katakana of both widths, the long vowel mark and blanks
        return (u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF65 && u <= 0xFF9F) || u == 0x20 || u == 0x3000;
    if (charClass == u"Aa9")
        return ascii;
    if (charClass == u"Aa")
        return letter || u == ' ';
    if (charClass == u"A")
        return (u >= 'A' && u <= 'Z') || u == ' ';
    if (charClass == u"a")
        return (u >= 'a' && u <= 'z') || u == ' ';
    if (charClass == u"9")
        return (u >= '0' && u <= '9') || QStringView(u"-+.,/:() ").contains(c);
    // A class not listed above restricts nothing, the same as an empty one or "Z".
    return true;
}

bool CellEntryValidator::admits(QString &input) const
{
    // The case is changed before the check, as a "b" typed into an "A" cell would otherwise be
    // refused instead of becoming "B". The caller sees the change through the reference.
    if (m_class == u"A")
        input = input.toUpper();
    else if (m_class == u"a")
        input = input.toLower();
    return std::all_of(input.cbegin(), input.cend(), [this](QChar c) { return allowed(m_class, c); });
}

namespace CellEditor {

namespace {

int attributeNumber(const SlipCell &cell, int n) { return core::CLng(cell.Attribute(n), 0); }

bool attributeFlag(const SlipCell &cell, int n) { return core::CBool(cell.Attribute(n), false); }

int maskDecimals(const QString &mask)
{
    // Counts the characters after the first point: "#,##0.00" has 8 with the point at index 5, so
    // 8 - 5 - 1 = 2.
    const qsizetype point = mask.indexOf(u'.');
    return point < 0 ? 0 : int(mask.size() - point - 1);
}

}  // namespace

QWidget *create(const SlipCell &cell, QWidget *parent)
{
    // Callers must expect null for these kinds.
    if (cell.Kind == KindLabel || cell.Kind == KindCheckBox)
        return nullptr;
    if (cell.Kind == KindText && attributeFlag(cell, 3)) {
        auto *editor = new QPlainTextEdit(parent);
        editor->setFrameShape(QFrame::NoFrame);
        editor->setTabChangesFocus(true);
        return editor;
    }
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (cell.Kind == KindText || cell.Kind == KindInteger || cell.Kind == KindReal)
        new CellEntryValidator(cell, *editor);
    if (cell.HAlign == 1)
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (cell.HAlign == 2)
        editor->setAlignment(Qt::AlignCenter);
    return editor;
}

QString text(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(editor))
        return plain->toPlainText();
    return {};
}

void setText(QWidget *editor, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        // setPlainText leaves the caret at the start; moving it to the end matches what
        // QLineEdit::setText does.
        plain->setPlainText(text);
        plain->moveCursor(QTextCursor::End);
    }
}

// The text present at this call is the first accepted one, so load the editor before calling. The
// connection has the editor as its context and ends with it.
void refuseOverLimit(QWidget *editor, const SlipCell &cell, const std::function<void()> &refused)
{
    auto *plain = qobject_cast<QPlainTextEdit *>(editor);
    const core::EntryRule rule = entryRule(cell);
    if (!plain)
        return;
    auto accepted = std::make_shared<QString>(plain->toPlainText());
    QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [plain, rule, accepted, refused] {
        const QString text = plain->toPlainText();
        const core::EntryVerdict verdict = core::entryVerdict(rule, text);
        // Text that does not grow is accepted even while still over the limit, so a long loaded
        // text can be shortened step by step. With a limit of 10 and 14 loaded, deleting down to
        // 13 stands, but going back to 14 is refused.
        if (verdict == core::EntryVerdict::Taken || text.size() <= accepted->size()) {
            *accepted = text;
            return;
        }
        // The caret goes back to where the refused change began.
        qsizetype head = 0;
        // The new text is longer here, so the index stays inside both strings. From "abcd" to
        // "abXcd" the loop stops at 2, where the caret returns.
        while (head < accepted->size() && text[head] == accepted->at(head))
            ++head;
        // Without the blocker, putting the old text back would emit textChanged and enter this
        // handler again.
        const QSignalBlocker quiet(plain);
        plain->setPlainText(*accepted);
        QTextCursor caret = plain->textCursor();
        caret.setPosition(int(head));
        plain->setTextCursor(caret);
        core::sayRefused(rule, verdict);
        refused();
    });
}

bool isMultiLine(const QWidget *editor) { return qobject_cast<const QPlainTextEdit *>(editor) != nullptr; }

void insertLineBreak(QWidget *editor)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        plain->insertPlainText(u"\n"_s);
}

QString editText(const SlipCell &cell, const core::Variant &value)
{
    if (value.isEmpty() || value.isNull())
        return {};
    // Dates and times open in their display pattern; the other kinds open as the bare value,
    // without grouping or currency mark.
    if (cell.Kind == KindDate || cell.Kind == KindTime)
        return displayText(cell, value);
    return core::CStr(value);
}

std::optional<core::Variant> valueOf(const SlipCell &cell, const QString &text)
{
    // Blank text clears a cell of any kind, so it is settled before the number and date
    // conversions could reject it.
    if (text.trimmed().isEmpty())
        return core::Variant(QString());
    switch (cell.Kind) {
    case KindReal:
    case KindInteger: {
        const std::optional<double> number = core::enteredNumber(entryRule(cell), text);
        if (!number)
            return std::nullopt;
        if (cell.Kind == KindReal)
            return core::Variant(*number);
        // A fraction is refused, not rounded: 2.5 gives nullopt. The range test must come before
        // the cast, which is undefined for a double outside 32 bits.
        if (*number != std::trunc(*number) || std::fabs(*number) > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return core::Variant(static_cast<std::int32_t>(*number));
    }
    case KindDate:
        if (const std::optional<double> serial = core::parseDateText(text.trimmed()))
            return core::Variant::date(*serial);
        return std::nullopt;
    // Time cells end here too: their text is stored as entered, with no conversion to a serial.
    default:
        return core::Variant(text);
    }
}

core::EntryRule entryRule(const SlipCell &cell)
{
    constexpr double kWidest = std::numeric_limits<std::int32_t>::max();
    switch (cell.Kind) {
    case KindText:
        return core::textRule(attributeNumber(cell, 2), attributeFlag(cell, 3));
    case KindInteger: {
        const int length = attributeNumber(cell, 0);
        // Without a positive length the bound is the 32-bit maximum, the same range valueOf() can
        // store.
        const double bound = length > 0 ? core::integerFieldBound(length) : kWidest;
        return core::numberRule(-bound, bound, 0, true);
    }
    case KindReal: {
        const QString mask = core::CStr(cell.Attribute(0));
        const double bound = mask.isEmpty() ? std::numeric_limits<double>::infinity() : core::realFieldBound(mask);
        return core::numberRule(-bound, bound, maskDecimals(mask), false);
    }
    case KindDate:
    case KindTime:
        return core::dateRule();
    default:
        return {};
    }
}

std::optional<core::Variant> enteredValue(const SlipCell &cell, const QString &text)
{
    return core::admitEntry(entryRule(cell), text, [&cell](const QString &kept) { return valueOf(cell, kept); });
}

QString displayText(const SlipCell &cell, const core::Variant &value)
{
    const QString pattern = core::CStr(cell.Attribute(0));
    switch (cell.Kind) {
    case KindCheckBox:
        // A check box shows its caption, whatever the value; the state is drawn by the painter.
        return core::CStr(cell.Attribute(1));
    case KindReal: {
        if (!value.isNumber())
            return core::CStr(value);
        const QString number = core::Format(value, pattern);
        // The mark goes before the finished number, so "1,234" becomes "¥1,234". Values that are
        // not numbers left above without mask or currency.
        return attributeFlag(cell, 2) ? u"¥"_s + number : number;
    }
    case KindInteger:
        if (value.isNumber() && attributeFlag(cell, 1))
            return core::Format(value, u"#,##0"_s);
        return core::CStr(value);
    case KindDate:
    case KindTime:
    case KindFormatted:
        // A plain number is formatted as a date serial too; text, or a cell without a pattern,
        // shows unformatted.
        if (!pattern.isEmpty() && (value.type() == core::Variant::Type::Date || value.isNumber()))
            return core::Format(value, pattern);
        return core::CStr(value);
    default:
        return core::CStr(value);
    }
}

}  // namespace CellEditor

}  // namespace platform::slipgrid
