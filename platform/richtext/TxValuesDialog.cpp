/*
 * Builds a form row by row above OK and Cancel buttons and hands its values back by row number.
 * Each add method appends its widget to one shared list and returns the index there, which the
 * caller keeps for the matching getter: number and twips read spin boxes, choice reads combo
 * boxes.
 */
#include "platform/richtext/TxValuesDialog.h"

#include "platform/richtext/TxTypes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace platform::richtext {

TxValuesDialog::TxValuesDialog(const QString &title, QWidget *parent) : QDialog(parent), m_form(new QFormLayout)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    // The form is made without a parent; this hands it to the dialog's layout, which then owns it.
    layout->addLayout(m_form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int TxValuesDialog::addNumber(const QString &label, double value, double minimum, double maximum, int decimals)
{
    auto *box = new QDoubleSpinBox(this);
    // Set before range and value, which the box rounds to its decimals.
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setValue(value);
    m_form->addRow(label, box);
    m_fields.push_back(box);
    return int(m_fields.size()) - 1;
}

int TxValuesDialog::addTwips(const QString &label, double twips, double minimum)
{
    const int row = addNumber(label, twips / kTwipsPerCentimetre, minimum / kTwipsPerCentimetre, 100, 2);
    static_cast<QDoubleSpinBox *>(m_fields[row])->setSuffix(QStringLiteral(" cm"));
    return row;
}

int TxValuesDialog::addChoice(const QString &label, const QStringList &choices, int current)
{
    auto *box = new QComboBox(this);
    box->addItems(choices);
    box->setCurrentIndex(current);
    m_form->addRow(label, box);
    m_fields.push_back(box);
    return int(m_fields.size()) - 1;
}

double TxValuesDialog::number(int row) const
{
    return static_cast<QDoubleSpinBox *>(m_fields.at(row))->value();
}

double TxValuesDialog::twips(int row) const
{
    // Whole twips of the two decimals shown: 1000 twips shows as 1.76 cm and answers 998.
    return std::round(number(row) * kTwipsPerCentimetre);
}

int TxValuesDialog::choice(int row) const
{
    return static_cast<QComboBox *>(m_fields.at(row))->currentIndex();
}

}  // namespace platform::richtext
