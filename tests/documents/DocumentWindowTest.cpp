// The document window: the close items decide what comes back, the viewing mode, the stored
// placement text, and what link and tag clicks open.
#include "documents/print/sbRtx.h"

#include "platform/win/WorkArea.h"

#include "tests/data/DataTestSupport.h"
#include "tests/documents/EditorFixture.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QPointer>

using documents::sbRtx;
using namespace documents_test;

namespace {

// Runs `act` on the window once it shows modally.
void whenShown(sbRtx &window, const std::function<void()> &act)
{
    // The finder returns null until this window is the active modal one, so the helper has
    // something to act on only inside the modal loop. QPointer turns null if the window is
    // destroyed first, so the finder can't hand out a dangling pointer. Register this before the
    // call that shows the window, because that call doesn't return until `act` has closed the
    // window. `act` itself is copied, but the locals its lambda captures by reference must still
    // be alive when it runs.
    testing_support::whenShown(
        [shown = QPointer<sbRtx>(&window)]() -> QWidget * {
            return QApplication::activeModalWidget() == shown ? shown.data() : nullptr;
        },
        [act](QWidget &) { act(); });
}

class DocumentWindowTest : public EditorEnvironment {
protected:
    // A document holding `text`, as a host passes it.
    QByteArray documentOf(const QString &text)
    {
        // The bytes come from a temporary editor control, turned on for this call and off again
        // after GetData has filled them, so the tests don't depend on a stored sample. The result
        // is checked with EXPECT because ASSERT can't be used in a function that returns a value.
        uTxm source;
        source.cOn(&source, -1);
        source.SetText(text);
        QByteArray bytes;
        QString plain, title;
        bool ok = false;
        source.GetData(bytes, plain, title, ok);
        source.cOff();
        EXPECT_TRUE(ok);
        return bytes;
    }
    void type(sbRtx &window, const QString &text)
    {
        // The caret goes to the start first, so typed text lands before what is there: typing 追記
        // into 本文 gives 追記本文, the prefix the tests look for.
        window.editor()->control()->setSelStart(0);
        typeText(window.editor()->control()->editor(), text);
    }
    // Opens the file menu the way a click does, so that its items are worked out.
    void openFileMenu(sbRtx &window) { emit window.fileMenu()->aboutToShow(); }
};

TEST_F(DocumentWindowTest, TheCloseItemDecidesWhatActTxmGivesBack)
{
    struct Case {
        const char *name;
        bool edit;
        bool save;
        int closeItem;  // 8 without taking back, 9 taking back
        // Expected value of `ok` after ActTxm, and whether the caller's bytes are replaced or must
        // stay identical.
        bool taken;
    };
    const Case cases[] = {
        {"unchanged, closed without update", false, false, 8, false},
        {"edited, closed without update", true, false, 8, false},
        {"edited, closed with update", true, false, 9, true},
        {"edited, saved, closed without update", true, true, 8, false},
        {"edited, saved, closed with update", true, true, 9, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = documentOf(QStringLiteral("本文"));
        QByteArray bytes = original;
        // Starts as the opposite of the expected result, so the check below passes only if ActTxm
        // really writes `ok` in both directions.
        bool ok = !c.taken;
        sbRtx window;
        whenShown(window, [&] {
            EXPECT_EQ(window.windowName(), u"文書");
            if (c.edit)
                type(window, QStringLiteral("追記"));
            // A save inside the window is not a hand-over: the edited and saved case closed with
            // item 8 must still return the original bytes.
            if (c.save)
                window.editor()->rtAct(4);
            window.fileItem(c.closeItem)->trigger();
        });
        // Blocks while the window is modal; the action registered above runs inside it and ends it
        // with the close item. The checks below therefore see the window after unloading.
        window.ActTxm(bytes, QString(), ok);
        EXPECT_EQ(ok, c.taken);
        if (c.taken)
            EXPECT_TRUE(storedDocumentText(bytes).startsWith(QStringLiteral("追記本文"))) << storedDocumentText(bytes).toStdString();
        else
            EXPECT_EQ(bytes, original);
        EXPECT_TRUE(window.windowName().isEmpty()) << "unloading clears the name";
        EXPECT_FALSE(window.editor()->isOn());
    }
}

// Escape and the window manager's close ask before a document not taken back goes, edited or
// saved here: Yes closes as "更新せずに閉じる", No keeps the window with the text, and the close
// items then decide. A document only viewed goes without a question.
TEST_F(DocumentWindowTest, EscapeAndTheWindowManagersCloseAskBeforeTheTextGoes)
{
    const QString question = QStringLiteral("文書の修正は更新されていませんが 良いですか");
    struct Case {
        const char *name;
        bool edit;
        bool save;
        bool escape;          // else the window manager's close
        // Also the value expected for `stayed`, since only a No answer leaves the window open.
        bool keep;            // the answer: No keeps the window
        bool asked;
        bool taken;
    };
    const Case cases[] = {
        {"unchanged, escaped", false, false, true, false, false, false},
        {"edited, escaped, dropped", true, false, true, false, true, false},
        {"edited, escaped, kept, then closed with update", true, false, true, true, true, true},
        {"edited, saved, escaped, kept, then closed with update", true, true, true, true, true, true},
        {"edited, closed by the window manager, kept, then closed with update", true, false, false, true, true, true},
        {"edited, closed by the window manager, dropped", true, false, false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = documentOf(QStringLiteral("本文"));
        QByteArray bytes = original;
        bool ok = false;
        sbRtx window;
        bool stayed = false;
        // The recorded messages outlive a single case, so they are emptied here to let the count
        // below belong to this case alone. `refuse` selects the No answer and must be set before
        // the window can ask.
        ui.messages.clear();
        ui.refuse = c.keep;
        whenShown(window, [&] {
            if (c.edit)
                type(window, QStringLiteral("追記"));
            if (c.save)
                window.editor()->rtAct(4);
            if (c.escape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                window.close();
            // Read straight after the attempt to close. A window that stayed is still inside its
            // modal loop, so it has to be closed with item 9 or ActTxm would never return.
            stayed = window.isVisible();
            if (stayed)
                window.fileItem(9)->trigger();
        });
        window.ActTxm(bytes, QString(), ok);
        // The count covers the whole showing: in the kept cases it is still 1 after item 9 closes
        // the window, so closing with update adds no question of its own. ASSERT stops here
        // because the next check reads element 0.
        ASSERT_EQ(ui.messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(ui.messages[0].message, question);
        }
        EXPECT_EQ(stayed, c.keep);
        EXPECT_EQ(ok, c.taken);
        if (c.taken)
            EXPECT_TRUE(storedDocumentText(bytes).startsWith(QStringLiteral("追記本文"))) << storedDocumentText(bytes).toStdString();
        else
            EXPECT_EQ(bytes, original);
    }
    // Back to the default answer, so the viewer below doesn't run with the last case's setting.
    ui.refuse = false;

    // A tag document is only viewed: nothing is taken back, nothing is asked.
    QByteArray tag = documentOf(QStringLiteral("タグ"));
    sbRtx viewer;
    ui.messages.clear();
    whenShown(viewer, [&] {
        // Keys are sent to the viewer as well, so the missing question is checked after an attempt
        // to edit and not just for an untouched document.
        type(viewer, QStringLiteral("x"));
        QTest::keyClick(&viewer, Qt::Key_Escape);
    });
    viewer.ActTag(tag, QStringLiteral("T-12"), QStringLiteral("12"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(viewer.isVisible());
}

// A window larger than the screen (a placement kept on a larger screen, or the first one over a
// main window that fills it) shows whole: frame and title bar inside the work area.
TEST_F(DocumentWindowTest, AWindowLargerThanTheScreenShowsWhole)
{
    QByteArray bytes = documentOf(QStringLiteral("本文"));
    bool ok = false;
    sbRtx window;
    window.resize(5000, 5000);
    QRect shown;
    whenShown(window, [&] {
        // frameGeometry() includes the title bar and borders, which geometry() leaves out. It has
        // to be taken while the window is up, before item 8 closes it.
        shown = window.frameGeometry();
        window.fileItem(8)->trigger();
    });
    window.ActTxm(bytes, QString(), ok);
    const QRect area = platform::win::workArea(&window);
    EXPECT_TRUE(area.contains(shown)) << shown.width() << "x" << shown.height() << " in " << area.width() << "x"
                                      << area.height();
}

// The editor is turned on before the window shows, while it is still too small to lay out: once
// shown, its text fills the window below the bars.
TEST_F(DocumentWindowTest, TheTextFillsTheShownWindow)
{
    QByteArray bytes = documentOf(QStringLiteral("本文"));
    bool ok = false;
    sbRtx window;
    window.resize(800, 600);
    QRect text, editor;
    whenShown(window, [&] {
        // Lets pending resize and layout events arrive before measuring; otherwise the sizes could
        // still be those from before the window was shown.
        QApplication::processEvents();
        text = window.editor()->control()->geometry();
        editor = window.editor()->rect();
        window.fileItem(8)->trigger();
    });
    window.ActTxm(bytes, QString(), ok);
    EXPECT_EQ(text.width(), editor.width());
    EXPECT_GT(text.top(), 0) << "below the bars";
    // bottom() is top + height - 1, and two pixels of slack are allowed: for an editor 500 high,
    // bottom is 499 and the text must reach at least 497.
    EXPECT_GE(text.bottom(), editor.bottom() - 2);
}

TEST_F(DocumentWindowTest, UpdateAndCloseIsOfferedForAChangeAndStaysOfferedAfterASave)
{
    QByteArray bytes = documentOf(QStringLiteral("本文"));
    bool ok = false;
    sbRtx window;
    std::vector<bool> offered;
    whenShown(window, [&] {
        // The item's state is worked out when the menu is about to show, so the menu is opened
        // again before each reading; otherwise the reading could be stale.
        openFileMenu(window);
        offered.push_back(window.fileItem(9)->isEnabled());
        type(window, QStringLiteral("a"));
        openFileMenu(window);
        offered.push_back(window.fileItem(9)->isEnabled());
        window.editor()->rtAct(4);  // the editor's save clears its modified mark
        EXPECT_FALSE(window.editor()->bDcEdt());
        openFileMenu(window);
        offered.push_back(window.fileItem(9)->isEnabled());
        window.fileItem(9)->trigger();
    });
    window.ActTxm(bytes, QString(), ok);
    // In order: untouched, after typing, after the save. The last one shows that the offer doesn't
    // hang on the editor's modified mark alone, which the save has just cleared.
    EXPECT_EQ(offered, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(storedDocumentText(bytes).startsWith(u"a本文")) << storedDocumentText(bytes).toStdString();
}

TEST_F(DocumentWindowTest, TheTemplateWindowViewsTheJobsTemplateWithItsPrintSettings)
{
    // ActDn2 is given only the bare name, so the template must already lie in this folder as that
    // name plus ".doc".
    ASSERT_TRUE(QDir().mkpath(Sys::sApFld));
    QFile file(Sys::sApFld + QStringLiteral("個人台帳.doc"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(documentOf(QStringLiteral("氏名")));
    // Closing flushes the buffered bytes to disk before the window loads the file.
    file.close();

    sbRtx window;
    window.ActDn1();
    window.ActDn2(QStringLiteral("個人台帳"));
    EXPECT_EQ(window.fileItem(8)->text(), u"閉じる(&X)");
    EXPECT_FALSE(window.fileItem(9)->isVisible());
    EXPECT_EQ(window.windowName(), u"個人台帳");
    // The print settings path is built from the user folder, not from the folder the template was
    // read from.
    EXPECT_EQ(window.printSettingsFile(), Sys::sUsrFld + QStringLiteral("個人台帳.prndt"));
    EXPECT_TRUE(window.editor()->isOn()) << "attached before the window shows";
    const QString text = window.editor()->control()->text();
    EXPECT_TRUE(text.startsWith(u"氏名")) << text.toStdString();

    // The second round shows the same window again without another ActDn2, which works only
    // because closing leaves the template loaded and the editor on.
    for (int showing = 0; showing < 2; ++showing) {
        whenShown(window, [&] {
            EXPECT_EQ(window.windowTitle(), u"山田 太郎");
            window.fileItem(8)->trigger();
        });
        window.ActDn3(QStringLiteral("山田 太郎"));
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.editor()->isOn()) << "closing only hides the window";
    }
}

TEST_F(DocumentWindowTest, ATagDocumentIsViewedAndTheCallersBytesAreErased)
{
    QByteArray bytes = documentOf(QStringLiteral("タグ"));
    sbRtx window;
    QString shown;
    whenShown(window, [&] {
        // The text has to be copied while the window is up, because the editor is off once ActTag
        // returns.
        shown = window.editor()->control()->text();
        EXPECT_EQ(window.windowTitle(), u"T-12");
        EXPECT_FALSE(window.fileItem(9)->isVisible());
        window.fileItem(8)->trigger();
    });
    window.ActTag(bytes, QStringLiteral("T-12"), QStringLiteral("12"));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(shown.startsWith(u"タグ"));
    EXPECT_EQ(window.tagNumber(), u"12");
    EXPECT_FALSE(window.editor()->isOn());
}

TEST_F(DocumentWindowTest, LinkClicksOpenTheirTargetAndTagsOpenNothing)
{
    data_test::RecordingServices services;
    // The services are set through a global pointer to a local object, so it must be reset before
    // this test ends or later code would use a destroyed object.
    data::setCommonServices(&services);
    sbRtx window;
    struct Click {
        QString type;
        QString target;
        bool opened;
    };
    const Click clicks[] = {
        {QStringLiteral("LK"), QStringLiteral("https://example.org/a"), true},
        {QStringLiteral("LK"), QStringLiteral("/home/u/report.pdf"), true},
        {QStringLiteral("TG"), QStringLiteral("17"), false},
    };
    for (const Click &click : clicks) {
        services.opened.clear();
        // The signal gets copies, and the result is compared with the table entry, so a slot that
        // changed its arguments couldn't alter the expectation.
        QString type = click.type, caption = QStringLiteral("c"), target = click.target;
        emit window.editor()->eClckLink(type, caption, target);
        EXPECT_EQ(services.opened, click.opened ? QStringList{click.target} : QStringList{}) << click.target.toStdString();
    }
    data::setCommonServices(nullptr);
}

// The format is x|y|width|height| with a bar after each number. Position is the offset from the
// main window, negative when left of or above it, and size is stored as it is: x 1120 with the
// main window at 1000 gives 120, and 500 gives -500.
TEST(DocumentWindowPlacement, TheStoredTextIsRelativeToTheMainWindowInTwips)
{
    struct Case {
        QRect window;
        QPoint main;
        QString text;
    };
    const Case cases[] = {
        {QRect(1120, 1450, 9000, 6000), QPoint(1000, 1000), QStringLiteral("120|450|9000|6000|")},
        {QRect(500, 700, 4000, 3000), QPoint(1000, 1000), QStringLiteral("-500|-300|4000|3000|")},
        {QRect(0, 0, 1, 1), QPoint(0, 0), QStringLiteral("||1|1|")},  // "#.#" writes 0 as nothing
    };
    // Each case runs both ways, so the text written must also read back to the same rectangle,
    // including the empty fields that stand for 0.
    for (const Case &c : cases) {
        EXPECT_EQ(sbRtx::placementText(c.window, c.main), c.text);
        EXPECT_EQ(sbRtx::placementFromText(c.text, c.main), c.window) << c.text.toStdString();
    }
    // The offsets are added to the main window's position, 120 + 10 and 450 + 20, while the absent
    // width and height become 0.
    EXPECT_EQ(sbRtx::placementFromText(QStringLiteral("120|450|"), QPoint(10, 20)), QRect(130, 470, 0, 0))
        << "missing numbers read 0";
    // Only the bad field falls back to 0; the fields after it keep their places.
    EXPECT_EQ(sbRtx::placementFromText(QStringLiteral("x|450|9000|6000|"), QPoint()), QRect(0, 450, 9000, 6000))
        << "an unreadable number reads 0";
}

}  // namespace
