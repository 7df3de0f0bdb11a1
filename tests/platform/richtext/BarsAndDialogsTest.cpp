// The attached bars show the caret's values; the dialogs change nothing when cancelled and
// apply their values on OK.
#include "RichTextFixture.h"

#include "platform/richtext/TxFormatBar.h"
#include "platform/richtext/TxStatusBar.h"

#include "tests/support/Waits.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>

namespace richtext_test {
namespace {

using platform::richtext::TxFormatBar;
using platform::richtext::TxStatusBar;

using testing_support::answerNextDialog;

TEST_F(RichTextTest, FormatBarShowsTheRequestedFontNameAndSize)
{
    TxFormatBar bar;
    control.attachButtonBar(&bar);
    type(QStringLiteral("見出し"));
    control.setSelStart(0);
    control.setSelLength(-1);
    control.setFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    control.setFontSize(16);
    control.setSelStart(1);
    bar.refresh();
    const QList<QComboBox *> boxes = bar.findChildren<QComboBox *>();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0]->currentText(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(boxes[1]->currentText(), QStringLiteral("16"));
}

TEST_F(RichTextTest, StatusBarShowsPageLineAndStory)
{
    TxStatusBar bar;
    control.attachStatusBar(&bar);
    type(QStringLiteral("a\nb"));
    bar.refresh();
    // A hidden bar lays out no pages for its page number; it catches up when shown.
    EXPECT_TRUE(bar.text().isEmpty());
    bar.show();
    // The pages are laid out in slices between events; the bar follows once they are done.
    ASSERT_TRUE(testing_support::waitUntil([&bar] { return bar.settled(); }));
    EXPECT_TRUE(bar.text().startsWith(QStringLiteral("1 ページ  2 行  2 桁"))) << bar.text().toStdString();
    control.setHeaderFooterFlags(1);
    control.editHeaderFooter(1);
    bar.refresh();
    EXPECT_TRUE(bar.text().contains(QStringLiteral("ヘッダー")));
}

TEST_F(RichTextTest, CancelledDialogsChangeNothing)
{
    type(QStringLiteral("text"));
    control.insertTable(1, 1);
    const QByteArray before = control.saveBytes(3);
    const std::function<bool(TxControl &)> dialogs[] = {
        [](TxControl &c) { return c.paragraphDialog(); }, [](TxControl &c) { return c.listDialog(); },
        [](TxControl &c) { return c.tableDialog(); },     [](TxControl &c) { return c.pageDialog(); },
    };
    for (const auto &dialog : dialogs) {
        answerNextDialog();
        EXPECT_FALSE(dialog(control));
    }
    EXPECT_EQ(control.saveBytes(3), before);
}

TEST_F(RichTextTest, PageDialogTakesCentimetresAndRefusesAPageWithoutTextArea)
{
    // The fields in order: width, height, left, top, right, bottom.
    auto setFields = [](std::vector<double> values) {
        return [values](QDialog &dialog) {
            const QList<QDoubleSpinBox *> boxes = dialog.findChildren<QDoubleSpinBox *>();
            for (std::size_t i = 0; i < values.size() && i < std::size_t(boxes.size()); ++i)
                boxes[qsizetype(i)]->setValue(values[i]);
        };
    };
    answerNextDialog(setFields({21.0, 29.7, 2.0, 2.0, 2.0, 2.0}));
    EXPECT_TRUE(control.pageDialog());
    EXPECT_EQ(control.pageWidth(), 11907);
    EXPECT_EQ(control.pageMargin(22), 1134);

    answerNextDialog(setFields({10.0, 29.7, 5.0, 2.0, 5.0, 2.0}));
    EXPECT_FALSE(control.pageDialog());
    EXPECT_EQ(control.pageWidth(), 11907);
}

}  // namespace
}  // namespace richtext_test
