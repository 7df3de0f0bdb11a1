// Text columns sort as the program's own text comparison does, so that a list sorted by the
// database and one sorted in the program agree, even past the basic plane.
#include "tests/platform/db/DbTestSupport.h"

#include "platform/db/TextFold.h"

#include "core/Convert.h"
#include "core/TextCompare.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QString key(const QString &text)
{
    QString folded = QStringLiteral("room left from a longer key");
    platform::db::textfold::foldKey(text, folded);
    return folded;
}

// The table the database compares with folds every unit as the program's function does, in the
// blocks the table fills without asking the function as well.
TEST(TextOrder, EveryUnitFoldsAsTheProgramFoldsIt)
{
    int differing = 0;
    for (int unit = 0; unit < 0x10000; ++unit) {
        if (platform::db::textfold::fold(char16_t(unit)) != core::foldForCompare(char16_t(unit))) {
            ADD_FAILURE() << "unit " << std::hex << unit;
            if (++differing == 10)
                break;
        }
    }
}

TEST(TextOrder, TheDatabaseSortsAsTheProgramCompares)
{
    const QStringList texts{QStringLiteral("b"),         QStringLiteral("Ａc"),
                            QStringLiteral("a"),         QStringLiteral("ｱ"),
                            QStringLiteral("あ"),        QStringLiteral("ア"),
                            QStringLiteral("𠮷野家"),    QStringLiteral("\uE000私用"),
                            QStringLiteral("吉野家"),    QStringLiteral("z\u3000x"),
                            QStringLiteral("Z!"),        QStringLiteral("１０"),
                            QStringLiteral("9"),         QStringLiteral("É"),
                            QStringLiteral("")};
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("t.mdb"),
                                QStringLiteral("Create Table t (no Long, sz Text(20));\n"));
    for (qsizetype i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (?, ?)"), {int(i), texts[i]}));

    QStringList expected = texts;
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return core::compareText(a, b) < 0; });
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sz From t Order By sz")), expected);
    // Equal as text is equal as a key too: "z　x" (ideographic space) finds "Z X".
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no From t Where sz = 'Z X'")),
              QStringList{QStringLiteral("9")});
}

// Texts that share their beginning, differ inside a character of several bytes, or only in
// letter case or width after it: every pair orders as the program compares them, by the
// database's comparison and by their keys.
TEST(TextOrder, TextsWithACommonBeginningCompareAsTheProgramCompares)
{
    const QStringList texts{QStringLiteral("得意先1"),  QStringLiteral("得意先10"), QStringLiteral("得意先あ"),
                            QStringLiteral("得意先ぃ"), QStringLiteral("得意先ア"), QStringLiteral("得意先ｱ"),
                            QStringLiteral("Key"),      QStringLiteral("KEY"),      QStringLiteral("ＫＥＹa"),
                            QStringLiteral("KEYa"),     QStringLiteral("KEYb"),     QStringLiteral("𠮷a"),
                            QStringLiteral("𠮷b"),      QStringLiteral("\U0002000Ba"), QStringLiteral("")};
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            const QByteArray x = a.toUtf8(), y = b.toUtf8();
            EXPECT_EQ(sign(platform::db::textfold::compareUtf8(x.constData(), int(x.size()), y.constData(), int(y.size()))),
                      sign(core::compareText(a, b)))
                << a.toStdString() << " : " << b.toStdString();
            EXPECT_EQ(sign(key(a).compare(key(b))), sign(core::compareText(a, b)))
                << a.toStdString() << " : " << b.toStdString();
        }
    }
}

// Trailing blanks, half-width or full-width (which folds to half-width), are no part of a text,
// as in Jet's "=" and sort; blanks before or between characters count, and so does a character
// below the blank after them.
TEST(TextOrder, TrailingBlanksAreIgnored)
{
    const struct {
        const char16_t *a;
        const char16_t *b;
        int order;
    } cases[] = {
        {u" ", u"", 0},          {u"   ", u"", 0},        {u"a ", u"a", 0},         {u"a  ", u"a ", 0},
        {u"a\u3000", u"a", 0},   {u"a \u3000 ", u"a", 0}, {u"A ", u"ａ", 0},         {u"Ａｂ　", u"ab", 0},
        {u"a", u"a  b", -1},     {u"a ", u"a  b", -1},    {u"a b", u"ab", -1},      {u" a", u"a", -1},
        {u"a!", u"a ", 1},       {u"a \t", u"a", 1},      {u"a \t", u"a  ", 1},     {u"a", u"a\t", -1},
        {u"", u"\t", -1},        {u"", u"a", -1},         {u"𠮷 ", u"𠮷", 0},       {u"𠮷 a", u"𠮷", 1},
    };
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const auto &c : cases) {
        const QByteArray x = QString::fromUtf16(c.a).toUtf8(), y = QString::fromUtf16(c.b).toUtf8();
        SCOPED_TRACE('"' + x.toStdString() + "\" : \"" + y.toStdString() + '"');
        EXPECT_EQ(sign(platform::db::textfold::compareUtf8(x.constData(), int(x.size()), y.constData(), int(y.size()))),
                  c.order);
        EXPECT_EQ(sign(platform::db::textfold::compareUtf8(y.constData(), int(y.size()), x.constData(), int(x.size()))),
                  -c.order);
        // A text's key stands for it: equal, and in order, as the comparison has it.
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(sign(key(a).compare(key(b))), c.order);
        EXPECT_EQ(key(a) == key(b), c.order == 0);
    }
}

// Every comparison of the database agrees: conditions, sort, grouping, Distinct and an index;
// Like still sees the blanks.
TEST(TextOrder, TheDatabaseIgnoresTrailingBlanksButLikeDoesNot)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("t.mdb"),
                                QStringLiteral("Create Table t (no Long, sz Text(20));\n"
                                               "Create Index sz On t (sz);\n"
                                               "Create Table k (sk Text(20), Constraint PrimaryKey Primary Key (sk));\n"));
    const QStringList texts{QStringLiteral(""),   QStringLiteral(" "),    QStringLiteral("a"),
                            QStringLiteral("a "), QStringLiteral("a  b"), QStringLiteral("b")};
    for (qsizetype i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (?, ?)"), {int(i + 1), texts[i]}));
    const auto rows = [&](const char *sql) { return db_test::queryRows(*database, QString::fromUtf8(sql)).join(u','); };
    EXPECT_EQ(rows("Select no From t Where sz = '' Order By no"), QStringLiteral("1,2"));
    EXPECT_EQ(rows("Select no From t Where sz = ' ' Order By no"), QStringLiteral("1,2"));
    EXPECT_EQ(rows("Select no From t Where sz <> '' Order By no"), QStringLiteral("3,4,5,6"));
    EXPECT_EQ(rows("Select no From t Where sz = 'A' Order By no"), QStringLiteral("3,4"));
    EXPECT_EQ(rows("Select no From t Where sz < 'a' Order By no"), QStringLiteral("1,2"));
    EXPECT_EQ(rows("Select no From t Where sz > 'a ' Order By no"), QStringLiteral("5,6"));
    EXPECT_EQ(rows("Select no From t Order By sz Desc, no"), QStringLiteral("6,5,3,4,1,2"));
    EXPECT_EQ(rows("Select Count(*) From t Group By sz Order By sz"), QStringLiteral("2,2,1,1"));
    EXPECT_EQ(rows("Select Count(*) From (Select Distinct sz From t) As d"), QStringLiteral("4"));
    EXPECT_EQ(rows("Select no From t Where sz Like 'a' Order By no"), QStringLiteral("3"));
    EXPECT_EQ(rows("Select no From t Where sz Like '' Order By no"), QStringLiteral("1"));
    EXPECT_EQ(rows("Select no From t Where sz Like 'a %' Order By no"), QStringLiteral("4,5"));
    // A text key takes no second value that differs only in trailing blanks.
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into k Values ('k1')")));
    EXPECT_FALSE(database->execute(QStringLiteral("Insert Into k Values ('k1 ')")));
    EXPECT_EQ(database->lastError().code, platform::db::DbError::Code::Constraint);
}

// The bound above a prefix: every text that begins with the prefix sorts below it, whatever
// follows (a character past the basic plane, U+FFFF), and the next texts do not.
TEST(TextOrder, TheBoundAboveAPrefixHoldsWhateverFollowsIt)
{
    db_test::TempDatabases temp;
    auto database = temp.create(QStringLiteral("t.mdb"), QStringLiteral("Create Table t (no Long, sz Text(20));\n"));
    const QStringList texts{QStringLiteral("よし"),         QStringLiteral("よしい"),   QStringLiteral("よし𠮷"),
                            QStringLiteral("よし\uFFFF"),   QStringLiteral("よじ"),     QStringLiteral("よ"),
                            QStringLiteral("AT"),           QStringLiteral("at\uFFFF"), QStringLiteral("a@x"),
                            QStringLiteral("aa"),           QStringLiteral("ａ＠")};
    for (qsizetype i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (?, ?)"), {int(i + 1), texts[i]}));
    const struct {
        QString prefix, rows;
    } cases[] = {{QStringLiteral("よし"), QStringLiteral("1,2,3,4")},
                 {QStringLiteral("At"), QStringLiteral("7,8")},
                 {QStringLiteral("a@"), QStringLiteral("9,11")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prefix.toStdString());
        const QString bound = platform::db::textfold::aboveEveryTextBeginningWith(c.prefix);
        const auto rows = database->query(QStringLiteral("Select no From t Where sz >= ? And sz < ? Order By no"),
                                          {c.prefix, bound});
        ASSERT_TRUE(rows);
        QStringList numbers;
        for (qsizetype r = 0; r < rows->rowCount(); ++r)
            numbers << core::CStr(rows->value(r, 0));
        EXPECT_EQ(numbers.join(u','), c.rows) << "bound " << bound.toStdString();
    }
    EXPECT_EQ(platform::db::textfold::aboveEveryTextBeginningWith(QStringLiteral("\uFFFF")), QString());
}

}  // namespace
