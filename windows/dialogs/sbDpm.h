// sbDpm, table maintenance with a condition bar: the user narrows the records of one table by
// conditions, pages through them in the list and adds, corrects or deletes the record of the
// list's current row in the editor below. A modal dialog over the list window that opened it;
// the table's statements come from its controller (sbDpmController).
#pragma once

#include "windows/dialogs/RecordDialog.h"
#include "windows/dialogs/TableMaintenanceController.h"

namespace search {
class uJkn;
}

namespace windows {

class sbDpm : public RecordDialog {
    Q_OBJECT
public:
    explicit sbDpm(QWidget *parent = nullptr);
    ~sbDpm() override;

    // Opens the dialog for table sTb with caption sCp over the current window and returns when it
    // was closed. A table the controller gives no statements for is refused with a message.
    static void Act(const QString &sTb, const QString &sCp);
    // Loads the dialog without showing it; false when the controller gave no statements.
    bool load(const QString &sTb, const QString &sCp);

    // Requests the editing state.
    void fnEdt();
    void fnMenu(int group, int index) override;

    search::uJkn &conditions() const { return *m_conditions; }

protected:
    void restoreLayout() override;
    void firstActivation() override;
    TableMaintenanceController *eventTarget() override;
    void written(const QString &kind, const QString &key) override;
    void unloadOwn() override;

private:
    static const std::vector<MenuCommand<sbDpm>> &menuCommands();
    void fn抽出(bool bRnt);
    void fn再抽出(bool bPrv);
    void sj抽出後(std::int16_t iNxt);
    void fn消去();
    void fn位置(int iJb);
    sbDpmController &controller() { return m_controller(); }

    ControllerSlot<sbDpmController, sbDpm> m_controller{*this};
    search::uJkn *m_conditions = nullptr;
    QString m_sTb;
};

}  // namespace windows
