// Filling a job template by numbers: tables of the main text and then of each frame, frames and
// template fields, as the person card fills its template.
#include "EditorFixture.h"

#include "platform/richtext/TxTypes.h"

#include <QImage>

using namespace Qt::StringLiterals;
using namespace documents_test;

// The control hands out ids for tables, frames and fields, while the view's T_ and Tv calls count
// from 1 by place in the document. The tests keep the ids from the helpers to check which object a
// number reached. Text and caret positions belong to the current frame, with 0 for the main text,
// so the helpers matter for what is current afterwards.
class TemplateFillingTest : public EditorTest {
protected:
    // Inserts a table of the size at the caret position and answers its id.
    int tableAt(int position, int rows, int columns)
    {
        caretTo(position);
        // A fatal ASSERT needs a function returning void, so a failed insertion is only recorded
        // here and the helper goes on.
        EXPECT_TRUE(control().insertTable(rows, columns));
        return control().tableAtCaret();
    }
    int appendTable(int rows = 1, int columns = 1)
    {
        caretTo(int(control().text().size()));
        // The new paragraph at the end gives the table a place of its own. It also lengthens the
        // text, which is why the size is read again for the next call.
        control().setSelText(QString(kPara));
        return tableAt(int(control().text().size()), rows, columns);
    }
    int addFrame(int y)
    {
        // Going back to the main text first keeps a new frame from being inserted while another
        // frame is current.
        control().enterFrame(0);
        return control().insertFrame(-1, 1, 0, y, 3000, 1200, 3, 100);
    }
    // Reading makes the frame current for a moment and always ends in the main text, whatever was
    // current before.
    QString frameText(int frame)
    {
        control().enterFrame(frame);
        const QString text = control().text();
        control().enterFrame(0);
        return text;
    }
};

TEST(TemplateIds, TheKthIdOfAListTakesTheLastWhenShortAndNothingBelowOne)
{
    struct Case {
        QString list;
        int k;
        int id;
    };
    // k counts from 1. For "5,15,7", k = 3 gives 7 and k = 9 gives 7 again, while 0 and -1 give 0,
    // as does an empty list.
    const Case cases[] = {
        {u"5,15,7"_s, 1, 5}, {u"5,15,7"_s, 2, 15}, {u"5,15,7"_s, 3, 7}, {u"5,15,7"_s, 9, 7},
        {u"5,15,7"_s, 0, 0}, {u"5,15,7"_s, -1, 0}, {u""_s, 1, 0},      {u"42"_s, 2, 42},
    };
    for (const Case &c : cases)
        EXPECT_EQ(documents::uTxm::txIdAt(c.list, c.k), c.id) << c.list.toStdString() << " " << c.k;
}

TEST_F(TemplateFillingTest, TablesAreNumberedMainTextFirstInTheOrderTheyStart)
{
    startWith(u"head\nmiddle\nfoot"_s, -2);
    view->GetObj(txt);
    // Position 11 is the end of "middle" and position 4 the end of "head". Inserting the later one
    // first leaves position 4 valid and makes the ids run against the text order, so sorting by id
    // would give a wrong numbering.
    const int b = tableAt(11, 2, 2);  // made first, placed second
    const int a = tableAt(4, 2, 2);
    const int frame = addFrame(2000);
    ASSERT_NE(frame, 0);
    ASSERT_TRUE(control().enterFrame(frame));
    control().setSelText(u"frame"_s);
    const int c = tableAt(5, 1, 2);
    control().enterFrame(0);
    view->EndObj();
    ASSERT_GT(a, b);

    // T_Start builds the list of frame and table id that the cell calls use; table number n is
    // entry n - 1, so the frame's table is number 3.
    view->T_Start(u"card.png"_s);
    using Entry = std::pair<int, int>;
    EXPECT_EQ(view->templateTables(), (std::vector<Entry>{{0, a}, {0, b}, {frame, c}}));
    EXPECT_EQ(view->pictureFile(), u"card.png"_s);

    view->TvCelVL(3, 1, 2, u"frame cell"_s);
    EXPECT_EQ(control().currentFrame(), frame) << "writing into table 3 makes the frame current";
    EXPECT_EQ(view->TvCelVL(3, 1, 2), u"frame cell"_s);
    // Tables 1 and 2 are in the main text, so these writes must also leave the frame that table 3
    // made current.
    view->TvCelVL(1, 2, 2, u"A22"_s);
    view->TvCelVL(2, 1, 1, u"B11"_s);
    EXPECT_EQ(control().currentFrame(), 0);
    EXPECT_EQ(control().cellText(a, 2, 2), u"A22"_s);
    EXPECT_EQ(control().cellText(b, 1, 1), u"B11"_s);
    EXPECT_EQ(view->TvCelVL(1, 2, 2), u"A22"_s);

    // Wrong numbers change nothing and read "".
    const QString before = control().text();
    // In turn: a table past the last, a table below 1, a row past the end, and a column too large
    // for 16 bits.
    view->TvCelVL(4, 1, 1, u"x"_s);
    view->TvCelVL(0, 1, 1, u"x"_s);
    view->TvCelVL(1, 9, 1, u"x"_s);
    view->TvCelVL(1, 1, 70000, u"x"_s);
    EXPECT_EQ(control().text(), before);
    EXPECT_EQ(view->TvCelVL(4, 1, 1), QString());
    EXPECT_EQ(view->TvCelVL(1, 3, 1), QString());

    view->T_End();
    EXPECT_EQ(control().currentFrame(), 0);
    EXPECT_EQ(control().selStart(), int(control().text().size()));
}

TEST_F(TemplateFillingTest, WithoutTablesEveryCellCallDoesNothing)
{
    startWith(u"plain letter"_s, -2);
    view->T_Start();
    EXPECT_TRUE(view->templateTables().empty());
    view->TvCelVL(1, 1, 1, u"x"_s);
    EXPECT_EQ(shown(), u"plain letter"_s);
    EXPECT_EQ(view->TvCelVL(1, 1, 1), QString());
}

TEST_F(TemplateFillingTest, ACellOfTwoParagraphsReadsAsOneText)
{
    startWith(u"card"_s, -2);
    view->GetObj(txt);
    const int table = appendTable(1, 2);
    // The cell's start less one is the caret position at which its text begins.
    caretTo(control().cellStart(table, 1, 1) - 1);
    control().setSelText(u"one"_s + kPara + u"two"_s);
    view->EndObj();
    view->T_Start();
    // The paragraph end inside the cell is dropped on reading and nothing is put in its place.
    EXPECT_EQ(view->TvCelVL(1, 1, 1), u"onetwo"_s);
}

TEST_F(TemplateFillingTest, MoreThanAHundredAndOneTablesAreAllNumbered)
{
    startWith(u"many"_s, -2);
    view->GetObj(txt);
    std::vector<int> tables;
    // Each table is appended at the end, so creation order is also text order and table number n
    // is tables[n - 1].
    for (int i = 0; i < 120; ++i)
        tables.push_back(appendTable());
    view->EndObj();
    view->T_Start();
    ASSERT_EQ(view->templateTables().size(), 120u);
    view->TvCelVL(120, 1, 1, u"last"_s);
    EXPECT_EQ(control().cellText(tables.back(), 1, 1), u"last"_s);
    // The cell reads empty before it is written, so the text found afterwards must come from the
    // write to number 102, which is tables[101].
    EXPECT_EQ(view->TvCelVL(102, 1, 1), QString());
    view->TvCelVL(102, 1, 1, u"past the old limit"_s);
    EXPECT_EQ(control().cellText(tables[101], 1, 1), u"past the old limit"_s);
}

TEST_F(TemplateFillingTest, AFrameNumberPastTheEndFillsTheLastFrameAndZeroTheMainText)
{
    startWith(u"main"_s, -2);
    view->GetObj(txt);
    const int first = addFrame(1500);
    control().enterFrame(first);
    control().setSelText(u"first frame"_s);
    const int second = addFrame(3000);
    control().enterFrame(second);
    control().setSelText(u"second frame"_s);
    control().enterFrame(0);
    view->EndObj();

    // A separate control makes the Word bytes, so the template's own text and caret are not
    // touched.
    TxControl writer;
    writer.setSelText(u"remark"_s);
    const QByteArray remark = writer.saveBytes(platform::richtext::kFormatWord);
    // Frames count in the control's frame order.
    std::vector<int> order;
    // The walk starts with 0 and ends when 0 comes back. Its order decides which frame is number
    // 1, so the test does not rely on the order of creation.
    for (int id = control().nextObject(0, platform::richtext::kEnumFrames); id != 0;
         id = control().nextObject(id, platform::richtext::kEnumFrames))
        order.push_back(id);
    ASSERT_EQ(order.size(), 2u);
    const QString firstText = frameText(order.front());
    ASSERT_TRUE(first == order.front() || second == order.front());
    view->T_Start();
    // Only two frames exist, so number 5 falls back to the last one, and the first must keep its
    // text.
    ASSERT_TRUE(view->T_TxFrDt(5, remark));
    EXPECT_TRUE(frameText(order.back()).startsWith(u"remark"_s));
    EXPECT_EQ(frameText(order.front()), firstText);
    ASSERT_TRUE(view->T_TxFrDt(1, remark));
    EXPECT_TRUE(frameText(order.front()).startsWith(u"remark"_s));

    EXPECT_FALSE(view->T_TxFrDt(1, QByteArray("not a document"))) << "a failure reaches the caller";
    ASSERT_TRUE(view->T_TxFrDt(0, remark));
    // Entering the main text explicitly keeps the check independent of the frame that the call
    // leaves current.
    control().enterFrame(0);
    EXPECT_TRUE(control().text().startsWith(u"remark"_s));
}

TEST_F(TemplateFillingTest, TemplateFieldsAreNumberedAndFilledWithTextOrAPicture)
{
    struct Field {
        QString text;
        int type;
        QString data;
    };
    // Only the first and third entries, of type 1 with the data "@", count as template fields. The
    // type 2 field between them gets no number, so template field 2 is ids[2].
    const Field fields[] = {{u"[FD]"_s, 1, u"@"_s}, {u"tip"_s, 2, u"TP_x"_s}, {u"[FD]"_s, 1, u"@"_s}};
    startWith(QString(), -2);
    view->GetObj(txt);
    std::vector<int> ids;
    for (const Field &f : fields) {
        caretTo(int(control().text().size()));
        // The space keeps each new field apart from the one before it.
        control().setSelText(u" "_s);
        ASSERT_TRUE(control().insertField(f.text));
        ids.push_back(control().currentField());
        control().setFieldType(f.type);
        control().setFieldData(f.data);
    }
    view->EndObj();
    view->T_Start();

    view->T_TxFdTx(2, u"二番"_s);
    control().setCurrentField(ids[2]);
    EXPECT_EQ(control().fieldText(), u"二番"_s) << "field 2 is the second template field";
    view->T_TxFdTx(9, u"最後"_s);
    EXPECT_EQ(control().fieldText(), u"最後"_s) << "a number past the end is the last field";
    // The field that was not counted must still hold its own text after both fillings.
    control().setCurrentField(ids[1]);
    EXPECT_EQ(control().fieldText(), u"tip"_s);

    const QString picture = folder.file(u"stamp.png"_s);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    // Counted before the picture goes in, since filling a field with a picture also adds one
    // paragraph at the end.
    const int lines = int(shown().count(u'¶'));
    view->T_TxFdPc(1, picture);
    EXPECT_NE(control().nextObject(0, platform::richtext::kEnumPictures), 0);
    EXPECT_EQ(int(shown().count(u'¶')), lines + 1) << "one more empty line at the end";
}
