// The saved filters dialog on a local database of its own, driven as a user drives it; what it
// stored is read back with the sqlite3 program.
#include "search/sbFlt.h"

#include "tests/search/LookupTestSupport.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/FullDisk.h"

#include "shell/TwipsGeometry.h"

#include "tests/services/FakeListWindow.h"

#include "tests/data/DataTestSupport.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"
#include "platform/win/EntryValidator.h"

#include "core/Sys.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using search::sbFlt;

namespace {

// fromUtf16 without a length reads up to the terminating zero, so a literal passed here must not
// hold a zero character in its middle.
QString text(const char16_t *utf16)
{
    return QString::fromUtf16(utf16);
}

// The rows inserted by the tests spell this job out inside their SQL text. Changing it here alone
// would leave the dialog with no stored filters to find.
const QString kJob = text(u"個人一覧");
// The roster's kind of definition: groups sharing a caption, the last row without its "/".
const QString kFilterDefinition = text(u"お名前,名前,K.sz個人/,かな,K.sa個人/住所,住所1,K.sz住所1/,住所2,K.sz住所2/"
                                 u",住所3,K.sz住所3/担当,担当,K.sk担当");
// Each row is a caption, a TAB and a field expression, ended by a carriage return. The fourth
// expression holds apostrophes, which the stored text shows as Ξ. The two carriage returns at the
// end are what prepare() takes off again.
const QString kFilterFields = text(u"番号\tK.no個人\rお名前\tK.sz個人\rかな\tK.sa個人\r住所\tK.sz住所1 + ' ' + K.sz住所2\r"
                             u"担当\tK.sk担当\r\r");

// Each test gets its own data folder, message host and list window. Rows go in through addRows(),
// a dialog comes from open(), its commands are called by menu index, and stored() or cell() then
// reads the table from outside the dialog.
class SavedFilters : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed (package sqlite3)";
        // The active job and window are globals shared by the whole test process, so their former
        // values are kept before this test's own are set.
        m_job = Sys::sActJob;
        m_window = Sys::oActFrm;
        folder.openLocal();
        Sys::sActJob = kJob;
        // The list window is a member of the fixture. TearDown runs before members are destroyed,
        // so the global is set back while this window still exists.
        Sys::oActFrm = &window;
        window.menuVisible = false;  // a job without filters
    }
    void TearDown() override
    {
        Sys::sActJob = m_job;
        Sys::oActFrm = m_window;
    }

    // Tests call this before open(), so that the dialog finds the rows when it fills its list.
    void addRows(const QStringList &statements)
    {
        data_test::run(*folder.open(QStringLiteral("Dbs/uLocal.mdb"), platform::db::Route::Local), statements);
    }
    // The rows of kaFilter as the sqlite3 program reads them (job, name, smJkn, smFds, widths),
    // sorted by job and name here: the program's text collation is not the command's.
    std::vector<QStringList> rows()
    {
        // A separate process sees only what really reached the file, not what a connection in this
        // process still holds. TAB can serve as separator because the dialog turns a TAB in a name
        // into a blank.
        QProcess process;
        process.start(QStringLiteral("sqlite3"),
                      {QStringLiteral("-batch"), QStringLiteral("-separator"), QStringLiteral("\t"),
                       folder.path(QStringLiteral("Dbs/uLocal.mdb")),
                       QStringLiteral("Select saJob, saFilter, smJkn, smFds, sm巾設定 From kaFilter")});
        // waitForFinished also returns false when the program could not start. ADD_FAILURE is used
        // since the fatal macros cannot return from a function with a result. The test goes on
        // with an empty list.
        if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0) {
            ADD_FAILURE() << "sqlite3 failed: " << process.readAllStandardError().toStdString();
            return {};
        }
        std::vector<QStringList> result;
        // Skipping empty parts drops the piece after the last line break. The inner split keeps
        // them, so a row with empty widths still has its fifth column and later joins to a text
        // ending in "|".
        for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            result.push_back(line.split(u'\t'));
        // QString compares by code unit, so the order is the same on every machine: "a?b" before
        // "b" before "x" before "日本語の名前", and 他 before 個. The expected lists are written in this
        // order.
        std::sort(result.begin(), result.end(), [](const QStringList &a, const QStringList &b) {
            return std::pair(a.value(0), a.value(1)) < std::pair(b.value(0), b.value(1));
        });
        return result;
    }
    // The columns of every row, or of one job's rows, joined by "|".
    QStringList stored(std::initializer_list<int> columns = {0, 1, 2, 3, 4}, const QString &job = QString())
    {
        QStringList lines;
        for (const QStringList &row : rows()) {
            // Only a null job means every job. An empty text that is not null would be compared
            // like a name and select rows whose job is empty.
            if (!job.isNull() && row.value(0) != job)
                continue;
            QStringList picked;
            // The columns come out in the order asked for: {0, 1} gives "個人一覧|b". value() yields
            // an empty text for a column the row lacks, so a short row cannot crash the test.
            for (const int col : columns)
                picked << row.value(col);
            lines << picked.join(u'|');
        }
        return lines;
    }
    QString cell(const QString &job, const QString &name, int col)
    {
        for (const QStringList &row : rows()) {
            if (row.value(0) == job && row.value(1) == name)
                return row.value(col);
        }
        // A text of its own keeps a missing row apart from a row whose column is empty.
        return QStringLiteral("(no row)");
    }
    // A dialog opened as the list window opens it.
    std::unique_ptr<sbFlt> open(const QString &current = QString())
    {
        auto dialog = std::make_unique<sbFlt>();
        // prepare() takes both texts by reference and rewrites them, so it gets copies and the
        // constants stay as they are for the next dialog.
        QString definition = kFilterDefinition, select = kFilterFields;
        dialog->prepare(definition, select, current);
        // This replaces the modal name box, so a save runs through without anybody answering. The
        // lambda holds the fixture's this pointer, so the dialog must not outlive the test.
        dialog->askName = [this](const QString &prompt, const QString &suggested, const QPoint &) {
            prompts << prompt + u'|' + suggested;
            // Each question uses up one answer. A test that saves twice must supply two names or
            // refill the list, otherwise the second question counts as cancelled.
            return names.isEmpty() ? std::optional<QString>() : std::optional<QString>(names.takeFirst());
        };
        return dialog;
    }
    static QStringList column(const platform::spread::SpreadGrid &grid, int col)
    {
        QStringList values;
        // Grid rows count from 1 while the list returned counts from 0, so grid row 5 is element
        // 4. The column is given before the row.
        for (int row = 1; row <= grid.maxRows(); ++row)
            values << grid.value(col, row);
        return values;
    }
    static QStringList comboItems(const sbFlt &dialog)
    {
        QStringList items;
        for (int i = 0; i < dialog.combo().count(); ++i)
            items << dialog.combo().itemText(i);
        return items;
    }

    data_test::DataFolder folder;
    // Message boxes are collected in messages, each with its kind, text and question flag. Setting
    // refuse makes questions come back as No; otherwise they are answered Yes.
    testing_support::FakeUiHost ui;
    services_test::FakeListWindow window;
    QStringList names;    // the answers the name question gets, in turn; none is Cancel
    QStringList prompts;  // prompt|suggested text, per question

private:
    QString m_job;
    // A QPointer turns null by itself if the former window is destroyed during the test, so
    // TearDown cannot put back a dangling pointer.
    QPointer<QObject> m_window;
};

TEST_F(SavedFilters, aJobWithoutFiltersOpensOnTheBuiltInEntryAndStoresItUnderANewName)
{
    auto dialog = open();
    EXPECT_EQ(comboItems(*dialog), QStringList{text(u"全て指定")});
    EXPECT_EQ(dialog->combo().currentIndex(), 0);
    auto &conditions = dialog->conditionGrid();
    auto &fields = dialog->fieldGrid();
    // The definition has five "/" and a sixth row after the last of them. A reader that takes only
    // finished rows would stop at five and lose 担当.
    ASSERT_EQ(conditions.maxRows(), 6) << "the row without its final / is a row too";
    EXPECT_EQ(column(conditions, 4).last(), text(u"K.sk担当"));
    EXPECT_EQ(column(conditions, 1), QStringList(6, QStringLiteral("1")));
    EXPECT_EQ(column(fields, 4), (QStringList{text(u"K.no個人"), text(u"K.sz個人"), text(u"K.sa個人"),
                                              text(u"K.sz住所1 + ' ' + K.sz住所2"), text(u"K.sk担当")}));
    // The built-in entry numbers its fields from 0 and a loaded filter from 1. That difference
    // shows further down that the grid was reloaded after the save.
    EXPECT_EQ(column(fields, 2), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(column(fields, 1), QStringList(5, QStringLiteral("1")));
    EXPECT_EQ(conditions.operationMode(), platform::spread::OperationMode::ReadOnly);
    EXPECT_EQ(fields.operationMode(), platform::spread::OperationMode::ReadOnly);
    // The built-in entry can be copied under a new name or picked, but not overwritten or deleted.
    // Both edit menus are off as well, in line with the read-only grids.
    EXPECT_FALSE(dialog->fileItem(0)->isEnabled());
    EXPECT_FALSE(dialog->fileItem(3)->isEnabled());
    EXPECT_FALSE(dialog->menu(1)->isEnabled());
    EXPECT_FALSE(dialog->menu(2)->isEnabled());
    EXPECT_TRUE(dialog->fileItem(1)->isEnabled());
    EXPECT_TRUE(dialog->fileItem(5)->isEnabled());

    names = QStringList{text(u"全部")};
    dialog->mnFile_Click(1);
    EXPECT_EQ(prompts, QStringList{text(u"ﾌｨﾙﾀ-名を指定して下さい|全て指定")});
    // The condition text comes back with a "/" after its last row too. The apostrophes in the
    // address field are stored as Ξ, and the widths after the final "|" are empty.
    EXPECT_EQ(stored(), QStringList{text(u"個人一覧|全部|お名前,名前,K.sz個人/,かな,K.sa個人/住所,住所1,K.sz住所1/"
                                         u",住所2,K.sz住所2/,住所3,K.sz住所3/担当,担当,K.sk担当/|"
                                         u"K.no個人,K.sz個人,K.sa個人,K.sz住所1 + Ξ Ξ + K.sz住所2,K.sk担当|")});
    EXPECT_EQ(comboItems(*dialog), (QStringList{text(u"全て指定"), text(u"全部")}));
    EXPECT_EQ(dialog->combo().currentIndex(), 1);
    EXPECT_EQ(dialog->status().text(), text(u"現在のﾌｨﾙﾀ-を追加しました"));
    // The save also reaches the list window: the new name joins its filter menu, without the
    // built-in entry, and the menu that was hidden for a job without filters becomes visible.
    EXPECT_EQ(window.shownCaptions(), QStringList{text(u"全部")});
    EXPECT_TRUE(window.menuVisible);
    EXPECT_EQ(column(fields, 2), (QStringList{"1", "2", "3", "4", "5"})) << "reloaded: positions";
    EXPECT_EQ(column(conditions, 1), QStringList(6, QStringLiteral("1")));
}

// A filter's name takes what its column holds (Text(50)), however it is entered: a name past fifty
// characters is refused and said, nothing stored; a TAB or a line break becomes a blank. The name
// question's box refuses a key or a paste past fifty at once.
TEST_F(SavedFilters, aNameIsOneLineOfAtMostFiftyCharacters)
{
    auto dialog = open();
    const QString tooLong = text(u"入力できるのは50文字までです 長すぎる入力は入りません");
    // One name is just over the limit, one holds a TAB and a CR LF pair, and one is exactly at the
    // limit. The pair must become a single blank, not two.
    names = QStringList{QString(51, u'名'), text(u"一行目\t二行目\r\n三行目"), QString(50, u'名')};
    for (int i = 0; i < 3; ++i) {
        // Clearing the panel in each round means a refusal left from the 51-character name cannot
        // be mistaken for one of the two names that must be accepted.
        ui.panel.clear();
        dialog->mnFile_Click(1);
        EXPECT_EQ(!ui.panel.empty() && ui.panel.back().first == tooLong, i == 0) << i;
    }
    EXPECT_EQ(stored({1}), (QStringList{text(u"一行目 二行目 三行目"), QString(50, u'名')}));

    // The question's own box, as the dialog asks it.
    auto asked = std::make_unique<sbFlt>();
    // This dialog is not made by open(), so it still has its own askName, and calling that brings
    // up the real box.
    QString definition = kFilterDefinition, select = kFilterFields;
    asked->prepare(definition, select, QString());
    std::optional<int> limit;
    QString kept;
    // The handler must be in place before askName is called, because that call does not return
    // until the box is closed.
    testing_support::whenModalShown([&](QWidget &question) {
        auto *line = question.findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        // Without a rule on the box, limit stays unset and the comparison with 50 below fails, so
        // a missing rule is noticed.
        if (const std::optional<core::EntryRule> rule = platform::win::entryRuleOf(*line))
            limit = rule->limit;
        line->clear();
        line->insert(QString(60, u'名'));  // as a paste inserts the clipboard's text
        // The short text shows how the long one was treated. Had the 60 characters been cut to 50,
        // the box would be full and hold those; refused whole, it is empty and takes 名前.
        line->insert(text(u"名前"));
        kept = line->text();
        question.close();
    });
    asked->askName(text(u"ﾌｨﾙﾀ-名を指定して下さい"), QString(), QPoint());
    EXPECT_EQ(limit, 50);
    EXPECT_EQ(kept, text(u"名前")) << "the paste past fifty was refused whole";
}

// Every statement binds job and name: hostile names save, load and delete their own row only.
TEST_F(SavedFilters, namesWithQuotesAndQuestionMarksReachOnlyTheirOwnRow)
{
    // A doubled apostrophe in SQL stands for one, so the first name is stored as x' Or 'a'='a. The
    // other job owns the very names this job is about to use, so a statement that forgot the job
    // would touch those rows.
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('他の業務', 'x'' Or ''a''=''a', '', 'A.x')"),
             text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('他の業務', 'a?b', '', 'A.y')"),
             text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds, sm巾設定) Values ('個人一覧', 'b', "
                  u"'担当,担当,K.sk担当/', 'K.no個人,K.sk担当', '9|9|')")});
    const QStringList others{text(u"他の業務|a?b||A.y|"), text(u"他の業務|x' Or 'a'='a||A.x|")};
    const QString hostile = text(u"x' Or 'a'='a");

    auto dialog = open(QStringLiteral("b"));
    EXPECT_EQ(dialog->combo().currentText(), u"b");
    // The stored condition names only the 担当 row, so of the six rows just the last is ticked.
    EXPECT_EQ(column(dialog->conditionGrid(), 1), (QStringList{"0", "0", "0", "0", "0", "1"}));
    names = QStringList{hostile, QStringLiteral("a?b"), text(u"日本語の名前")};
    for (int i = 0; i < 3; ++i)
        dialog->mnFile_Click(1);
    // None of the three names exists in this job yet, so each save adds a row without a question.
    // Each new row repeats the fields of "b", as nothing is edited in between.
    QStringList rows = stored({0, 1, 3});
    EXPECT_EQ(rows, (QStringList{text(u"他の業務|a?b|A.y"), text(u"他の業務|x' Or 'a'='a|A.x"), text(u"個人一覧|a?b|K.no個人,K.sk担当"),
                                 text(u"個人一覧|b|K.no個人,K.sk担当"), text(u"個人一覧|x' Or 'a'='a|K.no個人,K.sk担当"),
                                 text(u"個人一覧|日本語の名前|K.no個人,K.sk担当")}));
    // "b" went straight into the table, so the list window was not told of it. Its menu holds only
    // what the dialog added.
    EXPECT_EQ(window.shownCaptions(), (QStringList{hostile, QStringLiteral("a?b"), text(u"日本語の名前")}));

    // Load: the hostile name's own row, changed, then saved over.
    dialog->choose(dialog->combo().findText(hostile));
    EXPECT_EQ(column(dialog->fieldGrid(), 1), (QStringList{"1", "1", "0", "0", "0"}));
    dialog->mnKoh_Click(0);
    dialog->mnFile_Click(0);
    // The two saved fields keep their places. The three newly ticked ones had no place of their
    // own, and are expected in the order of their expression text: K.sa個人, then 住 before 個 by code
    // unit.
    EXPECT_EQ(cell(kJob, hostile, 3), text(u"K.no個人,K.sk担当,K.sa個人,K.sz住所1 + Ξ Ξ + K.sz住所2,K.sz個人"));
    EXPECT_EQ(dialog->status().text(), text(u"現在のﾌｨﾙﾀ-を更新しました"));

    // Delete: only that row goes; the other job's row of the same name stays.
    dialog->mnFile_Click(3);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The question names the filter with its apostrophes unchanged. The host answers Yes by
    // default, so the delete goes ahead.
    EXPECT_EQ(ui.messages[0].message, hostile + text(u" を削除して良いですか"));
    EXPECT_TRUE(ui.messages[0].question);
    rows = stored({0, 1});
    EXPECT_EQ(rows, (QStringList{text(u"他の業務|a?b"), text(u"他の業務|x' Or 'a'='a"), text(u"個人一覧|a?b"),
                                 text(u"個人一覧|b"), text(u"個人一覧|日本語の名前")}));
    EXPECT_EQ(dialog->combo().currentIndex(), 0);
    // Names added while the dialog is open stand at the end of the list in the order they were
    // saved, hence "a?b" after "b". A dialog opened later lists them by name.
    EXPECT_EQ(comboItems(*dialog), (QStringList{text(u"全て指定"), "b", "a?b", text(u"日本語の名前")}));
    EXPECT_EQ(window.shownCaptions(), (QStringList{"a?b", text(u"日本語の名前")}));
    EXPECT_EQ(dialog->status().text(), text(u"現在のﾌｨﾙﾀ-を削除しました"));
    EXPECT_EQ(cell(kJob, QStringLiteral("b"), 4), u"9|9|")
        << "a row not written keeps its widths";
}

TEST_F(SavedFilters, newWithAnExistingNameAsksAndOverwritesInPlace)
{
    // The widths are filled in so that the overwrite has something to empty, and the other job has
    // a filter of the same name that must come through untouched.
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds, sm巾設定) Values ('個人一覧', 'a?b', "
                  u"'担当,担当,K.sk担当/', 'K.no個人,K.sk担当', '12.5,8,|15')"),
             text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('他の業務', 'a?b', '', 'A.y')")});
    // The list window already shows this filter, as it would in use. Without this, a second menu
    // item added by mistake could not be told from the first.
    window.setFilterItem(0, QStringLiteral("a?b"));
    auto dialog = open(QStringLiteral("a?b"));
    dialog->mnKoh_Click(0);
    ASSERT_TRUE(dialog->changed());

    ui.refuse = true;  // No: nothing written, the edits stay
    names = QStringList{QStringLiteral("a?b")};
    dialog->mnFile_Click(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, text(u"指定のﾌｨﾙﾀ-が存在します\r上書きしても良いですか"));
    EXPECT_TRUE(ui.messages[0].question);
    EXPECT_EQ(stored({3, 4}, kJob),
              QStringList{text(u"K.no個人,K.sk担当|12.5,8,|15")});
    EXPECT_TRUE(dialog->changed());

    ui.refuse = false;
    // The refused attempt used up its answer, so the name is supplied again for the second try.
    names = QStringList{QStringLiteral("a?b")};
    dialog->mnFile_Click(1);
    // The row is replaced, not added to: the job still has one line, now with all five fields. The
    // widths 12.5,8,|15 are gone although the edit touched only the fields.
    EXPECT_EQ(stored({3, 4}, kJob),
              QStringList{text(u"K.no個人,K.sk担当,K.sa個人,K.sz住所1 + Ξ Ξ + K.sz住所2,K.sz個人|")})
        << "the stored widths are emptied";
    EXPECT_EQ(stored({3}, text(u"他の業務")), QStringList{"A.y"});
    EXPECT_EQ(comboItems(*dialog), (QStringList{text(u"全て指定"), "a?b"})) << "no second entry";
    EXPECT_EQ(window.captions, QStringList{"a?b"}) << "no second menu item";
    EXPECT_EQ(dialog->status().text(), text(u"現在のﾌｨﾙﾀ-を更新しました"));
    EXPECT_FALSE(dialog->changed());
}

// 登録 and 削除 the local database refuses (a disk with no room) are said with the file and the
// reason, never "しました": the stored filters, the list of names and the edited state stay.
TEST_F(SavedFilters, aSaveOrDeleteTheLocalDatabaseRefusesIsSaidAndChangesNothing)
{
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'a', '', 'K.no個人')")});
    window.setFilterItem(0, QStringLiteral("a"));
    const struct {
        const char *name;
        const char16_t *current;
        int command;
        QStringList answers;
        const char16_t *action;
    } cases[] = {
        {"a new filter", u"a", 1, {QStringLiteral("b")}, u"現在のﾌｨﾙﾀ-を追加"},
        {"over the filter shown", u"a", 0, {}, u"現在のﾌｨﾙﾀ-を更新"},
        {"the filter deleted", u"a", 3, {}, u"現在のﾌｨﾙﾀ-を削除"},
    };
    // One copy serves all three cases, because none of them may change the table. A case that did
    // would also show up in the ones after it.
    const QStringList before = stored();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = open(text(c.current));
        // The edit comes before the disk fills up, so there is an unsaved change that a failed
        // save could wrongly mark as saved.
        dialog->mnKoh_Click(0);
        const QStringList items = comboItems(*dialog);
        names = c.answers;
        ui.messages.clear();
        {
            // The block ends the full disk right after the command, so the checks below run with
            // normal storage again.
            testing_support::FullDisk full(0);
            dialog->mnFile_Click(c.command);
        }
        ASSERT_FALSE(ui.messages.empty());
        const Sys::MessageRequest &said = ui.messages.back();
        EXPECT_EQ(said.kind, QStringLiteral("警告"));
        // Only the beginning is compared: the action, the file and the fixed words. The reason
        // after the colon is left open, as its wording is not the dialog's own.
        EXPECT_TRUE(said.message.startsWith(text(c.action) + text(u"できませんでした\rﾌｧｲﾙ \"")
                                            + folder.path(QStringLiteral("Dbs/uLocal.mdb")) + QStringLiteral("\" に書き込めません: ")))
            << said.message.toStdString();
        // The status line carries the short form, without the file and the reason that the message
        // box gives.
        EXPECT_EQ(dialog->status().text(), text(c.action) + text(u"できませんでした"));
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(comboItems(*dialog), items);
        EXPECT_EQ(window.captions, QStringList{QStringLiteral("a")});
        // After a refused delete only the table, the list and the menu are checked. The edited
        // state is checked for the two saves.
        if (c.command != 3) {
            EXPECT_TRUE(dialog->changed()) << "the edits stay to be saved again";
        }
    }
}

TEST_F(SavedFilters, theBuiltInNameIsNeverStored)
{
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'b', '', 'K.no個人')")});
    const struct {
        const char *name;
        int entry;
        std::optional<QString> answer;
    } cases[] = {
        {"new, the default text kept", 0, text(u"全て指定")},
        {"new from a saved filter", 1, text(u"全て指定")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        auto dialog = open();
        // Entry 0 is the built-in one and entry 1 is "b", so the reserved name is tried both from
        // its own entry and from a stored filter.
        dialog->choose(c.entry);
        names = QStringList{*c.answer};
        dialog->mnFile_Click(1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].message, text(u"｢全て指定｣は既定値で追加登録できません"));
        EXPECT_FALSE(ui.messages[0].question);
        EXPECT_EQ(stored({1}), QStringList{"b"});
        // Two entries are the built-in one and "b", so the refused name did not get into the list
        // either.
        EXPECT_EQ(comboItems(*dialog).size(), 2);
    }
    // Cancel, or an empty name, ends the save silently.
    ui.messages.clear();
    auto dialog = open();
    names.clear();
    dialog->mnFile_Click(1);
    // An empty list of answers means Cancel, while a list with one empty text means the question
    // was confirmed with no name. Both paths must end without a message.
    names = QStringList{QString()};
    dialog->mnFile_Click(1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(stored({1}), QStringList{"b"});
}

TEST_F(SavedFilters, theStartingEntryFollowsTheCurrentFilter)
{
    // "z" is inserted before "m" so that name order differs from insertion order. A list that
    // merely followed the table would fail the comparison.
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'z', '', 'K.no個人')"),
             text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'm', '', 'K.no個人,K.sz個人')"),
             text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('他の業務', 'a', '', 'K.no個人')")});
    const struct {
        const char16_t *current;
        int entry;
        bool editable;
    } cases[] = {
        {u"", 1, true},       // the first in name order, not the built-in entry
        {u"z", 2, true},
        {u"Z", 0, false},     // names compare exactly; one not found is the built-in entry
        {u"全て指定", 0, false},
        {u"a", 0, false},     // another job's filter
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(text(c.current).toStdString());
        auto dialog = open(text(c.current));
        EXPECT_EQ(comboItems(*dialog), (QStringList{text(u"全て指定"), "m", "z"}));
        EXPECT_EQ(dialog->combo().currentIndex(), c.entry);
        // Delete is enabled and the field grid can be edited exactly when a stored filter is
        // shown, so both are checked against the same flag.
        EXPECT_EQ(dialog->fileItem(3)->isEnabled(), c.editable);
        EXPECT_EQ(dialog->fieldGrid().operationMode() == platform::spread::OperationMode::Normal, c.editable);
    }
}

// Loading ticks whole fields only: "K.sz住所1" is saved, "sz住所1" only ends it.
TEST_F(SavedFilters, loadingTicksWholeFieldsAndShowsApostrophesAgain)
{
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'f', "
                  u"'住所,住所2,K.sz住所2/担当,担当,K.sk担当/', 'K.no個人,K.sz住所1 + Ξ Ξ + K.sz住所2,K.sz個人')")});
    auto dialog = open();
    // The first row's field sz住所2 is the tail of the saved K.sz住所2. A plain search for the text
    // would tick that row as well; the ticks expected are 0, 1, 1.
    QString definition = text(u"住所,住所1,sz住所2/,住所2,K.sz住所2/担当,担当,K.sk担当");
    QString select = kFilterFields;
    dialog->prepare(definition, select, QStringLiteral("f"));
    // prepare() hands the definition back in the grid's form: each "," has become a TAB and each
    // "/" a carriage return. The empty caption of the second row stays as a leading TAB.
    EXPECT_EQ(definition, text(u"住所\t住所1\tsz住所2\r\t住所2\tK.sz住所2\r担当\t担当\tK.sk担当"));
    EXPECT_EQ(select, kFilterFields.chopped(2));
    EXPECT_EQ(column(dialog->conditionGrid(), 1), (QStringList{"0", "1", "1"}));
    auto &fields = dialog->fieldGrid();
    EXPECT_EQ(column(fields, 4), (QStringList{text(u"K.no個人"), text(u"K.sz住所1 + ' ' + K.sz住所2"), text(u"K.sz個人"),
                                              text(u"K.sa個人"), text(u"K.sk担当")}))
        << "chosen fields first, in their saved order";
    EXPECT_EQ(column(fields, 1), (QStringList{"1", "1", "1", "0", "0"}));
    // 99 is the order of a field that is not chosen. Chosen fields count up from 1 in their saved
    // order.
    EXPECT_EQ(column(fields, 2), (QStringList{"1", "2", "3", "99", "99"}));
}

// The field grid's operations, from a filter of orders 0, 3, 5, 9, 10 on rows 1 to 5.
TEST_F(SavedFilters, fieldRowsAreRenumberedSortedAndExchanged)
{
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'f', '', 'K.no個人')")});
    auto dialog = open(QStringLiteral("f"));
    auto &fields = dialog->fieldGrid();
    // Ticks and orders are written straight into the cells. Row 1 takes element 0 of each list, so
    // both lists need five elements.
    const auto setOrders = [&](const QStringList &ticks, const std::vector<double> &orders) {
        for (int row = 1; row <= 5; ++row) {
            fields.setText(1, row, ticks[row - 1]);
            fields.setValue(2, row, core::Variant(orders[std::size_t(row - 1)]));
        }
    };
    const QStringList all5{"1", "1", "1", "1", "1"};
    const QString no = text(u"K.no個人"), name = text(u"K.sz個人"), kana = text(u"K.sa個人"),
                  address = text(u"K.sz住所1 + ' ' + K.sz住所2"), staff = text(u"K.sk担当");
    // An exchange swaps the fields and leaves the order numbers in place. With 3 on row 2 and 5 on
    // row 3, moving row 2 down gives K.sa個人 the 3 and K.sz個人 the 5. As text, "10" would sort
    // before "9", which the case on row 4 guards against.
    const struct {
        const char *name;
        int activeRow;
        int item;  // of the field menu
        QStringList orders;
        QStringList fields;
    } cases[] = {
        {"row 2 down: orders 3 and 5 stay, the fields move", 2, 7, {"0", "3", "5", "9", "10"}, {no, kana, name, address, staff}},
        {"row 3 up: the same exchange", 3, 6, {"0", "3", "5", "9", "10"}, {no, kana, name, address, staff}},
        {"row 4 down: 9 and 10 compare as numbers", 4, 7, {"0", "3", "5", "9", "10"}, {no, name, kana, staff, address}},
        {"the first row never moves", 1, 7, {"0", "3", "5", "9", "10"}, {no, name, kana, address, staff}},
        {"nor moves up from row 2", 2, 6, {"0", "3", "5", "9", "10"}, {no, name, kana, address, staff}},
        {"nor down from the last", 5, 7, {"0", "3", "5", "9", "10"}, {no, name, kana, address, staff}},
        {"99 on every row but the first", 2, 2, {"0", "99", "99", "99", "99"}, {no, name, kana, address, staff}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialog->choose(0);  // the fields back in the list's order
        dialog->choose(1);
        setOrders(all5, {0, 3, 5, 9, 10});
        // The exchange commands work on the active row, so it must be set after the reload and
        // before the command.
        fields.setActiveCell(1, c.activeRow);
        dialog->mnKoh_Click(c.item);
        EXPECT_EQ(column(fields, 2), c.orders);
        EXPECT_EQ(column(fields, 4), c.fields);
        EXPECT_EQ(column(fields, 1), all5);
        EXPECT_TRUE(fields.redraw()) << "painting is back on";
    }
    // Renumbering: chosen rows 1, 2, 3 in their sorted places, the others 99.
    dialog->choose(0);
    dialog->choose(1);
    setOrders({"1", "0", "1", "0", "1"}, {0, 1, 7, 2, 4});
    // The chosen fields have orders 0, 7 and 4, on rows 1, 3 and 5. Sorted, they are K.no個人,
    // K.sk担当 and K.sa個人, and get 0, 1 and 2. The two unticked fields follow with 99, although
    // their orders 1 and 2 were lower.
    dialog->mnKoh_Click(3);
    EXPECT_EQ(column(fields, 4), (QStringList{no, staff, kana, name, address}));
    EXPECT_EQ(column(fields, 2), (QStringList{"0", "1", "2", "99", "99"}));
    EXPECT_EQ(column(fields, 1), (QStringList{"1", "1", "1", "0", "0"}));
    // A header click on the order column sorts by order alone.
    setOrders({"1", "0", "1", "0", "1"}, {0, 4, 1, 3, 2});
    // Row 0 is the header. The ticks are mixed on purpose and the result is just 0 to 4.
    dialog->vKoh_Click(2, 0);
    EXPECT_EQ(column(fields, 2), (QStringList{"0", "1", "2", "3", "4"}));
}

TEST_F(SavedFilters, orderZeroBelowTheFirstRowBecomesAFirstPlace)
{
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'f', '', 'K.no個人')")});
    auto dialog = open(QStringLiteral("f"));
    auto &fields = dialog->fieldGrid();
    dialog->mnKoh_Click(3);  // renumber: orders 0, 99, 99, ...
    fields.setText(1, 4, QStringLiteral("1"));
    fields.setText(1, 5, QStringLiteral("1"));
    fields.setValue(2, 4, core::Variant(1.0));
    fields.setValue(2, 5, core::Variant(0.0));
    // The change handler is called directly for column 2, row 5. Order 0 belongs to the first row,
    // so a 0 further down becomes 0.1, which sorts after the first row and before the field at 1.
    dialog->vKoh_Change(2, 5);
    EXPECT_EQ(fields.value(2, 5), u"0.1");
    EXPECT_TRUE(dialog->changed());
    EXPECT_FALSE(dialog->fileItem(5)->isEnabled()) << "an edited filter is saved or left, not picked";
    dialog->mnFile_Click(0);
    // Orders 0, 0.1 and 1 put K.sk担当 ahead of the address, although it stands below it in the
    // grid.
    EXPECT_EQ(stored({3}),
              QStringList{text(u"K.no個人,K.sk担当,K.sz住所1 + Ξ Ξ + K.sz住所2")});
    EXPECT_TRUE(dialog->fileItem(5)->isEnabled());

    // An order the format cannot carry is refused and nothing is written.
    fields.setValue(2, 2, core::Variant(120.0));
    fields.setText(1, 2, QStringLiteral("1"));
    dialog->vKoh_Change(2, 2);
    dialog->mnFile_Click(0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, text(u"表示順は 0 から 99.9 の範囲で指定して下さい"));
    EXPECT_EQ(stored({3}),
              QStringList{text(u"K.no個人,K.sk担当,K.sz住所1 + Ξ Ξ + K.sz住所2")});
    // Another entry picked from the list asks over the edits not saved: No keeps them on the
    // entry shown, Yes shows the other entry's filter.
    const auto pick = [&](int index) {
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the signal is sent by hand.
        dialog->combo().setCurrentIndex(index);
        emit dialog->combo().activated(index);
    };
    ui.refuse = true;
    pick(0);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].message, text(u"ﾌｨﾙﾀ-の変更は保存されていませんが 良いですか"));
    EXPECT_TRUE(dialog->changed());
    // The combo box had already moved to the other entry when the question came up. After No it
    // must be back on "f", and the refused order 120 must still be in its cell.
    EXPECT_EQ(dialog->combo().currentText(), u"f");
    EXPECT_EQ(fields.value(2, 2), u"120");
    ui.refuse = false;
    pick(0);
    EXPECT_EQ(ui.messages.size(), 3u);
    EXPECT_FALSE(dialog->changed());
    EXPECT_EQ(dialog->combo().currentIndex(), 0);
}

TEST_F(SavedFilters, menusCarryTheirKeysAndTheKeysWork)
{
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'f', '', 'K.no個人')")});
    auto dialog = open(QStringLiteral("f"));
    // The numbers are the menu's own item indexes and have gaps, such as 1 to 3 in the first menu.
    // The tests pass the same indexes to mnFile_Click and mnKoh_Click.
    const struct {
        int menu;
        int item;
        const char16_t *caption;
        const char *key;
    } cases[] = {
        {0, 0, u"上書保存(&S)", "F8"},  {0, 1, u"新規作成(&N)", "F7"},       {0, 3, u"現在のﾌｨﾙﾀを削除", "F4"},
        {0, 5, u"ﾌｲﾙﾀを選択して終了", "F9"}, {0, 6, u"選択せず終了(&X)", "F5"},  {1, 0, u"全て選択", "Shift+F1"},
        {1, 1, u"全て非選択", "Shift+F2"}, {2, 0, u"全て選択", "Shift+F3"},      {2, 1, u"全て非選択", "Shift+F4"},
        {2, 2, u"表示順に 99 をｾｯﾄ", "Shift+F5"}, {2, 3, u"現在の表示順をｾｯﾄ", "Shift+F6"},
        {2, 6, u"現在の行を上と入替", "Shift+F7"}, {2, 7, u"現在の行を下と入替", "Shift+F8"},
    };
    for (const auto &c : cases) {
        QAction *action = c.menu == 0 ? dialog->fileItem(c.item) : c.menu == 1 ? dialog->conditionItem(c.item)
                                                                                : dialog->fieldItem(c.item);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), text(c.caption));
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.key)));
    }
    EXPECT_EQ(dialog->menu(0)->title(), text(u"操作(&F)"));
    EXPECT_EQ(dialog->menu(1)->title(), text(u"抽出条件(&J)"));
    EXPECT_EQ(dialog->menu(2)->title(), text(u"抽出ﾘｽﾄ(&L)"));

    dialog->show();
    // Shortcuts are delivered to the active window only, so the dialog is shown and activated
    // before the keys are sent.
    QApplication::setActiveWindow(dialog.get());
    QTest::keyClick(dialog.get(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(column(dialog->conditionGrid(), 1), QStringList(6, QStringLiteral("1")));
    QTest::keyClick(dialog.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(column(dialog->conditionGrid(), 1), QStringList(6, QStringLiteral("0")));
    EXPECT_TRUE(dialog->changed());

    // A right click in either grid pops up that grid's menu.
    QStringList popped;
    // The replacement only notes which menu was asked for, so no menu opens and waits for a click.
    dialog->popUp = [&popped](QMenu &menu) { popped << menu.title(); };
    for (platform::spread::SpreadGrid *grid : {&dialog->conditionGrid(), &dialog->fieldGrid()}) {
        // The click goes to the viewport, the widget inside the view that receives mouse events
        // and to which the cell's rectangle is taken to belong.
        QWidget *viewport = grid->view().viewport();
        QTest::mouseClick(viewport, Qt::RightButton, {}, grid->cellRect(3, 2).center());
    }
    EXPECT_EQ(popped, (QStringList{text(u"抽出条件(&J)"), text(u"抽出ﾘｽﾄ(&L)")}));
}

// Every way out over a filter changed and not saved asks first: Escape, the close box and
// "選択せず終了". No keeps the dialog with the change, which F8 then stores.
TEST_F(SavedFilters, everyWayOutOverAnUnsavedChangeAsksAndNoKeepsIt)
{
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'f', '', 'K.no個人')")});
    auto dialog = open(QStringLiteral("f"));
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    dialog->mnKoh_Click(0);
    ASSERT_TRUE(dialog->changed());
    // Each way out is a function on the same dialog. It can be reused for the next one only
    // because the answer No leaves it open with its change.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Escape", [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }},
        {"the close box", [&] { dialog->close(); }},
        {"選択せず終了", [&] { dialog->mnFile_Click(6); }},
    };
    ui.refuse = true;
    for (const auto &[way, leave] : ways) {
        SCOPED_TRACE(way);
        ui.messages.clear();
        leave();
        // Exactly one message is required, so a way out that asks once itself and again while
        // closing would fail here.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].message, text(u"ﾌｨﾙﾀ-の変更は保存されていませんが 良いですか"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->changed());
    }
    ui.refuse = false;
    dialog->mnFile_Click(0);
    EXPECT_FALSE(dialog->changed());
    // The save also shows that three refused exits did not lose the edit: all five fields are
    // stored where the row held K.no個人 alone.
    EXPECT_EQ(stored({3}, kJob), QStringList{text(u"K.no個人,K.sa個人,K.sk担当,K.sz住所1 + Ξ Ξ + K.sz住所2,K.sz個人")})
        << "every field chosen";
    ui.messages.clear();
    dialog->mnFile_Click(6);
    EXPECT_TRUE(ui.messages.empty()) << "nothing left to ask about";
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SavedFilters, actAnswersThePickedNameOrNothing)
{
    addRows({text(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', 'a?b', '', 'K.no個人')")});
    // The dialog starts on "a?b" in each case. Leaving without a pick must therefore empty the
    // name passed in, not hand it back, while picking the built-in entry returns that entry's
    // caption.
    const struct {
        const char *name;
        std::function<void(sbFlt &)> leave;
        const char16_t *answer;
    } cases[] = {
        {"pick", [](sbFlt &dialog) { dialog.mnFile_Click(5); }, u"a?b"},
        {"leave", [](sbFlt &dialog) { dialog.mnFile_Click(6); }, u""},
        {"close box", [](sbFlt &dialog) { dialog.close(); }, u""},
        {"pick the built-in entry", [](sbFlt &dialog) { dialog.choose(0); dialog.mnFile_Click(5); }, u"全て指定"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Act() writes its answer into current, so each case starts with fresh variables.
        QString definition = kFilterDefinition, select = kFilterFields, current = QStringLiteral("a?b");
        std::int32_t top = 3000, left = 6000;
        // Act() returns only after the dialog has closed, so the checks on the open dialog and the
        // way out are set up beforehand and run while it is shown.
        testing_support::whenModalShown([&c](QWidget &shown) {
            auto *dialog = qobject_cast<sbFlt *>(&shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), text(u"ﾌｨﾙﾀ-の設定"));
            EXPECT_FALSE(Sys::bBusy) << "the busy state ends before the dialog shows";
            const QPoint at = shell::frameGeometryTwips(shown).topLeft();
            // The dialog stands 2000 twips to the left of the given position, at 4000, and level
            // with it at 3000. The tolerance allows for whole pixels: at 96 dpi one is 15 twips,
            // so 30 is two pixels.
            EXPECT_NEAR(at.x(), 6000 - 2000, 30);
            EXPECT_NEAR(at.y(), 3000, 30);
            c.leave(*dialog);
        });
        sbFlt::Act(definition, select, current, top, left);
        EXPECT_EQ(current, text(c.answer));
        // Both position variables are passed in as they are, and must come back unchanged
        // whichever way the dialog was left.
        EXPECT_EQ(top, 3000);
        EXPECT_EQ(left, 6000);
    }
}

}  // namespace
