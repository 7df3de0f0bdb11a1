// The list table's text bar graphs: "|" bars, their unit, and the glyph graphs' letters.
#include "tests/grids/uKohTestSupport.h"

#include "tests/data/DataTestSupport.h"

#include "core/Sys.h"
#include "tests/support/Waits.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace ukoh_test;
using platform::spread::Color;

namespace {

// These names tie the tests to the view. SetGrph is told the value column alone and the bars still
// land in the plus and minus columns, while the glyph definitions below spell the same names out
// between dots. A changed name must be changed in those strings as well.
const QString kA = QStringLiteral("sa値A");
const QString kB = QStringLiteral("sa値B");
const QString kPlus = QStringLiteral("saﾌﾟﾗｽ");
const QString kMinus = QStringLiteral("saﾏｲﾅｽ");
const QString kGraph = QStringLiteral("saグラフ");

// The list is set up over no persons and never read; the tests type their values straight into the
// cells. That allows texts no number column would hold, such as "12.5kg" or "120*".
class ListGraphs : public ListTest {
protected:
    void SetUp() override { startWith(0); }

    platform::spread::SpreadGrid &grid() { return view.GtObject(); }
    // Columns are looked up by field name because show() can leave the minus column out, which
    // moves the graph column from 5 to 4.
    int col(const QString &field)
    {
        std::int32_t c = 0;
        view.helper().StFdCr(field, c);
        return c;
    }
    QString cell(const QString &field, int row) { return grid().text(col(field), row); }

    // Values A and B by row; the plus and graph columns 10 characters wide.
    void show(const QStringList &a, const QStringList &b = {}, bool minusColumn = true)
    {
        QStringList fields{kA, kB, kPlus};
        if (minusColumn)
            fields << kMinus;
        fields << kGraph;
        view.cOnSn(fields.join(QStringLiteral(", ")), QString());
        grid().clearSpans();  // a set-up keeps the caption spans of the one before
        // An empty list of values gives a grid without rows, which is the case of a unit asked for
        // with nothing to measure. Where b is shorter than a, value() fills in empty text.
        grid().setMaxRows(int(a.size()));
        for (int r = 0; r < a.size(); ++r) {
            grid().setText(1, r + 1, a.at(r));
            grid().setText(2, r + 1, b.value(r));
        }
        grid().setColWidth(col(kPlus), 10);
        grid().setColWidth(col(kGraph), 10);
    }
    // The filter matches part of a line, so asking for "DrawGrph" also finds the reports of
    // "DrawGrphF". The tests therefore compare the counts before and after a call and never rely
    // on the total.
    QStringList reportsOf(const QString &procedure)
    {
        return data_test::logLines().filter(procedure);
    }
};

// Python's round(), halves to even, for "bar n d" (n / d) and "unit m w" (the unit of a largest
// value m in a column w characters wide); nothing when python3 is missing.
QStringList pythonAnswers(const QStringList &lines)
{
    // A missing python3 gives an empty list and the caller skips. A failed run gives one line of
    // error text instead, so the caller's size check fails and shows it.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        return {};
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys\n"
                                                       "for line in sys.stdin.read().splitlines():\n"
                                                       "    kind, n, d = line.split()\n"
                                                       "    if kind == 'bar':\n"
                                                       "        print(round(float(n) / float(d)))\n"
                                                       "        continue\n"
                                                       "    s = str(max(1, round(float(n) / float(d) * 0.25)))\n"
                                                       "    print(10 ** (len(s) - 1) * (10 if s[0] >= '5' else 5))\n")});
    // The script reads its whole input before it answers, so the channel must be closed after
    // writing or both sides would wait for each other.
    python.write(lines.join(u'\n').toUtf8() + '\n');
    python.closeWriteChannel();
    if (!python.waitForFinished(testing_support::waitCeilingMs()) || python.exitCode() != 0)
        return {QStringLiteral("python3 failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// Each case is drawn twice over in effect: the view's result is held against the stated figure at
// once, and the bars and units are then also worked out by Python, whose round() takes halves to
// the even number. All cases share one view, so show() and SetGrph must reset what the case before
// left.
TEST_F(ListGraphs, barsUnitsAndGlyphStringsFollowTheirRulesWithHalvesToEven)
{
    enum class Kind { Bar, Unit, Glyph };
    struct Case {
        Kind kind;
        QString job;  // bars: the unit; glyphs: the definition
        QStringList a;
        QString b;
        QString expected;  // bars: "plus n" or "minus n"; units: the unit; glyphs: the letters
        Color colour = 0;
        bool minusColumn = true;
    };
    // The helpers below differ in the definition they carry: two value columns and a scale for
    // this one, one value column for the others. The value is put in column A, and B stays empty
    // unless a second value is given.
    const auto hk = [](const char *a, const char *b, const char *letters) {
        return Case{Kind::Glyph, QStringLiteral("HK.sa値A.sa値B.saグラフ.10"), {QString::fromUtf8(a)}, QString::fromUtf8(b),
                    QString::fromUtf8(letters)};
    };
    const auto bo = [](const char *a, const char *letters) {
        return Case{Kind::Glyph, QStringLiteral("BO.sa値A.saグラフ.1"), {QString::fromUtf8(a)}, {}, QString::fromUtf8(letters)};
    };
    const auto su = [](const char *a, const char *letters) {
        return Case{Kind::Glyph, QStringLiteral("SU.sa値A.saグラフ"), {QString::fromUtf8(a)}, {}, QString::fromUtf8(letters)};
    };
    const auto ud = [](const char *a, const char *letter, Color colour) {
        return Case{Kind::Glyph, QStringLiteral("UD.sa値A.saグラフ.150"), {QString::fromUtf8(a)}, {}, QString::fromUtf8(letter),
                    colour};
    };
    // The unit is 5 for each of these, so 1234 gives 246.8 and thus 247 bars. Without a minus
    // column a negative value is drawn in the plus column by its size, as -30 shows with 6 bars.
    const auto bar = [](const char *value, const char *expected, bool minusColumn = true) {
        return Case{Kind::Bar, QStringLiteral("5"), {QString::fromUtf8(value)}, {}, QString::fromUtf8(expected), 0, minusColumn};
    };
    // The unit follows from u, the largest value over the column width times 0.25, rounded and at
    // least 1. A first digit of 5 or more gives the next power of ten, a smaller one gives 5 in
    // the same place: 51 leads to 100, 12 to 50, and 4 to 5.
    const auto unit = [](QStringList values, const char *expected) {
        return Case{Kind::Unit, {}, std::move(values), {}, QString::fromUtf8(expected)};
    };
    const Case cases[] = {
        bar("1234", "plus 247"),  // 246.8
        bar("2000", "plus 255"),  // 400, cut to the longest bar
        bar("12.5", "plus 2"),    // 2.5
        bar("17.5", "plus 4"),    // 3.5
        bar("22.5", "plus 4"),    // 4.5
        bar("12.5kg", "plus 2"),  // the leading number
        bar("-30", "minus 6"),
        bar("-30", "plus 6", false),
        bar("2", "plus 0"),
        unit({QStringLiteral("1000")}, "50"),  // u = 25
        unit({QStringLiteral("40")}, "5"),     // u = 1
        unit({QStringLiteral("200")}, "10"),   // u = 5
        unit({QStringLiteral("480"), QStringLiteral("7")}, "50"),  // u = 12
        unit({QStringLiteral("2040")}, "100"),                     // u = 51
        unit({QStringLiteral("20000")}, "1000"),                   // u = 500
        unit({QStringLiteral("180")}, "5"),                        // u = 4.5, to 4
        unit({}, "5"),
        hk("35", "50", "OOOPST"),
        hk("50", "35", "OOOQR"),
        hk("35", "35", "OOOP"),
        hk("35", "38", "OOOP"),
        bo("23", "IILLL"),
        bo("-23", "LLLJ"),
        bo("20", "IK"),
        bo("-20", "KJ"),
        bo("10", ""),
        bo("-10", "K"),
        bo("7", "LLLLLLL"),
        bo("-7", "LLLLLLL"),
        bo("60", "IIMII"),
        bo("63", "IIMIILLL"),
        bo("-63", "LLLJJNJJ"),
        bo("0", ""),
        su("120*", "qp t"),
        su("9-1", "irq"),
        ud("100", "u", 16711680),
        ud("150", "x", 0),
        ud("125", "w", 0),
        ud("90", "y", 255),
        ud("50", "{", 255),
        ud("0", " ", 255),
    };

    // The two lists run in step, so entry k of asked is the case behind question k. Glyph cases
    // add to neither, because Python is not asked about them.
    QStringList questions;
    std::vector<const Case *> asked;
    for (const Case &c : cases) {
        show(c.a, {c.b}, c.minusColumn);
        const QString trace = c.job + QStringLiteral(" ") + c.a.join(u',') + QStringLiteral(" ") + c.b;
        SCOPED_TRACE(trace.toStdString());
        switch (c.kind) {
        case Kind::Bar: {
            // The true forces the unit in; without it the unit left by an earlier case would be
            // kept and the bar lengths would be wrong.
            view.SetGrph(c.job.toInt(), kA, true);
            view.DrawGrph();
            const QString plus = cell(kPlus, 1);
            const QString minus = c.minusColumn ? cell(kMinus, 1) : QString();
            EXPECT_TRUE(plus.isEmpty() || minus.isEmpty()) << "one bar cell only";
            // The counts agree only if the cells hold nothing but bar characters, so the sizes
            // below can be taken as bar lengths.
            EXPECT_EQ(plus.count(u'|') + minus.count(u'|'), plus.size() + minus.size());
            EXPECT_EQ(minus.isEmpty() ? QStringLiteral("plus %1").arg(plus.size()) : QStringLiteral("minus %1").arg(minus.size()),
                      c.expected);
            // The letters are cut off because Python's float() would refuse "12.5kg", which the
            // view reads as 12.5.
            questions << QStringLiteral("bar %1 %2").arg(c.a.value(0).remove(QStringLiteral("kg")), c.job);
            asked.push_back(&c);
            break;
        }
        case Kind::Unit: {
            // A unit of 5 is set first to name the value column; the command word then replaces it
            // with one fitted to the largest value. For 1000 in ten characters that is 50.
            view.SetGrph(5, kA, true);
            view.spAct(QStringLiteral("ｸﾞﾗﾌ単位"));
            EXPECT_EQ(QString::number(view.nGrpTn()), c.expected);
            // Starting at 0 covers the case without values: the question becomes "unit 0 10", u is
            // raised to 1 and the unit is 5.
            double largest = 0;
            for (const QString &v : c.a)
                largest = std::max(largest, v.toDouble());
            questions << QStringLiteral("unit %1 10").arg(largest);
            asked.push_back(&c);
            break;
        }
        case Kind::Glyph: {
            // The first two letters of the definition are the glyph type. The column gets its
            // style first and the drawing comes after.
            view.SetGrphF(kGraph, c.job.left(2));
            view.DrawGrphF(c.job);
            EXPECT_EQ(cell(kGraph, 1), c.expected);
            if (c.job.startsWith(QStringLiteral("UD"))) {
                EXPECT_EQ(*grid().style(col(kGraph), 1).fore, c.colour);
            }
            break;
        }
        }
    }

    // Python is started once for all questions, after the loop. Where it is missing, the stated
    // figures have already been checked and only the second opinion is skipped.
    const QStringList answers = pythonAnswers(questions);
    if (answers.isEmpty())
        GTEST_SKIP() << "python3 is not installed: the rounding was checked against the stated figures only";
    ASSERT_EQ(answers.size(), questions.size()) << answers.join(u'\n').toStdString();
    for (size_t k = 0; k < asked.size(); ++k) {
        SCOPED_TRACE(questions.at(qsizetype(k)).toStdString());
        const QString expected = asked[k]->expected.section(u' ', -1);
        const qint64 python = answers.at(qsizetype(k)).toLongLong();
        // Python knows neither the sign rule nor the cut: -30 / 5 gives -6 and 2000 / 5 gives 400,
        // so bars are compared by size and limited to 255. Units are compared as they are.
        EXPECT_EQ(asked[k]->kind == Kind::Bar ? std::min<qint64>(std::abs(python), 255) : python, expected.toLongLong());
    }
}

TEST_F(ListGraphs, aUnitOnceSetIsKeptUnlessReplacedAndTheBarColumnsAreStyled)
{
    show({QStringLiteral("100")});
    const int plus = col(kPlus), minus = col(kMinus);
    view.SetGrph(20);
    EXPECT_EQ(view.nGrpTn(), 20);
    EXPECT_NE(*grid().style(plus, 1).fontSize, 8) << "without a data column only the unit is set";

    // The unit 50 is set without a column, then 20 is offered with one. The first is kept, since
    // only the third argument lets a later call replace a unit.
    view.SetGrph(50);
    view.SetGrph(20, kA);
    EXPECT_EQ(view.nGrpTn(), 50) << "a unit already set is kept";
    view.SetGrph(20, kA, true);
    EXPECT_EQ(view.nGrpTn(), 20);

    const platform::spread::CellStyle plusLook = grid().style(plus, 1), minusLook = grid().style(minus, 1);
    EXPECT_EQ(*plusLook.fontName, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(*plusLook.fontSize, 8);
    EXPECT_EQ(*plusLook.hAlign, platform::spread::HAlign::Left);
    EXPECT_EQ(*plusLook.fore, 0u);
    EXPECT_EQ(*minusLook.hAlign, platform::spread::HAlign::Right) << "minus bars grow towards the plus column";
    EXPECT_EQ(*minusLook.fore, 255u);
    EXPECT_EQ(*minusLook.maxLength, 255);
}

TEST_F(ListGraphs, aBarGoesToOneCellOfItsRowAndLeavesTheOtherAsItWas)
{
    show({QStringLiteral("30"), QStringLiteral("-30"), QStringLiteral("0"), QStringLiteral("text")});
    // Both cells start with old text so that a write can be told from a cell left alone. At a unit
    // of 5 the 30 writes six bars to plus and the -30 six to minus; 0 and "text" count as plus
    // bars of length 0, which empties that cell and leaves the minus cell.
    for (int r = 1; r <= 4; ++r) {
        grid().setText(col(kPlus), r, QStringLiteral("old"));
        grid().setText(col(kMinus), r, QStringLiteral("old"));
    }
    view.SetGrph(5, kA, true);
    view.DrawGrph();
    const QStringList expected{QStringLiteral("||||||/old"), QStringLiteral("old/||||||"), QStringLiteral("/old"),
                               QStringLiteral("/old")};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(cell(kPlus, r) + u'/' + cell(kMinus, r), expected.at(r - 1)) << "row " << r;
}

TEST_F(ListGraphs, aNumberCellShownWithSeparatorsDrawsItsValue)
{
    show({QString()});
    platform::spread::CellStyle number;
    number.type = platform::spread::CellType::Number;
    number.separator = true;
    grid().setStyle({1, -1, 1, -1}, number);
    grid().setValue(1, 1, 1234.0);
    // This makes sure the trap is really set. Read as text, "1,234" would yield the leading number
    // 1 and no bar at all; the cell's value gives 1234 / 5 = 246.8, so 247 bars.
    ASSERT_EQ(grid().text(1, 1), QStringLiteral("1,234"));
    view.SetGrph(5, kA, true);
    view.DrawGrph();
    EXPECT_EQ(cell(kPlus, 1).size(), 247);
}

TEST_F(ListGraphs, aGlyphColumnTakesTheBarGraphFontAndSharesTheCaptionBeforeIt)
{
    // The program name is a program-wide value that decides the glyph font. The loop below uses no
    // ASSERT, so the restoring line after it is reached even when a check fails.
    const QString savedName = Sys::sExeNm;
    struct Case {
        QString program, type, caption, font;
        Color colour;
        bool right, shared;
    };
    // The caption "-" gives the right-aligned column in colour 255. Sharing the caption depends on
    // the type, not on the text: UD with a caption still joins the column before it, while HK does
    // not. The unknown type ZU is styled like the rest.
    const Case cases[] = {
        {QStringLiteral("Zelta"), QStringLiteral("BO"), QStringLiteral("-"), QStringLiteral("VX-KanniGrph"), 255, true, true},
        {QStringLiteral("qzRoster"), QStringLiteral("BO"), QString(), QStringLiteral("Dazi Dud02"), 0, false, true},
        {QStringLiteral("Zelta"), QStringLiteral("UD"), QStringLiteral("傾向"), QStringLiteral("VX-KanniGrph"), 0, false, true},
        {QStringLiteral("Zelta"), QStringLiteral("HK"), QStringLiteral("比較"), QStringLiteral("VX-KanniGrph"), 0, false, false},
        {QStringLiteral("Zelta"), QStringLiteral("ZU"), QString(), QStringLiteral("VX-KanniGrph"), 0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.program + u' ' + c.type).toStdString());
        Sys::sExeNm = c.program;
        show({QStringLiteral("1")});
        const int graph = col(kGraph);
        view.SetGrphF(kGraph, c.type, c.caption);
        const platform::spread::CellStyle look = grid().style(graph, 1);
        EXPECT_EQ(*look.fontName, c.font);
        EXPECT_EQ(*look.fontSize, 12);
        EXPECT_EQ(*look.fore, c.colour);
        EXPECT_EQ(*look.hAlign == platform::spread::HAlign::Right, c.right);
        // The glyph font is for the data rows; the caption in row 0 keeps a text font so that it
        // stays legible.
        EXPECT_EQ(*grid().style(graph, 0).fontName, QStringLiteral("ＭＳ Ｐゴシック"));
        platform::spread::GridCells::Span span;
        EXPECT_EQ(grid().isCovered(graph, 0, span), c.shared);
        // This call also fills span for the value column's caption, and the next line reads that.
        // Swapping the two isCovered checks would leave the span of the wrong cell.
        EXPECT_FALSE(grid().isCovered(graph - 1, 0, span));
        EXPECT_EQ(span.cols, c.shared ? 2 : 1) << "the value column's caption spans both";
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(grid().headerText(graph, 0), c.caption);
        }
    }
    Sys::sExeNm = savedName;
}

TEST_F(ListGraphs, anUnknownGlyphTypeDrawsNothingButTheUnitCommandThenWorksOnItsColumns)
{
    show({QStringLiteral("1")}, {QStringLiteral("100")});
    view.SetGrph(5, kA, true);
    // Nothing is drawn, but the call still makes B the value column and saグラフ the bar column in
    // place of A and the plus column. The unit word then draws 100 / 5 = 20 bars there.
    view.DrawGrphF(QStringLiteral("ZU.sa値B.saグラフ"));
    EXPECT_TRUE(cell(kGraph, 1).isEmpty());
    view.spAct(QStringLiteral("ｸﾞﾗﾌ単位"));
    EXPECT_EQ(view.nGrpTn(), 5) << "100 in ten characters: u = 2.5, to 2";
    EXPECT_EQ(cell(kGraph, 1), QString(20, u'|')) << "the bars of B went to the graph column";
    EXPECT_TRUE(cell(kPlus, 1).isEmpty());
}

TEST_F(ListGraphs, aRowThatCannotBeDrawnIsLeftEmptyReportedAndTheOthersDrawn)
{
    show({QStringLiteral("35"), QStringLiteral("abc"), QString(), QStringLiteral("50")},
         {QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("35")});
    // Old text in each row shows that a row which cannot be drawn is emptied and does not keep its
    // earlier letters.
    for (int r = 1; r <= 4; ++r)
        grid().setText(col(kGraph), r, QStringLiteral("old"));
    // The log may already hold reports, so the count before the drawing is the base. Rows 2 and 3
    // both fail, yet one more report is expected, not two.
    const qsizetype before = reportsOf(QStringLiteral("DrawGrphF")).size();
    view.DrawGrphF(QStringLiteral("HK.sa値A.sa値B.saグラフ.10"));
    EXPECT_EQ(cell(kGraph, 1), QStringLiteral("OOOPST"));
    EXPECT_EQ(cell(kGraph, 2), QString());
    EXPECT_EQ(cell(kGraph, 3), QString());
    EXPECT_EQ(cell(kGraph, 4), QStringLiteral("OOOQR"));
    EXPECT_EQ(reportsOf(QStringLiteral("DrawGrphF")).size(), before + 1) << "one report for the drawing";

    // A scale of 100 and a unit of 0 divide by zero: nothing is drawn, and it is said.
    view.DrawGrphF(QStringLiteral("UD.sa値A.saグラフ.100"));
    EXPECT_EQ(cell(kGraph, 1), QString());
    EXPECT_EQ(reportsOf(QStringLiteral("DrawGrphF")).size(), before + 2);
    view.SetGrph(0, kA, true);
    // Counted anew here, since the filter also takes in the two DrawGrphF reports made above.
    const qsizetype bars = reportsOf(QStringLiteral("DrawGrph")).size();
    view.DrawGrph();
    EXPECT_EQ(cell(kPlus, 1), QString());
    EXPECT_EQ(reportsOf(QStringLiteral("DrawGrph")).size(), bars + 1);
}

TEST_F(ListGraphs, theLettersAreWhatCopiesAndTheReportTextCarry)
{
    show({QStringLiteral("23"), QStringLiteral("-63")});
    view.SetGrphF(kGraph, QStringLiteral("BO"));
    view.DrawGrphF(QStringLiteral("BO.sa値A.saグラフ.1"));
    const QStringList lines = view.sGetExRp().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("\tIILLL")));
    EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral("\tLLLJJNJJ")));
}
