// keybar-demo [--screenshot out.png]: shows function-key bars as the program uses them. The
// library beside the program is registered first, as its installation would, and then made by
// its ProgID. With --screenshot the window is saved as a picture and the demonstration ends.
#include "DemoWindow.h"

#include "platform/com/ClassRegistry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(u"The function-key bar of Pellor10 as the program's windows show it."_s);
    options.addHelpOption();
    const QCommandLineOption screenshot(u"screenshot"_s, u"Save the window as a PNG file and quit."_s, u"file"_s);
    options.addOption(screenshot);
    options.process(app);

    const QString library = QCoreApplication::applicationDirPath() + u"/libPellor10.so"_s;
    if (const com::HRESULT hr = com::ClassRegistry::registerServer(library); com::failed(hr)) {
        std::fprintf(stderr, "keybar-demo: cannot register %s (0x%08x)\n", qPrintable(library), static_cast<unsigned>(hr));
        return 1;
    }
    QString error;
    DemoWindow window(&error);
    if (!window.hasBars()) {
        std::fprintf(stderr, "keybar-demo: %s\n", qPrintable(error));
        return 1;
    }
    window.show();
    if (!options.isSet(screenshot))
        return app.exec();

    // Once the window has been shown and painted, save it.
    int result = 0;
    QTimer::singleShot(500, &app, [&] {
        const QString file = options.value(screenshot);
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "keybar-demo: cannot write %s\n", qPrintable(file));
            result = 1;
        }
        app.quit();
    });
    app.exec();
    return result;
}
