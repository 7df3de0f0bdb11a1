// The field lookups on the practice databases: which dialog each field gets and with what
// statement, the readiness codes, the caller's statement and list, and the answers shown.
#include "shell/FieldLookups.h"
#include "shell/LookupDialogSet.h"

#include "tests/services/QueryTestSupport.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Sys.h"

#include <gtest/gtest.h>

namespace {

// Records the set-ups and answers as told.
class FakeDialogs : public shell::LookupDialogSet {
public:
    // The multiple-choice flag is written as a number, so a recorded line ends in 1 for multiple
    // and 0 for single choice. The readiness returned is whatever the test has set, and syLkUp
    // passes it on as its code.
    std::int16_t iDtSet(const QString &sTb, const QString &sKyFd, const QString &sEn, bool, bool bMlt) override
    {
        calls << QStringLiteral("iDtSet %1 %2 %3 %4").arg(sTb, sKyFd, sEn).arg(bMlt);
        return readiness;
    }
    std::int16_t iSQSet(const QString &sQ, const QString &sKyFd, const QString &sEn, bool, bool bMlt) override
    {
        calls << QStringLiteral("iSQSet %1|%2|%3|%4").arg(sQ, sKyFd, sEn).arg(bMlt);
        // Kept apart from the recorded line so that a test can run the statement on the practice
        // database.
        statement = sQ;
        return readiness;
    }
    // sQ holds a list such as 1⇒一,2⇒二 here, not a statement, and there is neither a key field nor
    // a multiple-choice flag to record.
    std::int16_t iRkSet(const QString &sQ, const QString &sEn) override
    {
        calls << QStringLiteral("iRkSet %1|%2").arg(sQ, sEn);
        return readiness;
    }
    // Answers with what the test put into pick; an okCode of 0 stands for a cancelled dialog, 1
    // for a choice made.
    void pickAct(std::int32_t, std::int32_t, std::int32_t, data::Array2D &answer, std::int16_t &okCode,
                 const QString &, bool) override
    {
        calls << QStringLiteral("pickAct");
        answer = pick;
        okCode = pickOk;
    }
    data::Array2D GetAns() override { return pick; }
    void dtSet(const QString &sFd, const QString &sDt) override { calls << QStringLiteral("dtSet %1 %2").arg(sFd, sDt); }
    // Gives one row of field name and date. The date is a real date value, so turning it into text
    // is left to the lookups. The row is filled even when dateOk is false, so ok alone tells of a
    // cancelled calendar.
    void dateAct(std::int32_t, std::int32_t, std::int32_t, data::Array2D &answer, bool &ok) override
    {
        calls << QStringLiteral("dateAct");
        answer = data::Array2D(1, 2);
        answer(0, 0) = QStringLiteral("dy誕生");
        answer(0, 1) = core::Variant::date(*core::DateSerial(2024, 5, 31));
        ok = dateOk;
    }
    void unload() override { calls << QStringLiteral("unload"); }

    QStringList calls;
    QString statement;
    std::int16_t readiness = 1;
    std::int16_t pickOk = 1;
    bool dateOk = true;
    data::Array2D pick;
};

// Puts the fake dialogs in place of the real ones for one test. Both the installed set and
// Sys::b記号統一 are shared by the whole program, so the setting is noted on construction and both are
// put back at the end.
class FieldLookups : public query_test::QueryTest {
protected:
    FieldLookups() : m_tidy(Sys::b記号統一) { shell::setLookupDialogSet(&dialogs); }
    ~FieldLookups() override
    {
        // Must happen before the members are destroyed, or the installed pointer would be left on
        // a FakeDialogs that is gone.
        shell::setLookupDialogSet(nullptr);
        Sys::b記号統一 = m_tidy;
    }

    struct Prepared {
        std::int16_t code;
        std::int16_t kind;
        QString statement;  // the caller's variable afterwards
    };
    // syLkUp writes to its arguments, so they are taken by value here. The changed kind and
    // statement come back in Prepared; a changed entry is dropped, and a test that needs it has to
    // call syLkUp itself.
    Prepared prepare(const QString &table, const QString &field, QString entered, std::int16_t kind,
                     QString statement = QString(), bool multiple = true)
    {
        bool flag = false;
        const std::int16_t code = lookups.syLkUp(table, field, entered, kind, statement, flag, multiple);
        return {code, kind, statement};
    }

    FakeDialogs dialogs;
    shell::FieldLookups lookups;

private:
    bool m_tidy;
};

}  // namespace

TEST_F(FieldLookups, fieldsWithoutAListGetTheirCodesAndNoDialog)
{
    start(query_test::Naming::Prefixed, query_test::Main::LessonFile);
    struct Case {
        QString field;
        std::int16_t kind;
        std::int16_t code;
        std::int16_t kindAfter;
    };
    // The kind is input and output at once: for no, 6 comes back as 0 with code 3, while for sz個人
    // it stays 6 with code 0.
    const Case cases[] = {
        {QStringLiteral("sz個人"), -1, 2, -1},
        {QStringLiteral("no"), 6, 3, 0},
        {QStringLiteral("sz個人"), 6, 0, 6},
        {QStringLiteral("sz個人"), 7, 0, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        const Prepared p = prepare(QStringLiteral("ms個人"), c.field, QString(), c.kind);
        EXPECT_EQ(p.code, c.code);
        EXPECT_EQ(p.kind, c.kindAfter);
    }
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

TEST_F(FieldLookups, aCategoryFieldReadsItsGroupFromTheLocalTableAsASingleChoice)
{
    start(query_test::Naming::Prefixed, query_test::Main::LessonFile);
    // Kind 0 leaves the choice to the lookups, which write back the kind they found: 5 for this
    // field, and in a later test 4 for no個人 and 8 for sc補足.
    const Prepared p = prepare(QStringLiteral("ms個人"), QStringLiteral("sb継承"), QString(), 0);
    EXPECT_EQ(p.kind, 5);
    EXPECT_EQ(p.code, 1);
    EXPECT_EQ(p.statement, QString()) << "a built statement is not handed back";
    ASSERT_EQ(dialogs.calls.size(), 1);
    // prepare() asks for multiple choice by default, yet 0 reaches the dialog: a category field
    // overrides the caller.
    EXPECT_TRUE(dialogs.calls.at(0).endsWith(QStringLiteral("|sb継承||0"))) << "single choice";
    // The group is the field's name without its sb, and sb区分 is renamed to the field so that the
    // key field given to the dialog is among the columns.
    EXPECT_EQ(dialogs.statement, QStringLiteral("CL:Select sb区分 As sb継承, sz区分 From kb区分 Where sk群='継承' "
                                                "Order By no区分"));
    const platform::db::ResultSet result = rows(dialogs.statement);
    ASSERT_GT(result.rowCount(), 1);
    EXPECT_EQ(result.columns().at(0).name, QStringLiteral("sb継承"));
    EXPECT_EQ(core::CStr(result.value(0, 0)), QStringLiteral("継続"));
}

TEST_F(FieldLookups, theCallersStatementRunsAloneAndItsSecondPartComesBack)
{
    start(query_test::Naming::Prefixed, query_test::Main::LessonFile);
    // The text is split at the carriage return and both parts are trimmed: the first goes to the
    // dialog, the second comes back in the caller's variable. Kind 1 turns into 9.
    Prepared p = prepare(QStringLiteral("ms個人"), QStringLiteral("sk担当"), QStringLiteral("A"), 1,
                         QStringLiteral(" Select sk担当 From ms担当 \rafter part "));
    EXPECT_EQ(p.kind, 9);
    EXPECT_EQ(p.statement, QStringLiteral("after part"));
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("iSQSet Select sk担当 From ms担当|sk担当|A|1")});

    dialogs.calls.clear();
    dialogs.readiness = 2;
    // Text in the form value⇒label is a list and goes to iRkSet instead of iSQSet, under the same
    // kind 1.
    p = prepare(QStringLiteral("ms個人"), QStringLiteral("sk担当"), QString(), 1, QStringLiteral("1⇒一,2⇒二"));
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("iRkSet 1⇒一,2⇒二|")});
}

TEST_F(FieldLookups, typedTextReachesTheListStatementsOnlyAsALiteral)
{
    start(query_test::Naming::Prefixed, query_test::Main::LessonFile);
    const QString hostile = QStringLiteral("x' Or '1'='1");
    Prepared p = prepare(QStringLiteral("tb連絡先"), QStringLiteral("no個人"), QStringLiteral("5"), 0);
    EXPECT_EQ(p.kind, 4);
    EXPECT_EQ(p.code, 1);
    EXPECT_FALSE(rows(dialogs.statement).isEmpty()) << dialogs.statement.toStdString();

    p = prepare(QStringLiteral("ms個人"), QStringLiteral("sc補足"), hostile, 0);
    EXPECT_EQ(p.kind, 8);
    // The quotes are taken out of the entry, so x' Or '1'='1 becomes x Or 1=1 and stays within one
    // literal. The % after it matches any text that begins with the entry.
    EXPECT_TRUE(dialogs.statement.contains(QStringLiteral("Where sc補足 Like 'x Or 1=1%' And"))) << dialogs.statement.toStdString();
    EXPECT_TRUE(dialogs.statement.contains(QStringLiteral("sc補足 <>''"))) << dialogs.statement.toStdString();
}

TEST_F(FieldLookups, datesOpenTheCalendarAndComeBackInTheFieldsFormat)
{
    start(query_test::Naming::Prefixed, query_test::Main::LessonFile);
    struct Case {
        std::int16_t kind;
        QString text;
    };
    // Both kinds open the calendar on the same date; 2 writes the year with four digits, 3 with
    // two.
    for (const Case &c : {Case{2, QStringLiteral("2024/05/31")}, Case{3, QStringLiteral("24/05/31")}}) {
        std::int32_t y = 100, x = 200, h = 300;
        data::Array2D answer;
        EXPECT_TRUE(lookups.syCnLkUp(y, x, h, c.kind, answer));
        EXPECT_EQ(core::CStr(answer(0, 1)), c.text);
        EXPECT_EQ(core::CStr(answer(0, 0)), QStringLiteral("dy誕生"));
    }
    dialogs.dateOk = false;
    std::int32_t y = 0, x = 0, h = 0;
    data::Array2D answer;
    EXPECT_FALSE(lookups.syCnLkUp(y, x, h, 3, answer));

    // Kinds 1 and 9 go to the pick dialog, and its okCode decides the result as ok does for the
    // calendar.
    dialogs.pickOk = 0;
    EXPECT_FALSE(lookups.syCnLkUp(y, x, h, 1, answer));
    dialogs.pickOk = 1;
    EXPECT_TRUE(lookups.syCnLkUp(y, x, h, 9, answer));
    dialogs.calls.clear();
    // These also return true, so true by itself does not mean that the user chose something.
    EXPECT_TRUE(lookups.syCnLkUp(y, x, h, 0, answer));
    EXPECT_TRUE(lookups.syCnLkUp(y, x, h, 10, answer));
    EXPECT_TRUE(dialogs.calls.isEmpty()) << "no dialog outside kinds 1 to 9";

    lookups.syUnldLk();
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("unload")});
}

TEST_F(FieldLookups, theEntryIsTidiedFirstWhenTheSettingAsks)
{
    start(query_test::Naming::Prefixed, query_test::Main::LessonFile);
    Sys::b記号統一 = true;
    QString entered = QStringLiteral("ＡＢ１");
    std::int16_t kind = 0;
    QString statement;
    bool flag = false, multiple = false;
    // Called directly, not through prepare(), because the test needs the entry as syLkUp leaves
    // it.
    lookups.syLkUp(QStringLiteral("ms個人"), QStringLiteral("sb継承"), entered, kind, statement, flag, multiple);
    EXPECT_EQ(entered, QStringLiteral("AB1"));
    // The dialog must get the tidied text too, so the tidying has to come before the set-up.
    EXPECT_TRUE(dialogs.calls.value(0).contains(QStringLiteral("|AB1|"))) << dialogs.calls.value(0).toStdString();
}

TEST_F(FieldLookups, theGridsReachTheLookupsThroughTheServicesInterface)
{
    start(query_test::Naming::Prefixed, query_test::Main::LessonFile);
    // Two rows of one column; the value is in the second row, so the checks read (1, 0).
    dialogs.pick = data::Array2D(2, 1);
    dialogs.pick(1, 0) = QStringLiteral("A");
    services::LookupDialogs &installed = lookups;
    QString entered, statement;
    std::int16_t kind = 0;
    bool flag = false, multiple = false;
    EXPECT_EQ(installed.prepare(QStringLiteral("ms個人"), QStringLiteral("sb継承"), entered, kind, statement, flag,
                               multiple),
              1);
    // Reads the answer from the dialog set's GetAns without showing a dialog.
    EXPECT_EQ(core::CStr(installed.readyAnswer()(1, 0)), QStringLiteral("A"));
    data::Array2D answer;
    // The kind comes first here but fourth in syCnLkUp. Kind 5 goes to the pick dialog, so the
    // answer is the fake's pick.
    EXPECT_TRUE(installed.show(5, 10, 20, 30, answer));
    EXPECT_EQ(core::CStr(answer(1, 0)), QStringLiteral("A"));
}
