/*
 * Gives the report tests their database rows and their view, and reads the grid back as plain
 * text. Persons become Insert statements in startWith, which the two shorter starters also use,
 * and start runs before the view is used. setUp then hands queries and positions to that view, so
 * a starter has to come first. The global flags and the limit are saved on construction and put
 * back on destruction, which keeps one test from affecting the next.
 */
#include "tests/grids/uKhRTestSupport.h"

#include "core/Sys.h"

namespace ukhr_test {

ReportTest::ReportTest() : m_run(Sys::bRun), m_busy(Sys::bBusy), m_limit(zClt::instance().nKmx)
{
    Sys::bRun = true;
    Sys::bBusy = false;
}

ReportTest::~ReportTest()
{
    // A test that never started has no view. Otherwise the view is switched off and destroyed
    // before the globals change back under it.
    if (view)
        view->cOff();
    view.reset();
    Sys::bRun = m_run;
    Sys::bBusy = m_busy;
    zClt::instance().nKmx = m_limit;
}

void ReportTest::startWith(const std::vector<Person> &persons, const QStringList &mainStatements)
{
    QStringList statements;
    // Counts on across all persons to keep the contact numbers unique, while the order number k +
    // 1 begins again at 1 for each person.
    int contact = 0;
    for (const Person &person : persons) {
        statements << QStringLiteral("Insert Into ms個人 (no個人, sz勤務先, sz個人) Values (%1, '%2', '%3')")
                          .arg(person.number)
                          .arg(QString(person.workplace).replace(u'\'', QStringLiteral("''")), person.name);
        for (int k = 0; k < person.contacts.size(); ++k) {
            ++contact;
            statements << QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話, gs並順) "
                                         "Values (%1, %2, '%3', '%4', 't%3', %5)")
                              .arg(contact)
                              .arg(person.number)
                              .arg(person.contacts.at(k), QString(person.workplace).replace(u'\'', QStringLiteral("''")))
                              .arg(k + 1);
        }
    }
    // The caller's statements run last and can therefore build on the persons' rows.
    start(query_test::Naming::Prefixed, query_test::Main::New, {}, statements + mainStatements);
    view->resize(700, 400);
}

void ReportTest::startWithMany(int n, int contacts)
{
    std::vector<Person> persons;
    for (int i = 1; i <= n; ++i) {
        Person person{i, QStringLiteral("社%1").arg(i), QStringLiteral("人%1").arg(i), {}};
        for (int k = 0; k < contacts; ++k)
            person.contacts << QStringLiteral("c%1").arg(k);
        persons.push_back(person);
    }
    startWith(persons);
}

void ReportTest::threePersons()
{
    startWith({{1, QStringLiteral("社1"), QStringLiteral("人1"), {QStringLiteral("自宅"), QStringLiteral("携帯")}},
               {2, QStringLiteral("社2"), QStringLiteral("人2"), {}},
               {3, QStringLiteral("社3"), QStringLiteral("人3"), {QStringLiteral("自宅")}}});
}

void ReportTest::setUp(const QString &header, const QString &detail, const QString &positions, int left,
                       bool background)
{
    view->cOn(header, detail, positions, left, background);
}

QString ReportTest::rowText(int row) const
{
    QStringList cells;
    for (int col = 1; col <= view->GtObject().maxCols(); ++col)
        cells << view->GtObject().text(col, row);
    return cells.join(u'|');
}

QStringList ReportTest::groupRows() const
{
    QStringList rows;
    // Rows 1 to 3 are the captions and templates, so an erased report gives an empty list.
    for (int row = 4; row <= view->GtObject().maxRows(); ++row)
        rows << rowText(row);
    return rows;
}

QStringList ReportTest::panelTexts() const
{
    QStringList texts;
    for (const auto &[text, kind] : folder.ui.panel)
        texts << QStringLiteral("%1:%2").arg(kind).arg(text);
    return texts;
}

}  // namespace ukhr_test
