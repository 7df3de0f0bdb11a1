// Lays out and paints object characters: an inline picture takes its size in the line; a
// positioned picture or a text frame takes no room there, the page painter draws it.
#pragma once

#include <QObject>
#include <QTextObjectInterface>

namespace platform::richtext {

class TxDocument;

class TxObjectPainter : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit TxObjectPainter(const TxDocument &document) : m_document(document) {}

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

private:
    const TxDocument &m_document;
};

}  // namespace platform::richtext
