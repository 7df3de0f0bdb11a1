// The companion form's popups: what each choice leaves for the view, the repeat entry, the
// display and header checks, visibility by document type, the insert templates, the dialog's
// frame handling and the centimetre conversions.
#include "EditorFixture.h"

#include "core/Convert.h"
#include "documents/editor/sbTxm.h"
#include "platform/win/Twips.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace documents_test {
namespace {

using documents::sbTxm;

// Triggers the form's menu actions and reads what they leave behind: the job number in iRJb and
// its option in vOpt. choose() clears the job first, so 0 afterwards means that the entry gave no
// job. Captions, checks and visibility stay in the form from one choice to the next, so in several
// tests the steps build on each other and their order matters. Dialogs are answered by a handler
// queued before the call that opens them.
class CompanionTest : public EditorEnvironment {
protected:
    QAction *entry(const QString &menu, int index) { return form.menu(menu).at(index); }
    // Chooses an entry as the user does, after the view's reset.
    void choose(const QString &menu, int index)
    {
        form.iRJb = 0;
        entry(menu, index)->trigger();
    }
    // The second edit entry serves both as redo and as repeat, so its text tells which of the two
    // it offers now.
    QString repeatCaption() { return entry(u"mnEdit"_s, 1)->text(); }

    sbTxm form;
};

TEST_F(CompanionTest, TheSecondEditEntryOffersRedoNothingOrTheRepeat)
{
    struct Step {
        const char *name;
        QString menu;
        int index;
        std::int32_t job;
        core::Variant option;
        QString caption;  // of the second edit entry afterwards
    };
    const QString repeat = u"繰り返し(&R)\u3000"_s;
    // The steps share one form, and mnEdit 1 acts on what the step before it left. After "clear"
    // it gives job 20 again; after "left column" it gives job 80 with an empty option, not 左;
    // after a picture it gives no job at all. Moving a row changes what the next one expects.
    const Step steps[] = {
        {"undo", u"mnEdit"_s, 0, 11, {}, u"やり直し(&R)"_s},
        {"redo", u"mnEdit"_s, 1, 12, {}, u"やり直しできません"_s},
        {"clear", u"mnEdit"_s, 9, 20, {}, repeat + u"ｸﾘｱ"_s},
        {"clear repeated", u"mnEdit"_s, 1, 20, {}, repeat + u"ｸﾘｱ"_s},
        {"left column", u"mnTins"_s, 2, 80, u"左"_s, repeat + u"表挿入"_s},
        {"table insert repeated", u"mnEdit"_s, 1, 80, {}, repeat + u"表挿入"_s},
        {"picture", u"mnLocal"_s, 3, 33, std::int16_t(3), repeat + u"画像"_s},
        {"sized picture", u"mnLocal"_s, 4, 34, std::int16_t(4), repeat + u"画像"_s},
        {"picture repeated gives nothing", u"mnEdit"_s, 1, 0, {}, repeat + u"画像"_s},
        {"link changed", u"mnLocal"_s, 12, 50, std::int16_t(1), repeat + u"ﾊｲﾊﾟｰﾘﾝｸの修正"_s},
        {"indent by one", u"mnSelc"_s, 17, 54, std::int16_t(0), repeat + u"字下げ"_s},
        {"indent asked", u"mnSelc"_s, 18, 54, std::int16_t(1), repeat + u"文字数を指定して字下げ"_s},
        {"style", u"mnSelc"_s, 4, 60, std::int16_t(4), repeat + u"ｽﾀｲﾙ"_s},
        {"user styles", u"mnUser"_s, 2, 66, {}, repeat + u"ﾕｰｻﾞｰｽﾀｲﾙ"_s},
        {"wmf picture", u"mnLocal"_s, 5, 35, std::int16_t(5), repeat + u"画像 WMF形式"_s},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // A leftover option would show up in the comparison, so a job that carries none has to
        // empty vOpt itself. For job 0 the option is not looked at.
        form.vOpt = u"stale"_s;
        choose(step.menu, step.index);
        EXPECT_EQ(form.iRJb, step.job);
        if (step.job != 0) {
            EXPECT_EQ(form.vOpt, step.option);
        }
        EXPECT_EQ(repeatCaption(), step.caption);
    }
}

TEST_F(CompanionTest, OpeningADocumentHeaderOrFooterSubmenuOnlyChangesTheRepeatEntry)
{
    for (const auto &[menu, caption] : {std::pair{u"mnInsDc"_s, u"文書"_s}, std::pair{u"mnHeader"_s, u"ﾍｯﾀﾞｰ"_s},
                                        std::pair{u"mnFooter"_s, u"ﾌｯﾀｰ"_s}}) {
        form.iRJb = 0;
        // Qt emits this signal before a popup opens; emitting it here runs the form's handler
        // without showing a menu.
        emit form.menu(menu).menu->aboutToShow();
        EXPECT_EQ(form.iRJb, 0);
        EXPECT_EQ(repeatCaption(), u"繰り返し(&R)\u3000"_s + caption);
        // The repeat entry now names the submenu, yet choosing it yields no job, because opening a
        // submenu is not a command that can be run again.
        choose(u"mnEdit"_s, 1);
        EXPECT_EQ(form.iRJb, 0) << caption.toStdString();
    }
}

TEST_F(CompanionTest, PasteEntriesLeaveTheirWordWithoutTouchingTheRepeatEntry)
{
    const std::pair<int, QString> pastes[] = {{0, u"OBJ"_s}, {2, u"PIC"_s}, {3, u"TXT"_s}};
    for (const auto &[index, word] : pastes) {
        choose(u"mnPast"_s, index);
        EXPECT_EQ(form.iRJb, 15);
        EXPECT_EQ(form.vOpt, core::Variant(word));
    }
    // Still the redo caption: a repeatable choice would have replaced it with the 繰り返し prefix and
    // a name.
    EXPECT_EQ(repeatCaption(), u"やり直し(&R)"_s);
    EXPECT_EQ(entry(u"mnPast"_s, 0)->shortcut(), QKeySequence(u"Ctrl+V"_s));
}

TEST_F(CompanionTest, DisplayEntriesInvertOrSetAllChecksAndPassTheSignedBar)
{
    const QString disp = u"mnDisp"_s;
    const auto checks = [&] {
        QString marks;
        for (int i = 0; i <= 4; ++i)
            marks += entry(disp, i)->isChecked() ? u'1' : u'0';
        return marks;
    };
    EXPECT_EQ(checks(), u"11110"_s);
    // The option is the entry's index plus one, negative when the check goes off: entry 0 gives
    // -1, then 1 when it is chosen again. Entry 6 sets the five checks and gives 7, entry 7 clears
    // them and gives -8. Each row starts from the checks the row before it left, so 00100 follows
    // only from 00000.
    const struct {
        int index;
        int bar;
        QString after;
    } cases[] = {{0, -1, u"01110"_s}, {0, 1, u"11110"_s}, {4, 5, u"11111"_s}, {7, -8, u"00000"_s},
                 {2, 3, u"00100"_s}, {6, 7, u"11111"_s}};
    for (const auto &c : cases) {
        choose(disp, c.index);
        EXPECT_EQ(form.iRJb, 27);
        EXPECT_EQ(core::CInt(form.vOpt), c.bar) << c.index;
        EXPECT_EQ(checks(), c.after) << c.index;
    }
}

TEST_F(CompanionTest, HeaderAndFooterEntriesCarryTheirBitWithTheNewCheck)
{
    // Checked beforehand so that choosing the entry turns it off, which gives its bit 2 a minus
    // sign.
    entry(u"mnHeader"_s, 1)->setChecked(true);
    choose(u"mnHeader"_s, 1);
    EXPECT_EQ(form.iRJb, 56);
    EXPECT_EQ(core::CInt(form.vOpt), -2);
    EXPECT_FALSE(entry(u"mnHeader"_s, 1)->isChecked());
    choose(u"mnFooter"_s, 0);
    // The footer entries use the bits 4 and 8, so they cannot be mistaken for the header's 2. They
    // are positive here because the check goes on.
    EXPECT_EQ(core::CInt(form.vOpt), 4);
    choose(u"mnFooter"_s, 1);
    EXPECT_EQ(core::CInt(form.vOpt), 8);
}

TEST_F(CompanionTest, DocumentTypeDecidesWhichEntriesShow)
{
    struct Seen {
        QString menu;
        int index;
    };
    // The order fixes the meaning of the mark strings below. For type 4, 11111000011 hides the
    // sixth to ninth entries, mnLocal 14, 0, 23 and 24, and shows 27 and 28. Types -1 and -2
    // differ in the sixth mark alone.
    const Seen watched[] = {{u"mnSelc"_s, 0}, {u"mnSelc"_s, 3}, {u"mnSelc"_s, 4}, {u"mnSelc"_s, 5},
                            {u"mnUser"_s, 2}, {u"mnLocal"_s, 14}, {u"mnLocal"_s, 0}, {u"mnLocal"_s, 23},
                            {u"mnLocal"_s, 24}, {u"mnLocal"_s, 27}, {u"mnLocal"_s, 28}};
    // One mark per watched entry, in order.
    const std::pair<int, QString> types[] = {
        {-1, u"01000011100"_s}, {-2, u"01000111100"_s}, {1, u"11111011100"_s}, {2, u"11111011111"_s},
        {4, u"11111000011"_s}};
    for (const auto &[type, expected] : types) {
        // The types are applied in turn to the same form, so a call must also bring back what an
        // earlier type hid: mnSelc 0 is hidden by -2 and shown again by 1.
        form.cTyp(type);
        QString shown;
        for (const Seen &seen : watched)
            shown += entry(seen.menu, seen.index)->isVisible() ? u'1' : u'0';
        EXPECT_EQ(shown, expected) << type;
    }
}

TEST_F(CompanionTest, ResettingTheDocumentAsksFirst)
{
    for (const bool refuse : {false, true}) {
        ui.refuse = refuse;
        choose(u"mnEdit"_s, 8);
        // Job 2 is left only after a yes; a refusal keeps the 0 that choose() set.
        EXPECT_EQ(form.iRJb, refuse ? 0 : 2);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().message, u"文書全体を初期化して良いですか"_s);
        EXPECT_TRUE(ui.messages.back().question);
    }
}

TEST_F(CompanionTest, ObjectPopupLeavesTheChosenIndex)
{
    for (int index : {0, 7, 21}) {
        // No entry has index -1, so a result of 0 must come from the choice itself.
        form.iOndx = -1;
        entry(u"mnObjct"_s, index)->trigger();
        EXPECT_EQ(form.iOndx, index);
    }
}

TEST_F(CompanionTest, TemplatePatternsMatchWithRegardToLetterCase)
{
    const QString sub = folder.path() + u"Sub/"_s;
    QDir().mkpath(sub);
    for (const QString &name : {u"$案内.doc"_s, u"$地図.DOC"_s, u"案内.doc"_s, u"$a1.txt"_s, u"$ab.txt"_s, u"$b7.txt"_s})
        QFile(sub + name).open(QIODevice::WriteOnly);
    // The patterns follow the wildcard rules of Basic's Like: # takes one digit, ? any one
    // character, [a] a character of the set and [!a] one outside it. So $?#.txt takes $a1 and $b7
    // but not $ab, and *.DOC leaves out the names ending in .doc.
    const struct {
        QString pattern;
        QStringList listed;
    } cases[] = {
        {u"$*.doc"_s, {u"$案内.doc"_s}},
        {u"$?#.txt"_s, {u"$a1.txt"_s, u"$b7.txt"_s}},
        {u"$[a]*.txt"_s, {u"$a1.txt"_s, u"$ab.txt"_s}},
        {u"$[!a]*.txt"_s, {u"$b7.txt"_s}},
        {u"*.DOC"_s, {u"$地図.DOC"_s}},
    };
    for (const auto &c : cases) {
        form.SetInsTmplt(sub, c.pattern);
        QStringList listed;
        for (QAction *action : form.menu(u"mnInsDcTp"_s).items)
            listed << action->text();
        EXPECT_EQ(listed, c.listed) << c.pattern.toStdString();
        EXPECT_TRUE(entry(u"mnInsDc"_s, 3)->isVisible());
    }
    // A pattern that matches nothing and a folder that does not exist have the same effect: the
    // template entry disappears from the insert menu.
    form.SetInsTmplt(sub, u"*.rtf"_s);
    EXPECT_FALSE(entry(u"mnInsDc"_s, 2)->isVisible());
    EXPECT_FALSE(entry(u"mnInsDc"_s, 3)->isVisible());
    form.SetInsTmplt(folder.path() + u"none/"_s, u"*"_s);
    EXPECT_FALSE(entry(u"mnInsDc"_s, 3)->isVisible());
}

TEST_F(CompanionTest, ChoosingATemplateInsertsItAtTheCaretWithoutAJob)
{
    const QString sub = folder.path() + u"Sub/"_s;
    QDir().mkpath(sub);
    QFile file(sub + u"$挨拶.txt"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("拝啓").toUtf8());
    file.close();
    TxControl control;
    control.setSelText(u"AB"_s);
    // Puts the caret between A and B, so the result shows that the text went in at the caret and
    // not at either end.
    control.setSelStart(1);
    form.cOn(&control);
    form.SetInsTmplt(sub, u"$*.txt"_s);
    choose(u"mnInsDcTp"_s, 0);
    EXPECT_EQ(form.iRJb, 0);
    EXPECT_EQ(control.text(), u"A拝啓B"_s);
    file.remove();
    choose(u"mnInsDcTp"_s, 0);  // gone since: ignored
    EXPECT_EQ(control.text(), u"A拝啓B"_s);
}

TEST_F(CompanionTest, ReplaceOpensTheFindTabsWithoutButtonsAndComesBackAsFind)
{
    QString code = u"RP"_s;
    QString answer = u"x"_s;
    bool seen = false;
    // Act returns only after its dialog has closed, so the handler is queued first. seen proves
    // that it ran; otherwise the expectations inside it would be skipped unnoticed.
    answerNextDialog([&](QDialog &dialog) {
        seen = true;
        EXPECT_EQ(dialog.windowTitle(), u"検索･置換"_s);
        EXPECT_EQ(form.srTab()->currentIndex(), 1);
        EXPECT_TRUE(form.srTab()->isVisible());
        EXPECT_FALSE(form.cmOk(0)->isVisible());
        EXPECT_FALSE(form.cmOk(1)->isVisible());
        dialog.close();
    });
    // Both arguments are in-out: code goes in as RP and comes back as FD.
    form.Act(code, answer);
    EXPECT_TRUE(seen);
    EXPECT_EQ(code, u"FD"_s);
}

TEST_F(CompanionTest, TableFrameInsertsOnOkAndEscCancels)
{
    TxControl control;
    form.cOn(&control);
    // The least size is given in twips, 1440 to the inch, and converted for the form's screen. At
    // 96 dpi a pixel is 15 twips, which makes about 486 by 180 pixels.
    const QSize least = platform::win::twipsToPixels(QSize(7300, 2700), &form);
    // Esc closes without the table; OK inserts the loaded five rows of one column.
    answerNextDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"表の設定"_s);
        EXPECT_GE(dialog.width(), least.width());
        EXPECT_GE(dialog.height(), least.height());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &esc);
    });
    form.Act(u"TB"_s, QString());
    EXPECT_EQ(control.text(), QString());
    answerNextDialog([&](QDialog &) { form.cmOk(0)->click(); });
    form.Act(u"TB"_s, QString());
    // tableAtCaret() answers for the place of the caret, so the caret is moved into the new table
    // first.
    control.setSelStart(1);
    const int table = control.tableAtCaret();
    ASSERT_NE(table, 0);
    EXPECT_EQ(control.rowCount(table), 5);
    EXPECT_EQ(control.columnCount(table), 1);
}

TEST_F(CompanionTest, CentimetreTextsAndTwips)
{
    // A centimetre is taken as 567 twips and shown with two decimals: 850 / 567 is 1.499 and
    // becomes 1.50, 12240 / 567 is 21.587 and becomes 21.59.
    const std::pair<float, QString> toText[] = {{567, u"1.00"_s}, {0, u"0.00"_s}, {1134, u"2.00"_s}, {850, u"1.50"_s},
                                               {12240, u"21.59"_s}};
    for (const auto &[twips, text] : toText)
        EXPECT_EQ(sbTxm::sTwpsDlg(twips), text) << twips;
    // A comma counts as the decimal point, and spaces and a unit are ignored. Halves round to the
    // even number: 2.5 cm is 1417.5 and gives 1418, 1.5 cm is 850.5 and gives 850, 0.5 cm is 283.5
    // and gives 284. Text without a number gives 0, and so does 99999999, whose twips would not
    // fit 32 bits.
    const std::pair<QString, std::int32_t> toTwips[] = {{u"1"_s, 567}, {u"2,5"_s, 1418}, {u" 1.5cm"_s, 850},
                                                       {u"abc"_s, 0}, {u"0.5"_s, 284}, {u"99999999"_s, 0}};
    for (const auto &[text, twips] : toTwips)
        EXPECT_EQ(sbTxm::nDlgTwps(text), twips) << text.toStdString();
}

}  // namespace
}  // namespace documents_test
