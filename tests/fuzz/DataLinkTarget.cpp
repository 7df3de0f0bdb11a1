// A data link file as it may be found: reading it never crashes, and a database path taken from
// it is written into a new data link and read back as the same one value.
#include "tests/support/FuzzLoop.h"
#include "tests/support/TempDataFolder.h"

#include "platform/odbc/DataLink.h"

#include <QFile>

namespace {

using platform::odbc::DataLink;
using testing_support::fuzzRequire;

// Feeds each input to the data link reader as a file on disk, then puts the path it found through
// the writer and the reader once more. An input the reader refuses ends the run early. Otherwise
// its data source goes into copy.udl, which has to read back with the same path. The registration
// at the end hands seeds and run to the fuzz loop.
QByteArray utf16File(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QList<QByteArray> seeds()
{
    return {utf16File(QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/d/a;b\"\"c\";Persist Security Info=False\r\n")),
            utf16File(QStringLiteral("[oledb]\r\nProvider=SQLOLEDB.1;Password=\"a;b\"\"c\";User ID='o''k';"
                                     "Data Source=tcp:srv,1433;Initial Catalog=名簿;Key==Word=x;Empty=\r\n")),
            QByteArray("Provider=MSDASQL.1;Extended Properties=\"DSN=x;UID=y\";Data Source=roster\n")};
}

void run(const QByteArray &input)
{
    static testing_support::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("in.udl"));
    {
        // The inner block closes the file, and so flushes it, before DataLink::read opens the same
        // path.
        QFile file(path);
        fuzzRequire(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input) == input.size(),
                    "the input was written");
    }
    QString error;
    const std::optional<DataLink> link = DataLink::read(path, &error);
    if (!link)
        return;
    // The connection string is dropped, as is the parse of the redacted text below: returning
    // without a crash is the test.
    link->odbcConnectionString(&error);
    const QString redacted = link->redacted();
    DataLink::parse(redacted);

    const QString database = link->dataSource();
    const QString copy = folder.file(QStringLiteral("copy.udl"));
    const bool written = DataLink::writeJet(copy, database, &error);
    fuzzRequire(written != (database.contains(u'\r') || database.contains(u'\n')), "a path is refused only for a line break");
    if (!written)
        return;
    const std::optional<DataLink> again = DataLink::read(copy, &error);
    fuzzRequire(again.has_value(), "a written data link reads back");
    fuzzRequire(again->dataSource() == database, "the path reads back as written");
    // A path holding ";Persist Security Info=True" must stay inside its quoted value; split at the
    // semicolon, it could turn this property to True.
    fuzzRequire(again->value(QStringLiteral("Persist Security Info")) == u"False", "the path adds no property");
}

const testing_support::FuzzRegistration registration({"data-link", seeds, run});

}  // namespace
