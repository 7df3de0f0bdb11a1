// The person ledger's entry rules on cells: postcode and address completion on a contact row, the
// prefecture from a new telephone number, the caret placed behind a prefecture when an address
// cell holding only one is entered, one delivery address per kind among a person's contacts (on
// screen as typed, in the database as saved), and the update stamp of the contact rows written.
#include "roster/uDn12.h"

#include "roster/PersonMaintenance.h"
#include "roster/Usr.h"

#include "windows/frame/AddressCompletion.h"

#include "windows/ledger/Dn12.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "platform/slipgrid/SlipGrid.h"

#include "data/Connection.h"
#include "data/RecordStamp.h"
#include "data/tSQL.h"
#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"

#include <stdexcept>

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

namespace {

// The delivery kinds and how the user knows them.
const std::pair<QString, QString> kDeliveryKinds[] = {{QStringLiteral("bo届先G"), QStringLiteral("進物届先")},
                                                      {QStringLiteral("bo届先L"), QStringLiteral("賀状届先")}};

}  // namespace

// The header's own stamp is the statement builder's. A contact row marked by this save is noted.
void uDn12::eDnrPrUdt(std::int16_t iNdx, QString &sEd, core::Variant &, std::int32_t &nRw)
{
    if (sEd == u"削除")
        return;
    tSQL::instance().VLU_UDT();
    if (iNdx != 0)
        return;
    const platform::slipgrid::SlipGrid &grid = mFrm.sheet(0).grid();
    for (const auto &[kind, caption] : kDeliveryKinds) {
        if (core::CLng(grid.CellValue(kind, nRw), 0) == 1 && core::CLng(grid.CellStoredValue(kind, nRw), 0) != 1)
            m_markingRows.insert(kind, nRw);
    }
}

void uDn12::eDnrAftUdt(std::int16_t iNdx, QString &sEd, core::Variant &vKy, std::int32_t &nRw)
{
    if (iNdx != 0 || sEd == u"削除")
        return;
    for (const auto &[kind, caption] : kDeliveryKinds) {
        if (m_markingRows.value(kind, -1) == nRw)
            m_markedContacts.insert(kind, vKy);
    }
}

void uDn12::fn届先一件(const QString &sKy)
{
    const QHash<QString, core::Variant> marked = std::exchange(m_markedContacts, {});
    m_markingRows.clear();
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    bool numeric = false;
    const std::int32_t person = sKy.toInt(&numeric);
    if (marked.isEmpty() || !numeric || !connection)
        return;
    QStringList lost;
    for (const auto &[kind, caption] : kDeliveryKinds) {
        if (!marked.contains(kind))
            continue;
        const std::vector<core::Variant> values{core::Variant(person), marked.value(kind)};
        const QString others = QStringLiteral(" From tb連絡先 Where no個人=? And ") + kind + QStringLiteral("=1 And no連絡先<>?");
        const std::unique_ptr<data::Cursor> rows =
            connection->open(QStringLiteral("Select no連絡先, sk連絡, sz住所1") + others, values);
        platform::db::ResultSet found;
        if (!rows || !rows->fetch(found))
            throw std::runtime_error("the contacts marked as delivery address could not be read");
        if (found.isEmpty())
            continue;
        if (!connection->execute(QStringLiteral("Update tb連絡先 Set ") + data::RecordStamp::bump() + QStringLiteral(", ") +
                                     kind + QStringLiteral("=0 Where no個人=? And ") + kind + QStringLiteral("=1 And no連絡先<>?"),
                                 values))
            throw std::runtime_error("the other contacts' delivery mark could not be cleared");
        for (qsizetype r = 0; r < found.rowCount(); ++r) {
            lost << QStringLiteral("連絡先No ") + core::CStr(found.value(r, 0)) + QStringLiteral(" (") +
                        core::CStr(found.value(r, 1)).trimmed() + u' ' + core::CStr(found.value(r, 2)).trimmed() +
                        QStringLiteral(") の") + caption;
        }
    }
    if (!lost.isEmpty())
        zSvr::instance().tellAfterTransaction(QStringLiteral("届先は1人に1件です。他のPCで付けられた次の印を外しました\r") +
                                              lost.join(u'\r'));
}

}  // namespace roster
