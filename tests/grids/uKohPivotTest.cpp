// The list table's pivot mode against a cross-table engine that lays out a small fixed table.
#include "tests/grids/uKohTestSupport.h"

#include "tests/data/DataTestSupport.h"

#include "grids/PivotEngine.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <gtest/gtest.h>

using namespace ukoh_test;
using platform::spread::kHeader;

namespace {

// What the engines made by the fake factory were told, and how they answer.
struct EngineLog {
    // One entry per call in the order made, arguments joined with "|", so a test can check the
    // order of calls and what was passed in one comparison.
    QStringList calls;
    // This number only grows, while alive goes down when an engine is destroyed. Two made and one
    // alive therefore means that the first was replaced and released.
    int made = 0;
    int alive = 0;
    // The answer given to cDat; false plays a read that failed.
    bool ok = true;
    // Together with values this decides the layout cSpr writes, so a test has to set both before
    // it reads.
    std::int16_t headerRows = 1;
    std::int16_t values = 1;
    std::function<bool()> quiet;  // the view's no-events state, as the read sees it
};

// Row keys "東京" and "大阪" in column 1, column keys "2024" and "2025" over one or two value
// columns each; cell (c, r) holds r × 100 + c.
class FakeEngine : public grids::PivotEngine {
public:
    // The log is shared and not owned by the engine, so the tests can still read the counts after
    // an engine has been destroyed.
    explicit FakeEngine(std::shared_ptr<EngineLog> log) : m_log(std::move(log))
    {
        ++m_log->made;
        ++m_log->alive;
    }
    ~FakeEngine() override { --m_log->alive; }

    void cOn(const QString &sSQ, const QString &sQY, const QString &sLbs, const QString &sClc, const QString &sT_Y,
             const QString &sT_X) override
    {
        m_log->calls << QStringList{QStringLiteral("cOn"), sSQ, sQY, sLbs, sClc, sT_Y, sT_X}.join(u'|');
    }
    void cOnSpr(platform::spread::SpreadGrid *xSp, bool bMp) override
    {
        // The grid belongs to the view and is kept here as a plain pointer, so cOnSpr has to come
        // before cSpr, which writes through it.
        m_grid = xSp;
        m_log->calls << QStringLiteral("cOnSpr %1").arg(bMp);
    }
    void cDat(const QString &sWh, bool &bOk, const QString &sYmn, QString *sCfd) override
    {
        // A null sCfd is written as "(none)" to tell it from an empty text. The last part records
        // whether the view was ignoring events at the moment of the read, which could not be seen
        // afterwards.
        m_log->calls << QStringList{QStringLiteral("cDat"), sWh, sYmn, sCfd ? *sCfd : QStringLiteral("(none)"),
                                    m_log->quiet && m_log->quiet() ? QStringLiteral("quiet") : QStringLiteral("loud")}
                            .join(u'|');
        bOk = m_log->ok;
    }
    void cSpr() override
    {
        m_log->calls << QStringLiteral("cSpr");
        const int values = m_log->values;
        // One header row is enough for a single value without a name row; otherwise a second row
        // holds the value names.
        m_grid->setColHeaderRows(m_log->headerRows == 1 && values == 1 ? 1 : 2);
        m_grid->setMaxCols(1 + 2 * values);
        m_grid->setMaxRows(2);
        for (int k = 0; k < 2; ++k) {
            const int first = 2 + k * values;
            for (int v = 0; v < values; ++v) {
                // The key stands over the first of its value columns and the others get an empty
                // caption. With two values, 2024 is over column 2 and 2025 over column 4, leaving
                // 3 and 5 blank.
                m_grid->setHeaderText(first + v, kHeader, v == 0 ? keys().at(k) : QString());
                if (m_grid->colHeaderRows() == 2)
                    m_grid->setHeaderText(first + v, kHeader + 1, QStringLiteral("値%1").arg(v + 1));
            }
        }
        for (int r = 1; r <= 2; ++r) {
            m_grid->setText(1, r, rows().at(r - 1));
            for (int c = 2; c <= m_grid->maxCols(); ++c)
                m_grid->setValue(c, r, double(r * 100 + c));
        }
    }
    void GetHdCnt(std::int16_t &iHd_X, std::int16_t &iHd_Y, std::int16_t &iVl_S) const override
    {
        iHd_X = m_log->headerRows;
        iHd_Y = 1;
        iVl_S = m_log->values;
    }
    void GetCellKey(std::int32_t nCL, std::int32_t nRw, QString &sKyC, QString &sKyR) const override
    {
        // The row-key column has no column key, so both keys are left as the caller passed them.
        if (nCL <= 1)
            return;
        // The whole-number division brings the value columns of one key together: with two values,
        // column 5 gives (5 - 2) / 2 = 1, which is 2025.
        sKyC = keys().value((nCL - 2) / m_log->values);
        sKyR = rows().value(nRw - 1);
    }
    void GetCellPos(QString &sKyC, QString &sKyR, std::int32_t &nCL, std::int32_t &nRw) const override
    {
        // The keys are trimmed in the caller's own strings, and a key that is not found leaves its
        // position untouched. The caller can thus tell an unknown key only by the number it passed
        // in.
        sKyC = sKyC.trimmed();
        sKyR = sKyR.trimmed();
        if (const qsizetype k = keys().indexOf(sKyC); k >= 0)
            nCL = 2 + std::int32_t(k) * m_log->values;
        if (const qsizetype r = rows().indexOf(sKyR); r >= 0)
            nRw = std::int32_t(r) + 1;
    }
    void cSrt(std::int32_t nCL) override { m_log->calls << QStringLiteral("cSrt %1").arg(nCL); }
    QString GetCols() override { return QStringLiteral("H1:8,V1:10"); }
    void ColsPv(const QString &sWds) override { m_log->calls << QStringLiteral("ColsPv ") + sWds; }
    void GetDtG(data::Array2D &vDtG) override
    {
        vDtG = data::Array2D(2, 2);
        vDtG(1, 1) = 7;
    }

private:
    static QStringList keys() { return {QStringLiteral("2024"), QStringLiteral("2025")}; }
    static QStringList rows() { return {QStringLiteral("東京"), QStringLiteral("大阪")}; }

    std::shared_ptr<EngineLog> m_log;
    platform::spread::SpreadGrid *m_grid = nullptr;
};

// Puts the fake factory in place for the length of one test, so each pivot definition in the view
// gets a FakeEngine that reports to the one shared log. The destructor takes the factory out
// again, because it is program-wide and would otherwise serve later tests too.
class ListPivot : public ListTest {
protected:
    ListPivot()
    {
        grids::setPivotEngineFactory([log = engines] { return std::make_unique<FakeEngine>(log); });
        engines->quiet = [this] { return view.helper().bNEvn; };
        // The cell event joins the same log as the list's other events, so a test sees both kinds
        // in order and notices an eSlct that should not come. The direct connection runs it inside
        // the emitting call.
        QObject::connect(&view, &grids::uKoh::eCelSlct, &events, [this](QString &column, QString &row, core::Variant &value) {
            events.log << QStringLiteral("eCelSlct %1|%2|%3").arg(column, row, core::CStr(value));
        }, Qt::DirectConnection);
    }
    ~ListPivot() override { grids::setPivotEngineFactory({}); }
    void SetUp() override { startWith(0); }

    void define(bool map = false)
    {
        view.cOnPv(QStringLiteral("Select sk担当, dy更新, no個人 From ms個人"), QStringLiteral("QY"), QStringLiteral("件数"),
                   QStringLiteral("1:#,##0"), QStringLiteral("Y"), QStringLiteral("X"), map);
    }
    // Defines and reads, then drops the calls this made, so engines->calls afterwards holds what
    // the test itself caused.
    void read()
    {
        define();
        view.pvSLC(QString());
        engines->calls.clear();
    }
    platform::spread::SpreadGrid &grid() { return view.GtObject(); }

    std::shared_ptr<EngineLog> engines = std::make_shared<EngineLog>();
};

QStringList columnList(const std::vector<std::int32_t> &columns)
{
    QStringList list;
    for (const std::int32_t c : columns)
        list << QString::number(c);
    return list;
}

}  // namespace

TEST_F(ListPivot, eachDefinitionGetsANewEngineThatStaysUntilTheViewIsReleased)
{
    define();
    EXPECT_TRUE(view.pivotMode());
    EXPECT_EQ(view.helper().kind(), 15);
    EXPECT_EQ(engines->calls, (QStringList{QStringLiteral("cOn|Select sk担当, dy更新, no個人 From ms個人|QY|件数|1:#,##0|Y|X"),
                                           QStringLiteral("cOnSpr 0")}));

    // A second definition replaces the first engine instead of using it again. As a map the kind
    // is 50, where the plain cross-table had 15.
    define(true);
    EXPECT_EQ(engines->made, 2);
    EXPECT_EQ(engines->alive, 1) << "the earlier engine is gone";
    EXPECT_EQ(view.helper().kind(), 50);
    view.pvSLC(QString());
    EXPECT_TRUE(*grid().style(3, 2).locked) << "a map locks every cell";

    // Going back to a plain list ends the pivot mode but not the engine's life; cOff is what
    // releases it.
    view.cOn(QStringLiteral("Select no個人 From ms個人"));
    EXPECT_FALSE(view.pivotMode());
    EXPECT_EQ(engines->alive, 1) << "the engine stays until the release";
    view.cOff();
    EXPECT_EQ(engines->alive, 0);
}

TEST_F(ListPivot, aReadRunsWithEventsIgnoredAndAFailedOneEmptiesTheGrid)
{
    define();
    engines->calls.clear();
    view.pvSLC(QStringLiteral("sk担当 = 'A'"), QStringLiteral("2024/01"));
    // The data is fetched before the grid is written, and "quiet" shows that events were off
    // during the fetch.
    EXPECT_EQ(engines->calls, (QStringList{QStringLiteral("cDat|sk担当 = 'A'|2024/01|(none)|quiet"), QStringLiteral("cSpr")}));
    EXPECT_EQ(grid().maxRows(), 2);
    EXPECT_FALSE(view.helper().bNEvn) << "events come back after the read";

    // After a failed fetch cSpr is not called, the rows of the earlier read are removed, and
    // events must come back on as they do after a good read.
    engines->ok = false;
    engines->calls.clear();
    view.pvSLC(QString(), QString(), QStringLiteral("nk金額"));
    EXPECT_EQ(engines->calls, QStringList{QStringLiteral("cDat|||nk金額|quiet")});
    EXPECT_EQ(grid().maxRows(), 0);
    EXPECT_FALSE(view.helper().bNEvn);

    grids::setPivotEngineFactory({});
    define();
    view.pvSLC(QString());
    EXPECT_FALSE(data_test::logLines().filter(QStringLiteral("pvSLC")).isEmpty()) << "no engine is said, not a crash";
}

TEST_F(ListPivot, theDataColumnsComeFromTheirListOrFromTheSelect)
{
    view.cOn(QStringLiteral("Select K.no個人, K.sz個人, K.sk担当, K.dy更新, K.sa個人 From ms個人 K"));
    struct Case {
        QString list;
        QStringList columns;
    };
    // An empty list takes all five columns of the Select. A colon and a comma both part the
    // numbers, blanks and a trailing comma do no harm, and the order given is kept, as 2, 5, 3
    // shows.
    const Case cases[] = {
        {QString(), {"1", "2", "3", "4", "5"}},
        {QStringLiteral("1:3,4"), {"1", "3", "4"}},
        {QStringLiteral("1,3,4"), {"1", "3", "4"}},
        {QStringLiteral("2:5, 3,"), {"2", "5", "3"}},
    };
    for (const Case &c : cases) {
        view.SetDtG(c.list);
        EXPECT_EQ(columnList(view.dataColumns()), c.columns) << c.list.toStdString();
    }

    // Two values per key make five columns, with the keys over columns 2 and 4.
    engines->values = 2;
    read();
    view.SetDtG(QStringLiteral("1:2,4,5"));
    QString captions;
    view.pvGetDt1(captions);
    EXPECT_EQ(captions, QStringLiteral("2024,2025,")) << "the captions of the data columns; column 5 has none";
    data::Array2D values;
    view.pvGetDt2(values);
    // Two data rows and the unused row 0 make three; the four columns follow the list, so index 1
    // is grid column 2 and index 3 is column 5. That gives 202 for row 2 and 105 for row 1.
    ASSERT_EQ(values.count1(), 3);
    ASSERT_EQ(values.count2(), 4);
    EXPECT_TRUE(values(0, 0).isEmpty() && values(0, 1).isEmpty()) << "row 0 stays empty";
    EXPECT_EQ(core::CStr(values(2, 0)), QStringLiteral("大阪"));
    EXPECT_EQ(core::CStr(values(2, 1)), QStringLiteral("202"));
    EXPECT_EQ(core::CStr(values(1, 3)), QStringLiteral("105"));
}

TEST_F(ListPivot, theKeysOfTheActiveCellComeFromTheHeaderOverItsKey)
{
    struct Case {
        std::int16_t headerRows, values;
        int col, row;
        QString columnKey, rowKey;
    };
    // Column 3 shows the difference: with two values it is the second one of 2024 and its own
    // caption is empty, so the key must be taken from the left; with one value it is 2025 itself.
    const Case cases[] = {
        {1, 1, 3, 1, QStringLiteral("2025"), QStringLiteral("東京")},
        {1, 2, 2, 2, QStringLiteral("2024"), QStringLiteral("大阪")},
        {1, 2, 3, 2, QStringLiteral("2024"), QStringLiteral("大阪")},  // the second value of 2024
        {1, 2, 5, 1, QStringLiteral("2025"), QStringLiteral("東京")},
        {2, 1, 3, 1, QStringLiteral("2025"), QStringLiteral("東京")},  // a name row: each column its own key
        {2, 2, 4, 1, QStringLiteral("2025"), QStringLiteral("東京")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.headerRows << " header rows, " << c.values << " values, column " << c.col);
        engines->headerRows = c.headerRows;
        engines->values = c.values;
        read();
        view.setActiveRow(c.row);
        grid().setActiveCell(c.col, c.row);
        QString column, row;
        view.pvGetKeys(column, row);
        EXPECT_EQ(column, c.columnKey);
        EXPECT_EQ(row, c.rowKey);
    }
}

TEST_F(ListPivot, aClickNamesTheCellByItsKeysAndTheEngineSortsForTheUser)
{
    read();
    events.taken();
    // The first click is on column 3 of row 2, whose value is 2 × 100 + 3 = 203. The second is in
    // the key column, for which the engine returns no keys.
    grid().events()->Click(3, 2);
    grid().events()->Click(1, 2);
    EXPECT_EQ(events.taken(), QStringList{QStringLiteral("eCelSlct 2025|大阪|203")})
        << "a row-key cell raises nothing and no click selects a row";

    const QString before = grid().text(3, 1);
    int handling = 0;
    grid().events()->BeforeUserSort(3, 1, handling);
    // The 2 tells the grid not to sort by itself. The fake notes the call without moving rows, so
    // the unchanged text proves that the grid did not sort either.
    EXPECT_EQ(handling, 2) << "the grid leaves its rows";
    EXPECT_EQ(engines->calls, QStringList{QStringLiteral("cSrt 3")});
    EXPECT_EQ(grid().text(3, 1), before);

    view.cOn(QStringLiteral("Select no個人 From ms個人"));
    handling = 0;
    grid().events()->BeforeUserSort(1, 1, handling);
    EXPECT_EQ(handling, 0) << "a plain list sorts as the grid does";
}

TEST_F(ListPivot, theCellPositionCommandGoesToTheCellOfTwoKeysOrNowhere)
{
    struct Case {
        QString keys;
        QString raised;
        int col, row;
    };
    // Both keys must be found. In the third and fourth cases one of the two is known, and the cell
    // must still not move halfway to that column or row.
    const Case cases[] = {
        {QStringLiteral(" 2025 : 大阪 "), QStringLiteral("eCelSlct 2025|大阪|203"), 3, 2},
        {QStringLiteral("2024:東京"), QStringLiteral("eCelSlct 2024|東京|102"), 2, 1},
        {QStringLiteral("2030:東京"), QString(), 2, 2},
        {QStringLiteral("2024:札幌"), QString(), 2, 2},
        {QStringLiteral("2024"), QString(), 2, 2},
        {QString(), QString(), 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        read();
        grid().setActiveCell(2, 2);
        // The starting place is set in the grid and in the helper alike, so a command that goes
        // nowhere is seen to leave column 2 and row 2 in place.
        view.helper().nTmpRow = 2;
        events.taken();
        QString keys = c.keys;
        view.spAct(QStringLiteral("ｾﾙ位置"), &keys);
        EXPECT_EQ(events.taken(), c.raised.isEmpty() ? QStringList() : QStringList{c.raised}) << "never eSlct";
        EXPECT_EQ(grid().activeCol(), c.col);
        EXPECT_EQ(grid().activeRow(), c.row);
    }
}

TEST_F(ListPivot, formulaColumnsRecalculateAtEveryBangAndOnceAtTheEnd)
{
    // C2 = C2 + 1 counts the recalculations since the formula was set; the engine wrote 203.
    struct Case {
        QString list;
        QString c2;
        QString a1;
    };
    // The first list goes from 203 to 204 at its bang and to 205 at the end. A bang ahead of the
    // formula has nothing to count yet, hence 204. In the last list "x", "c=1" and "=2" are passed
    // over, and # becomes the row number, so A1 is B1 × 10 = 1020.
    const Case cases[] = {
        {QStringLiteral("C=C2+1 !"), QStringLiteral("205"), QStringLiteral("101")},
        {QStringLiteral("! C=C2+1"), QStringLiteral("204"), QStringLiteral("101")},
        {QStringLiteral("C=C2+1 ! !"), QStringLiteral("206"), QStringLiteral("101")},
        {QStringLiteral("x C=C2+1 c=1 =2 A=B#*10"), QStringLiteral("204"), QStringLiteral("1020")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        // Each case gets its own view, since a formula left by an earlier one would go on
        // counting.
        grids::uKoh list;
        list.cOnPv(QStringLiteral("Select sk担当, dy更新, no個人 From ms個人"), {}, {}, {}, {}, {});
        list.pvSLC(QString());
        platform::spread::SpreadGrid &cells = list.GtObject();
        cells.setText(1, 1, QStringLiteral("101"));
        list.RetFrmra(c.list);
        EXPECT_EQ(cells.text(3, 2), c.c2);
        EXPECT_EQ(*cells.style(3, 1).formula, QStringLiteral("C2+1")) << "every row of column C";
        EXPECT_EQ(cells.text(1, 1), c.a1);
        list.cOff();
    }

    read();
    // Setting a formula does not calculate it: B1 still shows the engine's 102 until Calc() makes
    // it 103 × 2 = 206, and a changed C1 likewise waits for the next Calc().
    view.SetFrmra(2, QStringLiteral("C#*2"));
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("102")) << "the list's grid calculates when told";
    view.Calc();
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("206"));
    grid().setValue(3, 1, 500.0);
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("206"));
    view.Calc();
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("1000"));
}

TEST_F(ListPivot, widthsAndTheValueTableAreTheEngines)
{
    EXPECT_EQ(view.ColsPv(), QString()) << "no engine yet";
    read();
    EXPECT_EQ(view.ColsPv(), QStringLiteral("H1:8,V1:10"));
    view.setColsPv(QStringLiteral("H1:5"));
    EXPECT_EQ(engines->calls, QStringList{QStringLiteral("ColsPv H1:5")});
    // The running state is program-wide, so it is saved and put back around the one call that
    // needs it off. The engine is still there; its widths are just not asked for.
    const bool running = Sys::bRun;
    Sys::bRun = false;
    EXPECT_EQ(view.ColsPv(), QString()) << "empty while the program is not running";
    Sys::bRun = running;
    data::Array2D table;
    // The table is passed on as the engine fills it; the 7 is the value the fake puts at (1, 1).
    view.pvGetDtg(table);
    EXPECT_EQ(core::CStr(table(1, 1)), QStringLiteral("7"));
}
