// The screen description file: bytes against golden files made with iconv, the dialog's
// answers, and well-formedness checked by xmllint.
#include "output/zDxm.h"

#include "tests/output/OutputTestSupport.h"
#include "tests/support/FakeUiHost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using output_test::fixture;
using output_test::readBytes;

namespace {

// Gives the tests writers with scripted dialogs and a folder of their own. A test fills a writer
// with Init, Grp and Val, calls Wrt, and then compares the file, the returned path, the questions
// asked and the messages that reached the fake user interface.
class Dxml : public testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A writer whose dialog answers `answer` and whose overwrite question answers `replace`.
    zDxm writer(const QString &answer, bool replace = true)
    {
        // Both callbacks write into the fixture's lists through this, so a writer must not outlive
        // the fixture. The answer is held by copy. An empty answer stands for a cancelled dialog.
        return zDxm(
            [this, answer](const QString &title, const QString &file, const QString &filter) {
                asked << title << file << filter;
                return answer;
            },
            [this, replace](const QString &file) {
                overwriteAsked << file;
                return replace;
            });
    }

    // The content behind plain.dxml; a change here needs a new golden file. It covers a value
    // before the first group, a group without values, a line break, an empty string, an integer, a
    // fraction, a truth value and characters outside strict Shift-JIS.
    static void fillPlain(zDxm &dxm)
    {
        dxm.Init();
        dxm.Val(QStringLiteral("sTop"), QStringLiteral("前"));
        dxm.Grp(QStringLiteral("App"));
        dxm.Val(QStringLiteral("sNam"), QStringLiteral("Zelta"));
        dxm.Val(QStringLiteral("sPth"), QStringLiteral("/home/u/データ/"));
        dxm.Grp(QStringLiteral("空"));
        dxm.Grp(QStringLiteral("Form"));
        dxm.Val(QStringLiteral("sJkn"), QStringLiteral("a\r\nb"));
        dxm.Val(QStringLiteral("sSrt"), QString());
        dxm.Val(QStringLiteral("iLdx"), std::int16_t(12));
        dxm.Val(QStringLiteral("gRwh"), 2.5);
        dxm.Val(QStringLiteral("bRet"), true);
        dxm.Val(QStringLiteral("sNm"), QStringLiteral("①髙﨑～"));
    }

    testing_support::FakeUiHost ui;
    QStringList asked, overwriteAsked;

private:
    QTemporaryDir m_dir;
};

// Wrt takes the proposed path in chosen and gives back the path the dialog answered, so the file
// appears under the golden name and not as proposed.dxml.
TEST_F(Dxml, TheFileMatchesTheGoldenBytes)
{
    struct Case {
        const char *golden;
        std::function<void(zDxm &)> fill;
        bool warned;
    };
    const std::vector<Case> cases{
        {"plain.dxml", fillPlain, false},
        {"escaped.dxml",
         [](zDxm &dxm) {
             dxm.Init();
             dxm.Grp(QStringLiteral("Form"));
             // The signs "<", ">" and "&" have a meaning in XML and must not reach the file bare.
             // They cause no warning; the emoji two lines below does.
             dxm.Val(QStringLiteral("sSql"), QStringLiteral("Select * From t Where a<>1 & b>2"));
             dxm.Val(QStringLiteral("sMrk"), QStringLiteral("☆★"));
             dxm.Val(QStringLiteral("sEmj"), QStringLiteral("x\U0001F600y"));
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        // The cases share one fake user interface, so messages of an earlier case must not count
        // for this one.
        ui.panel.clear();
        const QString target = path(QString::fromLatin1(c.golden));
        zDxm dxm = writer(target);
        c.fill(dxm);
        QString chosen = path(QStringLiteral("proposed.dxml"));
        ASSERT_TRUE(dxm.Wrt(chosen));
        EXPECT_EQ(chosen, target);
        EXPECT_EQ(readBytes(target), readBytes(fixture(QString::fromLatin1(c.golden))));
        EXPECT_EQ(!ui.panel.empty() && ui.panel.back().second == 4, c.warned) << "a warning only for lacking characters";
    }
    // One question adds three strings: title, proposed path and filter. The first three therefore
    // belong to the first case.
    EXPECT_EQ(asked.mid(0, 3), (QStringList{QStringLiteral("dxml形式での保存"), path(QStringLiteral("proposed.dxml")),
                                            QStringLiteral("dxmlﾌｧｲﾙ(*.dxml)|*.dxml")}));
}

// Checks the golden files themselves: the comparison of bytes would also pass if the writer and
// its golden file were wrong in the same way.
TEST_F(Dxml, EveryGoldenFileIsWellFormedXml)
{
    if (!output_test::have(QStringLiteral("xmllint")))
        GTEST_SKIP() << "xmllint is not installed";
    // libxml2 reads "Shift-JIS" strictly: "①" and "髙" are references there.
    for (const char *name : {"plain.dxml", "escaped.dxml"})
        EXPECT_EQ(output_test::run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), fixture(QString::fromLatin1(name))}),
                  0)
            << name;
}

// Two ways for characters that strict Shift-JIS lacks: "髙" becomes the reference "&#x9ad9;" while
// "橋" beside it stays a plain character, and look-alikes are replaced by the forms of the code
// page. Neither loses a character, so no warning may appear.
TEST_F(Dxml, ValuesKeepToTheDeclaredShiftJisAndLookAlikesTakeTheCodePagesForms)
{
    if (!output_test::have(QStringLiteral("xmllint")) || !output_test::have(QStringLiteral("iconv")))
        GTEST_SKIP() << "xmllint and iconv are needed";
    const QString target = path(QStringLiteral("names.dxml"));
    zDxm dxm = writer(target);
    dxm.Init();
    dxm.Grp(QStringLiteral("Form"));
    dxm.Val(QStringLiteral("sNm"), QStringLiteral("髙橋"));
    dxm.Val(QStringLiteral("sAdd"), output_test::kLookAlikes);
    QString chosen;
    ASSERT_TRUE(dxm.Wrt(chosen));
    const QString text = output_test::fromCp932(readBytes(target));
    EXPECT_TRUE(text.contains(QStringLiteral("<sNm>&#x9ad9;橋</sNm>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<sAdd>") + output_test::kLookAlikesWritten + QStringLiteral("</sAdd>")))
        << text.toStdString();
    EXPECT_TRUE(ui.panel.empty()) << "no character went without a form";
    EXPECT_EQ(output_test::run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), target}), 0);
}

// Cancelling is no failure: Wrt returns true, and the caller can tell it from a finished save by
// the empty path alone.
TEST_F(Dxml, CancellingWritesNothingAndGivesAnEmptyPath)
{
    zDxm dxm = writer(QString());
    fillPlain(dxm);
    const QString before = dxm.text();
    QString chosen = path(QStringLiteral("job.dxml"));
    EXPECT_TRUE(dxm.Wrt(chosen));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("job.dxml"))));
    EXPECT_EQ(dxm.text(), before) << "the text stays as it was";
}

// Refusing to overwrite ends like a cancelled dialog, with true and an empty path, and the old
// bytes stay.
TEST_F(Dxml, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    const QString target = path(QStringLiteral("job.dxml"));
    for (bool replace : {false, true}) {
        ASSERT_TRUE(output_test::writeBytes(target, "old"));
        // Emptied in each round, so that the comparison below also proves that the question came
        // exactly once.
        overwriteAsked.clear();
        zDxm dxm = writer(target, replace);
        fillPlain(dxm);
        QString chosen;
        EXPECT_TRUE(dxm.Wrt(chosen));
        EXPECT_EQ(overwriteAsked, QStringList{target});
        EXPECT_EQ(chosen, replace ? target : QString());
        EXPECT_EQ(readBytes(target), replace ? readBytes(fixture(QStringLiteral("plain.dxml"))) : QByteArray("old"));
    }
}

// The folder in the path does not exist, so the file cannot be opened for writing. In contrast to
// cancelling, Wrt returns false and fills the error text.
TEST_F(Dxml, AFileThatCannotBeWrittenIsAFailureForTheCaller)
{
    zDxm dxm = writer(path(QStringLiteral("no folder/job.dxml")));
    fillPlain(dxm);
    QString chosen, error;
    EXPECT_FALSE(dxm.Wrt(chosen, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
