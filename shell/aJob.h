// The job panel window: it owns the job menu that the application declares at start-up, shows
// it as the panel on the main window's left (group buttons, job items, dividers, a splitter to
// drag) and as the menu "業務(&S)", makes the chosen job's window current, runs the
// end-of-work check, and can show a document folder as a tree in the panel's free area.
#pragma once

#include "core/ErrorReport.h"
#include "shell/aMnu.h"

#include <QIcon>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

// A job's menu item shows a check mark while its window is open, and no box at all otherwise.
void setOpenMark(QAction &item, bool open);

class aJob : public QWidget {
    Q_OBJECT
public:
    explicit aJob(QWidget *parent = nullptr);

    // Declaring the menu (the application's start-up hook, before aStart): a group, then its
    // items in order. An item without a job name is a separator; it takes a number too.
    void aGrp(const QString &sTx);
    void aMnu(const QString &sTxt = QString(), const QString &sCap = QString());

    // Builds the group buttons, places and draws the panel, and ends start-up's busy state.
    void aStart();
    // Shows or hides the panel; the group submenus show exactly while it is hidden.
    void aMnPnl();
    // Pops up the job menu (the "業務(&S)" menu of every window).
    void aPop();

    // Single-job mode: a window that stops being current is closed instead of hidden.
    void aSnglJb(bool bSng);
    // Closes the current window, unless it keeps itself open; the start window becomes current.
    void aClose();
    // Closes every job's window (shut-down).
    void unloadWindows();

    // Fits the panel to the main window's height and lays its contents out again.
    void StSize();

    // Ends the work when the user agrees (or is not asked) and every open window may close;
    // bNg receives true on a refusal. A window that keeps itself open becomes current.
    void aEndChk(bool *bNg = nullptr);

    // The open windows, for the open-window list: one line "job TAB key CR" per job whose
    // window is open, in declaration order, appended to sClp; nRc the number of lines and nTmp
    // (only when a window is current) its line number.
    void aGtWnDt(std::int32_t &nRc, QString &sClp, std::int32_t &nTmp) const;
    // Closes the windows of the keys in sDel (joined by ","), then makes sTmpID's window
    // current; without a target the current window stays current unless it was closed. A window
    // that keeps itself open (edits the user kept) stays open.
    void aStWinDt(const QString &sDel, const QString &sTmpID);
    // Asks the open window of entry sID whether it may close (true for none, or a window that
    // offers no host interface); the question is captioned with that window's job.
    bool mayCloseWindow(const QString &sID);

    // The model, for the windows and services that read it.
    const std::vector<shell::aMnu> &entries() const { return cMnu; }
    const shell::aMnu *entry(const QString &sID) const;
    QMenu *jobMenu() const { return jbMain; }
    int openedGroup() const { return iGrp; }

    // The panel's free area below the opened group's items, for the document-folder tree.
    struct TreeArea {
        int top = 0, width = 0, bottom = 0;
    };
    TreeArea treeArea() const { return nTreArea; }

    // The document-folder tree in that area: a folder with its sub-folders and the files whose
    // extension occurs in the filter, read one level at a time as the user opens folders. A
    // click on a file hands its full path to the current window's StFile.
    // Loads the root sPh and its first level and shows the tree; a root that does not exist is
    // replaced by the data folder's "Doc" folder. "*" or "*.*" lists every file, "" none.
    void fnTreOn(const QString &sPh, const QString &sFt);
    void fnTreOFF();
    // The folder of the selected node: a file's folder with "/", a folder's path without;
    // the root with "/" when nothing is selected; empty while the program is not running.
    QString trGtPth() const;

    // What each node of the tree keeps: its key ("Root", "Nd0000", "LF0000", "Dm0000") and its
    // image number (1 folder, 3 to 10 a file by its extension, 0 a placeholder).
    enum TreeNodeRole { NodeKeyRole = Qt::UserRole, NodeImageRole };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Every change of the panel's size lays its buttons out again, so that the foot group
    // buttons stay at the foot when the main window shrinks, grows or is maximised.
    void resizeEvent(QResizeEvent *event) override;

private:
    // The job menu.
    QAction *mLdMnu(int group, int index);
    void sbClick(int group, int index);
    void jbPnl_Click(int index);
    void setGroupMenusVisible();

    // Switching.
    shell::aMnu *find(const QString &sID);
    bool fn画面指定(const QString &key);
    // Asks every open window whether it may close, at the end of the work.
    bool mayCloseAll();
    void adopt(QWidget &window);

    // Drawing the panel.
    void ReDrw(bool full, std::optional<int> group = std::nullopt);
    void fn表示(bool sizeOnly);
    QString aGtSbm(int group) const;
    QPushButton *groupButton(int index);
    QToolButton *ribbon(int index);
    QFrame *divider(int index);
    void setPicture(QToolButton &item, bool shown);
    const QIcon &openPicture();
    void fitCaption(QToolButton &item) const;
    void ssCmn_Click(int index);
    void ssRbn_Click(int index, bool value);
    void ssRbn_MouseUp(int index);
    void fn切替(int index, bool on);

    // Dragging the splitter.
    void ssVpnl_MouseDown();
    void ssVpnl_MouseMove(double x);
    void ssVpnl_MouseUp();
    double clampedPanelWidth(double width) const;

    // The document-folder tree.
    void trStNode(QTreeWidgetItem &parent);
    void trDmNd(QTreeWidgetItem &node);
    void TrView_Expand(QTreeWidgetItem *node);
    void TrView_Collapse(QTreeWidgetItem *node);
    void TrView_NodeClick(QTreeWidgetItem *node);

    const core::ErrorReporter m_reporter{QStringLiteral("aJob")};

    // The menu "業務(&S)": nine group submenus with their item arrays, then the panel commands.
    QMenu *jbMain = nullptr;
    std::array<QMenu *, 9> jbGrp{};
    std::array<std::vector<QAction *>, 9> sbItems;
    std::array<QAction *, 3> jbPnl{};
    std::array<QAction *, 2> jbExit{};

    std::vector<shell::aMnu> cMnu;  // declaration order; separators have no entry
    int iGrp = 0;                   // while declaring: the group; after aStart: the opened one
    int nGrp = 0;
    QString sGrpLst;
    int iMnu = 0;
    bool bSnglJb = false;
    QIcon xPic;                     // marks an item whose window is open (pressed: the second picture)
    QString sActID;
    QString sPrvID;                 // the last switch away: the previous key, ":0" closed or ":1" hidden
    int iRbn = 0;
    bool bDrag = false;
    bool bRbnUp = false;
    TreeArea nTreArea;
    bool m_switching = false;       // fn切替 cannot run inside itself
    double m_dragWidth = 0;         // the panel's width during a drag, in twips

    std::vector<QPushButton *> ssCmn;
    std::vector<QToolButton *> ssRbn;
    std::vector<QFrame *> ssDev;
    QFrame *ssVpnl = nullptr;

    QTreeWidget *TrView = nullptr;  // made by the first fnTreOn
    QString m_treeRoot;             // without a trailing "/"
    QString m_treeFilter;           // lower case
    // Node counters. Folder and file keys start again with each load of the root; placeholder
    // keys never do. They count on past 9999 (and past 32767) so that keys stay unique.
    int m_folderNodes = 0;
    int m_fileNodes = 0;
    int m_placeholders = 0;
};

}  // namespace shell
