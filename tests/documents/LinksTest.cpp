// Links, tags, tooltips and template fields: their kinds from data, the commands that insert,
// edit, delete and copy them, their look, and what a click reports.
#include "EditorFixture.h"

#include "documents/editor/Frmt.h"
#include "platform/richtext/TxTypes.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QToolButton>
#include <QTextCursor>
#include <QTextDocument>

namespace documents_test {
namespace {

using namespace Qt::StringLiterals;
namespace Frmt = documents::Frmt;

// Checks the links, tags, tooltips and template fields of the editor, which are all fields of the
// text control told apart by their data text. A test starts a view with `startLinks`, plants
// fields with `addField` or lets a command make them, then reads the result back through `fields`
// and `lookAt`. The link frame is replaced by a companion that records what it was asked and
// returns a prepared answer. The edited flag is cleared after setting up, so a set flag comes from
// the tested command. Reading moves the caret or the current field, so the caret is placed right
// before a command.
struct Field {
    QString text;
    QString data;
    int type = 0;
    int editAttribute = 0;
};

class LinksTest : public EditorTest {
protected:
    // A view of the type with a companion whose link frame answers `answer`.
    void startLinks(const QString &text, std::int16_t iTy = 1)
    {
        startWith(text, iTy);
        // The raw pointer is taken before the form moves into the view, which owns it from then
        // on.
        auto form = std::make_unique<AnsweringForm>();
        companion = form.get();
        view->setCompanion(std::move(form));
        // Starting the text may count as an edit; cleared here so that later checks of the flag
        // see only the command.
        view->bDcEdt(false);
    }
    // A field with the text and data at the position, as a loaded document holds it.
    int addField(int position, const QString &text, const QString &data, int type)
    {
        view->GetObj(txt);
        caretTo(position);
        EXPECT_TRUE(control().insertField(text));
        // The data and type setters take no id and work on the current field, which is the new one
        // right after inserting.
        const int id = control().currentField();
        control().setFieldData(data);
        control().setFieldType(type);
        view->EndObj();
        view->bDcEdt(false);
        return id;
    }
    // Walks the fields from id 0 until nextField answers 0. The getters read the current field, so
    // each id is made current first, and the last one found stays current afterwards.
    std::vector<Field> fields()
    {
        std::vector<Field> all;
        for (int id = control().nextField(0); id != 0; id = control().nextField(id)) {
            control().setCurrentField(id);
            all.push_back({control().fieldText(), control().fieldData(), control().fieldType(),
                           control().fieldEditAttribute()});
        }
        return all;
    }
    // The look of the character at the position.
    struct Look {
        int fore;
        int underline;
        int bold;
    };
    // Selects the one character after the position and reads the selection's format. The selection
    // stays, so a caller can go on to read the font or back colour of the same character, but must
    // check the caret before calling.
    Look lookAt(int position)
    {
        caretTo(position, 1);
        return {control().foreColor(), control().underline(), control().bold()};
    }
    // Borrowed from the view; valid until the next startLinks puts a new view and form in place.
    AnsweringForm *companion = nullptr;
};

TEST(FieldKinds, KindAndTargetComeFromTheDataText)
{
    // The prefix counts in either case but needs its underscore: `tg_12` is a tag with target 12,
    // while a bare `TG` is a link whose target is `TG`. Only the first underscore splits, so
    // `TG_A_15` keeps `A_15`.
    const struct {
        QString data;
        QString kind;
        QString target;
    } cases[] = {
        {u"tg_12"_s, u"TG"_s, u"12"_s},          {u"TG_A_15"_s, u"TG"_s, u"A_15"_s},
        {u"TP_Hint"_s, u"TP"_s, u"Hint"_s},      {u"tP_注意"_s, u"TP"_s, u"注意"_s},
        {u"TG"_s, u"LK"_s, u"TG"_s},              {QString(), u"LK"_s, QString()},
        {u"https://example.org/"_s, u"LK"_s, u"https://example.org/"_s},
        {u"/home/u/plan.pdf"_s, u"LK"_s, u"/home/u/plan.pdf"_s},
    };
    for (const auto &c : cases) {
        // Filled beforehand so that the case with empty data shows the target being overwritten,
        // not just left alone.
        QString target = u"left over"_s;
        EXPECT_EQ(Frmt::ftLnkTyp(c.data, &target), c.kind) << c.data.toStdString();
        EXPECT_EQ(target, c.target) << c.data.toStdString();
    }
    // A colour is packed into one number, a byte each: 128, 128 and 255 from the lowest up give
    // 16744576.
    EXPECT_EQ(Frmt::ftLnkColour(u"LK"_s), 128 + 256 * 128 + 65536 * 255);
    EXPECT_EQ(Frmt::ftLnkColour(u"TG"_s), 256 * 128 + 65536 * 128);
    EXPECT_EQ(Frmt::ftLnkColour(u"TP"_s), 128 + 256 * 64 + 65536 * 64);
}

TEST_F(LinksTest, ClicksReadTheKindWithoutRegardToCase)
{
    // A click on a tag reports only the number: `TG_A_15` raises 15, although the kind lookup
    // answers `A_15`. Tooltips raise nothing, nor does a field whose text is nothing but line
    // breaks, even with an address as its data.
    const struct {
        QString text;
        QString data;
        QStringList raised;
    } cases[] = {
        {u"会員"_s, u"tg_7"_s, {u"TG"_s, u"会員"_s, u"7"_s}},
        {u"会員"_s, u"TG_A_15"_s, {u"TG"_s, u"会員"_s, u"15"_s}},
        {u"注"_s, u"tp_説明"_s, {}},
        {QString(QChar(platform::richtext::kLineBreak)) + QChar(platform::richtext::kLineBreak), u"https://x/"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        startLinks(u"x "_s);
        // The field type is 1 even for the tags here, so the kind reported can only come from the
        // data.
        const int id = addField(2, c.text, c.data, 1);
        QStringList raised;
        // Connected anew for each case, since startLinks has just replaced the view.
        QObject::connect(view.get(), &uTxm::eClckLink,
                         [&](QString &type, QString &caption, QString &target) { raised << type << caption << target; });
        emit control().fieldClicked(id);
        EXPECT_EQ(raised, c.raised);
    }
}

TEST_F(LinksTest, InsertingOverTwoWordsAndTheirBreakLinksTheWordsOnly)
{
    startLinks(u"会社 案内\n次"_s);
    companion->answer = u"会社 案内\t/srv/site/guide.pdf"_s;
    // Six characters: the five of 会社 案内 and the line break after them. The break must be left out
    // of both the question and the link.
    caretTo(0, 6);
    view->rtAct(50);
    EXPECT_EQ(companion->asked, QStringList{u"LK:会社 案内"_s});
    EXPECT_EQ(shown(), u"会社 案内¶次"_s);
    const std::vector<Field> all = fields();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].text, u"会社 案内"_s);
    EXPECT_EQ(all[0].data, u"/srv/site/guide.pdf"_s);
    EXPECT_EQ(all[0].type, 1);
    EXPECT_EQ(all[0].editAttribute, 149);
    // Read before lookAt, which moves the selection. The link covers positions 0 to 4, so the
    // caret belongs at 5, where the format must already be that of body text.
    EXPECT_EQ(control().selStart(), 5) << "the caret stands right after the link";
    EXPECT_EQ(control().underline(), 0) << "typing goes on in body format";
    EXPECT_EQ(view->currentStyle(), Frmt::Body);
    EXPECT_TRUE(view->bDcEdt());
    const Look look = lookAt(1);
    EXPECT_EQ(look.fore, Frmt::ftLnkColour(u"LK"_s));
    EXPECT_EQ(look.underline, 1);
    EXPECT_EQ(look.bold, 0);
    // Still the character that lookAt(1) selected: a link keeps the body font and a white
    // background and differs in colour and underline.
    EXPECT_EQ(control().fontName(), Frmt::preset(Frmt::Body).fontName);
    EXPECT_EQ(control().backColor(), 0xFFFFFF);
}

// The user's road: a word selected, a file chosen in the link frame, the document stored and read
// back as the host keeps it.
TEST_F(LinksTest, AWordLinkedToAFileSurvivesTheDocumentBytes)
{
    // No startLinks here: the view keeps its real companion, so the true link frame opens.
    startWith(u"案内をご覧下さい"_s, -1);
    const QString file = folder.file(u"Site/案内.pdf"_s);
    QDir().mkpath(folder.file(u"Site"_s));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(QByteArray(2048, 'x'));
    pdf.close();
    caretTo(0, 2);
    // Two dialogs, one inside the other: the outer callback works the link frame and registers the
    // inner one before clicking the browse button that opens the file dialog. The selected word is
    // the caption, so choosing the file also ends the frame.
    answerNextDialog([&](QDialog &) {
        answerNextDialog([&](QDialog &files) {
            ASSERT_NE(qobject_cast<QFileDialog *>(&files), nullptr);
            qobject_cast<QFileDialog *>(&files)->selectFile(file);
        });
        view->companion()->frLK().cmLnk[0]->click();
    });
    view->rtAct(50);
    QByteArray bytes;
    QString text;
    QString title;
    bool ok = false;
    view->GetData(bytes, text, title, ok);
    ASSERT_TRUE(ok);
    // A fresh view, so the text and field found below can only have come from the stored bytes.
    start(-1);
    view->SetData(bytes, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(shown(), u"案内をご覧下さい"_s);
    const std::vector<Field> all = fields();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].text, u"案内"_s);
    EXPECT_EQ(all[0].data, file);
    EXPECT_EQ(all[0].type, 1);
}

TEST_F(LinksTest, UnusableAnswersLeaveTheDocumentAsItWas)
{
    // txLink answers the mode it carried out, or -1 when the answer was unusable. A text link
    // needs a caption and a target that is not blank; an object's link needs the target alone, so
    // the same answer without caption fails in one case and gives mode 0 in the other.
    const struct {
        const char *name;
        QString answer;
        bool object;
        int mode;
    } cases[] = {
        {"cancelled", QString(), false, -1},
        {"no target", u"案内\t"_s, false, -1},
        {"no caption", u"\thttps://example.org/"_s, false, -1},
        {"blank target", u"案内\t   "_s, false, -1},
        {"object without caption", u"\thttps://example.org/"_s, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startLinks(u"案内"_s);
        companion->answer = c.answer;
        caretTo(0, 2);
        EXPECT_EQ(view->txLink(0, c.object), c.mode);
        EXPECT_EQ(fields().empty(), c.mode < 0);
        EXPECT_EQ(view->bDcEdt(), c.mode >= 0);
        if (c.object) {
            EXPECT_EQ(fields().front().text, u"  "_s) << "an object's link is two blanks";
        }
    }
}

TEST_F(LinksTest, EditingChangesTheLinkAtTheCaretOnly)
{
    startLinks(u"前後"_s);
    addField(1, u"旧"_s, u"a.pdf"_s, 1);
    companion->answer = u"新しい\tb.pdf"_s;
    // The caret stands directly before the linked text, which still counts as being at the link.
    caretTo(1);
    EXPECT_EQ(view->txLink(1), 1);
    EXPECT_EQ(companion->asked, QStringList{u"LK:旧\ta.pdf"_s});
    ASSERT_EQ(fields().size(), 1u);
    EXPECT_EQ(fields()[0].text, u"新しい"_s);
    EXPECT_EQ(fields()[0].data, u"b.pdf"_s);
    EXPECT_EQ(fields()[0].editAttribute, 149);
    EXPECT_EQ(shown(), u"前新しい後"_s);

    companion->asked.clear();
    // 前新しい後 has the link at 1 to 3, so 4 is directly behind it and no longer at the link. The
    // result is 1 all the same: it names the command, not whether something changed.
    caretTo(4);
    EXPECT_EQ(view->txLink(1), 1) << "no link at the caret: nothing happens";
    EXPECT_TRUE(companion->asked.isEmpty());
}

TEST_F(LinksTest, EditingAPictureLinkChangesOnlyItsTarget)
{
    startLinks(u"ab"_s);
    addField(1, u"  "_s, u"old.png"_s, 1);
    companion->answer = u"\tnew.png"_s;
    // Between the two blanks that carry the picture's link. They go to the frame as the caption,
    // come back as an empty one, and must stay in the text.
    caretTo(2);
    EXPECT_EQ(view->txLink(1, true), 1);
    EXPECT_EQ(companion->asked, QStringList{u"LK_OBJ:  \told.png"_s});
    ASSERT_EQ(fields().size(), 1u);
    EXPECT_EQ(fields()[0].text, u"  "_s);
    EXPECT_EQ(fields()[0].data, u"new.png"_s);
}

TEST_F(LinksTest, DeletingALinkKeepsItsTextInBodyFormat)
{
    startLinks(u"[]"_s);
    caretTo(1);
    companion->answer = u"資料\t/tmp/a.pdf"_s;
    view->txLink(0);
    // Inserting the link marked the document as edited; cleared so that the check below is about
    // the deletion.
    view->bDcEdt(false);
    caretTo(2);
    EXPECT_EQ(view->txLink(2), 2);
    EXPECT_TRUE(fields().empty());
    EXPECT_EQ(shown(), u"[資料]"_s);
    EXPECT_TRUE(view->bDcEdt());
    const Look look = lookAt(1);
    EXPECT_EQ(look.underline, 0);
    EXPECT_EQ(look.fore, Frmt::preset(Frmt::Body).foreColor);
}

TEST_F(LinksTest, DeletingAnObjectLinkTakesItsBlanksAndKeepsTheObject)
{
    startLinks(u"ab"_s);
    const QString picture = folder.file(u"dot.png"_s);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    view->GetObj(txt);
    // From here the text grows by position: `a`, object, `b`; a blank at 1 pushes the object to 2,
    // and a blank at 3 follows it. The range 1 to 4 then holds blank, object, blank.
    ASSERT_NE(control().insertPictureInline(picture, 1, 100, 100), 0);
    // The picture's link: blank, object, blank carried by one field.
    QTextCursor cursor(control().currentStory());
    cursor.setPosition(1);
    cursor.insertText(u" "_s);
    cursor.setPosition(3);
    cursor.insertText(u" "_s);
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat field;
    // One id over all three characters makes them a single field.
    field.setProperty(platform::richtext::prop::FieldId, 77);
    field.setProperty(platform::richtext::prop::FieldType, 1);
    field.setProperty(platform::richtext::prop::FieldData, u"p.png"_s);
    // Merged, not set: replacing the format would take away the properties that make the middle
    // character a picture.
    cursor.mergeCharFormat(field);
    view->EndObj();
    // Makes sure the document built by hand is the intended one before the deletion is tried on
    // it.
    ASSERT_EQ(fields().size(), 1u);
    ASSERT_EQ(fields()[0].text, u" "_s + QChar(platform::richtext::kObjectChar) + u" "_s);
    ASSERT_EQ(control().text(), u"a "_s + QChar(platform::richtext::kObjectChar) + u" b"_s);
    caretTo(2);
    view->txLink(2, true);
    EXPECT_TRUE(fields().empty());
    // Only the two blanks go. For a text link the linked characters would have stayed.
    EXPECT_EQ(control().text(), u"a"_s + QChar(platform::richtext::kObjectChar) + u"b"_s);
}

TEST_F(LinksTest, ObjectsCopyTheirNeighboursLinkWithoutAsking)
{
    startLinks(u"ab"_s);
    const int source = addField(0, u"前"_s, u"https://example.org/"_s, 1);
    caretTo(3);
    // With a source field given, its data is copied and the link frame is not asked; the new link
    // gets the two blanks of an object.
    EXPECT_EQ(view->txLink(0, true, source), 0);
    EXPECT_TRUE(companion->asked.isEmpty());
    ASSERT_EQ(fields().size(), 2u);
    EXPECT_EQ(fields()[1].text, u"  "_s);
    EXPECT_EQ(fields()[1].data, u"https://example.org/"_s);
}

TEST_F(LinksTest, TagsWorkOnlyInTagDocumentsAndOnlyWithAnAnswer)
{
    // Only type -2 asks the host for a tag; the slip document does not get that far. An answer
    // makes a tag only with a number other than 0 and a caption that is not blank, so the four
    // refused answers ask once and insert nothing.
    const struct {
        const char *name;
        std::int16_t type;
        bool answers;
        QString number;
        QString caption;
        int asked;
        QString data;
    } cases[] = {
        {"slip document", -1, true, u"1001"_s, u"山田"_s, 0, {}},
        {"no host", -2, false, {}, {}, 1, {}},
        {"answered", -2, true, u"1001"_s, u"山田"_s, 1, u"TG_1001"_s},
        {"number 0", -2, true, u"0"_s, u"山田"_s, 1, {}},
        {"no number", -2, true, u"abc"_s, u"山田"_s, 1, {}},
        {"blank caption", -2, true, u"5"_s, u"   "_s, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startLinks(u"x"_s, c.type);
        int asked = 0;
        if (c.answers)
            QObject::connect(view.get(), &uTxm::eAskTag, [&](QString &number, QString &caption) {
                ++asked;
                // Both texts arrive empty and are filled by the listener through the references.
                EXPECT_TRUE(number.isEmpty() && caption.isEmpty());
                number = c.number;
                caption = c.caption;
            });
        else
            QObject::connect(view.get(), &uTxm::eAskTag, [&](QString &, QString &) { ++asked; });
        caretTo(1);
        view->rtAct(51);
        EXPECT_EQ(asked, c.asked);
        const std::vector<Field> all = fields();
        EXPECT_EQ(all.size(), c.data.isEmpty() ? 0u : 1u);
        if (!all.empty()) {
            EXPECT_EQ(all[0].text, c.caption);
            EXPECT_EQ(all[0].data, c.data);
            EXPECT_EQ(all[0].type, 2);
            EXPECT_EQ(lookAt(1).fore, Frmt::ftLnkColour(u"TG"_s));
        }
    }
}

TEST_F(LinksTest, AnObjectCopiesOnlyATagAsATag)
{
    // Copying wants the prefix in capitals: `tg_42` is not copied, although the kind lookup would
    // read it as a tag. A link is not copied by the tag command either.
    for (const auto &[data, copied] : {std::pair{u"TG_42"_s, true}, std::pair{u"https://example.org/"_s, false},
                                       std::pair{u"tg_42"_s, false}}) {
        SCOPED_TRACE(data.toStdString());
        startLinks(u"ab"_s, -2);
        const int source = addField(0, u"前"_s, data, 2);
        caretTo(3);
        view->txTag(0, true, source);
        ASSERT_EQ(fields().size(), copied ? 2u : 1u);
        if (copied) {
            EXPECT_EQ(fields()[1].data, data);
        }
    }
}

TEST_F(LinksTest, TooltipsAreEditedInTheLinkFrameAndDeletedKeepingTheirText)
{
    startLinks(u"[]"_s);
    addField(1, u"注"_s, u"TP_説明"_s, 2);
    companion->answer = u"注記\t詳しい説明"_s;
    caretTo(1);
    EXPECT_EQ(view->txTip(1), 1);
    // The frame is opened with the code for links and sees the text without its prefix; `TP_` is
    // put back when the answer is stored.
    EXPECT_EQ(companion->asked, QStringList{u"LK:注\t説明"_s});
    ASSERT_EQ(fields().size(), 1u);
    EXPECT_EQ(fields()[0].text, u"注記"_s);
    EXPECT_EQ(fields()[0].data, u"TP_詳しい説明"_s);
    EXPECT_EQ(fields()[0].type, 2);

    companion->asked.clear();
    caretTo(2);
    // The result is the mode again, so 0 does not mean that a tooltip was made; the empty question
    // list shows it was not.
    EXPECT_EQ(view->txTip(0), 0) << "inserting a tooltip is not offered";
    EXPECT_TRUE(companion->asked.isEmpty());
    caretTo(2);
    EXPECT_EQ(view->txTip(2), 2);
    EXPECT_TRUE(fields().empty());
    EXPECT_EQ(shown(), u"[注記]"_s);
}

TEST_F(LinksTest, ThePopupEditsAndDeletesTheFieldAtTheCaret)
{
    // Entries 12 and 13 work on links, 20 and 21 on tooltips. Where `dataAfter` is empty the field
    // must be gone while its text stays.
    const struct {
        const char *name;
        QString data;
        int entry;
        QString answer;
        QString text;
        QString dataAfter;
    } cases[] = {
        {"edit a link", u"a.pdf"_s, 12, u"新\tb.pdf"_s, u"[新]"_s, u"b.pdf"_s},
        {"delete a link", u"a.pdf"_s, 13, {}, u"[注]"_s, {}},
        {"edit a tooltip", u"TP_説明"_s, 20, u"注記\t新しい説明"_s, u"[注記]"_s, u"TP_新しい説明"_s},
        {"delete a tooltip", u"TP_説明"_s, 21, {}, u"[注]"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startLinks(u"[]"_s);
        // Planted with the type the editor gives its own fields: 2 for a tooltip, 1 for a link.
        addField(1, u"注"_s, c.data, c.data.startsWith(u"TP_"_s) ? 2 : 1);
        companion->answer = c.answer;
        caretTo(1);
        popupChoosing(*view, view->companion()->menu(u"mnLocal"_s).at(c.entry));
        EXPECT_EQ(shown(), c.text);
        const std::vector<Field> all = fields();
        ASSERT_EQ(all.size(), c.dataAfter.isEmpty() ? 0u : 1u);
        if (!all.empty()) {
            EXPECT_EQ(all[0].data, c.dataAfter);
        }
        EXPECT_TRUE(view->bDcEdt());
    }
}

TEST_F(LinksTest, TemplateFieldsTurnBackIntoTheirMark)
{
    startLinks(u"氏名:"_s, -2);
    caretTo(3);
    view->rtAct(55, std::int16_t(1));
    ASSERT_EQ(fields().size(), 1u);
    EXPECT_EQ(fields()[0].text, u"[FD]"_s);
    EXPECT_EQ(fields()[0].data, u"@"_s);
    EXPECT_EQ(fields()[0].type, 1);
    EXPECT_EQ(fields()[0].editAttribute, 149);
    EXPECT_TRUE(view->bDcEdt());

    caretTo(1);
    // The caret is within 氏名, before the field at 3 to 6, so the removal finds nothing to turn
    // back.
    view->rtAct(55, std::int16_t(0));
    EXPECT_EQ(shown(), u"氏名:[FD]"_s) << "no template field at the caret";
    // Inside `[FD]`. The four characters are replaced by the single `@` that the field held as its
    // data.
    caretTo(5);
    view->rtAct(55, std::int16_t(0));
    EXPECT_TRUE(fields().empty());
    EXPECT_EQ(shown(), u"氏名:@"_s);
}

TEST_F(LinksTest, TheTemplateFieldRemovalLeavesALinkAlone)
{
    startLinks(u"ab"_s, -2);
    // Links and template fields share type 1, so the removal has to tell them apart by something
    // other than the type.
    addField(1, u"資料"_s, u"a.pdf"_s, 1);
    caretTo(2);
    view->rtAct(55, std::int16_t(0));
    ASSERT_EQ(fields().size(), 1u);
    EXPECT_EQ(shown(), u"a資料b"_s);
}

TEST_F(LinksTest, ColouringGivesEachKindItsLookOverAllFieldsOrARange)
{
    startLinks(u"0123456789"_s);
    // Added from left to right, so an insertion does not move the fields before it: they stay at
    // 1, 4 and 7.
    addField(1, u"L"_s, u"x.pdf"_s, 1);
    addField(4, u"G"_s, u"tg_3"_s, 2);
    addField(7, u"P"_s, u"TP_tip"_s, 2);
    // Gives the whole text the opposite of a field's look, bold and not underlined, so each
    // character shows whether the colouring touched it.
    const auto paintBlack = [&] {
        view->GetObj(txt);
        caretTo(0, -1);
        control().setForeColor(0);
        control().setUnderline(0);
        control().setBold(1);
        view->EndObj();
    };
    paintBlack();
    view->txFdColor(3, 3);  // the tag alone
    EXPECT_EQ(lookAt(1).fore, 0);
    EXPECT_EQ(lookAt(4).fore, Frmt::ftLnkColour(u"TG"_s));
    EXPECT_EQ(lookAt(4).underline, 1);
    EXPECT_EQ(lookAt(4).bold, 0);
    EXPECT_EQ(lookAt(7).fore, 0);
    EXPECT_EQ(lookAt(0).fore, 0) << "text beside the fields keeps its look";

    // Painted again because the tag kept its colour from the first run.
    paintBlack();
    // Outside the fields: without a range the colouring covers them all wherever the caret is.
    caretTo(2);
    view->txFdColor();
    for (const auto &[position, kind] : {std::pair{1, u"LK"_s}, std::pair{4, u"TG"_s}, std::pair{7, u"TP"_s}}) {
        EXPECT_EQ(lookAt(position).fore, Frmt::ftLnkColour(kind)) << position;
        EXPECT_EQ(lookAt(position).underline, 1) << position;
    }
    EXPECT_EQ(lookAt(3).fore, 0);
}

}  // namespace
}  // namespace documents_test
