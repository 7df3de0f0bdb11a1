/*
 * Puts four kinds of widget behind one set of calls, so that a page can load, compare and write
 * its properties without knowing the widget. The factories pair each kind with its widget type,
 * and the other methods switch on the kind and cast accordingly. `load` and `keep` set the
 * remembered value, `differs` compares the widget with it, and `value` turns the content into what
 * the property takes.
 */
#include "keybar/pages/FkPageField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace keybar {

using namespace com;

FkPageField::FkPageField(Kind kind, QWidget *widget, const FkChoices *choices)
    : m_kind(kind), m_widget(widget), m_choices(choices)
{
}

FkPageField FkPageField::choice(QComboBox *list, const FkChoices *choices)
{
    // Items are added in the order of the choices, so a list position is also the index that
    // `valueAt` and `positionOf` work with.
    if (choices)
        for (int i = 0; i < choices->count(); ++i)
            list->addItem(choices->text(i));
    // Only the pointer to the choices is kept, so they must outlive the field.
    return FkPageField(Kind::Choice, list, choices);
}

FkPageField FkPageField::flag(QCheckBox *box)
{
    return FkPageField(Kind::Flag, box);
}

FkPageField FkPageField::number(QLineEdit *field)
{
    return FkPageField(Kind::Number, field);
}

FkPageField FkPageField::text(QLineEdit *field)
{
    return FkPageField(Kind::Text, field);
}

std::int32_t FkPageField::current() const
{
    // The casts are unchecked: they rely on the factories' pairing and on the widget still
    // existing.
    switch (m_kind) {
    case Kind::Choice: return static_cast<QComboBox *>(m_widget.data())->currentIndex();
    case Kind::Flag: return static_cast<QCheckBox *>(m_widget.data())->isChecked() ? 1 : 0;
    case Kind::Number: return signedNumber(*static_cast<QLineEdit *>(m_widget.data()));
    case Kind::Text: return 0;
    }
    return 0;
}

QString FkPageField::currentText() const
{
    // A number field gives its raw text too, which lets a caller tell an empty field from a typed
    // 0.
    return m_kind == Kind::Text || m_kind == Kind::Number ? static_cast<QLineEdit *>(m_widget.data())->text() : QString();
}

void FkPageField::show(std::int32_t value)
{
    switch (m_kind) {
    case Kind::Choice: static_cast<QComboBox *>(m_widget.data())->setCurrentIndex(value); break;
    case Kind::Flag: static_cast<QCheckBox *>(m_widget.data())->setChecked(value != 0); break;
    case Kind::Number: static_cast<QLineEdit *>(m_widget.data())->setText(QString::number(value)); break;
    case Kind::Text: break;
    }
}

void FkPageField::showText(const QString &text)
{
    static_cast<QLineEdit *>(m_widget.data())->setText(text);
}

Variant FkPageField::value() const
{
    switch (m_kind) {
    // Without choices the property takes the plain position.
    case Kind::Choice: return Variant::i4(m_choices ? m_choices->valueAt(current()) : current());
    case Kind::Flag: return Variant::boolean(toVariantBool(current() != 0));
    case Kind::Number: return Variant::i4(current());
    case Kind::Text: return Variant::string(currentText());
    }
    return {};
}

void FkPageField::load(const Variant &value)
{
    std::int32_t number = 0;
    switch (m_kind) {
    case Kind::Choice:
        value.toInt32(number);
        // In each case the remembered value is set before the widget is filled. Filling an edit
        // calls the edit handler at once, and with the old value still remembered `differs` would
        // report the loaded value as a change.
        m_loaded = m_choices ? m_choices->positionOf(number) : number;
        show(m_loaded);
        break;
    case Kind::Flag:
        // Only `VariantTrue` counts as set; another nonzero number shows an unchecked box.
        m_loaded = value.integerValue() == VariantTrue ? 1 : 0;
        show(m_loaded);
        break;
    case Kind::Number:
        value.toInt32(number);
        m_loaded = number;
        show(m_loaded);
        break;
    case Kind::Text:
        m_loadedText = value.stringValue();
        showText(m_loadedText);
        break;
    }
}

void FkPageField::keep()
{
    m_loaded = current();
    m_loadedText = currentText();
}

bool FkPageField::differs() const
{
    // Numbers are compared by value, so "007" does not differ from a loaded 7, nor an empty field
    // from 0.
    return m_kind == Kind::Text ? currentText() != m_loadedText : current() != m_loaded;
}

void FkPageField::onEdited(QObject *context, const std::function<void()> &handler) const
{
    switch (m_kind) {
    case Kind::Choice:
        QObject::connect(static_cast<QComboBox *>(m_widget.data()), &QComboBox::activated, context, handler);
        break;
    case Kind::Flag:
        QObject::connect(static_cast<QCheckBox *>(m_widget.data()), &QCheckBox::clicked, context, handler);
        break;
    case Kind::Number:
    case Kind::Text:
        QObject::connect(static_cast<QLineEdit *>(m_widget.data()), &QLineEdit::textChanged, context, handler);
        break;
    }
}

std::int32_t signedNumber(const QLineEdit &field)
{
    bool ok = false;
    // Digits beyond the 32-bit range also give 0, such as 3000000000.
    const std::int32_t number = field.text().toInt(&ok);
    return ok ? number : 0;
}

}  // namespace keybar
