#include "platform/spread/SpreadDelegate.h"

#include "platform/spread/CellFormat.h"
#include "platform/spread/GlyphGraphFont.h"
#include "platform/spread/SpreadHeader.h"
#include "platform/spread/SpreadGrid.h"

#include "platform/win/EntryValidator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace platform::spread {

namespace {

// The grid's mask letters as Qt's: 9 a digit, A a letter, X any character, the rest literal.
QString inputMask(const QString &mask)
{
    QString qtMask;
    for (const QChar c : mask) {
        switch (c.unicode()) {
        case u'9':
            qtMask += u'0';
            break;
        case u'A':
            qtMask += u'a';
            break;
        case u'X':
            qtMask += u'x';
            break;
        default:
            qtMask += u'\\';
            qtMask += c;
        }
    }
    return qtMask;
}

QString dateMask(const CellStyle &style)
{
    QString pattern = *style.dateFormat;
    if (pattern.isEmpty())
        pattern = *style.type == CellType::Time ? QStringLiteral("hh:mm") : QStringLiteral("yyyy/MM/dd");
    QString mask;
    for (const QChar c : pattern)
        mask += c.isLetter() ? QStringLiteral("9") : QString(c);
    return inputMask(mask);
}

void drawBorder(QPainter *painter, const QRect &rect, const Border &border)
{
    if (border.sides == 0 || border.style == BorderStyle::None)
        return;
    const QRect r = rect.adjusted(0, 0, -1, -1);
    if (border.style == BorderStyle::Solid) {
        // The same pixels as one-pixel lines, without setting up a pen for each cell.
        const QColor color = spreadColor(border.color);
        if (border.sides & BorderLeft)
            painter->fillRect(QRect(r.left(), r.top(), 1, r.height() + 1), color);
        if (border.sides & BorderRight)
            painter->fillRect(QRect(r.right(), r.top(), 1, r.height() + 1), color);
        if (border.sides & BorderTop)
            painter->fillRect(QRect(r.left(), r.top(), r.width() + 1, 1), color);
        if (border.sides & BorderBottom)
            painter->fillRect(QRect(r.left(), r.bottom(), r.width() + 1, 1), color);
        return;
    }
    static constexpr Qt::PenStyle styles[] = {Qt::NoPen, Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    painter->save();
    painter->setPen(QPen(spreadColor(border.color), 1, styles[int(border.style)]));
    if (border.sides & BorderLeft)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (border.sides & BorderRight)
        painter->drawLine(r.topRight(), r.bottomRight());
    if (border.sides & BorderTop)
        painter->drawLine(r.topLeft(), r.topRight());
    if (border.sides & BorderBottom)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

// As in a spreadsheet, the active cell of a cell selection is not shaded: it keeps its own
// colours and text, so that a cell being set (a colour, a number) stays readable.
bool isActiveCellOfCellSelection(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    return view && view->selectionBehavior() == QAbstractItemView::SelectItems && index == view->currentIndex();
}

// A cell showing one line of text that fits, painted as the style paints a view item (its panel,
// then its text clipped to the cell) but with the text laid out once: the style lays it out
// three times (for its size, to see whether it must be elided, to draw it), most of the time a
// screen of cells takes. False, having painted nothing, for any other cell: a check box or an
// icon, text that wraps, runs over lines or does not fit, the focused cell or one being edited.
bool paintOneLineText(QPainter &painter, const QStyleOptionViewItem &cell, const QStyle &style)
{
    constexpr auto others =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    if ((cell.features & others) || (cell.state & (QStyle::State_HasFocus | QStyle::State_Editing)) ||
        !cell.showDecorationSelected)
        return false;
    const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
    const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
    QTextLayout layout(cell.text, cell.font);
    if (!cell.text.isEmpty()) {
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(cell.direction);
        textOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, 0));
        const bool more = layout.createLine().isValid();
        layout.endLayout();
        if (more || line.naturalTextWidth() > textRect.width())
            return false;
    }
    painter.save();
    painter.setClipRect(cell.rect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    style.drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, &painter, cell.widget);
    if (!cell.text.isEmpty()) {
        QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter.setPen(cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        // The line's box placed in the cell as the style places it: its height whole pixels.
        const QSize box = layout.boundingRect().size().toSize();
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment, box, textRect);
        layout.draw(&painter, QPointF(textRect.x(), placed.top()));
    }
    painter.restore();
    return true;
}

}  // namespace

SpreadDelegate::SpreadDelegate(SpreadGrid &grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid)
{
}

void SpreadDelegate::paint(QPainter *painter, const QStyleOptionViewItem &given, const QModelIndex &index) const
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const CellStyle look = m_grid.style(col, row);
    QStyleOptionViewItem option = given;
    if (isActiveCellOfCellSelection(option, index))
        option.state &= ~QStyle::State_Selected;
    if (*look.type == CellType::Button) {
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.text = index.data(Qt::DisplayRole).toString();
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.fontMetrics = option.fontMetrics;
        button.palette = option.palette;
        const QColor face = spreadColor(*look.buttonFace);
        button.palette.setColor(QPalette::Button, face);
        button.palette.setColor(QPalette::ButtonText, spreadColor(*look.fore));
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    } else if (look.fontName && isGlyphGraphFont(*look.fontName)) {
        // The cell keeps its letters; the pieces they stand for are painted over its background.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);
        const Qt::Alignment side = *look.hAlign == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
        paintGlyphGraph(*painter, QRectF(option.rect).adjusted(2, 1, -2, -1), index.data(Qt::DisplayRole).toString(),
                        spreadColor(*look.fore), side, widthToPixels(10, &m_grid) / 10.0);
    } else {
        initStyleOption(&option, index);
        // The view's base is the cells' usual background (SpreadView): a cell of that colour
        // leaves it as it is rather than fill it again.
        if (option.backgroundBrush.style() == Qt::SolidPattern &&
            option.backgroundBrush.color() == option.palette.color(QPalette::Base))
            option.backgroundBrush = QBrush();
        const QStyle &style = option.widget ? *option.widget->style() : *QApplication::style();
        if (!paintOneLineText(*painter, option, style))
            style.drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);
    }
    drawBorder(painter, option.rect, *look.border);
}

QWidget *SpreadDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const CellStyle look = m_grid.style(index.column() + 1, index.row() + 1);
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    switch (*look.type) {
    case CellType::Number:
    case CellType::Percent:
        new win::EntryValidator(entryRule(look), *editor);
        editor->setAlignment(Qt::AlignRight);
        break;
    case CellType::Date:
    case CellType::Time:
        editor->setInputMask(dateMask(look));
        break;
    case CellType::Pattern:
        if (!look.mask->isEmpty())
            editor->setInputMask(inputMask(*look.mask));
        break;
    default:
        new win::EntryValidator(entryRule(look), *editor);
        break;
    }
    return editor;
}

void SpreadDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The text the editor opens with is not judged; what is typed over it is.
    static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
    m_grid.editorOpened(editor);
}

void SpreadDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    const auto *line = static_cast<QLineEdit *>(editor);
    QString text = line->text();
    // An emptied masked entry still holds the mask's literals ("//"): that is a cleared cell.
    if (!line->inputMask().isEmpty()
        && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        text.clear();
    m_grid.userEdit(index.column() + 1, index.row() + 1, text);
}

bool SpreadDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const CellType type = m_grid.style(col, row).type.value_or(CellType::Edit);
    if (type != CellType::Button && type != CellType::CheckBox)
        return false;
    const bool release = event->type() == QEvent::MouseButtonRelease
                         && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                         && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
    const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    if (!release && !space)
        return event->type() == QEvent::MouseButtonDblClick;
    m_grid.userButton(col, row);
    return true;
}

}  // namespace platform::spread
