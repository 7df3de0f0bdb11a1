// The message and history box on a main database of its own, its rows read back with sqlite3.
#include "documents/messages/MbxIcons.h"
#include "documents/messages/uMbx.h"

#include "tests/data/DataTestSupport.h"

#include "platform/richtext/TxControl.h"

#include "data/zSvr.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace documents_test {
namespace {

using namespace Qt::StringLiterals;
using documents::uMbx;

class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest()
    {
        data.openMain();
        data.openLocal();  // the dictionary, where the fields' columns are defined
        createTable();
        Sys::sUsrLvl.clear();
        QObject::connect(&box, &uMbx::eMenu, [this](const QString &word) { words << word; });
        QObject::connect(&box, &uMbx::eMbxPop, [this](bool isNew) { popups.push_back(isNew); });
    }
    ~MessageBoxTest() override { Sys::sUsrLvl.clear(); }

    // The start-up's table, with the two columns the addressed modes need.
    static void createTable()
    {
        zSvr::instance().D_ExeSq(u"Drop Table msMbx"_s, nullptr, nullptr, true);
        zSvr::instance().D_ExeSq(u"Create Table msMbx( noMbx Long Constraint PrimaryKey Primary Key, sa文書 text(1), "
                                 u"no文書 long, sz表題 text(50), st文書 memo, dy登録 datetime, dy更新 datetime, "
                                 u"no版 long Default 0, sa発信 text(10), bo既読 long)"_s);
    }

    void start(std::int16_t mode, const QString &user = u"U1"_s)
    {
        box.cOn(u"M"_s, QString(), user, mode);
        box.resize(800, 400);
    }
    // A stored message: number, kind, document, title, body, update date ("" none), sender, read.
    void store(int number, int document, const QString &title, const QString &updated = u"2024-01-0%1 09:00:00"_s,
               const QString &sender = QString(), int read = 0, const QString &kind = u"M"_s)
    {
        bool failed = false;
        const QString date = updated.contains(u"%1"_s) ? updated.arg(number % 10) : updated;
        QString sql = u"Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書, dy登録, dy更新, sa発信, bo既読) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
        std::vector<core::Variant> values{number, kind, document, title, u"本文"_s + title, u"2024-01-01 08:00:00"_s,
                                          date.isEmpty() ? core::Variant::null() : core::Variant(date), sender, read};
        failed = !zSvr::instance().connection()->execute(sql, values);
        ASSERT_FALSE(failed) << zSvr::instance().connection()->lastError().toStdString();
    }
    // A column of the table as sqlite3 reads it, one line per row in number order.
    QString column(const QString &name, const QString &where = u"1=1"_s) const
    {
        if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
            return u"(sqlite3 missing)"_s;
        QProcess sqlite;
        sqlite.start(u"sqlite3"_s, {data.path(u"Dbs/Zelta.mdb"_s),
                                    u"select "_s + name + u" from msMbx where "_s + where + u" order by noMbx"_s});
        sqlite.waitForFinished(testing_support::waitCeilingMs());
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }
    QStringList titles() const
    {
        QStringList shown;
        for (int row = 0; row < box.list()->count(); ++row)
            shown << box.list()->item(row)->text();
        return shown;
    }
    void typeTitle(const QString &text)
    {
        box.titleBox()->setText(text);
        emit box.titleBox()->textEdited(text);
    }
    void setBody(const QString &text)
    {
        box.body()->clear();
        box.body()->setSelText(text);  // the control reports the change as the user's
    }
    void click(int row)
    {
        QListWidgetItem *item = box.list()->item(row);
        box.list()->setCurrentItem(item);
        emit box.list()->itemClicked(item);
    }

    data_test::DataFolder data;
    uMbx box;
    QStringList words;
    std::vector<bool> popups;
};

TEST(MessageIcons, AddressedModesPickTheFirstRuleThatHolds)
{
    const struct {
        int mode;
        const char *sender, *recipient, *user, *x;
        bool read;
        int icon;
    } cases[] = {
        {1, "A", "B", "A", "B", true, 6},  {1, "A", "B", "A", "B", false, 5}, {1, "A", "B", "A", "A", true, 4},
        {1, "A", "B", "A", "A", false, 3}, {1, "A", "B", "A", "**", false, 1}, {1, "A", "B", "C", "C", false, 1},
        {1, "A", "B", "C", "**", false, 2}, {1, "A", "B", "C", "D", true, 2},
        {2, "A", "U", "U", "X", true, 6},  {2, "A", "U", "U", "X", false, 5}, {2, "A", "B", "U", "U", true, 4},
        {2, "A", "B", "U", "U", false, 3}, {2, "A", "U", "U", "U", false, 1}, {2, "A", "B", "U", "B", false, 7},
        {2, "A", "B", "U", "C", false, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(documents::mbxicons::mbGtIcn(c.mode, QString::fromUtf8(c.sender), QString::fromUtf8(c.recipient),
                                               QString::fromUtf8(c.user), QString::fromUtf8(c.x), c.read),
                  c.icon)
            << c.mode << " " << c.x << " " << c.read;
}

TEST(MessageIcons, PermissionAndReadWordFollowTheIcon)
{
    using documents::mbxicons::mayEdit;
    using documents::mbxicons::readWord;
    const bool may0[] = {false, true, false, true, false, false, false, false};
    const bool may2[] = {false, true, false, true, true, false, false, false};
    for (int icon = 1; icon <= 7; ++icon) {
        EXPECT_EQ(mayEdit(icon, 1), may0[icon]) << icon;
        EXPECT_EQ(mayEdit(icon, 2), may2[icon]) << icon;
        EXPECT_EQ(readWord(icon), icon == 5 ? u"既読可"_s : icon == 6 ? u"未読可"_s : u"既読不可"_s);
    }
}

TEST_F(MessageBoxTest, LoadingIgnoresNumbersThatReadAsZeroAndReadsHostileTextAsItsNumber)
{
    start(-1);
    store(1001, 7, u"七の一"_s);
    store(1002, 1001, u"千一の一"_s);
    store(1003, 1, u"一の一"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    for (const QString &number : {u"0"_s, QString(), u"abc"_s, u"x7"_s}) {
        box.mbAct(u"抽出"_s, number);
        EXPECT_EQ(titles(), QStringList{u"七の一"_s}) << number.toStdString();
        EXPECT_EQ(box.documentNumber(), 7);
    }
    box.mbAct(u"抽出"_s, u"1001 Or 1=1"_s);
    EXPECT_EQ(titles(), QStringList{u"千一の一"_s});
    EXPECT_EQ(box.documentNumber(), 1001);
    box.mbAct(u"抽出"_s, u"1' Or '1'='1"_s);
    EXPECT_EQ(titles(), QStringList{u"一の一"_s});
}

TEST_F(MessageBoxTest, ADocumentWithoutMessagesGivesAnEmptyBox)
{
    start(-1);
    store(1001, 8, u"他"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    EXPECT_EQ(box.list()->count(), 0);
    EXPECT_EQ(box.titleBox()->text(), QString());
    EXPECT_EQ(box.editState(), 0);
    EXPECT_EQ(words, (QStringList{u"既読不可"_s, u"更新不可"_s, u"更新不可"_s}));
}

// A record its host has just stored for the first time has no messages of the box's kind: the box
// takes its number at once. A box that lists every kind shows the other kinds' messages of that
// number, as a load does.
TEST_F(MessageBoxTest, ARecordStoredForTheFirstTimeTakesTheBoxWithItsNumber)
{
    store(1001, 7, u"他の種類"_s, u"2024-01-0%1 09:00:00"_s, QString(), 0, u"K"_s);
    for (const std::int16_t listed : {0, 2}) {
        uMbx other;
        std::int16_t mode = listed;
        other.cOn(u"M"_s, QString(), u"U1"_s, mode);
        other.mbFirstStored(u"7"_s);
        EXPECT_EQ(other.documentNumber(), 7) << listed;
        EXPECT_EQ(other.list()->count(), listed == 2 ? 1 : 0) << listed;
        if (listed == 0) {
            EXPECT_FALSE(other.titleBox()->isReadOnly()) << "a message may be typed for the record now";
        }
    }
}

// Every way of emptying the list leaves it empty with nothing current, from a filled list and
// from one already empty; only a list that had rows is reset.
TEST_F(MessageBoxTest, EveryWayOfEmptyingTheListResetsItOnlyWhenItHadRows)
{
    start(-1);
    store(1001, 7, u"甲"_s);
    store(1002, 7, u"乙"_s);
    int resets = 0;
    QObject::connect(box.list()->model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    const char *const ways[] = {"消去", "抽出", "全削除", "初保存"};
    for (const char *way : ways) {
        SCOPED_TRACE(way);
        const auto empty = [&] {
            const QString how = QString::fromUtf8(way);
            if (how == u"抽出" || how == u"全削除") {
                box.mbAct(how, u"9"_s);
            } else if (how == u"初保存") {
                box.mbFirstStored(u"9"_s);
            } else {
                box.mbAct(how);
            }
        };
        // Filled, emptied, emptied again, filled again, emptied: the list follows each time.
        for (const bool filled : {true, false, false, true, false}) {
            resets = 0;
            const bool hadRows = box.list()->count() > 0;
            if (filled) {
                box.mbAct(u"抽出"_s, u"7"_s);
                EXPECT_EQ(titles(), (QStringList{u"甲"_s, u"乙"_s}));
                ASSERT_NE(box.list()->currentItem(), nullptr);
                EXPECT_EQ(box.list()->currentItem()->text(), u"乙"_s);
            } else {
                empty();
                EXPECT_EQ(box.list()->count(), 0);
                EXPECT_EQ(box.list()->currentItem(), nullptr);
                EXPECT_FALSE(box.list()->selectionModel()->hasSelection());
                EXPECT_EQ(box.titleBox()->text(), QString());
            }
            EXPECT_EQ(resets, hadRows ? 1 : 0) << "filled " << filled;
        }
    }
}

TEST_F(MessageBoxTest, AfterALoadTheMostRecentlyUpdatedMessageIsShownAndUndatedOnesComeFirst)
{
    start(-1);
    store(1001, 7, u"二番"_s, u"2024-03-02 10:00:00"_s);
    store(1002, 7, u"日付なし"_s, QString());
    store(1003, 7, u"一番"_s, u"2024-03-01 10:00:00"_s);
    words.clear();
    box.mbAct(u"抽出"_s, u"7"_s);
    EXPECT_EQ(titles(), (QStringList{u"日付なし"_s, u"一番"_s, u"二番"_s}));
    EXPECT_EQ(box.currentMessage(), u"1001"_s);
    EXPECT_EQ(box.titleBox()->text(), u"二番"_s);
    EXPECT_EQ(box.body()->text(), u"本文二番"_s);
    EXPECT_EQ(box.dateBox()->text(), u"24/03/02"_s);
    EXPECT_EQ(box.editState(), 1);
    // Showing a message raises the read word and the delete word, no third word.
    EXPECT_EQ(words.mid(words.size() - 3), (QStringList{u"既読不可"_s, u"削除可"_s, u"更新不可"_s}));
}

// The last message is the current one and in view, whether the box was shown while it loaded
// or only afterwards.
TEST_F(MessageBoxTest, TheLastOfManyMessagesIsInViewWhenTheListShows)
{
    start(-1);
    for (int number = 1; number <= 60; ++number)
        store(number, 7, u"件名 %1"_s.arg(number), u"2024-01-01 09:%1:00"_s.arg(number % 60, 2, 10, QLatin1Char('0')));
    for (const bool shownWhileLoading : {true, false}) {
        SCOPED_TRACE(shownWhileLoading ? "shown while loading" : "shown afterwards");
        box.setVisible(shownWhileLoading);
        box.mbAct(u"消去"_s);
        box.mbAct(u"抽出"_s, u"7"_s);
        box.show();
        QApplication::processEvents();
        QListWidgetItem *last = box.list()->item(box.list()->count() - 1);
        ASSERT_EQ(box.list()->currentItem(), last);
        EXPECT_TRUE(box.list()->viewport()->rect().contains(box.list()->visualItemRect(last)));
        EXPECT_FALSE(box.list()->viewport()->rect().contains(box.list()->visualItemRect(box.list()->item(0))));
    }
}

TEST_F(MessageBoxTest, SaveButtonTellsWhatASaveWouldDo)
{
    start(-1);
    store(1001, 7, u"既存"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    typeTitle(u"既存改"_s);
    EXPECT_TRUE(box.saveButton()->isEnabled());
    EXPECT_EQ(box.saveButton()->text(), u"修正"_s);
    EXPECT_EQ(words.last(), u"更新可"_s);
    box.mbAct(u"更新"_s);
    EXPECT_FALSE(box.saveButton()->isEnabled());
    EXPECT_EQ(box.saveButton()->text(), u"更新"_s);
    box.mbAct(u"新規"_s);
    typeTitle(u"新しい"_s);
    EXPECT_EQ(box.saveButton()->text(), u"追加"_s);
}

TEST_F(MessageBoxTest, TitlesAndBodiesAreStoredAsTypedWithoutTrailingLineBreaks)
{
    start(-1);
    box.mbAct(u"抽出"_s, u"7"_s);
    const struct {
        QString title;
        QString body;
        QString stored;
    } cases[] = {
        {u"O'Reilly"_s, u"it's ok\n\n"_s, u"it's ok"_s},
        {u"質問?"_s, u"a = '?' Or 1=1; --\n"_s, u"a = '?' Or 1=1; --"_s},
        {u"二行"_s, u"一行目\n二行目"_s, u"一行目∥二行目"_s},
    };
    int saved = 0;
    for (const auto &c : cases) {
        box.mbAct(u"新規"_s);
        typeTitle(c.title);
        setBody(c.body);
        box.mbAct(u"更新"_s);
        ++saved;
        const QString number = box.currentMessage();
        EXPECT_EQ(column(u"sz表題"_s, u"noMbx="_s + number), c.title);
        EXPECT_EQ(column(u"st文書"_s, u"noMbx="_s + number), c.stored);
    }
    EXPECT_EQ(column(u"count(*)"_s), QString::number(saved));
    EXPECT_EQ(column(u"noMbx"_s), u"1001\n1002\n1003"_s);
    // Read back, each comes back as typed.
    box.mbAct(u"抽出"_s, u"7"_s);
    click(0);
    EXPECT_EQ(box.titleBox()->text(), u"O'Reilly"_s);
    EXPECT_EQ(box.body()->text(), u"it's ok"_s);
}

// The title column holds fifty characters: a key or a paste that would pass them is refused
// whole and said on the status line, as a slip's text cells do; what fits is taken as it is.
TEST_F(MessageBoxTest, ATitleLongerThanFiftyCharactersIsRefusedWholeAndSaid)
{
    start(-1);
    store(501, 7, u"既存"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    QLineEdit &title = *box.titleBox();
    const QString refusal = u"入力できるのは50文字までです 長すぎる入力は入りません"_s;
    const struct {
        const char *name;
        QString before;
        QString pasted;
        QString after;
    } cases[] = {
        {"a paste of sixty into an empty title", QString(), QString(60, u'字'), QString()},
        {"a paste that would pass fifty after what is there", QString(45, u'字'), u"あいうえおか"_s,
         QString(45, u'字')},
        {"a paste that reaches fifty", QString(45, u'字'), u"あいうえお"_s, QString(45, u'字') + u"あいうえお"_s},
        {"a line break pasted becomes a blank", u"件名"_s, u"一\n二"_s, u"件名一 二"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        title.setText(c.before);
        title.setFocus();
        title.end(false);
        data.ui.panel.clear();
        title.insert(c.pasted);  // as a paste inserts the clipboard's text
        EXPECT_EQ(title.text(), c.after);
        const bool refused = c.after == c.before;
        EXPECT_EQ(!data.ui.panel.empty() && data.ui.panel.back().first == refusal, refused);
    }
    title.setText(QString(50, u'字'));
    title.end(false);
    data.ui.panel.clear();
    QTest::keyClicks(&title, u"x"_s);
    EXPECT_EQ(title.text(), QString(50, u'字')) << "the fifty-first key is refused";
    ASSERT_FALSE(data.ui.panel.empty());
    EXPECT_EQ(data.ui.panel.back().first, refusal);
}

TEST_F(MessageBoxTest, InModeZeroTheDateBoxDecidesTheUpdateDate)
{
    start(-1);
    store(501, 7, u"既存"_s, u"2023-05-06 07:08:09"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    typeTitle(u"既存改"_s);
    box.mbAct(u"更新"_s);
    EXPECT_EQ(column(u"dy更新"_s), u"2023-05-06 00:00:00"_s);  // the shown date, without its time

    box.dateBox()->clear();
    emit box.dateBox()->textEdited(QString());
    box.mbAct(u"更新"_s);
    EXPECT_TRUE(column(u"dy更新"_s).startsWith(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));

    box.mbAct(u"新規"_s);
    typeTitle(u"新規"_s);
    setBody(u"本文"_s);
    box.mbAct(u"更新"_s);
    EXPECT_EQ(column(u"dy更新 is null"_s, u"noMbx="_s + box.currentMessage()), u"1"_s);
}

// The date box is a date field: a date the date reader does not read is refused and said, and the
// stored date stays, on a new message and on a stored one alike; full-width digits are read.
TEST_F(MessageBoxTest, ADateThatDoesNotReadIsRefusedAndTheStoredDateStays)
{
    start(-1);
    const QString refused = u"日付として読めない入力は入りません"_s;
    const struct {
        QString typed;
        std::optional<QString> stored;  // nullopt: refused
    } cases[] = {
        {u"2024/02/30"_s, std::nullopt},          {u"2024/13/01"_s, std::nullopt},
        {u"２０２４/１３/０１"_s, std::nullopt},    {u"2024/02/10x"_s, std::nullopt},
        {u"２０２４/０２/１０"_s, u"2024-02-10 00:00:00"_s}, {u"2024/2/10"_s, u"2024-02-10 00:00:00"_s},
        {u"24/02/10"_s, u"2024-02-10 00:00:00"_s},
    };
    int number = 500;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A document of its own for each case, holding one stored message.
        const QString document = QString::number(++number);
        store(number, number, u"既存"_s, u"2023-05-06 07:08:09"_s);
        const QString where = u"noMbx="_s + QString::number(number);
        box.mbAct(u"抽出"_s, document);
        ASSERT_EQ(box.currentMessage(), QString::number(number));
        typeTitle(u"既存改"_s);
        box.dateBox()->setText(c.typed);
        emit box.dateBox()->textEdited(c.typed);
        data.ui.panel.clear();
        EXPECT_EQ(box.mbAct(u"更新"_s), c.stored.has_value()) << "a stored message";
        EXPECT_EQ(column(u"dy更新"_s, where), c.stored.value_or(u"2023-05-06 07:08:09"_s));
        EXPECT_EQ(column(u"sz表題"_s, where), c.stored ? u"既存改"_s : u"既存"_s);
        EXPECT_EQ(!data.ui.panel.empty() && data.ui.panel.back().first == refused, !c.stored);
        EXPECT_EQ(box.editState(), c.stored ? 1 : 2) << "a refused edit stays to be mended";

        box.mbAct(u"消去"_s);
        box.mbAct(u"抽出"_s, document);
        const QString before = column(u"count(*)"_s);
        ASSERT_TRUE(box.mbAct(u"新規"_s));
        typeTitle(u"新規"_s);
        setBody(u"本文"_s);
        box.dateBox()->setText(c.typed);
        emit box.dateBox()->textEdited(c.typed);
        data.ui.panel.clear();
        EXPECT_EQ(box.mbAct(u"更新"_s), c.stored.has_value()) << "a new message";
        if (c.stored) {
            EXPECT_EQ(column(u"dy更新"_s, u"noMbx="_s + box.currentMessage()), *c.stored);
        } else {
            EXPECT_EQ(column(u"count(*)"_s), before) << "nothing stored";
            EXPECT_EQ(data.ui.panel.back().first, refused);
        }
        box.mbAct(u"消去"_s);
    }
}

// Half of a surrogate pair is no character: a title or a body holding one is not stored, and
// that is said; the stored message stays as it was.
TEST_F(MessageBoxTest, ATitleOrBodyWithHalfOfASurrogatePairIsRefused)
{
    start(-1);
    store(501, 7, u"既存"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    const QString broken = u"壊れた文字(対のないｻﾛｹﾞｰﾄ)を含む入力は入りません"_s;
    const QChar high(char16_t(0xD83D));
    typeTitle(u"件名"_s + high);
    data.ui.panel.clear();
    EXPECT_FALSE(box.mbAct(u"更新"_s));
    EXPECT_EQ(data.ui.panel.back().first, broken);
    typeTitle(u"件名"_s);
    setBody(u"本文"_s + high + u"続き"_s);
    data.ui.panel.clear();
    EXPECT_FALSE(box.mbAct(u"更新"_s));
    EXPECT_EQ(data.ui.panel.back().first, broken);
    EXPECT_EQ(column(u"sz表題 || '/' || st文書"_s), u"既存/本文既存"_s);
    setBody(u"本文"_s + high + QChar(char16_t(0xDE00)));
    EXPECT_TRUE(box.mbAct(u"更新"_s)) << "a whole pair is a character";
}

TEST_F(MessageBoxTest, AfterDeletingOneANewMessageBelongsToTheSameDocument)
{
    start(-1);
    store(501, 7, u"消す"_s);
    store(502, 7, u"残す"_s, u"2023-01-01 00:00:00"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    EXPECT_EQ(box.currentMessage(), u"501"_s);
    box.mbAct(u"削除"_s);
    EXPECT_EQ(titles(), QStringList{u"残す"_s});
    box.mbAct(u"新規"_s);
    typeTitle(u"追加"_s);
    setBody(u"後から"_s);
    box.mbAct(u"更新"_s);
    EXPECT_EQ(column(u"no文書"_s, u"noMbx="_s + box.currentMessage()), u"7"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    EXPECT_EQ(titles(), (QStringList{u"追加"_s, u"残す"_s}));  // undated first
    box.mbAct(u"全削除"_s);
    EXPECT_EQ(column(u"count(*)"_s), u"0"_s);
    EXPECT_EQ(box.list()->count(), 0);
}

TEST_F(MessageBoxTest, MovingToAnotherMessageAsksAboutTheChange)
{
    start(-1);
    store(1001, 7, u"一"_s);
    store(1002, 7, u"二"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    const struct {
        bool refuse;
        QString stored;
    } cases[] = {{true, u"二"_s}, {false, u"二改"_s}};
    for (const auto &c : cases) {
        click(1);
        typeTitle(u"二改"_s);
        data.ui.refuse = c.refuse;
        data.ui.messages.clear();
        click(0);
        ASSERT_EQ(data.ui.messages.size(), 1u);
        EXPECT_EQ(data.ui.messages[0].message, u"現在の文書を修正しますか"_s);
        EXPECT_EQ(data.ui.messages[0].caption, u"文書の更新"_s);
        EXPECT_EQ(box.titleBox()->text(), u"一"_s);
        EXPECT_EQ(column(u"sz表題"_s, u"noMbx=1002"_s), c.stored);
    }
}

TEST_F(MessageBoxTest, NewAsksBeforeDroppingChanges)
{
    start(-1);
    store(1001, 7, u"一"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    typeTitle(u"一改"_s);
    data.ui.refuse = false;
    box.mbAct(u"新規"_s);
    ASSERT_EQ(data.ui.messages.size(), 1u);
    EXPECT_EQ(column(u"sz表題"_s), u"一改"_s);
    EXPECT_EQ(box.editState(), 0);
    EXPECT_EQ(box.currentMessage(), QString());
}

// The write fails (its table is gone), whether the save is asked for directly or on the way
// to another message, to a new one or to another document: nothing moves, the typed message
// stays to be saved again, and the user is told.
TEST_F(MessageBoxTest, AFailedWriteKeepsTheChangesTheListAndTheCurrentMessage)
{
    const struct {
        const char *name;
        std::function<void()> act;
    } cases[] = {
        {"更新", [this] { box.mbAct(u"更新"_s); }},
        {"another message", [this] { click(1); }},
        {"新規", [this] { box.mbAct(u"新規"_s); }},
        {"抽出", [this] { box.mbAct(u"抽出"_s, u"8"_s); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        createTable();
        start(-1);
        store(1001, 7, u"一"_s);
        store(1002, 7, u"二"_s);
        box.mbAct(u"抽出"_s, u"7"_s);
        click(0);
        typeTitle(u"一改"_s);
        zSvr::instance().D_ExeSq(u"Drop Table msMbx"_s, nullptr, nullptr, true);
        data.ui.refuse = false;  // "Yes" to saving first
        data.ui.panel.clear();
        c.act();
        EXPECT_EQ(box.editState(), 2);
        EXPECT_EQ(box.currentMessage(), u"1001"_s);
        EXPECT_EQ(box.titleBox()->text(), u"一改"_s);
        EXPECT_EQ(titles(), (QStringList{u"一"_s, u"二"_s}));
        EXPECT_EQ(box.list()->currentItem(), box.list()->item(0));
        ASSERT_FALSE(data.ui.panel.empty());
        EXPECT_EQ(data.ui.panel.back().second, Sys::PanelWarning);
        data.ui.refuse = true;  // the next case starts without the change
        box.mbAct(u"消去"_s);
    }
}

TEST_F(MessageBoxTest, ReadToggleStoresTheFlagAndSwapsTheIcon)
{
    start(1, u"U1"_s);
    box.StFrmToID(u"U1"_s, u"U2"_s);
    store(1001, 7, u"受信"_s, u"2024-01-01 00:00:00"_s, u"U2"_s, 0);
    box.mbAct(u"抽出"_s, u"7"_s);
    EXPECT_EQ(uMbx::iconOf(box.list()->item(0)), 5);
    EXPECT_TRUE(words.contains(u"既読可"_s));
    box.mbAct(u"既読"_s);
    EXPECT_EQ(column(u"bo既読"_s), u"1"_s);
    EXPECT_EQ(uMbx::iconOf(box.list()->item(0)), 6);
    EXPECT_EQ(words.last(), u"未読可"_s);
    box.mbAct(u"既読"_s);
    EXPECT_EQ(column(u"bo既読"_s), u"0"_s);
    EXPECT_EQ(uMbx::iconOf(box.list()->item(0)), 5);
    EXPECT_EQ(words.last(), u"既読可"_s);
    // Somebody else's message may not be changed, whatever the host asks.
    typeTitle(u"書き換え"_s);
    box.mbAct(u"更新"_s);
    box.mbAct(u"削除"_s);
    EXPECT_EQ(column(u"sz表題"_s), u"受信"_s);
}

// Marking a message read writes it; a change saved after that is stored, not refused as a write
// of a message changed elsewhere.
TEST_F(MessageBoxTest, AMessageMarkedReadCanBeChangedAfterwards)
{
    Sys::sUsrLvl = u"管理"_s;
    start(1, u"U1"_s);
    box.StFrmToID(u"U1"_s, u"U2"_s);
    store(1001, 7, u"受信"_s, u"2024-01-01 00:00:00"_s, u"U2"_s, 0);
    box.mbAct(u"抽出"_s, u"7"_s);
    box.mbAct(u"既読"_s);
    ASSERT_EQ(column(u"bo既読"_s), u"1"_s);
    data.ui.messages.clear();
    typeTitle(u"書き換え"_s);
    box.mbAct(u"更新"_s);
    EXPECT_EQ(column(u"sz表題"_s), u"書き換え"_s);
    EXPECT_TRUE(data.ui.messages.empty());
}

// A message another terminal deleted after it was shown is not marked read: the write says so.
TEST_F(MessageBoxTest, AMessageDeletedElsewhereIsNotMarkedRead)
{
    start(1, u"U1"_s);
    box.StFrmToID(u"U1"_s, u"U2"_s);
    store(1001, 7, u"受信"_s, u"2024-01-01 00:00:00"_s, u"U2"_s, 0);
    box.mbAct(u"抽出"_s, u"7"_s);
    auto terminal = data.open(u"Dbs/Zelta.mdb"_s);
    data_test::run(*terminal, {u"Delete From msMbx Where noMbx=1001"_s});
    data.ui.messages.clear();
    box.mbAct(u"既読"_s);
    EXPECT_EQ(column(u"Count(*)"_s), u"0"_s);
    QStringList said;
    for (const auto &shown : data.ui.messages)
        said << shown.message;
    EXPECT_TRUE(said.join(u'|').contains(u"登録(1001)は他のPCで変更または削除されています"_s)) << said.join(u'|').toStdString();
    EXPECT_EQ(uMbx::iconOf(box.list()->item(0)), 5) << "the icon still says unread";
}

TEST_F(MessageBoxTest, HistoryEntriesAreReadOnlyAndOnlyAnAdministratorMayDeleteThem)
{
    const struct {
        QString user;
        QString level;
        int icon;
        QString deleteWord;
    } cases[] = {
        {u"99"_s, QString(), 1, u"削除可"_s},
        {u"U1"_s, QString(), 2, u"削除不可"_s},
        {u"U1"_s, u"管理"_s, 2, u"削除可"_s},
    };
    for (const auto &c : cases) {
        uMbx other;
        std::int16_t mode = 1;
        other.cOn(u"M"_s, QString(), c.user, mode);
        other.StFrmToID(QString(), QString());
        QStringList said;
        QObject::connect(&other, &uMbx::eMenu, [&said](const QString &word) { said << word; });
        Sys::sUsrLvl = c.level;
        other.mbAct(u"抽出"_s, u"9"_s);
        other.txRireki(u"項目を変更"_s, u"9"_s);
        other.mbAct(u"抽出"_s, u"9"_s);
        const QListWidgetItem *entry = other.list()->item(other.list()->count() - 1);
        EXPECT_EQ(entry->text(), u"更新履歴 "_s + QDate::currentDate().toString(u"MM/dd"_s));
        EXPECT_EQ(uMbx::iconOf(entry), c.icon) << c.user.toStdString();
        EXPECT_TRUE(other.titleBox()->isReadOnly());
        EXPECT_EQ(other.body()->editMode(), 1);
        EXPECT_TRUE(said.contains(c.deleteWord)) << said.join(u',').toStdString();
    }
    EXPECT_EQ(column(u"sa発信"_s), u"**\n**\n**"_s);
}

TEST_F(MessageBoxTest, TheWholeTextShowsEveryMessageOnceHoweverOftenItIsOpened)
{
    start(-1);
    store(1001, 7, u"甲"_s);
    store(1002, 7, u"乙"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    box.setPrLvw(false);
    box.setPrLvw(true);
    box.setPrLvw(false);
    const QString text = box.wholeText()->text();
    EXPECT_EQ(text.count(u"本文甲"_s), 1);
    EXPECT_EQ(text.count(u"本文乙"_s), 1);
    EXPECT_TRUE(text.startsWith(u"甲\n･･････････  (  作成日 24/01/01  更新日 24/01/01) \n本文甲\n\n乙"_s)) << text.toStdString();
    EXPECT_FALSE(box.isListView());
}

// Whatever filled the body (a shown message, typing, a message shown after typing), every way
// the page empties its entry leaves it empty, and the whole text of another record is its own.
TEST_F(MessageBoxTest, EveryWayOfEmptyingTheEntryEmptiesWhateverFilledTheBody)
{
    start(-1);
    store(1001, 7, u"甲"_s);
    store(1002, 8, u"乙"_s);
    data.ui.refuse = true;  // the typing is not saved when asked
    const struct {
        const char *fill;
        const char *empty;
    } cases[] = {{"shown", "消去"}, {"shown", "抽出"}, {"typed", "消去"}, {"typed", "抽出"}, {"typed", "新規"},
                 {"typed twice", "抽出"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fill) + " / " + c.empty);
        box.mbAct(u"消去"_s);
        box.mbAct(u"抽出"_s, u"9"_s);  // a record without messages: the entry is open and empty
        ASSERT_TRUE(box.body()->text().isEmpty());
        if (QByteArray(c.fill) == "shown") {
            box.mbAct(u"抽出"_s, u"7"_s);
            ASSERT_EQ(box.body()->text(), u"本文甲"_s);
        } else {
            box.body()->setSelText(u"打ちかけ"_s);
            if (QByteArray(c.fill) == "typed twice") {
                box.mbAct(u"消去"_s);
                box.mbAct(u"抽出"_s, u"9"_s);
                box.body()->setSelText(u"二度目"_s);
            }
            ASSERT_FALSE(box.body()->text().isEmpty());
        }
        const QString how = QString::fromUtf8(c.empty);
        if (how == u"抽出") {
            box.mbAct(how, u"9"_s);
        } else {
            box.mbAct(how);
        }
        EXPECT_TRUE(box.body()->text().isEmpty()) << box.body()->text().toStdString();
    }
    box.mbAct(u"抽出"_s, u"7"_s);
    box.setPrLvw(false);
    box.setPrLvw(true);
    box.mbAct(u"抽出"_s, u"8"_s);
    box.setPrLvw(false);
    EXPECT_FALSE(box.wholeText()->text().contains(u"本文甲"_s));
    EXPECT_TRUE(box.wholeText()->text().contains(u"本文乙"_s));
}

TEST_F(MessageBoxTest, EmptyIdsBecome99)
{
    start(1, u"99"_s);
    box.StFrmToID(QString(), QString());
    store(1001, 7, u"自分"_s, u"2024-01-01 00:00:00"_s, u"99"_s);
    box.mbAct(u"抽出"_s, u"7"_s);
    // Sender, recipient and user are all "99": the rule "x = R and S = U" picks a received message.
    EXPECT_EQ(uMbx::iconOf(box.list()->item(0)), 5);
}

TEST_F(MessageBoxTest, WithoutTheSidePanelTheHostsVariableBecomesModeZero)
{
    std::int16_t mode = -1;
    box.cOn(u"M"_s, u"見出"_s, QString(), mode);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(box.mode(), 0);
    // The date is typed in mode 0, once the box has a document to write under.
    EXPECT_TRUE(box.dateBox()->isReadOnly());
    box.mbAct(u"抽出"_s, u"7"_s);
    EXPECT_FALSE(box.dateBox()->isReadOnly());
    box.show();
    box.setCoLsWd(u"2400|x"_s);
    EXPECT_NEAR(box.CoLsWd().toDouble(), 2400, 30);
}

}  // namespace
}  // namespace documents_test
