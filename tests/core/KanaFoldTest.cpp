#include "core/KanaFold.h"

#include <gtest/gtest.h>

namespace {

// Readings in any kana script and width fold to one hiragana form; anything else stays as written.
TEST(KanaFold, EveryKanaScriptFoldsToHiraganaAndTheRestStays)
{
    const struct {
        const char16_t *text;
        const char16_t *folded;
    } cases[] = {
        {u"おおた", u"おおた"},          {u"コバヤシ", u"こばやし"},    {u"ｶﾀｵｶ", u"かたおか"},
        {u"ｶﾞｯｺｳ ﾊﾟﾝ", u"がっこう ぱん"}, {u"ヴァイオリン", u"ゔぁいおりん"}, {u"ｳﾞｨ", u"ゔぃ"},
        {u"ラーメン", u"らーめん"},       {u"abc 123", u"abc 123"},      {u"ＡＢＣ", u"ＡＢＣ"},
        {u"山田 ヤマダ", u"山田 やまだ"}, {u"", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(core::kanaFold(QString::fromUtf16(c.text)), QString::fromUtf16(c.folded));
    }
}

}  // namespace
