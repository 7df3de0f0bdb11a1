// The stock colour page: the colour properties of the objects, each chosen from the standard
// colours, the system colours (which follow the desktop's palette) or any colour at all.
#pragma once

#include "platform/com/StockPropertyPage.h"

class QLabel;
class QListWidget;

namespace com {

class StockColorPage final : public StockPropertyPage {
public:
    StockColorPage();

private:
    QWidget *createEditor(QWidget *parent) override;
    void showValue(const Variant &value) override;
    void fillColors(bool systemColors);
    void chooseAnyColor();

    QPointer<QComboBox> m_colorSet;
    QPointer<QListWidget> m_colors;
    QPointer<QLabel> m_sample;
    OleColor m_shown = 0;
};

}  // namespace com
