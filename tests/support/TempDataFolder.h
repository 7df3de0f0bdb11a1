// A data folder of its own for one test: Sys::sUsrFld and sApFld point into a temporary folder
// that is removed afterwards, and the program-wide values the test may change are put back.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder &) = delete;
    TempDataFolder &operator=(const TempDataFolder &) = delete;

    // The data folder, ending in "/".
    QString path() const { return m_dataFolder; }
    QString file(const QString &name) const { return m_dataFolder + name; }

private:
    QTemporaryDir m_dir;
    QString m_dataFolder;
    QString m_savedUsrFld;
    QString m_savedApFld;
};

}  // namespace testing_support
