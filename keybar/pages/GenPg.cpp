/*
 * Ties each property of the control to one widget through a list of fields, each with a mark that
 * says whether Apply should write it. `buildWindow` makes the widgets and sorts the fields into
 * writing order; loading then fills them from the control, and edits set or clear the marks
 * through `trackChange`. Apply walks the marked fields, with special handling for `Rows`,
 * `ColGroups` and the two active sets. The set lists must be filled before their active set is
 * loaded, since a choice is a position in the list.
 */
#include "keybar/pages/GenPg.h"

#include "keybar/FkChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <array>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

constexpr int numberFieldWidth = 64;
constexpr int listWidth = 150;

// The order in which Apply writes the properties.
constexpr std::array applyOrder = {
    DISPID_AllowButtonEffect, DISPID_Enabled, DISPID_ShowTips, DISPID_UsePressColor, DISPID_KeyRepeat,
    DISPID_InteractiveMouse, DISPID_Appearance, DISPID_BorderStyle, DISPID_ButtonStyle, DISPID_MousePointer,
    DISPID_ButtonHeight, DISPID_ButtonWidth, DISPID_ColSpacing, DISPID_GroupSpacing, DISPID_RowSpacing,
    DISPID_MarginBottom, DISPID_MarginLeft, DISPID_MarginRight, DISPID_MarginTop, DISPID_Rows, DISPID_ColGroups,
    DISPID_ActiveStyleSet, DISPID_ActiveKeySet,
};

// The sort key of a field: `DISPID_AllowButtonEffect` gives 0 and `DISPID_ActiveKeySet` 22. An id
// missing from the table gives 23 and is therefore written last.
std::ptrdiff_t applyPosition(DispId id)
{
    return std::find(applyOrder.begin(), applyOrder.end(), id) - applyOrder.begin();
}

// A `ColGroups` text the page lets through to the control: digits and bars, not starting with
// a bar.
bool plausibleColGroups(const QString &text)
{
    if (text.startsWith(u'|'))
        return false;
    // This is only a rough filter: "4||4" and "4|" pass, and the control decides on them. An empty
    // text passes too, but `applyColGroups` turns it away beforehand.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'|' || (c >= u'0' && c <= u'9'); });
}

QLabel *labelFor(QWidget *window, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, window);
    // The buddy receives the focus when the label's & shortcut is pressed.
    label->setBuddy(buddy);
    return label;
}

}  // namespace

GenPg::GenPg(IUnknown *outer) : FkPropertyPage(outer, u"全般"_s) {}

GenPg::Field &GenPg::field(DispId id)
{
    // The id must belong to a field and the window must have been built, because the result of the
    // search is used unchecked.
    return *std::find_if(m_fields.begin(), m_fields.end(), [id](const Field &f) { return f.id == id; });
}

void GenPg::buildWindow(QWidget *window)
{
    // Entries of an earlier window must go first, or `field` would find them before the new ones.
    m_fields.clear();
    // One validator serves all number fields. The window owns it, as an edit does not take
    // ownership of its validator.
    const auto digitsOnly = new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), window);
    auto lineEdit = [&](const QString &name) {
        auto *edit = new QLineEdit(window);
        edit->setObjectName(name);
        edit->setFixedWidth(numberFieldWidth);
        return edit;
    };
    // This helper and the three after it also enter the widget in `m_fields`; a widget made
    // without them would be neither loaded nor applied.
    auto numberField = [&](DispId id, const QString &name) {
        QLineEdit *edit = lineEdit(name);
        edit->setValidator(digitsOnly);
        m_fields.push_back(Field{id, FkPageField::number(edit)});
        return edit;
    };
    auto textField = [&](DispId id, const QString &name) {
        QLineEdit *edit = lineEdit(name);
        m_fields.push_back(Field{id, FkPageField::text(edit)});
        return edit;
    };
    auto list = [&](DispId id, const QString &name, const FkChoices *choices) {
        auto *combo = new QComboBox(window);
        combo->setObjectName(name);
        combo->setMinimumWidth(listWidth);
        m_fields.push_back(Field{id, FkPageField::choice(combo, choices)});
        return combo;
    };
    auto check = [&](DispId id, const QString &name, const QString &caption) {
        auto *box = new QCheckBox(caption, window);
        box->setObjectName(name);
        m_fields.push_back(Field{id, FkPageField::flag(box)});
        return box;
    };

    // Created in the order of the keyboard, placed as the page shows them.
    auto *layoutGroup = new QGroupBox(u" ﾚｲｱｳﾄ "_s, window);
    auto *layoutGrid = new QGridLayout(layoutGroup);
    // The elements of a braced list are evaluated in the order written, so this order is the order
    // of creation, which Qt takes as the default tab order. Rearranging the entries changes both
    // the keyboard order and the place in the grid.
    const std::array<std::pair<const char16_t *, QWidget *>, 7> layoutFields = {{
        {u"&Rows :", numberField(DISPID_Rows, u"Rows"_s)},
        {u"&ColGroups :", textField(DISPID_ColGroups, u"ColGroups"_s)},
        {u"Button&Height :", numberField(DISPID_ButtonHeight, u"ButtonHeight"_s)},
        {u"Button&Width :", numberField(DISPID_ButtonWidth, u"ButtonWidth"_s)},
        {u"RowSpac&ing :", numberField(DISPID_RowSpacing, u"RowSpacing"_s)},
        {u"ColSpaci&ng :", numberField(DISPID_ColSpacing, u"ColSpacing"_s)},
        {u"Gro&upSpacing :", numberField(DISPID_GroupSpacing, u"GroupSpacing"_s)},
    }};
    for (std::size_t i = 0; i < layoutFields.size(); ++i) {
        // The first four entries fill the left pair of columns and the rest the right pair: entry
        // 5 goes to row 1, with its label in column 2 and its field in column 3.
        const int row = static_cast<int>(i < 4 ? i : i - 4);
        const int column = i < 4 ? 0 : 2;
        layoutGrid->addWidget(labelFor(window, QString::fromUtf16(layoutFields[i].first), layoutFields[i].second), row, column);
        layoutGrid->addWidget(layoutFields[i].second, row, column + 1);
    }

    auto *marginGroup = new QGroupBox(u" ﾏｰｼﾞﾝ "_s, window);
    auto *marginGrid = new QGridLayout(marginGroup);
    const std::array<std::pair<const char16_t *, QWidget *>, 4> marginFields = {{
        {u"Margin&Left : ", numberField(DISPID_MarginLeft, u"MarginLeft"_s)},
        {u"MarginRi&ght :", numberField(DISPID_MarginRight, u"MarginRight"_s)},
        {u"Margin&Top :", numberField(DISPID_MarginTop, u"MarginTop"_s)},
        {u"MarginB&ottom :", numberField(DISPID_MarginBottom, u"MarginBottom"_s)},
    }};
    for (std::size_t i = 0; i < marginFields.size(); ++i) {
        marginGrid->addWidget(labelFor(window, QString::fromUtf16(marginFields[i].first), marginFields[i].second), static_cast<int>(i), 0);
        marginGrid->addWidget(marginFields[i].second, static_cast<int>(i), 1);
    }

    auto *listGrid = new QGridLayout;
    const std::array<std::pair<const char16_t *, QWidget *>, 6> lists = {{
        {u"App&earance :", list(DISPID_Appearance, u"Appearance"_s, &FkChoices::appearance)},
        {u"BorderSt&yle :", list(DISPID_BorderStyle, u"BorderStyle"_s, &FkChoices::borderStyle)},
        {u"&ButtonStyle :", list(DISPID_ButtonStyle, u"ButtonStyle"_s, &FkChoices::buttonStyle)},
        {u"&MousePointer :", list(DISPID_MousePointer, u"MousePointer"_s, &FkChoices::mousePointer)},
        {u"Active&KeySet :", list(DISPID_ActiveKeySet, u"ActiveKeySet"_s, nullptr)},
        {u"Active&StyleSet :", list(DISPID_ActiveStyleSet, u"ActiveStyleSet"_s, nullptr)},
    }};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Same split as in the layout group: the four enumerations stand on the left and the two
        // set lists on the right.
        const int row = static_cast<int>(i < 4 ? i : i - 4);
        const int column = i < 4 ? 0 : 2;
        listGrid->addWidget(labelFor(window, QString::fromUtf16(lists[i].first), lists[i].second), row, column);
        listGrid->addWidget(lists[i].second, row, column + 1);
    }

    auto *flagGroup = new QGroupBox(window);
    auto *flagGrid = new QGridLayout(flagGroup);
    flagGrid->addWidget(check(DISPID_AllowButtonEffect, u"AllowButtonEffect"_s, u"AllowButtonE&ffect"_s), 0, 0);
    flagGrid->addWidget(check(DISPID_Enabled, u"Enabled"_s, u"Enable&d"_s), 0, 1);
    flagGrid->addWidget(check(DISPID_KeyRepeat, u"KeyRepeat"_s, u"KeyRepea&t"_s), 0, 2);
    flagGrid->addWidget(check(DISPID_InteractiveMouse, u"InteractiveMouse"_s, u"Interacti&veMouse"_s), 1, 0);
    flagGrid->addWidget(check(DISPID_ShowTips, u"ShowTips"_s, u"Sh&owTips"_s), 1, 1);
    flagGrid->addWidget(check(DISPID_UsePressColor, u"UsePressColor"_s, u"Use&PressColor"_s), 1, 2);

    auto *page = new QGridLayout(window);
    page->addWidget(layoutGroup, 0, 0);
    page->addWidget(marginGroup, 0, 1);
    page->addLayout(listGrid, 1, 0, 1, 2);
    page->addWidget(flagGroup, 2, 1);
    page->setRowStretch(3, 1);

    // `ApplyPageValues` simply walks `m_fields`, so the writing order is fixed here.
    std::stable_sort(m_fields.begin(), m_fields.end(),
                     [](const Field &a, const Field &b) { return applyPosition(a.id) < applyPosition(b.id); });
    // The handler keeps the id and looks the field up at each edit, so it holds no reference into
    // the vector.
    for (Field &f : m_fields)
        f.field.onEdited(window, [this, id = f.id] { trackChange(field(id)); });
    // With the window as context, the subscription ends when the window is destroyed.
    QObject::connect(&FkPageMessages::instance(), &FkPageMessages::toGeneralPage, window,
                     [this](FkPageMessage message) { messageReceived(message); });
}

// Loading fills the edits, whose notices mark the page dirty; opening ends clean.
void GenPg::windowOpened()
{
    // Both lists are filled first, because loading selects the active set by its position in them.
    FillStyleSetList();
    FillKeySetList();
    LoadPageValues(-1);
    clearMarks();
    SetDirty(false);
}

HRESULT GenPg::SetObjects(std::span<IUnknown *const> objects)
{
    // The base class must take the objects first, as `control` reads the first one from it.
    if (const HRESULT hr = FkPropertyPage::SetObjects(objects); failed(hr))
        return hr;
    // Without a window there is nothing to fill yet; `windowOpened` loads the values later.
    if (window())
        LoadPageValues(-1);
    clearMarks();
    SetDirty(false);
    return S_OK;
}

HRESULT GenPg::Apply()
{
    if (window())
        ApplyPageValues();
    clearDirty();
    return S_OK;
}

// After this the page is dirty though no mark is set when the property is shown in an edit:
// filling the edit counts as an edit.
HRESULT GenPg::EditProperty(DispId id)
{
    if (window())
        LoadPageValues(id);
    return S_OK;
}

// The mark follows the content: with 5 loaded, typing 6 sets it and going back to 5 clears it. The
// page stays dirty in both cases.
void GenPg::trackChange(Field &changed)
{
    // An emptied `ColGroups` keeps its mark: Apply skips an empty text anyway.
    if (changed.field.kind() != FkPageField::Kind::Text || !changed.field.currentText().isEmpty())
        changed.marked = changed.field.differs();
    SetDirty(true);
}

void GenPg::clearMarks()
{
    for (Field &f : m_fields)
        f.marked = false;
}

// The other pages added, removed or renamed sets: a pending choice of that kind of set is
// dropped for the control's own.
void GenPg::messageReceived(FkPageMessage message)
{
    const bool styleSets = message == FkPageMessage::AddRemoveStyleSet;
    // Refilling wipes the selection, so the active set has to be loaded again afterwards.
    // Selecting it from code does not raise `activated`, and the mark cleared here stays cleared.
    styleSets ? FillStyleSetList() : FillKeySetList();
    const DispId id = styleSets ? DISPID_ActiveStyleSet : DISPID_ActiveKeySet;
    field(id).marked = false;
    LoadPageValues(id);
}

void GenPg::FillStyleSetList()
{
    fillSetList(field(DISPID_ActiveStyleSet), true);
}

void GenPg::FillKeySetList()
{
    fillSetList(field(DISPID_ActiveKeySet), false);
}

// The keys in collection order: list position p is the set at index p + 1. A set that cannot be
// had is left out.
void GenPg::fillSetList(Field &list, bool styleSets)
{
    // The cast holds because both set fields are created as combo boxes by the `list` helper.
    auto *combo = static_cast<QComboBox *>(list.field.widget());
    // The list is emptied before the control is looked up, so without a control no old keys
    // remain.
    combo->clear();
    const ComPtr<IFkey> fkey = control();
    if (!fkey)
        return;
    // The two collections have different interfaces; from here on both are read through
    // `IDispatch`, so one loop serves them.
    ComPtr<IDispatch> sets;
    if (styleSets) {
        ComPtr<IFkStyleSets> collection;
        fkey->get_StyleSets(collection.put());
        sets = ComPtr<IDispatch>(collection.get());
    } else {
        ComPtr<IFkKeySets> collection;
        fkey->get_KeySets(collection.put());
        sets = ComPtr<IDispatch>(collection.get());
    }
    if (!sets)
        return;
    std::int32_t count = 0;
    // Number 1 of the collection is read as its count, and number 0, called with an index, as the
    // set at that index.
    if (failed(read(*sets, 1).toInt32(count)))
        return;
    for (std::int32_t i = 1; i <= count; ++i) {
        const Variant index = Variant::i4(i);
        Variant set;
        if (failed(sets->Invoke(0, InvokeKind::PropertyGet, std::span(&index, 1), &set)) || !set.dispatchValue())
            continue;
        QString key;
        // The number of `Key` is asked for by name, so the loop needs no knowledge of the set's
        // type. A set whose key cannot be read still gets an entry, with an empty text, which
        // keeps the later positions right.
        if (DispId keyId = 0; succeeded(set.dispatchValue()->GetIDsOfNames(u"Key"_s, &keyId)))
            read(*set.dispatchValue(), keyId).toString(key);
        combo->addItem(key);
    }
    // A list shows no choice until the active set is chosen in it.
    combo->setCurrentIndex(-1);
}

void GenPg::LoadPageValues(DispId id)
{
    const ComPtr<IFkey> fkey = control();
    if (!fkey)
        return;
    for (Field &f : m_fields) {
        // An id of -1 loads every field. With any other id `Enabled` is loaded along with the
        // property asked for.
        if (id != -1 && f.id != id && f.id != DISPID_Enabled)
            continue;
        if (f.id == DISPID_ActiveStyleSet || f.id == DISPID_ActiveKeySet)
            loadActiveSet(*fkey, f);
        else
            f.field.load(read(*fkey, f.id));
    }
}

void GenPg::loadActiveSet(IFkey &fkey, Field &list)
{
    std::int32_t position = 0;
    // The control reports the active set as a 1-based position, which is why these two fields do
    // not go through the ordinary property read.
    const HRESULT hr = list.id == DISPID_ActiveStyleSet ? fkey.get_assi(&position) : fkey.get_aksi(&position);
    if (failed(hr))
        return;
    // Position 3 selects list entry 2.
    if (position >= 1) {
        list.field.show(position - 1);
        list.field.setLoaded(position - 1);
    } else {
        // A list without a choice has position -1, so remembering -1 makes it count as unchanged.
        list.field.setLoaded(-1);
    }
}

void GenPg::ApplyPageValues()
{
    const ComPtr<IFkey> fkey = control();
    if (!fkey)
        return;
    for (Field &f : m_fields) {
        // Unmarked properties are not written, so whatever else set them on the control in the
        // meantime is left alone.
        if (!f.marked)
            continue;
        switch (f.id) {
        case DISPID_Rows:
            applyRows(*fkey, f);
            break;
        case DISPID_ColGroups:
            applyColGroups(*fkey, f);
            break;
        case DISPID_ActiveStyleSet:
        case DISPID_ActiveKeySet:
            applyActiveSet(*fkey, f);
            break;
        // The other properties are written by number. After a success `keep` makes the written
        // value the one later edits are compared with.
        default:
            // What the control refuses, the page shows as the control has it.
            if (failed(write(*fkey, f.id, f.field.value())))
                LoadPageValues(f.id);
            else
                f.field.keep();
        }
    }
}

// Only 1 to 32767 is written; the field then shows the last value written or loaded.
void GenPg::applyRows(IFkey &fkey, Field &rows)
{
    bool ok = false;
    // The raw text is parsed because `current` would give 0 for an empty field as well. Empty, "0"
    // and "40000" are all turned down; 32767 is the most the 16-bit property can hold.
    const unsigned typed = rows.field.currentText().toUInt(&ok);
    if (ok && typed >= 1 && typed <= 32767 && succeeded(fkey.put_Rows(static_cast<std::int16_t>(typed))))
        rows.field.setLoaded(static_cast<std::int32_t>(typed));
    // The remembered number is already up to date when the edit is refilled, so the edit handler
    // sees no difference. A typed "007" is shown as 7.
    rows.field.show(rows.field.loaded());
}

// The loaded text stays as it was, so the mark stays and a later Apply writes the text again.
void GenPg::applyColGroups(IFkey &fkey, Field &colGroups)
{
    const QString text = colGroups.field.currentText();
    if (text.isEmpty())
        return;
    // The rejected text stays in the field, where the user can correct it.
    if (!plausibleColGroups(text)) {
        warn(u"文字列ﾊﾟﾀｰﾝが無効です。"_s);
        return;
    }
    // A text the control refuses is replaced by the control's own.
    if (failed(fkey.put_ColGroups(text)))
        LoadPageValues(DISPID_ColGroups);
}

// A chosen style set is told to the KeySet page, whose colours may follow it.
void GenPg::applyActiveSet(IFkey &fkey, Field &list)
{
    const int position = list.field.current();
    // Position -1 means nothing is chosen: nothing is written, and -1 is remembered below.
    if (position >= 0) {
        // List positions count from 0 and the sets from 1, so the first entry is written as index
        // 1.
        const Variant index = Variant::i4(position + 1);
        const bool styleSet = list.id == DISPID_ActiveStyleSet;
        const HRESULT hr = styleSet ? fkey.put_ActiveStyleSet(index) : fkey.put_ActiveKeySet(index);
        if (styleSet)
            FkPageMessages::instance().sendToKeySetPage(FkPageMessage::AddRemoveStyleSet);
        if (failed(hr)) {
            LoadPageValues(list.id);
            // Returning here keeps the position just reloaded from the control; going on would
            // overwrite it with the refused one.
            return;
        }
    }
    list.field.setLoaded(position);
}

}  // namespace keybar
