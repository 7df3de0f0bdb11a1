// The list viewer on the practice database: one empty row for no rows, the layout kept per
// caption before its "(" and restored, Esc from the list, the busy state as the caller had it,
// and the clipboard text read back by Python's csv.
#include "tests/search/LookupTestSupport.h"
#include "tests/support/PythonCsv.h"
#include "tests/windows/Fs10TestSupport.h"

#include "windows/dialogs/sbKoh.h"

#include "grids/uKoh.h"

#include "shell/TwipsGeometry.h"

#include "data/zClt.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Sys.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"

#include <QApplication>
#include <QTest>

namespace fs10test {
namespace {

using namespace Qt::StringLiterals;

const QString kKohHistory =
    u"Select T.nk年次, T.bo年賀, T.sz賀状補足 From tb賀状履歴 T Where T.no個人=1001 Order By T.nk年次"_s;

class SbKohTest : public Fs10Test {
protected:
    // Opens the dialog through Act and runs `whileShown` on it; the dialog is closed afterwards
    // when the action left it open.
    void act(QString caption, QString sql, const std::function<void(windows::sbKoh &)> &whileShown)
    {
        testing_support::whenModalShown([&](QWidget &shown) {
            auto &dialog = dynamic_cast<windows::sbKoh &>(shown);
            whileShown(dialog);
            if (dialog.isVisible())
                dialog.close();
        });
        windows::sbKoh::Act(caption, sql);
    }
};

TEST_F(SbKohTest, AStatementWithoutRowsShowsOneEmptyRow)
{
    int rows = -1;
    act(u"賀状履歴"_s, u"Select T.nk年次 From tb賀状履歴 T Where T.no個人=-1"_s,
        [&](windows::sbKoh &dialog) { rows = dialog.list().MaxRows(); });
    EXPECT_EQ(rows, 1);
}

TEST_F(SbKohTest, ShowsEveryRowInOrderUnderItsCaption)
{
    QString title;
    std::vector<QString> years;
    act(u"賀状履歴"_s, kKohHistory, [&](windows::sbKoh &dialog) {
        title = dialog.windowTitle();
        for (int row = 1; row <= dialog.list().MaxRows(); ++row)
            years.push_back(core::CStr(dialog.list().GetText(1, row)));
    });
    EXPECT_EQ(title, u"賀状履歴"_s);
    const QStringList stored = read(u"Select nk年次 From tb賀状履歴 Where no個人=1001 Order By nk年次"_s).split(u'\n');
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(years, std::vector<QString>(stored.begin(), stored.end()));
}

// Captions that differ only after "(" share one layout; the saved text holds top, left, height,
// width and the column widths, and shows no message.
TEST_F(SbKohTest, CaptionsSharingAKeyShareTheirStoredLayout)
{
    QString savedKey;
    act(u"賀状履歴(A)"_s, kKohHistory, [&](windows::sbKoh &dialog) {
        savedKey = dialog.layoutKey();
        shell::resizeTwips(dialog, 7200, 5100);
        shell::moveFrameTwips(dialog, 1500, 1200);
        dialog.list().setCoLsWd(u"10,8,20,"_s);
        dialog.fnMenu(7, 0);
    });
    EXPECT_EQ(savedKey, u"賀状履歴kh"_s);
    const QString stored = zClt::instance().MsGtWdB(u"賀状履歴kh"_s);
    EXPECT_TRUE(stored.startsWith(u"1200|1500|5100|7200|"_s)) << stored.toStdString();
    EXPECT_TRUE(stored.endsWith(u"10,8,20,"_s)) << stored.toStdString();
    EXPECT_TRUE(panelTexts().isEmpty());

    QRect frame, inner;
    QString widths;
    act(u"賀状履歴(B)"_s, kKohHistory, [&](windows::sbKoh &dialog) {
        frame = shell::frameGeometryTwips(dialog);
        inner = shell::geometryTwips(dialog);
        widths = dialog.list().CoLsWd();
    });
    EXPECT_EQ(frame.topLeft(), QPoint(1500, 1200));
    EXPECT_EQ(inner.size(), QSize(7200, 5100));
    EXPECT_EQ(widths, u"10,8,20,"_s);
}

// A damaged layout keeps the design's size; a place stored on a larger or a second screen (far
// past the work area's right and foot) is brought inside the work area.
TEST_F(SbKohTest, AStoredLayoutIsCheckedAgainstTheDesignAndTheWorkArea)
{
    const QRect area = platform::win::pixelsToTwips(platform::win::workArea());
    ASSERT_FALSE(area.isEmpty());
    struct Case {
        const char *what;
        QString stored;
        bool designSize;
    };
    const QString farAway = u"%1|%2|4200|6000|"_s.arg(area.bottom() + 6000).arg(area.right() + 9000);
    for (const Case &c : {Case{"unreadable", u"abc|def|ghi|jkl|"_s, true},
                          Case{"zero width", u"1200|1500|5100|0|"_s, true},
                          Case{"from another screen", farAway, false}}) {
        zClt::instance().M_StWdB(u"賀状履歴kh"_s, c.stored);
        QRect frame, inner;
        act(u"賀状履歴"_s, kKohHistory, [&](windows::sbKoh &dialog) {
            frame = platform::win::pixelsToTwips(dialog.frameGeometry());
            inner = shell::geometryTwips(dialog);
        });
        EXPECT_TRUE(area.contains(frame)) << c.what;
        if (c.designSize)
            EXPECT_EQ(inner.size(), QSize(6600, 4815)) << c.what;
        else
            EXPECT_EQ(inner.size(), QSize(6000, 4200)) << c.what;
    }
}

TEST_F(SbKohTest, EscFromTheListClosesTheDialog)
{
    bool closed = false;
    act(u"賀状履歴"_s, kKohHistory, [&](windows::sbKoh &dialog) {
        QWidget &grid = dialog.list().GtObject();
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Escape);
        closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed);
}

// The dialog takes input while shown and hands the caller the busy state it found.
TEST_F(SbKohTest, TheBusyStateComesBackAsTheCallerHadIt)
{
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found);
        Sys::syEvent(found ? 1 : 0);
        bool busyWhileShown = true;
        act(u"賀状履歴"_s, kKohHistory, [&](windows::sbKoh &) { busyWhileShown = Sys::bBusy; });
        EXPECT_FALSE(busyWhileShown);
        EXPECT_EQ(Sys::bBusy, found);
    }
    Sys::syEvent(0);
}

TEST_F(SbKohTest, TheClipboardTextParsesAsTabSeparatedRows)
{
    int rows = 0;
    act(u"賀状履歴"_s, kKohHistory, [&](windows::sbKoh &dialog) {
        rows = dialog.list().MaxRows();
        dialog.fnMenu(2, 4);
    });
    const std::optional<QList<QStringList>> parsed = testing_support::readTabTextWithPython(data.ui.clipboard);
    if (!parsed)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(parsed->size(), rows) << data.ui.clipboard.toStdString();
    for (const QStringList &row : *parsed)
        EXPECT_EQ(row.size(), 3);
    EXPECT_EQ(parsed->at(0).at(0), read(u"Select Min(nk年次) From tb賀状履歴 Where no個人=1001"_s));
}

}  // namespace
}  // namespace fs10test
