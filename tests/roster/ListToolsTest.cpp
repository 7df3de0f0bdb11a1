// The tools of the person lists as a user meets them: the label workbench of 宛名印刷 with its
// documents, blank label positions, the honorific rules and the data folder; the person searches
// of the other lists.
#include "roster/Usr.h"
#include "roster/uFs10.h"

#include "windows/frame/WindowFrame.h"
#include "windows/lists/Fs10.h"
#include "windows/tables/Fe10.h"

#include "output/AnsiText.h"
#include "output/sbNSm.h"
#include "output/zAte.h"

#include "search/uLtJ.h"

#include "grids/uKoh.h"

#include "shell/CompanionTools.h"

#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/shell/StartFixture.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Stands for the desktop: the addresses it was asked to open.
class FolderCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// The label tool as the launcher starts it: the role it was handed, and its data in the file
// the launcher writes (CP932).
class ListLabelTool final : public shell::CompanionTools {
public:
    explicit ListLabelTool(const QString &file) : csv(file) {}
    void ActPic(int, QString &, QString &, float &, float &, bool &, bool &) override {}
    void ActGrph(QString &, QString &, bool &) override {}
    void ActChrt(QString &, QString &, bool &) override {}
    void ActAtena(QString &sCsv, QString &sPtn) override
    {
        QFile file(csv);
        if (file.open(QIODevice::WriteOnly))
            file.write(output::ansi::encode(sCsv));
        role = sPtn;
    }
    const QString csv;
    QString role;
};

// Decoded by iconv and read by Python's csv module: the rows, their widths and which data rows
// are wholly empty.
QString csvShape(const QString &path)
{
    QProcess process;
    process.start(u"sh"_s, {u"-c"_s, u"iconv -f CP932 -t UTF-8 \"$0\" | python3 -c '"
                                      u"import csv, sys\n"
                                      u"rows = list(csv.reader(sys.stdin))\n"
                                      u"widths = sorted(set(len(r) for r in rows))\n"
                                      u"blank = [str(i) for i, r in enumerate(rows) if i and not any(r)]\n"
                                      u"print(\"%d rows of %s; blank: %s\" % (len(rows), widths[0] if len(widths) == 1 else widths, \",\".join(blank)))'"_s,
                                  path});
    if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0)
        return u"failed: "_s + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class ListTools : public shell_testing::StartTest {
protected:
    ListTools() { roster::Usr::install(); }

    windows::Fs10 *choose(const QString &job) { return qobject_cast<windows::Fs10 *>(chooseJob(job)); }
    static QStringList toolCaptions(windows::Fs10 &list)
    {
        QStringList captions;
        for (int i = 0; QAction *item = list.menuItem(u"mnLocal"_s, i); ++i) {
            if (item->isVisible())
                captions << (item->isSeparator() ? u"-"_s : item->text());
        }
        return captions;
    }
    static int toolIndex(windows::Fs10 &list, const QString &caption)
    {
        for (int i = 0; QAction *item = list.menuItem(u"mnLocal"_s, i); ++i) {
            if (item->text() == caption)
                return i;
        }
        ADD_FAILURE() << "no tools item " << caption.toStdString();
        return -1;
    }
    static void execute(const QString &sql)
    {
        bool failed = true;
        zSvr::instance().D_ExeSq(sql, &failed);
        ASSERT_FALSE(failed) << sql.toStdString();
    }
    void addTemplate(const QString &name)
    {
        QFile file(dataFile(u"宛名印刷/"_s + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

// Without documents 宛名印刷 and the line meet; a document named with "(" is listed whole and
// found again from its caption cut before the "(".
TEST_F(ListTools, TheLabelListsToolsFollowItsDocumentsAndTheOtherListsSearchOnly)
{
    ASSERT_TRUE(start());
    const QStringList fixedTail = {u"-"_s,        u"差込印刷"_s, u"-"_s,       u"条件検索"_s,
                                   u"かな検索"_s, u"-"_s,        u"重複敬称"_s, u"ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞを開く"_s,
                                   u"-"_s,        u"空行挿入"_s};
    windows::Fs10 *labels = choose(u"宛名印刷"_s);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(toolCaptions(*labels), QStringList{u"宛名印刷"_s} + fixedTail);

    addTemplate(u"案内(横).doc"_s);
    addTemplate(u"年賀.doc"_s);
    addTemplate(u"メモ.txt"_s);
    // The menu is built when the window sets up: the documents show in the next window.
    windows::closeJobWindow(*labels);
    labels = choose(u"宛名印刷"_s);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(toolCaptions(*labels), (QStringList{u"宛名印刷"_s, u"年賀.doc"_s, u"案内(横).doc"_s} + fixedTail));

    for (const char16_t *job : {u"勤務先一覧", u"住所一覧", u"電話等の一覧", u"賀状等一覧", u"ﾕｰｻﾞｰﾘｽﾄ"}) {
        windows::Fs10 *list = choose(QString::fromUtf16(job));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(toolCaptions(*list), (QStringList{u"かな検索"_s, u"条件検索"_s})) << QString::fromUtf16(job).toStdString();
    }
    closeMainWindow();
}

// Ten persons listed; the answer decides how many empty rows come first, and the database is
// not touched.
TEST_F(ListTools, BlankRowsGoBeforeTheListedRowsOnlyForAWholeNumber)
{
    ASSERT_TRUE(start());
    execute(u"Delete From ms個人 Where no個人 > 1010"_s);
    const struct {
        std::optional<QString> answer;
        int blanks;
    } cases[] = {{u"3"_s, 3}, {std::nullopt, 0}, {u""_s, 0}, {u"0"_s, 0}, {u"-2"_s, 0}};
    windows::Fs10 *labels = choose(u"宛名印刷"_s);
    ASSERT_NE(labels, nullptr);
    grids::uKoh &list = labels->list();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.value_or(u"(cancel)"_s).toStdString());
        labels->fnMenu(5, 0);
        ASSERT_EQ(list.MaxRows(), 10);
        const QString first = core::CStr(list.GetTextRC(1, 2));
        list.askText = [&c](const QString &, const QString &, const QString &) { return c.answer; };
        labels->fnMenu(6, toolIndex(*labels, u"空行挿入"_s));
        EXPECT_EQ(list.MaxRows(), 10 + c.blanks);
        for (int r = 1; r <= c.blanks; ++r)
            EXPECT_EQ(core::CStr(list.GetTextRC(r, 2)), QString()) << r;
        EXPECT_EQ(core::CStr(list.GetTextRC(c.blanks + 1, 2)), first);
    }
    list.askText = nullptr;
    EXPECT_EQ(firstColumn(u"Select Count(*) From ms個人"_s), QStringList{u"10"_s});
    closeMainWindow();
}

// The label tool's file as another program reads it: CP932, every row in its columns, the
// blank labels first.
TEST_F(ListTools, TheLabelDataOfTheListAndOfTheCheckReadAsCsvElsewhere)
{
    ASSERT_TRUE(start());
    execute(u"Delete From ms個人 Where no個人 > 1010"_s);
    ListLabelTool tool(dataFile(u"Atena.csv"_s));
    shell::setCompanionTools(&tool);
    windows::Fs10 *labels = choose(u"宛名印刷"_s);
    ASSERT_NE(labels, nullptr);
    labels->fnMenu(5, 0);
    labels->list().askText = [](const QString &, const QString &, const QString &) { return std::optional(u"2"_s); };
    labels->fnMenu(6, toolIndex(*labels, u"空行挿入"_s));
    labels->list().askText = nullptr;
    labels->fnMenu(6, toolIndex(*labels, u"宛名印刷"_s));
    EXPECT_EQ(tool.role, u"ZAAOOENS"_s);
    EXPECT_EQ(csvShape(tool.csv), u"13 rows of 8; blank: 1,2"_s);

    // The check's rows are those its quick condition found.
    execute(u"Update ms個人 Set sz勤務先='甲商事御中' Where no個人 In (1003, 1007)"_s);
    auto *check = qobject_cast<windows::Fe10 *>(chooseJob(u"宛名ﾁｪｯｸﾘｽﾄ"_s));
    ASSERT_NE(check, nullptr);
    check->pickList().setILstNdx(4);
    check->fnMenu(5, 0);
    check->fnMenu(6, 0);
    EXPECT_EQ(tool.role, u"ZAAOOEN"_s);
    EXPECT_EQ(csvShape(tool.csv), u"3 rows of 7; blank:"_s);
    shell::setCompanionTools(nullptr);
    closeMainWindow();
}

// Every set-up of 宛名印刷 reads the honorific rules again: a list changed by another terminal
// counts from the next set-up on.
TEST_F(ListTools, EachSetUpOfTheLabelListReadsTheHonorificRulesAgain)
{
    ASSERT_TRUE(start());
    windows::Fs10 *labels = choose(u"宛名印刷"_s);
    ASSERT_NE(labels, nullptr);
    execute(u"Update ka管理 Set sz重複敬称='様,先生,各位'"_s);
    EXPECT_FALSE(zAte::instance().honorifics().join(u',').contains(u"各位"_s));
    roster::uFs10 controller;
    QString sJk, sSQ, sJK1, sJK2, sSrt, sFmr, sGrp;
    float height = 0;
    controller.SetUsr(sJk, sSQ, sJK1, sJK2, sSrt, height, sFmr, sGrp);
    EXPECT_TRUE(zAte::instance().honorifics().join(u',').contains(u"各位"_s));
    closeMainWindow();
}

// 重複敬称 opens the rules' dialog over the list; the folder tool hands the data folder to the
// desktop, and nothing when the folder is gone.
TEST_F(ListTools, TheRulesDialogAndTheDataFolderOpenFromTheTools)
{
    ASSERT_TRUE(start());
    windows::Fs10 *labels = choose(u"宛名印刷"_s);
    ASSERT_NE(labels, nullptr);
    bool shown = false;
    testing_support::whenModalShown<sbNSm>([&](sbNSm &rules) {
        shown = rules.txSama->toPlainText().contains(u"先生"_s);
        rules.cmOk_Click(1);
    });
    labels->fnMenu(6, toolIndex(*labels, u"重複敬称"_s));
    EXPECT_TRUE(shown);

    FolderCatcher desktop;
    QDesktopServices::setUrlHandler(u"file"_s, &desktop, "open");
    const int folderTool = toolIndex(*labels, u"ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞを開く"_s);
    labels->fnMenu(6, folderTool);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(QDir(desktop.opened[0].toLocalFile()).canonicalPath(), QDir(dataFolder()).canonicalPath());
    const QString kept = Sys::sUsrFld;
    Sys::sUsrFld = dataFolder() + u"消えたフォルダ/"_s;
    labels->fnMenu(6, folderTool);
    Sys::sUsrFld = kept;
    QDesktopServices::unsetUrlHandler(u"file"_s);
    EXPECT_EQ(desktop.opened.size(), 1);
    closeMainWindow();
}

}  // namespace

#include "ListToolsTest.moc"
