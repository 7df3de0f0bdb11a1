/*
 * Exercises a registry kept as a text file of bracketed key sections with quoted values.
 * Round-trip tests set values through one Registry, call save(), and then build a second Registry
 * on the same path, so that only what reached the disk can be read back. Others work on a single
 * object in memory, or write a damaged file by hand before opening it. Each fixture test has its
 * own temporary folder and so starts without a file, while the last test checks only how the
 * per-user path is derived from the environment.
 */
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

using platform::registry::Registry;

class RegistryFile : public testing::Test {
protected:
    // The folder sub does not exist at first, so save() has to create it.
    QString path() const { return dir.filePath(QStringLiteral("sub/registry.ini")); }
    QString fileText() const
    {
        // A file that cannot be opened reads as an empty string, so a missing file shows up as a
        // text mismatch.
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QTemporaryDir dir;
};

TEST_F(RegistryFile, WritesKeysSortedWithTheDefaultValueFirstAndReadsThemBack)
{
    {
        Registry registry(path());
        ASSERT_TRUE(registry.setValue(u"HKEY_CLASSES_ROOT\\Zed\\Sub"_s, u"Name"_s, u"v"_s));
        // An empty value name means the key's default value, which the file writes as @.
        ASSERT_TRUE(registry.setValue(u"HKEY_CLASSES_ROOT\\alpha"_s, {}, u"Default"_s));
        ASSERT_TRUE(registry.setValue(u"HKEY_CLASSES_ROOT\\alpha"_s, u"b"_s, u"2"_s));
        ASSERT_TRUE(registry.setValue(u"HKEY_CLASSES_ROOT\\alpha"_s, u"A"_s, u"1"_s));
        ASSERT_TRUE(registry.save());
    }
    // The order differs from the order of the calls: alpha precedes Zed and A precedes b, so
    // sorting ignores letter case. Parent keys that hold no values, such as Zed, still get a
    // section.
    EXPECT_EQ(fileText(), u"; Per-user registry of the pcVeskar programs\n\n"
                          "[HKEY_CLASSES_ROOT]\n\n"
                          "[HKEY_CLASSES_ROOT\\alpha]\n@=\"Default\"\n\"A\"=\"1\"\n\"b\"=\"2\"\n\n"
                          "[HKEY_CLASSES_ROOT\\Zed]\n\n"
                          "[HKEY_CLASSES_ROOT\\Zed\\Sub]\n\"Name\"=\"v\"\n\n"_s);
    Registry reread(path());
    EXPECT_EQ(reread.text(), Registry(path()).text());
    EXPECT_EQ(reread.value(u"HKEY_CLASSES_ROOT\\alpha"_s), u"Default"_s);
    EXPECT_EQ(reread.value(u"HKEY_CLASSES_ROOT\\Zed\\Sub"_s, u"Name"_s), u"v"_s);
}

TEST_F(RegistryFile, NamesCompareWithoutLetterCaseAndKeepTheirFirstSpelling)
{
    Registry registry(path());
    registry.setValue(u"HKEY_CLASSES_ROOT\\CLSID\\{Abc}"_s, u"ThreadingModel"_s, u"Apartment"_s);
    // This differs from the call above only in letter case, so it overwrites the data and adds
    // neither a key nor a name.
    registry.setValue(u"hkey_classes_root\\clsid\\{ABC}"_s, u"threadingmodel"_s, u"Both"_s);
    EXPECT_EQ(registry.subkeys(u"HKEY_CLASSES_ROOT\\CLSID"_s), QStringList{u"{Abc}"_s});
    EXPECT_EQ(registry.valueNames(u"HKEY_CLASSES_ROOT\\CLSID\\{abc}"_s), QStringList{u"ThreadingModel"_s});
    EXPECT_EQ(registry.value(u"HKEY_CLASSES_ROOT\\CLSID\\{ABC}"_s, u"THREADINGMODEL"_s), u"Both"_s);
}

// A value with quotes, backslashes or line breaks must not be able to start a section of its
// own when the file is read again.
TEST_F(RegistryFile, ValuesWithQuotesAndLineBreaksSurviveAndInjectNothing)
{
    const QString tricky = u"a\"b\\c\n[HKEY_CLASSES_ROOT\\Evil]\r\n@=\"x\""_s;
    {
        Registry registry(path());
        // The value's name holds a quote too, so names need escaping as much as data does.
        registry.setValue(u"HKEY_CLASSES_ROOT\\Key"_s, u"Va\"l"_s, tricky);
        ASSERT_TRUE(registry.save());
    }
    Registry reread(path());
    EXPECT_EQ(reread.value(u"HKEY_CLASSES_ROOT\\Key"_s, u"Va\"l"_s), tricky);
    EXPECT_FALSE(reread.keyExists(u"HKEY_CLASSES_ROOT\\Evil"_s));
}

TEST_F(RegistryFile, RefusesEmptyNamesAndControlCharacters)
{
    Registry registry(path());
    // Two backslashes in a row enclose an empty key name.
    EXPECT_FALSE(registry.createKey(u"HKEY_CLASSES_ROOT\\\\Empty"_s));
    EXPECT_FALSE(registry.createKey(u"HKEY_CLASSES_ROOT\\Line\nBreak"_s));
    // A refused path leaves nothing behind, not even its valid first part.
    EXPECT_FALSE(registry.keyExists(u"HKEY_CLASSES_ROOT"_s));
}

TEST_F(RegistryFile, RemovesWholeTreesAndOnlyEmptyKeysWhenAsked)
{
    Registry registry(path());
    registry.setValue(u"R\\A\\B"_s, {}, u"x"_s);
    registry.createKey(u"R\\C"_s);
    // B still holds its default value here, so it is not empty until that value is removed.
    EXPECT_FALSE(registry.removeKeyIfEmpty(u"R\\A\\B"_s));
    registry.removeValue(u"R\\A\\B"_s);
    EXPECT_TRUE(registry.removeKeyIfEmpty(u"R\\A\\B"_s));
    // Removing B does not remove its parent, although A is now empty itself.
    EXPECT_TRUE(registry.keyExists(u"R\\A"_s));
    registry.setValue(u"R\\A\\B\\D"_s, u"n"_s, u"v"_s);
    registry.removeTree(u"R\\A"_s);
    EXPECT_FALSE(registry.keyExists(u"R\\A\\B\\D"_s));
    EXPECT_EQ(registry.subkeys(u"R"_s), QStringList{u"C"_s});
}

TEST_F(RegistryFile, SkipsMalformedLinesOfAHandEditedFile)
{
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only Good with its default value and Also with v survive. The key with an empty name in its
    // path is dropped together with its @ line, so "no" does not overwrite the "yes" of Good; line
    // ends may be LF or CRLF.
    file.write("junk before any section\n[R\\Good]\n@=\"yes\"\n\"unterminated=\"x\nnot a value\n[R\\\\Bad]\n@=\"no\"\n[R\\Also]\r\n\"v\"=\"1\"\r\n");
    file.close();
    Registry registry(path());
    EXPECT_EQ(registry.value(u"R\\Good"_s), u"yes"_s);
    EXPECT_EQ(registry.valueNames(u"R\\Good"_s), QStringList{QString()});
    EXPECT_EQ(registry.value(u"R\\Also"_s, u"v"_s), u"1"_s);
    // Keys are listed in the order they were read, not sorted as in the saved file.
    EXPECT_EQ(registry.subkeys(u"R"_s), (QStringList{u"Good"_s, u"Also"_s}));
}

TEST(RegistryLocation, LivesInTheUserConfigurationFolder)
{
    qputenv("XDG_CONFIG_HOME", "/tmp/zelta-config-probe");
    // EXPECT rather than ASSERT lets the test go on to unset the variable, which the whole process
    // shares.
    EXPECT_EQ(Registry::userFilePath(), u"/tmp/zelta-config-probe/pcVeskar/registry.ini"_s);
    qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
