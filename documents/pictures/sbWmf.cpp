/*
 * Shows a WMF picture in a modal window that the user resizes to choose the size of the bitmap to
 * be written. Act() runs the steps in a fixed order: load() turns the metafile into a drawing,
 * place() sizes and positions the window, and exec() waits for the answer. The layout is reckoned
 * in twips and converted to pixels when widgets are set. Ok draws the picture again at the size of
 * the picture area and saves it through WorkBitmap; bOk tells whether that succeeded.
 */
#include "documents/pictures/sbWmf.h"

#include "documents/pictures/WorkBitmap.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "platform/wordfile/Metafile.h"
#include "platform/wordfile/PictureFile.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

constexpr int kExtraWidth = 500;   // twips of window around the picture
constexpr int kExtraHeight = 920;  // room for the buttons below it
constexpr double kSvgDotsPerInch = 72.0;  // the size the converter gives its drawing

// Image1: the picture stretched over the whole control.
class PictureArea : public QWidget {
public:
    explicit PictureArea(QWidget *parent) : QWidget(parent) {}
    QSvgRenderer *picture = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!picture)
            return;
        QPainter painter(this);
        picture->render(&painter, QRectF(rect()));
    }
};

int twips(const QWidget *widget, int pixels)
{
    return int(std::lround(platform::win::pixelsToTwips(pixels, widget)));
}

}  // namespace

sbWmf::sbWmf(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"sbWmf"_s);
    setWindowTitle(u"ﾌｫｰﾑのｻｲｽﾞで画像ｻｲｽﾞを指定して下さい"_s);
    // A resizable tool window without minimise and maximise buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setAutoFillBackground(true);
    // The drawing is painted without a background of its own, so the window shows the same white
    // that cmRet_Click() puts under the saved picture.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_image = new PictureArea(this);
    m_image->setObjectName(u"Image1"_s);
    // The order matters: cmRet_Click() takes index 0 as Ok and the other as Cancel.
    const QString captions[] = {u"Ok(&O)"_s, u"Cancel(&C)"_s};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(captions[i], this);
        button->setObjectName(u"cmRet"_s + QString::number(i));
        button->setAutoDefault(false);
        button->resize(platform::win::twipsToPixels(QSize(1095, 375), this));
        connect(button, &QPushButton::clicked, this, [this, i] { cmRet_Click(i); });
        m_cmRet[std::size_t(i)] = button;
    }
}

sbWmf::~sbWmf() = default;

void sbWmf::ActCp(const QString &sFp, std::int32_t nMaxWd, bool &bOk)
{
    Q_UNUSED(sFp);
    Q_UNUSED(nMaxWd);
    bOk = false;
}

void sbWmf::Act(const QString &sFw, const QString &sFp, std::int32_t nMaxWd, bool &bOk)
{
    bOk = false;
    sbWmf form(qobject_cast<QWidget *>(Sys::oActFrm.data()));
    QString reason;
    if (!form.load(sFw, &reason)) {
        Sys::syMsgBox(u"WMF形式の画像を読み込めません ("_s + reason + u')', nullptr, Sys::sAppTtl);
        return;
    }
    form.place(sFp, nMaxWd);
    form.exec();
    // Accepted is 1 and Rejected 0, so closing the window by its title bar counts as Cancel.
    bOk = form.result();
}

sbWmf::Placement sbWmf::wmSetPic(QSize pixels, double twipsPerPixel, std::int32_t nMaxWd, QPoint pointer,
                                 const QRect &business)
{
    int width = int(std::lround(pixels.width() * twipsPerPixel));
    int height = int(std::lround(pixels.height() * twipsPerPixel));
    // A limit of zero or less means none, and a picture is only ever shrunk: 3000 by 1500 under a
    // limit of 2000 becomes 2000 by 1000. The height is worked out first because it needs the old
    // width.
    if (nMaxWd > 0 && nMaxWd < width) {
        height = int(std::lround(double(nMaxWd) / width * height));
        width = nMaxWd;
    }
    int left = int(std::lround(pointer.x() - width / 2.0));
    int top = int(std::lround(pointer.y() - height / 2.0));
    // Pulls the window back inside the right and bottom edges: with an area from 0 to 20000 and a
    // picture 2000 wide, a left of 19000 becomes 17500. Left plus width is used because
    // QRect::right() is one less.
    if (business.isValid()) {
        if (business.left() + business.width() < left + width + kExtraWidth)
            left = business.left() + business.width() - (width + kExtraWidth);
        if (business.top() + business.height() < top + height + kExtraHeight)
            top = business.top() + business.height() - (height + kExtraHeight);
    }
    // Clamping to zero comes last, so a window larger than the area keeps its top left corner at
    // zero or beyond.
    return {QSize(width, height), QRect(std::max(left, 0), std::max(top, 0), width + kExtraWidth, height + kExtraHeight)};
}

bool sbWmf::load(const QString &sFw, QString *reason)
{
    const std::optional<QByteArray> bytes = platform::wordfile::PictureFile::read(sFw, reason);
    if (!bytes)
        return false;
    auto picture = std::make_unique<QSvgRenderer>(platform::wordfile::Metafile::wmfToSvg(*bytes));
    if (!picture->isValid() || picture->defaultSize().isEmpty()) {
        if (reason)
            *reason = u"not a WMF picture this program draws"_s;
        return false;
    }
    // Replaced only after the checks, so a failed load keeps the former picture. The picture area
    // merely borrows the pointer; m_picture owns the drawing.
    m_picture = std::move(picture);
    static_cast<PictureArea *>(m_image)->picture = m_picture.get();
    return true;
}

void sbWmf::place(const QString &sFp, std::int32_t nMaxWd)
{
    m_sFp = sFp;
    // Set before setGeometry() and held until showEvent(), since Qt delivers a hidden widget's
    // resize event only as it is shown; without it, resizeEvent() would stretch the picture just
    // placed.
    m_bPlacing = true;
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    // Scales the drawing to screen pixels: 72 units wide become 96 pixels at 96 dots per inch.
    const QSizeF drawn = m_picture ? QSizeF(m_picture->defaultSize()) * (dpi / kSvgDotsPerInch) : QSizeF();
    const QSize pixels(int(std::lround(drawn.width())), int(std::lround(drawn.height())));
    const QPoint pointer = QCursor::pos();
    const QWidget *over = qobject_cast<QWidget *>(Sys::oActFrm.data());
    QRect business = over ? over->frameGeometry() : QRect();
    // Without an active form the screen's free area bounds the window instead.
    if (business.isEmpty() && screen())
        business = screen()->availableGeometry();
    const auto toTwips = [this](const QRect &r) {
        return QRect(twips(this, r.x()), twips(this, r.y()), twips(this, r.width()), twips(this, r.height()));
    };
    const Placement placed = wmSetPic(pixels, platform::win::pixelsToTwips(1, this), nMaxWd,
                                      QPoint(twips(this, pointer.x()), twips(this, pointer.y())), toTwips(business));
    setGeometry(QRect(platform::win::twipsToPixels(placed.window.topLeft(), this),
                      platform::win::twipsToPixels(placed.window.size(), this)));
    m_image->setGeometry(QRect(QPoint(0, 0), platform::win::twipsToPixels(placed.picture, this)));
    wmArrng(false);
}

void sbWmf::wmArrng(bool stretch)
{
    const QSize button = m_cmRet[0]->size();
    const int bw = twips(this, button.width());
    const int bh = twips(this, button.height());
    const int fw = twips(this, width());
    const int fh = twips(this, height());
    // Width and height follow the window separately, so the user may change the picture's
    // proportions.
    if (stretch)
        m_image->setGeometry(QRect(QPoint(0, 0), platform::win::twipsToPixels(QSize(fw - kExtraWidth, fh - kExtraHeight), this)));
    // Both buttons hang from the bottom right corner. In a window 5000 wide with buttons of 1095,
    // Ok starts at 2490 and Cancel at 3645, which leaves 60 between them and 260 at the right.
    const int top = fh - 60 - bh;
    m_cmRet[0]->move(platform::win::twipsToPixels(QPoint(fw - 2 * bw - 320, top), this));
    m_cmRet[1]->move(platform::win::twipsToPixels(QPoint(fw - bw - 260, top), this));
}

void sbWmf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_bPlacing = false;
    m_cmRet[0]->setFocus();
}

void sbWmf::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!m_bPlacing)
        wmArrng(true);
}

void sbWmf::cmRet_Click(int index)
{
    m_bRet = index == 0;
    if (m_bRet) {
        // The picture area's pixel size becomes the bitmap's size, and drawing afresh avoids
        // scaling up screen pixels.
        QImage bitmap(m_image->size(), QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        // The painter lives only in this block, so it has finished with the bitmap before the
        // save.
        if (m_picture) {
            QPainter painter(&bitmap);
            m_picture->render(&painter, QRectF(bitmap.rect()));
        }
        bitmap.setDotsPerMeterX(WorkBitmap::kDotsPerMeter96);
        bitmap.setDotsPerMeterY(WorkBitmap::kDotsPerMeter96);
        // An area without width or height gives a null image. That or a failed save turns Ok into
        // Rejected, and the window closes all the same.
        m_bRet = !bitmap.isNull() && WorkBitmap::save(bitmap, m_sFp);
    }
    hide();
    done(m_bRet ? Accepted : Rejected);
}

}  // namespace documents
