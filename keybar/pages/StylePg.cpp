/*
 * Shows one style set at a time in a window of widgets and writes back just the properties that
 * changed. LoadStyleSet fills the widgets from the set at m_current, a position counted from 1
 * with 0 for no set, and clears m_mask. Edits then raise their bits in m_mask, through trackChange
 * for lists, numbers and check boxes and through the two dialogs for font and colours.
 * CommitStyleSet writes the properties whose bits are set and clears the mask again. Renaming and
 * inserting raise all bits first, so that the same commit writes the full page.
 */
#include "keybar/pages/StylePg.h"

#include "keybar/FkChoices.h"
#include "keybar/FkStyleSet.h"
#include "keybar/pages/FkPageMessages.h"
#include "platform/com/Font.h"
#include "platform/com/IOleObject.h"
#include "platform/com/OleColor.h"
#include "platform/com/PropertyFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

// One bit of m_mask for each property. The twelve named here fill 0x0FFF and the colours in
// colorProperties take 0x1000, 0x2000 and 0x4000, which together make 0x7FFF. A new property needs
// a free bit and a wider AllStyleBits, or a rename or insert would not write it.
enum StyleBit : std::uint32_t {
    AlignHorizontalBit = 0x0001,
    AlignVerticalBit = 0x0002,
    BorderStyleBit = 0x0004,
    PicturePositionBit = 0x0008,
    Font3DBit = 0x0010,
    BevelBit = 0x0020,
    BevelLightBit = 0x0040,
    BevelShadeBit = 0x0080,
    PictureSpacingBit = 0x0100,
    UseMaskColorBit = 0x0200,
    WordWrapBit = 0x0400,
    FontBit = 0x0800,
    AllStyleBits = 0x7FFF,
};

// The style set's member numbers.
enum StyleDispId : DispId {
    AlignHorizontalId = 1,
    AlignVerticalId = 2,
    StyleBackColorId = 3,
    BevelId = 4,
    BevelLightId = 5,
    BevelShadeId = 6,
    BorderColorId = 7,
    BorderStyleId = 8,
    FontId = 9,
    Font3DId = 10,
    StyleForeColorId = 11,
    PicturePositionId = 12,
    PictureSpacingId = 14,
    UseMaskColorId = 15,
    WordWrapId = 16,
};

struct ColorProperty {
    std::uint32_t bit;
    DispId id;
    OleColor initial;
    const char16_t *name;
    const char16_t *label;
};

// The position in this table is also the index into m_swatches, m_editedColors and m_loadedColors,
// and the constructor lists the starting colours in the same order. Reordering it means changing
// the constructor too.
constexpr std::array<ColorProperty, 3> colorProperties = {{
    {0x1000, StyleBackColorId, systemButtonFace, u"BackColor", u"Ba&ckColor :"},
    {0x2000, BorderColorId, systemWindowFrame, u"BorderColor", u"Bo&rderColor :"},
    {0x4000, StyleForeColorId, systemWindowText, u"ForeColor", u"ForeC&olor :"},
}};

constexpr auto fontSampleText = u"AaBbXxYy";

// The index goes in as an integer Variant, so it is taken as a position and not as a key. The
// call's result is not looked at here; callers test the returned pointer instead.
ComPtr<IFkStyleSet> itemAt(IFkStyleSets &sets, std::int32_t index)
{
    ComPtr<IFkStyleSet> set;
    sets.get_Item(Variant::i4(index), set.put());
    return set;
}

std::int32_t countOf(IFkStyleSets &sets)
{
    std::int32_t count = 0;
    sets.get_Count(&count);
    return count;
}

// The container's font as the control's site gives it.
ComPtr<IFontDisp> ambientFontOf(IUnknown *control)
{
    ComPtr<IUnknown> site;
    // The ambient font is a property of the client site, so the control is asked for its site and
    // the site for its dispatch interface. If a step yields nothing the result is null, and
    // ClearStylePage then leaves the font display as it was.
    if (ComPtr<IOleObject> object = queryInterface<IOleObject>(control))
        object->GetClientSite(site.put());
    ComPtr<IDispatch> ambient = queryInterface<IDispatch>(site.get());
    Variant font;
    if (!ambient || failed(ambient->Invoke(DISPID_AMBIENT_FONT, InvokeKind::PropertyGet, {}, &font)))
        return nullptr;
    return queryInterface<IFontDisp>(font.unknownValue());
}

// Packs the four flags into the form m_fontStyle has, which ChooseStyleFont unpacks with the same
// bits: a bold underlined font gives 1 + 4 = 5.
std::uint8_t styleBitsOf(IFont &font)
{
    VariantBool bold = VariantFalse, italic = VariantFalse, underline = VariantFalse, strikethrough = VariantFalse;
    font.get_Bold(&bold);
    font.get_Italic(&italic);
    font.get_Underline(&underline);
    font.get_Strikethrough(&strikethrough);
    return static_cast<std::uint8_t>((bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (strikethrough ? 8 : 0));
}

}  // namespace

// Takes out one character per call, so the caller repeats until null comes back. For "1a-2" the
// run stops at 1 and "a" goes; "1-2" is then all allowed characters, but its minus is at 1 and
// goes too; "12" gives null. Empty text and a lone "-" also give null, so that a negative number
// can be typed from its start.
std::optional<QString> FilterSignedDigits(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype run = 0;
    while (run < text.size() && QStringView(u"-0123456789").contains(text[run]))
        ++run;
    QString filtered = text;
    if (run < text.size())
        return filtered.remove(run, 1);
    // Both a minus at the front (0) and no minus at all (-1) fail the test below. With "--5" the
    // second minus is removed and the first one stays.
    const qsizetype lastMinus = text.lastIndexOf(u'-');
    if (lastMinus > 0)
        return filtered.remove(lastMinus, 1);
    return std::nullopt;
}

// m_loadedColors is copied from m_editedColors, which relies on the header declaring
// m_editedColors first: members are initialized in the order of declaration, not in the order
// written here.
StylePg::StylePg(IUnknown *outer)
    : FkSetPage(outer, u"ｽﾀｲﾙｾｯﾄ"_s), m_editedColors{systemButtonFace, systemWindowFrame, systemWindowText},
      m_loadedColors(m_editedColors)
{
}

ComPtr<IFkStyleSets> StylePg::styleSets() const
{
    ComPtr<IFkStyleSets> sets;
    if (const ComPtr<IFkey> fkey = control())
        fkey->get_StyleSets(sets.put());
    return sets;
}

void StylePg::buildWindow(QWidget *window)
{
    // The entries refer to widgets of the window they were built for, so building again has to
    // start from an empty list.
    m_fields.clear();
    auto *grid = new QGridLayout(window);
    addSetRow(window, grid, u"削除(&M)"_s);

    auto labelled = [&](QGridLayout *into, int row, const QString &label, QWidget *widget) {
        auto *caption = new QLabel(label, window);
        caption->setBuddy(widget);
        into->addWidget(caption, row, 0);
        into->addWidget(widget, row, 1);
    };
    auto *left = new QGridLayout;
    auto *right = new QGridLayout;
    const std::array<std::tuple<std::uint32_t, DispId, const char16_t *, const char16_t *, const FkChoices *>, 5> lists = {{
        {AlignHorizontalBit, AlignHorizontalId, u"AlignHorizontal", u"Align&Horizontal :", &FkChoices::alignHorizontal},
        {AlignVerticalBit, AlignVerticalId, u"AlignVertical", u"Align&Vertical :", &FkChoices::alignVertical},
        {BorderStyleBit, BorderStyleId, u"BorderStyle", u"&BorderStyle :", &FkChoices::borderStyle},
        {PicturePositionBit, PicturePositionId, u"PicturePosition", u"&PicturePosition :", &FkChoices::picturePosition},
        {Font3DBit, Font3DId, u"Font3D", u"Font3&D :", &FkChoices::font3D},
    }};
    int row = 0;
    for (const auto &[bit, id, name, label, choices] : lists) {
        auto *combo = new QComboBox(window);
        combo->setObjectName(QString::fromUtf16(name));
        m_fields.push_back(Field{bit, id, FkPageField::choice(combo, choices), std::nullopt});
        labelled(left, row++, QString::fromUtf16(label), combo);
    }

    m_fontName = new QLineEdit(window);
    m_fontName->setObjectName(u"FontName"_s);
    m_fontName->setReadOnly(true);
    m_fontButton = new QPushButton(u"..."_s, window);
    m_fontButton->setObjectName(u"Font"_s);
    m_fontButton->setFixedWidth(28);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_fontName);
    fontRow->addWidget(m_fontButton);
    auto *fontLabel = new QLabel(u"&Font :"_s, window);
    fontLabel->setBuddy(m_fontButton);
    left->addWidget(fontLabel, row, 0);
    left->addLayout(fontRow, row++, 1);

    for (std::size_t i = 0; i < colorProperties.size(); ++i) {
        auto *swatch = new FkColorSwatch(window);
        swatch->setObjectName(QString::fromUtf16(colorProperties[i].name));
        m_swatches[i] = swatch;
        labelled(left, row++, QString::fromUtf16(colorProperties[i].label), swatch);
        QObject::connect(swatch, &FkColorSwatch::clicked, window, [this] { EditStyleColors(); });
    }

    // The last column decides two things. A value there admits a minus sign while typing and is
    // what commitField puts in place of a number out of range; nullopt gives a field of digits
    // alone with no range check at commit.
    const std::array<std::tuple<std::uint32_t, DispId, const char16_t *, const char16_t *, std::optional<std::int32_t>>, 4> numbers = {{
        {BevelBit, BevelId, u"Bevel", u"B&evel :", -1},
        {BevelLightBit, BevelLightId, u"BevelLight", u"Bevel&Light :", 15},
        {BevelShadeBit, BevelShadeId, u"BevelShade", u"Bevel&Shade :", -35},
        {PictureSpacingBit, PictureSpacingId, u"PictureSpacing", u"Pic&tureSpacing :", std::nullopt},
    }};
    row = 0;
    for (const auto &[bit, id, name, label, outOfRange] : numbers) {
        auto *edit = new QLineEdit(window);
        edit->setObjectName(QString::fromUtf16(name));
        edit->setFixedWidth(64);
        if (outOfRange) {
            // Bevels may be negative; whatever else is typed or pasted goes, a beep for each.
            QObject::connect(edit, &QLineEdit::textChanged, window, [edit] {
                // setText emits textChanged again, so this handler runs nested for the next
                // offending character until the filter returns null. Pasting "1a2b" therefore ends
                // as "12" after two beeps.
                if (const std::optional<QString> filtered = FilterSignedDigits(edit->text())) {
                    edit->setText(*filtered);
                    QApplication::beep();
                }
            });
        } else {
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
        }
        m_fields.push_back(Field{bit, id, FkPageField::number(edit), outOfRange});
        labelled(right, row++, QString::fromUtf16(label), edit);
    }

    auto *sampleGroup = new QGroupBox(u"ﾌｫﾝﾄのｻﾝﾌﾟﾙ "_s, window);
    m_fontSample = new QLabel(QString::fromUtf16(fontSampleText), sampleGroup);
    m_fontSample->setObjectName(u"FontSample"_s);
    m_fontSample->setAlignment(Qt::AlignCenter);
    m_fontSample->setMinimumSize(110, 44);
    (new QVBoxLayout(sampleGroup))->addWidget(m_fontSample);
    right->addWidget(sampleGroup, row++, 0, 1, 2);

    auto *useMaskColor = new QCheckBox(u"&UseMaskColor"_s, window);
    useMaskColor->setObjectName(u"UseMaskColor"_s);
    auto *wordWrap = new QCheckBox(u"&WordWrap"_s, window);
    wordWrap->setObjectName(u"WordWrap"_s);
    m_fields.push_back(Field{UseMaskColorBit, UseMaskColorId, FkPageField::flag(useMaskColor), std::nullopt});
    m_fields.push_back(Field{WordWrapBit, WordWrapId, FkPageField::flag(wordWrap), std::nullopt});
    right->addWidget(useMaskColor, row++, 0, 1, 2);
    right->addWidget(wordWrap, row++, 0, 1, 2);
    right->setRowStretch(row, 1);

    grid->addLayout(left, 2, 0, 1, 2);
    grid->addLayout(right, 2, 2);
    grid->setRowStretch(3, 1);

    // The handlers keep references to elements of m_fields, so they are connected only after the
    // last push_back. Adding a field later could move the elements and leave these references
    // dangling.
    for (Field &f : m_fields)
        f.field.onEdited(window, [this, &f] { trackChange(f); });
    // The key has no bit in m_mask: RenameStyleSet finds a change by comparing the text with the
    // set's own key. Without a set, typing a key only prepares an insert and leaves the page
    // clean.
    QObject::connect(m_keyField, &QLineEdit::textChanged, window, [this] {
        if (m_current > 0)
            SetDirty(true);
    });
    QObject::connect(m_fontButton, &QPushButton::clicked, window, [this] { ChooseStyleFont(); });
}

// Opening starts at style set 1, when there is one.
void StylePg::windowOpened()
{
    const ComPtr<IFkStyleSets> sets = styleSets();
    if (!sets)
        return;
    m_count = static_cast<std::int16_t>(countOf(*sets));
    if (m_count > 0)
        m_current = 1;
    m_setUpDown->setRange(m_current, m_count);
    m_setUpDown->setPosition(m_current);
    LoadStyleSet(-1);
    // With no style sets LoadStyleSet returns before it reaches its own reset of the mask, so the
    // mask is cleared here for that case as well. Filling the page is not an edit.
    m_mask = 0;
    SetDirty(false);
}

HRESULT StylePg::Apply()
{
    // Without a window there are no widgets to read, so nothing is pending. This is a path that
    // commits with rename true, which makes a changed Key field take effect.
    if (window())
        CommitStyleSet(true);
    return S_OK;
}

HRESULT StylePg::EditProperty(DispId id)
{
    if (window())
        LoadStyleSet(id);
    return S_OK;
}

void StylePg::commitSet(bool rename)
{
    CommitStyleSet(rename);
}

void StylePg::loadSet()
{
    LoadStyleSet(-1);
}

void StylePg::insertSet(std::int32_t index, const QString &key)
{
    InsertStyleSet(index, key);
}

// Changing a value back to the loaded one clears its bit, but the page stays dirty.
void StylePg::trackChange(Field &changed)
{
    if (changed.field.differs())
        m_mask |= changed.bit;
    else
        m_mask &= ~changed.bit;
    SetDirty(true);
}

void StylePg::showColors()
{
    for (std::size_t i = 0; i < m_swatches.size(); ++i)
        m_swatches[i]->setColor(m_editedColors[i]);
}

// The font's face, size and style, a sample in it, and the page's own copy of it.
void StylePg::showFont(IFontDisp *font)
{
    const ComPtr<IFont> typed = queryInterface<IFont>(font);
    if (!typed)
        return;
    QString name;
    typed->get_Name(&name);
    m_fontName->setText(name);
    // Currency holds its value times 10000, so a size of 9.75 arrives as 97500 and is kept as 9. A
    // size below one point would give 0 and leaves the former m_fontSize in place.
    Currency size;
    if (succeeded(typed->get_Size(&size)) && size.value / 10000 != 0)
        m_fontSize = static_cast<std::int16_t>(size.value / 10000);
    m_fontStyle = styleBitsOf(*typed);
    if (QFont handle; succeeded(typed->get_hFont(&handle))) {
        m_fontSample->setFont(handle);
        m_fontSample->setText(QString::fromUtf16(fontSampleText));
    }
    // The copy separates the page from the style set: the font shown stays as it is until a commit
    // hands m_heldFont to put_Font. ChooseStyleFont also compares a new choice with this copy.
    ComPtr<IFont> clone;
    typed->Clone(clone.put());
    m_heldFont = queryInterface<IFontDisp>(clone.get());
}

void StylePg::LoadStyleSet(DispId id)
{
    const ComPtr<IFkStyleSets> sets = styleSets();
    if (!sets)
        return;
    if (m_current == 0) {
        ClearStylePage();
        SetDirty(false);
        return;
    }
    // ClearStylePage turns the controls off when no set is left. The first set inserted after that
    // always lands at position 1, so enabling them at 1 is enough.
    if (m_current == 1)
        EnableStyleControls(true);
    if (const ComPtr<IFkStyleSet> set = itemAt(*sets, m_current)) {
        set->get_Key(&m_loadedKey);
        m_keyField->setText(m_loadedKey);
        if (id == -1)
            for (Field &f : m_fields)
                f.field.load(read(*set, f.id));
        for (std::size_t i = 0; i < colorProperties.size(); ++i) {
            if (id != -1 && id != colorProperties[i].id)
                continue;
            // Stays 0 if the value cannot be converted. The loaded and edited colours are set
            // together, so that EditStyleColors finds no difference until the user picks another
            // colour.
            std::uint32_t color = 0;
            read(*set, colorProperties[i].id).toUInt32(color);
            m_editedColors[i] = m_loadedColors[i] = color;
            m_swatches[i]->setColor(color);
        }
        if (ComPtr<IFontDisp> font; (id == -1 || id == FontId) && succeeded(set->get_Font(font.put())) && font)
            showFont(font.get());
        // A single property's load drops what was pending for the others too.
        m_mask = 0;
    }
    // Comes last because setting the Key field above emits textChanged, whose handler marks the
    // page dirty.
    SetDirty(false);
}

// What a new style set starts with, and the container's font.
void StylePg::ClearStylePage()
{
    m_indexField->setText(u"1"_s);
    m_keyField->clear();
    const std::array<std::pair<DispId, std::int32_t>, 11> defaults = {{
        {AlignHorizontalId, fkAlignHLeft}, {AlignVerticalId, fkAlignVCenter}, {BorderStyleId, fkNoBorder},
        {Font3DId, fkFont3DNone}, {PicturePositionId, fkTopOfText}, {BevelId, -1}, {BevelLightId, 15},
        {BevelShadeId, -35}, {PictureSpacingId, 2}, {UseMaskColorId, 0}, {WordWrapId, 0},
    }};
    // Matched by id because the defaults are not in the order of m_fields; Font3D, for one, stands
    // before PicturePosition here and after it there.
    for (const auto &[id, value] : defaults)
        for (Field &f : m_fields)
            if (f.id == id)
                f.field.show(value);
    for (std::size_t i = 0; i < colorProperties.size(); ++i)
        m_editedColors[i] = m_loadedColors[i] = colorProperties[i].initial;
    showColors();
    if (const ComPtr<IFontDisp> font = ambientFontOf(firstObject()))
        showFont(font.get());
    // Focus goes to Insert before the other controls are disabled, since Qt takes the focus from a
    // widget that becomes disabled and would pass it on by itself.
    m_insertButton->setFocus();
    EnableStyleControls(false);
}

// Key, Insert and the up-down stay usable without a style set, so that one can be inserted.
void StylePg::EnableStyleControls(bool enable)
{
    std::vector<QWidget *> widgets = {m_indexField, m_removeButton, m_fontButton};
    for (const Field &f : m_fields)
        widgets.push_back(f.field.widget());
    for (const QPointer<FkColorSwatch> &swatch : m_swatches)
        widgets.push_back(swatch);
    for (QWidget *widget : widgets)
        widget->setEnabled(enable);
    if (enable)
        m_setUpDown->setEnabled(true);
}

void StylePg::CommitStyleSet(bool rename)
{
    const ComPtr<IFkStyleSets> sets = styleSets();
    if (sets && m_current > 0) {
        if (m_current == 1)
            EnableStyleControls(true);
        // Has to come before the mask is tested below, as a rename raises all its bits. The set is
        // fetched afresh after it.
        if (rename)
            RenameStyleSet(*sets);
        if (const ComPtr<IFkStyleSet> set = itemAt(*sets, m_current)) {
            // The Key field is put back to what the set really has. When rename is false, text
            // typed there but not inserted or applied is dropped at this point.
            set->get_Key(&m_loadedKey);
            m_keyField->setText(m_loadedKey);
            for (Field &f : m_fields)
                if (m_mask & f.bit)
                    commitField(*set, f);
            if (m_mask & FontBit)
                set->put_Font(m_heldFont.get());
            for (std::size_t i = 0; i < colorProperties.size(); ++i)
                if (m_mask & colorProperties[i].bit)
                    write(*set, colorProperties[i].id, Variant::ui4(m_editedColors[i]));
            // Puts the number back in its box from the loaded value, so the box does not keep the
            // typed text.
            for (Field &f : m_fields)
                if (f.id == PictureSpacingId)
                    f.field.show(f.field.loaded());
        }
        m_mask = 0;
        // What was just written becomes the base for the next comparison in EditStyleColors. The
        // layout is redone once, after all properties are in, and not per property.
        m_loadedColors = m_editedColors;
        relayout();
    }
    SetDirty(false);
}

// Bevels outside -100 to 100 are replaced before they are written; what the set refuses all the
// same, the page shows as the set has it.
void StylePg::commitField(IFkStyleSet &set, Field &field)
{
    // The replacement must be in the widget before the write, which takes its value from there.
    // Both limits are allowed: 100 is written as it stands, while 101 becomes -1 for Bevel, 15 for
    // BevelLight and -35 for BevelShade.
    if (field.outOfRange) {
        const std::int32_t value = field.field.current();
        if (value < -100 || value > 100)
            field.field.show(*field.outOfRange);
    }
    if (failed(write(set, field.id, field.field.value())))
        field.field.load(read(set, field.id));
    else
        field.field.keep();
}

// A new key is given when the Key field holds one that differs; the commit that follows then
// writes every property.
void StylePg::RenameStyleSet(IFkStyleSets &sets)
{
    const ComPtr<IFkStyleSet> set = itemAt(sets, m_current);
    if (!set)
        return;
    // The key is read from the set again, so that the comparison is with its present key and not
    // with one the page loaded earlier. An empty Key field means no rename.
    set->get_Key(&m_loadedKey);
    const QString key = m_keyField->text();
    if (key.isEmpty() || key == m_loadedKey)
        return;
    sets.okv(m_current, key);
    FkPageMessages::instance().sendToGeneralPage(FkPageMessage::AddRemoveStyleSet);
    m_mask = AllStyleBits;
}

// The new set takes everything the page shows, unapplied edits included.
void StylePg::InsertStyleSet(std::int32_t index, const QString &key)
{
    ComPtr<IFkStyleSet> added;
    if (const ComPtr<IFkStyleSets> sets = styleSets(); sets && succeeded(sets->Add(index, key, added.put()))) {
        const std::int32_t count = countOf(*sets);
        // With three sets, an insert at 2 makes the count 4 and the new set is shown at 2. An
        // index of 0, or one not below the new count, means it was appended, so position 4 is
        // shown.
        m_current = static_cast<std::int16_t>(index > 0 && index < count ? index : count);
        m_count = static_cast<std::int16_t>(count);
        m_setUpDown->setRange(1, count);
        m_setUpDown->setPosition(m_current);
        FkPageMessages::instance().sendToGeneralPage(FkPageMessage::AddRemoveStyleSet);
    }
    m_mask = AllStyleBits;
    // No rename here, because Add has already given the set its key. The commit copies the page
    // into the set, and the load that follows shows what the set accepted.
    CommitStyleSet(false);
    LoadStyleSet(-1);
}

bool StylePg::removeSet(const Variant &indexOrKey)
{
    const ComPtr<IFkStyleSets> sets = styleSets();
    if (!sets || failed(sets->Remove(indexOrKey)))
        return false;
    const std::int32_t count = countOf(*sets);
    // When this gives 0 for an emptied collection, the load below clears the page and disables its
    // controls. The up-down then keeps its former range, since 1 to 0 would not be one.
    m_current = indexAfterRemoval(m_current, count);
    m_count = static_cast<std::int16_t>(count);
    if (count > 0)
        m_setUpDown->setRange(1, count);
    m_setUpDown->setPosition(m_current);
    FkPageMessages::instance().sendToGeneralPage(FkPageMessage::AddRemoveStyleSet);
    // The KeySet page is told as well because its colours can follow the active style set, which a
    // removal may change.
    FkPageMessages::instance().sendToKeySetPage(FkPageMessage::AddRemoveStyleSet);
    relayout();
    // Edits still pending belonged to the removed set and are not written: the load replaces them
    // with the values of the set now shown.
    LoadStyleSet(-1);
    return true;
}

void StylePg::ChooseStyleFont()
{
    QFont initial(m_fontName->text());
    initial.setPointSize(m_fontSize);
    initial.setBold(m_fontStyle & 1);
    initial.setItalic(m_fontStyle & 2);
    initial.setUnderline(m_fontStyle & 4);
    initial.setStrikeOut(m_fontStyle & 8);
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, initial, window());
    if (!chosen)
        return;
    const ComPtr<Font> created = make<Font>(font);
    // IsEqual answers S_FALSE for different fonts, which is a success code too, so the test is for
    // S_OK itself. Confirming the font already shown is no edit; with no held font, whatever is
    // chosen counts as one.
    if (const ComPtr<IFont> held = queryInterface<IFont>(m_heldFont.get()); held && held->IsEqual(created.get()) == S_OK)
        return;
    // Replaces m_heldFont with a copy of the choice, which is what the commit writes for FontBit.
    // The bit then stays up until a commit or a load, even if the first font is chosen again.
    showFont(created.get());
    m_mask |= FontBit;
    SetDirty(true);
}

// The three colours go to a style set of its own in the platform's colour frame and come back
// from it; each that differs from the loaded one is then an edit.
void StylePg::EditStyleColors()
{
    // The colour frame works on the object it is given. A separate set keeps its changes away from
    // the control, so they wait for the commit like other edits.
    const ComPtr<FkStyleSet> scratch = make<FkStyleSet>(QString());
    for (std::size_t i = 0; i < colorProperties.size(); ++i)
        write(*scratch, colorProperties[i].id, Variant::ui4(m_editedColors[i]));
    IUnknown *object = static_cast<IFkStyleSet *>(scratch.get());
    showPropertyFrame(window(), u"色"_s, std::span(&object, 1), std::span(&CLSID_StockColorPage, 1));
    for (std::size_t i = 0; i < colorProperties.size(); ++i) {
        // Colours left alone in the frame come back equal to the loaded ones and raise no bit. A
        // colour changed earlier and now put back keeps its bit, so the commit writes the loaded
        // value once more.
        std::uint32_t color = 0;
        read(*scratch, colorProperties[i].id).toUInt32(color);
        m_editedColors[i] = color;
        if (color != m_loadedColors[i]) {
            m_mask |= colorProperties[i].bit;
            SetDirty(true);
        }
    }
    showColors();
}

}  // namespace keybar
