// keybar-designer [design.fkb] [--page-pictures folder]: designs a function-key bar and keeps it
// in a file. The library beside the program is registered first, as its installation would, and
// then made by its ProgID. With --page-pictures a picture of each property page is saved into the
// folder and the designer ends.
#include "DesignerWindow.h"

#include "platform/com/ClassRegistry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(u"Designs a function-key bar of Pellor10 and keeps it in a file."_s);
    options.addHelpOption();
    options.addPositionalArgument(u"design"_s, u"The design file to open."_s, u"[design.fkb]"_s);
    const QCommandLineOption pagePictures(u"page-pictures"_s, u"Save a picture of each property page into the folder and quit."_s,
                                          u"folder"_s);
    options.addOption(pagePictures);
    options.process(app);

    const QString library = QCoreApplication::applicationDirPath() + u"/libPellor10.so"_s;
    if (const com::HRESULT hr = com::ClassRegistry::registerServer(library); com::failed(hr)) {
        std::fprintf(stderr, "keybar-designer: cannot register %s (0x%08x)\n", qPrintable(library), static_cast<unsigned>(hr));
        return 1;
    }
    DesignerWindow window;
    QString error;
    const QStringList files = options.positionalArguments();
    if (!(files.isEmpty() ? window.newDesign(&error) : window.openFile(files.first(), &error))) {
        std::fprintf(stderr, "keybar-designer: %s\n", qPrintable(error));
        return 1;
    }
    window.show();
    if (!options.isSet(pagePictures))
        return app.exec();

    int result = 0;
    QTimer::singleShot(300, &app, [&] {
        if (!window.savePagePictures(options.value(pagePictures), &error)) {
            std::fprintf(stderr, "keybar-designer: %s\n", qPrintable(error));
            result = 1;
        }
        app.quit();
    });
    app.exec();
    return result;
}
