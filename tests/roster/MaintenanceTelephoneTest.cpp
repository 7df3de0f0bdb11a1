// The telephone rule in the two table maintenance dialogs of the person table, as in the ledger:
// a new number gives an address line 1 that is empty or holds only a prefecture the prefecture
// of its area (a fake address component knows the numbers starting "03-").
#include "tests/roster/MaintenanceFixture.h"

#include "roster/Usr.h"

#include "windows/dialogs/sbDpF.h"
#include "windows/dialogs/sbDpm.h"

#include "slip/uDnp.h"

#include "platform/address/AddressComponent.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class TokyoNumbers final : public platform::address::AddressComponent {
public:
    void SetPos(int, int) override {}
    void PutAd2(QString &postcode, QString &, QString &, QString &, int) override { postcode.clear(); }
    QString GetKenByTelK(const QString &telephone) override
    {
        return telephone.startsWith(u"03-") ? u"東京都"_s : QString();
    }
};

class MaintenanceTelephone : public maintenance_testing::MaintenanceTest {
protected:
    MaintenanceTelephone()
    {
        platform::address::setAddressComponentMaker([] { return std::make_unique<TokyoNumbers>(); });
        roster::Usr::releaseAddressComponent();
    }
    ~MaintenanceTelephone() override
    {
        platform::address::setAddressComponentMaker({});
        roster::Usr::releaseAddressComponent();
    }

    // The new number typed into the editor, as its change event tells it; address line 1 after.
    static QString addressAfter(slip::uDnp &editor, const QString &address, const QString &telephone)
    {
        editor.SetText(u"sz住所1"_s, address);
        core::Variant value = telephone;
        QString cell = u"sa電話"_s;
        bool ask = false;
        emit editor.eChng(value, cell, ask);
        return core::CStr(editor.GetText(u"sz住所1"_s));
    }
    static void expectTheRule(slip::uDnp &editor)
    {
        EXPECT_EQ(addressAfter(editor, QString(), u"03-1234-5678"_s), u"東京都　"_s);
        EXPECT_EQ(addressAfter(editor, u"神奈川県"_s, u"03-1234-5678"_s), u"東京都　"_s) << "a prefecture alone";
        EXPECT_EQ(addressAfter(editor, u"港区芝公園"_s, u"03-1234-5678"_s), u"港区芝公園"_s) << "an address stays";
        EXPECT_FALSE(Sys::bBusy);
    }
};

TEST_F(MaintenanceTelephone, TheConditionSearchFillsThePrefectureFromTheNumber)
{
    QPointer<windows::sbDpm> dialog = new windows::sbDpm(list());
    ASSERT_TRUE(dialog->load(u"ms個人"_s, u"条件検索と個人台帳の登録修正"_s));
    dialog->show();
    expectTheRule(dialog->editor());
}

TEST_F(MaintenanceTelephone, TheReadingSearchFillsThePrefectureFromTheNumber)
{
    QPointer<windows::sbDpF> dialog = new windows::sbDpF(list());
    ASSERT_TRUE(dialog->load(u"ms個人"_s, u"かな検索と個人台帳の登録修正"_s));
    dialog->show();
    expectTheRule(dialog->editor());
}

}  // namespace
