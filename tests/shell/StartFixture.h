// What the tests of start-up and shut-down share: a home folder of their own (HOME and the XDG
// folders point into it), a program folder whose apData is the build's unless the test makes
// its own, the fake application, and the program-wide values and databases put back afterwards.
#pragma once

#include "shell/aMDI.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/FakeUiHost.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace shell_testing {

class StartTest : public testing::Test {
protected:
    StartTest();
    ~StartTest() override;

    // Runs start-up as the program file `name` of the program folder.
    bool start(const QString &name = QStringLiteral("Zelta"));
    // Runs start-up outside lesson mode on a data folder of its own below `dataHome` (as
    // XDG_DATA_HOME), whose data link names the main database, as the database settings write it.
    bool startOn(const QString &dataHome, const QString &mainDatabase);
    // Closes the main window as the user does, and lets the closed windows go.
    void closeMainWindow();
    // Chooses the job on the job panel as the user does; the window it made current.
    QObject *chooseJob(const QString &job);

    shell::aMDI *mainWindow() const { return shell::aMDI::instance(); }
    // The default data folder of this home, ending in "/".
    QString dataFolder() const;
    QString dataFile(const QString &name) const { return dataFolder() + name; }
    QString programFolder() const { return m_program.path() + u'/'; }
    // Replaces the build's apData by a folder of the program's own holding copies of the
    // named files of the build's (paths below apData/); returns it, ending in "/".
    QString ownApData(const QStringList &files);
    // The build's copy of a file below apData/.
    static QString builtApData(const QString &name);
    // The messages shown so far, without their kinds.
    QStringList messageTexts() const;
    // The first column of a query on the program's database, read through its own connection
    // (its text order is the database's).
    static QStringList firstColumn(const QString &sql);

    testing_support::FakeUiHost ui;
    FakeApplication application;
    // The application's default settings text (the hook "GtUsrIni"): lesson mode.
    QString defaultSettings = QStringLiteral("boLesson:1;");

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
    QTemporaryDir m_home;
    QTemporaryDir m_program;
};

// A file's bytes; empty when it cannot be read.
QByteArray contentOf(const QString &path);

// SQLite's own check of a whole database file, indexes included (they use the program's
// functions): "ok" for a sound file.
QString integrityOf(const QString &path);

}  // namespace shell_testing
