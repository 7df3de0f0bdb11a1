/*
 * Puts the editor view beside a half-size picture of page one and keeps the two in step. The
 * constructor switches the view on, builds the sample through it and draws the page once. After
 * that each change in the control restarts a timer whose end calls refreshPage(). The menu entries
 * pass job numbers to the view's rtAct(), and the destructor switches the view off.
 */
#include "DemoWindow.h"

#include "SampleDocument.h"

#include "documents/editor/uTxm.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxPageLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

using namespace platform::richtext;

DemoWindow::DemoWindow(const QString &workFolder) : m_view(new documents::uTxm), m_page(new QLabel)
{
    setWindowTitle(QStringLiteral("richtext-demo"));
    auto *central = new QWidget;
    auto *columns = new QHBoxLayout(central);
    columns->addWidget(m_view, 3);
    m_page->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_page->setMinimumWidth(430);
    columns->addWidget(m_page, 2);
    setCentralWidget(central);
    resize(1260, 760);

    m_view->cOn(this, 1, true);
    // The host's file menu, as a document window offers it: the view's own open, save and save as.
    QMenu *file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->addAction(QStringLiteral("開く(&O)..."), this, [this] { m_view->rtAct(1); });
    file->addAction(QStringLiteral("上書き保存(&S)"), this, [this] { m_view->rtAct(4); });
    file->addAction(QStringLiteral("名前を付けて保存(&A)..."), this, [this] { m_view->rtAct(5); });
    file->addSeparator();
    file->addAction(QStringLiteral("ﾍﾟｰｼﾞﾋﾞｭｰ(&V)"), QKeySequence(Qt::CTRL | Qt::Key_F5), this, [this] { m_view->rtAct(7); });
    file->addAction(QStringLiteral("印刷(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P), this, [this] { m_view->rtAct(6); });
    m_view->rtAct(27, std::int16_t(5));  // rulers
    buildStyledSample(*m_view, workFolder);
    refreshPage();
    // The page follows the edits once typing rests.
    auto *pending = new QTimer(this);
    pending->setSingleShot(true);
    pending->setInterval(400);
    connect(pending, &QTimer::timeout, this, &DemoWindow::refreshPage);
    // Starting a running timer restarts it, so a burst of changes causes one redraw, 400 ms after
    // the last.
    connect(&control(), &TxControl::changed, pending, qOverload<>(&QTimer::start));
}

DemoWindow::~DemoWindow()
{
    // Done here because the view, a child widget, is deleted only later by the base class
    // destructor.
    m_view->cOff();
}

TxControl &DemoWindow::control()
{
    return *m_view->control();
}

void DemoWindow::refreshPage()
{
    const TxPageLayout layout(control().document());
    const double scale = 0.5;
    // Two extra pixels leave room for the frame: a page of 800 by 1100 gives 402 by 552, with the
    // page drawn from (1, 1).
    QPixmap pixmap((layout.pageSize() * scale).toSize() + QSize(2, 2));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(1, 1);
    layout.paintPage(painter, 1, int(scale * 100));
    painter.resetTransform();
    painter.setPen(Qt::gray);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so both are reduced to stay inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.end();
    m_page->setPixmap(pixmap);
}
