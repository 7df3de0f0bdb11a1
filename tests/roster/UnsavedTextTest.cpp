// Every way out of every job's window asks when the window holds text not yet stored, whatever
// editor holds it: the started program on the practice database, a text typed into each kind of
// field of each of the 25 jobs and left there, then each way out in turn. Each asks once; No
// keeps the window current with the text, and the window's own save then stores it (read back
// with sqlite3); Yes closes the window and drops the text. A window that holds nothing to store
// (the lists, the reports, the batch windows) closes on each way without a question.
// Every command inside a window that throws typed text away (初期化, a new read, another page or
// record, an undo of every edit, a copy as new) asks the same question, in every window kind
// that takes text: the jobs' windows and the dialogs the ledger and the person lists open.
// Each of these windows and dialogs has every editable field under an entry rule, or listed as
// taking no column's value (EntryFields.h).
#include "roster/Usr.h"
#include "roster/uDn12.h"

#include "admin/Fe00.h"
#include "admin/Nt01.h"

#include "windows/dialogs/sbDnp.h"
#include "windows/dialogs/sbDpF.h"
#include "windows/dialogs/sbDpm.h"
#include "windows/dialogs/sbKhE.h"
#include "windows/dialogs/sbKhF.h"
#include "windows/frame/UprightTabBar.h"
#include "windows/ledger/Dn12.h"
#include "windows/lists/Fd10.h"
#include "windows/lists/Fs10.h"
#include "windows/lists/Rt10.h"
#include "windows/tables/Fe05.h"
#include "windows/tables/Fe10.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKhE.h"
#include "grids/uKoh.h"
#include "grids/uSho.h"

#include "slip/ComposingLineEdit.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "shell/HostWindow.h"
#include "shell/aJob.h"
#include "shell/sbWin.h"

#include "platform/com/ClassRegistry.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"
#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/roster/EntryFields.h"
#include "tests/shell/StartFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// One kind of field of a window: how a text is typed into it and left there, what it shows, how
// the window stores it and what is stored. Without a question the window has nothing to store.
struct Field {
    QString kind;
    QString question;
    std::function<void(QWidget &window, const QString &text)> type;
    std::function<QString(QWidget &window)> shown;
    std::function<void(QWidget &window)> store;
    std::function<QString(QWidget &window)> stored;
    // What the field shows after the text was typed; the text itself unless given.
    QString fixedValue = QString();
    QString expected(const QString &typed) const { return fixedValue.isEmpty() ? typed : fixedValue; }
};

// One way out of the current window.
struct WayOut {
    const char *name;
    std::function<void()> leave;
};

class UnsavedText : public shell_testing::StartTest, public testing::WithParamInterface<const char *> {
protected:
    UnsavedText() { roster::Usr::install(); }

    QString job() const { return QString::fromUtf8(GetParam()); }

    QString read(const QString &sql, const QString &file = u"Dbs/Lesson.mdb"_s) const
    {
        QProcess process;
        process.start(u"sqlite3"_s, {u"-batch"_s, dataFile(file), sql});
        if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0)
            ADD_FAILURE() << "sqlite3 failed: " << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    void write(const QString &sql) const { read(sql); }

    // Opens the job's window as the menu does and readies it for typing.
    QWidget *open()
    {
        QWidget *window = qobject_cast<QWidget *>(chooseJob(job()));
        if (!window)
            return nullptr;
        if (auto *dn12 = qobject_cast<windows::Dn12 *>(window)) {
            dn12->fnKensaku(u"1001"_s);
        } else if (auto *fe05 = qobject_cast<windows::Fe05 *>(window)) {
            fe05->askOkCancel = [](const QString &) { return true; };
            fe05->fnMenu(5, 0);
        } else if (auto *fe10 = qobject_cast<windows::Fe10 *>(window)) {
            fe10->askOkCancel = [](const QString &) { return true; };
            fe10->fnMenu(5, 0);
        } else if (auto *fd10 = qobject_cast<windows::Fd10 *>(window); fd10 && !fd10->viewOnly()) {
            fd10->pickList().setILstNdx(0);
            fd10->fnMenu(5, 0);
        }
        return window;
    }

    // Where a key typed into a grid goes: the cell's open editor, else the grid's view.
    static QWidget *typedInto(platform::spread::SpreadGrid &grid)
    {
        for (QLineEdit *editor : grid.findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return &grid.view();
    }
    // Types the text key by key into a cell: the cell's editor opens and stays open.
    static void typeIntoCell(platform::spread::SpreadGrid &grid, int col, int row, const QString &text)
    {
        grid.setActiveCell(col, row);
        grid.view().setFocus();
        QTest::keyClick(typedInto(grid), text.at(0).toLatin1());
        QTest::keyClicks(typedInto(grid), text.mid(1));
    }
    // Types the text into a slip cell as an input method commits it; the cell's editor stays open.
    static void typeIntoSlip(platform::slipgrid::SlipGrid &grid, const QString &cell, int row, const QString &text)
    {
        if (row >= 0)
            grid.setActiveRow(row);
        grid.setActiveCell(cell);
        grid.setFocus();
        QInputMethodEvent typing;
        typing.setCommitString(text);
        QApplication::sendEvent(&grid, &typing);
    }
    static int columnOf(grids::uKhE &table, const QString &field)
    {
        QString name = field;
        std::int32_t col = 0;
        table.SetColID(name, col);
        return col;
    }
    QString userSettings() const
    {
        QFile file(dataFile(u"User.xml"_s));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QStringDecoder cp932("windows-31j");
        return cp932.decode(file.readAll());
    }

    std::vector<Field> fieldsOf(const QString &job);
    std::vector<Field> ledgerFields();
    // The text of person 1001's stored remark, as the editor reads it.
    QString storedRemark() const;
    Field tableCell(const std::function<grids::uKhE &(QWidget &)> &grid, const QString &field, const QString &table,
                    const QString &key, const QString &question, const std::function<void(QWidget &)> &save);
    std::vector<Field> tableFields(const QString &field, const QString &table, const QString &key);
    Field conditionField();

    std::vector<WayOut> waysOut();
    // The card shows the table's current row as it holds it: its key in the heading and every
    // field's value, what was typed included.
    static void expectCardShowsItsRow(windows::Fe10 &window);
    void releasePanelItem(const QString &job);
    void throughWindowList(bool closeAll);
};

std::vector<Field> UnsavedText::ledgerFields()
{
    const auto ledger = [](QWidget &window) -> windows::Dn12 & { return static_cast<windows::Dn12 &>(window); };
    const QString slipQuestion = u"現在の登録の修正は更新されていませんが 良いですか"_s;
    const auto save = [ledger](QWidget &window) { ledger(window).fnMenu(3, 9); };
    return {
        {u"the person's cell"_s, slipQuestion,
         [ledger](QWidget &window, const QString &text) {
             typeIntoSlip(ledger(window).header().grid(), u"sz肩書"_s, -1, text);
         },
         [ledger](QWidget &window) { return core::CStr(ledger(window).header().GetText(u"sz肩書"_s)); }, save,
         [this](QWidget &) { return read(u"Select sz肩書 From ms個人 Where no個人=1001"_s); }},
        {u"a contact row's cell"_s, slipQuestion,
         [ledger](QWidget &window, const QString &text) {
             typeIntoSlip(ledger(window).sheet(0).grid(), u"sz住所2"_s, 0, text);
         },
         [ledger](QWidget &window) { return core::CStr(ledger(window).sheet(0).GetText(u"sz住所2"_s, 0)); }, save,
         [this](QWidget &) { return read(u"Select sz住所2 From tb連絡先 Where no個人=1001"_s); }},
        {u"the remark"_s, slipQuestion,
         [ledger](QWidget &window, const QString &text) {
             windows::Dn12 &shown = ledger(window);
             emit shown.tabStrip().tabBarClicked(shown.sheetCount());
             platform::richtext::TxControl &remark = *shown.document().control();
             remark.editor()->setFocus();
             remark.setSelStart(0);
             remark.setSelLength(-1);
             QTest::keyClicks(remark.editor(), text);
         },
         [ledger](QWidget &window) { return ledger(window).document().control()->text().trimmed(); }, save,
         [this](QWidget &) { return storedRemark(); }},
        {u"the message page"_s, u"入力中のできごとは更新されていませんが 良いですか"_s,
         [ledger](QWidget &window, const QString &text) {
             windows::Dn12 &shown = ledger(window);
             emit shown.tabStrip().tabBarClicked(shown.sheetCount() + 1);
             if (!shown.messages().holdsUnsavedMessage()) {
                 shown.menuItem(u"mnMbx"_s, 2)->trigger();
                 shown.messages().body()->setSelText(u"本文"_s);
             }
             QLineEdit &title = *shown.messages().titleBox();
             title.setFocus();
             title.selectAll();
             QTest::keyClicks(&title, text);
         },
         [ledger](QWidget &window) { return ledger(window).messages().titleBox()->text(); },
         [ledger](QWidget &window) { ledger(window).menuItem(u"mnMbx"_s, 3)->trigger(); },
         [this](QWidget &) { return read(u"Select sz表題 From msMbx Where no文書=1001"_s); }},
    };
}

QString UnsavedText::storedRemark() const
{
    const QByteArray bytes = QByteArray::fromHex(
        read(u"Select hex(R.ob備考) From rt備考 R Join ms個人 K On K.no備考=R.no備考 Where K.no個人=1001"_s).toLatin1());
    if (bytes.isEmpty())
        return QString();
    platform::richtext::TxControl reader;
    if (!reader.loadBytes(bytes, platform::richtext::kFormatWord, false))
        return u"unreadable"_s;
    return reader.text().trimmed();
}

// A text field of an editable table in its first row, which its key in the table's first field
// column identifies; `save` is the window's F8.
Field UnsavedText::tableCell(const std::function<grids::uKhE &(QWidget &)> &grid, const QString &field,
                             const QString &table, const QString &key, const QString &question,
                             const std::function<void(QWidget &)> &save)
{
    const auto shown = [grid, field](QWidget &window) {
        return grid(window).GtObject().text(columnOf(grid(window), field), 1);
    };
    const auto stored = [this, grid, field, table, key](QWidget &window) {
        const QString value = grid(window).GtObject().text(4, 1);
        return read(u"Select "_s + field + u" From "_s + table + u" Where "_s + key + u" Collate Binary = '"_s + value + u"'"_s);
    };
    return {u"a table cell"_s, question,
            [grid, field](QWidget &window, const QString &text) {
                typeIntoCell(grid(window).GtObject(), columnOf(grid(window), field), 1, text);
            },
            shown, save, stored};
}

// A text field of an editable table window, in the table and in the card beside it when there is
// one.
std::vector<Field> UnsavedText::tableFields(const QString &field, const QString &table, const QString &key)
{
    const auto grid = [](QWidget &window) -> grids::uKhE & {
        return static_cast<windows::EditTableWindow &>(window).table();
    };
    const auto save = [](QWidget &window) { static_cast<windows::ListWindow &>(window).fnMenu(3, 4); };
    std::vector<Field> fields{tableCell(grid, field, table, key, u"修正をすべてｸﾘｱして良いですか?"_s, save)};
    if (qobject_cast<windows::Fe10 *>(Sys::oActFrm.data())) {
        Field card = fields.front();
        card.kind = u"the card"_s;
        card.type = [grid, field](QWidget &window, const QString &text) {
            const int col = columnOf(grid(window), field);
            grid(window).GtObject().setActiveCell(col, 1);
            typeIntoCell(static_cast<windows::Fe10 &>(window).card().GtObject(), 2, col - 3, text);
        };
        fields.push_back(card);
    }
    return fields;
}

// A condition being typed: nothing to store, so nothing to ask.
Field UnsavedText::conditionField()
{
    return {u"a condition"_s, QString(),
            [](QWidget &window, const QString &text) {
                search::uJkn *conditions = nullptr;
                if (auto *fs10 = qobject_cast<windows::Fs10 *>(&window))
                    conditions = &fs10->conditions();
                else if (auto *rt10 = qobject_cast<windows::Rt10 *>(&window))
                    conditions = &rt10->conditions();
                else if (auto *fd10 = qobject_cast<windows::Fd10 *>(&window))
                    conditions = &fd10->conditions();
                if (!conditions)
                    return;
                platform::spread::SpreadGrid *grid = nullptr;
                conditions->GtObject(grid);
                typeIntoCell(*grid, 5, 2, text);
            },
            nullptr, nullptr, nullptr};
}

std::vector<Field> UnsavedText::fieldsOf(const QString &job)
{
    QObject *window = Sys::oActFrm.data();
    if (qobject_cast<windows::Dn12 *>(window))
        return ledgerFields();
    if (job == u"個人住所" || job == u"宛名ﾁｪｯｸﾘｽﾄ")
        return tableFields(u"sz住所2"_s, u"ms個人"_s, u"no個人"_s);
    if (job == u"担当者")
        return tableFields(u"sz補足"_s, u"ms担当"_s, u"sk担当"_s);
    if (qobject_cast<windows::Fe10 *>(window)) {
        const QString master = job == u"連絡区分" ? u"連絡"_s : job;
        return tableFields(u"sz補足"_s, u"ms"_s + master, u"sk"_s + master);
    }
    if (qobject_cast<windows::Fe05 *>(window))
        return tableFields(u"sz賀状補足"_s, u"ms個人"_s, u"no個人"_s);
    if (auto *checks = qobject_cast<windows::Fd10 *>(window); checks && !checks->viewOnly()) {
        const auto rows = [](QWidget &shown) -> slip::uDnr & { return static_cast<windows::Fd10 &>(shown).rows(); };
        const QString question = u"修正をすべてｸﾘｱして良いですか?"_s;
        const auto save = [](QWidget &shown) { static_cast<windows::Fd10 &>(shown).fnMenu(3, 3); };
        const auto person = [rows](QWidget &shown) { return core::CStr(rows(shown).GetText(u"no個人"_s, 0)); };
        return {
            {u"a row's cell"_s, question,
             [rows](QWidget &shown, const QString &text) { typeIntoSlip(rows(shown).grid(), u"sz住所補足"_s, 0, text); },
             [rows](QWidget &shown) { return core::CStr(rows(shown).GetText(u"sz住所補足"_s, 0)); }, save,
             [this, person](QWidget &shown) {
                 return read(u"Select sz住所補足 From ms個人 Where no個人="_s + person(shown));
             }},
            // The marks the tools set on every extracted row: 年賀 issued (2), and waiting (1) for
            // the text to drop, since the issued marks are stored by then.
            {u"the marks"_s, question,
             [](QWidget &shown, const QString &text) {
                 static_cast<windows::Fd10 &>(shown).fnMenu(6, text == u"dropped" ? 3 : 2);
             },
             [rows](QWidget &shown) { return u"mark "_s + core::CStr(rows(shown).GetText(u"bo年賀"_s, 0)); }, save,
             [this, person](QWidget &shown) {
                 return u"mark "_s + read(u"Select bo年賀 From ms個人 Where no個人="_s + person(shown));
             },
             u"mark 2"_s},
        };
    }
    if (qobject_cast<admin::Fe00 *>(window)) {
        return {{u"a setting's value"_s, u"現在の設定で更新してませんが､終了しますか"_s,
                 [](QWidget &shown, const QString &text) {
                     admin::Fe00 &fe00 = static_cast<admin::Fe00 &>(shown);
                     typeIntoCell(fe00.grid(), 2, fe00.rowOf(u"sz表題"_s), text);
                 },
                 [](QWidget &shown) {
                     admin::Fe00 &fe00 = static_cast<admin::Fe00 &>(shown);
                     return fe00.grid().text(2, fe00.rowOf(u"sz表題"_s));
                 },
                 [](QWidget &shown) { static_cast<admin::Fe00 &>(shown).fnMenu(2, 1); },
                 [this](QWidget &) {
                     const QString text = userSettings();
                     const qsizetype at = text.indexOf(u"sz表題:"_s);
                     return at < 0 ? QString() : text.mid(at + 5).section(u';', 0, 0);
                 }}};
    }
    if (qobject_cast<admin::Nt01 *>(window)) {
        return {{u"the terminal's name"_s, u"ﾃﾞ-ﾀ-ﾍﾞ-ｽの設定は更新されていませんが 良いですか"_s,
                 [](QWidget &shown, const QString &text) {
                     QLineEdit &name = static_cast<admin::Nt01 &>(shown).terminalName();
                     name.setFocus();
                     name.selectAll();
                     QTest::keyClicks(&name, text);
                 },
                 [](QWidget &shown) { return static_cast<admin::Nt01 &>(shown).terminalName().text(); },
                 [](QWidget &shown) { static_cast<admin::Nt01 &>(shown).fnMenu(1, 1); },
                 [this](QWidget &) { return read(u"Select sa端末 From ka共有"_s, u"Dbs/uLocal.mdb"_s); }}};
    }
    if (qobject_cast<windows::Fs10 *>(window) || qobject_cast<windows::Rt10 *>(window)
        || qobject_cast<windows::Fd10 *>(window))
        return {conditionField()};
    // The batch windows take no text.
    return {{u"nothing to type"_s, QString(), [](QWidget &, const QString &) {}, nullptr, nullptr, nullptr}};
}

void UnsavedText::releasePanelItem(const QString &job)
{
    shell::aJob &panel = *mainWindow()->jobPanel();
    for (const shell::aMnu &e : panel.entries()) {
        if (e.sJob != job)
            continue;
        if (panel.openedGroup() != e.iGym) {
            auto *group = panel.findChild<QPushButton *>(u"ssCmn_%1"_s.arg(e.iGym - 1));
            ASSERT_NE(group, nullptr);
            group->click();
        }
    }
    for (QToolButton *item : panel.findChildren<QToolButton *>()) {
        if (item->isVisible() && item->text() == job) {
            // A job chosen from the menu leaves its item drawn released: the first click presses it.
            if (!item->isChecked())
                QTest::mouseClick(item, Qt::LeftButton);
            QTest::mouseClick(item, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no panel item " << job.toStdString();
}

// Unticks the current job's row, or every row, and confirms the list.
void UnsavedText::throughWindowList(bool closeAll)
{
    shell::aJob &panel = *mainWindow()->jobPanel();
    testing_support::whenModalShown<shell::sbWin>([this, closeAll](shell::sbWin &list) {
        if (closeAll) {
            list.button(1).click();
        } else {
            for (int row = 1; row <= list.grid().maxRows(); ++row) {
                if (list.grid().text(2, row) == job())
                    list.grid().setText(1, row, u"0"_s);
            }
        }
        list.button(0).click();
    });
    shell::sbWin::Act(panel);
}

void UnsavedText::expectCardShowsItsRow(windows::Fe10 &window)
{
    platform::spread::SpreadGrid &table = window.table().GtObject();
    platform::spread::SpreadGrid &card = window.card().GtObject();
    const int row = table.activeRow();
    ASSERT_GE(row, 1);
    EXPECT_EQ(card.headerText(2, 0), u"No="_s + table.text(3, row)) << "the card's heading";
    for (int field = 1; field <= card.maxRows(); ++field)
        EXPECT_EQ(card.text(2, field), table.text(field + 3, row)) << "card row " << field;
}

std::vector<WayOut> UnsavedText::waysOut()
{
    const QString other = job() == u"賀状履歴" ? u"連絡先一覧"_s : u"賀状履歴"_s;
    return {
        // Typed where the text is being typed, Ctrl held first as a user holds it.
        {"Ctrl+F9",
         [] {
             // The key may close the editor or the window it was typed into.
             const QPointer<QWidget> focus = QApplication::focusWidget();
             ASSERT_NE(focus, nullptr);
             QTest::keyPress(focus, Qt::Key_Control, Qt::ControlModifier);
             if (focus)
                 QTest::keyPress(focus, Qt::Key_F9, Qt::ControlModifier);
             if (focus)
                 QTest::keyRelease(focus, Qt::Key_F9, Qt::ControlModifier);
             if (QWidget *now = QApplication::focusWidget())
                 QTest::keyRelease(now, Qt::Key_Control);
         }},
        {"its job panel item released", [this] { releasePanelItem(job()); }},
        {"the open-window list", [this] { throughWindowList(false); }},
        {"Close All", [this] { throughWindowList(true); }},
        {"a job switch in single-job mode",
         [this, other] {
             shell::aJob &panel = *mainWindow()->jobPanel();
             panel.aSnglJb(true);
             chooseJob(other);
             panel.aSnglJb(false);
         }},
        {"quitting", [this] { mainWindow()->close(); }},
    };
}

TEST_P(UnsavedText, EveryWayOutAsksAndNoKeepsTheTextForTheSave)
{
    // Persons neither in mourning nor with a delivery contact, so that 年賀確認's rows take input,
    // and one with a title but no name, whom 宛名ﾁｪｯｸﾘｽﾄ's first check lists. The key bar is typed
    // on: its library is registered in this home.
    ASSERT_TRUE(start());
    write(u"Update ms個人 Set bo喪中=0, bo年賀=1; Update tb連絡先 Set bo届先G=0, bo届先L=0;"
          u"Update ms個人 Set sz肩書='部長', sz個人='' Where no個人=1001"_s);
    ASSERT_EQ(com::ClassRegistry::registerServer(testing_support::buildPath(u"bin/libPellor10.so"_s)), com::S_OK);
    QPointer<QWidget> window = open();
    ASSERT_NE(window, nullptr) << "the job opens a window";
    EXPECT_FALSE(roster_testing::expectEveryFieldUnderARule(*window).isEmpty()) << "the window takes text";
    const std::vector<Field> fields = fieldsOf(job());
    const std::vector<WayOut> ways = waysOut();
    const QStringList endQuestions{u"業務を終了します"_s,
                                   u"画面の表示位置が起動時と異なります\r次回この位置･ｻｲｽﾞで起動しますか"_s};
    int typed = 0;
    for (const Field &field : fields) {
        SCOPED_TRACE(field.kind.toStdString());
        const bool asks = !field.question.isEmpty();
        // Only the window's question is answered No; the end of the work is agreed to.
        ui.whileShown = [this, question = field.question] {
            ui.refuse = ui.messages.back().message == question;
        };
        QString text;
        for (const WayOut &way : ways) {
            SCOPED_TRACE(way.name);
            if (!window)
                window = open();
            ASSERT_NE(window, nullptr);
            if (auto *table = qobject_cast<windows::EditTableWindow *>(window.data())) {
                ASSERT_GE(table->table().GtObject().maxRows(), 1) << "a row to type into";
            }
            // A wait banner or a dialog may have been the active window a moment.
            mainWindow()->activateWindow();
            ASSERT_TRUE(testing_support::windowActive(mainWindow()));
            text = u"zq"_s + QString::number(++typed);
            field.type(*window, text);
            ui.messages.clear();
            way.leave();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QStringList asked;
            for (const Sys::MessageRequest &message : ui.messages) {
                if (!endQuestions.contains(message.message))
                    asked << message.message;
            }
            if (!asks) {
                EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
                EXPECT_TRUE(!window || !window->isVisible()) << "the window closed";
                if (!mainWindow())
                    return;  // quitting ended the program
                continue;
            }
            EXPECT_EQ(asked, QStringList{field.question}) << asked.join(u'|').toStdString();
            ASSERT_NE(mainWindow(), nullptr) << "the program goes on";
            ASSERT_TRUE(window && window->isVisible());
            EXPECT_EQ(Sys::oActFrm.data(), window.data());
            EXPECT_EQ(Sys::sActJob, job());
            EXPECT_EQ(field.shown(*window), field.expected(text));
            if (auto *cardWindow = qobject_cast<windows::Fe10 *>(window.data()))
                expectCardShowsItsRow(*cardWindow);
        }
        ui.whileShown = nullptr;
        ui.refuse = false;
        if (!asks)
            continue;
        field.store(*window);
        const QString stored = field.stored(*window);
        EXPECT_TRUE(stored.contains(field.expected(text))) << stored.toStdString();

        // Yes drops what is typed: the window closes and what is stored stays.
        mainWindow()->activateWindow();
        ASSERT_TRUE(testing_support::windowActive(mainWindow()));
        field.type(*window, u"dropped"_s);
        ui.messages.clear();
        ways.front().leave();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].message, field.question);
        EXPECT_EQ(window, nullptr) << "the window closed";
        window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(field.stored(*window), stored);
    }
    closeMainWindow();
    EXPECT_EQ(mainWindow(), nullptr) << "nothing is left unstored";
}

// The card shows what it holds after either answer: quitting over two windows that hold typed
// text, 個人住所 agrees to drop its text and the ledger keeps its own, so the end stops at the
// ledger; 個人住所 stays open with its text, which its card still shows with the row's key.
TEST_F(UnsavedText, TheCardShowsWhatItHoldsWhenAnotherWindowStopsTheEnd)
{
    ASSERT_TRUE(start());
    auto *ledger = qobject_cast<windows::Dn12 *>(chooseJob(u"個人台帳"_s));
    ASSERT_NE(ledger, nullptr);
    ledger->fnKensaku(u"1001"_s);
    typeIntoSlip(ledger->header().grid(), u"sz肩書"_s, -1, u"部長代理"_s);
    QPointer<windows::Fe10> addresses = qobject_cast<windows::Fe10 *>(chooseJob(u"個人住所"_s));
    ASSERT_NE(addresses, nullptr);
    addresses->askOkCancel = [](const QString &) { return true; };
    addresses->fnMenu(5, 0);
    const int col = columnOf(addresses->table(), u"sz住所2"_s);
    addresses->table().GtObject().setActiveCell(col, 1);
    typeIntoCell(addresses->card().GtObject(), 2, col - 3, u"zq-card"_s);
    ui.whileShown = [this] {
        ui.refuse = ui.messages.back().message == u"現在の登録の修正は更新されていませんが 良いですか"_s;
    };
    mainWindow()->close();
    ui.whileShown = nullptr;
    ui.refuse = false;
    ASSERT_NE(mainWindow(), nullptr) << "the ledger kept the program going";
    EXPECT_EQ(Sys::oActFrm.data(), ledger);
    ASSERT_NE(addresses, nullptr) << "the window that agreed stays open while the end stopped";
    ASSERT_EQ(chooseJob(u"個人住所"_s), addresses.data());
    EXPECT_EQ(addresses->card().GtObject().text(2, col - 3), u"zq-card"_s);
    expectCardShowsItsRow(*addresses);
    ui.refuse = false;
    ui.whileShown = [this] { ui.refuse = false; };
    closeMainWindow();
}

// The 25 jobs of the job menu, in its order.
INSTANTIATE_TEST_SUITE_P(EveryJob, UnsavedText,
                         testing::Values("個人台帳", "個人住所", "宛名印刷", "宛名ﾁｪｯｸﾘｽﾄ", "届先確認", "年賀確認",
                                         "賀状ﾌﾗｸﾞ", "年次更新", "勤務先一覧", "住所一覧", "電話等の一覧", "賀状等一覧",
                                         "連絡先一覧", "担当別一覧", "勤務先別一覧", "ﾕｰｻﾞｰﾘｽﾄ", "賀状履歴", "区分1", "区分2",
                                         "敬称", "連絡区分", "担当者", "ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定", "環境設定", "一括"));

// A command given inside a window that throws away what is typed there.
struct DropCommand {
    const char *name;
    std::function<void(QWidget &window)> give;
    // 複写して新規 carries the text into a new record: it stays on screen, and the record shown
    // before keeps what is stored.
    bool carriesTheText = false;
};

// A window kind that takes text: how it is brought (again) to a stored record to type into, the
// fields it takes text in, and its commands that drop unsaved text.
struct DropTarget {
    std::function<QWidget *()> ready;
    std::vector<Field> fields;
    std::vector<DropCommand> commands;
};

// A menu item of the window, as its key gives it.
DropCommand item(const char *name, int group, int index, bool carriesTheText = false)
{
    return {name, [group, index](QWidget &window) { shell::hostWindow(&window)->fnMenu(group, index); },
            carriesTheText};
}

// The dialogs, by the names the test gives them.
const QStringList kDialogs{u"条件検索"_s, u"かな検索"_s, u"類似検索"_s, u"ﾏｽﾀﾒﾝﾃﾅﾝｽ"_s, u"関連更新"_s};

const QString kRelatedPersons = u"Select K.no個人, K.bo確認, K.sz勤務先, K.sz事業所, K.sz肩書, K.sz個人, K.sa郵便, "
                                u"K.sz住所1, K.sz住所2, K.sa電話 From ms個人 K Where K.no個人 in (1001,1002,1003)"_s;

class DroppedText : public UnsavedText {
protected:
    ~DroppedText() override { delete m_dialog.data(); }

    DropTarget jobTarget();
    DropTarget dialogTarget();
    // A record dialog's editor cell, in the person stored under the dialog's current key.
    Field editorField();
    // Opens a dialog afresh over the person list (the dialog before it goes), loaded and shown by
    // `load` as its opener shows it but not modal, so that the test drives it.
    template <class Dialog>
    std::function<QWidget *()> freshDialog(std::function<void(Dialog &)> load)
    {
        return [this, load] {
            delete m_dialog.data();
            if (!m_list)
                m_list = qobject_cast<QWidget *>(chooseJob(u"住所一覧"_s));
            auto *dialog = new Dialog(m_list);
            m_dialog = dialog;
            load(*dialog);
            return dialog;
        };
    }
    static void show(QWidget &dialog)
    {
        dialog.show();
        QApplication::processEvents();
    }

    QPointer<QWidget> m_list;
    QPointer<QWidget> m_dialog;
};

DropTarget DroppedText::jobTarget()
{
    QObject *window = open();
    // The message page asks its own question before the slip leaves the person: store or drop.
    std::vector<Field> fields;
    for (Field &field : fieldsOf(job())) {
        if (!field.question.isEmpty() && field.kind != u"the message page")
            fields.push_back(std::move(field));
    }
    std::vector<DropCommand> commands;
    if (qobject_cast<windows::Dn12 *>(window)) {
        commands = {item("初期化", 5, 3), item("元に戻す", 3, 0), item("複写して新規", 3, 3, true),
                    {"another person",
                     [](QWidget &shown) { static_cast<windows::Dn12 &>(shown).fnKensaku(u"1002"_s); }}};
    } else if (qobject_cast<windows::EditTableWindow *>(window)) {
        commands = {item("初期化", 5, 6), item("新規抽出", 5, 0), item("最近更新した登録", 5, 4), item("編集取消", 3, 1)};
    } else if (qobject_cast<windows::Fd10 *>(window)) {
        commands = {item("初期化", 3, 0), item("新規抽出", 5, 0)};
    }
    return {[this] { return open(); }, fields, commands};
}

Field DroppedText::editorField()
{
    const auto dialog = [](QWidget &window) -> windows::RecordDialog & {
        return static_cast<windows::RecordDialog &>(window);
    };
    return {u"the record's cell"_s, u"現在の登録の修正は更新されていませんが 良いですか"_s,
            [dialog](QWidget &window, const QString &text) {
                typeIntoSlip(dialog(window).editor().grid(), u"sz住所2"_s, -1, text);
            },
            [dialog](QWidget &window) { return core::CStr(dialog(window).editor().GetText(u"sz住所2"_s)); },
            [dialog](QWidget &window) { dialog(window).fnMenu(3, 4); },
            [this, dialog](QWidget &window) {
                return read(u"Select sz住所2 From ms個人 Where no個人="_s + dialog(window).currentKey());
            }};
}

// The dialogs, each on its first stored record; paging in pages of 100 of the 420 persons.
DropTarget DroppedText::dialogTarget()
{
    const QString kind = job();
    const auto khTable = [](QWidget &window) -> grids::uKhE & { return static_cast<windows::KhDialog &>(window).table(); };
    const auto khSave = [](QWidget &window) { static_cast<windows::KhDialog &>(window).fnMenu(3, 4); };
    const QString khQuestion = u"修正をすべてクリアして良いですか?"_s;
    zClt::instance().nKmx = 100;
    if (kind == u"条件検索") {
        return {freshDialog<windows::sbDpm>([](windows::sbDpm &dialog) {
                    dialog.load(u"ms個人"_s, u"条件検索と個人台帳の登録修正"_s);
                    show(dialog);
                    dialog.fnMenu(5, 0);
                    bool refused = false;
                    dialog.list().spRwSlc(1, refused);
                }),
                {editorField()},
                {item("初期化", 3, 0), item("編集取消", 3, 1), item("新規抽出", 5, 0), item("最近更新した登録", 5, 4),
                 item("次のページ", 5, 1)}};
    }
    if (kind == u"かな検索") {
        return {freshDialog<windows::sbDpF>([](windows::sbDpF &dialog) {
                    dialog.load(u"ms個人"_s, u"かな検索と個人台帳の登録修正"_s);
                    show(dialog);
                    dialog.rowButton(0).click();
                }),
                {editorField()},
                {item("初期化", 3, 0), item("編集取消", 3, 1),
                 {"a kana row", [](QWidget &shown) { static_cast<windows::sbDpF &>(shown).rowButton(1).click(); }},
                 {"a name typed into the reading box", [](QWidget &shown) {
                      slip::ComposingLineEdit &box = static_cast<windows::sbDpF &>(shown).readingBox();
                      box.setText(u"zz"_s);
                      QTest::keyClick(&box, Qt::Key_Return);
                  }}}};
    }
    if (kind == u"類似検索") {
        return {freshDialog<windows::sbDnp>([](windows::sbDnp &dialog) {
                    dialog.load(u"担当 類似検索"_s, u"Select K.no個人, K.sz個人, K.sz住所1 From ms個人 K"_s,
                                roster::uDn12::fn個人SQL(), true, QString(), u"個人"_s, u"no備考"_s, QString());
                    show(dialog);
                }),
                {editorField()},
                {item("初期化", 3, 0), item("編集取消", 3, 1), item("次のページ", 5, 1)}};
    }
    if (kind == u"ﾏｽﾀﾒﾝﾃﾅﾝｽ") {
        return {freshDialog<windows::sbKhE>([](windows::sbKhE &dialog) {
                    dialog.Form_Load(u"ms区分1"_s, u"区分1 ﾏｽﾀﾒﾝﾃﾅﾝｽ"_s);
                    show(dialog);
                    dialog.fnMenu(5, 0);
                }),
                {tableCell(khTable, u"sz補足"_s, u"ms区分1"_s, u"sk区分1"_s, khQuestion, khSave)},
                {item("初期化", 3, 0), item("抽出", 5, 0), item("最近更新した登録", 5, 4), item("編集取消", 3, 1)}};
    }
    // 関連更新: the persons the ledger lists after a save changed a workplace, address or telephone.
    return {freshDialog<windows::sbKhF>([](windows::sbKhF &dialog) {
                dialog.Form_Load(kRelatedPersons, u"1001"_s, u"社名･住所･電話 変更時の関連更新確認"_s);
                show(dialog);
            }),
            {tableCell(khTable, u"sz住所2"_s, u"ms個人"_s, u"no個人"_s, khQuestion, khSave)},
            {item("編集取消", 3, 1)}};
}

TEST_P(DroppedText, EveryCommandThatDropsTheTextAsksAndNoKeepsItForTheSave)
{
    ASSERT_TRUE(start());
    write(u"Update ms個人 Set bo喪中=0, bo年賀=1; Update tb連絡先 Set bo届先G=0, bo届先L=0;"
          u"Update ms個人 Set sz肩書='部長', sz個人='' Where no個人=1001"_s);
    const DropTarget target = kDialogs.contains(job()) ? dialogTarget() : jobTarget();
    ASSERT_FALSE(target.fields.empty());
    ASSERT_FALSE(target.commands.empty());
    int typed = 0;
    for (const Field &field : target.fields) {
        SCOPED_TRACE(field.kind.toStdString());
        QPointer<QWidget> window = target.ready();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(roster_testing::expectEveryFieldUnderARule(*window).isEmpty()) << "the window takes text";
        // No: each command asks once, goes no further, and leaves the text where it was typed.
        ui.whileShown = [this, question = field.question] { ui.refuse = ui.messages.back().message == question; };
        QString text;
        for (const DropCommand &command : target.commands) {
            SCOPED_TRACE(command.name);
            text = u"zq"_s + QString::number(++typed);
            field.type(*window, text);
            ui.messages.clear();
            command.give(*window);
            QStringList asked;
            for (const Sys::MessageRequest &message : ui.messages)
                asked << message.message;
            EXPECT_EQ(asked, QStringList{field.question}) << asked.join(u'|').toStdString();
            ASSERT_TRUE(window);
            EXPECT_EQ(field.shown(*window), field.expected(text));
        }
        ui.whileShown = nullptr;
        ui.refuse = false;
        field.store(*window);
        const QString stored = field.stored(*window);
        EXPECT_TRUE(stored.contains(field.expected(text))) << stored.toStdString();

        // Yes: the command goes on without the text; what is stored stays as it was.
        for (const DropCommand &command : target.commands) {
            SCOPED_TRACE(command.name);
            window = target.ready();
            ASSERT_NE(window, nullptr);
            field.type(*window, u"dropped"_s);
            ui.messages.clear();
            command.give(*window);
            EXPECT_EQ(std::count_if(ui.messages.begin(), ui.messages.end(),
                                    [&](const Sys::MessageRequest &m) { return m.message == field.question; }),
                      1);
            if (!command.carriesTheText) {
                // A dialog's editor follows its list once the typing pauses.
                EXPECT_TRUE(testing_support::waitUntil([&] {
                    return window && !shell::hostWindow(window.data())->holdsUnsavedText() &&
                           (!field.fixedValue.isEmpty() || field.shown(*window) != u"dropped");
                }));
            }
            window = target.ready();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(field.stored(*window), stored);
        }
    }
    delete m_dialog.data();
    closeMainWindow();
    EXPECT_EQ(mainWindow(), nullptr) << "nothing is left unstored";
}

// The jobs whose windows take text, and the dialogs the ledger and the person lists open.
INSTANTIATE_TEST_SUITE_P(EveryWindowKind, DroppedText,
                         testing::Values("個人台帳", "個人住所", "宛名ﾁｪｯｸﾘｽﾄ", "年賀確認", "賀状ﾌﾗｸﾞ", "区分1", "区分2",
                                         "敬称", "連絡区分", "担当者", "条件検索", "かな検索", "類似検索", "ﾏｽﾀﾒﾝﾃﾅﾝｽ",
                                         "関連更新"));

}  // namespace
