// The numbers left of a spreadsheet grid's rows. The grid fixes their width itself, so the view
// never needs Qt's hint measured from the numbers' text.
#pragma once

#include <QHeaderView>

namespace platform::spread {

class RowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit RowHeader(QWidget *parent);

    QSize sizeHint() const override;
};

}  // namespace platform::spread
