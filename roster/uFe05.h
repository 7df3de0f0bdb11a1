// uFe05, the controller of the greeting-flag table "賀状ﾌﾗｸﾞ" in the editable table window: the
// list statement of the persons' greeting and gift flags, the standard person conditions and an
// editing level, so that the flags are changed in the table and written in one batch; and the
// column-wide operations of a flag column's header menu, which change the listed rows' cells and
// mark them, leaving the writing to the window's update.
#pragma once

#include "windows/tables/Fe05Controller.h"

#include <QPointer>

#include <optional>

namespace windows {
class Fe05;
}

namespace roster {

class uFe05 final : public windows::Fe05Controller {
public:
    explicit uFe05(windows::Fe05 *window = nullptr);

    void SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEdt, QString &sLk, QString &sUnLk) override;
    void eKhERightClick(std::int32_t &nCL, std::int32_t &nRw) override;

    // The statement of the greeting-flag table.
    static QString flagSql();
    // The operations of the header menus, by the menu's index.
    enum Operation : int {
        PlannedToDone = 0,
        DoneToPlanned = 1,
        FromHistory = 3,
        AllOff = 5,
        AllPlanned = 6,
        AllDone = 7,
    };
    // A flag's new value under an operation; history is the chosen year's value of the person
    // (nullopt: no history row). Nullopt for an index that is no operation.
    static std::optional<int> flagAfter(int operation, int value, std::optional<int> history);

private:
    void runColumnOperation(int column);

    QPointer<windows::Fe05> m_window;
};

}  // namespace roster
