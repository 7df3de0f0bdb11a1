// The calendar: which day it opens on, what each key and button answers.
#include "search/s_Date.h"

#include "tests/search/LookupTestSupport.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"
#include "shell/TwipsGeometry.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace lookup_test;
using search::s_Date;

namespace {

// Fixture for the single shared s_Date dialog. A test first gives it a field name and a text with
// dtSet, then calls act, which shows the dialog, runs the test's keys or clicks in it and hands
// back what Act filled in. The instance is kept between rounds, so each round starts with dtSet
// again and no day is left over from the one before.
class DatePicker : public LookupTest {
protected:
    s_Date &dialog() { return s_Date::instance(); }

    // Shows the calendar and lets the action close it; the answer and the ok flag.
    std::pair<data::Array2D, bool> act(const std::function<void(s_Date &)> &action)
    {
        // Armed before Act is called: the answer is read as soon as Act returns, so the action has
        // to run, and close the dialog, while Act is still under way.
        testing_support::whenShown([] { return &s_Date::instance(); },
                                   [action](QWidget &w) { action(static_cast<s_Date &>(w)); });
        data::Array2D answer;
        bool ok = false;
        dialog().Act(0, 0, 0, answer, ok);
        return {answer, ok};
    }
    // Where the user's keys go: the calendar's day table, which has the focus while it is shown
    // (asked of the dialog, since a busy test machine may not make its window the active one).
    static QWidget *keyTarget(s_Date &d) { return d.focusWidget() ? d.focusWidget() : d.calendar(); }
    static QDate dateOf(const core::Variant &value) { return core::fromSerial(value.dateValue()).date(); }
};

TEST_F(DatePicker, opensOnTheDateTheTextNamesElseToday)
{
    const QDate today = QDate::currentDate();
    // A four-digit first part is a year, so 2010/11 opens on 2010/11/01; a short one is a month,
    // so 10/11 is 11 October of the current year.
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        {"", today},
        {"2010/11/05", QDate(2010, 11, 5)},
        {"10/11", QDate(today.year(), 10, 11)},
        {"2010/11", QDate(2010, 11, 1)},
        {"not a date", today},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        dialog().dtSet(QStringLiteral("dy誕生"), QString::fromUtf8(c.text));
        EXPECT_EQ(dialog().calendar()->selectedDate(), c.date);
    }
}

TEST_F(DatePicker, enterAcceptsTheHighlightedDayAndEscapeCancelsWithoutReachingTheCalendar)
{
    dialog().dtSet(QStringLiteral("dy誕生"), QStringLiteral("2010/11/05"));
    QSignalSpy activated(dialog().calendar(), &QCalendarWidget::activated);
    auto [answer, ok] = act([](s_Date &d) {
        // Right moves from the 5th to the 6th, the day Return then accepts.
        QTest::keyClick(keyTarget(d), Qt::Key_Right);
        QTest::keyClick(keyTarget(d), Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(core::CStr(answer(0, 0)), QStringLiteral("dy誕生"));
    EXPECT_EQ(dateOf(answer(0, 1)), QDate(2010, 11, 6));
    // The activated signal is itself a way to answer, as the double click further down shows; a
    // count of 0 means Return was handled without the calendar emitting it.
    EXPECT_EQ(activated.count(), 0);
    EXPECT_FALSE(dialog().isVisible());

    dialog().dtSet(QStringLiteral("dy誕生"), QStringLiteral("2010/11/05"));
    std::tie(answer, ok) = act([](s_Date &d) { QTest::keyClick(keyTarget(d), Qt::Key_Escape); });
    EXPECT_FALSE(ok);
    // A cancelled answer is still filled in with the name and the day, so a caller has to go by
    // the ok flag.
    EXPECT_EQ(core::CStr(answer(0, 0)), QStringLiteral("dy誕生"));
    EXPECT_EQ(dateOf(answer(0, 1)), QDate(2010, 11, 5));
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(DatePicker, aClickedDayThenCancelIsNotConfirmedAndOkTakesTheCalendarsDay)
{
    dialog().dtSet(QStringLiteral("dy誕生"), QStringLiteral("2010/11/05"));
    auto [answer, ok] = act([](s_Date &d) {
        // setSelectedDate does not emit clicked, so the signal a real click would send is emitted
        // by hand.
        d.calendar()->setSelectedDate(QDate(2010, 11, 20));
        emit d.calendar()->clicked(QDate(2010, 11, 20));
        d.button(1)->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(dateOf(answer(0, 1)), QDate(2010, 11, 20));

    dialog().dtSet(QStringLiteral("dy誕生"), QStringLiteral("2010/11/05"));
    std::tie(answer, ok) = act([](s_Date &d) {
        d.calendar()->setSelectedDate(QDate(2011, 1, 2));
        d.button(0)->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dateOf(answer(0, 1)), QDate(2011, 1, 2));

    // A double-clicked day answers at once.
    dialog().dtSet(QStringLiteral("dy誕生"), QString());
    std::tie(answer, ok) = act([](s_Date &d) {
        d.calendar()->setSelectedDate(QDate(2012, 3, 4));
        emit d.calendar()->activated(QDate(2012, 3, 4));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dateOf(answer(0, 1)), QDate(2012, 3, 4));
}

TEST_F(DatePicker, itStaysInsideTheWorkAreaBelowTheCell)
{
    dialog().dtSet(QStringLiteral("dy誕生"), QString());
    const QRect work = platform::win::pixelsToTwips(platform::win::workArea());
    QRect placed;
    testing_support::whenShown([] { return &s_Date::instance(); },
                               [&](QWidget &w) {
                                   placed = shell::frameGeometryTwips(w);
                                   static_cast<s_Date &>(w).button(1)->click();
                               });
    data::Array2D answer;
    // Starts true, so the last check shows that Cancel wrote false.
    bool ok = true;
    // The cell lies 100 twips from the bottom right corner, vertical position first, so a dialog
    // opened just below it has to be moved back inside.
    dialog().Act(work.bottom() - 100, work.right() - 100, 300, answer, ok);
    // 30 twips are two pixels at 96 dpi, room for rounding between the two units.
    EXPECT_NEAR(placed.bottom(), work.bottom(), 30);
    EXPECT_NEAR(placed.right(), work.right(), 30);
    EXPECT_FALSE(ok);
}

}  // namespace
