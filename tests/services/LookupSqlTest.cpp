// Lookup, candidate-list and master SQL: each produced statement runs where its
// local flag sends it and gives the rows the metadata implies, in both naming modes.
#include "tests/services/QueryTestSupport.h"

#include "core/Sys.h"

using namespace query_test;

namespace {

// In ascending order, because the tests compare it with ordered candidate lists: once from the
// staff table itself and once from the codes used in ms個人.
const QStringList kStaffCodes = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
                                 QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08")};

// Builds the dbField row that describes one column. The arguments go into literals without
// doubling, so they must hold no apostrophe.
QString fieldRow(const QString &table, const QString &field, const QString &foreign = QString())
{
    return QStringLiteral("Insert Into dbField (sTbl, sField, sPkey, sFKey, sLabel, sLnh, gSort) "
                          "Values ('%1', '%2', '', '%3', '', '任意', 900)")
        .arg(table, field, foreign);
}

// Builds a domain with an input format. The kind test gives a domain and a field the same name, so
// the format applies to that field.
QString domainRow(const QString &domain, const QString &format)
{
    return QStringLiteral("Insert Into dbDomn (sDomn, sPfx, sLabel, sFrmt, iIME, gSort) Values ('%1', '', '', '%2', 0, 900)")
        .arg(domain, format);
}

// Each test calls start first, with the naming mode, the main database and extra statements, then
// passes text to clt's query methods. Comparing the SQL fixes its form, and running it shows that
// the database accepts it.
class LookupSql : public QueryTest {
protected:
    // The candidates of a condition field, and whether the statement is for the local database.
    struct Candidates {
        // The entry and the field are kept with the result because Q_JknSq changes them: the entry
        // \"=山田**\" comes back as 山田, and the field \"A.sz個人>\" without its \">\".
        QString sql;
        bool local = false;
        QString entry;
        QString field;
    };
    Candidates candidates(const QString &table, const QString &field, const QString &entry)
    {
        Candidates result;
        result.entry = entry;
        result.field = field;
        clt.Q_JknSq(result.entry, result.field, table, result.sql, result.local);
        return result;
    }
};

TEST_F(LookupSql, KeyAndLocalColumnsOfATable)
{
    start(Naming::Prefixed, Main::LessonFile);
    // Both outputs start with a marker, so a call that fills them can be told from one that leaves
    // them alone.
    QString key = QStringLiteral("old"), fields = QStringLiteral("old");
    clt.Q_LcKyFd(QStringLiteral("ms担当"), key, fields);
    EXPECT_EQ(key, QStringLiteral("sk担当"));
    EXPECT_EQ(fields, QStringLiteral("sk担当,sz担当"));

    key = fields = QStringLiteral("old");
    // A table name that matches no metadata leaves both outputs untouched, and no message is
    // shown; the quotes in it must not turn the lookup into one that finds rows.
    clt.Q_LcKyFd(QStringLiteral("x' Or '1'='1"), key, fields);
    EXPECT_EQ(key, QStringLiteral("old"));
    EXPECT_EQ(fields, QStringLiteral("old"));
    EXPECT_TRUE(folder.ui.messages.empty());
}

TEST_F(LookupSql, TheLookupKindOfAField)
{
    // The made-up table tx has one field for each format to be tried, and each domain supplies the
    // format for the field of the same name.
    start(Naming::Prefixed, Main::LessonFile,
          {domainRow(QStringLiteral("dy入力"), QStringLiteral("9999/99/99")),
           domainRow(QStringLiteral("sd入力"), QStringLiteral("9999/99/99")),
           domainRow(QStringLiteral("dy旧"), QStringLiteral("yy/mm/dd")),
           domainRow(QStringLiteral("dy二"), QStringLiteral("99/99/99")),
           domainRow(QStringLiteral("sa日付"), QStringLiteral("YYYY/MM/DD")),
           fieldRow(QStringLiteral("tx"), QStringLiteral("dy入力")), fieldRow(QStringLiteral("tx"), QStringLiteral("sd入力")),
           fieldRow(QStringLiteral("tx"), QStringLiteral("dy旧")), fieldRow(QStringLiteral("tx"), QStringLiteral("dy二")),
           fieldRow(QStringLiteral("tx"), QStringLiteral("sa日付"))});
    struct Case {
        const char16_t *table;
        const char16_t *field;
        std::int16_t kind;  // 99: left as the caller had it
        const char16_t *master;
    };
    // Format and prefix decide together: 9999/99/99 gives 2 for dy入力 but nothing for sd入力, and a
    // two-digit year gives 3. Key columns also report their master table, so sk担当 gives 1 with
    // ms担当, while no個人 seen from tb連絡先 gives 4 with ms個人.
    const Case cases[] = {
        {u"ms個人", u"sb継承", 5, u"sb区分"}, {u"ms個人", u"sc種別", 8, u""},  {u"ms個人", u"ab", 0, u""},
        {u"ms個人", u"sk担当", 1, u"ms担当"}, {u"tb連絡先", u"no個人", 4, u"ms個人"},
        {u"ms個人", u"dy更新", 2, u""},        // format yyyy/MM/dd, compared in small letters
        {u"tx", u"dy入力", 2, u""},            {u"tx", u"sd入力", 99, u""}, {u"tx", u"dy旧", 3, u""},
        {u"tx", u"dy二", 3, u""},              {u"tx", u"sa日付", 2, u""},  {u"ms個人", u"sz個人", 99, u""},
        {u"ka管理", u"sk担当", 1, u"ms担当"},  {u"ka管理", u"sz重複敬称", 99, u""},
    };
    for (const Case &c : cases) {
        QString master;
        // Reset for each case: 99 is none of the kinds expected from a match, so finding it
        // afterwards means that the call did not set it.
        std::int16_t kind = 99;
        clt.Q_Typ(QString::fromUtf16(c.table), QString::fromUtf16(c.field), master, kind);
        EXPECT_EQ(kind, c.kind) << QString::fromUtf16(c.field).toStdString();
        EXPECT_EQ(master, QString::fromUtf16(c.master)) << QString::fromUtf16(c.field).toStdString();
    }
}

TEST_F(LookupSql, ACategoryListsTheCodesOfItsGroup)
{
    start(Naming::Prefixed, Main::LessonFile);
    // The group comes from the field name: without alias and prefix, A.sb継承 gives 継承. The typed
    // entry plays no part, so any text lists the whole group, in the order of no区分.
    const Candidates list = candidates(QStringLiteral("ms個人"), QStringLiteral("A.sb継承"), QStringLiteral("何でも"));
    EXPECT_EQ(list.sql, QStringLiteral(" Select sb区分,sz区分 From kb区分 Where sk群='継承' Order By no区分 "));
    EXPECT_TRUE(list.local);
    EXPECT_EQ(texts(list.sql, list.local),
              (QStringList{QStringLiteral("継続"), QStringLiteral("後任"), QStringLiteral("家族"), QStringLiteral("終了")}));
}

TEST_F(LookupSql, ATextFieldListsItsOwnNonEmptyValues)
{
    start(Naming::Prefixed, Main::LessonFile);
    // With an empty entry there is no Like condition, but empty values are still left out and each
    // value is listed once by grouping.
    const Candidates all = candidates(QStringLiteral("ms個人"), QStringLiteral("A.sz勤務先"), QString());
    EXPECT_EQ(all.sql, QStringLiteral(" Select sz勤務先 From ms個人  Where sz勤務先<>''  Group By sz勤務先 Order By sz勤務先"));
    EXPECT_FALSE(all.local);
    EXPECT_EQ(texts(all.sql),
              texts(QStringLiteral("Select Distinct sz勤務先 From ms個人 Where sz勤務先<>'' Order By sz勤務先")));

    // The leading \"=\" and the trailing asterisks are taken off before the search text is built:
    // \"=山田**\" becomes 山田 and then Like '山田%'.
    const Candidates yamada = candidates(QStringLiteral("ms個人"), QStringLiteral("A.sz個人"), QStringLiteral("=山田**"));
    EXPECT_EQ(yamada.entry, QStringLiteral("山田"));
    EXPECT_EQ(yamada.sql, QStringLiteral(" Select sz個人 From ms個人  Where sz個人 Like '山田%' And sz個人<>''  "
                                         "Group By sz個人 Order By sz個人"));
    const QStringList names = texts(yamada.sql);
    EXPECT_EQ(names.size(), 6);
    for (const QString &name : names)
        EXPECT_TRUE(name.startsWith(QStringLiteral("山田"))) << name.toStdString();

    // A \">\" after the field name asks for descending order. It is removed from the field, and
    // the list must be the exact reverse of the ascending one.
    const Candidates descending = candidates(QStringLiteral("ms個人"), QStringLiteral("A.sz個人>"), QStringLiteral("山田"));
    EXPECT_EQ(descending.field, QStringLiteral("A.sz個人"));
    EXPECT_TRUE(descending.sql.endsWith(QStringLiteral(" Desc")));
    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(texts(descending.sql), reversed);
}

TEST_F(LookupSql, TheKeyOfAReferenceTableListsItsLocalRowsWithTheirNames)
{
    start(Naming::Prefixed, Main::LessonMode);
    // The staff table is read from the local database, where the wildcard is \"*\"; statements for
    // the main database use \"%\". The flag therefore has to go along with the SQL when it is run.
    const Candidates staff = candidates(QStringLiteral("ms担当"), QStringLiteral("A.sk担当"), QStringLiteral("0"));
    EXPECT_TRUE(staff.local);
    EXPECT_EQ(staff.sql, QStringLiteral(" Select sk担当,sz担当 From ms担当 Where sk担当 Like '0*' Order By sk担当"));
    EXPECT_EQ(texts(staff.sql, staff.local), kStaffCodes);
    // Column 1 is the name beside the code. value(0) gives an empty string for an empty result, so
    // a failure shows as a mismatch and not as a crash.
    EXPECT_EQ(texts(staff.sql, staff.local, 1).value(0), QStringLiteral("佐伯　美紀"));
}

TEST_F(LookupSql, TheKeyOfAnotherTableListsTheValuesUsedThere)
{
    start(Naming::Prefixed, Main::LessonFile);
    // In ms個人 the same column is a reference to staff, so the candidates are the codes in use
    // there, grouped and read from the main database.
    const Candidates used = candidates(QStringLiteral("ms個人"), QStringLiteral("A.sk担当"), QStringLiteral("0"));
    EXPECT_FALSE(used.local);
    EXPECT_EQ(used.sql, QStringLiteral(" Select sk担当 From ms個人 Where sk担当 Like '0%' Group By sk担当 Order By sk担当"));
    EXPECT_EQ(texts(used.sql), kStaffCodes);

    // A work table lists the master named after the field, from the local copies.
    const Candidates work = candidates(QStringLiteral("wk集計"), QStringLiteral("A.sk担当"), QString());
    EXPECT_TRUE(work.local);
    // No entry means no Where at all, and the table name is not wk集計 but the master of sk担当.
    EXPECT_EQ(work.sql, QStringLiteral(" Select sk担当,sz担当 From ms担当 Order By sk担当"));
}

TEST_F(LookupSql, AnExternalReferenceJoinsTheReferencedTable)
{
    // The setting reads as table, field and referenced table: tb連絡先-sk連絡>ms連絡 makes the candidates
    // of that field depend on both tables.
    start(Naming::Prefixed, Main::LessonFile,
          {QStringLiteral("Update dbUsr Set sm外部 = '|tb連絡先-sk連絡>ms連絡|'")});
    const Candidates joined = candidates(QStringLiteral("tb連絡先"), QStringLiteral("A.sk連絡"), QStringLiteral("自"));
    EXPECT_FALSE(joined.local);
    // Both tables have a column sk連絡, so each use is qualified. The join limits the list to values
    // that also exist in ms連絡.
    EXPECT_EQ(joined.sql, QStringLiteral(" Select tb連絡先.sk連絡 From tb連絡先,ms連絡 Where tb連絡先.sk連絡=ms連絡.sk連絡 "
                                         "And (tb連絡先.sk連絡 Like '自%') Group By tb連絡先.sk連絡 Order By tb連絡先.sk連絡"));
    EXPECT_EQ(texts(joined.sql), QStringList{QStringLiteral("自宅")});
}

TEST_F(LookupSql, WithLocalReferenceTablesTheExternalReferenceIsReadLocally)
{
    // With this setting at 1 and the local reference tables of LessonMode, the same declaration
    // gives a plain query on ms連絡 alone: no join, \"*\" as the wildcard and the local flag set.
    services.terminalSettings[QStringLiteral("boAskLC")] = 1;
    start(Naming::Prefixed, Main::LessonMode,
          {QStringLiteral("Update dbUsr Set sm外部 = '|tb連絡先-sk連絡>ms連絡|'")});
    const Candidates local = candidates(QStringLiteral("tb連絡先"), QStringLiteral("A.sk連絡"), QStringLiteral("自"));
    EXPECT_TRUE(local.local);
    EXPECT_EQ(local.sql, QStringLiteral(" Select sk連絡 From ms連絡 Where sk連絡 Like '自*' Order By sk連絡"));
    EXPECT_EQ(texts(local.sql, local.local), QStringList{QStringLiteral("自宅")});
}

TEST_F(LookupSql, PlainNamesFindTheTablesOwnKeyInTheTableKeyMap)
{
    // The first list of statements fills the local settings and staff table, the second the main
    // database. Persons 1 and 2 share the staff code 02, so grouping has a duplicate to remove.
    start(Naming::Plain, Main::New,
          {QStringLiteral("Insert Into ms担当 (担当, 担当名, 並順) Values ('01', '佐伯', 10)"),
           QStringLiteral("Insert Into ms担当 (担当, 担当名, 並順) Values ('02', '大島', 20)"),
           QStringLiteral("Update dbUsr Set sm外部 = '|tb連絡先-連絡区分>ms連絡|'")},
          {QStringLiteral("Insert Into ms個人 (個人No, 氏名, 担当) Values (1, '山田', '02')"),
           QStringLiteral("Insert Into ms個人 (個人No, 氏名, 担当) Values (2, '佐藤', '02')"),
           QStringLiteral("Insert Into ms個人 (個人No, 氏名, 担当) Values (3, '鈴木', '01')")});
    const Candidates own = candidates(QStringLiteral("ms担当"), QStringLiteral("A.担当"), QString());
    EXPECT_TRUE(own.local);
    // Without prefixes the own key is listed alone; the prefixed mode adds the name column beside
    // it.
    EXPECT_EQ(own.sql, QStringLiteral(" Select 担当 From ms担当 Order By 担当"));
    EXPECT_EQ(texts(own.sql, own.local), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));

    // The alias K is cut off just as A is elsewhere, and the two persons with code 02 give one
    // candidate.
    const Candidates used = candidates(QStringLiteral("ms個人"), QStringLiteral("K.担当"), QStringLiteral("02"));
    EXPECT_FALSE(used.local);
    EXPECT_EQ(texts(used.sql), QStringList{QStringLiteral("02")});

    const Candidates names = candidates(QStringLiteral("ms個人"), QStringLiteral("K.氏名"), QStringLiteral("山"));
    EXPECT_EQ(texts(names.sql), QStringList{QStringLiteral("山田")});

    // The shared settings have no dbField rows: a key column's master is the table it keys.
    QString master;
    std::int16_t kind = 99;
    // 連絡区分 has four characters and is found as the key of ms連絡. The two characters of 担当 are too
    // few for this lookup, so its kind is 0 although a table ms担当 exists.
    clt.Q_Typ(QStringLiteral("ka管理"), QStringLiteral("連絡区分"), master, kind);
    EXPECT_EQ(master, QStringLiteral("ms連絡"));
    EXPECT_EQ(kind, 1);
    clt.Q_Typ(QStringLiteral("ka管理"), QStringLiteral("担当"), master, kind);  // shorter than three
    EXPECT_EQ(kind, 0);

    // An external reference without local reference tables leaves the caller's text.
    Candidates external;
    // The marker shows that Q_JknSq leaves the SQL alone in this case, so a caller must not take
    // the text for a new statement.
    external.sql = QStringLiteral("unchanged");
    external.field = QStringLiteral("A.連絡区分");
    clt.Q_JknSq(external.entry, external.field, QStringLiteral("tb連絡先"), external.sql, external.local);
    EXPECT_EQ(external.sql, QStringLiteral("unchanged"));
}

TEST_F(LookupSql, CandidatesDifferBetweenTheDialectsOnlyInTheirLiterals)
{
    start(Naming::Prefixed, Main::LessonFile);
    const Candidates jet = candidates(QStringLiteral("ms個人"), QStringLiteral("A.dy更新"), QStringLiteral("2023/12/5"));
    EXPECT_EQ(jet.sql, QStringLiteral(" Select dy更新 From ms個人  Where dy更新 = #12/5/2023# Group By dy更新 Order By dy更新"));
    // Running the statement proves that the date literal is accepted. The entry 2023/12/5 becomes
    // #12/5/2023#, with the month first.
    rows(jet.sql);
    // Switches only the dialect used to build SQL. The test database stays the same, so the second
    // statement is compared as text and not run; its day is padded to 05.
    Sys::iDbKnd = 3;
    const Candidates server = candidates(QStringLiteral("ms個人"), QStringLiteral("A.dy更新"), QStringLiteral("2023/12/5"));
    EXPECT_EQ(server.sql,
              QStringLiteral(" Select dy更新 From ms個人  Where dy更新 = '2023/12/05' Group By dy更新 Order By dy更新"));
}

TEST_F(LookupSql, HostileEntriesNarrowTheCandidatesOrNothing)
{
    start(Naming::Prefixed, Main::LessonFile);
    // Each kind of field gets an entry with extra SQL in it: text, code, number and date. The
    // whole entry has to count as one value, which matches no row.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"A.sz個人", u"山田' Or '1'='1"}, {u"A.sk担当", u"0' Or '1'='1"}, {u"A.no個人", u"1 Or 1=1"},
        {u"A.dy更新", u"2023/1/1' Or '1'='1"}, {u"A.sz個人", u"'; Delete From ms個人; --"},
    };
    for (const auto &[field, entry] : cases) {
        const Candidates list = candidates(QStringLiteral("ms個人"), QString::fromUtf16(field), QString::fromUtf16(entry));
        SCOPED_TRACE(list.sql.toStdString());
        EXPECT_TRUE(rows(list.sql).isEmpty());
    }
    // Counts the persons after all the entries have run, including the one that spells out a
    // Delete: the 420 rows must still be there.
    EXPECT_EQ(numbers(QStringLiteral("Select no個人 From ms個人")).size(), 420u);
}

TEST_F(LookupSql, ACodeRangeBecomesKeysAndNames)
{
    start(Naming::Prefixed, Main::LessonMode);
    // Entry and names are both results. The two ends are looked up by key, the entry gets \" = \"
    // in front, and the names are joined with the same \" - \" as the keys.
    QString entry = QStringLiteral("1019 - 1026"), names;
    clt.Q_ChkJkn(entry, QStringLiteral("A.no個人"), names, true);
    EXPECT_EQ(entry, QStringLiteral(" = 1019 - 1026"));
    EXPECT_EQ(names, QStringLiteral("山田　克己 - 山田　啓介"));

    // A code that is not a number finds nothing and is dropped.
    entry = QStringLiteral("1019 - 1' Or '1'='1");
    // The dropped end takes its separator along, so \" = 1019\" remains instead of a range with an
    // open end. The names of the previous call are replaced, not extended.
    clt.Q_ChkJkn(entry, QStringLiteral("A.no個人"), names, true);
    EXPECT_EQ(entry, QStringLiteral(" = 1019"));
    EXPECT_EQ(names, QStringLiteral("山田　克己"));
    EXPECT_TRUE(folder.ui.messages.empty());
}

TEST_F(LookupSql, ANameListFindsTheFirstMatchOfEachName)
{
    start(Naming::Prefixed, Main::LessonFile);
    // Not local: the names are looked up in the main database, "%" its wildcard.
    QString entry = QStringLiteral("山田,O'Brien,小林"), names;
    clt.Q_ChkJkn(entry, QStringLiteral("A.no個人"), names, false);
    // The prefix \" = \" is three characters long, so mid(3) leaves only the keys.
    const QStringList keys = entry.mid(3).split(QStringLiteral(" , "));
    const QStringList found = names.split(QStringLiteral(" , "));
    ASSERT_TRUE(entry.startsWith(QStringLiteral(" = ")));
    // Three names were typed but O'Brien matches nobody, so two keys and two names remain, in the
    // order typed. These sizes are asserted because the lines below index into the lists.
    ASSERT_EQ(keys.size(), 2);
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].startsWith(QStringLiteral("山田")));
    EXPECT_TRUE(found[1].startsWith(QStringLiteral("小林")));
    // Reads the name back by the key found, which shows that the two lists belong together item by
    // item.
    EXPECT_EQ(texts(QStringLiteral("Select sz個人 From ms個人 Where no個人 = ") + keys[0]), QStringList{found[0]});
    EXPECT_TRUE(folder.ui.messages.empty());

    entry = QStringLiteral("山田 - 佐藤");
    clt.Q_ChkJkn(entry, QStringLiteral("A.no個人"), names, false);
    EXPECT_TRUE(names.startsWith(QStringLiteral("山田")));
    EXPECT_TRUE(names.contains(QStringLiteral(" - 佐藤")));
}

TEST_F(LookupSql, EntriesWithoutARangeOrListAndFieldsWithoutATableStayAsTyped)
{
    start(Naming::Prefixed, Main::LessonFile);
    QString entry = QStringLiteral("1019"), names = QStringLiteral("old");
    clt.Q_ChkJkn(entry, QStringLiteral("A.no個人"), names, false);
    // One value without \" - \" or a comma is no range or list, so it gets no \" = \"; the
    // leftover names are cleared all the same.
    EXPECT_EQ(entry, QStringLiteral("1019"));
    EXPECT_EQ(names, QString());

    entry = QStringLiteral("a - b");
    clt.Q_ChkJkn(entry, QStringLiteral("A.sz勤務先"), names, false);
    // No table can be looked up for this field, so the values stay and only the prefix is added to
    // the range. In the list below, the \"=\" typed in front is taken away.
    EXPECT_EQ(entry, QStringLiteral(" = a - b"));
    EXPECT_EQ(names, QString());

    entry = QStringLiteral("=a,b");
    clt.Q_ChkJkn(entry, QStringLiteral("A.sz勤務先"), names, false);
    EXPECT_EQ(entry, QStringLiteral("a,b"));
}

TEST_F(LookupSql, ATableAndAliasBecomeASelectJoiningTheNamesOfItsMasters)
{
    start(Naming::Prefixed, Main::LessonFile);
    // The argument is input and output: a table with its alias goes in and the complete statement
    // comes out.
    QString sql = QStringLiteral("ms個人 K");
    clt.Q_GtMsSq(sql);
    EXPECT_TRUE(sql.startsWith(QStringLiteral(" Select K.no個人,K.sz個人,K.sa個人,")));
    // The master's name column stands directly after the code it explains. The master takes the
    // alias A, beside the caller's K.
    EXPECT_TRUE(sql.contains(QStringLiteral(",K.sk担当,A.sz担当,K.sk区分1,")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(",K.dy更新 From ms個人 K, ms担当 A Where K.sk担当=A.sk担当")));
    const platform::db::ResultSet persons = rows(sql);
    // The join drops persons without a matching staff row, so the full count of 420 shows that
    // each of them found a match.
    EXPECT_EQ(persons.rowCount(), 420);
    EXPECT_EQ(persons.columnCount(), 39);
}

TEST_F(LookupSql, TheRecentRowsComeFirstAndTheListIsAlwaysOrdered)
{
    start(Naming::Prefixed, Main::LessonFile);
    QString sql = QStringLiteral("Select A.no個人, A.sz個人 From ms個人 A Order By A.sz個人");
    clt.Q_CnvRcnt(sql);
    // The caller's order is replaced by the update date, with the first select item as the second
    // key. Jet's Top also returns rows that tie at the end, so the person number is what holds the
    // result to exactly 100.
    EXPECT_EQ(sql, QStringLiteral("Select Top 100 A.no個人, A.sz個人 From ms個人 A Order By A.dy更新 Desc, A.no個人 Desc"));
    const std::set<int> recent = numbers(sql);
    EXPECT_EQ(recent.size(), 100u);
    EXPECT_EQ(texts(sql, false, 1).value(0),
              texts(QStringLiteral("Select Top 1 sz個人 From ms個人 Order By dy更新 Desc, no個人 Desc")).value(0));

    // An unqualified first item leaves the update column unqualified too.
    sql = QStringLiteral("Select no個人, sz個人 From ms個人");
    clt.Q_CnvRcnt(sql);
    EXPECT_EQ(sql, QStringLiteral("Select Top 100 no個人, sz個人 From ms個人 Order By dy更新 Desc, no個人 Desc"));
    EXPECT_EQ(numbers(sql), recent);

    sql = QStringLiteral("Select A.no個人, A.sz個人 From ms個人 A");
    // A column given as second argument takes the place of the update date and is then the only
    // sort key.
    clt.Q_CnvRcnt(sql, QStringLiteral("A.no個人"));
    EXPECT_EQ(sql, QStringLiteral("Select Top 100 A.no個人, A.sz個人 From ms個人 A Order By A.no個人 Desc"));
    // The set is sorted, so its last element is the largest number; it must be among the first 100
    // in descending order.
    EXPECT_EQ(*numbers(sql).rbegin(), 1420);

    // A statement without an order is sorted by its first select item, leaving out Distinct and
    // the column's As name, or by the update date when recent rows come first. An existing order
    // is kept, also when written in small letters.
    const std::tuple<const char16_t *, bool, const char16_t *> orders[] = {
        {u"Select A.no個人, A.sz個人 From ms個人 A", false, u"Select A.no個人, A.sz個人 From ms個人 A Order By A.no個人"},
        {u"Select Distinct A.sk担当 As sk係 From ms個人 A", false,
         u"Select Distinct A.sk担当 As sk係 From ms個人 A Order By A.sk担当"},
        {u"Select A.no個人 From ms個人 A", true, u"Select A.no個人 From ms個人 A Order By A.dy更新 Desc"},
        {u"Select no個人 From ms個人", true, u"Select no個人 From ms個人 Order By dy更新 Desc"},
        {u"Select no個人 From ms個人 order by sz個人", false, u"Select no個人 From ms個人 order by sz個人"},
    };
    for (const auto &[before, recentFirst, after] : orders) {
        QString text = QString::fromUtf16(before);
        clt.Q_ChkSrt(text, recentFirst);
        EXPECT_EQ(text, QString::fromUtf16(after));
        // Runs each result, so an order the database would refuse, such as one by an item that a
        // Distinct query does not select, does not pass on its text alone.
        rows(text);
    }
}

}  // namespace
