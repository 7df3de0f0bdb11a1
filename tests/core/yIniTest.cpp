/*
 * Drives a settings store that keeps named groups of typed values in one small XML text, CP932 on
 * disk, and checks the bytes it writes as well as the values it gives back. A test loads with
 * GetTxt, selects a group with GetGtx, changes it with SetVal, puts it back into the text with
 * SetGtx and saves with SetTxt; each step works on what the one before left in the object, so the
 * order matters. Round trips load the saved file into a second store, so that memory cannot answer
 * for the disk.
 */
#include "core/Codepage.h"
#include "core/DiagnosticLog.h"
#include "core/yIni.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using core::Variant;
using core::yIni;

// A file that cannot be opened gives an empty array, the same as an empty file. It is opened
// without text mode, so CR LF pairs reach the comparison unchanged.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held, since WriteOnly truncates. ASSERT_TRUE needs a function that
// returns void, and when it fails it leaves this helper only: the calling test runs on with the
// failure recorded.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The settings file as the program writes it on a first start.
QString goldenSettings()
{
    return testing_support::sourcePath(QStringLiteral("tests/fixtures/User.golden.xml"));
}

// The body of a group stored as free text instead of keys. Its own tabs and line ends belong to
// the value, and the "<" has to come back as typed although the file around it is markup.
const QString kEnvironmentText = QStringLiteral("\t\tboLesson:1;\r\n\t\tsz表題:A<B;\r\n");

// Each test gets a new folder and a new store, so no settings carry over from one test to the
// next. A path from userXml() does not exist until a test writes or loads it.
class SettingsFile : public testing::Test {
protected:
    QString userXml() const { return folder.file(QStringLiteral("User.xml")); }

    // Members are destroyed in reverse order: the store goes first, then the fake host, and the
    // folder last, so it is still there for as long as the other two live.
    testing_support::TempDataFolder folder;
    // Not handed to the store by any test; it is here so that a test can check that messages
    // stayed empty, that is, that nothing was shown to the user.
    testing_support::FakeUiHost ui;
    yIni ini;
};

TEST_F(SettingsFile, NewFileIsWrittenByteForByte)
{
    bool ok = false;
    ini.GetTxt(userXml(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(QFile::exists(userXml())) << "a missing file is created at load";
    // The skeleton has no line end after the root's end tag, and its declaration names Shift-JIS.
    // Both are part of the exact text that later comparisons rest on.
    EXPECT_EQ(ini.text(), QStringLiteral("<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<運用>\r\n</運用>"));

    // The group is not in the skeleton yet. Selecting it is enough for SetVal to add keys, and
    // SetGtx without arguments then writes it under the selected name.
    ini.GetGtx(QStringLiteral("名簿設定"));
    ini.SetVal(QStringLiteral("bo確認"), true);
    ini.SetVal(QStringLiteral("sz表題"), QStringLiteral("名簿管理 & 住所録"));
    ini.SetVal(QStringLiteral("in最大候補"), 500);
    ini.SetGtx();
    // This form takes the name and the whole body at once, so no GetGtx is needed before it and
    // the body is stored as text, not as keys.
    ini.SetGtx(QStringLiteral("環境設定"), kEnvironmentText);
    ini.SetTxt(&ok);
    ASSERT_TRUE(ok);

    // Comparing bytes instead of decoded text makes the encoding, the CR LF line ends, the
    // indentation and the order of keys and groups all part of the check.
    EXPECT_EQ(readBytes(userXml()), readBytes(goldenSettings()));
}

TEST_F(SettingsFile, WrittenFileIsWellFormedForAnXmlParser)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The parser is an outside program, so its absence skips the test instead of failing it.
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    ini.GetTxt(userXml());
    ini.GetGtx(QStringLiteral("TX_FORMAT"));
    // Angle brackets, an ampersand and quotes in one value: written raw, the "<" alone would make
    // xmllint reject the file.
    ini.SetVal(QStringLiteral("USR_FORMAT_0"), QStringLiteral("<明朝> & \"ゴシック\""));
    ini.SetGtx();
    ini.SetTxt();

    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), userXml()});
    // Also false when the program could not be started, so the exit code below is read only from a
    // run that ended.
    ASSERT_TRUE(lint.waitForFinished(testing_support::waitCeilingMs()));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST_F(SettingsFile, GoldenFileReadsBackTyped)
{
    // Has to come before GetTxt: QFile::copy does not overwrite, and GetTxt creates a missing
    // file, so in the other order the skeleton would be read instead of the golden settings.
    QFile::copy(goldenSettings(), userXml());
    ini.GetTxt(userXml());

    ini.GetGtx(QStringLiteral("名簿設定"));
    EXPECT_EQ(ini.vGtVal(QStringLiteral("sz表題"), QString()), Variant(QStringLiteral("名簿管理 & 住所録")));
    EXPECT_EQ(ini.vGtVal(QStringLiteral("bo確認"), false), Variant(true));
    // The default is an integer but the stored 500 comes back as a double, so the expected value
    // is written 500.0.
    EXPECT_EQ(ini.vGtVal(QStringLiteral("in最大候補"), 0), Variant(500.0));

    QString group;
    // With a pointer as second argument GetGtx also hands out the group's whole body, with its
    // markup characters restored: the text must equal what SetGtx was given.
    ini.GetGtx(QStringLiteral("環境設定"), &group);
    EXPECT_EQ(group, kEnvironmentText);
}

TEST_F(SettingsFile, AwkwardValuesRoundTripThroughTheFile)
{
    // Mixes markup characters, a line end, a literal "&amp;" that must not turn into "&", and an
    // emoji that CP932 has no code for, so it cannot be saved as a plain CP932 character.
    const QString awkward = QStringLiteral("a & b < c > d ‡ e\r\nf &amp; 😀 ∥ 髙");
    ini.GetTxt(userXml());
    ini.GetGtx(QStringLiteral("TX_USR"));
    ini.SetVal(QStringLiteral("new"), awkward);              // makes a new key line
    ini.SetVal(QStringLiteral("existing"), QStringLiteral("x"));
    ini.SetVal(QStringLiteral("existing"), awkward);         // replaces in place
    // Longer than 32767 characters, the most a signed 16-bit length can count, so a value cut or
    // refused at that size would show here.
    ini.SetVal(QStringLiteral("long"), QString(40000, QLatin1Char('x')));
    ini.SetGtx();
    ini.SetTxt();

    yIni again;
    again.GetTxt(userXml());
    again.GetGtx(QStringLiteral("TX_USR"));
    EXPECT_EQ(again.vGtVal(QStringLiteral("new"), QString()), Variant(awkward));
    EXPECT_EQ(again.vGtVal(QStringLiteral("existing"), QString()), Variant(awkward));
    EXPECT_EQ(again.vGtVal(QStringLiteral("long"), QString()), Variant(QString(40000, QLatin1Char('x'))));
    EXPECT_TRUE(ui.messages.empty());
}

// Values holding what XML forbids or what looks like its markup: the file stays well formed for
// any XML reader, loads again without being taken for damaged, and gives every value back.
TEST_F(SettingsFile, HostileValuesKeepTheFileReadable)
{
    // Three kinds of trouble: characters XML forbids, text that looks like references or tags, and
    // line ends an XML reader would normalise. The surrogates stand low before high, so they form
    // no pair. The fourth value shows why one decoding too many matters: "&#38;#x1;" would become
    // "&#x1;" and then the control character itself.
    const QStringList values = {
        QStringLiteral("ESC\u001b[31m BEL\u0007 VT\u000b FF\u000c"),
        QStringLiteral("NUL") + QChar(u'\0') + QStringLiteral("end"),
        QStringLiteral("\uFFFE\uFFFF") + QChar(char16_t(0xDC00)) + QChar(char16_t(0xD800)),
        QStringLiteral("&#38;#x1; typed as text"),
        QStringLiteral("&#x1; &amp; &lt;/運用&gt;"),
        QStringLiteral("</値></運用><運用>"),
        QStringLiteral("<![CDATA[x]]> <!-- c --> <?pi?>"),
        QStringLiteral("tab\tcr\rlf\n"),
    };
    ini.GetTxt(userXml());
    ini.GetGtx(QStringLiteral("TX_USR"));
    // Keys run from v0 to v7 in list order, and the loop that reads them back uses the same index,
    // so a failure prints the number of the value concerned.
    for (int i = 0; i < values.size(); ++i)
        ini.SetVal(QStringLiteral("v%1").arg(i), values[i]);
    ini.SetGtx();
    bool ok = false;
    ini.SetTxt(&ok);
    ASSERT_TRUE(ok);

    // Unlike the test above, a missing xmllint only leaves out this block; the round trip below
    // still runs.
    if (const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint")); !xmllint.isEmpty()) {
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), userXml()});
        ASSERT_TRUE(lint.waitForFinished(testing_support::waitCeilingMs()));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }
    yIni again;
    again.GetTxt(userXml(), &ok);
    ASSERT_TRUE(ok);
    // GetTxt reports success for a damaged file too, so ok alone proves little here. The absent
    // copy is what shows that the text was accepted as written.
    EXPECT_FALSE(QFile::exists(userXml() + QStringLiteral(".bad"))) << "the file was not taken for damaged";
    again.GetGtx(QStringLiteral("TX_USR"));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.vGtVal(QStringLiteral("v%1").arg(i), QString()), Variant(values[i])) << i;
    EXPECT_TRUE(ui.messages.empty());
}

// The type of the default decides how stored text is converted. SetTxt is not called: vGtVal
// answers from the selected group in memory.
TEST_F(SettingsFile, ValuesAreTypedByTheDefault)
{
    ini.GetTxt(userXml());
    ini.GetGtx(QStringLiteral("G"));
    const std::pair<const char16_t *, const char16_t *> stored[] = {
        {u"fraction", u"1.5"}, {u"digits", u"12abc"}, {u"empty", u""},   {u"flagWord", u"False"},
        {u"flagNumber", u"-1"}, {u"flagBad", u"Yes"}, {u"date", u"2024/05/31"}, {u"dateBad", u"31st"},
    };
    for (const auto &[key, value] : stored)
        ini.SetVal(QString::fromUtf16(key), QString::fromUtf16(value));
    ini.SetGtx();

    // The fallback does two jobs: its type picks the conversion, and it is itself the answer when
    // the key is missing or its text cannot be read as that type. "12abc" still counts as a number
    // and gives 12, while an empty text gives back the 7 that was passed in.
    struct Case {
        const char16_t *key;
        Variant fallback;
        Variant expected;
    };
    // A count of days from 30 December 1899: 1 January 2024 is day 45292, and 31 May comes 151
    // days later.
    const double mayDay = 45443;  // 2024/05/31
    const Case cases[] = {
        {u"fraction", 0, 1.5},          // a number always comes back as a double
        {u"digits", 0, 12.0},
        {u"empty", std::int16_t(7), std::int16_t(7)},
        {u"missing", QStringLiteral("d"), QStringLiteral("d")},
        {u"flagWord", true, false},
        {u"flagNumber", false, true},
        {u"flagBad", true, true},       // an unreadable flag gives the default
        {u"date", Variant::date(0), Variant::date(mayDay)},
        {u"dateBad", Variant::date(1), Variant::date(1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.vGtVal(QString::fromUtf16(c.key), c.fallback), c.expected) << QString::fromUtf16(c.key).toStdString();
}

TEST_F(SettingsFile, ChangingAKeyKeepsItsLineAndNewGroupsGoBeforeTheRootEnd)
{
    QFile::copy(goldenSettings(), userXml());
    ini.GetTxt(userXml());
    ini.GetGtx(QStringLiteral("名簿設定"));
    ini.SetVal(QStringLiteral("bo確認"), false);
    ini.SetGtx();
    ini.GetGtx(QStringLiteral("新規"));
    // b is stored before a, and the expected text lists them that way round: keys keep the order
    // in which they were added and are not sorted.
    ini.SetVal(QStringLiteral("b"), 2);
    ini.SetVal(QStringLiteral("a"), 1);
    ini.SetGtx();

    // Expected text is the golden text with two edits: the flag changed in its own line, and the
    // new group placed before the root's end tag, indented by three blanks and its keys by six.
    // Anything else SetGtx moved would show as a difference. The file is not saved, so this looks
    // at the text in memory.
    const QString expected = core::cp932::decode(readBytes(goldenSettings()))
                                 .replace(QStringLiteral("<bo確認>True<"), QStringLiteral("<bo確認>False<"))
                                 .replace(QStringLiteral("</運用>"),
                                          QStringLiteral("   <新規>\r\n      <b>2</b>\r\n      <a>1</a>\r\n   </新規>\r\n</運用>"));
    EXPECT_EQ(ini.text(), expected);
}

TEST_F(SettingsFile, DevelopmentNameLoadsAndSavesThePlainFile)
{
    // The suffix is dropped whatever its case, and "User_dv.XML" also ends up with the extension
    // in small letters, since the name must equal User.xml exactly.
    for (const char16_t *name : {u"User_DV.xml", u"User_dv.XML", u"User_Dv.Xml"}) {
        ini.GetTxt(folder.file(QString::fromUtf16(name)));
        EXPECT_EQ(ini.fileName(), userXml());
    }
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("User_DV.xml"))));
}

TEST_F(SettingsFile, ReadingAMissingGroupGivesTheDefaultQuietly)
{
    ini.GetTxt(userXml());
    // Starts with other text so that the check below proves GetGtx clears it for a missing group,
    // and does not merely leave it alone.
    QString group = QStringLiteral("old");
    ini.GetGtx(QStringLiteral("無い"), &group);
    EXPECT_EQ(group, QString());
    EXPECT_EQ(ini.vGtVal(QStringLiteral("k"), 3), Variant(3));
    EXPECT_TRUE(ui.messages.empty());
}

// One damaged file for the parameterised test. The name becomes the end of the test's name, so it
// must be unique and made of letters and digits.
struct BadFile {
    const char *name;
    QByteArray bytes;
};

// SettingsFile already derives from testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class DamagedSettingsFile : public SettingsFile, public testing::WithParamInterface<BadFile> {};

TEST_P(DamagedSettingsFile, LoadsDefaultsKeepsACopyAndLogs)
{
    const QByteArray bad = GetParam().bytes;
    writeBytes(userXml(), bad);
    bool ok = false;
    ini.GetTxt(userXml(), &ok);
    // Damage is not a failed load: the defaults take its place and ok stays true. Only a file that
    // cannot be read at all gives false, as SettingsFileUnreadable shows.
    EXPECT_TRUE(ok);
    EXPECT_EQ(ini.text(), QStringLiteral("<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<運用>\r\n</運用>"));
    EXPECT_EQ(readBytes(userXml() + QStringLiteral(".bad")), bad);
    EXPECT_TRUE(core::DiagnosticLog::recent().join(QLatin1Char('\n')).contains(QStringLiteral("defaults apply")));

    // Changes and saves the defaults, which overwrites User.xml. From then on the .bad copy is the
    // one place that still holds the damaged content.
    ini.GetGtx(QStringLiteral("G"));
    ini.SetVal(QStringLiteral("k"), 1);
    ini.SetGtx();
    ini.SetTxt(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(readBytes(userXml() + QStringLiteral(".bad")), bad) << "the copy survives the next write";
}

// Reads up to the first zero character, so content with zero bytes cannot go through here; such
// cases below pass a QByteArray with its length instead.
QByteArray cp932(const char16_t *text)
{
    return core::cp932::encode(QString::fromUtf16(text));
}

// Covers broken markup, a root with another name and bytes that are not text, besides the
// well-formed cases explained below. Being readable as UTF-8 does not excuse a file: the UTF-8
// case leaves its k element open and is damaged all the same.
INSTANTIATE_TEST_SUITE_P(
    yIni, DamagedSettingsFile,
    testing::Values(
        BadFile{"Truncated", cp932(u"<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<運用>\r\n   <G>\r\n      <k>1</k")},
        BadFile{"NotWellFormed", cp932(u"<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<運用>\r\n   <G>\r\n   </H>\r\n</運用>")},
        BadFile{"OtherRoot", cp932(u"<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<設定></設定>")},
        BadFile{"Utf16", QByteArray("\xFF\xFE<\0?\0", 6)},
        BadFile{"Utf8NotWellFormed", QStringLiteral("<運用><G><k>日本語</G></運用>").toUtf8()},
        BadFile{"Binary", QByteArray("\x00\x01\xFF\xFE garbage", 13)},
        // Well-formed, but a search for "<G>" or "</G>" would find text that is not the group's
        // own tag, so a value written into it would not read back.
        BadFile{"StrayEndTagBeforeTheRoot", cp932(u"<!--</G>--><運用>\r\n   <G>\r\n      <k>1</k>\r\n   </G>\r\n</運用>")},
        BadFile{"StrayStartTagBeforeTheRoot", cp932(u"<?note <G>?><運用>\r\n   <G>\r\n   </G>\r\n</運用>")},
        BadFile{"TagInACdataSection", cp932(u"<運用><![CDATA[</運用>]]></運用>")},
        BadFile{"AttributesOnAGroup", cp932(u"<運用>\r\n   <G a='1'>\r\n      <k>1</k>\r\n   </G>\r\n</運用>")},
        BadFile{"BlanksInAnEndTag", cp932(u"<運用>\r\n   <G>\r\n      <k>1</k >\r\n   </G>\r\n</運用>")},
        BadFile{"AGroupInsideOneOfItsName", cp932(u"<運用>\r\n   <G>\r\n      <G>1</G>\r\n   </G>\r\n</運用>")},
        BadFile{"ADocumentType", cp932(u"<!DOCTYPE 運用><運用></運用>")}),
    [](const testing::TestParamInfo<BadFile> &p) { return std::string(p.param.name); });

// Markup no search can take for a tag (a comment or instruction without "<", empty elements
// however written, one of its group's name among them) is read past: the file loads as it is and
// a value written into it reads back.
TEST_F(SettingsFile, HarmlessMarkupLoadsAndTakesAChangedValue)
{
    // G holds an empty element of its own name. Taking that for the start or end of the group
    // would cut the group short or nest it.
    const QString text = QStringLiteral("<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<!-- 設定 --><?note x?>\r\n<運用>\r\n"
                                        "   <G>\r\n      <k>1</k>\r\n      <e/><f a='1' /><G/>\r\n   </G>\r\n</運用>");
    writeBytes(userXml(), core::cp932::encode(text));
    bool ok = false;
    ini.GetTxt(userXml(), &ok);
    ASSERT_TRUE(ok);
    // Has to be asked separately, because ok is true for a damaged file that was replaced by the
    // defaults as well.
    EXPECT_FALSE(ini.loadedDamaged());
    ini.GetGtx(QStringLiteral("G"));
    EXPECT_EQ(ini.vGtVal(QStringLiteral("k"), QString()), Variant(QStringLiteral("1")));
    // The key exists as the empty element "<e/>", so there is no start and end tag pair to write
    // between; the value must still be found under e after reloading.
    ini.SetVal(QStringLiteral("e"), QStringLiteral("書いた値"));
    ini.SetGtx();
    ini.SetTxt(&ok);
    ASSERT_TRUE(ok);
    yIni again;
    again.GetTxt(userXml(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(again.loadedDamaged());
    again.GetGtx(QStringLiteral("G"));
    EXPECT_EQ(again.vGtVal(QStringLiteral("e"), QString()), Variant(QStringLiteral("書いた値")));
    EXPECT_EQ(again.vGtVal(QStringLiteral("k"), QString()), Variant(QStringLiteral("1")));
    EXPECT_TRUE(ui.messages.empty());
}

// A text editor re-saved the file as UTF-8, with or without the byte-order mark: every setting is
// read, and the next save writes CP932 again under a declaration that says so.
TEST_F(SettingsFile, AFileReSavedAsUtf8KeepsItsSettings)
{
    const QString text = QStringLiteral(
        "<?xml version='1.0' encoding='UTF-8' ?>\r\n<運用>\r\n   <名簿設定>\r\n      <sz表題>名簿管理 ﾃｽﾄ</sz表題>\r\n"
        "   </名簿設定>\r\n</運用>");
    // The second round overwrites the file saved in CP932 by the first, so each round starts from
    // UTF-8 bytes.
    for (const QByteArray &bytes : {text.toUtf8(), text.toUtf8().prepend("\xEF\xBB\xBF")}) {
        writeBytes(userXml(), bytes);
        yIni settings;
        bool ok = false;
        settings.GetTxt(userXml(), &ok);
        ASSERT_TRUE(ok);
        EXPECT_FALSE(settings.loadedDamaged());
        EXPECT_FALSE(QFile::exists(userXml() + QStringLiteral(".bad")));
        settings.GetGtx(QStringLiteral("名簿設定"));
        EXPECT_EQ(settings.vGtVal(QStringLiteral("sz表題"), QString()), Variant(QStringLiteral("名簿管理 ﾃｽﾄ")));

        // Saved without any change, so whatever differs from the loaded text comes from the save
        // itself: the encoding name in the declaration and the bytes, but not the layout.
        settings.SetTxt(&ok);
        ASSERT_TRUE(ok);
        QString written = text;
        written.replace(QStringLiteral("'UTF-8'"), QStringLiteral("'Shift-JIS'"));
        EXPECT_EQ(readBytes(userXml()), core::cp932::encode(written));
    }
}

// The same settings saved with Unix line ends, indented anew by an editor, or a group written on
// one line: every key and the whole settings text are read, and a change stored and read back
// keeps them all, with the group still once in the file.
TEST_F(SettingsFile, GroupsAreReadByTheirContentWhateverTheLayout)
{
    // Every layout carries the same two groups with the same values, one as free text and one as
    // keys, so a single set of expectations serves them all.
    const struct {
        const char *name;
        const char16_t *text;
    } layouts[] = {
        {"as written", u"<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<運用>\r\n   <環境設定>\r\nboLesson:0;in最大候補:300;"
                       u"   </環境設定>\r\n   <名簿設定>\r\n      <sz表題>名簿</sz表題>\r\n      <bo確認>True</bo確認>\r\n"
                       u"   </名簿設定>\r\n</運用>"},
        {"Unix line ends", u"<?xml version='1.0' encoding='Shift-JIS' ?>\n<運用>\n   <環境設定>\nboLesson:0;in最大候補:300;\n"
                           u"   </環境設定>\n   <名簿設定>\n      <sz表題>名簿</sz表題>\n      <bo確認>True</bo確認>\n"
                           u"   </名簿設定>\n</運用>\n"},
        {"indented with tabs", u"<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<運用>\r\n\t<環境設定>\r\n\t\tboLesson:0;"
                               u"in最大候補:300;\r\n\t</環境設定>\r\n\t<名簿設定>\r\n\t\t<sz表題>名簿</sz表題>\r\n"
                               u"\t\t<bo確認>True</bo確認>\r\n\t</名簿設定>\r\n</運用>"},
        {"two blanks, Unix line ends", u"<?xml version='1.0' encoding='Shift-JIS' ?>\n<運用>\n  <環境設定>\n    boLesson:0;"
                                       u"in最大候補:300;\n  </環境設定>\n  <名簿設定>\n    <sz表題>名簿</sz表題>\n"
                                       u"    <bo確認>True</bo確認>\n  </名簿設定>\n</運用>\n"},
        {"groups on one line", u"<?xml version='1.0' encoding='Shift-JIS' ?>\n<運用>\n<環境設定>boLesson:0;in最大候補:300;"
                               u"</環境設定>\n<名簿設定><sz表題>名簿</sz表題><bo確認>True</bo確認></名簿設定>\n</運用>\n"},
    };
    for (const auto &layout : layouts) {
        SCOPED_TRACE(layout.name);
        writeBytes(userXml(), cp932(layout.text));
        // The title is a parameter because the same checks run twice, before the change and on the
        // reloaded file. The free text is trimmed first, since its leading blanks differ from
        // layout to layout.
        const auto expectSettings = [](yIni &settings, const QString &title) {
            QString environment;
            settings.GetGtx(QStringLiteral("環境設定"), &environment);
            EXPECT_TRUE(environment.trimmed().startsWith(QStringLiteral("boLesson:0;"))) << environment.toStdString();
            EXPECT_TRUE(environment.contains(QStringLiteral("in最大候補:300;"))) << environment.toStdString();
            settings.GetGtx(QStringLiteral("名簿設定"));
            EXPECT_EQ(settings.vGtVal(QStringLiteral("sz表題"), QString()), Variant(title));
            EXPECT_EQ(settings.vGtVal(QStringLiteral("bo確認"), false), Variant(true));
        };
        yIni settings;
        settings.GetTxt(userXml());
        expectSettings(settings, QStringLiteral("名簿"));

        QString environment;
        settings.GetGtx(QStringLiteral("環境設定"), &environment);
        // Stores the body just as it was read. The group must be replaced where it stands,
        // whatever its indentation.
        settings.SetGtx(QStringLiteral("環境設定"), environment);
        // The free-text group was selected last, so the key group has to be selected again before
        // SetVal, or the title would go into the wrong group.
        settings.GetGtx(QStringLiteral("名簿設定"));
        settings.SetVal(QStringLiteral("sz表題"), QStringLiteral("住所録"));
        settings.SetGtx();
        bool ok = false;
        settings.SetTxt(&ok);
        ASSERT_TRUE(ok);

        yIni reread;
        reread.GetTxt(userXml());
        expectSettings(reread, QStringLiteral("住所録"));
        // A group not recognised in its layout would be added a second time when stored, and the
        // count would be 2.
        EXPECT_EQ(reread.text().count(QStringLiteral("<名簿設定>")), 1);
        EXPECT_EQ(reread.text().count(QStringLiteral("<環境設定>")), 1);
        EXPECT_TRUE(ui.messages.empty());
    }
}

// An empty file is treated like a new one: the load succeeds with the skeleton in memory.
TEST_F(SettingsFile, EmptyFileLoadsTheSkeleton)
{
    writeBytes(userXml(), QByteArray());
    bool ok = false;
    ini.GetTxt(userXml(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ini.text().endsWith(QStringLiteral("<運用>\r\n</運用>")));
}

TEST_F(SettingsFile, WriteToAVanishedFolderFails)
{
    const QString folderPath = folder.path() + QStringLiteral("sub/");
    QDir().mkpath(folderPath);
    ini.GetTxt(folderPath + QStringLiteral("User.xml"));
    QDir(folderPath).removeRecursively();
    // Starts as true, so the false below must come from SetTxt. The folder went away after the
    // load, which had succeeded in creating the file there.
    bool ok = true;
    ini.SetTxt(&ok);
    EXPECT_FALSE(ok);
}

}  // namespace

namespace {

TEST(SettingsFileUnreadable, IsNeverReplaced)
{
    testing_support::TempDataFolder folder;
    testing_support::FakeUiHost ui;
    // A folder in the file's place cannot be read as a file, even by root.
    const QString userXml = folder.file(QStringLiteral("User.xml"));
    ASSERT_TRUE(QDir().mkpath(userXml));
    core::yIni ini;
    bool ok = true;
    ini.GetTxt(userXml, &ok);
    // Here the content is unknown, not damaged, so the load fails and no defaults are written over
    // it.
    EXPECT_FALSE(ok);
    ini.GetGtx(QStringLiteral("G"));
    ini.SetVal(QStringLiteral("k"), 1);
    ini.SetGtx();
    // Set back to true so that the refusal is SetTxt's own answer and not a leftover from GetTxt.
    // The store holds a changed value by now, and still must not save it.
    ok = true;
    ini.SetTxt(&ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(QFileInfo(userXml).isDir());
}

}  // namespace
