// The page frame "PG": what it shows for the document's page, the paper list kept in step with
// the typed size, the OK check, and what OK and "規定値として設定" store.
#include "EditorFixture.h"

#include "documents/editor/sbTxm.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace documents_test {
namespace {

using documents::sbTxm;

// Checks a page set-up form against a text control that holds the page in twips, while the form's
// boxes show centimetres at 567 twips each. A test loads the control's page into the form, changes
// boxes, paper or orientation as a user would, and reads back the boxes, the paper list, the OK
// button or the control. The conversions round both ways, so paper is matched with a small
// tolerance. The control changes only when the form saves; the default button writes to the stored
// settings instead.
class PageFrameTest : public EditorEnvironment {
protected:
    PageFrameTest() { form.cOn(&control); }

    const sbTxm::PageFrame &f() const { return form.frPG(); }
    // The control must hold the page before fnPgLoad reads it. The default margin of 1134 twips is
    // shown as 2.00, since 1134 / 567 = 2.
    void open(int width, int height, int margin = 1134)
    {
        control.setPageWidth(width);
        control.setPageHeight(height);
        for (int id : {22, 23, 24, 25})
            control.setPageMargin(id, margin);
        form.fnPgLoad();
    }
    QString paper() const { return f().cbPage->currentText(); }
    // Order: width, height, left, top, right, bottom. The OK table further down lists its margins
    // as left, right, top, bottom.
    QStringList boxes() const
    {
        return {f().txPgWd->text(), f().txPgHi->text(), f().txLftMrg->text(),
                f().txTopMrg->text(), f().txRghMrg->text(), f().txBtmMrg->text()};
    }
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is raised by hand.
    void choose(int row)
    {
        f().cbPage->setCurrentIndex(row);
        emit f().cbPage->activated(row);
    }
    // Types into a box and leaves it, as the user does.
    void type(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    bool okEnabled() const { return form.cmOk(0)->isEnabled(); }

    // Declared before the form, so the form is destroyed first, while the control it was connected
    // to still exists.
    TxControl control;
    sbTxm form;
};

TEST_F(PageFrameTest, OpeningShowsThePageAndItsPaper)
{
    const struct {
        int width, height;
        QString paper;
        bool landscape;
        QString shownWidth, shownHeight;
    } cases[] = {
        {11900, 16838, u"A4   210 * 297 mm"_s, false, u"20.99"_s, u"29.70"_s},
        {16838, 11900, u"A4   210 * 297 mm"_s, true, u"29.70"_s, u"20.99"_s},
        {5666, 8386, u"ﾊｶﾞｷ 100 * 148 mm"_s, false, u"9.99"_s, u"14.79"_s},
        {11907, 16838, u"ﾕｰｻﾞｰ定義"_s, false, u"21.00"_s, u"29.70"_s},
        {10000, 10000, u"ﾕｰｻﾞｰ定義"_s, false, u"17.64"_s, u"17.64"_s},  // equal sides count as portrait
    };
    for (const auto &c : cases) {
        open(c.width, c.height);
        EXPECT_EQ(paper(), c.paper) << c.width;
        EXPECT_EQ(f().OpVH[1]->isChecked(), c.landscape) << c.width;
        EXPECT_EQ(f().OpVH[0]->isChecked(), !c.landscape) << c.width;
        EXPECT_EQ(f().txPgWd->text(), c.shownWidth);
        EXPECT_EQ(f().txPgHi->text(), c.shownHeight);
        EXPECT_EQ(f().txLftMrg->text(), u"2.00"_s) << "the document's margins, not the paper's";
    }
    // The list has been loaded five times by now; a load that appended its entries again would
    // give more than sixteen.
    open(11900, 16838);
    EXPECT_EQ(f().cbPage->count(), 16) << "a second opening keeps the sixteen entries";
    EXPECT_EQ(f().cbPage->itemText(15), u"ﾕｰｻﾞｰ定義"_s);
}

TEST_F(PageFrameTest, ChoosingAPaperShowsItInTheOrientation)
{
    open(11900, 16838);
    choose(0);
    // Each margin is a tenth of a side of the paper: 20.99 gives 2.10 at left and right, 29.70
    // gives 2.97 at top and bottom.
    EXPECT_EQ(boxes(), (QStringList{u"20.99"_s, u"29.70"_s, u"2.10"_s, u"2.97"_s, u"2.10"_s, u"2.97"_s}));

    open(16838, 11900);
    choose(2);  // B5 in landscape: the margins follow the paper's own sides
    EXPECT_EQ(boxes(), (QStringList{u"25.72"_s, u"18.20"_s, u"1.82"_s, u"2.57"_s, u"1.82"_s, u"2.57"_s}));

    f().OpVH[0]->click();
    EXPECT_FALSE(f().bLand);
    EXPECT_EQ(boxes(), (QStringList{u"18.20"_s, u"25.72"_s, u"1.82"_s, u"2.57"_s, u"1.82"_s, u"2.57"_s}));

    // A user-defined size turns with the page and keeps its margins.
    type(f().txPgWd, u"10"_s);
    type(f().txPgHi, u"12"_s);
    f().txLftMrg->setText(u"1"_s);
    ASSERT_EQ(paper(), u"ﾕｰｻﾞｰ定義"_s);
    // The typed texts change places as they stand: "10" and "12" are not rewritten with two
    // decimals, and the left margin keeps its "1".
    f().OpVH[1]->click();
    EXPECT_EQ(boxes(), (QStringList{u"12"_s, u"10"_s, u"1"_s, u"2.57"_s, u"1.82"_s, u"2.57"_s}));
}

TEST_F(PageFrameTest, EveryPaperIsFoundAgainFromItsShownSize)
{
    open(11900, 16838);
    for (int row = 0; row < 15; ++row) {
        choose(row);
        const QStringList shown = boxes();
        choose(15);
        EXPECT_EQ(boxes(), shown) << "choosing the user-defined entry keeps the boxes";
        // Leaving the box with its text unchanged runs the match again. Two decimals can shift a
        // side by 0.005 cm, about 2.8 twips, so the match has to tolerate that much to find the
        // row.
        type(f().txPgWd, f().txPgWd->text());
        EXPECT_EQ(f().cbPage->currentIndex(), row) << f().cbPage->itemText(row).toStdString();
    }
}

TEST_F(PageFrameTest, LeavingASizeBoxMovesOnlyTheList)
{
    const struct {
        QString width;
        QString paper;
    } cases[] = {
        {u"21.00"_s, u"ﾕｰｻﾞｰ定義"_s},  // 11907 twips, 7 off
        {u"20.99"_s, u"A4   210 * 297 mm"_s},   // 11901 twips, 1 off
        {u"20,99"_s, u"A4   210 * 297 mm"_s},   // a comma reads as the decimal mark
    };
    open(11900, 16838);
    for (const auto &c : cases) {
        // The height stays at 29.70, which reads as 16840 twips, 2 off A4's 16838 and still a
        // match. The width alone therefore decides each case.
        type(f().txPgWd, c.width);
        EXPECT_EQ(paper(), c.paper) << c.width.toStdString();
        EXPECT_EQ(f().txPgWd->text(), c.width);
        EXPECT_EQ(f().txPgHi->text(), u"29.70"_s);
    }
    // Sizes past 16 bits take part in the matching without wrapping round.
    type(f().txPgHi, u"59.40"_s);
    EXPECT_EQ(paper(), u"ﾕｰｻﾞｰ定義"_s);
}

TEST_F(PageFrameTest, OkNeedsAPageWithRoomForText)
{
    // Limits are met exactly: 29.70 cm is 16840 twips and passes, 29.71 is 16846 and fails. Side
    // margins of 10 and 10.99 take 5670 + 6231 = 11901 of 11907 twips, so 6 remain and OK stays
    // enabled.
    const struct {
        QString width, height, left, right, top, bottom;
        bool ok;
    } cases[] = {
        {u"29.70"_s, u"29.70"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, true},   // 16840 twips wide
        {u"29.71"_s, u"29.70"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, false},
        {u"21"_s, u"59.40"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, true},      // 33680 twips high
        {u"21"_s, u"59.41"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, false},
        {u"21"_s, u"29.7"_s, u"-0.1"_s, u"1"_s, u"1"_s, u"1"_s, false},   // a negative margin
        {u"21"_s, u"29.7"_s, u"10"_s, u"10.99"_s, u"1"_s, u"1"_s, true},  // some width left
        {u"21"_s, u"29.7"_s, u"21"_s, u"0"_s, u"1"_s, u"1"_s, false},     // a margin as wide as the page
        {u"21"_s, u"29.7"_s, u"10.5"_s, u"10.5"_s, u"1"_s, u"1"_s, false},// side margins fill the page
        {u"21"_s, u"29.7"_s, u"1"_s, u"1"_s, u"15"_s, u"14.7"_s, false},  // top and bottom fill it
        {u"abc"_s, u"29.7"_s, u"0"_s, u"0"_s, u"1"_s, u"1"_s, false},     // letters read 0: no width
        {u"0"_s, u"29.7"_s, u"0"_s, u"0"_s, u"1"_s, u"1"_s, false},
        {u"21"_s, u"29.7"_s, u"1e12"_s, u"0"_s, u"1"_s, u"1"_s, false},   // past 32 bits
    };
    open(11900, 16838);
    for (const auto &c : cases) {
        f().txPgWd->setText(c.width);
        f().txPgHi->setText(c.height);
        f().txLftMrg->setText(c.left);
        f().txRghMrg->setText(c.right);
        f().txTopMrg->setText(c.top);
        f().txBtmMrg->setText(c.bottom);
        // The boxes are filled without being left, so the button has to follow the text itself and
        // not the loss of focus.
        EXPECT_EQ(okEnabled(), c.ok) << c.width.toStdString() << " x " << c.height.toStdString() << ", "
                                     << c.left.toStdString() << " " << c.right.toStdString() << " "
                                     << c.top.toStdString() << " " << c.bottom.toStdString();
    }
}

TEST_F(PageFrameTest, OkWritesThePageAndTheDefaultButtonStoresIt)
{
    open(11900, 16838);
    choose(2);  // B5
    f().txLftMrg->setText(u"21,5"_s);  // 12190.5 twips, halves to even
    f().txPgWd->setText(u"25"_s);
    form.fnPgSave();
    // 25 × 567 = 14175. The B5 top margin of 2.57 cm gives 1457.19, stored as 1457.
    EXPECT_EQ(control.pageWidth(), 14175);
    EXPECT_EQ(control.pageHeight(), 14583);  // 25.72 cm, within 3 twips of the table's 14581
    EXPECT_EQ(control.pageMargin(22), 12190);
    EXPECT_EQ(control.pageMargin(23), 1457);

    // Reads the six stored values in the order of the boxes; a key that was not written comes back
    // as a null string. The local list hides the fixture's method of the same name, hence this->
    // in the loop.
    const auto storedPage = [this] {
        QStringList stored;
        for (const QString &key : {u"WIDTH"_s, u"HEIGHT"_s, u"M_LFT"_s, u"M_TOP"_s, u"M_RGH"_s, u"M_BTM"_s})
            stored << this->stored(u"TX_PAGE"_s, key);
        return stored;
    };
    // A page OK would refuse (the left margin is wider than the page) is no default either.
    f().txPgWd->setText(u"18.20"_s);
    // The left margin still reads 21,5, or 12190 twips, against a width of 10319. The handler is
    // then called directly, past the disabled button, and must refuse by itself.
    EXPECT_FALSE(f().cmPage->isEnabled());
    form.cmPage_Click();
    EXPECT_EQ(storedPage(), QStringList(6, QString()));

    f().txLftMrg->setText(u"2"_s);
    f().cmPage->click();
    EXPECT_EQ(storedPage(), (QStringList{u"10319"_s, u"14583"_s, u"1134"_s, u"1457"_s, u"1032"_s, u"1457"_s}));
    EXPECT_EQ(control.pageWidth(), 14175) << "the default button leaves the document alone";
}

TEST_F(PageFrameTest, PreviewIsCentredInItsGroup)
{
    const struct {
        int width, height;
        // Left, top, width, height. The sizes come to 27 twips for each centimetre shown: 20.99
        // gives 567 and 29.70 gives 802. Both boxes have their middle near (1750, 500).
        QRect twips;
    } cases[] = {
        {11900, 16838, {1466, 99, 567, 802}},  // 20.99 × 29.70 cm
        {16838, 11900, {1349, 216, 802, 567}},
    };
    for (const auto &c : cases) {
        open(c.width, c.height);
        EXPECT_EQ(f().preview, c.twips) << c.width;
    }
}

TEST_F(PageFrameTest, ActShowsTheFrameAndCancelChangesNothing)
{
    control.setPageWidth(11900);
    control.setPageHeight(16838);
    // The answer is set up before Act, because it has to run while the dialog is open.
    answerNextDialog([this](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"ﾍﾟｰｼﾞ設定"_s);
        EXPECT_TRUE(f().frame->isVisible());
        f().txPgWd->setText(u"15"_s);
        dialog.reject();
    });
    form.Act(u"PG"_s, QString());
    EXPECT_EQ(control.pageWidth(), 11900);

    answerNextDialog([this](QDialog &) {
        f().txPgWd->setText(u"15"_s);
        form.cmOk(0)->click();
    });
    form.Act(u"PG"_s, QString());
    // 15 cm × 567 = 8505 twips. The same entry was dropped when the dialog was rejected above.
    EXPECT_EQ(control.pageWidth(), 8505);
}

}  // namespace
}  // namespace documents_test
