// What the control tells a design-time property browser.
#include "KeybarFixtures.h"

#include "platform/com/IPropertyBrowsing.h"
#include "platform/com/IPropertyPage.h"

namespace keybartest {
namespace {

// The vector comparison fixes the order as well as the set of pages.
TEST(Browsing, ThePagesAreTheControlsThreeThenTheStockPictureAndColourPages)
{
    ComPtr<Fkey> control = newControl();
    std::vector<Guid> pages;
    ASSERT_EQ(control->GetPages(&pages), S_OK);
    EXPECT_EQ(pages, (std::vector<Guid>{CLSID_GenPg, CLSID_StylePg, CLSID_KeyPg, CLSID_StockPicturePage, CLSID_StockColorPage}));
}

TEST(Browsing, DisplayStringsNameTheActiveSetsAndTheEnumeratedValues)
{
    ComPtr<Fkey> control = newControl();
    // Pointer and border style are set first so that their strings show the value set; Appearance
    // and ButtonStyle are read as a new control has them.
    control->put_MousePointer(fkCustom);
    control->put_BorderStyle(fkNoBorder);
    const std::pair<DispId, QString> shown[] = {
        {DISPID_ActiveKeySet, u"Default"_s},       {DISPID_ActiveStyleSet, u"None"_s},
        {DISPID_Appearance, u"1 - 3D浮き出し"_s},  {DISPID_BorderStyle, u"0 - なし"_s},
        {DISPID_ButtonStyle, u"0 - Windows 95ｽﾀｲﾙ"_s}, {DISPID_MousePointer, u"99 - ﾕｰｻﾞｰ定義"_s},
    };
    for (const auto &[id, text] : shown) {
        QString display;
        EXPECT_EQ(control->GetDisplayString(id, &display), S_OK) << id;
        EXPECT_EQ(display, text);
    }
    QString display;
    // S_FALSE is a success code, so a caller that tests with SUCCEEDED alone cannot tell this
    // answer from S_OK; the code itself has to be compared.
    EXPECT_EQ(control->GetDisplayString(DISPID_ColGroups, &display), S_FALSE);
}

TEST(Browsing, EnumeratedPropertiesOfferTheirChoicesAndTheLastPointerChoiceIs99)
{
    ComPtr<Fkey> control = newControl();
    QStringList strings;
    std::vector<std::uint32_t> cookies;
    ASSERT_EQ(control->GetPredefinedStrings(DISPID_MousePointer, &strings, &cookies), S_OK);
    ASSERT_EQ(strings.size(), 17);
    EXPECT_EQ(strings.last(), u"99 - ﾕｰｻﾞｰ定義"_s);
    Variant value;
    // The cookie is handed back as received. With 17 choices the last stands at index 16, yet its
    // value is 99, so position and value must not be mixed up.
    ASSERT_EQ(control->GetPredefinedValue(DISPID_MousePointer, cookies.back(), &value), S_OK);
    EXPECT_EQ(value.type(), VT_I4);
    EXPECT_EQ(value.integerValue(), fkCustom);

    // The lists still hold the 17 pointer choices here, so the call has to replace their contents,
    // not append to them.
    ASSERT_EQ(control->GetPredefinedStrings(DISPID_Appearance, &strings, &cookies), S_OK);
    EXPECT_EQ(strings, (QStringList{u"0 - 平面"_s, u"1 - 3D浮き出し"_s, u"2 - 3Dくぼみ"_s, u"3 - 3Dﾌﾚｰﾑ"_s}));
    EXPECT_EQ(cookies, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    ASSERT_EQ(control->GetPredefinedValue(DISPID_Appearance, 2, &value), S_OK);
    EXPECT_EQ(value.integerValue(), 2);

    // Three refusals are told apart: Rows has no list and gives S_FALSE, a null output gives
    // E_POINTER, and asking for a value of Rows gives E_FAIL.
    EXPECT_EQ(control->GetPredefinedStrings(DISPID_Rows, &strings, &cookies), S_FALSE);
    EXPECT_EQ(control->GetPredefinedStrings(DISPID_Appearance, nullptr, &cookies), E_POINTER);
    EXPECT_EQ(control->GetPredefinedValue(DISPID_Rows, 0, &value), E_FAIL);
}

TEST(Browsing, OnlyTheActiveSetsMapToAPage)
{
    ComPtr<Fkey> control = newControl();
    for (DispId id : {DISPID_ActiveKeySet, DISPID_ActiveStyleSet}) {
        // Declared inside the loop, so the page found for the first property cannot pass as the
        // answer for the second.
        Guid page;
        EXPECT_EQ(control->MapPropertyToPage(id, &page), S_OK);
        EXPECT_EQ(page, CLSID_GenPg);
    }
    Guid page;
    // Rows is neither of the two properties above and gets E_NOTIMPL instead of a page.
    EXPECT_EQ(control->MapPropertyToPage(DISPID_Rows, &page), E_NOTIMPL);
}

TEST(Browsing, EveryPropertyHasACategoryAndOnlyLayoutIsTheControlsOwn)
{
    ComPtr<Fkey> control = newControl();
    // 1 is the control's own category, expected here for GroupSpacing and MarginTop. The bare id
    // 12345 still gets S_OK and falls into Misc.
    const std::pair<DispId, std::int32_t> categories[] = {
        {DISPID_Enabled, PROPCAT_Behavior},      {DISPID_InteractiveMouse, PROPCAT_Behavior},
        {DISPID_BackColor, PROPCAT_Appearance},  {DISPID_Rows, PROPCAT_Appearance},
        {DISPID_ColGroups, PROPCAT_Appearance},  {DISPID_GroupSpacing, 1},
        {DISPID_MarginTop, 1},                   {DISPID_MousePointer, PROPCAT_Misc},
        {DISPID_ActiveKeySet, PROPCAT_Misc},     {DISPID_Version, PROPCAT_Misc},
        {12345, PROPCAT_Misc},
    };
    for (const auto &[id, expected] : categories) {
        // Reset for each row, so an answer from the row before cannot pass for this one.
        PropCat category = PROPCAT_Appearance;
        EXPECT_EQ(control->MapPropertyToCategory(id, &category), S_OK);
        EXPECT_EQ(category, expected) << id;
    }
    QString name;
    // Asked for in Japanese, 0x0411, the name is still Layout. PROPCAT_Misc, a standard category,
    // is refused with E_FAIL.
    EXPECT_EQ(control->GetCategoryName(static_cast<PropCat>(1), 0x0411, &name), S_OK);
    EXPECT_EQ(name, u"Layout"_s);
    EXPECT_EQ(control->GetCategoryName(PROPCAT_Misc, 0x0409, &name), E_FAIL);
}

TEST(Browsing, TheColourAndPicturePropertiesAreListedForTheStockPages)
{
    // Asks the object for IPropertyTypes and keeps the names of one kind in the order listed, so
    // the comparisons below fix that order too.
    const auto ofKind = [](IUnknown *object, PropertyKind kind) {
        std::vector<PropertyDescription> properties;
        EXPECT_EQ(queryInterface<IPropertyTypes>(object)->GetProperties(&properties), S_OK);
        QStringList names;
        for (const PropertyDescription &property : properties)
            if (property.kind == kind)
                names << property.name;
        return names;
    };
    ComPtr<Fkey> control = newControl();
    EXPECT_EQ(ofKind(static_cast<IFkey *>(control.get()), PropertyKind::Color), (QStringList{u"BackColor"_s, u"PressColor"_s}));
    EXPECT_EQ(ofKind(static_cast<IFkey *>(control.get()), PropertyKind::Picture), QStringList{u"MouseIcon"_s});
    ComPtr<FkStyleSet> style = make<FkStyleSet>(u"S"_s);
    EXPECT_EQ(ofKind(static_cast<IFkStyleSet *>(style.get()), PropertyKind::Color),
              (QStringList{u"BackColor"_s, u"BorderColor"_s, u"ForeColor"_s}));
    // Made with a null first argument: listing the properties has to work without it.
    ComPtr<FkKeyItem> item = make<FkKeyItem>(nullptr, u"F1"_s);
    EXPECT_EQ(ofKind(static_cast<IFkKeyItem *>(item.get()), PropertyKind::Color),
              (QStringList{u"BackColor"_s, u"ForeColor"_s, u"MaskColor"_s}));
}

}  // namespace
}  // namespace keybartest
