#include "documents/pictures/sbPic.h"

#include <QImage>
#include <QImageWriter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

constexpr int kJpegQuality = 75;

// The name with its extension replaced; a name whose last part has no dot gets one added, so a
// dot in a folder's name is never taken for the extension.
QString withExtension(const QString &path, const QString &extension)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (dot <= slash)
        return path + u'.' + extension;
    return path.left(dot + 1) + extension;
}

}  // namespace

void sbPic::CnvBmpJpg(const QString &sBmp, QString &sJpg)
{
    if (sJpg.isEmpty())
        sJpg = withExtension(sBmp, u"jpg"_s);
    const QImage bitmap(sBmp);
    if (bitmap.isNull())
        return;
    QImageWriter writer(sJpg, "jpeg");
    writer.setQuality(kJpegQuality);
    writer.write(bitmap);
}

}  // namespace documents
