// The editing commands as their job codes run them: new document, paste, reformat, indent,
// format copy and paste, a file inserted as text and the start-up options.
#include "EditorFixture.h"

#include "core/Convert.h"
#include "documents/editor/Frmt.h"
#include "documents/editor/sbTxm.h"
#include "platform/richtext/TxTypes.h"

#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>

using namespace Qt::StringLiterals;

namespace documents_test {
namespace {

namespace Frmt = documents::Frmt;

// Gives the command tests a way to read an indent back. Each test prepares the document through
// the control, runs one job code with rtAct, and then checks the text, the format, the modified
// flag or the messages held by the fake UI host.
class CommandTest : public EditorTest {
protected:
    // The caret's paragraph indent, with the caret at the position.
    int indentAt(int position)
    {
        // This drops whatever selection the test has made, so read the indent only after the job
        // has run.
        caretTo(position);
        return control().indent(75);
    }
};

// A save the user asked for that did not happen (here its file dialog is cancelled) stops the
// command: the document and its mark stay.
TEST_F(CommandTest, NewDocumentSavesByTheSaveQuestionOption)
{
    // With type 1, 上書 saves without a question, 無視 discards, and 確認 leaves the choice to the
    // host's answer, which refuse turns into a no. Type -1 is not saved even under 上書.
    const struct {
        QString option;
        std::int16_t type;
        bool refuse;
        bool saved;
    } cases[] = {
        {u"上書"_s, 1, false, true}, {u"無視"_s, 1, false, false}, {u"上書"_s, -1, false, false},
        {u"確認"_s, 1, false, true}, {u"確認"_s, 1, true, false},
    };
    for (const auto &c : cases) {
        view.reset();  // its settings are written as it goes
        // The option has to be stored before startWith builds the view, because writeSettings
        // replaces the whole settings file.
        writeSettings({{u"TX_USR"_s, u"更新確認"_s, c.option}});
        startWith(u"書いた"_s, c.type);
        // startWith leaves the document unmarked, so the flag is raised by hand to give the save
        // question something to ask about.
        view->bDcEdt(true);
        ui.refuse = c.refuse;
        std::vector<std::int32_t> jobs;
        QObject::connect(view.get(), &uTxm::eRtAct, [&](std::int32_t &job) { jobs.push_back(job); });
        DialogGuard fileName;  // the save of a document without a file asks for a name: cancelled
        view->rtAct(2);
        // Job 4 is the save that job 2 raises on its way. When it is raised, the guard rejects its
        // file dialog, so the text and the mark survive; when it is not, job 2 goes on and leaves
        // an empty, unmarked document.
        EXPECT_EQ(std::count(jobs.begin(), jobs.end(), 4), c.saved ? 1 : 0) << c.option.toStdString() << c.type;
        EXPECT_EQ(shown(), c.saved ? u"書いた"_s : QString());
        EXPECT_EQ(view->bDcEdt(), c.saved);
    }
}

TEST_F(CommandTest, PasteAsTextTrimsBlanksAndTurnsLineEndsIntoLineBreaks)
{
    startWith(u"[]"_s);
    // Without the focus the paste is dropped and the text stays "[]", as the next test shows.
    focusControl();
    caretTo(1);
    QApplication::clipboard()->setText(u"  前 \r\n後  "_s);
    view->rtAct(15, u"TXT"_s);
    // Both outer blanks on each side are gone, the single blank before the line end stays, and the
    // pair \r\n becomes one line break, not two.
    EXPECT_EQ(shown(), u"[前 ↵後]"_s);
    EXPECT_TRUE(view->bDcEdt());
}

TEST_F(CommandTest, PasteNeedsTheFocusInsideTheView)
{
    startWith(u"[]"_s);
    // The setup matches the test above except that focusControl is left out, so the focus alone
    // decides the result.
    caretTo(1);
    QApplication::clipboard()->setText(u"x"_s);
    view->rtAct(15, u"TXT"_s);
    EXPECT_EQ(shown(), u"[]"_s);
}

TEST_F(CommandTest, PasteInAHeadingAppliesTheBodyStyleFirst)
{
    for (const QString &kind : {u"TXT"_s, u"OBJ"_s}) {
        startWith(u"見出し\n本文"_s);
        style(0, 1);
        focusControl();
        // Position 3 lies behind the three characters of the heading and before its paragraph end,
        // so the paste starts inside the heading paragraph.
        caretTo(3);
        QApplication::clipboard()->setText(u"足"_s);
        view->rtAct(15, kind);
        // The position is searched for, not assumed, because applying the body style may change
        // what stands before the pasted character.
        const int pasted = int(control().text().indexOf(u"足"_s));
        ASSERT_GE(pasted, 0) << kind.toStdString();
        caretTo(pasted, 1);
        EXPECT_EQ(control().fontSize(), Frmt::preset(Frmt::Body).fontSize) << kind.toStdString();
        caretTo(0, 1);
        EXPECT_EQ(control().fontSize(), Frmt::preset(Frmt::Heading1).fontSize) << "the heading keeps its look";
    }
}

TEST_F(CommandTest, ReformatJoinsEqualPlainParagraphsAndTrimsTheEnd)
{
    // A paragraph end becomes a line break only between paragraphs of equal format with enough
    // text on both sides: "aa\nbb" joins, while "a\nbb" and "aa\nb" do not. Blanks before a break
    // go. At the end of the document a single blank stays, but "aa  \n\n" loses its empty
    // paragraphs and one of its two blanks.
    const struct {
        const char *name;
        QString text;
        int indentedParagraphStart;  // -1: none
        QString after;
    } cases[] = {
        {"equal paragraphs join", u"aa\nbb"_s, -1, u"aa↵bb"_s},
        {"different indents stay apart", u"aa\nbb"_s, 3, u"aa¶bb"_s},
        {"a break among the first two characters", u"a\nbb"_s, -1, u"a¶bb"_s},
        {"a break with one character after it", u"aa\nb"_s, -1, u"aa¶b"_s},
        {"blanks before breaks", u"ab  \ncd\nef "_s, -1, u"ab↵cd↵ef "_s},
        {"trailing blanks and empty paragraphs", u"aa  \n\n"_s, -1, u"aa "_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.text, -1);
        if (c.indentedParagraphStart >= 0) {
            // In "aa\nbb" the second paragraph starts at 3, after two characters and the paragraph
            // end, so only that paragraph gets the indent.
            caretTo(c.indentedParagraphStart);
            control().setIndent(75, 400);
        }
        // The caret starts away from 0, so the later check for 0 proves that the job moved it
        // there.
        caretTo(1);
        view->rtAct(24);
        EXPECT_EQ(shown(), c.after);
        EXPECT_EQ(control().selStart(), 0);
        EXPECT_TRUE(view->bDcEdt());
    }
}

TEST_F(CommandTest, TrimmingTheEndKeepsTheLastParagraphsIndent)
{
    startWith(u"aa \n \n"_s, -1);
    caretTo(0);
    // Only the first paragraph is indented. The paragraphs behind it are trimmed away, and their
    // indent of 0 must not replace the 600.
    control().setIndent(75, 600);
    view->rtAct(24);
    EXPECT_EQ(shown(), u"aa "_s) << "a blank after text is no run of blanks";
    EXPECT_EQ(indentAt(0), 600);
}

TEST_F(CommandTest, IndentByAskedCharactersOrByOne)
{
    // At font size 10 one character is 200 units. An asked number sets the indent outright, so "0"
    // turns 400 into 0 and "-1" gives -200. Argument 0 asks nothing and adds one character, so 200
    // becomes 400. A cancelled dialog or an answer that is no number leaves the 200 alone.
    const struct {
        core::Variant argument;
        QString answer;  // "" cancels
        int before;
        int after;
    } cases[] = {
        {std::int16_t(1), u"2"_s, 0, 400}, {std::int16_t(1), u"0"_s, 400, 0}, {std::int16_t(1), u"-1"_s, 0, -200},
        {std::int16_t(1), u"abc"_s, 200, 200}, {std::int16_t(1), QString(), 200, 200}, {std::int16_t(0), QString(), 200, 400},
    };
    for (const auto &c : cases) {
        startWith(u"本文です"_s, -1);
        // This writes to the preset itself, which lives outside the view, so each test that counts
        // on 200 units a character sets it again.
        Frmt::preset(Frmt::Body).fontSize = 10;
        caretTo(0, 4);
        control().setFontSize(10);
        control().setIndent(75, c.before);
        caretTo(0, 2);
        // The answer must be arranged before rtAct, since the job opens its dialog and waits for
        // it inside that call.
        if (core::Val(c.argument) == 1) {
            if (c.answer.isEmpty())
                answerNextDialog();
            else
                answerNextDialog([&](QDialog &dialog) {
                    auto *input = qobject_cast<QInputDialog *>(&dialog);
                    // A failed ASSERT in here leaves only the lambda; the test itself runs on.
                    ASSERT_NE(input, nullptr);
                    EXPECT_EQ(input->labelText(), u"左ｲﾝﾃﾞﾝﾄの文字数を指定して下さい"_s);
                    input->setTextValue(c.answer);
                });
        }
        view->rtAct(54, c.argument);
        EXPECT_EQ(indentAt(1), c.after) << c.answer.toStdString();
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(CommandTest, IndentRefusalsChangeNothing)
{
    // Each row meets one reason for refusal. In the last, a selection from 1 with length 4 covers
    // positions 1 to 4, which takes in the paragraph end at 3 and the first character of the
    // second line.
    const struct {
        const char *name;
        std::int16_t type;
        double size;
        int indent;
        int selectFrom, selectLength;
        QString message;
    } cases[] = {
        {"heading with an indent", 1, 16, 300, 0, 2, u"見出し部には、設定できません (Htmではｽﾀｲﾙｼｰﾄで設定します)"_s},
        {"nothing selected", 1, 10, 0, 1, 0, u"範囲が指定されていません"_s},
        {"two paragraphs of a job document", 2, 10, 0, 1, 4, u"複数の段落にまたがっています"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The host outlives the loop passes, so old messages would spoil the count of exactly one
        // below.
        ui.messages.clear();
        startWith(u"一行目\n二行目"_s, c.type);
        Frmt::preset(Frmt::Body).fontSize = 10;
        caretTo(0, -1);
        control().setFontSize(c.size);
        caretTo(0);
        control().setIndent(75, c.indent);
        caretTo(c.selectFrom, c.selectLength);
        view->rtAct(54, std::int16_t(0));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages.back().message, c.message);
        EXPECT_EQ(indentAt(0), c.indent);
        EXPECT_EQ(shown(), u"一行目¶二行目"_s);
    }
}

TEST_F(CommandTest, HeadingSizedTextWithoutIndentMayBeIndented)
{
    // Size 16 alone does not refuse the job; the refused heading above has the same size but also
    // an indent of 300 and type 1.
    startWith(u"大きい"_s, -1);
    Frmt::preset(Frmt::Body).fontSize = 10;
    caretTo(0, -1);
    control().setFontSize(16);
    caretTo(0, 2);
    view->rtAct(54, std::int16_t(0));
    EXPECT_TRUE(ui.messages.empty());
    // The step is the same 200 as for text of size 10, not the 320 that 16 times 20 would give.
    EXPECT_EQ(indentAt(0), 200);
}

TEST_F(CommandTest, IndentJoinsTheSelectedParagraphsOfARemark)
{
    startWith(u"一行目\n二行目"_s, -1);
    Frmt::preset(Frmt::Body).fontSize = 10;
    caretTo(0, -1);
    control().setFontSize(10);
    // A selection across the paragraph end at 3 is refused for type 2, but for type -1 the job
    // turns that end into a line break. Both lines then form one paragraph, so position 5 in the
    // second line reads the new indent too.
    caretTo(1, 5);
    view->rtAct(54, std::int16_t(0));
    EXPECT_EQ(shown(), u"一行目↵二行目"_s);
    EXPECT_EQ(indentAt(5), 200);
}

TEST_F(CommandTest, FormatPasteKeepsATableCellsBackground)
{
    // Colours hold blue in the high byte and red in the low one, so 0x0000FF is red.
    constexpr int kYellow = 0x00FFFF;
    constexpr int kRed = 0x0000FF;
    startWith(u"写"_s);
    caretTo(0, 1);
    control().setForeColor(kRed);
    caretTo(0);
    // Copies the format at the caret, red on white. Both pastes below use this one copy.
    view->rtAct(70);
    caretTo(1);
    // The text is now 写, a paragraph end and 外, which puts 外 at position 2 for the check outside
    // the table.
    control().setSelText(u"\n外"_s);
    caretTo(int(control().text().size()));
    control().setSelText(u"\n"_s);
    ASSERT_TRUE(control().insertTable(1, 1));
    const int table = control().tableAtCaret();
    control().setCellText(table, 1, 1, u"セル"_s);
    // cellStart counts from 1 and the selection from 0, hence the subtraction.
    const int cell = control().cellStart(table, 1, 1) - 1;
    caretTo(cell, 2);
    control().setBackColor(kYellow);
    caretTo(cell, 2);
    view->rtAct(71);
    caretTo(cell, 2);
    EXPECT_EQ(control().backColor(), kYellow);
    EXPECT_EQ(control().foreColor(), kRed);
    caretTo(2, 1);
    control().setBackColor(kYellow);
    caretTo(2, 1);
    view->rtAct(71);
    caretTo(2, 1);
    EXPECT_EQ(control().backColor(), 0xFFFFFF) << "outside a table the copied white applies";
}

class InsertTextTest : public CommandTest {
protected:
    // Runs job 32 choosing the file in its dialog; the job's result through the modified flag.
    void insertFile(const QString &path)
    {
        answerNextDialog([path](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle(), u"ﾃｷｽﾄの挿入"_s);
            files->selectFile(path);
        });
        view->rtAct(32);
    }
};

TEST_F(InsertTextTest, ADocxArrivesAsTextWithLineBreaks)
{
    // The folder's path already ends with a separator.
    const QString path = folder.path() + u"二段落.docx"_s;
    {
        // The inner scope destroys the writing control before the job opens the file. The two
        // paragraphs it saves must arrive joined by a line break.
        TxControl writer;
        writer.setSelText(u"一\n二"_s);
        ASSERT_TRUE(writer.saveFile(path, platform::richtext::kFormatDocx));
    }
    startWith(u"[]"_s);
    caretTo(1);
    insertFile(path);
    EXPECT_EQ(shown(), u"[一↵二]"_s);
    EXPECT_TRUE(view->bDcEdt());
}

TEST_F(InsertTextTest, AnotherExtensionIsRefusedAndTheSelectionStays)
{
    const QString path = folder.path() + u"memo.xyz"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text");
    // Closing flushes the text to disk, so the job meets a complete file and refuses it for its
    // extension.
    file.close();
    startWith(u"[選択]"_s);
    caretTo(1, 2);
    insertFile(path);
    EXPECT_EQ(shown(), u"[選択]"_s);
    EXPECT_FALSE(view->bDcEdt());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages.back().message, u"ﾌｧｲﾙ: "_s + path + u" をｲﾝﾎﾟｰﾄできません｡"_s);
}

TEST_F(CommandTest, StartUpOptionsTakeOnlyAThreePartAnswer)
{
    start(1);
    auto form = std::make_unique<AnsweringForm>();
    // The view takes ownership of the form; this pointer stays usable only as long as the view
    // keeps it.
    AnsweringForm *answering = form.get();
    view->setCompanion(std::move(form));
    // The rows share one view, so each expects what the earlier ones left. Answers of two or four
    // parts and the empty answer change nothing; the third and fifth rows have three parts and set
    // all options together.
    const struct {
        QString answer;
        bool startPage;
        QString ime, save;
    } cases[] = {
        {u"0\tOFF"_s, false, u"OFF"_s, u"確認"_s},
        {u"1\tON\t上書\tx"_s, false, u"OFF"_s, u"確認"_s},
        {u"1\tON\t上書"_s, true, u"ON"_s, u"上書"_s},
        {QString(), true, u"ON"_s, u"上書"_s},
        {u"0\tOFF\t無視"_s, false, u"OFF"_s, u"無視"_s},
    };
    for (const auto &c : cases) {
        answering->answer = c.answer;
        view->rtAct(68);
        EXPECT_EQ(view->bStrNo, c.startPage) << c.answer.toStdString();
        EXPECT_EQ(view->imeMode(), c.ime);
        EXPECT_EQ(view->saveQuestion(), c.save);
    }
    EXPECT_EQ(answering->asked.first(), u"IM:0\tOFF\t確認"_s);
    // The question carries the current options joined by tabs. The fourth one therefore shows the
    // values that the third answer set.
    EXPECT_EQ(answering->asked.at(3), u"IM:1\tON\t上書"_s);
}

}  // namespace
}  // namespace documents_test
