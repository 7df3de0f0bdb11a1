// The control's dialogs (identifiers 85, 84, 156, 114, 220, 198): each answers whether the
// user confirmed it, and changes nothing when cancelled.
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxValuesDialog.h"

#include <QFontDialog>
#include <QTextCursor>
#include <QTextTable>

namespace platform::richtext {

// Seeds the Qt dialog from the getters, which read the first selected character or the typing
// format, and writes the answer back through the matching setters. Those act on the whole
// selection, so text of mixed fonts takes the confirmed values throughout.
bool TxControl::fontDialog()
{
    QFont current;
    current.setFamilies({fontName()});
    current.setPointSizeF(fontSize());
    current.setBold(bold());
    current.setItalic(italic());
    current.setUnderline(underline());
    current.setStrikeOut(strikethrough());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, this, QStringLiteral("フォント"));
    if (!ok)
        return false;
    QTextCursor cursor = textCursor();
    // Edit blocks nest per document, so changes made by the setters below through other cursors
    // still join this block and undo as one step.
    cursor.beginEditBlock();
    setFontName(chosen.family());
    setFontSize(chosen.pointSizeF());
    setBold(chosen.bold());
    setItalic(chosen.italic());
    setUnderline(chosen.underline());
    setStrikethrough(chosen.strikeOut());
    cursor.endEditBlock();
    return true;
}

// The rows show the values of the caret's paragraph, while the setters write them to each
// paragraph the selection touches. The add calls return row handles, which read the answers back
// after exec.
bool TxControl::paragraphDialog()
{
    TxValuesDialog dialog(QStringLiteral("段落"), this);
    // The entries must stay in the order of alignment()'s codes, 0 left, 1 right, 2 centre, 3
    // justified, because the chosen index goes unconverted to setAlignment.
    const int align = dialog.addChoice(QStringLiteral("配置"), {QStringLiteral("左"), QStringLiteral("右"),
                                                               QStringLiteral("中央"), QStringLiteral("両端")},
                                       alignment());
    const int left = dialog.addTwips(QStringLiteral("左インデント"), indent(75));
    const int first = dialog.addTwips(QStringLiteral("最初の行"), indent(76), -20000);
    const int right = dialog.addTwips(QStringLiteral("右インデント"), indent(77));
    const int before = dialog.addTwips(QStringLiteral("段落前"), indent(78));
    const int after = dialog.addTwips(QStringLiteral("段落後"), indent(79));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QTextCursor cursor = textCursor();
    // Each setter opens an edit block of its own inside applyFormat; this outer one joins the six
    // into a single undo step.
    cursor.beginEditBlock();
    setAlignment(dialog.choice(align));
    setIndent(75, int(dialog.twips(left)));
    setIndent(76, int(dialog.twips(first)));
    setIndent(77, int(dialog.twips(right)));
    setIndent(78, int(dialog.twips(before)));
    setIndent(79, int(dialog.twips(after)));
    cursor.endEditBlock();
    return true;
}

// Converts between list kinds, which count from 1, and dialog rows, which count from 0: kind 3
// selects row 2, and row 2 gives kinds[2], which is 3 again.
bool TxControl::listDialog()
{
    TxValuesDialog dialog(QStringLiteral("箇条書き"), this);
    const int kinds[] = {1, 2, 3};
    const int current = listKind();
    // A kind other than 1 or 3 is shown as the bullet row, so confirming the dialog then stores
    // kind 2.
    const int kind = dialog.addChoice(QStringLiteral("種類"),
                                      {QStringLiteral("なし"), QStringLiteral("記号"), QStringLiteral("番号")},
                                      current == 3 ? 2 : current == 1 ? 0 : 1);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setListKind(kinds[dialog.choice(kind)]);
    return true;
}

// Works on the table around the caret and answers false without opening a dialog when there is
// none.
bool TxControl::tableDialog()
{
    QTextTable *table = textCursor().currentTable();
    if (!table)
        return false;
    // This is a copy that keeps the table's other properties; nothing changes in the document
    // until setFormat hands it back.
    QTextTableFormat format = table->format();
    TxValuesDialog dialog(QStringLiteral("表"), this);
    // A border unit is 0.75 pt here: a border of 2 is shown as 1.5, and 1.5 / 0.75 stores 2 again.
    // The factor must match the one used when writing back.
    const int border = dialog.addNumber(QStringLiteral("罫線の太さ (pt)"), format.border() * 0.75, 0, 10, 1);
    const int padding = dialog.addTwips(QStringLiteral("セルの余白"), layoutToTwips(format.cellPadding()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    format.setBorder(dialog.number(border) / 0.75);
    format.setCellPadding(twipsToLayout(dialog.twips(padding)));
    table->setFormat(format);
    return true;
}

// Edits a copy of the page setup and stores it after the usable() check, so a refused size leaves
// the document's page as it was.
bool TxControl::pageDialog()
{
    const TxPageSetup &page = m_document->page;
    TxValuesDialog dialog(QStringLiteral("ページ設定"), this);
    const int width = dialog.addTwips(QStringLiteral("幅"), page.width, 567);
    const int height = dialog.addTwips(QStringLiteral("高さ"), page.height, 567);
    const int left = dialog.addTwips(QStringLiteral("左余白"), page.marginLeft);
    const int top = dialog.addTwips(QStringLiteral("上余白"), page.marginTop);
    const int right = dialog.addTwips(QStringLiteral("右余白"), page.marginRight);
    const int bottom = dialog.addTwips(QStringLiteral("下余白"), page.marginBottom);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Starting from the current page keeps those settings for which the dialog has no row.
    TxPageSetup chosen = page;
    chosen.width = dialog.twips(width);
    chosen.height = dialog.twips(height);
    chosen.marginLeft = dialog.twips(left);
    chosen.marginTop = dialog.twips(top);
    chosen.marginRight = dialog.twips(right);
    chosen.marginBottom = dialog.twips(bottom);
    if (!chosen.usable())
        return false;  // a page without text area is not taken
    // Orientation follows from the measures and is not asked for: 15840 wide by 12240 high gives
    // 1, the reverse gives 0, and a square page also gives 0.
    chosen.orientation = chosen.width > chosen.height ? 1 : 0;
    m_document->page = chosen;
    updateView();
    return true;
}

// Edits the object named by m_currentObject in place, and answers false before any dialog when the
// document has no such object.
bool TxControl::objectDialog()
{
    TxObject *object = m_document->object(m_currentObject);
    if (!object)
        return false;
    TxValuesDialog dialog(QStringLiteral("オブジェクト"), this);
    const int width = dialog.addTwips(QStringLiteral("幅"), object->size.width(), 15);
    const int height = dialog.addTwips(QStringLiteral("高さ"), object->size.height(), 15);
    const int x = dialog.addTwips(QStringLiteral("横位置"), object->offset.x(), -100000);
    const int y = dialog.addTwips(QStringLiteral("縦位置"), object->offset.y(), -100000);
    // Row handles in the order of object->distances: left, top, right, bottom. The labels, these
    // handles and the distances share the index i, so the three orders must change together.
    std::array<int, 4> rows{};
    const QString sides[] = {QStringLiteral("左の間隔"), QStringLiteral("上の間隔"), QStringLiteral("右の間隔"),
                             QStringLiteral("下の間隔")};
    for (std::size_t i = 0; i < 4; ++i)
        rows[i] = dialog.addTwips(sides[i], object->distances[i]);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    object->size = QSizeF(dialog.twips(width), dialog.twips(height));
    object->offset = QPointF(dialog.twips(x), dialog.twips(y));
    for (std::size_t i = 0; i < 4; ++i)
        object->distances[i] = int(dialog.twips(rows[i]));
    // The measures live in the TxObject, outside the QTextDocument, so Qt does not notice the
    // change. Marking the whole story dirty makes it lay the text out again with the new size and
    // distances.
    if (QTextDocument *story = m_document->storyOfObject(object->id))
        story->markContentsDirty(0, story->characterCount());
    m_edit->viewport()->update();
    return true;
}

}  // namespace platform::richtext
