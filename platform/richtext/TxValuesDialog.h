// The small dialogs of the control (paragraph, list, table, page, object): a form of numbers
// and choices, read from the control when it opens and written back on OK.
#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;

namespace platform::richtext {

class TxValuesDialog : public QDialog {
    Q_OBJECT
public:
    TxValuesDialog(const QString &title, QWidget *parent);

    // A measure shown in centimetres and answered in twips.
    int addTwips(const QString &label, double twips, double minimum = 0);
    int addNumber(const QString &label, double value, double minimum, double maximum, int decimals = 0);
    int addChoice(const QString &label, const QStringList &choices, int current);

    double twips(int row) const;
    double number(int row) const;
    int choice(int row) const;

private:
    QFormLayout *m_form;
    std::vector<QWidget *> m_fields;
};

}  // namespace platform::richtext
