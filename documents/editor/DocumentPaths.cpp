/*
 * Works out extensions, format codes, folders and bare names from path strings, and places the
 * work files and document copies below the folders held in Sys. workFile and copyPath ask for
 * their folder to be made before they return a path in it, while recentWorkCopy only looks at what
 * is there.
 */
#include "documents/editor/DocumentPaths.h"

#include "core/Sys.h"
#include "platform/richtext/TxFileFormat.h"
#include "platform/richtext/TxTypes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace documents::DocumentPaths {

namespace {

const QString kWorkCopy = u"temp.doc"_s;

}  // namespace

QString extension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    // "Page.HTML" gives "htm" and ".doc" gives "doc". A trailing dot gives "" just like a name
    // without a dot; hasDot tells the two apart.
    const QString suffix = name.mid(dot + 1).toLower();
    return suffix == u"html"_s ? u"htm"_s : suffix;
}

bool hasDot(const QString &path)
{
    return QFileInfo(path).fileName().contains(u'.');
}

int loadFormat(const QString &path)
{
    return platform::richtext::TxFileFormat::ofPath(path);
}

int saveFormat(const QString &path)
{
    return extension(path) == u"pdf"_s ? int(platform::richtext::kFormatPdf) : loadFormat(path);
}

QString folderOf(const QString &path)
{
    // QFileInfo would answer "." for a bare name, so that case is caught here.
    if (path.isEmpty() || !path.contains(u'/'))
        return {};
    return QFileInfo(path).path();
}

QString nameWithoutExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

bool samePath(const QString &a, const QString &b)
{
    // Two empty paths do not count as the same file.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QString documentFolder()
{
    return Sys::sUsrFld + u"Doc/"_s;
}

QString workFile(const QString &name)
{
    QDir().mkpath(Sys::sWrkFld);
    return QDir(Sys::sWrkFld).filePath(name);
}

QString previewPage()
{
    return workFile(u"$Wrk.htm"_s);
}

QString copyPath(std::int32_t number)
{
    if (number == 0)
        return workFile(kWorkCopy);
    // Widened to 64 bits so that negating the lowest 32-bit number cannot overflow. The sign goes
    // on after the padding: 7 gives "0007", -7 gives "-0007" and 12345 keeps its five digits.
    const qint64 value = number;
    QString digits = QString::number(value < 0 ? -value : value).rightJustified(4, u'0');
    if (value < 0)
        digits.prepend(u'-');
    const QString folder = QDir(Sys::sUsrFld).filePath(u"Dbs/_doc"_s);
    QDir().mkpath(folder);
    return QDir(folder).filePath(digits + u".doc"_s);
}

QString recentWorkCopy(const QDate &today)
{
    const QDir work(Sys::sWrkFld);
    // An empty folder name would make QDir stand for the current directory.
    if (Sys::sWrkFld.isEmpty() || !work.exists())
        return {};
    for (const QFileInfo &file : work.entryInfoList(QDir::Files)) {
        if (file.fileName().compare(kWorkCopy, Qt::CaseInsensitive) != 0)
            continue;
        const QDate changed = file.lastModified().date();
        // The year is compared too, so the same month of another year does not match.
        if (changed.year() == today.year() && changed.month() == today.month())
            return file.absoluteFilePath();
    }
    return {};
}

}  // namespace documents::DocumentPaths
