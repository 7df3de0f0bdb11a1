// A host's view of the library: it knows the interfaces and the ProgID, and nothing else.
#include "keybar/IFkey.h"
#include "tests/support/TestPaths.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/IPersist.h"
#include "platform/com/InprocServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace com;
using namespace keybar;
using namespace Qt::StringLiterals;

// The steps build on one another: not registered, registered, loaded and in use, free again,
// unregistered.
TEST(LoadingByProgId, ARegisteredLibraryIsLoadedToCreateTheControlByItsProgIds)
{
    // Set before the first lookup, so that the class is still unknown there whatever the user's
    // own configuration holds.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    const QString library = testing_support::buildPath(QStringLiteral("bin/libPellor10.so"));

    // Starts as S_OK, so the error code checked below can only come from the failed create.
    HRESULT hr = S_OK;
    EXPECT_FALSE(ClassRegistry::create<IFkey>(QString::fromUtf16(ProgID_FunctionKey), &hr));
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);

    ASSERT_EQ(ClassRegistry::registerServer(library), S_OK);
    const InprocServer *server = InprocServer::load(library);
    ASSERT_TRUE(server);
    for (const char16_t *progId : {ProgID_FunctionKey, ProgID_FunctionKeyVersioned}) {
        ComPtr<IFkey> control = ClassRegistry::create<IFkey>(QString::fromUtf16(progId), &hr);
        ASSERT_EQ(hr, S_OK);
        ASSERT_TRUE(control);
        // The control held here is what keeps the library from being unloaded.
        EXPECT_EQ(server->canUnloadNow(), S_FALSE);
        QString version;
        control->get_Version(&version);
        EXPECT_EQ(version, u"1.0.0.3"_s);
        QString groups;
        ASSERT_EQ(control->put_ColGroups(u"4|4|1"_s), S_OK);
        control->get_ColGroups(&groups);
        EXPECT_EQ(groups, u"4|4|1"_s);
        ComPtr<IPersistStreamInit> persist = queryInterface<IPersistStreamInit>(control.get());
        ASSERT_TRUE(persist);
        Guid classId;
        persist->GetClassID(&classId);
        EXPECT_EQ(classId, CLSID_Fkey);
    }
    // The control and its persist interface were released at the end of each pass, so no object is
    // left to hold the library.
    EXPECT_EQ(server->canUnloadNow(), S_OK);

    ASSERT_EQ(ClassRegistry::unregisterServer(library), S_OK);
    // Taking the registration away is enough to make the ProgID unknown again.
    EXPECT_FALSE(ClassRegistry::create<IFkey>(QString::fromUtf16(ProgID_FunctionKey), &hr));
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
    qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
