// What the card's tests share: a new main database with persons, a card set up from a SELECT
// through the element list, a log of the events it raised with the answers a host gives, and
// typing and keys as the user gives them.
#pragma once

#include "grids/uSho.h"

#include "tests/grids/uKhETestSupport.h"

#include <QStringList>

#include <functional>

namespace usho_test {

// One person by number, with the update stamp.
inline const QString kPerson = QStringLiteral("Select no個人, sz個人, sa個人, sk担当, dy更新 From ms個人 Where no個人 = ?");

class CardEvents : public QObject {
public:
    explicit CardEvents(grids::uSho &view);
    QStringList log;
    // The host's answer to eAsk.
    std::function<void(QString &field, QString &sql, std::int16_t &answer)> ask;
    QStringList taken()
    {
        QStringList all = log;
        log.clear();
        return all;
    }
};

// Field `index` (from 0) of an element list's header line set to value.
void setHeaderField(QString &elements, int index, const QString &value);

class CardTest : public query_test::QueryTest {
protected:
    CardTest();
    ~CardTest() override;

    // A new main database holding ukhe_test::personRows(persons) and the given statements.
    void startWith(int persons, const QStringList &mainStatements = {}, const QStringList &localStatements = {});
    // The card set up for the SELECT through the element list of the mode; the select items and
    // the element list are handed to `edit` first, when given.
    void setUp(const QString &sql, int mode,
               const std::function<void(QStringList &items, QString &elements)> &edit = {});
    // Column 2 of every row, joined with "|".
    QString values() const;
    void type(int row, const QString &text);
    // A key as the grid reports it on the active cell; the key code the card leaves.
    int keyDown(int key, int shift = 0);
    platform::spread::SpreadGrid &grid() { return view.GtObject(); }
    const platform::spread::SpreadGrid &grid() const { return const_cast<grids::uSho &>(view).GtObject(); }

    grids::uSho view;
    CardEvents events{view};

private:
    ukhe_test::RunningProgram m_program;
};

}  // namespace usho_test
