/*
 * Passes dialog calls from the shell and the grid views on to three program-wide objects: s_Snsh
 * for the pick list, s_Date for the calendar and s_Pop for the popup menus. The class adds no
 * state of its own; what a set call prepares stays in the dialog behind it until the matching act
 * call. Each target is fetched through its instance function at the moment of the call, so
 * registering this object builds none of them.
 */
#include "search/SharedLookupDialogs.h"

#include "search/s_Date.h"
#include "search/s_Jkn.h"
#include "search/s_Pop.h"
#include "search/s_Snsh.h"


namespace search {

SharedLookupDialogs &SharedLookupDialogs::instance()
{
    static SharedLookupDialogs dialogs;
    return dialogs;
}

std::int16_t SharedLookupDialogs::iDtSet(const QString &sTb, const QString &sKyFd, const QString &sEn, bool bMs,
                                         bool bMlt)
{
    return s_Snsh::instance().iDtSet(sTb, sKyFd, sEn, bMs, bMlt);
}

std::int16_t SharedLookupDialogs::iSQSet(const QString &sQ, const QString &sKyFd, const QString &sEn, bool bMs,
                                         bool bMlt)
{
    return s_Snsh::instance().iSQSet(sQ, sKyFd, sEn, bMs, bMlt);
}

std::int16_t SharedLookupDialogs::iRkSet(const QString &sQ, const QString &sEn)
{
    return s_Snsh::instance().iRkSet(sQ, sEn);
}

void SharedLookupDialogs::pickAct(std::int32_t y, std::int32_t x, std::int32_t cellHeight, data::Array2D &answer,
                                  std::int16_t &okCode, const QString &caption, bool fourButtons)
{
    s_Snsh::instance().Act(y, x, cellHeight, answer, okCode, caption, fourButtons);
}

data::Array2D SharedLookupDialogs::GetAns()
{
    data::Array2D answer;
    s_Snsh::instance().GetAns(answer);
    return answer;
}

// Has to come before dateAct, which answers with the field and date stored here.
void SharedLookupDialogs::dtSet(const QString &sFd, const QString &sDt) { s_Date::instance().dtSet(sFd, sDt); }

void SharedLookupDialogs::dateAct(std::int32_t y, std::int32_t x, std::int32_t cellHeight, data::Array2D &answer,
                                  bool &ok)
{
    s_Date::instance().Act(y, x, cellHeight, answer, ok);
}

// The next calendar call makes a new s_Date, so a field given to dtSet before this is gone. s_Pop
// is left alone.
void SharedLookupDialogs::unload()
{
    s_Snsh::unload();
    s_Date::unload();
}

std::int16_t SharedLookupDialogs::iAns() const { return s_Pop::instance().iAns(); }

void SharedLookupDialogs::setAns(std::int16_t index) { s_Pop::instance().setAns(index); }

void SharedLookupDialogs::prRange(std::int16_t iEdt) { s_Pop::instance().prRange(iEdt); }

void SharedLookupDialogs::popUp(int group) { s_Pop::instance().popUp(group); }

void installSharedDialogs()
{
    shell::setLookupDialogSet(&SharedLookupDialogs::instance());
    services::setPopupMenus(&SharedLookupDialogs::instance());
    // A function is handed over instead of a dialog, because calling s_Jkn::instance here would
    // already build it.
    setConditionValueDialogSource([]() -> ConditionValueDialog * { return &s_Jkn::instance(); });
}

}  // namespace search
