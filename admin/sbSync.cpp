// The synchronisation dialog: its controls, the reading of the pending log rows and the list,
// the buttons. The replay is in sbSyncReplay.cpp.
#include "admin/sbSync.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/win/Twips.h"

#include "shell/SyncDialog.h"
#include "shell/sbWait.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace admin {
namespace {

const QString kSyncCaption = QStringLiteral("ｻ-ﾊﾞ-との同期(名称表)");

// The caller chooses the horizontal alignment; vertical centring is added here. An empty look sets
// no style of its own, which the plain captions use.
QLabel *syncLabel(QWidget *parent, const QString &text, const char *look, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setStyleSheet(QString::fromLatin1(look));
    return label;
}

QLabel *headingLabel(QWidget *parent, const QString &text)
{
    return syncLabel(parent, text, "QLabel { background: #006060; color: white; padding: 2px 6px; }",
                     Qt::AlignHCenter);
}

QLabel *valueLabel(QWidget *parent, Qt::Alignment alignment)
{
    return syncLabel(parent, QString(), "QLabel { background: white; border: 1px solid gray; padding: 2px 4px; }",
                     alignment);
}

// Groups thousands and still shows a digit for nothing: 12345 gives "12,345" and 0 gives "0".
QString numberText(std::int32_t number)
{
    return core::Format(core::Variant(number), QStringLiteral("#,##0"));
}

}  // namespace

// Builds the dialog with an empty list. fill must put in the rows before the dialog is shown,
// because showing it starts the replay.
sbSync::sbSync(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sbSync"));
    setWindowTitle(kSyncCaption);
    // A tool window without a close box: only its own button closes it, once the replay has run.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The size is given in twips, 1440 to the inch: at 96 dpi, 15 twips make a pixel and the
    // dialog measures 516 by 370.
    setFixedSize(platform::win::twipsToPixels(QSize(7740, 5550), this));

    auto *grid = new QGridLayout(this);
    grid->addWidget(headingLabel(this, QStringLiteral("現在接続先")), 0, 0);
    grid->addWidget(syncLabel(this, QStringLiteral("ｻ-ﾊﾞ-名"), "", Qt::AlignRight), 0, 1);
    m_server = valueLabel(this, Qt::AlignLeft);
    grid->addWidget(m_server, 0, 2);
    grid->addWidget(syncLabel(this, QStringLiteral("更新連番"), "", Qt::AlignRight), 0, 3);
    m_serverNumber = valueLabel(this, Qt::AlignRight);
    grid->addWidget(m_serverNumber, 0, 4);
    grid->addWidget(headingLabel(this, QStringLiteral("前回更新")), 1, 0);
    grid->addWidget(syncLabel(this, QStringLiteral("ｻ-ﾊﾞ-名"), "", Qt::AlignRight), 1, 1);
    m_recorded = valueLabel(this, Qt::AlignLeft);
    grid->addWidget(m_recorded, 1, 2);
    grid->addWidget(syncLabel(this, QStringLiteral("更新連番"), "", Qt::AlignRight), 1, 3);
    m_recordedNumber = valueLabel(this, Qt::AlignRight);
    grid->addWidget(m_recordedNumber, 1, 4);
    grid->setColumnStretch(2, 1);

    m_status = syncLabel(this, QString(), "QLabel { background: #d4d4d4; padding: 2px; }", Qt::AlignHCenter);
    grid->addWidget(m_status, 2, 0, 1, 5);

    m_list = new platform::spread::SpreadGrid(this);
    m_list->setObjectName(QStringLiteral("vSpr"));
    m_list->setMaxCols(5);
    m_list->setMaxRows(0);
    m_list->setOperationMode(platform::spread::OperationMode::ReadOnly);
    // The order must match both the columns fill selects and the replay, which reads the kind,
    // table and key back from list columns 2, 3 and 4.
    const std::pair<const char16_t *, double> columns[] = {
        {u"更新番号", 8}, {u"区分", 5}, {u"表名", 12}, {u"ｺｰﾄﾞ", 14}, {u"更新日", 8}};
    for (int col = 1; col <= 5; ++col) {
        m_list->setColumnHeader(col, QString::fromUtf16(columns[col - 1].first));
        m_list->setColWidth(col, columns[col - 1].second);
    }
    grid->addWidget(m_list, 3, 0, 1, 5);
    grid->setRowStretch(3, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setMinimum(0);
    grid->addWidget(m_progress, 4, 0, 1, 5);

    m_copy = new QPushButton(QStringLiteral("ﾘｽﾄをｸﾘｯﾌﾟﾎﾞ-ﾄﾞにｺﾋﾟ-(&C)"), this);
    m_close = new QPushButton(QStringLiteral("この画面を終了(&X)"), this);
    // Both buttons stay disabled until replay ends, whether or not its rows could be applied.
    m_copy->setEnabled(false);
    m_close->setEnabled(false);
    // Without this, Enter in the dialog could press a button that merely has the focus.
    m_copy->setAutoDefault(false);
    m_close->setAutoDefault(false);
    grid->addWidget(m_copy, 5, 0, 1, 3);
    grid->addWidget(m_close, 5, 3, 1, 2);
    connect(m_copy, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(m_close, &QPushButton::clicked, this, [this] { Command1_Click(0); });
}

sbSync::~sbSync() = default;

void sbSync::install()
{
    shell::setSyncDialog(&sbSync::Act);
}

// fill runs before exec, so with nothing pending no window appears. exec then shows the dialog,
// showEvent queues the replay, and the call returns when the close button ends the modal loop.
void sbSync::Act(const QString &sLb0, const QString &sLb1, std::int32_t nC0, std::int32_t nC1)
{
    sbSync dialog;
    if (!dialog.fill(sLb0, sLb1, nC0, nC1))
        return;
    // The start-up's wait banner stays on top of every window: it steps aside while the dialog shows.
    const QPointer<QWidget> banner = shell::sbWait::shown();
    // The guarded pointer turns null if the banner is destroyed during the modal loop, so the
    // later show is then skipped.
    if (banner)
        banner->hide();
    Sys::syEvent(0);
    dialog.exec();
    // Start-up goes on behind the closed dialog.
    Sys::syEvent(1);
    if (banner)
        banner->show();
}

// Call once per dialog: m_tables is appended to, not cleared. Reads run as steps, so a failing one
// is reported and the code after it goes on with what it has.
bool sbSync::fill(const QString &sLb0, const QString &sLb1, std::int32_t nC0, std::int32_t nC1)
{
    core::StepRunner step(m_reporter, QStringLiteral("Act"));
    Sys::syEvent(1);
    m_server->setText(sLb0);
    m_serverNumber->setText(numberText(nC0));
    m_recorded->setText(sLb1);
    m_recordedNumber->setText(numberText(nC1));
    // Kept for replay, which records this server and number as the point reached. The log query
    // has no upper limit, so a row numbered above nC0 may be applied now and read again next time.
    m_serverName = sLb0;
    m_serverLast = nC0;

    step([&] {
        QString sql = QStringLiteral("Select sTbl, sKey, sFlds From dbTable");
        data::FieldRowArray rows;
        std::int32_t count = 0;
        zClt::instance().R_Ary(sql, rows, count);
        for (std::int32_t r = 0; r < count; ++r) {
            QStringList fields;
            // Blank names are dropped and the order is kept: "a, b,,c" gives a, b, c. The first
            // must be the key column, since the update sets the fields from the second on.
            for (const QString &field : core::CStr(rows(2, r)).split(u',')) {
                if (!field.trimmed().isEmpty())
                    fields << field.trimmed();
            }
            m_tables.push_back({core::CStr(rows(0, r)).trimmed(), core::CStr(rows(1, r)).trimmed(), fields});
        }
    });
    if (m_tables.empty())
        return false;

    // The application may keep the rows meant for other terminals away.
    Usr::HookArguments hook{QString(), QString()};
    // The hook receives two empty strings and answers in the second; left empty, it adds no
    // condition.
    step([&] { Usr::usHook(QStringLiteral("D_MsUdt"), hook); });
    const QString condition = core::CStr(hook.at(1));

    QString sql = QStringLiteral(" Select K.no更新, K.sb更新, K.sa表名, K.sk登録, K.dy更新 From km更新 K");
    // Values are added in the same order as their question marks: the condition first, then the
    // number.
    std::vector<platform::db::SqlArgument> values;
    QStringList terms;
    if (!condition.isEmpty()) {
        // With condition "A", rows marked "A" and rows with no mark are read, and those marked "B"
        // are left out.
        terms << QStringLiteral("(K.sa条件='' Or K.sa条件='?')");
        values.emplace_back(core::Variant(condition));
    }
    // Log numbers compare only within one server. With 120 recorded for the same server, reading
    // starts above 120; after a change of server the number is ignored and the whole log
    // qualifies.
    if (sLb1 == sLb0) {
        terms << QStringLiteral("K.no更新 > ?");
        values.emplace_back(core::Variant(nC1));
    }
    if (!terms.isEmpty())
        sql += QStringLiteral(" Where ") + terms.join(QStringLiteral(" And "));
    // Grouping by table lets the replay prepare a table's statements once, as it keeps one table's
    // at a time. Within a table, number order applies changes as they were logged.
    sql += QStringLiteral(" Order By K.sa表名,K.no更新 ");
    zSvr &server = zSvr::instance();
    // R_Ary takes no values, so those for the question marks go in through this call, which must
    // come first.
    server.T_CnvSq(sql, values);
    data::FieldRowArray log;
    std::int32_t count = 0;
    step([&] { server.R_Ary(sql, log, count); });
    if (count == 0)
        return false;

    m_list->setRedraw(false);
    m_list->setMaxRows(count);
    for (std::int32_t r = 0; r < count; ++r) {
        // A value that is not a date leaves the cell blank; 5 March 2024 shows as 24/03/05.
        const core::Variant date = log(4, r);
        const core::Variant cells[] = {log(0, r), log(1, r), log(2, r), log(3, r),
                                       date.type() == core::Variant::Type::Date
                                           ? core::Variant(core::Format(date, QStringLiteral("yy/MM/dd")))
                                           : core::Variant(QString())};
        for (int col = 1; col <= 5; ++col)
            m_list->setText(col, int(r) + 1, core::CStr(cells[col - 1]));
    }
    m_list->setRedraw(true);
    // One unit per row, so the replay can use the row number as the bar's value.
    m_progress->setMaximum(count);
    return true;
}

void sbSync::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_replayQueued) {
        m_replayQueued = true;
        // The zero timer lets showing finish first and runs the replay from the event loop. The
        // flag keeps a second show from queueing it again.
        QTimer::singleShot(0, this, &sbSync::replay);
    }
}

// Neither the window system nor Esc closes the dialog: only its button, enabled after the replay.
void sbSync::closeEvent(QCloseEvent *event)
{
    // The close button is unaffected, as it ends the dialog through done.
    event->ignore();
}

void sbSync::reject() {}

void sbSync::Command1_Click(int index)
{
    core::StepRunner step(m_reporter, QStringLiteral("Command1_Click"));
    if (index == 0) {
        // Set at the end of replay even when rows failed, so an incomplete synchronisation can
        // still be closed.
        if (m_applied)
            done(QDialog::Accepted);
        return;
    }
    step([&] {
        // The block runs from column 1, row 1 to the last column and row; the selection is cleared
        // again after the copy.
        const platform::spread::Block all{1, 1, m_list->maxCols(), m_list->maxRows()};
        m_list->selectBlock(all);
        m_list->copyBlock(all);
        m_list->clearSelection();
        m_list->setActiveCell(1, 1);
    });
    Sys::syMsgBox(QStringLiteral("表のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"));
}

}  // namespace admin
