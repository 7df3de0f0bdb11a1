// The companion form as the settings dialog: one fixed window over the current business window
// that shows the frame of a code with OK and ｷｬﾝｾﾙ at its right, and answers as one text. Also
// the table frame and the centimetre conversions the frames share.
#include "documents/editor/sbTxm.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Sys.h"
#include "platform/richtext/TxControl.h"
#include "platform/win/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The least size of the window; showFrame enlarges it for a frame that needs more.
constexpr int kDialogWidth = 7300;   // twips
constexpr int kDialogHeight = 2700;

struct FrameCaption {
    const char16_t *code;
    const char16_t *caption;
};

// Act has already rewritten "LK_OBJ" to "LK" and "RP" to "FD" when this table is searched, so
// those two codes need no row.
constexpr FrameCaption kCaptions[] = {
    {u"TB", u"表の設定"}, {u"PG", u"ﾍﾟｰｼﾞ設定"}, {u"US", u"ﾕｰｻﾞｰ定義書式"}, {u"DP", u"表示設定"},
    {u"LK", u"ﾘﾝｸ先の設定"}, {u"IM", u"初期頁･IME･更新保存の設定"}, {u"TF", u"画像ﾚｲｱｳﾄの既定値"}, {u"FD", u"検索･置換"},
};

}  // namespace

// Menus and all frames are built once and live as long as the form. Each Act call only switches
// the visible frame and loads it again, so widgets keep their state between openings unless a
// loading step resets it.
sbTxm::sbTxm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"sbTxm"_s);
    buildMenus();
    buildDialog();
}

sbTxm::~sbTxm() = default;

void sbTxm::buildDialog()
{
    // A fixed dialog: no minimise or maximise box, no task-bar button of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    m_frames = new QStackedWidget;
    m_empty = new QWidget;
    m_frames->addWidget(m_empty);
    buildTableFrame();
    buildUserFormatFrame();
    buildDisplayFrame();
    buildStartFrame();
    buildLinkFrame();
    buildPageFrame();
    buildPictureFrame();
    m_srTab = new QTabWidget;
    m_srTab->setObjectName(u"srTab"_s);
    buildFindFrames();
    // The frame pointers are read here, so every build step above must have run. The stack becomes
    // the owner of the pages it is given.
    for (QWidget *frame : {m_frTB.frame, m_frUS.frame, m_frDP.frame, m_frIM.frame, m_frLK.frame, m_frPG.frame,
                           m_frTF.frame, static_cast<QWidget *>(m_srTab)})
        m_frames->addWidget(frame);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        m_cmOk[std::size_t(i)] = new QPushButton(i == 0 ? u"OK"_s : u"ｷｬﾝｾﾙ"_s);
        m_cmOk[std::size_t(i)]->setObjectName(u"cmOk"_s + QString::number(i));
        // Push buttons in a QDialog are auto-default otherwise, and Enter in an input field could
        // then press one of these two.
        m_cmOk[std::size_t(i)]->setAutoDefault(false);
        m_cmOk[std::size_t(i)]->setMinimumSize(platform::win::twipsToPixels(QSize(1125, 330), this));
        buttons->addWidget(m_cmOk[std::size_t(i)]);
        // The index is captured by value; cmOk_Click relies on 0 being OK and 1 being ｷｬﾝｾﾙ.
        connect(m_cmOk[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmOk_Click(i); });
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    layout->addWidget(m_frames, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(buttons);
}

void sbTxm::buildTableFrame()
{
    m_frTB.frame = new QWidget;
    m_frTB.frame->setObjectName(u"frTB"_s);
    auto *grid = new QGridLayout(m_frTB.frame);
    const auto list = [&](const QString &label, int column) {
        auto *box = new QListWidget;
        // Row n - 1 shows the number n; single digits get a leading space to line up with the
        // two-digit ones.
        for (int n = 1; n <= 20; ++n)
            box->addItem(n < 10 ? u" "_s + QString::number(n) : QString::number(n));
        grid->addWidget(new QLabel(label), 0, column);
        grid->addWidget(box, 1, column);
        return box;
    };
    m_frTB.lstRw = list(u"行:"_s, 0);
    m_frTB.lstRw->setObjectName(u"lstRw"_s);
    m_frTB.LstCL = list(u"列:"_s, 1);
    m_frTB.LstCL->setObjectName(u"LstCL"_s);
    for (QListWidget *box : {m_frTB.lstRw, m_frTB.LstCL})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(u"0000"_s) + 40);
    // The illustration: a small grid of cells.
    auto *picture = new QLabel(u"┌─┬─┐\n├─┼─┤\n└─┴─┘"_s);
    picture->setAlignment(Qt::AlignCenter);
    grid->addWidget(picture, 0, 2, 2, 1);
}

void sbTxm::fnTbLoad()
{
    m_frTB.lstRw->setCurrentRow(4);
    m_frTB.LstCL->setCurrentRow(0);
}

void sbTxm::fnTbSave()
{
    const auto number = [](const QListWidget *box) {
        // The number is read back from the item's text, not its row index; a list without a
        // current item gives 0.
        return box->currentItem() ? int(core::CInt(core::Val(box->currentItem()->text()))) : 0;
    };
    // Without an attached control nothing is inserted, yet OK still closes the dialog.
    if (m_txCtl)
        m_txCtl->insertTable(number(m_frTB.lstRw), number(m_frTB.LstCL), -1);
}

void sbTxm::Act(QString &sJb, QString &sAns)
{
    bool replaceTab = false;
    // Set anew on every call, because once the code is rewritten to "LK" this flag is the only
    // trace of the object variant.
    m_bLkObj = sJb == u"LK_OBJ"_s;
    if (m_bLkObj)
        sJb = u"LK"_s;
    // Find and replace share one tab widget, so "RP" becomes "FD" and the flag tells fnFdLoad
    // which of the two was asked for.
    if (sJb == u"RP"_s) {
        sJb = u"FD"_s;
        replaceTab = true;
    }
    showFrame(sJb, sAns, replaceTab);
    raise();
    // Takes one override cursor off the application, so that a busy cursor set by the caller does
    // not stay over the dialog; with none set it does nothing.
    QApplication::restoreOverrideCursor();
    // Blocks until the dialog closes. Its result code is not used: for "IM" and "TF" the outcome
    // travels in m_sAnsBuf, which showFrame empties and OK fills.
    exec();
    sAns = m_sAnsBuf;
}

QString sbTxm::Act(const QString &sJb, const QString &sAns)
{
    QString code = sJb;
    QString answer = sAns;
    // Both locals are non-const, so this picks the overload taking references and does not call
    // itself. The rewritten frame code is dropped.
    Act(code, answer);
    return answer;
}

// Steps before the dialog shows: the frame of the code, its caption, its loading step.
void sbTxm::showFrame(const QString &sJb, const QString &sAns, bool replaceTab)
{
    m_sFrmCd = sJb;
    // The same two buttons serve every frame, so their state is set again at each opening. They
    // are hidden for "FD", whose tabs carry their own buttons.
    for (QPushButton *button : m_cmOk) {
        button->setEnabled(true);
        button->setVisible(sJb != u"FD"_s);
    }
    const std::pair<const char16_t *, QWidget *> frames[] = {
        {u"TB", m_frTB.frame}, {u"US", m_frUS.frame}, {u"DP", m_frDP.frame}, {u"IM", m_frIM.frame},
        {u"LK", m_frLK.frame}, {u"PG", m_frPG.frame}, {u"TF", m_frTF.frame}, {u"FD", m_srTab}};
    // A code that matches no frame leaves this empty page showing.
    m_frames->setCurrentWidget(m_empty);
    for (const auto &[code, frame] : frames)
        if (sJb == QStringView(code))
            m_frames->setCurrentWidget(frame);
    for (const FrameCaption &caption : kCaptions)
        if (sJb == QStringView(caption.code))
            setWindowTitle(QString::fromUtf16(caption.caption));

    if (sJb == u"TB"_s) {
        fnTbLoad();
    } else if (sJb == u"US"_s) {
        fnUsLoad();
    } else if (sJb == u"DP"_s) {
        fnDpLoad();
    } else if (sJb == u"IM"_s) {
        // Cancelling the start-up frame answers an empty text.
        m_sAnsBuf.clear();
        fnImLoad(sAns);
    } else if (sJb == u"LK"_s) {
        m_sAnsBuf.clear();
        fnLkLoad(sAns);
    } else if (sJb == u"PG"_s) {
        fnPgLoad();
    } else if (sJb == u"TF"_s) {
        // Cancelling the picture-layout frame answers an empty text.
        m_sAnsBuf.clear();
        fnTfLoad(sAns);
    } else if (sJb == u"FD"_s) {
        fnFdLoad(replaceTab);
    }
    // Only the shown frame counts for the size: the stack takes the largest page otherwise.
    for (int i = 0; i < m_frames->count(); ++i)
        m_frames->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Read after the loop has set every page to Ignored; giving only this one Preferred again
    // makes it the page that counts.
    QWidget *shown = m_frames->currentWidget();
    shown->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_frames->setFixedSize(shown->sizeHint().expandedTo(platform::win::twipsToPixels(QSize(6000, 2300), this)));
    // Recomputes the layout now, so that the sizeHint read below reflects the new size of the
    // stack.
    layout()->activate();
    const QSize least = platform::win::twipsToPixels(QSize(kDialogWidth, kDialogHeight), this);
    // A frame whose Japanese captions need more room than the old window widens it.
    setFixedSize(sizeHint().expandedTo(least));
    // Must follow setFixedSize, since the centring uses the final width and height.
    placeOverBusinessWindow();
}

void sbTxm::placeOverBusinessWindow()
{
    // Gives null when no form is active or the object is not a widget; the screen's free area then
    // takes its place.
    const QWidget *over = qobject_cast<QWidget *>(Sys::oActFrm.data());
    QRect area = over ? over->frameGeometry() : QRect();
    if (area.isEmpty())
        area = (screen() ? screen() : QApplication::primaryScreen())->availableGeometry();
    // An area starting at 100 and 1000 wide puts a dialog 400 wide at 100 + 300 = 400. A dialog
    // larger than the area overhangs it equally on both sides.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void sbTxm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Stays null for a frame with no entry below, such as "DP", and the focus is then left to Qt.
    // For "FD" the clamp turns the index -1 of an empty tab widget into 0.
    QWidget *focus = nullptr;
    if (m_sFrmCd == u"TB"_s)
        focus = m_frTB.lstRw;
    else if (m_sFrmCd == u"US"_s)
        focus = m_frUS.cmFont[0];
    else if (m_sFrmCd == u"IM"_s)
        focus = m_frIM.chIME;
    else if (m_sFrmCd == u"LK"_s)
        focus = m_frLK.txLnk0;
    else if (m_sFrmCd == u"FD"_s)
        focus = m_frFD.cbFnd.at(std::size_t(std::clamp(m_srTab->currentIndex(), 0, 2)));
    else if (m_sFrmCd == u"PG"_s)
        focus = m_frPG.cbPage;
    else if (m_sFrmCd == u"TF"_s)
        focus = m_cmOk[0];
    if (focus)
        focus->setFocus();
}

// OK runs the frame's step and closes; a step that cannot finish keeps the dialog open. Esc,
// ｷｬﾝｾﾙ and the close box only close.
void sbTxm::cmOk_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    if (m_sFrmCd == u"TB"_s) {
        fnTbSave();
    } else if (m_sFrmCd == u"US"_s) {
        // Returning without accept() keeps exec() in Act running, so the user can correct the
        // entry.
        if (!fnUsSave())
            return;
    } else if (m_sFrmCd == u"DP"_s) {
        fnDpSave();
    } else if (m_sFrmCd == u"IM"_s) {
        // Stored before accept(), because Act copies the buffer out as soon as exec() returns.
        m_sAnsBuf = fnImSave();
    } else if (m_sFrmCd == u"LK"_s) {
        if (!fnLkSave())
            return;
    } else if (m_sFrmCd == u"PG"_s) {
        fnPgSave();
    } else if (m_sFrmCd == u"TF"_s) {
        m_sAnsBuf = fnTfSave();
    }
    accept();
}

QString sbTxm::sTwpsDlg(float gSz)
{
    // Takes 567 twips to the centimetre: 16840 gives "29.70". The tiny addition tips a value lying
    // exactly between two hundredths upwards.
    return core::Format((double(gSz) + 0.0005) / 567.0, u"###0.00"_s);
}

std::int32_t sbTxm::nDlgTwps(const QString &sDlg)
{
    // A comma is accepted as the decimal sign. "2,5" becomes 2.5 * 567 = 1417.5, which rounds half
    // to even, to 1418; sTwpsDlg shows that as "2.50" again.
    const double twips = std::nearbyint(core::Val(QString(sDlg).replace(u',', u'.')) * 567.0);
    // Beyond the 32-bit range there is no measure to give.
    if (twips > std::numeric_limits<std::int32_t>::max() || twips < std::numeric_limits<std::int32_t>::min())
        return 0;
    return std::int32_t(twips);
}

}  // namespace documents
