// The demonstration window: the document editor view (cool bar, rulers, title box, the control)
// on the left, the first page as it prints on the right.
#pragma once

#include <QMainWindow>

class QLabel;

namespace documents {
class uTxm;
}
namespace platform::richtext {
class TxControl;
}

class DemoWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DemoWindow(const QString &workFolder);
    ~DemoWindow() override;

    documents::uTxm &view() { return *m_view; }
    platform::richtext::TxControl &control();
    void refreshPage();

private:
    documents::uTxm *m_view;
    QLabel *m_page;
};
