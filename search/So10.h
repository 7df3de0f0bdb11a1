// So10: the slip window's search dialog. The user narrows a list of records with the condition
// grid above it, runs the search into the list below, and picks one row to open in the slip;
// every search result is also handed to the slip window's candidate list. The slip window
// configures it once with SetUsr, shows it modally and reads sAns and nActRw when it returns.
#pragma once

#include "search/So10Layout.h"

#include "core/ErrorReport.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QMenuBar;
class QSplitter;

namespace grids {
class uKoh;
}

namespace search {

class uJkn;

class So10 : public QDialog {
    Q_OBJECT
public:
    explicit So10(QWidget *parent = nullptr);

    void SetUsr(const QString &sJkn, QString sSQL, bool bRt, const QString &sCpt = QString(),
                const QString &sWh = QString());
    // What the slip window's own unload does to it: the definition, the list SQL, the answer
    // and the toggle caption are forgotten and both views released; the next SetUsr sets it
    // up again.
    void unload();

    QString sAns;               // column 1 of the row chosen with Ok, kept until the next Ok
    std::int32_t nActRw = 0;    // that row's number; 0 after Cancel

    uJkn &conditions() const { return *m_conditions; }
    grids::uKoh &list() const { return *m_list; }
    QSplitter &splitter() const { return *m_splitter; }
    QWidget &conditionPane() const { return *m_pane; }
    // The menu items by their menu and index; null where the menu has no such item.
    QAction *mnJb(int index) const;
    QAction *mnFile(int index) const;
    QAction *mnSelc(int index) const;

    // fn位置: 1 saves the layout, 0 restores it.
    void fn位置(int iJb);

    // Cancel ("終了", Escape): nActRw 0, sAns kept, the dialog hidden.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createMenus();
    void setUp();
    void search(const QString &extra, const QString &procedure);
    void closeWithOk();
    void clearConditions();
    QString layoutKey() const;
    void placeSaved(const So10Layout &layout);
    void applyPending();
    void layOutViews();

    QMenuBar *m_menuBar;
    QSplitter *m_splitter;
    QWidget *m_pane;
    uJkn *m_conditions;
    grids::uKoh *m_list;
    std::array<QAction *, 3> m_jb{};
    std::array<QAction *, 7> m_file{};
    std::array<QAction *, 3> m_selc{};

    QString m_definition;
    QString m_sql;
    QString m_toggleCaption;
    QString m_extraCondition;
    bool m_returnRows = false;
    bool m_setUp = false;
    std::optional<So10Layout> m_pending;  // a restored layout, until the dialog is shown
    const core::ErrorReporter m_reporter{QStringLiteral("So10")};
};

}  // namespace search
