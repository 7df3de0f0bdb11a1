// sbSync, the synchronisation dialog of the start-up: it lists the rows of the server's update
// log that this terminal has not applied yet, applies them to the local copies of the reference
// tables while the user watches, and records how far it got in ka共有 when every row was applied.
// It cannot be closed before the replay has ended.
#pragma once

#include "platform/db/ResultSet.h"
#include "platform/db/Statement.h"

#include "core/ErrorReport.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform::spread {
class SpreadGrid;
}

namespace data {
class Connection;
}

namespace admin {

class sbSync : public QDialog {
    Q_OBJECT
public:
    explicit sbSync(QWidget *parent = nullptr);
    ~sbSync() override;

    // The connected server and its highest log number, the server and number recorded at the
    // last synchronisation: shows the dialog modally when log rows are pending and returns when
    // the user has closed it; returns at once when there is none.
    static void Act(const QString &sLb0, const QString &sLb1, std::int32_t nC0, std::int32_t nC1);
    // Installs Act as the shell's synchronisation dialog of the start-up.
    static void install();

    // Act's reading and filling; false when no row is pending (nothing is shown then).
    bool fill(const QString &sLb0, const QString &sLb1, std::int32_t nC0, std::int32_t nC1);
    // The replay, once: every listed row applied, then the state recorded when all were.
    void replay();
    bool applied() const { return m_applied; }
    // True when the replay applied every row and recorded the state.
    bool complete() const { return m_complete; }
    // Esc closes nothing: only the close button does, once the replay has run.
    void reject() override;

    platform::spread::SpreadGrid &list() const { return *m_list; }
    QLabel &status() const { return *m_status; }
    QPushButton &copyButton() const { return *m_copy; }
    QPushButton &closeButton() const { return *m_close; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // A reference table as dbTable lists it: its key column and the columns of its copy.
    struct ReferenceTable {
        QString table;
        QString key;
        QStringList fields;  // beginning with the key column
    };
    // What the replay of a table's log rows keeps from row to row: the statements on its copy,
    // prepared at its first row, the same select text for the main database, and their values.
    struct TableReplay {
        const ReferenceTable *copy = nullptr;
        bool textKey = false;  // the key column holds text
        QString select;
        platform::db::Statement count, insert, update, remove;
        bool updates = false;  // the copy has columns besides its key to update
        QString unprepared;    // why a statement could not be prepared
        std::vector<core::Variant> key{1}, values;
        platform::db::ResultSet record;

        // Why the statement failed, or could not be prepared.
        QString failure(const platform::db::Statement &statement) const;
    };

    void Command1_Click(int index);
    // Applies the log row of the list's row to the local copy; false when a statement failed.
    bool dbUdt(int row, const QString &table, const QString &kind, const QString &key);
    const ReferenceTable *referenceTable(const QString &table);
    // The replay of the table's rows: kept while its rows follow each other, as the log comes.
    TableReplay &tableReplay(const ReferenceTable &copy);
    // Lets the dialog repaint, at most once a frame while rows are being applied.
    void showProgress(int row);

    const core::ErrorReporter m_reporter{QStringLiteral("sbSync")};
    platform::spread::SpreadGrid *m_list = nullptr;
    QLabel *m_server = nullptr;
    QLabel *m_recorded = nullptr;
    QLabel *m_serverNumber = nullptr;
    QLabel *m_recordedNumber = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_close = nullptr;

    std::vector<ReferenceTable> m_tables;
    const ReferenceTable *m_currentTable = nullptr;
    std::optional<TableReplay> m_replay;
    std::shared_ptr<data::Connection> m_main;  // the main database, while the replay runs
    QString m_serverName;
    std::int32_t m_serverLast = 0;
    bool m_applied = false;
    bool m_complete = false;
    bool m_replayQueued = false;
    QElapsedTimer m_paintClock;
    // The row last applied to a copy and its table's key column, which the status names.
    int m_statusRow = 0;
    QString m_statusKey;
};

}  // namespace admin
