/*
 * Lists the first object's properties of one kind and connects the chosen one to the editor of the
 * derived page. What is shown comes from the pending edits in m_edited if there is one for that
 * property, else from the first object. setEditedValue adds an edit, and Apply writes the edits to
 * the objects and empties the map.
 */
#include "platform/com/StockPropertyPage.h"

#include "platform/com/IDispatch.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace com {

using namespace Qt::StringLiterals;

StockPropertyPage::StockPropertyPage(const QString &title, PropertyKind kind) : PropertyPage(nullptr, title), m_kind(kind) {}

QWidget *StockPropertyPage::createWindow(QWidget *parent)
{
    auto *window = new QWidget(parent);
    m_propertyList = new QComboBox(window);
    m_propertyList->setObjectName(u"properties"_s);
    m_properties.clear();
    std::vector<PropertyDescription> all;
    if (ComPtr<IPropertyTypes> types = queryInterface<IPropertyTypes>(firstObject()); types && succeeded(types->GetProperties(&all)))
        for (const PropertyDescription &property : all)
            if (property.kind == m_kind)
                m_properties.push_back(property);
    // List rows and m_properties share their index, which shownValue and setEditedValue rely on,
    // so the list must stay unsorted.
    for (const PropertyDescription &property : m_properties)
        m_propertyList->addItem(property.name);

    auto *form = new QFormLayout;
    form->addRow(u"プロパティ名(&N):"_s, m_propertyList);
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(form);
    layout->addWidget(createEditor(window), 1);
    // Connected only after the list is filled and the editor built, because showValue needs the
    // editor's widgets. The first property is therefore shown by the direct call below.
    QObject::connect(m_propertyList, &QComboBox::currentIndexChanged, window, [this] { showChosenProperty(); });
    showChosenProperty();
    return window;
}

Variant StockPropertyPage::shownValue() const
{
    const int chosen = m_propertyList->currentIndex();
    if (chosen < 0)
        return {};
    const DispId id = m_properties[static_cast<std::size_t>(chosen)].id;
    if (const auto edited = m_edited.find(id); edited != m_edited.end())
        return edited->second;
    Variant value;
    if (ComPtr<IDispatch> object = queryInterface<IDispatch>(firstObject()))
        object->Invoke(id, InvokeKind::PropertyGet, {}, &value);
    return value;
}

void StockPropertyPage::showChosenProperty()
{
    showValue(shownValue());
}

void StockPropertyPage::setEditedValue(const Variant &value)
{
    const int chosen = m_propertyList->currentIndex();
    if (chosen < 0)
        return;
    m_edited[m_properties[static_cast<std::size_t>(chosen)].id] = value;
    showValue(value);
    SetDirty(true);
}

// The page then shows what the objects took.
HRESULT StockPropertyPage::Apply()
{
    // Edits go out in ascending id order, not in the order the user made them. Objects without
    // IDispatch are passed over.
    for (const auto &[id, value] : m_edited)
        for (const ComPtr<IUnknown> &object : objects())
            if (ComPtr<IDispatch> target = queryInterface<IDispatch>(object.get()))
                target->Invoke(id, InvokeKind::PropertyPut, std::span(&value, 1), nullptr);
    // Cleared before the refresh, or shownValue would return the edit instead of reading the
    // object.
    m_edited.clear();
    SetDirty(false);
    if (m_propertyList)
        showChosenProperty();
    return S_OK;
}

}  // namespace com
