// richtext-demo [--screenshot out.png] [--pdf out.pdf]: the document editor view over the
// rich-text control on a sample document. With --screenshot the window is saved as a picture,
// with --pdf the document is printed to a PDF file, and the demonstration ends.
#include "DemoWindow.h"

#include "core/Sys.h"
#include "core/yIni.h"
#include "platform/richtext/TxControl.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(u"The rich-text control on a sample document."_s);
    options.addHelpOption();
    const QCommandLineOption screenshot(u"screenshot"_s, u"Save the window as a PNG file and quit."_s, u"file"_s);
    const QCommandLineOption pdf(u"pdf"_s, u"Print the document to a PDF file and quit."_s, u"file"_s);
    options.addOption(screenshot);
    options.addOption(pdf);
    options.process(app);

    QTemporaryDir work;
    // The editor view keeps its settings in a User.xml of its own here.
    Sys::bRun = true;
    Sys::sWrkFld = work.path() + u"/"_s;
    core::yIni::instance().GetTxt(work.path() + u"/User.xml"_s);
    DemoWindow window(work.path() + u"/"_s);
    if (options.isSet(pdf) && !window.control().saveFile(options.value(pdf), 12)) {
        std::fprintf(stderr, "richtext-demo: cannot write %s\n", qPrintable(options.value(pdf)));
        return 1;
    }
    window.show();
    if (!options.isSet(screenshot))
        return options.isSet(pdf) ? 0 : app.exec();

    int result = 0;
    QTimer::singleShot(800, &app, [&] {
        const QString file = options.value(screenshot);
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "richtext-demo: cannot write %s\n", qPrintable(file));
            result = 1;
        }
        app.quit();
    });
    app.exec();
    return result;
}
