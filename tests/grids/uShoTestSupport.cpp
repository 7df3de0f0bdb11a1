/*
 * Logs a view's signals as text, fills a new main database with person rows and drives the card's
 * grid as a user would. A test calls startWith first, then setUp, which turns a SELECT into items
 * and an element list and gives both to the view. From there, type and keyDown act on the grid,
 * while values reads column 2 back and the events log shows what the view raised.
 */
#include "tests/grids/uShoTestSupport.h"

#include "data/zSvr.h"

#include "core/Convert.h"

namespace usho_test {

using grids::uSho;

CardEvents::CardEvents(uSho &view)
{
    connect(&view, &uSho::eChng, this, [this](std::int32_t &row, QString &field, core::Variant &value) {
        log << QStringLiteral("eChng %1 %2 %3").arg(row).arg(field, core::CStr(value));
    }, Qt::DirectConnection);
    connect(&view, &uSho::eLstRw, this, [this] { log << QStringLiteral("eLstRw"); }, Qt::DirectConnection);
    // Direct delivery lets ask change field, sql and answer before the emit returns, since all are
    // references. The log entry is made first, so it keeps the field as the view passed it.
    connect(&view, &uSho::eAsk, this,
            [this](QString &field, QString &entered, QString &sql, std::int16_t &answer, bool &explicitRequest) {
                log << QStringLiteral("eAsk %1 %2 %3").arg(field, entered).arg(explicitRequest);
                if (ask)
                    ask(field, sql, answer);
            },
            Qt::DirectConnection);
}

CardTest::CardTest() = default;

CardTest::~CardTest()
{
    view.cOff();
    zSvr::instance().B_Cls();
    zClt::instance().B_Cls();
}

void CardTest::startWith(int persons, const QStringList &mainStatements, const QStringList &localStatements)
{
    start(query_test::Naming::Prefixed, query_test::Main::New, localStatements,
          ukhe_test::personRows(persons) + mainStatements);
    view.resize(400, 500);
}

void setHeaderField(QString &elements, int index, const QString &value)
{
    // Rows are parted by carriage returns and fields by tabs. The index must lie within the
    // header's fields, as the list is not grown.
    QStringList lines = elements.split(u'\r');
    QStringList fields = lines.first().split(u'\t');
    fields[index] = value;
    lines.first() = fields.join(u'\t');
    elements = lines.join(u'\r');
}

void CardTest::setUp(const QString &sql, int mode, const std::function<void(QStringList &items, QString &elements)> &edit)
{
    QStringList items;
    QString elements;
    clt.M_FmEls(sql, mode, items, elements);
    if (edit)
        edit(items, elements);
    view.cOn(sql, items, elements);
    view.cChkRrk();
    // Drops the signals raised by cOn and cChkRrk, so a test sees only what its own steps cause.
    events.taken();
}

QString CardTest::values() const
{
    QStringList cells;
    for (int row = 1; row <= grid().maxRows(); ++row)
        cells << grid().text(2, row);
    return cells.join(u'|');
}

void CardTest::type(int row, const QString &text)
{
    grid().setActiveCell(2, row);
    grid().userEdit(2, row, text);
}

int CardTest::keyDown(int key, int shift)
{
    grid().events()->KeyDown(key, shift);
    return key;
}

}  // namespace usho_test
