/*
 * A tool bar that shows and changes the character format and alignment of one attached control.
 * What the user picks goes to the control's setters, and the control's statusChanged signal brings
 * refresh(), which reads the values back into the boxes and buttons. While refresh() runs,
 * m_refreshing keeps the handlers from writing those values to the control again.
 */
#include "platform/richtext/TxFormatBar.h"

#include "platform/richtext/TxControl.h"

#include <QComboBox>
#include <QLineEdit>

namespace platform::richtext {

TxFormatBar::TxFormatBar(QWidget *parent) : QToolBar(parent), m_font(new QComboBox(this)), m_size(new QComboBox(this))
{
    setObjectName(QStringLiteral("TxFormatBar"));
    m_font->setEditable(true);
    m_font->addItems({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝"),
                      QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("Arial"), QStringLiteral("Times New Roman")});
    m_font->setMinimumContentsLength(12);
    m_size->setEditable(true);
    for (const char *size : {"8", "9", "10", "10.5", "11", "12", "14", "16", "18", "20", "24", "28", "36"})
        m_size->addItem(QString::fromLatin1(size));
    addWidget(m_font);
    addWidget(m_size);
    addSeparator();
    // The setter comes as a member pointer, so one handler serves all three buttons. It is called
    // on m_control as it is at the click, so attach() need not connect the buttons anew.
    auto toggle = [this](const QString &text, void (TxControl::*setter)(int)) {
        QAction *action = addAction(text);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, setter](bool on) {
            if (m_control && !m_refreshing)
                (m_control->*setter)(on ? 1 : 0);
        });
        return action;
    };
    m_bold = toggle(QStringLiteral("B"), &TxControl::setBold);
    m_italic = toggle(QStringLiteral("I"), &TxControl::setItalic);
    m_underline = toggle(QStringLiteral("U"), &TxControl::setUnderline);
    addSeparator();
    const QString alignTexts[] = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
    // The values follow the buttons' order, not their own: left is 0, centre 2 and right 1.
    // refresh() uses the same pairs, so both places must change together.
    const int alignValues[] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        m_align[i] = addAction(alignTexts[i]);
        m_align[i]->setCheckable(true);
        connect(m_align[i], &QAction::triggered, this, [this, value = alignValues[i]] {
            if (m_control && !m_refreshing)
                m_control->setAlignment(value);
            // A click flips the button's own check mark, and no action group links the three.
            // Reading the alignment back clears the other two and checks again a button clicked
            // while already on.
            refresh();
        });
    }
    connect(m_font, &QComboBox::textActivated, this, [this](const QString &name) {
        if (m_control && !m_refreshing)
            m_control->setFontName(name);
    });
    connect(m_size, &QComboBox::textActivated, this, [this](const QString &size) {
        bool ok = false;
        const double points = size.toDouble(&ok);
        // Text that is no number, such as "10,5" with a comma, is ignored.
        if (m_control && !m_refreshing && ok)
            m_control->setFontSize(points);
    });
}

void TxFormatBar::attach(TxControl *control)
{
    // Only the old control's connections to this bar are cut, so it no longer triggers refresh();
    // other listeners keep theirs.
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    if (control)
        connect(control, &TxControl::statusChanged, this, &TxFormatBar::refresh);
    // With a null control this returns at once, and the bar goes on showing the last values.
    refresh();
}

void TxFormatBar::setControlsEnabled(bool on)
{
    for (QComboBox *box : {m_font, m_size})
        box->setEnabled(on);
    for (QAction *action : {m_bold, m_italic, m_underline, m_align[0], m_align[1], m_align[2]})
        action->setEnabled(on);
}

void TxFormatBar::refresh()
{
    if (!m_control)
        return;
    m_refreshing = true;
    // Each key asks again; a box is told only what it does not show yet (setting a text
    // resets its line edit).
    const auto show = [](QComboBox *box, const QString &text) {
        if (box->currentText() != text)
            box->setEditText(text);
    };
    show(m_font, m_control->fontName());
    // 10.5 becomes "10.5" and 12 becomes "12", the same spelling as the list entries.
    show(m_size, QString::number(m_control->fontSize()));
    m_bold->setChecked(m_control->bold());
    m_italic->setChecked(m_control->italic());
    m_underline->setChecked(m_control->underline());
    const int align = m_control->alignment();
    // Each button is set by itself, so an alignment other than 0, 1 or 2 leaves all three
    // unchecked.
    m_align[0]->setChecked(align == 0);
    m_align[1]->setChecked(align == 2);
    m_align[2]->setChecked(align == 1);
    m_refreshing = false;
}

}  // namespace platform::richtext
