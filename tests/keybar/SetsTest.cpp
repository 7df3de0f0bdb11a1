/*
 * Exercises the key set and style set collections of the control through their COM-style
 * interfaces, checking both the values and the exact HRESULT of each refusal. The two fixtures
 * build a fresh control, take one collection from it and offer helpers that add sets, so a test
 * starts from a known list. Changes go in through a set or an item and are often read back from
 * the control, which takes its drawing values from whichever set is active. The last test reads
 * those values straight from the control, with an active key set and without one.
 */
#include "KeybarFixtures.h"

#include "platform/com/IEnumVARIANT.h"
#include "platform/com/OleColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace keybartest {
namespace {

// Walks the collection by position, from 1 to Count, so the result shows list order and keeps
// repeated keys. Looking sets up by key could not do that, because a key leads only to its first
// holder.
QStringList keysOf(IFkKeySets &sets)
{
    QStringList keys;
    std::int32_t count = 0;
    sets.get_Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        ComPtr<IFkKeySet> set;
        sets.get_Item(Variant::i4(i), set.put());
        QString key;
        set->get_Key(&key);
        keys += key;
    }
    return keys;
}

class KeySets : public testing::Test {
protected:
    // Passes the index on unchanged: -1 appends, while a position already in use inserts in front
    // of the set there.
    ComPtr<IFkKeySet> add(std::int32_t index, const QString &key)
    {
        ComPtr<IFkKeySet> set;
        EXPECT_EQ(sets->Add(index, key, set.put()), S_OK);
        return set;
    }
    // A test that expects a refusal passes the code and drops the returned pointer; only a
    // successful lookup gives a set to work with.
    ComPtr<IFkKeySet> item(const Variant &index, HRESULT expected = S_OK)
    {
        ComPtr<IFkKeySet> set;
        EXPECT_EQ(sets->get_Item(index, set.put()), expected);
        return set;
    }

    // Members are initialised in the order they are declared, so the control has to stand before
    // the collection that is taken from it.
    ComPtr<Fkey> control = newControl();
    ComPtr<IFkKeySets> sets = keySets(*control);
};

TEST_F(KeySets, FindSetsByExactKeyOrOneBasedPosition)
{
    // A new control already holds one set, "Default", at position 1. Both lookups must give the
    // same object, not two objects with equal contents.
    EXPECT_EQ(identity(item(Variant::string(u"Default"_s)).get()), identity(item(Variant::i4(1)).get()));
    item(Variant::i4(0), CTL_E_INVALIDPROPERTYARRAYINDEX);
    item(Variant::i4(2), CTL_E_INVALIDPROPERTYARRAYINDEX);
    // Set keys are matched with case, unlike the item keys within a set, where "f1" finds F1.
    item(Variant::string(u"default"_s), CTL_E_INVALIDPROPERTYARRAYINDEX);
    item(Variant::string(u""_s), CTL_E_INVALIDUSEOFNULL);
    // A string is always sought as a key: "1" is not turned into position 1, and no set has that
    // key.
    item(Variant::string(u"1"_s), CTL_E_INVALIDPROPERTYARRAYINDEX);
    // Position 1 is the only valid one here, so success means that 1.4 was taken as 1.
    item(Variant::real(VT_R8, 1.4));
    item(Variant::null(), DISP_E_TYPEMISMATCH);
}

TEST_F(KeySets, AddAppendsOrInsertsAndAllowsRepeatedKeys)
{
    // The list starts as Default. -1 appends F; 1 puts C in front, giving C, Default, F; 99 lies
    // past the end, so Z is appended; 0 is no position either, so the second F goes last.
    add(-1, u"F"_s);
    add(1, u"C"_s);
    add(99, u"Z"_s);
    add(0, u"F"_s);
    EXPECT_EQ(keysOf(*sets), (QStringList{u"C"_s, u"Default"_s, u"F"_s, u"Z"_s, u"F"_s}));
    // With two sets keyed F, at positions 3 and 5, a lookup by key stops at the first.
    EXPECT_EQ(identity(item(Variant::string(u"F"_s)).get()), identity(item(Variant::i4(3)).get()));
    ComPtr<IFkKeySet> refused;
    EXPECT_EQ(sets->Add(-1, u""_s, refused.put()), CTL_E_INVALIDUSEOFNULL);
    // Removal by key takes out only the first match, so the F at the end stays and moves up to
    // position 4.
    ASSERT_EQ(sets->Remove(Variant::string(u"F"_s)), S_OK);
    EXPECT_EQ(keysOf(*sets), (QStringList{u"C"_s, u"Default"_s, u"Z"_s, u"F"_s}));
    // Remove reports an unknown key or position as E_INVALIDARG, where get_Item answers
    // CTL_E_INVALIDPROPERTYARRAYINDEX. Four sets are left, so 5 is the first position past the
    // end.
    EXPECT_EQ(sets->Remove(Variant::string(u"Q"_s)), E_INVALIDARG);
    EXPECT_EQ(sets->Remove(Variant::i4(5)), E_INVALIDARG);
    EXPECT_EQ(sets->Remove(Variant::string(u""_s)), CTL_E_INVALIDUSEOFNULL);
}

TEST_F(KeySets, RenamingChangesTheKeyTheListFindsAndTheSetReports)
{
    add(-1, u"F"_s);
    // The call gives the set at a one-based position a new key. The list is Default, F, so
    // position 2 is F, and 3 in the later call is out of range.
    EXPECT_EQ(sets->okv(2, u"G"_s), S_OK);
    QString key;
    item(Variant::string(u"G"_s))->get_Key(&key);
    EXPECT_EQ(key, u"G"_s);
    EXPECT_EQ(sets->okv(3, u"H"_s), CTL_E_INVALIDPROPERTYARRAYINDEX);
    EXPECT_EQ(sets->okv(1, u""_s), CTL_E_INVALIDUSEOFNULL);
}

TEST_F(KeySets, ANewSetHasTwelveItemsWithTheFirstTenOnButtons)
{
    ComPtr<IFkKeySet> set = add(-1, u"F"_s);
    std::int16_t count = 0;
    set->get_Count(&count);
    EXPECT_EQ(count, 12);
    // Items are counted from 0, unlike sets, which are counted from 1: item 0 is F1 on button 0,
    // item 9 is F10 on button 9, and items 10 and 11 report -1 because they have no button.
    for (int i = 0; i < 12; ++i) {
        ComPtr<IFkKeyItem> item = itemOf(*set, Variant::i4(i));
        QString key;
        QString caption;
        std::int32_t button = 0;
        item->get_Key(&key);
        item->get_Caption(&caption);
        item->get_ButtonIndex(&button);
        EXPECT_EQ(key, u"F%1"_s.arg(i + 1));
        EXPECT_EQ(caption, key);
        EXPECT_EQ(button, i < 10 ? i : -1);
    }
    EXPECT_EQ(identity(itemOf(*set, Variant::string(u"f1"_s)).get()), identity(itemOf(*set, Variant::i4(0)).get()));
    ComPtr<IFkKeyItem> missing;
    // With twelve items the last index is 11, so 12 is the first one refused.
    EXPECT_EQ(set->get_FKeyItems(Variant::i4(12), missing.put()), CTL_E_INVALIDPROPERTYARRAYINDEX);
    EXPECT_EQ(set->get_FKeyItems(Variant::string(u"F13"_s), missing.put()), CTL_E_INVALIDPROPERTYARRAYINDEX);
    EXPECT_EQ(set->get_FKeyItems(Variant::string(u""_s), missing.put()), CTL_E_INVALIDUSEOFNULL);
}

TEST_F(KeySets, AButtonBelongsToOneItemOfASetAtATime)
{
    ComPtr<IFkKeySet> set = add(-1, u"F"_s);
    ComPtr<IFkKeySet> other = add(-1, u"G"_s);
    struct Step {
        const char *item;
        std::int32_t button;
        HRESULT result;
    };
    // The order matters, because each step builds on the ones before. F1 starts on button 0, so F2
    // cannot have it until F1 has gone to -1. Giving F2 button 0 again succeeds, since an item
    // does not clash with itself. -2 is below the lowest value allowed, while 10 and 5000 show
    // that a button number may exceed the number of items.
    const Step steps[] = {
        {"F2", 0, CTL_E_INVALIDPROPERTYVALUE}, {"F11", 10, S_OK}, {"F12", -2, CTL_E_INVALIDPROPERTYVALUE},
        {"F1", -1, S_OK},  {"F2", 0, S_OK},    {"F2", 0, S_OK},   {"F12", 5000, S_OK},
    };
    for (const Step &step : steps)
        EXPECT_EQ(itemOf(*set, Variant::string(QString::fromLatin1(step.item)))->put_ButtonIndex(step.button), step.result)
            << step.item << " " << step.button;
    // F2 now holds button 0 in the first set, yet F1 of the other set still has it: the check for
    // a taken button stays within one set.
    std::int32_t button = 0;
    itemOf(*other, Variant::string(u"F1"_s))->get_ButtonIndex(&button);
    EXPECT_EQ(button, 0);
}

TEST_F(KeySets, ItemChangesRepaintTheBarOnlyWhileTheirSetIsActive)
{
    PaintCountingWidget window;
    control->attachWindow(&window);
    // Attaching the window causes paints of its own. They are let through first and the counter is
    // cleared, so that what is counted later comes from the item changes.
    window.paintsAfterSettling();
    window.paints = 0;
    // Adding a set does not make it the active one; the set at position 1 is active from the
    // start.
    ComPtr<IFkKeySet> inactive = add(-1, u"F"_s);
    itemOf(*inactive, Variant::i4(0))->put_Caption(u"Save"_s);
    EXPECT_EQ(window.paintsAfterSettling(), 0);
    itemOf(*item(Variant::i4(1)), Variant::i4(0))->put_Caption(u"Save"_s);
    // At least one paint is asked for, not an exact number, because Qt decides how update requests
    // are merged.
    EXPECT_GE(window.paintsAfterSettling(), 1);
    EXPECT_EQ(control->IsDirty(), S_FALSE);  // item changes are not control changes
    // The window is local to the test and is destroyed before the fixture's control, so the
    // control has to let go of it here.
    control->attachWindow(nullptr);
}

TEST_F(KeySets, RemovingTheActiveSetLeavesNoneActiveAndAHeldSetEmpty)
{
    // These two references keep the set and one of its items alive after the collection has
    // dropped them.
    ComPtr<IFkKeySet> held = item(Variant::i4(1));
    ComPtr<IFkKeyItem> heldItem = itemOf(*held, Variant::i4(3));
    ASSERT_EQ(sets->Remove(Variant::i4(1)), S_OK);
    EXPECT_EQ(control->activeKeySet(), nullptr);
    // With no active set the property gives the text "<None>" rather than an empty variant.
    Variant active;
    control->get_ActiveKeySet(&active);
    EXPECT_TRUE(active == Variant::string(u"<None>"_s));
    // Starting at -1 tells a count of 0 that was written from a variable that was never touched.
    std::int16_t count = -1;
    held->get_Count(&count);
    EXPECT_EQ(count, 0);
    ComPtr<IFkKeyItem> none;
    EXPECT_EQ(held->get_FKeyItems(Variant::i4(0), none.put()), CTL_E_INVALIDPROPERTYARRAYINDEX);
    // A held item works on its own: no other item holds its button any more.
    EXPECT_EQ(heldItem->put_ButtonIndex(0), S_OK);
    EXPECT_EQ(control->keyCount(), 0);
}

TEST_F(KeySets, SetsAndItemsOutliveTheControlThatMadeThem)
{
    ComPtr<IFkKeySet> held = item(Variant::i4(1));
    // The collection is held a second time before the fixture's own references go, so that it can
    // still be called once the control has been released.
    ComPtr<IFkKeySets> heldSets = sets;
    sets.reset();
    control.reset();
    ComPtr<IFkKeySet> added;
    EXPECT_EQ(heldSets->Add(-1, u"After"_s, added.put()), S_OK);
    // Clear empties the sets it drops, just as Remove does: the held set reports 0 items
    // afterwards.
    EXPECT_EQ(heldSets->Clear(), S_OK);
    std::int16_t count = -1;
    held->get_Count(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(KeySets, TheEnumeratorHandsOutSetsAndSharesTheCollectionsCursor)
{
    add(-1, u"F"_s);
    add(-1, u"C"_s);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(sets->get_NewEnum(unknown.put()), S_OK);
    ComPtr<IEnumVARIANT> enumerator = queryInterface<IEnumVARIANT>(unknown.get());
    ASSERT_TRUE(enumerator);
    Variant items[5];
    std::uint32_t fetched = 0;
    // The list is Default, F, C. Asking for five hands out the three there are, and S_FALSE says
    // that fewer came than were asked for.
    EXPECT_EQ(enumerator->Next(5, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(identity(items[2].unknownValue()), identity(item(Variant::i4(3)).get()));
    // The count pointer may be null only when a single element is requested, which is why the
    // later call for one element succeeds without it.
    EXPECT_EQ(enumerator->Next(2, items, nullptr), E_INVALIDARG);
    EXPECT_EQ(enumerator->Reset(), S_OK);
    // This leaves the cursor in front of the third set. Had the second get_NewEnum a cursor of its
    // own, the next fetch would give set 3; it gives set 1.
    EXPECT_EQ(enumerator->Skip(2), S_OK);
    // A second enumeration restarts the first one.
    ComPtr<IUnknown> again;
    sets->get_NewEnum(again.put());
    EXPECT_EQ(enumerator->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(identity(items[0].unknownValue()), identity(item(Variant::i4(1)).get()));
    // One of the three sets has been fetched, so only two remain to be skipped.
    EXPECT_EQ(enumerator->Skip(5), S_FALSE);
    ComPtr<IEnumVARIANT> clone;
    EXPECT_EQ(enumerator->Clone(clone.put()), E_NOTIMPL);
}

TEST_F(KeySets, AnswerLateBoundCallsByName)
{
    ComPtr<IDispatch> dispatch = queryInterface<IDispatch>(sets.get());
    DispId id = 0;
    // Names are looked up without regard to case: "add" finds Add.
    ASSERT_EQ(dispatch->GetIDsOfNames(u"add"_s, &id), S_OK);
    // The arguments stand in declared order, index and then key. A missing index appends, so
    // "Late" ends up last in the list.
    const std::vector<Variant> arguments = {Variant::missing(), Variant::string(u"Late"_s)};
    Variant added;
    ASSERT_EQ(dispatch->Invoke(id, InvokeKind::Method, arguments, &added), S_OK);
    ASSERT_EQ(added.type(), VT_DISPATCH);
    Variant key;
    // Dispatch id 1 reads the key of a set.
    ASSERT_EQ(added.dispatchValue()->Invoke(1, InvokeKind::PropertyGet, {}, &key), S_OK);
    EXPECT_EQ(key.stringValue(), u"Late"_s);
    EXPECT_EQ(keysOf(*sets).last(), u"Late"_s);
}

// Gives the control a container whose font is known, Serif at 11 points, so tests can tell a font
// taken from the container from any other. The site is taken away again in TearDown, while site
// and control both still exist.
class StyleSets : public testing::Test {
protected:
    void SetUp() override
    {
        site->font = ComPtr<IFontDisp>(make<Font>(QFont(u"Serif"_s, 11)).get());
        control->SetClientSite(static_cast<IDispatch *>(site.get()));
    }
    void TearDown() override { control->SetClientSite(nullptr); }
    // Each set is appended, so its position follows the order in which the test adds it.
    ComPtr<IFkStyleSet> add(const QString &key)
    {
        ComPtr<IFkStyleSet> set;
        EXPECT_EQ(sets->Add(-1, key, set.put()), S_OK);
        return set;
    }

    ComPtr<FakeSite> site = make<FakeSite>();
    ComPtr<Fkey> control = newControl();
    ComPtr<IFkStyleSets> sets = styleSets(*control);
};

TEST_F(StyleSets, ANewSetStartsFromItsOwnDefaultsAndACopyOfTheContainersFont)
{
    ComPtr<IFkStyleSet> set = add(u"Def"_s);
    std::int32_t number = 0;
    set->get_BevelLight(&number);
    EXPECT_EQ(number, 15);
    set->get_BevelShade(&number);
    EXPECT_EQ(number, -35);
    set->get_Bevel(&number);
    EXPECT_EQ(number, -1);
    set->get_PictureSpacing(&number);
    EXPECT_EQ(number, 2);
    OleColor color = 0;
    set->get_BackColor(&color);
    // A top byte of 0x80 marks an OLE colour that names a system colour by index instead of
    // holding RGB values.
    EXPECT_EQ(color, 0x8000000Fu);
    set->get_ForeColor(&color);
    EXPECT_EQ(color, 0x80000008u);
    set->get_BorderColor(&color);
    EXPECT_EQ(color, 0x80000006u);
    QString name;
    set->get_FontName(&name);
    EXPECT_EQ(name, u"Serif"_s);
    Currency size;
    set->get_FontSize(&size);
    // A Currency value is scaled by 10,000, so 11 points are stored as 110000.
    EXPECT_EQ(size.value, 110000);
    ComPtr<IFontDisp> font;
    set->get_Font(font.put());
    // The set must hold a font object of its own; otherwise changing its font would change the
    // container's as well.
    EXPECT_NE(identity(font.get()), identity(site->font.get()));
}

TEST_F(StyleSets, ValuesOutsideTheirRangesAreRefused)
{
    ComPtr<IFkStyleSet> set = add(u"Def"_s);
    // The range runs from -100 to 100 with both ends included: 101 and -101 are refused, 100 is
    // accepted.
    EXPECT_EQ(set->put_Bevel(101), CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(set->put_Bevel(-101), CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(set->put_Bevel(100), S_OK);
    EXPECT_EQ(set->put_BevelShade(-100), S_OK);
    EXPECT_EQ(set->put_AlignVertical(static_cast<fkAlignVConst>(3)), CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(set->put_Font3D(fkFont3DRaisedLite), S_OK);
    EXPECT_EQ(set->put_PictureSpacing(-1), CTL_E_INVALIDPROPERTYVALUE);
    // Only the low part of the value counts: 0x10003 is taken as 3, which is in range and reads
    // back as fkAlignHJustify.
    EXPECT_EQ(set->put_AlignHorizontal(static_cast<fkAlignHConst>(0x10003)), S_OK);
    fkAlignHConst align = fkAlignHLeft;
    set->get_AlignHorizontal(&align);
    EXPECT_EQ(align, fkAlignHJustify);
    // Only VariantTrue, which is -1, counts as true, so 1 is stored as false. The variable read
    // into starts as true to show that it really is overwritten.
    set->put_WordWrap(static_cast<VariantBool>(1));
    VariantBool wrap = VariantTrue;
    set->get_WordWrap(&wrap);
    EXPECT_EQ(wrap, VariantFalse);
}

TEST_F(StyleSets, AParentIsCopiedOnceAndHeldOnlyWhileItLives)
{
    ComPtr<IFkStyleSet> a = add(u"A"_s);
    ComPtr<IFkStyleSet> b = add(u"B"_s);
    a->put_BackColor(0x123456);
    a->put_AlignHorizontal(fkAlignHCenter);
    a->put_Bevel(40);
    a->put_FontBold(VariantTrue);
    // Naming a parent copies its values at that moment. The colour change on the next line comes
    // too late, so B keeps 0x123456.
    ASSERT_EQ(b->put_Parent(Variant::string(u"A"_s)), S_OK);
    a->put_BackColor(0x654321);
    OleColor color = 0;
    b->get_BackColor(&color);
    EXPECT_EQ(color, 0x123456u);
    std::int32_t bevel = 0;
    b->get_Bevel(&bevel);
    EXPECT_EQ(bevel, 40);
    Variant parent;
    b->get_Parent(&parent);
    EXPECT_EQ(identity(parent.unknownValue()), identity(a.get()));

    // Making B active lets the control's own getters show the font and alignment that B copied.
    control->put_ActiveStyleSet(Variant::string(u"B"_s));
    EXPECT_TRUE(control->font().bold());  // the parent's font, copied
    EXPECT_EQ(control->horizontalAlignment(), fkAlignHCenter);

    EXPECT_EQ(b->put_Parent(Variant::string(u""_s)), CTL_E_INVALIDUSEOFNULL);
    EXPECT_EQ(b->put_Parent(Variant::string(u"Q"_s)), CTL_E_INVALIDPROPERTYVALUE);
    // There are two sets, so position 3 names nothing.
    EXPECT_EQ(b->put_Parent(Variant::i4(3)), CTL_E_INVALIDPROPERTYVALUE);
    // Giving the same parent again copies again, and this time B picks up 0x654321.
    EXPECT_EQ(b->put_Parent(Variant::dispatch(a.get())), S_OK);
    b->get_BackColor(&color);
    EXPECT_EQ(color, 0x654321u);

    // The parent goes away: the child reads no parent and keeps what it copied.
    sets->Remove(Variant::string(u"A"_s));
    a.reset();
    // The variant holds a reference to A as well. A is gone only when the collection, the local
    // pointer and this variant have all let go, since the child's own link does not keep its
    // parent alive.
    parent = Variant();
    b->get_Parent(&parent);
    EXPECT_TRUE(parent.isEmpty());
    EXPECT_TRUE(control->font().bold());
    // An empty variant is a valid parent, meaning none, and it leaves the copied values as they
    // are.
    ASSERT_EQ(b->put_Parent(Variant()), S_OK);
    b->get_BackColor(&color);
    EXPECT_EQ(color, 0x654321u);
    // A set may name itself.
    EXPECT_EQ(b->put_Parent(Variant::i4(1)), S_OK);
}

TEST_F(StyleSets, FontShortcutsActOnTheSetsOwnFont)
{
    ComPtr<IFkStyleSet> set = add(u"Def"_s);
    control->put_ActiveStyleSet(Variant::i4(1));
    EXPECT_EQ(set->put_FontItalic(VariantTrue), S_OK);
    EXPECT_TRUE(control->font().italic());
    // 140000 divided by 10,000 gives 14 points.
    EXPECT_EQ(set->put_FontSize(Currency{140000}), S_OK);
    EXPECT_DOUBLE_EQ(control->font().pointSizeF(), 14);
    // A set may be left without a font. The font shortcuts and refreshFont then fail instead of
    // falling back to another font.
    ASSERT_EQ(set->putref_Font(nullptr), S_OK);
    VariantBool bold = VariantFalse;
    EXPECT_EQ(set->get_FontBold(&bold), E_FAIL);
    EXPECT_EQ(set->put_FontBold(VariantTrue), E_FAIL);
    EXPECT_EQ(control->refreshFont(), E_FAIL);
    // A font given by reference is shared, and its later changes show after a refresh.
    ComPtr<Font> shared = make<Font>(QFont(u"Mono"_s, 8));
    set->putref_Font(shared.get());
    shared->put_Underline(VariantTrue);
    // The control still draws with the font it read when the font was set; refreshFont makes it
    // read the shared one again.
    EXPECT_FALSE(control->font().underline());
    EXPECT_EQ(control->refreshFont(), S_OK);
    EXPECT_TRUE(control->font().underline());
}

TEST_F(StyleSets, StyleChangesRepaintWhileActiveButFontChangesWaitForRefresh)
{
    ComPtr<IFkStyleSet> set = add(u"Def"_s);
    PaintCountingWidget window;
    control->attachWindow(&window);
    control->put_ActiveStyleSet(Variant::i4(1));
    // Activating the set may paint too, so those paints are let through before counting starts.
    window.paintsAfterSettling();
    window.paints = 0;
    set->put_FontName(u"Sans"_s);
    EXPECT_EQ(window.paintsAfterSettling(), 0);
    set->put_BackColor(0x00FF00);
    EXPECT_GE(window.paintsAfterSettling(), 1);
    control->attachWindow(nullptr);
}

TEST_F(StyleSets, WithoutAnActiveSetTheBarUsesTheBuiltInValues)
{
    add(u"Def"_s);
    control->put_ActiveStyleSet(Variant::i4(1));
    // 15 comes from the active set. The built-in highlight is 25, which makes it the value that
    // shows the change once the set is removed.
    EXPECT_EQ(control->bevelLight(), 15);
    sets->Remove(Variant::i4(1));
    Variant active;
    control->get_ActiveStyleSet(&active);
    EXPECT_TRUE(active == Variant::string(u"<None>"_s));
    EXPECT_EQ(control->bevelLight(), 25);
    EXPECT_EQ(control->bevelShade(), -35);
    EXPECT_EQ(control->bevel(), -1);
    EXPECT_EQ(control->pictureSpacing(), 2);
    EXPECT_EQ(control->verticalAlignment(), fkAlignVCenter);
    EXPECT_EQ(control->horizontalAlignment(), fkAlignHLeft);
    EXPECT_EQ(control->picturePosition(), fkTopOfText);
    // Without a style set the button colour comes from the application's palette, not from the
    // system colour a new set starts with.
    EXPECT_EQ(control->buttonBackColor(), toOleColor(QGuiApplication::palette().color(QPalette::Button).rgb()));
    // Having no active set is not a failure here, unlike an active set that has no font.
    EXPECT_EQ(control->refreshFont(), S_OK);
}

TEST(KeyMetrics, ReadTheActiveKeySetAndFallBackWithoutOne)
{
    ComPtr<Fkey> control = newControl();
    EXPECT_EQ(control->keyCount(), 12);
    EXPECT_EQ(control->itemCaption(4), u"F5"_s);
    // -1 is an existing item without a button. An index with no item behind it gives -10, as
    // further down, so callers can tell the two apart.
    EXPECT_EQ(control->itemButton(10), -1);
    EXPECT_EQ(control->itemBackColor(0), 0xFFFFFFFFu);
    EXPECT_TRUE(control->itemEnabled(0));
    ComPtr<IFkKeySet> set;
    keySets(*control)->get_Item(Variant::i4(1), set.put());
    ComPtr<IFkKeyItem> item = itemOf(*set, Variant::i4(0));
    item->put_Enabled(static_cast<VariantBool>(1));  // only -1 is true
    EXPECT_FALSE(control->itemEnabled(0));
    item->put_Picture(picture(PictureIcon).get());
    // The record describes the item's picture ready for drawing: its kind, its size and an image
    // of that size.
    const FkDrawingRecord record = control->itemDrawingRecord(0);
    EXPECT_EQ(record.kind, FkDrawingRecord::Icon);
    EXPECT_EQ(record.width, 16);
    EXPECT_EQ(record.image.size(), QSize(16, 16));
    EXPECT_EQ(control->itemButton(40), -10);
    // A null object switches the active set off. Every item index then has nothing behind it, so
    // even item 0 reports -10 and disabled.
    control->putref_ActiveKeySet(Variant::dispatch(nullptr));
    EXPECT_EQ(control->keyCount(), 0);
    EXPECT_EQ(control->itemButton(0), -10);
    EXPECT_FALSE(control->itemEnabled(0));
}

}  // namespace
}  // namespace keybartest
