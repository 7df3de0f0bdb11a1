// SELECT-text operations: the row limit and the date form of each dialect, the
// select items and their tables, grouping, the compared column and the main table. The Jet
// forms run on the practice data.
#include "tests/services/QueryTestSupport.h"

#include "services/QueryText.h"

#include "core/Convert.h"
#include "core/Sys.h"

using namespace query_test;

namespace {

class SelectText : public QueryTest {};

TEST_F(SelectText, ARowLimitIsAddedUnlessTheTextHasOne)
{
    start(Naming::Prefixed, Main::LessonFile);
    // The limit that Q_SqFmt writes after Top. It lies above the 420 persons of the practice data,
    // so the first run below returns them all.
    clt.nKmx = 500;
    // An existing Top or Distinct keeps the text as it is. The last case shows that a leading
    // blank is dropped and does not hide the Select.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"Select A.no個人 From ms個人 A", u"Select Top 500 A.no個人 From ms個人 A"},
        {u"Select Top 100 A.no個人 From ms個人 A", u"Select Top 100 A.no個人 From ms個人 A"},
        {u"Select Distinct A.sk担当 From ms個人 A", u"Select Distinct A.sk担当 From ms個人 A"},
        {u" Select A.no個人 From ms個人 A", u"Select Top 500 A.no個人 From ms個人 A"},
    };
    for (const auto &[before, after] : cases) {
        QString sql = QString::fromUtf16(before);
        bool day = false;
        // The second argument asks for the row limit; the date tests pass false there and get no
        // Top.
        clt.Q_SqFmt(sql, true, day);
        EXPECT_EQ(sql, QString::fromUtf16(after));
    }
    QString sql = QStringLiteral("Select A.no個人 From ms個人 A");
    bool day = false;
    clt.Q_SqFmt(sql, true, day);
    EXPECT_EQ(numbers(sql).size(), 420u);
    // Now the limit is below the 420 rows, so the count proves that the database applies it.
    // numbers() returns a set, so 100 means 100 different values.
    clt.nKmx = 100;
    sql = QStringLiteral("Select A.no個人 From ms個人 A Order By A.no個人");
    clt.Q_SqFmt(sql, true, day);
    EXPECT_EQ(numbers(sql).size(), 100u);
    QString empty;
    clt.Q_SqFmt(empty, true, day);
    EXPECT_EQ(empty, QString());
}

TEST_F(SelectText, DatesTakeTheFormOfTheDialect)
{
    start(Naming::Prefixed, Main::LessonFile);
    const QString list = QStringLiteral("Select A.no個人, A.dy更新 From ms個人 A");

    QString jet = list;
    bool day = true;
    // A date column without an alias gets one, made from its own name with dy replaced by 日. The
    // alias is needed because a formatted expression no longer carries the column's name, and the
    // result column is looked up by it below.
    clt.Q_SqFmt(jet, false, day);
    EXPECT_EQ(jet, QStringLiteral("Select A.no個人, Format(A.dy更新,'yy/MM/dd')  As 日更新 From ms個人 A"));
    EXPECT_TRUE(day);
    // This has to run before iDbKnd changes, while the mode still matches the opened Jet file.
    const platform::db::ResultSet formatted = rows(jet + QStringLiteral(" Where A.no個人 = 1001"));
    ASSERT_EQ(formatted.rowCount(), 1);
    EXPECT_EQ(formatted.columns()[1].name, QStringLiteral("日更新"));
    EXPECT_EQ(core::CStr(formatted.value(0, 1)), QStringLiteral("23/12/05"));

    // Only the produced text is compared from here on; nothing is run. Style 11 of Convert is
    // yy/mm/dd, so char(8) holds the same form as the Jet text.
    Sys::iDbKnd = 3;
    QString server = list;
    clt.Q_SqFmt(server, false, day);
    EXPECT_EQ(server, QStringLiteral("Select A.no個人, Convert(char(8),A.dy更新,11)  As 日更新 From ms個人 A"));

    // The local database speaks Jet whatever the mode.
    QString local = QStringLiteral("Select A.no個人, A.dy更新 As dy登録 From ms個人 A");
    // The last argument marks the statement as local. iDbKnd is still 3, yet Format is expected
    // and not Convert. An alias already given, dy登録, is kept, and limit and date form are applied
    // in one call.
    clt.Q_SqFmt(local, true, day, true);
    EXPECT_EQ(local, QStringLiteral("Select Top 500 A.no個人, Format(A.dy更新,'yy/MM/dd')  As dy登録 From ms個人 A"));
}

TEST_F(SelectText, DatesAlreadyFormattedAndOtherColumnsAreLeftAlone)
{
    // No database is opened in this test: the mode is set directly and only texts are compared.
    Sys::iDbKnd = 2;
    QString sql = QStringLiteral("Select A.no個人, Format(A.dy更新,'yyyy') As 年 From ms個人 A");
    // day goes in as true and comes back false when the dates in the text are already formatted,
    // so the caller learns from it that nothing was converted.
    bool day = true;
    clt.Q_SqFmt(sql, false, day);
    EXPECT_FALSE(day);
    EXPECT_EQ(sql, QStringLiteral("Select A.no個人, Format(A.dy更新,'yyyy') As 年 From ms個人 A"));

    Sys::iDbKnd = 3;
    sql = QStringLiteral("Select Convert(char(8),A.dy更新,11) From ms個人 A");
    day = true;
    clt.Q_SqFmt(sql, false, day);
    EXPECT_FALSE(day);

    Sys::iDbKnd = 2;
    // Only a column whose name begins with dy is a date here. sd誕生 has another prefix, sz備考dy has
    // the letters at its end, and the alias dy生年 is not converted a second time.
    sql = QStringLiteral("Select A.sd誕生, A.dy誕生 As dy生年, A.sz備考dy From t A");
    day = true;
    clt.Q_SqFmt(sql, false, day);
    EXPECT_EQ(sql, QStringLiteral("Select A.sd誕生, Format(A.dy誕生,'yy/MM/dd')  As dy生年, A.sz備考dy From t A"));

    // A column without a table qualifier is converted as well, and the alias still comes from its
    // name.
    sql = QStringLiteral("Select no個人, dy更新 From ms個人");
    clt.Q_SqFmt(sql, false, day);
    EXPECT_EQ(sql, QStringLiteral("Select no個人, Format(dy更新,'yy/MM/dd')  As 日更新 From ms個人"));
}

TEST_F(SelectText, TheSelectItemsWithTheirMarksAndTables)
{
    start(Naming::Prefixed, Main::LessonFile);
    // The list mixes the forms an item can take: qualified, in parentheses, from a second table,
    // with an alias and without a qualifier.
    QString sql = QStringLiteral("Select A.no個人, (A.sz個人), B.sz担当, A.no備考 As no額, sa郵便 From ms個人 A, ms担当 B "
                                 "Where A.sk担当 = B.sk担当");
    QString tables;
    QStringList fields;
    clt.Q_Flds(sql, tables, fields);
    // The first character of an entry is its mark: * stands for an item written in parentheses and
    // / for one with an alias, which is then listed under the alias and not the column name.
    EXPECT_EQ(fields, (QStringList{QStringLiteral("+no個人"), QStringLiteral("*sz個人"), QStringLiteral("-sz担当"),
                                   QStringLiteral("/no額"), QStringLiteral("+sa郵便")}));
    // One character for each item in select order, with * where the item has no qualifier: A, A,
    // B, A and none for sa郵便.
    EXPECT_EQ(tables, QStringLiteral("AABA*"));
    // The parentheses were only a mark, so they are taken out of the statement. The rebuilt list
    // leaves two blanks before From.
    EXPECT_EQ(sql, QStringLiteral("Select A.no個人, A.sz個人, B.sz担当, A.no備考 As no額, sa郵便  From ms個人 A, ms担当 B "
                                  "Where A.sk担当 = B.sk担当"));
    EXPECT_EQ(rows(sql).rowCount(), 420);

    // Function calls keep their parentheses.
    sql = QStringLiteral("Select Count(*) As nCn, (B.sz担当) From ms個人 A, ms担当 B Where A.sk担当 = B.sk担当 "
                         "Group By B.sz担当");
    clt.Q_Flds(sql, tables, fields);
    EXPECT_EQ(fields, (QStringList{QStringLiteral("/nCn"), QStringLiteral("*sz担当")}));
    EXPECT_EQ(tables, QStringLiteral("*B"));
    EXPECT_TRUE(sql.startsWith(QStringLiteral("Select Count(*) As nCn, B.sz担当  From ")));
    // The rewritten statement is run too, giving one row for each of the 8 names grouped by.
    EXPECT_EQ(rows(sql).rowCount(), 8);

    QString empty;
    // An empty statement returns without touching the field list, so a caller that reuses its list
    // still sees the earlier entries.
    fields = QStringList{QStringLiteral("kept")};
    clt.Q_Flds(empty, tables, fields);
    EXPECT_EQ(fields, QStringList{QStringLiteral("kept")});
}

TEST_F(SelectText, AggregatesAreGroupedByTheOtherItems)
{
    start(Naming::Prefixed, Main::LessonFile);
    const QString sql = QStringLiteral("Select A.sk担当, Sum(A.bo喪中) From ms個人 A Order By A.sk担当");
    const QString grouped = clt.QsGpOd(sql);
    // The grouped column is appended to the existing Order By even though it is already there, so
    // A.sk担当 appears twice. Jet accepts this, as the run below shows.
    EXPECT_EQ(grouped, QStringLiteral("Select A.sk担当, Sum(A.bo喪中) From ms個人 A Group By A.sk担当 "
                                      "Order By A.sk担当,A.sk担当"));
    EXPECT_EQ(texts(grouped).size(), 8);
    // With true the result has no Order By, not even the one the statement came with.
    EXPECT_EQ(clt.QsGpOd(sql, true), QStringLiteral("Select A.sk担当, Sum(A.bo喪中) From ms個人 A Group By A.sk担当"));

    // Aliases are left out of Group By and Order By, and neither Count(*) nor the literal '?' is
    // grouped. A text stays as it is when it has no aggregate, when it already has a Group By, or
    // when an aggregate is its only item.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"Select A.sk担当 As sk係, A.sz個人, Count(*) As nCn, '?' As x From ms個人 A",
         u"Select A.sk担当 As sk係, A.sz個人, Count(*) As nCn, '?' As x From ms個人 A Group By A.sk担当,A.sz個人 "
         u"Order By A.sk担当,A.sz個人"},
        {u"Select sb区分, sz区分 From kb区分 Where sk群='継承'", u"Select sb区分, sz区分 From kb区分 Where sk群='継承'"},
        {u"Select A.x, Max(A.y) From t A Group By A.x", u"Select A.x, Max(A.y) From t A Group By A.x"},
        {u"Select Count(*) From t", u"Select Count(*) From t"},
    };
    for (const auto &[before, after] : cases)
        EXPECT_EQ(clt.QsGpOd(QString::fromUtf16(before)), QString::fromUtf16(after));
    // Has no assertion of its own: rows() fails the test when the statement does not run.
    rows(clt.QsGpOd(QStringLiteral("Select A.sk担当 As sk係, A.sz個人, Count(*) As nCn From ms個人 A")));
}

TEST_F(SelectText, ThePlaceholdersColumnAndTheMainTable)
{
    QString found;
    // The comparison comes back without its table qualifier; a statement without a placeholder
    // empties the result.
    clt.Q_FndWhr(QStringLiteral("Select * From tb伝票 A Where A.no伝票 = ?"), found);
    EXPECT_EQ(found, QStringLiteral("no伝票 = ?"));
    clt.Q_FndWhr(QStringLiteral("Select * From t"), found);
    EXPECT_EQ(found, QString());

    // The old value shows that the result is overwritten, also with an empty text when no column
    // is compared. Blanks around the equals sign and a following Order By make no difference.
    QString field = QStringLiteral("old");
    clt.Q_KnrnFd(QStringLiteral("Select * From tb連絡先 A Where A.no個人=?"), field);
    EXPECT_EQ(field, QStringLiteral("no個人"));
    clt.Q_KnrnFd(QStringLiteral("Select * From tb連絡先 A Where A.no個人 = ? Order By A.no連絡先"), field);
    EXPECT_EQ(field, QStringLiteral("no個人"));
    clt.Q_KnrnFd(QStringLiteral("Select * From tb連絡先"), field);
    EXPECT_EQ(field, QString());

    // The table name is the word after From, whatever the case of From or the number of blanks,
    // and the alias is not part of it. Without a From the result is empty.
    EXPECT_EQ(clt.QsGtTB(QStringLiteral("Select * From ms個人 Where no個人 = ?")), QStringLiteral("ms個人"));
    EXPECT_EQ(clt.QsGtTB(QStringLiteral("Select * from  ms個人 A")), QStringLiteral("ms個人"));
    EXPECT_EQ(clt.QsGtTB(QStringLiteral("Select sz個人 From ms個人")), QStringLiteral("ms個人"));
    EXPECT_EQ(clt.QsGtTB(QStringLiteral("Select 1")), QString());
}

TEST_F(SelectText, TwoColumnsChangePlacesInTheSelectList)
{
    QString sql = QStringLiteral("Select A.sk担当, A.sz個人 From ms個人 A Order By A.sk担当");
    // Only the select list changes: Order By names A.sk担当 too and must keep it, or the swap would
    // alter the row order.
    clt.Q_sWpSlc(sql, QStringLiteral("A.sk担当"), QStringLiteral("A.sz個人"));
    EXPECT_EQ(sql, QStringLiteral("Select A.sz個人, A.sk担当 From ms個人 A Order By A.sk担当"));
}

// Texts a user may type or a filter may store, each holding what the text operations look for:
// none of it is structure once it stands inside a literal.
const QStringList kHostileLiterals = {
    QStringLiteral("Order By x"), QStringLiteral("?"), QStringLiteral("a.b = ?"), QStringLiteral("A_B"),
    QStringLiteral("x, y From z"), QStringLiteral("O'Brien"), QStringLiteral("\"Select\" ?_?"),
    QStringLiteral("Where 1=1; Drop Table ms個人 --"),
};

// Each text is put into a statement ahead of the real structure, so a plain search for Order By, a
// question mark, a comma or From would stop inside the literal. The expected texts contain the
// literal unchanged.
TEST_F(SelectText, TextInsideALiteralIsNeverReadAsStructure)
{
    start(Naming::Prefixed, Main::LessonFile);
    for (const QString &typed : kHostileLiterals) {
        SCOPED_TRACE(typed.toStdString());
        const QString literal = services::querytext::quoted(typed);
        const QString condition = QStringLiteral(" From ms個人 A Where A.sz個人 <> ") + literal;

        QString ordered = QStringLiteral("Select A.no個人") + condition;
        // The ordering is taken from the first select item. A literal holding Order By x must not
        // count as an ordering that is already there, and running the result shows that the quoted
        // literal is valid Jet.
        clt.Q_AddOrd(ordered);
        EXPECT_EQ(ordered, QStringLiteral("Select A.no個人") + condition + QStringLiteral(" Order By A.no個人"));
        rows(ordered);

        // The real placeholder stands last, after literals that themselves hold ? or a.b = ?.
        const QString keyed = QStringLiteral("Select A.no個人") + condition + QStringLiteral(" And A.no個人 = ?");
        QString found, field;
        clt.Q_FndWhr(keyed, found);
        EXPECT_EQ(found, u"no個人 = ?");
        clt.Q_KnrnFd(QStringLiteral("Select A.no個人 From ms個人 A Where A.sz個人 = ") + literal
                         + QStringLiteral(" And A.no個人=?"),
                     field);
        EXPECT_EQ(field, u"no個人");

        QStringList items;
        // The literal x, y From z would split into two items and end the list early if its comma
        // and From were counted.
        clt.T_SlcFds(QStringLiteral("Select A.no個人, ") + literal + QStringLiteral(" As x") + condition, items);
        EXPECT_EQ(items, (QStringList{QStringLiteral("A.no個人"), literal + QStringLiteral(" As x")}));

        QString listed = QStringLiteral("Select A.no個人, ") + literal + QStringLiteral(" As x") + condition;
        QString qualifiers;
        QStringList fields;
        clt.Q_Flds(listed, qualifiers, fields);
        EXPECT_EQ(fields, (QStringList{QStringLiteral("+no個人"), QStringLiteral("/x")}));
        // The literal item has no qualifier, even when its text reads a.b.
        EXPECT_EQ(qualifiers, u"A*");

        QString joined = QStringLiteral("sz住所1_sz住所2 = ") + literal;
        // Only the underscore between the two column names is a join; the ones in A_B and ?_? have
        // to stay.
        clt.T_Renketu(joined);
        EXPECT_EQ(joined, QStringLiteral("sz住所1 + ' ' + sz住所2 = ") + literal);

        // Puts the name of a swapped column inside the literal, between the two real columns, so a
        // replacement across the whole list would change the literal as well.
        const QString named = services::querytext::quoted(typed + QStringLiteral(" A.sk担当"));
        QString swapped = QStringLiteral("Select A.sk担当, ") + named + QStringLiteral(" As x, A.sz個人") + condition;
        clt.Q_sWpSlc(swapped, QStringLiteral("A.sk担当"), QStringLiteral("A.sz個人"));
        EXPECT_EQ(swapped, QStringLiteral("Select A.sz個人, ") + named + QStringLiteral(" As x, A.sk担当") + condition);

        // The literal's alias is dy, which looks like a date column; only A.dy更新 may be converted.
        QString dated = QStringLiteral("Select ") + literal + QStringLiteral(" As dy, A.dy更新") + condition;
        bool day = true;
        clt.Q_SqFmt(dated, false, day);
        EXPECT_TRUE(dated.startsWith(QStringLiteral("Select ") + literal + QStringLiteral(" As dy, Format(A.dy更新,")))
            << dated.toStdString();
    }
}

}  // namespace
