// Lookup cells: which cells take a lookup, the dialog through its interface, taking the
// answer, and the colour of a required lookup cell.
#include "tests/slip/SlipTestSupport.h"

#include "services/LookupDialogs.h"

namespace sliptest {
namespace {

using core::Variant;

// Exercises the lookup functions of a slip's logic object on a grid that holds a single row. The
// fixture connects the logic to the layout below, adds the row and makes sk担当 the active cell, and
// each test starts from that state. Tests that need a dialog create a FakeDialogs, which hands
// back a prepared answer and records how it was shown. Answers travel as two-column tables of cell
// name and value, from tbSnsho to the caller and from the caller into the grid through StSnData.
QByteArray lookupLayout()
{
    return slipgridtest::layoutText(u"record"_s, uR"(<cells>
    <cell name="sk担当" x="0" y="0" w="50" h="20" tabIndex="0"/>
    <cell name="sz担当" x="50" y="0" w="50" h="20" tabIndex="1"/>
    <cell name="dy登録" kind="5" x="100" y="0" w="50" h="20" tabIndex="2"/>
    <cell name="sd和暦" kind="4" x="150" y="0" w="50" h="20" tabIndex="3"/>
    <cell name="bo確認" kind="7" x="200" y="0" w="50" h="20" tabIndex="4"/>
    <cell name="dEnd" x="250" y="0" w="10" h="20" tabIndex="5"/>
  </cells>)"_s);
}

class FakeDialogs : public services::LookupDialogs {
public:
    // The object registers itself for its own lifetime, so a local variable in a test is enough.
    // The destructor must clear the registration, or later tests would reach a destroyed object.
    FakeDialogs() { services::setLookupDialogs(this); }
    ~FakeDialogs() override { services::setLookupDialogs(nullptr); }
    std::int16_t prepare(const QString &, const QString &, QString &, std::int16_t &, QString &, bool &,
                         bool &) override
    {
        return 1;
    }
    data::Array2D readyAnswer() override { return ready; }
    bool show(std::int16_t kind, std::int32_t top, std::int32_t left, std::int32_t, data::Array2D &answer) override
    {
        shown.push_back({kind, top, left});
        // When no answer is given, the caller's table stays as it was.
        if (answerGiven)
            answer = ready;
        return answerGiven;
    }
    data::Array2D ready;
    bool answerGiven = true;
    std::vector<std::array<int, 3>> shown;
};

// Builds one table row per pair, the name in column 0 and the value in column 1, so a single pair
// {sk担当, A1} puts A1 at (0, 1).
data::Array2D answer(const std::vector<std::pair<QString, Variant>> &columns)
{
    data::Array2D table(int(columns.size()), 2);
    for (int i = 0; i < int(columns.size()); ++i) {
        table(i, 0) = columns[std::size_t(i)].first;
        table(i, 1) = columns[std::size_t(i)].second;
    }
    return table;
}

class LookupTest : public SlipTest {
protected:
    void SetUp() override
    {
        // The layout has no cell named no備考; a later test reads that value back through vVal
        // instead of the grid.
        logic.cOn(*grid, write(lookupLayout()), 0, QString(), u"no備考"_s);
        grid->AddRow(-1, true);
        window.show();
        grid->setActiveRow(0);
        grid->setActiveCell(u"sk担当"_s);
    }
};

TEST_F(LookupTest, WhichCellsTakeALookup)
{
    struct Case {
        QString cell;
        Variant value;
        bool required;
        bool asked;
        bool lookup;
    };
    // A valid date such as 2024/01/05 gets a lookup only when asked for, while abc gets one
    // unasked. An empty date cell gets one only if required, and bo確認 gets none even when asked.
    const std::vector<Case> cases{
        {u"dy登録"_s, u"abc"_s, false, false, true},       {u"dy登録"_s, u"2024/01/05"_s, false, false, false},
        {u"dy登録"_s, u""_s, false, false, false},         {u"dy登録"_s, u""_s, true, false, true},
        {u"dy登録"_s, u"2024/01/05"_s, false, true, true}, {u"sd和暦"_s, u"R6"_s, false, false, true},
        {u"sk担当"_s, u""_s, false, false, true},          {u"bo確認"_s, std::int32_t(0), false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.cell + u" "_s + core::CStr(c.value)).toStdString());
        // Whether a cell is required is told by its background colour alone.
        grid->Cells().Item(c.cell)->BackColor = c.required ? 16777215 : 16056318;
        grid->setCellValue(c.cell, 0, c.value);
        grid->setActiveCell(c.cell);
        // The field starts as x, so an empty result proves that SnshCL cleared it.
        QString field = u"x"_s, text;
        logic.SnshCL(c.asked, field, text);
        EXPECT_EQ(field, c.lookup ? c.cell : QString());
    }
    // A locked cell never offers one.
    grid->Cells().Item(u"sk担当"_s)->Locked = true;
    grid->setActiveCell(u"sk担当"_s);
    QString field = u"x"_s, text;
    logic.SnshCL(true, field, text);
    EXPECT_EQ(field, QString());
}

TEST_F(LookupTest, TheDialogIsShownOrTheReadyAnswerTaken)
{
    FakeDialogs dialogs;
    dialogs.ready = answer({{u"sk担当"_s, u"A1"_s}});
    data::Array2D taken;
    std::int16_t state = 0;
    // State 0 takes the ready answer without showing the dialog, and stays 0.
    logic.tbSnsho(1, state, 100, 200, taken);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(taken(0, 1), Variant(u"A1"_s));
    EXPECT_EQ(state, 0);

    state = 1;
    dialogs.answerGiven = false;
    logic.tbSnsho(2, state, 100, 200, taken);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0][0], 2);
    std::int32_t top = 0, left = 0, height = 0;
    logic.GtCllPs(top, left, height);
    // The offsets passed in are added to the position from GtCllPs, 100 to the top and 200 to the
    // left.
    EXPECT_EQ(dialogs.shown[0][1], top + 100);
    EXPECT_EQ(dialogs.shown[0][2], left + 200);
    EXPECT_EQ(state, 2);

    // State 3 shows nothing, so the count stays at the one call made before.
    state = 3;
    logic.tbSnsho(2, state, 0, 0, taken);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(LookupTest, WithoutInstalledDialogsNoAnswerIsGiven)
{
    data::Array2D taken;
    std::int16_t state = 1;
    logic.tbSnsho(1, state, 0, 0, taken);
    // Ends in the same state as a dialog closed without an answer, but is also reported.
    EXPECT_EQ(state, 2);
    EXPECT_TRUE(reported(u"tbSnsho"_s));
}

TEST_F(LookupTest, TakingTheAnswerChangesCurrentValuesOnly)
{
    // SetVALTag makes the value the stored one too, so an equal answer leaves edited false.
    logic.SetVALTag(u"sk担当"_s, 0, u"A1"_s);
    logic.SetVALTag(u"sz担当"_s, 0, u"山田"_s);
    bool edited = false;
    logic.StSnData(0, answer({{u"sk担当"_s, u"A1"_s}, {u"sz担当"_s, u"山田"_s}}), edited);
    EXPECT_FALSE(edited);
    EXPECT_EQ(grid->ActiveCell(), u"dEnd"_s);

    // An unset cell counts as changed even by the empty text.
    logic.StSnData(0, answer({{u"dy登録"_s, u""_s}}), edited);
    EXPECT_TRUE(edited);

    // StSnData left the flag true in the call before, so it is reset here.
    edited = false;
    logic.StSnData(0, answer({{u"sk担当"_s, u"B2"_s}, {u"nothing"_s, u"x"_s}, {u"no備考"_s, std::int32_t(4)},
                              {u"gs並順"_s, 2.5}}),
                   edited);
    EXPECT_TRUE(edited);
    EXPECT_EQ(grid->CellValue(u"sk担当"_s, 0), Variant(u"B2"_s));
    // The stored value keeps A1 while the current one is B2, which keeps the change detectable.
    EXPECT_EQ(grid->CellStoredValue(u"sk担当"_s, 0), Variant(u"A1"_s));
    EXPECT_EQ(logic.vVal(u"no備考"_s, 0), Variant(std::int32_t(4)));
    // gs並順 has no cell of its own; its value ends up as the stored value of dEnd.
    EXPECT_EQ(grid->CellStoredValue(u"dEnd"_s, 0), Variant(2.5));
    EXPECT_FALSE(logic.bNEvn);
    EXPECT_TRUE(grid->Redraw());
}

TEST_F(LookupTest, RequiredLookupCellsShowWhetherAnAnswerWasGiven)
{
    grid->Cells().Item(u"sk担当"_s)->BackColor = 16777215;
    grid->Cells().Item(u"sz担当"_s)->BackColor = 16056318;
    struct Case {
        QString cell;
        bool noAnswer;
        bool reportedMissing;
        qint64 colour;
    };
    // The order matters: the third case gives an answer to the cell that the second turned to
    // 16759275, and expects 16777215 back.
    for (const Case &c : {Case{u"sz担当"_s, true, false, -1}, Case{u"sk担当"_s, true, true, 16759275},
                          Case{u"sk担当"_s, false, false, 16777215}}) {
        // Starts as the opposite of the expected result, so CellSnClr has to set it in either
        // case.
        bool missing = !c.reportedMissing;
        logic.CellSnClr(c.cell, 0, c.noAnswer, missing);
        EXPECT_EQ(missing, c.reportedMissing) << c.cell.toStdString();
        grid->setPickRow(0);
        grid->setPickCellName(c.cell);
        EXPECT_EQ(grid->PickBackColor(), c.colour) << c.cell.toStdString();
    }
}

}  // namespace
}  // namespace sliptest
