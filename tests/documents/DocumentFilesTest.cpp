// Documents as files: loading by extension, the open dialog and its work copy, save to the host or
// to the document's file, save as and export by extension, the HTML page and its preview, the
// document copy and the snapshot undo. Files live in the test's own data folder.
#include "EditorFixture.h"

#include "documents/editor/DocumentFileDialog.h"
#include "documents/editor/DocumentPaths.h"
#include "platform/richtext/TxTypes.h"
#include "tests/support/FullDisk.h"
#include "tests/support/UrlRecorder.h"
#include "tests/support/Waits.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;
using namespace documents_test;
namespace paths = documents::DocumentPaths;
using documents::DocumentFileDialog;
using platform::richtext::kFormatDocx;
using platform::richtext::kFormatRtf;
using platform::richtext::kFormatText;
using platform::richtext::kFormatWord;

namespace {

// Drives the editor view by job numbers through rtAct and by txSaveAs, then compares what is on
// disk with the messages, the changed mark and currentFile(). The helpers work on files without
// going through the view: head reads their first bytes, giving nothing for an unreadable file, and
// writeDocument makes them with a separate control. File dialogs are modal, so their answers are
// queued before the job that opens them. The number given to start() decides who owns the
// document: with -1 a save hands it to the host and the mark stays, while with 1 a save to its own
// file clears the mark.
QByteArray head(const QString &path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(size);
}

// Writes a document holding the text in the format, through a control of its own.
void writeDocument(const QString &path, const QString &text, int format)
{
    TxControl writer;
    writer.setSelText(text);
    // A failing assertion leaves this helper only; the calling test goes on, though it is recorded
    // as failed.
    ASSERT_TRUE(writer.saveFile(path, format)) << path.toStdString();
}

}  // namespace

// Gives a test a docs folder of its own and records what the view reports to its host. The
// counters and lists start empty for each test, as gtest builds a new fixture object every time.
class DocumentFilesTest : public EditorTest {
protected:
    DocumentFilesTest()
    {
        // QFile does not create missing folders, so both are made before a test body writes into
        // them.
        QDir().mkpath(Sys::sWrkFld);
        docs = folder.path() + u"docs/"_s;
        QDir().mkpath(docs);
    }

    // Answers the next file dialog with the path; `check` looks at the dialog first.
    void choose(const QString &path, std::function<void(QFileDialog &)> check = {})
    {
        // The handler runs after choose() has returned, once the dialog is up, so it holds copies
        // of the path and the check.
        answerNextDialog([path, check](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            ASSERT_NE(files, nullptr);
            // The check comes before selectFile() so that it sees the name, folder and filter the
            // dialog itself proposed, not the answer.
            if (check)
                check(*files);
            files->selectFile(path);
        });
    }

    // Notes the save events and answers the folder question with `folderAnswer`.
    void listen()
    {
        // The view passes its string by reference, and what is put into it here is the folder it
        // uses. The connection is made to the view present at this moment, so listen() comes after
        // start().
        QObject::connect(view.get(), &uTxm::eAskSavePh, [this](QString &ph) {
            ++asked;
            ph = folderAnswer;
        });
        QObject::connect(view.get(), &uTxm::eSaveDB, [this] { ++savedToHost; });
        QObject::connect(view.get(), &uTxm::eSaveAs, [this](QString &path) { savedAs << path; });
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const auto &request : ui.messages)
            texts << request.message;
        return texts;
    }

    QString docs;
    // Left empty, it stands for a host that names no folder, and the view falls back to the user's
    // documents folder.
    QString folderAnswer;
    int asked = 0;
    int savedToHost = 0;
    // The paths announced through eSaveAs; an empty list after a save as means that no save was
    // reported.
    QStringList savedAs;
};

TEST(DocumentPaths, ExtensionsAndTheFormatsTheyName)
{
    struct Case {
        QString path;
        QString extension;
        int load;
        int save;
    };
    // The extension is lower-cased and html counts as htm. A format of 0 means that the file
    // cannot be handled in that direction: a PDF can be written as 12 but not loaded, and dc
    // neither.
    const Case cases[] = {
        {u"/d/Report.HTML"_s, u"htm"_s, 4, 4},
        {u"/d/notes.TXT"_s, u"txt"_s, 1, 1},
        {u"/d/a.docx"_s, u"docx"_s, 13, 13},
        {u"/d/a.doc"_s, u"doc"_s, 9, 9},
        {u"/d/a.Rtf"_s, u"rtf"_s, 5, 5},
        {u"/d/x.PDF"_s, u"pdf"_s, 0, 12},
        {u"/d/x.dc"_s, u"dc"_s, 0, 0},
        {u"/d/noextension"_s, u""_s, 0, 0},
        // A dot in a folder name is no extension.
        {u"/home/u/.local/share/minutes"_s, u""_s, 0, 0},
        {u"/d/My.Docs/a"_s, u""_s, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(paths::extension(c.path), c.extension);
        EXPECT_EQ(paths::loadFormat(c.path), c.load);
        EXPECT_EQ(paths::saveFormat(c.path), c.save);
    }
    EXPECT_EQ(paths::nameWithoutExtension(u"/x/My.Docs/a.doc"_s), u"a"_s);
    // Only the last dot separates the extension, so a.b.doc keeps a.b.
    EXPECT_EQ(paths::nameWithoutExtension(u"/x/My.Docs/a.b.doc"_s), u"a.b"_s);
    EXPECT_EQ(paths::nameWithoutExtension(u"/x/.local/minutes"_s), u"minutes"_s);
    EXPECT_EQ(paths::folderOf(u"/x/My.Docs/a.doc"_s), u"/x/My.Docs"_s);
    // A bare file name has no folder and gives an empty string, not the "." that QFileInfo::path()
    // would return.
    EXPECT_EQ(paths::folderOf(u"a.doc"_s), u""_s);
}

TEST(DocumentFileDialog, FiltersTakeQtsForm)
{
    // The list alternates captions and patterns between bars. The captions already carry the
    // patterns in parentheses, so the second of each pair is dropped and twelve parts make six
    // filters. Semicolons inside the parentheses become the spaces Qt expects, and the closing bar
    // adds no empty filter.
    const QString saveAs =
        u"ﾜｰﾄﾞ文書 97-2003(*.doc)|*.doc|ﾜｰﾄﾞ文書 (*.docx)|*.docx|ﾘｯﾁﾃｷｽﾄ (*.rtf)|*.rtf|HTML (*.htm;*.html)|*.htm;*.html|"
        u"ｱｸﾛﾊﾞｯﾄPDF(*.pdf)|*.pdf|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|"_s;
    EXPECT_EQ(DocumentFileDialog::nameFilters(saveAs),
              QStringList({u"ﾜｰﾄﾞ文書 97-2003(*.doc)"_s, u"ﾜｰﾄﾞ文書 (*.docx)"_s,
                           u"ﾘｯﾁﾃｷｽﾄ (*.rtf)"_s, u"HTML (*.htm *.html)"_s, u"ｱｸﾛﾊﾞｯﾄPDF(*.pdf)"_s,
                           u"ﾃｷｽﾄﾌｧｲﾙ (*.txt)"_s}));
    EXPECT_EQ(DocumentFileDialog::nameFilters(u"HTML Document(*.htm;*.html)|*.htm;*.html"_s),
              QStringList{u"HTML Document(*.htm *.html)"_s});
}

TEST_F(DocumentFilesTest, FilesLoadByTheirExtensionAndOthersAreIgnoredSilently)
{
    struct Case {
        QString name;
        int writtenAs;
        bool loads;
    };
    // The last two hold real Word documents under names that do not say so: the extension decides,
    // not the content. A writtenAs of 0 stands for a page written by hand below.
    const Case cases[] = {
        {u"Report.HTML"_s, 0, true}, {u"notes.TXT"_s, kFormatText, true}, {u"a.docx"_s, kFormatDocx, true},
        {u"b.rtf"_s, kFormatRtf, true}, {u"c.doc"_s, kFormatWord, true},  {u"d.dc"_s, kFormatWord, false},
        {u"noextension"_s, kFormatWord, false},
    };
    start(1);
    ui.refuse = true;  // "No" to saving the replaced document
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = docs + c.name;
        if (c.writtenAs == 0) {
            QFile page(path);
            ASSERT_TRUE(page.open(QIODevice::WriteOnly));
            page.write("<html><body><p>loaded text</p></body></html>");
        } else {
            writeDocument(path, u"loaded text"_s, c.writtenAs);
        }
        setText(u"before"_s);
        // With the mark set, replacing the document has to raise the save question; a file that is
        // ignored must leave the mark and raise nothing.
        view->bDcEdt(true);
        ui.messages.clear();
        view->rtAct(3, path);
        EXPECT_EQ(control().text().startsWith(u"loaded text"_s), c.loads);
        EXPECT_EQ(view->currentFile(), c.loads ? path : QString());
        EXPECT_EQ(view->bDcEdt(), !c.loads) << "a load clears the mark";
        // Only the save question of the document being replaced.
        EXPECT_EQ(messages(), c.loads ? QStringList{u"現在の文書を保存しますか"_s} : QStringList());
        view->rtAct(2);  // a new document forgets the file
        EXPECT_EQ(view->currentFile(), QString());
    }
    ui.messages.clear();
    // The extension is one that loads, but the file is absent; that is passed over without a
    // message as well.
    view->rtAct(3, docs + u"missing.doc"_s);
    EXPECT_TRUE(ui.messages.empty());
}

// The user asked for the changed document to be saved first; when that save does not happen
// (its file dialog cancelled, a write that failed), the file is not loaded over the edits.
TEST_F(DocumentFilesTest, AFileIsNotLoadedOverEditsWhoseSaveDidNotHappen)
{
    const QString path = docs + u"other.doc"_s;
    writeDocument(path, u"loaded text"_s, kFormatWord);
    const QString own = docs + u"own.doc"_s;
    start(1);
    ui.refuse = false;  // "Yes" to saving the replaced document
    // In the first round the document has no file, so saving needs a name from a dialog. In the
    // second it has one, and the write itself fails.
    for (const bool ownFile : {false, true}) {
        SCOPED_TRACE(ownFile ? "the write fails" : "the save dialog is cancelled");
        if (ownFile) {
            // The document's own file; a folder takes its place, so that no save can write it.
            writeDocument(own, u"own"_s, kFormatWord);
            // The first round left the document marked as changed; without clearing it, loading
            // own would bring up the save question here already.
            view->bDcEdt(false);
            view->rtAct(3, own);
            ASSERT_EQ(view->currentFile(), own);
            ASSERT_TRUE(QFile::remove(own) && QDir().mkpath(own));
        }
        view->GetObj(txt);
        control().setSelStart(0);
        // A length of -1 reaches to the end, so the new text replaces the whole document.
        control().setSelLength(-1);
        control().setSelText(u"edited"_s);
        view->EndObj();
        view->bDcEdt(true);
        DialogGuard fileName;
        view->rtAct(3, path);
        EXPECT_EQ(control().text(), u"edited"_s);
        EXPECT_TRUE(view->bDcEdt());
        EXPECT_EQ(view->currentFile(), ownFile ? own : QString());
    }
}

TEST_F(DocumentFilesTest, AnUnreadableFileSaysSoAndLeavesTheDocumentAndItsMark)
{
    // The name passes the check of the extension, so the failure comes from reading the content
    // and has to be told to the user.
    const QString broken = docs + u"broken.doc"_s;
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a word document");
    }
    start(-1);
    setText(u"AXYB"_s);
    view->bDcEdt(true);
    caretTo(1, 2);
    choose(broken);
    view->rtAct(1);
    ASSERT_EQ(messages(), QStringList{u"ﾌｧｲﾙ: "_s + broken + u" を読み込めません｡"_s});
    EXPECT_TRUE(view->bDcEdt()) << "a failed open keeps the changed mark";
    EXPECT_EQ(view->currentFile(), QString());

    // Selects XY again. Job 30 replaces the selection, so a file that cannot be read must be
    // noticed before the selected text is given up.
    caretTo(1, 2);
    choose(broken);
    view->rtAct(30);
    EXPECT_EQ(shown(), u"AXYB"_s) << "a failed insert keeps the selection";
    EXPECT_EQ(control().selText(), u"XY"_s);
}

TEST_F(DocumentFilesTest, InsertingAFileReplacesTheSelectionBetweenLineFeedsAndUndoRestores)
{
    const QString file = docs + u"part.doc"_s;
    writeDocument(file, u"Z"_s, kFormatWord);
    const QString own = docs + u"own.doc"_s;
    writeDocument(own, u"AXYB"_s, kFormatWord);
    start(1);
    view->rtAct(3, own);
    ASSERT_EQ(view->currentFile(), own);
    caretTo(1, 2);
    choose(file);
    view->rtAct(30);
    // XY has given way to Z, with one line feed before it and two after.
    EXPECT_EQ(shown(), u"A¶Z¶¶B"_s);
    EXPECT_TRUE(view->bDcEdt()) << "job 30 marks the document changed";
    EXPECT_EQ(view->currentFile(), own) << "Save still writes the document's own file";
    EXPECT_TRUE(view->snapshotIsUndo());

    view->rtAct(11);
    EXPECT_EQ(shown(), u"AXYB"_s) << "undo right after the insert restores the document";

    focusControl();
    caretTo(4);
    // Typing makes the snapshot from the insert outdated: restoring it now would throw away the
    // typed character, so undo passes to the control.
    typeText(control().editor(), u"!"_s);
    EXPECT_FALSE(view->snapshotIsUndo());
    EXPECT_EQ(shown(), u"AXYB!"_s);
    // Nothing can be redone before the undo, so canRedo() being true afterwards shows that the
    // control's own undo ran.
    ASSERT_FALSE(control().canRedo());
    view->rtAct(11);
    EXPECT_TRUE(control().canRedo()) << "after typing, undo is the control's own";
}

TEST_F(DocumentFilesTest, UndoWithoutSnapshotOrControlUndoChangesNothing)
{
    const QString file = docs + u"kept.doc"_s;
    writeDocument(file, u"kept"_s, kFormatWord);
    start(1);
    view->rtAct(3, file);
    ASSERT_FALSE(control().canUndo());
    // Neither the control nor the view has anything to undo. The empty snapshot must not be taken
    // for a document and loaded over the text.
    view->rtAct(11);
    EXPECT_EQ(shown(), u"kept"_s);
    EXPECT_TRUE(view->undoSnapshot().isEmpty());
}

TEST_F(DocumentFilesTest, LoadingIntoAllTextFramesCopiesTheFileIntoEachAndRestoresThePlace)
{
    const QString file = docs + u"frame.doc"_s;
    writeDocument(file, u"frame text"_s, kFormatWord);
    start(-2);
    setText(u"main body"_s);
    view->GetObj(txt);
    std::vector<int> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(control().insertFrame(-1, 1, 0, i * 1200, 2000, 1000, 3, 100));
    view->EndObj();
    ASSERT_EQ(frames.size(), 3u);
    // A position other than the start, so that the check on selStart() below can tell a restored
    // caret from one that was merely reset.
    caretTo(4);
    choose(file);
    view->rtActTL(8);
    // The job enters the frames one after another and has to come back to 0, the main text, in the
    // control as well as in the view's own record.
    EXPECT_EQ(control().currentFrame(), 0);
    EXPECT_EQ(view->textFrame(), 0);
    EXPECT_EQ(control().selStart(), 4);
    for (int id : frames) {
        // text() gives the content of the current frame, so each frame is entered before it is
        // read, and frame 0 before the main text is compared.
        ASSERT_TRUE(control().enterFrame(id));
        EXPECT_TRUE(control().text().startsWith(u"frame text"_s)) << "frame " << id;
    }
    control().enterFrame(0);
    EXPECT_TRUE(control().text().startsWith(u"main body"_s));
    EXPECT_EQ(view->currentFile(), QString()) << "the main text was not replaced";
    EXPECT_TRUE(view->bDcEdt()) << "new frame contents are a change to save";

    // Started from the second frame, the same frame and caret are current afterwards.
    const QString other = docs + u"other.doc"_s;
    writeDocument(other, u"second file"_s, kFormatWord);
    ASSERT_TRUE(control().enterFrame(frames[1]));
    ASSERT_EQ(view->textFrame(), frames[1]);
    caretTo(3);
    choose(other);
    view->rtActTL(8);
    EXPECT_EQ(control().currentFrame(), frames[1]);
    EXPECT_EQ(view->textFrame(), frames[1]);
    EXPECT_EQ(control().selStart(), 3);
    EXPECT_TRUE(control().text().startsWith(u"second file"_s));
}

TEST_F(DocumentFilesTest, SaveOfAHostDocumentCleansUpAndHandsItToTheHost)
{
    start(-1);
    listen();
    folderAnswer = docs;
    setText(u"remark "_s);
    view->GetObj(txt);
    // One field without text goes behind the seven characters of "remark " and one with text to
    // the start; the save has to drop the first and keep the second.
    caretTo(7);
    ASSERT_TRUE(control().insertField(QString()));
    caretTo(0);
    ASSERT_TRUE(control().insertField(u"kept"_s));
    const QString picture = docs + u"dot.png"_s;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const int pictureId = control().insertPictureInline(picture, -1, 100, 100);
    ASSERT_NE(pictureId, 0);
    control().setCurrentObject(pictureId);
    // Storage 0 is set on purpose, so that the 1 found after the save must have been set by the
    // save.
    control().setObjectStorage(0);
    view->EndObj();
    view->bDcEdt(true);

    DialogGuard dialogs;
    view->rtAct(4);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view->savePath(), docs);
    EXPECT_EQ(savedToHost, 1);
    EXPECT_TRUE(view->bDcEdt()) << "the mark stays until the host has stored the document";
    int fields = 0;
    // nextField(0) gives the first field, and 0 as a result ends the walk.
    for (int id = control().nextField(0); id != 0; id = control().nextField(id))
        ++fields;
    EXPECT_EQ(fields, 1) << "the empty field is gone";
    control().setCurrentObject(pictureId);
    EXPECT_EQ(control().objectStorage(), 1) << "the picture travels inside the document";
    EXPECT_FALSE(QFileInfo::exists(Sys::sWrkFld + u"temp.doc"_s)) << "the copy switch is off";

    // Without a host answer the folder is the user's documents folder.
    folderAnswer.clear();
    view->rtAct(4);
    EXPECT_EQ(view->savePath(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

TEST_F(DocumentFilesTest, TheCopySwitchWritesTheCopyByNumber)
{
    struct Case {
        std::int32_t number;
        QString path;
    };
    // The number is padded to four digits, so 7 becomes 0007, while 12345 keeps its five. With 0
    // there is no number to name the copy by, and it goes to the work folder.
    const Case cases[] = {
        {7, u"Dbs/_doc/0007.doc"_s},
        {12345, u"Dbs/_doc/12345.doc"_s},
        {0, u"Wrk/temp.doc"_s},
    };
    start(-1);
    setText(u"copied remark"_s);
    // Job 87 turns on the copy switch; without it a save leaves no copy, as the test before this
    // one checks.
    view->rtAct(87, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        view->nTmpNo = c.number;
        view->rtAct(4);
        const QString path = folder.path() + c.path;
        ASSERT_TRUE(QFileInfo::exists(path));
        TxControl reader;
        ASSERT_TRUE(reader.loadFile(path, kFormatWord, false));
        EXPECT_TRUE(reader.text().startsWith(u"copied remark"_s));
    }
    // The sign stands in front of the four digits and is not counted among them.
    EXPECT_TRUE(paths::copyPath(-7).endsWith(u"/Dbs/_doc/-0007.doc"_s));
}

TEST_F(DocumentFilesTest, SaveAsWritesByExtension)
{
    struct Case {
        QString name;
        QString written;
        QByteArray magic;
    };
    // The first bytes show the format really written: D0CF11E0 begins the compound file of a .doc,
    // PK the zip archive of a .docx, and EF BB BF is the UTF-8 mark before the HTML. A name
    // without an extension gets .doc, also when its folder has a dot. The folders new/sub do not
    // exist yet, so the save has to make them.
    const Case cases[] = {
        {u"minutes"_s, u"minutes.doc"_s, QByteArray::fromHex("d0cf11e0")},
        {u"x.PDF"_s, u"x.PDF"_s, "%PDF"},
        {u"x.rtf"_s, u"x.rtf"_s, "{\\rtf"},
        {u"x.docx"_s, u"x.docx"_s, "PK"},
        {u"x.txt"_s, u"x.txt"_s, "two"},
        {u"x.html"_s, u"x.html"_s, "\xEF\xBB\xBF<"},
        {u"new/sub/y.doc"_s, u"new/sub/y.doc"_s, QByteArray::fromHex("d0cf11e0")},
        {u"My.Docs/a"_s, u"My.Docs/a.doc"_s, QByteArray::fromHex("d0cf11e0")},
    };
    start(-1);
    listen();
    setText(u"two words"_s);
    QDir().mkpath(docs + u"My.Docs"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ui.messages.clear();
        savedAs.clear();
        ui.refuse = true;  // "No" to opening the file
        view->bDcEdt(true);
        // The spaces around the path must be trimmed. The name actually used, with any extension
        // that was added, comes back through the same pointer.
        QString path = u"  "_s + docs + c.name + u" "_s;
        view->txSaveAs(&path);
        const QString expected = docs + c.written;
        EXPECT_EQ(path, expected);
        EXPECT_EQ(savedAs, QStringList{expected});
        EXPECT_TRUE(head(expected, 16).startsWith(c.magic)) << head(expected, 16).toHex().toStdString();
        EXPECT_EQ(messages(), QStringList{expected + u" に出力しました　起動しますか"_s});
        EXPECT_TRUE(view->bDcEdt()) << "a host's document is stored only by the host";
        // The folder of the last file written becomes the save path.
        EXPECT_EQ(view->savePath(), QFileInfo(expected).path());
    }
    ui.messages.clear();
    QString quiet = docs + u"quiet.pdf"_s;
    view->txSaveAs(&quiet, true);
    EXPECT_TRUE(ui.messages.empty()) << "bNoAct: no offer to open";
    EXPECT_TRUE(QFileInfo::exists(quiet));
}

TEST_F(DocumentFilesTest, SaveAsOfferToOpenOpensThroughTheDesktop)
{
    // Has to be in place before the save: it records the URL that would otherwise go to the
    // desktop.
    testing_support::UrlRecorder desktop;
    start(1);
    setText(u"text"_s);
    ui.refuse = false;
    QString path = docs + u"open.rtf"_s;
    view->txSaveAs(&path);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), path);
}

TEST_F(DocumentFilesTest, SaveAsThatWritesNothingSaysSoKeepsTheMarkAndReportsNoSave)
{
    QDir().mkpath(docs + u"taken.doc"_s);  // a folder where the file would go
    // Two ways to fail: an extension with no format to write, and a name already taken by a
    // folder. Both must end in a single warning that names the target, with the mark kept and no
    // eSaveAs.
    const QString cases[] = {docs + u"x.odt"_s, docs + u"taken.doc"_s};
    for (const std::int16_t type : {std::int16_t(-1), std::int16_t(1)}) {
        start(type);
        listen();
        setText(u"text"_s);
        for (const QString &target : cases) {
            SCOPED_TRACE(target.toStdString());
            ui.messages.clear();
            savedAs.clear();
            view->bDcEdt(true);
            QString path = target;
            const QString before = path;
            view->txSaveAs(&path);
            EXPECT_TRUE(savedAs.isEmpty());
            EXPECT_TRUE(view->bDcEdt());
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].kind, u"警告"_s);
            EXPECT_TRUE(ui.messages[0].message.contains(target));
            EXPECT_FALSE(ui.messages[0].question) << "no offer to open";
        }
        EXPECT_FALSE(QFileInfo::exists(docs + u"x.odt"_s));
    }
}

// A .doc saved over an earlier one on a full disk (no room, or room for part of it) is refused
// and said with the file and the reason: the earlier file keeps its bytes and the edited mark
// stays, whether the save, save as or the document's copy wrote it.
TEST_F(DocumentFilesTest, ADocumentSavedOnAFullDiskIsRefusedAndSaidAndTheEarlierFileAndTheMarkStay)
{
    const QString own = docs + u"letter.doc"_s;
    const QString copy = folder.path() + u"Dbs/_doc/0007.doc"_s;
    QDir().mkpath(folder.path() + u"Dbs/_doc"_s);
    writeDocument(own, u"the earlier letter"_s, kFormatWord);
    writeDocument(copy, u"the earlier copy"_s, kFormatWord);
    // A limit of 1 MiB, far more than these short documents need, so the whole file is compared.
    const QByteArray earlier = head(own, 1 << 20);
    const QByteArray earlierCopy = head(copy, 1 << 20);
    // A write past a process's file size limit fails with EFBIG, so this is the system text that
    // the message has to carry.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    struct Way {
        const char *name;
        std::int16_t type;
        std::function<void()> save;
        QString file;
        QString outcome;
    };
    // The first two ways write the document's own file and the third the numbered copy, which is
    // why the file named and the closing sentence differ.
    const Way ways[] = {
        {"save", 1, [this] { view->rtAct(4); }, own, u"文書は保存されていません"_s},
        {"save as", 1,
         [this, own] {
             QString path = own;
             view->txSaveAs(&path);
         },
         own, u"文書は保存されていません"_s},
        {"the copy of a host's document", -1, [this] { view->rtAct(4); }, copy, u"文書の控えは作られていません"_s},
    };
    for (const Way &way : ways) {
        // With 0 the first byte already fails; with 64 a part is written before the failure, which
        // would ruin a file overwritten in place.
        for (const rlim_t room : {rlim_t(0), rlim_t(64)}) {
            SCOPED_TRACE(std::string(way.name) + ", room for " + std::to_string(room) + " bytes");
            start(way.type);
            listen();
            if (way.type > 0) {
                view->rtAct(3, own);
                ASSERT_EQ(view->currentFile(), own);
            } else {
                view->rtAct(87, true);
                view->nTmpNo = 7;
            }
            // Fifty times 15 characters is 750, so the document cannot fit into the 64 bytes.
            setText(u"the new letter "_s.repeated(50));
            view->bDcEdt(true);
            ui.messages.clear();
            {
                // The limit covers the save alone. It ends with this block, before the files are
                // read back and the next round writes its own.
                testing_support::FullDisk full(room);
                way.save();
            }
            EXPECT_TRUE(view->bDcEdt());
            EXPECT_TRUE(savedAs.isEmpty());
            ASSERT_EQ(ui.messages.size(), 1u) << messages().join(u'|').toStdString();
            EXPECT_EQ(ui.messages[0].kind, u"警告"_s);
            const QString said = ui.messages[0].message;
            EXPECT_TRUE(said.contains(way.file)) << said.toStdString();
            EXPECT_TRUE(said.contains(reason)) << said.toStdString();
            EXPECT_TRUE(said.endsWith(way.outcome)) << said.toStdString();
            EXPECT_EQ(head(own, 1 << 20), earlier);
            EXPECT_EQ(head(copy, 1 << 20), earlierCopy);
            // Hidden files are listed too, so a temporary file left behind by the failed write
            // would be found.
            EXPECT_EQ(QDir(docs).entryList(QDir::Files | QDir::Hidden), QStringList{u"letter.doc"_s});
        }
    }
}

TEST_F(DocumentFilesTest, TheSaveAsDialogStartsOnTheLastNameWithoutItsExtension)
{
    start(1);
    listen();
    folderAnswer = docs;
    setText(u"text"_s);
    // The remembered name supplies only a, without its folder or extension; the folder shown is
    // the one the host answers with.
    view->fileDialog().fileName = docs + u"My.Docs/a.doc"_s;
    QString seenName, seenFilter, seenTitle, seenFolder;
    QStringList filters;
    choose(docs + u"chosen.rtf"_s, [&](QFileDialog &dialog) {
        seenTitle = dialog.windowTitle();
        seenName = QFileInfo(dialog.selectedFiles().value(0)).fileName();
        seenFolder = dialog.directory().absolutePath();
        seenFilter = dialog.selectedNameFilter();
        filters = dialog.nameFilters();
    });
    ui.refuse = true;
    QString path;
    view->txSaveAs(&path);
    EXPECT_EQ(seenTitle, u"文書の保存"_s);
    EXPECT_EQ(seenName, u"a"_s);
    EXPECT_EQ(seenFolder, QDir(docs).absolutePath());
    EXPECT_EQ(seenFilter, u"ﾜｰﾄﾞ文書 97-2003(*.doc)"_s);
    EXPECT_EQ(filters.size(), 6);
    // The chosen name decides the format: the Word filter was selected, yet .rtf gives rich text.
    EXPECT_EQ(path, docs + u"chosen.rtf"_s);
    EXPECT_TRUE(head(path, 5).startsWith("{\\rtf"));

    // Cancelled: nothing written, nothing reported, the mark and the path as they were.
    view->bDcEdt(true);
    savedAs.clear();
    // A single space is empty once trimmed, so the dialog comes up. After a cancel the caller's
    // string must still hold the space, not the trimmed text.
    QString untouched = u" "_s;
    answerNextDialog();
    view->txSaveAs(&untouched);
    EXPECT_EQ(untouched, u" "_s);
    EXPECT_TRUE(savedAs.isEmpty());
    EXPECT_TRUE(view->bDcEdt());
}

TEST_F(DocumentFilesTest, AFileDocumentIsSavedInItsOwnFormatAndOnlyItsOwnFileClearsTheMark)
{
    const QString own = docs + u"letter.rtf"_s;
    writeDocument(own, u"letter"_s, kFormatRtf);
    start(1);
    view->rtAct(3, own);
    ASSERT_EQ(view->currentFile(), own);
    focusControl();
    caretTo(6);
    typeText(control().editor(), u"!"_s);
    ASSERT_TRUE(view->bDcEdt());

    ui.refuse = true;
    QString other = docs + u"other.doc"_s;
    // Writing other.doc leaves letter.rtf behind the edits, so the mark has to stay until that
    // file itself is written.
    view->txSaveAs(&other);
    EXPECT_TRUE(view->bDcEdt()) << "a copy elsewhere is no save of the document";

    DialogGuard dialogs;
    view->rtAct(4);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_FALSE(view->bDcEdt());
    // Job 4 keeps the format the file was loaded in and does not turn it into a Word document.
    EXPECT_TRUE(head(own, 5).startsWith("{\\rtf")) << "kept as rich text";
    TxControl reader;
    ASSERT_TRUE(reader.loadFile(own, kFormatRtf, false));
    EXPECT_TRUE(reader.text().startsWith(u"letter!"_s));

    view->bDcEdt(true);
    // The target is the document's own file this time, so save as counts as a save and clears the
    // mark.
    QString same = own;
    view->txSaveAs(&same);
    EXPECT_FALSE(view->bDcEdt()) << "save as onto its own file saves it";
}

TEST_F(DocumentFilesTest, SaveOfAFileDocumentWithoutFileAsksWithTheSaveDialog)
{
    start(1);
    listen();
    folderAnswer = docs;
    setText(u"fresh"_s);
    view->bDcEdt(true);
    QString title;
    QStringList filters;
    choose(docs + u"fresh.doc"_s, [&](QFileDialog &dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
    });
    view->rtAct(4);
    EXPECT_EQ(title, u"名前を付けて保存"_s);
    // The dialog that job 4 opens for a document without a file offers Word alone, unlike the six
    // filters of save as.
    EXPECT_EQ(filters, QStringList{u"ﾜｰﾄﾞ文書 97-2003(*.doc)"_s});
    EXPECT_TRUE(head(docs + u"fresh.doc"_s, 4).startsWith(QByteArray::fromHex("d0cf11e0")));
    EXPECT_FALSE(view->bDcEdt());
    EXPECT_EQ(view->currentFile(), QString()) << "the chosen name is not the document's file";
}

TEST_F(DocumentFilesTest, OpenWithDefaultOffersThisMonthsWorkCopy)
{
    const QString copy = Sys::sWrkFld + u"Temp.Doc"_s;
    writeDocument(copy, u"work copy"_s, kFormatWord);
    const QString previous = docs + u"page.htm"_s;
    {
        QFile page(previous);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body><p>page</p></body></html>");
    }
    start(1);
    struct Seen {
        QString file;
        QString filter;
    };
    // Opens with job 10 and records what the dialog proposed. The recording happens before the
    // copy is selected, so seen.file is the proposal and not the answer.
    const auto open = [&](Seen &seen) {
        choose(copy, [&seen](QFileDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), u"文書の読み込み"_s);
            EXPECT_EQ(dialog.nameFilters().size(), 5);
            seen.file = dialog.selectedFiles().value(0);
            seen.filter = dialog.selectedNameFilter();
        });
        view->rtAct(10);
    };
    // An HTML page is the previous choice, so both the proposed name and the Word filter must come
    // from the work copy.
    view->fileDialog().fileName = previous;
    view->fileDialog().folder = docs;
    Seen thisMonth;
    open(thisMonth);
    EXPECT_EQ(QFileInfo(thisMonth.file).fileName(), u"Temp.Doc"_s);
    EXPECT_EQ(view->fileDialog().filterIndex, 1);
    EXPECT_EQ(thisMonth.filter, u"ﾜｰﾄﾞ文書 97-2003(*.doc)"_s);
    EXPECT_TRUE(control().text().startsWith(u"work copy"_s));
    EXPECT_TRUE(view->bDcEdt()) << "job 10 marks the reopened copy changed";

    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Moving the time back one month puts the copy into an earlier calendar month on any day: from
    // 31 March it goes to the end of February. The file must be open for setFileTime() to work.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addMonths(-1), QFileDevice::FileModificationTime));
    file.close();
    // The first opening replaced the remembered name and folder, so both are set again to give the
    // second one the same start.
    view->fileDialog().fileName = previous;
    view->fileDialog().folder = docs;
    Seen earlier;
    open(earlier);
    EXPECT_EQ(earlier.file, previous) << "the dialog keeps its previous file";
    EXPECT_EQ(view->fileDialog().filterIndex, 1) << "the chosen filter is kept afterwards";
}

// A dialog that knows no folder that is there (nothing was chosen before, and the user's documents
// folder is missing) starts in the data folder's Doc/, not in the program's working folder.
TEST_F(DocumentFilesTest, TheFirstOpenOrSaveDialogStartsInTheDataFoldersDocFolder)
{
    const QString documents = Sys::sUsrFld + u"Doc"_s;
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString userDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().rename(userDocuments, userDocuments + u".away"_s));
    // Puts the folder back even when an assertion ends the test early, so later tests find it in
    // its place.
    const auto putBack = qScopeGuard([&] { QDir().rename(userDocuments + u".away"_s, userDocuments); });
    start(1);
    listen();
    const std::pair<const char *, std::function<void()>> dialogs[] = {
        {"open (job 30)", [this] { view->rtAct(30); }},
        {"save as",
         [this] {
             QString path;
             view->txSaveAs(&path);
         }},
    };
    for (const auto &[name, open] : dialogs) {
        SCOPED_TRACE(name);
        // The dialog state belongs to the view and outlasts a round; without clearing it, the
        // second dialog could start in the folder of the first.
        view->fileDialog().folder.clear();
        view->fileDialog().fileName.clear();
        QString seen;
        answerNextDialog([&seen](QDialog &dialog) {
            seen = qobject_cast<QFileDialog *>(&dialog)->directory().absolutePath();
            dialog.reject();
        });
        open();
        EXPECT_EQ(seen, QDir(documents).absolutePath());
    }
}

TEST_F(DocumentFilesTest, OpenWithDefaultTakesTheFilterFromThePreviousFile)
{
    struct Case {
        QString name;
        int index;
    };
    // The filter index counts from 1 in the order doc, docx, rtf, txt. A previous .htm file
    // selects none of these and gives 0.
    const Case cases[] = {{u"a.doc"_s, 1}, {u"a.docx"_s, 2}, {u"a.rtf"_s, 3}, {u"a.txt"_s, 4}, {u"a.htm"_s, 0}};
    start(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        view->fileDialog().fileName = docs + c.name;
        // Starts at -1, which no case expects, so a dialog that never opened fails the comparison.
        int index = -1;
        answerNextDialog([&](QDialog &dialog) {
            index = view->fileDialog().filterIndex;
            dialog.reject();
        });
        view->rtAct(30);
        EXPECT_EQ(index, c.index);
    }
}

TEST_F(DocumentFilesTest, TheTooltipListHoldsTooltipFieldsOnly)
{
    struct Field {
        QString text;
        int type;
        QString data;
    };
    // Two of these qualify. Tag has the right type but another prefix, and Link has another type.
    // For the others the TP_ prefix is cut off, and an entry becomes text, tab, note and carriage
    // return.
    const Field fields[] = {
        {u"Alpha"_s, 2, u"TP_first note"_s},
        {u"Tag"_s, 2, u"TG_7"_s},
        {u"Link"_s, 1, u"https://example.org/"_s},
        {u"Beta"_s, 2, u"TP_x"_s},
    };
    start(1);
    setText(u""_s);
    view->GetObj(txt);
    for (const Field &f : fields) {
        ASSERT_TRUE(control().insertField(f.text));
        control().setFieldType(f.type);
        control().setFieldData(f.data);
        // Moves past the field and adds a space, so that the next field is put behind this one and
        // not into it.
        caretTo(int(control().text().size()));
        control().setSelText(u" "_s);
    }
    view->EndObj();
    EXPECT_EQ(view->txTipLst(), u"Alpha\tfirst note\rBeta\tx\r"_s);
    setText(u"no fields"_s);
    EXPECT_EQ(view->txTipLst(), QString());
}

TEST_F(DocumentFilesTest, HtmlExportAndPreviewLeaveAHostDocumentsMark)
{
    testing_support::UrlRecorder desktop;
    start(-1);
    setText(u"page text"_s);
    view->titleBox()->setText(u"題名"_s);
    view->bDcEdt(true);
    // Job 8 writes the preview page to the work folder and opens it. That is no save of the
    // document, so the mark must survive it.
    view->rtAct(8);
    const QString preview = Sys::sWrkFld + u"$Wrk.htm"_s;
    ASSERT_TRUE(QFileInfo::exists(preview));
    EXPECT_TRUE(QString::fromUtf8(head(preview, 4000)).contains(u"page text"_s));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), preview);
    EXPECT_TRUE(view->bDcEdt());

    bool ok = false;
    answerNextDialog();
    view->SaveHtm(0, ok);
    EXPECT_FALSE(ok) << "cancelled: no file, bOk untouched";
    view->SaveHtm(0, ok, docs + u"out.htm"_s);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(view->bDcEdt());

    // A folder where the page would go stays, and the message names it and the reason.
    bool failed = false;
    // The subfolder makes the obstacle a folder with content, so its survival shows that the
    // export did not clear the way by deleting it.
    QDir().mkpath(docs + u"dir.htm/kept"_s);
    view->SaveHtm(0, failed, docs + u"dir.htm"_s);
    EXPECT_FALSE(failed);
    EXPECT_EQ(ui.messages.back().kind, u"警告"_s);
    EXPECT_TRUE(ui.messages.back().message.contains(docs + u"dir.htm に書き込めません (Is a directory)"_s))
        << ui.messages.back().message.toStdString();
    EXPECT_TRUE(QFileInfo(docs + u"dir.htm/kept"_s).isDir());
}

TEST_F(DocumentFilesTest, SavingAnHtmlDocumentWritesItsPageAndClearsTheMark)
{
    const QString page = docs + u"site.html"_s;
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><p>site</p></body></html>");
    }
    start(4);
    view->rtAct(3, page);
    ASSERT_EQ(view->currentFile(), page);
    view->bDcEdt(true);
    view->rtAct(4);
    EXPECT_FALSE(view->bDcEdt());
    EXPECT_TRUE(QString::fromUtf8(head(page, 4000)).contains(u"site"_s));
    // The page written above has no style element, so finding one proves that the save rewrote the
    // file.
    EXPECT_TRUE(QString::fromUtf8(head(page, 4000)).contains(u"<style"_s)) << "written by the HTML export";
}

TEST_F(DocumentFilesTest, ThePdfHasTheEnginesPageCount)
{
    const QString pdfinfo = QStandardPaths::findExecutable(u"pdfinfo"_s);
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    start(1);
    QString text;
    // 120 paragraphs are enough to run past one page; with a single page a wrong count could go
    // unnoticed.
    for (int i = 0; i < 120; ++i)
        text += u"段落 "_s + QString::number(i) + u"\n"_s;
    setText(text);
    // The export may need another view mode while it runs, so the mode is noted here and compared
    // afterwards.
    const int mode = control().viewMode();
    QString path = docs + u"pages.pdf"_s;
    view->txSaveAs(&path, true);
    EXPECT_EQ(control().viewMode(), mode) << "the view mode found is restored";
    QProcess info;
    info.start(pdfinfo, {path});
    // The output is read only after the process has ended, since an earlier read could miss the
    // line with the page count.
    ASSERT_TRUE(info.waitForFinished(testing_support::waitCeilingMs()));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = out.indexOf(u"Pages:"_s);
    ASSERT_GE(at, 0) << out.toStdString();
    // "Pages:" is six characters long, so the number lies between at + 6 and the end of that line;
    // trimming removes the padding before it.
    const int pages = out.mid(at + 6, out.indexOf(u'\n', at) - at - 6).trimmed().toInt();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pages, control().pageCount());
}
