// The library's about box.
#include "KeybarFixtures.h"
#include "PageFrame.h"

#include "keybar/pages/FkAboutBox.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>

namespace keybartest {
namespace {

// Stands in for the desktop: writes down the addresses it is asked to open.
class AddressCatcher final : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Called by name through the handler registration, so it must stay a slot named open that
    // takes one QUrl.
    void open(const QUrl &address) { opened << address; }
};

TEST(AboutBox, ShowsTheControlWithTheLibrarysBuildAndNoSystemInformationButton)
{
    FkAboutBox box(nullptr);
    EXPECT_EQ(box.windowTitle(), u"TavloMan ﾊﾞｰｼﾞｮﾝ情報"_s);
    EXPECT_EQ(box.findChild<QLabel *>(u"control"_s)->text(), u"FunctionKey ActiveX Control - (Build 1.0.0.3)"_s);
    QStringList buttons;
    for (const QPushButton *button : box.findChildren<QPushButton *>())
        buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{u"OK"_s, u"Qel &WEBｻｲﾄ"_s}));
}

TEST(AboutBox, TheWebButtonOpensOnlyTheAddressBuiltIn)
{
    AddressCatcher desktop;
    // Must come before the click: from here on https addresses go to the catcher instead of a
    // browser.
    QDesktopServices::setUrlHandler(u"https"_s, &desktop, "open");
    FkAboutBox box(nullptr);
    box.findChild<QPushButton *>(u"web"_s)->click();
    // Undone before desktop leaves scope, so later https requests are not sent to it.
    QDesktopServices::unsetUrlHandler(u"https"_s);
    EXPECT_EQ(desktop.opened, QList<QUrl>{FkAboutBox::makerPage});
}

TEST(AboutBox, OpensModallyThroughTheControlAndEscapeClosesIt)
{
    ComPtr<Fkey> control = newControl();
    // Set up before Invoke, because the modal box holds Invoke until Escape closes it.
    const EachDialogAnswered<FkAboutBox> pressEscape([](FkAboutBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(control->Invoke(DISPID_AboutBox, InvokeKind::Method, {}, nullptr), S_OK);
    EXPECT_EQ(pressEscape.shown, 1);
}

TEST(AboutBox, StandsCentredOnTheScreen)
{
    EXPECT_EQ(FkAboutBox::centredOn(QSize(1024, 768), QSize(400, 300)), QPoint(312, 234));
    // Odd leftovers round down: (1025 - 400) / 2 is 312 and (769 - 300) / 2 is 234, the same
    // corner as for 1024 x 768.
    EXPECT_EQ(FkAboutBox::centredOn(QSize(1025, 769), QSize(400, 300)), QPoint(312, 234));
}

}  // namespace
}  // namespace keybartest

#include "AboutBoxTest.moc"
