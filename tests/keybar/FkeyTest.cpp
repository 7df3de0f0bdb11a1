/*
 * Drives the key bar control from outside, through Invoke and the put_ methods, and judges each
 * step by what can be read back and by what the attached sinks recorded. The Control fixture
 * connects a site, a property notify sink and a view sink to a new control and disconnects them
 * afterwards. The site's userMode flag moves a test from design time to run time, which changes
 * what several properties return and when changes are reported. Puts runs a table of single
 * property writes on the same fixture. The event tests build their own control and connect sinks
 * that write to a shared log.
 */
#include "KeybarFixtures.h"

#include "platform/com/ErrorInfo.h"

#include <gtest/gtest.h>

namespace keybartest {
namespace {

// Tests start at design time and set site->userMode to true for run time. The control heeds the
// flag on later calls, so a test may flip it midway without connecting the site again.
class Control : public testing::Test {
protected:
    void SetUp() override
    {
        control = newControl();
        control->SetClientSite(static_cast<IDispatch *>(site.get()));
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(control->FindConnectionPoint(IPropertyNotifySink::iid, point.put()), S_OK);
        // The cookie identifies this connection and is the only way to end it, so it is kept for
        // TearDown.
        ASSERT_EQ(point->Advise(static_cast<IPropertyNotifySink *>(notify.get()), &cookie), S_OK);
        control->SetAdvise(advise.get());
    }
    // Ends every connection made in SetUp, so the control no longer refers to the sinks or the
    // site when the members are destroyed. Members go in reverse order of declaration, which
    // releases control before advise, notify and site.
    void TearDown() override
    {
        ComPtr<IConnectionPoint> point;
        control->FindConnectionPoint(IPropertyNotifySink::iid, point.put());
        point->Unadvise(cookie);
        control->SetAdvise(nullptr);
        control->SetClientSite(nullptr);
    }
    // Reads by dispatch id, the way a late-bound host does, so the mapping from id to property is
    // tested along with the value. A failed read is reported but does not stop the test.
    Variant get(DispId id)
    {
        Variant value;
        EXPECT_EQ(control->Invoke(id, InvokeKind::PropertyGet, {}, &value), S_OK);
        return value;
    }

    ComPtr<FakeSite> site = make<FakeSite>();
    ComPtr<RecordingNotifySink> notify = make<RecordingNotifySink>();
    ComPtr<CountingAdviseSink> advise = make<CountingAdviseSink>();
    ComPtr<Fkey> control;
    std::uint32_t cookie = 0;
};

TEST_F(Control, ANewControlHasTheDocumentedDefaults)
{
    const std::vector<std::pair<DispId, Variant>> defaults = {
        {DISPID_Rows, Variant::i2(1)},
        {DISPID_ColGroups, Variant::string(u"5|5|2"_s)},
        {DISPID_ButtonWidth, Variant::i4(0)},
        {DISPID_ButtonHeight, Variant::i4(0)},
        {DISPID_MarginLeft, Variant::i4(2)},
        {DISPID_MarginRight, Variant::i4(2)},
        {DISPID_MarginTop, Variant::i4(2)},
        {DISPID_MarginBottom, Variant::i4(2)},
        {DISPID_RowSpacing, Variant::i4(0)},
        {DISPID_ColSpacing, Variant::i4(0)},
        {DISPID_GroupSpacing, Variant::i4(10)},
        {DISPID_Appearance, Variant::i4(fkRaised)},
        {DISPID_BorderStyle, Variant::i4(fkFixedSingle)},
        {DISPID_ButtonStyle, Variant::i4(fkNormal)},
        {DISPID_MousePointer, Variant::i4(fkDefault)},
        {DISPID_Enabled, Variant::boolean(VariantTrue)},
        {DISPID_Redraw, Variant::boolean(VariantTrue)},
        {DISPID_ShowTips, Variant::boolean(VariantTrue)},
        {DISPID_AllowButtonEffect, Variant::boolean(VariantTrue)},
        {DISPID_InteractiveMouse, Variant::boolean(VariantTrue)},
        {DISPID_UsePressColor, Variant::boolean(VariantFalse)},
        {DISPID_KeyRepeat, Variant::boolean(VariantFalse)},
        {DISPID_BackColor, Variant::ui4(0x8000000F)},
        {DISPID_PressColor, Variant::ui4(0x8000000F)},
        {DISPID_aln, Variant::i2(2)},
        {DISPID_Version, Variant::string(u"1.0.0.3"_s)},
        {DISPID_ActiveKeySet, Variant::string(u"Default"_s)},
        {DISPID_ActiveStyleSet, Variant::string(u"<None>"_s)},
        {DISPID_aksi, Variant::i4(1)},
        {DISPID_assi, Variant::i4(0)},
    };
    // The id goes into the message because all rows share this one assertion.
    for (const auto &[id, expected] : defaults)
        EXPECT_TRUE(get(id) == expected) << "member " << id;
    std::int32_t count = 0;
    keySets(*control)->get_Count(&count);
    EXPECT_EQ(count, 1);
    styleSets(*control)->get_Count(&count);
    EXPECT_EQ(count, 0);
    // S_FALSE means unchanged here and S_OK means changed. Both are success codes, so the exact
    // value has to be compared; succeeded() could not tell them apart.
    EXPECT_EQ(control->IsDirty(), S_FALSE);
    EXPECT_EQ(control->extentWidth(), 2115);
    EXPECT_EQ(control->extentHeight(), 870);
}

// One property write and its expected outcome. An accepted row must fill in after even where it
// equals value, since an empty after makes the test expect the old value. The name becomes part of
// the test's name, so it must be unique in the table and made of letters and digits.
struct Put {
    const char *name;
    DispId id;
    Variant value;
    HRESULT result;
    Variant after;  // Empty: unchanged from the default
};

class Puts : public Control, public testing::WithParamInterface<Put> {};

// Accepted writes must mark the control as changed and notify exactly once; refused ones must
// leave value, dirty state and sinks as they were. Comparing the whole changed vector also catches
// a doubled notification or one for another property.
TEST_P(Puts, ValidateStoreAndReport)
{
    const Put &p = GetParam();
    // Read before the put, because a refused row compares the property with this value afterwards.
    const Variant before = get(p.id);
    EXPECT_EQ(control->Invoke(p.id, InvokeKind::PropertyPut, std::span(&p.value, 1), nullptr), p.result);
    EXPECT_TRUE(get(p.id) == (p.after.isEmpty() ? before : p.after));
    if (succeeded(p.result)) {
        EXPECT_EQ(control->IsDirty(), S_OK);
        EXPECT_EQ(notify->changed, std::vector<DispId>{p.id});
    } else {
        EXPECT_EQ(control->IsDirty(), S_FALSE);
        EXPECT_TRUE(notify->changed.empty());
    }
}

// Some rows hinge on number ranges. "40000" is all digits but above 32767, the largest signed
// 16-bit value, so it is no valid pattern. 0x10002 is accepted for Appearance because its low word
// is 2, and 2 is what reads back. A VT_BOOL of 1 reads back as false for ShowTips, while KeyRepeat
// takes -1 as true. An empty string has an error code of its own, different from that of a
// malformed pattern or an unknown key.
INSTANTIATE_TEST_SUITE_P(
    Fkey, Puts,
    testing::Values(
        Put{"RowsZero", DISPID_Rows, Variant::i2(0), CTL_E_INVALIDPROPERTYVALUE, {}},
        Put{"RowsTwo", DISPID_Rows, Variant::i2(2), S_OK, Variant::i2(2)},
        Put{"ButtonWidthNegative", DISPID_ButtonWidth, Variant::i4(-1), CTL_E_INVALIDPROPERTYVALUE, {}},
        Put{"ButtonHeight", DISPID_ButtonHeight, Variant::i4(30), S_OK, Variant::i4(30)},
        Put{"MarginTopNegative", DISPID_MarginTop, Variant::i4(-5), CTL_E_INVALIDPROPERTYVALUE, {}},
        Put{"GroupSpacingZero", DISPID_GroupSpacing, Variant::i4(0), S_OK, Variant::i4(0)},
        Put{"ColGroupsThreeFours", DISPID_ColGroups, Variant::string(u"4|4|4"_s), S_OK, Variant::string(u"4|4|4"_s)},
        Put{"ColGroupsOneNumber", DISPID_ColGroups, Variant::string(u"9"_s), S_OK, Variant::string(u"9"_s)},
        Put{"ColGroupsZeroGroup", DISPID_ColGroups, Variant::string(u"5|0|2"_s), CTL_E_INVALIDPATTERNSTRING, {}},
        Put{"ColGroupsLetter", DISPID_ColGroups, Variant::string(u"5|a"_s), CTL_E_INVALIDPATTERNSTRING, {}},
        Put{"ColGroupsComma", DISPID_ColGroups, Variant::string(u"5,5"_s), CTL_E_INVALIDPATTERNSTRING, {}},
        Put{"ColGroupsLeadingBar", DISPID_ColGroups, Variant::string(u"|5"_s), CTL_E_INVALIDPATTERNSTRING, {}},
        Put{"ColGroupsEmpty", DISPID_ColGroups, Variant::string(u""_s), CTL_E_INVALIDUSEOFNULL, {}},
        Put{"ColGroupsBeyond16Bits", DISPID_ColGroups, Variant::string(u"40000"_s), CTL_E_INVALIDPATTERNSTRING, {}},
        Put{"AppearanceFrame", DISPID_Appearance, Variant::i4(fkFrame), S_OK, Variant::i4(fkFrame)},
        Put{"AppearanceFour", DISPID_Appearance, Variant::i4(4), CTL_E_INVALIDPROPERTYVALUE, {}},
        Put{"AppearanceTestedOnItsLowWord", DISPID_Appearance, Variant::i4(0x10002), S_OK, Variant::i4(2)},
        Put{"BorderStyleTwo", DISPID_BorderStyle, Variant::i4(2), CTL_E_INVALIDPROPERTYVALUE, {}},
        Put{"ButtonStyleNegative", DISPID_ButtonStyle, Variant::i4(-1), CTL_E_INVALIDPROPERTYVALUE, {}},
        Put{"MousePointerSixteen", DISPID_MousePointer, Variant::i4(16), CTL_E_INVALIDPROPERTYVALUE, {}},
        Put{"MousePointerCustom", DISPID_MousePointer, Variant::i4(99), S_OK, Variant::i4(99)},
        Put{"ShowTipsOneIsFalse", DISPID_ShowTips, Variant::integer(VT_BOOL, 1), S_OK, Variant::boolean(VariantFalse)},
        Put{"KeyRepeatMinusOne", DISPID_KeyRepeat, Variant::boolean(VariantTrue), S_OK, Variant::boolean(VariantTrue)},
        Put{"BackColor", DISPID_BackColor, Variant::ui4(0x00FF00), S_OK, Variant::ui4(0x00FF00)},
        Put{"ActiveKeySetOtherCase", DISPID_ActiveKeySet, Variant::string(u"default"_s), CTL_E_INVALIDPROPERTYVALUE, {}},
        Put{"ActiveKeySetEmpty", DISPID_ActiveKeySet, Variant::string(u""_s), CTL_E_INVALIDUSEOFNULL, {}},
        Put{"ActiveKeySetZero", DISPID_ActiveKeySet, Variant::i4(0), CTL_E_INVALIDPROPERTYVALUE, {}},
        Put{"ActiveStyleSetUnknown", DISPID_ActiveStyleSet, Variant::string(u"Def"_s), CTL_E_INVALIDPROPERTYVALUE, {}}),
    [](const testing::TestParamInfo<Put> &param) { return std::string(param.param.name); });

TEST_F(Control, EnabledTakesAnyNonZeroValueAndNotifiesWithoutAViewChange)
{
    EXPECT_EQ(control->put_Enabled(VariantFalse), S_OK);
    // 1 is not VariantTrue, which is -1, yet it enables the control. ShowTips in the table above
    // treats the same 1 as false, so the two kinds of boolean put cannot share one conversion.
    EXPECT_EQ(control->put_Enabled(static_cast<VariantBool>(1)), S_OK);
    EXPECT_TRUE(control->enabled());
    EXPECT_EQ(notify->changed, (std::vector<DispId>{DISPID_Enabled, DISPID_Enabled}));
    // Neither put reaches the view sink, although both are notified and leave the control marked
    // as changed.
    EXPECT_EQ(advise->viewChanges, 0);
    EXPECT_EQ(control->IsDirty(), S_OK);
}

// Both puts still do their work: aln goes from its default 2 to 4, and 5 is refused as out of
// range. What is left out is the bookkeeping, so a host is not led to save because of them.
TEST_F(Control, AlignmentAndRedrawAreNeitherMarkedNorNotified)
{
    EXPECT_EQ(control->put_aln(4), S_OK);
    EXPECT_EQ(control->put_aln(5), CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(control->put_Redraw(VariantFalse), S_OK);
    EXPECT_EQ(control->IsDirty(), S_FALSE);
    EXPECT_TRUE(notify->changed.empty());
    EXPECT_EQ(advise->viewChanges, 0);
    std::int16_t aln = 0;
    control->get_aln(&aln);
    EXPECT_EQ(aln, 4);
}

TEST_F(Control, WithoutAWindowAChangeIsReportedToTheViewSink)
{
    control->put_MarginLeft(5);
    EXPECT_EQ(advise->viewChanges, 1);
    // At design time Redraw does not hold the report back.
    control->put_Redraw(VariantFalse);
    control->put_MarginLeft(6);
    EXPECT_EQ(advise->viewChanges, 2);
    // Redraw is still off from the step above, so run time is the only new condition.
    site->userMode = true;
    control->put_MarginLeft(7);
    EXPECT_EQ(advise->viewChanges, 2);
    // All three margin changes were notified although the view sink saw two: Redraw holds back the
    // view report, not the property notification.
    EXPECT_EQ(notify->changed.size(), 3u);
}

TEST_F(Control, WithRedrawOffAtRunTimeNothingRepaintsUntilRedrawComesBack)
{
    site->userMode = true;
    PaintCountingWidget window;
    control->attachWindow(&window);
    // Lets the paints caused by attaching the window happen first. The counter is then cleared, so
    // that only paints caused by the calls below are counted.
    window.paintsAfterSettling();
    window.paints = 0;
    control->put_Redraw(VariantFalse);
    control->put_BackColor(0x0000FF);
    // An explicit Refresh is held back as well, not just the repaint that follows a property
    // change.
    control->Refresh();
    EXPECT_EQ(window.paintsAfterSettling(), 0);
    EXPECT_EQ(control->IsDirty(), S_OK);
    // BackColor is stored, marked and notified while painting is off. Redraw itself does not
    // appear, since it never notifies in these tests.
    EXPECT_EQ(notify->changed, std::vector<DispId>{DISPID_BackColor});
    control->put_Redraw(VariantTrue);
    // The counter is read directly, without letting the window settle, so the repaint must have
    // taken place by the time put_Redraw returns.
    EXPECT_GE(window.paints, 1);
    // The window is a local and is destroyed before TearDown runs, so the control has to let go of
    // it here.
    control->attachWindow(nullptr);
}

TEST_F(Control, RowsMakeRoomForEveryButtonAndAnImpossibleLayoutKeepsTheOldValue)
{
    control->put_Rows(2);
    // Two rows of 5 + 5 + 2 = 12 columns make 24 buttons, which makes 23 the index of the last
    // one.
    EXPECT_GE(control->pressedButtons().capacity(), 24);
    control->pressedButtons().setPressed(23, true);
    control->put_ColGroups(u"32000"_s);
    // Growing to 32000 columns must carry over the pressed states already held, not start with an
    // empty set.
    EXPECT_TRUE(control->pressedButtons().isPressed(23));
    notify->changed.clear();
    // 32000 rows of 32000 columns is more than a bar may hold.
    EXPECT_EQ(control->put_Rows(32000), S_OK);
    // The put returned S_OK and notifies below, yet the row count is still 2. A caller that needs
    // to know whether the value was taken has to read it back.
    EXPECT_EQ(control->rows(), 2);
    EXPECT_EQ(notify->changed, std::vector<DispId>{DISPID_Rows});
    EXPECT_EQ(control->put_ColGroups(u"5|5|2"_s), S_OK);
    EXPECT_EQ(control->columnTotal(), 12);
    // Group ends are running column totals: 5, then 5 + 5 = 10, then 10 + 2 = 12. The last one
    // equals columnTotal.
    EXPECT_EQ(control->groupEnds(), (std::vector<std::int16_t>{5, 10, 12}));
    // Empty parts after the first number are skipped: "5||7|" yields groups of 5 and 7, ending at
    // 5 and 12. A leading bar is refused instead, as the "|5" row of the table shows.
    EXPECT_EQ(control->put_ColGroups(u"5||7|"_s), S_OK);
    EXPECT_EQ(control->groupEnds(), (std::vector<std::int16_t>{5, 12}));
}

TEST_F(Control, MousePointerTakesEffectOnlyAtRunTime)
{
    control->put_MousePointer(fkHourglass);
    // The value is stored at design time but not applied. No put happens between this check and
    // the one at run time, so the effective pointer must follow the user mode when it is asked
    // for.
    EXPECT_EQ(control->effectiveMousePointer(), fkDefault);
    site->userMode = true;
    fkMousePointerConst pointer = fkDefault;
    control->get_MousePointer(&pointer);
    EXPECT_EQ(pointer, fkHourglass);
    EXPECT_EQ(control->effectiveMousePointer(), fkHourglass);
    control->put_MousePointer(fkCross);
    EXPECT_EQ(control->effectiveMousePointer(), fkCross);
}

TEST_F(Control, ActiveSetsReadAsKeysAtDesignTimeAndAsObjectsAtRunTime)
{
    ComPtr<IFkStyleSet> style;
    // Adding a style set does not make it active, which is why the property still reads as empty
    // further down.
    styleSets(*control)->Add(-1, u"Def"_s, style.put());
    site->userMode = true;
    const Variant keySet = get(DISPID_ActiveKeySet);
    EXPECT_EQ(keySet.type(), VT_DISPATCH);
    ComPtr<IFkKeySet> first;
    keySets(*control)->get_Item(Variant::i4(1), first.put());
    // Pointers to different interfaces of one COM object may differ, so the two are compared by
    // object identity rather than by pointer value.
    EXPECT_EQ(identity(keySet.unknownValue()), identity(first.get()));
    // With no active style set, run time gives an empty variant where design time gives the text
    // "<None>".
    EXPECT_TRUE(get(DISPID_ActiveStyleSet).isEmpty());
    std::int32_t position = 0;
    // The position properties belong to design time; at run time they fail instead of returning a
    // position.
    EXPECT_EQ(control->get_aksi(&position), CTL_E_GETNOTSUPPORTEDATRUNTIME);
    EXPECT_EQ(control->get_assi(&position), CTL_E_GETNOTSUPPORTEDATRUNTIME);

    ASSERT_EQ(control->put_ActiveStyleSet(Variant::dispatch(style.get())), S_OK);
    EXPECT_EQ(identity(get(DISPID_ActiveStyleSet).unknownValue()), identity(style.get()));
    // Back to design time, where the position can be read again. It is 1 for the first style set
    // and was 0 while none was active.
    site->userMode = false;
    control->get_assi(&position);
    EXPECT_EQ(position, 1);
}

// The key "Default" and the position 1 both lead to the set that is already active. The put has to
// notice this before it notifies or marks the control, or a host would see a change where there is
// none.
TEST_F(Control, SettingTheActiveSetAgainChangesNothing)
{
    EXPECT_EQ(control->put_ActiveKeySet(Variant::string(u"Default"_s)), S_OK);
    EXPECT_EQ(control->put_ActiveKeySet(Variant::i4(1)), S_OK);
    EXPECT_TRUE(notify->changed.empty());
    EXPECT_EQ(control->IsDirty(), S_FALSE);
}

TEST_F(Control, AKeySetOfAnotherControlIsRefusedAfterTheChangeProtocolButAStyleSetWithout)
{
    ComPtr<Fkey> other = newControl();
    ComPtr<IFkKeySet> foreignKeys;
    keySets(*other)->get_Item(Variant::i4(1), foreignKeys.put());
    EXPECT_EQ(control->put_ActiveKeySet(Variant::dispatch(foreignKeys.get())), CTL_E_INVALIDPROPERTYVALUE);
    // The notification is recorded even though the put failed and Default stays active: for a key
    // set, the owner is checked only after the change has been announced.
    EXPECT_EQ(notify->changed, std::vector<DispId>{DISPID_ActiveKeySet});
    EXPECT_EQ(control->activeKeySet()->key(), u"Default"_s);

    ComPtr<IFkStyleSet> foreignStyle;
    styleSets(*other)->Add(-1, u"S"_s, foreignStyle.put());
    // Cleared so that the check below sees only the style set's put, which must refuse the foreign
    // set before announcing anything.
    notify->changed.clear();
    EXPECT_EQ(control->putref_ActiveStyleSet(Variant::dispatch(foreignStyle.get())), CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_TRUE(notify->changed.empty());
    // Something that is no set at all.
    EXPECT_EQ(control->put_ActiveKeySet(Variant::dispatch(foreignStyle.get())), E_NOINTERFACE);
}

TEST_F(Control, ANullObjectLeavesNoActiveKeySetAndOtherValuesByReferenceAreIgnored)
{
    // By reference, a number is accepted and ignored. The plain put would take the same 1 as a
    // position.
    EXPECT_EQ(control->putref_ActiveKeySet(Variant::i4(1)), S_OK);
    EXPECT_TRUE(notify->changed.empty());
    // An object variant that holds null clears the active key set and counts as a real change,
    // with its own notification. Code using activeKeySet must therefore expect null.
    EXPECT_EQ(control->put_ActiveKeySet(Variant::dispatch(nullptr)), S_OK);
    EXPECT_EQ(control->activeKeySet(), nullptr);
    EXPECT_TRUE(get(DISPID_ActiveKeySet) == Variant::string(u"<None>"_s));
    EXPECT_EQ(notify->changed, std::vector<DispId>{DISPID_ActiveKeySet});
}

TEST_F(Control, AMouseIconMustBeAnIconAndComesWithErrorInformationOtherwise)
{
    EXPECT_EQ(control->put_MouseIcon(picture(PictureBitmap).get()), CTL_E_INVALIDPICTURE);
    // Fetched right after the failing put, before a later call can replace the error information.
    const std::optional<ErrorInfo> info = takeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, u"Invalid picture for MouseIcon specified"_s);
    EXPECT_EQ(info->interfaceId, IFkey::iid);
    EXPECT_EQ(control->InterfaceSupportsErrorInfo(IFkey::iid), S_OK);
    EXPECT_EQ(control->InterfaceSupportsErrorInfo(IFkKeySets::iid), S_FALSE);
    EXPECT_TRUE(notify->changed.empty());

    // A second sink is connected through DAdvise, so that data changes are counted apart from the
    // view changes the fixture's sink receives.
    ComPtr<CountingAdviseSink> dataSink = make<CountingAdviseSink>();
    std::uint32_t dataCookie = 0;
    control->DAdvise(dataSink.get(), &dataCookie);
    ComPtr<IPictureDisp> icon = picture(PictureIcon);
    ASSERT_EQ(control->put_MouseIcon(icon.get()), S_OK);
    ComPtr<IPictureDisp> stored;
    control->get_MouseIcon(stored.put());
    EXPECT_TRUE(stored);
    EXPECT_NE(identity(stored.get()), identity(icon.get()));  // put by value keeps a copy
    EXPECT_EQ(control->customCursor()->pixmap().size(), QSize(16, 16));
    ASSERT_EQ(control->putref_MouseIcon(icon.get()), S_OK);
    control->get_MouseIcon(stored.put());
    // By reference the control keeps the caller's own picture, whereas the put by value above
    // stored a different object.
    EXPECT_EQ(identity(stored.get()), identity(icon.get()));
    // Null is a valid picture by reference: it removes the icon and brings back the arrow cursor.
    ASSERT_EQ(control->putref_MouseIcon(nullptr), S_OK);
    EXPECT_EQ(control->customCursor()->shape(), Qt::ArrowCursor);
    EXPECT_EQ(notify->changed, std::vector<DispId>(3, DISPID_MouseIcon));
    // Four requests against three changes. The bitmap refused at the start was also put to the
    // sinks, so permission is asked before the picture's type is checked. The other three are the
    // put by value, the put by reference and the null.
    EXPECT_EQ(notify->asked, std::vector<DispId>(4, DISPID_MouseIcon));
    EXPECT_EQ(dataSink->dataChanges, 3);
    control->DUnadvise(dataCookie);
}

TEST_F(Control, ASinkCanRefuseAMouseIconChange)
{
    notify->refuse = true;
    // A veto is answered with S_FALSE, which is a success code, so testing for failure alone would
    // miss that nothing was stored.
    EXPECT_EQ(control->putref_MouseIcon(picture(PictureIcon).get()), S_FALSE);
    ComPtr<IPictureDisp> stored;
    control->get_MouseIcon(stored.put());
    EXPECT_FALSE(stored);
    EXPECT_EQ(control->IsDirty(), S_FALSE);
}

TEST_F(Control, TheContainersAlignmentTravelsBothWays)
{
    site->extended->align = 3;
    control->readContainerAlignment();
    EXPECT_EQ(control->containerAlignment(), 3);
    control->put_aln(1);
    PaintCountingWidget window;
    control->attachWindow(&window);
    // The other direction: the value put above has reached the container's own property once a
    // window is attached.
    EXPECT_EQ(site->extended->align, 1);
    control->attachWindow(nullptr);
    // A container without "Align" reads as 0.
    site->extended->align.reset();
    control->readContainerAlignment();
    EXPECT_EQ(control->containerAlignment(), 0);
}

// Event sink that writes each call as one line of text. Several sinks may share a log, which then
// shows the order across them as well as within each one. The log is held by reference and must
// outlive the sinks.
class FkeyRecordingEvents final : public Object<IFkeyEvents> {
public:
    FkeyRecordingEvents(std::vector<QString> &log, QString name) : m_log(log), m_name(std::move(name)) {}
    // When false, the handled flag is passed on as it came in, so a sink can show what an earlier
    // one wrote without overwriting it.
    VariantBool setHandled = VariantFalse;
    // Optional action run inside FKeyPress, for tests that change connections or drop references
    // in the middle of an event.
    std::function<void()> during;

    HRESULT FKeyPress(std::int16_t key, fkShiftStateConst shift, VariantBool *handled) override
    {
        // Logged before the flag is written, so the text shows the value this sink received, not
        // the one it leaves behind.
        m_log.push_back(u"%1:FKeyPress %2 %3 seen %4"_s.arg(m_name).arg(key).arg(shift).arg(*handled));
        if (setHandled)
            *handled = setHandled;
        // Comes last because the action may release the control; after it, only the result is
        // returned.
        if (during)
            during();
        return S_OK;
    }
    HRESULT ShiftStateDown(fkShiftStateConst shift) override { return log(u"ShiftStateDown %1"_s.arg(shift)); }
    HRESULT ShiftStateUp(fkShiftStateConst shift) override { return log(u"ShiftStateUp %1"_s.arg(shift)); }
    HRESULT MouseUp(std::int16_t b, std::int16_t s, std::int32_t x, std::int32_t y) override { return mouse(u"MouseUp"_s, b, s, x, y); }
    HRESULT MouseDown(std::int16_t b, std::int16_t s, std::int32_t x, std::int32_t y) override { return mouse(u"MouseDown"_s, b, s, x, y); }
    HRESULT MouseMove(std::int16_t b, std::int16_t s, std::int32_t x, std::int32_t y) override { return mouse(u"MouseMove"_s, b, s, x, y); }
    HRESULT MouseEnter() override { return log(u"MouseEnter"_s); }
    HRESULT MouseExit() override { return log(u"MouseExit"_s); }

private:
    HRESULT log(const QString &text)
    {
        m_log.push_back(m_name + u':' + text);
        return S_OK;
    }
    HRESULT mouse(const QString &event, std::int16_t b, std::int16_t s, std::int32_t x, std::int32_t y)
    {
        return log(u"%1 %2 %3 %4 %5"_s.arg(event).arg(b).arg(s).arg(x).arg(y));
    }
    std::vector<QString> &m_log;
    QString m_name;
};

// One flag travels through both sinks. It starts at 0, which the first sink logs before writing
// VariantTrue; the second then logs -1, and the caller finds -1 in its own variable. The other
// events show that both sinks get one event before either gets the next.
TEST(ControlEvents, ReachEverySinkInConnectionOrderSharingOneHandledFlag)
{
    std::vector<QString> log;
    ComPtr<Fkey> control = newControl();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(control->FindConnectionPoint(IFkeyEvents::iid, point.put()), S_OK);
    ComPtr<FkeyRecordingEvents> first = make<FkeyRecordingEvents>(log, u"a"_s);
    ComPtr<FkeyRecordingEvents> second = make<FkeyRecordingEvents>(log, u"b"_s);
    std::uint32_t cookies[2] = {};
    point->Advise(static_cast<IFkeyEvents *>(first.get()), &cookies[0]);
    point->Advise(static_cast<IFkeyEvents *>(second.get()), &cookies[1]);
    first->setHandled = VariantTrue;

    VariantBool handled = VariantFalse;
    control->fireFKeyPress(5, fkControl, handled);
    control->fireShiftStateDown(fkShift);
    control->fireShiftStateUp(fkShift);
    control->fireMouseDown(1, 2, 30, 4);
    control->fireMouseMove(0, 0, 31, 5);
    control->fireMouseUp(1, 0, 32, 6);
    control->fireMouseEnter();
    control->fireMouseExit();
    EXPECT_EQ(handled, VariantTrue);
    EXPECT_EQ(log, (std::vector<QString>{u"a:FKeyPress 5 2 seen 0"_s, u"b:FKeyPress 5 2 seen -1"_s,
                                         u"a:ShiftStateDown 1"_s, u"b:ShiftStateDown 1"_s, u"a:ShiftStateUp 1"_s,
                                         u"b:ShiftStateUp 1"_s, u"a:MouseDown 1 2 30 4"_s, u"b:MouseDown 1 2 30 4"_s,
                                         u"a:MouseMove 0 0 31 5"_s, u"b:MouseMove 0 0 31 5"_s, u"a:MouseUp 1 0 32 6"_s,
                                         u"b:MouseUp 1 0 32 6"_s, u"a:MouseEnter"_s, u"b:MouseEnter"_s,
                                         u"a:MouseExit"_s, u"b:MouseExit"_s}));
    point->Unadvise(cookies[0]);
    point->Unadvise(cookies[1]);
}

TEST(ControlEvents, ASinkMayLetGoOfTheControlInsideAnEvent)
{
    std::vector<QString> log;
    ComPtr<Fkey> control = newControl();
    ComPtr<IConnectionPoint> point;
    control->FindConnectionPoint(IFkeyEvents::iid, point.put());
    ComPtr<FkeyRecordingEvents> sink = make<FkeyRecordingEvents>(log, u"a"_s);
    std::uint32_t cookie = 0;
    point->Advise(static_cast<IFkeyEvents *>(sink.get()), &cookie);
    // A plain pointer holds no reference. It is needed to make the call, because control is reset
    // while the event is still running.
    Fkey *raw = control.get();
    // Disconnects first, while the connection point is still there, then drops both of the test's
    // references. From then on the control has to keep itself alive until fireFKeyPress has
    // returned.
    sink->during = [&] {
        point->Unadvise(cookie);
        point.reset();
        control.reset();
    };
    VariantBool handled = VariantFalse;
    raw->fireFKeyPress(1, fkShift, handled);
    EXPECT_FALSE(control);
    EXPECT_EQ(log.size(), 1u);
    // The action captures this test's locals by reference, so it is removed before they go out of
    // scope.
    sink->during = nullptr;
}

}  // namespace
}  // namespace keybartest
