// Where the companion programs are: their paths in the per-user registry (application
// pcVeskarTools, section Path), the folders near the program that are searched, and the checks
// a program file must pass before it is run. Shared by the tool launcher and the map tools.
#pragma once

#include <QString>

#include <functional>

namespace output {

class CompanionPaths {
public:
    // What the launchers ask of the user; the defaults use the shell's dialogs.
    struct Environment {
        // The open dialog: title, file name, filter, initial folder; "" when cancelled.
        std::function<QString(const QString &, const QString &, const QString &, const QString &)> askFile;
        // Whether a program found by the search may be used; caption and path.
        std::function<bool(const QString &, const QString &)> confirm;
        // A plain message to the user.
        std::function<void(const QString &)> tell;
        QString programFolder;  // the program's own folder; the application's when empty
        QString registryFile;   // the registry stand-in's file; the user's when empty
    };

    explicit CompanionPaths(Environment environment = {});

    // The registry value of the code, "" when none.
    QString stored(const QString &code) const;
    // Remembers the path; a registry that cannot be written is told, and false.
    bool store(const QString &code, const QString &path) const;

    // The file is named like the code, with or without ".exe", in any letter case.
    static bool namedLike(const QString &path, const QString &code);
    // The file exists, is a program the user may run, and nobody else may change it.
    static bool runnable(const QString &path);
    // A stored path that may be used for the code.
    bool usable(const QString &path, const QString &code) const { return namedLike(path, code) && runnable(path); }
    // The program file named like the code inside the folder, "" when none.
    static QString programIn(const QString &folder, const QString &code);

    // P, the parent of the program folder, and G, its parent; "" when there is none.
    QString parentFolder() const;
    QString grandparentFolder() const;
    // Where the open dialog for the code's program starts: the folder of the path stored for it
    // (the one chosen last) while that folder is there, else P, where the programs are looked for.
    QString chooserFolder(const QString &code) const;

    const Environment &environment() const { return m_environment; }

private:
    Environment m_environment;
};

}  // namespace output
