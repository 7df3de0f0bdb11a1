// The memo box on the item fixture: the update it derives from its SELECT (and the SELECTs it
// refuses), the round trip of a text with apostrophes, "?" and line breaks read back with
// sqlite3, keys with "|", the change event, the caption strip and the length limit (said when
// it refuses input, never applied to a loaded text).
#include "slip/uMem.h"

#include "tests/slip/HeaderTestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

namespace {

using namespace headertest;
using slip::uMem;

const QString kMemoSelect = u"Select st備考 From ms品目 Where no品目=?"_s;

class MemoTest : public HeaderTest {
protected:
    uMem &makeMemo(const QString &select = kMemoSelect)
    {
        auto *memo = new uMem(&window);
        memo->setGeometry(0, 0, 300, 90);
        memo->SetSQL(select);
        memo->StSize();
        window.show();
        return *memo;
    }
    QString storedMemo(int key) const
    {
        return read(u"Select replace(replace(st備考, char(13), '<CR>'), char(10), '<LF>') From ms品目 Where no品目 = "_s +
                    QString::number(key));
    }
};

TEST_F(MemoTest, TheUpdateComesFromTheSelectInLowerCase)
{
    for (const QString &select : {kMemoSelect, u"SELECT ST備考 FROM MS品目 WHERE NO品目 = ?"_s, u" select st備考  from ms品目 where no品目=?"_s}) {
        uMem &memo = makeMemo(select);
        EXPECT_TRUE(memo.updateText().startsWith(u"Update ms品目 Set st備考=? where no品目"_s)) << memo.updateText().toStdString();
        EXPECT_EQ(memo.selectText(), select);
    }
    EXPECT_TRUE(data.ui.messages.empty());
}

TEST_F(MemoTest, OnlyAPlainOneColumnSelectBindsTheBox)
{
    for (const QString &select : {u""_s, u"Select st備考, sz品名 From ms品目 Where no品目=?"_s,
                                  u"Select st備考 From ms品目 Where no品目='?'"_s, u"Select st備考 From ms品目"_s,
                                  u"Select st備考 From ms品目 Where no品目=? ; Drop Table ms品目"_s,
                                  u"Select st備考 From ms品目 Where no品目=? Or 1=1 --"_s,
                                  u"Select st備考 From ms品目 Where no品目=? Or no品目=?"_s, u"Delete From ms品目 Where no品目=?"_s}) {
        data.ui.messages.clear();
        uMem &memo = makeMemo(select);
        ASSERT_EQ(data.ui.messages.size(), 1u) << select.toStdString();
        EXPECT_EQ(data.ui.messages[0].message, u"uMem SQLの指定が不正です"_s);
        EXPECT_TRUE(memo.updateText().isEmpty());
        bool failed = false;
        memo.mmUdt(failed, u"12"_s);
        EXPECT_TRUE(failed) << "an unbound box writes nothing";
    }
    EXPECT_EQ(read(u"Select Count(*) From ms品目"_s), u"4"_s);
}

// Stored as typed: apostrophes, "?" and inner line breaks stay; the blanks around the text and
// its trailing line breaks go. The other records stay as they were.
TEST_F(MemoTest, TheMemoIsStoredAsTypedAndReadBack)
{
    uMem &memo = makeMemo();
    memo.editor().setPlainText(u"  O'Neil's \"?\" memo\n2行目 ? '\n\n"_s);
    bool failed = true;
    memo.mmUdt(failed, u"15"_s);
    ASSERT_FALSE(failed);
    EXPECT_EQ(storedMemo(15), u"O'Neil's \"?\" memo<CR><LF>2行目 ? '"_s);
    EXPECT_EQ(storedMemo(12), u"一行目∥二行目"_s);

    uMem &other = makeMemo();
    other.mmSet(u"抽出"_s, u"1|5"_s);
    QString text;
    other.GetText(text);
    EXPECT_EQ(text, u"O'Neil's \"?\" memo\n2行目 ? '"_s) << "the key loses its \"|\" when loading";
    other.mmSet(u"抽出"_s, u"12"_s);
    other.GetText(text);
    EXPECT_EQ(text, u"一行目\n二行目"_s) << "the long-text line mark reads as a line break";
    other.mmSet(u"抽出"_s, u"99"_s);
    other.GetText(text);
    EXPECT_TRUE(text.isEmpty()) << "a record that does not exist loads an empty text";
}

// A record another terminal deleted after the memo was shown: nothing is stored, and that is said.
TEST_F(MemoTest, AMemoOfARecordDeletedElsewhereIsNotStoredAndThatIsSaid)
{
    uMem &memo = makeMemo();
    memo.mmSet(u"抽出"_s, u"15"_s);
    memo.editor().setPlainText(u"残す"_s);
    auto terminal = data.open(u"Dbs/Zelta.mdb"_s);
    data_test::run(*terminal, {u"Delete From ms品目 Where no品目=15"_s});
    data.ui.messages.clear();
    bool failed = false;
    memo.mmUdt(failed, u"15"_s);
    EXPECT_TRUE(failed);
    EXPECT_EQ(read(u"Select Count(*) From ms品目 Where no品目=15"_s), u"0"_s);
    ASSERT_EQ(data.ui.messages.size(), 1u);
    EXPECT_TRUE(data.ui.messages[0].message.startsWith(u"登録(15)は他のPCで変更または削除されています"_s))
        << data.ui.messages[0].message.toStdString();
    QString text;
    memo.GetText(text);
    EXPECT_EQ(text, u"残す"_s);
}

TEST_F(MemoTest, WithoutAKeyNothingIsLoadedOrStored)
{
    uMem &memo = makeMemo();
    memo.editor().setPlainText(u"残す"_s);
    memo.mmSet(u"抽出"_s, QString());
    QString text;
    memo.GetText(text);
    EXPECT_EQ(text, u"残す"_s);
    bool failed = false;
    memo.mmUdt(failed, QString());
    EXPECT_TRUE(failed);
    memo.mmSet(u"消去"_s);
    memo.GetText(text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(storedMemo(15), QString());
}

TEST_F(MemoTest, LoadingIsQuietTypingReportsEachChange)
{
    uMem &memo = makeMemo();
    QSignalSpy changes(&memo, &uMem::eMmChng);
    memo.mmSet(u"抽出"_s, u"12"_s);
    memo.mmSet(u"消去"_s);
    EXPECT_EQ(changes.count(), 0);
    memo.editor().setFocus();
    QTest::keyClicks(&memo.editor(), u"ab"_s);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(MemoTest, TheCaptionStripAndTheLengthLimitComeFromTheColumn)
{
    uMem &memo = makeMemo();
    EXPECT_EQ(memo.caption(), u"備考"_s);
    EXPECT_TRUE(memo.captionPanel().isVisible());
    EXPECT_EQ(memo.captionPanel().text(), u"備考"_s);
    const int strip = memo.captionPanel().width();
    EXPECT_EQ(memo.editor().geometry(), QRect(strip, 0, memo.width() - strip, memo.height()));

    uMem &bare = makeMemo(QString());
    data.ui.messages.clear();
    EXPECT_FALSE(bare.captionPanel().isVisible());
    EXPECT_EQ(bare.editor().geometry(), bare.rect()) << "without a caption the text fills the box";

    uMem &name = makeMemo(u"Select sz品名 From ms品目 Where no品目=?"_s);
    EXPECT_EQ(name.maxLength(), 30);
    name.editor().setPlainText(QString(35, u'x'));
    QString text;
    name.GetText(text);
    EXPECT_EQ(text.size(), 30);
}

// At the limit a keystroke is refused where it is typed: the text and the caret stay, and the
// host hears of no change. A paste keeps the part that fits.
TEST_F(MemoTest, AKeystrokePastTheLimitIsRefusedWhereItIsTyped)
{
    uMem &memo = makeMemo(u"Select sz品名 From ms品目 Where no品目=?"_s);
    ASSERT_EQ(memo.maxLength(), 30);
    const QString full = QString(15, u'a') + QString(15, u'b');
    memo.mmSet(u"消去"_s);
    memo.editor().setPlainText(full);
    QSignalSpy changes(&memo, &uMem::eMmChng);
    memo.editor().setFocus();
    QTextCursor cursor = memo.editor().textCursor();
    cursor.setPosition(15);
    memo.editor().setTextCursor(cursor);
    QTest::keyClicks(&memo.editor(), u"X"_s);
    QString text;
    memo.GetText(text);
    EXPECT_EQ(text, full);
    EXPECT_EQ(memo.editor().textCursor().position(), 15);
    EXPECT_EQ(changes.count(), 0);

    memo.editor().setPlainText(QString(26, u'a'));
    cursor.setPosition(10);
    memo.editor().setTextCursor(cursor);
    memo.editor().insertPlainText(u"123456"_s);
    memo.GetText(text);
    EXPECT_EQ(text, QString(10, u'a') + u"1234"_s + QString(16, u'a'));
    EXPECT_EQ(memo.editor().textCursor().position(), 14);
    ASSERT_FALSE(data.ui.panel.empty());
    EXPECT_EQ(data.ui.panel.back().first, u"入力できるのは30文字までです 長すぎる入力は入りません"_s) << "the cut is said";
}

// A stored text longer than the limit loads whole and is stored whole: only what is typed into it
// is refused.
TEST_F(MemoTest, ALoadedTextLongerThanTheLimitIsNeverShortened)
{
    const QString longer = QString(35, u'x');
    sqliteRead(dbFile(), u"Update ms品目 Set sz品名='"_s + longer + u"' Where no品目=12"_s);
    uMem &memo = makeMemo(u"Select sz品名 From ms品目 Where no品目=?"_s);
    memo.mmSet(u"抽出"_s, u"12"_s);
    QString text;
    memo.GetText(text);
    EXPECT_EQ(text, longer);
    memo.editor().setFocus();
    QTest::keyClicks(&memo.editor(), u"y"_s);
    memo.GetText(text);
    EXPECT_EQ(text, longer);
    bool failed = true;
    memo.mmUdt(failed, u"12"_s);
    ASSERT_FALSE(failed);
    EXPECT_EQ(read(u"Select sz品名 From ms品目 Where no品目=12"_s), longer);
}

}  // namespace
