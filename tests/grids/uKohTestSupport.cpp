/*
 * Records what a list table reports and gives each test a database with predictable persons.
 * EventLog turns the table's signals into lines of text and passes its own refusal back through
 * the signal's reference argument. ListTest saves the program-wide values, startWith fills the
 * database and sizes the table, and the destructor closes everything before it puts those values
 * back. The text helpers then flatten grid and panel contents into strings for comparison.
 */
#include "tests/grids/uKohTestSupport.h"

#include "data/zSvr.h"

#include "core/Sys.h"

namespace ukoh_test {

EventLog::EventLog(grids::uKoh &view)
{
    using grids::uKoh;
    // The connection has to be direct: the slot writes into the emitter's `refused`, which the
    // table can read only if the slot has run before the emit returns.
    connect(&view, &uKoh::eSlct, this, [this](std::int32_t row, bool &refused) {
        log << QStringLiteral("eSlct %1").arg(row);
        refused = refuse;
    }, Qt::DirectConnection);
    connect(&view, &uKoh::eDblClick, this, [this](std::int32_t row) { log << QStringLiteral("eDblClick %1").arg(row); },
            Qt::DirectConnection);
    connect(&view, &uKoh::eRightClick, this, [this] { log << QStringLiteral("eRightClick"); }, Qt::DirectConnection);
    connect(&view, &uKoh::eAftSrt, this, [this] { log << QStringLiteral("eAftSrt"); }, Qt::DirectConnection);
    connect(&view, &uKoh::eTpLftCng, this,
            [this](std::int32_t left, std::int32_t top) { log << QStringLiteral("eTpLftCng %1,%2").arg(left).arg(top); },
            Qt::DirectConnection);
    connect(&view, &uKoh::ePopSQ, this, [this](QString &where) { log << QStringLiteral("ePopSQ ") + where; },
            Qt::DirectConnection);
    // Only the latest statement is kept, and it stays out of `log`, so taken() neither shows nor
    // clears it.
    connect(&view, &uKoh::eBfrSlc, this, [this](QString &sql, QString &, bool &) { lastStatement = sql; },
            Qt::DirectConnection);
}

ListTest::ListTest()
    : m_run(Sys::bRun), m_busy(Sys::bBusy), m_updateColumn(Sys::sCol更新), m_pageSize(zClt::instance().nKmx)
{
    Sys::bRun = true;
    Sys::bBusy = false;
    Sys::sCol更新 = QStringLiteral("dy更新");
}

ListTest::~ListTest()
{
    // The table is switched off while both databases are still open, and the saved values return
    // only after the closing calls have run.
    view.cOff();
    zSvr::instance().B_Cls();
    zClt::instance().B_Cls();
    Sys::bRun = m_run;
    Sys::bBusy = m_busy;
    Sys::sCol更新 = m_updateColumn;
    zClt::instance().nKmx = m_pageSize;
}

void ListTest::startWith(int persons, const QStringList &mainStatements)
{
    QStringList statements{QStringLiteral("Create Table tm月 (sk月 Text(5), no件 Long, sk群 Text(5))")};
    for (int i = 1; i <= persons; ++i) {
        // Hours and minutes come from i, so a higher number means a later update: person 75 gets
        // staff A and 01:15. Below 1440 persons the hour stays within 23.
        statements << QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当, dy更新) Values (%1, '人%1', '%2', "
                                     "#2024/01/01 %3:%4:00#)")
                          .arg(i)
                          .arg(i % 2 ? QStringLiteral("A") : QStringLiteral("B"))
                          .arg(i / 60, 2, 10, QLatin1Char('0'))
                          .arg(i % 60, 2, 10, QLatin1Char('0'));
    }
    // The caller's statements run last, so they can alter the persons just inserted.
    start(query_test::Naming::Prefixed, query_test::Main::New, {}, statements + mainStatements);
    view.resize(600, 400);
}

QString ListTest::rowText(grids::uKoh &list, int row) const
{
    QStringList cells;
    for (int col = 1; col <= list.GtObject().maxCols(); ++col)
        cells << list.GtObject().text(col, row);
    return cells.join(u'|');
}

QStringList ListTest::firstColumn(grids::uKoh &list) const
{
    QStringList values;
    for (int row = 1; row <= list.GtObject().maxRows(); ++row)
        values << list.GtObject().text(1, row);
    return values;
}

QStringList ListTest::panelTexts() const
{
    QStringList texts;
    for (const auto &[text, kind] : folder.ui.panel)
        texts << QStringLiteral("%1:%2").arg(kind).arg(text);
    return texts;
}

}  // namespace ukoh_test
