// What the stock colour and picture pages share: each offers every property of one kind that
// the first object lists, keeps what the user chose for each property until it is applied, and
// applies it to every object.
#pragma once

#include "platform/com/IPropertyTypes.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/Variant.h"

#include <QComboBox>
#include <QPointer>

#include <map>

namespace com {

class StockPropertyPage : public PropertyPage {
public:
    HRESULT Apply() override;

protected:
    StockPropertyPage(const QString &title, PropertyKind kind);

    // The editor below the list of properties.
    virtual QWidget *createEditor(QWidget *parent) = 0;
    // Shows the value of the property chosen in the list.
    virtual void showValue(const Variant &value) = 0;
    // The user chose a value for the property chosen in the list.
    void setEditedValue(const Variant &value);

private:
    QWidget *createWindow(QWidget *parent) final;
    // The chosen value, or the first object's.
    Variant shownValue() const;
    void showChosenProperty();

    PropertyKind m_kind;
    std::vector<PropertyDescription> m_properties;
    std::map<DispId, Variant> m_edited;
    QPointer<QComboBox> m_propertyList;
};

}  // namespace com
