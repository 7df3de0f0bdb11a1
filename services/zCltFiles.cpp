// zClt: files and folders: existence tests, folder creation, listings, copies and deletions,
// text files in the Windows Japanese code page or in UTF-8 and UTF-16LE, and file names made
// safe from record data.
#include "data/zClt.h"

#include "services/FolderListing.h"

#include "core/Codepage.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {

constexpr qsizetype kLongestName = 255;  // bytes, as the file systems count them

bool hasEntry(const QString &folder, const QString &name, QDir::Filters kind)
{
    const QStringList entries = kind == QDir::Dirs ? services::subFolderNames(folder) : services::fileNames(folder);
    if (name.isEmpty())
        return !entries.isEmpty();
    return std::any_of(entries.begin(), entries.end(),
                       [&name](const QString &entry) { return entry.toUpper() == name.toUpper(); });
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A name pattern as the Windows directory search reads it: "*" any run, "?" any one character,
// letter case ignored, and everything else, "[" included, as itself.
QRegularExpression namePattern(const QString &pattern)
{
    QString expression;
    for (const QChar c : pattern)
        expression += c == u'*' ? QStringLiteral(".*") : c == u'?' ? QStringLiteral(".") : QRegularExpression::escape(c);
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// The ordinary files a path with "*" or "?" in its last part names.
QStringList matchingFiles(const QString &pattern)
{
    const QFileInfo info(pattern);
    const QRegularExpression names = namePattern(info.fileName());
    QStringList paths;
    for (const QString &name : services::fileNames(info.path())) {
        const QString path = withSlash(info.path()) + name;
        if (names.match(name).hasMatch() && QFileInfo(path).isFile())
            paths << path;
    }
    return paths;
}

// A name that, joined to a folder, names something inside it.
bool staysInside(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/'))
        return false;
    const QStringList parts = name.split(u'/');
    return !parts.contains(QStringLiteral(".."));
}

// The longest start of the name that fits in `bytes` UTF-8 bytes, cut between characters.
QString cutToBytes(const QString &name, qsizetype bytes)
{
    if (name.toUtf8().size() <= bytes)
        return name;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    qsizetype fits = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        if (name.left(at).toUtf8().size() > bytes)
            break;
        fits = at;
    }
    return name.left(fits);
}

bool isPattern(const QString &path)
{
    return path.contains(u'*') || path.contains(u'?');
}

QString withoutTrailingTabs(QString text)
{
    while (text.endsWith(u'\t'))
        text.chop(1);
    return text;
}

std::optional<QByteArray> readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Whole or not at all; an append that fails leaves what the file held.
bool writeAll(const QString &path, const QByteArray &bytes, core::WriteFailure &failure, bool append = false)
{
    return append ? core::appendToFile(path, bytes, failure) : core::writeWholeFile(path, bytes, failure);
}

bool isCp932Name(const QString &charset)
{
    static const QStringList names{QStringLiteral("shift_jis"), QStringLiteral("shift-jis"), QStringLiteral("sjis"),
                                   QStringLiteral("windows-31j"), QStringLiteral("cp932")};
    return names.contains(charset, Qt::CaseInsensitive);
}

}  // namespace

bool zClt::FbExFolder(const QString &sFd)
{
    return !sFd.isEmpty() && QFileInfo(sFd).isDir();
}

// Names compare in upper case.
bool zClt::FbExSbFld(const QString &sFd, const QString &sNm)
{
    return FbExFolder(sFd) && hasEntry(sFd, sNm, QDir::Dirs);
}

bool zClt::FbExSbFile(const QString &sFd, const QString &sNm)
{
    return FbExFolder(sFd) && hasEntry(sFd, sNm, QDir::Files);
}

// With every missing folder above it.
void zClt::F_CreateFld(const QString &sPh)
{
    if (sPh.isEmpty() || FbExFolder(sPh))
        return;
    if (!QDir().mkpath(sPh))
        ErrRpt(QStringLiteral("F_CreateFld"), sPh + QStringLiteral(" could not be created"));
}

// A name that would leave the data folder ("..", an absolute path) is refused.
void zClt::F_ChkSb(const QStringList &names)
{
    for (const QString &name : names) {
        if (staysInside(name))
            F_CreateFld(Sys::sUsrFld + name);
        else
            ErrRpt(QStringLiteral("F_ChkSb"), QStringLiteral("the folder name \"%1\" leaves the data folder").arg(name));
    }
}

// Appends to what the caller passed.
void zClt::F_GtSbFld(const QString &sFld, QString &sClp)
{
    const QString folder = withSlash(sFld);
    if (FbExFolder(folder)) {
        for (const QString &name : services::subFolderNames(folder))
            sClp += name + u'\t';
    } else {
        ErrRpt(QStringLiteral("F_GtSbFld"), folder + QStringLiteral(" was not found"));
    }
    sClp = withoutTrailingTabs(sClp);
}

void zClt::F_GtFile(const QString &sFld, const QString &sFlt, QString &sClp)
{
    const QString folder = withSlash(sFld);
    if (!FbExFolder(folder)) {
        Sys::syMsgBox(folder + QStringLiteral(" Not Found "), nullptr, QString());
        return;
    }
    sClp.clear();
    for (const QString &name : services::fileNames(folder, sFlt))
        sClp += name + u'\t';
    sClp = withoutTrailingTabs(sClp);
}

bool zClt::FbExFile(const QString &sFL)
{
    if (isPattern(sFL))
        return !matchingFiles(sFL).isEmpty();
    return QFileInfo(sFL).isFile();
}

void zClt::F_Copy(const QString &sFL1, const QString &sFL2, bool *bEr, core::WriteFailure *failure,
                  core::FileAccess access)
{
    if (!QFileInfo(sFL1).isFile())
        return;
    if (QFileInfo::exists(sFL2)) {
        bool declined = false;
        Sys::syMsgBox(QStringLiteral("同名ﾌｧｲﾙがあります 削除して良いですか"), &declined);
        if (declined) {
            if (bEr)
                *bEr = true;
            return;
        }
    }
    // The earlier file stays until the copy is whole.
    core::WriteFailure refused;
    const bool copied = core::copyWholeFile(sFL1, sFL2, refused, access);
    if (bEr)
        *bEr = !copied;
    if (failure)
        *failure = refused;
    if (!copied)
        ErrRpt(QStringLiteral("F_Copy"), sFL1 + QStringLiteral(" could not be copied: ") + refused.message());
}

// Quiet: a file that is missing or cannot be deleted is no error here.
void zClt::F_DelFile(const QString &sFL)
{
    if (sFL.isEmpty())
        return;
    const QStringList files = sFL.contains(u'*') ? matchingFiles(sFL) : QStringList{sFL};
    for (const QString &file : files) {
        if (QFileInfo(file).isFile())
            QFile::remove(file);
    }
}

// With everything in it; the program's current folder moves out of it first.
void zClt::F_DelFold(const QString &sFd)
{
    QString folder = sFd;
    while (folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.isEmpty() || !FbExFolder(folder))
        return;
    if (QFileInfo(QDir::currentPath()) == QFileInfo(folder))
        QDir::setCurrent(Sys::sUsrFld);
    if (!QDir(folder).removeRecursively())
        ErrRpt(QStringLiteral("F_DelFold"), folder + QStringLiteral(" could not be deleted"));
}

QString zClt::FsGtText(const QString &sFL)
{
    if (!QFileInfo(sFL).isFile())
        return QString();
    const std::optional<QByteArray> bytes = readAll(sFL);
    if (!bytes) {
        ErrRpt(QStringLiteral("FsGtText"), sFL + QStringLiteral(" could not be read"));
        return QString();
    }
    return core::cp932::decode(*bytes);
}

void zClt::F_StTxtFL(const QString &sFL, const QString &sTx, bool bApn)
{
    if (core::WriteFailure failure; !writeAll(sFL, core::cp932::encode(sTx), failure, bApn))
        ErrRpt(QStringLiteral("F_StTxtFL"), failure.file + QStringLiteral(": ") + failure.reason);
}

// A byte-order mark is accepted and not part of the text.
QString zClt::FsGtUtf(const QString &sFL, bool *bOk)
{
    const std::optional<QByteArray> bytes = readAll(sFL);
    if (bOk)
        *bOk = bytes.has_value();
    if (!bytes)
        return QString();
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(*bytes);
}

// Unicode files start with a byte-order mark, as the browsers and the data-link reader that
// read them expect; the Japanese code page has none.
bool zClt::F_StUtf(const QString &sFL, const QString &sTx, QString &sChr)
{
    if (sChr.isEmpty())
        sChr = QStringLiteral("UTF-8");
    QByteArray bytes;
    if (isCp932Name(sChr)) {
        bytes = core::cp932::encode(sTx);
    } else {
        const std::optional<QStringConverter::Encoding> encoding =
            sChr.compare(u"unicode", Qt::CaseInsensitive) == 0 ? QStringConverter::Utf16LE
                                                               : QStringConverter::encodingForName(sChr.toLatin1());
        if (!encoding || *encoding == QStringConverter::System || *encoding == QStringConverter::Latin1)
            return false;
        QStringEncoder encoder(*encoding, QStringConverter::Flag::WriteBom);
        bytes = encoder.encode(sTx);
    }
    core::WriteFailure failure;
    if (writeAll(sFL, bytes, failure))
        return true;
    ErrRpt(QStringLiteral("F_StUtf"), failure.file + QStringLiteral(": ") + failure.reason);
    return false;
}

// This system has no short names: an existing file keeps its path.
void zClt::F_ShortFL(QString &sFL)
{
    if (!QFileInfo::exists(sFL))
        ErrRpt(QStringLiteral("F_ShortFL"), sFL + QStringLiteral(" was not found"));
}

// Names may come from record data: besides "(", ")", "/" and "*", a backslash, a colon and
// control characters become blanks, "." or ".." as a whole name is refused (emptied), and a
// name longer than the file system takes (255 bytes) is cut between two characters.
void zClt::F_ChkFLNm(QString &sFL)
{
    for (QChar &c : sFL) {
        if (QStringLiteral("()/*\\:").contains(c) || c.category() == QChar::Other_Control)
            c = u' ';
    }
    sFL = cutToBytes(sFL, kLongestName);
    if (sFL == u"." || sFL == u"..") {
        ErrRpt(QStringLiteral("F_ChkFLNm"), QStringLiteral("the file name \"%1\" is refused").arg(sFL));
        sFL.clear();
    }
}
