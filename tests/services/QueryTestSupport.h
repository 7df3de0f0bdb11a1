// What the tests of field metadata and query building share: a started program's databases in
// either naming mode, the services layer installed with settings the test gives, and a runner
// that executes a produced statement where its route sends it, so that a test checks rows.
#pragma once

#include "services/CommonServicesImpl.h"

#include "tests/data/DataTestSupport.h"
#include "tests/support/QtPrinters.h"

#include "data/zClt.h"

#include "platform/db/ResultSet.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>

namespace query_test {

// The services layer as start-up installs it, the settings answered from maps.
class TestServices : public services::CommonServicesImpl {
public:
    void P_StDt() override {}
    core::Variant PvGtCL(const QString &sFd) override { return userSettings.value(sFd); }
    core::Variant PvGtNT(const QString &sFd) override { return terminalSettings.value(sFd); }

    QMap<QString, core::Variant> userSettings;
    QMap<QString, core::Variant> terminalSettings;
};

enum class Naming { Prefixed, Plain };

// The main database: the practice data in file mode (iDbKnd 2) or in lesson mode (0), or a new
// installation's main database (file mode) with the rows a test adds.
enum class Main { LessonFile, LessonMode, New };

class QueryTest : public ::testing::Test {
protected:
    QueryTest();
    ~QueryTest() override;

    // Installs and opens the local and main databases the way start-up does; the statements run
    // on each file first (the metadata the test needs, its own rows).
    void start(Naming naming, Main main, const QStringList &localStatements = {},
               const QStringList &mainStatements = {});

    // Runs a statement the way its route says: local when `local` is set or the text begins
    // with "CL:" (in lesson mode a master read goes to the practice database), else main. The
    // test fails when the statement does not run.
    platform::db::ResultSet rows(const QString &sql, bool local = false);
    // One column of the rows, as numbers or texts.
    std::set<int> numbers(const QString &sql, bool local = false, int column = 0);
    QStringList texts(const QString &sql, bool local = false, int column = 0);

    QString mainFile() const;

    TestServices services;  // outlives the folder, which closes the databases through it
    data_test::DataFolder folder;
    zClt &clt = zClt::instance();
};

}  // namespace query_test
