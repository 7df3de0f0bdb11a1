// The honorific check of 宛名ﾁｪｯｸﾘｽﾄ as a user meets it: its three quick conditions find the
// persons whose workplace, office, title or name carries an honorific of the stored list or of a
// typed one; hostile lists and apostrophes find only the rows that hold them.
#include "roster/Usr.h"
#include "roster/uFe10.h"

#include "windows/ledger/Dn12.h"
#include "windows/tables/Fe10.h"

#include "search/uLtJ.h"

#include "grids/uKhE.h"
#include "slip/uDnp.h"

#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/shell/StartFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class LabelCheck : public shell_testing::StartTest {
protected:
    LabelCheck() { roster::Usr::install(); }

    // Every person plain, then the few that carry honorifics or hostile text.
    bool startOnFixture()
    {
        if (!start())
            return false;
        const QString statements[] = {
            u"Update ms個人 Set sz勤務先='会社', sz事業所='本社', sz肩書='', sz個人='名前'"_s,
            u"Update ka管理 Set sz重複敬称='様,殿,先生,御中'"_s,
            u"Update ms個人 Set sz勤務先='山田商事御中' Where no個人=1001"_s,
            u"Update ms個人 Set sz勤務先='様式会社', sz事業所='営業部御中' Where no個人=1002"_s,
            u"Update ms個人 Set sz肩書='先生' Where no個人=1003"_s,
            u"Update ms個人 Set sz個人='田中 太郎様' Where no個人=1004"_s,
            u"Update ms個人 Set sz個人='百%' Where no個人=1005"_s,
            u"Update ms個人 Set sz肩書='課長_代理' Where no個人=1006"_s,
            u"Update ms個人 Set sz個人='O'' Or ''1''=''1' Where no個人=1007"_s,
            u"Update ms個人 Set sz勤務先='O''Brien殿' Where no個人=1008"_s,
        };
        for (const QString &sql : statements) {
            bool failed = true;
            zSvr::instance().D_ExeSq(sql, &failed);
            if (failed) {
                ADD_FAILURE() << sql.toStdString();
                return false;
            }
        }
        return true;
    }
    static QStringList shownNumbers(grids::uKhE &table)
    {
        QStringList numbers;
        for (int r = 1; r <= table.MaxRows(); ++r) {
            if (const QString number = core::CStr(table.GetText(u"no個人"_s, r)); number.toInt() > 0)
                numbers << number;
        }
        return numbers;
    }
};

TEST_F(LabelCheck, EachCheckFindsItsPersonsOnceInTheOrderFound)
{
    ASSERT_TRUE(startOnFixture());
    const struct {
        const char16_t *check;
        const char16_t *typed;  // the typed list of 肩書名前に敬称(指定)
        const char16_t *condition;
    } cases[] = {
        // 様 finds 1002's workplace, 殿 1008's, 御中 1001's workplace and 1002's office again.
        {u"?敬称1", u"", u" no個人 in (1002,1008,1001)"},
        {u"?敬称2", u"", u" no個人 in (1004,1003)"},
        {u"?敬称3", u"", u" no個人 in (1004)"},
        {u"?敬称3", u"  ", u" no個人 in (1004)"},
        {u"?敬称3", u" 先生 ,, 様 ", u" no個人 in (1003,1004)"},
        {u"?敬称3", u"%", u" no個人 in (1005)"},
        {u"?敬称3", u"_", u" no個人 in (1006)"},
        {u"?敬称3", u"' Or '1'='1", u" no個人 in (1007)"},
        {u"?敬称3", u"各位,,", u" 1=0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.check).toStdString() + " [" + QString::fromUtf16(c.typed).toStdString() + ']');
        EXPECT_EQ(roster::uFe10::chkSama(QString::fromUtf16(c.check), QString::fromUtf16(c.typed)),
                  QString::fromUtf16(c.condition));
    }
    EXPECT_EQ(firstColumn(u"Select Count(*) - 3 - (Select Count(*) From ms個人 Where sz個人='名前') From ms個人"_s),
              QStringList{u"0"_s})
        << "no statement changed a row";
    closeMainWindow();
}

// The quick condition chosen in the window lists what the check found; the tools offer the
// label data.
TEST_F(LabelCheck, TheWindowListsThePersonsOfAQuickHonorificCondition)
{
    ASSERT_TRUE(startOnFixture());
    auto *window = qobject_cast<windows::Fe10 *>(chooseJob(u"宛名ﾁｪｯｸﾘｽﾄ"_s));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->menuItem(u"mnLocal"_s, 0)->text(), u"宛名印刷"_s);
    window->pickList().setILstNdx(4);
    window->fnMenu(5, 0);
    QStringList shown = shownNumbers(window->table());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{u"1001"_s, u"1002"_s, u"1008"_s}));

    // The typed list: asked with the default proposed; Cancel searches with the default.
    QString proposed;
    std::optional<QString> typed = u"各位"_s;
    window->table().askText = [&](const QString &prompt, const QString &, const QString &offered) {
        EXPECT_EQ(prompt, u"名前に含まれる敬称を指定して下さい"_s);
        proposed = offered;
        return typed;
    };
    window->pickList().setILstNdx(6);
    window->fnMenu(5, 0);
    EXPECT_EQ(proposed, u"様,殿,御中,各位,皆様"_s);
    EXPECT_TRUE(shownNumbers(window->table()).isEmpty());
    EXPECT_FALSE(messageTexts().join(u'|').contains(u"条件の指定が正しくありません"_s));
    typed.reset();
    window->fnMenu(5, 0);
    EXPECT_EQ(shownNumbers(window->table()), QStringList{u"1004"_s});
    window->table().askText = nullptr;
    closeMainWindow();
}

// An address the program emptied is stored as one blank; 住所無 finds it as it finds one stored
// empty, and not a person with an address.
TEST_F(LabelCheck, NoAddressFindsAddressesEmptiedByTheProgram)
{
    ASSERT_TRUE(start());
    // Everyone has an address, and no one shares the one that is emptied (nothing to carry over).
    for (const QString &sql : {u"Update ms個人 Set sz住所1='大阪府' Where sz住所1=''"_s,
                               u"Update ms個人 Set sz住所1='東京都千代田区一番町', sz住所2='1-1' Where no個人=1001"_s,
                               u"Update ms個人 Set sz住所1='', sz住所2='' Where no個人=1002"_s}) {
        bool failed = true;
        zSvr::instance().D_ExeSq(sql, &failed);
        ASSERT_FALSE(failed) << sql.toStdString();
    }
    auto *ledger = qobject_cast<windows::Dn12 *>(chooseJob(u"個人台帳"_s));
    ASSERT_NE(ledger, nullptr);
    ledger->fnKensaku(u"1001"_s);
    ledger->header().SetText(u"sz住所1"_s, QString());
    ledger->header().SetText(u"sz住所2"_s, QString());
    ledger->header().EdtMd(u"修正"_s);
    ledger->fnMenu(3, 9);
    ASSERT_EQ(firstColumn(u"Select '[' + sz住所1 + '|' + sz住所2 + ']' From ms個人 Where no個人 In (1001, 1002) Order By no個人"_s),
              (QStringList{u"[ | ]"_s, u"[|]"_s}))
        << messageTexts().join(u'|').toStdString();

    auto *window = qobject_cast<windows::Fe10 *>(chooseJob(u"宛名ﾁｪｯｸﾘｽﾄ"_s));
    ASSERT_NE(window, nullptr);
    window->pickList().setILstNdx(3);
    window->fnMenu(5, 0);
    QStringList shown = shownNumbers(window->table());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{u"1001"_s, u"1002"_s}));
    closeMainWindow();
}

}  // namespace
