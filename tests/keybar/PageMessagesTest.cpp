// What the pages tell one another: sets added, removed or renamed on one page show on the
// others at once.
#include "PageFrame.h"

#include "platform/com/OleColor.h"

namespace keybartest {
namespace {

// Style sets "A" (red) and "B" (green), "A" active.
ComPtr<Fkey> controlWithTwoStyles()
{
    ComPtr<Fkey> control = PageFrame::designControl();
    addStyleSet(*control, u"A"_s)->put_BackColor(red);
    addStyleSet(*control, u"B"_s)->put_BackColor(green);
    // Chosen by key rather than by index, so it does not depend on the order of the two sets.
    control->put_ActiveStyleSet(Variant::string(u"A"_s));
    return control;
}

TEST(PageMessages, AStyleSetInsertedShowsInTheGeneralPagesListWithTheActiveOneStillChosen)
{
    // The styles exist before the frame opens, so the pages load them at the start and only later
    // changes have to travel between pages.
    PageFrame frame({controlWithTwoStyles()});
    QComboBox *active = frame.list(Page::General, u"ActiveStyleSet"_s);
    ASSERT_EQ(active->currentText(), u"A"_s);
    typeInto(frame.field(Page::StyleSet, u"Key"_s), u"C"_s);
    // Index 0 names no existing place: the new set is expected at the end, after "B".
    typeInto(frame.field(Page::StyleSet, u"Index"_s), u"0"_s);
    frame.button(Page::StyleSet, u"Insert"_s)->click();
    EXPECT_EQ(listTexts(active), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(active->currentText(), u"A"_s);
}

TEST(PageMessages, AKeySetRenamedOnTheKeySetPageShowsInTheGeneralPagesList)
{
    ComPtr<Fkey> control = PageFrame::designControl();
    ComPtr<IFkKeySet> added;
    keySets(*control)->Add(0, u"C"_s, added.put());
    PageFrame frame({control});
    typeInto(frame.field(Page::KeySet, u"Key"_s), u"F"_s);
    // Stepping to the next set leaves the one being edited, and that takes over the new key. Apply
    // is not clicked, yet the General page must already show it.
    step(frame.find(Page::KeySet, u"IndexSpin"_s), 1);
    EXPECT_EQ(listTexts(frame.list(Page::General, u"ActiveKeySet"_s)), (QStringList{u"F"_s, u"C"_s}));
    EXPECT_EQ(frame.list(Page::General, u"ActiveKeySet"_s)->currentText(), u"F"_s);
}

TEST(PageMessages, ANewActiveStyleSetAppliedOnTheGeneralPageRecoloursTheKeySetPageAndKeepsItsEdits)
{
    PageFrame frame({controlWithTwoStyles()});
    FkColorSwatch *back = frame.find<FkColorSwatch>(Page::KeySet, u"BackColor"_s);
    ASSERT_EQ(back->color(), red);
    // This edit is still pending when the other page changes the style set. Refreshing the colours
    // must not load the old caption over it.
    typeInto(frame.field(Page::KeySet, u"Caption"_s), u"印刷"_s);
    choose(frame.list(Page::General, u"ActiveStyleSet"_s), 1);
    // One Apply covers both pages: the style set chosen on the first and the caption typed on the
    // last.
    frame.apply();
    EXPECT_EQ(back->color(), green);
    EXPECT_EQ(frame.field(Page::KeySet, u"Caption"_s)->text(), u"印刷"_s);
    // Reads the control itself, key set 1 and key item 0, to show that the caption was stored and
    // not merely left in the field.
    ComPtr<IFkKeyItem> first = itemOf(*keySet(frame.control(), Variant::i4(1)), Variant::i4(0));
    QString caption;
    first->get_Caption(&caption);
    EXPECT_EQ(caption, u"印刷"_s);
}

TEST(PageMessages, AStyleSetRemovedOnTheStyleSetPageRecoloursTheKeySetPage)
{
    PageFrame frame({controlWithTwoStyles()});
    FkColorSwatch *back = frame.find<FkColorSwatch>(Page::KeySet, u"BackColor"_s);
    // The page shows the first set, "A", which is also the active one, so this removes the set
    // whose colour the key set page displays.
    frame.button(Page::StyleSet, u"Remove"_s)->click();
    EXPECT_EQ(listTexts(frame.list(Page::General, u"ActiveStyleSet"_s)), QStringList{u"B"_s});
    // No style set is active any more: the colour shown is the button face.
    EXPECT_EQ(back->color(), systemButtonFace);
}

TEST(PageMessages, PagesThatClosedHearNothing)
{
    auto closed = std::make_unique<PageFrame>(std::vector{controlWithTwoStyles()});
    // Destroys the first frame and its pages before the second opens. If they were still
    // registered for messages, the Remove below would reach destroyed pages.
    closed.reset();
    PageFrame frame({controlWithTwoStyles()});
    frame.button(Page::StyleSet, u"Remove"_s)->click();
    EXPECT_EQ(listTexts(frame.list(Page::General, u"ActiveStyleSet"_s)), QStringList{u"B"_s});
}

}  // namespace
}  // namespace keybartest
