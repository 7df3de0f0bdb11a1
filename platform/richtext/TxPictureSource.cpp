/*
 * Turns a picture address into bytes by sorting it into base64 data, a local file or a name
 * relative to a folder, and refuses the rest with a reason; a text document's resource requests
 * take the same path.
 */
#include "platform/richtext/TxPictureSource.h"

#include "platform/wordfile/PictureFile.h"

#include <QDir>
#include <QUrl>

namespace platform::richtext::TxPictureSource {

namespace wf = platform::wordfile;

using namespace Qt::StringLiterals;

std::optional<QByteArray> read(const QString &address, const QString &folder, QString &reason)
{
    const QUrl url(address);
    if (url.scheme() == u"data"_s) {
        const QString path = url.path();
        const qsizetype comma = path.indexOf(u',');
        if (comma < 0 || !path.left(comma).endsWith(u";base64"_s)) {
            reason = u"a data address without base64 content"_s;
            return std::nullopt;
        }
        return wf::PictureFile::bounded(QByteArray::fromBase64(path.mid(comma + 1).toLatin1()), &reason);
    }
    // Has to come before the scheme test below, which would otherwise refuse file: addresses as
    // network ones.
    if (url.isLocalFile())
        return wf::PictureFile::read(url.toLocalFile(), &reason);
    if (!url.scheme().isEmpty()) {
        reason = u"on the network: not fetched"_s;
        return std::nullopt;
    }
    if (folder.isEmpty()) {
        reason = u"a relative name with no folder to find it in"_s;
        return std::nullopt;
    }
    return wf::PictureFile::read(QDir(folder).filePath(QUrl::fromPercentEncoding(url.path().toUtf8())), &reason);
}

QString notReadNotice(const QString &name, const QString &reason)
{
    // A data: address can be megabytes long: its start says enough.
    constexpr qsizetype kShown = 80;
    const QString shown = name.size() > kShown ? name.left(kShown - 1) + u'…' : name;
    // Both values go in with one arg() call, so a %2 inside the name is not taken for a
    // placeholder.
    return u"画像 %1 (%2)"_s.arg(shown, reason);
}

// The type is ignored and the reason is dropped: a failed read shows only as an empty byte array.
QVariant Document::loadResource(int, const QUrl &name)
{
    QString reason;
    return read(name.toString(), m_folder, reason).value_or(QByteArray());
}

}  // namespace platform::richtext::TxPictureSource
