// The editable table's reads, paging, keyed read, clearing and column attributes, on a new main
// database of persons.
#include "tests/grids/uKhETestSupport.h"
#include "tests/support/Waits.h"

#include "data/zSvr.h"

#include "platform/spread/SpreadView.h"

#include "core/Sys.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

using namespace ukhe_test;

namespace {

// Holds back a widget's paints while it lives, as a machine too busy to paint yet does. Made
// after the table's read, it sees each paint before the table does.
class PaintsHeld : public QObject {
public:
    explicit PaintsHeld(QWidget &widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintsHeld() override { m_widget.removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Paint; }

private:
    QWidget &m_widget;
};

class TableReads : public TableTest {
protected:
    QStringList panel() const
    {
        QStringList texts;
        for (const auto &[text, kind] : folder.ui.panel)
            texts << QStringLiteral("%1:%2").arg(kind).arg(text);
        return texts;
    }
};

}  // namespace

TEST_F(TableReads, aFirstPageEntersIndexKeyAndValuesAndMakesRowOneCurrent)
{
    startWith(3);
    setUp(kPersons, 2);
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, false, next);
    EXPECT_EQ(rows(1), (QStringList{QStringLiteral("0||1|1|人1|A"), QStringLiteral("1||2|2|人2|B"),
                                    QStringLiteral("2||3|3|人3|A"), QStringLiteral("|||||")}));
    EXPECT_EQ(grid().activeRow(), 1);
    EXPECT_EQ(grid().activeCol(), 5);
    EXPECT_EQ(panel().back(), QStringLiteral("2:３件  抽出されました "));
    EXPECT_EQ(events.of(QStringLiteral("eMovRw")), QStringList{QStringLiteral("eMovRw 1")});
    EXPECT_EQ(view.loaded().count2(), 3);
}

// A shown table after a read: the current row is in view and the grid starts at its first
// shown column (the state column), over a page read from further down as well.
TEST_F(TableReads, aReadShowsItsCurrentRowFromTheFirstShownColumn)
{
    startWith(80);
    setUp(QStringLiteral("Select K.no個人, K.sz個人, K.sk担当 From ms個人 K"), 1);
    view.show();
    for (const bool recent : {true, false, true}) {
        SCOPED_TRACE(recent ? "recent rows" : "first page");
        std::int16_t next = 0;
        view.dbRtSLC(QString(), recent, false, next);
        const int row = recent ? 80 : 1;
        EXPECT_EQ(grid().activeRow(), row);
        EXPECT_EQ(grid().leftCol(), 2);
        const platform::spread::SpreadView &cells = grid().view();
        const QRect shown(cells.viewport()->mapTo(&grid(), QPoint(0, 0)), cells.viewport()->size());
        EXPECT_TRUE(shown.contains(grid().cellRect(grid().activeCol(), row)));
    }
}

TEST_F(TableReads, pagesCarryTheOverflowSentenceWhileAnotherPageExists)
{
    startWith(5);
    clt.nKmx = 2;
    setUp(kPersons, 1);
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, false, next);
    EXPECT_EQ(panel().back(), QStringLiteral("2:２件  抽出されました  対象が抽出最大件数を超えています"));
    view.dbReSLC(false, next);
    view.dbReSLC(false, next);
    EXPECT_EQ(rows(5), QStringList{QStringLiteral("人5|A")});
    // Only an earlier page exists: the sentence stays.
    EXPECT_EQ(panel().back(), QStringLiteral("2:１件  抽出されました  対象が抽出最大件数を超えています"));
    EXPECT_EQ(grid().text(1, 1), QStringLiteral("0"));
}

// The first page of a select with a date column is formatted by the data service: the next and
// the previous page ask the cursor by that text and get their rows.
TEST_F(TableReads, pagesOfASelectWithADateColumnFollowTheFirstPage)
{
    startWith(5);
    clt.nKmx = 2;
    setUp(QStringLiteral("Select no個人, sz個人, dy更新 From ms個人"), 1);
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, false, next);
    EXPECT_EQ(rowText(1, 4).section(u'|', 0, 1), QStringLiteral("1|人1"));
    view.dbReSLC(false, next);
    EXPECT_EQ(grid().maxRows(), 2);
    EXPECT_EQ(rowText(1, 4).section(u'|', 0, 1), QStringLiteral("3|人3"));
    EXPECT_EQ(next, 3);
    view.dbReSLC(true, next);
    EXPECT_EQ(rowText(1, 4).section(u'|', 0, 1), QStringLiteral("1|人1"));
    EXPECT_TRUE(folder.ui.messages.empty());
}

// The first page shows before its result is fixed; that follows once the page is drawn. A save
// before then that moves the page shows it again, unless the user already edited the page.
TEST_F(TableReads, aSaveBeforeTheCopyShowsTheFirstPageAgainUnlessItWasEdited)
{
    startWith(250);
    clt.nKmx = 100;
    setUp(kPersons, 1);
    std::unique_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
    other->setBusyTimeout(1);
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, false, next);
    EXPECT_EQ(rowText(1, 4), QStringLiteral("1|人1|A"));
    ASSERT_TRUE(other->execute(QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当) Values (0, '新', 'B')")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !view.settling(); }));
    EXPECT_EQ(rowText(1, 4), QStringLiteral("0|新|B"));
    EXPECT_EQ(grid().text(3, 100), QStringLiteral("99"));
    EXPECT_FALSE(view.edited());

    view.dbRtSLC(QString(), false, false, next);
    view.dtUdtCll(5, 1, QStringLiteral("x"));
    ASSERT_TRUE(other->execute(QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当) Values (-1, '新', 'B')")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !view.settling(); }));
    EXPECT_EQ(rowText(1, 4), QStringLiteral("0|x|B")) << "the edit is kept";
    EXPECT_TRUE(view.edited());
    // Later pages follow on from the fixed result.
    view.dbReSLC(false, next);
    EXPECT_EQ(grid().text(3, 1), QStringLiteral("99"));
}

// On a busy machine the page of a shown table paints late: the copy waits for that paint, so a
// save made before it still shows the page again. A process the machine starves for longer than
// the wait (the thread stands still here) still waits.
TEST_F(TableReads, theCopyWaitsForTheLatePaintOfAShownTable)
{
    startWith(250);
    clt.nKmx = 100;
    setUp(kPersons, 1);
    view.show();
    ASSERT_TRUE(testing_support::windowExposed(&view));
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, false, next);
    {
        const PaintsHeld held(*grid().view().viewport());
        testing_support::waitForTimersOf(grids::FirstPageRead::kPaintWait);
        std::this_thread::sleep_for(grids::FirstPageRead::kExposedPaintWait);
        testing_support::waitForTimersOf(grids::FirstPageRead::kPaintWait);
        EXPECT_TRUE(view.settling()) << "nothing is copied before the page is painted";
        std::unique_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
        other->setBusyTimeout(1);
        ASSERT_TRUE(other->execute(QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当) Values (0, '新', 'B')")));
    }
    grid().view().viewport()->update();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !view.settling(); }));
    EXPECT_EQ(rowText(1, 4), QStringLiteral("0|新|B"));
}

// The user finds the entry cell of the current row in edit mode once the page is shown; reads
// made in a row leave one editor, and block mode none.
TEST_F(TableReads, theCellEditorOpensOnTheEntryCellOnceThePageIsShown)
{
    struct Case {
        const char *name;
        bool recent;
        int frozen;  // columns frozen before the read
        bool block;
        int row, col;
        bool inFrozenView;
    };
    const Case cases[] = {
        {"first page", false, 0, false, 1, 5, false},
        {"recent rows", true, 0, false, 3, 5, false},
        {"entry column frozen", false, 5, false, 1, 5, true},
        {"block mode", false, 0, true, 1, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startWith(3);
        setUp(QStringLiteral("Select K.no個人, K.sz個人, K.sk担当 From ms個人 K"), 1);
        grid().setFrozenCols(c.frozen);
        if (c.block)
            act(QStringLiteral("B_Mode"), QStringLiteral("1"));
        std::int16_t next = 0;
        view.dbRtSLC(QString(), c.recent, false, next);
        view.dbRtSLC(QString(), c.recent, false, next);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid().activeRow(), c.row);
        EXPECT_EQ(grid().activeCol(), c.col);
        platform::spread::SpreadView &editing = c.inFrozenView ? grid().frozenView() : grid().view();
        EXPECT_EQ(editing.isEditing(), !c.block);
        QList<QLineEdit *> editors = grid().findChildren<QLineEdit *>();
        editors.removeIf([](const QLineEdit *editor) { return editor->isHidden(); });  // closed ones
        ASSERT_EQ(editors.size(), c.block ? 0 : 1);
        if (!c.block) {
            EXPECT_EQ(editing.indexWidget(editing.currentIndex()), editors.front());
        }
        if (c.block)
            act(QStringLiteral("B_Mode"));
    }
}

TEST_F(TableReads, recentRowsShowTheNewestAtTheBottomAndMakeItCurrent)
{
    startWith(4);
    // The recent-rows form needs a qualified first item.
    setUp(QStringLiteral("Select K.no個人, K.sz個人, K.sk担当 From ms個人 K"), 1);
    std::int16_t next = 9;
    view.dbRtSLC(QString(), true, false, next);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(rows(4), (QStringList{QStringLiteral("1|人1|A"), QStringLiteral("2|人2|B"), QStringLiteral("3|人3|A"),
                                    QStringLiteral("4|人4|B")}));
    EXPECT_EQ(grid().activeRow(), 4);
}

// The row for entry below a page read over a longer one was a row read before: it holds nothing.
TEST_F(TableReads, aShorterPageOverALongerOneLeavesTheEntryRowBlank)
{
    startWith(3);
    setUp(kPersons, 2);
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, false, next);
    ASSERT_EQ(grid().maxRows(), 4);
    view.dbRtSLC(QStringLiteral("no個人 = 3"), false, false, next);
    EXPECT_EQ(rows(1), (QStringList{QStringLiteral("0||3|3|人3|A"), QStringLiteral("|||||")}));
}

TEST_F(TableReads, readingAgainBeforeAnyReadOnlyClearsTheEditedFlag)
{
    startWith(2);
    setUp(kPersons, 2);
    view.dtUdtCll(5, 1, QStringLiteral("x"));
    ASSERT_TRUE(view.edited());
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, true, next);
    EXPECT_FALSE(view.edited());
    EXPECT_EQ(rows(2), (QStringList{QStringLiteral("追加|||x|"), QStringLiteral("||||")}));
}

TEST_F(TableReads, anEmptyResultLeavesTheRowsOfTheMode)
{
    startWith(0);
    for (const auto &[mode, rowsLeft] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{4, 100}}) {
        view.cOff();
        setUp(kPersons, mode);
        std::int16_t next = 0;
        view.dbRtSLC(QString(), false, false, next);
        EXPECT_EQ(grid().maxRows(), rowsLeft) << "mode " << mode;
        EXPECT_EQ(panel().back(), QStringLiteral("2:対象がありません"));
    }
}

TEST_F(TableReads, theKeyedReadTakesTheKeyOnlyAsALiteral)
{
    startWith(4);
    const QString byStaff = QStringLiteral("Select no個人, sz個人, sk担当 From ms個人 Where sk担当 = '?'");
    const QString byNumber = QStringLiteral("Select no個人, sz個人, sk担当 From ms個人 Where no個人 = ?");
    struct Case {
        QString sql;
        QString key;
        int rows;
    };
    for (const Case &c : {Case{byStaff, QStringLiteral("B"), 2}, Case{byStaff, QStringLiteral("B' Or 'x'='x"), 0},
                          Case{byNumber, QStringLiteral("3"), 1}, Case{byNumber, QStringLiteral("3 Or 1=1"), 0},
                          Case{byStaff, QString(), 0}}) {
        view.cOff();
        setUp(c.sql, 1);
        act(QStringLiteral("抽出"), c.key);
        EXPECT_EQ(grid().maxRows(), c.rows) << c.key.toStdString();
    }
    EXPECT_EQ(texts(QStringLiteral("Select sz個人 From ms個人")).size(), 4);
}

TEST_F(TableReads, columnAttributesLockColourAndMoveTheFirstEntryColumn)
{
    startWith(2);
    setUp(kPersons, 1);
    readAll();
    view.spClLck(QStringLiteral("sz個人,"), QStringLiteral("保護"));
    EXPECT_TRUE(grid().locked(5, 1));
    EXPECT_EQ(grid().backColor(5, 2), view.helper().nLokClr(3));
    EXPECT_EQ(view.firstEntryColumn(), 6);
    view.spClLck(QStringLiteral("sz個人"), QStringLiteral("必須"));
    EXPECT_FALSE(grid().locked(5, 1));
    EXPECT_EQ(grid().backColor(5, 2), view.helper().nLokClr(1));
    EXPECT_EQ(view.firstEntryColumn(), 5);
}

TEST_F(TableReads, frozenColumnsFindTheFirstFreeColumnAfterThem)
{
    startWith(2);
    setUp(kPersons, 1);
    readAll();
    view.setColsFrzn(4);
    EXPECT_EQ(view.frozenEntryColumn(), 5);
    view.setColsFrzn(6);
    EXPECT_EQ(view.frozenEntryColumn(), 7);
    act(QStringLiteral("列表示"), QStringLiteral("-5,0"));
    EXPECT_TRUE(grid().colHidden(5));
    act(QStringLiteral("列表示"), QStringLiteral("5"));
    EXPECT_FALSE(grid().colHidden(5));
}
