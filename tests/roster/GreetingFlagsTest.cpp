// The greeting-flag table as a user meets it: the job opens the editable table window with the
// roster's controller, the flags of three persons are changed in the table and F8 writes them.
#include "roster/Usr.h"
#include "roster/uFe05.h"

#include "windows/tables/Fe05.h"

#include "grids/uKhE.h"

#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include "tests/shell/StartFixture.h"
#include "tests/support/Waits.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class GreetingFlags : public shell_testing::StartTest {
protected:
    GreetingFlags() { roster::Usr::install(); }

    static QString flagsOf(const QString &numbers)
    {
        QString query = u"Select no個人, bo年賀 From ms個人 Where no個人 In ("_s + numbers + u") Order By no個人"_s;
        data::FieldRowArray rows;
        std::int32_t count = 0;
        zSvr::instance().R_Ary(query, rows, count);
        QStringList values;
        for (int r = 0; r < count; ++r)
            values << core::CStr(rows(0, r)) + u':' + core::CStr(rows(1, r));
        return values.join(u',');
    }
};

TEST_F(GreetingFlags, TheJobEditsTheFlagsOfManyPersonsAndF8WritesThem)
{
    ASSERT_TRUE(start());
    auto *table = qobject_cast<windows::Fe05 *>(chooseJob(u"賀状ﾌﾗｸﾞ"_s));
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(messageTexts().join(u'|').contains(u"まだ用意されていません"_s));
    EXPECT_EQ(table->editLevel(), 1);
    table->askOkCancel = [](const QString &) { return true; };
    table->fnMenu(5, 0);
    platform::spread::SpreadGrid &grid = table->table().GtObject();
    ASSERT_GE(grid.maxRows(), 3);
    // The eight flags are the table's columns 8 to 15; 年賀 (sent) is column 12.
    EXPECT_EQ(table->table().GetHeadTxt(4), u"No"_s);
    QStringList numbers;
    for (int row = 1; row <= 4; ++row)
        numbers << grid.text(4, row);
    const QStringList before = flagsOf(numbers.join(u',')).split(u',');
    ASSERT_EQ(before.size(), 4);
    // The user clicks the flag's box on three rows; the fourth stays as it was.
    for (int row = 1; row <= 3; ++row) {
        grid.setActiveCell(12, row);
        grid.userButton(12, row);
    }
    EXPECT_EQ(table->dataState(), 4);
    table->fnMenu(3, 4);
    EXPECT_EQ(table->dataState(), 5);
    const QStringList after = flagsOf(numbers.join(u',')).split(u',');
    ASSERT_EQ(after.size(), 4);
    for (int row = 0; row < 3; ++row)
        EXPECT_NE(after[row], before[row]) << row;
    EXPECT_EQ(after[3], before[3]);
    closeMainWindow();
}

// The main window fills a common screen; the table scrolls down through its rows but never
// sideways, and each text column still shows its caption.
TEST_F(GreetingFlags, OnCommonScreensEveryColumnShowsWithoutScrollingSideways)
{
    ASSERT_TRUE(start());
    auto *table = qobject_cast<windows::Fe05 *>(chooseJob(u"賀状ﾌﾗｸﾞ"_s));
    ASSERT_NE(table, nullptr);
    table->askOkCancel = [](const QString &) { return true; };
    table->fnMenu(5, 0);
    platform::spread::SpreadGrid &grid = table->table().GtObject();
    ASSERT_GT(grid.maxRows(), 100);
    const QScrollBar &sideways = *grid.view().horizontalScrollBar();
    for (const QSize screen : {QSize(1440, 900), QSize(1366, 768)}) {
        mainWindow()->resize(screen.width(), screen.height() - 30);
        table->fnFrmPos();
        EXPECT_TRUE(testing_support::waitUntil([&] { return grid.view().isVisible() && sideways.maximum() == 0; }))
            << screen.width() << ": " << sideways.maximum() << " pixels beyond the window";
        for (int col = 1; col <= grid.maxCols(); ++col) {
            const auto type = grid.columnStyle(col).type;
            if (grid.colHidden(col) || type != platform::spread::CellType::Edit)
                continue;
            for (const QString &line : grid.headerText(col, 0).split(u'\n'))
                EXPECT_GE(grid.view().columnWidth(col - 1), grid.fontMetrics().horizontalAdvance(line))
                    << line.toStdString() << " at " << screen.width();
        }
    }
    closeMainWindow();
}

TEST(GreetingFlagsSetUp, AnEditingLevelTheStandardConditionsAndTheFlagStatement)
{
    const QString saved = Sys::sActJob;
    roster::uFe05 controller;
    QString sJk, sSQ = u" given "_s, sLk = u" K.no個人 "_s, sUnLk = u" kept "_s;
    std::int16_t iEdt = 0;
    Sys::sActJob = u"他の業務"_s;
    controller.SetUsr(sJk, sSQ, iEdt, sLk, sUnLk);
    EXPECT_EQ(sSQ, u"given"_s);
    Sys::sActJob = u"賀状ﾌﾗｸﾞ"_s;
    controller.SetUsr(sJk, sSQ, iEdt, sLk, sUnLk);
    EXPECT_EQ(iEdt, 1);
    EXPECT_EQ(sJk, roster::Usr::usLstCols());
    EXPECT_EQ(sSQ, roster::uFe05::flagSql().trimmed());
    EXPECT_TRUE(sSQ.endsWith(u"K.bo確認, K.sz賀状補足 From ms個人 K"_s));
    EXPECT_EQ(sLk, u"K.no個人"_s);
    EXPECT_EQ(sUnLk, u" kept "_s);
    Sys::sActJob = saved;
}

}  // namespace
