// Fb00, the bulk-registration window: a Start button, a label the controller fills, a log list and
// the function-key bar, laid out by the window itself. The registration is the controller's run
// (Fb00Controller); while it runs the program is busy and the window's two commands are off.
#pragma once

#include "windows/batch/Fb00Controller.h"
#include "windows/lists/ListWindow.h"

#include <span>

class QLabel;
class QListWidget;
class QPushButton;

namespace windows {

class Fb00 : public ListWindow {
    Q_OBJECT
public:
    explicit Fb00(QWidget *parent = nullptr);
    ~Fb00() override;

    QPushButton &startButton() const { return *m_start; }
    QLabel &label() const { return *m_label; }
    QListWidget &log() const { return *m_log; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void command(int group, int index) override;
    // No stored layout: the window places its controls when it is resized.
    void fn位置(int) override {}
    std::span<const MenuStateCall> dataStateCalls(int iMode) const override;
    ListController &listController() override { return controller(); }
    void resizeEvent(QResizeEvent *event) override;

private:
    Fb00Controller &controller() { return m_controller(); }

    void fn実行();
    void Form_Resize();

    ControllerSlot<Fb00Controller, Fb00> m_controller{*this};
    QPushButton *m_start = nullptr;
    QLabel *m_label = nullptr;
    QListWidget *m_log = nullptr;
};

}  // namespace windows
