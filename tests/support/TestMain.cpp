// One main for every test executable: widgets, clipboard and sounds need an application object.
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Every temporary file of the run, and of the copies of this program it starts (which inherit
    // TMPDIR), lies in one folder removed at the end: a copy ended by a signal, or a fixture that
    // never runs its destructor, leaves nothing behind in the machine's temporary folder.
    const QTemporaryDir runFolder(QDir::tempPath() + u'/' + QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
                                  + QStringLiteral("-XXXXXX"));
    if (runFolder.isValid()) {
        // Others may pass through (not list): a test server run under its own account keeps its
        // files below.
        QFile::setPermissions(runFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ExeGroup | QFile::ExeOther);
        qputenv("TMPDIR", QFile::encodeName(runFolder.path()));
    }

    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing_support::installTestScope();
    return RUN_ALL_TESTS();
}
