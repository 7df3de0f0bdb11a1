// The General page: what it shows, what Apply writes, and what it refuses or puts right.
#include "PageFrame.h"

namespace keybartest {
namespace {

TEST(GeneralPage, OpensOnANewControlWithItsValuesAndNothingToApply)
{
    PageFrame frame;
    EXPECT_EQ(frame.field(Page::General, u"Rows"_s)->text(), u"1"_s);
    EXPECT_EQ(frame.field(Page::General, u"ColGroups"_s)->text(), u"5|5|2"_s);
    EXPECT_EQ(frame.field(Page::General, u"GroupSpacing"_s)->text(), u"10"_s);
    EXPECT_EQ(frame.list(Page::General, u"Appearance"_s)->currentText(), u"1 - 3D浮き出し"_s);
    EXPECT_EQ(frame.list(Page::General, u"MousePointer"_s)->count(), 17);
    EXPECT_TRUE(frame.box(Page::General, u"Enabled"_s)->isChecked());
    EXPECT_FALSE(frame.box(Page::General, u"KeyRepeat"_s)->isChecked());
    QComboBox *keySets = frame.list(Page::General, u"ActiveKeySet"_s);
    EXPECT_EQ(listTexts(keySets), QStringList{u"Default"_s});
    EXPECT_EQ(keySets->currentIndex(), 0);
    // No style set is active, and the list shows that as no selection rather than as an entry of
    // its own.
    EXPECT_EQ(frame.list(Page::General, u"ActiveStyleSet"_s)->currentIndex(), -1);
    EXPECT_FALSE(frame.applyEnabled());
}

TEST(GeneralPage, ApplyWritesOnlyThePropertiesThatDifferFromTheLoadedValues)
{
    PageFrame frame;
    // Connected after the page has loaded, so the record holds only what Apply writes.
    const ComPtr<RecordingNotifySink> changes = watchChanges(frame.control());
    typeInto(frame.field(Page::General, u"ButtonWidth"_s), u"30"_s);
    frame.box(Page::General, u"ShowTips"_s)->click();
    choose(frame.list(Page::General, u"Appearance"_s), 3);
    // Changed and changed back: nothing to write.
    typeInto(frame.field(Page::General, u"MarginLeft"_s), u"5"_s);
    typeInto(frame.field(Page::General, u"MarginLeft"_s), u"2"_s);
    choose(frame.list(Page::General, u"BorderStyle"_s), 0);
    choose(frame.list(Page::General, u"BorderStyle"_s), 1);

    ASSERT_TRUE(frame.applyEnabled());
    frame.apply();

    // The sequence is the order in which the page writes, not the order of editing: ButtonWidth
    // was typed first but arrives last. MarginLeft and BorderStyle are missing because they ended
    // on their loaded values, 2 and 1.
    EXPECT_EQ(changes->changed, (std::vector<DispId>{DISPID_ShowTips, DISPID_Appearance, DISPID_ButtonWidth}));
    std::int32_t width = 0;
    frame.control().get_ButtonWidth(&width);
    EXPECT_EQ(width, 30);
    EXPECT_FALSE(frame.control().showTips());
    EXPECT_EQ(frame.control().appearance(), fkFrame);
    EXPECT_FALSE(frame.applyEnabled());
}

TEST(GeneralPage, ColGroupsThatAreNoPatternAreRefusedWithAWarningWhileTheRestIsWritten)
{
    // What is typed, whether the page warns about it, and the ColGroups the control holds after
    // Apply.
    struct Case {
        QString typed;
        bool warned;
        QString kept;
    };
    const Case cases[] = {
        {u"|5|5"_s, true, u"5|5|2"_s},
        {u"5,5,2"_s, true, u"5|5|2"_s},
        // Digits alone pass the page; the control takes them as one group.
        {u"12"_s, false, u"12"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case gets a new page and control, so messages and values cannot carry over from the
        // one before.
        PageFrame frame;
        typeInto(frame.field(Page::General, u"ColGroups"_s), c.typed);
        typeInto(frame.field(Page::General, u"Rows"_s), u"2"_s);
        frame.apply();

        const std::vector<Message> warning = {{u"ﾌﾟﾛﾊﾟﾃｨﾍﾟｰｼﾞのｴﾗｰ"_s, u"文字列ﾊﾟﾀｰﾝが無効です。"_s}};
        EXPECT_EQ(frame.messages, c.warned ? warning : std::vector<Message>{});
        QString groups;
        frame.control().get_ColGroups(&groups);
        EXPECT_EQ(groups, c.kept);
        // Rows is written in every case: a refused pattern holds back its own property, not the
        // rest of the page.
        EXPECT_EQ(frame.control().rows(), 2);
    }
}

TEST(GeneralPage, AColGroupsTheControlRefusesShowsTheControlsValueAgain)
{
    PageFrame frame;
    QLineEdit *groups = frame.field(Page::General, u"ColGroups"_s);
    // Digits and bars pass the page's own check, so no message appears. It is the control that
    // refuses the group of zero, and the page then has to reload the field.
    typeInto(groups, u"0|5"_s);
    frame.apply();
    EXPECT_EQ(groups->text(), u"5|5|2"_s);
    EXPECT_TRUE(frame.messages.empty());

    // Nothing of it is left to write.
    const ComPtr<RecordingNotifySink> changes = watchChanges(frame.control());
    typeInto(frame.field(Page::General, u"RowSpacing"_s), u"3"_s);
    frame.apply();
    // Had the page kept "0|5" as a pending edit, ColGroups would be attempted again with this
    // Apply. Only RowSpacing may be written.
    EXPECT_EQ(changes->changed, std::vector<DispId>{DISPID_RowSpacing});
}

TEST(GeneralPage, RowsOutsideOneTo32767AreNotWrittenAndTheFieldSnapsBack)
{
    // Each pair gives the typed text and the rows expected afterwards. 0 and 40000 lie outside 1
    // to 32767 and the empty text is no number, so all three leave the default of 1; 3 is written.
    const std::pair<QString, std::int32_t> cases[] = {{u"0"_s, 1}, {u"40000"_s, 1}, {u""_s, 1}, {u"3"_s, 3}};
    for (const auto &[typed, rows] : cases) {
        SCOPED_TRACE(typed.toStdString());
        PageFrame frame;
        QLineEdit *field = frame.field(Page::General, u"Rows"_s);
        typeInto(field, typed);
        frame.apply();
        EXPECT_EQ(frame.control().rows(), rows);
        // The field shows what the control holds after Apply, not what was typed.
        EXPECT_EQ(field->text(), QString::number(rows));
    }
}

TEST(GeneralPage, TheLastMousePointerChoiceStandsForTheCustomPointer)
{
    ComPtr<Fkey> custom = PageFrame::designControl();
    custom->put_MousePointer(fkCustom);
    PageFrame shown({custom});
    EXPECT_EQ(shown.list(Page::General, u"MousePointer"_s)->currentText(), u"99 - ﾕｰｻﾞｰ定義"_s);

    PageFrame frame;
    // Index 16 is the last of the 17 entries and stands for the value 99. Index and value part
    // ways here, and writing the index itself would fail, since the control refuses 16.
    choose(frame.list(Page::General, u"MousePointer"_s), 16);
    frame.apply();
    fkMousePointerConst pointer = fkDefault;
    frame.control().get_MousePointer(&pointer);
    EXPECT_EQ(pointer, fkCustom);
}

TEST(GeneralPage, ChoosingTheActiveSetsWritesThemByPosition)
{
    ComPtr<Fkey> control = PageFrame::designControl();
    addStyleSet(*control, u"A"_s);
    addStyleSet(*control, u"B"_s);
    ComPtr<IFkKeySet> added;
    keySets(*control)->Add(0, u"C"_s, added.put());
    PageFrame frame({control});
    EXPECT_EQ(listTexts(frame.list(Page::General, u"ActiveStyleSet"_s)), (QStringList{u"A"_s, u"B"_s}));

    // List indexes start at 0 and the control's positions at 1, so index 1 has to be written as
    // position 2, which is "B".
    choose(frame.list(Page::General, u"ActiveStyleSet"_s), 1);
    choose(frame.list(Page::General, u"ActiveKeySet"_s), 1);
    frame.apply();
    EXPECT_EQ(control->activeStyleSet()->key(), u"B"_s);
    EXPECT_EQ(control->activeKeySet()->key(), u"C"_s);
}

TEST(GeneralPage, WithTwoControlsSelectedOnlyTheFirstIsShownAndWritten)
{
    ComPtr<Fkey> first = PageFrame::designControl();
    ComPtr<Fkey> second = PageFrame::designControl();
    first->put_Rows(2);
    PageFrame frame({first, second});
    EXPECT_EQ(frame.field(Page::General, u"Rows"_s)->text(), u"2"_s);
    typeInto(frame.field(Page::General, u"MarginTop"_s), u"7"_s);
    frame.apply();
    EXPECT_EQ(first->margins().top, 7);
    // The second control keeps its default margin of 2, although it was handed to the page along
    // with the first.
    EXPECT_EQ(second->margins().top, 2);
}

TEST(GeneralPage, ObjectsHandedOverWhileThePageIsOpenAreLoadedAtOnceAndLeaveItClean)
{
    ComPtr<Fkey> first = PageFrame::designControl();
    first->put_ColGroups(u"4|4|1"_s);
    ComPtr<Fkey> second = PageFrame::designControl();
    // The page is used directly, without PageFrame, because the test has to call SetObjects a
    // second time while the page is active.
    const ComPtr<IPropertyPage> page = newPage(CLSID_GenPg);
    IUnknown *object = static_cast<IFkey *>(first.get());
    page->SetObjects(std::span(&object, 1));
    QWidget frame;
    page->Activate(&frame, {});
    EXPECT_EQ(frame.findChild<QLineEdit *>(u"ColGroups"_s)->text(), u"4|4|1"_s);
    // Leaves an unsaved edit behind, so that the next SetObjects has something to discard.
    typeInto(frame.findChild<QLineEdit *>(u"Rows"_s), u"4"_s);
    EXPECT_EQ(page->IsPageDirty(), S_OK);

    object = static_cast<IFkey *>(second.get());
    page->SetObjects(std::span(&object, 1));
    EXPECT_EQ(frame.findChild<QLineEdit *>(u"ColGroups"_s)->text(), u"5|5|2"_s);
    EXPECT_EQ(frame.findChild<QLineEdit *>(u"Rows"_s)->text(), u"1"_s);
    // The pending "4" is gone from the field and must not count as a change to the second control
    // either.
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    // The parent widget is declared after the page and is destroyed first, so the page is taken
    // down while its parent still exists.
    page->Deactivate();
}

}  // namespace
}  // namespace keybartest
