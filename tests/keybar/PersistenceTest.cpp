/*
 * Saves controls to streams, storages and property bags in memory, loads them into other controls
 * and checks the values, the sets and the error codes. Bytes builds streams by hand, so the format
 * is compared with a second description and not only with what the control itself can read back.
 * furnishedControl and expectFurnished are a pair: the first sets the values that the second looks
 * for after a load. Several tests change or cut streams by position and so depend on the field
 * order: a header, two 32-bit numbers, the property values, the style sets, the key sets and the
 * two active keys.
 */
#include "KeybarFixtures.h"

#include "platform/com/MemoryPropertyBag.h"
#include "platform/com/MemoryStorage.h"
#include "platform/com/MemoryStream.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace keybartest {
namespace {

// Writes the expected bytes of a stream, independently of the control's own writer.
struct Bytes {
    // The methods append here and return the object itself, so a chain of calls reads in stream
    // order.
    QByteArray data;

    Bytes &raw(const char *hex)
    {
        data += QByteArray::fromHex(hex);
        return *this;
    }
    // The type fixes the width, with the lowest byte first: 870 as std::int32_t becomes 66 03 00
    // 00. Callers therefore name the type wherever a literal alone would leave the width in doubt.
    template <class T>
    Bytes &number(T value)
    {
        QByteArray bytes(sizeof(T), '\0');
        qToLittleEndian(value, bytes.data());
        data += bytes;
        return *this;
    }
    // The length comes first, counted in bytes and including the terminator. "F1" gives 2 * 2 + 2
    // = 6, then 46 00 31 00 and 00 00, ten bytes in all; an empty text still takes six.
    Bytes &text(const QString &value)
    {
        number<std::uint32_t>(static_cast<std::uint32_t>(2 * value.size() + 2));
        for (QChar c : value)
            number<std::uint16_t>(c.unicode());
        return number<std::uint16_t>(0);
    }
    // Only size 2 narrows the value; any other size writes all four bytes. tagged(11, -1, 2) gives
    // 0B 00 FF FF, and tagged(3, 1, 4) gives 03 00 01 00 00 00.
    Bytes &tagged(std::uint16_t tag, std::int32_t value, int size)
    {
        number(tag);
        return size == 2 ? number(static_cast<std::int16_t>(value)) : number(value);
    }
    // An absent object takes 18 bytes, the tag 9 and sixteen zero bytes.
    Bytes &noObject() { return number<std::uint16_t>(9).raw("00000000000000000000000000000000"); }
};

// Passing true asks Save to clear the dirty flag, so a call also changes the object: test IsDirty
// after a load before calling this. A failed Save is only reported, since ASSERT cannot be used in
// a function that returns a value.
QByteArray savedStream(IPersistStreamInit &object)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>();
    EXPECT_EQ(object.Save(stream.get(), true), S_OK);
    return stream->bytes();
}

// Returns the result unchecked because several tests expect the load to fail.
HRESULT loadStream(IPersistStreamInit &object, const QByteArray &bytes)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>(bytes);
    return object.Load(stream.get());
}

// The first tagged value, the container's alignment, starts at byte 12, after the four header
// bytes and two 32-bit numbers. The one text holds the column groups and the absent object is the
// mouse icon. As no sets follow, the result also serves as a stream that ends after the
// properties.
QByteArray propertyTableOfANewControl()
{
    Bytes b;
    b.raw("00030000").number<std::int32_t>(2115).number<std::int32_t>(870);
    // 0x8000000F is too large for a signed 32-bit number. The cast keeps its bits, which are
    // written as 0F 00 00 80.
    b.tagged(2, 2, 2).tagged(11, -1, 2).tagged(3, 1, 4).tagged(19, static_cast<std::int32_t>(0x8000000F), 4);
    b.tagged(3, 1, 4).tagged(3, 0, 4).tagged(3, 0, 4).tagged(3, 0, 4);
    b.number<std::uint16_t>(8).text(u"5|5|2"_s);
    b.tagged(3, 0, 4).tagged(11, -1, 2).tagged(3, 10, 4).tagged(11, 0, 2).tagged(11, -1, 2);
    b.tagged(3, 2, 4).tagged(3, 2, 4).tagged(3, 2, 4).tagged(3, 2, 4).tagged(3, 0, 4);
    b.noObject();
    b.tagged(19, static_cast<std::int32_t>(0x8000000F), 4).tagged(2, 1, 2).tagged(3, 0, 4).tagged(11, -1, 2).tagged(11, 0, 2);
    return b.data;
}

TEST(Persistence, ANewControlWritesTheDocumentedBytes)
{
    ComPtr<Fkey> control = newControl();
    ASSERT_EQ(control->InitNew(), S_OK);
    const QByteArray bytes = savedStream(*control);
    // The beginning is also given as literal bytes, which do not depend on Bytes: 2115 is 0x0843
    // and appears as 43 08 00 00.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("00030000" "43080000" "66030000" "02000200" "0b00ffff"
                                                     "0300010000001300" "0f000080")));
    Bytes expected;
    expected.data = propertyTableOfANewControl();
    // No style sets, then one key set with its key and its twelve items.
    expected.number<std::int32_t>(0).number<std::int32_t>(1).text(u"Default"_s).number<std::int32_t>(12);
    // F1 to F10 sit on buttons 0 to 9; F11 and F12 get -1, which means no button.
    for (int n = 1; n <= 12; ++n) {
        expected.text(u"F%1"_s.arg(n)).text(u""_s).number<std::int32_t>(n <= 10 ? n - 1 : -1);
        expected.number<std::int32_t>(-1).number<std::int32_t>(-1).number<std::int32_t>(-1).number<std::uint8_t>(1).noObject();
    }
    // The closing texts are the keys of the active style set, here none, and of the active key
    // set.
    expected.text(u""_s).text(u"Default"_s);
    EXPECT_EQ(bytes.toHex(), expected.data.toHex());
    EXPECT_EQ(control->IsDirty(), S_FALSE);
}

// A control with two style sets, three key sets, no active style set, and values off their
// defaults everywhere, including a font and pictures.
ComPtr<Fkey> furnishedControl()
{
    ComPtr<Fkey> control = newControl();
    control->put_ColGroups(u"4|4|1"_s);
    control->put_Rows(2);
    control->put_KeyRepeat(VariantTrue);
    control->put_BackColor(0x00112233);
    control->put_aln(1);
    // The temporary pointer is gone at the end of this statement, so the control must keep the
    // picture alive by itself. The same holds for the font and the item's picture below.
    control->putref_MouseIcon(picture(PictureIcon, Qt::blue).get());
    ComPtr<IFkStyleSets> styles = styleSets(*control);
    ComPtr<IFkStyleSet> style;
    // -1 appends, so Def becomes style set 1 and Plain 2, as expectFurnished looks them up. The
    // variable is reused for Plain, so Def's values must be set before the second Add.
    styles->Add(-1, u"Def"_s, style.put());
    style->put_Bevel(30);
    style->put_AlignVertical(fkAlignVTop);
    style->put_UseMaskColor(VariantTrue);
    style->put_ForeColor(0x000000FF);
    style->putref_Font(make<Font>(QFont(u"Serif"_s, 12)).get());
    styles->Add(-1, u"Plain"_s, style.put());
    ComPtr<IFkKeySets> keys = keySets(*control);
    ComPtr<IFkKeySet> set;
    // The new control already has the set Default, so F is the second key set and C the third.
    // Sets are counted from 1, but items from 0.
    keys->Add(-1, u"F"_s, set.put());
    itemOf(*set, Variant::i4(0))->put_ToolTipText(u"保存"_s);
    itemOf(*set, Variant::i4(1))->put_Enabled(VariantFalse);
    itemOf(*set, Variant::i4(2))->put_MaskColor(0x00FF00FF);
    itemOf(*set, Variant::i4(3))->putref_Picture(picture(PictureBitmap, Qt::yellow).get());
    keys->Add(-1, u"C"_s, set.put());
    itemOf(*set, Variant::i4(11))->put_Caption(u"終了"_s);
    itemOf(*set, Variant::i4(11))->put_ButtonIndex(11);
    // C is made active because expectFurnished reads the caption and button of item 11 through the
    // control, without naming a set.
    control->put_ActiveKeySet(Variant::string(u"C"_s));
    return control;
}

// Checks a selection of the values from furnishedControl; a new value there needs a line here if
// it is to be checked by name. A failed ASSERT leaves only this function, and the calling test
// goes on.
void expectFurnished(Fkey &control)
{
    QString text;
    control.get_ColGroups(&text);
    EXPECT_EQ(text, u"4|4|1"_s);
    EXPECT_EQ(control.rows(), 2);
    EXPECT_EQ(control.containerAlignment(), 1);
    EXPECT_EQ(control.activeStyleSet(), nullptr);
    ASSERT_TRUE(control.activeKeySet());
    EXPECT_EQ(control.activeKeySet()->key(), u"C"_s);
    EXPECT_EQ(control.itemCaption(11), u"終了"_s);
    EXPECT_EQ(control.itemButton(11), 11);
    ComPtr<IFkKeySet> f;
    keySets(control)->get_Item(Variant::string(u"F"_s), f.put());
    ASSERT_TRUE(f);
    QString tip;
    itemOf(*f, Variant::i4(0))->get_ToolTipText(&tip);
    EXPECT_EQ(tip, u"保存"_s);
    ComPtr<IPictureDisp> picture;
    itemOf(*f, Variant::i4(3))->get_Picture(picture.put());
    EXPECT_TRUE(picture);
    ComPtr<IFkStyleSet> style;
    styleSets(control)->get_Item(Variant::i4(1), style.put());
    ASSERT_TRUE(style);
    std::int32_t bevel = 0;
    style->get_Bevel(&bevel);
    EXPECT_EQ(bevel, 30);
    QString font;
    style->get_FontName(&font);
    EXPECT_EQ(font, u"Serif"_s);
    ComPtr<IFkStyleSet> plain;
    styleSets(control)->get_Item(Variant::i4(2), plain.put());
    ComPtr<IFontDisp> none;
    plain->get_Font(none.put());
    EXPECT_FALSE(none);  // no ambient font when the plain set was added
    ComPtr<IPictureDisp> icon;
    control.get_MouseIcon(icon.put());
    EXPECT_TRUE(icon);
}

TEST(Persistence, AStreamRoundTripRestoresEverySetItemAndValue)
{
    ComPtr<Fkey> original = furnishedControl();
    const QByteArray bytes = savedStream(*original);
    ComPtr<Fkey> copy = newControl();
    ASSERT_EQ(loadStream(*copy, bytes), S_OK);
    expectFurnished(*copy);
    EXPECT_EQ(copy->IsDirty(), S_FALSE);
    // Comparing a second save also covers what expectFurnished does not read, such as KeyRepeat,
    // BackColor and the mask colour. It comes after the IsDirty check because saving clears the
    // flag.
    EXPECT_EQ(savedStream(*copy), bytes);
}

TEST(Persistence, AStorageKeepsTheStreamAsContents)
{
    ComPtr<Fkey> original = furnishedControl();
    ComPtr<MemoryStorage> storage = make<MemoryStorage>();
    ASSERT_EQ(original->Save(storage.get(), false), S_OK);
    EXPECT_EQ(storage->streamNames(), QStringList{u"Contents"_s});
    EXPECT_EQ(storage->streamBytes(u"Contents"_s), savedStream(*original));
    ComPtr<Fkey> copy = newControl();
    ASSERT_EQ(copy->Load(storage.get()), S_OK);
    expectFurnished(*copy);
    EXPECT_EQ(newControl()->Load(make<MemoryStorage>().get()), STG_E_FILENOTFOUND);
}

TEST(Persistence, ABagRoundTripRestoresEverythingUnderTheDocumentedNames)
{
    ComPtr<Fkey> original = furnishedControl();
    // Without an icon the bag gets no MouseIcon entry at all, while a stream records the absence
    // as an object of its own. A load can therefore clear the icon from a stream but not from this
    // bag.
    original->putref_MouseIcon(nullptr);
    ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
    ASSERT_EQ(original->Save(bag.get(), true, true), S_OK);
    const QStringList names = bag->names();
    EXPECT_EQ(names.mid(0, 5), (QStringList{u"_cx"_s, u"_cy"_s, u"_aln"_s, u"AllowButtonEffect"_s, u"Appearance"_s}));
    EXPECT_FALSE(names.contains(u"MouseIcon"_s));
    EXPECT_EQ(names.last(), u"ActiveKeySet"_s);
    struct Entry {
        QString name;
        VarType type;
    };
    // Names count sets and items from 0: fkss0 is Def, fkks1 is F, and FKeyItem3 is the fourth
    // item, F4. The type depends on the owner too: BackColor is VT_UI4 for the control but VT_I4
    // for a style set.
    for (const Entry &e : {Entry{u"_cx"_s, VT_UI4}, Entry{u"Rows"_s, VT_I2}, Entry{u"BackColor"_s, VT_UI4},
                           Entry{u"fkssCount"_s, VT_I4}, Entry{u"fkss0.Key"_s, VT_BSTR}, Entry{u"fkss1.AlignVertical"_s, VT_I2},
                           Entry{u"fkss0.UseMaskColor"_s, VT_UI1}, Entry{u"fkss0.BackColor"_s, VT_I4},
                           Entry{u"fkss0.Font"_s, VT_DISPATCH}, Entry{u"fkss1.Font"_s, VT_EMPTY},
                           Entry{u"fkks2.Count"_s, VT_I4}, Entry{u"fkks1.FKeyItem3.Caption"_s, VT_BSTR},
                           Entry{u"fkks1.FKeyItem3.Picture"_s, VT_DISPATCH}, Entry{u"fkks1.FKeyItem1.Enabled"_s, VT_UI1},
                           Entry{u"ActiveStyleSet"_s, VT_BSTR}})
        EXPECT_EQ(bag->value(e.name).type(), e.type) << e.name.toStdString();
    EXPECT_EQ(bag->value(u"fkks1.FKeyItem3.Caption"_s).stringValue(), u"F4"_s);
    EXPECT_EQ(bag->value(u"ActiveStyleSet"_s).stringValue(), u""_s);

    ComPtr<Fkey> copy = newControl();
    // The icon must be there before the load, since expectFurnished demands one and the bag has
    // none to offer.
    copy->putref_MouseIcon(picture(PictureIcon).get());
    ASSERT_EQ(copy->Load(bag.get(), nullptr), S_OK);
    ComPtr<IPictureDisp> icon;
    copy->get_MouseIcon(icon.put());
    EXPECT_TRUE(icon);  // a bag without MouseIcon leaves the icon
    EXPECT_EQ(copy->IsDirty(), S_FALSE);
    expectFurnished(*copy);
}

TEST(Persistence, AStreamWithOnlyThePropertyTableLeavesTheSets)
{
    ComPtr<Fkey> control = furnishedControl();
    // Ending exactly after the properties counts as a complete load, unlike ending inside the
    // sets, which gives E_FAIL.
    ASSERT_EQ(loadStream(*control, propertyTableOfANewControl()), S_OK);
    QString groups;
    control->get_ColGroups(&groups);
    EXPECT_EQ(groups, u"5|5|2"_s);
    std::int32_t count = 0;
    keySets(*control)->get_Count(&count);
    EXPECT_EQ(count, 3);
    styleSets(*control)->get_Count(&count);
    EXPECT_EQ(count, 2);
    // The stream said "no icon": the icon is cleared.
    ComPtr<IPictureDisp> icon;
    control->get_MouseIcon(icon.put());
    EXPECT_FALSE(icon);
}

TEST(Persistence, ARefusedValueStopsTheLoadAtItsProperty)
{
    QByteArray bytes = savedStream(*newControl());
    // These bytes are "5|5" in UTF-16 with the low byte first. Exchanging one digit keeps the
    // length, so all later fields stay where the reader expects them.
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("3500 7c00 3500"));
    ASSERT_GT(at, 0);
    bytes.replace(at, 2, QByteArray::fromHex("3000"));  // "0|5|2": a zero group
    ComPtr<Fkey> control = furnishedControl();
    // 7 differs from what the stream holds, so it survives only if reading stops before this
    // property. The alignment, in contrast, does change from 1 to 2: values read before the
    // refusal stay, and nothing is rolled back.
    control->put_ColSpacing(7);
    EXPECT_EQ(loadStream(*control, bytes), E_FAIL);
    std::int32_t spacing = 0;
    control->get_ColSpacing(&spacing);
    EXPECT_EQ(spacing, 7);
    std::int16_t aln = 0;
    control->get_aln(&aln);
    EXPECT_EQ(aln, 2);  // read before the refused value
    std::int32_t count = 0;
    keySets(*control)->get_Count(&count);
    EXPECT_EQ(count, 3);
}

TEST(Persistence, ANewerFormatVersionChangesNothing)
{
    QByteArray bytes = savedStream(*newControl());
    // The header 00 03 00 00 becomes 00 04 00 00. It is refused before any property is applied,
    // which the equal saves before and after the load confirm.
    bytes[1] = 4;
    ComPtr<Fkey> control = furnishedControl();
    const QByteArray before = savedStream(*control);
    EXPECT_EQ(loadStream(*control, bytes), E_FAIL);
    EXPECT_EQ(savedStream(*control), before);
}

TEST(Persistence, AnActiveKeyThatNamesNoSetLeavesNoneActiveAfterTheSetsWereReplaced)
{
    QByteArray bytes = savedStream(*newControl());
    bytes.chop(18);
    bytes += Bytes().text(u"Gone"_s).data;
    ComPtr<Fkey> control = newControl();
    ASSERT_EQ(loadStream(*control, bytes), S_OK);
    EXPECT_EQ(control->activeKeySet(), nullptr);
}

TEST(Persistence, ItemsThatSwapButtonsKeepThemThroughSaveAndLoad)
{
    ComPtr<Fkey> original = newControl();
    ComPtr<IFkKeySet> set;
    keySets(*original)->get_Item(Variant::i4(1), set.put());
    // Item 0 gives up button 0, item 1 moves from button 1 to 0, and item 0 takes the free button
    // 1. At no step do two items claim the same button.
    itemOf(*set, Variant::i4(0))->put_ButtonIndex(-1);
    itemOf(*set, Variant::i4(1))->put_ButtonIndex(0);
    itemOf(*set, Variant::i4(0))->put_ButtonIndex(1);
    for (bool throughBag : {false, true}) {
        ComPtr<Fkey> copy = newControl();
        if (throughBag) {
            ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
            original->Save(bag.get(), false, false);
            ASSERT_EQ(copy->Load(bag.get(), nullptr), S_OK);
        } else {
            ASSERT_EQ(loadStream(*copy, savedStream(*original)), S_OK);
        }
        EXPECT_EQ(copy->itemButton(0), 1);
        EXPECT_EQ(copy->itemButton(1), 0);
    }
}

TEST(Persistence, TheContainersAlignmentIsSavedAsTheContainerLastSetIt)
{
    ComPtr<FakeSite> site = make<FakeSite>();
    ComPtr<Fkey> control = newControl();
    control->SetClientSite(static_cast<IDispatch *>(site.get()));
    control->readContainerAlignment();  // the extended control has no "Align"
    const QByteArray bytes = savedStream(*control);
    // Bytes 12 to 15 are the tag 2 and a 16-bit alignment of 0. A new control has 02 00 02 00
    // here, so the container's answer has replaced the default of 2.
    EXPECT_EQ(bytes.mid(12, 4), QByteArray::fromHex("02000000"));
    control->SetClientSite(nullptr);
}

// Hostile or damaged data: bounded counts and lengths, and a collection replaced only whole.
TEST(Persistence, DamagedSetDataLeavesTheCollectionsAsTheyWere)
{
    const QByteArray good = savedStream(*furnishedControl());
    const QByteArray table = propertyTableOfANewControl();
    struct Case {
        const char *name;
        QByteArray bytes;
        // The two style sets of furnishedControl, either left alone or replaced by the two in the
        // good stream.
        std::int32_t styleSets = 2;
    };
    // The hand-made streams start with a valid table, so the damage begins in the sets, and they
    // end right after the excessive count or length. Cutting 300 bytes ends inside the last key
    // set: its twelve items take at least 51 bytes each, 612 in all, and only 14 bytes follow
    // them.
    const Case cases[] = {
        {"TooManyStyleSets", table + Bytes().number<std::int32_t>(1025).data},
        {"StyleSetKeyOfAMegabyte", table + Bytes().number<std::int32_t>(1).number<std::uint32_t>(1 << 20).data},
        {"EndsInsideTheKeySets", good.left(good.size() - 300)},
        // The style sets before the damage were read whole: none.
        {"TooManyItems", table + Bytes().number<std::int32_t>(0).number<std::int32_t>(1).text(u"K"_s).number<std::int32_t>(4097).data, 0},
    };
    for (const Case &c : cases) {
        ComPtr<Fkey> control = furnishedControl();
        ComPtr<IFkKeySet> before;
        keySets(*control)->get_Item(Variant::string(u"F"_s), before.put());
        EXPECT_EQ(loadStream(*control, c.bytes), E_FAIL) << c.name;
        ComPtr<IFkKeySet> after;
        keySets(*control)->get_Item(Variant::string(u"F"_s), after.put());
        // The cut stream holds a set F as well, so finding the key proves little. Equal identities
        // show that it is still the same object and not one rebuilt from the stream.
        EXPECT_EQ(identity(after.get()), identity(before.get())) << c.name;
        std::int32_t count = 0;
        styleSets(*control)->get_Count(&count);
        EXPECT_EQ(count, c.styleSets) << c.name;
    }

    ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
    // The bag holds nothing but this count, so the load has to fail on the count or on the first
    // missing set, with the old sets still in place.
    bag->Write(u"fkksCount"_s, Variant::i4(2'000'000'000));
    ComPtr<Fkey> control = furnishedControl();
    EXPECT_EQ(control->Load(bag.get(), nullptr), E_FAIL);
    std::int32_t count = 0;
    keySets(*control)->get_Count(&count);
    EXPECT_EQ(count, 3);
}

// A text longer than a string field holds is refused when it is set, so that every save can be
// loaded again; the longest one that fits goes through both formats.
TEST(Persistence, ATextTheStreamCannotHoldIsRefusedWhenSet)
{
    // With its terminator this text takes 2 * 32767 + 2 = 65536 bytes; one character more makes
    // 65538.
    const QString longest(32767, u'長');
    const QString tooLong = longest + u'x';
    ComPtr<Fkey> control = newControl();
    ComPtr<IFkKeySet> set;
    keySets(*control)->get_Item(Variant::i4(1), set.put());
    ASSERT_TRUE(set);
    ComPtr<IFkKeyItem> item;
    set->get_FKeyItems(Variant::i4(1), item.put());
    ASSERT_TRUE(item);
    ComPtr<IFkKeySet> added;
    ComPtr<IFkStyleSet> style;
    // The functions give setters of different objects one signature, so that a single loop can
    // expect the same error from all of them.
    const std::pair<const char *, std::function<HRESULT(const QString &)>> setters[] = {
        {"Caption", [&](const QString &v) { return item->put_Caption(v); }},
        {"ToolTipText", [&](const QString &v) { return item->put_ToolTipText(v); }},
        {"ColGroups", [&](const QString &v) { return control->put_ColGroups(v); }},
        {"KeySetKey", [&](const QString &v) { return keySets(*control)->Add(-1, v, added.put()); }},
        {"StyleSetKey", [&](const QString &v) { return styleSets(*control)->Add(-1, v, style.put()); }},
    };
    for (const auto &[name, put] : setters)
        EXPECT_EQ(put(tooLong), CTL_E_INVALIDPROPERTYVALUE) << name;
    // A font name has its own, shorter limit and another error code.
    ComPtr<IFont> font = make<Font>(QFont(u"Serif"_s, 10));
    EXPECT_EQ(font->put_Name(QString(257, u'F')), E_INVALIDARG);

    ASSERT_EQ(item->put_Caption(longest), S_OK);
    ASSERT_EQ(item->put_ToolTipText(longest), S_OK);
    ASSERT_EQ(keySets(*control)->Add(-1, longest, added.put()), S_OK);
    const QByteArray bytes = savedStream(*control);
    ComPtr<Fkey> copy = newControl();
    ASSERT_EQ(loadStream(*copy, bytes), S_OK);
    EXPECT_EQ(savedStream(*copy), bytes);

    ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
    ASSERT_EQ(control->Save(bag.get(), false, false), S_OK);
    ComPtr<Fkey> fromBag = newControl();
    ASSERT_EQ(fromBag->Load(bag.get(), nullptr), S_OK);
    // Saving the control loaded from the bag as a stream makes both formats comparable: they must
    // restore the same state down to the byte.
    EXPECT_EQ(savedStream(*fromBag), bytes);
}

// A control saved without any set loads without any, in both formats, and saves what it loaded.
TEST(Persistence, EmptyCollectionsLoadAsTheyWereSaved)
{
    ComPtr<Fkey> control = newControl();
    keySets(*control)->Clear();
    styleSets(*control)->Clear();
    const QByteArray bytes = savedStream(*control);
    ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
    ASSERT_EQ(control->Save(bag.get(), false, false), S_OK);

    // New controls have a key set of their own, which the loads must take away.
    ComPtr<Fkey> fromStream = newControl();
    ASSERT_EQ(loadStream(*fromStream, bytes), S_OK);
    ComPtr<Fkey> fromBag = newControl();
    ASSERT_EQ(fromBag->Load(bag.get(), nullptr), S_OK);
    for (Fkey *loaded : {fromStream.get(), fromBag.get()}) {
        // Starts at -1 so that a count of 0 can come only from get_Count.
        std::int32_t count = -1;
        keySets(*loaded)->get_Count(&count);
        EXPECT_EQ(count, 0);
        styleSets(*loaded)->get_Count(&count);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(savedStream(*loaded), bytes);
    }
}

TEST(Persistence, StoredStyleValuesPassTheRangeTests)
{
    ComPtr<Fkey> original = newControl();
    ComPtr<IFkStyleSet> style;
    styleSets(*original)->Add(-1, u"S"_s, style.put());
    QByteArray bytes = savedStream(*original);
    // The key takes 8 bytes: the length, one character and the terminator. record is therefore the
    // first byte after it, where the style's values begin.
    const qsizetype record = bytes.indexOf(Bytes().text(u"S"_s).data) + 8;
    bytes[record] = '\x7f';  // AlignHorizontal 127
    bytes.replace(record + 10, 4, Bytes().number<std::int32_t>(500).data);  // Bevel
    ComPtr<Fkey> copy = newControl();
    // Style values out of range do not stop the load as a zero column group does. The alignment of
    // 127 is read as fkAlignHLeft and the bevel of 500 as -1, not as the nearest allowed width.
    ASSERT_EQ(loadStream(*copy, bytes), S_OK);
    ComPtr<IFkStyleSet> loaded;
    styleSets(*copy)->get_Item(Variant::i4(1), loaded.put());
    // Both variables start at values other than the expected ones, so the getters must have
    // written the results.
    fkAlignHConst align = fkAlignHRight;
    std::int32_t bevel = 0;
    loaded->get_AlignHorizontal(&align);
    loaded->get_Bevel(&bevel);
    EXPECT_EQ(align, fkAlignHLeft);
    EXPECT_EQ(bevel, -1);
}

}  // namespace
}  // namespace keybartest
