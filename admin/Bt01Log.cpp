// The batch-job window's log: the current log, each line stored in zLOG, and the pages of the
// stored log, a hundred lines each.
#include "admin/Bt01.h"
#include "admin/LogList.h"

#include "shell/uFky.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StepRunner.h"

#include <QDateTime>
#include <QLabel>
#include <QListWidget>

namespace admin {
namespace {

// Past this many lines the current log starts again.
constexpr int kBt01LogLines = 100;
constexpr int kBt01PageLines = 100;

platform::db::Database &logDatabase()
{
    platform::db::Database *local = zClt::instance().oLcDb();
    if (!local)
        throw core::StepFailure(QStringLiteral("the local database is closed"));
    return *local;
}

// The stored form: dated, its quotes blanked, so that the line reads the same wherever it goes.
QString storedLogLine(const QString &message)
{
    QString text = message;
    text.replace(u'"', u' ').replace(u'\'', u' ');
    const QDateTime now = QDateTime::currentDateTime();
    return now.toString(QStringLiteral("yyyy/MM/dd")) + u'-' + now.toString(QStringLiteral("hh:mm:ss"))
           + QStringLiteral("  ") + text;
}

}  // namespace

void Bt01::LstMsg(const QString &sMg, bool bDspOnly)
{
    if (m_current->count() > kBt01LogLines)
        m_current->clear();
    addLogLine(*m_current, bDspOnly ? sMg : storedLogLine(sMg), !bDspOnly, m_reporter);
}

// With a flag, that view; without one, the other view.
void Bt01::fn切替(std::optional<bool> storedView)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn切替"));
    m_currentView = storedView ? !*storedView : !m_currentView;
    step([&] { setPagingKeys(!m_currentView, !m_currentView); });
    if (!m_currentView)
        step([&] { sj過去(0); });
    m_caption->setText((m_currentView ? QStringLiteral("現在") : QStringLiteral("過去")) + QStringLiteral("のﾛｸﾞ"));
    m_current->setVisible(m_currentView);
    m_stored->setVisible(!m_currentView);
}

void Bt01::setPagingKeys(std::optional<bool> older, std::optional<bool> newer)
{
    std::vector<windows::MenuStateCall> calls;
    if (older)
        calls.push_back({7, u"1", *older});
    if (newer)
        calls.push_back({7, u"2", *newer});
    windows::applyMenuStates(*m_keyBar, calls);
}

// A page is the up to 100 highest numbers of its range: older reads the lines just below the
// page shown, newer the newest lines above it. Direction 0 loads the first page once.
void Bt01::sj過去(int direction)
{
    core::StepRunner step(m_reporter, QStringLiteral("sj過去"));
    const bool loaded = m_pageHighest > 0;
    if (loaded && direction == 0)
        return;
    QString sql = QStringLiteral("Select Top %1 noMsg, sMsg From zLOG ").arg(kBt01PageLines);
    std::vector<core::Variant> values;
    if (loaded) {
        sql += direction < 0 ? QStringLiteral(" Where noMsg < ?") : QStringLiteral(" Where noMsg > ?");
        values.push_back(direction < 0 ? m_pageLowest : m_pageHighest);
    }
    sql += QStringLiteral(" Order By noMsg Desc ");
    std::optional<platform::db::ResultSet> rows;
    if (!step([&] {
            platform::db::Database &local = logDatabase();
            rows = local.query(sql, values);
            if (!rows)
                throw core::StepFailure(local.lastError().message);
        }))
        return;
    if (rows->isEmpty()) {
        const QString message = direction < 0   ? QStringLiteral("現在の表示以前の過去のﾛｸﾞがありません")
                                : direction > 0 ? QStringLiteral("現在の表示以降の過去のﾛｸﾞがありません")
                                                : QStringLiteral("過去のﾛｸﾞがありません");
        Sys::syMsgBox(QStringLiteral("情報:") + message);
        step([&] {
            setPagingKeys(direction <= 0 ? std::optional(false) : std::nullopt,
                          direction >= 0 ? std::optional(false) : std::nullopt);
        });
        return;
    }
    step([&] { setPagingKeys(true, direction != 0); });
    QStringList lines;
    for (qsizetype r = rows->rowCount() - 1; r >= 0; --r)
        lines << core::CStr(rows->value(r, 1));
    m_stored->clear();
    m_stored->addItems(lines);
    m_stored->setCurrentRow(m_stored->count() - 1);
    m_pageHighest = core::CLng(rows->value(0, 0));
    m_pageLowest = core::CLng(rows->value(rows->rowCount() - 1, 0));
}

}  // namespace admin
