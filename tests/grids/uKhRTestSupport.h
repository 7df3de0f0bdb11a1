// What the grouped report's tests share: a new main database with persons and their contacts,
// a report view, its rows as text, and the program-wide values the tests change put back.
#pragma once

#include "grids/uKhR.h"

#include "tests/services/QueryTestSupport.h"

#include <QStringList>

#include <memory>

namespace ukhr_test {

// Persons with their contacts, the report of "連絡先一覧" cut to three columns.
inline const QString kHeaderQuery = QStringLiteral("Select K.no個人, K.sz勤務先, K.sz個人 From ms個人 K");
inline const QString kDetailQuery =
    QStringLiteral("Select R.sk連絡, R.sz勤務先, R.sa電話 From tb連絡先 R Where R.no個人 = ? Order By R.gs並順");
inline const QString kPositions = QStringLiteral("1>No|2>勤務|3>お名前");

struct Person {
    int number;
    QString workplace;
    QString name;
    QStringList contacts;  // the contact kinds, in their order
};

class ReportTest : public query_test::QueryTest {
protected:
    ReportTest();
    ~ReportTest() override;

    // A new main database holding the persons and their contacts (telephone "t" + kind).
    void startWith(const std::vector<Person> &persons, const QStringList &mainStatements = {});
    // n persons "人i" of workplace "社i", each with `contacts` contacts.
    void startWithMany(int n, int contacts);
    // Person 1 with two contacts, person 2 without, person 3 with one.
    void threePersons();
    void setUp(const QString &header = kHeaderQuery, const QString &detail = kDetailQuery,
               const QString &positions = kPositions, int left = 0, bool background = false);

    // The texts of a grid row, columns 1 to the last, joined with "|".
    QString rowText(int row) const;
    // Rows 4 to the last.
    QStringList groupRows() const;
    QStringList panelTexts() const;
    platform::spread::SpreadGrid &grid() { return view->GtObject(); }

    std::unique_ptr<grids::uKhR> view = std::make_unique<grids::uKhR>();

private:
    bool m_run;
    bool m_busy;
    std::int32_t m_limit;
};

}  // namespace ukhr_test
