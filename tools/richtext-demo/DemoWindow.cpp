#include "DemoWindow.h"

#include "SampleDocument.h"

#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxFormatBar.h"
#include "platform/richtext/TxPageLayout.h"
#include "platform/richtext/TxRuler.h"
#include "platform/richtext/TxStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

using namespace platform::richtext;

DemoWindow::DemoWindow(const QString &workFolder) : m_control(new TxControl), m_page(new QLabel)
{
    setWindowTitle(QStringLiteral("richtext-demo"));
    auto *bar = new TxFormatBar(this);
    addToolBar(bar);
    auto *ruler = new TxRuler;
    auto *status = new TxStatusBar;

    auto *central = new QWidget;
    auto *columns = new QHBoxLayout(central);
    auto *editing = new QVBoxLayout;
    editing->addWidget(ruler);
    editing->addWidget(m_control, 1);
    editing->addWidget(status);
    columns->addLayout(editing, 3);
    m_page->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_page->setMinimumWidth(430);
    columns->addWidget(m_page, 2);
    setCentralWidget(central);

    m_control->attachButtonBar(bar);
    m_control->attachRuler(ruler);
    m_control->attachStatusBar(status);
    buildSampleDocument(*m_control, workFolder);
    m_control->setViewMode(2);
    refreshPage();
    // The page follows the edits once typing rests.
    auto *pending = new QTimer(this);
    pending->setSingleShot(true);
    pending->setInterval(400);
    connect(pending, &QTimer::timeout, this, &DemoWindow::refreshPage);
    connect(m_control, &TxControl::changed, pending, qOverload<>(&QTimer::start));
    resize(1260, 760);
}

void DemoWindow::refreshPage()
{
    const TxPageLayout layout(m_control->document());
    const double scale = 0.5;
    QPixmap pixmap((layout.pageSize() * scale).toSize() + QSize(2, 2));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(1, 1);
    layout.paintPage(painter, 1, int(scale * 100));
    painter.resetTransform();
    painter.setPen(Qt::gray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.end();
    m_page->setPixmap(pixmap);
}
