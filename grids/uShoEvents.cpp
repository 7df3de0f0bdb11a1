// The card's grid notifications: typed values raised to the host, the current row with its
// input mode, the lookup on a row with its follow-up read, and the move on to the next row
// that wraps to the top.
#include "grids/uSho.h"
#include "grids/CodeEntry.h"

#include "data/zClt.h"
#include "services/LookupDialogs.h"
#include "services/LookupSupport.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

namespace grids {

using namespace platform::spread;

namespace {

constexpr int kEnter = 13;
constexpr int kF12 = 123;

}  // namespace

bool uSho::enterable(int col, int row) const
{
    return !mSho->locked(col, row) && !mSho->rowHidden(row);
}

void uSho::spChng(std::int32_t row)
{
    std::int32_t r = row;
    QString field = fieldOf(row);
    core::Variant value = mSho->cellValue(2, row);
    emit eChng(r, field, value);
}

void uSho::Change(int col, int row)
{
    if (bNEvn())
        return;
    tidyCodeEntry(fieldOf(row), mSho->text(col, row),
                  [&](const core::Variant &tidy) { helper().vStTxt(col, row, tidy); });
    spChng(row);
}

void uSho::ButtonClicked(int col, int row, int state)
{
    (void)col, (void)state;
    if (bNEvn())
        return;
    spChng(row);
}

void uSho::Click(int col, int row)
{
    if (bNEvn())
        return;
    int c = col, r = row;
    if (helper().bGtLck(c, r))
        return;
    sp現在行(col, row);
}

void uSho::LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
{
    (void)col, (void)row, (void)cancel;
    if (bNEvn() || newCol < 0 || newRow < 0)
        return;
    sp現在行(newCol, newRow);
}

void uSho::KeyDown(int &keyCode, int shift)
{
    (void)shift;
    if (bNEvn() || (keyCode != kEnter && keyCode != kF12))
        return;
    const bool explicitRequest = keyCode == kF12;
    keyCode = 0;
    // What is being typed is the row's value first, so that the lookup reads the new text.
    mSho->commitEdit();
    dt参照(explicitRequest, 0);
}

void uSho::RightClick(int kind, int col, int row, int x, int y)
{
    (void)kind, (void)x, (void)y;
    if (bNEvn() || col < 1 || row < 1)
        return;
    int c = col, r = row;
    if (!helper().bGtLck(c, r))
        dt参照(true, row);
}

void uSho::DblClick(int col, int row)
{
    if (bNEvn() || col < 1 || row < 1)
        return;
    int c = col, r = row;
    if (!helper().bGtLck(c, r))
        dt参照(true, row);
}

void uSho::sp現在行(std::int32_t col, std::int32_t row)
{
    if (col != 2)
        return;
    if (row == 0)
        row = mSho->activeRow();
    if (row == nCurRw)
        return;
    nCurRw = row;
    helper().ChkIME(row);
}

void uSho::dt参照(bool explicitRequest, std::int32_t row)
{
    if (row == 0)
        row = mSho->activeRow();
    const QString field = fieldOf(row);
    const QString text = mSho->text(2, row);
    zClt &clt = zClt::instance();
    const QString prefix = clt.ksPfx(field);
    // A valid date is taken as typed: Enter neither looks it up nor moves on.
    if ((prefix == u"sd" || prefix == u"dy") && clt.TbChkDy(text) && !explicitRequest)
        return;
    bool move = false;
    sjAsk(field, text, row, explicitRequest, move);
    if (helper().bEntNxt && move && bMvRw())
        emit eLstRw();
}

void uSho::sjAsk(const QString &field, QString text, std::int32_t row, bool explicitRequest, bool &move)
{
    if (row < 0)
        return;
    text = text.trimmed();
    QString fieldName = field;
    QString sQ;
    std::int16_t iAns = 0;
    bool asked = explicitRequest;
    emit eAsk(fieldName, text, sQ, iAns, asked);
    if (sQ.isEmpty()) {
        QString next;
        services::askApplicationLookup(sTb, field, text, sQ, iAns, next);
    }
    const bool remember = iAns == 1;
    if (iAns < 2) {
        services::LookupDialogs *dialogs = services::lookupDialogs();
        std::int16_t kind = 0;
        if (dialogs) {
            bool forceList = explicitRequest;
            bool multiple = false;
            iAns = dialogs->prepare(sTb, field, text, kind, sQ, forceList, multiple);
        } else {
            iAns = 3;
        }
        data::Array2D answer;
        if (iAns < 2)
            helper().tbSnsho(kind, iAns, text, nTop, nLft, answer);
        if (iAns < 2) {
            dtSetAry(answer);
            if (!sQ.isEmpty() && answer.count1() > 0 && answer.count2() > 1) {
                const bool local = sQ.startsWith(QStringLiteral("CL:"));
                // The chosen value becomes a literal: it never changes what the read does.
                const QString sql = services::fillFollowUp(local ? sQ.mid(3) : sQ, core::CStr(answer(0, 0)),
                                                           answer(0, 1));
                data::Array2D pairs;
                if (services::readFollowUp(sql, local, pairs))
                    dtSetAry(pairs);
            }
        }
        if (remember && iAns == 2)
            iAns = 3;
    }
    move = iAns != 2 && iAns != 4;
}

void uSho::dtSetAry(const data::Array2D &answer)
{
    if (answer.count2() < 2)
        return;
    zSpr::NoEvents quiet(helper());
    for (int i = 0; i < answer.count1(); ++i) {
        QString field = core::CStr(answer(i, 0));
        std::int32_t row = 0;
        helper().StCrID(field, row);
        if (row <= 0)
            continue;
        core::Variant value = answer(i, 1);
        mSho->setValue(2, row, value);
        emit eChng(row, field, value);
    }
}

// The next enterable row below the active one becomes active; without one the search starts
// again from row 1 (true: it wrapped). With no enterable row at all the last row is made active.
bool uSho::bMvRw()
{
    const int col = mSho->activeCol() > 0 ? mSho->activeCol() : 2;
    const int from = mSho->activeRow();
    const int last = mSho->maxRows();
    for (int row = from + 1; row <= last; ++row) {
        if (enterable(col, row)) {
            mSho->setActiveCell(col, row);
            return false;
        }
    }
    for (int row = 1; row <= last; ++row) {
        if (enterable(col, row)) {
            mSho->setActiveCell(col, row);
            return true;
        }
    }
    if (last > 0)
        mSho->setActiveCell(col, last);
    return true;
}

}  // namespace grids
