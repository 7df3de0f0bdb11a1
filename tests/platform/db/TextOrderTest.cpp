// Text columns sort as the program's own text comparison does, so that a list sorted by the
// database and one sorted in the program agree, even past the basic plane.
#include "tests/platform/db/DbTestSupport.h"

#include "core/TextCompare.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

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

}  // namespace
