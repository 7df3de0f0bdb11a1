// The statement builder: the literal each column's prefix asks for (quotes doubled), the update
// stamp, refusing a change of every row unless asked, the person delete that takes the contacts
// along, and the server number procedure's text.
#include "tests/data/DataTestSupport.h"

#include "data/tSQL.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Sys.h"

#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// The tests build statements with the one shared tSQL and check them in two ways. INS, UDT or DEL
// begins a statement, VLU, VLU_UDT and WHR fill it, and then either QsGtSQL gives its text for
// comparison or Execute runs it and the rows are read back through zSvr. Tests that run statements
// call folder.openMain() first; those that only compare text need no database. GoogleTest makes a
// new fixture for each test, but the builder behind sql is the same object throughout, so a test
// begins its own statement rather than counting on an empty one.
class Builder : public ::testing::Test {
protected:
    // INS begins the statement afresh, so the text holds this one column however often the helper
    // is called in a row.
    QString insertOf(const QString &column, const core::Variant &value)
    {
        sql.INS(QStringLiteral("tx"));
        sql.VLU(column, value);
        return sql.QsGtSQL();
    }
    // R_PAry puts the query's result into the Variant, and CLng makes it a plain number that can
    // be compared with an int.
    std::int32_t count(const QString &query)
    {
        core::Variant value;
        zSvr::instance().R_PAry(query, value);
        return core::CLng(value);
    }

    DataFolder folder;
    tSQL &sql = tSQL::instance();
};

TEST_F(Builder, EachValueBecomesTheLiteralOfItsColumnsPrefix)
{
    struct Case {
        QString column;
        core::Variant value;
        QString literal;
    };
    const core::Variant date = core::Variant::date(*core::DateSerial(2010, 11, 5));
    // The prefix decides the form, not the type of the value. The number 12 is quoted under sz,
    // while the text "12abc" becomes a bare 12 under no. Under bo, 2 stays 2, but -1, 0.5 and 1000
    // all become 1. Empty text is one space under sz, nothing under sa, 0 under ns and bo, and
    // Null under dy, where text that is no date is Null too.
    const std::vector<Case> cases = {
        {QStringLiteral("ns金額"), QStringLiteral("1,234"), QStringLiteral("1234")},
        {QStringLiteral("ns金額"), QString(), QStringLiteral("0")},
        {QStringLiteral("ns金額"), core::Variant::null(), QStringLiteral("0")},
        {QStringLiteral("no番号"), QStringLiteral("12abc"), QStringLiteral("12")},
        // Numbers given as numbers: written as the text route writes them, 15 digits at most.
        {QStringLiteral("no番号"), std::int16_t(-7), QStringLiteral("-7")},
        {QStringLiteral("no番号"), std::int32_t(2147483647), QStringLiteral("2147483647")},
        {QStringLiteral("ns金額"), 123456789012345.0, QStringLiteral("123456789012345")},
        {QStringLiteral("ns金額"), 1e15, QStringLiteral("1E+15")},
        {QStringLiteral("ns金額"), -0.0, QStringLiteral("0")},
        {QStringLiteral("ws率"), 2.5, QStringLiteral("2.5")},
        {QStringLiteral("ws率"), 0.1 + 0.2, QStringLiteral("0.3")},
        {QStringLiteral("sz名前"), 12, QStringLiteral("'12'")},
        {QStringLiteral(" A.B.no番号 "), 5, QStringLiteral("5")},
        {QStringLiteral("ws率"), QStringLiteral(" 1.5 "), QStringLiteral("1.5")},
        {QStringLiteral("bo確認"), 2, QStringLiteral("2")},
        {QStringLiteral("bo確認"), 1, QStringLiteral("1")},
        {QStringLiteral("bo確認"), QStringLiteral("True"), QStringLiteral("1")},
        {QStringLiteral("bo確認"), true, QStringLiteral("1")},
        {QStringLiteral("bo確認"), 0, QStringLiteral("0")},
        {QStringLiteral("bo確認"), -1, QStringLiteral("1")},
        {QStringLiteral("bo確認"), 1000, QStringLiteral("1")},
        {QStringLiteral("bo確認"), 2.0, QStringLiteral("2")},
        {QStringLiteral("bo確認"), 0.5, QStringLiteral("1")},
        {QStringLiteral("bo確認"), QString(), QStringLiteral("0")},
        {QStringLiteral("bo確認"), false, QStringLiteral("0")},
        {QStringLiteral("bo確認"), QStringLiteral("fAlSe"), QStringLiteral("0")},
        {QStringLiteral("dy登録"), QString(), QStringLiteral("Null")},
        {QStringLiteral("dy登録"), QStringLiteral("明日"), QStringLiteral("Null")},
        {QStringLiteral("dy登録"), QStringLiteral("2010/11/5"), QStringLiteral("#11/5/2010#")},
        {QStringLiteral("dy登録"), date, QStringLiteral("#11/5/2010#")},
        {QStringLiteral("sz名前"), QString(), QStringLiteral("' '")},
        {QStringLiteral("sz名前"), QStringLiteral(" O'Brien "), QStringLiteral("'O''Brien'")},
        {QStringLiteral("sa名前"), QString(), QStringLiteral("''")},
        {QStringLiteral("st備考"), QStringLiteral("一行\r\n二行"), QStringLiteral("'一行∥二行'")},
        {QStringLiteral("cs金額"), QStringLiteral("1,200"), QStringLiteral("'1200'")},
        {QStringLiteral("A.sk担当"), QStringLiteral("01"), QStringLiteral("'01'")},
    };
    const auto check = [&](const char *where) {
        for (const Case &c : cases) {
            const QString trimmed = c.column.trimmed();
            // Only the first qualifier goes: " A.B.no番号 " is trimmed, the dot is found at 1, and
            // "B.no番号" is left. Without a dot indexOf gives -1, so mid starts at 0 and keeps the
            // whole name.
            const QString name = trimmed.mid(trimmed.indexOf(u'.') + 1);
            // The two-argument arg fills both places in one pass, so a percent sign in a name or
            // literal would not be taken for another place to fill.
            EXPECT_EQ(insertOf(c.column, c.value),
                      QStringLiteral("Insert Into tx (%1) ValueS (%2) ").arg(name, c.literal))
                << where << ": " << c.column.toStdString() << " " << core::CStr(c.value).toStdString();
        }
    };
    check("alone");
    {
        // A batch writes the literals only when the text is asked for: the same text.
        tSQL::Batch batch(sql);
        check("in a batch");
    }
    // Set after both rounds, because the cases above expect the # form of a date. With this kind
    // the same day is quoted, year first and padded to two digits.
    Sys::iDbKnd = 3;
    EXPECT_EQ(insertOf(QStringLiteral("dy登録"), date), QStringLiteral("Insert Into tx (dy登録) ValueS ('2010/11/05') "));
}

// A save gives one number text (its header's number) row after row: the same text changed where
// it lives, or another text, writes its own number.
TEST_F(Builder, ANumberTextGivenAgainWritesWhatItHoldsThen)
{
    // Cuts the literal out of the text. "Insert Into tx (no個人) ValueS (12) " split at "(" has "12)
    // " as its part 2, and chopping two characters leaves "12".
    const auto written = [this](const QString &number) {
        return insertOf(QStringLiteral("no個人"), number).section(u'(', 2).chopped(2);
    };
    // A text of its own, which a change where it lives keeps in the same storage when nothing
    // else holds it.
    QString number = QString::number(12);
    EXPECT_EQ(written(number), QStringLiteral("12"));
    // The same text a second time, so that a number remembered from the first call would be used
    // here, before the text changes.
    EXPECT_EQ(written(number), QStringLiteral("12"));
    // Writing through the index detaches the string if someone else shares its storage, and
    // otherwise changes it in place. Either way the builder must write 13 and not the 12 it met
    // before.
    number[1] = u'3';
    EXPECT_EQ(written(number), QStringLiteral("13"));
    EXPECT_EQ(written(QStringLiteral("1,234.5")), QStringLiteral("1234.5"));
    // Another text came in between, so what was remembered last no longer belongs to this one.
    EXPECT_EQ(written(number), QStringLiteral("13"));
    number.clear();
    EXPECT_EQ(written(number), QStringLiteral("0"));
}

TEST_F(Builder, AnUpdateStampsTheTimeFirstAndTheCallerMayReplaceIt)
{
    // The blanks around the table name are there to be trimmed: the expected texts hold the bare
    // name.
    sql.UDT(QStringLiteral(" ms担当 "));
    sql.VLU(QStringLiteral("sz担当"), QString());
    sql.VLU(QStringLiteral("dy更新"), QStringLiteral("2001/1/1"));  // ignored: the stamp is the builder's
    sql.WHR(QStringLiteral("sk担当"), QStringLiteral("01"));
    // Anchored at both ends, so it also shows that the stamp stands first, that the caller's 2001
    // date is nowhere in the text, and that the empty sz value became one space.
    const QRegularExpression stamped(QStringLiteral(
        "^Update ms担当 Set dy更新 = #\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d#, sz担当 = ' ' Where sk担当 = '01'$"));
    EXPECT_TRUE(stamped.match(sql.QsGtSQL(true)).hasMatch()) << sql.QsGtSQL(true).toStdString();
    // Without the true argument the stamp is left out, which makes the text the same whatever the
    // clock says. Asking for it twice must not alter the statement either.
    EXPECT_EQ(sql.QsGtSQL(), QStringLiteral("Update ms担当 Set sz担当 = ' ' Where sk担当 = '01'"));
    EXPECT_EQ(sql.QsGtSQL(), sql.QsGtSQL());

    // VLU_UDT works on the statement already built and replaces only the time. The given date has
    // no time of day, so the literal has none.
    sql.VLU_UDT(QStringLiteral("2010/11/15"));
    EXPECT_EQ(sql.QsGtSQL(true),
              QStringLiteral("Update ms担当 Set dy更新 = #11/15/2010#, sz担当 = ' ' Where sk担当 = '01'"));
}

TEST_F(Builder, UpdatesOfOneSaveShareTheTimeItBeganWith)
{
    // Builds the same update each time, so two results can differ only in the stamp.
    const auto stampedUpdate = [this] {
        sql.UDT(QStringLiteral("ms担当"));
        sql.VLU(QStringLiteral("sz担当"), QStringLiteral("a"));
        sql.WHR(QStringLiteral("sk担当"), QStringLiteral("01"));
        return sql.QsGtSQL(true);
    };
    QString first;
    {
        tSQL::Batch save(sql);
        first = stampedUpdate();
        {
            tSQL::Batch inner(sql);  // a save inside a save keeps the outer time
            // The stamp shows whole seconds, so the wait must be longer than one. A shorter one
            // could end within the same second, and the comparison would pass even if the clock
            // had been read again.
            QThread::msleep(1100);
            EXPECT_EQ(stampedUpdate(), first);
        }
        // The inner batch has ended by now, and its end must not end the outer save's time.
        EXPECT_EQ(stampedUpdate(), first);
    }
    EXPECT_NE(stampedUpdate(), first);  // the clock is read again once the save is over
}

// The builder binds what its text would have written: each row goes in once through the text,
// once bound and once bound inside a batch, and all read back alike, value and type.
TEST_F(Builder, BoundValuesWriteWhatTheTextWrites)
{
    folder.openMain();
    // One column for each kind of literal: two numbers, a text, a flag and the update time. The
    // values of a row below stand in this order.
    const QStringList columns = {QStringLiteral("no個人"), QStringLiteral("gs並順"), QStringLiteral("sz勤務先"),
                                 QStringLiteral("bo届先G"), QStringLiteral("dy更新")};
    // No expected results are listed, because what the text route stores is the measure for the
    // other two.
    const std::vector<std::vector<core::Variant>> rows = {
        {5, 1.5, QStringLiteral("O'Brien"), 0, QStringLiteral("2010/11/15")},
        {QStringLiteral("1,234"), 2.0 / 3.0, QString(), 2, core::Variant::date(40000.75)},
        {3000000000.0, core::Variant(), core::Variant::null(), QStringLiteral("True"), core::Variant::null()},
        {2.5, QStringLiteral("-7"), QStringLiteral("?"), -1, QStringLiteral("明日")},
        // Numbers and flags given as text, beyond 32 bits, with a fraction, -0 and an exponent.
        {QStringLiteral("3000000000"), QStringLiteral(" 0.1 "), QStringLiteral(" x "), QStringLiteral("2"),
         QStringLiteral("2010/11/15 12:30:00")},
        {QStringLiteral("1e20"), QStringLiteral("-0"), QStringLiteral("12"), QStringLiteral("fAlSe"), QString()},
        {QStringLiteral("-2147483648"), QStringLiteral("1,000,000"), QStringLiteral("''"), QStringLiteral("0.5"),
         core::Variant()},
    };
    // The text as the builder writes it, run as it stands; or the builder's own run.
    const auto run = [this](bool asText, bool &failed) {
        // The true argument is needed here, since the update time is in the text only when asked
        // for.
        if (asText)
            zSvr::instance().D_ExeSq(sql.QsGtSQL(true), &failed);
        else
            sql.Execute(failed);
    };
    // Writes one row under the key and then changes it, so that both an insert and an update go
    // through the chosen route.
    const auto write = [&run, this, &columns](int key, const std::vector<core::Variant> &row, bool asText) {
        sql.INS(QStringLiteral("tb連絡先"));
        sql.VLU(QStringLiteral("no連絡先"), key);
        for (int c = 0; c < columns.size(); ++c) {
            // VLU passes over the builder's own update column, so its value has to go in through
            // VLU_UDT.
            if (columns[c] == u"dy更新")
                sql.VLU_UDT(row[size_t(c)]);
            else
                sql.VLU(columns[c], row[size_t(c)]);
        }
        // Starts as true, so a route that never reports success fails the check instead of passing
        // unnoticed.
        bool failed = true;
        run(asText, failed);
        EXPECT_FALSE(failed) << key;
        sql.UDT(QStringLiteral("tb連絡先"));
        // A fixed time in place of the clock's, as rows written at different moments could not
        // otherwise be equal.
        sql.VLU_UDT(QStringLiteral("2020/1/2"));
        // The value meant for a number column goes into a text column as well, so the way a number
        // is turned into text is compared too.
        sql.VLU(QStringLiteral("sa電話"), row[0]);
        sql.WHR(QStringLiteral("no連絡先"), key);
        run(asText, failed);
        EXPECT_FALSE(failed) << key;
    };
    // The keys keep the three routes apart: row 1 is 101 through the text, 201 bound and 301 bound
    // in a batch.
    for (size_t i = 0; i < rows.size(); ++i)
        write(100 + int(i), rows[i], true);
    for (size_t i = 0; i < rows.size(); ++i)
        write(200 + int(i), rows[i], false);
    {
        tSQL::Batch batch(sql);
        for (size_t i = 0; i < rows.size(); ++i)
            write(300 + int(i), rows[i], false);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // sa電話 is added here because only the update writes it.
        for (const QString &column : columns + QStringList{QStringLiteral("sa電話")}) {
            const QString select = QStringLiteral("Select ") + column + QStringLiteral(" From tb連絡先 Where no連絡先 = %1");
            core::Variant text;
            zSvr::instance().R_PAry(select.arg(100 + i), text);
            for (const int first : {200, 300}) {
                core::Variant bound;
                zSvr::instance().R_PAry(select.arg(first + int(i)), bound);
                EXPECT_EQ(bound, text) << column.toStdString() << " of row " << i << " from " << first;
                // The type is compared as well, so a number that came back as text would not pass
                // for the same value.
                EXPECT_EQ(bound.type(), text.type()) << column.toStdString() << " of row " << i << " from " << first;
            }
        }
    }
}

TEST_F(Builder, AnInsertWritesTheUpdateTimeOnlyWhenSetAndOnlyWhenRun)
{
    // Unlike an update, an insert gets no time of its own: even the text to be run has none until
    // VLU_UDT gives one. It then goes last, where an update has it first.
    sql.INS(QStringLiteral("ms担当"));
    sql.VLU(QStringLiteral("sk担当"), QStringLiteral("01"));
    EXPECT_EQ(sql.QsGtSQL(true), QStringLiteral("Insert Into ms担当 (sk担当) ValueS ('01') "));
    sql.VLU_UDT(QStringLiteral("2010/11/15"));
    EXPECT_EQ(sql.QsGtSQL(), QStringLiteral("Insert Into ms担当 (sk担当) ValueS ('01') "));
    EXPECT_EQ(sql.QsGtSQL(true), QStringLiteral("Insert Into ms担当 (sk担当, dy更新) ValueS ('01', #11/15/2010#) "));
}

TEST_F(Builder, TheUpdateColumnFollowsTheNamingMode)
{
    // Must come before the statement is built. With prefixes off the update column is 更新, and only
    // the start of the text is compared because the clock's time follows.
    Sys::syClNm(false);
    sql.UDT(QStringLiteral("ms担当"));
    sql.VLU(QStringLiteral("担当名"), QStringLiteral("x"));
    sql.WHR(QStringLiteral("担当"), QStringLiteral("01"));
    EXPECT_TRUE(sql.QsGtSQL(true).startsWith(QStringLiteral("Update ms担当 Set 更新 = #")));
}

// The builder's own update-time column is left out of what a caller sets, whatever the naming
// mode was when the name was first met.
TEST_F(Builder, TheUpdateColumnLeftOutFollowsTheNamingModeOfEachStatement)
{
    // Going back to true at the end shows that a name judged under one mode is judged again under
    // the next.
    for (const bool prefixed : {true, false, true}) {
        Sys::syClNm(prefixed);
        sql.INS(QStringLiteral("ms担当"));
        sql.VLU(QStringLiteral("sk担当"), QStringLiteral("01"));
        // Only the last part of the name counts, in either letter case. With prefixes on, the
        // first two spellings are the builder's column and are dropped, while 更新 and C.更新 remain
        // as ordinary text columns. With prefixes off the last two are dropped, and the first two
        // are one column given twice, written once as a date.
        for (const char16_t *stamp : {u"dy更新", u" A.DY更新 ", u"更新", u"B.C.更新"})
            sql.VLU(QString::fromUtf16(stamp), QStringLiteral("2001/1/1"));
        EXPECT_EQ(sql.QsGtSQL(), prefixed ? QStringLiteral("Insert Into ms担当 (sk担当, 更新, C.更新) ValueS ('01', '2001/1/1', '2001/1/1') ")
                                          : QStringLiteral("Insert Into ms担当 (sk担当, dy更新) ValueS ('01', #1/1/2001#) "))
            << prefixed;
    }
}

TEST_F(Builder, AColumnSetTwiceKeepsItsPlaceAndTakesTheLastValue)
{
    sql.INS(QStringLiteral("ms担当"));
    sql.VLU(QStringLiteral("sk担当"), QStringLiteral("01"));
    sql.VLU(QStringLiteral("sz担当"), QStringLiteral("a"));
    // Names match whatever their letter case. The first spelling and place stay, and only the
    // value changes from '01' to '02'.
    sql.VLU(QStringLiteral("SK担当"), QStringLiteral("02"));
    EXPECT_EQ(sql.QsGtSQL(), QStringLiteral("Insert Into ms担当 (sk担当, sz担当) ValueS ('02', 'a') "));
}

// A value set again replaces the first one's bound value or literal, whichever route each takes:
// the row is the one the last values alone write.
TEST_F(Builder, AColumnSetAgainWritesOnlyItsLastValue)
{
    folder.openMain();
    const QStringList columns = {QStringLiteral("gs並順"), QStringLiteral("sa電話"), QStringLiteral("bo届先G")};
    // Each pair holds the values set first and those set over them, in the order of the columns.
    const std::vector<std::pair<std::vector<core::Variant>, std::vector<core::Variant>>> changes = {
        {{3000000000.0, QStringLiteral(" x "), QStringLiteral("True")}, {2.0, 5, 0}},
        {{2.0, 5, 0}, {3000000000.0, QStringLiteral(" x "), QStringLiteral("fAlSe")}},
        {{QStringLiteral("1,5"), core::Variant::null(), 2}, {QStringLiteral("-0"), QString(), 1000}},
    };
    const auto write = [&](int key, const std::vector<core::Variant> *first, const std::vector<core::Variant> &last) {
        sql.INS(QStringLiteral("tb連絡先"));
        sql.VLU(QStringLiteral("no連絡先"), key);
        for (const std::vector<core::Variant> *values : {first, &last}) {
            // A null first list is skipped, which gives the row that was set only once.
            for (int c = 0; values && c < columns.size(); ++c)
                sql.VLU(columns[c], (*values)[size_t(c)]);
        }
        bool failed = true;
        sql.Execute(failed);
        EXPECT_FALSE(failed) << key;
    };
    // Each change takes two keys, the even one set twice and the odd one set once. From 100,
    // change 1 is rows 102 and 103, which must read back alike.
    const auto writeAll = [&](int first) {
        for (size_t i = 0; i < changes.size(); ++i) {
            write(first + 2 * int(i), &changes[i].first, changes[i].second);
            write(first + 2 * int(i) + 1, nullptr, changes[i].second);
        }
    };
    writeAll(100);
    {
        tSQL::Batch batch(sql);
        writeAll(200);
    }
    for (const int first : {100, 200}) {
        for (size_t i = 0; i < changes.size(); ++i) {
            for (const QString &column : columns) {
                const QString select = QStringLiteral("Select ") + column + QStringLiteral(" From tb連絡先 Where no連絡先 = %1");
                core::Variant twice, once;
                zSvr::instance().R_PAry(select.arg(first + 2 * int(i)), twice);
                zSvr::instance().R_PAry(select.arg(first + 2 * int(i) + 1), once);
                EXPECT_EQ(twice, once) << column.toStdString() << " of change " << i << " from " << first;
                EXPECT_EQ(twice.type(), once.type()) << column.toStdString() << " of change " << i << " from " << first;
            }
        }
    }
}

// Names are known again by their texts' storage: texts made afresh row after row, two spellings
// of one name, and names of one length whose storage the heap hands from one to the next each
// name their own column.
TEST_F(Builder, NamesWrittenAfreshEachNameTheirOwnColumn)
{
    const QString kept = QStringLiteral("sk担当");
    // The two names change places every round, so a column remembered by its position or from the
    // round before would come out wrong.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const char16_t *first = round % 2 ? u"sz担当" : u"sa担当";
        const char16_t *second = round % 2 ? u"sa担当" : u"sz担当";
        sql.INS(QStringLiteral("ms担当"));
        sql.VLU(kept, QStringLiteral("01"));
        {
            // The name dies with this block, before the next one is made. Its storage may then go
            // to other, which has the same length, so an address alone cannot tell the two apart.
            const QString name = QString::fromUtf16(first);
            sql.VLU(name, QStringLiteral("a"));
        }
        const QString other = QString::fromUtf16(second);
        sql.VLU(other, QStringLiteral("b"));
        // The same name as kept but in storage of its own: it must find the first column and
        // replace '01', not add a fourth.
        sql.VLU(QString::fromUtf16(u"sk担当"), QStringLiteral("02"));
        const QString expected = QStringLiteral("Insert Into ms担当 (sk担当, %1, %2) ValueS ('02', 'a', 'b') ")
                                     .arg(QString::fromUtf16(first), QString::fromUtf16(second));
        EXPECT_EQ(sql.QsGtSQL(), expected);
    }
}

TEST_F(Builder, ADeleteHasNoValuesAndAChangeOfEveryRowMustBeAskedFor)
{
    // The value given to a delete is ignored, and without a condition the text stays empty until
    // allowAllRows is called.
    sql.DEL(QStringLiteral("ms担当"));
    sql.VLU(QStringLiteral("sz担当"), QStringLiteral("ignored"));
    EXPECT_EQ(sql.QsGtSQL(), QString());
    sql.allowAllRows();
    EXPECT_EQ(sql.QsGtSQL(), QStringLiteral("Delete From ms担当"));
    // Conditions may still be added after allowAllRows. They are joined with And, and each literal
    // follows its column's prefix, so the text "2" is a bare number for gs並順.
    sql.WHR(QStringLiteral("sk担当"), QStringLiteral("01"));
    sql.WHR(QStringLiteral("gs並順"), QStringLiteral("2"));
    EXPECT_EQ(sql.QsGtSQL(), QStringLiteral("Delete From ms担当 Where sk担当 = '01' And gs並順 = 2"));

    // The permission given to the delete does not carry over: a new statement must ask for itself.
    sql.UDT(QStringLiteral("ka管理"));
    sql.VLU(QStringLiteral("bo記号統一"), 1);
    EXPECT_EQ(sql.QsGtSQL(), QString());
    sql.allowAllRows();
    EXPECT_EQ(sql.QsGtSQL(), QStringLiteral("Update ka管理 Set bo記号統一 = 1"));
}

TEST_F(Builder, ExecuteWritesTheRowOrSaysWhyNot)
{
    folder.openMain();
    bool failed = true;
    std::int32_t rows = 0;
    sql.INS(QStringLiteral("ms担当"));
    sql.VLU(QStringLiteral("sk担当"), QStringLiteral("0'1"));
    // A "?" inside a value must be stored as it is and not be taken for the place of a bound
    // value.
    sql.VLU(QStringLiteral("sz担当"), QStringLiteral("O'Brien ?"));
    sql.Execute(failed, &rows);
    EXPECT_FALSE(failed);
    EXPECT_EQ(rows, 1);
    core::Variant name;
    zSvr::instance().R_PAry(QStringLiteral("Select sz担当 From ms担当 Where sk担当 = '0''1'"), name);
    EXPECT_EQ(name, core::Variant(QStringLiteral("O'Brien ?")));

    // An insert with no column set has nothing to write and must report failure.
    sql.INS(QStringLiteral("ms担当"));
    sql.Execute(failed);
    EXPECT_TRUE(failed);

    sql.UDT(QStringLiteral("ms担当"));
    sql.VLU(QStringLiteral("sz担当"), QStringLiteral("全員"));
    sql.Execute(failed);
    EXPECT_TRUE(failed);
    // The row inserted above is there to be changed, so a count of 0 shows that the update never
    // ran.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ms担当 Where sz担当 = '全員'")), 0);
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("without a condition")));
}

TEST_F(Builder, DeletingAPersonDeletesThePersonsContacts)
{
    folder.openMain();
    for (const QString &statement :
         {QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (12, 'A')"),
          QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (13, 'B')"),
          QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人) Values (1, 12)"),
          QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人) Values (2, 12)"),
          QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人) Values (3, 13)")})
        zSvr::instance().D_ExeSq(statement);

    bool failed = true;
    sql.DEL(QStringLiteral("ms個人"));
    sql.WHR(QStringLiteral("no個人"), 12);
    // This delete gives the person's number through TAG as well as in the condition; the one below
    // gives only the condition, and both must take the contacts along.
    sql.TAG(QStringLiteral("no個人"), 12);
    sql.Execute(failed);
    EXPECT_FALSE(failed);
    // Contacts 1 and 2 belonged to person 12, so only contact 3, of person 13, is left.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From tb連絡先")), 1);

    // The key names the person: a caller that kept no number loses no contacts to person 0.
    sql.DEL(QStringLiteral("ms個人"));
    sql.WHR(QStringLiteral("no個人"), 13);
    sql.Execute(failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ms個人")), 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From tb連絡先")), 0);
}

TEST_F(Builder, TheNumberProcedureIsAServerMatter)
{
    folder.openMain();
    std::int32_t number = 7;
    // Starts as false, so the call itself has to report the failure.
    bool failed = false;
    sql.T_DnNo(QStringLiteral("ms個人"), 1, number, failed);
    EXPECT_TRUE(failed);

    // On a database file the server's text is refused, and the log shows what was sent.
    sql.UpDateSQL();
    // The log writes line breaks as the characters \r\n, hence the doubled backslashes. In the
    // procedure, a Select that finds no row leaves @nNo at 0. A first request for 3 numbers stores
    // 1003 and gives 1001; a next one for 2 stores 1005 and gives 1004, the first number of its
    // block.
    const QString sent = QStringLiteral(
        "/*伝票の自動発番*/\\r\\nCreate Procedure syDnNo\\r\\n(@sTb varchar(20), @nSu int, @nNo int Output)\\r\\n"
        "As\\r\\nSet @nNo=0\\r\\nSelect @nNo=no伝票 From ka伝票 Where sk伝票 = @sTb\\r\\nIF @nNo=0\\r\\n"
        "   Begin\\r\\n      Insert into ka伝票 (sk伝票, no伝票) Values (@sTb, 1000 + @nSu)\\r\\n"
        "      Set @nNo=1001\\r\\n   End\\r\\nElse\\r\\n   Begin\\r\\n"
        "      Update ka伝票 Set no伝票 =  no伝票 + @nSu Where sk伝票 = @sTb\\r\\n"
        "      Select @nNo = @Nno+1\\r\\n   End\\r\\nReturn");
    const QString log = logLines().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("statement: ") + sent)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Drop Proc")));
}

}  // namespace

namespace {

// Saves of one shape run one after another, as a record view writes row after row: each row
// holds its own values, quotes, "?", dates and empty values included.
TEST_F(Builder, SavesOfOneShapeEachWriteTheirOwnRow)
{
    folder.openMain();
    const core::Variant noDate;  // what the reader gives for a Null
    const auto day = [](int y, int m, int d) { return core::Variant::date(*core::DateSerial(y, m, d)); };
    // name and updated are what the builder is given; storedName and storedDate are what must be
    // read back.
    struct Row {
        std::int32_t number;
        core::Variant name;
        core::Variant updated;
        QString storedName;
        core::Variant storedDate;
    };
    // A Null name is stored as one space and the number 1234 as text, both by the sz rule. 明日 is
    // no date, so row 15 holds a Null date just as row 14 does.
    const std::vector<Row> rows = {
        {12, QStringLiteral("O'Brien"), QStringLiteral("2010/11/15"), QStringLiteral("O'Brien"), day(2010, 11, 15)},
        {13, QStringLiteral("?"), day(1999, 12, 31), QStringLiteral("?"), day(1999, 12, 31)},
        {14, QStringLiteral("'?' ''"), core::Variant::null(), QStringLiteral("'?' ''"), noDate},
        {15, core::Variant::null(), QStringLiteral("明日"), QStringLiteral(" "), noDate},
        {16, 1234, QStringLiteral("2000/2/29"), QStringLiteral("1234"), day(2000, 2, 29)},
    };
    // All rows are written before any is read. A value left over from the save before would then
    // show up in the wrong row.
    for (const Row &row : rows) {
        bool failed = true;
        sql.INS(QStringLiteral("ms個人"));
        sql.VLU(QStringLiteral("no個人"), row.number);
        sql.VLU(QStringLiteral("sz個人"), row.name);
        sql.VLU_UDT(row.updated);
        sql.Execute(failed);
        ASSERT_FALSE(failed) << row.number;
    }
    for (const Row &row : rows) {
        core::Variant name, date;
        const QString where = QStringLiteral(" From ms個人 Where no個人 = %1").arg(row.number);
        zSvr::instance().R_PAry(QStringLiteral("Select sz個人") + where, name);
        zSvr::instance().R_PAry(QStringLiteral("Select dy更新") + where, date);
        EXPECT_EQ(name, core::Variant(row.storedName)) << row.number;
        EXPECT_EQ(date, row.storedDate) << row.number;
    }
}

// Held statements run in the order held, each as Execute runs it: the one that fails stops the
// rest and is said with its own text, and a statement built meanwhile stays to be run.
TEST_F(Builder, HeldStatementsRunInTheirOrderUpToOneThatFails)
{
    folder.openMain();
    // An insert names its row by a value and an update by a condition. The name is set after WHR
    // here, so the order of the two calls does not matter.
    const auto build = [&](bool insert, const QString &key, const QString &name) {
        if (insert) {
            sql.INS(QStringLiteral("ms担当"));
            sql.VLU(QStringLiteral("sk担当"), key);
        } else {
            sql.UDT(QStringLiteral("ms担当"));
            sql.WHR(QStringLiteral("sk担当"), key);
        }
        sql.VLU(QStringLiteral("sz担当"), name);
    };
    build(true, QStringLiteral("1"), QStringLiteral("一"));
    EXPECT_FALSE(sql.Hold()) << "outside a batch a statement runs at once";
    tSQL::Batch batch(sql);
    // The refused Hold left the statement as it was built, so it is the insert of key 1 that is
    // held now.
    ASSERT_TRUE(sql.Hold());
    build(false, QStringLiteral("9"), QStringLiteral("無"));  // no such row
    ASSERT_TRUE(sql.Hold());
    build(true, QStringLiteral("3"), QStringLiteral("三"));
    ASSERT_TRUE(sql.Hold());
    // Built but not held: RunHeld must leave it alone, and the Execute at the end runs it.
    build(true, QStringLiteral("4"), QStringLiteral("四"));
    const QString built = sql.QsGtSQL();

    // The result counts the statements that ran before the failure. Key 1 went in, the update of
    // key 9 changed no row and so counts as failed, and key 3 was never tried.
    EXPECT_EQ(sql.RunHeld(), 1u);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ms担当 Where sk担当 In ('1', '3', '4')")), 1);
    EXPECT_EQ(sql.QsGtSQL(), built);
    // Logs the failed statement with its text and lets go of what was held, the insert of key 3
    // included.
    sql.ReportHeld();
    const QString log = logLines().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("changed no row"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("sk担当 = '9'"))) << log.toStdString();
    EXPECT_EQ(sql.RunHeld(), 0u) << "nothing is held after the report";

    bool failed = true;
    sql.Execute(failed);
    EXPECT_FALSE(failed);
    // Keys 1 and 4 are there. Key 3 was dropped with the report and does not come back with a
    // later Execute.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ms担当 Where sk担当 In ('1', '3', '4')")), 2);
}

}  // namespace
