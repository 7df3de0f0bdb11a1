// One object of a document: a picture (inline in the text or positioned on its page) or a text
// frame with a story of its own. Each sits behind one object character in its story; sizes,
// offsets and side distances are twips. Values with no meaning here are kept as given.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <memory>

class QTextDocument;

namespace platform::richtext {

struct TxObject {
    enum class Kind { Picture, Frame, OlePreview };

    int id = 0;
    Kind kind = Kind::Picture;
    // Flow 0 keeps the object in the line; above 0 it sits on its page at the offset from its
    // anchor paragraph's top left, and the text does not flow around it.
    int flow = 0;
    QPointF offset;
    QSizeF size;  // shown size
    std::array<int, 4> distances{0, 0, 0, 0};  // left, top, right, bottom
    int mode = 0;                               // kept as given
    int insertValue = 0;                        // the value the insert call passes, kept
    int exportFormat = 0;                       // kept as given
    bool embedded = true;                       // false: linked to `fileName`
    QString fileName;
    QByteArray imageBytes;  // the picture as PNG (or as read)
    QImage image;           // decoded once, for painting
    std::unique_ptr<QTextDocument> story;  // a text frame's own text

    bool positioned() const { return flow > 0 || kind == Kind::Frame; }
};

}  // namespace platform::richtext
