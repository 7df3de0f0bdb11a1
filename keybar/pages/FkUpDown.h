// The up-down control beside an index on the StyleSet and KeySet pages: two arrows (and the Up
// and Down keys in its buddy) that step a position within a range and show it in the buddy, the
// field or label before it. The page hears of each step before it happens (`deltaPos`) and does
// what it means; the position then moves, never out of the range. A number typed into a buddy
// field is where the next step starts from.
#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace keybar {

class FkUpDown final : public QWidget {
    Q_OBJECT

public:
    FkUpDown(QWidget *buddy, QWidget *parent);

    void setRange(int low, int high);
    void setPosition(int position);
    int position() const;

signals:
    void deltaPos(int position, int delta);

private:
    void step(int delta);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> m_buddy;
    int m_low = 0;
    int m_high = 0;
    int m_position = 0;
};

}  // namespace keybar
