// The person ledger's completions through a fake address component in the started program: the
// postcode and the first address line on the header and on a contact row, and the prefecture a
// new telephone number gives an address that holds no more than one.
#include "roster/Usr.h"

#include "windows/ledger/Dn12.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "platform/address/AddressComponent.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/roster/LedgerFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Knows one postcode, one address and the area of numbers starting "03-".
class LedgerAddresses final : public platform::address::AddressComponent {
public:
    void SetPos(int, int) override {}
    // The arguments are both question and answer. A known postcode fills the address, and a known
    // address fills the postcode, but only while the postcode is empty. With 999-9999 typed beside
    // the known address, neither holds and the last branch answers.
    void PutAd2(QString &postcode, QString &address1, QString &address2, QString &workplace, int) override
    {
        if (postcode == u"100-0001" || (postcode.isEmpty() && address1.startsWith(u"東京都千代田区千代田"))) {
            postcode = u"100-0001"_s;
            address1 = u"東京都千代田区千代田"_s;
            address2 = QString();
        } else if (postcode == u"100-8111") {
            // The one answer that names a workplace. The other branches leave that argument as it
            // came, which lets the tests tell a workplace that was given from one that was not.
            address1 = u"東京都千代田区千代田１－１"_s;
            address2 = QString();
            workplace = u"宮内庁"_s;
        } else {
            // An emptied postcode is this fake's answer for nothing found. The tests expect the
            // window to keep the typed postcode and the address all the same.
            postcode.clear();
        }
    }
    QString GetKenByTelK(const QString &telephone) override
    {
        return telephone.startsWith(u"03-") ? u"東京都"_s : QString();
    }
};

// Puts the fake component behind the ledger for each test and raises the views' signals directly,
// so the completions run without typing into cells.
class LedgerCompletion : public roster_test::LedgerTest {
protected:
    LedgerCompletion()
    {
        // The maker is set first and the component held by Usr released after it, so that the next
        // one needed comes from this maker and not from an earlier test.
        platform::address::setAddressComponentMaker([] { return std::make_unique<LedgerAddresses>(); });
        roster::Usr::releaseAddressComponent();
    }
    ~LedgerCompletion() override
    {
        // The same order on the way out: with the maker taken away first, the release leaves no
        // fake behind for later tests.
        platform::address::setAddressComponentMaker({});
        roster::Usr::releaseAddressComponent();
    }
    // Puts the entry in the cell, raises eAsk for it and returns the answer. The handler writes
    // iAns through a reference, so it has to run within the emit. An answer of 0 means that
    // nothing took the question.
    std::int16_t askHeader(const QString &field, const QString &entry)
    {
        ledger().header().SetText(field, entry);
        QString sFL = field, sEn = entry, sQ, sNxt;
        std::int16_t iAns = 0;
        bool bMs = false;
        emit ledger().header().eAsk(sFL, sEn, sQ, sNxt, iAns, bMs);
        return iAns;
    }
    QString text(const QString &field) { return core::CStr(ledger().header().GetText(field)); }
};

// The steps build on one another: each starts from the address and workplace the one before left.
// The answer is 3 for an unknown postcode as well, so it tells that the question was taken and not
// that an address was found.
TEST_F(LedgerCompletion, ThePostcodeOrTheAddressCompletesTheHeader)
{
    ledger().fnKensaku(u"1001"_s);
    const QString workplace = text(u"sz勤務先"_s);
    const QString address = text(u"sz住所1"_s);
    EXPECT_EQ(askHeader(u"sa郵便"_s, u"999-9999"_s), 3);
    EXPECT_EQ(text(u"sz住所1"_s), address) << "an unknown postcode changes nothing";
    EXPECT_EQ(text(u"sa郵便"_s), u"999-9999"_s);

    EXPECT_EQ(askHeader(u"sa郵便"_s, u"100-0001"_s), 3);
    EXPECT_EQ(text(u"sz住所1"_s), u"東京都千代田区千代田"_s);
    EXPECT_EQ(text(u"sz住所2"_s), QString());
    EXPECT_EQ(text(u"sz勤務先"_s), workplace) << "a workplace the component does not name stays";
    EXPECT_EQ(ledger().menuState(), 4);

    askHeader(u"sa郵便"_s, u"100-8111"_s);
    EXPECT_EQ(text(u"sz勤務先"_s), u"宮内庁"_s);

    // The fake looks an address up only while the postcode is empty, so the one left by the step
    // before has to go first.
    ledger().header().SetText(u"sa郵便"_s, QString());
    EXPECT_EQ(askHeader(u"sz住所1"_s, u"東京都千代田区千代田"_s), 3);
    EXPECT_EQ(text(u"sa郵便"_s), u"100-0001"_s) << "the address gives its postcode";
    EXPECT_FALSE(Sys::bBusy);
    closeMainWindow();
}

// The prefecture is written with a full-width blank after it, over an empty address or one that
// holds just the prefecture. A longer address stays as it is, and 099 has no area in the fake, so
// the empty address stays empty.
TEST_F(LedgerCompletion, ANewTelephoneNumberGivesAnEmptyAddressItsPrefecture)
{
    const struct {
        const char16_t *address;
        const char16_t *telephone;
        const char16_t *after;
    } cases[] = {
        {u"", u"03-1234-5678", u"東京都　"},
        {u"東京都", u"03-1234-5678", u"東京都　"},
        {u"東京都港区芝公園４－２－８", u"03-1234-5678", u"東京都港区芝公園４－２－８"},
        {u"", u"099-123-4567", u""},
    };
    ledger().fnKensaku(u"1001"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.address).toStdString());
        ledger().header().SetText(u"sz住所1"_s, QString::fromUtf16(c.address));
        // The new number travels only in the signal and is not written to the cell. The same value
        // and cell name then serve the contact row.
        core::Variant value = QString::fromUtf16(c.telephone);
        QString cell = u"sa電話"_s;
        bool ask = false;
        emit ledger().header().eChng(value, cell, ask);
        EXPECT_EQ(text(u"sz住所1"_s), QString::fromUtf16(c.after));

        slip::uDnr &contacts = ledger().sheet(0);
        contacts.SetText(u"sz住所1"_s, QString::fromUtf16(c.address), 0);
        // The contact sheet's signal names its row, counted from 0, so it must match the row whose
        // address is set and read here.
        std::int32_t row = 0;
        QString next;
        bool back = false;
        emit contacts.eChng(value, cell, row, next, back);
        EXPECT_EQ(core::CStr(contacts.GetText(u"sz住所1"_s, 0)), QString::fromUtf16(c.after)) << "a contact row";
    }
    closeMainWindow();
}

TEST_F(LedgerCompletion, AContactRowsPostcodeCompletesItsAddress)
{
    ledger().fnKensaku(u"1001"_s);
    slip::uDnr &contacts = ledger().sheet(0);
    // eAsk carries no row number, so the row being written and read is made the active one first.
    contacts.setActiveRow(0);
    const auto ask = [&](const QString &field, const QString &entry) {
        contacts.SetText(field, entry, 0);
        QString sFL = field, sEn = entry, sQ, sNxt;
        std::int16_t iAns = 0;
        bool bMs = false, bMlt = false;
        emit contacts.eAsk(sFL, sEn, sQ, sNxt, iAns, bMs, bMlt);
        return iAns;
    };
    EXPECT_EQ(ask(u"sa郵便"_s, u"100-0001"_s), 3);
    EXPECT_EQ(core::CStr(contacts.GetText(u"sz住所1"_s, 0)), u"東京都千代田区千代田"_s);
    // The address now comes from the completion. The unknown postcode that follows must leave it
    // alone, although the fake would know this address if the postcode were empty.
    const QString address = core::CStr(contacts.GetText(u"sz住所1"_s, 0));
    EXPECT_EQ(ask(u"sa郵便"_s, u"999-9999"_s), 3);
    EXPECT_EQ(core::CStr(contacts.GetText(u"sz住所1"_s, 0)), address);
    // iAns starts at 0 and stays there, because the ledger does not answer for this field.
    EXPECT_EQ(ask(u"sk連絡"_s, u"x"_s), 0) << "another cell is the view's";
    EXPECT_FALSE(Sys::bBusy);
    closeMainWindow();
}

}  // namespace
