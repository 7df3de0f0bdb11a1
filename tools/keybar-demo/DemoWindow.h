// The demonstration window: a line edit to type into, a line that reports what the bars raise,
// and two bars at the foot: the program's own set-up (key sets "F" and "C" in groups 4|4|1) and
// all twelve keys in groups 4|4|4.
#pragma once

#include "keybar/IFkey.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;

class DemoWindow final : public QWidget {
public:
    // Creates the bars by ProgID; `error` says why when one cannot be made.
    explicit DemoWindow(QString *error);
    ~DemoWindow() override;

    bool hasBars() const { return m_bars.size() == 2; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Bar {
        com::ComPtr<keybar::IFkey> control;
        int height;
        std::uint32_t cookie;
    };

    com::ComPtr<keybar::IFkey> createBar(const QString &groups, int height, QString *error);
    // Grows the bar to its captions' lines; returns its height.
    int fitHeight(Bar &bar, int captionLines);
    void configureShellKeys(keybar::IFkey &bar);
    void configureAllKeys(keybar::IFkey &bar);
    void report(const QString &text);

    QLineEdit *m_edit;
    QLabel *m_status;
    std::vector<Bar> m_bars;
};
