/*
 * Checks how the roster completes postcodes and addresses and how it fills in a prefecture from a
 * telephone number. One fixture puts a recording component behind the roster, so the tests see
 * which calls arrive and how each answer or failure comes back through the reference arguments.
 * The other runs the real installation over a temporary data folder and reaches the completion
 * through the roster and through the dialogs. The component, its maker and the installed handlers
 * are shared by the whole process, so both fixtures release or clear them around each test.
 */
#include "roster/Usr.h"

#include "platform/address/AddressComponent.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/TestPaths.h"

#include "data/AppHooks.h"
#include "shell/Application.h"
#include "windows/frame/AddressCompletion.h"

#include "core/Convert.h"
#include "core/yIni.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using roster::Usr;

// Records what the roster asks of the component and answers as told.
struct ComponentLog {
    // Counts runs of the maker rather than requests, which is how a test tells a kept component
    // from a new one.
    int made = 0;
    QStringList calls;
    QString prefecture;
    bool fails = false;
};

// The roster owns the component through a unique_ptr, so the test has no hold on it. What must be
// read afterwards therefore goes into the log, which outlives the component.
class RecordingComponent final : public platform::address::AddressComponent {
public:
    explicit RecordingComponent(ComponentLog &log) : m_log(log) {}
    void SetPos(int left, int top) override { m_log.calls << QStringLiteral("SetPos %1 %2").arg(left).arg(top); }
    void PutAd2(QString &postcode, QString &address1, QString &address2, QString &workplace, int nMode) override
    {
        m_log.calls << QStringLiteral("PutAd2 %1|%2|%3|%4 %5").arg(postcode, address1, address2, workplace).arg(nMode);
        // The call is logged before it throws, and the throw comes before the arguments are
        // written. Whatever they hold after a failure was put there by the roster or was there
        // from the start.
        if (m_log.fails)
            throw std::runtime_error("component failed");
        postcode = QStringLiteral("105-0011");
        address1 = QStringLiteral("東京都港区芝公園");
    }
    QString GetKenByTelK(const QString &telephone) override
    {
        m_log.calls << QStringLiteral("GetKenByTelK ") + telephone;
        if (m_log.fails)
            throw std::runtime_error("component failed");
        return m_log.prefecture;
    }

private:
    ComponentLog &m_log;
};

class RosterAddress : public testing::Test {
protected:
    // A component kept from an earlier test would be used again without asking the maker, so it is
    // released before the new maker is set.
    RosterAddress()
    {
        Usr::releaseAddressComponent();
        platform::address::setAddressComponentMaker([this] {
            ++log.made;
            return std::make_unique<RecordingComponent>(log);
        });
    }
    // The maker captures this fixture and the component refers to its log. Both are dropped here,
    // while the log still exists, because members are destroyed after this body.
    ~RosterAddress() override
    {
        Usr::releaseAddressComponent();
        platform::address::setAddressComponentMaker({});
    }

    ComponentLog log;
};

// The choice shows below the cell: at its left edge, its top plus its height.
TEST_F(RosterAddress, CompletionAsksTheComponentBelowTheCellAndKeepsIt)
{
    QString postcode = QStringLiteral("1050011"), address1, address2, workplace;
    Usr::usAdComp(postcode, address1, address2, workplace, 1200, 3000, 300);
    // The top is 3000 + 300 = 3300. The three bars in a row are the empty address1, address2 and
    // workplace, and the last 0 is the mode.
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("SetPos 1200 3300"), QStringLiteral("PutAd2 1050011||| 0")}));
    EXPECT_EQ(postcode, QStringLiteral("105-0011"));
    EXPECT_EQ(address1, QStringLiteral("東京都港区芝公園"));

    // The second request goes through the telephone lookup instead of the completion, so a count
    // of one also shows that both share one component.
    bool done = false;
    QString line;
    Usr::usKenByTel(core::Variant(QStringLiteral("03-1234-5678")), line, done);
    EXPECT_EQ(log.made, 1) << "made on first use and kept for the run";

    Usr::releaseAddressComponent();
    Usr::usAdComp(postcode, address1, address2, workplace, 0, 0, 0);
    EXPECT_EQ(log.made, 2) << "released, the next request makes it again";
}

// The exception must not reach the caller. After a failed completion the postcode comes back empty
// while address1 keeps its text; after a failed lookup the line stays empty.
TEST_F(RosterAddress, AFailingComponentIsNoAnswer)
{
    log.fails = true;
    QString postcode = QStringLiteral("1050011"), address1 = QStringLiteral("元"), address2, workplace;
    Usr::usAdComp(postcode, address1, address2, workplace, 0, 0, 0);
    EXPECT_TRUE(postcode.isEmpty());
    EXPECT_EQ(address1, QStringLiteral("元"));

    // Starts as true so that the false expected below has to be written by the call.
    bool done = true;
    QString line;
    Usr::usKenByTel(core::Variant(QStringLiteral("03-1234-5678")), line, done);
    EXPECT_FALSE(done);
    EXPECT_TRUE(line.isEmpty());
}

// An empty or blank line, or a prefecture alone, takes the number's prefecture and a full-width
// space; a longer address, or a number the component does not know, is left alone.
TEST_F(RosterAddress, ATelephoneNumberFillsALineHoldingNoMoreThanAPrefecture)
{
    struct Case {
        const char16_t *line;
        const char16_t *answer;
        const char16_t *after;
        bool done;
        // Whether the component was called at all. This separates a line refused beforehand, such
        // as 東京都港区, from a number that was asked and got an empty answer.
        bool asked;
    };
    // 神奈川県 with a trailing space still counts as a prefecture alone and is replaced, and 北海道 gives
    // way to 大阪府. In the last two cases the empty answer leaves the line as it was, without adding
    // a space.
    for (const Case &c : {Case{u"", u"東京都", u"東京都　", true, true}, Case{u"  ", u"東京都", u"東京都　", true, true},
                          Case{u"東京都", u"東京都", u"東京都　", true, true},
                          Case{u"神奈川県 ", u"東京都", u"東京都　", true, true},
                          Case{u"北海道", u"大阪府", u"大阪府　", true, true},
                          Case{u"東京都港区", u"東京都", u"東京都港区", false, false},
                          Case{u"", u"", u"", false, true}, Case{u"東京都", u"", u"東京都", false, true}}) {
        log.calls.clear();
        log.prefecture = QString::fromUtf16(c.answer);
        QString line = QString::fromUtf16(c.line);
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the case.
        bool done = !c.done;
        Usr::usKenByTel(core::Variant(QStringLiteral("03-1234-5678")), line, done);
        EXPECT_EQ(line, QString::fromUtf16(c.after)) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(done, c.done) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(!log.calls.isEmpty(), c.asked) << QString::fromUtf16(c.line).toStdString();
    }
    // A number stored as a number is asked as its text.
    log.calls.clear();
    // The line must be empty here, since a longer address would keep the component from being
    // asked. The digits arrive as they are, with no leading zero added.
    QString line;
    bool done = false;
    Usr::usKenByTel(core::Variant(std::int32_t(312345678)), line, done);
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("GetKenByTelK 312345678")});
}

// Installed, the roster answers from the tables of the data folder (the five-line fixture), the
// dialogs reach the same completion, and the end hook releases the component and the settings.
class InstalledAddress : public testing::Test {
protected:
    // The tables are copied before any request, because the component answers from what the folder
    // holds when it is made. The folder itself exists by now, as members are built before this
    // body.
    InstalledAddress()
    {
        Usr::releaseAddressComponent();
        for (const char *name : {"Postcode.csv", "TelArea.csv"})
            QFile::copy(testing_support::sourcePath(QStringLiteral("tests/fixtures/address/") + QLatin1String(name)),
                        data.file(QLatin1String(name)));
        Usr::install();
    }
    // Undoes what the installation leaves in process-wide places, so that later tests start
    // without it. The leading colons matter: ::Usr is the global name holding the handlers, not
    // the roster::Usr brought in above.
    ~InstalledAddress() override
    {
        Usr::releaseAddressComponent();
        ::Usr::setHookHandler({});
        ::Usr::setLookupHandler({});
        platform::address::setAddressComponentMaker({});
        windows::usAdComp() = nullptr;
        shell::setApplication(nullptr);
    }

    testing_support::TempDataFolder data;
};

TEST_F(InstalledAddress, TheTablesOfTheDataFolderAnswerTheRosterAndTheDialogs)
{
    QString postcode = QStringLiteral("100-0001"), address1, address2, workplace;
    Usr::usAdComp(postcode, address1, address2, workplace, 0, 0, 0);
    EXPECT_EQ(address1, QStringLiteral("東京都千代田区千代田"));

    // Stops the test here if the installation left the dialogs' completion empty, before the call
    // below uses it.
    ASSERT_TRUE(windows::usAdComp());
    // With the postcode empty the lookup runs the other way: the address finds 105-0011, and its
    // house number 4-2-8 is kept.
    postcode.clear();
    address1 = QStringLiteral("東京都港区芝公園4-2-8");
    windows::usAdComp()(postcode, address1, address2, workplace, 0, 0, 0);
    EXPECT_EQ(postcode, QStringLiteral("105-0011"));
    EXPECT_EQ(address1, QStringLiteral("東京都港区芝公園4-2-8"));

    // The first number gives its prefecture with the full-width space; the second has no
    // prefecture in the tables, so the line stays empty and done is false.
    for (const auto &[telephone, prefecture] :
         std::vector<std::pair<QString, QString>>{{QStringLiteral("045-111-2222"), QStringLiteral("神奈川県　")},
                                                  {QStringLiteral("090-1111-2222"), QString()}}) {
        QString line;
        bool done = false;
        Usr::usKenByTel(core::Variant(telephone), line, done);
        EXPECT_EQ(line, prefecture) << telephone.toStdString();
        EXPECT_EQ(done, !prefecture.isEmpty());
    }
}

TEST_F(InstalledAddress, TheEndHookReleasesTheComponentAndTheSettingsObject)
{
    // Gives the settings object a file name first; otherwise the empty name checked after the hook
    // would prove nothing.
    core::yIni::instance().GetTxt(data.file(QStringLiteral("User.xml")));
    ASSERT_FALSE(core::yIni::instance().fileName().isEmpty());
    QString postcode = QStringLiteral("100-0001"), address1, address2, workplace;
    // This request makes the component while Postcode.csv is still there, so the hook has
    // something to release.
    Usr::usAdComp(postcode, address1, address2, workplace, 0, 0, 0);

    // The tables go with the component: the next request reads the folder again.
    QFile::remove(data.file(QStringLiteral("Postcode.csv")));
    ::Usr::HookArguments none;
    ::Usr::usHook(QStringLiteral("EndJob"), none);
    EXPECT_TRUE(core::yIni::instance().fileName().isEmpty()) << "a fresh settings object holds no file";
    // Set again so that an empty postcode at the end comes from a lookup that found nothing. A
    // component still holding the old table would have answered.
    postcode = QStringLiteral("100-0001");
    Usr::usAdComp(postcode, address1, address2, workplace, 0, 0, 0);
    EXPECT_TRUE(postcode.isEmpty());
}

}  // namespace
