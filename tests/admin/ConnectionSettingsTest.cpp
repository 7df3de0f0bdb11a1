// The connection dialog's settings: what each kind writes into the data link file, that they
// read back as written, that no password is ever written, and what is refused.
#include "admin/ConnectionDialog.h"
#include "admin/ConnectionSettings.h"

#include "platform/odbc/DataLink.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using admin::ConnectionSettings;
using platform::odbc::DataLink;

// Each test runs on a new fixture object and so in its own temporary directory: no link exists
// until the test writes one, and the directory goes when the fixture is destroyed.
class ConnectionSettingsTest : public testing::Test {
protected:
    QString linkPath() const { return dir.filePath(u"Zelta.udl"_s); }
    QString linkText() const
    {
        QFile file(linkPath());
        // A link that can't be opened gives a null string, which fails the exact comparison with
        // the expected text.
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // The text is UTF-16 and starts after one leading two-byte unit, which is dropped here.
        // The size is halved below because fromUtf16 counts 16-bit units, not bytes.
        const QByteArray bytes = file.readAll().mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    }

    QTemporaryDir dir;
};

TEST_F(ConnectionSettingsTest, EachKindWritesItsLineAndReadsBackAsWritten)
{
    ConnectionSettings file;
    // The kind stays at its default, a database file. The semicolon would end the value if the
    // path weren't quoted, and the Japanese characters show that the text survives the encoding
    // both ways.
    file.file = u"/home/a/Dbs/名簿;2.mdb"_s;
    ConnectionSettings source;
    source.kind = ConnectionSettings::Kind::DataSourceName;
    source.dataSourceName = u"zelta"_s;
    ConnectionSettings server;
    server.kind = ConnectionSettings::Kind::Server;
    server.server = u"db.example"_s;
    server.port = u"1433"_s;
    server.database = u"Zelta"_s;
    // Each settings object is paired with the exact line it must produce. For the server, host and
    // port join with a comma inside one quoted value: db.example and 1433 give "db.example,1433".
    const std::pair<ConnectionSettings, QString> cases[] = {
        {file, u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/home/a/Dbs/名簿;2.mdb\";Persist Security Info=False"_s},
        {source, u"Provider=MSDASQL.1;Data Source=\"zelta\";Persist Security Info=False"_s},
        {server, u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=\"db.example,1433\";"
                 u"Initial Catalog=\"Zelta\";Persist Security Info=False"_s},
    };
    // All the cases write to the same path, so each write must also fully replace the link before
    // it.
    for (const auto &[settings, line] : cases) {
        QString error;
        ASSERT_TRUE(settings.write(linkPath(), &error)) << error.toStdString();
        EXPECT_EQ(linkText(), u"[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"_s + line + u"\r\n"_s);
        // The mask keeps just the read bits for group and others; either one left set makes the
        // result non-zero.
        EXPECT_EQ(QFile::permissions(linkPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        const std::optional<DataLink> link = DataLink::read(linkPath());
        ASSERT_TRUE(link);
        EXPECT_EQ(ConnectionSettings::fromLink(*link), settings) << line.toStdString();
    }
    // What the program connects with: the data source's own login, or the system's.
    EXPECT_EQ(DataLink::parse(cases[1].second).odbcConnectionString(), u"DSN=zelta"_s);
    EXPECT_TRUE(DataLink::parse(cases[2].second).odbcConnectionString()->contains(u"Trusted_Connection=Yes"_s));
}

TEST_F(ConnectionSettingsTest, ALinkThatHeldAPasswordLosesItWhenSavedFromTheDialog)
{
    // Written through DataLink directly, because ConnectionSettings has no part in putting a
    // password into a link.
    ASSERT_TRUE(DataLink::write(linkPath(), u"Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=Zelta;"
                                            u"User ID=sa;Password=secret"_s));
    admin::ConnectionDialog dialog(linkPath());
    const ConnectionSettings shown = dialog.settings();
    EXPECT_EQ(shown.kind, ConnectionSettings::Kind::Server);
    EXPECT_EQ(shown.server, u"srv"_s);
    EXPECT_EQ(shown.database, u"Zelta"_s);
    // Nothing is edited first, so saving the settings as loaded must be enough to drop the login.
    ASSERT_TRUE(dialog.save());
    EXPECT_FALSE(linkText().contains(u"secret"_s));
    // The key is searched for as well as its value, so an empty "Password=" would fail too.
    EXPECT_FALSE(linkText().contains(u"Password"_s, Qt::CaseInsensitive));
}

TEST_F(ConnectionSettingsTest, MissingValuesBadPortsAndLineBreaksAreRefusedAndWriteNothing)
{
    ConnectionSettings emptyFile;
    ConnectionSettings noSource;
    noSource.kind = ConnectionSettings::Kind::DataSourceName;
    ConnectionSettings badPort;
    badPort.kind = ConnectionSettings::Kind::Server;
    badPort.server = u"srv"_s;
    badPort.database = u"Zelta"_s;
    // It begins with a valid number, so a check that stopped at the leading digits would let the
    // rest into the line.
    badPort.port = u"1433; Password=x"_s;
    ConnectionSettings lineBreak;
    // Unrefused, the break would end the initstring early and put a second provider on a line of
    // its own.
    lineBreak.file = u"/a.mdb\r\nProvider=Other"_s;
    for (const ConnectionSettings &settings : {emptyFile, noSource, badPort, lineBreak}) {
        QString error;
        EXPECT_FALSE(settings.write(linkPath(), &error));
        EXPECT_FALSE(error.isEmpty());
        // Checked on every pass, so a refusal has to come before the file is created.
        EXPECT_FALSE(QFile::exists(linkPath()));
    }
}

TEST_F(ConnectionSettingsTest, AMissingLinkStartsTheDialogFromAnEmptyDatabaseFile)
{
    admin::ConnectionDialog dialog(linkPath());
    EXPECT_EQ(dialog.settings(), ConnectionSettings());
}

}  // namespace
