// A line edit whose panel comes from a kept picture shows the pixels of one drawn anew, in each
// look it takes and after each change its picture depends on.
#include "slip/ComposingLineEdit.h"
#include "slip/KeptPanelStyle.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class KeptPanelStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setAutoFillBackground(true);
        window.resize(420, 120);
        kept = new slip::ComposingLineEdit(&window);
        plain = new slip::ComposingLineEdit(&window);
        auto *style = new slip::KeptPanelStyle;
        style->setParent(kept);
        kept->setStyle(style);
        kept->setGeometry(10, 10, 376, 26);
        plain->setGeometry(10, 60, 376, 26);
        // Neither box has the focus until a test gives it.
        elsewhere = new QWidget(&window);
        elsewhere->setFocusPolicy(Qt::StrongFocus);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        elsewhere->setFocus();
    }

    // Both boxes changed alike, then drawn again.
    void onBoth(const std::function<void(QLineEdit &)> &change)
    {
        change(*kept);
        change(*plain);
    }

    // The kept box's pixels against the plain one's, each over the window's background.
    void expectSamePixels(const char *step)
    {
        const QImage shown = window.grab().toImage();
        EXPECT_EQ(shown.copy(kept->geometry()), shown.copy(plain->geometry())) << step;
    }

    QWidget window;
    slip::ComposingLineEdit *kept = nullptr;
    slip::ComposingLineEdit *plain = nullptr;
    QWidget *elsewhere = nullptr;
};

TEST_F(KeptPanelStyleTest, ShowsWhatTheStyleDrawsInEveryLookAndAfterEveryChange)
{
    struct Step {
        const char *name;
        std::function<void(QLineEdit &)> change;
    };
    const Step steps[] = {
        {"new and empty", [](QLineEdit &) {}},
        {"a number typed", [](QLineEdit &box) { box.setText(QStringLiteral("101003")); }},
        {"disabled as saved", [](QLineEdit &box) { box.setEnabled(false); }},
        {"another number", [](QLineEdit &box) { box.setText(QStringLiteral("101004")); }},
        {"enabled again", [](QLineEdit &box) { box.setEnabled(true); }},
        {"read-only", [](QLineEdit &box) { box.setReadOnly(true); }},
        {"without a frame", [](QLineEdit &box) { box.setFrame(false); }},
        {"with it again", [](QLineEdit &box) { box.setFrame(true); }},
        {"another size", [](QLineEdit &box) { box.setGeometry(box.x(), box.y(), 300, 30); }},
        {"another base colour",
         [](QLineEdit &box) {
             QPalette look = box.palette();
             look.setColor(QPalette::Base, QColor(255, 255, 225));
             box.setPalette(look);
         }},
        {"disabled in that colour", [](QLineEdit &box) { box.setEnabled(false); }},
    };
    for (const Step &step : steps) {
        onBoth(step.change);
        expectSamePixels(step.name);
    }
}

// What lies under the box is part of its picture: the parent filling with another colour, by
// another palette (the box's own changes with it) or another role (the box's does not), draws
// it anew.
TEST_F(KeptPanelStyleTest, FollowsTheColourUnderTheBox)
{
    expectSamePixels("first colour");
    QPalette look = window.palette();
    look.setColor(QPalette::Window, QColor(200, 220, 240));
    window.setPalette(look);
    expectSamePixels("second colour");
    window.setBackgroundRole(QPalette::Dark);
    expectSamePixels("another role");
}

// A parent that fills nothing leaves the box to the style itself.
TEST_F(KeptPanelStyleTest, DrawsAnewOverAParentThatDoesNotFill)
{
    window.setAutoFillBackground(false);
    onBoth([](QLineEdit &box) { box.setText(QStringLiteral("12")); });
    expectSamePixels("no fill");
}

// The focused box has another outline; its text cursor is held still so that both show it.
TEST_F(KeptPanelStyleTest, FollowsTheFocus)
{
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        GTEST_SKIP() << "the window cannot become active here";
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    onBoth([](QLineEdit &box) { box.setText(QStringLiteral("42")); });
    kept->setFocus();
    const QImage keptFocused = window.grab().toImage().copy(kept->geometry());
    plain->setFocus();
    const QImage plainFocused = window.grab().toImage().copy(plain->geometry());
    ASSERT_TRUE(plain->hasFocus());
    EXPECT_EQ(keptFocused, plainFocused);
    elsewhere->setFocus();
    QApplication::setCursorFlashTime(flashTime);
    expectSamePixels("the focus gone from the kept box");
}

}  // namespace
