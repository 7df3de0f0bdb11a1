// sbExp: the export window of the list and table grids. It shows a working copy of the view's
// grid, lets the user delete rows and columns and sort by a click on the header row, and
// writes the copy as a workbook, an HTML page, XML or CSV, or puts it on the clipboard. The
// view's own grid is never changed.
#pragma once

#include "output/OutputWindow.h"

#include "platform/spread/SpreadEvents.h"

#include <functional>

class QLabel;

namespace platform::spread {
class SpreadGrid;
}

namespace output {

class sbExp : public OutputWindow, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    // Asks for the file to write: title, default name, filter; empty when cancelled.
    using FileAsker = std::function<QString(const QString &title, const QString &file, const QString &filter)>;

    explicit sbExp(QWidget *parent = nullptr);
    ~sbExp() override;

    // Makes the working copy, adapted to the kind of view, and shows the window modally.
    void Act(platform::spread::SpreadGrid &xSp, const QString &sTyp = QString());
    // Act's preparation without showing the window.
    void load(platform::spread::SpreadGrid &xSp, const QString &sTyp = QString());
    void fnMenu(int iMenu, int iNdx) override;

    // The edit menu: 0 deletes the selected columns, 1 the selected rows.
    void mnEdt_Click(int index);
    // A click on the working grid: a cell of the header row sorts.
    void Click(int col, int row) override;

    // The file dialog; the shared one unless a test sets its own.
    void setFileAsker(FileAsker asker) { m_askFile = std::move(asker); }

    QLabel *Label1 = nullptr;
    platform::spread::SpreadGrid *vSpr = nullptr;
    QString sExpFld;
    int nSrtCol = 0;

private:
    void buildMenus();
    void fnFkySet();
    void adapt(const QString &kind);
    void fnHdRows();
    void dropHiddenRows();
    void fnExp(int iNdx);
    bool writeExport(int iNdx, const QString &path, const QString &html);
    void fnClp(bool withHeader);
    void prLock(bool locked);
    void RightClick(int kind, int col, int row, int x, int y) override;
    void Form_Unload() override;

    QMenu *m_editMenu = nullptr;
    FileAsker m_askFile;
    int m_headerRows = 1;  // rows at the top that hold the header, which sorting leaves in place
};

}  // namespace output
