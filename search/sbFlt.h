// sbFlt, the saved filters of the current job: a chosen subset of the list window's condition
// rows with a chosen, ordered subset of its fields, kept by name in the local table kaFilter.
// The search list window opens it from its filter menu and takes the picked name back.
#pragma once

#include "search/SavedFilterStore.h"

#include "shell/HostWindow.h"

#include "core/ErrorReport.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;

namespace platform::spread {
class SpreadGrid;
}

namespace search {

class sbFlt : public QDialog, public shell::HostWindow {
    Q_OBJECT
public:
    explicit sbFlt(QWidget *parent = nullptr);
    ~sbFlt() override;

    // Shows the dialog modally at (nLf - 2000, nTp) twips. sJk comes back with "," as Tab and
    // "/" as CR, sSL without trailing CRs, sJb as the answer: the picked name, "全て指定", or
    // "" when the user left without picking.
    static void Act(QString &sJk, QString &sSL, QString &sJb, std::int32_t &nTp, std::int32_t &nLf);

    // Everything Act does before showing (busy state aside).
    void prepare(QString &sJk, QString &sSL, const QString &sJb);

    void mnFile_Click(int index);
    void mnJkn_Click(int index);
    void mnKoh_Click(int index);
    void Combo1_Click(int index);
    // Shows an entry's filter in place of what the grids hold (after a save or a delete); the
    // user's pick from the list asks over a change not saved first.
    void choose(int index);

    // The grids' events, as the grid raises them.
    void vJkn_Change(int col, int row);
    void vKoh_Change(int col, int row);
    void vKoh_Click(int col, int row);

    // The filter-name question: prompt, default and where (screen pixels); none for Cancel.
    std::function<std::optional<QString>(const QString &prompt, const QString &text, const QPoint &at)> askName;
    // Pops a menu up at the pointer.
    std::function<void(QMenu &menu)> popUp;

    QComboBox &combo() const { return *Combo1; }
    platform::spread::SpreadGrid &conditionGrid() const { return *vJkn; }
    platform::spread::SpreadGrid &fieldGrid() const { return *vKoh; }
    QLabel &status() const { return *Label1; }
    QAction *fileItem(int index) const { return mnFile[std::size_t(index)]; }
    QAction *conditionItem(int index) const { return mnJkn[std::size_t(index)]; }
    QAction *fieldItem(int index) const { return mnKoh[std::size_t(index)]; }
    QMenu *menu(int index) const { return mnJb[std::size_t(index)]; }
    const QString &answer() const { return sAnsFlt; }
    bool changed() const { return bChgd; }

    // Escape, the close box and "選択せず終了" leave without an answer; over a filter changed and
    // not saved the question of the way out comes first, and No keeps the dialog.
    void reject() override;
    bool holdsUnsavedText() override { return bChgd; }
    QString unsavedTextQuestion() const override;

private:
    class GridRelay;

    void buildMenus();
    void fnSave(bool ask);
    void fnDel();
    // Says a save or delete the local database refused, naming the file and the reason.
    void sayRefused(const QString &action, const core::WriteFailure &failure);
    savedfilter::StoredFilter GtJknFds(QString &refusal) const;
    void StJknFds(const QString &name);
    void spKhSrt(int col);
    void spKhDef();
    void spKhAll(bool on);
    void spKhNo();
    void spKh99();
    void spKhSwp(bool up);
    void spJkAll(bool on);
    void spChgd(bool on);
    void fnEnd(bool pick);

    void fillConditions(const QString &definition, int rows);
    void setGridsEditable(bool on);
    void popUpGroup(int index);
    double orderOf(int row) const;

    // Failures are logged under the dialog's name and the procedure's (its ErrRpt).
    core::ErrorReporter m_reporter{QStringLiteral("sbFlt")};
    savedfilter::Store m_store{m_reporter};

    QMenuBar *m_menuBar;
    QFrame *Splitter;
    QComboBox *Combo1;
    platform::spread::SpreadGrid *vJkn;
    platform::spread::SpreadGrid *vKoh;
    std::array<QFrame *, 2> SSPanel1{};
    QLabel *Label1;
    std::array<QMenu *, 3> mnJb{};
    std::array<QAction *, 7> mnFile{};
    std::array<QAction *, 2> mnJkn{};
    std::array<QAction *, 8> mnKoh{};  // item 4 does not exist
    std::unique_ptr<GridRelay> m_jknEvents;
    std::unique_ptr<GridRelay> m_kohEvents;

    QString sSlFds;
    int nSlRws = 0;
    QString sAnsFlt;
    bool bChgd = false;
    // The list's entry whose filter the grids show.
    int m_shownFilter = 0;
};

}  // namespace search
