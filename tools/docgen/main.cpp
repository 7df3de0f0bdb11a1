// docgen: writes a Word 97-2003 file from a document description (see DocumentDescription.h),
// without a window, so that the documents the program ships and the tests use are generated.
#include "platform/wordfile/DocumentDescription.h"
#include "platform/wordfile/WordFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: docgen <description> <output.doc>\n");
        return 2;
    }
    QFile input(arguments[1]);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "docgen: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    QString error;
    const auto document = platform::wordfile::DocumentDescription::parse(QString::fromUtf8(input.readAll()),
                                                                          QFileInfo(input).absoluteDir(), &error);
    if (!document) {
        std::fprintf(stderr, "docgen: %s: %s\n", qPrintable(arguments[1]), qPrintable(error));
        return 1;
    }
    QSaveFile output(arguments[2]);
    if (!output.open(QIODevice::WriteOnly) || output.write(platform::wordfile::WordFile::save(*document)) < 0 || !output.commit()) {
        std::fprintf(stderr, "docgen: cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
