// uJkn: the condition grid a record or list window holds above its list. The window gives it a
// condition definition and the SQL of its list; the user types or picks an operator and a value
// per row; the window takes the WHERE fragment and the summary when it runs its query.
#pragma once

#include "search/ConditionText.h"
#include "search/ConditionValueDialog.h"

#include "grids/zSpr.h"

#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace search {

class uJkn : public QWidget, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    explicit uJkn(QWidget *parent = nullptr);
    ~uJkn() override;

    void cOff();
    // sJk is consumed by a successful reading; sSQ is trimmed; sBns receives the alias list.
    void cOn(QString &sJk, QString &sSQ, QString *sBns = nullptr);
    void AdWhr(QString &sWhr, bool &bEr);
    void AdJkn(QString &sJkn, bool bRep = false);
    void DxmJkn(QString &sJkn) const;
    void JknWidth();
    void setCoLsWd(const QString &sWd);
    QString CoLsWd() const;
    void spAct(const QString &sJb, QString *sDt = nullptr);
    void SetText(int nRw, const QString &sKg, const QString &sJk, const QString &sTx);
    void GetText(int nRw, QString &sKg, QString &sJk, QString &sTx) const;
    int GetMaxRw() const;
    void GtObject(platform::spread::SpreadGrid *&xJkn) const { xJkn = m_grid; }
    // A value still being typed into a condition counts, as for a command about to start.
    void commitTyping() const;
    void StSize(int iJb = 0);
    // The pixels that show every condition row without scrolling.
    int rowsHeight() const;

    // The no-events state: the helper's flag or the program's busy state.
    bool bNEvn() const;
    void setBNEvn(bool on);
    // Each "alias:table" of the list query's FROM clause.
    const QStringList &aliasTable() const { return m_aliases; }
    // The screen position of the view's top-left corner, in twips.
    QPoint GtCtlPs() const;

    // The operator chooser: given the choices ("code label" items joined by "|") and the cell's
    // screen rectangle, it answers the chosen code, or nothing when closed. The shared pick list
    // unless replaced.
    std::function<std::optional<QString>(const QString &choices, const QRect &cell)> chooseOperator;
    // The value dialog the rows ask, else the installed one; without either every request
    // ends as typed entry.
    ConditionValueDialog *valueDialog = nullptr;

    grids::zSpr &helper() { return *m_spr; }

signals:
    void eJknChng(int nRw);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum Column { Caption = 1, Label, Field, Operator, Value, Separator, Description, ColumnCount = Description };

    void ButtonClicked(int col, int row, int state) override;
    void Change(int col, int row) override;
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel) override;
    void RightClick(int kind, int col, int row, int x, int y) override;
    void KeyDown(int &keyCode, int shift) override;
    void TextTipFetch(int col, int row, bool &multiLine, int &tipWidth, QString &tip, bool &show) override;

    void sj参照(int col, int row, bool explicitRequest);
    void spCng(int col, int row, bool *changed = nullptr);
    void sp記号();
    void sjAsk(bool explicitRequest);
    bool askSource(int row, bool explicitRequest, ConditionAnswer &answer);
    QString narrowingAbove(int row, bool local) const;
    ConditionValueDialog *askedDialog() const;
    bool showDialog(ConditionAnswer &answer);
    void writeAnswer(int row, const ConditionAnswer &answer);
    void sp消去();
    void formatGrid(int rows);
    void fillRow(int row, const ConditionRow &condition);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    bool isCheckBox(int row) const;
    ConditionRow rowAt(int row) const;
    std::vector<ConditionRow> conditionRows() const;
    int columnPixels(int first, int last) const;

    platform::spread::SpreadGrid *m_grid;
    std::unique_ptr<grids::zSpr> m_spr;
    QStringList m_aliases;
    QStringList m_tips;
    bool m_topLevel = false;
};

}  // namespace search
