// The shared pick list and calendar as the field lookups reach them: a set-up fills the hidden
// dialog and says whether there is something to show, then the dialog is shown below a cell.
// The dialogs live above the shell; the program installs them at start-up, tests a fake.
#pragma once

#include "data/Array2D.h"

#include <QString>

#include <cstdint>

namespace shell {

class LookupDialogSet {
public:
    virtual ~LookupDialogSet() = default;

    // The pick list's set-ups; each answers 0 (the entry identified one row, take GetAns),
    // 1 (something to show) or 2 (nothing can be offered).
    virtual std::int16_t iDtSet(const QString &sTb, const QString &sKyFd, const QString &sEn, bool bMs,
                                bool bMlt) = 0;
    virtual std::int16_t iSQSet(const QString &sQ, const QString &sKyFd, const QString &sEn, bool bMs,
                                bool bMlt) = 0;
    virtual std::int16_t iRkSet(const QString &sQ, const QString &sEn) = 0;
    // Shows the prepared pick list modally below the point (twips); ok code 0 when cancelled.
    virtual void pickAct(std::int32_t y, std::int32_t x, std::int32_t cellHeight, data::Array2D &answer,
                         std::int16_t &okCode, const QString &caption, bool fourButtons) = 0;
    // The answer of the last set-up or showing.
    virtual data::Array2D GetAns() = 0;

    // The calendar: prepared with the field and the entered date text, then shown; the answer is
    // (0, 0) the field and (0, 1) the chosen date.
    virtual void dtSet(const QString &sFd, const QString &sDt) = 0;
    virtual void dateAct(std::int32_t y, std::int32_t x, std::int32_t cellHeight, data::Array2D &answer,
                         bool &ok) = 0;

    // Destroys both dialogs; the next use makes them again.
    virtual void unload() = 0;
};

// The installed dialogs; null while none are installed. The object must outlive its installation.
LookupDialogSet *lookupDialogSet();
void setLookupDialogSet(LookupDialogSet *dialogs);

}  // namespace shell
