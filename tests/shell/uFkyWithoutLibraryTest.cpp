// A window whose function-key bar control cannot be made still opens: keys do nothing, status
// and progress still show, and the diagnostic log says why.
#include "tests/shell/KeyBarFixture.h"

#include "core/DiagnosticLog.h"
#include "keybar/FunctionKey.h"
#include "platform/registry/Registry.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

using keybar_testing::FakeHost;

// Drives a key-bar view whose function-key control cannot be created and checks that the rest of
// it still works. The fixture gives each test an empty configuration directory and puts the old
// setting back afterwards. One test leaves the control unregistered and calls the bar through a
// host window; the other registers a path where no library exists. Both find the reason in the
// newest line of the diagnostic log.
class WithoutLibrary : public testing::Test {
protected:
    // The initialiser reads the old value before the body overwrites it.
    WithoutLibrary() : m_savedConfigHome(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
    }
    // Runs before m_configHome is destroyed, so the variable no longer names the directory when
    // that is removed.
    ~WithoutLibrary() override { qputenv("XDG_CONFIG_HOME", m_savedConfigHome); }

    // The control registered with a library that is not there.
    static void registerMissingLibrary()
    {
        platform::registry::Registry registry;
        const QString classId = keybar::CLSID_Fkey.toString();
        // The lookup takes two steps: the program name gives the class ID, whose InprocServer32
        // key gives the library path.
        registry.setValue(QStringLiteral("HKEY_CLASSES_ROOT\\Qel.FunctionKey\\CLSID"), QString(), classId);
        registry.setValue(QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\") + classId + QStringLiteral("\\InprocServer32"),
                          QString(), QStringLiteral("/nonexistent/libPellor10.so"));
        ASSERT_TRUE(registry.save());
    }

    // Looks at the newest line alone, so call it before anything else can write to the log.
    static bool logged(const QString &reason)
    {
        const QStringList lines = core::DiagnosticLog::recent();
        return !lines.isEmpty() && lines.last().contains(QStringLiteral("uFky")) && lines.last().contains(reason);
    }

private:
    QTemporaryDir m_configHome;
    QByteArray m_savedConfigHome;
};

TEST_F(WithoutLibrary, TheWindowWorksWithoutABarAndTheLogSaysTheControlIsNotRegistered)
{
    FakeHost host(QStringLiteral("Bt01"));
    EXPECT_TRUE(logged(QStringLiteral("is not registered (0x80040154)")));
    keybar_testing::addMenus(host);
    host.resize(800, 300);
    keybar_testing::showActive(host, *host.edit);
    EXPECT_EQ(host.bar->control(), nullptr);
    EXPECT_EQ(host.bar->findChild<QWidget *>(QStringLiteral("KeyBarWindow")), nullptr);

    host.bar->cOn(&host, true);
    host.bar->cKey(QStringLiteral("F5"), 1, 0, QStringLiteral("実行"));
    host.bar->cCap(QStringLiteral("F5"), QStringLiteral("開始"));
    host.bar->cKyS();
    host.bar->SetEnb(1, QStringLiteral("0"), false);
    host.bar->SetEnbByMenu();
    host.bar->SetDef();
    // The host sees the key, but no command comes of it.
    QTest::keyClick(host.edit, Qt::Key_F5);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(host.keysSeen, QStringList{QStringLiteral("F5")});

    host.bar->PanelTx(QStringLiteral("登録しました"), 2);
    // The caption is shown with five blanks added.
    EXPECT_EQ(host.bar->findChild<QLabel *>(QStringLiteral("mPnlCaption"))->text(), QStringLiteral("登録しました     "));
    host.bar->pbMax(4);
    host.bar->pbVAL(3);
    // isVisible is true only because the host window was shown above.
    EXPECT_TRUE(host.bar->findChild<QProgressBar *>(QStringLiteral("mBar"))->isVisible());
    EXPECT_EQ(host.bar->findChild<QProgressBar *>(QStringLiteral("mBar"))->value(), 3);
}

TEST_F(WithoutLibrary, AMissingLibraryIsLoggedAsOneThatCannotBeLoaded)
{
    // Must come before the view is made, since construction is what tries the library.
    registerMissingLibrary();
    shell::uFky view;
    EXPECT_EQ(view.control(), nullptr);
    // The text stops at 0x, so the test does not depend on the error code.
    EXPECT_TRUE(logged(QStringLiteral("cannot be loaded (0x"))) << core::DiagnosticLog::recent().join(u'\n').toStdString();
}

}  // namespace
