// Bt01, the batch-job window: a list of jobs with a check box each, run in one batch in list
// order while the log below shows what happens. Seven jobs are built in (old-log deletion,
// work-data deletion, number re-synchronisation, client synchronisation, local and main
// compaction, Null check); any other caption goes to the controller. Every log line is kept in
// the local table zLOG, whose earlier lines can be paged through a hundred at a time.
#pragma once

#include "admin/Bt01Controller.h"
#include "admin/Bt01JobList.h"

#include "windows/lists/ListWindow.h"

#include "data/ProgressLog.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;

namespace platform::spread {
class SpreadGrid;
}

namespace admin {

class Bt01 : public windows::ListWindow, public data::ProgressLog {
    Q_OBJECT
public:
    explicit Bt01(QWidget *parent = nullptr);
    ~Bt01() override;

    // While a batch runs the program is busy and refuses commands, except the run item: it then
    // reads "停止(&S)" and asks the batch to stop after the job that is running.
    void fnMenu(int group, int index) override;

    // Appends a message to the current log; unless bDspOnly it is first stored in zLOG, dated,
    // with its quotes blanked, and shown so. A failing store throws to the caller.
    void LstMsg(const QString &sMg, bool bDspOnly);
    void LstMsg(const QString &sMg) override { LstMsg(sMg, false); }

    // The batch of the job: runs the captions of the list in order (each followed by ","); without
    // a list it asks the running batch to stop. While a batch runs another is refused.
    void BatAct(const QString &sJob, const std::optional<QString> &sList);

    platform::spread::SpreadGrid &jobs() const { return *m_jobs; }
    QListWidget &currentLog() const { return *m_current; }
    QListWidget &storedLog() const { return *m_stored; }
    QLabel &logCaption() const { return *m_caption; }
    // The jobs as the controller listed them, one grid row each.
    const std::vector<Bt01Job> &jobList() const { return m_jobList; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void command(int group, int index) override;
    void fn位置(int iJb) override;
    std::span<const windows::MenuStateCall> dataStateCalls(int iMode) const override;
    windows::ListController &listController() override { return controller(); }

private:
    Bt01Controller &controller() { return m_controller(); }

    void buildViews();
    void fillJobs();
    bool runsRow(int row) const;
    void fn選択();
    void fn実行();
    void fn切替(std::optional<bool> storedView = std::nullopt);
    void sj過去(int direction);
    // F6 and F7 with their items; a key left out keeps its state.
    void setPagingKeys(std::optional<bool> older, std::optional<bool> newer);

    // A built-in job by its caption, else the controller's.
    void runJob(const QString &caption);
    void sj削除LG();
    void deleteWorkData();
    void sj発番();
    void clientSync();
    void compactLocal();
    void compactMain();
    void compact(bool mainDatabase);
    void nullCheck();
    void failJob(const QString &description);

    windows::ControllerSlot<Bt01Controller, Bt01> m_controller{*this};
    platform::spread::SpreadGrid *m_jobs = nullptr;
    QListWidget *m_current = nullptr;
    QListWidget *m_stored = nullptr;
    QLabel *m_caption = nullptr;

    std::vector<Bt01Job> m_jobList;
    bool m_currentView = true;
    QString m_runningJob;
    bool m_stopRequested = false;
    bool m_failed = false;
    QString m_lastError;
    std::int32_t m_pageLowest = 0;
    std::int32_t m_pageHighest = 0;
    bool m_bDoki = false;
    bool m_bRept = false;
};

}  // namespace admin
