// The job dispatcher's common steps, the jobs built here and the menu-state queries.
#include "EditorFixture.h"

#include "core/Convert.h"
#include "documents/editor/Frmt.h"
#include "platform/richtext/TxTypes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMainWindow>
#include <QMimeData>
#include <QTextDocument>
#include <QToolBar>

namespace documents_test {
namespace {

using platform::richtext::kHeaderAll;


TEST_F(EditorTest, JobsWithoutWorkRunTheCommonStepsOnly)
{
    start(1);
    setText(QStringLiteral("abc"));
    // Text put in directly through the control gives the refreshed tool bar a reason to enable
    // Undo.
    control().setSelText(QStringLiteral("d"));  // something to undo
    for (const std::int32_t code : {0, 17, 45, 77, 999}) {
        for (const bool modified : {false, true}) {
            view->bDcEdt(modified);
            // Switched off by hand, so finding it enabled afterwards proves that the job refreshed
            // the tool bar.
            toolAction(*view, QStringLiteral("Undo"))->setEnabled(false);
            std::int32_t raised = -1;
            bool busyWhileRaised = false;
            const auto c = QObject::connect(view.get(), &uTxm::eRtAct, [&](std::int32_t &iJb) {
                raised = iJb;
                // The update state has to be read inside the handler, because it has ended again
                // by the time rtAct returns.
                busyWhileRaised = view->inUpdate();
            });
            view->rtAct(code);
            // The handler refers to variables of this loop pass and must not outlive it.
            QObject::disconnect(c);
            EXPECT_EQ(raised, code);
            EXPECT_TRUE(busyWhileRaised);
            EXPECT_FALSE(view->inUpdate());
            EXPECT_EQ(view->bDcEdt(), modified) << code;
            EXPECT_TRUE(toolAction(*view, QStringLiteral("Undo"))->isEnabled()) << "the tool bar is refreshed";
        }
    }
}

TEST_F(EditorTest, ZoomStepsAndNumbersStayWithinTenToFourHundred)
{
    start(1);
    // The words step by 20 and are then limited: 390 + 20 = 410 becomes 400, and 20 - 20 = 0
    // becomes 10. A number above 400 is cut to 400, but 5 and 10 are ignored, not raised, and so
    // is text that is no number. Digits in a text count as a number, so "60" sets 60.
    const struct {
        int before;
        core::Variant argument;
        int after;
    } cases[] = {
        {100, QStringLiteral("拡大"), 120}, {100, QStringLiteral("縮小"), 80}, {390, QStringLiteral("拡大"), 400},
        {20, QStringLiteral("縮小"), 10},   {100, std::int16_t(500), 400},     {100, std::int16_t(250), 250},
        {100, std::int16_t(5), 100},        {100, std::int16_t(10), 100},      {100, QStringLiteral("abc"), 100},
        {100, QStringLiteral("60"), 60},
    };
    for (const auto &c : cases) {
        control().setZoom(c.before);
        view->rtAct(86, c.argument);
        EXPECT_EQ(control().zoom(), c.after) << c.before << " " << core::CStr(c.argument).toStdString();
    }
}

TEST_F(EditorTest, HeaderJobAddsOnceAndRemovesAndAlwaysMarksTheDocument)
{
    start(1);
    setText(QStringLiteral("本文"));
    view->rtAct(56, std::int16_t(1));
    EXPECT_EQ(control().headerFooterFlags(), kHeaderAll);
    EXPECT_EQ(control().document().headerFooter(kHeaderAll)->toPlainText(), QStringLiteral("Header"));
    EXPECT_EQ(control().viewMode(), 2);
    EXPECT_TRUE(view->bDcEdt());

    // The flag is cleared so the second run has to raise it again, although the header is already
    // there and its text must stay a single "Header".
    view->bDcEdt(false);
    view->rtAct(56, std::int16_t(1));
    EXPECT_EQ(control().document().headerFooter(kHeaderAll)->toPlainText(), QStringLiteral("Header"));
    EXPECT_TRUE(view->bDcEdt());

    view->rtAct(56, std::int16_t(-1));
    EXPECT_EQ(control().headerFooterFlags(), 0);
    // The flags are already 0 here, so this covers a removal that finds nothing to remove.
    view->rtAct(56, std::int16_t(-4));
    EXPECT_EQ(control().headerFooterFlags(), 0);
}

TEST_F(EditorTest, AJobThatChangedNothingKeepsTheEditsMadeBeforeIt)
{
    start(1);
    for (const std::int32_t code : {44, 62}) {
        // Both starting values are needed: a job that always cleared the flag, or always set it,
        // would pass with just one of them.
        for (const bool modified : {true, false}) {
            view->bDcEdt(modified);
            std::vector<bool> raised;
            const auto c = QObject::connect(view.get(), &uTxm::eEdtCng, [&](bool &b) { raised.push_back(b); });
            if (code == 62)
                answerNextDialog();  // the colour dialog, cancelled
            view->rtAct(code);
            QObject::disconnect(c);
            EXPECT_EQ(view->bDcEdt(), modified) << code;
            // Comparing the whole list checks the count as well as the value: the signal comes
            // exactly once and carries the flag as it was before the job.
            EXPECT_EQ(raised, std::vector<bool>{modified});
        }
    }
}

TEST_F(EditorTest, PictureLayoutDefaultsTakeATwoDigitAnswerOnly)
{
    start(-1);
    auto form = std::make_unique<AnsweringForm>();
    AnsweringForm *companion = form.get();
    view->setCompanion(std::move(form));
    // The order matters, as each row builds on the last. The empty answer keeps layout 1 and
    // reduction 0, "31" is split into 3 and 1, and the single digit "4" is dropped, leaving 3 and
    // 1.
    for (const auto &[answer, layout, reduction] :
         {std::tuple{QString(), 1, 0}, std::tuple{QStringLiteral("31"), 3, 1}, std::tuple{QStringLiteral("4"), 3, 1}}) {
        companion->answer = answer;
        view->rtAct(67);
        EXPECT_EQ(view->pictureLayout(), layout);
        EXPECT_EQ(view->colourReduction(), reduction);
    }
    // The question holds the two current values as digits, here layout 1 followed by reduction 0.
    EXPECT_EQ(companion->asked.first(), QStringLiteral("TF:10"));
}

TEST_F(EditorTest, ClipboardWithTextAndABitmapOffersBoth)
{
    start(1);
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("貼り付け"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    mime->setImageData(image);
    // The clipboard takes ownership of the data object, so the test does not delete it.
    QApplication::clipboard()->setMimeData(mime);
    bool undo, redo, copy, paste, exDoc, overwrite, text = false, picture = false, metafile = false, link = false;
    std::int16_t ret = 0;
    view->ChkJbMn1(undo, redo, copy, paste, exDoc, overwrite, text, picture, metafile, link, ret);
    EXPECT_TRUE(text);
    EXPECT_TRUE(picture);
    EXPECT_FALSE(metafile);
    EXPECT_FALSE(link);
    // Text together with a picture gives 3; text alone gives 1 further down.
    EXPECT_EQ(ret, 3);
    EXPECT_FALSE(exDoc);

    QApplication::clipboard()->setText(QStringLiteral("only text"));
    // Reset so that results of the first call cannot pass for those of the second.
    text = picture = false;
    ret = 0;
    view->ChkJbMn1(undo, redo, copy, paste, exDoc, overwrite, text, picture, metafile, link, ret);
    EXPECT_EQ(ret, 1);
    // The clipboard belongs to the whole application, so it is emptied for the tests that follow.
    QApplication::clipboard()->clear();
}

TEST_F(EditorTest, InsideATextFrameNoTableCommandApplies)
{
    start(1);
    setText(QStringLiteral("本文"));
    const int frame = control().insertFrame(-1, 1, 0, 0, 3000, 1500, 0, 0);
    ASSERT_NE(frame, 0);
    // The control's signal is raised by hand to stand for the user entering the frame; the view's
    // answers below depend on it.
    emit control().frameEntered(frame);
    bool flags[10];
    // All flags start true and the field type starts non-empty, so the false flags and the empty
    // text can only come from the call.
    std::fill(std::begin(flags), std::end(flags), true);
    QString fieldType = QStringLiteral("x");
    view->ChkJbMn5(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7], flags[8], flags[9],
                   &fieldType);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(flags[i]) << i;
    EXPECT_TRUE(flags[9]);
    EXPECT_TRUE(fieldType.isEmpty());

    emit control().frameLeft(frame);
    // The field type is optional and left out here. Flag 9 follows the frame: true while inside
    // it, false once it has been left.
    view->ChkJbMn5(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7], flags[8], flags[9]);
    EXPECT_TRUE(flags[0]) << "grid lines are on";
    EXPECT_TRUE(flags[1]) << "a table can be inserted";
    EXPECT_FALSE(flags[9]);
}

TEST_F(EditorTest, BarJobShowsAndHidesBandsAndRulers)
{
    start(1);
    // The steps build on each other. The sign picks show or hide: 2 brings back the colours that
    // -8 hid along with the rulers, 5 shows the rulers alone, and 7 shows all three. 6 then
    // changes none of them.
    const struct {
        int n;
        bool toolBar, colours, rulers;
    } steps[] = {{-1, false, true, false}, {5, false, true, true}, {-8, false, false, false},
                 {2, false, true, false},  {7, true, true, true},  {6, true, true, true}};
    for (const auto &s : steps) {
        view->rtAct(27, std::int16_t(s.n));
        EXPECT_EQ(view->bandShown(1), s.toolBar) << s.n;
        EXPECT_EQ(view->bandShown(2), s.colours) << s.n;
        EXPECT_EQ(view->rulersShown(), s.rulers) << s.n;
    }
    view->rtAct(27, std::int16_t(-2));
    EXPECT_EQ(view->txGtBar(), QStringLiteral("1-4410-R-tlBar:2-4140-R-vStatus:3-8490-N-vButton:4-0-R-frFmt:"));
}

TEST_F(EditorTest, PageBreakAndSelectAllAndSnapshotJobs)
{
    start(1);
    setText(QStringLiteral("ab"));
    caretTo(1);
    view->rtAct(53);
    // The break is one character, code 12, placed at the caret between the two letters, so the
    // text is three characters long and the selection below must cover all three.
    EXPECT_EQ(control().text(), QStringLiteral("a") + QChar(12) + QStringLiteral("b"));
    EXPECT_TRUE(view->bDcEdt());
    view->rtAct(21);
    EXPECT_EQ(control().selLength(), control().text().size());
    // Neither the page break nor selecting everything takes a snapshot. This check has to stand
    // before the style job, which fills it.
    EXPECT_TRUE(view->undoSnapshot().isEmpty());
    view->rtAct(60, std::int16_t(4));
    EXPECT_FALSE(view->undoSnapshot().isEmpty()) << "a style takes the snapshot first";
}

}  // namespace
}  // namespace documents_test
