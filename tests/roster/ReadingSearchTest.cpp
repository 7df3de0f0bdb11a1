// The table maintenance dialog with the reading search as a user meets it from a person list:
// kana rows over readings stored in hiragana, katakana and half-width katakana, typing through an
// input method (synthesized QInputMethodEvents) and without one (plain key text), and typed text
// that must stay text.
#include "tests/roster/MaintenanceFixture.h"

#include "windows/dialogs/sbDpF.h"

#include "grids/uKoh.h"
#include "slip/ComposingLineEdit.h"
#include "slip/uDnp.h"

#include "platform/spread/SpreadView.h"

#include "core/Convert.h"
#include "core/KanaFold.h"

#include <QInputMethodEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class ReadingSearch : public maintenance_testing::MaintenanceTest {
protected:
    ReadingSearch()
    {
        // Readings in every script the column holds, and names that look like SQL or patterns.
        const struct {
            int no;
            const char16_t *name;
            const char16_t *reading;
        } persons[] = {
            {9001, u"太田　一", u"おおた　はじめ"},  {9002, u"片岡　二", u"ｶﾀｵｶ ﾂｷﾞ"},
            {9003, u"蕪木　三", u"カブラギ　サン"},    {9004, u"山本　四", u"ヤマモト　シ"},
            {9005, u"数字　五", u"123"},             {9006, u"英字　六", u"abc"},
            {9007, u"空　七", u""},                  {9008, u"%割引", u"わりびき"},
            {9009, u"_下線", u"かせん"},             {9010, u"?疑問", u"ぎもん"},
            {9011, u"[括弧", u"かっこ"},             {9012, u"' Or '1'='1 様", u"おあ"},
            {9013, u"O'Neil & Co.", u"おにーる"},
        };
        for (const auto &p : persons) {
            write(u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当) Values (%1, '%2', '%3', '01')"_s.arg(p.no).arg(
                QString::fromUtf16(p.name).replace(u'\'', u"''"_s), QString::fromUtf16(p.reading)));
        }
        dialog = new windows::sbDpF(list());
        EXPECT_TRUE(dialog->load(u"ms個人"_s, u"かな検索と個人台帳の登録修正"_s));
        dialog->show();
        QApplication::processEvents();
    }

    // The keys listed, entry row left out.
    QStringList listedKeys() const
    {
        QStringList keys;
        for (int r = 1; r <= dialog->list().MaxRows(); ++r) {
            if (const QString key = core::CStr(dialog->list().GetTextRC(r, 1)); !key.isEmpty())
                keys << key;
        }
        return keys;
    }
    QStringList listedColumn(int column) const
    {
        QStringList values;
        for (int r = 1; r <= dialog->list().MaxRows(); ++r) {
            if (!core::CStr(dialog->list().GetTextRC(r, 1)).isEmpty())
                values << core::CStr(dialog->list().GetTextRC(r, column));
        }
        return values;
    }
    void compose(const QString &preedit, const QString &commit = QString())
    {
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty())
            event.setCommitString(commit);
        QApplication::sendEvent(&dialog->readingBox(), &event);
    }
    // How many searches ran so far: each reports its count.
    qsizetype searches() const { return panelTexts().filter(u"抽出"_s).size(); }

    QPointer<windows::sbDpF> dialog;
};

TEST_F(ReadingSearch, OpensWithTheReadingBarAndItsColumns)
{
    EXPECT_EQ(dialog->readingColumn(), u"K.sa個人"_s);
    EXPECT_EQ(dialog->nameColumn(), u"K.sz個人"_s);
    QStringList captions;
    for (int i = 0; i < 11; ++i)
        captions << dialog->rowButton(i).text();
    EXPECT_EQ(captions.join(QString()), u"あかさたなはまやらわ英"_s);
    EXPECT_EQ(dialog->editState(), 1);
    EXPECT_EQ(dialog->menuArray(u"mnSelc"_s), nullptr) << "no extraction menu";
}

// A row holds the readings from its first kana up to the next row's, in any kana script.
TEST_F(ReadingSearch, AKanaRowListsItsReadingsWhateverTheirScript)
{
    const struct {
        int button;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {0, {u"9001"_s, u"9012"_s, u"9013"_s}, {u"9002"_s, u"9005"_s}},
        {1, {u"1001"_s, u"9002"_s, u"9003"_s, u"9009"_s, u"9011"_s, u"9010"_s}, {u"9001"_s, u"9006"_s}},
        {7, {u"9004"_s}, {u"9003"_s}},
        {9, {u"1004"_s, u"9008"_s}, {u"9004"_s}},
        {10, {u"9005"_s, u"9006"_s, u"9007"_s}, {u"9001"_s, u"9002"_s, u"1001"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        QTest::mouseClick(&dialog->rowButton(c.button), Qt::LeftButton);
        const QStringList keys = listedKeys();
        for (const QString &key : c.present)
            EXPECT_TRUE(keys.contains(key)) << key.toStdString();
        for (const QString &key : c.absent)
            EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        EXPECT_EQ(dialog->currentKey(), core::CStr(dialog->list().GetText(1, 0)).trimmed()) << "the editor follows";
    }
    // Every hiragana reading from か up to さ of the practice data, and the three added ones.
    QTest::mouseClick(&dialog->rowButton(1), Qt::LeftButton);
    const int practice = read(u"Select count(*) From ms個人 Where no個人 < 9000 And sa個人 >= 'か' Collate Binary "
                              "And sa個人 < 'さ' Collate Binary"_s)
                             .toInt();
    EXPECT_EQ(listedKeys().size(), practice + 5);
}

TEST_F(ReadingSearch, ACompositionInKanaNarrowsByReadingAndOnlyWhenItChanges)
{
    compose(u"や"_s);
    const qsizetype afterFirst = searches();
    compose(u"やま"_s);
    const QStringList keys = listedKeys();
    EXPECT_TRUE(keys.contains(u"9004"_s)) << "ヤマモト is found by やま";
    for (const QString &reading : listedColumn(2))
        EXPECT_TRUE(core::kanaFold(reading).startsWith(u"やま"_s)) << reading.toStdString();
    EXPECT_EQ(searches(), afterFirst + 1);
    compose(u"やま"_s);
    EXPECT_EQ(searches(), afterFirst + 1) << "an unchanged reading searches nothing";
    compose(QString());
    EXPECT_TRUE(listedKeys().isEmpty()) << "an emptied reading empties the list";
}

// The list keeps its width whether a reading finds more rows than the pane shows or a single
// one: the columns do not jump sideways under the typing.
// A reading that goes on with a character outside the basic plane, or with U+FFFF itself, still
// begins with what was typed.
TEST_F(ReadingSearch, AReadingGoingOnWithAnyCharacterIsFoundByItsBeginning)
{
    write(u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当) Values (9101, '𠮷田　八', 'よし𠮷だ', '01')"_s);
    write(u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当) Values (9102, '記号　九', 'よし\uffff', '01')"_s);
    write(u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当) Values (9103, '吉井　十', 'よしい', '01')"_s);
    compose(u"よし"_s);
    const QStringList keys = listedKeys();
    for (const QString &key : {u"9101"_s, u"9102"_s, u"9103"_s})
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    compose(u"よしい"_s);
    EXPECT_EQ(listedKeys(), QStringList{u"9103"_s});
}

TEST_F(ReadingSearch, TheListKeepsItsWidthWhileTheRowsComeAndGo)
{
    for (int i = 0; i < 60; ++i)
        write(u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当) Values (%1, '布施', 'ぬぬの %2', '01')"_s.arg(9100 + i).arg(i));
    write(u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当) Values (9200, '布施', 'ぬぬね', '01')"_s);
    const QWidget &cells = *dialog->list().GtObject().view().viewport();
    compose(u"ぬぬ"_s);
    QApplication::processEvents();
    ASSERT_EQ(listedKeys().size(), 61);
    const int wide = cells.width();
    compose(u"ぬぬね"_s);
    QApplication::processEvents();
    ASSERT_EQ(listedKeys(), QStringList{u"9200"_s});
    EXPECT_EQ(cells.width(), wide);
    EXPECT_TRUE(dialog->list().GtObject().view().verticalScrollBar()->isVisible());
}

TEST_F(ReadingSearch, AConvertedOrFinishedCompositionNarrowsByName)
{
    compose(u"やまもと"_s);
    compose(u"山本"_s);
    EXPECT_EQ(listedColumn(3).filter(u"山本"_s).size(), listedKeys().size());
    EXPECT_TRUE(listedKeys().contains(u"9004"_s));
    compose(QString(), u"蕪木"_s);
    EXPECT_EQ(dialog->readingBox().text(), u"蕪木"_s);
    EXPECT_EQ(listedKeys(), QStringList{u"9003"_s});
}

TEST_F(ReadingSearch, PlainKanaTextSearchesByReadingAndEnterByNameWithTheFocusOnTheList)
{
    for (QChar c : u"かぶら"_s)
        QTest::sendKeyEvent(QTest::Click, &dialog->readingBox(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(listedKeys(), QStringList{u"9003"_s});
    const qsizetype before = searches();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp})
        QTest::keyClick(&dialog->readingBox(), key);
    EXPECT_EQ(searches(), before) << "moving keys search nothing";

    dialog->readingBox().clear();
    QTest::keyClicks(&dialog->readingBox(), u"O'N"_s);
    EXPECT_EQ(searches(), before) << "Latin text waits for Enter";
    dialog->activateWindow();
    QTest::keyClick(&dialog->readingBox(), Qt::Key_Return);
    EXPECT_EQ(listedKeys(), QStringList{u"9013"_s});
    EXPECT_TRUE(dialog->list().hasFocus() || !dialog->isActiveWindow());
    QApplication::processEvents();
    EXPECT_EQ(dialog->currentKey(), u"9013"_s) << "the editor follows once the typing pauses";
}

// Enter on text left in kana keeps the persons with that reading and adds names written in kana.
TEST_F(ReadingSearch, EnterOnUnconvertedKanaListsTheReadingAndKanaNames)
{
    write(u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当) Values (9020, 'かぶらや商店', 'しょうてん', '01')"_s);
    dialog->readingBox().setText(u"かぶら"_s);
    QTest::keyClick(&dialog->readingBox(), Qt::Key_Return);
    EXPECT_EQ(listedKeys(), (QStringList{u"9020"_s, u"9003"_s})) << "in the order of the readings";
}

// Typed text is matched as it stands: quotes and wildcards find only names beginning with them.
TEST_F(ReadingSearch, HostileTypedTextFindsOnlyNamesBeginningWithIt)
{
    const struct {
        const char16_t *typed;
        const char16_t *key;
    } cases[] = {{u"' Or '1'='1", u"9012"}, {u"%", u"9008"}, {u"_", u"9009"}, {u"?", u"9010"}, {u"[", u"9011"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        dialog->readingBox().setText(QString::fromUtf16(c.typed));
        QTest::keyClick(&dialog->readingBox(), Qt::Key_Return);
        EXPECT_EQ(listedKeys(), QStringList{QString::fromUtf16(c.key)});
    }
    // A reading with a quote stays a value too.
    dialog->list().dbSLC(QString(), windows::sbDpF::readingCondition(u"K.sa個人"_s, u"' Or '1'='1"_s));
    EXPECT_TRUE(listedKeys().isEmpty());
}

TEST_F(ReadingSearch, SavingAChangedReadingWritesItAndTheRowFollows)
{
    QTest::mouseClick(&dialog->rowButton(0), Qt::LeftButton);
    bool refused = false;
    const int row = listedKeys().indexOf(u"9001"_s) + 1;
    ASSERT_GT(row, 0);
    dialog->list().spRwSlc(row, refused);
    ASSERT_EQ(dialog->currentKey(), u"9001"_s);
    dialog->editor().SetText(u"sz住所1"_s, u"東京都港区"_s);
    dialog->fnEdt();
    dialog->fnMenu(3, 4);
    EXPECT_EQ(read(u"Select sz住所1 From ms個人 Where no個人=9001"_s), u"東京都港区"_s);
    EXPECT_EQ(dialog->editState(), 5);
}

}  // namespace
