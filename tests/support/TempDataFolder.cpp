/*
 * Points two static folder settings in Sys at a fresh temporary tree and puts the saved values
 * back on destruction, so nested instances must end in reverse order of creation.
 */
#include "tests/support/TempDataFolder.h"

#include "core/Sys.h"

#include <QDir>

namespace testing_support {

TempDataFolder::TempDataFolder()
    : m_dataFolder(m_dir.path() + QStringLiteral("/data/")),
      m_savedUsrFld(Sys::sUsrFld),
      m_savedApFld(Sys::sApFld)
{
    QDir().mkpath(m_dataFolder);
    QDir().mkpath(m_dir.path() + QStringLiteral("/apData"));
    Sys::sUsrFld = m_dataFolder;
    Sys::sApFld = m_dir.path() + QStringLiteral("/apData/");
}

TempDataFolder::~TempDataFolder()
{
    Sys::sUsrFld = m_savedUsrFld;
    Sys::sApFld = m_savedApFld;
}

}  // namespace testing_support
