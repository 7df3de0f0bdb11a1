// The stock picture page: the picture properties of the objects, each loaded from a file or
// cleared.
#pragma once

#include "platform/com/StockPropertyPage.h"

class QLabel;

namespace com {

class StockPicturePage final : public StockPropertyPage {
public:
    StockPicturePage();

private:
    QWidget *createEditor(QWidget *parent) override;
    void showValue(const Variant &value) override;
    void browse();

    QPointer<QLabel> m_preview;
};

}  // namespace com
