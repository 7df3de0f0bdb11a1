// sbKoh, the list viewer: a small modal dialog that shows the rows of one statement in a
// read-only list, with printing, export and copying, and keeps its position, size and column
// widths per caption (the caption before its "(" followed by "kh").
#pragma once

#include "core/ErrorReport.h"

#include <QDialog>
#include <QString>

namespace grids {
class uKoh;
}

namespace windows {

class WindowMenus;

class sbKoh : public QDialog {
    Q_OBJECT
public:
    explicit sbKoh(QWidget *parent = nullptr);
    ~sbKoh() override;

    // Shows the rows of sQ under the caption sCp and returns when the user has closed the
    // dialog; the busy state is as the caller had it.
    static void Act(QString &sCp, QString &sQ);

    // Fills the dialog without showing it (what Act does before it shows it).
    void prepare(const QString &sCp, const QString &sQ);
    // 1 stores the position, size and column widths; any other value restores them.
    void fn位置(int iJb);
    // The menu items: group 2 "操作(&F)" items 2 to 6, group 7 "画面設定保存(&S)".
    void fnMenu(int group, int index);

    grids::uKoh &list() const { return *uKoh; }
    const QString &layoutKey() const { return m_key; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Unload();

    grids::uKoh *uKoh = nullptr;
    WindowMenus *m_menus = nullptr;
    QString m_caption;
    QString m_key;
    bool m_unloaded = false;
    const core::ErrorReporter m_reporter{QStringLiteral("sbKoh")};
};

}  // namespace windows
