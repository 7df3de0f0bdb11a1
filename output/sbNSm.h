// sbNSm: the dialog that edits the honorifics not to be doubled on labels, and whether an
// honorific inside a name stands after a blank.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class sbNSm : public QDialog {
    Q_OBJECT
public:
    explicit sbNSm(QWidget *parent = nullptr);

    // Shows the stored list, one honorific a line, modally; Ok stores it.
    void Act();
    // Prepares the dialog as Act does without showing it.
    void load();
    void cmOk_Click(int Index);

    QLabel *Label1 = nullptr;
    QPlainTextEdit *txSama = nullptr;
    QCheckBox *chSama = nullptr;
    QPlainTextEdit *txSamaD = nullptr;
    std::array<QPushButton *, 2> cmOk{};
};
