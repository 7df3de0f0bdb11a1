// Dn12, the slip entry window: one record in the slip header view, its detail rows on one or more
// detail sheets, its document and its messages, chosen by a tall tab strip, with a candidate list
// beside the header, the number-search toolbar above and the function-key bar at the foot. The
// window knows no table: statements, layouts, captions, search conditions and extra commands come
// from its controller (Dn12Controller), which it gets from the maker the application installed.
#pragma once

#include "windows/frame/MenuCommand.h"
#include "windows/ledger/Dn12Controller.h"

#include "shell/HostWindow.h"
#include "slip/SlipWindow.h"

#include "core/ErrorReport.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace documents {
class uMbx;
class uTxm;
}  // namespace documents
namespace grids {
class uKoh;
}
namespace search {
class So10;
}
namespace shell {
class uFky;
}
namespace slip {
class uDnr;
class uTbD;
}  // namespace slip

namespace windows {

class UprightTabBar;
class WindowMenus;

class Dn12 : public QWidget, public shell::HostWindow, public slip::SlipWindow {
    Q_OBJECT
public:
    explicit Dn12(QWidget *parent = nullptr);
    ~Dn12() override;

    // Commands by menu group and item (the function-key bar calls it too).
    void fnMenu(int group, int index) override;
    // Lays the panes out again after the main window changed size.
    bool fnFrmPos() override;
    QList<QAction *> menuBarActions() const override;
    QAction *jbMain() const override;
    shell::PaneSplitter *Splitter() const override { return m_splitter; }
    shell::MenuArray *menuArray(const QString &name) const override;
    // Unsaved edits of the slip or its remark (a value still being typed included) or a message
    // being typed on the message page.
    bool holdsUnsavedText() override;
    QString unsavedTextQuestion() const override;

    slip::uDnp *headerView() override { return m_header; }
    // Fills the candidate list with the rows of a field-by-row array.
    bool fnDnSnsho(const data::FieldRowArray &vAry) override;

    // Opens record sNo (nothing for an empty text). bAftUdt: the caller runs inside an operation
    // that shows its own banner, and a re-read after a save asks nothing.
    void fnKensaku(const QString &sNo, bool bAftUdt = false);

    // Empties the window after its record was deleted, here or in a dialog it opened: header,
    // rows, document and messages; nothing is written afterwards under the deleted number.
    void clearDeletedRecord();

    // True, with the reason on the status line, while the slip is protected (the controller's
    // choice or another terminal's lock): nothing of the record may then change from here.
    bool refusesChange();

    // The candidate query; after set-up its recent-rows form.
    QString sQRcnt;

    // The delete's plain question with OK and Cancel, true for OK; unset, Sys::syAskOkCancel
    // asks (tests answer here).
    std::function<bool(const QString &question)> askPlain;

    // The views and menus, for the controller and the tests.
    slip::uDnp &header() const { return *m_header; }
    // Detail sheet i (0 to sheetCount() - 1); sheet 0 exists also when none is declared.
    slip::uDnr &sheet(int i) const { return *m_sheets.at(std::size_t(i)); }
    int sheetCount() const { return m_iMsUb + 1; }
    slip::uTbD &toolbar() const { return *m_toolbar; }
    grids::uKoh &candidates() const { return *m_candidates; }
    documents::uTxm &document() const { return *m_document; }
    documents::uMbx &messages() const { return *m_messages; }
    shell::uFky &keyBar() const { return *m_keyBar; }
    UprightTabBar &tabStrip() const { return *m_tabs; }
    search::So10 *searchDialog() const;
    QAction *menuItem(const QString &array, int index) const;
    QMenu *subMenu(const QString &array, int index) const;

    // State the tests read.
    int menuState() const { return m_iMnMd; }
    int activeSheet() const { return m_iActMs; }
    const QString &sheetKinds() const { return m_sMsKnd; }
    const QString &recordTable() const { return m_sTbNm; }
    bool copiesRowsAsNew() const { return m_bMsCpy; }
    bool readsAgainAfterSave() const { return m_bReRd; }
    // The 1-based page shown in the lower pane, 0 before the first switch.
    int shownPage() const { return m_shownPage; }
    QWidget *pageInPane() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Frame and life cycle (Dn12.cpp)
    void buildViews();
    void connectViews();
    void connectSheet(int index);
    void Form_Load();
    void sj初期();
    void Form_Activate();
    void Form_Unload();
    void sjEdtMd(const QString &sAct, const QString &sNo);
    Dn12Controller &controller() { return m_controller(); }

    // Commands, keys and menu states (Dn12Menus.cpp)
    void buildMenus();
    static const std::vector<MenuCommand<Dn12>> &menuCommands();
    void connectMenus();
    void closeWindow();
    void fnFkySet();
    void StEdtMn(int iMode);
    void StEdtRw(const QString &sDel, bool bCpy, bool bDel, bool bUnd);
    void fnRwPop();
    void rowCommand(int index);
    void localTool(int index);
    void onEditMode(const QString &sAct, const QString &sDno);
    // Delete is offered only for a stored record that may change.
    void enableDelete();
    void onSheetFocus(QWidget *old, QWidget *now);
    void onSheetPopup(int index, QString &sDel, bool &bCpy, bool &bDel, bool &bUnd);
    void onMessagesMenu(int index);
    void fnUsrX(int menu, int item);
    // Takes what is still being typed into a cell as the cell's value.
    void takeTyping();
    // The record on the slip holds unsaved edits: its cells' or its remark's.
    bool recordEdited() const;
    // Asked by every command that drops the slip's unsaved edits (初期化, 元に戻す, 複写して新規,
    // another record): true when there are none or the user agrees to drop them, asked with the
    // question of the way out; what is still being typed into a cell is taken first. The message
    // page asks its own (messagesLetGo).
    bool editsMayBeDropped();
    // The message page writes only under the record the slip shows: before the slip leaves it,
    // a message being typed is stored under it or dropped, as the user answers. False when the
    // page keeps it (its save failed or lacked a title or body): the slip stays too.
    bool messagesLetGo();

    // Relays and page switching (Dn12Relays.cpp)
    void openCandidate(std::int32_t nR);

    // Opening records (Dn12Records.cpp)
    void sj伝票参照(bool bRcnt);
    void fn初期位置();
    void sj消去(int iMd);
    // Empties the header, the rows, the document and the messages page.
    void clearRecordViews();
    void fnDocRd();
    void fnDocClr();
    void applyProtection(bool bLck);

    // Saving and deleting (Dn12Save.cpp)
    struct SaveAttempt;
    void sj更新();
    QString sj更新Write(SaveAttempt &attempt);
    void sj更新Failed(SaveAttempt &attempt);
    void sj削除();
    bool askPlainQuestion(const QString &question);

    // Record commands (Dn12RecordCommands.cpp)
    void sj取消();
    void fn複写新規();
    void sj貼付();
    void fnCrySet();

    // The attached document (Dn12Document.cpp)
    void connectDocument();
    QByteArray fnDocBytes(const QString &sEd);
    void fnDocUdt(const QString &sEd, const QByteArray &bytes, bool &bEr);
    void fnDocWin();
    void uTxm_eClckLink(const QString &sTyp, const QString &sLnk);
    void uTxm_eEdtCng(bool bEdit);

    // Layout, tabs and print options (Dn12Layout.cpp)
    void sj位置(int iJb);
    void fn巾解除();
    void fnTabSw(int iTab);
    void fnXML(int iJb);
    // The sheet whose widget holds `widget`, -1 for none.
    int sheetOf(const QWidget *widget) const;

    const core::ErrorReporter m_reporter{QStringLiteral("Dn01")};
    ControllerSlot<Dn12Controller, Dn12> m_controller{*this};

    shell::PaneSplitter *m_splitter = nullptr;
    slip::uTbD *m_toolbar = nullptr;
    slip::uDnp *m_header = nullptr;
    UprightTabBar *m_tabs = nullptr;
    grids::uKoh *m_candidates = nullptr;
    shell::uFky *m_keyBar = nullptr;
    std::vector<slip::uDnr *> m_sheets;
    documents::uTxm *m_document = nullptr;
    documents::uMbx *m_messages = nullptr;
    QWidget *m_pagePane = nullptr;  // the pane "pDnr": one page at a time
    QPointer<search::So10> m_search;
    WindowMenus *m_menus = nullptr;

    QString m_sTbNm;
    std::int16_t m_iMsUb = -1;
    std::int16_t m_iActMs = 0;
    QString m_sMsKnd;
    bool m_bActDone = false;
    std::int16_t m_iMnMd = 0;
    bool m_bMsCpy = false;
    bool m_bReRd = false;
    QString m_sXmlJb;
    int m_shownPage = 0;
    bool m_loaded = false;
    bool m_unloaded = false;
};

}  // namespace windows
