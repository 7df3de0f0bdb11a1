/*
 * Exchanges text with three companion programs, two for maps and one for lists. The constructor
 * settles the program paths as far as it can, and available asks for one still lacking when it is
 * needed. ActMap and ActAtMpL both go through exchange, which writes the text to a file, waits for
 * the program and reads the file back into the same string. The static functions check a link in
 * an answer before the caller uses it.
 */
#include "output/zMap.h"

#include "output/AnsiText.h"
#include "output/ShlWait.h"

#include "core/DiagnosticLog.h"
#include "core/Sys.h"

#include <QFile>
#include <QUrl>

namespace {

QString mapToolCode(int index)
{
    return QString::fromUtf16(zMap::kTools[index].code);
}

}  // namespace

// The positions matter: ActMap uses 0 and 1, ActAtMpL 2, and sMapPh follows the same order.
const std::array<zMap::Tool, 3> zMap::kTools{{
    {u"tlKarst", u"YahooMap", u"YhMp.txt"},
    {u"tlBoreal", u"googleMap", u"GgMp.txt"},
    {u"tlQuill", u"地図一覧", u"MpDt.csv"},
}};

zMap::zMap(output::CompanionPaths::Environment environment) : m_paths(std::move(environment))
{
    const QString parent = m_paths.parentFolder(), grandparent = m_paths.grandparentFolder();
    for (int i = 0; i < int(kTools.size()); ++i) {
        const QString stored = m_paths.stored(mapToolCode(i));
        if (m_paths.usable(stored, mapToolCode(i))) {
            sMapPh[i] = stored;
            continue;
        }
        for (const QString &folder : {parent, grandparent}) {
            if (folder.isEmpty())
                continue;
            const QString found = output::CompanionPaths::programIn(folder + u'/' + mapToolCode(i), mapToolCode(i));
            if (found.isEmpty() || !output::CompanionPaths::runnable(found))
                continue;
            // Found near ours: run only once the user has said it is the right program.
            if (m_paths.environment().confirm(QString::fromUtf16(kTools[i].caption), found)) {
                m_paths.store(mapToolCode(i), found);
                sMapPh[i] = found;
            }
            // The first runnable program found ends the search for this tool, even when the user
            // declined it, so at most one question is asked for each tool.
            break;
        }
    }
}

bool zMap::available(int index)
{
    if (!sMapPh[index].isEmpty() && output::CompanionPaths::runnable(sMapPh[index]))
        return true;
    const QString path = m_paths.environment().askFile(
        QString::fromUtf16(kTools[index].caption) + QStringLiteral(" 実行ﾌｧｲﾙの指定"), mapToolCode(index) + QStringLiteral(".exe"),
        QStringLiteral("実行ﾌｧｲﾙ(*.exe)|*.exe|すべてのﾌｧｲﾙ(*)|*"), m_paths.grandparentFolder());
    if (path.isEmpty() || !m_paths.usable(path, mapToolCode(index)))
        return false;
    m_paths.store(mapToolCode(index), path);
    sMapPh[index] = path;
    return true;
}

// sDat is replaced only after the program has ended normally; if the program is unavailable, the
// file cannot be written or the run fails, the caller's text stays.
void zMap::exchange(int index, QString &sDat)
{
    if (!available(index))
        return;
    const QString path = Sys::sWrkFld + QString::fromUtf16(kTools[index].file);
    if (QString error; !output::ansi::writeFile(path, sDat, &error)) {
        m_paths.environment().tell(QStringLiteral("警告:") + error);
        return;
    }
    if (output::ShlWait(sMapPh[index], {path}) != output::RunEnd::Ended)
        return;
    sDat = output::ansi::readFile(path);
}

void zMap::ActMap(QString &sDat, bool bYahoo)
{
    exchange(bYahoo ? 0 : 1, sDat);
}

void zMap::ActAtMpL(QString &sCsv)
{
    exchange(2, sCsv);
}

bool zMap::isWebLink(const QString &link)
{
    // Control characters are looked for in the raw text, before relying on what QUrl makes of it.
    const bool control = std::any_of(link.begin(), link.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    const QUrl url(link, QUrl::StrictMode);
    // QUrl gives the scheme in lower case, so "HTTP" passes too. The host test turns down forms
    // such as "http:abc", which have a scheme but name no server.
    return !control && url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QString zMap::answeredLink(const QString &answer)
{
    const QStringList fields = answer.split(u'\t');
    // Six fields mean exactly five TABs. The status is trimmed, so a line end after a final "0"
    // does not hide it.
    if (fields.size() != 6 || fields[5].trimmed() == u"0")
        return QString();
    const QString link = fields[4];
    if (!isWebLink(link)) {
        // The log entry leaves out the refused link itself.
        core::DiagnosticLog::write(QStringLiteral("zMap"), QStringLiteral("answeredLink"),
                                   QStringLiteral("a map link that is no http or https address was ignored"));
        return QString();
    }
    return link;
}
