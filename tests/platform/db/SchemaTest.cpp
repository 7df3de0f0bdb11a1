// Jet's CREATE, ALTER and DROP: every Jet column type lands on the SQLite storage that keeps its
// values as Jet kept them, text columns compare as text, and indexes are named per table.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::DbError;
using platform::db::Route;

// The statement is prepared but never stepped: names and declared types come from its column list,
// so this works on an empty table too. Name and type are joined by one space, as in "nL INTEGER",
// in the order Select * gives the columns. The table name goes into the text between square
// brackets, so it must not hold a closing bracket.
QStringList declaredTypes(platform::db::Database &database, const QString &table)
{
    QStringList types;
    platform::db::Statement statement = database.prepare(QStringLiteral("Select * From [%1]").arg(table));
    for (const platform::db::ResultColumn &column : statement.columns())
        types.append(column.name + u' ' + column.declaredType);
    return types;
}

// Checks three things in turn on one table: the types it was declared with, the values it gives
// back after an insert, and how its text compares. A Text without a length becomes TEXT(255),
// while a Memo becomes TEXT with no length.
TEST(Schema, JetTypesBecomeTheirStorage)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("t.mdb"), QStringLiteral(
        "Create Table kTypes (no Counter, nL Long, nI Integer, nS Short, nB Byte, bo YesNo,\n"
        "  gD Double, gS Single, cs Currency, sT Text(20), sD Text, sM Memo, dy DateTime,\n"
        "  obL LongBinary, obO OLEObject);\n"));
    EXPECT_EQ(declaredTypes(*database, QStringLiteral("kTypes")),
              (QStringList{QStringLiteral("no INTEGER"), QStringLiteral("nL INTEGER"), QStringLiteral("nI INTEGER"),
                           QStringLiteral("nS INTEGER"), QStringLiteral("nB INTEGER"), QStringLiteral("bo INTEGER"),
                           QStringLiteral("gD REAL"), QStringLiteral("gS REAL"), QStringLiteral("cs REAL"),
                           QStringLiteral("sT TEXT(20)"), QStringLiteral("sD TEXT(255)"), QStringLiteral("sM TEXT"),
                           QStringLiteral("dy DATETIME"), QStringLiteral("obL BLOB"), QStringLiteral("obO BLOB")}));
    // Several values are given as another kind than their column, to show the column converting
    // them: the text '12' goes into a Long and the number 12 into a Text. The bytes are bound with
    // their length of 3, because the first one is zero and would otherwise end the array.
    ASSERT_TRUE(database->execute(QStringLiteral(
        "Insert Into kTypes (nL, bo, gD, cs, sT, sM, dy, obL) Values ('12', 2, '1.5', 12.34, 12, 'ＭＥＭＯ', #1/2/2003#, ?)"),
        {core::Variant(QByteArray("\x00\x01\xff", 3))}));
    // queryRows joins the columns with bars, writes dates between # signs and bytes as hex. The
    // counter filled itself in as 1, the YesNo kept its 2 rather than being reduced to a truth
    // value, and #1/2/2003# was read month first, as 2 January.
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no, nL, bo, gD, cs, sT, sM, dy, obL From kTypes")),
              QStringList{QStringLiteral("1|12|2|1.5|12.34|12|ＭＥＭＯ|#2003-01-02 00:00:00#|0001ff")});
    // The stored text is full-width capitals and the one sought is half-width small letters, so a
    // match shows that the comparison ignores both width and case.
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*) From kTypes Where sM = 'memo'")),
              QStringList{QStringLiteral("1")});
}

// A database opened anew knows the date columns of each of its tables by their declared type
// alone (no name here says date), also one added to a table made without any, and reads their
// values back as dates; a text holding a date stays a text.
TEST(Schema, DateColumnsOfEveryTableKnownOnOpen)
{
    db_test::TempDatabases temp;
    // kThree gets its date column only through Alter Table. kFour has no date column at all, but
    // its text looks exactly like a stored date, so a reader that judged by the value would
    // wrongly turn it into one. The returned connection is not kept, so what the next one knows
    // must come from the file.
    temp.create(QStringLiteral("dates.mdb"), QStringLiteral(
        "Create Table kOne (no Long, xWhen DateTime);\n"
        "Create Table kTwo (no Long, xText Text(20), xAlso DateTime);\n"
        "Create Table kThree (no Long, xText Text(20));\n"
        "Alter Table kThree Add xLater DateTime;\n"
        "Create Table kFour (no Long, xText Text(20));\n"
        "Insert Into kOne (no, xWhen) Values (1, #1/2/2003#);\n"
        "Insert Into kTwo (no, xText, xAlso) Values (1, 'a', #3/4/2005 06:07:08#);\n"
        "Insert Into kThree (no, xText, xLater) Values (1, 'b', #5/6/2007#);\n"
        "Insert Into kFour (no, xText) Values (1, '2009-08-07 00:00:00');\n"));
    auto reopened = temp.open(QStringLiteral("dates.mdb"), Route::Main);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(db_test::queryRows(*reopened, QStringLiteral("Select no, xWhen From kOne")),
              QStringList{QStringLiteral("1|#2003-01-02 00:00:00#")});
    EXPECT_EQ(db_test::queryRows(*reopened, QStringLiteral("Select xText, xAlso From kTwo")),
              QStringList{QStringLiteral("a|#2005-03-04 06:07:08#")});
    EXPECT_EQ(db_test::queryRows(*reopened, QStringLiteral("Select xText, xLater From kThree")),
              QStringList{QStringLiteral("b|#2007-05-06 00:00:00#")});
    // There are no # signs around the value here, unlike the three results above: that is what
    // shows it came back as a text.
    EXPECT_EQ(db_test::queryRows(*reopened, QStringLiteral("Select xText From kFour")),
              QStringList{QStringLiteral("2009-08-07 00:00:00")});
}

// Names are found as a statement finds them: letters in either case, a column only of its own
// table.
TEST(Schema, NamesResolveAsAStatementResolvesThem)
{
    db_test::TempDatabases temp;
    // The second table is there so that sk担当 exists somewhere in the database. Asking for it in
    // ms個人 must still fail, which a search over the columns of all tables would get wrong.
    auto database = temp.create(QStringLiteral("t.mdb"), QStringLiteral(
        "Create Table ms個人 (no個人 Long, sa個人 Text(50));\n"
        "Create Table ms担当 (sk担当 Text(2));\n"));
    struct Case {
        const char16_t *table, *column;  // a null column asks for the table alone
        bool found;
    };
    // ms連絡 is never created, so it must fail both alone and together with a column that another
    // table does have.
    const Case cases[] = {
        {u"ms個人", nullptr, true},  {u"MS個人", nullptr, true},    {u"ms連絡", nullptr, false},
        {u"ms個人", u"no個人", true}, {u"ms個人", u"NO個人", true}, {u"ms個人", u"sk担当", false},
        {u"ms連絡", u"no個人", false},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromUtf16(c.table);
        // A null pointer becomes a null QString, which resolves takes as a question about the
        // table alone.
        const QString column = c.column ? QString::fromUtf16(c.column) : QString();
        EXPECT_EQ(database->resolves(table, column), c.found) << table.toStdString() << " " << column.toStdString();
    }
}

TEST(Schema, KeysDefaultsAndNotNullAsWritten)
{
    db_test::TempDatabases temp;
    // Both tables have an index called saDoc and a constraint called PrimaryKey. SQLite keeps
    // index names unique in the whole database, so the names have to be made distinct per table
    // for this script to run at all.
    auto database = temp.create(QStringLiteral("t.mdb"), QStringLiteral(
        "Create Table msMbx( noMbx Long Constraint PrimaryKey Primary Key, sa文書 text(1), no文書 long,\n"
        "  sz表題 text(50) Not Null Default \"\", st文書 memo, dy登録 datetime Default Now(), dy更新 datetime);\n"
        "Create Index saDoc On msMbx (sa文書 Asc, no文書 Asc);\n"
        "Create Table ka伝票 (sk伝票 Text(20), no伝票 Long Default 0, Constraint PrimaryKey Primary Key (sk伝票));\n"
        "Create Index saDoc On ka伝票 (no伝票);\n"));
    // The columns with defaults are left out on purpose, so that the next query shows what the
    // defaults put in.
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into msMbx (noMbx, sa文書) Values (1, 'a')")));
    // The moment of the insert can't be known exactly, so the date is only checked to lie between
    // a fixed day and now, which gives 1. Nothing stands before the first bar because sz表題
    // defaulted to the empty text; dy更新 has no default and reads as Null.
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral(
                  "Select sz表題, dy登録 <= Now And dy登録 > #1/1/2020#, dy更新 From msMbx")),
              QStringList{QStringLiteral("|1|Null")});
    // Only noMbx repeats here. The pair in saDoc differs from the first row's, and that index is
    // not unique, so the refusal comes from the primary key.
    EXPECT_FALSE(database->execute(QStringLiteral("Insert Into msMbx (noMbx, sa文書) Values (1, 'b')")));
    EXPECT_EQ(database->lastError().code, DbError::Code::Constraint);
    // Text keys are unique without regard to case, as in Jet.
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into ka伝票 (sk伝票) Values ('ms個人')")));
    EXPECT_FALSE(database->execute(QStringLiteral("Insert Into ka伝票 (sk伝票) Values ('MS個人')")));
    // The key was declared as a named constraint at the end of the table; the answer is the column
    // it covers, not the constraint's name.
    EXPECT_EQ(database->primaryKey(QStringLiteral("ka伝票")), QStringList{QStringLiteral("sk伝票")});
    // The second drop fails because the name is gone from this table, and the third succeeds
    // because msMbx still has its own saDoc. Dropping by bare name alone would mix the two up.
    ASSERT_TRUE(database->execute(QStringLiteral("Drop Index saDoc On ka伝票")));
    EXPECT_FALSE(database->execute(QStringLiteral("Drop Index saDoc On ka伝票")));
    EXPECT_TRUE(database->execute(QStringLiteral("Drop Index saDoc On msMbx")));
}

// An index may hold the reading folded to hiragana (the reading search's ranges use it); no other
// expression is taken.
TEST(Schema, AnIndexHoldsTheFoldedReadingAndNoOtherExpression)
{
    db_test::TempDatabases temp;
    // The readings are written in hiragana, half-width katakana and full-width katakana, with one
    // in Latin letters, so that the range below is right only if all kana are folded to one
    // script.
    auto database = temp.create(QStringLiteral("t.mdb"), QStringLiteral(
        "Create Table ms個人 (no個人 Long Primary Key, sa個人 Text(50));\n"
        "Create Index 個人_ふりがな On ms個人 (KanaFold(sa個人));\n"
        "Insert Into ms個人 Values (1, 'こばやし');\n"
        "Insert Into ms個人 Values (2, 'ｶﾀｵｶ');\n"
        "Insert Into ms個人 Values (3, 'サトウ');\n"
        "Insert Into ms個人 Values (4, 'abc');\n"));
    // The range takes readings from か up to but not including さ. こばやし lies inside it, and ｶﾀｵｶ
    // does once folded to かたおか; サトウ folds to さとう, which is past the end, and abc sorts before か.
    const QString range = QStringLiteral("From ms個人 K Where KanaFold(K.sa個人) >= 'か' And KanaFold(K.sa個人) < 'さ'");
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no個人 ") + range + QStringLiteral(" Order By no個人")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_FALSE(database->execute(QStringLiteral("Create Index bad On ms個人 (Left(sa個人))")));
}

TEST(Schema, AlterTableAddsAndDropsColumns)
{
    db_test::TempDatabases temp;
    // The row goes in before any column is added, so the test sees what an existing row gets from
    // Alter Table.
    auto database = temp.create(QStringLiteral("t.mdb"), QStringLiteral(
        "Create Table ka共有 (no共有 Long Primary Key, sa端末 Text(50));\n"
        "Insert Into ka共有 (no共有, sa端末) Values (1, 'PC1');\n"));
    ASSERT_TRUE(database->execute(QStringLiteral("Alter Table ka共有 Add nsLcSz Long")));
    // Add is taken with or without the word Column. The default holds a comma inside its quotes,
    // which must not be read as the end of the definition, and the row already present receives
    // it.
    ASSERT_TRUE(database->execute(QStringLiteral("Alter Table ka共有 Add Column sz重複敬称 Text(255) Default '様,殿'")));
    ASSERT_TRUE(database->execute(QStringLiteral("Alter Table ka共有 Add dy同期 DateTime")));
    // The date is given as a text with the year first, a one-digit month and day and no seconds;
    // it reads back below as a full date.
    ASSERT_TRUE(database->execute(QStringLiteral("Update ka共有 Set nsLcSz = 4096, dy同期 = '2011/3/4 5:06'")));
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select * From ka共有")),
              QStringList{QStringLiteral("1|PC1|4096|様,殿|#2011-03-04 05:06:00#")});
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no共有 From ka共有 Where sz重複敬称 Like '様%'")),
              QStringList{QStringLiteral("1")});
    ASSERT_TRUE(database->execute(QStringLiteral("Alter Table ka共有 Drop Column nsLcSz")));
    EXPECT_FALSE(database->hasField(QStringLiteral("ka共有"), QStringLiteral("nsLcSz")));
}

// The tables that carry a field follow every change of the schema, this connection's or
// another's, though the answer is kept between them.
TEST(Schema, TablesWithAFieldFollowTheSchemaWhoeverChangesIt)
{
    db_test::TempDatabases temp;
    // The second table spells the field NO個人 and must still be found under no個人. ka共有 starts
    // without the field and gains it later.
    auto database = temp.create(QStringLiteral("t.mdb"), QStringLiteral(
        "Create Table ms個人 (no個人 Long Primary Key, sa個人 Text(50));\n"
        "Create Table tb連絡先 (no連絡先 Long Primary Key, NO個人 Long);\n"
        "Create Table ka共有 (no共有 Long);\n"));
    const QStringList both{QStringLiteral("ms個人"), QStringLiteral("tb連絡先")};
    EXPECT_EQ(database->tablesWithField(QStringLiteral("no個人")), both);
    // Nothing has changed since the call above, so this one may be answered from what was kept and
    // must give the same list.
    EXPECT_EQ(database->tablesWithField(QStringLiteral("no個人")), both);

    // 賀 (U+8CC0) sorts before 連 (U+9023), so the new table has to appear in the middle of the
    // list, not at its end.
    ASSERT_TRUE(database->execute(QStringLiteral("Create Table tb賀状履歴 (nk年次 Long, no個人 Long)")));
    EXPECT_EQ(database->tablesWithField(QStringLiteral("no個人")),
              (QStringList{QStringLiteral("ms個人"), QStringLiteral("tb賀状履歴"), QStringLiteral("tb連絡先")}));

    // These changes do not pass through the first connection, so it has to notice by itself that
    // its kept answer is stale. One of them removes a table from the list, the other adds a field
    // to a table that was there all along.
    auto other = temp.open(QStringLiteral("t.mdb"), Route::Main);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->execute(QStringLiteral("Drop Table tb賀状履歴")));
    ASSERT_TRUE(other->execute(QStringLiteral("Alter Table ka共有 Add no個人 Long")));
    EXPECT_EQ(database->tablesWithField(QStringLiteral("no個人")),
              (QStringList{QStringLiteral("ka共有"), QStringLiteral("ms個人"), QStringLiteral("tb連絡先")}));
}

TEST(Schema, AnAutomaticNumberIsTheKey)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("t.mdb"),
                                QStringLiteral("Create Table zLOG (noMsg Counter Primary Key, sMsg Text(255));\n"));
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into zLOG (sMsg) Values ('a')")));
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into zLOG (sMsg) Values ('b')")));
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select noMsg, sMsg From zLOG Order By noMsg Desc")),
              (QStringList{QStringLiteral("2|b"), QStringLiteral("1|a")}));
    // SQLite numbers rows automatically only through an integer primary key, and a table has just
    // one primary key. A counter next to a key on another column therefore can't be had, and the
    // statement is refused.
    EXPECT_FALSE(database->execute(QStringLiteral("Create Table t2 (no Counter, k Long, Primary Key (k))")));
}

}  // namespace
