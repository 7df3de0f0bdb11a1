// The program's bar as its host designs it, the design file shipped with the shell: the
// control's persisted stream.
#include "KeybarFixtures.h"

#include "tests/support/TestPaths.h"

#include "platform/com/MemoryStream.h"

#include <QFile>

namespace keybartest {
namespace {

TEST(DesignFile, TheProgramsBarHoldsKeySetsFAndCInGroupsOfFourFourAndOneWithStyleSetDef)
{
    QFile file(testing_support::sourcePath(QStringLiteral("shell/resources/uFky.fkb")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ComPtr<Fkey> control = newControl();
    // Load has to succeed before anything is compared: after a failed load the getters would still
    // answer with the defaults of a new control, such as "5|5|2" for the groups.
    ASSERT_EQ(control->Load(make<MemoryStream>(file.readAll()).get()), S_OK);

    QString groups;
    control->get_ColGroups(&groups);
    EXPECT_EQ(groups, u"4|4|1"_s);
    EXPECT_EQ(control->rows(), 1);
    EXPECT_TRUE(control->showTips());
    EXPECT_FALSE(control->keyRepeat());
    std::int32_t count = 0;
    keySets(*control)->get_Count(&count);
    ASSERT_EQ(count, 2);
    ComPtr<IFkKeySet> second;
    // Items are counted from 1, so 2 is the last one. The fatal check on the count above guards
    // the dereference of second below.
    keySets(*control)->get_Item(Variant::i4(2), second.put());
    QString key;
    second->get_Key(&key);
    EXPECT_EQ(key, u"C"_s);
    EXPECT_EQ(control->activeKeySet()->key(), u"F"_s);
    // Fatal on purpose, because a control starts without an active style set and the next line
    // dereferences it.
    ASSERT_TRUE(control->activeStyleSet());
    EXPECT_EQ(control->activeStyleSet()->key(), u"Def"_s);
    QString face;
    control->activeStyleSet()->get_FontName(&face);
    EXPECT_EQ(face, u"ＭＳ Ｐゴシック"_s);
}

}  // namespace
}  // namespace keybartest
