/*
 * Checks the message box by its answers, its look and its size. Act blocks until the box closes,
 * so each test first hands whenModalShown a function that inspects or operates the box once it is
 * up, and only then calls Act. The result is true for a refusal, and every way of dismissing the
 * box other than Yes or OK counts as one. The last test goes through Sys::syMsgBox instead, where
 * the answer comes back through a pointer and the busy flag is watched.
 */
#include "core/Messages.h"
#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "shell/ShellUiHost.h"
#include "shell/sbMsg.h"

#include "tests/support/Waits.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using platform::win::twipsToPixels;

// Index 0 is Yes, or OK in a box with one button, and index 1 is No. The buttons are found by
// object name, so renaming them in the box gives null here.
QPushButton *button(shell::sbMsg &box, int index)
{
    return box.findChild<QPushButton *>(QStringLiteral("Command1_%1").arg(index));
}

// Serves the icons as well as the text, since the imMsg_ pictures are labels too.
QLabel *label(shell::sbMsg &box, const QString &name)
{
    return box.findChild<QLabel *>(name);
}

// One way to end the box and the result Act must give. With question false the box has the single
// OK button; refused is true for No.
struct AnswerCase {
    const char *name;
    bool question;
    std::function<void(shell::sbMsg &)> act;
    bool refused;
};

class MessageBoxAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(MessageBoxAnswers, KeysButtonsAndCloseGiveTheAnswer)
{
    const AnswerCase &c = GetParam();
    testing_support::whenModalShown<shell::sbMsg>(c.act);
    shell::sbMsg box;
    EXPECT_EQ(box.Act(QStringLiteral("問合"), QStringLiteral("個人台帳"), QStringLiteral("削除しますか"), c.question),
              c.refused);
    EXPECT_FALSE(box.isVisible());
}

// Shift and Ctrl do not change what Y and N mean. N also ends the box that has only OK, and still
// reports a refusal, whereas a click on OK does not. The last argument names each test after its
// case, so the names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shell, MessageBoxAnswers,
    testing::Values(
        AnswerCase{"KeyY", true, [](shell::sbMsg &b) { QTest::keyClick(&b, Qt::Key_Y); }, false},
        AnswerCase{"KeyN", true, [](shell::sbMsg &b) { QTest::keyClick(&b, Qt::Key_N); }, true},
        AnswerCase{"ShiftN", true, [](shell::sbMsg &b) { QTest::keyClick(&b, Qt::Key_N, Qt::ShiftModifier); }, true},
        AnswerCase{"CtrlY", true, [](shell::sbMsg &b) { QTest::keyClick(&b, Qt::Key_Y, Qt::ControlModifier); }, false},
        AnswerCase{"ClickYes", true, [](shell::sbMsg &b) { QTest::mouseClick(button(b, 0), Qt::LeftButton); }, false},
        AnswerCase{"ClickNo", true, [](shell::sbMsg &b) { QTest::mouseClick(button(b, 1), Qt::LeftButton); }, true},
        AnswerCase{"CloseButtonIsNo", true, [](shell::sbMsg &b) { b.close(); }, true},
        AnswerCase{"EscapeIsNo", true, [](shell::sbMsg &b) { QTest::keyClick(&b, Qt::Key_Escape); }, true},
        AnswerCase{"EnterIsYes", true, [](shell::sbMsg &b) { QTest::keyClick(button(b, 0), Qt::Key_Return); }, false},
        AnswerCase{"NClosesTheOneButtonBox", false, [](shell::sbMsg &b) { QTest::keyClick(&b, Qt::Key_N); }, true},
        AnswerCase{"ClickOk", false, [](shell::sbMsg &b) { QTest::mouseClick(button(b, 0), Qt::LeftButton); }, false}),
    [](const testing::TestParamInfo<AnswerCase> &p) { return std::string(p.param.name); });

struct LookCase {
    const char16_t *kind;
    int icon;  // the visible icon, -1 for none
    bool white;
};

class MessageBoxLook : public testing::TestWithParam<LookCase> {};

TEST_P(MessageBoxLook, KindShowsItsIconBackgroundAndLeavesRoomForIt)
{
    const LookCase &c = GetParam();
    const QString kind = QString::fromUtf16(c.kind);
    testing_support::whenModalShown<shell::sbMsg>([&c](shell::sbMsg &box) {
        // An icon of -1 equals no index, so all four pictures must then be hidden.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(label(box, QStringLiteral("imMsg_%1").arg(i))->isVisible(), i == c.icon) << i;
        // The text starts 100 twips from the left, or 676 when an icon takes its 576 first.
        const int iconRoom = c.icon < 0 ? 0 : 576;
        EXPECT_EQ(label(box, QStringLiteral("Label1"))->x(), twipsToPixels(iconRoom + 100, &box));
        EXPECT_EQ(box.palette().color(QPalette::Window) == QColor(Qt::white), c.white);
        EXPECT_EQ(button(box, 0)->text(), QStringLiteral("&OK"));
        // The second button exists in a box without a question too, but hidden, so the lookup is
        // not null.
        EXPECT_FALSE(button(box, 1)->isVisible());
        box.close();
    });
    shell::sbMsg box;
    box.Act(kind, QString(), QStringLiteral("本文"), false);
}

// Only 警告 has the white background. The empty kind covers the box without an icon, whose text
// moves left into the free room.
INSTANTIATE_TEST_SUITE_P(Shell, MessageBoxLook,
                         testing::Values(LookCase{u"警告", 0, true}, LookCase{u"問合", 1, false},
                                         LookCase{u"注意", 2, false}, LookCase{u"情報", 3, false},
                                         LookCase{u"", -1, false}));

TEST(MessageBox, QuestionShowsYesLeftOfNoInTheBottomRightCorner)
{
    testing_support::whenModalShown<shell::sbMsg>([](shell::sbMsg &box) {
        QPushButton *yes = button(box, 0);
        QPushButton *no = button(box, 1);
        EXPECT_EQ(yes->text(), QStringLiteral("はい(&Y)"));
        EXPECT_EQ(no->text(), QStringLiteral("いいえ(&N)"));
        EXPECT_LT(yes->geometry().right(), no->geometry().left());
        // Two pixels of tolerance cover the rounding from twips and QRect::right, which is one
        // less than left plus width.
        EXPECT_NEAR(box.width() - no->geometry().right(), twipsToPixels(100, &box), 2);
        EXPECT_NEAR(box.height() - no->geometry().bottom(), twipsToPixels(100, &box), 2);
        box.close();
    });
    shell::sbMsg box;
    box.Act(QString(), QString(), QStringLiteral("続けますか"), true);
}

TEST(MessageBox, LongMessageGrowsTheBoxWithinTheWorkAreaAndIsShownWhole)
{
    // 14 characters repeated 40 times give 560, far more than the design size holds.
    const QString message = QString(QStringLiteral("住所の更新を確認して下さい。")).repeated(40);
    testing_support::whenModalShown<shell::sbMsg>([&message](shell::sbMsg &box) {
        const QSize design = platform::win::twipsToPixels(QSize(shell::sbMsg::kWidthTwips, shell::sbMsg::kHeightTwips), &box);
        // Areas are compared because the box may grow in width, in height or in both.
        EXPECT_GT(box.width() * box.height(), design.width() * design.height());
        const QRect work = box.screen()->availableGeometry();
        EXPECT_TRUE(work.contains(box.frameGeometry().topLeft()) && box.height() <= work.height());
        QLabel *text = label(box, QStringLiteral("Label1"));
        // heightForWidth is the height the wrapped text needs at the label's actual width; a lower
        // label would cut off its last lines.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_EQ(text->text(), message);
        box.close();
    });
    shell::sbMsg box;
    box.Act(QStringLiteral("情報"), QString(), message, false);
}

TEST(MessageBox, CarriageReturnBreaksTheLine)
{
    testing_support::whenModalShown<shell::sbMsg>([](shell::sbMsg &box) {
        QLabel *text = label(box, QStringLiteral("Label1"));
        // The message is passed with \r and the label must hold \n in its place. The height check
        // below then shows that two lines really have room.
        EXPECT_EQ(text->text(), QStringLiteral("画面の表示位置が起動時と異なります\n次回この位置･ｻｲｽﾞで起動しますか"));
        const QFontMetrics metrics(text->font());
        EXPECT_GE(text->height(), 2 * metrics.height());
        box.close();
    });
    shell::sbMsg box;
    box.Act(QString(), QStringLiteral("業務終了"),
            QStringLiteral("画面の表示位置が起動時と異なります\r次回この位置･ｻｲｽﾞで起動しますか"), true);
}

TEST(MessageBox, LeavesTheProgramIdleWhateverItWasBefore)
{
    // While this host lives, Sys::syMsgBox shows its message in an sbMsg.
    shell::ShellUiHost host;
    Sys::bBusy = true;
    testing_support::whenModalShown<shell::sbMsg>([](shell::sbMsg &box) {
        EXPECT_FALSE(Sys::bBusy) << "the box leaves the busy state before it waits for the user";
        QTest::keyClick(&box, Qt::Key_Y);
    });
    // Starts as true, the value for a refusal, so the false after Y must have been written by the
    // call.
    bool answer = true;
    Sys::syMsgBox(QStringLiteral("問合:保存しますか"), &answer, QStringLiteral("題"));
    EXPECT_FALSE(answer);
    EXPECT_FALSE(Sys::bBusy);
}

}  // namespace
