// Label data: the worked layouts as one table, the honorific list on real databases, and the
// label file read back by iconv and Python's csv module.
#include "output/zAte.h"

#include "tests/data/DataTestSupport.h"
#include "tests/output/OutputTestSupport.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/yIni.h"

#include <gtest/gtest.h>

namespace {

// Runs zAte on a database and a settings file in the test's own data folder. A test opens the
// database, has GetNoSama load the honorifics and GetCsvHd read the label width, and then lets
// ReplaceAdd turn addresses into records. zAte, zSvr and yIni are shared instances, so the
// constructor and destructor reset the settings, zAte and the connection; otherwise a width
// widened in one test would reach the next.
class Labels : public testing::Test {
protected:
    Labels()
    {
        core::yIni::instance().GetTxt(folder.path(QStringLiteral("User.xml")));
        setSettings(18, 4);
        zAte::release();
    }
    // The body runs before the member folder is destroyed, so the database is closed while its
    // files still exist.
    ~Labels() override
    {
        zAte::release();
        zSvr::instance().D_Close();
    }

    // Stores the width as inLBL_C and the line count as inLBL_R: (20, 6) gives
    // "inLBL_C:20;inLBL_R:6;". A zAte already in use takes the new values at its next GetCsvHd.
    static void setSettings(int width, int lines)
    {
        core::yIni &file = core::yIni::instance();
        const QString group = QStringLiteral("環境設定");
        file.GetGtx(group);
        file.SetGtx(group, QStringLiteral("inLBL_C:%1;inLBL_R:%2;").arg(width).arg(lines));
        zClt::instance().P_StDt();
    }

    // Reads the two columns by SQL instead of asking zAte, so a value that zAte holds in memory
    // without having stored it shows up. List and option are joined by a bar, as in "様,殿|1".
    static QString stored()
    {
        core::Variant list, option;
        zSvr::instance().R_PAry(QStringLiteral("Select sz重複敬称, sa敬称SPC From ka管理"), list, option);
        return core::CStr(list) + u'|' + core::CStr(option);
    }

    // The main database with the honorific columns taken out, as older installations have it.
    void openWithoutColumns()
    {
        folder.install(data_test::Template::Main, QStringLiteral("Dbs/Zelta.mdb"));
        // The columns go before zSvr opens the database, so zSvr meets the old table layout from
        // the start.
        data_test::run(*folder.open(QStringLiteral("Dbs/Zelta.mdb")),
                       {QStringLiteral("Alter Table ka管理 Drop Column sz重複敬称"),
                        QStringLiteral("Alter Table ka管理 Drop Column sa敬称SPC")});
        // Starts as true, so a D_Open that leaves the flag alone counts as a failure.
        bool failed = true;
        zSvr::instance().D_Open(failed);
        // A fatal assertion leaves this helper but not the test that called it; that test runs on.
        ASSERT_FALSE(failed);
    }

    data_test::DataFolder folder;
};

// An input is the postcode, a tab and then parts divided by bars, the name last; "~" and "^" ask
// for a new line before their part. With four label lines a record has five fields: postcode,
// three address lines and the line with the name.
TEST_F(Labels, TheWorkedLayouts)
{
    folder.openMain();
    zAte &ate = zAte::instance();
    // The honorifics must be loaded before the first record, because they decide that "姓 名 先生"
    // keeps its own title while "姓 名" gets "様".
    ate.GetNoSama();
    struct Case {
        const char16_t *input;
        const char16_t *honorific;
        const char16_t *record;
        int widthAfter;
    };
    // The order of the rows matters. They share one zAte, and the long address raises the width
    // from 18 to 26 for the rows after it, so a new row that expects 18 belongs before it.
    const std::vector<Case> cases{
        {u"123-4567\t東京都見本区見本町1-1|第一ビル3階|~||^|姓 名", u"", u"〒 123-4567,東京都見本区見本町1-1 第一ビル3階,,,姓 名様", 18},
        {u"123-4567\t東京都見本区見本町1-1||~株式会社サンプル|営業部|^部長|姓 名", u"",
         u"〒 123-4567,東京都見本区見本町1-1,株式会社サンプル 営業部,,部長 姓 名様", 18},
        {u"\t||~||^|姓 名 先生", u"", u",,,, 姓 名 先生", 18},
        {u"123-4567\t東京都見本区見本町1-1||~株式会社サンプル||^|姓 名", u"なし",
         u"〒 123-4567,東京都見本区見本町1-1,株式会社サンプル,,姓 名", 18},
        {u"\t|姓名・名", u"御中", u",,,, 姓名御中・名御中", 18},
        {u"123-4567\t", u"", u"〒 123-4567,,,,", 18},
        {u"123-4567", u"", u",,,, 123-4567 様", 18},
        // A comma or a line break in a part would shift the fields of the label file.
        {u"1\t東京都,見本区|~株式会社A,B\r\n|^|姓 名", u"", u"〒 1,東京都，見本区,株式会社A，B,,姓 名様", 18},
        {u"123-4567\t東京都見本区見本町一丁目一番一号|第一ビルディング三十階|~株式会社サンプルホールディングス|東京本社営業本部|^第一営業部長|姓 名",
         u"", u"〒 123-4567,東京都見本区見本町一丁目一番一号,第一ビルディング三十階,株式会社サンプルホールディングス 東京本社営業本部,第一営業部長 姓 名様", 26},
        // The widened width serves the next addressee.
        {u"1\tA|B", u"", u"〒 1,,,, A B様", 26},
        // More forced lines than the label has: widening cannot help, the surplus joins.
        {u"9\ta|~b|~c|~d|~e|^f|姓", u"", u"〒 9,a,b,c d e,f 姓様", 26},
    };
    QString head;
    ate.GetCsvHd(head);
    for (const Case &c : cases) {
        // ReplaceAdd works in place: the address becomes the record and the honorific may be
        // filled in, so each row starts from fresh copies.
        QString address = QString::fromUtf16(c.input), honorific = QString::fromUtf16(c.honorific);
        ate.ReplaceAdd(address, honorific);
        EXPECT_EQ(address, QString::fromUtf16(c.record)) << QString::fromUtf16(c.input).toStdString();
        EXPECT_EQ(ate.lineWidth(), c.widthAfter) << QString::fromUtf16(c.input).toStdString();
    }
    ate.GetCsvHd(head);
    EXPECT_EQ(ate.lineWidth(), 18) << "the header reads the setting again";
}

// The honorific is an output as well as an input. "姓 名" turns the caller's empty string into "様";
// "姓 名 先生" has its title already and leaves the string empty.
TEST_F(Labels, AnEmptyHonorificBecomesSamaOnlyWhenANameReceivesIt)
{
    folder.openMain();
    zAte &ate = zAte::instance();
    ate.GetNoSama();
    QString head;
    ate.GetCsvHd(head);
    QString address = QStringLiteral("\t|姓 名"), honorific;
    ate.ReplaceAdd(address, honorific);
    EXPECT_EQ(honorific, QStringLiteral("様"));
    address = QStringLiteral("\t|姓 名 先生");
    // The first call has written "様" here; without clearing, the second call would be given an
    // honorific instead of an empty one.
    honorific.clear();
    ate.ReplaceAdd(address, honorific);
    EXPECT_TRUE(honorific.isEmpty());
}

// A header has one field more than the label has lines: 4 lines give the postcode, three address
// columns and the name. Settings of 10 and 2 are raised to 16 and 4. No database is opened, and
// the same zAte must notice each change of the settings.
TEST_F(Labels, HeadersFollowTheSettingsAndTheirLowerBounds)
{
    struct Case {
        int width, lines;
        const char16_t *head;
        int widthRead;
    };
    const std::vector<Case> cases{
        {18, 4, u"郵便番号,宛名１,宛名２,宛名３,氏名\r\n", 18},
        {20, 6, u"郵便番号,宛名１,宛名２,宛名３,宛名４,宛名５,氏名\r\n", 20},
        {10, 2, u"郵便番号,宛名１,宛名２,宛名３,氏名\r\n", 16},
        {18, 12, u"郵便番号,宛名１,宛名２,宛名３,宛名４,宛名５,宛名６,宛名７,宛名８,宛名９,宛名１０,宛名１１,氏名\r\n", 18},
    };
    for (const Case &c : cases) {
        setSettings(c.width, c.lines);
        QString head;
        zAte::instance().GetCsvHd(head);
        EXPECT_EQ(head, QString::fromUtf16(c.head));
        EXPECT_EQ(zAte::instance().lineWidth(), c.widthRead);
    }
}

// With option 0 a listed honorific at the end of the name is enough, so "見本商会殿" stays as it is.
// With option 1 a blank must stand before it: "姓 名 殿" stays, but "見本商会殿" is taken as a plain name
// and gets "様".
TEST_F(Labels, TheOptionDecidesWhichNamesKeepTheirHonorific)
{
    folder.openMain();
    zAte &ate = zAte::instance();
    QString head;
    ate.GetCsvHd(head);
    struct Case {
        const char16_t *option;
        const char16_t *name;
        const char16_t *line;
    };
    const std::vector<Case> cases{
        {u"0", u"見本商会殿", u"見本商会殿"},
        {u"0", u"姓 名 先生", u"姓 名 先生"},
        {u"1", u"見本商会殿", u"見本商会殿様"},
        {u"1", u"株式会社見本殿", u"株式会社見本殿 様"},
        {u"1", u"姓 名 殿", u"姓 名 殿"},
        {u"1", u"ＭＲ． ｓａｍａ", u"ＭＲ． ｓａｍａ 様"},
    };
    for (const Case &c : cases) {
        QString list = QStringLiteral("様,殿,先生,御中"), option = QString::fromUtf16(c.option);
        // SetNoSama also refreshes the honorifics in memory, so no GetNoSama is needed between the
        // rows.
        ate.SetNoSama(list, option);
        QString address = QStringLiteral("\t|") + QString::fromUtf16(c.name), honorific;
        ate.ReplaceAdd(address, honorific);
        // A lone line keeps the blank in front of it.
        EXPECT_EQ(address, QStringLiteral(",,,, ") + QString::fromUtf16(c.line)) << QString::fromUtf16(c.name).toStdString();
    }
}

// Line breaks count as separators, blanks and empty entries are dropped, and the option "x"
// becomes "0". The quote and the question mark in "O'Neil様?" would upset an SQL text put together
// from the values, so they must come back unchanged.
TEST_F(Labels, StoringCleansTheListAndBindsItsValues)
{
    folder.openMain();
    zAte &ate = zAte::instance();
    struct Case {
        const char16_t *list, *option;
        const char16_t *stored;
        QStringList honorifics;
    };
    const std::vector<Case> cases{
        {u"\r\n様\r\n\r\n殿 \r\n", u"1", u"様,殿|1", {QStringLiteral(" 様"), QStringLiteral(" 殿")}},
        {u", 御　中 ,,先生,", u"x", u"御中,先生|0", {QStringLiteral("御中"), QStringLiteral("先生")}},
        {u"O'Neil様?,殿", u"0", u"O'Neil様?,殿|0", {QStringLiteral("O'Neil様?"), QStringLiteral("殿")}},
    };
    for (const Case &c : cases) {
        QString list = QString::fromUtf16(c.list), option = QString::fromUtf16(c.option);
        ate.SetNoSama(list, option);
        // The cleaned values are checked in three places: the caller's strings, the database and
        // the list in memory. With option 1 the list in memory has a blank before each entry.
        EXPECT_EQ(list + u'|' + option, QString::fromUtf16(c.stored));
        EXPECT_EQ(stored(), QString::fromUtf16(c.stored));
        EXPECT_EQ(ate.honorifics(), c.honorifics);
    }
}

// GetNoSama itself adds the missing columns and writes the defaults, so the stored row is right
// without a call of SetNoSama.
TEST_F(Labels, AFreshDatabaseGetsTheColumnsAndTheirDefaultsAtOnce)
{
    openWithoutColumns();
    QString list, option;
    zAte::instance().GetNoSama(&list, &option);
    EXPECT_EQ(list, QStringLiteral("様,殿,先生,御中"));
    EXPECT_EQ(option, QStringLiteral("1"));
    EXPECT_EQ(stored(), QStringLiteral("様,殿,先生,御中|1"));
    EXPECT_EQ(zAte::instance().honorifics(),
              (QStringList{QStringLiteral(" 様"), QStringLiteral(" 殿"), QStringLiteral(" 先生"), QStringLiteral(" 御中")}));
    zAte::instance().GetNoSama(&list, &option);
    EXPECT_EQ(stored(), QStringLiteral("様,殿,先生,御中|1")) << "a second call changes nothing";
}

TEST_F(Labels, TheLabelFileReadsBackWithOneFieldPerLine)
{
    if (!output_test::have(QStringLiteral("iconv")) || !output_test::have(QStringLiteral("python3")))
        GTEST_SKIP() << "iconv or python3 is not installed";
    folder.openMain();
    for (int lines : {4, 6}) {
        setSettings(18, lines);
        zAte &ate = zAte::instance();
        ate.GetNoSama();
        QString text;
        ate.GetCsvHd(text);
        // These inputs hold what could upset the field count: commas inside parts, empty parts, no
        // name at all and more forced lines than the label has.
        for (const char16_t *input :
             {u"123-4567\t東京都,見本区|髙﨑ビル①|~株式会社A,B|営業部|^部長|姓 名", u"\t||~||^|姓 名 先生", u"1\t",
              u"9\ta|~b|~c|~d|~e|~f|~g|^h|姓"}) {
            QString address = QString::fromUtf16(input), honorific;
            ate.ReplaceAdd(address, honorific);
            // The header brings its own line end, a record does not.
            text += address + QStringLiteral("\r\n");
        }
        QByteArray converted;
        ASSERT_EQ(output_test::run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP932"),
                                                              QStringLiteral("-t"), QStringLiteral("UTF-8")},
                                   &converted, core::cp932::encode(text)),
                  0);
        QByteArray counts;
        ASSERT_EQ(output_test::run(QStringLiteral("python3"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("import csv,sys,io\n"
                                                   "rows=list(csv.reader(io.StringIO(sys.stdin.read(),newline='')))\n"
                                                   "print(len(rows), sorted(set(len(r) for r in rows)))")},
                                   &counts, converted),
                  0);
        // The header and four records make 5 rows. The set of row lengths must hold one number, 5
        // for four lines and 7 for six; a stray comma would add a second.
        EXPECT_EQ(counts.trimmed(), QStringLiteral("5 [%1]").arg(lines + 1).toUtf8());
    }
}

}  // namespace
