// Leaving the person ledger with unsaved edits in the started program: every way out of the window
// asks, text still being typed into a cell included, and No keeps the window with the text, which
// F8 then stores (read back with sqlite3).
#include "windows/ledger/Dn12.h"

#include "slip/uDnp.h"

#include "shell/aJob.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/roster/LedgerFixture.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include <functional>
#include <utility>

namespace {

using namespace Qt::StringLiterals;

const QString kDropQuestion = u"現在の登録の修正は更新されていませんが 良いですか"_s;

class LedgerClosing : public roster_test::LedgerTest {
protected:
    QString ledgerKey() const
    {
        for (const shell::aMnu &e : mainWindow()->jobPanel()->entries()) {
            if (e.xFrm.data() == m_ledger.data())
                return e.sID;
        }
        return QString();
    }

    // The panel's item of a job in the shown group, pressed as a click does.
    void clickPanelItem(const QString &job)
    {
        for (QToolButton *item : mainWindow()->jobPanel()->findChildren<QToolButton *>()) {
            if (item->isVisible() && item->text() == job) {
                item->click();
                return;
            }
        }
        ADD_FAILURE() << "no panel item " << job.toStdString();
    }
};

TEST_F(LedgerClosing, EveryWayOutAsksAboutTextStillBeingTypedAndNoKeepsIt)
{
    ledger().fnKensaku(u"1001"_s);
    const QString key = ledgerKey();
    ASSERT_FALSE(key.isEmpty());
    shell::aJob &panel = *mainWindow()->jobPanel();
    // Only the question about the edits is answered No; the end of the work is agreed to.
    ui.whileShown = [this] { ui.refuse = ui.messages.back().message == kDropQuestion; };
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Ctrl+F9", [&] { ledger().fnMenu(2, 6); }},
        {"the open-window list", [&] { panel.aStWinDt(key, QString()); }},
        {"quitting", [&] { mainWindow()->close(); }},
        {"a job switch in single-job mode",
         [&] {
             panel.aSnglJb(true);
             chooseJob(u"住所一覧"_s);
             panel.aSnglJb(false);
         }},
        // The panel's items keep the focus where it is: the text is still in the cell's editor.
        {"the job panel's item in single-job mode",
         [&] {
             panel.aSnglJb(true);
             clickPanelItem(u"個人住所"_s);
             panel.aSnglJb(false);
         }},
    };
    int typed = 0;
    for (const auto &[way, leave] : ways) {
        SCOPED_TRACE(way);
        ledger().fnKensaku(u"1001"_s, true);
        ASSERT_EQ(ledger().menuState(), 2) << "the stored person, nothing edited";
        const QString title = u"部長"_s + QString::number(++typed);
        typeInto(u"sz肩書"_s, title);
        ASSERT_TRUE(ledger().header().grid().Editing());
        ui.messages.clear();
        leave();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(messageTexts().contains(kDropQuestion)) << messageTexts().join(u'|').toStdString();
        ASSERT_TRUE(m_ledger && m_ledger->isVisible());
        EXPECT_EQ(Sys::sActJob, u"個人台帳"_s);
        EXPECT_EQ(core::CStr(ledger().header().GetText(u"sz肩書"_s)), title);
        EXPECT_EQ(ledger().menuState(), 4);
    }
    ui.whileShown = nullptr;
    ui.refuse = false;
    ledger().fnMenu(3, 9);
    EXPECT_EQ(read(u"Select sz肩書 From ms個人 Where no個人=1001"_s), u"部長5"_s);
    closeMainWindow();
}

}  // namespace
