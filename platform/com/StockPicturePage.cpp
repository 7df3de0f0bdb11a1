/*
 * Shows a picture property as a scaled preview and replaces it with a picture loaded from a file
 * or with a null object. Both buttons end in setEditedValue, which keeps the new value as a
 * pending edit and calls showValue to redraw the preview.
 */
#include "platform/com/StockPicturePage.h"

#include "platform/com/PictureFile.h"
#include "platform/com/SystemError.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace com {

using namespace Qt::StringLiterals;

namespace {

constexpr QSize previewSize(120, 120);

}  // namespace

StockPicturePage::StockPicturePage() : StockPropertyPage(u"ピクチャ"_s, PropertyKind::Picture) {}

QWidget *StockPicturePage::createEditor(QWidget *parent)
{
    auto *editor = new QWidget(parent);
    m_preview = new QLabel(editor);
    m_preview->setObjectName(u"preview"_s);
    m_preview->setFixedSize(previewSize);
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAlignment(Qt::AlignCenter);
    auto *browse = new QPushButton(u"参照(&B)..."_s, editor);
    browse->setObjectName(u"browse"_s);
    auto *clear = new QPushButton(u"クリア(&C)"_s, editor);
    clear->setObjectName(u"clear"_s);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(browse);
    buttons->addWidget(clear);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(editor);
    layout->setContentsMargins({});
    layout->addWidget(m_preview, 0, Qt::AlignTop);
    layout->addLayout(buttons);
    layout->addStretch();

    // The local button named browse hides the method of that name here, hence the explicit this.
    QObject::connect(browse, &QPushButton::clicked, editor, [this] { this->browse(); });
    QObject::connect(clear, &QPushButton::clicked, editor, [this] { setEditedValue(Variant::dispatch(nullptr)); });
    return editor;
}

void StockPicturePage::showValue(const Variant &value)
{
    if (!m_preview)
        return;
    // The image stays null when the value holds no picture, and the preview is then emptied.
    QImage image;
    if (ComPtr<IPicture> picture = queryInterface<IPicture>(value.unknownValue()))
        picture->get_Handle(&image);
    // Four pixels less each way leave room for the frame. A 400 by 200 image becomes 116 by 58;
    // one smaller than the preview is enlarged.
    m_preview->setPixmap(image.isNull() ? QPixmap()
                                        : QPixmap::fromImage(image.scaled(previewSize - QSize(4, 4), Qt::KeepAspectRatio)));
}

void StockPicturePage::browse()
{
    const QString title = u"ピクチャの参照"_s;
    const QString path = QFileDialog::getOpenFileName(
        m_preview->window(), title, {},
        u"ピクチャ (*.bmp *.dib *.gif *.jpg *.jpeg *.png *.ico *.cur);;すべてのファイル (*)"_s);
    if (path.isEmpty())
        return;
    ComPtr<IPictureDisp> picture;
    if (const HRESULT hr = loadPictureFile(path, picture); failed(hr)) {
        // systemMessage has a text only for codes of the form 0x8007nnnn; others get the general
        // sentence. The value is not touched on failure.
        const QString reason = systemMessage(hr).value_or(u"ピクチャとして読み込めないファイルです。"_s);
        QMessageBox::warning(m_preview->window(), title, u"%1 (%2)"_s.arg(reason, resultCodeText(hr)));
        return;
    }
    setEditedValue(Variant::dispatch(picture.get()));
}

}  // namespace com
