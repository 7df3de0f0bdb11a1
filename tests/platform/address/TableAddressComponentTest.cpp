/*
 * Checks how postcodes, addresses and telephone numbers are completed from two CSV tables. The
 * fixture reads the tables into a component and gives it a chooser that records the offered lines
 * and returns a preset index. The texts go by reference through PutAd2, which overwrites them in
 * place, with an empty postcode standing for "no answer". Further tests build the component from a
 * data folder, try the component that has no tables, and drive the real popup list with key
 * presses.
 */
#include "platform/address/AddressChoicePopup.h"
#include "platform/address/TableAddressComponent.h"
#include "platform/win/Twips.h"

#include "tests/support/TestPaths.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::address::AddressTables;
using platform::address::TableAddressComponent;

QString fixture(const QString &name)
{
    return testing_support::sourcePath(QStringLiteral("tests/fixtures/address/") + name);
}

// The five areas and five area codes of the fixture files (CP932, made with iconv).
AddressTables fixtureTables()
{
    return AddressTables::read(fixture(QStringLiteral("Postcode.csv")), fixture(QStringLiteral("TelArea.csv")));
}

// The members stand in the parameter order of PutAd2, so tests can fill them by position and leave
// the rest empty.
struct Completion {
    QString postcode, address1, address2, workplace;
};

// The component over the fixture; the chooser records what it offered and where, and picks
// `pick`.
class TablesComponentTest : public testing::Test {
protected:
    // The argument is a copy that PutAd2 changes and that is then returned, so a test compares the
    // outcome without touching its input.
    Completion complete(Completion texts)
    {
        component.PutAd2(texts.postcode, texts.address1, texts.address2, texts.workplace, 0);
        return texts;
    }

    // Index of the line the chooser returns; 0 is the first line and -1 stands for a list closed
    // without a choice.
    int pick = 0;
    // Written only when the chooser is called, so an empty list after a lookup means nobody was
    // asked. It keeps its content until the next call or an explicit clear().
    QStringList offered;
    QPoint offeredAt;
    // The lambda captures this and reads pick when it is called, so a test can change pick after
    // construction. Declared last, the component is built after the members its chooser uses and
    // destroyed before them.
    TableAddressComponent component{fixtureTables(), [this](const QStringList &lines, const QPoint &at) {
                                        offered = lines;
                                        offeredAt = at;
                                        return pick;
                                    }};
};

TEST_F(TablesComponentTest, APostcodeInAnyWritingFillsItsOneAreaWithoutAChoice)
{
    // Hyphen, postal mark, full-width digits and spaces all have to reduce to the seven digits
    // 1000001, which come back in the single form 100-0001.
    for (const char16_t *written : {u"100-0001", u"1000001", u"〒100-0001", u"１００－０００１", u" 100 0001 "}) {
        const Completion done = complete({QString::fromUtf16(written), {}, {}, {}});
        EXPECT_EQ(done.postcode, QStringLiteral("100-0001")) << QString::fromUtf16(written).toStdString();
        EXPECT_EQ(done.address1, QStringLiteral("東京都千代田区千代田"));
        EXPECT_TRUE(done.address2.isEmpty() && done.workplace.isEmpty());
    }
    // Checked after the loop: an offer in any of the five rounds would still be in the list.
    EXPECT_TRUE(offered.isEmpty()) << "one area is taken without asking";
}

// No answer is an empty postcode; the address lines stay as they were.
TEST_F(TablesComponentTest, AnUnknownOrShortPostcodeIsNoAnswer)
{
    // 999-9999 has seven digits but no area, 100 is too short and ABC-DEFG has no digits. 10000011
    // has eight; cutting it to its first seven would wrongly find 100-0001.
    for (const char16_t *written : {u"999-9999", u"100", u"10000011", u"ABC-DEFG"}) {
        const Completion done = complete({QString::fromUtf16(written), QStringLiteral("元の住所"), QStringLiteral("2F"), {}});
        EXPECT_TRUE(done.postcode.isEmpty()) << QString::fromUtf16(written).toStdString();
        EXPECT_EQ(done.address1, QStringLiteral("元の住所"));
        EXPECT_EQ(done.address2, QStringLiteral("2F"));
    }
}

TEST_F(TablesComponentTest, APostcodeOfSeveralAreasOffersThemBelowTheCellInFileOrder)
{
    // The position has to be set before the lookup, as PutAd2 has no parameter for it. It reaches
    // the chooser unconverted, as the same pair of numbers.
    component.SetPos(1500, 3300);
    pick = 1;
    Completion done = complete({QStringLiteral("530-0001"), {}, {}, {}});
    EXPECT_EQ(offered, (QStringList{QStringLiteral("〒530-0001 大阪府大阪市北区梅田"),
                                    QStringLiteral("〒530-0001 大阪府大阪市北区角田町")}));
    EXPECT_EQ(offeredAt, QPoint(1500, 3300));
    EXPECT_EQ(done.postcode, QStringLiteral("530-0001"));
    EXPECT_EQ(done.address1, QStringLiteral("大阪府大阪市北区角田町"));

    // The postcode is known here, yet it is emptied: a cancelled choice looks to the caller just
    // like an unknown postcode.
    pick = -1;
    done = complete({QStringLiteral("530-0001"), {}, {}, {}});
    EXPECT_TRUE(done.postcode.isEmpty()) << "closing the list chooses nothing";
    EXPECT_TRUE(done.address1.isEmpty());
}

// From an address: the area it begins with (a house number after the town stays), or the
// areas that begin with what was typed.
TEST_F(TablesComponentTest, AnAddressFindsItsPostcode)
{
    struct Case {
        const char16_t *typed;
        const char16_t *postcode;
        const char16_t *address1;
        int offered;
    };
    // 東京都港区芝公園4-2-8 begins with a whole area name, so the typed text is kept and only the postcode
    // is added. 東京都港 is the beginning of one area and is completed to its full name. 大阪府大阪市北区
    // begins two areas, so both are offered and pick 0 takes 梅田. The last two find nothing and
    // stay as typed.
    for (const Case &c : {Case{u"東京都港区芝公園4-2-8", u"105-0011", u"東京都港区芝公園4-2-8", 0},
                          Case{u"東京都港", u"105-0011", u"東京都港区芝公園", 0},
                          Case{u"大阪府大阪市北区", u"530-0001", u"大阪府大阪市北区梅田", 2},
                          Case{u"北海道札幌市中央区北1条", u"", u"北海道札幌市中央区北1条", 0},
                          Case{u"沖縄県", u"", u"沖縄県", 0}}) {
        // Without this the two lines offered for the Osaka case would still be counted in the
        // cases after it.
        offered.clear();
        const Completion done = complete({{}, QString::fromUtf16(c.typed), {}, QStringLiteral("勤務先")});
        EXPECT_EQ(done.postcode, QString::fromUtf16(c.postcode)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(done.address1, QString::fromUtf16(c.address1)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(done.workplace, QStringLiteral("勤務先"));
        EXPECT_EQ(offered.size(), c.offered) << QString::fromUtf16(c.typed).toStdString();
    }
}

TEST_F(TablesComponentTest, ATelephoneNumberNamesThePrefectureOfItsLongestAreaCode)
{
    struct Case {
        const char16_t *telephone;
        const char16_t *prefecture;
    };
    // Brackets, hyphens and full-width digits do not matter, but the leading zero does: 31234 is
    // not taken for an 03 number. A number whose beginning matches no code, such as 090, gives an
    // empty text, as does an empty number.
    for (const Case &c : {Case{u"03-1234-5678", u"東京都"}, Case{u"0422-11-2222", u"東京都"},
                          Case{u"(045)123-4567", u"神奈川県"}, Case{u"０６－６１２３－４５６７", u"大阪府"},
                          Case{u"011-222-3333", u"北海道"}, Case{u"090-1234-5678", u""}, Case{u"", u""},
                          Case{u"31234", u""}})
        EXPECT_EQ(component.GetKenByTelK(QString::fromUtf16(c.telephone)), QString::fromUtf16(c.prefecture))
            << QString::fromUtf16(c.telephone).toStdString();
}

TEST(AddressTableFiles, ADataFolderWithoutTheTablesHasNoComponentAndBadLinesAreSkipped)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u'/';
    // A missing postcode table is answered with a null pointer, so a caller must check before
    // using the component.
    EXPECT_EQ(TableAddressComponent::fromDataFolder(path), nullptr);

    QFile postcodes(path + QString::fromUtf16(TableAddressComponent::kPostcodeFile));
    ASSERT_TRUE(postcodes.open(QIODevice::WriteOnly));
    QFile fixtureFile(fixture(QStringLiteral("Postcode.csv")));
    ASSERT_TRUE(fixtureFile.open(QIODevice::ReadOnly));
    // The added lines have a two-digit code, no content, a code without names, and a code with an
    // empty field after it. They end partly in CR LF and partly in LF.
    postcodes.write(fixtureFile.readAll() + "12,short\r\n\r\n1234567\r\n9999999,,x,y\n");
    // Closing flushes the buffered bytes to disk; the component opens the file by its path and
    // could otherwise read a shorter table.
    postcodes.close();
    // The folder holds the postcode table alone, and that is enough to get a component.
    const std::unique_ptr<platform::address::AddressComponent> component = TableAddressComponent::fromDataFolder(path);
    ASSERT_NE(component, nullptr);
    QString postcode = QStringLiteral("105-0011"), address1, address2, workplace;
    component->PutAd2(postcode, address1, address2, workplace, 0);
    EXPECT_EQ(address1, QStringLiteral("東京都港区芝公園"));
    EXPECT_TRUE(component->GetKenByTelK(QStringLiteral("03-1111-2222")).isEmpty()) << "no area-code table";
    // The count shows that none of the four bad lines became an area; the lookups above would not
    // notice an extra one.
    EXPECT_EQ(AddressTables::read(postcodes.fileName(), QString()).areaCount(), 5u);
}

TEST(NullAddressComponent, AnswersNothing)
{
    // Without tables it follows the same convention as the table component: the postcode is
    // emptied and the address lines are left alone.
    platform::address::NullAddressComponent component;
    QString postcode = QStringLiteral("100-0001"), address1 = QStringLiteral("東京都"), address2, workplace;
    component.SetPos(10, 10);
    component.PutAd2(postcode, address1, address2, workplace, 0);
    EXPECT_TRUE(postcode.isEmpty());
    EXPECT_EQ(address1, QStringLiteral("東京都"));
    EXPECT_TRUE(component.GetKenByTelK(QStringLiteral("03-1234-5678")).isEmpty());
}

// The list pops up with its first line current: Enter takes the current line, Esc nothing.
TEST(AddressChoicePopup, EnterTakesTheCurrentLineAndEscapeNothing)
{
    const QStringList lines{QStringLiteral("〒530-0001 大阪府大阪市北区梅田"), QStringLiteral("〒530-0001 大阪府大阪市北区角田町")};
    struct Case {
        std::vector<Qt::Key> keys;
        int chosen;
    };
    for (const Case &c : {Case{{Qt::Key_Return}, 0}, Case{{Qt::Key_Down, Qt::Key_Return}, 1}, Case{{Qt::Key_Escape}, -1}}) {
        QPoint shownAt;
        // The key presses have to be arranged before the popup opens, because chooseFromPopup
        // returns only once the choice is made.
        testing_support::whenShown([] { return QApplication::activePopupWidget(); }, [&](QWidget &popup) {
            // The position is taken before the keys are sent, since the last key closes the popup.
            shownAt = popup.pos();
            QListWidget *list = popup.findChild<QListWidget *>();
            // A failing ASSERT leaves just this lambda, not the test, and the keys are then not
            // sent.
            ASSERT_NE(list, nullptr);
            for (Qt::Key key : c.keys)
                QTest::keyClick(list, key);
        });
        EXPECT_EQ(platform::address::chooseFromPopup(lines, QPoint(1500, 1500)), c.chosen);
        // The window system may add its frame to the corner.
        EXPECT_LE((shownAt - platform::win::twipsToPixels(QPoint(1500, 1500))).manhattanLength(), 8) << "the corner in screen twips";
    }
    // No keys are prepared for this call, so an empty list must return at once without waiting for
    // a choice.
    EXPECT_EQ(platform::address::chooseFromPopup({}, QPoint()), -1);
}

}  // namespace
