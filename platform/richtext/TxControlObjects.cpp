// Objects: pictures and text frames (identifiers 102, 54, 199, 197, 194, 207, 206, 60, 103,
// 61, 62, 52, 181, 101). The current object is the one last inserted, clicked or made current.
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"

#include "platform/richtext/TxLog.h"
#include "platform/richtext/TxPictureSource.h"
#include "platform/wordfile/PictureFile.h"

#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::richtext {

namespace {

// Fills the object with the file's bytes, the decoded image, its size in twips and its path. On a
// false return, reason tells why; after a failed decode the object already holds the bytes, so the
// caller must throw it away, as pictureObject does.
bool readPicture(const QString &path, int scaleX, int scaleY, TxObject &object, QString &reason)
{
    std::optional<QByteArray> bytes = wordfile::PictureFile::read(path, &reason);
    if (!bytes)
        return false;
    object.imageBytes = std::move(*bytes);
    if (!object.image.loadFromData(object.imageBytes)) {
        reason = QStringLiteral("not a picture this program reads");
        return false;
    }
    // The picture's own resolution gives its size; 96 dots per inch when it names none.
    const double dpiX = object.image.dotsPerMeterX() > 0 ? object.image.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = object.image.dotsPerMeterY() > 0 ? object.image.dotsPerMeterY() * 0.0254 : 96.0;
    // Scales are percentages for each axis; zero or a negative number means the natural size.
    const double sx = scaleX > 0 ? scaleX / 100.0 : 1.0;
    const double sy = scaleY > 0 ? scaleY / 100.0 : 1.0;
    // Pixels become twips at 1440 to the inch: 192 pixels at 96 dots per inch are 2 inches, so
    // 2880 twips, and a scaleX of 50 halves that to 1440.
    object.size = QSizeF(object.image.width() * 1440.0 / dpiX * sx, object.image.height() * 1440.0 / dpiY * sy);
    object.fileName = path;
    return true;
}

}  // namespace

// Looks at the one character that follows the start of the selection and returns the id of the
// object it stands for, or 0 for ordinary text and at the end of the story.
int TxControl::objectAtCursor() const
{
    const QTextCursor cursor = textCursor();
    QTextCursor probe(currentStory());
    probe.setPosition(cursor.selectionStart());
    if (probe.atEnd())
        return 0;
    // The probe has to step over the character first, because QTextCursor::charFormat describes
    // the character before the position, not the one after it.
    probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return probe.selectedText() == QString(QChar(kQtObject)) ? probe.charFormat().intProperty(prop::ObjectId) : 0;
}

// Common end of the picture and frame insertions: stores the object, puts one object character
// that carries its id into the current story and makes it the current object. A negative position
// means the caret, where a selection is replaced; a position past the end is pulled back to the
// end. Returns 0 when the editor is read-only.
int TxControl::insertObject(TxObject object, int position)
{
    if (m_edit->isReadOnly())
        return 0;
    // The object is stored before the text changes because the character's format needs the new
    // id.
    const int id = m_document->addObject(std::move(object));
    QTextCursor cursor = textCursor();
    if (position >= 0) {
        cursor.setPosition(std::min(position, storyEnd(*currentStory())));
    }
    QTextCharFormat format;
    format.setObjectType(kObjectTextFormat);
    format.setProperty(prop::ObjectId, id);
    cursor.beginEditBlock();
    cursor.insertText(QString(QChar(kQtObject)), format);
    cursor.endEditBlock();
    setCursor(cursor);
    // Set before the signal, so that a slot asking about the current object already gets the new
    // one.
    m_currentObject = id;
    emit objectCreated(id);
    return id;
}

// Steps through the objects: id 0 asks for the first match, and 0 comes back after the last. With
// objects 5 and 3 anchored in the main text in that order and 4 in a header, the calls with 0, 5,
// 3 and 4 give 5, 3, 4 and 0. An id that is not in the list also gives 0.
int TxControl::nextObject(int id, int kind) const
{
    std::vector<int> ids;
    for (const ObjectAnchor &anchor : objectAnchors(*m_document->mainStory()))
        if (anchor.objectId)
            ids.push_back(anchor.objectId);
    for (const auto &[objectId, object] : m_document->objects())
        if (std::find(ids.begin(), ids.end(), objectId) == ids.end())
            ids.push_back(objectId);  // anchored in a header, footer or frame
    // Any kind other than the two named constants accepts all objects. An anchor whose object is
    // no longer stored is passed over.
    auto matches = [&](int objectId) {
        const TxObject *object = m_document->object(objectId);
        if (!object)
            return false;
        if (kind == kEnumFrames)
            return object->kind == TxObject::Kind::Frame;
        if (kind == kEnumPictures)
            return object->kind != TxObject::Kind::Frame;
        return true;
    };
    bool passed = id == 0;
    // The match is tested before passed is set, so the object given as id is not returned itself.
    for (int objectId : ids) {
        if (passed && matches(objectId))
            return objectId;
        if (objectId == id)
            passed = true;
    }
    return 0;
}

// Changes neither caret nor selection. An unknown id leaves the current object as it was.
bool TxControl::setCurrentObject(int id)
{
    if (!m_document->object(id))
        return false;
    m_currentObject = id;
    return true;
}

// Shows a frame's own story in the editor; id 0 goes back to the main text. Pictures and unknown
// ids have no story to enter, so they return false and the view stays where it is.
bool TxControl::enterFrame(int id)
{
    if (id == 0) {
        showStory(m_document->mainStory(), 0, 0);
        return true;
    }
    QTextDocument *story = m_document->story(id);
    if (!story)
        return false;
    showStory(story, 0, id);
    return true;
}

int TxControl::currentFrame() const { return m_frame; }

// The frame is handed over without a story; TxDocument::addObject gives it an empty one. Flow is
// raised to at least 1, and the one distance applies to all four sides.
int TxControl::insertFrame(int position, int flow, int x, int y, int width, int height, int value, int distance)
{
    if (width <= 0 || height <= 0) {
        txLog(QStringLiteral("insertFrame"), QStringLiteral("no size"));
        return 0;
    }
    TxObject frame;
    frame.kind = TxObject::Kind::Frame;
    frame.flow = std::max(1, flow);
    frame.offset = QPointF(x, y);
    frame.size = QSizeF(width, height);
    frame.insertValue = value;
    frame.distances = {distance, distance, distance, distance};
    return insertObject(std::move(frame), position);
}

int TxControl::insertOle(const QString &name)
{
    // Embedded programs cannot run here; documents keep their preview pictures only.
    txLog(QStringLiteral("insertOle"), QStringLiteral("OLE objects are not supported: %1").arg(name));
    return 0;
}

// Shared by both picture insertions. A failure is logged and also reported through
// reportNotCarried, and the empty result makes the callers return 0 before the text is touched.
std::optional<TxObject> TxControl::pictureObject(const QString &path, int scaleX, int scaleY)
{
    TxObject picture;
    QString reason;
    if (!readPicture(path, scaleX, scaleY, picture, reason)) {
        txLog(QStringLiteral("insertPicture"), path + QStringLiteral(": ") + reason);
        reportNotCarried({TxPictureSource::notReadNotice(path, reason)});
        return std::nullopt;
    }
    return picture;
}

// Flow, offset and distances are not set here, so the picture keeps the defaults of TxObject.
int TxControl::insertPictureInline(const QString &path, int position, int scaleX, int scaleY)
{
    std::optional<TxObject> picture = pictureObject(path, scaleX, scaleY);
    return picture ? insertObject(std::move(*picture), position) : 0;
}

int TxControl::insertPicturePositioned(const QString &path, int position, int flow, int x, int y, int scaleX,
                                       int scaleY, int value, int distance)
{
    std::optional<TxObject> picture = pictureObject(path, scaleX, scaleY);
    if (!picture)
        return 0;
    picture->flow = std::max(1, flow);
    picture->offset = QPointF(x, y);
    picture->insertValue = value;
    picture->distances = {distance, distance, distance, distance};
    return insertObject(std::move(*picture), position);
}

int TxControl::objectFlow() const
{
    const TxObject *object = m_document->object(m_currentObject);
    return object ? object->flow : 0;
}

// Acts on the current object unless it is a frame. Unlike the insertions, which raise flow to at
// least 1, this takes 0 as it is and refuses negative values.
void TxControl::setObjectFlow(int flow)
{
    TxObject *object = m_document->object(m_currentObject);
    if (!object || flow < 0 || object->kind == TxObject::Kind::Frame)
        return;
    object->flow = flow;
    // The object character's size in its line changed.
    if (QTextDocument *story = m_document->storyOfObject(object->id))
        story->markContentsDirty(0, story->characterCount());
    m_edit->viewport()->update();
}

// Without a current object the getters from here on return zeros or an empty string, which look
// the same as stored values of that kind.
std::array<int, 4> TxControl::sideDistances() const
{
    const TxObject *object = m_document->object(m_currentObject);
    return object ? object->distances : std::array<int, 4>{0, 0, 0, 0};
}

// Negative distances are stored as 0: {-5, 10, 20, 30} becomes {0, 10, 20, 30}.
void TxControl::setSideDistances(const std::array<int, 4> &twips)
{
    if (TxObject *object = m_document->object(m_currentObject))
        for (std::size_t i = 0; i < 4; ++i)
            object->distances[i] = std::max(0, twips[i]);
}

int TxControl::objectMode() const
{
    const TxObject *object = m_document->object(m_currentObject);
    return object ? object->mode : 0;
}

void TxControl::setObjectMode(int mode)
{
    if (TxObject *object = m_document->object(m_currentObject))
        object->mode = mode;
}

int TxControl::objectStorage() const
{
    const TxObject *object = m_document->object(m_currentObject);
    return object && object->embedded ? 1 : 0;
}

void TxControl::setObjectStorage(int storage)
{
    if (TxObject *object = m_document->object(m_currentObject))
        object->embedded = storage != 0;
}

QString TxControl::objectFileName() const
{
    const TxObject *object = m_document->object(m_currentObject);
    return object ? object->fileName : QString();
}

void TxControl::setObjectFileName(const QString &path)
{
    if (TxObject *object = m_document->object(m_currentObject))
        object->fileName = path;
}

int TxControl::objectExportFormat() const
{
    const TxObject *object = m_document->object(m_currentObject);
    return object ? object->exportFormat : 0;
}

void TxControl::setObjectExportFormat(int format)
{
    if (TxObject *object = m_document->object(m_currentObject))
        object->exportFormat = format;
}

// Removes the current object together with its character in the text. Returns false and changes
// nothing when no story has an anchor for it.
bool TxControl::removeObject()
{
    const int id = m_currentObject;
    QTextDocument *story = m_document->storyOfObject(id);
    if (!story)
        return false;
    // A frame being edited must be left first: its story is destroyed with the object further
    // down, and the editor would still be showing it.
    if (m_frame == id)
        showStory(m_document->mainStory(), 0, 0);
    for (const ObjectAnchor &anchor : objectAnchors(*story)) {
        if (anchor.objectId == id) {
            QTextCursor cursor(story);
            cursor.setPosition(anchor.position);
            // An object takes up exactly one character, so the selection spans one position.
            cursor.setPosition(anchor.position + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        }
    }
    m_document->removeObject(id);
    // Cleared before the signal, so that a slot finds no current object instead of a removed id.
    m_currentObject = 0;
    emit objectDeleted(id);
    return true;
}

// An object right after the caret decides first; only when there is none does the frame being
// edited count. Plain text outside frames gives 0.
int TxControl::caretObjectKind() const
{
    if (const TxObject *object = m_document->object(objectAtCursor()))
        return object->kind == TxObject::Kind::Frame ? kCaretFrame
               : object->kind == TxObject::Kind::OlePreview ? kCaretOlePreview
                                                             : kCaretPicture;
    return m_frame ? kCaretFrame : 0;
}

}  // namespace platform::richtext
