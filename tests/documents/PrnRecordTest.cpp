// The printer-settings record: its 146 bytes as written for a confirmed print setup (against a
// golden file and against Python's struct reading of the layout), the device name in CP932 cut
// at whole characters, and files that are too short to be a record.
#include "PrintFixture.h"

#include "tests/support/TestPaths.h"

#include "core/DiagnosticLog.h"
#include "documents/print/PrnRecord.h"
#include "tests/support/Waits.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace documents_test {
namespace {

using documents::PrnRecord;

// Checks the record in memory, as read from files of various lengths, and as sbTvw leaves it on
// disk after a confirmed print setup. For the last, a scripted dialog and a PDF printer list take
// the place of the real ones, cSetPrn runs the setup, and the file it wrote is read back as plain
// bytes. Expected names come from iconv and the field values from Python, so that PrnRecord is not
// judged by its own encoding. A file that cannot be opened reads as an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text in CP932 as iconv writes it.
QByteArray iconvCp932(const QString &text)
{
    QProcess process;
    process.start(u"iconv"_s, {u"-f"_s, u"UTF-8"_s, u"-t"_s, u"CP932"_s});
    process.write(text.toUtf8());
    // iconv reads to the end of its input, so with the channel left open it would not finish and
    // the wait would run to its ceiling.
    process.closeWriteChannel();
    process.waitForFinished(testing_support::waitCeilingMs());
    return process.readAllStandardOutput();
}

TEST(PrnRecordTest, DeviceNameIsCutAtWholeCharactersAndPaddedWithBlanks)
{
    if (QStandardPaths::findExecutable(u"iconv"_s).isEmpty())
        GTEST_SKIP() << "iconv is not installed";
    const struct {
        QString name;
        QString kept;
    } cases[] = {
        {u"P1"_s, u"P1"_s},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ123456"_s, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ123456"_s},  // exactly 32
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567"_s, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ123456"_s},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345事務所"_s, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"_s},  // 事 would end at byte 33
        {u"事務所ﾌﾟﾘﾝﾀ 髙橋①～ ABCDEFGHIJK"_s, u"事務所ﾌﾟﾘﾝﾀ 髙橋①～ ABCDEFGHIJK"_s},     // 32 bytes
    };
    for (const auto &c : cases) {
        PrnRecord record;
        // In the record's layout this field follows the name directly, so a name running past its
        // 32 bytes would change the 0x1234.
        record.setI16(PrnRecord::SpecVersion, 0x1234);
        record.setDeviceName(c.name);
        QByteArray expected = iconvCp932(c.kept);
        // "P1" takes 2 bytes and gets 30 blanks; the name cut before 事 takes 31 and gets one.
        expected.append(PrnRecord::kNameBytes - expected.size(), ' ');
        EXPECT_EQ(record.bytes().left(32).toHex(' '), expected.toHex(' ')) << c.name.toStdString();
        EXPECT_EQ(record.deviceName(), c.kept);
        EXPECT_EQ(record.i16(PrnRecord::SpecVersion), 0x1234) << "the name stays inside its 32 bytes";
    }
}

TEST(PrnRecordTest, ShortFileIsNoRecordLongerFileGivesItsFirst146Bytes)
{
    QTemporaryDir dir;
    const struct {
        int size;
        bool record;
    } cases[] = {{0, false}, {145, false}, {146, true}, {200, true}};
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::number(c.size) + u".prndt"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(c.size, '\0');
        // Numbered bytes reveal a shifted read as well as a wrong length, and up to 200 no value
        // repeats.
        for (int i = 0; i < c.size; ++i)
            bytes[i] = char(i);
        file.write(bytes);
        file.close();
        const std::optional<PrnRecord> record = PrnRecord::readFile(path);
        ASSERT_EQ(record.has_value(), c.record) << c.size;
        if (record)
            EXPECT_EQ(record->bytes(), bytes.left(146));
        else
            EXPECT_TRUE(core::DiagnosticLog::recent().last().contains(QString::number(c.size) + u" bytes"_s));
    }
    EXPECT_FALSE(PrnRecord::readFile(dir.filePath(u"missing.prndt"_s)));
}

class PrnFileTest : public EditorEnvironment {
protected:
    void SetUp() override
    {
        // A4 in twips: 210 mm / 25.4 × 1440 = 11905.5, rounded to 11906.
        control.setPageWidth(11906);
        control.setPageHeight(16838);
        fillPages(control, 1);
        // The name has to match the one in setUpA4's printer list, whose select refuses unknown
        // names. The last value is the number of copies.
        dialog.answer = {true, u"PDF 事務所"_s, 1, 1, 2};
    }
    // A confirmed print setup of an A4 document on the printer "PDF 事務所", two copies.
    QByteArray setUpA4()
    {
        // Installed only for this call, and declared before the view so that it is destroyed after
        // it and the view has a printer list to its end.
        JobPdfPrinters printers({u"PDF 事務所"_s});
        const QString job = folder.file(u"個人台帳.prndt"_s);
        documents::sbTvw view;
        view.cSetPrn(&control, job);
        return fileBytes(job);
    }

    TxControl control;
    // Installs itself as the print dialog when constructed and removes itself when destroyed, so
    // the tests need no call for it.
    ScriptedPrintDialog dialog;
};

TEST_F(PrnFileTest, ConfirmedSetupWritesTheGoldenRecord)
{
    const QByteArray golden = fileBytes(testing_support::sourcePath(u"tests/documents/data/a4-two-copies.prndt"_s));
    // Without this check a missing golden file would compare as equal to a record that was not
    // written, both being empty.
    ASSERT_EQ(golden.size(), PrnRecord::kSize);
    EXPECT_EQ(setUpA4().toHex(' '), golden.toHex(' '));
}

TEST_F(PrnFileTest, PythonStructReadsTheLayout)
{
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (python.isEmpty() || QStandardPaths::findExecutable(u"iconv"_s).isEmpty())
        GTEST_SKIP() << "python3 or iconv is not installed";
    const QString path = folder.file(u"written.prndt"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(setUpA4());
    file.close();
    // The '<' format packs without gaps: 32 + 8 + 4 + 26 + 32 + 4 + 40 = 146 bytes. unpack raises
    // an error for another length, which leaves no output and fails the check for an empty object
    // below.
    const QString script = uR"(
import json, struct, sys
data = open(sys.argv[1], 'rb').read()
names = ['name', 'specVersion', 'driver', 'size', 'extra', 'fields', 'orientation', 'paper', 'length', 'width',
         'scale', 'copies', 'source', 'quality', 'color', 'duplex', 'yres', 'tt', 'collate', 'form',
         'logpixels', 'bpp'] + ['pels%d' % i for i in range(10)]
values = struct.unpack('<32s4hI13h32s2h10I', data)
out = dict(zip(names, values))
out['name'] = out['name'].hex()
out['form'] = out['form'].hex()
out['length_of_file'] = len(data)
print(json.dumps(out))
)"_s;
    const QJsonObject read = QJsonDocument::fromJson(runTool(python, {u"-c"_s, script, path}).toUtf8()).object();
    ASSERT_FALSE(read.isEmpty());
    // The name takes 4 + 6 = 10 bytes in CP932 and is followed by 22 blanks; the script passes it
    // as hex because such bytes are not valid JSON text.
    QByteArray name = iconvCp932(u"PDF 事務所"_s);
    name.append(32 - name.size(), ' ');
    EXPECT_EQ(read[u"name"_s].toString(), QString::fromLatin1(name.toHex()));
    const struct {
        const char16_t *field;
        int value;
    } expected[] = {
        {u"length_of_file", 146}, {u"specVersion", 0}, {u"driver", 0},       {u"size", 146},
        {u"extra", 0},            {u"fields", 0x1e13}, {u"orientation", 1}, {u"paper", 9},
        {u"length", 0},           {u"width", 0},     {u"scale", 100},       {u"copies", 2},
        {u"quality", 1200},       {u"color", 2},     {u"duplex", 1},        {u"yres", 0},
        {u"collate", 0},          {u"logpixels", 0}, {u"bpp", 0},           {u"pels9", 0},
    };
    for (const auto &e : expected)
        EXPECT_EQ(read[QString::fromUtf16(e.field)].toInt(), e.value) << QString::fromUtf16(e.field).toStdString();
    // 64 hex digits are 32 bytes, so this field is filled with zeros and not with blanks like the
    // device name.
    EXPECT_EQ(read[u"form"_s].toString(), QString(64, u'0'));
}

}  // namespace
}  // namespace documents_test
