/*
 * Remembers the path of each companion program under its code in the registry file, tests
 * candidate files by name and permissions, and works out folders to look in. The dialogs, the
 * program folder and the registry file come from m_environment; the constructor fills whatever was
 * left empty there, so the other methods use it without checking. stored reads what store has
 * saved, and chooserFolder builds on stored.
 */
#include "output/CompanionPaths.h"

#include "platform/registry/Registry.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "shell/CommonDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace output {
namespace {

const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\pcVeskarTools\\Path");

// Cleaning drops a trailing slash first, so "/opt/app/" gives "/opt". For "/opt" the last slash is
// at 0 and the result is empty: the root is not offered as a parent.
QString parentOf(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    const qsizetype slash = clean.lastIndexOf(u'/');
    return slash > 0 ? clean.left(slash) : QString();
}

}  // namespace

CompanionPaths::CompanionPaths(Environment environment) : m_environment(std::move(environment))
{
    if (!m_environment.askFile) {
        m_environment.askFile = [](const QString &title, const QString &file, const QString &filter,
                                   const QString &folder) { return Sys::syFlDlg(title, file, filter, folder, false); };
    }
    if (!m_environment.confirm) {
        m_environment.confirm = [](const QString &caption, const QString &path) {
            // Starts as refused, so the file is accepted only if the message box clears the flag.
            bool refused = true;
            Sys::syMsgBox(QStringLiteral("問合:") + caption + QStringLiteral(" のプログラムとして次のファイルを使いますか?\n")
                              + path,
                          &refused);
            return !refused;
        };
    }
    if (!m_environment.tell) {
        m_environment.tell = [](const QString &message) { Sys::syMsgBox(message, nullptr, Sys::sAppTtl); };
    }
    if (m_environment.programFolder.isEmpty())
        m_environment.programFolder = QCoreApplication::applicationDirPath();
    if (m_environment.registryFile.isEmpty())
        m_environment.registryFile = platform::registry::Registry::userFilePath();
}

QString CompanionPaths::stored(const QString &code) const
{
    return platform::registry::Registry(m_environment.registryFile).value(kKey, code).value_or(QString());
}

bool CompanionPaths::store(const QString &code, const QString &path) const
{
    platform::registry::Registry registry(m_environment.registryFile);
    // A failure here returns without a message; a failed save is told to the user before false is
    // returned.
    if (!registry.createKey(kKey) || !registry.setValue(kKey, code, path))
        return false;
    core::WriteFailure failure;
    if (registry.save(&failure))
        return true;
    m_environment.tell(QStringLiteral("警告:") + failure.message());
    return false;
}

// The whole name has to match: for the code "tool", "TOOL.EXE" and "tool" pass and "tool2.exe"
// does not.
bool CompanionPaths::namedLike(const QString &path, const QString &code)
{
    const QString name = QFileInfo(path).fileName();
    return name.compare(code, Qt::CaseInsensitive) == 0
           || name.compare(code + QStringLiteral(".exe"), Qt::CaseInsensitive) == 0;
}

bool CompanionPaths::runnable(const QString &path)
{
    const QFileInfo file(path);
    // Being executable is not enough: a file that its group or others may write is refused, so
    // mode 755 passes and 775 fails.
    return file.isFile() && file.isExecutable()
           && !(file.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

QString CompanionPaths::programIn(const QString &folder, const QString &code)
{
    // Sorting by name makes the choice repeatable when two files match: "tool" is found before
    // "tool.exe".
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (namedLike(file.fileName(), code))
            return file.absoluteFilePath();
    }
    return QString();
}

QString CompanionPaths::parentFolder() const
{
    return parentOf(m_environment.programFolder);
}

QString CompanionPaths::grandparentFolder() const
{
    const QString parent = parentFolder();
    return parent.isEmpty() ? QString() : parentOf(parent);
}

QString CompanionPaths::chooserFolder(const QString &code) const
{
    const QString last = stored(code);
    const QFileInfo folder(last.isEmpty() ? QString() : QFileInfo(last).absolutePath());
    // Falls back to the parent folder when nothing is stored or the stored program's folder no
    // longer exists.
    return folder.isDir() ? folder.absoluteFilePath() : parentFolder();
}

}  // namespace output
