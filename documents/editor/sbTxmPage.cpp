// The page frame "PG": paper size, orientation and margins of the document in centimetres,
// the paper list kept in step with the typed size, OK refused for a page with no room for text,
// and the shown page stored as the default page of every editor view.
#include "documents/editor/sbTxm.h"
#include "documents/editor/EditorLimits.h"

#include "core/Convert.h"
#include "core/yIni.h"
#include "platform/richtext/TxControl.h"
#include "platform/win/Twips.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// Sizes are in twips, 567 to the centimetre as boxTwips counts them, so the 11900 of the first row
// is about 21 cm. A paper is known by its row number: fnPgLoad fills the list in table order, and
// the list index is used directly as the table index.
struct Paper {
    const char16_t *label;
    int width;   // twips, portrait
    int height;
};

// The table's own twips, not recomputed from the millimetres.
constexpr Paper fnPprTbl[] = {
    {u"A4   210 * 297 mm", 11900, 16838}, {u"A5   148 * 210 mm", 8300, 11900},
    {u"B5   182 * 257 mm", 10318, 14581}, {u"A6   105 * 148 mm", 5949, 8380},
    {u"ﾌｫﾄ  102 * 152 mm", 5779, 8612},   {u"ﾊｶﾞｷ 100 * 148 mm", 5666, 8386},
    {u"往復   200*148 mm", 11332, 8386},  {u"ﾚﾀ-   8.5 * 11 in", 12240, 15840},
    {u"ﾘ-ｶﾞﾙ 8.5 * 14 in", 12240, 20160}, {u"長形3号 120*235mm", 6799, 13315},
    {u"長形4号  90*205mm", 5099, 11615},  {u"洋形1号 120*176mm", 6799, 9972},
    {u"洋形2号 114*162mm", 6459, 9179},   {u"洋形3号  98*148mm", 5553, 8386},
    {u"洋形4号 105*235mm", 5949, 13315},
};
// Index of the user-defined entry, which fnPgLoad appends after the 15 table rows. It also bounds
// the loop in fnPgMatch and the lookup in fnPgApply, so it must change together with the table.
constexpr int kUserRow = 15;
// Compared with a strict less-than, so a side may differ by up to 4 twips and still match. Turning
// twips into box text and back can shift a size slightly.
constexpr int kMatchTolerance = 5;  // twips
constexpr int kPreviewWidth = 3555;  // twips of the dialog
constexpr int kPreviewHeight = 1290;

// A margin is a tenth of the paper side given. Dividing by 10.0 keeps the fraction: 16838 gives
// 1683.8 twips, not 1683.
QString marginText(int dimension)
{
    return sbTxm::sTwpsDlg(float(dimension / 10.0));
}

// The twips of a box, or nothing when its value leaves the 32-bit range.
std::optional<std::int32_t> boxTwips(const QLineEdit *box)
{
    // A comma is accepted as the decimal point, so "21,0" reads as 21.0 and gives 11907 twips.
    const double twips = std::nearbyint(core::Val(QString(box->text()).replace(u',', u'.')) * 567.0);
    // The range is tested while the value is still a double, because converting one that does not
    // fit to a 32-bit integer is undefined.
    if (!std::isfinite(twips) || twips > std::numeric_limits<std::int32_t>::max()
        || twips < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return std::int32_t(twips);
}

// The page preview: a dark grey hatched rectangle in its group.
class PagePreview : public QWidget {
public:
    // Keeps a reference to the rectangle and not a copy, so the rectangle must outlive the widget.
    // In return drawPreview only has to change it and ask for a repaint.
    PagePreview(const QRect &twips, QWidget *parent) : QWidget(parent), m_twips(twips)
    {
        setObjectName(u"Shape1"_s);
        setFixedSize(platform::win::twipsToPixels(QSize(kPreviewWidth, kPreviewHeight), this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect pixels(platform::win::twipsToPixels(m_twips.topLeft(), this),
                           platform::win::twipsToPixels(m_twips.size(), this));
        painter.setPen(Qt::darkGray);
        painter.setBrush(QBrush(Qt::darkGray, Qt::BDiagPattern));
        painter.drawRect(pixels);
    }

private:
    const QRect &m_twips;
};

// 1 cm of page is drawn about 27 twips long, centred at 1750, 500 in its group.
void drawPreview(sbTxm::PageFrame &f)
{
    // A page of 21.0 by 29.7 cm becomes 567 by 802 twips, and its corner lands at 1466, 99.
    const int width = int(core::Val(f.txPgWd->text()) * 1000 / 37);
    const int height = int(core::Val(f.txPgHi->text()) * 1000 / 37);
    f.preview = QRect((3500 - width) / 2, (1000 - height) / 2, width, height);
    f.Shape1->update();
}

}  // namespace

void sbTxm::buildPageFrame()
{
    PageFrame &f = m_frPG;
    f.frame = new QWidget;
    f.frame->setObjectName(u"frPG"_s);
    auto *row = new QHBoxLayout(f.frame);

    auto *paper = new QGroupBox(u"用紙(&P)"_s);
    auto *paperGrid = new QGridLayout(paper);
    f.cbPage = new QComboBox;
    f.cbPage->setObjectName(u"cbPage"_s);
    QFont bold = f.cbPage->font();
    bold.setBold(true);
    bold.setPointSize(9);
    f.cbPage->setFont(bold);
    paperGrid->addWidget(f.cbPage, 0, 0, 1, 4);
    f.OpVH[0] = new QRadioButton(u"縦"_s);
    f.OpVH[1] = new QRadioButton(u"横"_s);
    paperGrid->addWidget(f.OpVH[0], 1, 0);
    paperGrid->addWidget(f.OpVH[1], 1, 1);
    // The event filter is what brings the focus changes of all six boxes to eventFilter; a box
    // made without it would neither match the paper list nor select its text.
    const auto box = [this](const QString &name) {
        auto *edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(u"000.000"_s) + 12);
        edit->installEventFilter(this);
        return edit;
    };
    f.txPgWd = box(u"txPgWd"_s);
    f.txPgHi = box(u"txPgHi"_s);
    paperGrid->addWidget(new QLabel(u"幅(&W):"_s), 2, 0);
    paperGrid->addWidget(f.txPgWd, 2, 1);
    paperGrid->addWidget(new QLabel(u"cm"_s), 2, 2);
    paperGrid->addWidget(new QLabel(u"高さ(&H):"_s), 3, 0);
    paperGrid->addWidget(f.txPgHi, 3, 1);
    paperGrid->addWidget(new QLabel(u"cm"_s), 3, 2);
    row->addWidget(paper);

    auto *right = new QVBoxLayout;
    auto *margins = new QGroupBox(u"ﾍﾟｰｼﾞ余白"_s);
    auto *marginGrid = new QGridLayout(margins);
    f.txLftMrg = box(u"txLftMrg"_s);
    f.txTopMrg = box(u"txTopMrg"_s);
    f.txRghMrg = box(u"txRghMrg"_s);
    f.txBtmMrg = box(u"txBtmMrg"_s);
    const std::pair<const char16_t *, QLineEdit *> marginBoxes[] = {
        {u"左", f.txLftMrg}, {u"上", f.txTopMrg}, {u"右", f.txRghMrg}, {u"下", f.txBtmMrg}};
    // Two margins to a row, three columns each for label, box and unit: the fourth one, i = 3,
    // takes row 1 and columns 3 to 5.
    for (int i = 0; i < 4; ++i) {
        marginGrid->addWidget(new QLabel(QString::fromUtf16(marginBoxes[i].first)), i / 2, (i % 2) * 3);
        marginGrid->addWidget(marginBoxes[i].second, i / 2, (i % 2) * 3 + 1);
        marginGrid->addWidget(new QLabel(u"cm"_s), i / 2, (i % 2) * 3 + 2);
    }
    right->addWidget(margins);
    auto *previewGroup = new QGroupBox;
    auto *previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->setContentsMargins(2, 2, 2, 2);
    // Bound to the rectangle inside the page frame, the same one drawPreview recalculates.
    f.Shape1 = new PagePreview(f.preview, previewGroup);
    previewLayout->addWidget(f.Shape1);
    right->addWidget(previewGroup);
    f.cmPage = new QPushButton(u"規定値として設定"_s);
    f.cmPage->setObjectName(u"cmPage"_s);
    // Keeps the dialog from making this its default button, so that Enter in a box does not store
    // the default page.
    f.cmPage->setAutoDefault(false);
    right->addWidget(f.cmPage, 0, Qt::AlignRight);
    row->addLayout(right);

    // The activated signal comes from the user's choice only. When fnPgMatch moves the selection
    // it stays silent, so typed sizes are not overwritten by the table's.
    connect(f.cbPage, &QComboBox::activated, this, [this] { fnPgApply(false); });
    for (int i = 0; i < 2; ++i)
        connect(f.OpVH[std::size_t(i)], &QRadioButton::clicked, this, [this] {
            if (m_frPG.bPgInit)
                return;
            PageFrame &page = m_frPG;
            page.bLand = page.OpVH[1]->isChecked();
            // A user-defined size has no table sides: turning the page swaps the typed ones,
            // and the margins stay as typed.
            if (page.cbPage->currentIndex() == kUserRow
                && page.bLand != (core::Val(page.txPgHi->text()) < core::Val(page.txPgWd->text()))) {
                // Swaps only when the boxes disagree with the button: 10 by 15 turned to landscape
                // becomes 15 by 10, and a second click on the same button changes nothing. The
                // width is held here because the next line overwrites its box.
                const QString width = page.txPgWd->text();
                page.txPgWd->setText(page.txPgHi->text());
                page.txPgHi->setText(width);
            }
            fnPgApply(false);
        });
    for (QLineEdit *edit : {f.txPgWd, f.txPgHi, f.txLftMrg, f.txRghMrg, f.txTopMrg, f.txBtmMrg})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            // setText raises textChanged too, so boxes filled by fnPgApply are checked as well as
            // typed ones. While fnPgLoad fills them one after another the check is held back, as
            // it would judge a mix of old and new values.
            if (!m_frPG.bPgInit)
                fnPgChk();
        });
    connect(f.cmPage, &QPushButton::clicked, this, &sbTxm::cmPage_Click);
}

bool sbTxm::eventFilter(QObject *watched, QEvent *event)
{
    const PageFrame &f = m_frPG;
    // The paper is looked up when a size box is left, not at each keystroke, so the list does not
    // jump while a number is half typed.
    if (event->type() == QEvent::FocusOut && (watched == f.txPgWd || watched == f.txPgHi)) {
        fnPgMatch();
    } else if (event->type() == QEvent::FocusIn) {
        for (QLineEdit *margin : {f.txLftMrg, f.txTopMrg, f.txRghMrg, f.txBtmMrg})
            if (watched == margin)
                margin->setSelection(0, int(margin->text().size()));
    }
    // The event is only observed; the box still gets it unless the base class takes it.
    return QDialog::eventFilter(watched, event);
}

void sbTxm::fnPgLoad()
{
    PageFrame &f = m_frPG;
    // Holds back the check, fnPgApply and the orientation handler until the boxes, the orientation
    // and the list agree.
    f.bPgInit = true;
    // The list is filled on the first load only, since a second filling would double the rows and
    // break the link between index and table.
    if (f.cbPage->count() == 0) {
        for (const Paper &paper : fnPprTbl)
            f.cbPage->addItem(QString::fromUtf16(paper.label));
        f.cbPage->addItem(u"ﾕｰｻﾞｰ定義"_s);
    }
    if (m_txCtl) {
        // The margin numbers 22 to 25 stand for left, top, right and bottom; fnPgSave writes with
        // the same numbers.
        const std::pair<QLineEdit *, int> values[] = {
            {f.txLftMrg, m_txCtl->pageMargin(22)}, {f.txTopMrg, m_txCtl->pageMargin(23)},
            {f.txRghMrg, m_txCtl->pageMargin(24)}, {f.txBtmMrg, m_txCtl->pageMargin(25)},
            {f.txPgWd, m_txCtl->pageWidth()},      {f.txPgHi, m_txCtl->pageHeight()}};
        for (const auto &[edit, twips] : values)
            edit->setText(sTwpsDlg(float(twips)));
    }
    // Equal sides count as portrait.
    f.bLand = core::Val(f.txPgHi->text()) < core::Val(f.txPgWd->text());
    f.OpVH[f.bLand ? 1 : 0]->setChecked(true);
    for (QLineEdit *edit : {f.txLftMrg, f.txTopMrg, f.txRghMrg, f.txBtmMrg, f.txPgWd, f.txPgHi})
        edit->setSelection(0, 6);
    // Has to follow the orientation set above, because the match reads bLand to decide which side
    // is which.
    fnPgMatch();
    f.bPgInit = false;
    drawPreview(f);
}

// Moves the list's selection to the paper of the typed size; never changes the boxes.
void sbTxm::fnPgMatch()
{
    PageFrame &f = m_frPG;
    const std::int64_t width = nDlgTwps(f.txPgWd->text());
    const std::int64_t height = nDlgTwps(f.txPgHi->text());
    // In landscape the sides are turned back before the comparison, as the table is not: 16838 by
    // 11900 twips is compared as 11900 by 16838 and finds row 0.
    const std::int64_t across = f.bLand ? height : width;
    const std::int64_t down = f.bLand ? width : height;
    int row = kUserRow;
    for (int i = 0; i < kUserRow; ++i)
        if (std::llabs(across - fnPprTbl[i].width) < kMatchTolerance && std::llabs(down - fnPprTbl[i].height) < kMatchTolerance) {
            row = i;
            break;
        }
    f.cbPage->setCurrentIndex(row);
}

void sbTxm::fnPgApply(bool keepBoxes)
{
    PageFrame &f = m_frPG;
    if (f.bPgInit)
        return;
    const int row = f.cbPage->currentIndex();
    // The user-defined row, or no selection at all, leaves size and margins alone and only redraws
    // the preview.
    if (row >= 0 && row < kUserRow) {
        const Paper &paper = fnPprTbl[row];
        // keepBoxes spares the typed size only; the margins below are replaced either way.
        if (!keepBoxes) {
            const QString width = sTwpsDlg(float(paper.width));
            const QString height = sTwpsDlg(float(paper.height));
            f.txPgWd->setText(f.bLand ? height : width);
            f.txPgHi->setText(f.bLand ? width : height);
        }
        // The margins follow the paper's own sides, whatever the orientation.
        f.txLftMrg->setText(marginText(paper.width));
        f.txRghMrg->setText(marginText(paper.width));
        f.txTopMrg->setText(marginText(paper.height));
        f.txBtmMrg->setText(marginText(paper.height));
    }
    drawPreview(f);
}

bool sbTxm::fnPgChk()
{
    const PageFrame &f = m_frPG;
    const auto L = boxTwips(f.txLftMrg), R = boxTwips(f.txRghMrg), T = boxTwips(f.txTopMrg), B = boxTwips(f.txBtmMrg);
    const auto W = boxTwips(f.txPgWd), H = boxTwips(f.txPgHi);
    // From here each test runs only while ok still holds, so no empty optional is dereferenced
    // below.
    bool ok = L && R && T && B && W && H;
    // A page needs room for text: a positive size and margins that leave some of it.
    ok = ok && *W > 0 && *W <= kPageMaxWidth && *H > 0 && *H <= kPageMaxHeight;
    ok = ok && *L >= 0 && *R >= 0 && *T >= 0 && *B >= 0;
    // Summed in 64 bits, since two large margins could overflow 32. The comparison is strict: on a
    // width of 11900, margins of 5950 and 5950 are refused, 5949 and 5950 pass.
    ok = ok && std::int64_t(*L) + *R < *W && std::int64_t(*T) + *B < *H;
    m_cmOk[0]->setEnabled(ok);
    // The default page is any view's next page: it takes only a page that OK takes.
    f.cmPage->setEnabled(ok);
    return ok;
}

// Writes the boxes as they stand without checking them; refusing a bad page is the work of
// fnPgChk.
void sbTxm::fnPgSave()
{
    const PageFrame &f = m_frPG;
    if (!m_txCtl)
        return;
    m_txCtl->setPageMargin(22, nDlgTwps(f.txLftMrg->text()));
    m_txCtl->setPageMargin(23, nDlgTwps(f.txTopMrg->text()));
    m_txCtl->setPageMargin(24, nDlgTwps(f.txRghMrg->text()));
    m_txCtl->setPageMargin(25, nDlgTwps(f.txBtmMrg->text()));
    m_txCtl->setPageWidth(nDlgTwps(f.txPgWd->text()));
    m_txCtl->setPageHeight(nDlgTwps(f.txPgHi->text()));
    // One refresh, after all six values are in place.
    m_txCtl->refresh();
}

void sbTxm::cmPage_Click()
{
    // Checks afresh instead of relying on the button's state, and stores nothing if the page is
    // refused.
    if (!fnPgChk())
        return;
    const PageFrame &f = m_frPG;
    core::yIni &ini = core::yIni::instance();
    ini.GetGtx(u"TX_PAGE"_s);
    const std::pair<const char16_t *, QLineEdit *> keys[] = {
        {u"WIDTH", f.txPgWd}, {u"HEIGHT", f.txPgHi}, {u"M_LFT", f.txLftMrg},
        {u"M_TOP", f.txTopMrg}, {u"M_RGH", f.txRghMrg}, {u"M_BTM", f.txBtmMrg}};
    // Stored in twips, not as the centimetre text of the boxes. The open document is not touched
    // here.
    for (const auto &[key, edit] : keys)
        ini.SetVal(QString::fromUtf16(key), nDlgTwps(edit->text()));
    ini.SetGtx();
}

}  // namespace documents
