#include "platform/spread/RowHeader.h"

namespace platform::spread {

RowHeader::RowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    // As the table view's own row header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

// Qt's hint lays out the text of up to 200 row numbers whenever rows change; with the width
// fixed the view takes that width whatever the hint says.
QSize RowHeader::sizeHint() const
{
    if (minimumWidth() == maximumWidth())
        return QSize(maximumWidth(), defaultSectionSize());
    return QHeaderView::sizeHint();
}

}  // namespace platform::spread
