/*
 * Checks how zClt reads, keeps and answers the user and terminal settings, with real files in a
 * folder per test. setSettings puts a text into the yIni singleton, P_StDt loads it into the
 * service, and PvGtCL then answers single keys; P_GtAry parses the text without a load. PvGtNT
 * answers terminal settings from the ka共有 row of the local database, so those tests open it first.
 * The yIni singleton, the hook handler and the Sys flags belong to the whole process, so a test
 * has to set what it depends on.
 */
#include "services/CommonServicesImpl.h"

#include "data/AppHooks.h"
#include "data/zClt.h"

#include "tests/data/DataTestSupport.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/Sys.h"
#include "core/yIni.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The settings in this group are one free text of "key:value;" entries, unlike the other groups,
// which hold an element per key.
const QString kGroup = QStringLiteral("環境設定");

// A service of its own per test (settings load once into it), User.xml in the test's folder.
class Preferences : public testing::Test {
protected:
    // yIni is a singleton, so it is pointed at this test's folder before the body runs; otherwise
    // it would still hold the file of the test before.
    Preferences() { core::yIni::instance().GetTxt(folder.path(QStringLiteral("User.xml"))); }
    // The handler is global: one left behind would answer the hooks of the next test.
    ~Preferences() override { Usr::setHookHandler({}); }

    // Replaces the whole settings text. PvGtCL answers from it only after the next P_StDt, while
    // P_GtAry sees it at once.
    static void setSettings(const QString &text)
    {
        core::yIni &file = core::yIni::instance();
        file.GetGtx(kGroup);
        file.SetGtx(kGroup, text);
    }
    // Must run before runLocal and before terminal settings or window positions are used, as it
    // puts the database file in place. A fatal assertion in here ends only this helper; the
    // calling test goes on, already marked as failed.
    void openLocal()
    {
        folder.install(data_test::Template::Local, QStringLiteral("Dbs/uLocal.mdb"));
        bool failed = true;
        clt.D_Open(failed);
        ASSERT_FALSE(failed);
    }
    // Works through a connection of its own that lasts for this one statement, apart from the one
    // clt holds.
    void runLocal(const QStringList &statements)
    {
        data_test::run(*folder.open(QStringLiteral("Dbs/uLocal.mdb"), platform::db::Route::Local), statements);
    }

    // Declared before clt, so the folder is there first and is removed only after the service is
    // gone.
    data_test::DataFolder folder;
    zClt clt;
};

struct Setting {
    QString key;
    core::Variant value;
};

// The first index of the array picks key (0) or value (1), the second the entry. Empty keys ask
// for every entry of the text, otherwise keys is a comma-separated list.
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

// gtest finds this by argument lookup. The type name is printed because 60 as a double and 60 as a
// 16-bit integer would otherwise look alike in a failure.
void PrintTo(const Setting &setting, std::ostream *os)
{
    *os << setting.key.toStdString() << "=" << core::CStr(setting.value).toStdString() << " ("
        << setting.value.typeName().toStdString() << ")";
}

// Entries end at a semicolon and the key ends at the first colon, so "SA:x:y" keeps "x:y" as its
// value. Blanks around key and value go, those inside a value stay, and blank entries are skipped.
// The prefix sets the type: bo, in and ns give a double from the leading digits ("12kg" is 12,
// "abc" is 0), sz and sa give text. A key written twice yields two entries here; dropping the
// second is left to the load.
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

// A list of keys changes two rules of the full parse: a key written twice gives one entry, and an
// empty value takes the built-in default, so "in日付許容:;" is 60 and not 0. Blanks around the
// requested keys are ignored, and the blank items at the end of the list add nothing.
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

// PvGtCL is asked without P_StDt. The type of the default matters to the comparison: 60 and 100
// are 16-bit, while 16056318 is beyond 32767 and comes as a 32-bit integer.
TEST_F(Preferences, BeforeAnyLoadTheBuiltInDefaultsAnswer)
{
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in日付許容")), core::Variant(std::int16_t(60)));
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(std::int16_t(100)));
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("ns背景入力")), core::Variant(std::int32_t(16056318)));
    EXPECT_TRUE(clt.PvGtCL(QStringLiteral("bo更新確認")).isEmpty()) << "no built-in default";
}

// Once a load has succeeded the built-in defaults are out of play: a missing key gets the null
// value of its prefix, which is 0 for bo, empty text for sa and an empty Variant for dy.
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

// The parse hands both boLesson entries to the load, which must keep 1 and drop 0. The key
// standing between them shows that the rest of the text is loaded too.
TEST_F(Preferences, AKeyWrittenTwiceKeepsItsFirstValueInsteadOfFailingTheLoad)
{
    setSettings(QStringLiteral("boLesson:1;in最大候補:300;boLesson:0;"));
    clt.P_StDt();
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("boLesson")), core::Variant(1.0));
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(300.0));
}

// Every key the program reads from User.xml, with a value as the program writes it: the entries of
// the settings text (a line each, as the settings editor writes them) and the key lines of the
// document editor's and the help's groups.
struct StoredKey {
    const char16_t *group;
    const char16_t *key;
    const char16_t *value;
};

// Rows of one group must stay together, since settingsFile opens a new element whenever the group
// changes. Values are compared as text after a round trip, so a number in the settings text must
// be written as CStr gives it back ("500", not "500.0"), and every character must exist in code
// page 932.
const StoredKey kStoredKeys[] = {
    {u"環境設定", u"sz表題", u"山田 事務所"},     {u"環境設定", u"ns背景必須", u"16777215"},
    {u"環境設定", u"ns背景入力", u"16056318"},     {u"環境設定", u"ns背景保護", u"16054261"},
    {u"環境設定", u"ns背景確認", u"16759275"},     {u"環境設定", u"ns背景削除行", u"12500640"},
    {u"環境設定", u"ns文字検索", u"8421376"},      {u"環境設定", u"ns文字数値", u"8388608"},
    {u"環境設定", u"ns文字日付", u"4194432"},      {u"環境設定", u"boLesson", u"1"},
    {u"環境設定", u"boSnglJb", u"1"},              {u"環境設定", u"bo改行移動", u"1"},
    {u"環境設定", u"bo終了確認", u"1"},            {u"環境設定", u"bo更新確認", u"1"},
    {u"環境設定", u"boWAV確認", u"1"},             {u"環境設定", u"in最大候補", u"500"},
    {u"環境設定", u"inLBL_C", u"18"},              {u"環境設定", u"inLBL_R", u"4"},
    {u"環境設定", u"in参照候補", u"300"},          {u"環境設定", u"in日付許容", u"30"},
    {u"環境設定", u"bo更新再表示", u"1"},          {u"環境設定", u"bo速度優先", u"1"},
    {u"環境設定", u"bo空白仕切", u"1"},            {u"環境設定", u"saWrkPth", u"/home/文書/"},
    {u"環境設定", u"saRepPrn", u"事務所の複合機"},
    {u"TX_FORMAT", u"USR_LSP", u"1.5"},            {u"TX_FORMAT", u"USR_FORMAT_0", u"ＭＳ 明朝|10.5|0|0"},
    {u"TX_FORMAT", u"USR_DTP", u"False"},          {u"TX_FORMAT", u"USR_ENT_SHIFT", u"True"},
    {u"TX_PAGE", u"WIDTH", u"11906"},              {u"TX_PAGE", u"HEIGHT", u"16838"},
    {u"TX_PAGE", u"M_LFT", u"1134"},               {u"TX_PAGE", u"M_TOP", u"850.5"},
    {u"TX_PAGE", u"M_RGH", u"567"},                {u"TX_PAGE", u"M_BTM", u"567"},
    {u"TX_DISP", u"MODE", u"1"},                   {u"TX_DISP", u"ZOOM", u"120"},
    {u"TX_DISP", u"C_CH", u"表示"},                {u"TX_BAR", u"RULE", u"表示"},
    {u"TX_BAR", u"C_BR", u"1|1|0|1"},              {u"TX_USR", u"IME", u"ON"},
    {u"TX_USR", u"更新確認", u"確認"},              {u"TX_USR", u"WMF_PH", u"/home/画像/"},
    {u"TX_USR", u"TX_FLW", u"2"},                  {u"TX_USR", u"PC_CLR", u"1"},
    {u"TX_USR", u"FAV_FLD", u"/home/お気に入り/"},  {u"TX_USR", u"SRCH_URL", u"https://example.org/?q="},
    {u"WebHelp", u"saHelpUrl", u"https://help.example.org/"},
};

// How the file may be laid out after a copy through another system or an editor: its line ends,
// the indentation of its group and key lines, blanks at the ends of its lines.
struct Layout {
    const char *name;
    QString lineEnd;
    QString groupIndent;
    // For the element lines of the groups other than the settings text, whose lines take
    // entryIndent.
    QString keyIndent;
    QString entryIndent;
};

// User.xml holding every stored key in the layout, the last line without its line end.
QString settingsFile(const Layout &layout, const QString &trailing)
{
    QStringList lines{QStringLiteral("<?xml version='1.0' encoding='Shift-JIS' ?>"), QStringLiteral("<運用>")};
    QString group;
    for (const StoredKey &stored : kStoredKeys) {
        const QString name = QString::fromUtf16(stored.group);
        // A change of name closes the element before it, if there is one, and opens the next; the
        // last element is closed after the loop.
        if (name != group) {
            if (!group.isEmpty())
                lines << layout.groupIndent + QStringLiteral("</") + group + u'>';
            lines << layout.groupIndent + u'<' + name + u'>';
            group = name;
        }
        const QString key = QString::fromUtf16(stored.key);
        const QString value = QString::fromUtf16(stored.value);
        // With six blanks of indentation a page width becomes "      <WIDTH>11906</WIDTH>"; with
        // two tabs a settings entry becomes those tabs and "in最大候補:500;".
        lines << (name == kGroup ? layout.entryIndent + key + u':' + value + u';'
                                 : layout.keyIndent + u'<' + key + u'>' + value + QStringLiteral("</") + key + u'>');
    }
    lines << layout.groupIndent + QStringLiteral("</") + group + u'>' << QStringLiteral("</運用>");
    // Added before the join, so the blanks stand in front of each line end and also close the last
    // line.
    for (QString &line : lines)
        line += trailing;
    return lines.join(layout.lineEnd);
}

// A file whose only change is its line ends (or its indentation, or blanks at line ends) keeps
// every setting: lesson mode above all, which decides which database the office's entries go to.
TEST_F(Preferences, EveryKeyReadsTheSameWhateverTheLineEndsIndentationAndTrailingBlanks)
{
    // Three line ends times four indentations, each with and without trailing blanks, make 24
    // files.
    std::vector<Layout> layouts;
    for (const auto &[ends, lineEnd] : {std::pair{"CR LF", u"\r\n"_s}, {"LF", u"\n"_s}, {"CR", u"\r"_s}}) {
        layouts.push_back({ends, lineEnd, u"   "_s, u"      "_s, u"\t\t"_s});
        layouts.push_back({ends, lineEnd, u"\t"_s, u"\t\t"_s, u"\t\t"_s});
        layouts.push_back({ends, lineEnd, u"  "_s, u"    "_s, u"    "_s});
        layouts.push_back({ends, lineEnd, QString(), QString(), QString()});
    }
    for (const Layout &layout : layouts) {
        for (const QString &trailing : {QString(), u" \t "_s}) {
            SCOPED_TRACE(std::string(layout.name) + " indented \"" + layout.keyIndent.toStdString() + "\", trailing \""
                         + trailing.toStdString() + "\"");
            const QString file = folder.path(QStringLiteral("User.xml"));
            {
                // The enclosing block ends the life of out, so the data is flushed and the file
                // closed before GetTxt reads it.
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_TRUE(out.write(core::cp932::encode(settingsFile(layout, trailing))) > 0);
            }
            core::yIni &settings = core::yIni::instance();
            // Starts as false, so only a read that reports success passes.
            bool read = false;
            settings.GetTxt(file, &read);
            ASSERT_TRUE(read);
            ASSERT_FALSE(settings.loadedDamaged());
            // A new service for every file: a text without entries leaves the old settings in
            // place, so a reused one could answer with the values of the layout before and hide a
            // failed load.
            zClt loaded;
            loaded.P_StDt();
            for (const StoredKey &stored : kStoredKeys) {
                const QString key = QString::fromUtf16(stored.key);
                core::Variant value;
                if (QString::fromUtf16(stored.group) == kGroup) {
                    value = loaded.PvGtCL(key);
                } else {
                    // vGtVal takes no group and reads from the one selected here. Its default is
                    // empty text, which no stored value equals, so a key that is not found fails
                    // the comparison.
                    settings.GetGtx(QString::fromUtf16(stored.group));
                    value = settings.vGtVal(key, QString());
                }
                // Settings come back as typed values, 500.0 for example, hence the comparison as
                // text.
                EXPECT_EQ(core::CStr(value), QString::fromUtf16(stored.value)) << key.toStdString();
            }
        }
    }
    EXPECT_TRUE(folder.ui.messages.empty());
}

// Three loads in a row on one service: an empty group with no hook handler, an empty group that
// the handler fills, and a text made of separators only.
TEST_F(Preferences, AnEmptyGroupAsksTheApplicationAndATextWithoutEntriesKeepsTheOldSettings)
{
    clt.P_StDt();
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(std::int16_t(100)))
        << "nothing loaded: still the built-in defaults";

    // GtUsrIni is the hook a load raises when the group is empty; the handler answers by writing
    // the settings text into the first argument.
    Usr::setHookHandler([](const QString &hook, Usr::HookArguments &arguments) {
        if (hook == u"GtUsrIni")
            arguments[0] = QStringLiteral("boLesson:1;\r\n\tin最大候補:500;");
    });
    clt.P_StDt();
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(500.0));

    // The text is not empty but yields no entry. As 500 is also what the handler supplies, the log
    // line is what shows that this text was read and turned down.
    setSettings(QStringLiteral(" ; ;"));
    clt.P_StDt();
    EXPECT_EQ(clt.PvGtCL(QStringLiteral("in最大候補")), core::Variant(500.0));
    EXPECT_TRUE(data_test::logLines().join(u'\n').contains(QStringLiteral("the settings text holds no entry")));
}

// Goes through zClt::instance() instead of the fixture's clt. The settings and the services have
// to be in place before D_Open, which works with both: the 50 in the text is raised to 100, and
// boLesson 0 leads to kind 3.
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
    // Both options are stored as the opposite of their built-in values (boCmpct 0 against 1,
    // boSync 1 against 0), so an answer taken from the row would show.
    runLocal({QStringLiteral("Insert Into ka共有 (no共有, sa端末, boCmpct, boSync) Values (1, 'PC9', 0, 1)")});
    Sys::bRefTb = false;
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("boCmpct")), core::Variant(std::int16_t(1)));
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("boSync")), core::Variant(std::int16_t(0)));
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("sa端末")), core::Variant(QStringLiteral("PC9")));
    EXPECT_EQ(core::CLng(clt.PvGtNT(QStringLiteral("inTimeOut"))), 30) << "read from the row";
}

// With bRefTb set the row decides, so the Null in boCmpct gives 0 and not the built-in 1.
TEST_F(Preferences, TerminalSettingsAreReadFromTheRowWithNullsAsEmptyTextOrZero)
{
    openLocal();
    runLocal({QStringLiteral("Insert Into ka共有 (no共有, sa端末, boCmpct, inTimeOut, saSyDB) "
                             "Values (1, '', Null, 45, Null)")});
    Sys::bRefTb = true;
    // CLng evens out the number type, which depends on the column the value is read from.
    EXPECT_EQ(core::CLng(clt.PvGtNT(QStringLiteral("boCmpct"))), 0);
    EXPECT_EQ(core::CLng(clt.PvGtNT(QStringLiteral("inTimeOut"))), 45);
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("saSyDB")), core::Variant(QString()));
    EXPECT_EQ(clt.PvGtNT(QStringLiteral("sa端末")), core::Variant(clt.AsCmpNm())) << "an empty name is the computer's";
    EXPECT_FALSE(clt.AsCmpNm().isEmpty());
    EXPECT_EQ(clt.AsCmpNm(), clt.AsCmpNm().toUpper());
    EXPECT_FALSE(clt.AsCmpNm().contains(u'.'));
}

// With the database open, an unknown column gives one message, a log line and an empty value. With
// it closed, the built-in values answer although bRefTb is still set.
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

// A negative edge is cut off: left -30 becomes 0 and the width 12000 - 30 = 11970, top -120
// becomes 0 and the height 9000 - 120 = 8880.
TEST_F(Preferences, TheMainWindowPositionIsKeptByItsVisiblePart)
{
    openLocal();
    QWidget main;
    main.setWindowState(Qt::WindowMaximized);
    // The window state is no argument of P_StMdiPs, so the maximized window is handed over here;
    // it appears as the last field, 2.
    clt.nHwnd = &main;
    float left = -30, top = -120, width = 12000, height = 9000;
    clt.P_StMdiPs(left, top, width, height, 0, true);
    EXPECT_EQ(std::tie(left, top, width, height), std::make_tuple(0.f, 0.f, 11970.f, 8880.f))
        << "the caller's values change too";
    // The stored order is top, left, height, width, unlike the parameters, which start with left,
    // top, width.
    EXPECT_EQ(clt.MsWdCL(QStringLiteral("aMDI")), u"0|0|8880|11970|1350|1|2|");

    float gLf = 1, gTP = 1, gWd = 1, gHi = 1, gMwd = 1;
    bool panel = false;
    std::int16_t state = 0;
    // With a second argument MsWdCL stores instead of reading. The four measures all differ, so a
    // swapped pair would be noticed.
    clt.MsWdCL(QStringLiteral("aMDI"), QStringLiteral("100|200|8000|12000|1350|0|2|"));
    EXPECT_TRUE(clt.PbGtMdiPs(gLf, gTP, gWd, gHi, gMwd, panel, state));
    EXPECT_EQ(std::tie(gTP, gLf, gHi, gWd, gMwd), std::make_tuple(100.f, 200.f, 8000.f, 12000.f, 1350.f));
    EXPECT_FALSE(panel);
    EXPECT_EQ(state, 2);

    clt.MsWdCL(QStringLiteral("aMDI"), QStringLiteral("100|200|8000|0|1350|1|0|"));
    EXPECT_FALSE(clt.PbGtMdiPs(gLf, gTP, gWd, gHi, gMwd, panel, state)) << "a width of 0 is no position";
}

// The sevens stand for the caller's own defaults, which have to survive when nothing is stored.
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

// PbUdtNg answers true when the save must not go on. A refusal also leaves a notice in the panel.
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

    // The count stays at 2 from the two questions above, which shows that none was put this time.
    setSettings(QStringLiteral("bo更新確認:0;"));
    clt.P_StDt();
    EXPECT_FALSE(clt.PbUdtNg(QStringLiteral("削除")));
    EXPECT_EQ(folder.ui.messages.size(), 2u) << "no question without the setting";
}

}  // namespace
