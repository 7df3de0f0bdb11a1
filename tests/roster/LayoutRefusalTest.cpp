// Every window that keeps its layout in the local database, in the started program: with room it
// says "現在の画面設定を 保存しました" where it says so at all, and when the local database
// refuses the layout (a disk with no room, a database file that cannot be written) it says that
// the layout was not saved, naming the file and the reason, and never that it was.
#include "tests/roster/LedgerFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Waits.h"

#include "roster/uDn12.h"

#include "windows/dialogs/sbDnp.h"
#include "windows/dialogs/sbDpF.h"
#include "windows/dialogs/sbDpm.h"
#include "windows/dialogs/sbKhE.h"
#include "windows/dialogs/sbKhF.h"
#include "windows/dialogs/sbKoh.h"

#include "search/So10.h"

#include "documents/print/sbRtx.h"

#include "shell/DatabaseChange.h"
#include "shell/HostWindow.h"

#include "data/zClt.h"

#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

const QString kKept = u"現在の画面設定を 保存しました"_s;
const QString kRefused = u"現在の画面設定を 保存できませんでした: "_s;

enum class Refusal { None, NoRoom, ReadOnly };

class LayoutRefusal : public roster_test::LedgerTest {
protected:
    // Runs the window's save of its layout as the refusal wants it: on a disk with no room, the
    // save alone runs so; a read-only database file is made so before the window opens.
    void save(const std::function<void()> &command)
    {
        std::optional<testing_support::FullDisk> full;
        if (m_refusal == Refusal::NoRoom)
            full.emplace(0);
        command();
    }
    // The layout saved by the window's menu item of that caption, as a click does.
    void saveByItem(QWidget &window, const QString &caption)
    {
        QAction *item = nullptr;
        for (QAction *action : window.findChildren<QAction *>()) {
            if (action->text() == caption)
                item = action;
        }
        ASSERT_NE(item, nullptr) << caption.toStdString();
        save([item] { item->trigger(); });
    }
    static void saveThroughMenu(QObject *window, int index)
    {
        auto *host = dynamic_cast<shell::HostWindow *>(window);
        ASSERT_NE(host, nullptr);
        host->fnMenu(7, index);
    }
    // The job's window, its layout saved by its menu item (group 7).
    std::function<void()> job(const QString &name, int index)
    {
        return [this, name, index] {
            QObject *window = chooseJob(name);
            ASSERT_NE(window, nullptr) << name.toStdString();
            save([&] { saveThroughMenu(window, index); });
        };
    }
    // A dialog the ledger's tools entry opens modally, its layout saved by its menu item.
    template <typename Dialog>
    std::function<void()> ledgerTool(const QString &caption, int index)
    {
        return [this, caption, index] {
            ledger().fnKensaku(u"1001"_s);
            bool shown = false;
            whenOpened<Dialog>([&](Dialog &dialog) {
                shown = true;
                save([&] { dialog.fnMenu(7, index); });
            });
            tool(caption);
            EXPECT_TRUE(shown) << caption.toStdString();
        };
    }
    // A maintenance dialog opened over the list of 住所一覧.
    template <typename Dialog>
    std::function<void()> overTheList(const QString &caption)
    {
        return [this, caption] {
            QPointer<Dialog> dialog = new Dialog(qobject_cast<QWidget *>(chooseJob(u"住所一覧"_s)));
            ASSERT_TRUE(dialog->load(u"ms個人"_s, caption));
            dialog->show();
            QApplication::processEvents();
            save([&] { dialog->fnMenu(7, 0); });
            delete dialog.data();
        };
    }

    // The local database file, unwritable for as long as the guard lives (immutable for root,
    // whom rights do not stop) and opened again as a start on such a file opens it.
    std::optional<QScopeGuard<std::function<void()>>> readOnlyLocal()
    {
        const QString file = Sys::sUsrFld + u"Dbs/uLocal.mdb"_s;
        const auto writable = [file](bool on) {
            return ::geteuid() == 0 ? QProcess::execute(u"chattr"_s, {on ? u"-i"_s : u"+i"_s, file}) == 0
                                    : QFile::setPermissions(file, on ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                     : QFileDevice::ReadOwner);
        };
        const auto reopen = [] {
            bool failed = false;
            zClt::instance().D_Close();
            zClt::instance().D_Open(failed);
            EXPECT_FALSE(failed);
        };
        if (!writable(false))
            return std::nullopt;
        reopen();
        return QScopeGuard<std::function<void()>>([writable, reopen] {
            writable(true);
            reopen();
        });
    }

    Refusal m_refusal = Refusal::None;
};

struct LayoutWindow {
    const char *name;
    std::function<void()> save;  // opens the window and saves its layout
    bool saysKept;               // the window says a layout kept; the others say only a refusal
};

// The refusals come first: a layout already stored as the window shows it needs no write.
TEST_F(LayoutRefusal, EveryWindowSaysOnlyWhatHappenedToItsLayout)
{
    ledger();
    const LayoutWindow windows[] = {
        {"search list (Fs10)", job(u"勤務先一覧"_s, 8), true},
        {"checked list (Fd10)", job(u"届先確認"_s, 8), true},
        {"editable table (Fe05)", job(u"賀状ﾌﾗｸﾞ"_s, 8), true},
        {"table and card (Fe10)", job(u"個人住所"_s, 12), true},
        {"report list (Rt10)", job(u"連絡先一覧"_s, 4), true},
        {"batch run (Fb10)", job(u"年次更新"_s, 5), true},
        {"settings editor (Fe00)", job(u"環境設定"_s, 4), true},
        {"person ledger (Dn12)", job(u"個人台帳"_s, 4), false},
        {"master maintenance (sbKhE)", ledgerTool<windows::sbKhE>(u"担当者ﾏｽﾀ"_s, 4), true},
        {"greeting history (sbKoh)", ledgerTool<windows::sbKoh>(u"賀状履歴"_s, 0), false},
        {"similar search (sbDnp)", ledgerTool<windows::sbDnp>(u"担当 類似検索"_s, 0), false},
        {"table maintenance (sbDpm)", overTheList<windows::sbDpm>(u"条件検索と個人台帳の登録修正"_s), false},
        {"reading search (sbDpF)", overTheList<windows::sbDpF>(u"かな検索と個人台帳の登録修正"_s), false},
        {"related persons (sbKhF)",
         [this] {
             whenOpened<windows::sbKhF>([this](windows::sbKhF &dialog) { save([&] { dialog.fnMenu(7, 4); }); });
             windows::sbKhF::Act(u"Select K.no個人, K.sz勤務先, K.sz個人 From ms個人 K Where K.no個人 In (1001, 1002)"_s,
                                 u"1001"_s, u"関連更新確認"_s);
         },
         true},
        {"reference search (So10)",
         [this] {
             search::So10 *dialog = ledger().searchDialog();
             ASSERT_NE(dialog, nullptr);
             saveByItem(*dialog, u"位置保存"_s);
         },
         false},
        {"card window (sbRtx)",
         [this] {
             ledger().fnKensaku(u"1001"_s);
             whenOpened<documents::sbRtx>([this](documents::sbRtx &window) { saveByItem(window, u"画面設定保存(&S)"_s); });
             ledger().fnMenu(6, 0);
         },
         false},
    };
    for (const Refusal refusal : {Refusal::NoRoom, Refusal::ReadOnly, Refusal::None}) {
        auto readOnly = refusal == Refusal::ReadOnly ? readOnlyLocal() : std::nullopt;
        if (refusal == Refusal::ReadOnly && !readOnly) {
            ADD_FAILURE() << "the local database cannot be made unwritable here (chattr needs root and an ext file system)";
            continue;
        }
        m_refusal = refusal;
        for (const LayoutWindow &window : windows) {
            SCOPED_TRACE(std::string(window.name) + (refusal == Refusal::None     ? ", with room"
                                                     : refusal == Refusal::NoRoom ? ", no room"
                                                                                  : ", read-only local database"));
            ui.panel.clear();
            window.save();
            QStringList said;
            std::vector<int> kinds;
            for (const auto &[text, kind] : ui.panel) {
                if (text.contains(u"画面設定"_s)) {
                    said << text;
                    kinds.push_back(kind);
                }
            }
            if (refusal == Refusal::None) {
                EXPECT_EQ(said, window.saysKept ? QStringList{kKept} : QStringList());
                continue;
            }
            ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            EXPECT_TRUE(said[0].startsWith(kRefused)) << said[0].toStdString();
            EXPECT_TRUE(said[0].contains(u"Dbs/uLocal.mdb"_s)) << said[0].toStdString();
            EXPECT_EQ(kinds[0], Sys::PanelWarning);
        }
    }
    closeMainWindow();
}

// Settings stored on the way, with no command of their own, say only a refusal: the ledger's
// print options as it closes, the record of the database the start opened.
TEST_F(LayoutRefusal, SettingsStoredOnTheWaySayOnlyARefusal)
{
    const struct {
        const char *name;
        QString setting;
        std::function<void()> store;
    } stores[] = {
        {"the ledger's print options at its close", u"印刷の設定"_s,
         [this] {
             auto *window = qobject_cast<windows::Dn12 *>(chooseJob(u"個人台帳"_s));
             ASSERT_NE(window, nullptr);
             window->menuItem(u"mnUsr3"_s, 2)->toggle();
             save([window] {
                 window->fnMenu(2, 6);
                 QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             });
         }},
        {"the database the start opened", u"起動したﾃﾞｰﾀｰﾍﾞｰｽの記録"_s, [this] { save([] { Sys::keepDatabaseRecord(Sys::sayDatabaseChange()); }); }},
    };
    ledger();
    for (const Refusal refusal : {Refusal::NoRoom, Refusal::ReadOnly, Refusal::None}) {
        // The record names another database, as after a change: the start writes it anew.
        ASSERT_TRUE(zClt::instance().MsWdCL(u"aMDI.DB"_s, u"Lesson|elsewhere"_s));
        auto readOnly = refusal == Refusal::ReadOnly ? readOnlyLocal() : std::nullopt;
        if (refusal == Refusal::ReadOnly && !readOnly) {
            ADD_FAILURE() << "the local database cannot be made unwritable here (chattr needs root and an ext file system)";
            continue;
        }
        m_refusal = refusal;
        for (const auto &store : stores) {
            SCOPED_TRACE(std::string(store.name) + (refusal == Refusal::None     ? ", with room"
                                                    : refusal == Refusal::NoRoom ? ", no room"
                                                                                 : ", read-only local database"));
            ui.panel.clear();
            store.store();
            QStringList said;
            std::vector<int> kinds;
            for (const auto &[text, kind] : ui.panel) {
                if (text.startsWith(store.setting)) {
                    said << text;
                    kinds.push_back(kind);
                }
            }
            if (refusal == Refusal::None) {
                EXPECT_EQ(said, QStringList());
                continue;
            }
            ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            EXPECT_TRUE(said[0].startsWith(store.setting + u"を 保存できませんでした: "_s)) << said[0].toStdString();
            EXPECT_TRUE(said[0].contains(u"Dbs/uLocal.mdb"_s)) << said[0].toStdString();
            EXPECT_EQ(kinds[0], Sys::PanelWarning);
        }
    }
    closeMainWindow();
}

}  // namespace
