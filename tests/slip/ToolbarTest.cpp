// The slip toolbar on fixture databases of both routes: its key chooser, the number box's
// rule, the search that hands one slip to the host and several to the current window, hostile
// texts that must stay values, the typing search fed by compositions, and the edit states.
#include "slip/ComposingLineEdit.h"
#include "slip/SearchKeys.h"
#include "slip/SlipWindow.h"
#include "slip/uTbD.h"

#include "tests/slip/HeaderTestSupport.h"
#include "tests/support/PaintedArea.h"

#include "data/FieldRowArray.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace {

using namespace headertest;
using slip::uTbD;

// The current business window as the toolbar reaches it: what it was handed, its header.
class FakeWindow : public QObject, public slip::SlipWindow {
public:
    // Returns null until a test sets the header, so only the edit state test gives the toolbar
    // header values to show.
    slip::uDnp *headerView() override { return header; }
    // Records one joined string per call, so handed.size() counts searches handed over, not slips.
    // Two rows with numbers 1 and 2 are recorded as "1,2".
    bool fnDnSnsho(const data::FieldRowArray &vAry) override
    {
        QStringList keys;
        // The array takes the field index first and the row second. Field 0 is the slip number
        // because both Select texts in makeBar list no個人 first.
        for (qsizetype row = 0; row < vAry.rowCount(); ++row)
            keys << core::CStr(vAry(0, row));
        handed.push_back(keys.join(u','));
        return true;
    }
    // Not owned. A test that sets it must keep the view alive while a toolbar can still ask for
    // it.
    slip::uDnp *header = nullptr;
    std::vector<QString> handed;
};

// The order is number, name, reading, workplace. Rows 1 and 2 share both the reading start ﾔﾏ and
// the workplace start みなと, which gives the searches their two-slip result. In SQL a doubled quote
// stands for one, so the name in row 4 is 'Or'1'='1 and the name in row 6 is ');--. Changing a row
// changes the numbers expected in several tests.
const QStringList kPeople{u"(1, '山田 太郎', 'ﾔﾏﾀﾞ ﾀﾛｳ', 'みなと商事')"_s,   u"(2, '山本 花子', 'ﾔﾏﾓﾄ ﾊﾅｺ', 'みなと商事')"_s,
                          u"(3, '佐藤 一郎', 'ｻﾄｳ ｲﾁﾛｳ', '北斗物産')"_s,     u"(4, '''Or''1''=''1', 'ｵｱ', 'a?b 工業')"_s,
                          u"(5, '?印', 'ｼﾙｼ', '%商会')"_s,                  u"(6, ''');--', 'ｷｺﾞｳ', 'x')"_s};

// Gives each test the same six people on both routes, in ms個人 of the main database and in wk個人 of
// the local one, and makes fakeWindow the current window. A search result can therefore be
// compared between routes by slip number alone.
class ToolbarTest : public HeaderTest {
protected:
    void SetUp() override
    {
        HeaderTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before the databases are touched.
        if (IsSkipped())
            return;
        // Only wk個人 is created here. ms個人 receives inserts alone, so the main database must
        // already hold that table when it is opened.
        QStringList mainRows, localRows{u"Create Table wk個人 (no個人 Long, sz個人 Text(30), sa個人 Text(30), sz勤務先 Text(40))"_s};
        for (const QString &row : kPeople) {
            mainRows << u"Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先) Values "_s + row;
            localRows << u"Insert Into wk個人 (no個人, sz個人, sa個人, sz勤務先) Values "_s + row;
        }
        auto main = data.open(u"Dbs/Zelta.mdb"_s);
        data_test::run(*main, mainRows);
        auto local = data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local);
        data_test::run(*local, localRows);
        // The current window is global state, so the earlier one is kept for TearDown to put back.
        m_savedWindow = Sys::oActFrm;
        Sys::oActFrm = &fakeWindow;
    }
    void TearDown() override
    {
        // Done before the base teardown, because fakeWindow is a member of the fixture and must
        // not stay the current window after it. The saved pointer is a QPointer, so a window
        // deleted meanwhile comes back as null.
        Sys::oActFrm = m_savedWindow;
        HeaderTest::TearDown();
    }

    // Builds and shows a configured toolbar. The window owns it, so the reference stays good after
    // the test moves on, and a test that loops over the routes ends up with several bars whose
    // signals all feed the same chosen and findEnters.
    uTbD &makeBar(bool local, bool noNew = false)
    {
        auto *bar = new uTbD(&window);
        bar->setGeometry(0, 0, 560, 30);
        // The minus sign pairs the name field with its reading field, and the comma starts the
        // next key, which here has no reading. The CL: prefix sends the search to the local
        // database; without it the main one is used.
        bar->cOn(u"K.sz個人-K.sa個人,k.sz勤務先"_s,
                 local ? u"CL:Select K.no個人, K.sz個人 From wk個人 K"_s : u"Select K.no個人, K.sz個人 From ms個人 K"_s,
                 u"sz品名, sk区分1"_s, noNew);
        // The signal passes the number by reference. The lambda stores a copy and leaves the
        // original as it is. Connecting after cOn means that nothing emitted during the setup is
        // recorded.
        QObject::connect(bar, &uTbD::eSlctNo, bar, [this](QString &number) { chosen.push_back(number); });
        QObject::connect(bar, &uTbD::eFndEnt, bar, [this] { ++findEnters; });
        window.show();
        return *bar;
    }
    // Types a value into the number box and presses Enter.
    static void enter(uTbD &bar, const QString &value)
    {
        // setText replaces the whole content without any key event, so the Return below is the
        // only key the toolbar sees.
        bar.numberBox().setText(value);
        QTest::keyClick(&bar.numberBox(), Qt::Key_Return);
    }
    // Sends a composition that is still open: the text is only the preedit and nothing is
    // committed, so the box's own text does not receive it. sendEvent delivers at once, and the
    // caller can check the result on the next line.
    static void compose(uTbD &bar, const QString &preedit)
    {
        QInputMethodEvent event(preedit, {});
        QCoreApplication::sendEvent(&bar.numberBox(), &event);
    }

    FakeWindow fakeWindow;
    // Grows over all searches of a test, across toolbars too, so a test that expects an exact list
    // clears it first.
    std::vector<QString> chosen;
    int findEnters = 0;

private:
    QPointer<QObject> m_savedWindow;
};

// A comma separates the items, a minus sign adds the reading field and a colon adds a condition.
// An item without a minus sign has an empty reading, which is what later keeps the typing search
// off.
TEST(SearchKeys, ItemsPairANameWithItsReadingAndKeepConditions)
{
    const auto items = slip::parseSearchKeys(u"K.sz個人-K.sa個人,k.sz勤務先, K.sk区分1:K.sk区分1 = '?'"_s);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].field, u"K.sz個人"_s);
    EXPECT_EQ(items[0].compositionField, u"K.sz個人"_s);
    EXPECT_EQ(items[0].readingField, u"K.sa個人"_s);
    EXPECT_EQ(items[1].field, u"k.sz勤務先"_s);
    EXPECT_TRUE(items[1].readingField.isEmpty());
    // The parser does not trim: the blank after the comma stays at the front of the field name.
    EXPECT_EQ(items[2].field, u" K.sk区分1"_s);
    EXPECT_EQ(items[2].condition, u"K.sk区分1 = '?'"_s);
}

// Blanks around the digits and leading zeros are dropped, so " 007 " gives "7". Everything else
// has to be plain ASCII digits: full-width digits, signs, points and exponents give no number.
// 2147483648 is one more than the largest signed 32-bit value and is refused as well.
TEST(SearchKeys, OnlyAWholePositiveNumberIsASlipNumber)
{
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {u"12"_s, u"12"_s},         {u" 007 "_s, u"7"_s},   {u"1 or 1=1"_s, std::nullopt}, {u"0"_s, std::nullopt},
        {u"-3"_s, std::nullopt},    {u"1.5"_s, std::nullopt}, {u"1e3"_s, std::nullopt},     {u""_s, std::nullopt},
        {u"2147483648"_s, std::nullopt}, {u"１２"_s, std::nullopt}, {u"12;"_s, std::nullopt}};
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(slip::slipNumber(text), expected) << text.toStdString();
}

// The flag chooses which wildcard set is put in brackets. With true these are *, ? and #, and with
// false % and _. The opening bracket is escaped in both, as [[], because it would otherwise start
// a set. Characters of the other set stay bare, since they are ordinary text there.
TEST(SearchKeys, LikeLiteralsMatchOnlyThemselves)
{
    EXPECT_EQ(slip::likeLiteral(u"a*b?c#[d%_"_s, true), u"a[*]b[?]c[#][[]d%_"_s);
    EXPECT_EQ(slip::likeLiteral(u"a*b?c#[d%_"_s, false), u"a*b?c#[[]d[%][_]"_s);
}

TEST(SearchKeys, ReleasedKeysChooseTheTypingStep)
{
    using slip::TypingStep;
    // Neighbouring codes can differ: 37 does nothing, 38 searches the composition and 39 searches
    // the reading. The mapping therefore cannot be shortened to one range test over them.
    const std::vector<std::pair<int, TypingStep>> cases{
        {13, TypingStep::Enter},           {19, TypingStep::Nothing},           {33, TypingStep::Nothing},
        {37, TypingStep::Nothing},         {46, TypingStep::Nothing},           {112, TypingStep::Nothing},
        {123, TypingStep::Nothing},        {145, TypingStep::Nothing},          {28, TypingStep::SearchComposition},
        {29, TypingStep::SearchComposition}, {32, TypingStep::SearchComposition}, {38, TypingStep::SearchComposition},
        {40, TypingStep::SearchComposition}, {229, TypingStep::SearchComposition}, {39, TypingStep::SearchReading},
        {65, TypingStep::SearchReading},   {8, TypingStep::SearchReading}};
    for (const auto &[key, step] : cases)
        EXPECT_EQ(slip::typingStepOf(key), step) << key;
}

TEST_F(ToolbarTest, TheChooserHoldsTheNumberKeyAndTheSearchKeysWithTheirCaptions)
{
    uTbD &bar = makeBar(true);
    // The number key comes first without being named in the key list, followed by the two items
    // passed to cOn.
    ASSERT_EQ(bar.keyChooser().count(), 3);
    EXPECT_EQ(bar.keyChooser().itemText(0), u"No"_s) << "a numeric key has no trailing space";
    EXPECT_EQ(bar.keyChooser().itemText(1), u"お名前 "_s);
    EXPECT_EQ(bar.keyChooser().itemText(2), u"勤務先 "_s);
    EXPECT_EQ(bar.keyChooser().toolTip(), u"No,お名前,勤務先等の検索ｷ-を設定します"_s);
    EXPECT_EQ(bar.findLabel().toolTip(), u"No,お名前,勤務先等から検索をします"_s);
    EXPECT_EQ(bar.numberBox().toolTip(), u"Noを入力します"_s);
    EXPECT_TRUE(bar.searchesLocal());
    EXPECT_EQ(bar.tbIndx(), 0);
    // The number key has no search statement, because a typed number goes straight to the host.
    EXPECT_TRUE(bar.searchSql().isEmpty());

    bar.setTbIndx(1);
    EXPECT_TRUE(bar.typingSearch()) << "the paired key searches while typing";
    EXPECT_NE(bar.imeMode(), 0) << "the name key opens the input method";
    bar.setTbIndx(2);
    EXPECT_FALSE(bar.typingSearch());
    // On the local route the statement uses * as its wildcard.
    EXPECT_TRUE(bar.searchSql().contains(u"*"_s)) << bar.searchSql().toStdString();
    // The chooser has indexes 0 to 2. An index of 9 is not cut down to the last one but falls back
    // to 0.
    bar.setTbIndx(9);
    EXPECT_EQ(bar.tbIndx(), 0) << "an index past the end selects the number key";
    EXPECT_EQ(bar.numberBox().toolTip(), u"Noを入力します"_s);
}

// An empty box is refused with the same message as text that is no number; pressing Enter on it is
// not silently ignored.
TEST_F(ToolbarTest, TheNumberKeyTakesOnlyAPositiveWholeNumber)
{
    uTbD &bar = makeBar(true);
    for (const QString &bad : {u"0"_s, u"abc"_s, u"1 or 1=1"_s, u""_s}) {
        // Emptied for each text, so that the count of 1 below belongs to this entry alone.
        data.ui.messages.clear();
        enter(bar, bad);
        ASSERT_EQ(data.ui.messages.size(), 1u) << bad.toStdString();
        EXPECT_EQ(data.ui.messages[0].message, u"数値を指定して下さい"_s);
    }
    EXPECT_TRUE(chosen.empty());
    // The host receives the normalised number: "0042" is passed on as "42".
    enter(bar, u"0042"_s);
    EXPECT_EQ(chosen, std::vector<QString>{u"42"_s}) << "the canonical digits go on";
}

// Both routes: one match loads that slip, several go to the current window, none does nothing.
TEST_F(ToolbarTest, ASearchHandsOneSlipToTheHostAndSeveralToTheWindow)
{
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "main");
        chosen.clear();
        fakeWindow.handed.clear();
        uTbD &bar = makeBar(local);
        // Index 2 is the workplace key, the one without a reading.
        bar.setTbIndx(2);
        enter(bar, u"北斗"_s);
        // Only slip 3 has a workplace that begins with 北斗, so its number goes out by signal and
        // the window gets nothing.
        EXPECT_EQ(chosen, std::vector<QString>{u"3"_s});
        enter(bar, u"みなと"_s);
        EXPECT_EQ(fakeWindow.handed, std::vector<QString>{u"1,2"_s});
        enter(bar, u"どこにもない"_s);
        // Neither list was cleared after the two searches before, so sizes still at 1 show that
        // the search without a match reported to neither side.
        EXPECT_EQ(chosen.size(), 1u);
        EXPECT_EQ(fakeWindow.handed.size(), 1u);
    }
}

// Hostile texts are values: the statement stays one search and finds what begins with them.
TEST_F(ToolbarTest, HostileSearchTextsAreValuesThatFindThemselves)
{
    // Each text is paired with the slip it must find. The first one has a blank after its quote,
    // which the name in row 4 does not have, so it finds nothing. A bare ? finds only slip 5,
    // whose name begins with it; taken as a wildcard it would fit the other names too.
    const std::vector<std::pair<QString, QString>> cases{
        {u"' Or '1'='1"_s, QString()}, {u"'Or'1'='1"_s, u"4"_s}, {u"');--"_s, u"6"_s}, {u"?"_s, u"5"_s}};
    for (const bool local : {true, false}) {
        uTbD &bar = makeBar(local);
        bar.setTbIndx(1);
        for (const auto &[text, found] : cases) {
            SCOPED_TRACE(((local ? u"local "_s : u"main "_s) + text).toStdString());
            chosen.clear();
            fakeWindow.handed.clear();
            enter(bar, text);
            EXPECT_TRUE(fakeWindow.handed.empty()) << "never every row";
            // The number must come out as a single choice. An empty expected text stands for no
            // choice at all.
            EXPECT_EQ(chosen, found.isEmpty() ? std::vector<QString>{} : std::vector<QString>{found});
        }
    }
    const QString people = read(u"Select no個人 From ms個人 Order By no個人"_s);
    EXPECT_EQ(people, u"1\n2\n3\n4\n5\n6"_s) << "no statement changed the table";
}

TEST_F(ToolbarTest, CompositionsSearchTheReadingThenTheConvertedName)
{
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "main");
        fakeWindow.handed.clear();
        uTbD &bar = makeBar(local);
        bar.setTbIndx(1);
        compose(bar, u"や"_s);
        compose(bar, u"やま"_s);
        // Each change of the composition starts its own search, so two compositions give two
        // results, the first after a single character.
        ASSERT_EQ(fakeWindow.handed.size(), 2u);
        // The hiragana is turned into half-width katakana before it is compared, since the
        // readings are stored that way: やま becomes ﾔﾏ and fits slips 1 and 2.
        EXPECT_EQ(fakeWindow.handed[1], u"1,2"_s) << "ﾔﾏ* against the reading";
        compose(bar, u"やまだ"_s);
        // だ becomes two characters, ﾀ and its voicing mark, which leaves only slip 1. While
        // typing, even a single match goes to the window; only a search by Enter on a complete
        // text hands one slip to the host.
        EXPECT_EQ(fakeWindow.handed.back(), u"1"_s);
        compose(bar, u"山田"_s);  // converted: the composition against the name
        EXPECT_EQ(fakeWindow.handed.back(), u"1"_s);
        EXPECT_EQ(bar.messageLabel().text(), u"229 - 山田"_s);
        QTest::keyClick(&bar.numberBox(), Qt::Key_Return);
        EXPECT_EQ(findEnters, 1) << "Enter moves the host to its candidate list";
        // Reset by hand because the counter belongs to the fixture and the second route expects 1
        // again.
        findEnters = 0;
    }
}

TEST_F(ToolbarTest, NoTypingSearchOnAKeyWithoutAReading)
{
    uTbD &bar = makeBar(true);
    bar.setTbIndx(2);
    // This text fits the workplaces of slips 1 and 2, so an empty list means that no search ran,
    // not that one ran without a match.
    compose(bar, u"みなと"_s);
    EXPECT_TRUE(fakeWindow.handed.empty());
}

TEST_F(ToolbarTest, TheEditStateShowsPicturesCaptionsAndHeaderValues)
{
    uDnp &header = makeView();
    // Has to be in place before tbEdt, which reads the header through the current window.
    fakeWindow.header = &header;
    bool failed = false;
    QString key = u"12"_s;
    header.spAct(u"抽出"_s, key, failed);
    ASSERT_FALSE(failed);
    uTbD &bar = makeBar(false);
    bar.tbEdt(u"読込"_s, u"12"_s);
    // isVisibleTo asks whether the picture would show if the bar itself did, so the answer does
    // not depend on the window really being on screen.
    EXPECT_TRUE(bar.editPicture().isVisibleTo(&bar));
    EXPECT_FALSE(bar.lockPicture().isVisibleTo(&bar));
    EXPECT_EQ(bar.editCaption().text(), u"修正"_s);
    // The text comes from the slip loaded into the header, from the fields sz品名 and sk区分1 that
    // makeBar names in cOn.
    EXPECT_EQ(bar.messageLabel().text(), u"机 A"_s);
    EXPECT_EQ(bar.numberBox().text(), u"12"_s);
    EXPECT_FALSE(bar.numberBox().isEnabled());
    // The closed box says, when clicked, why it takes no number and what opens it.
    data.ui.panel.clear();
    // Qt drops mouse events of a disabled widget before its mouse handlers run, so the hint has to
    // be raised by code that sees the event earlier.
    QTest::mouseClick(&bar.numberBox(), Qt::LeftButton);
    ASSERT_FALSE(data.ui.panel.empty());
    EXPECT_TRUE(data.ui.panel.back().first.contains(u"初期化"_s)) << data.ui.panel.back().first.toStdString();

    bar.tbEdt(u"排他"_s, u"12"_s);
    EXPECT_TRUE(bar.lockPicture().isVisibleTo(&bar));
    EXPECT_EQ(bar.editCaption().text(), u"排他"_s);

    bar.tbEdt(u"消去"_s, QString());
    EXPECT_FALSE(bar.lockPicture().isVisibleTo(&bar));
    EXPECT_FALSE(bar.editPicture().isVisibleTo(&bar));
    EXPECT_EQ(bar.editCaption().text(), u"新規"_s);
    EXPECT_TRUE(bar.messageLabel().text().isEmpty());
    EXPECT_TRUE(bar.numberBox().text().isEmpty());
    EXPECT_TRUE(bar.numberBox().isEnabled());

    // A second, separate toolbar, because the no-new flag is given when the bar is set up.
    uTbD &noNew = makeBar(false, true);
    noNew.tbEdt(u"消去"_s, QString());
    EXPECT_TRUE(noNew.editCaption().text().isEmpty()) << "bNoNew shows no 新規";
}

// Each edit mode's word, from a slip shown with its number: the pictures, the caption and the box.
TEST_F(ToolbarTest, EachEditModeWordGivesItsPicturesCaptionAndBox)
{
    uTbD &bar = makeBar(false);
    struct Case {
        const char16_t *word;
        const char16_t *number;
        bool lock, edit;
        const char16_t *caption;
        const char16_t *box;
        bool boxOpen;
    };
    // The mode word alone does not decide the result. 更新 with a number shows the edit picture and
    // 修正, while 修正 without a number is a new slip being entered: no picture, the caption 新規 and a
    // closed box. Only 削除 and 消去 open the box again.
    const Case cases[] = {
        {u"保護", u"12", true, false, u"保護", u"12", false},  {u"排他", u"12", true, false, u"排他", u"12", false},
        {u"更新", u"12", false, true, u"修正", u"12", false},  {u"修正", u"", false, false, u"新規", u"", false},
        {u"削除", u"", false, false, u"新規", u"", true},      {u"消去", u"", false, false, u"新規", u"", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.word).toStdString());
        // Brings the bar back to a loaded slip with a closed box, so that no case inherits the
        // state left by the one before it.
        bar.tbEdt(u"読込"_s, u"12"_s);
        bar.tbEdt(QString::fromUtf16(c.word), QString::fromUtf16(c.number));
        EXPECT_EQ(bar.lockPicture().isVisibleTo(&bar), c.lock);
        EXPECT_EQ(bar.editPicture().isVisibleTo(&bar), c.edit);
        EXPECT_EQ(bar.editCaption().text(), QString::fromUtf16(c.caption));
        EXPECT_EQ(bar.numberBox().text(), QString::fromUtf16(c.box));
        EXPECT_EQ(bar.numberBox().isEnabled(), c.boxOpen);
    }
}

// A save shows its number in the box: only the text area is repainted, and the screen then shows
// what painting the whole box anew shows, in the edit state and the state after the save, and
// when the box is enabled again.
TEST_F(ToolbarTest, ANewNumberRepaintsOnlyTheTextAndTheScreenEqualsAWholePaint)
{
    uTbD &bar = makeBar(false);
    bar.StSize();
    // Runs the event loop a few times, since a repaint is only queued by update() and handling it
    // can post further events.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    QLineEdit &box = bar.numberBox();
    // Compares two pictures of the box: what is on the screen now, built up by partial repaints,
    // and a fresh drawing of the whole box by grab(). Old digits left behind by a repaint that was
    // too small would make them differ.
    const auto expectScreenShowsTheBox = [&](const QString &when) {
        const QRect onWindow(box.mapTo(&window, QPoint(0, 0)), box.size());
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage().copy(onWindow);
        ASSERT_FALSE(screen.isNull()) << when.toStdString();
        // Images of different formats never compare equal, so both are converted to one format
        // without transparency first.
        EXPECT_EQ(screen.convertToFormat(QImage::Format_RGB32), box.grab().toImage().convertToFormat(QImage::Format_RGB32))
            << when.toStdString();
    };
    bar.tbEdt(u"修正"_s, QString());
    settle();
    // The numbers go from six digits to one, so the old text is wider than the new, and the last
    // number comes twice to cover a save that changes nothing in the box.
    for (const QString &number : {u"100001"_s, u"100002"_s, u"7"_s, u"7"_s}) {
        // Created anew for each number and after the events have settled, so it collects only the
        // painting of this save.
        testing_support::PaintedArea painted(&box);
        bar.tbAct(u"番号"_s, number);
        bar.tbEdt(u"更新"_s, number);
        settle();
        EXPECT_EQ(box.text(), number);
        // The top row of pixels belongs to the frame, so a repaint that touches it was larger than
        // the text area.
        EXPECT_FALSE(painted.area.intersects(QRect(0, 0, box.width(), 1))) << "the frame is not drawn again";
        expectScreenShowsTheBox(number);
    }
    bar.tbEdt(u"消去"_s, QString());
    settle();
    EXPECT_TRUE(box.isEnabled());
    testing_support::PaintedArea painted(&box);
    bar.tbAct(u"番号"_s, u"12"_s);
    settle();
    // Makes sure that the number really caused a repaint before the pictures are compared.
    EXPECT_FALSE(painted.area.isEmpty());
    expectScreenShowsTheBox(u"enabled"_s);
}

TEST_F(ToolbarTest, ArrowKeysWalkTheChooserAndChoosingEmptiesTheBox)
{
    uTbD &bar = makeBar(true);
    // Leaves text in the box, so that finding it empty after the key change means something.
    QTest::keyClicks(&bar.numberBox(), u"5"_s);
    QTest::keyClick(&bar.numberBox(), Qt::Key_Down);
    EXPECT_EQ(bar.tbIndx(), 1);
    EXPECT_TRUE(bar.numberBox().isEnabled());
    EXPECT_TRUE(bar.numberBox().text().isEmpty());
    QTest::keyClick(&bar.numberBox(), Qt::Key_Up);
    // The second Up starts at index 0 and stays there: the chooser neither wraps round nor loses
    // its selection.
    QTest::keyClick(&bar.numberBox(), Qt::Key_Up);
    EXPECT_EQ(bar.tbIndx(), 0);
    bar.tbEdt(u"読込"_s, u"3"_s);
    EXPECT_FALSE(bar.numberBox().isEnabled()) << "a slip shown under the number key";
    bar.setTbIndx(2);
    EXPECT_TRUE(bar.numberBox().isEnabled()) << "choosing a key always enables the box";
    EXPECT_TRUE(bar.numberBox().text().isEmpty());
    // The number is written into the box although a search key is chosen, so showing a slip does
    // not depend on the selected key.
    bar.tbAct(u"番号"_s, u"77"_s);
    EXPECT_EQ(bar.numberBox().text(), u"77"_s);
}

}  // namespace
