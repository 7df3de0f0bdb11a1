/*
 * Builds and shows a modal box in one go: the constructor draws the picture, lays out the labels
 * and buttons, wires the buttons and places the box on the primary screen, and `run` keeps it on
 * the stack until it is closed. The two helpers before the class serve the constructor alone. The
 * build line takes its version from the module.
 */
#include "keybar/pages/FkAboutBox.h"

#include "keybar/FkModule.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace keybar {

using namespace Qt::StringLiterals;

namespace {

// The box's picture: a column of function keys.
QPixmap aboutPicture()
{
    QPixmap picture(60, 150);
    picture.fill(QColor(0x1F, 0x3A, 0x5F));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    for (int key = 0; key < 4; ++key) {
        // The caps start at 8, 43, 78 and 113 and are 28 high, so the last ends at 141, within the
        // picture's 150. Another key needs a taller picture.
        const QRectF cap(8, 8 + key * 35, 44, 28);
        painter.setPen(QColor(0x9F, 0xB6, 0xD4));
        painter.setBrush(QColor(0xE8, 0xEE, 0xF6));
        painter.drawRoundedRect(cap, 4, 4);
        painter.setPen(QColor(0x1F, 0x3A, 0x5F));
        painter.drawText(cap, Qt::AlignCenter, u"F%1"_s.arg(key + 1));
    }
    return picture;
}

QLabel *text(QWidget *parent, const QString &content, const QString &name = {})
{
    // The parent owns the label. Word wrap lets the long notices fold to the width the grid gives
    // them.
    auto *label = new QLabel(content, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

}  // namespace

FkAboutBox::FkAboutBox(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(u"TavloMan ﾊﾞｰｼﾞｮﾝ情報"_s);
    QFont dialogFont(u"ＭＳ Ｐゴシック"_s);
    dialogFont.setPointSize(9);
    setFont(dialogFont);

    auto *picture = new QLabel(this);
    picture->setPixmap(aboutPicture());
    auto *control = text(this, u"FunctionKey ActiveX Control"_s, u"control"_s);
    // The build line: the control's name as the box shows it, and the library's version.
    control->setText(control->text().left(63) + u" - (Build %1)"_s.arg(QString::fromUtf16(FkModule::version)));

    auto *separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QPushButton *web = buttons->addButton(u"Qel &WEBｻｲﾄ"_s, QDialogButtonBox::ActionRole);
    web->setObjectName(u"web"_s);

    auto *layout = new QGridLayout(this);
    // The picture spans rows 0 to 3 beside the four texts; a text added there must move the
    // separator and the bottom row down too.
    layout->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
    layout->addWidget(text(this, u"TavloMan Ver.1.0J"_s), 0, 1);
    layout->addWidget(control, 1, 1);
    layout->addWidget(text(this, u"Copyright (C) Qel. All rights reserved."_s), 2, 1);
    layout->addWidget(text(this, u"FunctionKeyｺﾝﾄﾛｰﾙはﾌｧﾝｸｼｮﾝｷｰへのｼｮｰﾄｶｯﾄを実現するｺﾝﾎﾟｰﾈﾝﾄです。"
                                 u"洗練されたｶｽﾀﾑｲﾝﾀﾌｪｰｽの構築に利用できます。"_s), 3, 1);
    layout->addWidget(separator, 4, 0, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(text(this, u"警告：このﾌﾟﾛｸﾞﾗﾑは著作権法および国際条約により保護されています。"
                                 u"このﾌﾟﾛｸﾞﾗﾑの全部または一部を無断で複製または頒布すると、法律により罰せられます。"_s), 1);
    bottom->addWidget(buttons, 0, Qt::AlignTop);
    layout->addLayout(bottom, 5, 0, 1, 2);
    layout->setColumnMinimumWidth(1, 280);

    // Only OK has the accept role, so only OK raises `accepted`. The web button has the action
    // role and leaves the box open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(web, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(makerPage); });

    // The size must be settled before the move, because centring uses it.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft() + centredOn(screen->geometry().size(), frameGeometry().size()));
}

void FkAboutBox::run(QWidget *owner)
{
    FkAboutBox box(owner);
    box.exec();
}

QPoint FkAboutBox::centredOn(const QSize &screen, const QSize &window)
{
    // The offset counts from the screen's top left corner, which the caller adds: 400 x 300 on
    // 1920 x 1080 gives (760, 390). A window larger than the screen gives a negative offset.
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

}  // namespace keybar
