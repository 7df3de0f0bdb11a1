// One property a page edits with a list, a check box, a number field or a text field: the
// widget, and the value last loaded into it or written from it. A list holds a position (of one
// of the enumerations' choices, or a plain position), a check box its state, a number field its
// signed number (0 when it holds none), a text field its text.
#pragma once

#include "keybar/FkChoices.h"
#include "platform/com/Variant.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace keybar {

class FkPageField {
public:
    enum class Kind { Choice, Flag, Number, Text };

    // A list filled with the choices, or a plain list when there are none.
    static FkPageField choice(QComboBox *list, const FkChoices *choices = nullptr);
    static FkPageField flag(QCheckBox *box);
    static FkPageField number(QLineEdit *field);
    static FkPageField text(QLineEdit *field);

    Kind kind() const { return m_kind; }
    QWidget *widget() const { return m_widget; }

    // The widget's content: a position, 0 or 1, the number; 0 for a text.
    std::int32_t current() const;
    QString currentText() const;
    void show(std::int32_t value);
    void showText(const QString &text);

    // The content as the property takes it: the choice's value, -1 or 0, the number, the text.
    com::Variant value() const;
    // A value read from the property, remembered as loaded and shown.
    void load(const com::Variant &value);
    // What the widget shows is now what the property holds.
    void keep();
    bool differs() const;
    std::int32_t loaded() const { return m_loaded; }
    void setLoaded(std::int32_t value) { m_loaded = value; }

    // Calls the handler after each change of the content: a choice or a click by the user, and
    // every text change, also those the page makes itself.
    void onEdited(QObject *context, const std::function<void()> &handler) const;

private:
    FkPageField(Kind kind, QWidget *widget, const FkChoices *choices = nullptr);

    Kind m_kind;
    QPointer<QWidget> m_widget;
    const FkChoices *m_choices;
    std::int32_t m_loaded = 0;
    QString m_loadedText;
};

// "The platform's dialog-item conversion": a field's signed number, 0 when it holds none.
std::int32_t signedNumber(const QLineEdit &field);

}  // namespace keybar
