// The person ledger's entry rules on cells: postcode and address completion on a contact row, the
// prefecture from a new telephone number, the caret placed behind a prefecture when an address
// cell holding only one is entered, one delivery address per kind among a person's contacts, and
// the update stamp of the contact rows written.
#include "roster/uDn12.h"

#include "roster/PersonMaintenance.h"
#include "roster/Usr.h"

#include "windows/AddressCompletion.h"

#include "windows/Dn12.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "platform/slipgrid/SlipGrid.h"

#include "data/tSQL.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"

namespace roster {
namespace {

// True for an address line that ends in a prefecture and the full-width blank after it, as the
// prefecture from the telephone number writes it.
bool endsInPrefecture(const QString &address)
{
    return address.size() >= 2 && Sys::syInStr(QStringLiteral("道　県　府　都　"), address.right(2));
}

// The caret behind the prefecture: the cell's editor opens with its text, the caret at its end,
// so that typing goes on after it.
void nudgeDn12Caret(platform::slipgrid::SlipGrid &grid, const QString &address)
{
    if (endsInPrefecture(address) && !grid.Editing())
        grid.setEditing(true);
}

}  // namespace

// The component's answer fills the active row's four cells; the row counts as changed either way.
void uDn12::eDnrAsk(std::int16_t iNdx, QString &sFL, QString &, QString &, QString &, std::int16_t &iAns, bool &,
                    bool &)
{
    if (iNdx != 0 || (sFL != u"sa郵便" && sFL != u"sz住所1"))
        return;
    slip::uDnr &sheet = mFrm.sheet(0);
    const std::int32_t row = sheet.ActiveRow();
    const auto cell = [&sheet, row](const QString &field) { return core::CStr(sheet.GetText(field, row)); };
    if (cell(sFL).isEmpty())
        return;
    std::int32_t top = 0, left = 0, height = 0;
    sheet.GtCllPs(top, left, height);
    windows::AddressTexts answer;
    if (windows::completeAddress(sFL, cell, left, top, height, answer)) {
        Sys::NestedBusyScope busy;
        sheet.SetText(QStringLiteral("sa郵便"), answer.postcode, row);
        sheet.SetText(QStringLiteral("sz住所1"), answer.address1, row);
        sheet.SetText(QStringLiteral("sz住所2"), answer.address2, row);
        sheet.SetText(QStringLiteral("sz勤務先"), answer.workplace, row);
    }
    sheet.spAct(QStringLiteral("修正"), QString::number(row));
    iAns = 3;
}

void uDn12::eDnpChng(core::Variant &vVL, QString &sCel, bool &)
{
    personmaintenance::prefectureFromTelephone(mFrm.header(), vVL, sCel);
}

void uDn12::eDnpEntCell(QString &sCel)
{
    if (sCel == u"sz住所1")
        nudgeDn12Caret(mFrm.header().grid(), core::CStr(mFrm.header().GetText(sCel)));
}

void uDn12::eDnrEntCell(std::int16_t iNdx, QString &sCel, std::int32_t &)
{
    if (iNdx == 0 && sCel == u"sz住所1")
        nudgeDn12Caret(mFrm.sheet(0).grid(), core::CStr(mFrm.sheet(0).GetText(sCel)));
}

void uDn12::eDnrChng(std::int16_t, core::Variant &vVL, QString &sCel, std::int32_t &nRw, QString &, bool &)
{
    if (sCel == u"bo届先G" || sCel == u"bo届先L") {
        if (core::CLng(vVL) != 1)
            return;
        slip::uDnr &sheet = mFrm.sheet(0);
        Sys::BusyScope busy;
        // Only rows holding the flag change: the blank entry row must not become a contact.
        for (std::int32_t row = 0; row < sheet.MaxRows(); ++row) {
            if (row == nRw || core::CLng(sheet.GetText(sCel, row)) == 0)
                continue;
            sheet.SetText(sCel, core::Variant(0), row);
            sheet.spAct(QStringLiteral("修正"), QString::number(row));
        }
    } else if (sCel == u"sa電話") {
        slip::uDnr &sheet = mFrm.sheet(0);
        QString address = core::CStr(sheet.GetText(QStringLiteral("sz住所1"), nRw));
        bool done = false;
        Usr::usKenByTel(vVL, address, done);
        if (!done)
            return;
        Sys::BusyScope busy;
        sheet.SetText(QStringLiteral("sz住所1"), address, nRw);
    }
}

// The header's own stamp is the statement builder's.
void uDn12::eDnrPrUdt(std::int16_t, QString &sEd, core::Variant &, std::int32_t &)
{
    if (sEd != u"削除")
        tSQL::instance().VLU_UDT();
}

}  // namespace roster
