#include "platform/slipgrid/CellEditor.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/Format.h"
#include "core/OneLineText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

#include <cmath>
#include <limits>

namespace platform::slipgrid {

using namespace Qt::StringLiterals;

CellTextValidator::CellTextValidator(QString charClass, int byteLimit, QObject *parent)
    : QValidator(parent), m_class(std::move(charClass)), m_byteLimit(byteLimit)
{
}

bool CellTextValidator::allowed(const QString &charClass, QChar c)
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
    return true;
}

QValidator::State CellTextValidator::validate(QString &input, int & /*pos*/) const
{
    input = core::oneLineText(input);
    m_refusedForLength = false;
    if (m_class == u"A")
        input = input.toUpper();
    else if (m_class == u"a")
        input = input.toLower();
    for (const QChar c : input) {
        if (!allowed(m_class, c))
            return Invalid;
    }
    m_refusedForLength = m_byteLimit > 0 && core::cp932::byteLength(input) > m_byteLimit;
    return m_refusedForLength ? Invalid : Acceptable;
}

namespace CellEditor {

namespace {

int attributeNumber(const SlipCell &cell, int n) { return core::CLng(cell.Attribute(n), 0); }

bool attributeFlag(const SlipCell &cell, int n) { return core::CBool(cell.Attribute(n), false); }

QString numericText(QString text)
{
    text.remove(u',');
    text.remove(u'¥');
    text.remove(u'\\');
    return text.trimmed();
}

}  // namespace

QWidget *create(const SlipCell &cell, QWidget *parent)
{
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
    switch (cell.Kind) {
    case KindText:
        editor->setValidator(new CellTextValidator(core::CStr(cell.Attribute(0)), attributeNumber(cell, 2), editor));
        break;
    case KindInteger:
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?[0-9,]*"_s), editor));
        if (const int limit = attributeNumber(cell, 0); limit > 0)
            editor->setMaxLength(limit);
        break;
    case KindReal:
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[¥\\\\]?-?[0-9,]*\\.?[0-9]*"_s), editor));
        break;
    default:
        break;
    }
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
        plain->setPlainText(text);
        plain->moveCursor(QTextCursor::End);
    }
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
    if (cell.Kind == KindDate || cell.Kind == KindTime)
        return displayText(cell, value);
    return core::CStr(value);
}

std::optional<core::Variant> valueOf(const SlipCell &cell, const QString &text)
{
    if (text.trimmed().isEmpty())
        return core::Variant(QString());
    switch (cell.Kind) {
    case KindReal:
    case KindInteger: {
        const std::optional<double> number = core::toDouble(core::Variant(numericText(text)));
        if (!number || !std::isfinite(*number))
            return std::nullopt;
        if (cell.Kind == KindReal)
            return core::Variant(*number);
        if (*number != std::trunc(*number) || std::fabs(*number) > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return core::Variant(static_cast<std::int32_t>(*number));
    }
    case KindDate:
        if (const std::optional<double> serial = core::parseDateText(text.trimmed()))
            return core::Variant::date(*serial);
        return std::nullopt;
    default:
        return core::Variant(text);
    }
}

QString displayText(const SlipCell &cell, const core::Variant &value)
{
    const QString pattern = core::CStr(cell.Attribute(0));
    switch (cell.Kind) {
    case KindCheckBox:
        return core::CStr(cell.Attribute(1));
    case KindReal: {
        if (!value.isNumber())
            return core::CStr(value);
        const QString number = core::Format(value, pattern);
        return attributeFlag(cell, 2) ? u"¥"_s + number : number;
    }
    case KindInteger:
        if (value.isNumber() && attributeFlag(cell, 1))
            return core::Format(value, u"#,##0"_s);
        return core::CStr(value);
    case KindDate:
    case KindTime:
    case KindFormatted:
        if (!pattern.isEmpty() && (value.type() == core::Variant::Type::Date || value.isNumber()))
            return core::Format(value, pattern);
        return core::CStr(value);
    default:
        return core::CStr(value);
    }
}

}  // namespace CellEditor

}  // namespace platform::slipgrid
