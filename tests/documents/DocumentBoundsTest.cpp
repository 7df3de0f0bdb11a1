// What the editor cannot store or could not read is said: a document past what its format holds
// gives its host no bytes and the reason once, a file past its format's bound is not written,
// and what a paste or a load left out is named once it is over. The bounds are lowered so that
// the pictures past them are small.
#include "tests/documents/EditorFixture.h"

#include "documents/print/sbRtx.h"

#include "tests/support/LargePicture.h"

#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace documents_test {
namespace document_bounds {

namespace wf = platform::wordfile;
using namespace Qt::StringLiterals;

constexpr qint64 kBound = 64 << 10;

class DocumentBoundsTest : public EditorTest {
protected:
    QString picture(qsizetype padding)
    {
        return testing_support::paddedPicture(dir.filePath(u"picture-%1.png"_s.arg(padding)), padding);
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const Sys::MessageRequest &request : ui.messages)
            texts << request.message;
        return texts;
    }

    QTemporaryDir dir;
};

TEST_F(DocumentBoundsTest, ADocumentPastWhatItsFormHoldsGivesNoBytesAndSaysWhyOnce)
{
    start(-1);
    setText(u"備考"_s);
    ASSERT_NE(control().insertPictureInline(picture(kBound + 1), -1, 100, 100), 0);
    const wf::ScopedSizeBounds bounds(testing_support::loweredBounds(kBound));
    QByteArray bytes("earlier");
    QString text, title;
    bool ok = true;
    view->GetData(bytes, text, title, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(bytes, "earlier");
    const QString refusal = view->takeSaveRefusal();
    EXPECT_TRUE(refusal.startsWith(u"警告:文書を保存できません"_s)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(u"for its pictures"_s)) << refusal.toStdString();
    EXPECT_TRUE(view->takeSaveRefusal().isEmpty()) << "said once";
    EXPECT_TRUE(control().text().contains(u"備考"_s)) << "the document stays";

    view->documentBytes(ok);
    EXPECT_FALSE(view->takeSaveRefusal().isEmpty());
    control().clear();
    view->documentBytes(ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(view->takeSaveRefusal().isEmpty()) << "a document that can be stored has nothing to say";
}

// Save as by extension: past the format's bound nothing is written, and the message names the
// file and why.
TEST_F(DocumentBoundsTest, SaveAsPastTheFormatsBoundWritesNothingAndSaysWhy)
{
    start(1);
    setText(u"本文"_s);
    ASSERT_NE(control().insertPictureInline(picture(kBound + 1), -1, 100, 100), 0);
    const wf::ScopedSizeBounds bounds(testing_support::loweredBounds(kBound));
    for (const QString &extension : {u"doc"_s, u"docx"_s, u"htm"_s}) {
        SCOPED_TRACE(extension.toStdString());
        ui.messages.clear();
        QString path = dir.filePath(u"out."_s + extension);
        view->txSaveAs(&path, true);
        EXPECT_FALSE(QFile::exists(path));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().contains(u"に書き込めません"_s)) << messages().first().toStdString();
        EXPECT_TRUE(messages().first().contains(u"64 KiB"_s)) << messages().first().toStdString();
    }
}

// A paste naming pictures that are not read: the rest comes in, and once the paste is over one
// message names each picture with its reason.
TEST_F(DocumentBoundsTest, APasteSaysOnceWhichPicturesItLeftOut)
{
    start(-1);
    setText(u"[]"_s);
    focusControl();
    caretTo(1);
    const QString large = QUrl::fromLocalFile(picture(kBound + 1)).toString();
    const QString fits = QUrl::fromLocalFile(picture(0)).toString();
    auto *mime = new QMimeData;
    mime->setHtml(u"<p>貼<img src=\"%1\"><img src=\"%2\"><img src=\"http://example.com/a.png\">付</p>"_s.arg(large, fits));
    QApplication::clipboard()->setMimeData(mime);
    const wf::ScopedSizeBounds bounds(testing_support::loweredBounds(kBound));
    view->rtAct(15, u"OBJ"_s);
    EXPECT_TRUE(control().text().contains(u"貼"_s) && control().text().contains(u"付"_s)) << control().text().toStdString();
    EXPECT_NE(control().nextObject(0, 4), 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !ui.messages.empty(); }));
    testing_support::waitForTimersOf(std::chrono::milliseconds(0));
    ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    const QString said = messages().first();
    EXPECT_TRUE(said.contains(large) && said.contains(u"more than the 64 KiB"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"http://example.com/a.png"_s) && said.contains(u"network"_s)) << said.toStdString();
    EXPECT_FALSE(said.contains(fits)) << said.toStdString();
}

// The document window hands back nothing that cannot be stored: "更新して閉じる" and the editor's
// save say why and keep the window with the typed document; closing without update gives back
// the caller's bytes as they were.
TEST_F(DocumentBoundsTest, TheDocumentWindowKeepsADocumentItCannotHandBack)
{
    start(-1);
    setText(u"本文"_s);
    bool ok = false;
    QByteArray original;
    QString text, title;
    view->GetData(original, text, title, ok);
    ASSERT_TRUE(ok);
    QByteArray bytes = original;
    const QString large = picture(kBound + 1);
    documents::sbRtx window;
    bool markKept = false, stayedOpen = false;
    QString typed;
    testing_support::whenModalShown<documents::sbRtx>([&](documents::sbRtx &shown) {
        TxControl &edited = *shown.editor()->control();
        edited.setSelStart(0);
        typeText(edited.editor(), u"追記"_s);
        ASSERT_NE(edited.insertPictureInline(large, -1, 100, 100), 0);
        const wf::ScopedSizeBounds bounds(testing_support::loweredBounds(kBound));
        shown.editor()->rtAct(4);
        markKept = shown.editor()->bDcEdt();
        shown.fileItem(9)->setEnabled(true);
        shown.fileItem(9)->trigger();
        stayedOpen = shown.isVisible();
        typed = edited.text();
        shown.fileItem(8)->trigger();
    });
    ok = true;
    window.ActTxm(bytes, QString(), ok);
    EXPECT_TRUE(markKept) << "the save did not happen";
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(typed.startsWith(u"追記"_s) && typed.contains(u"本文"_s)) << typed.toStdString();
    EXPECT_FALSE(ok);
    EXPECT_EQ(bytes, original);
    ASSERT_EQ(messages().size(), 2) << messages().join(u'\n').toStdString();
    for (const QString &said : messages())
        EXPECT_TRUE(said.contains(u"文書を保存できません"_s) && said.contains(u"for its pictures"_s)) << said.toStdString();
}

}  // namespace document_bounds
}  // namespace documents_test
