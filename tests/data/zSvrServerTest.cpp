// Server mode against a real SQL Server when the environment names one (ZELTA_TEST_MSSQL, ODBC
// keys such as "Server=host;Port=1433;Database=test;UID=user;PWD=secret"); without one these
// tests report themselves as skipped. The program reaches the server through a data link file.
#include "tests/data/DataTestSupport.h"

#include "data/SysData.h"
#include "data/tSQL.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/odbc/DataLink.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// Leaves svr connected to a real server before a test body runs. SetUp turns the ODBC keys of the
// environment variable into an OLE DB data link in the test's own folder, opens it through D_Open
// and creates the ka伝票 table when it is missing. The connection sits in the zSvr singleton, while
// the folder and the random counter key belong to one test. Tests write their rows under that key,
// and TearDown deletes by it, so runs sharing a database do not meet.
class ServerMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        const platform::odbc::DataLink named =
            platform::odbc::DataLink::parse(qEnvironmentVariable("ZELTA_TEST_MSSQL"));
        server = named.value(QStringLiteral("Server"));
        if (server.isEmpty())
            GTEST_SKIP() << "no test server: set ZELTA_TEST_MSSQL to run the server tests";
        const QString port = named.value(QStringLiteral("Port"));
        // A port is joined to the host with a comma, so host and 1433 give Data Source=host,1433.
        // The password stands in quotes, so a quote inside it is doubled. The four values go into
        // one arg() call, which keeps a %1 inside a value from being replaced.
        const QString text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                            "Provider=SQLOLEDB.1;Data Source=%1;Initial Catalog=%2;User ID=%3;Password=\"%4\"\r\n")
                                 .arg(port.isEmpty() ? server : server + u',' + port, named.value(QStringLiteral("Database")),
                                      named.value(QStringLiteral("UID")),
                                      named.value(QStringLiteral("PWD")).replace(u'"', QStringLiteral("\"\"")));
        QFile link(folder.path(QStringLiteral("Dbs/Zelta.udl")));
        ASSERT_TRUE(link.open(QIODevice::WriteOnly));
        // The bytes FF FE mark UTF-16 little endian. A QChar takes two bytes, hence size() * 2 for
        // the byte count.
        link.write(QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
        link.close();
        Sys::iDbKnd = 3;
        // Starts as true, so a D_Open that never reports its outcome fails the assertion below.
        bool failed = true;
        svr.D_Open(failed);
        ASSERT_FALSE(failed) << logLines().join(u'\n').toStdString();
        svr.D_ExeSq(QStringLiteral("If Object_Id('ka伝票') Is Null "
                                   "Create Table ka伝票 (sk伝票 nvarchar(50) Not Null Primary Key, no伝票 int Null)"));
        // Id128 has hex digits without braces or dashes, so the 18 characters can stand in an SQL
        // literal unescaped and fit nvarchar(50).
        counter = QStringLiteral("zt") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too; the key is still empty then and no statement is
        // sent.
        if (!counter.isEmpty())
            svr.D_ExeSq(QStringLiteral("Delete From ka伝票 Where sk伝票 = '") + counter + u'\'');
    }

    DataFolder folder;
    zSvr &svr = zSvr::instance();
    QString server;
    QString counter;
};

TEST_F(ServerMode, ADataLinkToAServerSpeaksTheServerDialect)
{
    EXPECT_EQ(Sys::iDbKnd, 3);
    EXPECT_TRUE(svr.sSvr.startsWith(server));
    EXPECT_EQ(svr.TsCnvDt(), QStringLiteral(" Getdate() "));
    core::Variant now;
    svr.R_PAry(QStringLiteral("Select convert(char(6),Getdate(),12) As sa日"), now);
    EXPECT_EQ(core::CStr(now).size(), 6);
}

TEST_F(ServerMode, TheNumberProcedureHandsOutNumbersFromAThousandAndOne)
{
    tSQL::instance().UpDateSQL();
    std::int32_t number = 0;
    bool failed = true;
    tSQL::instance().T_DnNo(counter, 1, number, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(number, 1001);
    tSQL::instance().T_DnNo(counter, 1, number, failed);
    EXPECT_EQ(number, 1002);
    // Asking for three numbers returns the first of the block, 1003, while the row keeps the last
    // one handed out, 1005.
    ASSERT_TRUE(Sys::syDnNo(counter, 3, number));
    EXPECT_EQ(number, 1003);
    core::Variant last;
    svr.R_PAry(QStringLiteral("Select no伝票 From ka伝票 Where sk伝票 = '") + counter + u'\'', last);
    EXPECT_EQ(last, core::Variant(1005));
}

TEST_F(ServerMode, ResultsPageAndCountOnTheServer)
{
    svr.D_ExeSq(QStringLiteral("Create Table #p (no番号 int Primary Key)"));
    // Fills 0 to 1233. With 500 rows a page the pages start at 0, 500 and 1000, so the third holds
    // 234 rows; the flags go from 1 on the first page to 2 on the last.
    svr.D_ExeSq(QStringLiteral("Declare @i int = 0; While @i < 1234 Begin Insert Into #p Values (@i); Set @i += 1 End"));
    EXPECT_EQ(svr.RnSqlRc(QStringLiteral("Select no番号 From #p Order By no番号")), 1234);

    QString sql = QStringLiteral("Select no番号 From #p Order By no番号");
    data::FieldRowArray rows;
    std::int32_t count = 0;
    std::int16_t flags = 0;
    zClt::instance().nKmx = 500;
    svr.B_Ary(sql, rows, count, false, flags);
    EXPECT_EQ(count, 500);
    EXPECT_EQ(flags, 1);
    svr.B_GtRwsN(sql, rows, count, false, flags);
    svr.B_GtRwsN(sql, rows, count, false, flags);
    EXPECT_EQ(count, 234);
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(rows(0, 0), core::Variant(1000));
}

TEST_F(ServerMode, ATransactionOnTheServerRollsBack)
{
    ASSERT_TRUE(svr.D_Tran(0));
    svr.D_ExeSq(QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values ('") + counter + QStringLiteral("', 5)"));
    ASSERT_TRUE(svr.D_Tran(2));
    core::Variant rows;
    svr.R_PAry(QStringLiteral("Select Count(*) From ka伝票 Where sk伝票 = '") + counter + u'\'', rows);
    EXPECT_EQ(rows, core::Variant(0));
}

}  // namespace
