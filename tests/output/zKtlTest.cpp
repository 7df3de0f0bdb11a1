// The companion tool launcher with fake programs: where it finds them, the records they are
// handed (read back with Python's struct), the exact arguments, the wait and its Cancel.
#include "output/zKtl.h"

#include "tests/output/FakeTools.h"
#include "tests/output/OutputTestSupport.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/Waits.h"

#include "core/Sys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using output_test::FakeTools;
using output_test::cp932;

namespace {

// Gives the arguments one logged run received, in their order. A missing field reads as an empty
// list, the same as a run without arguments.
QStringList argv(const QJsonObject &call)
{
    QStringList arguments;
    for (const QJsonValue &value : call.value(QStringLiteral("argv")).toArray())
        arguments << value.toString();
    return arguments;
}

// The log holds the fields of a record as hexadecimal text, because code page bytes cannot stand
// in JSON as they are. A missing field gives empty bytes, which no comparison with a padded field
// accepts.
QByteArray hex(const QJsonObject &call, const char *field)
{
    return QByteArray::fromHex(call.value(QLatin1String(field)).toString().toLatin1());
}

// The held program waits ten minutes at most: a wait that ends well before did not wait for it.
constexpr qint64 kHeldProgram = 5 * 60 * 1000;

// Runs the action on the window that waits for a program, once it shows.
void whenWaiting(std::function<void(QWidget &)> action)
{
    // Must be called before the launcher call it is meant for: that call blocks, and the action
    // runs from inside its wait.
    testing_support::whenShown(
        [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == u"ShlWait" && widget->isVisible())
                    return widget;
            }
            // The cast gives both return statements the type QWidget pointer; a bare nullptr would
            // keep the lambda's return type from being deduced.
            return static_cast<QWidget *>(nullptr);
        },
        std::move(action));
}

// Runs zKtl against fake programs that log what they receive. A test installs them in a folder
// tree, scripts the answers to the launcher's questions through tools, and reads back the logged
// calls and the messages in told.
class Launcher : public testing::Test {
protected:
    // The constructor can only note that a program is lacking. Skipping has to return from the
    // test body, which is why NEEDS_TOOLS is a macro used at the start of each test.
    Launcher()
    {
        if (!output_test::have(QStringLiteral("python3")) || !output_test::have(QStringLiteral("iconv")))
            skip = true;
    }
    testing_support::FakeUiHost ui;
    FakeTools tools;
    bool skip = false;
};

#define NEEDS_TOOLS()                                                   \
    if (skip)                                                           \
    GTEST_SKIP() << "python3 or iconv is not installed"

// ActPic writes a record into PC_HT.pdat, starts the program with that path as its single
// argument, waits, and reads the answer from the same kind of record. The caller's file, gif and
// ok carry the result back.
TEST_F(Launcher, ThePictureRecordReachesTheProgramAndItsAnswerComesBack)
{
    NEEDS_TOOLS();
    const QString program = tools.install(QStringLiteral("apps/prog/tlPenna/tlPenna.exe"), QStringLiteral("pic"));
    tools.confirmAnswer = true;
    // Two ASCII bytes and double-byte characters: the 255th byte would split one.
    const QString longFolder = QStringLiteral("/a") + QString(200, u'髙');
    struct Case {
        int type;
        QString folder;
        QByteArray answer;
        QString file;
        const char *pattern;
    };
    // The first answer ends at the NUL, so the garbage after it must not get into the file name.
    // The second shows that blanks around a name are cut off.
    const std::vector<Case> cases{
        {0, longFolder, cp932(QStringLiteral("結果 画像.png")) + QByteArray(1, '\0') + "garbage", QStringLiteral("結果 画像.png"),
         "*.png"},
        {3, tools.workFolder(), "  spaced.png  ", QStringLiteral("spaced.png"), "*.*"},
    };
    zKtl ktl(tools.environment());
    for (const Case &c : cases) {
        FakeTools::set(program, QStringLiteral("answer.bin"), c.answer);
        QString folder = c.folder, file;
        // Both sizes are exact as binary fractions, so they pass through float and JSON without
        // rounding.
        float width = 120.5f, height = 80.25f;
        bool gif = false, ok = false;
        ktl.ActPic(c.type, folder, file, width, height, gif, ok);
        // The log keeps earlier runs, so the second case expects two calls and looks at the last
        // one.
        const std::vector<QJsonObject> calls = FakeTools::calls(program, c.type == 0 ? 1 : 2);
        ASSERT_FALSE(calls.empty());
        const QJsonObject &call = calls.back();
        EXPECT_EQ(argv(call), QStringList{tools.workFolder() + QStringLiteral("PC_HT.pdat")});
        // The three text fields take 255 + 10 + 255 = 520 bytes; the other 12 include the width,
        // the height and the answer flag.
        EXPECT_EQ(call.value(QStringLiteral("size")).toInt(), 532);
        // The long folder is 2 + 200 * 2 = 402 bytes. Two ASCII bytes and 126 whole characters
        // make 254, and the next character would need bytes 255 and 256, so the field is cut at
        // 254 and filled with one blank.
        const QByteArray folderBytes = cp932(c.folder).left(c.type == 0 ? 254 : 255);
        EXPECT_EQ(hex(call, "folder"), folderBytes + QByteArray(255 - folderBytes.size(), ' '));
        EXPECT_EQ(hex(call, "pattern"), QByteArray("*.png     "));
        EXPECT_EQ(hex(call, "third"), QByteArray(c.pattern) + QByteArray(255 - int(qstrlen(c.pattern)), ' '));
        EXPECT_FLOAT_EQ(call.value(QStringLiteral("width")).toDouble(), 120.5);
        EXPECT_FLOAT_EQ(call.value(QStringLiteral("height")).toDouble(), 80.25);
        // The flag goes out as 0, so the true that ActPic reports at the end cannot be the
        // launcher's own value coming back.
        EXPECT_EQ(call.value(QStringLiteral("ok")).toInt(), 0);
        EXPECT_EQ(file, c.file);
        EXPECT_TRUE(gif);
        EXPECT_TRUE(ok);
    }
}

// Both calls are given the file name, but the graph record must leave its third field blank. For
// the chart "元.bmp" takes 2 + 4 = 6 bytes, and 249 blanks fill the field. In both cases the
// program's answer replaces the name.
TEST_F(Launcher, GraphAndChartRecordsHoldTheFileOnlyForTheChart)
{
    NEEDS_TOOLS();
    zKtl ktl(tools.environment());
    for (int index : {1, 2}) {
        // The code serves as folder name and program name, here without the ending ".exe".
        const QString code = QString::fromUtf16(zKtl::kTools[index].code);
        const QString program = tools.install(QStringLiteral("apps/prog/") + code + u'/' + code, QStringLiteral("graph"));
        FakeTools::set(program, QStringLiteral("answer.bin"), "answer.bmp");
        QString folder = tools.workFolder(), file = QStringLiteral("元.bmp");
        bool ok = false;
        if (index == 1)
            ktl.ActGrph(folder, file, ok);
        else
            ktl.ActChrt(folder, file, ok);
        const std::vector<QJsonObject> calls = FakeTools::calls(program);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(argv(calls[0]),
                  QStringList{tools.workFolder() + (index == 1 ? QStringLiteral("GR_HT.pdat") : QStringLiteral("CH_HT.pdat"))});
        EXPECT_EQ(calls[0].value(QStringLiteral("size")).toInt(), 522);
        EXPECT_EQ(hex(calls[0], "pattern"), QByteArray("*.bmp     "));
        const QByteArray third = index == 1 ? QByteArray() : cp932(QStringLiteral("元.bmp"));
        EXPECT_EQ(hex(calls[0], "third"), third + QByteArray(255 - third.size(), ' '));
        EXPECT_EQ(file, QStringLiteral("answer.bmp"));
        EXPECT_TRUE(ok);
    }
}

// Follows a program from the stored path to the search in the folders and on to the question to
// the user. The fake programs differ in letter case, depth, permissions and name, so that each one
// meets a different rule of the search or of the check.
TEST_F(Launcher, FindingAProgram)
{
    NEEDS_TOOLS();
    const QString near = tools.install(QStringLiteral("apps/prog/TLPENNA/TlPenna.EXE"));
    const QString sibling = tools.install(QStringLiteral("apps/other/tlOrba/tlOrba"));
    tools.install(QStringLiteral("apps/other/deep/tlCelo/tlCelo.exe"));
    const QString chosenCelo = tools.install(QStringLiteral("elsewhere/TLCELO.exe"));
    // Mode 0775 lets the group write and 0644 lets nobody execute. The name of either file is
    // right, so a refusal can come from the mode alone.
    const QString groupWritable = tools.install(QStringLiteral("elsewhere/tlDravo"), QString(), 0775);
    const QString notRunnable = tools.install(QStringLiteral("elsewhere/tlMirel.exe"), QString(), 0644);
    const QString wrongName = tools.install(QStringLiteral("elsewhere/other.exe"));
    {
        // A stored path must be named after the code: this one leads to the search.
        output::CompanionPaths(tools.environment()).store(QStringLiteral("tlPenna"), wrongName);
    }
    zKtl ktl(tools.environment());
    QString remembered;
    // The file at the stored path exists, but its name does not fit the code, so the path is
    // reported as empty.
    ktl.GetAppNm(0, remembered);
    EXPECT_TRUE(remembered.isEmpty());

    EXPECT_TRUE(ktl.bChkApp(0)) << "found under P and confirmed";
    EXPECT_TRUE(ktl.bChkApp(1)) << "found two levels below G, under a sibling of P";
    // A program found by searching is shown to the user for confirmation before it counts; as both
    // were found, no file had to be asked for.
    EXPECT_EQ(tools.confirmations,
              (QStringList{QStringLiteral("画像|") + near, QStringLiteral("ｸﾞﾗﾌ|") + sibling}));
    EXPECT_TRUE(tools.fileQuestions.isEmpty());

    tools.fileAnswers = QStringList{chosenCelo};
    EXPECT_TRUE(ktl.bChkApp(2)) << "three levels below G is not searched; the chosen file counts in any letter case";
    EXPECT_EQ(tools.fileQuestions, QStringList{QStringLiteral("ﾁｬｰﾄ 実行ﾌｧｲﾙの指定|tlCelo.exe|実行ﾌｧｲﾙ(*.exe)|*.exe|すべてのﾌｧｲﾙ(*)|*|")
                                               + tools.parent()});

    // Three answers serve four calls. The last call finds none left, which acts as a cancelled
    // dialog.
    tools.fileAnswers = QStringList{groupWritable, notRunnable, wrongName};
    EXPECT_FALSE(ktl.bChkApp(3)) << "writable by others";
    EXPECT_FALSE(ktl.bChkApp(4)) << "not executable";
    EXPECT_FALSE(ktl.bChkApp(5)) << "another name";
    EXPECT_FALSE(ktl.bChkApp(5)) << "cancelled";
    // Every refusal gives one message. The fourth belongs to the cancelled question and tells the
    // user where the program can be had.
    ASSERT_EQ(tools.told.size(), 4);
    EXPECT_EQ(tools.told[3], QStringLiteral("tlSunda は pcVeskarのサイトからでダウンロードできます"));

    // What was confirmed or chosen is stored, and a new launcher takes it without a question.
    tools.confirmations.clear();
    // A second launcher knows nothing of the first except what was stored. The refused tlDravo
    // must be missing, hence the empty path for index 3.
    zKtl again(tools.environment());
    for (const auto &[index, path] : std::vector<std::pair<int, QString>>{{0, near}, {1, sibling}, {2, chosenCelo}, {3, QString()}}) {
        again.GetAppNm(index, remembered);
        EXPECT_EQ(remembered, path) << index;
    }
    EXPECT_TRUE(again.bChkApp(0));
    EXPECT_TRUE(tools.confirmations.isEmpty());

    // The registry file as another program reads it.
    QByteArray paths;
    // Setting optionxform to str keeps the letter case of the keys, and without interpolation a
    // "%" in a path is plain text. The four backslashes become two in the Python source and one in
    // the section name it looks for.
    ASSERT_EQ(output_test::run(QStringLiteral("python3"),
                               {QStringLiteral("-c"),
                                QStringLiteral("import configparser,sys\n"
                                               "p=configparser.ConfigParser(interpolation=None)\n"
                                               "p.optionxform=str\n"
                                               "p.read(sys.argv[1],encoding='utf-8')\n"
                                               "s=[n for n in p.sections() if n.endswith('pcVeskarTools\\\\Path')][0]\n"
                                               "for k,v in p[s].items(): print(k.strip('\"')+'='+v.strip('\"'))"),
                                tools.registryFile()},
                               &paths),
              0);
    // Three entries and no more: a refused or cancelled choice leaves no trace in the file.
    EXPECT_EQ(QString::fromUtf8(paths).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("tlCelo=") + chosenCelo, QStringLiteral("tlOrba=") + sibling,
                           QStringLiteral("tlPenna=") + near}));
}

// Covers the launch calls that pass values on the command line. Blanks, quotes, a semicolon and
// "$(x)" must arrive unchanged, which would fail if a shell or a split at blanks came between.
TEST_F(Launcher, CommandLinesAreArgumentListsTakenAsTheyAre)
{
    NEEDS_TOOLS();
    const QString dravo = tools.install(QStringLiteral("apps/prog/tlDravo/tlDravo.exe"));
    const QString mirel = tools.install(QStringLiteral("apps/prog/tlMirel/tlMirel.exe"));
    const QString sunda = tools.install(QStringLiteral("apps/prog/tlSunda/tlSunda.exe"));
    const QString ffftp = tools.install(QStringLiteral("ffftp/FFFTP.exe"));
    tools.fileAnswers = QStringList{ffftp};
    zKtl ktl(tools.environment());
    const QString spaced = QStringLiteral("a b \"c\" 'd' 名簿; $(x)");

    EXPECT_TRUE(ktl.ActFtp(QStringLiteral("Up")));
    // The values are joined to the command by bars into one argument, "Up|...|2", while ActSync
    // passes two arguments, "SyncUp" and "/b|...".
    EXPECT_TRUE(ktl.ActFtp(QStringLiteral("Up"), {spaced, QStringLiteral("2")}));
    EXPECT_TRUE(ktl.ActSync(spaced));
    // Programs started without waiting log in any order.
    const auto sorted = [](const std::vector<QJsonObject> &calls) {
        std::vector<QStringList> lists;
        for (const QJsonObject &call : calls)
            lists.push_back(argv(call));
        // Sorts by the number of arguments and then by their text, which gives a fixed order
        // whichever program logged first.
        std::sort(lists.begin(), lists.end(), [](const QStringList &a, const QStringList &b) {
            return a.size() != b.size() ? a.size() < b.size() : a.join(u'\n') < b.join(u'\n');
        });
        return lists;
    };
    EXPECT_EQ(sorted(FakeTools::calls(dravo, 3)),
              (std::vector<QStringList>{{QStringLiteral("Up")},
                                        {QStringLiteral("Up|") + spaced + QStringLiteral("|2")},
                                        {QStringLiteral("SyncUp"), QStringLiteral("/b|") + spaced}}));

    // The option, the name and the closing option are three separate arguments, so the blanks in
    // the name need no quotes.
    EXPECT_TRUE(ktl.ActFFFTP(spaced));
    EXPECT_EQ(argv(FakeTools::calls(ffftp).at(0)), (QStringList{QStringLiteral("-s"), spaced, QStringLiteral("-m")}));
    EXPECT_EQ(tools.fileQuestions.last(),
              QStringLiteral("FFFTP|FFFTP.exe|FFFTP実行ﾌｧｲﾙ(FFFTP.exe)|FFFTP.exe|すべてのﾌｧｲﾙ(*)|*|") + tools.parent());

    // The number makes sense only together with a file name: with an empty name the program starts
    // without arguments, although "12" was given.
    EXPECT_TRUE(ktl.ActKbs(QString(), QStringLiteral("12")));
    EXPECT_TRUE(ktl.ActKbs(spaced, QStringLiteral("12")));
    EXPECT_TRUE(ktl.ActKbs(spaced));
    EXPECT_EQ(sorted(FakeTools::calls(sunda, 3)), (std::vector<QStringList>{{}, {spaced}, {spaced, QStringLiteral("12")}}))
        << "an empty file name leaves the number out; a file name with blanks is not quoted";

    // AtenaLn builds one line of seven fields. The comma inside the address becomes a full-width
    // one and the line break inside the building is dropped, so the line keeps its six separators;
    // the line end is left to the caller.
    QString csv = QStringLiteral("郵便,住所1,住所2,勤務先,事業所,部署肩書,氏名\r\n")
                  + zKtl::AtenaLn({QStringLiteral("123-4567"), QStringLiteral("東京都,見本区"), QStringLiteral("髙﨑\r\nビル"),
                                   QString(), QString(), QString(), QStringLiteral("姓 名")})
                  + QStringLiteral("\r\n");
    QString role = QStringLiteral("ZAAOOEN");
    ktl.ActAtena(csv, role);
    EXPECT_EQ(argv(FakeTools::calls(mirel).at(0)), (QStringList{role, tools.workFolder() + QStringLiteral("Atena.csv")}));
    // The addresses go through a file in the work folder, written in the code page; the command
    // line holds just the role and the path of that file.
    EXPECT_EQ(output_test::readBytes(tools.workFolder() + QStringLiteral("Atena.csv")),
              cp932(QStringLiteral("郵便,住所1,住所2,勤務先,事業所,部署肩書,氏名\r\n123-4567,東京都，見本区,髙﨑ビル,,,,姓 名\r\n")));
}

// Three calls bring up three questions. The first two start in the common parent folder, since
// nothing is stored yet; the third starts in "elsewhere", the folder of the program chosen before,
// although that program is gone.
TEST_F(Launcher, TheFtpClientsChooserOpensWhereProgramsAreOrWhereTheLastChosenOneWas)
{
    NEEDS_TOOLS();
    zKtl ktl(tools.environment());
    EXPECT_FALSE(ktl.ActFFFTP(QStringLiteral("site"))) << "nothing chosen";
    const QString ffftp = tools.install(QStringLiteral("elsewhere/FFFTP.exe"));
    tools.fileAnswers = QStringList{ffftp};
    EXPECT_TRUE(ktl.ActFFFTP(QStringLiteral("site")));
    // Takes in the logged call first, so that the program has been started before its file is
    // removed.
    FakeTools::calls(ffftp);
    ASSERT_TRUE(QFile::remove(ffftp));
    EXPECT_FALSE(ktl.ActFFFTP(QStringLiteral("site"))) << "the stored program is gone and nothing is chosen";

    QStringList folders;
    // The start folder is the last part of a recorded question, after the final bar.
    for (const QString &question : tools.fileQuestions)
        folders << question.section(u'|', -1);
    EXPECT_EQ(folders, (QStringList{tools.parent(), tools.parent(), tools.root() + QStringLiteral("elsewhere")}))
        << "never the process's working folder";
}

// Line feed, carriage return and NUL are refused in values for ActSync as well as ActFtp, and the
// calls report false.
TEST_F(Launcher, AValueWithALineBreakOrNulStartsNothing)
{
    NEEDS_TOOLS();
    const QString dravo = tools.install(QStringLiteral("apps/prog/tlDravo/tlDravo.exe"));
    zKtl ktl(tools.environment());
    EXPECT_FALSE(ktl.ActSync(QStringLiteral("a\nb")));
    EXPECT_FALSE(ktl.ActFtp(QStringLiteral("Up"), {QStringLiteral("a\rb")}));
    // A string of one NUL character, which is not the same as an empty string.
    EXPECT_FALSE(ktl.ActFtp(QStringLiteral("Up"), {QString(QChar(0))}));
    // Gives a program started by mistake the time to write its log; without the pause an empty log
    // would prove little.
    QThread::msleep(300);
    EXPECT_TRUE(FakeTools::calls(dravo, 0).empty());
}

// First the program ends by itself and ActSync returns true, then the user cancels and it returns
// false. Sys::bBusy has to be set during the wait and cleared after either end, or the application
// would go on looking busy.
TEST_F(Launcher, TheWaitHoldsTheBusyStateAndCancelEndsItButNotTheProgram)
{
    NEEDS_TOOLS();
    const QString dravo = tools.install(QStringLiteral("apps/prog/tlDravo/tlDravo.exe"));
    zKtl ktl(tools.environment());
    // The held program keeps running until release, so the waiting window is sure to be there for
    // the action.
    FakeTools::hold(dravo);
    bool busyWhileWaiting = false;
    whenWaiting([&](QWidget &) {
        // Read before the program is released, because the wait may end at any moment after that.
        busyWhileWaiting = Sys::bBusy;
        FakeTools::release(dravo);
    });
    EXPECT_TRUE(ktl.ActSync(QStringLiteral("a")));
    EXPECT_TRUE(busyWhileWaiting);
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_TRUE(FakeTools::done(dravo)) << "the wait lasted until the program ended";

    // The first run left its mark; if it stayed, the check that the cancelled program is still
    // running would fail.
    QFile::remove(QFileInfo(dravo).absolutePath() + QStringLiteral("/done"));
    FakeTools::hold(dravo);
    whenWaiting([](QWidget &waiting) { waiting.findChild<QPushButton *>(QStringLiteral("cmCancel"))->click(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ktl.ActSync(QStringLiteral("b")));
    // The program holds for ten minutes at most and the limit is five, so staying below it shows
    // that Cancel ended the wait and not the program.
    EXPECT_LT(clock.elapsed(), kHeldProgram) << "no wait for the held program";
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_FALSE(FakeTools::done(dravo));
    FakeTools::release(dravo);
    // Cancel gives up the waiting and leaves the process alone: once released, the program still
    // reaches its end.
    EXPECT_TRUE(testing_support::waitUntil([&] { return FakeTools::done(dravo); })) << "the program ran on to its end";
}

// Escape and the close box stop the wait as the button does; afterwards a command is taken.
TEST_F(Launcher, EscapeAndTheCloseBoxStopTheWait)
{
    NEEDS_TOOLS();
    const QString dravo = tools.install(QStringLiteral("apps/prog/tlDravo/tlDravo.exe"));
    zKtl ktl(tools.environment());
    // Both ways run on one launcher, so the second round also shows that a stopped wait does not
    // block the next command.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        QFile::remove(QFileInfo(dravo).absolutePath() + QStringLiteral("/done"));
        FakeTools::hold(dravo);
        whenWaiting([escape](QWidget &waiting) {
            if (escape)
                QTest::keyClick(&waiting, Qt::Key_Escape);
            else
                waiting.close();
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(ktl.ActSync(QStringLiteral("c")));
        EXPECT_LT(clock.elapsed(), kHeldProgram) << "no wait for the held program";
        EXPECT_FALSE(Sys::bBusy) << "a command is taken again";
        // Lets the program of this round finish before the next one removes the mark and holds the
        // program again.
        FakeTools::release(dravo);
        EXPECT_TRUE(testing_support::waitUntil([&] { return FakeTools::done(dravo); }));
    }
}

}  // namespace

namespace {

// The record is built directly, without starting a program, and its length stays 532 in spite of
// the replacement. The address file shows the rest: the emoji, two units in a QString, becomes a
// single "〓", the tool is still started, and the user is warned.
TEST_F(Launcher, ACharacterTheCodePageLacksIsWrittenGetaWithAWarning)
{
    NEEDS_TOOLS();
    bool lacked = false;
    const QByteArray record = zKtl::pictureRecord(0, QStringLiteral("/作業\U0001F600"), 1, 2, &lacked);
    EXPECT_TRUE(lacked);
    EXPECT_EQ(record.size(), 532);
    // One byte for the slash and two for each of the three characters make 7.
    EXPECT_EQ(record.left(7), cp932(QStringLiteral("/作業〓")));

    const QString mirel = tools.install(QStringLiteral("apps/prog/tlMirel/tlMirel.exe"));
    zKtl ktl(tools.environment());
    QString csv = QStringLiteral("氏名\r\n姓\U0001F600\r\n"), role = QStringLiteral("N");
    ktl.ActAtena(csv, role);
    EXPECT_EQ(FakeTools::calls(mirel).size(), 1u);
    EXPECT_EQ(output_test::readBytes(tools.workFolder() + QStringLiteral("Atena.csv")), cp932(QStringLiteral("氏名\r\n姓〓\r\n")));
    // Stops here when there is no message, because back() on an empty container is undefined.
    ASSERT_FALSE(ui.panel.empty());
    EXPECT_EQ(ui.panel.back().second, 4);
}

}  // namespace

namespace {

// Look-alikes have a counterpart in the code page, so they are exchanged for it and not for "〓".
// The flag stays false and no message appears, neither for the record nor for the address file.
TEST_F(Launcher, LookAlikesTakeTheCodePagesFormsInRecordsAndAddresses)
{
    NEEDS_TOOLS();
    bool lacked = false;
    const QString folder = QStringLiteral("/") + output_test::kLookAlikes;
    const QByteArray record = zKtl::pictureRecord(0, folder, 1, 2, &lacked);
    EXPECT_FALSE(lacked);
    // The folder field is the first 255 bytes of the record; trimming removes the blanks that fill
    // it.
    EXPECT_EQ(output_test::fromCp932(record.left(255)).trimmed(), QStringLiteral("/") + output_test::kLookAlikesWritten);

    const QString mirel = tools.install(QStringLiteral("apps/prog/tlMirel/tlMirel.exe"));
    zKtl ktl(tools.environment());
    QString csv = QStringLiteral("住所\r\n") + output_test::kLookAlikes + QStringLiteral("\r\n"), role = QStringLiteral("N");
    ktl.ActAtena(csv, role);
    EXPECT_EQ(FakeTools::calls(mirel).size(), 1u);
    EXPECT_EQ(output_test::fromCp932(output_test::readBytes(tools.workFolder() + QStringLiteral("Atena.csv"))),
              QStringLiteral("住所\r\n") + output_test::kLookAlikesWritten + QStringLiteral("\r\n"));
    EXPECT_TRUE(ui.panel.empty()) << "no warning: every character has a form";
}

}  // namespace

namespace {

// The record has to be on disk before the program starts. If it cannot be written, the user gets
// one message that names the file, nothing is started, and the caller's values stay as they were.
TEST_F(Launcher, APictureRecordThatCannotBeWrittenStartsNothing)
{
    NEEDS_TOOLS();
    const QString program = tools.install(QStringLiteral("apps/prog/tlPenna/tlPenna.exe"), QStringLiteral("pic"));
    // A stored path whose file is gone counts as not found.
    output::CompanionPaths(tools.environment()).store(QStringLiteral("tlPenna"), tools.root() + QStringLiteral("gone/tlPenna.exe"));
    zKtl ktl(tools.environment());
    QString remembered;
    ktl.GetAppNm(0, remembered);
    EXPECT_TRUE(remembered.isEmpty());

    // Points to a folder that does not exist, so creating PC_HT.pdat must fail although the
    // program itself is installed.
    Sys::sWrkFld = tools.root() + QStringLiteral("no work folder/");
    // The word "kept" marks the caller's value: an answer read by mistake would replace it.
    QString folder = tools.workFolder(), file = QStringLiteral("kept");
    float width = 1, height = 1;
    bool gif = false, ok = false;
    ktl.ActPic(0, folder, file, width, height, gif, ok);
    ASSERT_EQ(tools.told.size(), 1);
    EXPECT_TRUE(tools.told[0].startsWith(QStringLiteral("ﾊﾟﾗﾒﾀﾌｧｲﾙを作成できませんでした\r"))) << tools.told[0].toStdString();
    EXPECT_TRUE(tools.told[0].contains(Sys::sWrkFld + QStringLiteral("PC_HT.pdat"))) << "the file is named";
    EXPECT_EQ(file, QStringLiteral("kept"));
    EXPECT_FALSE(ok);
    // The same pause as for refused values: a program started by mistake would have logged its
    // call by then.
    QThread::msleep(300);
    EXPECT_TRUE(FakeTools::calls(program, 0).empty());
}

}  // namespace
