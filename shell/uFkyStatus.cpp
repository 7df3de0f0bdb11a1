// The status side of the function-key bar view: the status panel with its icon and text
// colour, and the progress bar that takes the panel's place during a long operation.
#include "shell/uFky.h"

#include "platform/com/OleColor.h"
#include "platform/win/Twips.h"
#include "shell/StatusIcons.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <array>

namespace shell {
namespace {

constexpr double kIconSide = 240;  // 16 pixels at 96 dpi

struct StatusKind {
    int option;             // the PanelTx option that chooses it
    com::OleColor colour;   // 0x00BBGGRR
};

// Indexed by kind, which is also the index of the kind's icon.
constexpr std::array<StatusKind, 4> kStatusKinds{{
    {0, 8421376},   // normal: teal
    {4, 255},       // warning: red
    {2, 16711680},  // information: blue
    {1, 0},         // key: black
}};

int kindOf(int option)
{
    const auto found = std::find_if(kStatusKinds.begin(), kStatusKinds.end(), [option](const StatusKind &kind) { return kind.option == option; });
    return found != kStatusKinds.end() ? static_cast<int>(found - kStatusKinds.begin()) : 0;
}

}  // namespace

void uFky::PanelTx(const QString &sTx, std::int32_t fOpt)
{
    const int kind = kindOf(fOpt);
    if (kind != m_kind) {
        m_kind = kind;
        m_picture->setPixmap(statusIcon(kind, platform::win::twipsToPixels(kIconSide, this)));
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(*com::translateColor(kStatusKinds[static_cast<std::size_t>(kind)].colour)));
        m_caption->setPalette(palette);
    }
    m_caption->setText(sTx + QStringLiteral("     "));
    // A long text is cut at the panel's edge; the pointer over the panel shows all of it.
    m_caption->setToolTip(sTx);
    // Painting now, rather than letting every queued message run, keeps the caller's operation
    // from being re-entered.
    mPnl->repaint();
}

void uFky::pbMax(std::int32_t nCn)
{
    if (nCn > 0) {
        mBar->setGeometry(mPnl->geometry());
        mPnl->hide();
        mBar->show();
        mBar->setMaximum(nCn);
    } else {
        mBar->hide();
        mPnl->show();
    }
}

void uFky::pbVAL(std::int32_t nCn)
{
    mBar->setValue(std::clamp(nCn, mBar->minimum(), mBar->maximum()));
    mBar->repaint();
}

}  // namespace shell
