// The KeySet page: walking key sets and their items, inserting, removing and renaming sets, and
// editing the shown item's fields, colours and picture.
#include "PageFrame.h"

#include "keybar/pages/FkPicturePreview.h"
#include "keybar/pages/KeyPg.h"
#include "platform/com/OleColor.h"
#include "platform/com/SystemError.h"

#include <QFileDialog>
#include <QListWidget>

#include <cerrno>

namespace keybartest {
namespace {

// An item's colour field holds this value, all 32 bits set, while the item takes its colour from
// the style set. Ticking a UseStyle box stores it, and clearing the box replaces it with a real
// colour.
constexpr OleColor followsStyle = 0xFFFFFFFFu;

// Looks the item up through the COM getters and casts it down, so that tests can read it with
// plain accessors such as caption(). The set and the key must both exist, because the results are
// dereferenced unchecked. The smart pointers are temporaries, so the reference is good only as
// long as the control keeps that item.
FkKeyItem &itemAt(IFkey &control, const QString &set, const QString &key)
{
    return *static_cast<FkKeyItem *>(itemOf(*keySet(control, Variant::string(set)), Variant::string(key)).get());
}

// Picks a file in the open-file dialog of the next Browse.
EachDialogAnswered<QFileDialog> pickFile(const QString &path)
{
    // The caller keeps the returned object in a local variable across the click on Browse, since
    // the dialog opens and has to be answered during that click.
    return EachDialogAnswered<QFileDialog>([path](QFileDialog &dialog) {
        dialog.selectFile(path);
        // QFileDialog declares accept() protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own accept() still runs and takes over the selected file.
        static_cast<QDialog &>(dialog).accept();
    });
}

TEST(KeySetPage, OpensOnTheFirstItemOfTheFirstKeySet)
{
    PageFrame frame;
    EXPECT_EQ(frame.field(Page::KeySet, u"Key"_s)->text(), u"Default"_s);
    EXPECT_EQ(frame.find<QLabel>(Page::KeySet, u"ItemIndex"_s)->text(), u"0"_s);
    EXPECT_EQ(frame.find<QLabel>(Page::KeySet, u"ItemKey"_s)->text(), u"F1"_s);
    EXPECT_EQ(frame.field(Page::KeySet, u"Caption"_s)->text(), u"F1"_s);
    EXPECT_EQ(frame.field(Page::KeySet, u"ButtonIndex"_s)->text(), u"0"_s);
    EXPECT_TRUE(frame.box(Page::KeySet, u"Enabled"_s)->isChecked());
    EXPECT_TRUE(frame.box(Page::KeySet, u"UseStyleBackColor"_s)->isChecked());
    // A new F1 has no picture, so there is nothing to clear.
    EXPECT_FALSE(frame.find(Page::KeySet, u"ClearPicture"_s)->isEnabled());
    EXPECT_FALSE(frame.applyEnabled());
}

TEST(KeySetPage, InsertingCopiesTheShownItemIntoTheNewSet)
{
    PageFrame frame;
    QWidget *items = frame.find(Page::KeySet, u"ItemSpin"_s);
    // Four steps from item index 0, F1, lead to index 4, F5. Stepping past items that were not
    // edited leaves their values as they were.
    for (int i = 0; i < 4; ++i)
        step(items, 1);
    ASSERT_EQ(frame.find<QLabel>(Page::KeySet, u"ItemKey"_s)->text(), u"F5"_s);
    typeInto(frame.field(Page::KeySet, u"Caption"_s), u"保存"_s);
    typeInto(frame.field(Page::KeySet, u"ToolTipText"_s), u"変更を保存します"_s);
    // The box starts ticked, so one click disables the item. The edits up to Insert are not
    // applied, yet the copy has to carry them.
    frame.box(Page::KeySet, u"Enabled"_s)->click();
    // Clearing this box gives the item a foreground colour of its own, which is why the copy holds
    // systemWindowText while its untouched back colour still follows the style.
    frame.box(Page::KeySet, u"UseStyleForeColor"_s)->click();
    // With 0 typed as the index, the new set lands behind the existing one: the page shows index 2
    // afterwards, and the list reads Default, C.
    typeInto(frame.field(Page::KeySet, u"Index"_s), u"0"_s);
    typeInto(frame.field(Page::KeySet, u"Key"_s), u"C"_s);
    frame.button(Page::KeySet, u"Insert"_s)->click();

    const FkKeyItem &copied = itemAt(frame.control(), u"C"_s, u"F5"_s);
    EXPECT_EQ(copied.caption(), u"保存"_s);
    EXPECT_EQ(copied.toolTipText(), u"変更を保存します"_s);
    EXPECT_EQ(copied.buttonIndex(), 4);
    EXPECT_FALSE(copied.enabled());
    EXPECT_EQ(copied.foreColor(), systemWindowText);
    EXPECT_EQ(copied.backColor(), followsStyle);
    // Only the shown item is copied. The other items of the new set start with their defaults, so
    // F1 has its own name as caption.
    EXPECT_EQ(itemAt(frame.control(), u"C"_s, u"F1"_s).caption(), u"F1"_s);
    // The set that was shown keeps its item as it was.
    EXPECT_EQ(itemAt(frame.control(), u"Default"_s, u"F5"_s).caption(), u"F5"_s);

    // After the insert the page shows the new set from its first item, so ItemKey goes back from
    // F5 to F1.
    EXPECT_EQ(frame.field(Page::KeySet, u"Key"_s)->text(), u"C"_s);
    EXPECT_EQ(frame.field(Page::KeySet, u"Index"_s)->text(), u"2"_s);
    EXPECT_EQ(frame.find<QLabel>(Page::KeySet, u"ItemKey"_s)->text(), u"F1"_s);
    EXPECT_EQ(listTexts(frame.list(Page::General, u"ActiveKeySet"_s)), (QStringList{u"Default"_s, u"C"_s}));
    // The General page lists the new set at once, but Default stays the active one.
    EXPECT_EQ(frame.list(Page::General, u"ActiveKeySet"_s)->currentIndex(), 0);
}

TEST(KeySetPage, AButtonIndexBelowMinusOneBecomesMinusOneAndARefusedOneShowsTheItemsButton)
{
    // What is typed for F1, what the item then stores, and what the field shows after Apply. The 1
    // is refused because F2 has that button, so F1 keeps button 0 and the field returns to it. The
    // 11 is accepted because no item of a new key set is on that button.
    const std::tuple<QString, std::int32_t, QString> cases[] = {
        {u"-5"_s, -1, u"-1"_s},
        // F2 is on button 1.
        {u"1"_s, 0, u"0"_s},
        {u"11"_s, 11, u"11"_s},
    };
    // Each case gets a new frame, so F1 starts on button 0 whatever the case before it stored.
    for (const auto &[typed, stored, shown] : cases) {
        SCOPED_TRACE(typed.toStdString());
        PageFrame frame;
        QLineEdit *field = frame.field(Page::KeySet, u"ButtonIndex"_s);
        typeInto(field, typed);
        frame.apply();
        EXPECT_EQ(itemAt(frame.control(), u"Default"_s, u"F1"_s).buttonIndex(), stored);
        EXPECT_EQ(field->text(), shown);
    }
}

TEST(KeySetPage, AColourThatFollowsTheStyleSetShowsItsColourAndBecomesTheItemsOwnWhenItsBoxIsCleared)
{
    ComPtr<Fkey> control = PageFrame::designControl();
    addStyleSet(*control, u"A"_s)->put_BackColor(red);
    // The style set has to be active before the frame opens, since the swatch is expected to show
    // its red without further action on the page.
    control->put_ActiveStyleSet(Variant::string(u"A"_s));
    PageFrame frame({control});
    EXPECT_EQ(frame.find<FkColorSwatch>(Page::KeySet, u"BackColor"_s)->color(), red);
    QCheckBox *useStyle = frame.box(Page::KeySet, u"UseStyleBackColor"_s);
    EXPECT_TRUE(useStyle->isChecked());

    // The first click clears the box, and the red borrowed from the style set is stored as the
    // item's own colour. The second click, below, ticks it again and puts the follow-the-style
    // value back.
    useStyle->click();
    frame.apply();
    EXPECT_EQ(itemAt(*control, u"Default"_s, u"F1"_s).backColor(), red);
    useStyle->click();
    frame.apply();
    EXPECT_EQ(itemAt(*control, u"Default"_s, u"F1"_s).backColor(), followsStyle);
}

TEST(KeySetPage, AColourChosenForAColourThatFollowsTheStyleSetIsNotStored)
{
    PageFrame frame;
    // Answers the colour dialog that the click on the swatch opens: it picks the first colour set,
    // clicks the green entry of the palette and confirms with OK.
    const EachDialogAnswered<PropertyFrame> pickGreen([](PropertyFrame &colours) {
        auto *colorSet = colours.findChild<QComboBox *>(u"colorSet"_s);
        colorSet->setCurrentIndex(0);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is raised by hand. The same goes for itemClicked below.
        emit colorSet->activated(0);
        auto *palette = colours.findChild<QListWidget *>(u"colors"_s);
        for (int i = 0; i < palette->count(); ++i)
            if (palette->item(i)->data(Qt::UserRole).toUInt() == green)
                emit palette->itemClicked(palette->item(i));
        colours.findChild<QPushButton *>(u"ok"_s)->click();
    });
    frame.find<FkColorSwatch>(Page::KeySet, u"BackColor"_s)->click();
    // The swatch takes the picked green although the UseStyle box is still ticked. That alone is
    // no edit: Apply stays disabled, and OK leaves the stored colour following the style.
    EXPECT_EQ(frame.find<FkColorSwatch>(Page::KeySet, u"BackColor"_s)->color(), green);
    EXPECT_FALSE(frame.applyEnabled());
    frame.frameButton(u"ok"_s)->click();
    EXPECT_EQ(itemAt(frame.control(), u"Default"_s, u"F1"_s).backColor(), followsStyle);
}

TEST(KeySetPage, MovingToAnotherItemWritesTheOneLeftAtOnceAndCancelDoesNotUndoIt)
{
    PageFrame frame;
    typeInto(frame.field(Page::KeySet, u"Caption"_s), u"検索"_s);
    // Leaving an item writes it without Apply, so the control has the new caption before the page
    // shows F2.
    step(frame.find(Page::KeySet, u"ItemSpin"_s), 1);
    EXPECT_EQ(itemAt(frame.control(), u"Default"_s, u"F1"_s).caption(), u"検索"_s);
    EXPECT_EQ(frame.field(Page::KeySet, u"Caption"_s)->text(), u"F2"_s);
    // Cancel drops only what is still pending on the page. F1 was written by the step, so its
    // caption stays.
    frame.frameButton(u"cancel"_s)->click();
    EXPECT_EQ(itemAt(frame.control(), u"Default"_s, u"F1"_s).caption(), u"検索"_s);
}

TEST(KeySetPage, APictureLoadedFromAFileIsShownAndWrittenOnApply)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"key.png"_s);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path));
    PageFrame frame;
    const auto chooser = pickFile(path);
    frame.button(Page::KeySet, u"Browse"_s)->click();
    // Preview and ClearPicture react to the chosen file straight away. The item itself is read
    // only after Apply.
    EXPECT_FALSE(frame.find<FkPicturePreview>(Page::KeySet, u"Preview"_s)->picture().isNull());
    EXPECT_TRUE(frame.find(Page::KeySet, u"ClearPicture"_s)->isEnabled());
    frame.apply();
    ComPtr<IPictureDisp> stored;
    itemAt(frame.control(), u"Default"_s, u"F1"_s).get_Picture(stored.put());
    EXPECT_TRUE(stored);
    EXPECT_TRUE(frame.messages.empty());

    frame.button(Page::KeySet, u"ClearPicture"_s)->click();
    frame.apply();
    itemAt(frame.control(), u"Default"_s, u"F1"_s).get_Picture(stored.put());
    EXPECT_FALSE(stored);
}

TEST(KeySetPage, AFileThatIsNoPictureGivesTheInvalidPictureMessageAndKeepsThePicture)
{
    QTemporaryDir folder;
    QFile notes(folder.filePath(u"notes.bmp"_s));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // The file name promises a bitmap, but the content is plain text, so loading fails on what the
    // file holds and not on a missing file.
    notes.write("not a picture");
    // Closing writes out the buffered text before the page opens the file.
    notes.close();
    PageFrame frame;
    const auto chooser = pickFile(notes.fileName());
    frame.button(Page::KeySet, u"Browse"_s)->click();
    EXPECT_EQ(frame.messages, (std::vector<Message>{{u"ﾋﾟｸﾁｬの参照"_s, u"Invalid picture, (800a01e1)"_s}}));
    EXPECT_TRUE(frame.find<FkPicturePreview>(Page::KeySet, u"Preview"_s)->picture().isNull());
    // A failed load is not an edit: the preview stays as empty as it was, and there is nothing to
    // apply.
    EXPECT_FALSE(frame.applyEnabled());
}

TEST(KeySetPage, PictureLoadErrorsReadAsTheSystemsTextOrTheControlErrorsText)
{
    // Each text ends with the code in brackets, as eight lowercase hex digits. Different codes may
    // share a text: 800a0034 and 800a0040 both read as a bad file name or number.
    const std::pair<std::uint32_t, QString> cases[] = {
        {0x800A0034, u"Bad file name or number, (800a0034)"_s}, {0x800A0040, u"Bad file name or number, (800a0040)"_s},
        {0x800A0035, u"File not found, (800a0035)"_s},          {0x800A0046, u"Permission denied, (800a0046)"_s},
        {0x800A004B, u"Path/file access error, (800a004b)"_s},  {0x800A004C, u"Path not found, (800a004c)"_s},
        {0x800A0141, u"Invalid file format, (800a0141)"_s},     {0x800A01E1, u"Invalid picture, (800a01e1)"_s},
        {0x80004005, u"Unspecified Error, (80004005)"_s},
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(pictureErrorText(fromBits(code)), text);
    // An errno value takes the other way: ENOENT becomes 80070002, and the text is the system's
    // own message. This form ends with a line break, which the texts above do not have.
    EXPECT_EQ(pictureErrorText(hresultFromErrno(ENOENT)), u"%1, (80070002)\n"_s.arg(*systemMessage(hresultFromErrno(ENOENT))));
}

TEST(KeySetPage, RemovingTheLastKeySetLeavesThePageWithoutOne)
{
    PageFrame frame;
    frame.button(Page::KeySet, u"Remove"_s)->click();
    // Starts at -1 so that a get_Count that writes nothing cannot pass for an empty collection.
    std::int32_t count = -1;
    keySets(frame.control())->get_Count(&count);
    EXPECT_EQ(count, 0);
    // The fields keep showing values although no item is behind them: the caption still reads F1
    // and the boxes stay ticked.
    EXPECT_EQ(frame.field(Page::KeySet, u"Caption"_s)->text(), u"F1"_s);
    for (const QString &box : {u"UseStyleBackColor"_s, u"UseStyleForeColor"_s, u"UseStyleMaskColor"_s, u"Enabled"_s})
        EXPECT_TRUE(frame.box(Page::KeySet, box)->isChecked()) << box.toStdString();
    // What is needed to insert a new set stays usable. Fields that edit a set or an item are
    // disabled, as there is none to write to.
    for (const QString &usable : {u"Key"_s, u"Insert"_s, u"IndexSpin"_s})
        EXPECT_TRUE(frame.find(Page::KeySet, usable)->isEnabled()) << usable.toStdString();
    for (const QString &unusable : {u"Index"_s, u"Remove"_s, u"ItemSpin"_s, u"Caption"_s, u"ButtonIndex"_s, u"BackColor"_s, u"Browse"_s, u"Enabled"_s})
        EXPECT_FALSE(frame.find(Page::KeySet, unusable)->isEnabled()) << unusable.toStdString();
    EXPECT_EQ(frame.list(Page::General, u"ActiveKeySet"_s)->count(), 0);
}

TEST(KeySetPage, WithTwoControlsSelectedApplyChangesOnlyTheFirst)
{
    ComPtr<Fkey> first = PageFrame::designControl();
    ComPtr<Fkey> second = PageFrame::designControl();
    // The page shows and writes the first control of the selection; the second keeps its F1
    // caption through the Apply.
    PageFrame frame({first, second});
    typeInto(frame.field(Page::KeySet, u"Caption"_s), u"終了"_s);
    frame.apply();
    EXPECT_EQ(itemAt(*first, u"Default"_s, u"F1"_s).caption(), u"終了"_s);
    EXPECT_EQ(itemAt(*second, u"Default"_s, u"F1"_s).caption(), u"F1"_s);
}

}  // namespace
}  // namespace keybartest
