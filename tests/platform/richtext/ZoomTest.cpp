// The editing view at a zoom: everything laid out larger, clicks still land on their character,
// and nothing of the document changes.
#include "RichTextFixture.h"

#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxZoomDevice.h"

#include <QTest>
#include <QTextTable>

namespace richtext_test {
namespace {

using platform::richtext::TxZoomDevice;

class ZoomTest : public RichTextTest {
public:
    void SetUp() override
    {
        control.resize(900, 500);
        control.show();
        type(QStringLiteral("Wide words here"));
        control.insertPictureInline(picture(40, 20), -1, 100, 100);
        type(QStringLiteral("\nafter"));
    }

    QRect caretAt(int position)
    {
        caretTo(position);
        return control.editor()->cursorRect();
    }
    // From the caret before the first character to the one after the fifth, and the picture's width.
    double textWidth() { return caretAt(5).left() - caretAt(0).left(); }
    double pictureWidth() { return caretAt(16).left() - caretAt(15).left(); }
};

TEST_F(ZoomTest, TextAndPicturesDrawAtTheZoom)
{
    const double text = textWidth(), height = caretAt(2).height(), pictureWide = pictureWidth();
    ASSERT_GT(text, 10);
    struct Case {
        int zoom;
        double scale;
    };
    for (const Case &c : {Case{200, 2.0}, Case{50, 0.5}, Case{1000, 4.0}, Case{100, 1.0}}) {
        control.setZoom(c.zoom);
        // Hinting rounds glyph advances: a few pixels over five characters.
        EXPECT_NEAR(textWidth(), text * c.scale, 3.0) << c.zoom;
        EXPECT_NEAR(caretAt(2).height(), height * c.scale, 2.0) << c.zoom;
        EXPECT_NEAR(pictureWidth(), pictureWide * c.scale, 1.0) << c.zoom;
    }
}

TEST_F(ZoomTest, FixedTableColumnsWidenWithTheZoom)
{
    caretToEnd();
    type(QStringLiteral("\n"));
    ASSERT_TRUE(control.insertTable(1, 2));
    const int first = control.selStart();
    // Columns of fixed width, as documents read from Word files have them.
    QTextTable *table = control.editor()->textCursor().currentTable();
    ASSERT_TRUE(table);
    QTextTableFormat format = table->format();
    format.setWidth(QTextLength());
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 120), QTextLength(QTextLength::FixedLength, 80)});
    table->setFormat(format);
    const int column = caretAt(first + 1).left() - caretAt(first).left();
    ASSERT_GT(column, 20);
    control.setZoom(200);
    EXPECT_NEAR(caretAt(first + 1).left() - caretAt(first).left(), 2 * column, 2);
}

TEST_F(ZoomTest, PositionedPicturesMoveAndGrowWithTheZoom)
{
    caretTo(0);
    // 96 and 48 pixels from the first paragraph's top left, 20 pixels square at 100 percent.
    control.insertPicturePositioned(picture(20, 20, Qt::blue), -1, 2, 1440, 720, 100, 100, 3, 320);
    control.setZoom(200);
    const QImage view = control.editor()->viewport()->grab().toImage();
    EXPECT_EQ(view.pixelColor(192 + 35, 96 + 35), QColor(Qt::blue));
    EXPECT_NE(view.pixelColor(96 + 10, 48 + 10), QColor(Qt::blue));
}

TEST_F(ZoomTest, AClickAtTheScaledPointPutsTheCaretOnItsCharacter)
{
    // A quarter into the fourth character at 100 percent (nearer its left edge), then the same
    // spot at 200.
    const QRect before = caretAt(3), after = caretAt(4);
    const QPoint middle((3 * before.left() + after.left()) / 4 + 1, before.center().y());
    control.setZoom(200);
    caretTo(0);
    QTest::mouseClick(control.editor()->viewport(), Qt::LeftButton, {}, middle * 2);
    EXPECT_EQ(control.selStart(), 3);
    // The second paragraph lies lower in proportion.
    const QRect second = caretAt(19);
    caretTo(0);
    QTest::mouseClick(control.editor()->viewport(), Qt::LeftButton, {}, second.center() + QPoint(1, 0));
    EXPECT_EQ(control.selStart(), 19);
    control.setZoom(100);
    EXPECT_GT(second.top(), caretAt(19).top() * 3 / 2);
}

TEST_F(ZoomTest, TheZoomFollowsTheEditedStoryAndLeavesTheOthersUnscaled)
{
    const double text = textWidth();
    control.setHeaderFooterFlags(1);
    ASSERT_TRUE(control.editHeaderFooter(1));
    type(QStringLiteral("Wide header"));
    const QTextDocument *header = control.editor()->document();
    const double headerText = textWidth();
    control.setZoom(200);
    EXPECT_NEAR(textWidth(), headerText * 2, 3.0);
    ASSERT_TRUE(control.editHeaderFooter(0));
    EXPECT_NEAR(textWidth(), text * 2, 3.0);
    EXPECT_EQ(TxZoomDevice::scaleOf(header), 1.0);
    EXPECT_EQ(TxZoomDevice::scaleOf(control.editor()->document()), 2.0);
    control.setZoom(100);
    EXPECT_EQ(TxZoomDevice::scaleOf(control.editor()->document()), 1.0);
    EXPECT_NEAR(textWidth(), text, 0.5);
}

TEST_F(ZoomTest, SavesAreTheSameAtAnyZoom)
{
    constexpr int kInternal = 3, kWord = 9;
    const QByteArray internal = control.saveBytes(kInternal), word = control.saveBytes(kWord);
    ASSERT_FALSE(internal.isEmpty());
    ASSERT_FALSE(word.isEmpty());
    control.setZoom(250);
    control.editor()->viewport()->repaint();
    const double size = control.fontSize();
    control.setZoom(100);
    EXPECT_EQ(size, control.fontSize());
    EXPECT_EQ(control.saveBytes(kInternal), internal);
    EXPECT_EQ(control.saveBytes(kWord), word);
}

}  // namespace
}  // namespace richtext_test
