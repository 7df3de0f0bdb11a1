// Fb10, the batch-run window: the records a batch job will touch in a list, read in full, a log
// below it that the job writes while it runs, and the function-key bar. The job's statement, its
// tools and the run itself come from its controller (Fb10Controller).
#pragma once

#include "windows/batch/Fb10Controller.h"
#include "windows/lists/ListWindow.h"

#include <QString>

#include <span>

class QListWidget;

namespace grids {
class uKoh;
}

namespace windows {

class Fb10 : public ListWindow {
    Q_OBJECT
public:
    explicit Fb10(QWidget *parent = nullptr);
    ~Fb10() override;

    // Adds a message to the log: over 100 lines the log starts again; each "/" starts a line of
    // its own, empty pieces kept. The last line is selected and the window repaints, taking no
    // input meanwhile.
    void LstMsg(const QString &sMsg);

    grids::uKoh &list() const { return *m_list; }
    QListWidget &log() const { return *m_log; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void command(int group, int index) override;
    void fn位置(int iJb) override;
    std::span<const MenuStateCall> dataStateCalls(int iMode) const override;
    ListController &listController() override { return controller(); }

private:
    Fb10Controller &controller() { return m_controller(); }

    void buildViews();
    void listCommand(const QString &word, QString *code = nullptr);

    ControllerSlot<Fb10Controller, Fb10> m_controller{*this};
    grids::uKoh *m_list = nullptr;
    QListWidget *m_log = nullptr;
};

}  // namespace windows
