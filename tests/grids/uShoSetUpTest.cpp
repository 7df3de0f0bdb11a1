// The card's set-up from the element list, its attribute maps, the texts a host hands it, the
// accessors and the layout in twips, on a new main database of persons.
#include "tests/grids/FakeLookup.h"
#include "tests/grids/uShoTestSupport.h"

#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <gtest/gtest.h>

using namespace usho_test;
using platform::spread::Color;
using platform::spread::OperationMode;

namespace {

// The colours of the default settings.
constexpr Color kRequired = 16777215;
constexpr Color kOptional = 16056318;
constexpr Color kProtected = 16054261;

// The database is made once per test and the card at each call of card(), so a loop can try
// several maps on the same persons.
class CardSetUp : public CardTest {
protected:
    // The card of a person with the maps of existing and new records as given.
    void card(int mode, const QString &existing, const QString &added)
    {
        if (!m_started)
            startWith(3);
        m_started = true;
        // Header field 3 takes the map of existing records and field 4 that of new ones. A map has
        // one digit per row: 1 required, 2 optional, 3 protected, so "32213" locks rows 1 and 5
        // and requires row 4.
        setUp(kPerson, mode, [&](QStringList &, QString &elements) {
            setHeaderField(elements, 3, existing);
            setHeaderField(elements, 4, added);
        });
    }
    // Each row's lock and background: "L" locked or "-", then r, o or p for the colour.
    QString looks() const
    {
        QStringList all;
        for (int row = 1; row <= grid().maxRows(); ++row) {
            const Color back = grid().backColor(2, row);
            // A colour outside the three known ones becomes "?", so the comparison fails with a
            // readable text instead of passing for one of them.
            const QChar colour = back == kRequired ? u'r' : back == kOptional ? u'o' : back == kProtected ? u'p' : u'?';
            all << QString(grid().locked(2, row) ? u'L' : u'-') + colour;
        }
        return all.join(u' ');
    }

private:
    bool m_started = false;
};

}  // namespace

TEST_F(CardSetUp, anEmptyDefinitionLineHidesItsRowWhichStillCounts)
{
    startWith(2);
    setUp(kPerson, 1, [](QStringList &, QString &elements) {
        QStringList lines = elements.split(u'\r');
        lines[3].clear();                                  // sa個人
        // The bars must vanish from the label, which is expected as "お名前" again.
        lines[2].replace(QStringLiteral("お名前"), QStringLiteral("お|名|前"));
        elements = lines.join(u'\r');
    });
    EXPECT_EQ(grid().maxRows(), 5);
    QStringList labels;
    QStringList hidden;
    for (int row = 1; row <= 5; ++row) {
        labels << grid().text(1, row);
        hidden << (grid().rowHidden(row) ? QStringLiteral("h") : QStringLiteral("-"));
    }
    EXPECT_EQ(labels.join(u','), QStringLiteral("No,お名前,,ｺｰﾄﾞ,更新日"));
    EXPECT_EQ(hidden.join(QString()), QStringLiteral("--h--"));
    // Written by row number and read back by field name: both must still mean row 4 although row 3
    // is hidden.
    view.dtUdtRw(4, QStringLiteral("B"));
    EXPECT_EQ(core::CStr(view.GetText(QStringLiteral("sk担当"))), QStringLiteral("B"));
    EXPECT_EQ(view.firstEntryRow(), 2);
}

TEST_F(CardSetUp, theModeChoosesTheKindAndModeTwoStartsWithTheNewRecordsMap)
{
    struct Case {
        int mode;
        OperationMode operation;
        const char *looks;
    };
    // Set-up colours the rows by their attribute (row 4 required, rows 1 and 5 protected);
    // mode 2 then lays the new records' map over rows 1 and 2.
    const Case cases[] = {{0, OperationMode::ReadOnly, "Lp -o -o -r Lp"},
                          {1, OperationMode::Normal, "Lp -o -o -r Lp"},
                          {2, OperationMode::Normal, "-o -r -o -r Lp"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // The new map "21" covers two rows only. In mode 2 its 2 unlocks row 1 as optional and its
        // 1 makes row 2 required, while rows 3 to 5 stay as the set-up left them.
        card(c.mode, QStringLiteral("32213"), QStringLiteral("21"));
        EXPECT_EQ(grid().operationMode(), c.operation);
        EXPECT_EQ(looks(), QString::fromUtf8(c.looks));
        // The card is switched off before the next case sets it up again in another mode.
        view.cOff();
    }
}

TEST_F(CardSetUp, aRecordFromTextTakesTheExistingMapWithACodeAndTheNewMapWithout)
{
    card(1, QStringLiteral("32213"), QStringLiteral("21"));
    // After one trailing CR is dropped, four lines remain: "7", "人7" without its TAB, "ｼﾞﾝ" and an
    // empty one. Row 5 gets no line and stays empty.
    view.spNwDt(QStringLiteral("7"), QStringLiteral("7\r人\t7\rｼﾞﾝ\r\r"));
    EXPECT_EQ(grid().headerText(2, 0), QStringLiteral("No=7"));
    // One trailing CR goes, TABs go, and each line fills the next row.
    EXPECT_EQ(values(), QStringLiteral("7|人7|ｼﾞﾝ||"));
    EXPECT_EQ(looks(), QStringLiteral("Lp -o -o -r Lp"));

    // An empty code means a new record. The text reaches row 2 only, yet row 3 must lose the "ｼﾞﾝ"
    // of the record before, so rows without a line are emptied.
    view.spNwDt(QString(), QStringLiteral("\r新人\r"));
    EXPECT_EQ(grid().headerText(2, 0), QStringLiteral("No="));
    EXPECT_EQ(values(), QStringLiteral("|新人|||"));
    // Rows past the shorter new map keep their looks.
    EXPECT_EQ(looks(), QStringLiteral("-o -r -o -r Lp"));
}

TEST_F(CardSetUp, namedRowsChangeTheExistingMap)
{
    struct Case {
        const char *fields;
        const char *attribute;
        const char *map;
        const char *looks;
    };
    // Each named field replaces its own digit: rows 2 and 4 of "32213" become 3, giving "33233".
    // The trailing comma and the unknown name have no effect, and the last case passes the digit
    // itself instead of a word.
    const Case cases[] = {{"sz個人,sk担当,", "保護", "33233", "Lp Lp -o Lp Lp"},
                          {"sa個人", "必須", "32113", "Lp -o -r -r Lp"},
                          {"no個人,unknown", "任意", "22213", "-o -o -o -r Lp"},
                          {"sz個人", "1", "31213", "Lp -r -o -r Lp"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields);
        // A fresh card per case is needed because spClLck changes the map itself; otherwise the
        // cases would add up.
        card(1, QStringLiteral("32213"), QString());
        view.spClLck(QString::fromUtf8(c.fields), QString::fromUtf8(c.attribute));
        EXPECT_EQ(view.attributes(), QString::fromUtf8(c.map));
        EXPECT_EQ(looks(), QString::fromUtf8(c.looks));
        view.cOff();
    }
    // Without an existing map nothing changes.
    card(1, QString(), QString());
    view.spClLck(QStringLiteral("sz個人"), QStringLiteral("保護"));
    EXPECT_EQ(view.attributes(), QString());
    EXPECT_FALSE(grid().locked(2, 2));
}

TEST_F(CardSetUp, clipTextFillsOnlyPlainRowsThatItNames)
{
    startWith(1);
    // Items count from 0 and rows from 1, so item 2 is row 3. The leading minus takes the row out
    // of what spStClp may fill, while spNwDt still fills it.
    setUp(kPerson, 1, [](QStringList &items, QString &) { items[2] = QStringLiteral("-sa個人"); });
    view.spNwDt(QStringLiteral("1"), QStringLiteral("1\r前\rﾏｴ\rA\r"));
    // The pairs are matched by name, not by order, and the last one counts without a closing CR.
    // Row 3 keeps "ﾏｴ", and the unnamed row 1 keeps its value.
    view.spStClp(QStringLiteral("sa個人\tﾔﾏﾀﾞ\rsz個人\t山田\rsk担当\tC"));
    EXPECT_EQ(values(), QStringLiteral("1|山田|ﾏｴ|C|"));
    EXPECT_TRUE(events.taken().isEmpty());
}

TEST_F(CardSetUp, commandWordsClearShowTheNewMapAndGoToTheFirstValue)
{
    card(1, QStringLiteral("32213"), QStringLiteral("21"));
    view.spNwDt(QStringLiteral("7"), QStringLiteral("7\r人7\r"));
    view.spAct(QStringLiteral("表頭"));
    EXPECT_EQ(grid().activeRow(), 2);  // row 1 is locked
    // Clearing lays the new records' map over the card, which unlocks row 1. That is why the same
    // "表頭" goes to row 2 before it and to row 1 after it.
    view.spAct(QStringLiteral("消去"));
    EXPECT_EQ(values(), QStringLiteral("||||"));
    EXPECT_EQ(grid().headerText(2, 0), QString());
    EXPECT_EQ(looks(), QStringLiteral("-o -r -o -r Lp"));
    view.spAct(QStringLiteral("表頭"));
    EXPECT_EQ(grid().activeRow(), 1);
    // This changes the map of existing records, so the looks expected after "新列" must come from
    // the new map instead.
    view.spClLck(QStringLiteral("sz個人"), QStringLiteral("必須"));
    view.spAct(QStringLiteral("新列"));
    EXPECT_EQ(looks(), QStringLiteral("-o -r -o -r Lp"));
    // An unknown word changes no looks and raises no event.
    view.spAct(QStringLiteral("知らない"));
    EXPECT_EQ(looks(), QStringLiteral("-o -r -o -r Lp"));
    EXPECT_TRUE(events.taken().isEmpty());
}

TEST_F(CardSetUp, accessorsReachRowsByFieldOrNumber)
{
    card(1, QStringLiteral("32213"), QString());
    view.SetText(0, QStringLiteral("sz個人"), QStringLiteral("花子"));
    // For a field, the first argument picks the column: 0 is the value and 1 the label. GetText
    // takes the column after the field and reads the value when it is left out.
    view.SetText(1, QStringLiteral("sz個人"), QStringLiteral("氏名"));
    view.SetText(0, 0, QStringLiteral("No=5"));
    // An unknown field is ignored when written and gives an empty value when read.
    view.SetText(0, QStringLiteral("unknown"), QStringLiteral("x"));
    EXPECT_EQ(core::CStr(view.GetText(2)), QStringLiteral("花子"));
    EXPECT_EQ(core::CStr(view.GetText(QStringLiteral("sz個人"), 1)), QStringLiteral("氏名"));
    EXPECT_EQ(core::CStr(view.GetText(0)), QStringLiteral("No=5"));
    EXPECT_TRUE(view.GetText(QStringLiteral("unknown")).isEmpty());
    EXPECT_EQ(values(), QStringLiteral("|花子|||"));
    EXPECT_TRUE(events.taken().isEmpty());

    grid().setActiveCell(2, 3);
    EXPECT_EQ(view.ActiveRow(), 3);
    EXPECT_EQ(view.MaxRows(), 5);
    // While bRun is off, the accessors answer 0 or an empty text even though the grid still has
    // its rows. The flag is program-wide, so it is set again before the test ends.
    Sys::bRun = false;
    EXPECT_EQ(view.ActiveRow(), 0);
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_EQ(view.CoLsWd(), QString());
    Sys::bRun = true;
}

TEST_F(CardSetUp, theValueColumnTakesWhatTheLabelsLeaveOfTheWidth)
{
    card(1, QStringLiteral("32213"), QString());
    // Width units are an eighth of the pixels left after 320 twips.
    const auto usable = [this](int pixels) {
        // At 15 twips a pixel, 400 pixels are 6000 twips; the remaining 5680 are about 378 pixels
        // or 47 units. Labels of 10 units then leave about 37 for the values.
        return platform::win::twipsToPixels(platform::win::pixelsToTwips(pixels, &view) - 320, &view) / 8.0;
    };
    view.setCoLsWd(QStringLiteral("10,10"));
    view.resize(400, 300);
    // StSize works from the view's current size, so the resize has to come first. The second width
    // given, 10, is not used for the value column.
    view.StSize();
    EXPECT_DOUBLE_EQ(grid().colWidth(1), 10);
    EXPECT_DOUBLE_EQ(grid().colWidth(2), usable(400) - 10);
    // Labels wider than half the view: both columns get half.
    view.setCoLsWd(QStringLiteral("30,10"));
    // Here about 22 units are usable, so a label width of 30 is cut to 11, the same as the value
    // column.
    view.resize(200, 300);
    view.StSize();
    EXPECT_DOUBLE_EQ(grid().colWidth(1), usable(200) / 2);
    EXPECT_DOUBLE_EQ(grid().colWidth(2), usable(200) / 2);
    EXPECT_EQ(grid().leftCol(), 1);
}

TEST_F(CardSetUp, theCardsPlaceOnTheScreenPlacesItsLookupList)
{
    grids_test::FakeLookup lookup;
    QWidget window;
    QWidget main;
    main.move(60, 90);
    // The card goes back to the test before the window goes.
    struct Placed {
        // A QWidget deletes its children, but the card is a member of the fixture. Declared after
        // `window`, this guard is destroyed before it and detaches the card in time, also when the
        // test returns early.
        QWidget &card;
        ~Placed() { card.setParent(nullptr); }
    } placed{view};
    view.setParent(&window);
    view.setGeometry(30, 45, 300, 200);
    card(1, QStringLiteral("32213"), QString());
    const auto twips = [this](int pixels) { return std::int32_t(platform::win::pixelsToTwips(pixels, &view)); };

    // The arguments are twips, top before left, and are added to the card's place in its parent:
    // at 15 twips a pixel, 45 pixels and 100 give a top of 775.
    view.StSize(100, 200);
    EXPECT_EQ(view.top(), twips(45) + 100);
    EXPECT_EQ(view.left(), twips(30) + 200);

    const QPointer<QWidget> before = zClt::instance().nHwnd;
    const bool panel = Sys::bJbPnl;
    const float panelWidth = Sys::gPnlWd;
    zClt::instance().nHwnd = &main;
    Sys::bJbPnl = true;
    Sys::gPnlWd = 1350;
    // Without arguments the main window's position is added instead, and the panel's width as well
    // while bJbPnl is set: 450 + 900 + 1350 = 2700 for the left at 15 twips a pixel.
    view.StSize();
    EXPECT_EQ(view.top(), twips(45) + twips(90));
    EXPECT_EQ(view.left(), twips(30) + twips(60) + 1350);
    Sys::bJbPnl = false;
    // Two zeros count as no offset given: the main window's position is still added, now without
    // the panel.
    view.StSize(0, 0);
    EXPECT_EQ(view.left(), twips(30) + twips(60));
    // `main` is local to this test, so the program-wide pointer must leave it before the test
    // ends.
    zClt::instance().nHwnd = before;
    Sys::bJbPnl = panel;
    Sys::gPnlWd = panelWidth;

    lookup.code = 1;
    lookup.cancel = true;
    grid().setActiveCell(2, 2);
    view.spAct(QStringLiteral("参照"));
    std::int32_t cellTop = 0, cellLeft = 0, height = 0;
    // GtCllPs gives the cell's place within the card, so the card's own top and left are added to
    // get where the list must have opened, exactly once.
    view.GtCllPs(cellTop, cellLeft, height);
    EXPECT_EQ(lookup.shownAt, (std::vector<std::array<int, 3>>{{cellTop + view.top(), cellLeft + view.left(), 0}}));
}
