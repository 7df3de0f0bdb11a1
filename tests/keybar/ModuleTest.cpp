/*
 * Checks the library's C entry points as a host would call them: the class objects handed out, the
 * answer on whether the library may be unloaded, and the registry entries written and removed.
 * Objects, server locks and the keyboard hook are counted for the whole process, so the tests on
 * them begin by asserting that nothing is left over, and a reference kept alive by one test would
 * fail another. The aggregation test puts the control inside an outer object defined here. The
 * registration test compares the complete text of the per-user registry file, so an added, renamed
 * or reordered entry fails it.
 */
#include "KeybarFixtures.h"

#include "keybar/FkModule.h"
#include "platform/registry/Registry.h"

#include <QFile>

#include <gtest/gtest.h>

#include <thread>

// These declarations repeat the library's entry points by hand. With C linkage the parameter types
// are not part of the linked name, so a changed signature would still link and has to be changed
// here too.
extern "C" com::HRESULT DllGetClassObject(const com::Guid *classId, const com::Guid *interfaceId, void **object);
extern "C" com::HRESULT DllCanUnloadNow();
extern "C" com::HRESULT DllRegisterServer();
extern "C" com::HRESULT DllUnregisterServer();

namespace keybartest {
namespace {

TEST(Module, GivesOneClassObjectForTheControlAndNoneForClassesOutsideTheMap)
{
    ComPtr<IClassFactory> first;
    ComPtr<IClassFactory> second;
    ASSERT_EQ(DllGetClassObject(&CLSID_Fkey, &IClassFactory::iid, reinterpret_cast<void **>(first.put())), S_OK);
    ASSERT_EQ(DllGetClassObject(&CLSID_Fkey, &IClassFactory::iid, reinterpret_cast<void **>(second.put())), S_OK);
    // Both look-ups must give the same object, not two equal ones: ComPtr holds the interface
    // pointer that is compared here.
    EXPECT_EQ(first, second);
    // Starts as a non-null value so that the check below proves the failing call cleared it;
    // starting from nullptr, that check would pass whatever the call did.
    void *object = reinterpret_cast<void *>(1);
    // Key sets have a class id but are reached through a control's collection, so no class object
    // is given out for them.
    EXPECT_EQ(DllGetClassObject(&CLSID_FkKeySet, &IClassFactory::iid, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(DllGetClassObject(&CLSID_Fkey, &IClassFactory::iid, nullptr), E_POINTER);
}

TEST(Module, CanBeUnloadedOnlyWhileNoObjectOrServerLockIsLeft)
{
    // A precondition as much as a check: an object still held from an earlier test in the same
    // process shows up here instead of confusing the later answers.
    ASSERT_EQ(DllCanUnloadNow(), S_OK);
    // Declared outside the block so that the key item outlives the references to the control and
    // the key set, which end with the block.
    ComPtr<IFkKeyItem> heldItem;
    {
        ComPtr<Fkey> control = newControl();
        EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
        ComPtr<IFkKeySet> set;
        // The key set is asked for by index 1 but the key item below by index 0; item 0 is the F1
        // key, as its caption shows further down.
        keySets(*control)->get_Item(Variant::i4(1), set.put());
        heldItem = itemOf(*set, Variant::i4(0));
    }
    // A key item the host still holds keeps the library loaded.
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    QString caption;
    // The test no longer holds the control or the set, yet the item must still answer with its
    // caption.
    EXPECT_EQ(heldItem->get_Caption(&caption), S_OK);
    EXPECT_EQ(caption, u"F1"_s);
    heldItem.reset();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    ComPtr<IClassFactory> factory;
    DllGetClassObject(&CLSID_Fkey, &IClassFactory::iid, reinterpret_cast<void **>(factory.put()));
    // No control exists at this point, so the S_FALSE that follows comes from the lock alone.
    factory->LockServer(true);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    factory->LockServer(false);
    // The factory is still held here, so a reference to the class object does not by itself keep
    // the library loaded; a lock is needed for that.
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// An outer object that aggregates the control and lets its interfaces through.
class Outer final : public Object<IAdviseSink> {
public:
    void OnViewChange() override {}
    void OnDataChange() override {}
    // The control's own IUnknown, received from CreateInstance, which does not pass its calls on
    // to the outer object. Holding it is what keeps the aggregated control alive.
    ComPtr<IUnknown> inner;

protected:
    void *findInterface(const Guid &interfaceId) override
    {
        // The outer object's own interface is answered by the base class; other ids that reach
        // this method are tried on the inner control.
        if (interfaceId == IAdviseSink::iid)
            return Object::findInterface(interfaceId);
        void *found = nullptr;
        // The inner object's QueryInterface already adds a reference, and for an aggregated
        // interface that reference lands on this outer object. The caller of findInterface adds
        // one as well, so one is given back here: a count of 1 goes to 2, back to 1, then to 2 for
        // the caller. Without the Release each look-up would leave one reference too many and the
        // outer object would never be destroyed.
        if (inner && succeeded(inner->QueryInterface(interfaceId, &found)))
            Release();  // counted once more by the caller's look-up
        return found;
    }
};

TEST(Module, TheControlCanBeAggregatedAndThenShowsItsOutersIdentity)
{
    ComPtr<IClassFactory> factory;
    DllGetClassObject(&CLSID_Fkey, &IClassFactory::iid, reinterpret_cast<void **>(factory.put()));
    ComPtr<Outer> outer = make<Outer>();
    ComPtr<IFkey> direct;
    // COM allows an aggregated object to be created only through IUnknown. With another interface
    // the caller would hold a pointer that counts on the outer object and would have nothing that
    // owns the inner one.
    EXPECT_EQ(factory->CreateInstance(outer->innerUnknown(), IFkey::iid, reinterpret_cast<void **>(direct.put())),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(factory->CreateInstance(outer->innerUnknown(), IUnknown::iid, reinterpret_cast<void **>(outer->inner.put())), S_OK);
    // The question goes to the outer object, whose findInterface passes it on to the control.
    ComPtr<IFkey> control = queryInterface<IFkey>(outer->innerUnknown());
    ASSERT_TRUE(control);
    // Asked for IUnknown through one of its own interfaces, the aggregated control must lead back
    // to the outer object, so that both count as one COM object.
    EXPECT_EQ(identity(control.get()).get(), outer->innerUnknown());
    std::int16_t rows = 0;
    EXPECT_EQ(control->get_Rows(&rows), S_OK);
    EXPECT_EQ(rows, 1);
    // The interface reference goes first because it counts on the outer object; dropping inner
    // then ends the control. The outer object itself is still alive at the S_OK check, so only the
    // library's own objects hold it loaded.
    control.reset();
    outer->inner.reset();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(Module, ControlsShareOneKeyboardHookWhileAnyIsAlive)
{
    FkHookRegistry &hook = FkModule::instance().hookRegistry();
    // The checks below need an empty start: a control left over from another test would already
    // have installed the hook and would appear in the client list.
    ASSERT_FALSE(hook.hookInstalled());
    ComPtr<Fkey> first = newControl();
    ComPtr<Fkey> second = newControl();
    EXPECT_TRUE(hook.hookInstalled());
    // The registry lists plain pointers in order of creation. A control must take itself off the
    // list when it is destroyed, which the check after the first reset confirms.
    EXPECT_EQ(hook.clients(), (std::vector<Fkey *>{first.get(), second.get()}));
    first.reset();
    EXPECT_TRUE(hook.hookInstalled());
    EXPECT_EQ(hook.clients(), (std::vector<Fkey *>{second.get()}));
    // The last control takes the hook with it; the one before it left the hook in place.
    second.reset();
    EXPECT_FALSE(hook.hookInstalled());
}

TEST(ModuleDeathTest, RefusesToBeUsedOffTheUserInterfaceThread)
{
    // In this style the death test runs in a freshly started copy of the test program instead of a
    // bare fork, which matters because the statement starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The look-up that succeeds in the tests above must end the process when a worker thread makes
    // it, and the error output must contain the text given last. The join is only completed if the
    // call wrongly returns.
    EXPECT_DEATH(
        {
            std::thread worker([] {
                void *object = nullptr;
                DllGetClassObject(&CLSID_Fkey, &IClassFactory::iid, &object);
            });
            worker.join();
        },
        "user-interface thread");
}

class Registration : public testing::Test {
protected:
    // Reads the file afresh on each call, so a text kept earlier stays as a snapshot. A file that
    // cannot be opened gives an empty string, which then fails the comparison.
    QString registryText() const
    {
        QFile file(platform::registry::Registry::userFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // As a fixture member it exists before the test body starts and until after it ends, so it
    // spans each registration call and each reading of the file.
    TempConfigHome home;
};

TEST_F(Registration, RegisteringTwiceWritesOneSetOfEntriesAndUnregisteringLeavesOnlyTheRoots)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const QString once = registryText();
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const QString path = FkModule::filePath();
    // Keeps the trailing slash: for /opt/x/lib.so the last slash is at 6, so the first 7
    // characters, /opt/x/, are taken.
    const QString folder = path.left(path.lastIndexOf(u'/') + 1);
    // The full expected file. Keys are in sorted order with subkeys directly after their parent, a
    // key without values still has its heading, and @ stands for a key's default value. A change
    // to what any class registers has to be repeated here, including the blank line at the end.
    QString expected = QString::fromUtf8(R"(; Per-user registry of the pcVeskar programs

[HKEY_CLASSES_ROOT]

[HKEY_CLASSES_ROOT\CLSID]

[HKEY_CLASSES_ROOT\CLSID\{2D9EE873-6EFC-11D3-A150-00A0C93C2B4C}]
@="GenPg Class"

[HKEY_CLASSES_ROOT\CLSID\{2D9EE873-6EFC-11D3-A150-00A0C93C2B4C}\InprocServer32]
@="%MODULE%"
"ThreadingModel"="Apartment"

[HKEY_CLASSES_ROOT\CLSID\{2D9EE873-6EFC-11D3-A150-00A0C93C2B4C}\Programmable]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}]
@="Qel Function Key Control 1.0"

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Control]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Implemented Categories]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Implemented Categories\{0DE86A52-2BAA-11cf-A229-00AA003D7352}]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Implemented Categories\{0DE86A53-2BAA-11cf-A229-00AA003D7352}]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Implemented Categories\{0DE86A57-2BAA-11cf-A229-00AA003D7352}]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Implemented Categories\{40FC6ED4-2438-11CF-A3DB-080036F12502}]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Implemented Categories\{40FC6ED5-2438-11CF-A3DB-080036F12502}]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Implemented Categories\{7DD95802-9882-11CF-9FA9-00AA006C42C4}]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\InprocServer32]
@="%MODULE%"
"ThreadingModel"="Apartment"

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Insertable]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\MiscStatus]
@="0"

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\MiscStatus\1]
@="172433"

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\ProgID]
@="Qel.FunctionKey1.1"

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Programmable]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\ToolboxBitmap32]
@="%MODULE%, 202"

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\TypeLib]
@="{814AB2F5-6594-11D3-A144-00A0C93C2B4C}"

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Verb]

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Verb\0]
@="ﾌﾟﾛﾊﾟﾃｨ(&R)...,0,2"

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\Version]
@="1.0"

[HKEY_CLASSES_ROOT\CLSID\{814AB302-6594-11D3-A144-00A0C93C2B4C}\VersionIndependentProgID]
@="Qel.FunctionKey"

[HKEY_CLASSES_ROOT\CLSID\{DAD0A7F3-708F-11D3-A152-00A0C93C2B4C}]
@="StylePg Class"

[HKEY_CLASSES_ROOT\CLSID\{DAD0A7F3-708F-11D3-A152-00A0C93C2B4C}\InprocServer32]
@="%MODULE%"
"ThreadingModel"="Apartment"

[HKEY_CLASSES_ROOT\CLSID\{DAD0A7F3-708F-11D3-A152-00A0C93C2B4C}\Programmable]

[HKEY_CLASSES_ROOT\CLSID\{DAD0A7F4-708F-11D3-A152-00A0C93C2B4C}]
@="KeyPg Class"

[HKEY_CLASSES_ROOT\CLSID\{DAD0A7F4-708F-11D3-A152-00A0C93C2B4C}\InprocServer32]
@="%MODULE%"
"ThreadingModel"="Apartment"

[HKEY_CLASSES_ROOT\CLSID\{DAD0A7F4-708F-11D3-A152-00A0C93C2B4C}\Programmable]

[HKEY_CLASSES_ROOT\Fk.GenPg]
@="GenPg Class"

[HKEY_CLASSES_ROOT\Fk.GenPg\CLSID]
@="{2D9EE873-6EFC-11D3-A150-00A0C93C2B4C}"

[HKEY_CLASSES_ROOT\Fk.GenPg\CurVer]
@="Fk.GenPg.1"

[HKEY_CLASSES_ROOT\Fk.GenPg.1]
@="GenPg Class"

[HKEY_CLASSES_ROOT\Fk.GenPg.1\CLSID]
@="{2D9EE873-6EFC-11D3-A150-00A0C93C2B4C}"

[HKEY_CLASSES_ROOT\Fk.KeyPg]
@="KeyPg Class"

[HKEY_CLASSES_ROOT\Fk.KeyPg\CLSID]
@="{DAD0A7F4-708F-11D3-A152-00A0C93C2B4C}"

[HKEY_CLASSES_ROOT\Fk.KeyPg\CurVer]
@="Fk.KeyPg.1"

[HKEY_CLASSES_ROOT\Fk.KeyPg.1]
@="KeyPg Class"

[HKEY_CLASSES_ROOT\Fk.KeyPg.1\CLSID]
@="{DAD0A7F4-708F-11D3-A152-00A0C93C2B4C}"

[HKEY_CLASSES_ROOT\Fk.StylePg]
@="StylePg Class"

[HKEY_CLASSES_ROOT\Fk.StylePg\CLSID]
@="{DAD0A7F3-708F-11D3-A152-00A0C93C2B4C}"

[HKEY_CLASSES_ROOT\Fk.StylePg\CurVer]
@="Fk.StylePg.1"

[HKEY_CLASSES_ROOT\Fk.StylePg.1]
@="StylePg Class"

[HKEY_CLASSES_ROOT\Fk.StylePg.1\CLSID]
@="{DAD0A7F3-708F-11D3-A152-00A0C93C2B4C}"

[HKEY_CLASSES_ROOT\Qel.FunctionKey]
@="Qel Function Key Control 1.0"

[HKEY_CLASSES_ROOT\Qel.FunctionKey\CLSID]
@="{814AB302-6594-11D3-A144-00A0C93C2B4C}"

[HKEY_CLASSES_ROOT\Qel.FunctionKey\CurVer]
@="Qel.FunctionKey1.1"

[HKEY_CLASSES_ROOT\Qel.FunctionKey1.1]
@="Qel Function Key Control 1.0"

[HKEY_CLASSES_ROOT\Qel.FunctionKey1.1\CLSID]
@="{814AB302-6594-11D3-A144-00A0C93C2B4C}"

[HKEY_CLASSES_ROOT\TypeLib]

[HKEY_CLASSES_ROOT\TypeLib\{814AB2F5-6594-11D3-A144-00A0C93C2B4C}]

[HKEY_CLASSES_ROOT\TypeLib\{814AB2F5-6594-11D3-A144-00A0C93C2B4C}\1.0]
@="Qel Function Key Control 1.0"

[HKEY_CLASSES_ROOT\TypeLib\{814AB2F5-6594-11D3-A144-00A0C93C2B4C}\1.0\409]

[HKEY_CLASSES_ROOT\TypeLib\{814AB2F5-6594-11D3-A144-00A0C93C2B4C}\1.0\409\linux]
@="%MODULE%"

[HKEY_CLASSES_ROOT\TypeLib\{814AB2F5-6594-11D3-A144-00A0C93C2B4C}\1.0\FLAGS]
@="0"

[HKEY_CLASSES_ROOT\TypeLib\{814AB2F5-6594-11D3-A144-00A0C93C2B4C}\1.0\HELPDIR]
@="%FOLDER%"

)");
    // The path differs between builds, so the text holds placeholders. With /opt/x/lib.so the
    // toolbox bitmap entry becomes "/opt/x/lib.so, 202".
    expected.replace(u"%MODULE%"_s, path).replace(u"%FOLDER%"_s, folder);
    EXPECT_EQ(registryText(), expected);
    // The text after the first registration equals the text after the second, so registering again
    // replaces entries and adds none.
    EXPECT_EQ(once, expected);

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    // CLSID and TypeLib stay, although empty, because other components keep their entries under
    // them too. The program id keys directly below HKEY_CLASSES_ROOT are gone.
    EXPECT_EQ(registryText(), u"; Per-user registry of the pcVeskar programs\n\n[HKEY_CLASSES_ROOT]\n\n"
                              "[HKEY_CLASSES_ROOT\\CLSID]\n\n[HKEY_CLASSES_ROOT\\TypeLib]\n\n"_s);
}

}  // namespace
}  // namespace keybartest
