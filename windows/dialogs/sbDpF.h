// sbDpF, table maintenance with a reading search: instead of conditions the user picks a kana row
// or types a name, and the list follows each step of the typing. Readings are compared in their
// hiragana form (core::kanaFold), so katakana and half-width readings are found alike. The edit
// state, the row coupling and the save are the shared dialog's (RecordDialog).
#pragma once

#include "windows/dialogs/RecordDialog.h"
#include "windows/dialogs/TableMaintenanceController.h"

#include "platform/db/SqlText.h"

class QPushButton;

namespace slip {
class ComposingLineEdit;
}

namespace windows {

class sbDpF : public RecordDialog {
    Q_OBJECT
public:
    explicit sbDpF(QWidget *parent = nullptr);
    ~sbDpF() override;

    static void Act(const QString &sTb, const QString &sCp);
    bool load(const QString &sTb, const QString &sCp);

    void fnEdt();
    void fnMenu(int group, int index) override;

    slip::ComposingLineEdit &readingBox() const { return *txFuri; }
    QPushButton &rowButton(int index) const { return *ssCom[index]; }
    const QString &readingColumn() const { return m_readingColumn; }
    const QString &nameColumn() const { return m_nameColumn; }

    // The WHERE text of a kana row (0 あ to 9 わ, 10 英) over a reading column.
    static QString kanaRowCondition(const QString &readingColumn, int index);
    // Readings that begin with the (folded) reading, and names that begin with the typed text.
    static QString readingCondition(const QString &readingColumn, const QString &reading);
    static QString nameCondition(const QString &nameColumn, const QString &typed);

protected:
    void restoreLayout() override;
    void firstActivation() override;
    TableMaintenanceController *eventTarget() override;
    void unloadOwn() override;

private:
    static const std::vector<MenuCommand<sbDpF>> &menuCommands();
    void buildSearchBar();
    void ssCom_Click(int index);
    void onComposed(const QString &preedit, const QString &commit);
    void onTextEdited(const QString &text);
    void onKeyPressed(int keyCode, bool &consumed);
    // Follows a new reading: the list narrows to it, or empties when it became empty.
    void followReading(const QString &reading);
    QString finishedCondition(const QString &text) const;
    // The range of readingCondition with its two places open, and the bounds that fill them (of a
    // reading already folded: a keystroke folds its text once).
    static QString readingRange(const QString &readingColumn);
    static std::vector<platform::db::SqlArgument> readingBounds(const QString &folded);
    // Lists the rows of a condition, its "?" places (if any) filled by values.
    void fnFuri抽出(const QString &sWhr, bool bFocus, const std::vector<platform::db::SqlArgument> &values = {});
    void followCurrentRow();
    void fn位置(int iJb);
    sbDpFController &controller() { return m_controller(); }

    ControllerSlot<sbDpFController, sbDpF> m_controller{*this};
    QWidget *frJkn = nullptr;
    slip::ComposingLineEdit *txFuri = nullptr;
    QPushButton *ssCom[11] = {};
    QString m_sTb;
    QString m_readingColumn;
    QString m_readingRange;  // readingRange of the reading column, made once
    QString m_nameColumn;
    QString m_lastReading;
    bool m_followPending = false;
};

}  // namespace windows
