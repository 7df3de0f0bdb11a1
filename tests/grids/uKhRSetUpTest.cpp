// The grouped report's set-up: the position text, the caption row and the two hidden
// templates, the command words and the right click.
#include "tests/grids/uKhRTestSupport.h"
#include "tests/support/PythonCsv.h"

#include "grids/ReportPositions.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <gtest/gtest.h>

namespace {

using grids::ReportItem;
using platform::spread::CellType;
using platform::spread::HAlign;
using ukhr_test::Person;
using ukhr_test::ReportTest;

// Each tuple holds the first column, the distance to the last column and the caption. The distance
// is last minus first, so "2-9" gives 7; a missing or unreadable last column counts as 0, so "3"
// alone gives -3 and "2-y" gives -2.
struct PositionCase {
    const char *name;
    const char16_t *text;
    std::vector<std::tuple<int, int, QString>> items;  // first column, extent, caption
};

class Positions : public testing::TestWithParam<PositionCase> {};

TEST_P(Positions, GiveOneItemPerFieldWithItsColumnsAndCaption)
{
    const PositionCase &c = GetParam();
    // The same three fields go in for every case, so a shorter result comes from the text alone:
    // "3>a>b | 4" yields two items although three fields are offered.
    const std::vector<ReportItem> items =
        grids::reportPositions(QString::fromUtf16(c.text), {QStringLiteral("+no個人"), QStringLiteral("/sz勤務"),
                                                              QStringLiteral("+sz個人")});
    // This must stop the test on a mismatch, because the loop runs to the size of the result and
    // would read past the end of a shorter expected list.
    ASSERT_EQ(items.size(), c.items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].first, std::get<0>(c.items[i])) << i;
        EXPECT_EQ(items[i].extent, std::get<1>(c.items[i])) << i;
        EXPECT_EQ(items[i].caption, std::get<2>(c.items[i])) << i;
    }
}

// Between them the cases fix how the text is cut: a bar at the end adds no item, blanks around a
// part are dropped, a second ">" ends the caption, and a first column that is not a number reads
// as 0 while the caption is still kept.
INSTANTIATE_TEST_SUITE_P(
    uKhR, Positions,
    testing::Values(
        PositionCase{"ThreeItemsWithSpans", u"1>No|2-9>勤務|10-13>お名前",
                     {{1, -1, QStringLiteral("No")}, {2, 7, QStringLiteral("勤務")}, {10, 3, QStringLiteral("お名前")}}},
        PositionCase{"TrailingBarChangesNothing", u"1>No|2-9>勤務|10-13>お名前|",
                     {{1, -1, QStringLiteral("No")}, {2, 7, QStringLiteral("勤務")}, {10, 3, QStringLiteral("お名前")}}},
        PositionCase{"BlanksTrimmedCaptionEndsAtSecondMark", u" 3>a>b | 4 ",
                     {{3, -3, QStringLiteral("a")}, {4, -4, QString()}}},
        PositionCase{"NoLeadingNumberReadsZero", u"x>名|2-y>社", {{0, 0, QStringLiteral("名")}, {2, -2, QStringLiteral("社")}}},
        PositionCase{"EmptyTextNoItem", u"", {}}),
    [](const testing::TestParamInfo<PositionCase> &c) { return std::string(c.param.name); });

// The mark in front of a field is dropped, so "/sz勤務" becomes "sz勤務". The two letters after it
// decide the alignment: no goes right, sz left, bo becomes a flag and dy is centred.
TEST(uKhRPositions, ItemsTakeTheirFieldsNameAndAlignment)
{
    const std::vector<ReportItem> items = grids::reportPositions(
        QStringLiteral("1|2|3|4"),
        {QStringLiteral("+no個人"), QStringLiteral("/sz勤務"), QStringLiteral("+bo確認"), QStringLiteral("+dy更新")});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].field, QStringLiteral("sz勤務"));
    EXPECT_EQ(items[0].align, grids::AlignRight);
    EXPECT_EQ(items[1].align, grids::AlignLeft);
    EXPECT_EQ(items[2].align, grids::AlignFlag);
    EXPECT_EQ(items[3].align, grids::AlignCentre);
}

using ReportSetUp = ReportTest;

TEST_F(ReportSetUp, captionRowSpansTheItemsAndTemplatesStayHidden)
{
    startWithMany(1, 0);
    // Thirteen detail columns, so that "10-13" fits.
    QString detail = QStringLiteral("Select R.sk連絡");
    for (int k = 2; k <= 13; ++k)
        detail += QStringLiteral(", R.sa電話 As sa電話%1").arg(k);
    detail += QStringLiteral(" From tb連絡先 R Where R.no個人 = ?");
    setUp(QStringLiteral("Select K.no個人, K.sz勤務先, K.sz個人 From ms個人 K"), detail,
          QStringLiteral("1>No|2-9>勤務|10-13>お名前"));
    EXPECT_EQ(view->columnCount(), 13);
    EXPECT_EQ(grid().maxRows(), 3);
    // The model returns null for a cell without a span, which counts here as one column.
    const auto spanAt = [&](int col, int row) {
        const platform::spread::Span *span = grid().model().spanAt(col, row);
        return span ? span->cols : 1;
    };
    // Both ends of a range belong to the span, so the extents 7 and 3 become 8 and 4 columns. The
    // item "1" has the extent -1 and stays a single cell. Row 2, the header template, must be
    // merged just as the caption row is, or the groups would not line up with their captions.
    for (const int row : {1, 2}) {
        EXPECT_EQ(spanAt(1, row), 1) << row;
        EXPECT_EQ(spanAt(2, row), 8) << "勤務 over columns 2 to 9, row " << row;
        EXPECT_EQ(spanAt(10, row), 4) << "お名前 over columns 10 to 13, row " << row;
    }
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("勤務"));
    EXPECT_EQ(grid().text(10, 1), QStringLiteral("お名前"));
    EXPECT_EQ(grid().backColor(5, 1), platform::spread::Color(0x783C3C));
    EXPECT_FALSE(grid().rowHidden(1));
    EXPECT_TRUE(grid().rowHidden(2));
    EXPECT_TRUE(grid().rowHidden(3));
    EXPECT_EQ(grid().text(2, 3), QStringLiteral("電話2")) << "a detail caption without metadata loses its prefix";
}

TEST_F(ReportSetUp, aFlagFieldIsACentredCheckBoxUnderACentredCaption)
{
    startWithMany(1, 0);
    // The second item names column 3, so its field lands there and not in column 2. The place
    // comes from the position text and not from the order of the fields in the query.
    setUp(QStringLiteral("Select K.no個人, K.bo確認 From ms個人 K"), ukhr_test::kDetailQuery,
          QStringLiteral("1>No|3>確認"));
    // Row 2 is the header template and carries the cell type; row 1 holds only the caption, so
    // just its alignment is checked.
    EXPECT_EQ(grid().style(3, 2).type, CellType::CheckBox);
    EXPECT_EQ(grid().style(3, 2).hAlign, HAlign::Center);
    EXPECT_EQ(grid().style(3, 1).hAlign, HAlign::Center);
    EXPECT_EQ(grid().style(1, 1).hAlign, HAlign::Right) << "a number's caption on the right";
}

TEST_F(ReportSetUp, positionsPastTheLastColumnAreCutToTheGrid)
{
    startWithMany(1, 0);
    // With three columns in the grid, "2-9" keeps columns 2 and 3, a span of 2. "10-13" lies
    // wholly outside and must not widen the grid.
    setUp(ukhr_test::kHeaderQuery, ukhr_test::kDetailQuery, QStringLiteral("1>No|2-9>勤務|10-13>お名前"));
    EXPECT_EQ(view->columnCount(), 3);
    const platform::spread::Span *span = grid().model().spanAt(2, 1);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->cols, 2);
    EXPECT_EQ(grid().maxCols(), 3);
}

TEST_F(ReportSetUp, eraseKeepsRowsZeroToThreeAndTheNextFillStartsAtRowFour)
{
    threePersons();
    setUp();
    view->dbSLC(QString(), QString());
    const QStringList first = groupRows();
    // Without this check two empty fills would compare equal at the end and prove nothing.
    ASSERT_FALSE(first.isEmpty());
    const QString captions = rowText(1);
    view->spAct(QStringLiteral("消去"));
    // Row 1 with the captions and the hidden rows 2 and 3 remain, since the next fill still needs
    // them.
    EXPECT_EQ(grid().maxRows(), 3);
    EXPECT_EQ(rowText(1), captions);
    EXPECT_TRUE(grid().rowHidden(2));
    EXPECT_TRUE(grid().rowHidden(3));
    view->dbSLC(QString(), QString());
    // groupRows reads from row 4, so equal lists mean that the second fill began there and left
    // nothing over from the first.
    EXPECT_EQ(groupRows(), first);
}

TEST_F(ReportSetUp, otherWordsDoNothing)
{
    threePersons();
    setUp();
    view->dbSLC(QString(), QString());
    const QStringList rows = groupRows();
    // Start-up and the first fill may have left messages, so the list is emptied to make the check
    // below speak for these words alone.
    folder.ui.messages.clear();
    // The last word is the copy command "貼付" with one more character, so a match on the beginning
    // of a word would fail here.
    for (const char16_t *word : {u"新行", u"行削除", u"参照", u"", u"貼付け"})
        view->spAct(QString::fromUtf16(word));
    EXPECT_EQ(groupRows(), rows);
    EXPECT_TRUE(folder.ui.messages.empty());
    EXPECT_TRUE(folder.ui.clipboard.isEmpty());
}

TEST_F(ReportSetUp, offClearsTheRunningFlagAndTheAccessorsAnswerEmptyBeforeStartUp)
{
    threePersons();
    setUp();
    EXPECT_TRUE(view->running());
    view->dbSLC(QString(), QString());
    // The expected text is the contact's name with the "t" that startWith puts in front of it for
    // the telephone column.
    EXPECT_EQ(core::CStr(view->GetText(QStringLiteral("sa電話"), 6)), QStringLiteral("t自宅"));
    view->SetText(3, 6, QStringLiteral("書換"));
    EXPECT_EQ(grid().text(3, 6), QStringLiteral("書換"));
    // The grid is still filled at this point, so the empty answers come from the global flag
    // alone. Once it is set again the widths return, which shows that nothing was thrown away.
    Sys::bRun = false;
    EXPECT_EQ(view->MaxRows(), 0);
    EXPECT_TRUE(view->CoLsWd().isEmpty());
    Sys::bRun = true;
    EXPECT_FALSE(view->CoLsWd().isEmpty());
    // The view keeps a running state of its own, which cOff ends while Sys::bRun stays true.
    view->cOff();
    EXPECT_FALSE(view->running());
}

TEST_F(ReportSetUp, aRightClickRaisesTheEventUnlessBusy)
{
    threePersons();
    setUp();
    int raised = 0;
    QObject::connect(view.get(), &grids::uKhR::eRightClick, [&] { ++raised; });
    grid().clicked(1, 4, Qt::RightButton, false, QPoint(5, 5));
    EXPECT_EQ(raised, 1);
    // The same click is repeated with only the busy flag changed, so the count staying at 1 is due
    // to that flag. The fixture's destructor puts the flag back.
    Sys::bBusy = true;
    grid().clicked(1, 4, Qt::RightButton, false, QPoint(5, 5));
    EXPECT_EQ(raised, 1);
}

// "貼付" copies the report to the clipboard; another program reads it as tab-separated cells.
TEST_F(ReportSetUp, theCopiedReportParsesAsTabSeparatedCells)
{
    // The quotes, the apostrophe and the comma are characters that a reader of separated text
    // could take for syntax.
    startWith({{1, QStringLiteral("社\"1\""), QStringLiteral("人1"), {QStringLiteral("自宅")}},
               {2, QStringLiteral("O'Neil, 社"), QStringLiteral("人2"), {}}});
    setUp();
    view->dbSLC(QString(), QString());
    const std::int16_t option = Sys::iClpOpt;
    Sys::iClpOpt = 0;
    view->spAct(QStringLiteral("貼付"));
    // The fixture does not restore this option, so it is put back here, ahead of the first
    // assertion that could leave the test early.
    Sys::iClpOpt = option;
    ASSERT_FALSE(folder.ui.messages.empty());
    EXPECT_EQ(folder.ui.messages.back().message, QStringLiteral("表のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"));
    const QString text = folder.ui.clipboard;
    ASSERT_FALSE(text.isEmpty());
    const std::optional<QList<QStringList>> rows = testing_support::readTabTextWithPython(text);
    if (!rows)
        GTEST_SKIP() << "python3 is not installed";
    QStringList out;
    for (const QStringList &row : *rows)
        out << row.join(u'|');
    // maxRows counts the hidden rows 2 and 3 as well, so the copy must hold a line for them too.
    EXPECT_EQ(rows->size(), grid().maxRows()) << text.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1|社\"1\"|人1"))) << out.join(u'\n').toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("2|O'Neil, 社|人2"))) << out.join(u'\n').toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("自宅|社\"1\"|t自宅"))) << out.join(u'\n').toStdString();
}

}  // namespace
