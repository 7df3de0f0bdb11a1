/*
 * Shows, prints and sets up printing for a text control that belongs to the caller and that m_tx
 * refers to between calls. cAct loads the window and runs it modally, cPrint goes straight to
 * printing, and cSetPrn runs the setup dialog and stores its result. All three work through one
 * settings record, one QPrinter and the percentage m_printerZoom, which the dialog or the settings
 * file fills before printCopy applies them. tvPgMode may switch the control to view mode 2, so
 * cAct and cPrint end with tvRstMode.
 */
#include "documents/print/sbTvw.h"

#include "core/DiagnosticLog.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "documents/print/PaperCode.h"
#include "documents/print/PrnDialog.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"
#include "platform/win/PrintRun.h"
#include "platform/win/Printers.h"
#include "platform/win/Twips.h"
#include "platform/wordfile/PictureFile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using platform::win::pixelsToTwips;
using platform::win::twipsToPixels;

namespace documents {

namespace {

constexpr int kShadow = 100;  // twips
// Indexed by the zoom menu's item number; the loop in buildWindow and the range test in tvZoom
// both count on six entries.
constexpr int kZooms[] = {50, 75, 100, 150, 200, 300};
// The separator takes index 6, so the whole-page item comes at 7.
constexpr int kWholePage = 7;
const QColor kFormGrey(128, 128, 128);
const QColor kShadowGrey(64, 64, 64);

// Halves round away from zero: 10.5 gives 11 and -10.5 gives -11.
int whole(double twips)
{
    return int(std::lround(twips));
}

}  // namespace

// The page box: the background picture stretched over it, then the current page drawn by the
// control at its print zoom.
class sbTvw::PageBox : public QWidget {
public:
    explicit PageBox(sbTvw &view, QWidget *parent) : QWidget(parent), m_view(view)
    {
        setObjectName(u"pcTxt"_s);
        // paintEvent fills the whole rectangle itself, so Qt need not erase it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        if (m_view.m_bBkLd)
            painter.drawImage(rect(), m_view.m_background);
        platform::richtext::TxControl *control = m_view.m_tx;
        // m_tx reads null once the control is destroyed. A document of 0 pages has current page 1,
        // so the box then keeps just its ground and picture.
        if (!control || m_view.m_iCurPg > m_view.m_iPgCnt)
            return;
        control->setPrintDevice(&painter);
        control->printPage(m_view.m_iCurPg);
        // The painter ends with this function, so the control must let go of it here.
        control->setPrintDevice(nullptr);
    }

private:
    sbTvw &m_view;
};

sbTvw::sbTvw(QWidget *parent) : QDialog(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(u"sbTvw"_s);
    buildWindow();
}

// Defined here because the header merely declares QPrinter, and unique_ptr needs the full type to
// delete it.
sbTvw::~sbTvw() = default;

sbTvw &sbTvw::instance()
{
    // Created at the first call, which needs a running QApplication, and not deleted, so no widget
    // is destroyed after the application object at exit.
    static sbTvw *view = new sbTvw;
    return *view;
}

void sbTvw::buildWindow()
{
    setWindowTitle(u"ﾍﾟｰｼﾞﾋﾞｭｰ"_s);
    // No control box, no minimise or maximise button, no task-bar button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *bar = new QMenuBar(this);
    QMenu *file = bar->addMenu(u"操作(&F)"_s);
    m_printItem = file->addAction(u"印刷"_s);
    connect(m_printItem, &QAction::triggered, this, [this] { tvPrnDoc(false); });
    file->addSeparator();
    // accept ends the exec in cAct, which then gives the control its view mode back.
    connect(file->addAction(u"閉じる(&X)"_s), &QAction::triggered, this, &QDialog::accept);

    QMenu *pages = bar->addMenu(u"ﾍﾟ-ｼﾞ(&P)"_s);
    const char16_t *pageCaptions[] = {u"最初(&F)", u"前(&P)", u"次(&N)", u"最後(&L)"};
    for (int i = 0; i < 4; ++i) {
        m_pageItems[std::size_t(i)] = pages->addAction(QString::fromUtf16(pageCaptions[i]));
        connect(m_pageItems[std::size_t(i)], &QAction::triggered, this, [this, i] { tvPgMnu(i); });
    }
    QMenu *zoom = bar->addMenu(u"ｽﾞｰﾑ(&Z)"_s);
    for (int i = 0; i < 6; ++i) {
        m_zoomItems[std::size_t(i)] = zoom->addAction(QString::number(kZooms[i]) + u'%');
        connect(m_zoomItems[std::size_t(i)], &QAction::triggered, this, [this, i] { tvZoom(i); });
    }
    m_zoomItems[6] = zoom->addSeparator();
    m_zoomItems[kWholePage] = zoom->addAction(u"ﾍﾟｰｼﾞ全体"_s);
    connect(m_zoomItems[kWholePage], &QAction::triggered, this, [this] { tvZoom(kWholePage); });

    m_area = new QWidget;
    m_area->setObjectName(u"area"_s);
    m_area->setAutoFillBackground(true);
    QPalette grey = m_area->palette();
    grey.setColor(QPalette::Window, kFormGrey);
    m_area->setPalette(grey);
    for (QFrame *&strip : m_shape1) {
        strip = new QFrame(m_area);
        strip->setObjectName(u"Shape1"_s);
        strip->setAutoFillBackground(true);
        QPalette dark = strip->palette();
        dark.setColor(QPalette::Window, kShadowGrey);
        strip->setPalette(dark);
    }
    m_pcTxt = new PageBox(*this, m_area);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Given to the layout, the menu bar takes its height from the window first, and areaTwips
    // measures what is left below it.
    layout->setMenuBar(bar);
    layout->addWidget(m_area);
}

QWidget *sbTvw::pageBox() const
{
    return m_pcTxt;
}

QString sbTvw::defaultSettingsFile()
{
    return Sys::sUsrFld + u"Page.prndt"_s;
}

// The caller's file when it is taken directly, else when it exists; the default otherwise.
void sbTvw::tvStFile(const QString &sFL, bool direct)
{
    // cSetPrn passes direct, so that a file that does not exist yet can be named and then written
    // by tvSvPrn.
    if (direct && !sFL.isEmpty())
        m_sStFL = sFL;
    else if (!sFL.isEmpty() && QFile::exists(sFL))
        m_sStFL = sFL;
    else
        m_sStFL = defaultSettingsFile();
}

// page() hands this code on together with the control's size, so it has to be worked out again
// whenever m_tx is set.
void sbTvw::workOutPaper()
{
    m_iPpCd = tvPpCode(m_tx->pageWidth(), m_tx->pageHeight(), m_tx->orientation());
}

PrnPage sbTvw::page() const
{
    return {double(m_tx->pageWidth()), double(m_tx->pageHeight()), m_tx->orientation(), m_iPpCd};
}

void sbTvw::cAct(platform::richtext::TxControl *vTx, const QString &sImgFL, const QString &sFL)
{
    if (!vTx)
        return;
    tvLoad(vTx, sImgFL, sFL);
    // Takes off one override cursor, such as a busy cursor of the caller, before the window waits
    // for the user; with none set it does nothing.
    QApplication::restoreOverrideCursor();
    exec();
    tvRstMode();
    // The window lives on after closing, so the picture is released here instead of staying in
    // memory until the next showing.
    if (m_bBkLd) {
        m_background = QImage();
        m_bBkLd = false;
    }
}

// Keeps the control, works out its paper, chooses the settings file and switches the control
// to page view mode, remembering whether it had to.
void sbTvw::tvPgMode(platform::richtext::TxControl *vTx, const QString &sFL)
{
    m_tx = vTx;
    workOutPaper();
    tvStFile(sFL, false);
    m_bPgMode = m_tx->viewMode() != 2;
    if (m_bPgMode)
        m_tx->setViewMode(2);
}

void sbTvw::tvLoad(platform::richtext::TxControl *vTx, const QString &sImgFL, const QString &sFL)
{
    tvPgMode(vTx, sFL);
    // Must come before areaTwips, since the fit below is worked out from the size the window gets
    // here.
    placeWindow();

    const QSize area = areaTwips();
    const double pageWidth = std::max(1, m_tx->pageWidth());
    const double pageHeight = std::max(1, m_tx->pageHeight());
    // The tighter direction decides, and a tenth of it stays free. An area of 12000 x 9000 twips
    // and a page of 10000 x 15000 give 0.9 * min(1.2, 0.6) = 0.54: a box of 5400 x 8100 at left
    // 3300, top 450, and a fit zoom of 54.
    const double factor = 0.9 * std::min(area.width() / pageWidth, area.height() / pageHeight);
    const int width = whole(pageWidth * factor);
    const int height = whole(pageHeight * factor);
    m_fitted = QRect(whole((area.width() - width) / 2.0), whole((area.height() - height) / 2.0), width, height);
    tvPlcPg(m_fitted.left(), m_fitted.top(), width, height);
    m_iFtZm = int(std::nearbyint(std::min(height * 100.0 / pageHeight, width * 100.0 / pageWidth)));
    m_tx->setPrintZoom(std::max(1, m_iFtZm));

    m_iPgCnt = m_tx->pageCount();
    m_iCurPg = 1;
    // Cleared before the new picture is tried, so one that cannot be read does not leave the
    // previous document's picture behind.
    m_bBkLd = false;
    m_background = QImage();
    tvPgState();
    if (!sImgFL.isEmpty()) {
        // Read as every picture a user names is: a regular file within the picture bound.
        QString reason;
        if (const std::optional<QByteArray> bytes = platform::wordfile::PictureFile::read(sImgFL, &reason))
            m_background.loadFromData(*bytes);
        else
            core::DiagnosticLog::write(u"sbTvw"_s, u"tvLoad"_s, sImgFL + u": "_s + reason);
        // Bytes that were read but are no picture also leave the image null, and the page is shown
        // without a background.
        m_bBkLd = !m_background.isNull();
    }
    m_pcTxt->update();
}

// 13/15 of the business window; centred on the screen when that window sits in the main
// window, else a fifteenth in from its corner.
void sbTvw::placeWindow()
{
    const QWidget *business = qobject_cast<QWidget *>(Sys::oActFrm.data());
    QScreen *screen = business && business->screen() ? business->screen() : QApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRect frame = business ? QRect(business->mapToGlobal(QPoint(0, 0)), business->size()) : available;
    // Multiplied before dividing, so the integer division loses less than a pixel: 1500 x 900
    // gives 1300 x 780. The fixed size also keeps m_fitted valid while the window is open.
    const QSize size(frame.width() * 13 / 15, frame.height() * 13 / 15);
    setFixedSize(size);
    if (!business || business->parentWidget())
        move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    else
        move(frame.left() + frame.width() / 15, frame.top() + frame.height() / 15);
    // Lays the window out now, although it is not shown yet; otherwise m_area would not have its
    // new size when tvLoad measures it.
    layout()->activate();
}

QSize sbTvw::areaTwips() const
{
    return QSize(whole(pixelsToTwips(m_area->width(), m_area)), whole(pixelsToTwips(m_area->height(), m_area)));
}

QRect sbTvw::pageBoxTwips() const
{
    return pixelsToTwips(m_pcTxt->geometry(), m_area);
}

// Places the box and its two shadow strips, all in twips. A box of 5400 x 8100 at 3300, 450 gets
// the right strip at 8700, 550 (100 x 8100) and the bottom one at 3400, 8550 (5400 x 100), which
// meet in the corner.
void sbTvw::tvPlcPg(int left, int top, int width, int height)
{
    const auto place = [this](QWidget *widget, int l, int t, int w, int h) {
        widget->setGeometry(QRect(twipsToPixels(QPoint(l, t), m_area), twipsToPixels(QSize(w, h), m_area)));
    };
    place(m_pcTxt, left, top, width, height);
    place(m_shape1[0], left + width, top + kShadow, kShadow, height);
    place(m_shape1[1], left + kShadow, top + height, width, kShadow);
}

void sbTvw::tvPgState()
{
    // Stays enabled on page 1 too, where choosing it just repaints the page.
    m_pageItems[0]->setEnabled(true);
    m_pageItems[1]->setEnabled(m_iCurPg > 1);
    m_pageItems[2]->setEnabled(m_iCurPg < m_iPgCnt);
    m_pageItems[3]->setEnabled(m_iCurPg < m_iPgCnt);
}

void sbTvw::tvPgMnu(int index)
{
    switch (index) {
    case 0: m_iCurPg = 1; break;
    case 1: --m_iCurPg; break;
    case 2: ++m_iCurPg; break;
    case 3: m_iCurPg = m_iPgCnt; break;
    default: return;
    }
    // The inner max keeps the upper bound from falling below 1 for a document of 0 pages, which
    // std::clamp does not allow.
    m_iCurPg = std::clamp(m_iCurPg, 1, std::max(1, m_iPgCnt));
    tvPgState();
    m_pcTxt->update();
}

void sbTvw::tvZoom(int index)
{
    if (!m_tx)
        return;
    if (index == kWholePage) {
        // The control's zoom and the box size have to change together, because the page is drawn
        // at the zoom and not stretched to the box.
        m_tx->setPrintZoom(std::max(1, m_iFtZm));
        tvPlcPg(m_fitted.left(), m_fitted.top(), m_fitted.width(), m_fitted.height());
    } else if (index >= 0 && index < 6) {
        const int zoom = kZooms[index];
        // Scales from the fitted box, not from the present one, so repeated zooming adds up no
        // rounding. With a fit zoom of 54 and a fitted box of 5400 x 8100, 100% gives 10000 x
        // 15000; in an area of 12000 x 9000 it starts at left 1000, top 0.
        const double ratio = double(zoom) / std::max(1, m_iFtZm);
        const int width = whole(ratio * m_fitted.width());
        const int height = whole(ratio * m_fitted.height());
        const QSize area = areaTwips();
        // No scroll bars: a box larger than the window starts at its corner and is cut off.
        const int left = std::max(0, whole((area.width() - width) / 2.0));
        const int top = std::max(0, whole((area.height() - height) / 2.0));
        tvPlcPg(left, top, width, height);
        m_tx->setPrintZoom(zoom);
    }
    m_pcTxt->update();
}

void sbTvw::tvRstMode()
{
    // The flag is set when tvPgMode did the switching, so a control that was already in mode 2
    // stays there, and a second call does nothing.
    if (!m_bPgMode || !m_tx)
        return;
    m_bPgMode = false;
    m_tx->setUpdatesEnabled(false);
    m_tx->setViewMode(0);
    // After the mode change the document is written out and read back in the internal format. An
    // empty result is not loaded, so the text in the control stays.
    const QByteArray snapshot = m_tx->saveBytes(platform::richtext::kFormatInternal);
    if (!snapshot.isEmpty())
        m_tx->loadBytes(snapshot, platform::richtext::kFormatInternal, false);
    m_tx->setUpdatesEnabled(true);
}

// ---- printing ----

void sbTvw::cPrint(platform::richtext::TxControl *vTx, bool bRet, const QString &sFL)
{
    if (!vTx)
        return;
    tvPgMode(vTx, sFL);
    workOutPaper();
    m_iPgCnt = m_tx->pageCount();
    tvPrnDoc(bRet);
    tvRstMode();
}

void sbTvw::tvPrnDoc(bool bRet)
{
    if (!m_tx)
        return;
    // These values stand when the stored settings are used without the dialog: one copy of all
    // pages, whatever copy count the record holds.
    int copies = 1;
    int first = 1;
    int last = m_tx->pageCount();
    // tvRdPrn does more than test: it fills the record and may change the current printer. If it
    // fails, the dialog is shown even though bRet asked for none.
    if (bRet && QFile::exists(m_sStFL) && tvRdPrn(m_sStFL)) {
        m_toDialogFile = false;
    } else {
        tvPrnDlg(false, copies, first, last);
    }
    // The dialog reports a cancel as 0 copies.
    if (copies <= 0)
        return;
    if (!m_toDialogFile) {
        // A file chosen for an earlier print is not this print's: a PDF asks again.
        m_printer->setOutputFileName(QString());
        platform::win::PrintTarget target = platform::win::aimPrinter(*m_printer, platform::win::currentPrinter(), Sys::sActJob, this);
        if (target.state == platform::win::PrintTarget::Cancelled)
            return;
        if (target.state == platform::win::PrintTarget::Failed) {
            reportPrintFailure(target.why);
            return;
        }
    }
    // The page view draws with this same zoom, so it is put back after printing; at any other
    // value than 100 the printed page would come out scaled.
    const int zoom = m_tx->printZoom();
    m_tx->setPrintZoom(100);
    // Every copy is a print job of its own; a job that cannot start ends the printing.
    for (int copy = 0; copy < copies; ++copy)
        if (!printCopy(first, last))
            break;
    m_tx->setPrintDevice(nullptr);
    m_tx->setPrintZoom(zoom);
    m_pcTxt->update();
}

bool sbTvw::printCopy(int first, int last)
{
    QPrinter &printer = *m_printer;
    if (!m_toDialogFile && !platform::win::printerList().select(printer, platform::win::currentPrinter())) {
        reportPrintFailure(u"ﾌﾟﾘﾝﾀ \"%1\" がありません"_s.arg(platform::win::currentPrinter()));
        return false;
    }
    tvApPrn(printer, m_record, page(), m_printerZoom);
    // The dialog step may have set the copy count on this printer, while tvPrnDoc already loops
    // over the copies: 3 copies would come out as 9.
    printer.setCopyCount(1);
    printer.setDocName(windowTitle());
    platform::win::PrintRun run(printer);
    QPainter painter;
    if (!run.begin(painter)) {
        reportPrintFailure(run.outcome().why);
        return false;
    }
    // The printer's zoom shrinks or widens the page as the driver would.
    painter.scale(m_printerZoom / 100.0, m_printerZoom / 100.0);
    m_tx->setPrintDevice(&painter);
    for (int page = first; page <= last; ++page) {
        m_tx->printPage(page);
        // Not after the last page, which would add an empty sheet.
        if (page < last)
            printer.newPage();
    }
    m_tx->setPrintDevice(nullptr);
    const platform::win::PrintTarget printed = run.end(painter);
    if (printed.state == platform::win::PrintTarget::Failed)
        reportPrintFailure(printed.why);
    // Any state but Ready stops the remaining copies; Failed alone is also reported.
    return printed.state == platform::win::PrintTarget::Ready;
}

void sbTvw::reportPrintFailure(const QString &why) const
{
    core::DiagnosticLog::write(u"sbTvw"_s, u"tvPrnDoc"_s, why);
    Sys::syMsgBox(u"注意:印刷できません\r"_s + why);
}

void sbTvw::tvPrnDlg(bool setup, int &copies, int &first, int &last)
{
    first = 1;
    last = m_tx->pageCount();
    const QString fallback = defaultSettingsFile();
    // Tries the document kind's file, then the default file, and stops at the first that can be
    // read, since each success overwrites the record. With neither, the record is taken from the
    // current printer.
    const bool read = (QFile::exists(m_sStFL) && tvRdPrn(m_sStFL))
                      || (m_sStFL != fallback && QFile::exists(fallback) && tvRdPrn(fallback));
    if (!read) {
        platform::win::printerList().select(*m_printer, platform::win::currentPrinter());
        tvGtPrn(*m_printer, platform::win::currentPrinter(), m_printerZoom, m_record);
    }
    tvFitRecord(m_record, page());
    m_printerZoom = tvApPrn(*m_printer, m_record, page(), m_printerZoom);
    // A record with 0 copies opens the dialog with 1.
    m_printer->setCopyCount(std::max<int>(1, m_record.i16(PrnRecord::Copies)));

    const PrnDialogAnswer answer = prnDialog().exec(*m_printer, setup, m_tx->pageCount(), this);
    if (answer.confirmed) {
        // An empty device name stands for printing to a file, so the current printer is left as it
        // is.
        m_toDialogFile = answer.deviceName.isEmpty();
        if (!m_toDialogFile)
            choosePrinter(answer.deviceName, false);
        tvGtPrn(*m_printer, platform::win::currentPrinter(), m_printerZoom, m_record);
        // The record field has 16 bits: 40000 is stored as 32767, while the caller still gets
        // 40000.
        m_record.setI16(PrnRecord::Copies, std::int16_t(std::clamp(answer.copies, 0, 32767)));
        copies = answer.copies;
        // Held within the document: pages 2 to 99 of a document of 5 become 2 to 5.
        first = std::max(1, answer.first);
        last = std::min(m_tx->pageCount(), answer.last);
    } else {
        copies = 0;
    }
    // Runs after a cancel too, and then applies the record as it was before the dialog.
    m_printerZoom = tvApPrn(*m_printer, m_record, page(), m_printerZoom);
}

// The first installed printer whose device name equals the name (prefix: begins with it),
// without regard to case, becomes current; none leaves the current printer.
void sbTvw::choosePrinter(const QString &deviceName, bool prefix)
{
    const auto matches = [&](const QString &installed) {
        return prefix ? installed.startsWith(deviceName, Qt::CaseInsensitive)
                      : installed.compare(deviceName, Qt::CaseInsensitive) == 0;
    };
    // A current printer that matches is kept, even if another match comes earlier in the list. An
    // empty name matches everything here and so changes nothing.
    if (prefix && matches(platform::win::currentPrinter()))
        return;
    for (const QString &installed : platform::win::printerList().names())
        if (matches(installed)) {
            platform::win::setCurrentPrinter(installed);
            return;
        }
}

bool sbTvw::tvRdPrn(const QString &path)
{
    const std::optional<PrnRecord> record = PrnRecord::readFile(path);
    // Returns before anything is changed, so tvPrnDlg can go on to the default file.
    if (!record)
        return false;
    m_record = *record;
    // Fits the stored settings to the page of the present control, so m_tx and its paper code must
    // be set before this.
    tvFitRecord(m_record, page());
    choosePrinter(m_record.deviceName(), true);
    m_printerZoom = tvApPrn(*m_printer, m_record, page(), m_printerZoom);
    return true;
}

void sbTvw::cSetPrn(platform::richtext::TxControl *vTx, const QString &sFL)
{
    if (!vTx)
        return;
    m_tx = vTx;
    workOutPaper();
    tvStFile(sFL, true);
    int copies = 0;
    int first = 1;
    int last = 1;
    tvPrnDlg(true, copies, first, last);
    // Copies above 0 serve as the sign that the dialog was confirmed; 0 counts as cancelled.
    tvSvPrn(copies > 0);
}

// A cancelled setup keeps the stored settings; only a first file is written then, so that the
// job has settings at all.
void sbTvw::tvSvPrn(bool confirmed)
{
    if (m_sStFL.isEmpty())
        m_sStFL = defaultSettingsFile();
    if (!confirmed && QFile::exists(m_sStFL))
        return;
    // Reads the printer back into the record, so the file gets the settings in force now.
    tvGtPrn(*m_printer, platform::win::currentPrinter(), m_printerZoom, m_record);
    core::WriteFailure failure;
    if (!m_record.writeFile(m_sStFL, failure)) {
        core::DiagnosticLog::write(u"sbTvw"_s, u"tvSvPrn"_s, failure.file + u": "_s + failure.reason);
        Sys::syMsgBox(u"警告:"_s + failure.message() + u"\r印刷の設定は保存されていません"_s);
        return;
    }
    // The default gets the same bytes; it is only a fallback, so a failure is only logged.
    const QString fallback = defaultSettingsFile();
    // An existing default is left alone, so setting up one document kind does not change the
    // fallback of the others.
    if (m_sStFL != fallback && !QFile::exists(fallback) && !m_record.writeFile(fallback, failure))
        core::DiagnosticLog::write(u"sbTvw"_s, u"tvSvPrn"_s, failure.file + u": "_s + failure.reason);
}

}  // namespace documents
