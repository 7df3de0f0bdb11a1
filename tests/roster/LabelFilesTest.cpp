// The address-label and mail-merge files as the label tool and a word processor read them,
// written from fake rows of each window kind: which rows each window writes, the question of
// the New Year card check, blank rows, and the bytes checked with iconv and Python's csv.
#include "roster/LabelFiles.h"

#include "output/AnsiText.h"
#include "output/zAte.h"

#include "shell/CompanionTools.h"

#include "core/Messages.h"
#include "core/Sys.h"

#include "tests/roster/RecordingLabelTool.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/PythonCsv.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UrlRecorder.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Qt::StringLiterals;
using roster::labels::LabelJob;

// The fields a fake person gives, in the order of its "|" text.
const char16_t *const kFakePersonFields[] = {u"sa郵便", u"sz住所1", u"sz住所2", u"sz勤務先", u"sz事業所", u"sz肩書",
                                             u"sz個人", u"sk敬称",  u"saMAIL",  u"bo年賀",   u"bo喪中"};

class FakeLabelRows final : public roster::LabelRows {
public:
    // Each person as "郵便|住所1|住所2|勤務先|事業所|肩書|氏名|敬称|MAIL|bo年賀|bo喪中"; missing
    // trailing values are empty, an empty text a blank row.
    FakeLabelRows(std::initializer_list<QString> people)
    {
        for (const QString &person : people) {
            const QStringList values = person.split(u'|');
            QMap<QString, QString> row;
            for (int i = 0; i < values.size(); ++i)
                row.insert(QString::fromUtf16(kFakePersonFields[i]), values[i]);
            m_rows << row;
        }
    }
    int count() const override { return int(m_rows.size()); }
    QString text(int row, const QString &field) const override { return m_rows.at(row).value(field); }

private:
    QList<QMap<QString, QString>> m_rows;
};

const QString kYamada = u"100-0001|東京都千代田区1-1|丸ビル|甲商事|営業部|部長|山田 太郎|様|yamada@example.jp|0|0"_s;
const QString kYamadaAtena = u"100-0001,東京都千代田区1-1,丸ビル,甲商事,営業部,部長,山田 太郎,様"_s;
const QString kAddressOnly = u"530-0001|大阪府大阪市北区|梅田1-1||||||"_s;

class LabelFiles : public testing::Test {
protected:
    LabelFiles()
    {
        m_savedWork = Sys::sWrkFld;
        Sys::sWrkFld = m_folder.path() + u"Wrk/"_s;
        zAte::release();
    }
    ~LabelFiles() override
    {
        zAte::release();
        Sys::sWrkFld = m_savedWork;
    }

    // The lines of a text, each without the CR LF that ends it.
    static QStringList linesOf(const QString &text)
    {
        QStringList lines = text.split(u"\r\n"_s);
        EXPECT_EQ(lines.takeLast(), QString()) << "the last line ends with CR LF";
        return lines;
    }
    QString dataFolder() const { return m_folder.path(); }
    QString workFile(const QString &name) const { return Sys::sWrkFld + name; }

    testing_support::FakeUiHost ui;
    roster_test::RecordingLabelTool tool;

private:
    testing_support::TempDataFolder m_folder;
    QString m_savedWork;
};

// What each window writes into Atena.csv, as the lines after its header.
TEST_F(LabelFiles, EachWindowWritesItsRowsIntoTheLabelToolsFile)
{
    const QString eight = u"郵便,住所1,住所2,勤務先,事業所,肩書,氏名,敬称"_s;
    const QString seven = u"郵便,住所1,住所2,勤務先,事業所,部署肩書,氏名"_s;
    const struct {
        const char *rule;
        LabelJob job;
        FakeLabelRows rows;
        QString header, role;
        QStringList lines;
    } cases[] = {
        {"the ledger writes the one person shown", LabelJob::PersonLedger, {kYamada}, eight, u"ZAAOOENS"_s,
         {kYamadaAtena}},
        {"the check table writes seven columns, the title as 部署肩書", LabelJob::LabelCheck, {kYamada}, seven,
         u"ZAAOOEN"_s, {u"100-0001,東京都千代田区1-1,丸ビル,甲商事,営業部,部長,山田 太郎"_s}},
        {"the list keeps a row with an address only", LabelJob::LabelList, {kAddressOnly}, eight, u"ZAAOOENS"_s,
         {u"530-0001,大阪府大阪市北区,梅田1-1,,,,,"_s}},
        {"届先確認 leaves out a row without workplace, office and name", LabelJob::DeliveryCheck,
         {kAddressOnly, kYamada, u"||||事業所だけ"_s}, eight, u"ZAAOOENS"_s,
         {kYamadaAtena, u",,,,事業所だけ,,,"_s}},
        {"年賀確認 never writes a row in mourning, issued or not", LabelJob::NewYearCheck,
         {u"1|喪中|||||喪中 一郎||||1"_s, kYamada, u"2|喪中 発行済|||||喪中 二郎|||2|1"_s, kAddressOnly}, eight,
         u"ZAAOOENS"_s, {kYamadaAtena}},
        {"a comma stays in its column and line breaks go", LabelJob::LabelList,
         {u"1|港区1,2|ビル\r\n3F|甲,乙|||山田\n太郎|様"_s}, eight, u"ZAAOOENS"_s,
         {u"1,港区1，2,ビル3F,甲，乙,,,山田太郎,様"_s}},
        {"two blank rows lead the list", LabelJob::LabelList, {QString(), QString(), kYamada}, eight,
         u"ZAAOOENS"_s, {u",,,,,,,"_s, u",,,,,,,"_s, kYamadaAtena}},
        {"an empty list gives the header only", LabelJob::LabelList, {}, eight, u"ZAAOOENS"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        tool.clear();
        roster::labels::atAtena(c.rows, c.job);
        ASSERT_EQ(tool.calls, 1) << "the label tool starts, also for an empty list";
        EXPECT_EQ(tool.role, c.role);
        QStringList lines = linesOf(tool.csv);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeFirst(), c.header);
        EXPECT_EQ(lines, c.lines);
    }
}

// Issued rows (bo年賀 2) are counted in full-width digits and asked about; a refusal writes
// nothing and starts nothing, and without issued rows there is no question.
TEST_F(LabelFiles, TheNewYearCheckAsksAboutIssuedRowsFirst)
{
    const FakeLabelRows issued{kYamada, u"1|||||||様||2"_s, u"2|||||||様||2|1"_s};
    ui.refuse = true;
    roster::labels::atAtena(issued, LabelJob::NewYearCheck);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, u"リスト中には、出力済が、２件ありますが　続けますか"_s);
    EXPECT_TRUE(ui.messages[0].question);
    EXPECT_EQ(tool.calls, 0);

    ui.refuse = false;
    roster::labels::atAtena(issued, LabelJob::NewYearCheck);
    EXPECT_EQ(tool.calls, 1);

    ui.messages.clear();
    roster::labels::atAtena(FakeLabelRows{kYamada}, LabelJob::NewYearCheck);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(tool.calls, 2);
}

// Every row gives a label, a blank row one of empty fields; the list and the delivery check
// hand the row's honorific to the layout, the check table none (the layout's "様").
TEST_F(LabelFiles, EveryRowGivesALabelWithItsWindowsHonorific)
{
    const FakeLabelRows rows{QString(), kAddressOnly, u"1|住所|||||田中 花子|先生"_s};
    const struct {
        LabelJob job;
        QString honorific;
    } cases[] = {{LabelJob::LabelList, u"先生"_s}, {LabelJob::DeliveryCheck, u"先生"_s}, {LabelJob::LabelCheck, u"様"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.job));
        const QStringList lines = linesOf(roster::labels::labelText(rows, c.job));
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], u"郵便番号,宛名１,宛名２,宛名３,氏名"_s);
        EXPECT_EQ(lines[1], u",,,,"_s) << "a blank row is R + 1 empty fields";
        EXPECT_TRUE(lines[2].startsWith(u"〒 530-0001,"_s) && lines[2].contains(u"大阪府大阪市北区"_s))
            << "an address only is a label too: " << lines[2].toStdString();
        EXPECT_TRUE(lines[3].startsWith(u"〒 1,住所"_s)) << lines[3].toStdString();
        EXPECT_TRUE(lines[3].endsWith(u"田中 花子"_s + c.honorific) || lines[3].endsWith(u"田中 花子 "_s + c.honorific))
            << lines[3].toStdString();
    }
}

// The layout's own marks typed into a value ("|" between lines, "~" and "^" opening the
// workplace and name groups, TAB after the postcode) stay text of that value: the label keeps
// its lines, and every other label its own.
TEST_F(LabelFiles, MarksTypedIntoAValueNeitherSplitTheLabelNorStartALine)
{
    // The fake's "|" separates its fields: this row is given field by field.
    struct MarkedRow final : roster::LabelRows {
        int count() const override { return 1; }
        QString text(int, const QString &field) const override
        {
            static const QMap<QString, QString> values{
                {u"sa郵便"_s, u"100-0001"_s}, {u"sz住所1"_s, u"東京都千代田区1-1"_s}, {u"sz住所2"_s, u"丸ビル"_s},
                {u"sz勤務先"_s, u"甲|商事"_s}, {u"sz事業所"_s, u"営業部"_s},         {u"sz肩書"_s, u"部長~次長"_s},
                {u"sz個人"_s, u"山田^太郎\t様"_s}, {u"sk敬称"_s, u"様"_s}};
            return values.value(field);
        }
    } marked;
    const FakeLabelRows plain{u"100-0001|東京都千代田区1-1|丸ビル|甲商事|営業部|部長|山田 太郎|様"_s};
    const QStringList plainLines = linesOf(roster::labels::labelText(plain, LabelJob::LabelList));
    const QStringList markedLines = linesOf(roster::labels::labelText(marked, LabelJob::LabelList));
    ASSERT_EQ(markedLines.size(), 2);
    EXPECT_EQ(markedLines[1].count(u','), plainLines[1].count(u',')) << markedLines[1].toStdString();
    for (const QString &kept : {u"甲｜商事"_s, u"部長～次長"_s, u"山田＾太郎 様"_s})
        EXPECT_TRUE(markedLines[1].contains(kept)) << kept.toStdString() << " in " << markedLines[1].toStdString();
}

// For a word processor only: a field holding a comma, a quote or a line break is quoted, the
// others stay as they are; blank rows are four commas.
TEST_F(LabelFiles, TheMailMergeFileQuotesOnlyWhatWouldShiftAColumn)
{
    const FakeLabelRows rows{QString(), u"|||甲,乙|営業部|\"主任\"|山田\r\n太郎|様|a@example.jp"_s, kYamada};
    EXPECT_EQ(roster::labels::sasikomiText(rows),
              u"勤務先,部署,肩書,氏名,MAIL\r\n,,,,\r\n\"甲,乙\",営業部,\"\"\"主任\"\"\",\"山田\r\n太郎\",a@example.jp\r\n"
              u"甲商事,営業部,部長,山田 太郎,yamada@example.jp\r\n"_s);
}

// A quote in a stored value (a workplace "ゆめ"工房, a title opening a quote it never closes) is
// kept in its field by every label file, and no later label runs into it; Python's csv reads each
// file back row by row. Commas and line breaks keep each file's own rules: the label files write
// a comma full width and leave line breaks out, the mail-merge file quotes both.
TEST_F(LabelFiles, QuotesCommasAndLineBreaksInValuesKeepEveryFilesRowsAndColumns)
{
    const FakeLabelRows rows{u"100-0001|港区1,2|ビル\r\n3F|\"ゆめ\"工房|営業部|\"特命|山田 太郎|様|a@example.jp"_s, kYamada,
                             u"200-0002|横浜市|A棟|乙社|総務|課長\"代理\"|佐藤 花子|様|b@example.jp"_s};
    const struct {
        const char *file;
        QString text;
        QStringList first;  // fields of the first person that must read back whole
    } files[] = {
        {"Atena.csv", roster::labels::atenaText(rows, LabelJob::LabelList),
         {u"港区1，2"_s, u"ビル3F"_s, u"\"ゆめ\"工房"_s, u"\"特命"_s}},
        {"Label.csv", roster::labels::labelText(rows, LabelJob::LabelList),
         {u"港区1，2 ビル3F"_s, u"\"ゆめ\"工房 営業部"_s, u"\"特命 山田 太郎様"_s}},
        {"Sasikomi.csv", roster::labels::sasikomiText(rows), {u"\"ゆめ\"工房"_s, u"\"特命"_s}},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.file);
        const std::optional<QList<QStringList>> table = testing_support::readCommaTextWithPython(f.text);
        if (!table)
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_EQ(table->size(), 4) << "the header and three persons: " << f.text.toStdString();
        for (const QStringList &row : *table)
            EXPECT_EQ(row.size(), table->at(0).size()) << row.join(u'|').toStdString();
        for (const QString &field : f.first)
            EXPECT_TRUE(table->at(1).contains(field)) << field.toStdString() << " in " << table->at(1).join(u'|').toStdString();
        EXPECT_TRUE(table->at(2).join(u'|').contains(u"山田 太郎"_s)) << "the next label is its own";
        EXPECT_TRUE(table->at(3).join(u'|').contains(u"課長\"代理\""_s)) << table->at(3).join(u'|').toStdString();
    }
    const std::optional<QList<QStringList>> merge = testing_support::readCommaTextWithPython(roster::labels::sasikomiText(
        FakeLabelRows{u"|||甲,乙|営業部|主任|山田\r\n太郎|様|a@example.jp"_s}));
    ASSERT_TRUE(merge.has_value());
    EXPECT_EQ(merge->at(1), (QStringList{u"甲,乙"_s, u"営業部"_s, u"主任"_s, u"山田\r\n太郎"_s, u"a@example.jp"_s}));
}

// The template entries are the *.doc and *.odt files of the 宛名印刷 folder; each entry names
// its own file, also where names differ only inside brackets.
TEST_F(LabelFiles, TemplateEntriesAndTheFileEachNames)
{
    EXPECT_TRUE(roster::labels::templateEntries().isEmpty()) << "no folder, no entries";
    const QString folder = dataFolder() + u"宛名印刷/"_s;
    QDir().mkpath(folder + u"古い.doc"_s);  // a folder, not a template
    for (const QString &name :
         {u"ラベル(A4 12面).doc"_s, u"ラベル(A4 10面).doc"_s, u"封筒.odt"_s, u"控え.DOC"_s, u"メモ.txt"_s, u"doc"_s}) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(roster::labels::templateEntries(),
              (QStringList{u"ラベル(A4 10面).doc"_s, u"ラベル(A4 12面).doc"_s, u"封筒.odt"_s, u"控え.DOC"_s}));
    const struct {
        QString caption, file;
    } cases[] = {{u"ラベル(A4 12面).doc"_s, u"ラベル(A4 12面).doc"_s}, {u"ラベル(A4 10面).doc"_s, u"ラベル(A4 10面).doc"_s},
                 {u"ラベル"_s, QString()}, {u"封筒.odt"_s, u"封筒.odt"_s}, {u"封筒"_s, QString()},
                 {u"メモ.txt"_s, QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(roster::labels::templatePath(c.caption), c.file.isEmpty() ? QString() : folder + c.file);
    }
}

// The bytes as an outside reader decodes them (iconv's CP932); nullopt without iconv.
std::optional<QString> decodedByIconv(const QByteArray &bytes)
{
    const QString iconv = QStandardPaths::findExecutable(u"iconv"_s);
    if (iconv.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(iconv, {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-8"_s});
    process.write(bytes);
    process.closeWriteChannel();
    if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0) {
        ADD_FAILURE() << "iconv refused the bytes: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each file as the outside readers take it: valid CP932 (a character the code page lacks
// written "〓" with a warning, the look-alike characters in Windows' forms), CR LF after every
// line, and Python's csv reading every line into the file's column count.
TEST_F(LabelFiles, TheMailMergeChooserOpensInItsFolderMadeWhenMissingElseInTheDataFolder)
{
    const struct {
        const char *setUp;
        bool blockedByAFile;  // a file where the folder would be
        QString opensIn;
    } cases[] = {{"no 差込印刷 folder yet", false, dataFolder() + u"差込印刷/"_s},
                 {"a file named 差込印刷", true, dataFolder()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setUp);
        QDir(dataFolder() + u"差込印刷"_s).removeRecursively();
        QFile::remove(dataFolder() + u"差込印刷"_s);
        if (c.blockedByAFile) {
            QFile file(dataFolder() + u"差込印刷"_s);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QString shownIn;
        testing_support::whenModalShown<QFileDialog>([&shownIn](QFileDialog &dialog) {
            shownIn = dialog.directory().absolutePath() + u'/';
            dialog.reject();
        });
        EXPECT_FALSE(roster::labels::atSasikomi(FakeLabelRows{kYamada})) << "cancelled";
        EXPECT_EQ(shownIn, c.opensIn);
    }
}

TEST_F(LabelFiles, EachFileIsCp932WithCrLfAndItsColumnsForOutsideReaders)
{
    // "𠀋" has no CP932 form; "〜", "−", "—" and "¥" have look-alikes.
    const FakeLabelRows rows{
        QString(),
        u"100-0001|千代田区1〜2|𠀋ビル|甲,商事|営業−部|部長—代理|𠀋山田〜太郎|様|¥100@example.jp|0|0"_s,
        kYamada};
    const QString folder = dataFolder() + u"宛名印刷/"_s;
    QDir().mkpath(folder);
    QDir().mkpath(dataFolder() + u"差込印刷/"_s);
    for (const QString &name : {folder + u"ラベル(A4).doc"_s, dataFolder() + u"差込印刷/案内.doc"_s}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    struct Written {
        const char *file;
        QByteArray bytes;
        qsizetype columns;
    };
    std::vector<Written> written;
    for (const LabelJob job : {LabelJob::LabelList, LabelJob::LabelCheck}) {
        roster::labels::atAtena(rows, job);
        // The launcher writes the text through the same encoder as the other files.
        bool lacked = false;
        written.push_back({"Atena.csv", output::ansi::encode(tool.csv, &lacked), job == LabelJob::LabelList ? 8 : 7});
        EXPECT_TRUE(lacked);
    }
    {
        testing_support::UrlRecorder desktop;
        ASSERT_TRUE(roster::labels::atLabel(rows, LabelJob::LabelList, u"ラベル(A4).doc"_s));
        ASSERT_EQ(desktop.opened.size(), 1);
        EXPECT_EQ(desktop.opened[0].toLocalFile(), folder + u"ラベル(A4).doc"_s);
        written.push_back({"Label.csv", fileBytes(workFile(u"Label.csv"_s)), zAte::instance().lineCount() + 1});

        testing_support::whenModalShown<QFileDialog>([this](QFileDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), u"差込印刷"_s);
            EXPECT_EQ(dialog.directory().absolutePath() + u'/', dataFolder() + u"差込印刷/"_s);
            dialog.selectFile(u"案内.doc"_s);
            static_cast<QDialog &>(dialog).accept();
        });
        ASSERT_TRUE(roster::labels::atSasikomi(rows));
        ASSERT_EQ(desktop.opened.size(), 2);
        EXPECT_EQ(desktop.opened[1].toLocalFile(), dataFolder() + u"差込印刷/案内.doc"_s);
        written.push_back({"Sasikomi.csv", fileBytes(workFile(u"Sasikomi.csv"_s)), 5});
    }
    const bool warned = std::any_of(ui.panel.begin(), ui.panel.end(), [](const auto &text) {
        return text.first.contains(u'〓') && text.second == Sys::PanelWarning;
    });
    EXPECT_TRUE(warned) << "a replaced character is told on the status panel";

    for (const Written &file : written) {
        SCOPED_TRACE(file.file);
        ASSERT_FALSE(file.bytes.isEmpty());
        EXPECT_EQ(file.bytes.count("\r\n"), file.bytes.count('\n'));
        EXPECT_EQ(file.bytes.count("\r\n"), file.bytes.count('\r')) << "CR only before LF, also inside no field";
        EXPECT_TRUE(file.bytes.contains("\x81\xac")) << "〓 for the character CP932 lacks";
        EXPECT_TRUE(file.bytes.contains("\x81\x60")) << "〜 as Windows writes it";
        const std::optional<QString> text = decodedByIconv(file.bytes);
        if (!text)
            GTEST_SKIP() << "iconv is not installed";
        EXPECT_FALSE(text->contains(u"𠀋"_s));
        const std::optional<QList<QStringList>> table = testing_support::readCommaTextWithPython(*text);
        if (!table)
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_EQ(table->size(), 4) << "header, a blank row and two persons";
        for (const QStringList &line : *table)
            EXPECT_EQ(line.size(), file.columns) << line.join(u'|').toStdString();
    }
}

}  // namespace
