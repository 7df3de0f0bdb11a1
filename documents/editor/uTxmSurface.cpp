// The view's surface: the cool bar with its four bands, the colour lists, the rulers, the title
// box and the status panel, laid out in twips; the cool bar's layout text.
#include "documents/editor/uTxm.h"

#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxFormatBar.h"
#include "platform/richtext/TxRuler.h"
#include "platform/richtext/TxStatusBar.h"
#include "platform/win/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::win::pixelsToTwips;
using platform::win::twipsToPixels;

namespace documents {

namespace {

struct ColourEntry {
    const char16_t *key;
    const char16_t *caption;
    int red, green, blue;
};

// "Blue" is cyan as the documents of this program have always had it; its swatch shows it.
constexpr ColourEntry kColours[] = {
    {u"Bk", u"Black", 0, 0, 0},       {u"Gy", u"Gray", 128, 128, 128}, {u"Br", u"Brown", 128, 0, 0},
    {u"Nv", u"Navy", 0, 0, 128},      {u"Bl", u"Blue", 0, 255, 255},   {u"Rd", u"Red", 255, 0, 0},
    {u"Gr", u"Green", 0, 255, 0},     {u"Yw", u"Yellow", 255, 255, 0}, {u"Pr", u"Purple", 255, 0, 255},
    {u"Wh", u"White", 255, 255, 255},
};

// The cool bar's children by band number (1 tlBar, 2 frFmt, 3 vButton, 4 vStatus).
constexpr const char16_t *kBandNames[] = {u"", u"tlBar", u"frFmt", u"vButton", u"vStatus"};

int bandNumber(const QString &name)
{
    for (int i = 1; i <= 4; ++i)
        if (name == QStringView(kBandNames[i]))
            return i;
    return 0;
}

QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

struct ToolKey {
    const char16_t *key;
    QStyle::StandardPixmap icon;
    const char16_t *tip;
};

constexpr ToolKey kToolKeys[] = {
    {u"New", QStyle::SP_FileIcon, u"新規"},
    {u"Open", QStyle::SP_DialogOpenButton, u"開く"},
    {u"Save", QStyle::SP_DialogSaveButton, u"保存"},
    {u"Print", QStyle::SP_ComputerIcon, u"印刷"},
    {u"Preview", QStyle::SP_FileDialogContentsView, u"印刷プレビュー"},
    {u"Cut", QStyle::SP_DialogDiscardButton, u"切り取り"},
    {u"Copy", QStyle::SP_FileDialogNewFolder, u"コピー"},
    {u"Paste", QStyle::SP_DialogApplyButton, u"貼り付け"},
    {u"Undo", QStyle::SP_ArrowBack, u"元に戻す"},
    {u"Redo", QStyle::SP_ArrowForward, u"やり直し"},
    {u"Find", QStyle::SP_FileDialogDetailedView, u"検索"},
};

}  // namespace

int uTxm::colourOfKey(const QString &key)
{
    for (const ColourEntry &entry : kColours)
        if (key == QStringView(entry.key))
            return entry.red + 256 * entry.green + 65536 * entry.blue;
    return -1;
}

void uTxm::buildSurface()
{
    m_clBar = new QMainWindow(this);
    // A main window always starts as a window of its own; this one lives inside the view.
    m_clBar->setWindowFlags(Qt::Widget);
    m_clBar->setObjectName(u"clBar"_s);
    m_clBar->setCentralWidget(new QWidget);
    m_clBar->centralWidget()->setFixedHeight(0);
    m_clBar->installEventFilter(this);

    m_tlBar = new QToolBar(m_clBar);
    m_tlBar->setObjectName(u"tlBar"_s);
    for (const ToolKey &tool : kToolKeys) {
        QAction *action = m_tlBar->addAction(style()->standardIcon(tool.icon), QString::fromUtf16(tool.tip));
        action->setObjectName(QString::fromUtf16(tool.key));
        const QString key = action->objectName();
        connect(action, &QAction::triggered, this, [this, key] { onToolButton(key); });
    }

    m_vStatusBand = new QToolBar(m_clBar);
    m_vStatusBand->setObjectName(u"vStatus"_s);
    m_vStatus = new platform::richtext::TxStatusBar;
    m_vStatusBand->addWidget(m_vStatus);

    m_vButton = new platform::richtext::TxFormatBar(m_clBar);
    m_vButton->setObjectName(u"vButton"_s);

    m_frFmt = new QToolBar(m_clBar);
    m_frFmt->setObjectName(u"frFmt"_s);
    const auto colourControls = [this](QComboBox *&list, QToolButton *&button, const QString &placeholder,
                                       const QString &tip, bool background) {
        list = new QComboBox;
        list->setPlaceholderText(placeholder);
        list->setToolTip(tip);
        list->setMinimumContentsLength(7);
        m_frFmt->addWidget(list);
        button = new QToolButton;
        button->setText(background ? u"背"_s : u"Ａ"_s);
        button->setEnabled(false);
        m_frFmt->addWidget(button);
        connect(list, &QComboBox::activated, this, [this, background] { applyColour(background); });
        connect(button, &QToolButton::clicked, this, [this, background] { applyColour(background); });
    };
    colourControls(m_imFcr, m_cmFcr, u"文字色"_s, u"文字色を設定します"_s, false);
    colourControls(m_imBcr, m_cmBcr, u"背景色"_s, u"文字背景色を設定します"_s, true);
    m_imFcr->setObjectName(u"imFcr"_s);
    m_imBcr->setObjectName(u"imBcr"_s);
    m_cmTfm = new QToolButton;
    m_cmTfm->setObjectName(u"cmTfm"_s);
    m_cmTfm->setText(u"書式"_s);
    m_cmTfm->setToolTip(u"書式の貼り付け"_s);
    m_frFmt->addWidget(m_cmTfm);
    connect(m_cmTfm, &QToolButton::clicked, this, [this] { rtAct(71); });

    // The design: tool bar and status bar on the first row, format bar and colours on the second.
    m_bands = {Band{1, 4410, false}, Band{4, 4140, false}, Band{3, 8490, true}, Band{2, 7125, false}};
    applyBands();

    m_vRuler = new platform::richtext::TxRuler(this);
    m_vRulerV = new platform::richtext::TxRuler(this);
    m_txTitle = new QLineEdit(this);
    m_txTitle->setObjectName(u"txTitle"_s);
    QPalette palette = m_txTitle->palette();
    palette.setColor(QPalette::Base, QColor(239, 239, 224));
    m_txTitle->setPalette(palette);
    QFont titleFont(u"ＭＳ Ｐゴシック"_s);
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    m_txTitle->setFont(titleFont);
    m_txTitle->installEventFilter(this);
    connect(m_txTitle, &QLineEdit::textChanged, this, [this] {
        if (!txBusy())
            txChanged();
    });
    m_pnStatus = new QLabel(this);
    m_pnStatus->setObjectName(u"pnStatus"_s);
    m_pnStatus->setFrameShape(QFrame::Panel);
    m_pnStatus->setFrameShadow(QFrame::Sunken);
    m_pnStatus->setAlignment(Qt::AlignCenter);
}

void uTxm::fillColourLists()
{
    for (QComboBox *list : {m_imFcr, m_imBcr})
        for (const ColourEntry &entry : kColours)
            list->addItem(swatch(QColor(entry.red, entry.green, entry.blue)), QString::fromUtf16(entry.caption),
                          QString::fromUtf16(entry.key));
    m_imFcr->setCurrentIndex(-1);
    m_imBcr->setCurrentIndex(-1);
}

QToolBar *uTxm::bandChild(const QString &name) const
{
    switch (bandNumber(name)) {
    case 1:
        return m_tlBar;
    case 2:
        return m_frFmt;
    case 3:
        return m_vButton;
    case 4:
        return m_vStatusBand;
    default:
        return nullptr;
    }
}

// Puts the four children into the cool bar in band order, each band's row and visibility.
void uTxm::applyBands()
{
    for (QToolBar *bar : {m_tlBar, m_frFmt, static_cast<QToolBar *>(m_vButton), m_vStatusBand})
        m_clBar->removeToolBar(bar);
    for (std::size_t k = 0; k < m_bands.size(); ++k) {
        const Band &band = m_bands[k];
        QToolBar *bar = bandChild(QString::fromUtf16(kBandNames[band.child]));
        if (k > 0 && band.newRow)
            m_clBar->addToolBarBreak(Qt::TopToolBarArea);
        m_clBar->addToolBar(Qt::TopToolBarArea, bar);
        // Bands are arranged by the layout text and shown or hidden from the display menu.
        bar->setMovable(false);
        bar->setMinimumWidth(twipsToPixels(std::min(band.width, 2000), this));
        bar->setVisible(band.visible);
    }
}

QString uTxm::txGtBar() const
{
    const std::array<Band, 4> &bands = m_bands;
    QString text;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const Band &band = bands[k];
        text += QString::number(k + 1) + u'-' + QString::number(band.visible ? band.width : 0) + u'-' +
                (band.newRow ? u'N' : u'R') + u'-' + QString::fromUtf16(kBandNames[band.child]) + u':';
    }
    return text;
}

void uTxm::txStBar(const QString &text)
{
    const auto uncheckBars = [this] {
        for (int entry = 0; entry < 4; ++entry)
            m_sbTxm->setBarChecked(entry, false);
    };
    if (text.isEmpty()) {
        uncheckBars();
        return;
    }
    QString layout = text;
    if (layout.endsWith(u':'))
        layout.chop(1);
    QStringList entries = layout.split(u':');
    // Ordered by their position, as written in front of each entry.
    for (qsizetype i = 0; i < entries.size(); ++i)
        for (qsizetype j = i + 1; j < entries.size(); ++j)
            if (entries[j].left(1) < entries[i].left(1))
                entries.swapItemsAt(i, j);
    for (std::size_t k = 0; k < m_bands.size(); ++k) {
        const QStringList fields = k < std::size_t(entries.size()) ? entries[qsizetype(k)].split(u'-') : QStringList();
        if (fields.size() != 4) {
            uncheckBars();
            break;
        }
        Band &band = m_bands[k];
        const int width = fields[1].toInt();
        const int child = bandNumber(fields[3]);
        if (child > 0) {
            band.child = child;
            m_bBand[std::size_t(child)] = width > 0;
            m_sbTxm->setBarChecked(child - 1, width > 0);
        }
        band.visible = width > 0;
        band.width = width > 0 ? width : 500;
        if (k > 0)
            band.newRow = fields[2] == u"N"_s;
    }
    applyBands();
}

void uTxm::txLayout(bool applyVisibility)
{
    // Once a layout was asked for, resizing lays out again: a view turned on while its host was
    // still too small to lay it out (a window not shown yet) would otherwise never be laid out.
    m_bNoLay = false;
    const double W = pixelsToTwips(width(), this);
    const double H = pixelsToTwips(height(), this);
    if (W < 100 || H < 100)
        return;
    m_bBand[0] = m_bBand[1] || m_bBand[2] || m_bBand[3] || m_bBand[4];
    if (applyVisibility) {
        for (Band &band : m_bands) {
            band.visible = m_bBand[std::size_t(band.child)];
            bandChild(QString::fromUtf16(kBandNames[band.child]))->setVisible(band.visible);
        }
    }
    const auto place = [this](QWidget *widget, double left, double top, double w, double h) {
        widget->setGeometry(twipsToPixels(left, this), twipsToPixels(top, this), twipsToPixels(w, this),
                            twipsToPixels(h, this));
    };
    double T = 0;
    // A read-only view shows no bars.
    const bool barShown = m_bBand[0] && m_txt->editMode() == 0;
    m_clBar->setVisible(barShown);
    if (barShown) {
        const int barHeight = m_clBar->sizeHint().height();
        m_clBar->setGeometry(0, 0, width(), barHeight);
        T = pixelsToTwips(barHeight, this);
    }
    m_vRuler->setVisible(m_bRule);
    m_vRulerV->setVisible(m_bRule);
    const double rulerHeight = pixelsToTwips(m_vRuler->sizeHint().height(), this);
    if (m_bRule) {
        place(m_vRuler, 0, T, W, rulerHeight);
        T += rulerHeight + 10;
    }
    T += 20;
    double textHeight = H - T;
    if (textHeight < 0)
        return;
    m_txTitle->setVisible(m_bShwTt);
    // The notice of unreadable bytes shows in the status panel even where the title box is not.
    m_pnStatus->setVisible(m_bShwTt || m_unreadable);
    if (m_bShwTt || m_unreadable) {
        // The panel widens for a text longer than its usual width, so that a notice shows whole.
        const double statusWidth = std::max(1490.0, pixelsToTwips(m_pnStatus->sizeHint().width(), this));
        if (m_bShwTt)
            place(m_txTitle, 0, T, W - statusWidth - 60, 280);
        place(m_pnStatus, W - statusWidth - 50, T, statusWidth, 280);
        T += 325;
        textHeight -= 325;
    }
    if (m_bRule) {
        const double L = rulerHeight + 30;
        if (W < L)
            return;
        place(m_vRulerV, 0, T, rulerHeight, textHeight);
        place(m_txt, L, T, W - L, textHeight);
    } else {
        place(m_txt, 0, T, W, textHeight);
    }
    // What moved or changed size repaints itself; a layout that changed nothing paints nothing.
}

void uTxm::txBars(int n)
{
    if (n >= 1 && n <= 4)
        m_bBand[std::size_t(n)] = true;
    else if (n <= -1 && n >= -4)
        m_bBand[std::size_t(-n)] = false;
    else if (n == 5 || n == -5)
        m_bRule = n > 0;
    else if (n == 7 || n == -8) {
        for (int i = 1; i <= 4; ++i)
            m_bBand[std::size_t(i)] = n > 0;
        m_bRule = n > 0;
    } else
        return;
    txLayout(true);
}

}  // namespace documents
