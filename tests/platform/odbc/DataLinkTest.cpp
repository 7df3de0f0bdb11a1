// Data link files: what the program reads from them and writes into them, and the ODBC
// connection string a server provider becomes. The password goes to the driver only.
#include "platform/odbc/DataLink.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::odbc::DataLink;

namespace {

// The text's UTF-16 units as raw bytes in the machine's byte order, two for each unit and without
// a byte order mark; a caller that wants the mark puts it in front.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The three lines of a Jet data link file. The path is bare here, while the writer puts it in
// quotes, so the test of the written file adds them before comparing.
const QString kJetLines = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/Zelta.mdb;Persist Security Info=False\r\n");

class Files : public ::testing::Test {
protected:
    // Opening for writing empties the file, so each call replaces the contents of the one before.
    // The QFile closes on return, which puts the bytes on disk before the caller reads the path.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("t.udl"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// Blanks around keywords and values are dropped, and a quote doubled inside its own kind of quotes
// stands for one: "a;b""c" is a;b"c. A doubled equals sign belongs to the keyword, so Key==Word=x
// sets Key=Word to x. Keywords are found in either case, and an absent one reads like an empty
// one.
TEST(InitString, KeywordsAndValuesAreReadAsOleDbWritesThem)
{
    const DataLink link = DataLink::parse(QStringLiteral(
        " Provider=SQLOLEDB.1; Password=\"a;b\"\"c\";User ID='o''k' ;Data Source = srv\\inst ;Key==Word=x;Empty="));
    EXPECT_EQ(link.provider(), QStringLiteral("SQLOLEDB.1"));
    EXPECT_EQ(link.value(QStringLiteral("password")), QStringLiteral("a;b\"c"));
    EXPECT_EQ(link.value(QStringLiteral("USER ID")), QStringLiteral("o'k"));
    EXPECT_EQ(link.dataSource(), QStringLiteral("srv\\inst"));
    EXPECT_EQ(link.value(QStringLiteral("Key=Word")), QStringLiteral("x"));
    EXPECT_EQ(link.value(QStringLiteral("Empty")), QString());
    EXPECT_EQ(link.value(QStringLiteral("Absent")), QString());
}

TEST(InitString, OnlyTheJetProviderNamesADatabaseFile)
{
    EXPECT_TRUE(DataLink::parse(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x")).isJet());
    EXPECT_FALSE(DataLink::parse(QStringLiteral("Provider=SQLOLEDB.1;Data Source=x")).isJet());
    // The provider's name is compared with its case, unlike the keywords, which are looked up
    // without it.
    EXPECT_FALSE(DataLink::parse(QStringLiteral("Provider=microsoft.jet.oledb.4.0")).isJet());  // "Jet" in its own case
}

TEST_F(Files, TheSettingsLineIsFoundWithOrWithoutAByteOrderMark)
{
    // UTF-16 and UTF-8, each with and without its mark. Without a mark the reader has only the
    // bytes themselves to tell the encoding by.
    for (const QByteArray &bytes : {QByteArray("\xFF\xFE", 2) + utf16(kJetLines), utf16(kJetLines),
                                    QByteArray("\xEF\xBB\xBF") + kJetLines.toUtf8(), kJetLines.toUtf8()}) {
        const std::optional<DataLink> link = DataLink::read(write(bytes));
        ASSERT_TRUE(link);
        EXPECT_TRUE(link->isJet());
        EXPECT_EQ(link->dataSource(), QStringLiteral("/d/Zelta.mdb"));
    }
}

TEST_F(Files, AFileWithoutSettingsOrNoFileIsAnError)
{
    QString error;
    // A header and a comment alone are no settings. The second failure is told apart by its
    // message, which names the file that wasn't found.
    EXPECT_FALSE(DataLink::read(write(utf16(QStringLiteral("[oledb]\r\n; comment\r\n"))), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no connection settings")));
    EXPECT_FALSE(DataLink::read(dir.filePath(QStringLiteral("missing.udl")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.udl")));
}

TEST_F(Files, TheProgramWritesThreeLinesInUtf16ForItsOwnerOnly)
{
    const QString path = dir.filePath(QStringLiteral("Zelta.udl"));
    {
        // The block closes the earlier file, so its contents and permissions are in place before
        // the program writes over it.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("Provider=SQLOLEDB;Password=old");
        // Read access is opened to group and others on purpose: the checks below then show that
        // writing takes it away from an existing file, not just that a new one starts without it.
        earlier.setPermissions(earlier.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    }
    ASSERT_TRUE(DataLink::writeJet(path, QStringLiteral("/d/Zelta.mdb")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the whole file also shows that nothing of the earlier text, with its old password,
    // is left behind.
    EXPECT_EQ(file.readAll(), QByteArray("\xFF\xFE", 2) + utf16(QString(kJetLines).replace(
                                  QStringLiteral("=/d/Zelta.mdb;"), QStringLiteral("=\"/d/Zelta.mdb\";"))));
    EXPECT_FALSE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    EXPECT_TRUE(file.permissions() & QFileDevice::ReadOwner);
}

// A data folder's path is one value whatever it holds: it is read back exactly and adds no
// property of its own; a path with a line break would end the string and is refused.
TEST_F(Files, APathIsReadBackAsTheOneValueItIs)
{
    // Written bare, the second path would end at its first semicolon and bring in a Persist
    // Security Info and a Password of its own; the checks below look for exactly these two. The
    // blanks at the ends of another would be trimmed without quotes.
    const QStringList paths = {
        QStringLiteral("/d/a;b/Zelta.mdb"),
        QStringLiteral("/d/x;Persist Security Info=True;Password=p/Zelta.mdb"),
        QStringLiteral("/d/\"quoted\" and 'single'/Zelta.mdb"),
        QStringLiteral("/d/a=b==c/Zelta.mdb"),
        QStringLiteral("/d/{braces}/Zelta.mdb"),
        QStringLiteral(" /d/blank at the ends/ "),
        QStringLiteral("/d/山田　花子/Zelta.mdb"),
        QStringLiteral("/d/;/Zelta.mdb;"),
    };
    const QString path = dir.filePath(QStringLiteral("Zelta.udl"));
    for (const QString &database : paths) {
        SCOPED_TRACE(database.toStdString());
        ASSERT_TRUE(DataLink::writeJet(path, database));
        const std::optional<DataLink> link = DataLink::read(path);
        ASSERT_TRUE(link);
        EXPECT_TRUE(link->isJet());
        EXPECT_EQ(link->dataSource(), database);
        EXPECT_EQ(link->value(QStringLiteral("Persist Security Info")), u"False");
        EXPECT_EQ(link->value(QStringLiteral("Password")), QString());
        // The redacted form must still parse, whatever the path holds.
        EXPECT_EQ(DataLink::parse(link->redacted()).value(QStringLiteral("Provider")), link->provider());
    }
    // The settings take up one line of the file, so the first path would start a second line with
    // another provider. A lone carriage return counts as a line break as well.
    for (const QString &database : {QStringLiteral("/d/a\nProvider=SQLOLEDB/x.mdb"), QStringLiteral("/d/a\r/x.mdb")}) {
        QString error;
        EXPECT_FALSE(DataLink::writeJet(path, database, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("line break")));
    }
}

TEST(OdbcMapping, AServerProviderBecomesAFreeTdsConnection)
{
    struct Case {
        QString init;
        QString odbc;
    };
    // A data source of the form tcp:host,port loses its prefix and is split into Server and Port,
    // and (local) becomes localhost. The bare password a;b}c ends at the semicolon and leaves a;
    // the quoted one is kept whole and goes into braces with its closing brace doubled, {a;b}}c}.
    // MSDASQL is no FreeTDS connection: its Extended Properties are passed on with the password
    // added as PWD, or its Data Source becomes the DSN.
    const std::vector<Case> cases = {
        {QStringLiteral("Provider=SQLOLEDB.1;Data Source=db1;Initial Catalog=Zelta;User ID=sa;Password=pw;"
                        "Persist Security Info=True"),
         QStringLiteral("Driver=FreeTDS;Server=db1;Database=Zelta;UID=sa;PWD=pw;ClientCharset=UTF-8")},
        {QStringLiteral("Provider=SQLNCLI11;Data Source=tcp:10.0.0.5,1433;Initial Catalog=名簿;Integrated Security=SSPI"),
         QStringLiteral("Driver=FreeTDS;Server=10.0.0.5;Port=1433;Database=名簿;Trusted_Connection=Yes;ClientCharset=UTF-8")},
        {QStringLiteral("Provider=MSOLEDBSQL;Data Source=(local);User ID=u;Password=a;b}c"),
         QStringLiteral("Driver=FreeTDS;Server=localhost;UID=u;PWD=a;ClientCharset=UTF-8")},
        {QStringLiteral("Provider=MSOLEDBSQL;Data Source=.\\SQLEXPRESS;User ID=u;Password=\"a;b}c\""),
         QStringLiteral("Driver=FreeTDS;Server=.\\SQLEXPRESS;UID=u;PWD={a;b}}c};ClientCharset=UTF-8")},
        {QStringLiteral("Provider=MSDASQL.1;Extended Properties=\"DSN=roster;UID=u\";Password=p"),
         QStringLiteral("DSN=roster;UID=u;PWD=p")},
        {QStringLiteral("Provider=MSDASQL.1;Data Source=roster"), QStringLiteral("DSN=roster")},
    };
    for (const Case &c : cases) {
        QString error;
        // When the mapping is refused, the reason takes the place of the string, so a failed
        // comparison shows why.
        EXPECT_EQ(DataLink::parse(c.init).odbcConnectionString(&error).value_or(error), c.odbc) << c.init.toStdString();
    }
}

TEST(OdbcMapping, AProviderWithoutAServerIsRefusedWithAReason)
{
    // One provider names a file, one has no mapping to a driver here, and one could be mapped but
    // has no Data Source to connect to.
    for (const QString &init : {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/x.mdb"),
                                QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=x"),
                                QStringLiteral("Provider=SQLOLEDB;Initial Catalog=x")}) {
        QString error;
        EXPECT_FALSE(DataLink::parse(init).odbcConnectionString(&error)) << init.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(OdbcMapping, TheRedactedFormHidesEveryPassword)
{
    // The password stands in two places, as the link's own property and as PWD inside the nested
    // ODBC string. Both values begin with geheim, so one search covers them.
    const DataLink link = DataLink::parse(
        QStringLiteral("Provider=MSDASQL;Password=geheim1;Extended Properties=\"DSN=x;PWD=geheim2\";User ID=sa"));
    const QString shown = link.redacted();
    EXPECT_FALSE(shown.contains(QStringLiteral("geheim")));
    EXPECT_TRUE(shown.contains(QStringLiteral("User ID=sa")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Password=****")));
}

// The form kept to reach a database again keeps everything that names it and no password, also
// one written in braces inside an ODBC string.
TEST(OdbcMapping, TheFormWithoutPasswordKeepsTheRestOfTheLink)
{
    // The nested string has a password on each side of DSN=x, in different case. Removal must
    // ignore case and go on after the first match, yet leave the DSN between them.
    const DataLink link = DataLink::parse(QStringLiteral(
        "Provider=MSDASQL;Password=geheim1;Extended Properties=\"PWD={ge;heim2};DSN=x;pwd=geheim3\";User ID=sa"));
    // The form is parsed again because it has to remain a usable link, not just a text without the
    // password.
    const DataLink kept = DataLink::parse(link.withoutPassword());
    EXPECT_FALSE(link.withoutPassword().contains(QStringLiteral("geheim"))) << link.withoutPassword().toStdString();
    EXPECT_EQ(kept.provider(), QStringLiteral("MSDASQL"));
    EXPECT_EQ(kept.value(QStringLiteral("User ID")), QStringLiteral("sa"));
    EXPECT_EQ(kept.value(QStringLiteral("Password")), QString());
    EXPECT_TRUE(kept.value(QStringLiteral("Extended Properties")).contains(QStringLiteral("DSN=x")));
    // The path holds a semicolon, so it must be quoted again when the link is written out.
    const DataLink file = DataLink::parse(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/d/a;b.mdb\""));
    EXPECT_EQ(DataLink::parse(file.withoutPassword()).dataSource(), QStringLiteral("/d/a;b.mdb"));
}

}  // namespace
