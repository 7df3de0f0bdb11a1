// The display frame (view mode and zoom of the view's control, applied at once and stored in
// the view's display group) and the start-up frame (an answer of three tab-separated fields the
// view keeps and stores itself).
#include "documents/editor/sbTxm.h"
#include "documents/editor/EditorLimits.h"

#include "core/Convert.h"
#include "core/yIni.h"
#include "platform/richtext/TxControl.h"
#include "platform/win/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The position of each percentage is also the id of its radio button: fnDpLoad turns a found
// position into a button, and fnDpSave turns a button id back into a percentage. Reorder these
// together with the captions in buildDisplayFrame.
constexpr int kZooms[] = {150, 125, 100, 75, 50};
// The ids from here up have no fixed percentage; testing option < kPageFit keeps the lookup in
// kZooms in range.
constexpr int kPageFit = 5;
constexpr int kWidthFit = 6;
constexpr int kTyped = 7;
// Replaces the -1 that checkedId() gives when no zoom button is checked. It matches no branch of
// fnDpSave, so zoom stays 0 and the clamp alone decides the result.
constexpr int kNoOption = 8;
// Percentage of an exact fit, which leaves a small margin: a control 1.2 times as wide as the page
// gives 97 * 1.2 = 116.4, rounded to 116.
constexpr double kFitShare = 97;

// Indexed like opSave. fnImSave writes these words and fnImLoad compares with them, so an answer
// stored with a changed word would load as the first option.
const QString kSaveWords[] = {u"確認"_s, u"上書"_s, u"無視"_s};

}  // namespace

void sbTxm::buildDisplayFrame()
{
    DisplayFrame &f = m_frDP;
    f.frame = new QWidget;
    f.frame->setObjectName(u"frDP"_s);
    auto *row = new QHBoxLayout(f.frame);
    auto *mode = new QVBoxLayout;
    // These two buttons are children of the frame and the zoom buttons are children of their group
    // box, so Qt's automatic exclusion treats them as separate sets.
    f.opDP[0] = new QRadioButton(u"ﾉｰﾏﾙ (境界線無し)"_s);
    f.opDP[1] = new QRadioButton(u"ﾍﾟｰｼﾞ･ｾﾝﾀﾘﾝｸﾞ"_s);
    mode->addWidget(f.opDP[0]);
    mode->addWidget(f.opDP[1]);
    mode->addStretch();
    row->addLayout(mode);

    auto *zoom = new QGroupBox(u"ｽﾞ-ﾑ"_s);
    zoom->setObjectName(u"frZoom"_s);
    auto *grid = new QGridLayout(zoom);
    f.zoomGroup = new QButtonGroup(zoom);
    const char16_t *captions[] = {u"150 %", u"125 %", u"100 %", u" 75 %", u" 50 %", u"ﾍﾟ-ｼﾞ合せ", u"巾合せ", u"指定"};
    for (int i = 0; i < 8; ++i) {
        f.opZoom[std::size_t(i)] = new QRadioButton(QString::fromUtf16(captions[i]));
        f.zoomGroup->addButton(f.opZoom[std::size_t(i)], i);
        // Fills the grid downwards, four to a column: button 5 lands in row 1, column 1, and
        // button 7 in row 3, column 1, directly left of the text field.
        grid->addWidget(f.opZoom[std::size_t(i)], i % 4, i / 4);
    }
    f.txZoom = new QLineEdit;
    f.txZoom->setObjectName(u"txZoom"_s);
    f.txZoom->setMaximumWidth(60);
    grid->addWidget(f.txZoom, 3, 2);
    connect(f.txZoom, &QLineEdit::textChanged, this, [this] { m_frDP.opZoom[kTyped]->setChecked(true); });
    row->addWidget(zoom);
}

void sbTxm::fnDpLoad()
{
    DisplayFrame &f = m_frDP;
    if (!m_txCtl)
        return;
    const int zoom = m_txCtl->zoom();
    f.opDP[m_txCtl->viewMode() != 0 ? 1 : 0]->setChecked(true);
    // An end result means the zoom is none of the presets, so it is shown as a typed number.
    const int *known = std::find(std::begin(kZooms), std::end(kZooms), zoom);
    if (known != std::end(kZooms)) {
        f.opZoom[std::size_t(known - std::begin(kZooms))]->setChecked(true);
    } else {
        f.txZoom->setText(QString::number(zoom));
        // setText emits textChanged only if the text differs, so a zoom equal to the text already
        // there would not check this button through the connection.
        f.opZoom[kTyped]->setChecked(true);
    }
}

void sbTxm::fnDpSave()
{
    DisplayFrame &f = m_frDP;
    if (!m_txCtl)
        return;
    const int option = f.zoomGroup->checkedId() < 0 ? kNoOption : f.zoomGroup->checkedId();
    // Saving writes 0 or 2, while fnDpLoad takes any mode other than 0 as the second button.
    const int mode = f.opDP[1]->isChecked() ? 2 : 0;
    m_txCtl->setViewMode(mode);

    double zoom = 0;
    if (option < kPageFit) {
        zoom = kZooms[option];
    } else if (option == kPageFit || option == kWidthFit) {
        // The control's pixel size becomes twips before the division by the page size, as the
        // ratio needs both in one unit.
        const double width = platform::win::pixelsToTwips(m_txCtl->width(), m_txCtl);
        const double height = platform::win::pixelsToTwips(m_txCtl->height(), m_txCtl);
        const double pageWidth = m_txCtl->pageWidth();
        const double pageHeight = m_txCtl->pageHeight();
        // A page without a size cannot be fitted: the view mode stays, nothing is stored.
        if (pageWidth <= 0 || pageHeight <= 0)
            return;
        const double byWidth = width / pageWidth;
        const double byHeight = height / pageHeight;
        // The smaller ratio keeps the whole page in sight: ratios of 1.2 by width and 0.8 by
        // height give 77.6 for the page fit, but 116.4 for the width fit.
        zoom = kFitShare * (option == kPageFit ? std::min(byWidth, byHeight) : byWidth);
    } else if (option == kTyped) {
        zoom = core::Val(f.txZoom->text());
    }
    // Halves go to the even number, as the control rounds; a typed number of any size stays a
    // number between the limits.
    const int percent = int(std::clamp(std::nearbyint(zoom), double(kZoomMin), double(kZoomMax)));
    m_txCtl->setZoom(percent);

    core::yIni &ini = core::yIni::instance();
    // The group is selected before its values are set. Its name ends with the suffix given to cOn.
    ini.GetGtx(u"TX_DISP"_s + m_sFmGrp);
    ini.SetVal(u"MODE"_s, mode);
    ini.SetVal(u"ZOOM"_s, percent);
    ini.SetGtx();
}

void sbTxm::buildStartFrame()
{
    StartFrame &f = m_frIM;
    f.frame = new QWidget;
    f.frame->setObjectName(u"frIM"_s);
    auto *column = new QVBoxLayout(f.frame);
    f.chPage = new QCheckBox(u"起動時に、前回の表示ﾍﾟｰｼﾞを開く"_s);
    f.chIME = new QCheckBox(u"文書を開いた時は､自動的にIMEを全角にする"_s);
    f.chIME->setObjectName(u"chIME"_s);
    column->addWidget(f.chPage);
    column->addWidget(f.chIME);
    auto *group = new QGroupBox(u"文書が修正された後に､別文書を開く場合"_s);
    auto *options = new QVBoxLayout(group);
    const char16_t *captions[] = {u"更新 (上書き保存) の確認をする", u"自動的に更新 (上書き保存) する",
                                  u"何もしない (確認無し･自動更新無し)"};
    for (int i = 0; i < 3; ++i) {
        f.opSave[std::size_t(i)] = new QRadioButton(QString::fromUtf16(captions[i]));
        options->addWidget(f.opSave[std::size_t(i)]);
    }
    column->addWidget(group);
}

void sbTxm::fnImLoad(const QString &sAns)
{
    StartFrame &f = m_frIM;
    const QStringList fields = sAns.split(u'\t');
    // The answer counts as a whole or not at all: "0", tab, "ON" has two fields, so even its ON is
    // dropped and the defaults apply.
    const bool complete = fields.size() == 3;
    const QString ime = complete ? fields[1] : u"OFF"_s;
    const QString save = complete ? fields[2] : kSaveWords[0];
    f.chPage->setEnabled(false);
    f.chPage->setChecked(false);
    f.chIME->setChecked(ime == u"ON"_s);
    // An unknown word selects the first option, the one that asks before saving.
    f.opSave[save == kSaveWords[1] ? 1 : save == kSaveWords[2] ? 2 : 0]->setChecked(true);
}

QString sbTxm::fnImSave() const
{
    const StartFrame &f = m_frIM;
    const int save = f.opSave[0]->isChecked() ? 0 : f.opSave[1]->isChecked() ? 1 : 2;
    return QString::number(f.chPage->isChecked() ? 1 : 0) + u'\t' + (f.chIME->isChecked() ? u"ON"_s : u"OFF"_s) + u'\t' +
           kSaveWords[save];
}

}  // namespace documents
