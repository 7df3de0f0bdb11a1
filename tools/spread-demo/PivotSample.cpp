/*
 * Builds scratch databases from the shipped templates, fills them with generated sales and draws
 * one of three cross-tables of them into a grid. prepareData points the Sys globals at a temporary
 * folder, writes the tables and opens zClt and zSvr; after that showPivotSample sets up a zPvt,
 * loads its data and draws. A failure in either stage comes back as false with the reason in
 * error.
 */
#include "PivotSample.h"

#include "search/zPvt.h"

#include "services/CommonServicesImpl.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Sys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Five years of monthly sales of eight branches in six areas, the same on every start.
QStringList salesRows()
{
    QStringList rows;
    int seed = 7;
    // Each call advances seed and returns it, so the rows depend on the start value and on the
    // order of the calls. The first draw is (7 * 1103 + 12345) % 65521 = 20066. The modulus also
    // keeps the next product within a 32-bit int.
    const auto next = [&seed] { return seed = (seed * 1103 + 12345) % 65521; };
    for (int month = 0; month < 12; ++month) {
        // Months 0 to 11 run from 2009/10 to 2010/09: month 3 gives 2009 + 12 / 12 = 2010 and 12 %
        // 12 + 1 = 1, so 2010/01.
        const QString ym = QStringLiteral("%1/%2").arg(2009 + (month + 9) / 12).arg((month + 9) % 12 + 1, 2, 10, QChar(u'0'));
        for (int branch = 1; branch <= 8; ++branch) {
            for (int area = 1; area <= 6; ++area) {
                // A draw divisible by 3 leaves this combination without a row. 20066 leaves 2, so
                // the first one is kept, and the next draw, 64566, makes its amount 64566 % 900 +
                // 100 = 766.
                if (next() % 3 == 0)
                    continue;
                rows << QStringLiteral("Insert Into tSales (saBranch, saArea, saYm, nkAmount) Values ('B%1', 'A%2', '%3', %4)")
                            .arg(branch, 2, 10, QChar(u'0')).arg(area).arg(ym).arg(next() % 900 + 100);
            }
        }
    }
    return rows;
}

bool prepareData(QString &error)
{
    // Static, because the databases opened below stay in the folder and setCommonServices is given
    // the address of services; both must outlast this call.
    static QTemporaryDir folder;
    static services::CommonServicesImpl services;
    QDir().mkpath(folder.filePath(QStringLiteral("Dbs")));
    Sys::sUsrFld = folder.path() + u'/';
    Sys::sApFld = QCoreApplication::applicationDirPath() + QStringLiteral("/apData/");
    Sys::sExeNm = QStringLiteral("Zelta");
    Sys::iDbKnd = 2;
    Sys::bRun = true;
    Sys::syClNm(true);
    data::setCommonServices(&services);
    const QString local = Sys::sUsrFld + QStringLiteral("Dbs/uLocal.mdb");
    const QString main = Sys::sUsrFld + QStringLiteral("Dbs/Zelta.mdb");
    // QFile::copy does not overwrite an existing file, and the folder stays the same, so this
    // function can succeed once per process.
    if (!QFile::copy(Sys::sApFld + QStringLiteral("Dbs/uLocal$$$.mdb"), local) ||
        !QFile::copy(Sys::sApFld + QStringLiteral("Zelta.mdb"), main)) {
        error = QStringLiteral("the templates in ") + Sys::sApFld + QStringLiteral(" are missing");
        return false;
    }
    // The copies take over the templates' permissions, which may be read-only, while the
    // statements below have to write to them.
    for (const QString &file : {local, main})
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    platform::db::Database database;
    QStringList statements{
        QStringLiteral("Create Table tSales (saBranch Text(10), saArea Text(10), saYm Text(10), nkAmount Long)"),
        QStringLiteral("Create Table tBranch (saBranch Text(10), szBranch Text(20))"),
        QStringLiteral("Create Table tArea (saArea Text(10), szArea Text(20))")};
    const QStringList branches{"札幌店", "仙台店", "東京本店", "横浜店", "名古屋店", "大阪店", "広島店", "福岡店"};
    for (int i = 0; i < branches.size(); ++i)
        statements << QStringLiteral("Insert Into tBranch Values ('B%1', '%2')").arg(i + 1, 2, 10, QChar(u'0')).arg(branches[i]);
    const QStringList areas{"北海道", "東北", "関東", "中部", "近畿", "九州"};
    for (int i = 0; i < areas.size(); ++i)
        statements << QStringLiteral("Insert Into tArea Values ('A%1', '%2')").arg(i + 1).arg(areas[i]);
    statements << salesRows();
    if (!database.open(main, {}))
        return error = database.lastError().message, false;
    for (const QString &sql : statements) {
        if (!database.execute(sql))
            return error = database.lastError().message + QStringLiteral(": ") + sql, false;
    }
    database.close();
    if (!database.open(local, {}) ||
        !database.execute(QStringLiteral("Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values "
                                         "('tBranch', 'saBranch', '', 'szBranch', 20)")) ||
        !database.execute(QStringLiteral("Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values "
                                         "('tArea', 'saArea', '', 'szArea', 21)")))
        return error = database.lastError().message, false;
    database.close();

    // Starts as true, so the open counts as failed until D_Open clears the flag; zSvr is tried
    // after zClt has succeeded.
    bool failed = true;
    zClt::instance().D_Open(failed);
    if (!failed)
        zSvr::instance().D_Open(failed);
    if (failed)
        error = QStringLiteral("the sample databases do not open");
    return !failed;
}

}  // namespace

bool showPivotSample(platform::spread::SpreadGrid &grid, const QString &kind, QString &error)
{
    if (!prepareData(error))
        return false;
    // Static, so the zPvt tied to the grid by cOnSpr still exists after the return.
    static std::unique_ptr<search::zPvt> pivot;
    pivot = std::make_unique<search::zPvt>();
    if (kind == u"shares")
        pivot->cOn(QStringLiteral("Select saArea, saBranch, Sum(nkAmount), Sum(nkAmount) From tSales"), QString(),
                   QStringLiteral("売上"), QStringLiteral("3:0.0%"), QStringLiteral("ALL"), QStringLiteral("TOP 4"));
    else if (kind == u"periods")
        pivot->cOn(QStringLiteral("Select saBranch, saYm, Sum(nkAmount) From tSales"), QString(), QString(), QString(),
                   QStringLiteral("TOP 6"), QStringLiteral("YMN2009/10:2010/04-6"));
    else
        pivot->cOn(QStringLiteral("Select saBranch, saArea, Sum(nkAmount) As 売上 From tSales"), QString(), QString(),
                   QString(), QStringLiteral("TOP 5"), QStringLiteral("A1,A2,A3,A5,その他"));
    // An unknown kind gets the same query as "names" but passes false here.
    pivot->cOnSpr(&grid, kind == u"names");
    pivot->ColsPv(QStringLiteral("H1:6.0,S1:12.0,"));
    bool ok = false;
    pivot->cDat(QString(), ok);
    if (!ok) {
        error = QStringLiteral("the sample cross-table has nothing to show");
        return false;
    }
    pivot->cSpr();
    return true;
}
