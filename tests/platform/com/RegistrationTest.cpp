/*
 * Checks that a registration script writes and removes its keys correctly, that creating a class
 * fails with the right code when its registration is missing or unusable, and that colours convert
 * both ways. The registry tests share a fixture that points the configuration folder at a
 * temporary directory. Within a test, state passes from one Registry object to another through the
 * saved store, so prepared values must be saved before the code under test runs, and a fresh
 * Registry is built to read the outcome.
 */
#include "platform/com/ClassRegistry.h"
#include "platform/com/OleColor.h"
#include "platform/com/RegistrationScript.h"

#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace com;
using namespace Qt::StringLiterals;
using platform::registry::Registry;

class UserRegistry : public testing::Test {
protected:
    // Must run before the first Registry is built, or that one would work on the user's own
    // configuration.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }
    QTemporaryDir dir;
};

// Describes a small class registration: Prog.Id\CLSID leads to {C}, and CLSID\{C} is a forced key
// with the library path below it. The shared CLSID key is NoRemove, as other classes live there
// too.
RegistrationScript script()
{
    RegistryKeySpec server{u"InprocServer32"_s, KeyMode::Normal, u"/lib/x.so"_s, {{u"ThreadingModel"_s, u"Apartment"_s}}, {}};
    RegistryKeySpec forced{u"{C}"_s, KeyMode::ForceRemove, u"Class"_s, {}, {server, {u"Control"_s, KeyMode::ForceRemove, {}, {}, {}}}};
    return RegistrationScript(u"HKEY_CLASSES_ROOT"_s,
                              {{u"Prog.Id"_s, KeyMode::Normal, u"Class"_s, {}, {{u"CLSID"_s, KeyMode::Normal, u"{C}"_s, {}, {}}}},
                               {u"CLSID"_s, KeyMode::NoRemove, {}, {}, {forced}}});
}

TEST_F(UserRegistry, ForcedKeysAreRewrittenWholeAndOtherKeysGoOnlyWhenEmpty)
{
    {
        Registry registry;
        // Two leftovers: one below a forced key, which must vanish on registering, and one in a
        // normal key, which must survive.
        registry.setValue(u"HKEY_CLASSES_ROOT\\CLSID\\{C}\\Stale"_s, {}, u"old"_s);
        registry.setValue(u"HKEY_CLASSES_ROOT\\Prog.Id"_s, u"Foreign"_s, u"kept"_s);
        ASSERT_TRUE(registry.save());
    }
    ASSERT_EQ(script().registerKeys(), S_OK);
    const QString once = Registry().text();
    // Registering a second time must leave the same text as the first.
    ASSERT_EQ(script().registerKeys(), S_OK);
    EXPECT_EQ(Registry().text(), once);
    Registry registered;
    EXPECT_FALSE(registered.keyExists(u"HKEY_CLASSES_ROOT\\CLSID\\{C}\\Stale"_s));
    EXPECT_EQ(registered.value(u"HKEY_CLASSES_ROOT\\CLSID\\{C}\\InprocServer32"_s, u"ThreadingModel"_s), u"Apartment"_s);

    script().unregisterKeys();
    Registry unregistered;
    EXPECT_TRUE(unregistered.keyExists(u"HKEY_CLASSES_ROOT\\CLSID"_s));
    EXPECT_FALSE(unregistered.keyExists(u"HKEY_CLASSES_ROOT\\CLSID\\{C}"_s));
    EXPECT_FALSE(unregistered.keyExists(u"HKEY_CLASSES_ROOT\\Prog.Id\\CLSID"_s));
    // Somebody else's value keeps the normal key, but the script's own default value goes.
    EXPECT_EQ(unregistered.valueNames(u"HKEY_CLASSES_ROOT\\Prog.Id"_s), QStringList{u"Foreign"_s});
}

TEST_F(UserRegistry, CreatingAnUnregisteredOrBadlyRegisteredClassFails)
{
    void *object = nullptr;
    EXPECT_EQ(ClassRegistry::createInstance(u"No.Such.Class"_s, IUnknown::iid, &object), REGDB_E_CLASSNOTREG);
    Registry registry;
    // The lookup goes in two steps, from the class name to its identifier and from there to the
    // library path.
    registry.setValue(u"HKEY_CLASSES_ROOT\\Bad.Class\\CLSID"_s, {}, u"{11111111-2222-3333-4444-555555555555}"_s);
    registry.setValue(u"HKEY_CLASSES_ROOT\\CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32"_s, {}, u"libc.so.6"_s);
    registry.setValue(u"HKEY_CLASSES_ROOT\\Plain.Library\\CLSID"_s, {}, u"{11111111-2222-3333-4444-555555555556}"_s);
    // The test program itself: an absolute path to an existing file, so the refusal must come from
    // its contents.
    registry.setValue(u"HKEY_CLASSES_ROOT\\CLSID\\{11111111-2222-3333-4444-555555555556}\\InprocServer32"_s, {},
                      QCoreApplication::applicationFilePath());
    ASSERT_TRUE(registry.save());
    // A relative name would be searched for along the library path: refused.
    EXPECT_EQ(ClassRegistry::createInstance(u"Bad.Class"_s, IUnknown::iid, &object), CO_E_DLLNOTFOUND);
    // A file that is no component library.
    EXPECT_EQ(ClassRegistry::createInstance(u"Plain.Library"_s, IUnknown::iid, &object), CO_E_ERRORINDLL);
    EXPECT_EQ(object, nullptr);
}

TEST(OleColor, PassesRgbThroughAndLooksSystemColoursUpInThePalette)
{
    // An OleColor keeps red in the lowest byte, so 0x00336699 has red 0x99, green 0x66 and blue
    // 0x33.
    EXPECT_EQ(translateColor(0x00336699u), qRgb(0x99, 0x66, 0x33));
    EXPECT_EQ(translateColor(systemButtonFace), QGuiApplication::palette().color(QPalette::Active, QPalette::Button).rgb());
    // A system colour number that is not known gives an empty result, not black.
    EXPECT_FALSE(translateColor(0x80000040u));
    EXPECT_EQ(toOleColor(qRgb(0x99, 0x66, 0x33)), 0x00336699u);
}

}  // namespace
