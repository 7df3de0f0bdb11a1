/*
 * Starts companion programs and exchanges data with them through command-line arguments and files
 * in the work folder. An operation on a tool of kTools first calls bChkApp, which makes sure
 * sAppPh holds a runnable path, asking the user if need be. The picture, graph and chart
 * operations then write a fixed-length record, wait for the program and read the same file back.
 * The other operations pass arguments, and the label one also a text file, and read nothing back.
 * A tool's index is the same in kTools, sAppPh and the calls to bChkApp.
 */
#include "output/zKtl.h"

#include "output/AnsiText.h"
#include "output/CsvField.h"
#include "output/ShlWait.h"

#include "core/Sys.h"
#include "core/WholeFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

std::unique_ptr<zKtl> &launcherSlot()
{
    static std::unique_ptr<zKtl> instance;
    return instance;
}

// Looks the instance up on each call instead of holding a reference, so the object link() returns
// stays usable after release(); the next call simply creates a new instance.
class Link final : public shell::CompanionTools {
public:
    void ActPic(int iTy, QString &sPh, QString &sFL, float &gWd, float &gHi, bool &bGf, bool &bOk) override
    {
        zKtl::instance().ActPic(iTy, sPh, sFL, gWd, gHi, bGf, bOk);
    }
    void ActGrph(QString &sPh, QString &sFL, bool &bOk) override { zKtl::instance().ActGrph(sPh, sFL, bOk); }
    void ActChrt(QString &sPh, QString &sFL, bool &bOk) override { zKtl::instance().ActChrt(sPh, sFL, bOk); }
    void ActAtena(QString &sCsv, QString &sPtn) override { zKtl::instance().ActAtena(sCsv, sPtn); }
};

QString toolCodeAt(int index)
{
    return QString::fromUtf16(zKtl::kTools[index].code);
}

QByteArray littleEndian(float value)
{
    // Both stream settings are needed: QDataStream writes big-endian by default and a float as
    // eight bytes. With them 1.0 becomes the four bytes 00 00 80 3F, the size the record offsets
    // count on.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    stream << value;
    return bytes;
}

// A flag takes two bytes and is true when either is non-zero, so both 01 00 and FF FF count as
// true. A record too short to hold it gives false.
bool flagAt(const QByteArray &record, qsizetype offset)
{
    return record.size() >= offset + 2 && (record[offset] != 0 || record[offset + 1] != 0);
}

// A file that cannot be opened gives an empty array, which the callers' length checks then turn
// down.
QByteArray readRecord(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The order is fixed: the operations name their tool by its position here, 0 for the picture tool
// up to 5 for the document base. The code is also the key the path is stored under and the program
// name searched for.
const std::array<zKtl::Tool, 6> zKtl::kTools{{
    {u"tlPenna", u"画像"},
    {u"tlOrba", u"ｸﾞﾗﾌ"},
    {u"tlCelo", u"ﾁｬｰﾄ"},
    {u"tlDravo", u"FTP"},
    {u"tlMirel", u"宛名"},
    {u"tlSunda", u"文書ﾃﾞｰﾀｰﾍﾞｰｽ"},
}};

zKtl &zKtl::instance()
{
    if (!launcherSlot())
        launcherSlot() = std::make_unique<zKtl>();
    return *launcherSlot();
}

// References obtained from instance() are invalid after this; a later instance() builds a new
// object that reads the stored paths again.
void zKtl::release()
{
    launcherSlot().reset();
}

shell::CompanionTools &zKtl::link()
{
    static Link forwarder;
    return forwarder;
}

zKtl::zKtl(output::CompanionPaths::Environment environment) : m_paths(std::move(environment))
{
    for (int i = 0; i < int(kTools.size()); ++i) {
        const QString path = m_paths.stored(toolCodeAt(i));
        // A stored path that is no longer usable is held as empty, which sends bChkApp to the
        // search on first use.
        sAppPh[i] = m_paths.usable(path, toolCodeAt(i)) ? path : QString();
    }
}

void zKtl::GetAppNm(int iNdx, QString &sExe) const
{
    sExe = iNdx >= 0 && iNdx < int(sAppPh.size()) ? sAppPh[iNdx] : QString();
}

// Gives the parent folder in sPhP and the program in sAp, empty when not found. It looks among the
// parent's subfolders first, then at the folders beside the parent and one level below those. The
// extension of sExe is dropped before the search, so "tlPenna.exe" is looked for as "tlPenna".
void zKtl::GetExePh(QString &sPhP, const QString &sNm, const QString &sExe, QString &sAp) const
{
    sPhP = m_paths.parentFolder();
    sAp.clear();
    if (sPhP.isEmpty())
        return;
    const QString program = QFileInfo(sExe).completeBaseName();
    const auto candidate = [&](const QFileInfo &folder) {
        return folder.fileName().compare(sNm, Qt::CaseInsensitive) == 0
                   ? output::CompanionPaths::programIn(folder.absoluteFilePath(), program)
                   : QString();
    };
    const auto subfolders = [](const QString &folder) {
        return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    };
    for (const QFileInfo &folder : subfolders(sPhP)) {
        // A folder of the right name directly under the parent settles the search, even when it
        // does not hold the program; the wider search is then not made.
        if (folder.fileName().compare(sNm, Qt::CaseInsensitive) == 0) {
            sAp = candidate(folder);
            return;
        }
    }
    const QString grandparent = m_paths.grandparentFolder();
    if (grandparent.isEmpty())
        return;
    for (const QFileInfo &sibling : subfolders(grandparent)) {
        // The parent's own subfolders were gone through above.
        if (QDir(sibling.absoluteFilePath()) == QDir(sPhP))
            continue;
        if (sAp = candidate(sibling); !sAp.isEmpty())
            return;
        for (const QFileInfo &below : subfolders(sibling.absoluteFilePath())) {
            if (sAp = candidate(below); !sAp.isEmpty())
                return;
        }
    }
}

// A tool starts on its record whole or not at all: one that could not be written is said.
bool zKtl::writeRecord(const QString &path, const QByteArray &record, bool lacked) const
{
    core::WriteFailure failure;
    if (!core::writeWholeFile(path, record, failure)) {
        m_paths.environment().tell(QStringLiteral("ﾊﾟﾗﾒﾀﾌｧｲﾙを作成できませんでした\r") + failure.message());
        return false;
    }
    if (lacked)
        output::ansi::warnLacked();
    return true;
}

// Tries the known path, then the search with the user's confirmation, then a file dialog opened at
// the parent folder. The known path is checked again on each call, as the program may have been
// moved or removed since. Only a path that passed is stored and kept in sAppPh, so the operations
// can use that entry once this returns true.
bool zKtl::bChkApp(int iNdx)
{
    if (iNdx < 0 || iNdx >= int(sAppPh.size()))
        return false;
    const QString toolCode = toolCodeAt(iNdx);
    const QString caption = QString::fromUtf16(kTools[iNdx].caption);
    if (!sAppPh[iNdx].isEmpty() && output::CompanionPaths::runnable(sAppPh[iNdx]))
        return true;
    QString parent, found;
    GetExePh(parent, toolCode, toolCode + QStringLiteral(".exe"), found);
    const auto &environment = m_paths.environment();
    // A program found near ours runs only once the user has said it is the right one.
    QString path = !found.isEmpty() && output::CompanionPaths::runnable(found) && environment.confirm(caption, found)
                       ? found
                       : QString();
    if (path.isEmpty()) {
        path = environment.askFile(caption + QStringLiteral(" 実行ﾌｧｲﾙの指定"), toolCode + QStringLiteral(".exe"),
                                   QStringLiteral("実行ﾌｧｲﾙ(*.exe)|*.exe|すべてのﾌｧｲﾙ(*)|*"), parent);
        // A cancelled dialog and a file whose name does not fit the tool end the same way, with
        // the hint where to get the program.
        if (path.isEmpty() || !output::CompanionPaths::namedLike(path, toolCode)) {
            environment.tell(toolCode + QStringLiteral(" は pcVeskarのサイトからでダウンロードできます"));
            return false;
        }
        if (!QFileInfo::exists(path))
            return false;
        if (!output::CompanionPaths::runnable(path)) {
            environment.tell(path + QStringLiteral(" は実行できないか、ほかの利用者が書き換えられるため使えません"));
            return false;
        }
    }
    m_paths.store(toolCode, path);
    sAppPh[iNdx] = path;
    return true;
}

// The layout is 255 + 10 + 255 bytes of text, two floats of 4 bytes and 4 zero bytes, 532 in all.
// The zero bytes at 528 and 530 are the two flags the program answers with, so they read as false
// until it sets them.
QByteArray zKtl::pictureRecord(int iTy, const QString &sPh, float gWd, float gHi, bool *lacked)
{
    using output::ansi::field;
    return field(sPh, 255, lacked) + field(QStringLiteral("*.png"), 10) +
           field(iTy == 3 ? QStringLiteral("*.*") : QStringLiteral("*.png"), 255) + littleEndian(gWd) +
           littleEndian(gHi) + QByteArray(4, '\0');
}

// Lays out 255 + 10 + 255 bytes of text and one flag of 2 bytes, 522 in all, with the flag at
// offset 520.
QByteArray zKtl::graphRecord(const QString &sPh, const QString &sFL, bool *lacked)
{
    using output::ansi::field;
    return field(sPh, 255, lacked) + field(QStringLiteral("*.bmp"), 10) + field(sFL, 255, lacked) + QByteArray(2, '\0');
}

// sFL, bGf and bOk are set from the program's answer alone; on each early return they keep what
// the caller put in. A cancelled wait ends silently, while a failed run or a short record is
// reported.
void zKtl::ActPic(int iTy, QString &sPh, QString &sFL, float &gWd, float &gHi, bool &bGf, bool &bOk)
{
    if (!bChkApp(0))
        return;
    const auto &environment = m_paths.environment();
    const QString path = Sys::sWrkFld + QStringLiteral("PC_HT.pdat");
    bool lacked = false;
    if (!writeRecord(path, pictureRecord(iTy, sPh, gWd, gHi, &lacked), lacked))
        return;
    const output::RunEnd end = output::ShlWait(sAppPh[0], {path});
    if (end == output::RunEnd::Cancelled)
        return;
    const QByteArray record = readRecord(path);
    if (end != output::RunEnd::Ended || record.size() < 532) {
        environment.tell(toolCodeAt(0) + QStringLiteral(" を実行できないか、その結果を読めませんでした"));
        return;
    }
    // The file name follows the first two fields: 255 + 10 = 265.
    sFL = output::ansi::readField(record.mid(265, 255));
    bGf = flagAt(record, 528);
    bOk = flagAt(record, 530);
}

bool zKtl::runGraphTool(int index, const QString &fileName, QString &sPh, QString &sFL, bool &bOk)
{
    if (!bChkApp(index))
        return false;
    const QString path = Sys::sWrkFld + fileName;
    bool lacked = false;
    // The chart tool (index 2) receives the current file name, the graph tool an empty one.
    if (!writeRecord(path, graphRecord(sPh, index == 2 ? sFL : QString(), &lacked), lacked))
        return false;
    if (output::ShlWait(sAppPh[index], {path}) != output::RunEnd::Ended)
        return false;
    const QByteArray record = readRecord(path);
    if (record.size() < 522)
        return false;
    sFL = output::ansi::readField(record.mid(265, 255));
    bOk = flagAt(record, 520);
    return true;
}

void zKtl::ActGrph(QString &sPh, QString &sFL, bool &bOk)
{
    runGraphTool(1, QStringLiteral("GR_HT.pdat"), sPh, sFL, bOk);
}

void zKtl::ActChrt(QString &sPh, QString &sFL, bool &bOk)
{
    runGraphTool(2, QStringLiteral("CH_HT.pdat"), sPh, sFL, bOk);
}

bool zKtl::ActFtp(const QString &sJb, const QStringList &Ary)
{
    if (!bChkApp(3))
        return false;
    // Job and items travel as one argument: "job" with the items "a" and "b" becomes "job|a|b".
    const QString argument = Ary.isEmpty() ? sJb : sJb + u'|' + Ary.join(u'|');
    return output::ShlStart(sAppPh[3], {argument}) == output::RunEnd::Ended;
}

bool zKtl::ActSync(const QString &sSync)
{
    if (!bChkApp(3))
        return false;
    return output::ShlWait(sAppPh[3], {QStringLiteral("SyncUp"), QStringLiteral("/b|") + sSync}) == output::RunEnd::Ended;
}

// This program is not in kTools, so its path is read from the store on each call instead of from
// sAppPh, and a newly chosen one is saved for the next time.
bool zKtl::ActFFFTP(const QString &sSync)
{
    const QString name = QStringLiteral("FFFTP");
    QString path = m_paths.stored(name);
    if (!output::CompanionPaths::runnable(path)) {
        path = m_paths.environment().askFile(name, QStringLiteral("FFFTP.exe"),
                                             QStringLiteral("FFFTP実行ﾌｧｲﾙ(FFFTP.exe)|FFFTP.exe|すべてのﾌｧｲﾙ(*)|*"),
                                             m_paths.chooserFolder(name));
        if (!output::CompanionPaths::runnable(path))
            return false;
        m_paths.store(name, path);
    }
    return output::ShlWait(path, {QStringLiteral("-s"), sSync, QStringLiteral("-m")}) == output::RunEnd::Ended;
}

void zKtl::ActAtena(QString &sCsv, QString &sPtn)
{
    if (!bChkApp(4))
        return;
    const QString path = Sys::sWrkFld + QStringLiteral("Atena.csv");
    if (QString error; !output::ansi::writeFile(path, sCsv, &error)) {
        m_paths.environment().tell(QStringLiteral("警告:") + error);
        return;
    }
    // The label tool is started without waiting, so the file has to stay in the work folder after
    // this returns.
    output::ShlStart(sAppPh[4], {sPtn, path});
}

bool zKtl::ActKbs(const QString &sFL, const QString &sNo)
{
    if (!bChkApp(5))
        return false;
    QStringList arguments;
    // The arguments are told apart by position, so sNo is passed only together with sFL.
    if (!sFL.isEmpty()) {
        arguments << sFL;
        if (!sNo.isEmpty())
            arguments << sNo;
    }
    return output::ShlStart(sAppPh[5], arguments) == output::RunEnd::Ended;
}

// The values "a", "b,c" and "d", CR LF, "e" give the line a,b，c,de. The cleaning works on copies
// and comes before the quoting, so csvField sees the final text.
QString zKtl::AtenaLn(const QStringList &values)
{
    QStringList cleaned;
    for (QString value : values) {
        value.replace(u',', u'，');
        value.remove(u'\r');
        value.remove(u'\n');
        cleaned << output::csvField(value);
    }
    return cleaned.join(u',');
}
