#include "roster/Usr.h"
#include "roster/WordProcessor.h"

#include "tests/support/FakeUiHost.h"
#include "tests/support/UrlRecorder.h"

#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using roster::Usr;

// Writes each call as one line of text into a list owned by the test, so the order across
// different methods can be compared and the list can still be read once this object is gone.
class RecordingWordProcessor final : public roster::WordProcessor {
public:
    explicit RecordingWordProcessor(QStringList &calls) : m_calls(calls) {}
    void place(const QRect &twips) override
    {
        m_calls << QStringLiteral("place %1 %2 %3 %4").arg(twips.left()).arg(twips.top()).arg(twips.width()).arg(twips.height());
    }
    void openDocument(const QString &path) override { m_calls << QStringLiteral("Documents.Open ") + path; }
    void openDataSource(const QString &path) override { m_calls << QStringLiteral("OpenDataSource Name:=") + path; }
    void setViewMailMergeFieldCodes(int value) override { m_calls << QStringLiteral("ViewMailMergeFieldCodes %1").arg(value); }
    void showCommandBar(const QString &name) override { m_calls << QStringLiteral("CommandBars(%1).Visible").arg(name); }
    void show() override { m_calls << QStringLiteral("Visible, Activate"); }

private:
    QStringList &m_calls;
};

// The merge makes the word processor's calls in their order, over the current window.
TEST(RosterMailMerge, OpensTheDocumentWithItsDataOverTheCurrentWindow)
{
    QStringList calls;
    roster::setWordProcessorMaker([&calls] { return std::make_unique<RecordingWordProcessor>(calls); });
    QWidget window;
    window.setGeometry(100, 50, 300, 200);
    window.show();
    // The merge takes its position from this pointer. It refers to a local window, so it is
    // cleared again right after the call.
    Sys::oActFrm = &window;
    Usr::usMrgDoc(QStringLiteral("/data/宛名印刷/宛名.doc"), QStringLiteral("/data/Wrk/Label.csv"));
    Sys::oActFrm = nullptr;
    // The maker holds a reference to the local list, and the next test needs the route without a
    // maker.
    roster::setWordProcessorMaker({});
    // Stops the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(calls.size(), 6);
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("place "))) << calls[0].toStdString();
    // At 15 twips to the pixel, 300 × 15 = 4500 and 200 × 15 = 3000. The left and top values are
    // not compared.
    EXPECT_TRUE(calls[0].endsWith(QStringLiteral(" 4500 3000"))) << "300 × 200 pixels in twips: " << calls[0].toStdString();
    EXPECT_EQ(calls.mid(1), (QStringList{QStringLiteral("Documents.Open /data/宛名印刷/宛名.doc"),
                                         QStringLiteral("OpenDataSource Name:=/data/Wrk/Label.csv"),
                                         QStringLiteral("ViewMailMergeFieldCodes 9999998"),
                                         QStringLiteral("CommandBars(Mail Merge).Visible"),
                                         QStringLiteral("Visible, Activate")}));
}

// On this desktop the document opens with its program, and the user is told which data file
// to attach; a missing file fails the command that asked, and nothing opens.
TEST(RosterMailMerge, TheDesktopOpensTheDocumentAndTheMessageNamesTheDataFile)
{
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("宛名.doc"));
    const QString data = folder.filePath(QStringLiteral("Sasikomi.csv"));
    // Both files must exist or the merge throws; their content plays no part in the checks.
    for (const QString &path : {document, data}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Both recorders must be in place before the merge runs, so that the opened document and the
    // message land in them.
    testing_support::UrlRecorder desktop;
    testing_support::FakeUiHost ui;
    Usr::usMrgDoc(document, data);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(document));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, QStringLiteral("情報"));
    EXPECT_TRUE(ui.messages[0].message.contains(data)) << ui.messages[0].message.toStdString();

    // Each pair lacks one file. In the second the document exists and only the data is missing, so
    // the merge has to check the data before it opens the document.
    for (const auto &[doc, source] : std::vector<std::pair<QString, QString>>{
             {folder.filePath(QStringLiteral("ない.doc")), data}, {document, folder.filePath(QStringLiteral("ない.csv"))}}) {
        EXPECT_THROW(Usr::usMrgDoc(doc, source), core::StepFailure);
    }
    // Both counts still stand at one from the successful merge, so the failed ones opened nothing
    // and showed no message.
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
