/*
 * Holds the content of a rich text document: the main story, one story for each header or footer
 * that is switched on, and the objects, where a frame carries a story of its own. Stories and
 * objects belong to the document, and callers get plain pointers that end with them. An object
 * appears in the text as a character carrying its id, which the shared painter draws, so each
 * story must have that painter registered. Empty fields refer to stories by address and have to be
 * forgotten before a story is destroyed.
 */
#include "platform/richtext/TxDocument.h"

#include "platform/richtext/TxObjectPainter.h"
#include "platform/richtext/TxPictureSource.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTypes.h"

#include "platform/win/JapaneseFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::richtext {

// Used by newStory and again by clear, so that an emptied main story has the same font as a new
// one.
QFont defaultStoryFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ 明朝")});
    font.setPointSizeF(10.5);
    return font;
}

TxDocument::TxDocument(QObject *parent)
    : QObject(parent), m_painter(std::make_unique<TxObjectPainter>(*this))
{
    // The requested name stays in the document; only the drawing uses the substitute.
    platform::win::mapJapaneseFonts();
    // The painter must exist before this call, because newStory registers it with the layout.
    m_main = newStory();
}

TxDocument::~TxDocument() = default;

std::unique_ptr<QTextDocument> TxDocument::newStory() const
{
    // What a story's formats name by address is read as a page's pictures are, never by Qt.
    auto story = std::make_unique<TxPictureSource::Document>();
    story->setDefaultFont(defaultStoryFont());
    story->setDocumentMargin(0);
    story->setUndoRedoEnabled(true);
    // Qt asks this handler for the size and the drawing of each object character; without it the
    // objects would take no room and stay invisible.
    story->documentLayout()->registerHandler(kObjectTextFormat, m_painter.get());
    return story;
}

// Id 0 is the main story. A picture or an unknown id gives null, which is how
// TxControl::enterFrame refuses them.
QTextDocument *TxDocument::story(int frameId) const
{
    if (frameId == 0)
        return m_main.get();
    const TxObject *frame = object(frameId);
    return frame && frame->kind == TxObject::Kind::Frame ? frame->story.get() : nullptr;
}

std::vector<QTextDocument *> TxDocument::stories() const
{
    std::vector<QTextDocument *> all{m_main.get()};
    for (const auto &[kind, story] : m_headerFooter)
        all.push_back(story.get());
    for (const auto &[id, object] : m_objects)
        if (object.story)
            all.push_back(object.story.get());
    return all;
}

QTextDocument *TxDocument::headerFooter(int kind) const
{
    const auto found = m_headerFooter.find(kind);
    return found == m_headerFooter.end() ? nullptr : found->second.get();
}

int TxDocument::headerFooterFlags() const
{
    int flags = 0;
    for (const auto &[kind, story] : m_headerFooter)
        flags |= kind;
    return flags;
}

// Brings the stories in line with the flags: a set bit without a story gets an empty one, a set
// bit with a story keeps its text, and a cleared bit destroys the story.
void TxDocument::setHeaderFooterFlags(int flags)
{
    for (int kind : kHeaderFooterKinds) {
        if (flags & kind) {
            if (!m_headerFooter.count(kind))
                m_headerFooter[kind] = newStory();
        } else if (const auto found = m_headerFooter.find(kind); found != m_headerFooter.end()) {
            forgetStory(found->second.get());
            m_headerFooter.erase(found);
        }
    }
}

// Must run while the story still exists; otherwise entries would keep the address of a destroyed
// document.
void TxDocument::forgetStory(const QTextDocument *story)
{
    std::erase_if(emptyFields, [story](const EmptyField &field) { return field.story == story; });
}

TxObject *TxDocument::object(int id)
{
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : &found->second;
}

const TxObject *TxDocument::object(int id) const
{
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : &found->second;
}

// Gives the object a fresh id, whatever it held before, and a frame without a story an empty one.
// The character in the text is left to the caller.
int TxDocument::addObject(TxObject object)
{
    object.id = nextId();
    if (object.kind == TxObject::Kind::Frame && !object.story)
        object.story = newStory();
    // Read before the move, after which the object should no longer be relied on.
    const int id = object.id;
    m_objects.emplace(id, std::move(object));
    return id;
}

// Unlike addObject, this keeps the id the object came with, so that characters already carrying
// that id find it. An object stored under the same id is replaced.
void TxDocument::adoptObject(TxObject object)
{
    if (object.kind == TxObject::Kind::Frame && !object.story)
        object.story = newStory();
    noteId(object.id);
    const int id = object.id;
    m_objects.insert_or_assign(id, std::move(object));
}

// Exchanges the contents instead of copying them, so other ends up with what this document held.
// Story pointers fetched earlier now belong to the other document and must be fetched again.
void TxDocument::takeContent(TxDocument &other)
{
    std::swap(m_main, other.m_main);
    std::swap(m_headerFooter, other.m_headerFooter);
    std::swap(m_objects, other.m_objects);
    std::swap(emptyFields, other.emptyFields);
    std::swap(m_opaque, other.m_opaque);
    std::swap(page, other.page);
    std::swap(viewMode, other.viewMode);
    std::swap(zoom, other.zoom);
    std::swap(printZoom, other.printZoom);
    std::swap(controlChars, other.controlChars);
    std::swap(gridLines, other.gridLines);
    std::swap(pictureInsertAttribute, other.pictureInsertAttribute);
    // New ids must not meet those of the objects just taken over: with 7 here and 12 there,
    // counting goes on from 12.
    m_lastId = std::max(m_lastId, other.m_lastId);
    // Objects are drawn by the painter of the document that holds them.
    for (QTextDocument *story : stories())
        story->documentLayout()->registerHandler(kObjectTextFormat, m_painter.get());
    for (QTextDocument *story : other.stories())
        story->documentLayout()->registerHandler(kObjectTextFormat, other.m_painter.get());
    // Sent last, when the content and the painters of both documents match again.
    emit contentReplaced();
}

// Leaves the object's character in the text; TxControl::removeObject takes that out beforehand.
void TxDocument::removeObject(int id)
{
    if (const TxObject *gone = object(id); gone && gone->story)
        forgetStory(gone->story.get());
    m_objects.erase(id);
}

// Reads the anchors of one story after another until the id turns up. Null means that no text
// holds the object, even if it is still stored.
QTextDocument *TxDocument::storyOfObject(int id) const
{
    for (QTextDocument *doc : stories())
        for (const ObjectAnchor &anchor : objectAnchors(*doc))
            if (anchor.objectId == id)
                return doc;
    return nullptr;
}

// Header, footer and frame stories are destroyed here, so an editor showing one of them must be
// moved to the main story first.
void TxDocument::clear()
{
    m_main->clear();  // in place: the editing widget keeps showing this story
    m_main->setDefaultFont(defaultStoryFont());
    emptyFields.clear();
    m_headerFooter.clear();
    m_objects.clear();
}

}  // namespace platform::richtext
