/*
 * Shows the program title in the middle of an otherwise empty window and offers one action, which
 * the menu bar, the menu array and fnMenu all share. The constructor builds the widgets, and the
 * first show fills and places them through Form_Load. Afterwards a resize moves the function-key
 * bar alone; the title panel keeps its place until SetCapt is called again.
 */
#include "shell/aStr.h"

#include "core/Sys.h"
#include "shell/Layout.h"
#include "shell/MenuArray.h"
#include "shell/TwipsGeometry.h"
#include "shell/uFky.h"
#include "platform/win/Twips.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

namespace shell {
namespace {

constexpr double kTitleHeight = 1000;
constexpr double kPictureSide = 480;  // 32 pixels at 96 dpi

}  // namespace

aStr::aStr(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aStr"));
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("ssPnl"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *row = new QHBoxLayout(panel);
    m_picture = new QLabel(panel);
    m_caption = new QLabel(panel);
    m_caption->setObjectName(QStringLiteral("ssPnlCaption"));
    QFont title = m_caption->font();
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setBold(true);
    m_caption->setFont(title);
    // The stretches at both ends of the row keep the picture and the caption together in the
    // middle.
    row->addStretch();
    row->addWidget(m_picture);
    row->addWidget(m_caption);
    row->addStretch();
    ssPnl = panel;

    m_jbMain = new QAction(QStringLiteral("業務(&S)"), this);
    m_jbMain->setObjectName(QStringLiteral("jbMain"));
    m_mnJb = new MenuArray(nullptr, this);
    m_mnJb->append(m_jbMain);
    m_keyBar = new uFky(this);
    // The window holds the focus itself, as a window without controls does, so that its
    // function keys work.
    setFocusPolicy(Qt::StrongFocus);
}

QList<QAction *> aStr::menuBarActions() const
{
    return {m_jbMain};
}

MenuArray *aStr::menuArray(const QString &name) const
{
    return name == QStringLiteral("mnJb") ? m_mnJb : nullptr;
}

void aStr::fnMenu(int group, int index)
{
    // A call during the busy state is dropped, not kept for later.
    if (Sys::bBusy)
        return;
    if (group == 1 && index == 0)
        m_jbMain->trigger();
}

void aStr::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        // Set before Form_Load runs, so that a show event arriving during it cannot start the
        // loading a second time.
        m_loaded = true;
        Form_Load();
    }
}

void aStr::Form_Load()
{
    const QIcon picture(Sys::sUsrFld + QStringLiteral("menu.ico"));
    const int side = platform::win::twipsToPixels(kPictureSide, this);
    m_picture->setPixmap(picture.pixmap(side, side));
    // Without a readable icon the label is hidden, and the layout then gives it no room: the
    // caption is centred alone.
    m_picture->setVisible(!picture.availableSizes().isEmpty());
    Sys::syFrmJbPs(1);
    SetCapt();
    m_keyBar->cOn(this);
    m_keyBar->cKey(QStringLiteral("F1"), 1, 0, QStringLiteral("業務"));
    m_keyBar->cKyS();
    setFocus();
}

// The function-key bar lies across the foot.
void aStr::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect inner = geometryTwips(*this);
    const double barHeight = m_keyBar->barHeightTwips();
    setGeometryTwips(*m_keyBar, 0, inner.height() - barHeight, inner.width(), barHeight);
}

void aStr::SetCapt()
{
    // The size is read at the call. For a height of 10000 twips the panel runs from 2000 to 3000.
    const QRect inner = geometryTwips(*this);
    setGeometryTwips(*ssPnl, 0, 0.2 * inner.height(), inner.width(), kTitleHeight);
    m_caption->setText(Sys::sAppTtl);
}

}  // namespace shell
