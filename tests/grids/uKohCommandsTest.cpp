// The list table's command words, its report text and HTML range, checked on a small list;
// the clipboard text and the HTML file are also read by outside parsers.
#include "tests/grids/uKohTestSupport.h"
#include "tests/support/PythonCsv.h"

#include "services/OutputDialogs.h"

#include "core/Sys.h"
#include "tests/support/Waits.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ukoh_test;

namespace {

// The fixture runs command words through spAct on a small list and then compares the grid, the
// helper's nTmpRow and the events the host received. Many tests send several words to the same
// view, so a step starts from the rows, columns and selection the step before left behind; moving
// or removing one changes what the later expectations see.
class ListCommands : public ListTest {
protected:
    // Five persons in the list, no row current.
    void fiveRows()
    {
        startWith(5);
        view.cOn(QStringLiteral("Select no個人, sz個人, sk担当 From ms個人"));
        std::int16_t next = 0;
        view.dbRtSLC(QString(), false, next);
        // The set-up's own events are thrown away, so a later events.taken() returns just what the
        // words under test raised.
        events.taken();
    }
    // The argument travels in a local copy whose address goes to spAct, so a word can answer
    // through the same string. "Htm" hands its text back this way, while the caller's argument
    // stays unchanged.
    QString act(const QString &word, const QString &argument = QString())
    {
        QString data = argument;
        view.spAct(word, &data);
        return data;
    }
};

// Takes the place of the print and export windows and notes the row count of the grid it was
// handed, which shows that the filled list arrived and not an empty one. It is installed by
// address, so a test has to take it out again before the object goes out of scope.
class FakeOutput : public services::OutputDialogs {
public:
    void printGrid(platform::spread::SpreadGrid &grid, const QString &caption) override
    {
        calls << QStringLiteral("print %1 %2").arg(grid.maxRows()).arg(caption);
    }
    void exportGrid(platform::spread::SpreadGrid &grid, const QString &kind) override
    {
        calls << QStringLiteral("export %1 %2").arg(grid.maxRows()).arg(kind);
    }
    void printSlip(platform::slipgrid::SlipGrid &, bool, std::int16_t, std::int16_t) override {}
    QStringList calls;
};

}  // namespace

TEST_F(ListCommands, movesSelectThroughTheHostButTakeTheRowWhateverItSays)
{
    fiveRows();
    struct Case {
        QString word;
        QString argument;
        int row;
        QStringList raised;
    };
    // The order matters, since the cases share one view. The unknown key leaves row 1 current, so
    // 複写新規 is seen to go from row 1 to row 5 without an event, and 表頭 is then seen to keep row 5.
    const Case cases[] = {
        {QStringLiteral("先頭行"), QString(), 1, {QStringLiteral("eSlct 1")}},
        {QStringLiteral("最終行"), QString(), 5, {QStringLiteral("eSlct 5")}},
        {QStringLiteral("移動"), QStringLiteral("3"), 3, {QStringLiteral("eSlct 3")}},
        {QStringLiteral("ｷｰ移動"), QStringLiteral("4"), 4, {QStringLiteral("eSlct 4")}},
        {QStringLiteral("ｷｰ移動"), QStringLiteral("no such key"), 1, {QStringLiteral("eSlct 1")}},
        {QStringLiteral("複写新規"), QString(), 5, {}},
        {QStringLiteral("表頭"), QString(), 5, {}},
    };
    // The host refuses each selection from here on. The row must still become current in both the
    // grid and the helper, so a refusal cannot leave the two apart.
    events.refuse = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word.toStdString() + " " + c.argument.toStdString());
        act(c.word, c.argument);
        EXPECT_EQ(view.ActiveRow(), c.row);
        EXPECT_EQ(view.helper().nTmpRow, c.row);
        EXPECT_EQ(events.taken(), c.raised);
    }
}

TEST_F(ListCommands, firstRowOfAnEmptyListIsStillSelected)
{
    startWith(0);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    // There is no row 1 to go to, yet the host is still told of it; a host that handles eSlct must
    // cope with a row that does not exist.
    act(QStringLiteral("先頭行"));
    EXPECT_EQ(events.taken(), QStringList{QStringLiteral("eSlct 1")});
}

TEST_F(ListCommands, newRowsClearingAndDeletingKeepTheCurrentRowInStep)
{
    fiveRows();
    act(QStringLiteral("新行"));
    EXPECT_EQ(view.MaxRows(), 6);
    EXPECT_EQ(view.ActiveRow(), 6);
    EXPECT_EQ(view.helper().nTmpRow, 6);

    act(QStringLiteral("行削除"));
    EXPECT_EQ(view.MaxRows(), 5);
    EXPECT_EQ(view.ActiveRow(), 5) << "the row before the deleted last row";
    EXPECT_EQ(view.helper().nTmpRow, 5);

    // Deleting in the middle keeps the row number, not the person: row 2 held person 2 and holds
    // person 3 afterwards.
    view.setActiveRow(2);
    act(QStringLiteral("行削除"));
    EXPECT_EQ(firstColumn(view), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"),
                                              QStringLiteral("5")}));
    EXPECT_EQ(view.ActiveRow(), 2);
    // None of the steps so far may tell the host of a selection, although the current row changed
    // several times.
    EXPECT_TRUE(events.taken().isEmpty());

    act(QStringLiteral("消去"));
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_EQ(view.helper().nTmpRow, 0);

    // The only row deleted leaves an empty list without a current row.
    view.GtObject().setMaxRows(1);
    view.setActiveRow(1);
    act(QStringLiteral("行削除"));
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_EQ(view.helper().nTmpRow, 0);

    // With 11 as the third argument the list keeps a blank row. The word with argument 2 brings
    // person 2 into row 1 and the count is 2, and clearing goes back to 1 row where the plain list
    // above went to 0.
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"), QString(), 11);
    act(QStringLiteral("行抽出"), QStringLiteral("2"));
    EXPECT_EQ(rowText(view, 1), QStringLiteral("2|人2"));
    EXPECT_EQ(view.MaxRows(), 2);
    act(QStringLiteral("消去"));
    EXPECT_EQ(view.MaxRows(), 1) << "the blank row comes back";
}

TEST_F(ListCommands, columnsAreShownHiddenFrozenAndSorted)
{
    fiveRows();
    // A minus sign hides a column. The list has three columns, so 0 and 5 lie outside it and must
    // be passed over without harm.
    act(QStringLiteral("列表示"), QStringLiteral("-3,0,5"));
    EXPECT_TRUE(view.GtObject().colHidden(3));
    act(QStringLiteral("列表示"), QStringLiteral("3"));
    EXPECT_FALSE(view.GtObject().colHidden(3));

    // A hidden leading column counts for the frozen columns but is not shown in the question.
    view.GtObject().setColHidden(1, true);
    QString shown;
    // The lambda keeps a reference to the local variable shown, which holds what the question
    // offered as the present value. The answer 1 gives 2 frozen columns: the hidden first one plus
    // the one asked for.
    view.askText = [&](const QString &prompt, const QString &title, const QString &value) {
        EXPECT_EQ(prompt, QStringLiteral("現在の固定列位置を確認します"));
        EXPECT_EQ(title, QStringLiteral("固定列の確認"));
        shown = value;
        return std::optional<QString>(QStringLiteral("1"));
    };
    act(QStringLiteral("固定列"));
    EXPECT_EQ(shown, QStringLiteral("0"));
    EXPECT_EQ(view.GtObject().frozenCols(), 2);
    view.askText = [](const QString &, const QString &, const QString &) {
        return std::optional<QString>(QStringLiteral("abc"));
    };
    act(QStringLiteral("固定列"));
    EXPECT_EQ(view.GtObject().frozenCols(), 1) << "a non-number freezes the hidden leading columns only";
    // An empty optional is a cancelled question, unlike the text "abc", which counts as 0 and
    // gives 0 + 1 hidden column = 1. A cancel leaves the frozen columns as they were.
    view.askText = [](const QString &, const QString &, const QString &) { return std::optional<QString>(); };
    act(QStringLiteral("固定列"));
    EXPECT_EQ(view.GtObject().frozenCols(), 1);

    // Persons 1, 3 and 5 share one sk担当 and 2 and 4 the other, so the number decides within each
    // group. The second call turns the whole order round, numbers within a group included.
    act(QStringLiteral("並替"), QStringLiteral("sk担当,no個人"));
    EXPECT_EQ(firstColumn(view), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                                              QStringLiteral("2"), QStringLiteral("4")}));
    act(QStringLiteral("並替"), QStringLiteral("sk担当,no個人"));
    EXPECT_EQ(firstColumn(view), (QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("5"),
                                              QStringLiteral("3"), QStringLiteral("1")}))
        << "the same first column again reverses";
}

TEST_F(ListCommands, printAndExportGoToTheInstalledWindowsOrSaySoWhenThereAreNone)
{
    fiveRows();
    // Without installed windows both words have to end in a message, hence the two messages
    // counted below. The count is still two at the end, which proves that the installed windows
    // replace the message.
    services::setOutputDialogs(nullptr);
    act(QStringLiteral("印刷"), QStringLiteral("名簿"));
    act(QStringLiteral("Export"), QStringLiteral("Fe"));
    ASSERT_EQ(folder.ui.messages.size(), 2u);
    EXPECT_EQ(folder.ui.messages.at(0).kind, QStringLiteral("情報"));

    FakeOutput output;
    services::setOutputDialogs(&output);
    act(QStringLiteral("印刷"), QStringLiteral("名簿"));
    act(QStringLiteral("Export"), QStringLiteral("Fe"));
    // The pointer to the local object is taken back before the test ends; otherwise a later print
    // would reach a destroyed object.
    services::setOutputDialogs(nullptr);
    EXPECT_EQ(output.calls, (QStringList{QStringLiteral("print 5 名簿"), QStringLiteral("export 5 Fe")}));
    EXPECT_EQ(folder.ui.messages.size(), 2u);
}

TEST_F(ListCommands, theHtmlTextAndRangeHoldTheRowsAndParse)
{
    fiveRows();
    const QString html = act(QStringLiteral("Htm"));
    EXPECT_TRUE(html.contains(QStringLiteral("人5")));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.htm"));
    std::int32_t c1 = 0, c2 = 0, r1 = 0, r2 = 0;
    // The call writes the page to the given file, which xmllint reads below, and returns the first
    // and last column and row through its references: three columns by five rows, captions not
    // counted.
    view.spHtmRng(file, c1, c2, r1, r2);
    EXPECT_EQ(c1, 1);
    EXPECT_EQ(c2, 3);
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 5);
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), file});
    ASSERT_TRUE(lint.waitForFinished(testing_support::waitCeilingMs()));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    // The parser's complaints go to standard error, so that stream has to be empty besides the
    // exit code being 0.
    EXPECT_TRUE(lint.readAllStandardError().isEmpty());
}

TEST_F(ListCommands, theCopiedTableParsesAsTabSeparatedCells)
{
    fiveRows();
    // The copy option is a program-wide value. It is put back directly after the word has run,
    // before the first ASSERT, because a failed ASSERT leaves the test at once and would carry the
    // 15 into other tests.
    const std::int16_t saved = Sys::iClpOpt;
    Sys::iClpOpt = 15;
    act(QStringLiteral("貼付"));
    Sys::iClpOpt = saved;
    EXPECT_EQ(folder.ui.messages.back().message, QStringLiteral("表のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"));
    const QString text = folder.ui.clipboard;
    ASSERT_FALSE(text.isEmpty());
    const std::optional<QList<QStringList>> rows = testing_support::readTabTextWithPython(text);
    if (!rows)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_FALSE(rows->isEmpty());
    const QStringList out{QString::number(rows->size()), rows->last().join(u'|')};
    EXPECT_EQ(out.value(0), QStringLiteral("6")) << "the caption row and five rows";
    EXPECT_EQ(out.value(1), QStringLiteral("5|5|人5|A")) << "the row header, then the cells";
}

TEST_F(ListCommands, theReportTextLinesCaptionsUpWithTheRows)
{
    fiveRows();
    const QString report = view.sGetExRp();
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.at(0).count(u'\t'), 2);
    EXPECT_EQ(lines.at(5), QStringLiteral("5\t人5\tA"));
    EXPECT_EQ(view.GtObject().operationMode(), platform::spread::OperationMode::SingleSelect) << "still read-only";
}

TEST_F(ListCommands, rangeWordsActOnTheSelectedRowsAndJoinsCanBeUndone)
{
    fiveRows();
    platform::spread::SpreadGrid &grid = view.GtObject();
    // A column of -1 stands for the whole row, and the true on the next call adds row 4 to the
    // selection instead of replacing row 2. Row 3 lies between them and must not be copied or
    // deleted.
    grid.selectBlock({-1, 2, -1, 2});
    grid.selectBlock({-1, 4, -1, 4}, true);
    act(QStringLiteral("範囲複写"));
    EXPECT_EQ(folder.ui.messages.back().message, QStringLiteral("選択行のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"));
    EXPECT_TRUE(folder.ui.clipboard.contains(QStringLiteral("人4")));
    EXPECT_FALSE(folder.ui.clipboard.contains(QStringLiteral("人3")));
    act(QStringLiteral("範囲削除"));
    EXPECT_EQ(firstColumn(view), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")}));

    // The list is now 1, 3, 5, so the selected second row is person 3, the one that remains. The
    // old selection is cleared first so that it cannot count as selected too.
    grid.clearSelection();
    grid.selectBlock({-1, 2, -1, 2});
    act(QStringLiteral("範囲外削除"));
    EXPECT_EQ(firstColumn(view), QStringList{QStringLiteral("3")});

    // The number and name of a person share one caption until the joins are undone.
    platform::spread::GridCells::Span span;
    EXPECT_TRUE(grid.isCovered(2, 0, span));
    act(QStringLiteral("非連結"));
    EXPECT_FALSE(grid.isCovered(2, 0, span));
    // This list has neither bar columns nor a pivot, so both words find nothing to work on. They
    // must leave the rows alone, even with an argument of the form that the cell position word
    // takes.
    for (const char *word : {"ｸﾞﾗﾌ単位", "ｾﾙ位置"}) {
        act(QString::fromUtf8(word), QStringLiteral("a:b"));
        EXPECT_EQ(firstColumn(view), QStringList{QStringLiteral("3")}) << word;
    }
}
