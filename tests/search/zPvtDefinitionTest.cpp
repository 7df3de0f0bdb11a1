// Reading a cross-table definition: calculation texts, axis texts, select items and refusals.
#include "tests/search/PivotFixture.h"

#include "search/PivotPeriods.h"
#include "tests/support/Waits.h"

#include <QDate>
#include <QProcess>
#include <QStandardPaths>

namespace pivot_test {
namespace {

using search::zPvt;

// Checks how a cross-table definition is read from its texts. The fixture tests hand a statement,
// a row axis text and a column axis text to define(), then look at the resulting zPvt, the headers
// on grid and the messages gathered in ui. A check on these belongs directly after the definition
// it is about. The period tests need no fixture: they call the parsing and stepping functions
// directly, and the last one takes its expected dates from a python3 process.
const QString kOrderedSql = QStringLiteral("Select saR, saC, Sum(nkV) As 金額 From tPv Where nkV > 0 Order By saR");

TEST_F(PivotTest, calcSpecsGiveModeDecimalsAndPercent)
{
    struct Case {
        const char *text;
        int mode;
        bool percent;
        int decimals;
        bool message;
    };
    // The text is a mode, a colon and a number format. In "3:0.0%" the mode is 3, one digit after
    // the point gives one decimal and % sets the percent flag. Mode 7 is refused with a message
    // and leaves mode 0.
    for (const Case &c : {Case{"", 0, false, 0, false}, Case{"3:0.0%", 3, true, 1, false}, Case{"1:%", 1, true, 0, false},
                          Case{"0:0.00", 0, false, 2, false}, Case{"7:0", 0, false, 0, true}, Case{"3", 3, false, 0, false}}) {
        SCOPED_TRACE(c.text);
        ui.messages.clear();
        const zPvt &p = define(kOrderedSql, "ALL", "ALL", QString::fromLatin1(c.text));
        EXPECT_EQ(p.iClc, c.mode);
        EXPECT_EQ(p.bPct, c.percent);
        EXPECT_EQ(p.iDec, c.decimals);
        EXPECT_EQ(!ui.messages.empty(), c.message);
        if (c.message) {
            EXPECT_EQ(ui.messages[0].message, QStringLiteral("計算指定ｴﾗｰ 指定は無効です"));
        }
    }
}

TEST_F(PivotTest, axisSpecsGiveKindCountKeysAndBuckets)
{
    struct Case {
        QString text, kind;
        int count;
        bool fixed, other;
        QString keys;
    };
    // In a key list その他 asks for the other bucket only as the last item; placed first it is an
    // ordinary quoted key. A trailing comma adds no key, and an apostrophe is doubled for use
    // inside an SQL literal. Month 13 makes "YMN2010/13/01-7" fall back to ALL, though its count 7
    // stays.
    const std::vector<Case> cases = {
        {"top 5", "TOP", 5, false, true, ""},
        {"TOP 5F", "TOP", 5, true, true, ""},
        {"TOP 5 F", "TOP", 5, true, true, ""},
        {"TOP", "TOP", 0, false, false, ""},
        {"LST 10", "LST", 10, false, true, ""},
        {"01,02,05,その他", "RKY", 0, false, true, "'01','02','05'"},
        {"その他,01", "RKY", 0, false, false, "'その他','01'"},
        {"a, b ,c,", "RKY", 0, false, false, "'a','b','c'"},
        {"x'y", "RKY", 0, false, false, "'x''y'"},
        {"", "RKY", 0, false, false, ""},
        {"ALL", "ALL", 0, false, false, ""},
        {"YMN2010/04-12", "YMN", 12, false, false, ""},
        {"YMN2010/13/01-7", "ALL", 7, false, false, ""},
        {"LNK 0,10,20@1000", "LNK", 0, false, false, "0,10,20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const zPvt &p = define(kOrderedSql, c.text, "ALL");
        EXPECT_EQ(p.Y.sKnd, c.kind);
        EXPECT_EQ(p.Y.nCnt, c.count);
        EXPECT_EQ(p.Y.bFix, c.fixed);
        EXPECT_EQ(p.Y.bOth, c.other);
        EXPECT_EQ(p.Y.sKys, c.keys);
    }
    EXPECT_EQ(define(kOrderedSql, "LNK 0,10,20@1000", "ALL").nLnk, 1000);
    // Reads the caption left by the definition just before, so no other define() may come between.
    // The factor after @ goes into nLnk and the caption, not into the band limits.
    EXPECT_EQ(grid->headerText(1, platform::spread::kHeader), pvt->Y.sKyLb + "\n( *1000)");
    // Numeric key lists stay unquoted.
    EXPECT_EQ(define("Select nkV, saC, Sum(nkW) From tPv", "1, 2,3,", "ALL").Y.sKys, QStringLiteral("1,2,3"));
}

TEST_F(PivotTest, selectItemsGiveKeysValuesGroupingAndHeaders)
{
    // The alias is cut from the value item, Order By is kept out of the stored Where text, and the
    // first two items become the Group By list.
    const zPvt &p = define(kOrderedSql, "ALL", "ALL");
    EXPECT_EQ(p.sVl1, QStringLiteral("Sum(nkV)"));
    EXPECT_EQ(p.iVl_S, 1);
    EXPECT_EQ(p.sSqFrm, QStringLiteral("From tPv"));
    EXPECT_EQ(p.sSqWhr, QStringLiteral("Where nkV > 0"));
    EXPECT_TRUE(p.sSQ.contains(QStringLiteral("Group By saR,saC")));
    EXPECT_EQ(p.X.iHd, 2);
    EXPECT_EQ(grid->colHeaderRows(), 2);
    EXPECT_EQ(grid->frozenCols(), 1);

    // The As inside the brackets belongs to Cast and must not be cut off as an alias.
    const zPvt &cast = define("Select saR, saC, Cast(nkV As Int) From tPv", "ALL", "ALL");
    EXPECT_EQ(cast.sVl1, QStringLiteral("Cast(nkV As Int)"));

    const zPvt &pair = define("Select saR, saC, Sum(nkV), Sum(nkW) From tPv", "ALL", "ALL", "", "a,b");
    EXPECT_EQ(pair.iVl_S, 2);
    // Two values leave one row for the column key and drop the name query; the grid still has two
    // header rows because the second carries the value captions.
    EXPECT_EQ(pair.X.iHd, 1);
    EXPECT_TRUE(pair.X.sNmSq.isEmpty());
    EXPECT_EQ(pair.sLb1, QStringLiteral("a"));
    EXPECT_EQ(pair.sLb2, QStringLiteral("b"));
    EXPECT_EQ(grid->colHeaderRows(), 2);

    // A single key item serves both axes, so the value is the second item rather than the third
    // and the column axis text stays empty.
    const zPvt &ym = define("Select saDy, Sum(nkV) From tPv", "Y-M:08,09,10,", "");
    EXPECT_EQ(ym.Y.sKnd, QStringLiteral("Y-M"));
    EXPECT_EQ(ym.X.sKnd, QStringLiteral("Y-M"));
    EXPECT_EQ(ym.Y.sKys, QStringLiteral("08,09,10"));
    EXPECT_EQ(ym.iVl_S, 1);

    std::int16_t hdX = 0, hdY = 0, values = 0;
    define("Select saR, saC, Sum(nkV) From tPv", "ALL", "ALL", "", "", "Select saColName, saC From tCol Where saC = '?'")
        .GetHdCnt(hdX, hdY, values);
    EXPECT_EQ(hdY, 3);  // the key and two name items of the caller's query
    EXPECT_EQ(hdX, 2);
    EXPECT_EQ(values, 1);
}

TEST_F(PivotTest, definitionsTheEngineCannotRunAreRefusedAndEveryRunFails)
{
    for (const QString &sql : {QStringLiteral("Select saR, saC From tPv"),
                               QStringLiteral("Select saR, saC, Sum(nkV), Sum(nkW), Count(*) From tPv")}) {
        ui.messages.clear();
        define(sql, "ALL", "ALL");
        EXPECT_FALSE(pvt->bDefOk);
        ASSERT_FALSE(ui.messages.empty());
        // Starts as true so that the check proves cDat() itself reported the failure.
        bool ok = true;
        pvt->cDat(QString(), ok);
        EXPECT_FALSE(ok);
    }
    define("Select nkV, nkW, Sum(nkV) From tPv", "LNK 1,2", "LNK 3");
    EXPECT_FALSE(pvt->bDefOk);
    // Two period axes: X falls back to "ALL", Y keeps its period.
    define("Select saYm, saYm, Sum(nkV) From tPv", "YMN2010/04-3", "YMN2011/01-2");
    EXPECT_EQ(pvt->X.sKnd, QStringLiteral("ALL"));
    EXPECT_TRUE(pvt->bYmn_Y);
    EXPECT_EQ(pvt->sYmnSt, QStringLiteral("2010/04"));
    // back() is used because the list was last emptied in the loop above and may hold earlier
    // refusals.
    EXPECT_EQ(ui.messages.back().message, QStringLiteral("計算指定ｴﾗｰ XY両軸に推移指定は無効です"));
}

// Period texts: unit, counts and end.
TEST(PivotPeriodsTest, periodTextsGiveUnitCountsAndEnd)
{
    struct Case {
        const char *text;
        int unit, count, shown;
        const char *from, *end;
    };
    // Unit 1 is years, 2 months and 3 days; 0 marks a text that was not accepted, whose trailing
    // count is read all the same. With a lead-in, "YMN2009/04:2010/04-12" covers the 12 months
    // before 2010/04 plus the 12 shown ones, so count is 24 and the end 2011/03.
    for (const Case &c : {Case{"YMN2010/04-12", 2, 12, 0, "", "2011/03"},
                          Case{"YMN2009/04:2010/04-12", 2, 24, 12, "2009/04", "2011/03"},
                          Case{"YMN2010-3", 1, 3, 0, "", "2012"}, Case{"YMN2010/01-24", 2, 24, 0, "", "2011/12"},
                          Case{"YMN10/04/01-10", 3, 10, 0, "", "10/04/10"},
                          Case{"YMN2010/04/01-10", 3, 10, 0, "", "2010/04/10"},
                          Case{"YMN2010/04", 0, 0, 0, "", ""}, Case{"YMN2010/13/01-7", 0, 7, 0, "", ""},
                          Case{"YMN1/2/3/4-2", 0, 2, 0, "", ""}, Case{"YMN2010/04'-3", 0, 3, 0, "", ""},
                          Case{"YMN2010 Or 1=1-3", 0, 3, 0, "", ""}}) {
        SCOPED_TRACE(c.text);
        const search::PivotPeriod p = search::PrsYmn(QString::fromLatin1(c.text));
        EXPECT_EQ(p.unit, c.unit);
        EXPECT_EQ(p.count, c.count);
        if (!p.valid())
            continue;
        EXPECT_EQ(p.shown, c.shown);
        EXPECT_EQ(p.from, QString::fromLatin1(c.from));
        EXPECT_EQ(p.end, QString::fromLatin1(c.end));
    }
    // The second argument is the unit. 10/02/28 steps to 10/03/01 because 2010 is no leap year,
    // while 2012/02/28 steps to the 29th.
    EXPECT_EQ(search::NxtYmn("2010/12", 2), QStringLiteral("2011/01"));
    EXPECT_EQ(search::NxtYmn("2010", 1), QStringLiteral("2011"));
    EXPECT_EQ(search::NxtYmn("10/02/28", 3), QStringLiteral("10/03/01"));
    EXPECT_EQ(search::NxtYmn("2012/02/28", 3), QStringLiteral("2012/02/29"));
}

// Day periods and their ends against Python's calendar.
TEST(PivotPeriodsTest, dayPeriodsStepAsPythonsDatetimeDoes)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QStringList starts{"2010/02/27", "2011/12/30", "2012/02/27", "99/12/30", "2000/02/28"};
    for (const QString &start : starts) {
        const QStringList periods = search::periodsFrom(start, 3, 5);
        const bool longYear = start.size() > 8;
        // Two-digit years below 30 count as 20yy and the others as 19yy, so 99 is 1999. The
        // two-argument arg() fills the lowest markers in order, which puts the start in %1 and the
        // date format in %3.
        const QString script = QStringLiteral(
                                   "import datetime\n"
                                   "s='%1'\n"
                                   "y,m,d=map(int,s.split('/'))\n"
                                   "y=y if len(s)>8 else (2000+y if y<30 else 1900+y)\n"
                                   "t=datetime.date(y,m,d)\n"
                                   "print(','.join((t+datetime.timedelta(days=i)).strftime('%3') for i in range(5)))\n")
                                   .arg(start, longYear ? "%Y/%m/%d" : "%y/%m/%d");
        QProcess process;
        process.start(python, {QStringLiteral("-c"), script});
        ASSERT_TRUE(process.waitForFinished(testing_support::waitCeilingMs()));
        EXPECT_EQ(periods.join(u','), QString::fromUtf8(process.readAllStandardOutput()).trimmed()) << start.toStdString();
        // The count includes the start day: 2010/02/27 with -5 ends on 2010/03/03, the last of the
        // five listed periods.
        const search::PivotPeriod period = search::PrsYmn("YMN" + start + "-5");
        EXPECT_EQ(period.end, periods.last());
    }
}

}  // namespace
}  // namespace pivot_test
