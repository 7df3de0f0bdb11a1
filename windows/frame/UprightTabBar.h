// A tall, narrow tab strip standing beside the pages it chooses: the tabs run down its side and
// each caption is written top to bottom with its characters upright, as Japanese is written in
// columns, so that it reads without turning the head. Each tab keeps a key (tabData).
#pragma once

#include <QTabBar>

namespace windows {

class UprightTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit UprightTabBar(QWidget *parent = nullptr);

    // Adds a tab with its key; the caption may be set later.
    int addKeyedTab(const QString &key, const QString &caption = QString());
    // The 1-based number of the tab with that key, 0 when none has it.
    int numberOf(const QString &key) const;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace windows
