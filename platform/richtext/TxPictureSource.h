// Pictures named by an address in what comes in: an HTML page's <img>, and whatever a page or a
// story asks Qt for by address (a background, a style sheet). All are read through the one
// picture reader (wordfile::PictureFile: regular files within the picture bound), never from the
// network, so that no address makes the engine read a device or a pipe. What is not read is
// told with its reason.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>

#include <optional>

namespace platform::richtext::TxPictureSource {

// The picture at `address`: a data: address decoded, a file (a relative name found in `folder`)
// read through PictureFile. nullopt with the reason otherwise.
std::optional<QByteArray> read(const QString &address, const QString &folder, QString &reason);

// The line that tells the user that the picture `name` was not read, and why.
QString notReadNotice(const QString &name, const QString &reason);

// A text document that takes what its formats and its HTML name by address (pictures,
// backgrounds, style sheets) through read() alone, relative names in `folder`: Qt's own reading,
// which opens whatever file an address names, never runs.
class Document : public QTextDocument {
public:
    explicit Document(QString folder = QString()) : m_folder(std::move(folder)) {}

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString m_folder;
};

}  // namespace platform::richtext::TxPictureSource
