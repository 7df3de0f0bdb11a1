// The designer's property browser: the bar's properties by category, each with the text the
// control gives for it. Double-clicking a property with choices offers them; any other opens the
// property pages at the page the control names for it.
#pragma once

#include "keybar/IFkey.h"

#include <QTreeWidget>

class PropertyList final : public QTreeWidget {
    Q_OBJECT

public:
    explicit PropertyList(QWidget *parent);

    // Shows the control's properties; null shows none.
    void showControl(keybar::IFkey *control);

signals:
    // A property was changed here.
    void changed();
    // The user asks to edit a property in the property pages.
    void editRequested(com::DispId id);

private:
    QString valueText(com::DispId id) const;
    QString categoryName(std::int32_t category) const;
    void chooseValue(QTreeWidgetItem *item);

    com::ComPtr<keybar::IFkey> m_control;
};
