#include "services/CommonServicesImpl.h"

#include "data/AppHooks.h"
#include "data/zClt.h"

#include "tests/data/DataTestSupport.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "core/yIni.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString kGroup = QStringLiteral("環境設定");

// A service of its own per test (settings load once into it), User.xml in the test's folder.
class Preferences : public testing::Test {
protected:
    Preferences() { core::yIni::instance().GetTxt(folder.path(QStringLiteral("User.xml"))); }
    ~Preferences() override { Usr::setHookHandler({}); }

    static void setSettings(const QString &text)
    {
        core::yIni &file = core::yIni::instance();
        file.GetGtx(kGroup);
        file.SetGtx(kGroup, text);
    }
    void openLocal()
    {
        folder.install(data_test::Template::Local, QStringLiteral("Dbs/uLocal.mdb"));
        bool failed = true;
        clt.D_Open(failed);
        ASSERT_FALSE(failed);
    }
    void runLocal(const QStringList &statements)
    {
        data_test::run(*folder.open(QStringLiteral("Dbs/uLocal.mdb"), platform::db::Route::Local), statements);
    }

    data_test::DataFolder folder;
    zClt clt;
};

struct Setting {
    QString key;
    core::Variant value;
};

std::vector<Setting> parsed(zClt &clt, const QString &keys = QString())
{
    data::Array2D entries;
    clt.P_GtAry(entries, keys);
    std::vector<Setting> settings;
    for (int i = 0; i < entries.count2(); ++i)
        settings.push_back({core::CStr(entries(0, i)), entries(1, i)});
    return settings;
}

bool operator==(const Setting &a, const Setting &b)
{
    return a.key == b.key && a.value == b.value;
}

void PrintTo(const Setting &setting, std::ostream *os)
{
    *os << setting.key.toStdString() << "=" << core::CStr(setting.value).toStdString() << " ("
        << setting.value.typeName().toStdString() << ")";
}

TEST_F(Preferences, TheSettingsTextParsesIntoTypedEntries)
{
    struct Case {
        const char16_t *text;
        std::vector<Setting> entries;
    };
    const std::vector<Case> cases{
        {u"boLesson:1;\r\n\tin最大候補: 300;", {{"boLesson", 1.0}, {"in最大候補", 300.0}}},
        {u" sz表題 : 山田 事務所 ; ns背景必須:255;", {{"sz表題", QStringLiteral("山田 事務所")}, {"ns背景必須", 255.0}}},
        {u"boWAV確認:abc;saX;", {{"boWAV確認", 0.0}, {"saX", QString()}}},
        {u"inA:12kg;;  ;inB:;SA:x:y;", {{"inA", 12.0}, {"inB", 0.0}, {"SA", QStringLiteral("x:y")}}},
        {u"boLesson:1;boLesson:0;", {{"boLesson", 1.0}, {"boLesson", 0.0}}},
    };
    for (const Case &c : cases) {
        setSettings(QString::fromUtf16(c.text));
        EXPECT_EQ(parsed(clt), c.entries) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST_F(Preferences, AKeyedParseMatchesWholeKeysOnlyAndTheFirstEntryWins)
{
    setSettings(QStringLiteral("xin最大候補:7;in最大候補:300;boLesson:1;boLesson:0;in日付許容:;"));
    const std::vector<Setting> expected{{"in最大候補", 300.0},
                                        {"boLesson", 1.0},
                                        {"in日付許容", std::int16_t(60)},
                                        {"sz未設定", core::Variant()}};
    EXPECT_EQ(parsed(clt, QStringLiteral("in最大候補,boLesson, in日付許容 ,sz未設定, ,")), expected)
        << "an empty value and a missing key take the built-in default";
}

TEST_F(Preferences, BeforeAnyLoadTheBuiltInDefaultsAnswer)
{
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in日付許容")), core::Variant(std::int16_t(60)));
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(std::int16_t(100)));
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("ns背景入力")), core::Variant(std::int32_t(16056318)));
    EXPECT_TRUE(clt.PvGtCL(QStringLiteral("bo更新確認")).isEmpty()) << "no built-in default";
}

TEST_F(Preferences, AfterALoadMissingKeysAnswerTheirPrefixesNullDefault)
{
    setSettings(QStringLiteral("boLesson:1;in最大候補:300;sz表題:名簿;"));
    clt.P_StDt();
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("BOLESSON")), core::Variant(1.0)) << "keys compare without regard to case";
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("sz表題")), core::Variant(QStringLiteral("名簿")));
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("bo更新再表示")), core::Variant(std::int32_t(0))) << "not the built-in 1";
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("sa何か")), core::Variant(QString()));
    EXPECT_TRUE(clt.PvGtCL(QStringLiteral("dy何か")).isEmpty());
}

TEST_F(Preferences, AKeyWrittenTwiceKeepsItsFirstValueInsteadOfFailingTheLoad)
{
    setSettings(QStringLiteral("boLesson:1;in最大候補:300;boLesson:0;"));
    clt.P_StDt();
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("boLesson")), core::Variant(1.0));
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(300.0));
}

TEST_F(Preferences, AnEmptyGroupAsksTheApplicationAndATextWithoutEntriesKeepsTheOldSettings)
{
    clt.P_StDt();
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(std::int16_t(100)))
        << "nothing loaded: still the built-in defaults";

    Usr::setHookHandler([](const QString &hook, Usr::HookArguments &arguments) {
        if (hook == u"GtUsrIni")
            arguments[0] = QStringLiteral("boLesson:1;\r\n\tin最大候補:500;");
    });
    clt.P_StDt();
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(500.0));

    setSettings(QStringLiteral(" ; ;"));
    clt.P_StDt();
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(500.0));
    EXPECT_TRUE(data_test::logLines().join(u'\n').contains(QStringLiteral("the settings text holds no entry")));
}

TEST_F(Preferences, TheLocalDatabaseOpensWithTheSettingsOfTheServicesLayer)
{
    setSettings(QStringLiteral("boLesson:0;in最大候補:50;"));
    services::installCommonServices();
    folder.install(data_test::Template::Local, QStringLiteral("Dbs/uLocal.mdb"));
    bool failed = true;
    zClt::instance().D_Open(failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(zClt::instance().nKmx, 100) << "a page of at least 100 rows";
    EXPECT_EQ(Sys::iDbKnd, 3) << "not lesson mode";
    EXPECT_EQ(Sys::sTrmNm, clt.AsCmpNm()) << "ka共有 has no row yet";
}

// The options take their built-in values; the terminal name is the data folder's own all the same,
// as every data folder on the computer would otherwise share the computer's name.
TEST_F(Preferences, TerminalSettingsOfAStandAloneInstallationNeedNoTableButTheName)
{
    openLocal();
    runLocal({QStringLiteral("Insert Into ka共有 (no共有, sa端末, boCmpct, boSync) Values (1, 'PC9', 0, 1)")});
    Sys::bRefTb = false;
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("boCmpct")), core::Variant(std::int16_t(1)));
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("boSync")), core::Variant(std::int16_t(0)));
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("sa端末")), core::Variant(QStringLiteral("PC9")));
    EXPECT_EQ(core::CLng(clt.PvGtNT(QStringLiteral("inTimeOut"))), 30) << "read from the row";
}

TEST_F(Preferences, TerminalSettingsAreReadFromTheRowWithNullsAsEmptyTextOrZero)
{
    openLocal();
    runLocal({QStringLiteral("Insert Into ka共有 (no共有, sa端末, boCmpct, inTimeOut, saSyDB) "
                             "Values (1, '', Null, 45, Null)")});
    Sys::bRefTb = true;
    EXPECT_EQ(core::CLng(clt.PvGtNT(QStringLiteral("boCmpct"))), 0);
    EXPECT_EQ(core::CLng(clt.PvGtNT(QStringLiteral("inTimeOut"))), 45);
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("saSyDB")), core::Variant(QString()));
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("sa端末")), core::Variant(clt.AsCmpNm())) << "an empty name is the computer's";
    EXPECT_FALSE(clt.AsCmpNm().isEmpty());
    EXPECT_EQ(clt.AsCmpNm(), clt.AsCmpNm().toUpper());
    EXPECT_FALSE(clt.AsCmpNm().contains(u'.'));
}

TEST_F(Preferences, ATerminalSettingThatCannotBeReadFallsBackAndIsReported)
{
    openLocal();
    Sys::bRefTb = true;
    EXPECT_TRUE(clt.PvGtNT(QStringLiteral("boNone")).isEmpty());
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_TRUE(folder.ui.messages[0].message.startsWith(QStringLiteral("SQL EROR (C.R_PAry) ")));
    EXPECT_TRUE(data_test::logLines().join(u'\n').contains(QStringLiteral("PvGtNT")));

    clt.D_Close();
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("inTimeOut")), core::Variant(std::int16_t(30)));
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("boCmpct")), core::Variant(std::int16_t(1)));
}

TEST_F(Preferences, TheMainWindowPositionIsKeptByItsVisiblePart)
{
    openLocal();
    QWidget main;
    main.setWindowState(Qt::WindowMaximized);
    clt.nHwnd = &main;
    float left = -30, top = -120, width = 12000, height = 9000;
    clt.P_StMdiPs(left, top, width, height, 0, true);
    EXPECT_EQ(std::tie(left, top, width, height), std::make_tuple(0.f, 0.f, 11970.f, 8880.f))
        << "the caller's values change too";
    EXPECT_EQ(clt.MsWdCL(QStringLiteral("aMDI")), u"0|0|8880|11970|1350|1|2|");

    float gLf = 1, gTP = 1, gWd = 1, gHi = 1, gMwd = 1;
    bool panel = false;
    std::int16_t state = 0;
    clt.MsWdCL(QStringLiteral("aMDI"), QStringLiteral("100|200|8000|12000|1350|0|2|"));
    EXPECT_TRUE(clt.PbGtMdiPs(gLf, gTP, gWd, gHi, gMwd, panel, state));
    EXPECT_EQ(std::tie(gTP, gLf, gHi, gWd, gMwd), std::make_tuple(100.f, 200.f, 8000.f, 12000.f, 1350.f));
    EXPECT_FALSE(panel);
    EXPECT_EQ(state, 2);

    clt.MsWdCL(QStringLiteral("aMDI"), QStringLiteral("100|200|8000|0|1350|1|0|"));
    EXPECT_FALSE(clt.PbGtMdiPs(gLf, gTP, gWd, gHi, gMwd, panel, state)) << "a width of 0 is no position";
}

TEST_F(Preferences, NoStoredPositionLeavesTheValues)
{
    openLocal();
    float gLf = 7, gTP = 7, gWd = 7, gHi = 7, gMwd = 7;
    bool panel = true;
    std::int16_t state = 7;
    EXPECT_FALSE(clt.PbGtMdiPs(gLf, gTP, gWd, gHi, gMwd, panel, state));
    EXPECT_EQ(std::tie(gLf, gTP, gWd, gHi, gMwd), std::make_tuple(7.f, 7.f, 7.f, 7.f, 7.f));
    EXPECT_TRUE(panel);
}

TEST_F(Preferences, ASaveIsConfirmedOnlyWhenTheSettingAsks)
{
    setSettings(QStringLiteral("bo更新確認:1;"));
    clt.P_StDt();
    folder.ui.refuse = true;
    EXPECT_TRUE(clt.PbUdtNg(QStringLiteral("更新")));
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message, u"ﾃﾞｰﾀｰを更新します");
    EXPECT_TRUE(folder.ui.messages[0].question);
    ASSERT_EQ(folder.ui.panel.size(), 1u);
    EXPECT_EQ(folder.ui.panel[0], std::make_pair(QStringLiteral("更新はｷｬﾝｾﾙされました"), 2));

    folder.ui.refuse = false;
    EXPECT_FALSE(clt.PbUdtNg(QStringLiteral("更新")));

    setSettings(QStringLiteral("bo更新確認:0;"));
    clt.P_StDt();
    EXPECT_FALSE(clt.PbUdtNg(QStringLiteral("削除")));
    EXPECT_EQ(folder.ui.messages.size(), 2u) << "no question without the setting";
}

}  // namespace
