// sbKhE, the master maintenance dialog: a small master table (staff, a category list) kept in an
// editable table under a condition bar, read page by page or as the most recently updated rows,
// edited and written at once with 更新. What it shows for a table comes from its controller
// (sbKhEController); while it is shown the current job name is the table less its first two
// characters followed by "_Ke", so that layouts, message captions and help follow the master.
#pragma once

#include "windows/dialogs/KhDialog.h"
#include "windows/dialogs/sbKhEController.h"

#include <QString>

#include <cstdint>

namespace search {
class uJkn;
}

namespace shell {
class PaneSplitter;
class uFky;
}  // namespace shell

namespace windows {

class sbKhE : public KhDialog {
    Q_OBJECT
public:
    explicit sbKhE(QWidget *parent = nullptr);
    ~sbKhE() override;

    // Opens the dialog modally for the table sTb with the caption sCp and returns when it has
    // been closed; the job name and the busy state are then as the caller had them.
    static void Act(const QString &sTb, const QString &sCp);

    // Loads the dialog for the table (what Act does before it shows it).
    void Form_Load(const QString &sTb, const QString &sCp);

    search::uJkn &conditions() const { return *uJkn; }
    shell::uFky &keyBar() const { return *uFky; }
    shell::PaneSplitter &splitter() const { return *m_splitter; }
    std::int16_t editMode() const { return m_iEd; }
    // The edit-menu state last applied: -1 none yet, 1, 2, 4 or 5.
    int menuState() const { return m_state; }

    // The pane procedures: a reference is a pane name, "/" and "W" (width, either case) or any
    // other letter (height); sizes in twips.
    float PnGS(const QString &reference) const;
    void PnSS(const QString &reference, float value, bool lock);
    // Releases the lock of each reference of a comma list.
    void PnSL(const QString &references);

signals:
    // The table's lookup question and its changed cells, raised again unchanged.
    void eAsk(QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bMs, bool &bMlt);
    void eChng(QString &sFds, std::int32_t &nR1, std::int32_t &nR2);

protected:
    void command(int group, int index) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The design of the menus (sbKhEMenus.cpp)
    static std::span<const MenuItemDesign> menuDesign();
    static std::span<const DialogGroup> commandGroups();

    void Form_Activate();
    void Form_Unload();
    void connectViews();
    void bindKeys();

    void sj状態(int state);
    void fn抽出(bool bRdo, bool bRnt);
    void fn再抽出(bool bPrv);
    void sj抽出後(std::int16_t iNxt);
    void showPaging(std::int16_t iNxt);
    void fn消去(bool bAll);
    void fn更新();
    void fn位置(int iJb);

    sbKhEController &controller() { return m_controller(); }

    ControllerSlot<sbKhEController, sbKhE> m_controller{*this};
    shell::PaneSplitter *m_splitter = nullptr;
    search::uJkn *uJkn = nullptr;
    shell::uFky *uFky = nullptr;
    QString m_sTb;
    std::int16_t m_iEd = 0;
    int m_state = -1;
    bool m_activated = false;
    bool m_unloaded = false;
};

}  // namespace windows
