// sbKrks, the check list of carry-over groups (the values a header keeps for the next entry)
// or of pass-through cells (the cells Enter passes over). The answer is the checked items as
// comma text; in pass-through mode the items are labels and the answer their cell names.
#pragma once

#include "core/ErrorReport.h"

#include <QDialog>

#include <array>
#include <map>

class QPushButton;
class QPlainTextEdit;

namespace platform::spread {
class SpreadGrid;
}

namespace slip {

class sbKrks : public QDialog {
    Q_OBJECT

public:
    explicit sbKrks(QWidget *parent = nullptr);

    // Shows the list modally; bOk tells whether Ok closed it, and only then is sCrS replaced.
    // sLbFd, the label map (label, Tab, cell name, CR per item), chooses pass-through mode.
    static void Act(const QString &sCrA, QString &sCrS, bool &bOk, const QString &sLbFd = QString());

    // Fills the list and the texts (everything Act does before showing).
    void load(const QString &sCrA, const QString &sCrS, const QString &sLbFd);
    bool answered() const { return m_answered; }
    const QString &answer() const { return m_answer; }

    platform::spread::SpreadGrid &grid() const { return *vSpr; }
    QPlainTextEdit &explanation() const { return *Text1; }
    QPushButton &button(int index) const { return *cmOk[std::size_t(index)]; }

private:
    void cmOk_Click(int index);
    QString cellOfLabel(const QString &label) const;

    core::ErrorReporter m_reporter{QStringLiteral("sbKrks")};
    platform::spread::SpreadGrid *vSpr;
    QPlainTextEdit *Text1;
    std::array<QPushButton *, 2> cmOk{};
    bool m_passThrough = false;                  // a label map was given
    std::map<QString, QString> m_cellsByLabel;  // the label map, by whole label
    bool m_answered = false;
    QString m_answer;
};

}  // namespace slip
