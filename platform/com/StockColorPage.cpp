/*
 * Offers colours to pick from and hands the choice on as a VT_UI4 value. A click in the list or a
 * colour from the dialog goes to setEditedValue, which comes back through showValue; that keeps
 * the colour in m_shown, switches to the set it belongs to and refills the list. fillColors marks
 * the entry equal to m_shown, so m_shown has to be set before it runs.
 */
#include "platform/com/StockColorPage.h"

#include "platform/com/OleColor.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace com {

using namespace Qt::StringLiterals;

namespace {

struct NamedColor {
    OleColor color;
    const char16_t *name;
};

// The low byte is red and the third byte blue, so 0x0000FF is red and 0xFF0000 is blue.
constexpr NamedColor standardColors[] = {
    {0x000000, u"黒"},     {0x000080, u"濃い赤"},   {0x008000, u"濃い緑"}, {0x008080, u"オリーブ"},
    {0x800000, u"濃い青"}, {0x800080, u"紫"},       {0x808000, u"青緑"},   {0xC0C0C0, u"銀"},
    {0x808080, u"灰色"},   {0x0000FF, u"赤"},       {0x00FF00, u"緑"},     {0x00FFFF, u"黄"},
    {0xFF0000, u"青"},     {0xFF00FF, u"赤紫"},     {0xFFFF00, u"水色"},   {0xFFFFFF, u"白"},
};

// The position, counted from 0, is the system colour number: entry 5 is added as systemColorFlag |
// 5. Inserting or moving an entry would change the colours that later names stand for.
constexpr const char16_t *systemColorNames[] = {
    u"スクロール バー", u"デスクトップ", u"アクティブ タイトル バー", u"非アクティブ タイトル バー",
    u"メニュー", u"ウィンドウの背景", u"ウィンドウの枠", u"メニューのテキスト", u"ウィンドウのテキスト",
    u"アクティブ タイトル バーのテキスト", u"アクティブな境界線", u"非アクティブな境界線",
    u"アプリケーション作業領域", u"強調表示", u"強調表示されたテキスト", u"ボタンの表面", u"ボタンの影",
    u"淡色表示のテキスト", u"ボタンのテキスト", u"非アクティブ タイトル バーのテキスト",
    u"ボタンの強調表示", u"ボタンの濃い影", u"ボタンの明るい部分", u"ヒントのテキスト", u"ヒントの背景",
};

QPixmap swatch(OleColor color, QSize size)
{
    QPixmap pixmap(size);
    // A colour that translateColor gives no value for is drawn black.
    pixmap.fill(QColor::fromRgb(translateColor(color).value_or(qRgb(0, 0, 0))));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The outline reaches one pixel beyond the rectangle's size, so a 24 by 14 swatch draws 23 by
    // 13 to keep its right and bottom edges visible.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

}  // namespace

StockColorPage::StockColorPage() : StockPropertyPage(u"色"_s, PropertyKind::Color) {}

QWidget *StockColorPage::createEditor(QWidget *parent)
{
    auto *editor = new QWidget(parent);
    m_colorSet = new QComboBox(editor);
    m_colorSet->setObjectName(u"colorSet"_s);
    m_colorSet->addItems({u"標準の色"_s, u"システム カラー"_s});
    m_colors = new QListWidget(editor);
    m_colors->setObjectName(u"colors"_s);
    m_colors->setIconSize(QSize(24, 14));
    m_sample = new QLabel(editor);
    auto *anyColor = new QPushButton(u"色の編集(&E)..."_s, editor);
    anyColor->setObjectName(u"anyColor"_s);

    auto *form = new QFormLayout;
    form->addRow(u"カラー パレット(&C):"_s, m_colorSet);
    auto *layout = new QVBoxLayout(editor);
    layout->setContentsMargins({});
    layout->addLayout(form);
    layout->addWidget(m_colors, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(m_sample);
    row->addStretch();
    row->addWidget(anyColor);
    layout->addLayout(row);

    // activated comes from the user's choice only, so setCurrentIndex in showValue does not fill
    // the list a second time.
    QObject::connect(m_colorSet, &QComboBox::activated, editor, [this](int set) {
        fillColors(set == 1);
    });
    QObject::connect(m_colors, &QListWidget::itemClicked, editor, [this](QListWidgetItem *item) {
        // The colour is read out first: setEditedValue can lead to fillColors, whose clear()
        // deletes this item.
        setEditedValue(Variant::ui4(item->data(Qt::UserRole).toUInt()));
    });
    QObject::connect(anyColor, &QPushButton::clicked, editor, [this] { chooseAnyColor(); });
    fillColors(false);
    return editor;
}

void StockColorPage::fillColors(bool systemColors)
{
    m_colors->clear();
    auto add = [this](OleColor color, const QString &name) {
        auto *item = new QListWidgetItem(QIcon(swatch(color, m_colors->iconSize())), name, m_colors);
        item->setData(Qt::UserRole, color);
        if (color == m_shown)
            m_colors->setCurrentItem(item);
    };
    if (systemColors) {
        for (std::size_t i = 0; i < std::size(systemColorNames); ++i)
            add(systemColorFlag | static_cast<OleColor>(i), QString::fromUtf16(systemColorNames[i]));
    } else {
        for (const NamedColor &named : standardColors)
            add(named.color, QString::fromUtf16(named.name));
    }
}

void StockColorPage::showValue(const Variant &value)
{
    // The pointer is null until createEditor has run and again once the widget is destroyed.
    if (!m_colors)
        return;
    // toUInt32 writes only on success, so a value that does not convert shows as 0, black.
    std::uint32_t color = 0;
    value.toUInt32(color);
    m_shown = color;
    const bool systemColor = (color & systemColorFlag) != 0;
    m_colorSet->setCurrentIndex(systemColor ? 1 : 0);
    fillColors(systemColor);
    m_sample->setPixmap(swatch(color, QSize(48, 20)));
}

void StockColorPage::chooseAnyColor()
{
    const QColor initial = QColor::fromRgb(translateColor(m_shown).value_or(qRgb(0, 0, 0)));
    const QColor chosen = QColorDialog::getColor(initial, m_colors->window(), u"色の編集"_s);
    // A cancelled dialog returns an invalid colour, and the value stays as it was.
    if (chosen.isValid())
        setEditedValue(Variant::ui4(toOleColor(chosen.rgb())));
}

}  // namespace com
