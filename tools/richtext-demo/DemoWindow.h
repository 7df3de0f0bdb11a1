// The demonstration window: format bar, ruler, the control and its status bar on the left, the
// first page as it prints on the right.
#pragma once

#include <QMainWindow>

class QLabel;

namespace platform::richtext {
class TxControl;
}

class DemoWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DemoWindow(const QString &workFolder);

    platform::richtext::TxControl &control() { return *m_control; }
    void refreshPage();

private:
    platform::richtext::TxControl *m_control;
    QLabel *m_page;
};
