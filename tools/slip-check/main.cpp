// slip-check FILE.tpl...: loads each template as the slip grid does and prints "OK" or each
// reason it is refused. Exit code 0 when every template loads, 1 otherwise, 2 on bad usage.
#include "platform/slipgrid/SlipLayout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty()) {
        QTextStream(stderr) << "usage: slip-check FILE.tpl...\n";
        return 2;
    }
    bool allLoaded = true;
    for (const QString &file : files) {
        const platform::slipgrid::LoadedLayout loaded = platform::slipgrid::loadLayout(file);
        if (loaded.layout) {
            out << file << ": OK\n";
            continue;
        }
        allLoaded = false;
        for (const QString &reason : loaded.reasons)
            out << file << ": " << reason << '\n';
    }
    return allLoaded ? 0 : 1;
}
