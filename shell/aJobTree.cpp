// The document-folder tree on the job panel. Only opened folders have their real children: a
// folder with any content carries one placeholder child until it is opened, and closing it
// throws the children away, so that opening it again reads the file system again.
#include "shell/aJob.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "data/zClt.h"
#include "services/FolderListing.h"
#include "shell/HostWindow.h"
#include "shell/TwipsGeometry.h"

#include <QHash>
#include <QScopeGuard>
#include <QStyle>
#include <QTreeWidget>

namespace shell {
namespace {

const QString kRootKey = QStringLiteral("Root");
const QString kFolderKey = QStringLiteral("Nd");
const QString kFileKey = QStringLiteral("LF");
const QString kPlaceholderKey = QStringLiteral("Dm");

constexpr int kNoImage = 0;
constexpr int kFolderImage = 1;
constexpr int kOtherFileImage = 3;

// The image of a file by the text after the last "." of its name (the whole name without one).
int fileImage(const QString &name)
{
    static const QHash<QString, int> images{
        {QStringLiteral("xls"), 4}, {QStringLiteral("doc"), 5},  {QStringLiteral("ppt"), 6},
        {QStringLiteral("htm"), 7}, {QStringLiteral("html"), 7}, {QStringLiteral("jpg"), 8},
        {QStringLiteral("jpeg"), 8}, {QStringLiteral("bmp"), 9}, {QStringLiteral("url"), 10}};
    return images.value(name.mid(name.lastIndexOf(u'.') + 1).toLower(), kOtherFileImage);
}

QString nodeKey(const QString &kind, int counter)
{
    return kind + QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
}

QString keyOf(const QTreeWidgetItem &node)
{
    return node.data(0, aJob::NodeKeyRole).toString();
}

bool isFile(const QTreeWidgetItem &node)
{
    return keyOf(node).startsWith(kFileKey);
}

// The texts from the root down: the root's text, an absolute folder, makes it absolute.
QString fullPath(const QTreeWidgetItem &node)
{
    QStringList texts;
    for (const QTreeWidgetItem *n = &node; n; n = n->parent())
        texts.prepend(n->text(0));
    return texts.join(u'/');
}

QTreeWidgetItem *addNode(QTreeWidgetItem &parent, const QString &key, const QString &text, int image,
                         const QIcon &icon)
{
    auto *node = new QTreeWidgetItem(&parent, {text});
    node->setData(0, aJob::NodeKeyRole, key);
    node->setData(0, aJob::NodeImageRole, image);
    node->setIcon(0, icon);
    return node;
}

}  // namespace

void aJob::fnTreOn(const QString &sPh, const QString &sFt)
{
    if (sPh.isEmpty())
        return;
    zClt &clt = zClt::instance();
    QString root = sPh;
    if (!clt.FbExFolder(root)) {
        Sys::syMsgBox(QStringLiteral("警告:文書ﾌｫﾙﾀﾞの指定が間違っています\r環境設定の画面で設定して下さい"));
        root = Sys::sUsrFld + QStringLiteral("Doc");
        clt.F_CreateFld(root);
    }
    clt.T_DelRwd(root, QStringLiteral("/"));
    m_treeRoot = root;
    m_treeFilter = sFt.toLower();

    // The tree's own events do nothing while it is built.
    Sys::bBusy = true;
    const auto idle = qScopeGuard([] { Sys::bBusy = false; });

    if (!TrView) {
        TrView = new QTreeWidget(this);
        TrView->setObjectName(QStringLiteral("TrView"));
        TrView->setHeaderHidden(true);
        connect(TrView, &QTreeWidget::itemExpanded, this, &aJob::TrView_Expand);
        connect(TrView, &QTreeWidget::itemCollapsed, this, &aJob::TrView_Collapse);
        connect(TrView, &QTreeWidget::itemClicked, this, &aJob::TrView_NodeClick);
    }
    TrView->clear();
    QTreeWidgetItem *rootNode = addNode(*TrView->invisibleRootItem(), kRootKey, m_treeRoot, kFolderImage,
                                        style()->standardIcon(QStyle::SP_DirIcon));
    trStNode(*rootNode);
    TrView->expandItem(rootNode);
    TrView->setCurrentItem(rootNode);

    setGeometryTwips(*TrView, 0, nTreArea.top, nTreArea.width, nTreArea.bottom - nTreArea.top);
    TrView->show();
    TrView->raise();
}

void aJob::fnTreOFF()
{
    if (!TrView)
        return;
    TrView->hide();
    TrView->move(TrView->x(), height());
}

QString aJob::trGtPth() const
{
    if (!Sys::bRun)
        return QString();
    const QTreeWidgetItem *selected = TrView ? TrView->currentItem() : nullptr;
    if (!selected)
        return m_treeRoot + u'/';
    const QString path = fullPath(*selected);
    return isFile(*selected) ? path.left(path.lastIndexOf(u'/') + 1) : path;
}

// A sub-folder is openable when it holds anything at all, whatever the filter: the filter
// is applied only once it is opened.
void aJob::trStNode(QTreeWidgetItem &parent)
{
    if (keyOf(parent) == kRootKey) {
        m_folderNodes = 0;
        m_fileNodes = 0;
    }
    zClt &clt = zClt::instance();
    const QString folder = fullPath(parent);
    if (!clt.FbExFolder(folder)) {
        m_reporter.report(QStringLiteral("trStNode"), folder + QStringLiteral(" was not found"));
        return;
    }

    // The names come as lists, not as TAB-joined listings: a name may hold a TAB.
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    for (const QString &name : services::subFolderNames(folder)) {
        QTreeWidgetItem *node = addNode(parent, nodeKey(kFolderKey, m_folderNodes++), name, kFolderImage, folderIcon);
        const QString path = folder + u'/' + name;
        if (clt.FbExSbFld(path) || clt.FbExSbFile(path))
            trDmNd(*node);
    }

    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString &name : services::fileNames(folder, m_treeFilter))
        addNode(parent, nodeKey(kFileKey, m_fileNodes++), name, fileImage(name), fileIcon);
}

void aJob::trDmNd(QTreeWidgetItem &node)
{
    addNode(node, nodeKey(kPlaceholderKey, m_placeholders++), QStringLiteral("?"), kNoImage, QIcon());
}

void aJob::TrView_Expand(QTreeWidgetItem *node)
{
    if (Sys::bBusy || !node)
        return;
    delete node->takeChild(0);  // the placeholder
    trStNode(*node);
}

void aJob::TrView_Collapse(QTreeWidgetItem *node)
{
    if (Sys::bBusy || !node)
        return;
    qDeleteAll(node->takeChildren());
    trDmNd(*node);
}

void aJob::TrView_NodeClick(QTreeWidgetItem *node)
{
    if (!node || !isFile(*node))
        return;
    QString path = fullPath(*node);
    HostWindow *host = hostWindow(Sys::oActFrm.data());
    if (!host || !host->StFile(path))
        m_reporter.report(QStringLiteral("TrView_NodeClick"), QStringLiteral("the current window takes no files"));
    if (auto *current = qobject_cast<QWidget *>(Sys::oActFrm.data()))
        current->setFocus();
}

}  // namespace shell
