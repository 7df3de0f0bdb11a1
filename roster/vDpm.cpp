/*
 * Connects the two maintenance dialogs on the person table to the shared personmaintenance
 * functions, handing over the dialog's editor and the caller's reference arguments, through which
 * the answers return. Both controllers work alike, except that the condition dialog also supplies
 * the standard person conditions and, in SetDef, takes over those filled in the active list
 * window.
 */
#include "roster/vDpm.h"

#include "roster/PersonMaintenance.h"
#include "roster/Usr.h"

#include "windows/dialogs/sbDpF.h"
#include "windows/dialogs/sbDpm.h"
#include "windows/lists/Fs10.h"

#include "search/uJkn.h"

#include "core/Sys.h"

#include <QPointer>

namespace roster {
namespace {

// The list jobs that open the dialog: their filled conditions are taken over.
const char16_t *const kListJobsWithConditions[] = {u"勤務先一覧", u"住所一覧", u"電話等の一覧",
                                                    u"賀状等一覧", u"宛名印刷", u"ﾕｰｻﾞｰﾘｽﾄ"};

// Matches whole names, the same six as the jobs of uFs10; a list job added there needs its name
// here too, or its conditions are not carried over.
bool isListJob(const QString &job)
{
    for (const char16_t *name : kListJobsWithConditions) {
        if (job == QString::fromUtf16(name))
            return true;
    }
    return false;
}

}  // namespace

void vDpm::SetUsr(const QString &sTb, QString &sJk, QString &sWhr, QString &sFL, QString &sQK, QString &sQD,
                  QString &, bool &bHno)
{
    if (personmaintenance::setUp(sTb, sWhr, sFL, sQK, sQD, bHno))
        sJk = Usr::usLstCols();
}

// Rows with a value are copied row for row from the list window behind the dialog.
void vDpm::SetDef()
{
    personmaintenance::clearCheckCaption(mFrm.editor());
    if (!isListJob(Sys::sActJob))
        return;
    // Null when no window is active or it is of another kind; the dialog's conditions then stay
    // untouched.
    auto *list = qobject_cast<windows::Fs10 *>(Sys::oActFrm.data());
    if (!list)
        return;
    const search::uJkn &from = list->conditions();
    search::uJkn &to = mFrm.conditions();
    // Copying by row number relies on both sides having the same condition list: uFs10::SetUsr and
    // vDpm::SetUsr both take it from Usr::usLstCols.
    for (int row = 1; row <= from.GetMaxRw(); ++row) {
        QString sKg, sJk, sTx;
        from.GetText(row, sKg, sJk, sTx);
        if (!sJk.isEmpty())
            to.SetText(row, sKg, sJk, sTx);
    }
}

void vDpm::eDnpAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs)
{
    personmaintenance::answerAsk(mFrm.editor(), sFL, sEn, sQ, sNxt, iAns, bMs);
}

void vDpm::eDnpChng(core::Variant &vVL, QString &sCel, bool &)
{
    personmaintenance::prefectureFromTelephone(mFrm.editor(), vVL, sCel);
}

void vDpF::SetUsr(const QString &sTb, QString &sWhr, QString &sFL, QString &sQK, QString &sQD, QString &, bool &bHno)
{
    personmaintenance::setUp(sTb, sWhr, sFL, sQK, sQD, bHno);
}

void vDpF::SetDef()
{
    personmaintenance::clearCheckCaption(mFrm.editor());
}

void vDpF::eDnpAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs)
{
    personmaintenance::answerAsk(mFrm.editor(), sFL, sEn, sQ, sNxt, iAns, bMs);
}

void vDpF::eDnpChng(core::Variant &vVL, QString &sCel, bool &)
{
    personmaintenance::prefectureFromTelephone(mFrm.editor(), vVL, sCel);
}

}  // namespace roster
