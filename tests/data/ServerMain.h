// The main database on the test program's private PostgreSQL server, reached the way a server
// installation reaches its own: through a data link, in database mode 3. Its tables are the
// shipped schema's (main.sql, the Jet column types as the server's), and getdate() stands for the
// server's current time, so that the program's own statements run there unchanged.
#pragma once

#include "tests/data/DataTestSupport.h"

#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace data_test {

// Empties the server's database, makes the tables again and opens zSvr on it; the test fails
// when that fails.
void openServerMain(DataFolder &folder);

// Every row of a main database's table, each as the texts of its columns: what it holds, to
// compare before and after a statement.
std::vector<QStringList> mainRows(const QString &table, const QString &key);

// Runs a statement with its values bound on the main database; the test fails when it fails.
void onMain(const QString &sql, const std::vector<core::Variant> &values = {});

// Texts that have broken statements whose values were written into their text, each with
// whether it can be stored as it is: half of a surrogate pair nowhere, NUL not on a server.
struct AwkwardText {
    const char *name;
    QString text;
    bool onFile;
    bool onServer;
    bool carried(bool server) const { return server ? onServer : onFile; }
};
const std::vector<AwkwardText> &awkwardTexts();

// What a value written into a statement's text after one of the awkward texts would run as SQL:
// every row would be changed.
QString everyRowTail();

// A search by workplace on the server: persons 1001 to 1003 are stored, 1001 with the value as
// its workplace (when the column holds it), then the select the search made of the value runs
// through the array reader. It finds person 1001 alone, or for a text no server can carry nothing,
// saying why.
void expectPersonFoundOrRefused(const AwkwardText &value, const std::function<QString()> &select);

}  // namespace data_test
