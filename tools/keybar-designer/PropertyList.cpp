/*
 * Fills a two-column tree from what a COM control reports about itself and writes chosen values
 * back to it. showControl() rebuilds the rows and keeps a reference to the control, which
 * valueText(), categoryName() and chooseValue() then query. Each property row carries its id, the
 * link from a double-click back to the control. A picked value goes into the control at once and
 * is announced with changed(), while a property without predefined strings is handed on through
 * editRequested().
 */
#include "PropertyList.h"

#include "platform/com/IPropertyBrowsing.h"
#include "platform/com/IPropertyTypes.h"
#include "platform/com/Variant.h"

#include <QHeaderView>
#include <QInputDialog>

#include <map>

using namespace com;
using namespace keybar;
using namespace Qt::StringLiterals;

namespace {

constexpr int dispIdRole = Qt::UserRole;
constexpr std::int32_t japaneseLocale = 0x0411;

}  // namespace

PropertyList::PropertyList(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({u"プロパティ"_s, u"値"_s});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { chooseValue(item); });
}

// Members whose names begin with an underscore are the control's own and stay hidden.
void PropertyList::showControl(IFkey *control)
{
    m_control = ComPtr<IFkey>(control);
    clear();
    std::vector<PropertyDescription> properties;
    const ComPtr<IPropertyTypes> types = queryInterface<IPropertyTypes>(control);
    // The tree is already cleared, so a control without property descriptions leaves an empty
    // list, not the old one.
    if (!types || failed(types->GetProperties(&properties)))
        return;
    const ComPtr<ICategorizeProperties> categories = queryInterface<ICategorizeProperties>(control);
    std::map<std::int32_t, QTreeWidgetItem *> groups;
    for (const PropertyDescription &property : properties) {
        if (property.name.startsWith(u'_'))
            continue;
        PropCat category = PROPCAT_Misc;
        if (categories)
            categories->MapPropertyToCategory(property.id, &category);
        // A category seen for the first time yields a null entry; assigning through the reference
        // records its row. Groups therefore appear in the order their first property comes up, not
        // in the order of the map.
        QTreeWidgetItem *&group = groups[category];
        if (!group) {
            group = new QTreeWidgetItem(this, {categoryName(category)});
            group->setFirstColumnSpanned(true);
        }
        auto *item = new QTreeWidgetItem(group, {property.name, valueText(property.id)});
        item->setData(0, dispIdRole, property.id);
    }
    expandAll();
}

QString PropertyList::valueText(DispId id) const
{
    QString text;
    const ComPtr<IPerPropertyBrowsing> browsing = queryInterface<IPerPropertyBrowsing>(m_control.get());
    // Compared with S_OK rather than tested for success, because S_FALSE is a success code too and
    // must fall through to the raw value.
    if (browsing && browsing->GetDisplayString(id, &text) == S_OK)
        return text;
    Variant value;
    if (failed(m_control->Invoke(id, InvokeKind::PropertyGet, {}, &value)))
        return {};
    if (value.isObject())
        return value.unknownValue() ? u"(ｵﾌﾞｼﾞｪｸﾄ)"_s : u"(なし)"_s;
    // Colours as the host's language writes them.
    if (value.type() == VT_UI4)
        return u"&H%1&"_s.arg(static_cast<std::uint32_t>(value.integerValue()), 8, 16, QChar(u'0')).toUpper();
    value.toString(text);
    return text;
}

QString PropertyList::categoryName(std::int32_t category) const
{
    switch (category) {
    case PROPCAT_Behavior: return u"動作"_s;
    case PROPCAT_Appearance: return u"外観"_s;
    case PROPCAT_Misc: return u"その他"_s;
    default: break;
    }
    QString name;
    const ComPtr<ICategorizeProperties> categories = queryInterface<ICategorizeProperties>(m_control.get());
    if (categories && succeeded(categories->GetCategoryName(static_cast<PropCat>(category), japaneseLocale, &name)))
        return name;
    return u"その他"_s;
}

void PropertyList::chooseValue(QTreeWidgetItem *item)
{
    const QVariant stored = item->data(0, dispIdRole);
    // Category rows carry no id, so a double-click on one ends here.
    if (!stored.isValid() || !m_control)
        return;
    const DispId id = stored.toInt();
    QStringList choices;
    std::vector<std::uint32_t> cookies;
    const ComPtr<IPerPropertyBrowsing> browsing = queryInterface<IPerPropertyBrowsing>(m_control.get());
    if (!browsing || browsing->GetPredefinedStrings(id, &choices, &cookies) != S_OK) {
        emit editRequested(id);
        return;
    }
    bool chosen = false;
    const QString choice = QInputDialog::getItem(this, item->text(0), item->text(0), choices,
                                                 std::max<qsizetype>(0, choices.indexOf(item->text(1))), false, &chosen);
    // The cookies run parallel to the choices, so the position of the picked text selects the
    // cookie.
    const qsizetype index = choices.indexOf(choice);
    Variant value;
    if (!chosen || index < 0 || failed(browsing->GetPredefinedValue(id, cookies[static_cast<std::size_t>(index)], &value)))
        return;
    m_control->Invoke(id, InvokeKind::PropertyPut, std::span(&value, 1), nullptr);
    // Read back from the control instead of copying the choice, so the row shows what the control
    // now holds.
    item->setText(1, valueText(id));
    emit changed();
}
