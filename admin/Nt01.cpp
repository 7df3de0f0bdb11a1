// The database and network settings window's controls, set-up, terminal row, save and message
// list. The terminal row's values reach SQL only as bound values: a name or time-out typed here
// never changes a statement.
#include "admin/Nt01.h"
#include "admin/LogList.h"

#include "windows/frame/WindowMenus.h"

#include "shell/Layout.h"
#include "shell/PaneSplitter.h"
#include "shell/TerminalName.h"
#include "shell/TwipsGeometry.h"
#include "shell/uFky.h"

#include "services/FieldEntryRule.h"

#include "data/zClt.h"

#include "platform/db/Database.h"
#include "platform/win/EntryValidator.h"

#include "core/Convert.h"
#include "core/EntryRule.h"
#include "core/ErrorReport.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTime>

#include <algorithm>

namespace admin {
namespace {

using windows::MenuItemDesign;

// A name and its index together identify an entry; the entries that name "mnJb" as their parent
// hang under 操作.
const MenuItemDesign kNt01Menus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 0, u"編集取消(&U)", u"mnJb", 0, "F6"},
    {u"mnFile", 2, u"-", u"mnJb", 0},
    {u"mnFile", 3, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 1, u"更新(&U)", nullptr},
    {u"mnWin", 1, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
};

// The number beside a name is the group that command() receives: "mnJb" is 1, so its entry 1, 更新,
// arrives as command(1, 1) and runs GetData.
const windows::CommandGroup kNt01CommandGroups[] = {{u"mnJb", 1}, {u"mnFile", 2}, {u"mnWin", 8}};

// The design, in twips: the left column of the two frames, the help on the right.
constexpr double kNt01Margin = 100;
constexpr double kNt01ColumnWidth = 5400;
// Has to cover the lowest row of the upper frame, which ends at 2700 (2430 + 270).
constexpr double kNt01UpperHeight = 2900;
constexpr double kNt01BarHeight = 270;
// Measured inside the lower frame; it must stay below the procedure button, which ends at 3570
// (3210 + 360).
constexpr double kNt01MessagesTop = 3650;
constexpr int kNt01TimeOutMax = 3600;

// Measured from the top left corner of the parent frame, not of the window.
struct Nt01Place {
    double left, top, width, height;
};

}  // namespace

Nt01::Nt01(QWidget *parent)
    : ListWindow(QStringLiteral("Nt01"), kNt01Menus, kNt01CommandGroups,
                 {.exit = 3, .windowList = 1, .help = -1, .saveLayout = -1}, parent)
{
    // The window places its controls itself and has no key bar.
    m_splitter->hide();
    m_keyBar->hide();
    // Has to run in the constructor: terminalName(), option() and the other accessors dereference
    // pointers that are null until then.
    buildControls();
    askNewDatabase = [] {
        return Sys::syFlDlg(QStringLiteral("新規ﾃﾞｰﾀｰﾍﾞｰｽ"), QString(), QStringLiteral("ｱｸｾｽﾃﾞｰﾀｰﾍﾞｰｽ (*.mdb)|*.mdb|"),
                            Sys::sUsrFld + QStringLiteral("Dbs/"), true);
    };
}

Nt01::~Nt01()
{
    // Called here because virtual calls no longer reach this class's overrides, such as
    // Form_Unload, once its destructor has ended.
    unload();
}

QLabel *Nt01::sectionBar(QWidget *parent, const QString &caption)
{
    auto *bar = new QLabel(caption, parent);
    bar->setAlignment(Qt::AlignCenter);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("background: #008080; color: white; font-weight: bold"));
    return bar;
}

// Builds the two frames first, since the other controls take them as parents, and sets the fixed
// places last. Each widget has a frame or the window as its Qt parent, which deletes it, so the
// member arrays own nothing.
void Nt01::buildControls()
{
    for (QFrame *&frame : m_frJob) {
        frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
    }
    QFrame *upper = m_frJob[0];
    QFrame *lower = m_frJob[1];
    // The position in this table is the index in m_lbTxt, not the order on the screen. The loop
    // runs over m_lbTxt, so both must keep the same length.
    const std::pair<QWidget *, const char16_t *> bars[] = {
        {upper, u"ｻ-ﾊﾞ-接続の設定"},       {lower, u"ﾛ-ｶﾙﾃﾞ-ﾀ-ﾍﾞ-ｽの最適化"},
        {lower, u"ｻ-ﾊﾞ-との同期"},         {lower, u"条件のﾛ-ｶﾙ問合せ"},
        {upper, u"新規のデーターベース(MDB)を作成"}, {upper, u"このPCの名前"},
        {upper, u"←この指定後は､ﾌﾟﾛｸﾞﾗﾑを再起動して下さい"}, {upper, u"ﾀｲﾑｱｳﾄ値"},
        {lower, u"ｻｰﾊﾞｰ ｵﾌﾞｼﾞｪｸﾄ ･ ﾃﾞｰﾀｰ"}};
    for (size_t i = 0; i < m_lbTxt.size(); ++i) {
        const QString caption = QString::fromUtf16(bars[i].second);
        // Labels 5, 6 and 7 are captions and a note, the others section bars.
        m_lbTxt[i] = (i >= 5 && i <= 7) ? new QLabel(caption, bars[i].first) : sectionBar(bars[i].first, caption);
    }
    // The position here is the number cmRet_Click receives, so a new order would give the buttons
    // each other's actions.
    const std::pair<QWidget *, const char16_t *> buttons[] = {
        {lower, u"ｻ-ﾊﾞ-との同期"}, {lower, u"ﾛ-ｶﾙDBの最適化"}, {upper, u"接続の指定"},
        {lower, u"ｽﾄｱｰﾄﾞﾌﾟﾛｼｼﾞｬｰの更新"}, {upper, u"新規ﾃﾞｰﾀｰﾍﾞｰｽを作成"}};
    for (size_t i = 0; i < m_cmRet.size(); ++i) {
        m_cmRet[i] = new QPushButton(QString::fromUtf16(buttons[i].second), buttons[i].first);
        // The index is captured by value, since the loop variable is gone when the click comes.
        connect(m_cmRet[i], &QPushButton::clicked, this, [this, i] { cmRet_Click(int(i)); });
    }
    for (size_t i = 0; i < m_txSvr.size(); ++i) {
        m_txSvr[i] = new QLineEdit(upper);
        m_txSvr[i]->setObjectName(QStringLiteral("txSvr%1").arg(i));
    }
    m_txSvr[1]->setAlignment(Qt::AlignRight);
    const char16_t *options[] = {u"起動時に同期確認を行う", u"終了時に最適化を行う",
                                 u"抽出条件等の設定時にﾛ-ｶﾙの情報だけ参照する"};
    // The order of the options is fixed by SetData and GetData: 0 is boSync, 1 boCmpct, 2 boAskLC.
    for (size_t i = 0; i < m_chUSR.size(); ++i)
        m_chUSR[i] = new QCheckBox(QString::fromUtf16(options[i]), lower);
    // List 0 takes the messages, list 1 the table names.
    for (QListWidget *&list : m_lsUSR)
        list = new QListWidget(lower);
    m_lsUSR[0]->setStyleSheet(QStringLiteral("background: #E0E0E0"));
    m_lsUSR[1]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_txMDB = new QPlainTextEdit(upper);
    m_txMDB->setReadOnly(true);
    m_Rtxt = new QTextBrowser(this);
    m_Rtxt->setReadOnly(true);
    // Otherwise a click on a link would make the browser load its target in place of the help
    // text.
    m_Rtxt->setOpenLinks(false);

    // Places the controls that never move. The frames, the message list and the help text are left
    // out because their sizes follow the window; Form_Resize sets them.
    const std::pair<QWidget *, Nt01Place> places[] = {
        {m_lbTxt[4], {0, 0, kNt01ColumnWidth, kNt01BarHeight}},
        {m_cmRet[4], {100, 350, 2400, 360}},
        {m_txMDB, {100, 780, 5200, 700}},
        {m_lbTxt[0], {0, 1560, kNt01ColumnWidth, kNt01BarHeight}},
        {m_cmRet[2], {100, 1900, 1500, 360}},
        {m_lbTxt[6], {1700, 1950, 3600, 300}},
        {m_lbTxt[5], {100, 2430, 1400, 270}},
        {m_txSvr[0], {1500, 2400, 1800, 300}},
        {m_lbTxt[7], {3400, 2430, 900, 270}},
        {m_txSvr[1], {4300, 2400, 900, 300}},
        {m_lbTxt[2], {0, 0, kNt01ColumnWidth, kNt01BarHeight}},
        {m_lsUSR[1], {100, 330, 2600, 1000}},
        {m_cmRet[0], {2800, 330, 2400, 360}},
        {m_chUSR[0], {2800, 760, 2500, 300}},
        {m_lbTxt[3], {0, 1400, kNt01ColumnWidth, kNt01BarHeight}},
        {m_chUSR[2], {100, 1720, 5200, 300}},
        {m_lbTxt[1], {0, 2100, kNt01ColumnWidth, kNt01BarHeight}},
        {m_cmRet[1], {100, 2430, 2000, 360}},
        {m_chUSR[1], {2200, 2460, 3000, 300}},
        {m_lbTxt[8], {0, 2880, kNt01ColumnWidth, kNt01BarHeight}},
        {m_cmRet[3], {100, 3210, 2600, 360}},
    };
    for (const auto &[widget, place] : places)
        shell::setGeometryTwips(*widget, place.left, place.top, place.width, place.height);
}

void Nt01::Form_Load()
{
    jb初期();
}

void Nt01::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_keyBar->cOff(); });
}

void Nt01::command(int group, int index)
{
    if (group == 1 && index == 1)
        GetData();
}

void Nt01::jb初期()
{
    core::StepRunner step(m_reporter, QStringLiteral("jb初期"));
    step([&] {
        QFile file(Sys::sApFld + QStringLiteral("接続.html"));
        // A help file that cannot be opened leaves the pane empty and does not hold up the rest of
        // the set-up.
        m_Rtxt->setHtml(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
    });
    // The 3 on the left is the button's index and the 3 on the right a database kind; they are
    // unrelated.
    m_cmRet[3]->setEnabled(Sys::iDbKnd == 3);
    SetLst();
    SetData();
    step([&] { Sys::syFmMove(*this); });
    // Called directly after the move, so the layout is made even if the move brings no resize
    // event.
    Form_Resize();
}

void Nt01::SetLst()
{
    core::StepRunner step(m_reporter, QStringLiteral("SetLst"));
    // Cleared before the query, so a failure leaves an empty list, not outdated names.
    m_lsUSR[1]->clear();
    step([&] {
        platform::db::Database *local = zClt::instance().oLcDb();
        if (!local)
            throw std::runtime_error("the local database is closed");
        const auto rows = local->query(QStringLiteral("Select sTbl From dbTable Where sFlds <> '' Order By gSort"));
        // This is a failed query; one that finds no rows passes and leaves the list empty.
        if (!rows)
            throw std::runtime_error(local->lastError().message.toStdString());
        for (qsizetype row = 0; row < rows->rowCount(); ++row)
            m_lsUSR[1]->addItem(core::CStr(rows->value(row, 0)));
    });
}

// The row is made when the table has none: this terminal's name, no options, 30 seconds.
void Nt01::SetData()
{
    // Fills the controls from the one row of ka共有 in three stages: make the row if needed, read
    // it, show it. The last stage runs outside the steps, so the window gets usable contents even
    // when the read failed.
    core::StepRunner step(m_reporter, QStringLiteral("SetData"));
    zClt &clt = zClt::instance();
    step([&] {
        core::Variant count;
        clt.R_PAry(QStringLiteral("Select Count(*) From ka共有"), count);
        if (core::CDbl(count) == 0 && !clt.storeTerminalName(Sys::sTrmNm, {}))
            throw std::runtime_error("the terminal row could not be written");
    });
    // Declared outside the step because the code below needs them whether or not the read
    // succeeded.
    core::Variant name, sync, compact, localOnly, timeOut;
    step([&] {
        // The columns are matched to the variables by position, so both lists must change
        // together.
        clt.R_PAry(QStringLiteral("Select sa端末, boSync, boCmpct, boAskLC, inTimeOut From ka共有 "), name, sync,
                   compact, localOnly, timeOut);
    });
    // The name takes what the terminal name's column holds, which is what the locks hold of it: a
    // key or a paste past it is refused whole, and said.
    if (!m_txSvr[0]->validator()) {
        // Made only while the field has no validator; a second call of SetData would otherwise
        // connect another handler and show each refusal twice.
        auto *rule = new platform::win::EntryValidator(terminalNameRule(), *m_txSvr[0]);
        // The window has no status line: a refusal shows in its message list.
        connect(rule, &platform::win::EntryValidator::refused, this, [this](const QString &said) {
            // addLogLine puts an empty line after each message, so the latest one is at count - 2:
            // with two entries it is entry 0. Comparing with it keeps repeated refused keys from
            // filling the list with the same text.
            const int count = m_lsUSR[0]->count();
            if (!said.isEmpty() && (count < 2 || m_lsUSR[0]->item(count - 2)->text() != said))
                LstMsg(said, true);
        });
    }
    // A row without a name shows the name this run uses, so a save then stores that one.
    QString terminal = core::CStr(name);
    if (terminal.isEmpty())
        terminal = Sys::sTrmNm;
    m_txSvr[0]->setText(terminal);
    // A missing time-out stays blank, and GetData refuses a blank, so the user has to enter one
    // before saving.
    m_txSvr[1]->setText(timeOut.isNull() || timeOut.isEmpty() ? QString() : core::CStr(timeOut));
    const core::Variant *flags[] = {&sync, &compact, &localOnly};
    for (size_t i = 0; i < m_chUSR.size(); ++i)
        m_chUSR[i]->setChecked(core::CDbl(*flags[i]) != 0);
    // Taken after all controls are filled, so a substituted name or a blank time-out does not
    // count as an edit.
    m_storedSettings = shownSettings();
}

QStringList Nt01::shownSettings() const
{
    // The texts are taken as typed: " 30" differs from "30" here, although GetData trims it to the
    // same number.
    QStringList shown{m_txSvr[0]->text(), m_txSvr[1]->text()};
    for (const QCheckBox *option : m_chUSR)
        shown << (option->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return shown;
}

bool Nt01::holdsUnsavedText()
{
    // Relies on SetData having run: before that m_storedSettings is empty and can never equal the
    // five entries shown.
    return shownSettings() != m_storedSettings;
}

QString Nt01::unsavedTextQuestion() const
{
    return QStringLiteral("問合:ﾃﾞ-ﾀ-ﾍﾞ-ｽの設定は更新されていませんが 良いですか");
}

core::EntryRule Nt01::terminalNameRule()
{
    return services::fieldEntryRule(QStringLiteral("sa端末"));
}

// A new name must be this terminal's alone: not the computer's name, which every data folder on
// it would take, nor one another terminal has on the main database (it is registered for this
// one). An empty name lets the next start make one.
bool Nt01::terminalNameAccepted(const QString &name)
{
    // The name in use or already stored passes without the rule or a new claim, so saving only the
    // time-out or an option does not touch the registration.
    if (name.isEmpty() || name == Sys::sTrmNm || name == zClt::instance().storedTerminalName())
        return true;
    const core::EntryRule rule = terminalNameRule();
    const core::EntryVerdict verdict = core::entryVerdict(rule, core::enteredText(rule, name));
    // Taken means that the field's rule accepts the text; a name used by another terminal is
    // reported by the claim below as InUse.
    if (verdict != core::EntryVerdict::Taken) {
        Sys::syMsgBox(QStringLiteral("注意:このPCの名前 ") + name + QStringLiteral(" は使えません\r")
                          + core::refusalText(rule, verdict),
                      nullptr, Sys::sAppTtl);
        return false;
    }
    // Comes last because a claim registers the name; one that breaks the rule must not get that
    // far.
    switch (Sys::claimTerminalName(name)) {
    case Sys::NameClaim::InUse:
        Sys::syMsgBox(QStringLiteral("注意:このPCの名前 ") + name + QStringLiteral(" は他の端末が使用しています\r別の名前を指定して下さい"),
                      nullptr, Sys::sAppTtl);
        return false;
    case Sys::NameClaim::ComputersOwn:
        Sys::syMsgBox(QStringLiteral("注意:このPCの名前 ") + name + QStringLiteral(" はｺﾝﾋﾟｭｰﾀｰ名そのままです\r")
                          + QStringLiteral("このｺﾝﾋﾟｭｰﾀｰの他のﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞと重ならない名前を指定して下さい"),
                      nullptr, Sys::sAppTtl);
        return false;
    case Sys::NameClaim::Claimed:
    // When the claim could not be decided, the name passes as if claimed, so the local settings
    // can still be saved.
    case Sys::NameClaim::Unavailable:
        break;
    }
    return true;
}

// The time-out is a whole number of seconds from 1 to 3600; the name is kept as typed. What
// failed is said, never a success.
bool Nt01::GetData()
{
    bool whole = false;
    // toInt clears whole for a blank, "3.5", "30s" or a number too large for int, so these meet
    // the same refusal as 0 or 3601.
    const int seconds = m_txSvr[1]->text().trimmed().toInt(&whole);
    if (!whole || seconds < 1 || seconds > kNt01TimeOutMax) {
        Sys::syMsgBox(QStringLiteral("注意:ﾀｲﾑｱｳﾄ値は 1 から %1 までの整数(秒)で指定して下さい").arg(kNt01TimeOutMax),
                      nullptr, Sys::sAppTtl);
        return false;
    }
    // Checked after the time-out because it may register the name: a wrong time-out then ends the
    // save before anything is claimed.
    if (!terminalNameAccepted(m_txSvr[0]->text()))
        return false;
    platform::db::Database *local = zClt::instance().oLcDb();
    // The options are stored as the numbers 1 and 0; SetData reads anything but 0 as ticked.
    const auto flag = [this](int index) { return core::Variant(std::int32_t(m_chUSR[size_t(index)]->isChecked())); };
    qint64 changed = 0;
    // The statement has no Where because the table holds one row. An Update that meets no row
    // still succeeds, so the count must be above 0 as well. A closed database ends the expression
    // before execute is called.
    const bool stored =
        local && local->execute(QStringLiteral("Update ka共有 Set sa端末 = ?, boSync = ?, boCmpct = ?, boAskLc = ?, "
                                               "inTimeOut = ?"),
                                {core::Variant(m_txSvr[0]->text()), flag(0), flag(1), flag(2),
                                 core::Variant(std::int32_t(seconds))},
                                &changed) &&
        changed > 0;
    if (!stored) {
        const QString reason = local ? local->lastError().message : QStringLiteral("the local database is closed");
        // The reason goes to the reporter only; the user gets the general message.
        m_reporter.report(QStringLiteral("GetData"), reason);
        Sys::syMsgBox(QStringLiteral("警告:ﾃﾞ-ﾀ-ﾍﾞ-ｽの設定を変更できませんでした"), nullptr, Sys::sAppTtl);
        return false;
    }
    // Moved forward only after a successful write, so after a failure the window still counts as
    // unsaved.
    m_storedSettings = shownSettings();
    Sys::syMsgBox(QStringLiteral("ﾃﾞ-ﾀ-ﾍﾞ-ｽの設定を変更しました\r設定の変更を有効にするには､ﾌﾟﾛｸﾞﾗﾑの再起動が必要です"));
    return true;
}

void Nt01::LstMsg(const QString &sMg, bool bDspOnly)
{
    // The time stamp and the storing go together: a line for display only gets neither.
    const QString line = bDspOnly ? sMg
                                  : QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) + u'-' +
                                        QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") +
                                        sMg;
    // This lets pending events run, so a click or key of the user may be handled before LstMsg
    // returns; callers must not rely on the controls being unchanged.
    addLogLine(*m_lsUSR[0], line, !bDspOnly, m_reporter);
}

void Nt01::resizeEvent(QResizeEvent *event)
{
    ListWindow::resizeEvent(event);
    Form_Resize();
}

// The frames keep their column; the lower frame and its message list reach 100 twips above the
// bottom, the help text 100 twips from the right and the bottom.
void Nt01::Form_Resize()
{
    // A minimised window has no size worth laying out, and before Sys::bRun is set the layout is
    // left alone.
    if (!Sys::bRun || isMinimized())
        return;
    core::StepRunner step(m_reporter, QStringLiteral("Form_Resize"));
    step([&] {
        const QRect inner = shell::geometryTwips(*this);
        const double height = inner.height();
        const double lowerTop = kNt01Margin + kNt01UpperHeight + kNt01Margin;
        // The lower frame starts at 3100. In a window 9000 high it gets 5800 and the message list
        // 2050. The minimum of 4050 leaves the list 300, so in a low window the frame runs past
        // the bottom edge instead of squeezing the list away.
        const double lowerHeight = std::max(kNt01MessagesTop + 400, height - lowerTop - kNt01Margin);
        shell::setGeometryTwips(*m_frJob[0], kNt01Margin, kNt01Margin, kNt01ColumnWidth, kNt01UpperHeight);
        shell::setGeometryTwips(*m_frJob[1], kNt01Margin, lowerTop, kNt01ColumnWidth, lowerHeight);
        shell::setGeometryTwips(*m_lsUSR[0], 100, kNt01MessagesTop, 5200, lowerHeight - kNt01MessagesTop - kNt01Margin);
        const double helpLeft = 2 * kNt01Margin + kNt01ColumnWidth;
        // The help starts at 5600, so a window 12000 wide gives it 6300. The lower bound of 0
        // keeps a window narrower than the column from producing a negative size.
        shell::setGeometryTwips(*m_Rtxt, helpLeft, kNt01Margin, std::max(0.0, inner.width() - helpLeft - kNt01Margin),
                                std::max(0.0, height - 2 * kNt01Margin));
    });
}

}  // namespace admin
