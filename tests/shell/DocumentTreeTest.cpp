// The document-folder tree of the job panel on a folder of its own: what a load lists, how
// opening and closing folders read the file system again, and what a click on a file hands on.
#include "core/DiagnosticLog.h"
#include "core/Sys.h"
#include "shell/aJob.h"
#include "shell/aStr.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {

using shell::aJob;
using shell_testing::MainWindowTest;

// Checks the job panel's document tree against real folders made in a temporary data folder. The
// fixture lays out docs/ and starts the main window; the tests load the tree with fnTreOn, then
// expand, collapse, select or click nodes and compare keys, texts and images. Below the root, keys
// are numbered by running counters: Nd for folders, LF for files and Dm for the placeholder child
// that keeps an unread folder openable. The counters run on as folders are opened and closed, so
// an expected key depends on every load, expansion and collapse before it in the test.
QString keyOf(const QTreeWidgetItem &node)
{
    return node.data(0, aJob::NodeKeyRole).toString();
}

// A node as "key text image".
QString describe(const QTreeWidgetItem &node)
{
    return QStringLiteral("%1 %2 %3").arg(keyOf(node), node.text(0)).arg(node.data(0, aJob::NodeImageRole).toInt());
}

class DocumentTree : public MainWindowTest {
protected:
    // docs/: a.doc b.xls c.txt readme, empty/, pics/ (x.bmp only), sub/ (inner.doc, deeper/z.txt)
    DocumentTree()
    {
        for (const char *name : {"a.doc", "b.xls", "c.txt", "readme", "pics/x.bmp", "sub/inner.doc", "sub/deeper/z.txt"})
            addFile(QString::fromUtf8(name));
        // addFile makes the folders its files lie in; empty/ has no file, so it is made by itself.
        QDir().mkpath(docs() + QStringLiteral("/empty"));
        declareAndStart({{QStringLiteral("A")}, {QStringLiteral("B")}});
    }

    QString docs() const { return data.path() + QStringLiteral("docs"); }
    void addFile(const QString &name) const
    {
        const QString path = docs() + u'/' + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    // Looked up anew at each call, since there is no TrView until a root has been loaded. Until
    // then this gives nullptr, and root(), node() and click() must not be used.
    QTreeWidget *tree() const { return panel().findChild<QTreeWidget *>(QStringLiteral("TrView")); }
    QTreeWidgetItem *root() const { return tree()->topLevelItem(0); }
    // The node with that text below `parent` (the root when none is given).
    QTreeWidgetItem *node(const QString &text, QTreeWidgetItem *parent = nullptr) const
    {
        parent = parent ? parent : root();
        for (int i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        }
        // The failure does not stop the test, and callers dereference the result at once; giving
        // back the parent keeps them from crashing on a null pointer.
        ADD_FAILURE() << "no node " << text.toStdString();
        return parent;
    }
    static QStringList children(const QTreeWidgetItem &parent)
    {
        QStringList described;
        for (int i = 0; i < parent.childCount(); ++i)
            described << describe(*parent.child(i));
        return described;
    }
    void click(QTreeWidgetItem *item)
    {
        // visualItemRect answers in viewport coordinates, so the click has to go to the viewport
        // and not to the tree widget. An item inside a closed folder has no rectangle: expand its
        // parents first.
        const QRect place = tree()->visualItemRect(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    }

    testing_support::TempDataFolder data;
};

TEST_F(DocumentTree, TheRootShowsItsFirstLevelWithKeysAndImagesInThePanelsFreeArea)
{
    // The filter is a list of extensions split at '|' and matched whatever the case: DOC takes
    // a.doc, while c.txt and readme are left out.
    panel().fnTreOn(docs() + u'/', QStringLiteral("DOC|xls"));
    ASSERT_NE(tree(), nullptr);
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(describe(*root()), QStringLiteral("Root ") + docs() + QStringLiteral(" 1")) << "without its trailing /";
    // Folders come before files, and each prefix counts from 0000 by itself. empty/ gets no
    // placeholder, so Dm0000 goes to pics and Dm0001 to sub.
    EXPECT_EQ(children(*root()), (QStringList{QStringLiteral("Nd0000 empty 1"), QStringLiteral("Nd0001 pics 1"),
                                              QStringLiteral("Nd0002 sub 1"), QStringLiteral("LF0000 a.doc 5"),
                                              QStringLiteral("LF0001 b.xls 4")}));
    EXPECT_EQ(children(*node(QStringLiteral("empty"))), QStringList()) << "nothing to open";
    EXPECT_EQ(children(*node(QStringLiteral("pics"))), QStringList{QStringLiteral("Dm0000 ? 0")})
        << "openable though the filter leaves nothing";
    EXPECT_EQ(children(*node(QStringLiteral("sub"))), QStringList{QStringLiteral("Dm0001 ? 0")});
    EXPECT_TRUE(root()->isExpanded());
    EXPECT_EQ(tree()->currentItem(), root());

    const aJob::TreeArea area = panel().treeArea();
    EXPECT_TRUE(tree()->isVisible());
    // TreeArea holds two edges, not a height, so the height is bottom minus top.
    EXPECT_EQ(tree()->geometry(), px(0, area.top, area.width, area.bottom - area.top));
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(DocumentTree, TheFilterChoosesTheFilesByExtension)
{
    // An empty filter lists no file at all, while * and *.* both list every file, even readme,
    // which has no dot.
    const std::pair<QString, QStringList> cases[] = {
        {QString(), {}},
        {QStringLiteral("*"), {QStringLiteral("a.doc"), QStringLiteral("b.xls"), QStringLiteral("c.txt"), QStringLiteral("readme")}},
        {QStringLiteral("*.*"), {QStringLiteral("a.doc"), QStringLiteral("b.xls"), QStringLiteral("c.txt"), QStringLiteral("readme")}},
        {QStringLiteral("txt"), {QStringLiteral("c.txt")}},
    };
    for (const auto &[filter, files] : cases) {
        // Each pass loads over the tree of the pass before; nodes left from that would upset both
        // the list of files and the count of folders.
        panel().fnTreOn(docs(), filter);
        QStringList listed;
        for (int i = 0; i < root()->childCount(); ++i) {
            if (keyOf(*root()->child(i)).startsWith(u"LF"))
                listed << root()->child(i)->text(0);
        }
        EXPECT_EQ(listed, files) << filter.toStdString();
        EXPECT_EQ(root()->childCount() - listed.size(), 3) << "the folders are always listed";
    }
}

TEST_F(DocumentTree, EachFileTypeHasItsImage)
{
    // The whole extension decides, whatever its case: t.XLS gets 4, but t.docx is not taken for
    // doc and gets 3, as t.pdf does. A name without a dot counts as its own extension, so a file
    // called xls gets 4 as well.
    const std::pair<const char *, int> cases[] = {
        {"t.XLS", 4}, {"t.doc", 5}, {"t.ppt", 6}, {"t.htm", 7}, {"t.html", 7}, {"t.jpg", 8},
        {"t.jpeg", 8}, {"t.bmp", 9}, {"t.url", 10}, {"t.docx", 3}, {"t.pdf", 3}, {"xls", 4},
    };
    for (const auto &[name, image] : cases)
        addFile(QStringLiteral("types/") + QString::fromUtf8(name));
    panel().fnTreOn(docs() + QStringLiteral("/types"), QStringLiteral("*"));
    for (const auto &[name, image] : cases)
        EXPECT_EQ(node(QString::fromUtf8(name))->data(0, aJob::NodeImageRole).toInt(), image) << name;
}

TEST_F(DocumentTree, OpeningAFolderReplacesItsPlaceholderByWhatItHolds)
{
    panel().fnTreOn(docs(), QStringLiteral("doc"));
    // The placeholder goes even when nothing takes its place, so the folder then shows as empty.
    tree()->expandItem(node(QStringLiteral("pics")));
    EXPECT_EQ(children(*node(QStringLiteral("pics"))), QStringList()) << "its only file is filtered out";

    tree()->expandItem(node(QStringLiteral("sub")));
    // The counters go on from the root's load: deeper follows Nd0000 to Nd0002, and inner.doc
    // follows a.doc, which has LF0000.
    EXPECT_EQ(children(*node(QStringLiteral("sub"))),
              (QStringList{QStringLiteral("Nd0003 deeper 1"), QStringLiteral("LF0001 inner.doc 5")}));
    // pics and sub took Dm0000 and Dm0001. deeper gets a placeholder though its z.txt does not
    // pass the filter, for the filter is not applied until the folder is opened.
    EXPECT_EQ(children(*node(QStringLiteral("deeper"), node(QStringLiteral("sub")))),
              QStringList{QStringLiteral("Dm0002 ? 0")});
}

TEST_F(DocumentTree, ClosingAFolderThrowsItsChildrenAwaySoThatReopeningReadsItAgain)
{
    panel().fnTreOn(docs(), QStringLiteral("doc"));
    QTreeWidgetItem *sub = node(QStringLiteral("sub"));
    tree()->expandItem(sub);
    tree()->expandItem(node(QStringLiteral("deeper"), sub));
    // Dm0000 to Dm0002 went to pics, sub and deeper, so the placeholder put back is Dm0003. The
    // nodes below sub are deleted here, and a pointer to one must not be used afterwards.
    tree()->collapseItem(sub);
    EXPECT_EQ(children(*sub), QStringList{QStringLiteral("Dm0003 ? 0")});

    addFile(QStringLiteral("sub/new.doc"));
    tree()->expandItem(sub);
    // The same names return under new keys: deeper was Nd0003 and is now Nd0004, inner.doc was
    // LF0001 and is now LF0002. A key therefore does not name a folder or file beyond one reading.
    EXPECT_EQ(children(*sub), (QStringList{QStringLiteral("Nd0004 deeper 1"), QStringLiteral("LF0002 inner.doc 5"),
                                           QStringLiteral("LF0003 new.doc 5")}));
}

TEST_F(DocumentTree, AFolderThatVanishedOpensEmptyAndIsReportedQuietly)
{
    panel().fnTreOn(docs(), QStringLiteral("doc"));
    // Removed after the load, so the node and its placeholder are still there and it is the
    // expansion that meets the missing folder.
    ASSERT_TRUE(QDir(docs() + QStringLiteral("/sub")).removeRecursively());
    // The log may already hold such entries, so the test looks for one more and not for a fixed
    // number.
    const qsizetype logged = core::DiagnosticLog::recent().filter(QStringLiteral("trStNode")).size();
    tree()->expandItem(node(QStringLiteral("sub")));
    EXPECT_EQ(children(*node(QStringLiteral("sub"))), QStringList());
    EXPECT_EQ(core::DiagnosticLog::recent().filter(QStringLiteral("trStNode")).size(), logged + 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DocumentTree, ReloadingTheRootRestartsFolderAndFileKeysButNotPlaceholderKeys)
{
    panel().fnTreOn(docs(), QStringLiteral("doc"));  // placeholders Dm0000, Dm0001
    tree()->collapseItem(root());                    // Dm0002
    EXPECT_EQ(children(*root()), QStringList{QStringLiteral("Dm0002 ? 0")});
    tree()->expandItem(root());
    EXPECT_EQ(children(*root()), (QStringList{QStringLiteral("Nd0000 empty 1"), QStringLiteral("Nd0001 pics 1"),
                                              QStringLiteral("Nd0002 sub 1"), QStringLiteral("LF0000 a.doc 5")}));
    // Reading the root again gave Dm0003 to pics and Dm0004 to sub; the load below goes on with
    // Dm0005 and Dm0006.
    EXPECT_EQ(children(*node(QStringLiteral("sub"))), QStringList{QStringLiteral("Dm0004 ? 0")});

    panel().fnTreOn(docs(), QStringLiteral("doc"));
    EXPECT_EQ(describe(*node(QStringLiteral("empty"))), QStringLiteral("Nd0000 empty 1"));
    EXPECT_EQ(children(*node(QStringLiteral("sub"))), QStringList{QStringLiteral("Dm0006 ? 0")});
}

TEST_F(DocumentTree, ThePathOfTheSelectedNodeIsAFolder)
{
    panel().fnTreOn(docs(), QStringLiteral("doc"));
    QTreeWidgetItem *sub = node(QStringLiteral("sub"));
    tree()->expandItem(sub);

    tree()->setCurrentItem(node(QStringLiteral("inner.doc"), sub));
    // The ending differs by what is selected: a file's folder, and the root when nothing is
    // selected, end in '/', while a selected folder or root node does not. A caller that appends a
    // name has to allow for both.
    EXPECT_EQ(panel().trGtPth(), docs() + QStringLiteral("/sub/")) << "a file gives its folder";
    tree()->setCurrentItem(sub);
    EXPECT_EQ(panel().trGtPth(), docs() + QStringLiteral("/sub"));
    tree()->setCurrentItem(root());
    EXPECT_EQ(panel().trGtPth(), docs());
    tree()->setCurrentItem(nullptr);
    EXPECT_EQ(panel().trGtPth(), docs() + u'/');

    // Nothing is selected, as just before, but with bRun off the answer is empty instead of the
    // root.
    Sys::bRun = false;
    EXPECT_EQ(panel().trGtPth(), QString());
}

TEST_F(DocumentTree, AMissingRootIsReportedAndTheDataFoldersDocFolderShownInstead)
{
    // An empty root is passed over without a message: the one message counted below comes from the
    // second call.
    panel().fnTreOn(QString(), QStringLiteral("*"));
    EXPECT_EQ(tree(), nullptr) << "no root, no tree";

    panel().fnTreOn(docs() + QStringLiteral("/nowhere"), QStringLiteral("*"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, QStringLiteral("警告"));
    EXPECT_EQ(ui.messages[0].message, QStringLiteral("文書ﾌｫﾙﾀﾞの指定が間違っています\r環境設定の画面で設定して下さい"));
    EXPECT_FALSE(ui.messages[0].question);
    // Doc is not the fixture's docs/. The test does not make it, yet it must exist afterwards, and
    // being empty it gives a root without children.
    EXPECT_EQ(root()->text(0), data.path() + QStringLiteral("Doc"));
    EXPECT_TRUE(QFileInfo(data.path() + QStringLiteral("Doc")).isDir());
    EXPECT_EQ(root()->childCount(), 0);
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(DocumentTree, AClickOnAFileHandsItsPathToTheCurrentWindow)
{
    menuItem(1, 0)->trigger();
    ASSERT_EQ(application.made.size(), 1u);
    shell_testing::FakeWindow &window = *application.made[0];
    ASSERT_EQ(Sys::oActFrm, &window);
    panel().fnTreOn(docs(), QStringLiteral("doc"));
    QTreeWidgetItem *sub = node(QStringLiteral("sub"));
    tree()->expandItem(sub);
    // The main window is made active first, so that the focus check shows what the click itself
    // did.
    QApplication::setActiveWindow(main.get());

    click(node(QStringLiteral("inner.doc"), sub));
    EXPECT_EQ(QApplication::focusWidget(), &window) << "the focus goes back to the window";
    click(node(QStringLiteral("pics")));  // a folder is not handed on
    EXPECT_EQ(window.files, QStringList{docs() + QStringLiteral("/sub/inner.doc")});
}

// Names holding what the listings separate or trim by are one node each, and a click hands on
// the path as it is.
TEST_F(DocumentTree, AnyFileOrFolderNameIsOneNode)
{
    const QStringList names = {QStringLiteral("tab\there.doc"), QStringLiteral("\tlead.doc"), QStringLiteral("trail\t.doc"),
                               QStringLiteral("　山田　.doc"), QStringLiteral(" blank .doc")};
    for (const QString &name : names)
        addFile(QStringLiteral("odd/") + name);
    addFile(QStringLiteral("odd/in\tfolder/x.doc"));
    menuItem(1, 0)->trigger();
    ASSERT_EQ(application.made.size(), 1u);
    shell_testing::FakeWindow &window = *application.made[0];
    panel().fnTreOn(docs() + QStringLiteral("/odd"), QStringLiteral("doc"));
    QStringList shown;
    for (int i = 0; i < root()->childCount(); ++i)
        shown << root()->child(i)->text(0);
    QStringList expected = names;
    // QString sorts by character value: the leading tab first, then the leading blank, then tab
    // and trail, and last the name that starts with the ideographic space, U+3000. The tree must
    // list the files in this order, after the folder.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, QStringList{QStringLiteral("in\tfolder")} + expected);
    QTreeWidgetItem *folder = node(QStringLiteral("in\tfolder"));
    tree()->expandItem(folder);
    // Finding x.doc shows that the tab in the folder's name did not break the path the expansion
    // reads.
    EXPECT_EQ(folder->childCount(), 1);
    QApplication::setActiveWindow(main.get());
    click(node(QStringLiteral("tab\there.doc")));
    EXPECT_EQ(window.files, QStringList{docs() + QStringLiteral("/odd/tab\there.doc")});
}

TEST_F(DocumentTree, AWindowThatTakesNoFilesIsReportedQuietly)
{
    menuItem(1, 0)->trigger();
    shell_testing::FakeWindow &window = *application.made.at(0);
    window.takesFiles = false;
    panel().fnTreOn(docs(), QStringLiteral("doc"));
    // Counts anew at each call, so both clicks are measured against the same starting number.
    const auto reports = [] { return core::DiagnosticLog::recent().filter(QStringLiteral("TrView_NodeClick")).size(); };
    const qsizetype before = reports();

    click(node(QStringLiteral("a.doc")));
    EXPECT_EQ(reports(), before + 1);
    Sys::oActFrm = main->startWindow();  // a window without StFile
    click(node(QStringLiteral("a.doc")));
    EXPECT_EQ(reports(), before + 2);
    EXPECT_TRUE(ui.messages.empty()) << "nothing is shown";
}

TEST_F(DocumentTree, RedrawingThePanelHidesTheTree)
{
    panel().fnTreOn(docs(), QStringLiteral("doc"));
    ASSERT_TRUE(tree()->isVisible());
    QTest::mouseClick(panel().findChild<QPushButton *>(QStringLiteral("ssCmn_1")), Qt::LeftButton);
    EXPECT_FALSE(tree()->isVisible());
    // Besides being hidden, the tree is moved to just below the panel's lower edge.
    EXPECT_EQ(tree()->y(), panel().height());
    // The four are empty, pics, sub and a.doc.
    EXPECT_EQ(root()->childCount(), 4) << "it stays loaded while hidden";
}

}  // namespace
