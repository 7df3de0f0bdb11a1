/*
 * Answers Qt's text layout for object characters by looking up, on each call, the object whose id
 * the character's format carries.
 */
#include "platform/richtext/TxObjectPainter.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxZoomDevice.h"

#include <QPainter>

namespace platform::richtext {

QSizeF TxObjectPainter::intrinsicSize(QTextDocument *story, int, const QTextFormat &format)
{
    const TxObject *object = m_document.object(format.intProperty(prop::ObjectId));
    if (!object || object->positioned())
        return QSizeF(0, 0);
    // The scale is that of the story asking, so one object can measure differently in two stories.
    return QSizeF(twipsToLayout(object->size.width()), twipsToLayout(object->size.height())) *
           TxZoomDevice::scaleOf(story);
}

void TxObjectPainter::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                 const QTextFormat &format)
{
    const TxObject *object = m_document.object(format.intProperty(prop::ObjectId));
    // Must match the test in intrinsicSize: what got no room there would paint over the text.
    if (!object || object->positioned())
        return;
    // The rect comes from intrinsicSize, already scaled.
    if (object->image.isNull())
        painter->drawRect(rect.adjusted(0, 0, -1, -1));  // a linked picture whose file is gone
    else
        painter->drawImage(rect, object->image);
}

}  // namespace platform::richtext
