// The label writers read the windows' own views: the rows each adapter gives on the practice
// data, fields the view does not show read as empty, entry rows left out, and the blank rows
// of the label list.
#include "roster/LabelFiles.h"
#include "roster/Usr.h"
#include "roster/WordProcessor.h"

#include "windows/ledger/Dn12.h"
#include "windows/lists/Fd10.h"
#include "windows/lists/Fs10.h"
#include "windows/lists/ListWindow.h"
#include "windows/tables/Fe10.h"

#include "grids/uKhE.h"
#include "grids/uKoh.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "core/Convert.h"

#include "tests/shell/StartFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using roster::labels::LabelJob;

// Both helpers read through roster::LabelRows alone, so the same checks serve every adapter,
// whatever grid or slip lies behind it. The constructor calls Usr::install, so it has run before a
// test calls start() and opens a window.
class LabelViews : public shell_testing::StartTest {
protected:
    LabelViews() { roster::Usr::install(); }

    // The persons' names as the adapter reads them.
    static QStringList namesOf(const roster::LabelRows &rows)
    {
        QStringList names;
        for (int row = 0; row < rows.count(); ++row)
            names << rows.text(row, u"sz個人"_s);
        return names;
    }
    // Gives the non-empty values of one field over all rows. An empty result means that every row
    // read as empty, but a view without rows gives the same, so the callers compare the row count
    // first.
    static QStringList unshownOf(const roster::LabelRows &rows, const QString &field)
    {
        QStringList values;
        for (int row = 0; row < rows.count(); ++row) {
            if (const QString value = rows.text(row, field); !value.isEmpty())
                values << value;
        }
        return values;
    }
};

TEST_F(LabelViews, EachViewGivesItsShownRowsByFieldName)
{
    ASSERT_TRUE(start());
    // The table itself is the yardstick for the row counts below. It must hold someone, or a view
    // that lists nothing would match it with 0 rows.
    const QStringList everyone = firstColumn(u"Select sz個人 From ms個人"_s);
    ASSERT_FALSE(everyone.isEmpty());

    auto *list = qobject_cast<windows::Fs10 *>(chooseJob(u"宛名印刷"_s));
    ASSERT_NE(list, nullptr);
    list->fnMenu(5, 0);
    const roster::ListRows listed(list->list());
    EXPECT_EQ(listed.count(), everyone.size());
    // The adapter counts its rows from 0 and the grid from 1, so the adapter's row 0 has to be the
    // grid's row 1.
    EXPECT_EQ(listed.text(0, u"sa郵便"_s), core::CStr(list->list().GetText(u"sa郵便"_s, 1)));
    EXPECT_TRUE(unshownOf(listed, u"bo喪中"_s).isEmpty());

    // The address table: the label check's view, all persons at once.
    auto *table = qobject_cast<windows::Fe10 *>(chooseJob(u"個人住所"_s));
    ASSERT_NE(table, nullptr);
    table->fnMenu(5, 0);
    const roster::TableRows tabled(table->table());
    EXPECT_EQ(tabled.count(), everyone.size());
    EXPECT_EQ(namesOf(tabled).size(), everyone.size());
    EXPECT_TRUE(unshownOf(tabled, u"sk敬称"_s).isEmpty()) << "the table shows no honorific, not its current column";

    auto *checks = qobject_cast<windows::Fd10 *>(chooseJob(u"届先確認"_s));
    ASSERT_NE(checks, nullptr);
    checks->fnMenu(5, 0);
    const roster::RowViewRows checked(checks->rows());
    // The expected number of rows is taken from the data, not written into the test: the persons
    // whose bo中元 is above 0.
    const QStringList planned = firstColumn(u"Select no個人 From ms個人 Where bo中元>0"_s);
    ASSERT_FALSE(planned.isEmpty());
    EXPECT_EQ(checked.count(), planned.size()) << "the entry row is no row";
    // An entry row carries no person number and would read as 0. Looking at the last row shows
    // that the count was not reached with an entry row among the persons.
    EXPECT_EQ(checked.text(checked.count() - 1, u"no個人"_s).toInt() > 0, true);

    auto *ledger = qobject_cast<windows::Dn12 *>(chooseJob(u"個人台帳"_s));
    ASSERT_NE(ledger, nullptr);
    ledger->fnKensaku(u"1227"_s);
    // This adapter is made before the title is changed below, and the label text must still show
    // the new title. It therefore has to read the header at the time of each call; a copy taken
    // here would give the old title.
    const roster::SlipHeaderRows shown(ledger->header());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.text(0, u"sz個人"_s), u"今井　哲也"_s);
    // What is on the screen, also before it is saved.
    ledger->header().SetText(u"sz肩書"_s, u"部長代理"_s);
    // One person gives three parts: the header line, the person's line and the empty text after
    // the last CR LF. In the person's line 郵便 is column 0, which puts 肩書 at 5 and 氏名 at 6.
    const QStringList atena = roster::labels::atenaText(shown, LabelJob::PersonLedger).split(u"\r\n"_s);
    ASSERT_EQ(atena.size(), 3);
    EXPECT_EQ(atena[1].split(u',').value(5), u"部長代理"_s);
    EXPECT_EQ(atena[1].split(u',').value(6), u"今井　哲也"_s);
    closeMainWindow();
}

// The answer to "空行挿入" as the user may give it: a whole number puts that many empty rows
// at the top, which the label list then writes first; anything else inserts nothing.
TEST_F(LabelViews, BlankRowsLeadTheLabelListsFiles)
{
    ASSERT_TRUE(start());
    auto *list = qobject_cast<windows::Fs10 *>(chooseJob(u"宛名印刷"_s));
    ASSERT_NE(list, nullptr);
    list->fnMenu(5, 0);
    grids::uKoh &view = list->list();
    // Counted before any question is asked, as the base for the check after the loop. All cases
    // work on this one view, so a row inserted by a refused answer would also show up in that
    // total.
    const int persons = view.MaxRows();
    ASSERT_GT(persons, 0);
    // There are three outcomes: nothing happens without a word (cancel, 0, abc), nothing happens
    // but the user is told (-1, 2.5, 100), or the rows go in (2).
    const struct {
        std::optional<QString> answer;
        bool inserted;
        bool told;
    } cases[] = {{std::nullopt, false, false}, {u"0"_s, false, false}, {u"abc"_s, false, false},
                 {u"-1"_s, false, true},       {u"2.5"_s, false, true}, {u"100"_s, false, true},
                 {u"2"_s, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.value_or(u"(cancelled)"_s).toStdString());
        // Messages pile up over the cases, so each case compares the number before and after its
        // own question.
        const size_t messages = ui.messages.size();
        view.askText = [&c](const QString &prompt, const QString &, const QString &shown) {
            EXPECT_EQ(prompt, u"行数を指定して下さい(白紙のピース)"_s);
            EXPECT_EQ(shown, u"1"_s);
            return c.answer;
        };
        EXPECT_EQ(roster::labels::atBlankRows(view), c.inserted);
        EXPECT_EQ(ui.messages.size() > messages, c.told);
    }
    // The last handler still refers to the loop's c, which no longer exists here; a later question
    // must not reach it.
    view.askText = nullptr;
    EXPECT_EQ(view.MaxRows(), persons + 2);
    const roster::ListRows rows(view);
    const QStringList atena = roster::labels::atenaText(rows, LabelJob::LabelList).split(u"\r\n"_s);
    // The header, two blank rows, at least one person and the empty text after the last CR LF make
    // five parts or more. A blank row of eight columns is seven commas.
    ASSERT_GT(atena.size(), 4);
    EXPECT_EQ(atena[1], u",,,,,,,"_s);
    EXPECT_EQ(atena[2], u",,,,,,,"_s);
    EXPECT_NE(atena[3], u",,,,,,,"_s);
    const QStringList merge = roster::labels::sasikomiText(rows).split(u"\r\n"_s);
    EXPECT_EQ(merge.mid(1, 2), (QStringList{u",,,,"_s, u",,,,"_s}));
    closeMainWindow();
}

// Two templates whose names differ only inside their brackets, one per label sheet: each tools
// entry of the three label windows opens its own file.
TEST_F(LabelViews, EachTemplateEntryOpensItsOwnFile)
{
    // Takes the place of the word processor and notes only the paths it is asked to open. It
    // writes into the test's own list because each object is handed over as a unique_ptr and may
    // be gone before the test looks.
    struct OpenedDocuments final : roster::WordProcessor {
        explicit OpenedDocuments(QStringList &opened) : documents(opened) {}
        void place(const QRect &) override {}
        void openDocument(const QString &path) override { documents << path; }
        void openDataSource(const QString &) override {}
        void setViewMailMergeFieldCodes(int) override {}
        void showCommandBar(const QString &) override {}
        void show() override {}
        QStringList &documents;
    };
    QStringList opened;
    roster::setWordProcessorMaker([&opened] { return std::make_unique<OpenedDocuments>(opened); });
    // The maker refers to the local list, so it must be taken back before that list goes. The
    // guard does this also when a failed ASSERT leaves the test early, and it is declared after
    // the list, so it runs first.
    const auto restoreMaker = qScopeGuard([] { roster::setWordProcessorMaker({}); });
    ASSERT_TRUE(start());
    const QString folder = dataFile(u"宛名印刷/"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList templates{u"宛名(A4-10面).doc"_s, u"宛名(A4-12面).doc"_s};
    for (const QString &name : templates) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const QString &job : {u"宛名印刷"_s, u"宛名ﾁｪｯｸﾘｽﾄ"_s, u"届先確認"_s}) {
        SCOPED_TRACE(job.toStdString());
        auto *window = qobject_cast<windows::ListWindow *>(chooseJob(job));
        ASSERT_NE(window, nullptr);
        for (const QString &name : templates) {
            int index = 0;
            // Other tools may stand before the templates, so the entry is searched by its caption
            // instead of a fixed index. The search ends at the name or at the first index without
            // an entry, which the next check reports.
            while (window->menuItem(u"mnLocal"_s, index) && window->menuItem(u"mnLocal"_s, index)->text() != name)
                ++index;
            ASSERT_NE(window->menuItem(u"mnLocal"_s, index), nullptr) << name.toStdString();
            // Emptied before each choice, so the comparison accepts exactly one opened document,
            // with the full path of this entry's file.
            opened.clear();
            window->fnMenu(6, index);
            EXPECT_EQ(opened, QStringList{folder + name});
        }
    }
    closeMainWindow();
}

}  // namespace
