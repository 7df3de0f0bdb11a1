// regsvr [-u] <library>: registers a component library in the user's registry, or removes its
// registration, as an installation does. The program makes its function-key bar by ProgID and
// finds libPellor10.so only through this registration.
#include "platform/com/ClassRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool unregister = !arguments.isEmpty() && arguments.first() == QStringLiteral("-u");
    if (unregister)
        arguments.removeFirst();
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: regsvr [-u] <library>\n");
        return 2;
    }
    // The registry keeps the library's absolute path: a relative one would depend on the folder
    // the program is started from.
    const QString library = QFileInfo(arguments.first()).absoluteFilePath();
    if (!QFileInfo(library).isFile()) {
        std::fprintf(stderr, "regsvr: %s: no such file\n", qPrintable(library));
        return 1;
    }
    const com::HRESULT hr = unregister ? com::ClassRegistry::unregisterServer(library)
                                       : com::ClassRegistry::registerServer(library);
    if (com::failed(hr)) {
        std::fprintf(stderr, "regsvr: %s %s failed (0x%08x)\n", qPrintable(library),
                     unregister ? "unregistering" : "registering", static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}
