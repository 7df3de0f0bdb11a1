// Text columns sort as the program's own text comparison does, so that a list sorted by the
// database and one sorted in the program agree, even past the basic plane.
#include "tests/platform/db/DbTestSupport.h"

#include "platform/db/TextFold.h"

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

// Texts that share their beginning, differ inside a character of several bytes, or only in
// letter case or width after it: every pair orders as the program compares them.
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
        }
    }
}

}  // namespace
