#include "shell/Fld.h"

#include "platform/win/DesktopOpen.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/DiagnosticLog.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/WholeFile.h"
#include "core/yIni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#include <optional>

#include <sys/stat.h>

namespace Fld {
namespace {

const QString kDefaultChoice = QStringLiteral("%applicaion data%");  // spelled so since its first release
const QString kDefaultHelpSite = QStringLiteral("https://help.zelta.example/");

QString exeFolder(const QString &base)
{
    return base + QStringLiteral("/pcVeskar/") + Sys::sExeNm + u'/';
}

QString configuredChoiceFile()
{
    return exeFolder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
           + QStringLiteral("UserData.ini");
}

// The whole content: UTF-8, or the Windows code page for a file brought from there. Nothing
// when the file exists but cannot be read.
std::optional<QString> readChoice(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? core::cp932::decode(bytes) : text;
}

// False with the failure, which names the file and the reason.
bool writeChoice(const QString &path, core::WriteFailure &failure)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return core::writeWholeFile(path, kDefaultChoice.toUtf8(), failure);
}

// The folder a choice names. Keywords are compared without regard to case, after the line
// break and blanks an editor adds (ASCII only: an ideographic blank is part of a folder's
// name); a path is kept as written, and a relative one is taken from the folder of the file
// that holds it, wherever the program was started from.
QString resolve(const QString &choice, const QString &choiceFolder, const QString &programFolder,
                const QString &defaultFolder)
{
    QString text = choice;
    while (!text.isEmpty() && text.back().unicode() < 0x80 && text.back().isSpace())
        text.chop(1);
    const QString keyword = text.toLower();
    if (keyword == u"%app%")
        return programFolder + QStringLiteral("usData/");
    if (keyword == u"usr" || keyword == kDefaultChoice)
        return defaultFolder;
    if (keyword == u"doc" || keyword == u"%my document%")
        return exeFolder(fdSpFld(kDocumentsFolder));
    if (keyword.startsWith(u'%'))
        return defaultFolder;
    if (QFileInfo(text).isRelative())
        text = QDir::cleanPath(QDir(choiceFolder).absoluteFilePath(text));
    if (QFileInfo(text).isDir())
        return text.endsWith(u'/') ? text : text + u'/';
    Sys::syMsgBox(text + QStringLiteral(" が見つかりません\rﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞは　") + defaultFolder
                      + QStringLiteral(" を使用します"),
                  nullptr, QString());
    return defaultFolder;
}

// The data folder holds personal data: a folder made here, and the per-user one always, is
// readable by its owner only. The per-user folder loses others' access but keeps its owner's as
// the owner set it (a folder made read-only stays so, and start-up says it cannot be written);
// a folder chosen elsewhere keeps the permissions its owner gave it.
bool makeFolder(const QString &path, bool ownerOnly, QString *failure)
{
    const bool made = !QFileInfo::exists(path);
    if (QDir().mkpath(path)) {
        const QByteArray name = QFile::encodeName(path);
        struct stat status {};
        if (made)
            ::chmod(name.constData(), S_IRWXU);
        else if (ownerOnly && ::stat(name.constData(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)))
            ::chmod(name.constData(), status.st_mode & S_IRWXU);
        return true;
    }
    if (failure)
        *failure = path + QStringLiteral(" を作成できません");
    return false;
}

}  // namespace

bool fdUsrFld(QString &programFolder, QString *failure)
{
    if (!programFolder.endsWith(u'/'))
        programFolder += u'/';
    Sys::sApFld = programFolder + QStringLiteral("apData/");
    const QString defaultFolder = exeFolder(fdSpFld(kAppDataFolder));

    const QString beside = programFolder + QStringLiteral("UserData.ini");
    const QString configured = configuredChoiceFile();
    const QString source = QFileInfo::exists(beside) ? beside : QFileInfo::exists(configured) ? configured : QString();
    // A choice that cannot be read is neither guessed nor overwritten: the data would go elsewhere.
    const std::optional<QString> read = readChoice(source);
    if (!read) {
        if (failure)
            *failure = source + QStringLiteral(" を読み込めません\rﾌｧｲﾙの権限を確認して下さい");
        return false;
    }
    const QString &choice = *read;
    Sys::sUsrFld = resolve(choice.isEmpty() ? kDefaultChoice : choice, QFileInfo(source).absolutePath(), programFolder,
                           defaultFolder);

    // The program folder is often not writable; the choice then goes to the configuration folder.
    if (choice.isEmpty()) {
        core::WriteFailure unwritten;
        const bool written = (!source.isEmpty() && writeChoice(source, unwritten)) || writeChoice(beside, unwritten)
                             || writeChoice(configured, unwritten);
        if (!written)
            core::DiagnosticLog::write(QStringLiteral("Fld"), QStringLiteral("fdUsrFld"),
                                       QStringLiteral("UserData.ini could not be written: ") + unwritten.file
                                           + QStringLiteral(": ") + unwritten.reason);
    }

    const bool perUser = QDir(Sys::sUsrFld) == QDir(defaultFolder);
    if (!makeFolder(Sys::sUsrFld, perUser, failure) || !makeFolder(Sys::sUsrFld + QStringLiteral("Wrk"), perUser, failure))
        return false;
    Sys::sWrkFld = Sys::sUsrFld + QStringLiteral("Wrk/");
    return true;
}

QString helpSite()
{
    core::yIni &settings = core::yIni::instance();
    settings.GetGtx(QStringLiteral("WebHelp"));
    QString site = core::CStr(settings.vGtVal(QStringLiteral("saHelpUrl"), kDefaultHelpSite));
    if (!site.endsWith(u'/'))
        site += u'/';
    return site;
}

// Each part of the page name is percent-encoded into the address, so that no "?", "#", backslash or
// "%" changes it; a part that is empty, "." or ".." would leave the help site and is refused.
void fdHelpLnk(const QString &page)
{
    const QString name = page.contains(u'.') ? page : page + QStringLiteral(".htm");
    QStringList parts;
    for (const QString &part : name.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..") {
            core::DiagnosticLog::write(QStringLiteral("Fld"), QStringLiteral("fdHelpLnk"),
                                       QStringLiteral("the help page name \"%1\" is refused").arg(name));
            return;
        }
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    }
    const QString address = helpSite() + parts.join(u'/');
    platform::win::openWithDesktop(QUrl(address), address);
}

void fdOpenFl(const QString &path, bool open)
{
    if (path.isEmpty())
        return;
    if (open)
        platform::win::openWithDesktop(path);
    else if (QFileInfo(path).isDir())
        platform::win::openWithDesktop(QUrl::fromLocalFile(QDir(path).absolutePath()), path);
}

void fdFldDlg(QString &folder, QString &title, int root)
{
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        folder.clear();
    if (title.isEmpty())
        title = QStringLiteral("ﾌｫﾙﾀﾞの指定");
    const QString start = folder.isEmpty() && root != 0 ? core::yIni::instance().FsGtSpFld(root) : folder;
    folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start);
}

QString fdSpFld(int folder)
{
    const QString path = core::yIni::instance().FsGtSpFld(folder);
    if (!path.isEmpty())
        return path;
    QString chosen;
    QString title;
    fdFldDlg(chosen, title, folder);
    return chosen;
}

}  // namespace Fld
