// Tables nested deeper than the engine builds, in every form a document arrives in: each loads
// into the control in bounded time (in a child process, which a hung layout would never leave),
// nests no deeper than the bound, and keeps all its text in reading order.
#include "RichTextFixture.h"
#include "StoryShape.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxInternalFormat.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxWordFormat.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/RtfWriter.h"
#include "platform/wordfile/WordWriter.h"
#include "tests/platform/wordfile/NestedTables.h"
#include "tests/support/ChildTest.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QThread>

namespace richtext_test {
namespace {

namespace wf = platform::wordfile;
using namespace platform::richtext;
using namespace Qt::StringLiterals;

QString nestedHtml(int depth, int level = 1)
{
    const auto cell = [level](int n) { return u"<td><p>%1.%2</p>"_s.arg(level).arg(n); };
    return u"<table border=\"1\"><tr>"_s + cell(1) + (level < depth ? nestedHtml(depth, level + 1) : QString())
           + u"</td>"_s + cell(2) + u"</td></tr><tr>"_s + cell(3) + u"</td>"_s + cell(4) + u"</td></tr></table>"_s;
}

// Qt's tables straight into a story, past the engine's own table building, as pasted bytes of the
// internal form may hold them.
void fillNested(QTextCursor cursor, int depth, int level)
{
    QTextTable *table = cursor.insertTable(2, 2);
    for (int n = 1; n <= 4; ++n) {
        QTextCursor at = table->cellAt((n - 1) / 2, (n - 1) % 2).firstCursorPosition();
        at.insertText(u"%1.%2"_s.arg(level).arg(n));
        if (n == 1 && level < depth) {
            at.insertBlock();
            fillNested(at, depth, level + 1);
        }
    }
}

QByteArray nestedInternal(int depth)
{
    TxDocument document;
    document.mainStory()->setPageSize(QSizeF(0, 0));  // not laid out while it is built
    fillNested(QTextCursor(document.mainStory()), depth, 1);
    return TxInternalFormat::save(document);
}

struct Form {
    const char *name;
    int format;
    QByteArray (*bytes)(int depth);
};

const Form kForms[] = {
    {"stored document (.doc)", kFormatWord, [](int depth) { return wf::WordWriter::write(wordtest::nestedDocument(depth)); }},
    {"rich text", kFormatRtf, [](int depth) { return wf::RtfWriter::write(wordtest::nestedDocument(depth)); }},
    {"Word 2007", kFormatDocx, [](int depth) { return wf::DocxWriter::write(wordtest::nestedDocument(depth)); }},
    {"HTML page", kFormatHtml, [](int depth) { return (u"<html><body>"_s + nestedHtml(depth) + u"</body></html>"_s).toUtf8(); }},
    {"pasted internal form", kFormatInternal, &nestedInternal},
};

// The control loads or inserts the form's bytes as the editor would: files by name, the internal
// form (which lives in memory only) and the stored document by their bytes.
bool take(TxControl &control, const Form &form, const QByteArray &bytes, bool insert, const QString &folder)
{
    if (form.format == kFormatInternal || form.format == kFormatWord)
        return control.loadBytes(bytes, form.format, insert);
    const QString path = folder + u"/input"_s;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
           && control.loadFile(path, form.format, insert);
}

TEST(NestedTableLoad, EveryFormLoadsInBoundedTimeWithItsTextWhole)
{
    const QTemporaryDir dir;
    const int bound = int(wf::MaxTableDepth);
    for (const Form &form : kForms) {
        for (const int depth : {2, bound, bound + 1, 64}) {
            SCOPED_TRACE(std::string(form.name) + ", " + std::to_string(depth) + " deep");
            const QString input = dir.filePath(u"%1-%2"_s.arg(form.format).arg(depth));
            const QString result = input + u".result"_s;
            QFile file(input);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(form.bytes(depth)) > 0);
            file.close();
            QProcessEnvironment environment;
            environment.insert(u"ZELTA_NESTED_INPUT"_s, input);
            environment.insert(u"ZELTA_NESTED_FORM"_s, QString::number(&form - kForms));
            environment.insert(u"ZELTA_NESTED_RESULT"_s, result);
            const testing_support::ChildRun child = testing_support::runChildTest(u"NestedTableLoadChild.*"_s, environment);
            ASSERT_TRUE(child.finished) << "the load never ended";
            ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
            QFile seen(result);
            ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(seen.readAll()).split(u'\n');
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(lines[0].toInt(), std::min(depth, bound));
            EXPECT_EQ(words(lines[1]), wordtest::paragraphTexts(wordtest::nestedDocument(depth)));
        }
    }
}

// Runs only as the child of the test above: loads the input and writes how deep its tables nest
// and its text.
TEST(NestedTableLoadChild, LoadsTheInput)
{
    const QString input = qEnvironmentVariable("ZELTA_NESTED_INPUT");
    if (input.isEmpty())
        GTEST_SKIP() << "the child of EveryFormLoadsInBoundedTimeWithItsTextWhole";
    const Form &form = kForms[qEnvironmentVariableIntValue("ZELTA_NESTED_FORM")];
    TxControl control;
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QTemporaryDir dir;
    ASSERT_TRUE(take(control, form, file.readAll(), false, dir.path()));
    QTextDocument &story = *control.document().mainStory();
    story.documentLayout()->documentSize();  // laid out, as the editor shows it
    QFile result(qEnvironmentVariable("ZELTA_NESTED_RESULT"));
    ASSERT_TRUE(result.open(QIODevice::WriteOnly));
    QString text = control.text();
    text.replace(u'\n', u' ');
    result.write(QString::number(deepestTable(*story.rootFrame())).toUtf8() + '\n' + text.toUtf8());
}

// A model nested thousands deep (no reader makes one, a bug upstream might) goes into the engine
// on a thread with a small stack: no step of building it recurses per level.
TEST(NestedTableLoad, AModelNestedThousandsDeepBuildsOnASmallStack)
{
    const wf::Document model = wordtest::nestedDocument(3000);
    int depth = -1;
    QString text;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        TxDocument document;  // the thread's own, as its stories are
        TxWordFormat::load(document, model);
        depth = deepestTable(*document.mainStory()->rootFrame());
        text = document.mainStory()->toPlainText();
    }));
    thread->setStackSize(2 * 1024 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait(QDeadlineTimer(600'000))) << "the build never ended";
    EXPECT_EQ(depth, int(wf::MaxTableDepth));
    EXPECT_EQ(words(text), wordtest::paragraphTexts(model));
}

// A document put into a cell counts the tables around the cell: the bound holds for the whole.
TEST_F(RichTextTest, ADocumentInsertedIntoACellNestsNoDeeperThanTheBound)
{
    const int bound = int(wf::MaxTableDepth);
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        TxControl host;
        host.setSelText(u"前"_s);
        host.insertTable(1, 1);
        host.insertTable(1, 1);  // the caret in the inner table's cell
        ASSERT_TRUE(take(host, form, form.bytes(bound), true, dir.path()));
        EXPECT_EQ(deepestTable(*host.document().mainStory()->rootFrame()), bound);
        EXPECT_EQ(words(host.text()), QStringList{u"前"_s} + wordtest::paragraphTexts(wordtest::nestedDocument(bound)));
    }
}

// The editor's own table building stops at the bound: the menu's entry is off there.
TEST_F(RichTextTest, TablesInsertedIntoEachOthersCellsStopAtTheBound)
{
    const int bound = int(wf::MaxTableDepth);
    for (int level = 1; level <= bound; ++level) {
        ASSERT_TRUE(control.canInsertTable()) << level;
        ASSERT_TRUE(control.insertTable(2, 2)) << level;
    }
    EXPECT_FALSE(control.canInsertTable());
    EXPECT_FALSE(control.insertTable(2, 2));
    EXPECT_EQ(deepestTable(*control.document().mainStory()->rootFrame()), bound);
}

// Pasted bytes nested deeper than any document are damaged: refused before they exhaust the stack.
TEST_F(RichTextTest, APasteNestedDeeperThanAnyDocumentIsRefused)
{
    type(u"元のまま"_s);
    const QByteArray bytes = nestedInternal(300);
    for (const bool insert : {true, false}) {
        EXPECT_FALSE(control.loadBytes(bytes, kFormatInternal, insert)) << insert;
        EXPECT_EQ(control.text(), u"元のまま"_s) << insert;
    }
}

}  // namespace
}  // namespace richtext_test
