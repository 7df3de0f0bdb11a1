// The format bar (button bar) the control drives once attached: font name and size, bold,
// italic, underline and alignment of the selection, both shown and set.
#pragma once

#include <QPointer>
#include <QToolBar>

class QComboBox;

namespace platform::richtext {

class TxControl;

class TxFormatBar : public QToolBar {
    Q_OBJECT
public:
    explicit TxFormatBar(QWidget *parent = nullptr);

    void attach(TxControl *control);
    void refresh();
    // Turns the boxes and buttons on or off. The bar itself stays enabled, so that only they
    // paint again, not the whole band behind them.
    void setControlsEnabled(bool on);

private:
    QPointer<TxControl> m_control;
    QComboBox *m_font;
    QComboBox *m_size;
    QAction *m_bold;
    QAction *m_italic;
    QAction *m_underline;
    QAction *m_align[3];
    bool m_refreshing = false;
};

}  // namespace platform::richtext
