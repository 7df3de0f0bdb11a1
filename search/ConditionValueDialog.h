// What the condition grid needs of its value dialog: a set-up per source of values, each telling
// whether there is something to show, then showing it beside the cell and answering value, name
// and operator. The dialog itself installs behind this.
#pragma once

#include <QString>

namespace search {

struct ConditionAnswer {
    QString value;
    QString name;
    QString op;
};

class ConditionValueDialog {
public:
    virtual ~ConditionValueDialog() = default;

    // The calendar, starting at the value.
    virtual void fnSetDt(const QString &value) = 0;
    // The year-month list ("yy/MM") of a table's column.
    virtual void fnSetYmn(const QString &value, const QString &table, const QString &column, bool &ok) = 0;
    // A fixed list: column name, "⇒", items separated by ",".
    virtual void fnSetRK(const QString &list, bool &ok) = 0;
    // Candidates read by the SQL; found when the value matched one exactly (unless explicit).
    virtual void fnSetDB(const QString &sql, const QString &value, bool &found, bool local, int kind,
                         bool explicitRequest, bool &ok) = 0;
    // Shown modally at a screen point in twips; ok when the user confirmed.
    virtual void Act(int y, int x, int height, ConditionAnswer &answer, bool &ok) = 0;
    virtual ConditionAnswer GetAns() const = 0;
};

// The dialog the condition grids ask when they were given none; start-up installs it. The
// source is called at each request, so that the dialog is made on first use.
using ConditionValueDialogSource = ConditionValueDialog *(*)();
void setConditionValueDialogSource(ConditionValueDialogSource source);
ConditionValueDialog *installedConditionValueDialog();

}  // namespace search
