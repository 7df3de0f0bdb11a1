// The map tools with fake map programs: where they are found, the request file and the answer,
// and which answered map links are taken.
#include "output/zMap.h"

#include "tests/output/FakeTools.h"
#include "tests/output/OutputTestSupport.h"
#include "tests/support/FakeUiHost.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using output_test::FakeTools;
using output_test::cp932;

namespace {

// GoogleTest builds a new fixture object for each test, so installed programs, stored paths and
// recorded questions do not carry over from one test to the next.
class MapTools : public testing::Test {
protected:
    MapTools()
    {
        // The flag is set here, but each test that starts or searches for programs has to ask it
        // before its first install. The link test at the end leaves it out because it calls a
        // static function on fixed strings.
        skip = !output_test::have(QStringLiteral("python3")) || !output_test::have(QStringLiteral("iconv"));
    }
    testing_support::FakeUiHost ui;
    FakeTools tools;
    bool skip = false;
};

TEST_F(MapTools, ProgramsNearOursAreFoundConfirmedAndStored)
{
    if (skip)
        GTEST_SKIP() << "python3 or iconv is not installed";
    // The three installs differ in place and spelling: tlKarst lies under apps/prog with an .exe
    // ending, tlBoreal lies one level higher, in capitals and without an ending. Both must be
    // found, so the search may depend neither on letter case nor on the ending.
    const QString underP = tools.install(QStringLiteral("apps/prog/tlKarst/tlKarst.exe"));
    const QString underG = tools.install(QStringLiteral("apps/tlBoreal/TLBOREAL"));
    tools.install(QStringLiteral("apps/prog/tlQuill/tlQuill.exe"));
    output::CompanionPaths(tools.environment()).store(QStringLiteral("tlQuill"), tools.install(QStringLiteral("x/other.exe")));
    tools.confirmAnswer = true;
    // The constructor does the searching and asking; the confirmations are complete before any
    // request is made.
    zMap first(tools.environment());
    EXPECT_EQ(tools.confirmations, (QStringList{QStringLiteral("YahooMap|") + underP, QStringLiteral("googleMap|") + underG,
                                                QStringLiteral("地図一覧|") + tools.parent() + QStringLiteral("/tlQuill/tlQuill.exe")}))
        << "a stored path with another name is ignored and the search runs";

    // Confirmed paths are stored: the next request asks nothing.
    tools.confirmations.clear();
    // The second object shares nothing with the first but the environment. The list was cleared,
    // so an entry in it now would mean the stored paths were not used.
    zMap second(tools.environment());
    EXPECT_TRUE(tools.confirmations.isEmpty());
    EXPECT_EQ(output::CompanionPaths(tools.environment()).stored(QStringLiteral("tlBoreal")), underG);
}

TEST_F(MapTools, ARefusedFindIsNotStored)
{
    if (skip)
        GTEST_SKIP() << "python3 or iconv is not installed";
    tools.install(QStringLiteral("apps/prog/tlKarst/tlKarst.exe"));
    tools.confirmAnswer = false;
    zMap map(tools.environment());
    EXPECT_TRUE(output::CompanionPaths(tools.environment()).stored(QStringLiteral("tlKarst")).isEmpty());
    QString request = QStringLiteral("YhMapA\t1\t2\t3\t\t0");
    // ActMap works in place: the string is the request on the way in and the answer on the way
    // out. With no known program it asks for the file instead, and when that brings nothing it
    // leaves the string as it was and writes no request file.
    map.ActMap(request, true);
    EXPECT_EQ(request, QStringLiteral("YhMapA\t1\t2\t3\t\t0")) << "the dialog was cancelled";
    EXPECT_FALSE(QFile::exists(tools.workFolder() + QStringLiteral("YhMp.txt")));
    EXPECT_EQ(tools.fileQuestions, QStringList{QStringLiteral("YahooMap 実行ﾌｧｲﾙの指定|tlKarst.exe|実行ﾌｧｲﾙ(*.exe)|*.exe|すべてのﾌｧｲﾙ(*)|*|")
                                               + tools.grandparent()});
}

TEST_F(MapTools, TheRequestGoesOutAndTheAnswerComesBack)
{
    if (skip)
        GTEST_SKIP() << "python3 or iconv is not installed";
    const QString google = tools.install(QStringLiteral("apps/prog/tlBoreal/tlBoreal.exe"), QStringLiteral("map"));
    const QString list = tools.install(QStringLiteral("apps/prog/tlQuill/tlQuill"), QStringLiteral("map"));
    zMap map(tools.environment());

    const QString request = QStringLiteral("GgMapA\t123-4567\t東京都見本区髙﨑1-1\t株式会社サンプル\t\t0");
    const QString answer = QStringLiteral("GgMapA\t123-4567\t東京都見本区髙﨑1-1\t株式会社サンプル\thttps://maps.example/?q=1\t1\r\n");
    // The fake program's answer is given as CP932 bytes. 髙 and 﨑 are in that code page but not in
    // plain Shift_JIS, so the comparison below holds only if the answer is decoded with the code
    // page's own table.
    FakeTools::set(google, QStringLiteral("answer.bin"), cp932(answer));
    QString data = request;
    map.ActMap(data, false);
    // The line end of the answer stays in the data, so answeredLink has to cope with it.
    EXPECT_EQ(data, answer);
    const std::vector<QJsonObject> calls = FakeTools::calls(google);
    ASSERT_EQ(calls.size(), 1u);
    // The program gets a single argument, the path of the request file. Request and answer both
    // travel through that file, not through the command line or the output.
    EXPECT_EQ(calls[0].value(QStringLiteral("argv")).toArray().toVariantList(),
              QVariantList{tools.workFolder() + QStringLiteral("GgMp.txt")});
    EXPECT_EQ(zMap::answeredLink(data), QStringLiteral("https://maps.example/?q=1"));

    FakeTools::set(list, QStringLiteral("answer.bin"), "delete");
    QString csv = QStringLiteral("a,b\r\n");
    map.ActAtMpL(csv);
    // Qt compares a null and an empty string as equal, so either one passes here.
    EXPECT_EQ(csv, QString()) << "a program that deletes the file answers nothing";
}

TEST_F(MapTools, TheRequestFileHoldsTheCodePagesFormsOfLookAlikes)
{
    if (skip)
        GTEST_SKIP() << "python3 or iconv is not installed";
    tools.install(QStringLiteral("apps/prog/tlBoreal/tlBoreal.exe"), QStringLiteral("map"));
    zMap map(tools.environment());
    QString data = QStringLiteral("GgMapA\t123-4567\t") + output_test::kLookAlikes + QStringLiteral("\t\t\t0");
    // No answer.bin is set for this program, so the file still holds the request when it is read
    // below.
    map.ActMap(data, false);
    // The program left the file as it was handed over.
    EXPECT_EQ(output_test::fromCp932(output_test::readBytes(tools.workFolder() + QStringLiteral("GgMp.txt"))),
              QStringLiteral("GgMapA\t123-4567\t") + output_test::kLookAlikesWritten + QStringLiteral("\t\t\t0"));
    // Exchanging look-alike characters happens silently; nothing may be shown to the user for it.
    EXPECT_TRUE(ui.panel.empty());
}

TEST_F(MapTools, OnlyAnHttpLinkInASixFieldAnswerWithAStatusIsTaken)
{
    struct Case {
        const char16_t *answer;
        const char16_t *link;
    };
    // Split at the tabs, "GgMapA, 1, 2, 3, link, 1" has six fields with the link fifth and the
    // status sixth. Leaving out the status gives five fields and adding "7" gives seven, and both
    // are refused. Status 0 is refused with or without a line end. An escape character makes the
    // whole link void; it is not cut off at that point.
    const std::vector<Case> cases{
        {u"GgMapA\t1\t2\t3\thttps://m.example/a\t1", u"https://m.example/a"},
        {u"YhMapA\t1\t2\t3\thttp://m.example/a\t1\r\n", u"http://m.example/a"},
        {u"GgMapA\t1\t2\t3\thttps://m.example/a\t0", u""},
        {u"GgMapA\t1\t2\t3\thttps://m.example/a\t0\r\n", u""},
        {u"GgMapA\t1\t2\t3\thttps://m.example/a", u""},
        {u"GgMapA\t1\t2\t3\thttps://m.example/a\t1\t7", u""},
        {u"GgMapA\t1\t2\t3\tfile:///etc/passwd\t1", u""},
        {u"GgMapA\t1\t2\t3\tjavascript:alert(1)\t1", u""},
        {u"GgMapA\t1\t2\t3\t/usr/bin/xterm\t1", u""},
        {u"GgMapA\t1\t2\t3\thttps://m.example/a\x1b[0m\t1", u""},
        {u"GgMapA\t1\t2\t3\t\t1", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zMap::answeredLink(QString::fromUtf16(c.answer)), QString::fromUtf16(c.link))
            << QString::fromUtf16(c.answer).toStdString();
}

}  // namespace
