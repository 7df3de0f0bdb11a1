// The model behind the rich-text control: the main story, the four header and footer stories,
// the objects (pictures and text frames, each frame with a story of its own), the page setup
// and the engine values that have no Qt meaning. Every story is a QTextDocument whose layout
// works at 96 pixels to the inch (15 twips to the pixel).
#pragma once

#include "platform/richtext/TxObject.h"
#include "platform/richtext/TxPageSetup.h"

#include <QMap>
#include <QObject>
#include <QTextCursor>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

class QTextDocument;

namespace platform::richtext {

class TxObjectPainter;

class TxDocument : public QObject {
    Q_OBJECT
public:
    explicit TxDocument(QObject *parent = nullptr);
    ~TxDocument() override;

    QTextDocument *mainStory() const { return m_main.get(); }
    // The main text for 0, a text frame's story for its object id, else null.
    QTextDocument *story(int frameId) const;
    // All stories: main, headers and footers present, frames in id order.
    std::vector<QTextDocument *> stories() const;

    // Header and footer stories by kind (1, 2, 4, 8); null while the kind is off.
    QTextDocument *headerFooter(int kind) const;
    int headerFooterFlags() const;
    // Bits set create their story (empty), bits cleared drop it with its text.
    void setHeaderFooterFlags(int flags);

    const std::map<int, TxObject> &objects() const { return m_objects; }
    TxObject *object(int id);
    const TxObject *object(int id) const;
    // Takes the object, gives it a fresh id and answers that id.
    int addObject(TxObject object);
    void removeObject(int id);
    // Takes the object under the id it carries (a document being read).
    void adoptObject(TxObject object);
    // The story that holds the object character of `id`, or null.
    QTextDocument *storyOfObject(int id) const;

    // Ids of fields, tables and objects: unique within the document, never 0.
    int nextId() { return ++m_lastId; }
    void noteId(int id) { m_lastId = std::max(m_lastId, id); }

    TxPageSetup page;
    int viewMode = 0;
    int zoom = 100;
    int printZoom = 100;
    bool controlChars = false;
    bool gridLines = true;
    int pictureInsertAttribute = 0;

    // Values the engine keeps without meaning: options 112 (indexed), 113 and 202, and the like.
    QVariant opaque(int identifier, int index = 0) const { return m_opaque.value(key(identifier, index)); }
    void setOpaque(int identifier, int index, const QVariant &value) { m_opaque.insert(key(identifier, index), value); }
    const QMap<qint64, QVariant> &opaqueValues() const { return m_opaque; }
    void setOpaqueValues(const QMap<qint64, QVariant> &values) { m_opaque = values; }

    // Fields without text, which no character can carry: each is held at a caret position
    // that moves with the edits around it.
    struct EmptyField {
        QTextDocument *story = nullptr;
        int id = 0;
        int type = 0;
        QString data;
        int editAttribute = 0;
        QTextCursor anchor;
    };
    std::vector<EmptyField> emptyFields;

    // Empties every story and drops the objects; page setup and view values stay.
    void clear();
    // Takes every story, object and value of `other` (a document just read), which is left
    // with this one's old content.
    void takeContent(TxDocument &other);

signals:
    // The stories were replaced: views showing one must show the new main story.
    void contentReplaced();

public:
    TxObjectPainter *objectPainter() const { return m_painter.get(); }
    // A new empty story set up like every story of this document (font, object painter).
    std::unique_ptr<QTextDocument> newStory() const;

private:
    void forgetStory(const QTextDocument *story);
    static qint64 key(int identifier, int index) { return (qint64(identifier) << 32) | quint32(index); }

    std::unique_ptr<TxObjectPainter> m_painter;
    std::unique_ptr<QTextDocument> m_main;
    std::map<int, std::unique_ptr<QTextDocument>> m_headerFooter;
    std::map<int, TxObject> m_objects;
    QMap<qint64, QVariant> m_opaque;
    int m_lastId = 0;
};

// The font a new story starts with, by its requested name.
QFont defaultStoryFont();

}  // namespace platform::richtext
