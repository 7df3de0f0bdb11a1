// What every business window is built from: the controller maker, the fnMenu frame, the
// menu design arrays, the stored layout text and the upright tab strip.
#include "windows/frame/ControllerFactory.h"
#include "windows/frame/LayoutText.h"
#include "windows/frame/MenuCommand.h"
#include "windows/frame/UprightTabBar.h"
#include "windows/frame/WindowMenus.h"

#include "tests/data/DataTestSupport.h"

#include "core/Sys.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// An empty type is enough: the factory takes the window's type as a template argument, and the
// controllers here ask nothing of the window.
struct Sample {};

// The base class doubles as the controller used when no maker is installed, so its answers are
// those of an absent controller.
struct SampleController {
    virtual ~SampleController() = default;
    virtual QString answer() { return u"absent"_s; }
};

struct InstalledController : SampleController {
    QString answer() override { return u"installed"_s; }
};

using SampleFactory = windows::ControllerFactory<SampleController, Sample>;

TEST(ControllerFactory, AWindowWithoutAnInstalledMakerGetsTheAbsentController)
{
    Sample window;
    windows::ControllerSlot<SampleController, Sample> slot(window);
    // The slot makes its controller on the first call, not when it is built.
    EXPECT_FALSE(slot.exists());
    EXPECT_EQ(slot().answer(), u"absent"_s);
    SampleFactory::install([](Sample &) { return std::make_unique<InstalledController>(); });
    EXPECT_EQ(slot().answer(), u"absent"_s);  // made once, kept until released
    slot.release();
    // release() drops the kept controller, so this call makes a new one with the maker installed
    // meanwhile.
    EXPECT_EQ(slot().answer(), u"installed"_s);
    // The installed maker belongs to the factory type, not to the slot; an empty one brings the
    // absent controller back.
    SampleFactory::install({});
    EXPECT_EQ(SampleFactory::make(window)->answer(), u"absent"_s);
}

TEST(MenuCommandFrame, BusyDropsClosingStaysOutsideAndFailuresAreReported)
{
    data_test::DataFolder data;
    const core::ErrorReporter reporter(u"Fs01"_s);
    std::vector<bool> busyInside;
    // Notes the busy flag as it stands while the command runs, and shows by the number of entries
    // how often it ran.
    const auto command = [&busyInside] { busyInside.push_back(Sys::bBusy); };
    Sys::bBusy = true;
    // Busy, so the command is dropped: the result is false and nothing is noted.
    EXPECT_FALSE(windows::runMenuCommand(reporter, false, command));
    Sys::bBusy = false;
    EXPECT_TRUE(windows::runMenuCommand(reporter, false, command));
    // With true for a closing command the frame leaves the busy flag alone, so the second entry is
    // false where the ordinary command noted true.
    EXPECT_TRUE(windows::runMenuCommand(reporter, true, command));
    EXPECT_EQ(busyInside, (std::vector<bool>{true, false}));
    // The exception does not leave the frame. The command still counts as run, the busy flag is
    // cleared, and the message goes to the log with the reporter's name.
    EXPECT_TRUE(windows::runMenuCommand(reporter, false, [] { throw std::runtime_error("no view"); }));
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_TRUE(data_test::logLines().last().endsWith(u"\tFs01\tfnMenu\tno view"_s));
}

TEST(MenuCommandFrame, TheTableRunsTheItemsCommandOrNothing)
{
    struct Window {
        std::vector<int> ran;
    } window;
    using Command = windows::MenuCommand<Window>;
    // kAnyItem matches every index of its group and passes the index on: group 6 with item 3
    // records 63. Group 5 has an entry for item 0 only, so item 1 finds no command and the result
    // is false.
    const std::vector<Command> table{{5, 0, [](Window &w, int) { w.ran.push_back(50); }},
                                     {6, Command::kAnyItem, [](Window &w, int index) { w.ran.push_back(60 + index); }}};
    EXPECT_TRUE(windows::dispatchMenuCommand(window, table, 5, 0));
    EXPECT_TRUE(windows::dispatchMenuCommand(window, table, 6, 3));
    EXPECT_FALSE(windows::dispatchMenuCommand(window, table, 5, 1));
    EXPECT_EQ(window.ran, (std::vector<int>{50, 63}));
}

// An index the design leaves out is a placeholder no key binds to; items made on demand follow
// the array's last item in its menu.
TEST(WindowMenus, DesignIndexesKeepTheirGapsAndSubMenus)
{
    QWidget owner;
    // mnFile starts at index 2 and mnJb skips 1, which makes the gaps checked below. An entry that
    // names a parent array and index goes into that item's sub menu; one without a parent stands
    // on the menu bar.
    const windows::MenuItemDesign design[] = {
        {u"mnJb", 0, u"操作(&F)", nullptr},
        {u"mnFile", 2, u"印刷(&P)", u"mnJb", 0, "Ctrl+P"},
        {u"mnFile", 3, u"-", u"mnJb", 0},
        {u"mnLocal", 0, u"?", u"mnJb", 0},
        {u"mnFile", 4, u"終了(&X)", u"mnJb", 0, nullptr, windows::MenuItemDesign::Disabled},
        {u"mnJb", 2, u"隠し", nullptr, 0, nullptr, windows::MenuItemDesign::Hidden},
    };
    windows::WindowMenus menus(owner, design);
    shell::MenuArray &file = *menus.array(u"mnFile"_s);
    // The highest index is 4, so the array counts 5 items, placeholders included.
    ASSERT_EQ(file.count(), 5);
    for (int gap : {0, 1})
        EXPECT_TRUE(shell::MenuArray::isSeparator(*file.item(gap))) << gap;
    EXPECT_EQ(file.item(2)->shortcut(), QKeySequence(u"Ctrl+P"_s));
    EXPECT_FALSE(file.item(4)->isEnabled());
    EXPECT_TRUE(shell::MenuArray::isSeparator(*menus.item(u"mnJb"_s, 1)));
    EXPECT_FALSE(menus.item(u"mnJb"_s, 2)->isVisible());
    // Items 0 and 2 of mnJb, the hidden one included; the placeholder at index 1 is not put on the
    // bar.
    EXPECT_EQ(menus.menuBarActions().size(), 2);

    QMenu *operations = menus.subMenu(u"mnJb"_s, 0);
    ASSERT_NE(operations, nullptr);
    menus.array(u"mnLocal"_s)->create(1)->setText(u"道具"_s);
    QStringList order;
    for (const QAction *item : operations->actions())
        order << (item->isSeparator() ? u"-"_s : item->text());
    // The new item stands right after "?", the last of mnLocal, and not at the end of the menu.
    // The placeholders of mnFile are absent from the menu.
    EXPECT_EQ(order.join(u'|').toStdString(), "印刷(&P)|-|?|道具|終了(&X)");
    // The style would draw a separator's text on its line.
    EXPECT_EQ(file.item(3)->text(), QString());
    EXPECT_EQ(menus.item(u"mnNone"_s, 0), nullptr);
}

TEST(LayoutText, FieldsRoundTripInTheStoredForm)
{
    data_test::DataFolder data;
    windows::LayoutWriter writer;
    writer.add(4530.0).add(0.0).add(u"12.5,30,,8,"_s).add(u"3000"_s).add(std::int16_t(2));
    // Every field is closed by a bar and zero is stored as an empty field, which reads back as 0.
    // The commas within the widths are kept as they are, including the empty place after 30.
    EXPECT_EQ(writer.text(), u"4530||12.5,30,,8,|3000|2|"_s);
    windows::LayoutReader reader(writer.text());
    EXPECT_EQ(reader.number(), 4530.0f);
    EXPECT_EQ(reader.number(), 0.0f);
    EXPECT_EQ(reader.field(), u"12.5,30,,8,"_s);
    EXPECT_EQ(reader.field(), u"3000"_s);
    // Takes what is left, "2|", as a number despite the closing bar.
    EXPECT_EQ(reader.restAsNumber(), 2.0);
    // With nothing stored, reading past the end gives zeros and empty strings instead of failing.
    windows::LayoutReader empty{QString()};
    EXPECT_EQ(empty.number(), 0.0f);
    EXPECT_EQ(empty.field(), QString());
    EXPECT_EQ(empty.restAsNumber(), 0.0);
}

TEST(UprightTabBar, TabsKeepTheirKeysAndStandTallerThanWide)
{
    windows::UprightTabBar tabs;
    tabs.addKeyedTab(u"tDnr0"_s, u"　自宅等　"_s);
    tabs.addKeyedTab(u"tTxm"_s, u"備考"_s);
    // Tabs are numbered from 1, which leaves 0 to say that no tab has the key.
    EXPECT_EQ(tabs.numberOf(u"tTxm"_s), 2);
    EXPECT_EQ(tabs.numberOf(u"tMbx"_s), 0);
    tabs.resize(tabs.sizeHint());
    EXPECT_GT(tabs.tabRect(0).height(), 2 * tabs.tabRect(0).width());
    // The text runs along the tab's height, so the longer label makes the taller tab.
    EXPECT_GT(tabs.tabRect(0).height(), tabs.tabRect(1).height());
}

}  // namespace
