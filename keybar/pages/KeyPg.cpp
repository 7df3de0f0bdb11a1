/*
 * Lets the user edit one key set of the control at a time, and one item within it. The set shown
 * is m_current, counted from 1 with 0 for no set, and the item is m_item, counted from 0. Loading
 * runs from LoadKeySet to LoadKeyItem, which fills the widgets and clears the change mask. Edits
 * then set bits in m_mask, and CommitKeySet passes through SaveKeyItem to write the marked
 * properties back. Loading overwrites the widgets, so whatever is to be kept must be saved first.
 */
#include "keybar/pages/KeyPg.h"

#include "keybar/FkKeyItem.h"
#include "keybar/pages/FkPageMessages.h"
#include "platform/com/OleColor.h"
#include "platform/com/PictureFile.h"
#include "platform/com/PropertyFrame.h"
#include "platform/com/SystemError.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QMessageBox>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

// Stored as an item's colour, this value means that the item has no colour of its own: the box is
// checked and the swatch shows the style set's colour.
constexpr OleColor followsStyle = 0xFFFFFFFFu;

// Marks kept in m_mask, one for each property that SaveKeyItem writes only when changed. The three
// colours have their bits in itemColors, so a new bit must avoid 0x10, 0x20 and 0x80 as well.
enum ItemBit : std::uint16_t {
    ButtonIndexBit = 0x04,
    EnabledBit = 0x08,
    PictureBit = 0x40,
    AllBits = 0xFF,
};

// The key item's member numbers.
enum ItemDispId : DispId {
    BackColorId = 1,
    ButtonIndexId = 2,
    EnabledId = 4,
    ForeColorId = 5,
    MaskColorId = 8,
};

// Ties a colour's change bit and member number to its widgets' texts. The initial colour is shown
// when there is no key set, and stands in when no active style set can be read.
struct ItemColor {
    std::uint16_t bit;
    DispId id;
    OleColor initial;
    bool followsForeColor;  // else the style set's BackColor
    const char16_t *name;
    const char16_t *label;
    const char16_t *useStyleCaption;
};

// The position in this table is the index shared by m_swatches, m_useStyleColors, m_loadedColors
// and m_editedColors. The constructor lists the initial colours in the same order, so a change
// here must be made there too.
constexpr std::array<ItemColor, 3> itemColors = {{
    {0x10, BackColorId, systemButtonFace, false, u"BackColor", u"BackC&olor :", u"ｽﾀｲﾙｾｯﾄを利用(&U)"},
    {0x20, ForeColorId, systemWindowText, true, u"ForeColor", u"&ForeColor :", u"ｽﾀｲﾙｾｯﾄを利用(&S)"},
    {0x80, MaskColorId, systemButtonFace, false, u"MaskColor", u"&MaskColor :", u"ｽﾀｲﾙｾｯﾄを利用(&E)"},
}};

const QString pictureTitle = u"ﾋﾟｸﾁｬの参照"_s;
// Double semicolons separate the entries of the dialog's type list, and the patterns in brackets
// decide which files each entry shows.
const QString pictureFilter = u"すべてのﾋﾟｸﾁｬﾌｧｲﾙ (*.bmp *.cur *.dib *.emf *.ico *.wmf);;ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp *.dib);;"
                              u"ｱｲｺﾝ (*.ico *.cur);;ﾒﾀﾌｧｲﾙ (*.wmf *.emf);;すべてのﾌｧｲﾙ (*)"_s;

std::int32_t countOf(IFkKeySets &sets)
{
    std::int32_t count = 0;
    sets.get_Count(&count);
    return count;
}

// The result is null when the collection yields no set, so callers test it before use. Positions
// count from 1 here, unlike item indexes.
ComPtr<IFkKeySet> setAt(IFkKeySets &sets, std::int32_t index)
{
    ComPtr<IFkKeySet> set;
    sets.get_Item(Variant::i4(index), set.put());
    return set;
}

QLabel *sunkenLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFixedWidth(90);
    return label;
}

}  // namespace

// The system's own text wins when there is one; otherwise the code is looked up below. The code is
// appended in hexadecimal without a prefix: 0x800A0035 with no system text gives "File not found,
// (800a0035)".
QString pictureErrorText(HRESULT hr)
{
    const QString code = QString::number(static_cast<std::uint32_t>(hr), 16);
    if (const std::optional<QString> system = systemMessage(hr))
        return u"%1, (%2)\n"_s.arg(*system, code);
    QString text;
    switch (static_cast<std::uint32_t>(hr)) {
    case 0x800A0034:
    case 0x800A0040: text = u"Bad file name or number"_s; break;
    case 0x800A0035: text = u"File not found"_s; break;
    case 0x800A0046: text = u"Permission denied"_s; break;
    case 0x800A004B: text = u"Path/file access error"_s; break;
    case 0x800A004C: text = u"Path not found"_s; break;
    case 0x800A0141: text = u"Invalid file format"_s; break;
    case 0x800A01E1: text = u"Invalid picture"_s; break;
    default: text = u"Unspecified Error"_s; break;
    }
    // Both arguments go in with a single arg call, so a percent sign and digit inside the message
    // text are not taken for a placeholder.
    return u"%1, (%2)"_s.arg(text, code);
}

// m_editedColors is copied from m_loadedColors, which works only while the class declares
// m_loadedColors first, as members are initialised in order of declaration.
KeyPg::KeyPg(IUnknown *outer)
    : FkSetPage(outer, u"ｷｰｾｯﾄ"_s), m_loadedColors{systemButtonFace, systemWindowText, systemButtonFace},
      m_editedColors(m_loadedColors)
{
}

// Fetched from the control on each call and not kept, so the result can be null whenever the page
// has no control.
ComPtr<IFkKeySets> KeyPg::keySets() const
{
    ComPtr<IFkKeySets> sets;
    if (const ComPtr<IFkey> fkey = control())
        fkey->get_KeySets(sets.put());
    return sets;
}

// Null if the control, the current set or the item is not there. Index 0 is F1.
ComPtr<IFkKeyItem> KeyPg::itemAt(std::int16_t index) const
{
    ComPtr<IFkKeyItem> item;
    if (const ComPtr<IFkKeySets> sets = keySets())
        if (const ComPtr<IFkKeySet> set = setAt(*sets, m_current))
            set->get_FKeyItems(Variant::i4(index), item.put());
    return item;
}

void KeyPg::buildWindow(QWidget *window)
{
    // The fields wrap widgets of one particular window, so entries from an earlier build must go
    // before new ones are added.
    m_fields.clear();
    auto *grid = new QGridLayout(window);
    addSetRow(window, grid, u"削除(&R)"_s);

    auto *itemsRow = new QHBoxLayout;
    auto *separator = new QFrame(window);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    itemsRow->addWidget(new QLabel(u"FKeyItems"_s, window));
    itemsRow->addWidget(separator, 1);
    grid->addLayout(itemsRow, 2, 0, 1, -1);

    m_itemIndex = sunkenLabel(window, u"ItemIndex"_s);
    m_itemUpDown = new FkUpDown(m_itemIndex, window);
    m_itemUpDown->setObjectName(u"ItemSpin"_s);
    m_itemKey = sunkenLabel(window, u"ItemKey"_s);
    auto *itemRow = new QHBoxLayout;
    itemRow->addWidget(m_itemIndex);
    itemRow->addWidget(m_itemUpDown);
    itemRow->addStretch();
    itemRow->addWidget(new QLabel(u"Key :"_s, window));
    itemRow->addWidget(m_itemKey);
    grid->addWidget(new QLabel(u"Index :"_s, window), 3, 0);
    grid->addLayout(itemRow, 3, 1, 1, -1);

    auto *left = new QGridLayout;
    // The buddy link makes the letter after the ampersand in the label move the focus to the
    // widget.
    auto labelled = [&](int row, const QString &label, QWidget *widget) {
        auto *caption = new QLabel(label, window);
        caption->setBuddy(widget);
        left->addWidget(caption, row, 0);
        left->addWidget(widget, row, 1);
    };
    m_caption = new QLineEdit(window);
    m_caption->setObjectName(u"Caption"_s);
    labelled(0, u"&Caption :"_s, m_caption);
    m_toolTip = new QLineEdit(window);
    m_toolTip->setObjectName(u"ToolTipText"_s);
    labelled(1, u"&ToolTipText :"_s, m_toolTip);
    auto *buttonIndex = new QLineEdit(window);
    buttonIndex->setObjectName(u"ButtonIndex"_s);
    buttonIndex->setFixedWidth(64);
    labelled(2, u"&ButtonIndex :"_s, buttonIndex);
    m_fields.push_back(Field{ButtonIndexBit, ButtonIndexId, FkPageField::number(buttonIndex)});
    for (std::size_t i = 0; i < itemColors.size(); ++i) {
        auto *swatch = new FkColorSwatch(window);
        swatch->setObjectName(QString::fromUtf16(itemColors[i].name));
        auto *useStyle = new QCheckBox(QString::fromUtf16(itemColors[i].useStyleCaption), window);
        useStyle->setObjectName(u"UseStyle"_s + QString::fromUtf16(itemColors[i].name));
        m_swatches[i] = swatch;
        m_useStyleColors[i] = useStyle;
        auto *row = new QHBoxLayout;
        row->addWidget(swatch);
        row->addWidget(useStyle);
        row->addStretch();
        auto *caption = new QLabel(QString::fromUtf16(itemColors[i].label), window);
        caption->setBuddy(swatch);
        left->addWidget(caption, static_cast<int>(3 + i), 0);
        left->addLayout(row, static_cast<int>(3 + i), 1);
        // Each swatch opens the same dialog, which edits all three colours together.
        QObject::connect(swatch, &FkColorSwatch::clicked, window, [this] { EditKeyColors(); });
        // The clicked signal comes from the user only, so the setChecked calls made while loading
        // do not mark a change.
        QObject::connect(useStyle, &QCheckBox::clicked, window, [this, i] { UseStyleColorClicked(i); });
    }

    auto *pictureGroup = new QGroupBox(u" ﾋﾟｸﾁｬ "_s, window);
    m_preview = new FkPicturePreview(pictureGroup);
    m_preview->setObjectName(u"Preview"_s);
    m_browse = new QPushButton(u"参照(&W)..."_s, pictureGroup);
    m_browse->setObjectName(u"Browse"_s);
    m_clear = new QPushButton(u"ｸﾘｱ(&P)"_s, pictureGroup);
    m_clear->setObjectName(u"ClearPicture"_s);
    auto *pictureButtons = new QVBoxLayout;
    pictureButtons->addWidget(m_browse);
    pictureButtons->addWidget(m_clear);
    pictureButtons->addStretch();
    auto *pictureLayout = new QHBoxLayout(pictureGroup);
    pictureLayout->addWidget(m_preview);
    pictureLayout->addLayout(pictureButtons);
    auto *enabled = new QCheckBox(u"Enable&d"_s, window);
    enabled->setObjectName(u"Enabled"_s);
    enabled->setLayoutDirection(Qt::RightToLeft);
    m_fields.push_back(Field{EnabledBit, EnabledId, FkPageField::flag(enabled)});
    auto *right = new QVBoxLayout;
    right->addWidget(pictureGroup);
    right->addWidget(enabled);
    right->addStretch();

    grid->addLayout(left, 4, 0, 1, 2);
    grid->addLayout(right, 4, 2);
    grid->setRowStretch(5, 1);

    // Connected only after the last push_back: each handler holds a reference into m_fields, and a
    // later insertion could move the elements and leave it dangling.
    for (Field &f : m_fields)
        f.field.onEdited(window, [this, &f] { trackChange(f); });
    // textChanged also fires when the page itself calls setText, so loading an item dirties the
    // page for a moment; LoadKeyItem and LoadKeySet reset the state at their end.
    for (QLineEdit *text : {m_caption.data(), m_toolTip.data()})
        QObject::connect(text, &QLineEdit::textChanged, window, [this] { SetDirty(true); });
    // Without a key set, the text typed here is the key for a set still to be inserted, not an
    // edit of an existing one, so it leaves the page unmarked.
    QObject::connect(m_keyField, &QLineEdit::textChanged, window, [this] {
        if (m_current > 0) {
            SetDirty(true);
            m_keyEdited = true;
        }
    });
    QObject::connect(m_itemUpDown, &FkUpDown::deltaPos, window, [this](int position, int delta) { navigateItems(position, delta); });
    QObject::connect(m_browse, &QPushButton::clicked, window, [this] { BrowsePicture(); });
    QObject::connect(m_clear, &QPushButton::clicked, window, [this] { ClearPicture(); });
    // With the window as context object, the connection ends when the window is destroyed, so the
    // handler cannot reach widgets that are gone.
    QObject::connect(&FkPageMessages::instance(), &FkPageMessages::toKeySetPage, window, [this](FkPageMessage message) {
        if (message == FkPageMessage::AddRemoveStyleSet)
            showStyleColors();
    });
}

// Opening starts at key set 1, item F1, when there is a key set.
void KeyPg::windowOpened()
{
    const ComPtr<IFkKeySets> sets = keySets();
    if (!sets)
        return;
    m_count = static_cast<std::int16_t>(countOf(*sets));
    if (m_count >= 1) {
        m_current = 1;
        m_item = 0;
        m_itemUpDown->setRange(0, itemCount - 1);
    } else {
        m_itemUpDown->setRange(0, 0);
    }
    m_itemUpDown->setPosition(m_item);
    // With three sets the range becomes 1 to 3. It is set before the position so that the position
    // falls within it.
    m_setUpDown->setRange(m_current, m_count);
    m_setUpDown->setPosition(m_current);
    LoadKeySet();
    // LoadKeyItem clears the mask, but ClearKeyPage does not, so a page opened without a key set
    // needs this reset.
    m_mask = 0;
    SetDirty(false);
}

// The site is not told that the page is clean: the frame asks after applying.
HRESULT KeyPg::Apply()
{
    // Without a window there are no edits to write. Passing true lets an edited key rename the set
    // as part of the commit.
    if (window())
        CommitKeySet(true);
    clearDirty();
    return S_OK;
}

// Whatever property is asked for, the whole set is loaded again, which returns to the first item
// and drops unapplied edits.
HRESULT KeyPg::EditProperty(DispId)
{
    if (window())
        LoadKeySet();
    return S_OK;
}

void KeyPg::commitSet(bool rename)
{
    CommitKeySet(rename);
}

void KeyPg::loadSet()
{
    LoadKeySet();
}

void KeyPg::insertSet(std::int32_t index, const QString &key)
{
    InsertKeySet(index, key);
}

// Compares with the loaded value instead of just noting an edit. If ButtonIndex was loaded as 3,
// typing 5 sets bit 0x04 and typing 3 again clears it, though the page stays dirty.
void KeyPg::trackChange(Field &changed)
{
    if (changed.field.differs())
        m_mask |= changed.bit;
    else
        m_mask &= static_cast<std::uint16_t>(~changed.bit);
    SetDirty(true);
}

// Moving to another item writes the one left at once; Cancel in the frame does not undo it.
void KeyPg::navigateItems(int position, int delta)
{
    // A step past either end is ignored before anything is written: position 0 with delta -1 gives
    // -1 and returns.
    const int target = position + delta;
    if (target < 0 || target >= itemCount)
        return;
    // Must precede LoadKeyItem, which overwrites the widgets and clears the mask that says what to
    // write.
    SaveKeyItem(static_cast<std::int16_t>(position), true);
    m_item = static_cast<std::int16_t>(target);
    LoadKeyItem(m_item);
}

// Finds the colour an item takes when it has none of its own: ForeColor or BackColor of the active
// style set, as the table says, or the initial colour when there is no such set.
OleColor KeyPg::styleColor(std::size_t color) const
{
    const ComPtr<IFkey> fkey = control();
    std::int32_t position = 0;
    ComPtr<IFkStyleSets> styleSets;
    ComPtr<IFkStyleSet> style;
    // Positions of style sets count from 1, so 0 or less means that none is active and the lookup
    // is skipped.
    if (fkey && succeeded(fkey->get_assi(&position)) && position > 0 && succeeded(fkey->get_StyleSets(styleSets.put())))
        styleSets->get_Item(Variant::i4(position), style.put());
    if (!style)
        return itemColors[color].initial;
    OleColor value = itemColors[color].initial;
    itemColors[color].followsForeColor ? style->get_ForeColor(&value) : style->get_BackColor(&value);
    return value;
}

// The active style set may have changed: the colours that follow it show the new one. The item is
// not loaded again, so that edits not yet applied stay.
void KeyPg::showStyleColors()
{
    for (std::size_t i = 0; i < itemColors.size(); ++i) {
        if (!m_useStyleColors[i]->isChecked())
            continue;
        // The edited colour follows along with the swatch, so if the user later clears the box,
        // SaveKeyItem writes the colour then on show as the item's own.
        m_editedColors[i] = styleColor(i);
        m_swatches[i]->setColor(m_editedColors[i]);
    }
}

void KeyPg::showPicture()
{
    QImage image;
    if (const ComPtr<IPicture> picture = queryInterface<IPicture>(m_heldPicture.get()))
        picture->get_Handle(&image);
    m_preview->setPicture(image);
    // Clear is usable only while a picture is held, so each change of m_heldPicture is followed by
    // a call to this method.
    m_clear->setEnabled(m_heldPicture != nullptr);
}

void KeyPg::LoadKeySet()
{
    if (const ComPtr<IFkKeySets> sets = keySets()) {
        if (m_current == 0) {
            ClearKeyPage();
        } else {
            // Controls are disabled only when there is no set, and the way out of that state leads
            // through set 1. Enabling comes before LoadKeyItem so that showPicture has the last
            // word on the Clear button.
            if (m_current == 1)
                EnableKeyControls(true);
            if (const ComPtr<IFkKeySet> set = setAt(*sets, m_current)) {
                set->get_Key(&m_loadedKey);
                m_keyField->setText(m_loadedKey);
                m_item = 0;
                m_itemUpDown->setPosition(0);
                LoadKeyItem(0);
            }
        }
    }
    // Setting the key text above may have fired the handler that marks the key as edited and the
    // page as dirty; both are undone here.
    m_keyEdited = false;
    SetDirty(false);
}

// Unapplied edits of the item are dropped; an edited key keeps the page dirty.
void KeyPg::LoadKeyItem(std::int16_t index)
{
    const ComPtr<IFkKeyItem> item = itemAt(index);
    if (!item)
        return;
    QString text;
    item->get_Key(&text);
    m_itemKey->setText(text);
    item->get_Caption(&text);
    m_caption->setText(text);
    item->get_ToolTipText(&text);
    m_toolTip->setText(text);
    // Loading also gives each field the value that later edits are compared with.
    for (Field &f : m_fields)
        f.field.load(read(*item, f.id));
    for (std::size_t i = 0; i < itemColors.size(); ++i) {
        std::uint32_t color = 0;
        read(*item, itemColors[i].id).toUInt32(color);
        m_loadedColors[i] = color;
        m_useStyleColors[i]->setChecked(color == followsStyle);
        // The loaded colour keeps the marker value while the edited one gets a real colour to
        // show. For a stored 0xFFFFFFFF the swatch thus shows the style set's colour, and for any
        // other value that value itself.
        m_editedColors[i] = color == followsStyle ? styleColor(i) : color;
        m_swatches[i]->setColor(m_editedColors[i]);
    }
    if (ComPtr<IPictureDisp> picture; succeeded(item->get_Picture(picture.put()))) {
        m_heldPicture = picture;
        showPicture();
    }
    m_mask = 0;
    if (!m_keyEdited)
        SetDirty(false);
}

// Called with m_current at 0, so clearing the key does not count as an edit. The values are more
// than display: the first set inserted takes them for its item, with caption F1, Enabled on and
// colours that follow the style set.
void KeyPg::ClearKeyPage()
{
    m_indexField->setText(u"1"_s);
    m_keyField->clear();
    m_itemKey->clear();
    m_caption->setText(u"F1"_s);
    m_toolTip->clear();
    for (Field &f : m_fields)
        f.field.show(f.id == EnabledId ? 1 : 0);
    for (std::size_t i = 0; i < itemColors.size(); ++i) {
        m_useStyleColors[i]->setChecked(true);
        m_editedColors[i] = m_loadedColors[i] = itemColors[i].initial;
        m_swatches[i]->setColor(m_editedColors[i]);
    }
    m_heldPicture.reset();
    showPicture();
    EnableKeyControls(false);
}

// Key, Insert and the set's up-down stay usable without a key set, so that one can be inserted.
void KeyPg::EnableKeyControls(bool enable)
{
    std::vector<QWidget *> widgets = {m_indexField, m_removeButton, m_itemUpDown, m_caption, m_toolTip, m_browse, m_clear};
    for (const Field &f : m_fields)
        widgets.push_back(f.field.widget());
    for (std::size_t i = 0; i < itemColors.size(); ++i) {
        widgets.push_back(m_swatches[i]);
        widgets.push_back(m_useStyleColors[i]);
    }
    for (QWidget *widget : widgets)
        widget->setEnabled(enable);
}

// The swatch stays as it is: a colour of the item's own only shows once it is loaded again.
void KeyPg::UseStyleColorClicked(std::size_t color)
{
    // The bit is set when the box disagrees with the loaded state. For an item that followed the
    // style set, clearing the box sets the bit and checking it again removes it.
    const bool follows = m_useStyleColors[color]->isChecked();
    if (follows != (m_loadedColors[color] == followsStyle))
        m_mask |= itemColors[color].bit;
    else
        m_mask &= static_cast<std::uint16_t>(~itemColors[color].bit);
    SetDirty(true);
}

// A colour that follows the style set changes the item only once its box is cleared.
void KeyPg::EditKeyColors()
{
    // The dialog works on a temporary item filled with the edited colours, so the real item stays
    // untouched until SaveKeyItem runs.
    const ComPtr<FkKeyItem> scratch = make<FkKeyItem>(nullptr, QString());
    for (std::size_t i = 0; i < itemColors.size(); ++i)
        write(*scratch, itemColors[i].id, Variant::ui4(m_editedColors[i]));
    IUnknown *object = static_cast<IFkKeyItem *>(scratch.get());
    showPropertyFrame(window(), u"色"_s, std::span(&object, 1), std::span(&CLSID_StockColorPage, 1));
    for (std::size_t i = 0; i < itemColors.size(); ++i) {
        std::uint32_t color = 0;
        read(*scratch, itemColors[i].id).toUInt32(color);
        m_editedColors[i] = color;
        // For a colour that follows the style set only the choice is kept in m_editedColors;
        // clearing the box is what marks it for writing.
        if (m_loadedColors[i] != followsStyle && m_loadedColors[i] != color) {
            m_mask |= itemColors[i].bit;
            SetDirty(true);
        }
        m_swatches[i]->setColor(color);
    }
}

// A picture that cannot be loaded leaves the held one as it was.
void KeyPg::BrowsePicture()
{
    const QString path = QFileDialog::getOpenFileName(window(), pictureTitle, {}, pictureFilter);
    // An empty path means that the user cancelled the dialog.
    if (path.isEmpty())
        return;
    ComPtr<IPictureDisp> picture;
    if (const HRESULT hr = loadPictureFile(path, picture); failed(hr)) {
        QMessageBox box(QMessageBox::NoIcon, pictureTitle, pictureErrorText(hr), QMessageBox::Ok, window());
        box.exec();
        return;
    }
    m_heldPicture = picture;
    // Pictures are not compared with the loaded one, so choosing the same file again still counts
    // as a change.
    m_mask |= PictureBit;
    SetDirty(true);
    showPicture();
}

void KeyPg::ClearPicture()
{
    // With nothing held and the bit set, SaveKeyItem hands the item a null picture, which is how
    // the removal reaches it.
    m_heldPicture.reset();
    m_mask |= PictureBit;
    SetDirty(true);
    showPicture();
}

// Caption and tooltip are always written; the rest as the change mask says. A button below -1
// becomes -1; one the set refuses shows as the item has it.
void KeyPg::SaveKeyItem(std::int16_t index, bool relayoutAfter)
{
    // Without a current set there is no item to write to, and the mask is then left as it is.
    if (const ComPtr<IFkKeyItem> item = m_current > 0 ? itemAt(index) : nullptr) {
        item->put_Caption(m_caption->text());
        item->put_ToolTipText(m_toolTip->text());
        for (Field &f : m_fields) {
            if (!(m_mask & f.bit))
                continue;
            // Corrected in the field before its value is read for writing, so -5 is shown and
            // written as -1.
            if (f.id == ButtonIndexId && f.field.current() < -1)
                f.field.show(-1);
            // A refused value is replaced on the page by the one the item still has; an accepted
            // one becomes the base for later comparisons.
            if (failed(write(*item, f.id, f.field.value())))
                f.field.load(read(*item, f.id));
            else
                f.field.keep();
        }
        for (std::size_t i = 0; i < itemColors.size(); ++i) {
            if (!(m_mask & itemColors[i].bit))
                continue;
            write(*item, itemColors[i].id, Variant::ui4(m_useStyleColors[i]->isChecked() ? followsStyle : m_editedColors[i]));
            std::uint32_t color = 0;
            // Read back instead of assumed, so that m_loadedColors holds what the item really has
            // even if it refused or altered the value.
            read(*item, itemColors[i].id).toUInt32(color);
            m_loadedColors[i] = color;
        }
        if (m_mask & PictureBit)
            item->put_Picture(m_heldPicture.get());
        m_mask = 0;
    }
    if (relayoutAfter)
        relayout();
}

void KeyPg::CommitKeySet(bool rename)
{
    const ComPtr<IFkKeySets> sets = keySets();
    if (sets && m_current > 0) {
        if (m_current == 1)
            EnableKeyControls(true);
        // Renaming goes first because it may mark all properties for the item commit below, and
        // the set is then fetched afresh.
        if (rename)
            RenameKeySet(*sets);
        if (const ComPtr<IFkKeySet> set = setAt(*sets, m_current)) {
            // The field takes the key the set now has, so a new key that was not accepted, or one
            // typed when rename is false, is replaced by the stored one.
            set->get_Key(&m_loadedKey);
            m_keyField->setText(m_loadedKey);
            // No relayout is asked for here, as the one that follows covers both the rename and
            // the item.
            SaveKeyItem(m_item, false);
            relayout();
        }
    }
    // Needed because setText above may have marked the key as edited again.
    m_keyEdited = false;
}

// A new key is given when the Key field holds one that differs; the item commit that follows
// then writes every field.
void KeyPg::RenameKeySet(IFkKeySets &sets)
{
    const ComPtr<IFkKeySet> set = setAt(sets, m_current);
    if (!set)
        return;
    set->get_Key(&m_loadedKey);
    const QString key = m_keyField->text();
    // An emptied field keeps the old key, and an unchanged one avoids a needless rename and
    // message.
    if (key.isEmpty() || key == m_loadedKey)
        return;
    sets.okv(m_current, key);
    FkPageMessages::instance().sendToGeneralPage(FkPageMessage::AddRemoveKeySet);
    m_mask = AllBits;
}

// The new set takes, in the item at the position shown, everything the page shows for that
// item, unapplied edits included.
void KeyPg::InsertKeySet(std::int32_t index, const QString &key)
{
    // Remembered before m_item is reset below, since the page still shows this item's values and
    // they belong at the same position in the new set.
    const std::int16_t shownItem = m_item >= 0 && m_item < itemCount ? m_item : 0;
    ComPtr<IFkKeySet> added;
    if (const ComPtr<IFkKeySets> sets = keySets(); sets && succeeded(sets->Add(index, key, added.put()))) {
        const std::int32_t count = countOf(*sets);
        // The count already includes the new set. With three sets before, inserting at 2 makes set
        // 2 current, while 0 or a position past the end makes the last one, 4, current.
        m_current = static_cast<std::int16_t>(index > 0 && index < count ? index : count);
        m_count = static_cast<std::int16_t>(count);
        m_item = 0;
        m_setUpDown->setRange(1, count);
        m_setUpDown->setPosition(m_current);
        m_itemUpDown->setRange(0, itemCount - 1);
        m_itemUpDown->setPosition(0);
        FkPageMessages::instance().sendToGeneralPage(FkPageMessage::AddRemoveKeySet);
    }
    m_mask = AllBits;
    m_item = shownItem;
    // Writes the shown values to the new set's item. The key was already given to Add, so no
    // rename is asked for; LoadKeySet then shows the set from its first item.
    CommitKeySet(false);
    LoadKeySet();
}

bool KeyPg::removeSet(const Variant &indexOrKey)
{
    const ComPtr<IFkKeySets> sets = keySets();
    // If nothing was removed, the page keeps its state and the caller gets false.
    if (!sets || failed(sets->Remove(indexOrKey)))
        return false;
    const std::int32_t count = countOf(*sets);
    // Needs both the old position and the new count, so m_current is replaced only after the
    // removal has succeeded.
    m_current = indexAfterRemoval(m_current, count);
    m_count = static_cast<std::int16_t>(count);
    if (count == 0) {
        m_item = 0;
        m_itemUpDown->setRange(0, 0);
        m_itemUpDown->setPosition(0);
    } else {
        m_setUpDown->setRange(1, count);
        m_setUpDown->setPosition(m_current);
    }
    FkPageMessages::instance().sendToGeneralPage(FkPageMessage::AddRemoveKeySet);
    m_item = 0;
    relayout();
    // Nothing is committed first: the edits on the page belonged to the set shown before, and
    // loading drops them. It comes last because it relies on the updated m_current.
    LoadKeySet();
    return true;
}

}  // namespace keybar
