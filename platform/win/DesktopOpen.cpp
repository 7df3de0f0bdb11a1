/*
 * Turns a text into a URL, decides from the scheme and the file's type whether the desktop may
 * have it, and reports each outcome where nothing opens. The text overload of openWithDesktop
 * resolves its argument with addressOf and passes it to the URL overload, which asks openRefusal
 * before the desktop sees anything. An empty refusal string is the only go-ahead.
 */
#include "platform/win/DesktopOpen.h"

#include "core/DiagnosticLog.h"
#include "core/Messages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

#include <algorithm>

namespace platform::win {
namespace {

// Types the desktop would hand to an interpreter or a loader; scripts of every kind are
// sub-classes of application/x-executable.
const QStringList kProgramTypes{
    QStringLiteral("application/x-executable"),       QStringLiteral("application/x-sharedlib"),
    QStringLiteral("application/x-desktop"),          QStringLiteral("application/x-ms-dos-executable"),
    QStringLiteral("application/x-msi"),              QStringLiteral("application/x-ms-shortcut"),
    QStringLiteral("application/javascript"),         QStringLiteral("application/x-java-archive"),
    QStringLiteral("application/x-php"),
};

// Windows scripts that an emulator on the desktop may run; no type of their own here.
const QStringList kProgramSuffixes{QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("com"),
                                   QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("wsf"),
                                   QStringLiteral("ps1"), QStringLiteral("scr"), QStringLiteral("pif"),
                                   QStringLiteral("hta")};

bool isProgram(const QFileInfo &file)
{
    // Folders usually carry the execute bit too, so without isFile() they would be refused as
    // programs.
    if (file.isFile() && file.isExecutable())
        return true;
    if (kProgramSuffixes.contains(file.suffix(), Qt::CaseInsensitive)
        || file.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0)
        return true;
    // By name and by content: a desktop entry or a script saved as "letter.pdf" is still one.
    const QMimeDatabase types;
    const QMimeType byName = types.mimeTypeForFile(file);
    // Content is read only from a regular file; for a folder or a missing path the type stays
    // invalid, and the name alone decides below.
    const QMimeType byContent = file.isFile() ? types.mimeTypeForFile(file, QMimeDatabase::MatchContent) : QMimeType();
    return std::any_of(kProgramTypes.begin(), kProgramTypes.end(), [&](const QString &program) {
        return byName.inherits(program) || (byContent.isValid() && byContent.inherits(program));
    });
}

}  // namespace

QUrl addressOf(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // A one-letter scheme is taken for a drive letter: "C:/a.pdf" parses with the scheme "c" and
    // so goes on to the path branch.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

QString openRefusal(const QUrl &url)
{
    static const QStringList allowed{QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("mailto")};
    if (!allowed.contains(url.scheme().toLower()))
        return QStringLiteral("この種類のアドレスは開けません");
    // An http, https or mailto address passes on its scheme alone; only a local file has a type to
    // look at.
    if (!url.isLocalFile())
        return QString();
    const QFileInfo file(url.toLocalFile());
    // The canonical path is empty when the file does not exist, hence the fall back to the
    // absolute one. Link and target are both judged, since a link "letter.pdf" may lead to a
    // "run.bat".
    const QString canonical = file.canonicalFilePath();
    const QFileInfo target(canonical.isEmpty() ? file.absoluteFilePath() : canonical);
    if (isProgram(file) || isProgram(target))
        return QStringLiteral("プログラムやスクリプトは開けません");
    return QString();
}

bool openWithDesktop(const QUrl &url, const QString &shown)
{
    const QString refused = openRefusal(url);
    if (!refused.isEmpty()) {
        Sys::syMsgBox(QStringLiteral("警告:") + shown + u'\r' + refused, nullptr, QString());
        return false;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    // Nothing on the screen would tell the user that nothing opened.
    core::DiagnosticLog::write(QStringLiteral("Desktop"), QStringLiteral("openWithDesktop"),
                               QStringLiteral("the desktop did not open ") + url.toString());
    Sys::syMsgBox(QStringLiteral("警告:") + shown + QStringLiteral("\rこれを開けるプログラムが見つかりません"), nullptr,
                  QString());
    return false;
}

bool openWithDesktop(const QString &pathOrAddress)
{
    // The warning shows the text as the caller gave it, not the resolved URL.
    return openWithDesktop(addressOf(pathOrAddress), pathOrAddress);
}

}  // namespace platform::win
