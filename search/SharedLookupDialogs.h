// The shared pick list and calendar as the shell's field lookups reach them, and the popup
// menus as the grid views reach them: installed once at start-up, each dialog made on its first
// use (none is needed before the main window shows).
#pragma once

#include "services/PopupMenus.h"
#include "shell/LookupDialogSet.h"

namespace search {

class SharedLookupDialogs : public shell::LookupDialogSet, public services::PopupMenus {
public:
    static SharedLookupDialogs &instance();

    std::int16_t iDtSet(const QString &sTb, const QString &sKyFd, const QString &sEn, bool bMs,
                        bool bMlt) override;
    std::int16_t iSQSet(const QString &sQ, const QString &sKyFd, const QString &sEn, bool bMs,
                        bool bMlt) override;
    std::int16_t iRkSet(const QString &sQ, const QString &sEn) override;
    void pickAct(std::int32_t y, std::int32_t x, std::int32_t cellHeight, data::Array2D &answer,
                 std::int16_t &okCode, const QString &caption, bool fourButtons) override;
    data::Array2D GetAns() override;
    void dtSet(const QString &sFd, const QString &sDt) override;
    void dateAct(std::int32_t y, std::int32_t x, std::int32_t cellHeight, data::Array2D &answer,
                 bool &ok) override;
    void unload() override;

    std::int16_t iAns() const override;
    void setAns(std::int16_t index) override;
    void prRange(std::int16_t iEdt) override;
    void popUp(int group) override;
};

// Installs the dialogs into the shell's lookups, the popup menus into the services and the
// condition value dialog for the condition grids.
void installSharedDialogs();

}  // namespace search
