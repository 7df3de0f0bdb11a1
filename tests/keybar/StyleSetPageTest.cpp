// The StyleSet page: walking, inserting, renaming and removing style sets, and editing the shown
// one.
#include "PageFrame.h"

#include "keybar/pages/StylePg.h"
#include "platform/com/OleColor.h"

#include <QFontDialog>
#include <QListWidget>

namespace keybartest {
namespace {

// Three style sets "S1" to "S3", each with its number as Bevel and AlignHorizontal.
ComPtr<Fkey> controlWithThreeStyleSets()
{
    // The numbers differ from set to set, so a test can tell which set a value was copied from or
    // written to.
    ComPtr<Fkey> control = PageFrame::designControl();
    for (int i = 1; i <= 3; ++i) {
        ComPtr<IFkStyleSet> set = addStyleSet(*control, u"S%1"_s.arg(i));
        set->put_Bevel(i);
        set->put_AlignHorizontal(static_cast<fkAlignHConst>(i));
    }
    return control;
}

// The temporary pointer is released on return, so the reference is good only as long as the
// collection keeps the set. The index must name an existing set, because the result is
// dereferenced.
FkStyleSet &setAt(IFkey &control, int index)
{
    return *FkStyleSet::fromInterface(styleSet(control, Variant::i4(index)).get());
}

QString keyOf(IFkStyleSet &set)
{
    QString key;
    set.get_Key(&key);
    return key;
}

TEST(StyleSetPage, WithoutStyleSetsShowsWhatANewOneGetsAndOnlyLetsOneBeInserted)
{
    // The control in this frame has no style sets, so the page fills its fields with the values a
    // new set would start with.
    PageFrame frame;
    const auto text = [&](const QString &name) { return frame.field(Page::StyleSet, name)->text(); };
    const auto position = [&](const QString &name) { return frame.list(Page::StyleSet, name)->currentIndex(); };
    EXPECT_EQ(text(u"Key"_s), u""_s);
    EXPECT_EQ(text(u"Index"_s), u"1"_s);
    EXPECT_EQ(position(u"AlignHorizontal"_s), 0);
    EXPECT_EQ(position(u"AlignVertical"_s), 2);
    EXPECT_EQ(position(u"BorderStyle"_s), 0);
    EXPECT_EQ(position(u"Font3D"_s), 0);
    EXPECT_EQ(position(u"PicturePosition"_s), 2);
    EXPECT_EQ(text(u"Bevel"_s), u"-1"_s);
    EXPECT_EQ(text(u"BevelLight"_s), u"15"_s);
    EXPECT_EQ(text(u"BevelShade"_s), u"-35"_s);
    EXPECT_EQ(text(u"PictureSpacing"_s), u"2"_s);
    EXPECT_FALSE(frame.box(Page::StyleSet, u"WordWrap"_s)->isChecked());
    EXPECT_EQ(frame.find<FkColorSwatch>(Page::StyleSet, u"BorderColor"_s)->color(), systemWindowFrame);
    EXPECT_EQ(text(u"FontName"_s), PageFrame::ambientFont().family());
    // Without a set there is nothing to edit or remove. Only what an insertion needs stays usable,
    // and the index can be changed through its spin control but not typed.
    for (const QString &usable : {u"Key"_s, u"Insert"_s, u"IndexSpin"_s})
        EXPECT_TRUE(frame.find(Page::StyleSet, usable)->isEnabled()) << usable.toStdString();
    for (const QString &unusable : {u"Index"_s, u"Remove"_s, u"AlignVertical"_s, u"Bevel"_s, u"WordWrap"_s, u"BackColor"_s, u"Font"_s})
        EXPECT_FALSE(frame.find(Page::StyleSet, unusable)->isEnabled()) << unusable.toStdString();

    typeInto(frame.field(Page::StyleSet, u"Key"_s), u"A"_s);
    // Insert acts on the control at once; no Apply is needed before the set can be read back.
    frame.button(Page::StyleSet, u"Insert"_s)->click();
    const ComPtr<IFkStyleSet> inserted = styleSet(frame.control(), Variant::i4(1));
    ASSERT_TRUE(inserted);
    EXPECT_EQ(keyOf(*inserted), u"A"_s);
    // The inserted set must hold the values the page showed beforehand, including the container's
    // font.
    const FkStyleSet &set = setAt(frame.control(), 1);
    EXPECT_EQ(set.alignVertical(), fkAlignVCenter);
    EXPECT_EQ(set.picturePosition(), fkTopOfText);
    EXPECT_EQ(set.bevelLight(), 15);
    EXPECT_EQ(set.bevelShade(), -35);
    EXPECT_EQ(set.fontInUse().family(), PageFrame::ambientFont().family());
    EXPECT_TRUE(frame.find(Page::StyleSet, u"Bevel"_s)->isEnabled());
    // The General page lists the style sets too and has to follow the insertion.
    EXPECT_EQ(listTexts(frame.list(Page::General, u"ActiveStyleSet"_s)), QStringList{u"A"_s});
    EXPECT_TRUE(frame.messages.empty());
}

TEST(StyleSetPage, InsertingPutsACopyOfTheShownSetWithItsUnappliedEditsAtTheIndexGiven)
{
    PageFrame frame({controlWithThreeStyleSets()});
    // One step goes from S1 to S2, which becomes the set that is copied.
    step(frame.find(Page::StyleSet, u"IndexSpin"_s), 1);
    EXPECT_EQ(frame.field(Page::StyleSet, u"Key"_s)->text(), u"S2"_s);
    typeInto(frame.field(Page::StyleSet, u"BevelLight"_s), u"40"_s);
    // Typing an index only names the place for the new set; the page goes on showing S2, whose
    // values go into the copy.
    typeInto(frame.field(Page::StyleSet, u"Index"_s), u"2"_s);
    typeInto(frame.field(Page::StyleSet, u"Key"_s), u"B"_s);
    frame.button(Page::StyleSet, u"Insert"_s)->click();

    QStringList keys;
    for (int i = 1; i <= 4; ++i)
        keys << keyOf(*styleSet(frame.control(), Variant::i4(i)));
    // B takes position 2 and pushes S2 to 3 and S3 to 4.
    EXPECT_EQ(keys, (QStringList{u"S1"_s, u"B"_s, u"S2"_s, u"S3"_s}));
    const FkStyleSet &copy = setAt(frame.control(), 2);
    // 2 and centred come from S2 as stored, while 40 comes from the edit still waiting in the
    // field.
    EXPECT_EQ(copy.bevel(), 2);
    EXPECT_EQ(copy.alignHorizontal(), fkAlignHCenter);
    EXPECT_EQ(copy.bevelLight(), 40);
    // The unapplied edit went to the copy only.
    EXPECT_EQ(setAt(frame.control(), 3).bevelLight(), 15);
    // After inserting, the page shows the new set, not the one it was copied from.
    EXPECT_EQ(frame.field(Page::StyleSet, u"Key"_s)->text(), u"B"_s);
    EXPECT_EQ(frame.field(Page::StyleSet, u"Index"_s)->text(), u"2"_s);
    EXPECT_EQ(listTexts(frame.list(Page::General, u"ActiveStyleSet"_s)), (QStringList{u"S1"_s, u"B"_s, u"S2"_s, u"S3"_s}));
}

TEST(StyleSetPage, SignedDigitFilterRemovesOneOffendingCharacterAtATime)
{
    // Each call takes out the first character that does not fit and returns the rest, so "ab"
    // gives "b" and needs another call. A minus fits only at the front: "5-3" becomes "53". No
    // value means the text can stay as it is, which holds for an empty text and for a lone minus,
    // the start of a negative number.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u"1a2"_s, u"12"_s}, {u"5-"_s, u"5"_s}, {u"-5"_s, std::nullopt}, {u"--5"_s, u"-5"_s},
        {u"5-3"_s, u"53"_s}, {u"ab"_s, u"b"_s}, {u""_s, std::nullopt}, {u"-"_s, std::nullopt},
    };
    for (const auto &[text, filtered] : cases)
        EXPECT_EQ(FilterSignedDigits(text), filtered) << text.toStdString();
}

TEST(StyleSetPage, BevelFieldsKeepOnlyASignedNumberOfWhatIsTyped)
{
    PageFrame frame({controlWithThreeStyleSets()});
    QLineEdit *bevel = frame.field(Page::StyleSet, u"Bevel"_s);
    const std::pair<QString, QString> cases[] = {{u"1a2"_s, u"12"_s}, {u"5-"_s, u"5"_s}, {u"-5"_s, u"-5"_s}};
    for (const auto &[typed, kept] : cases) {
        typeInto(bevel, typed);
        EXPECT_EQ(bevel->text(), kept) << typed.toStdString();
    }
    // Pasted text loses every offending character.
    bevel->clear();
    // The whole text arrives in one change, so the filter has to be repeated until nothing more is
    // removed: "x-1y2-" becomes "-1y2-", then "-12-", then "-12".
    bevel->insert(u"x-1y2-"_s);
    EXPECT_EQ(bevel->text(), u"-12"_s);
}

TEST(StyleSetPage, BevelsOutsideMinus100To100AreReplacedWhenWritten)
{
    struct Case {
        const char16_t *field;
        QString typed;
        QString replacement;
        // Points to the getter of the property the field belongs to, so one loop can check the
        // stored value of all three fields.
        std::int32_t (FkStyleSet::*stored)() const;
    };
    // A value out of range is neither cut to the limit nor undone: 150 in Bevel becomes -1, the
    // value a new set has, although S1 held 1. -101 is just outside the range, and -100, on its
    // edge, is kept.
    const Case cases[] = {
        {u"Bevel", u"150"_s, u"-1"_s, &FkStyleSet::bevel},
        {u"BevelLight", u"-101"_s, u"15"_s, &FkStyleSet::bevelLight},
        {u"BevelShade", u"200"_s, u"-35"_s, &FkStyleSet::bevelShade},
        {u"BevelShade", u"-100"_s, u"-100"_s, &FkStyleSet::bevelShade},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case gets a fresh page and control, so no replacement carries over into the next
        // one.
        PageFrame frame({controlWithThreeStyleSets()});
        QLineEdit *field = frame.field(Page::StyleSet, QString::fromUtf16(c.field));
        typeInto(field, c.typed);
        frame.apply();
        EXPECT_EQ(field->text(), c.replacement);
        EXPECT_EQ((setAt(frame.control(), 1).*c.stored)(), c.replacement.toInt());
    }
}

TEST(StyleSetPage, MovingToAnotherSetWritesTheShownOneRenamedWhenItsKeyWasEdited)
{
    PageFrame frame({controlWithThreeStyleSets()});
    typeInto(frame.field(Page::StyleSet, u"Key"_s), u"X"_s);
    choose(frame.list(Page::StyleSet, u"Font3D"_s), 2);
    // Leaving a set stores its pending edits without Apply, the new key included.
    step(frame.find(Page::StyleSet, u"IndexSpin"_s), 1);

    EXPECT_EQ(setAt(frame.control(), 1).key(), u"X"_s);
    EXPECT_EQ(setAt(frame.control(), 1).font3D(), fkFont3DRaised);
    EXPECT_EQ(frame.field(Page::StyleSet, u"Key"_s)->text(), u"S2"_s);
    // The list on the General page shows the new key as well.
    EXPECT_EQ(listTexts(frame.list(Page::General, u"ActiveStyleSet"_s)), (QStringList{u"X"_s, u"S2"_s, u"S3"_s}));

    // An emptied key is not given.
    typeInto(frame.field(Page::StyleSet, u"Key"_s), u""_s);
    // Moving on with an empty key field still leaves the set, which keeps its old key S2.
    step(frame.find(Page::StyleSet, u"IndexSpin"_s), 1);
    EXPECT_EQ(setAt(frame.control(), 2).key(), u"S2"_s);
}

TEST(StyleSetPage, ChoosingTheFontAlreadyHeldChangesNothing)
{
    PageFrame frame({controlWithThreeStyleSets()});
    QPushButton *fontButton = frame.button(Page::StyleSet, u"Font"_s);
    // The answer has to be in place before the click, because the dialog is opened and closed
    // while the click is being handled.
    const EachDialogAnswered<QFontDialog> keepFont([](QFontDialog &dialog) { dialog.accept(); });
    fontButton->click();
    EXPECT_EQ(keepFont.shown, 1);
    // Accepting the font that is already set does not count as an edit, so there is nothing to
    // apply.
    EXPECT_FALSE(frame.applyEnabled());
}

TEST(StyleSetPage, AnotherFontIsShownAndWrittenOnApply)
{
    PageFrame frame({controlWithThreeStyleSets()});
    QFont chosen(u"DejaVu Sans Mono"_s);
    chosen.setPointSize(14);
    chosen.setBold(true);
    const EachDialogAnswered<QFontDialog> pickFont([&](QFontDialog &dialog) {
        // The family, size and weight all differ from what the dialog starts with, so each can be
        // checked in the stored font.
        dialog.setCurrentFont(chosen);
        dialog.accept();
    });
    frame.button(Page::StyleSet, u"Font"_s)->click();
    EXPECT_EQ(frame.field(Page::StyleSet, u"FontName"_s)->text(), chosen.family());
    EXPECT_EQ(frame.find<QLabel>(Page::StyleSet, u"FontSample"_s)->font().family(), chosen.family());
    // So far only the page shows the new font; the set receives it through Apply.
    ASSERT_TRUE(frame.applyEnabled());
    frame.apply();
    const QFont stored = setAt(frame.control(), 1).fontInUse();
    EXPECT_EQ(stored.family(), chosen.family());
    EXPECT_EQ(stored.pointSize(), 14);
    EXPECT_TRUE(stored.bold());
}

TEST(StyleSetPage, AColourChosenInTheColourFrameIsWrittenOnApply)
{
    PageFrame frame({controlWithThreeStyleSets()});
    // The swatch opens a property frame of its own. It has to be answered from within this
    // callback, as click() returns only after the frame is closed.
    const EachDialogAnswered<PropertyFrame> pickRed([](PropertyFrame &colours) {
        EXPECT_EQ(colours.windowTitle(), u"色 のプロパティ"_s);
        auto *properties = colours.findChild<QComboBox *>(u"properties"_s);
        EXPECT_EQ(listTexts(properties), (QStringList{u"BackColor"_s, u"BorderColor"_s, u"ForeColor"_s}));
        // Picks ForeColor although the BackColor swatch opened the frame: the frame offers all
        // three colours of the set, whichever swatch was clicked.
        properties->setCurrentIndex(2);
        auto *colorSet = colours.findChild<QComboBox *>(u"colorSet"_s);
        colorSet->setCurrentIndex(0);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand. The same goes for itemClicked below.
        emit colorSet->activated(0);
        auto *palette = colours.findChild<QListWidget *>(u"colors"_s);
        // Finds the palette entry by the colour value stored with it, so the test does not depend
        // on where red stands in the list.
        for (int i = 0; i < palette->count(); ++i)
            if (palette->item(i)->data(Qt::UserRole).toUInt() == red)
                emit palette->itemClicked(palette->item(i));
        colours.findChild<QPushButton *>(u"ok"_s)->click();
    });
    frame.find<FkColorSwatch>(Page::StyleSet, u"BackColor"_s)->click();
    EXPECT_EQ(pickRed.shown, 1);
    EXPECT_EQ(frame.find<FkColorSwatch>(Page::StyleSet, u"ForeColor"_s)->color(), red);
    // Pressing OK changed the page's swatch only; the set keeps its old colour until Apply.
    EXPECT_EQ(setAt(frame.control(), 1).foreColor(), systemWindowText);
    ASSERT_TRUE(frame.applyEnabled());
    frame.apply();
    EXPECT_EQ(setAt(frame.control(), 1).foreColor(), red);
    EXPECT_EQ(setAt(frame.control(), 1).backColor(), systemButtonFace);
}

TEST(StyleSetPage, APictureSpacingTheSetRefusesShowsTheSetsValueAgain)
{
    PageFrame frame({controlWithThreeStyleSets()});
    QLineEdit *spacing = frame.field(Page::StyleSet, u"PictureSpacing"_s);
    typeInto(spacing, u"40000"_s);
    frame.apply();
    // The set kept its 2 and the field goes back to showing it, so page and set agree after the
    // refused write.
    EXPECT_EQ(spacing->text(), u"2"_s);
    EXPECT_EQ(setAt(frame.control(), 1).pictureSpacing(), 2);
}

TEST(StyleSetPage, RemovingTheOnlySetLeavesThePageWithoutOneAndTellsTheOtherPages)
{
    ComPtr<Fkey> control = PageFrame::designControl();
    ComPtr<IFkStyleSet> only = addStyleSet(*control, u"Only"_s);
    // 9 differs from the value a new set gets, so the -1 shown after the removal proves that the
    // field was filled again.
    only->put_Bevel(9);
    control->put_ActiveStyleSet(Variant::string(u"Only"_s));
    // The set is active when the page opens, so its removal also has to empty the choice of active
    // style sets.
    PageFrame frame({control});
    frame.button(Page::StyleSet, u"Remove"_s)->click();

    std::int32_t count = -1;
    styleSets(*control)->get_Count(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(frame.field(Page::StyleSet, u"Bevel"_s)->text(), u"-1"_s);
    EXPECT_FALSE(frame.find(Page::StyleSet, u"Bevel"_s)->isEnabled());
    EXPECT_TRUE(frame.find(Page::StyleSet, u"Insert"_s)->isEnabled());
    EXPECT_EQ(frame.list(Page::General, u"ActiveStyleSet"_s)->count(), 0);
    EXPECT_TRUE(frame.messages.empty());
}

TEST(StyleSetPage, InsertWithoutAKeyAndRemoveWithoutAMatchAreRefusedWithAMessage)
{
    PageFrame frame({controlWithThreeStyleSets()});
    typeInto(frame.field(Page::StyleSet, u"Key"_s), u""_s);
    frame.button(Page::StyleSet, u"Insert"_s)->click();
    // Two things must fail before Remove gives up: no set has index 9, and no set has the key
    // typed.
    typeInto(frame.field(Page::StyleSet, u"Index"_s), u"9"_s);
    typeInto(frame.field(Page::StyleSet, u"Key"_s), u"Nowhere"_s);
    frame.button(Page::StyleSet, u"Remove"_s)->click();

    const QString caption = u"ﾌﾟﾛﾊﾟﾃｨﾍﾟｰｼﾞのｴﾗｰ"_s;
    // The messages are compared in order: first the refused insertion, then the refused removal.
    EXPECT_EQ(frame.messages,
              (std::vector<Message>{
                  {caption, u"ｷｰが指定されていません。ｷｰを指定せずにｵﾌﾞｼﾞｪｸﾄを追加／挿入することはできません。"_s},
                  {caption, u"ｷｰまたはｲﾝﾃﾞｯｸｽが無効です。指定されたｷｰまたはｲﾝﾃﾞｯｸｽに対応するｵﾌﾞｼﾞｪｸﾄは存在しません。"_s}}));
    std::int32_t count = 0;
    styleSets(frame.control())->get_Count(&count);
    EXPECT_EQ(count, 3);
}

TEST(StyleSetPage, RemovingByKeyWhenNoSetHasTheIndex)
{
    PageFrame frame({controlWithThreeStyleSets()});
    // Index 9 names no set, so the key decides and S3 is removed.
    typeInto(frame.field(Page::StyleSet, u"Index"_s), u"9"_s);
    typeInto(frame.field(Page::StyleSet, u"Key"_s), u"S3"_s);
    frame.button(Page::StyleSet, u"Remove"_s)->click();
    EXPECT_TRUE(frame.messages.empty());
    EXPECT_EQ(listTexts(frame.list(Page::General, u"ActiveStyleSet"_s)), (QStringList{u"S1"_s, u"S2"_s}));
    // A removal takes effect at once, so nothing is left for Apply to write.
    EXPECT_FALSE(frame.applyEnabled());
}

TEST(StyleSetPage, WithTwoControlsSelectedApplyChangesOnlyTheFirst)
{
    // Both controls start out alike, so any difference at the end comes from Apply.
    ComPtr<Fkey> first = controlWithThreeStyleSets();
    ComPtr<Fkey> second = controlWithThreeStyleSets();
    PageFrame frame({first, second});
    frame.box(Page::StyleSet, u"WordWrap"_s)->click();
    frame.apply();
    EXPECT_TRUE(setAt(*first, 1).wordWrap());
    EXPECT_FALSE(setAt(*second, 1).wordWrap());
}

}  // namespace
}  // namespace keybartest
