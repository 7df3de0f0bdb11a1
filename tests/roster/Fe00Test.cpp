// The settings editor as the job 環境設定 opens it in the started program: the roster's eighteen
// preferences under their headings, colours through the colour dialog, folding, the edited state
// and its messages, undo, save straight to User.xml, and closing with unsaved edits.
#include "roster/Usr.h"
#include "roster/uFe00.h"

#include "admin/Fe00.h"

#include "shell/aJob.h"
#include "shell/uFky.h"

#include "data/zClt.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"
#include "platform/win/Printers.h"

#include "core/Sys.h"
#include "core/yIni.h"

#include "tests/shell/StartFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/UnwritableFile.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// Opens the settings window through its job and replaces the colour dialog with a function the
// tests control. An edit goes through the grid or the window's handlers, fnMenu(2, 1) saves it,
// and the result is read from the settings group or the file.
class SettingsEditor : public shell_testing::StartTest {
protected:
    // The roster's settings are installed in the constructor, so they are in place before open()
    // starts the program.
    SettingsEditor() { roster::Usr::install(); }

    // Gives null when the program does not start or the job yields another kind of window, so each
    // test asserts on the result before using it.
    admin::Fe00 *open()
    {
        if (!start())
            return nullptr;
        auto *window = qobject_cast<admin::Fe00 *>(chooseJob(u"環境設定"_s));
        if (window)
            window->chooseColour = [this](std::int32_t preset) {
                presets.push_back(preset);
                return nextColour;
            };
        return window;
    }
    // Asks the settings object for the group's text, not the file. Tests about what is on disk
    // read and decode the file themselves.
    static QString settingsGroup()
    {
        QString text;
        core::yIni::instance().GetGtx(u"環境設定"_s, &text);
        return text;
    }
    // Item 1 of mnFile is the save and item 0 the undo, the same numbers that fnMenu takes within
    // group 2.
    bool saveEnabled(admin::Fe00 &window) const { return window.menuItem(u"mnFile"_s, 1)->isEnabled(); }
    bool undoEnabled(admin::Fe00 &window) const { return window.menuItem(u"mnFile"_s, 0)->isEnabled(); }

    // The starting colours handed to the dialog, in the order of the clicks.
    std::vector<std::int32_t> presets;
    // The dialog's next answer: -1 stands for a cancelled dialog, any other value is a colour with
    // red in its lowest byte.
    std::int32_t nextColour = -1;
};

TEST_F(SettingsEditor, TheJobOpensTheEighteenSettingsUnderTheirHeadings)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(messageTexts().join(u'|').contains(u"の画面はまだ用意されていません"_s));
    EXPECT_FALSE(window->installationMode());
    const platform::spread::SpreadGrid &grid = window->grid();
    // The eighteen settings fill row 3, rows 5 to 12 and rows 14 to 22. The headings take rows 2,
    // 4 and 13, and row 1 makes up the 22.
    EXPECT_EQ(grid.maxRows(), 22);
    EXPECT_EQ(grid.headerText(1, 0), u"項目"_s);
    EXPECT_EQ(grid.headerText(2, 0), u"設定値"_s);
    const std::pair<int, QString> captions[] = {
        {2, u"ﾀｲﾄﾙ"_s}, {3, u"ﾌﾟﾛｸﾞﾗﾑ･ﾀｲﾄﾙ"_s}, {4, u"画面設定"_s}, {5, u"必須の背景色"_s}, {6, u"必須でない背景"_s},
        {10, u"No Codeの文字"_s}, {12, u"日付の文字色"_s}, {13, u"動作"_s}, {14, u"ﾚｯｽﾝﾓ-ﾄﾞ"_s},
        {15, u"ﾏﾙﾁｼﾞｮﾌﾞの禁止"_s}, {19, u"WAV確認"_s}, {20, u"最大候補"_s}, {21, u"ﾗﾍﾞﾙ最大文字数"_s}, {22, u"ﾗﾍﾞﾙ行数"_s}};
    for (const auto &[row, caption] : captions) {
        // A check box cell carries its caption in its style and not in its text, so the place to
        // read depends on the cell's type.
        const QString shown = grid.cellType(1, row) == int(platform::spread::CellType::CheckBox)
                                  ? grid.style(1, row).caption.value_or(QString())
                                  : grid.text(1, row);
        EXPECT_EQ(shown, caption) << row;
    }
    // The roster's default text: lesson mode on, the colours of the entry forms.
    EXPECT_EQ(grid.text(2, window->rowOf(u"boLesson"_s)), u"1"_s);
    EXPECT_EQ(grid.text(2, window->rowOf(u"in最大候補"_s)), u"500"_s);
    // Colours are single numbers with blue in the high byte: 16056318 is 0xF4FFFE, that is red
    // 254, green 255 and blue 244.
    EXPECT_EQ(window->colourOf(window->rowOf(u"ns背景入力"_s)), 16056318u);
    EXPECT_EQ(window->colourOf(window->rowOf(u"ns文字検索"_s)), 8421376u);
    // A text colour's cell shows a sample word rather than the number, which is why the colours
    // themselves are asked through colourOf.
    EXPECT_EQ(grid.text(2, window->rowOf(u"ns文字数値"_s)), u"      数値"_s);
    EXPECT_FALSE(window->help().toPlainText().isEmpty());
    EXPECT_FALSE(saveEnabled(*window));
    EXPECT_FALSE(undoEnabled(*window));
    EXPECT_EQ(qobject_cast<admin::Fe00 *>(chooseJob(u"環境設定"_s)), window) << "one window for the job";
    closeMainWindow();
}

// The group is written in full at the first save, to the file at once; keys it held that the
// window does not show are gone.
TEST_F(SettingsEditor, SavingWritesExactlyTheShownKeysToUserXmlAtOnce)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    core::yIni &settings = core::yIni::instance();
    settings.GetGtx(u"環境設定"_s);
    // Plants a key that is no setting of the window, after the window has read its values, so that
    // the save has something to drop.
    settings.SetGtx(u"環境設定"_s, u"boOld:1;in最大候補:500;"_s);
    platform::spread::SpreadGrid &grid = window->grid();
    const int row = window->rowOf(u"in最大候補"_s);
    grid.setActiveCell(2, row);
    grid.userEdit(2, row, u"300"_s);
    EXPECT_TRUE(window->edited());
    EXPECT_TRUE(saveEnabled(*window));
    // Emptied so that the last panel text found below must come from this save.
    ui.panel.clear();
    window->fnMenu(2, 1);
    EXPECT_FALSE(window->edited());
    EXPECT_FALSE(saveEnabled(*window));
    ASSERT_FALSE(ui.panel.empty());
    EXPECT_EQ(ui.panel.back().first, u"設定を更新しました"_s) << "the status line says the save is done";

    // One line per setting: two TABs, the key, a colon, the value and a semicolon, ended by CR LF.
    // A setting without a value keeps its line, as sz表題 does below.
    const QStringList lines = settingsGroup().split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], u"\t\tsz表題:;"_s);
    EXPECT_TRUE(lines.contains(u"\t\tin最大候補:300;"_s));
    EXPECT_TRUE(lines.contains(u"\t\tns背景入力:16056318;"_s));
    EXPECT_TRUE(lines.contains(u"\t\tboLesson:1;"_s));
    EXPECT_FALSE(settingsGroup().contains(u"boOld"_s));
    // The running program answers with the new number without a restart.
    EXPECT_EQ(core::CDbl(zClt::instance().PvGtCL(u"in最大候補"_s)), 300) << "applied at once";

    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is kept in the Japanese Windows code page, so its bytes have to be decoded before
    // the key, which holds Japanese characters, can be searched for.
    QStringDecoder cp932("windows-31j");
    EXPECT_TRUE(QString(cp932.decode(file.readAll())).contains(u"in最大候補:300;"_s)) << "written to disk";
    closeMainWindow();
}

// A semicolon ends a value in the settings text, so A;B would come back as A. The window refuses
// such an entry with a message that names the character and puts the previous text back.
TEST_F(SettingsEditor, AValueTheSettingsTextWouldCutIsRefusedAndTheCellKeepsItsText)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    platform::spread::SpreadGrid &grid = window->grid();
    const int row = window->rowOf(u"sz表題"_s);
    grid.setActiveCell(2, row);
    // A valid value goes in first, so that the refusals have a text of their own to fall back to,
    // different from the empty default.
    grid.userEdit(2, row, u"本店"_s);
    for (const QString &hostile : {u"A;B"_s, u"x'; Drop Table ka共有"_s}) {
        ui.messages.clear();
        grid.userEdit(2, row, hostile);
        EXPECT_EQ(grid.text(2, row), u"本店"_s) << hostile.toStdString();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].message.contains(u"';'"_s));
    }
    const int count = window->rowOf(u"in最大候補"_s);
    grid.setActiveCell(2, count);
    grid.userEdit(2, count, u"30 Or 1=1"_s);
    EXPECT_EQ(grid.text(2, count), u"500"_s) << "a number cell takes no text";
    // The save shows that neither refused text was kept somewhere behind the cell: the group holds
    // 本店 and the untouched 500.
    window->fnMenu(2, 1);
    EXPECT_TRUE(settingsGroup().contains(u"\t\tsz表題:本店;\r\n"_s));
    EXPECT_TRUE(settingsGroup().contains(u"\t\tin最大候補:500;\r\n"_s));
    closeMainWindow();
}

// White chosen for the input background brings a warning, and the cell takes 15136255, which is
// neither white nor the earlier 16056318. The same answer for the required background is accepted
// without a message.
TEST_F(SettingsEditor, ColoursComeFromTheDialogAndWhiteIsKeptOnlyForTheRequiredBackground)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    const int input = window->rowOf(u"ns背景入力"_s);
    const int required = window->rowOf(u"ns背景必須"_s);
    const int date = window->rowOf(u"ns文字日付"_s);

    nextColour = 0xFFFFFF;
    window->Click(2, input);
    EXPECT_EQ(presets.back(), 16056318) << "the dialog starts at the cell's colour";
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().message, u"背景入力の背景色には白以外を指定して下さい"_s);
    EXPECT_EQ(ui.messages.back().kind, u"注意"_s);
    EXPECT_EQ(window->colourOf(input), 15136255u);

    ui.messages.clear();
    window->Click(2, required);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(window->colourOf(required), 0xFFFFFFu);

    nextColour = 0x0000FF;  // red, as Windows numbers it
    window->Click(2, date);
    EXPECT_EQ(window->colourOf(date), 255u);
    // colourOf gives the text colour, 255, while the cell's background stays white so that the
    // sample can be read in that colour.
    EXPECT_EQ(window->grid().backColor(2, date), 0xFFFFFFu) << "a text colour is shown on white";

    window->fnMenu(2, 1);
    const QString group = settingsGroup();
    EXPECT_TRUE(group.contains(u"\t\tns背景入力:15136255;"_s));
    // Colours are saved in decimal, so 0xFFFFFF becomes 16777215.
    EXPECT_TRUE(group.contains(u"\t\tns背景必須:16777215;"_s));
    EXPECT_TRUE(group.contains(u"\t\tns文字日付:255;"_s));
    closeMainWindow();
}

// The answer -1 leaves the colour alone, yet the click by itself counts as an edit and enables the
// save.
TEST_F(SettingsEditor, ACancelledColourDialogKeepsTheColourButEntersTheEditedState)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    const int row = window->rowOf(u"ns背景保護"_s);
    const platform::spread::Color before = window->colourOf(row);
    nextColour = -1;
    window->Click(2, row);
    EXPECT_EQ(window->colourOf(row), before);
    EXPECT_TRUE(window->edited());
    EXPECT_TRUE(saveEnabled(*window));
    closeMainWindow();
}

// While the colour dialog is open over the window, the grid still shows every value, and the
// clicked colour cell its colour rather than the selection.
TEST_F(SettingsEditor, TheGridShowsItsValuesAndTheClickedColourWhileTheColourDialogIsOpen)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    platform::spread::SpreadGrid &grid = window->grid();
    platform::spread::SpreadView &view = grid.view();
    const int colour = window->rowOf(u"ns背景削除行"_s);
    // The view's model counts from 0 while the grid counts from 1, so column 2 of a grid row is
    // index (row - 1, 1).
    const auto cellShot = [&](const QImage &shot, int row) {
        return shot.copy(view.visualRect(view.model()->index(row - 1, 1)));
    };
    const QImage before = view.viewport()->grab().toImage();
    QImage during;
    // Opens a real modal dialog this time, since the test is about how the grid looks behind one.
    window->chooseColour = [&](std::int32_t preset) {
        QDialog dialog(window);
        // A zero timer set before exec() fires inside the dialog's own event loop. The picture is
        // therefore taken while the dialog is open, and the rejection then lets exec() return.
        QTimer::singleShot(0, &dialog, [&] {
            during = view.viewport()->grab().toImage();
            dialog.reject();
        });
        dialog.exec();
        // Answering with the starting colour leaves the setting unchanged, so colourOf still gives
        // the expected colour after the dialog has closed.
        return preset;
    };
    const QPoint colourCell = view.visualRect(view.model()->index(colour - 1, 1)).center();
    // A real mouse click, unlike the direct calls of Click in other tests, also moves the active
    // cell and the selection as a user's click would.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, colourCell);
    // A null picture means that the click did not open the dialog, and the comparisons below would
    // say nothing.
    ASSERT_FALSE(during.isNull());
    for (const QString &key : {u"in最大候補"_s, u"inLBL_C"_s, u"inLBL_R"_s, u"ns文字数値"_s}) {
        const int row = window->rowOf(key);
        // These rows were not clicked, so they have to match the earlier picture pixel for pixel.
        EXPECT_EQ(cellShot(during, row), cellShot(before, row)) << key.toStdString();
    }
    // The active cell's frame may tint it a little; the selection would paint it over.
    const QImage clicked = cellShot(during, colour);
    const QColor shown = clicked.pixelColor(clicked.width() / 2, clicked.height() / 2);
    const QColor expected = platform::spread::spreadColor(window->colourOf(colour));
    // Takes the largest difference among the three channels. With the default 12500640, which is
    // red 160, green 190 and blue 190, the red shown may lie between 128 and 192.
    EXPECT_LE(std::max({std::abs(shown.red() - expected.red()), std::abs(shown.green() - expected.green()),
                        std::abs(shown.blue() - expected.blue())}),
              32)
        << shown.name().toStdString() << " for " << expected.name().toStdString();
    closeMainWindow();
}

TEST_F(SettingsEditor, AHeadingFoldsAndUnfoldsItsRows)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    platform::spread::SpreadGrid &grid = window->grid();
    // The last argument is the heading's new state, 0 to fold and 1 to unfold. Row 4 is the
    // heading 画面設定, which owns the rows up to the next heading at 13; the checks on 3, 13 and 14
    // show that its neighbours stay.
    window->ButtonClicked(1, 4, 0);
    for (int row = 5; row <= 12; ++row)
        EXPECT_TRUE(grid.rowHidden(row)) << row;
    EXPECT_FALSE(grid.rowHidden(3));
    EXPECT_FALSE(grid.rowHidden(13));
    EXPECT_FALSE(grid.rowHidden(14));
    window->ButtonClicked(1, 4, 1);
    for (int row = 5; row <= 12; ++row)
        EXPECT_FALSE(grid.rowHidden(row)) << row;
    EXPECT_FALSE(window->edited()) << "folding is no edit";
    closeMainWindow();
}

TEST_F(SettingsEditor, OnlyTheFirstEditOnLessonModeTellsThatARestartIsNeeded)
{
    // The text is compared whole, including the CR that divides its two lines.
    const QString restart = u"ﾚｯｽﾝﾓ-ﾄﾞが変更されました(ﾃﾞ-ﾀ-ﾍﾞ-ｽ変更)\r設定の更新を有効にするには､ﾌﾟﾛｸﾞﾗﾑの再起動が必要です"_s;
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    platform::spread::SpreadGrid &grid = window->grid();
    const int lesson = window->rowOf(u"boLesson"_s);
    grid.setActiveCell(2, lesson);
    window->ButtonClicked(2, lesson, 0);
    EXPECT_TRUE(messageTexts().contains(restart));
    // Saving ends the edited state, so that the second half starts again from an unedited window.
    window->fnMenu(2, 1);

    ui.messages.clear();
    const int title = window->rowOf(u"sz表題"_s);
    grid.setActiveCell(2, title);
    // The title is edited first this time, so the window is already in the edited state when
    // lesson mode changes, and the restart message has to stay away.
    grid.userEdit(2, title, u"名簿"_s);
    grid.setActiveCell(2, lesson);
    window->ButtonClicked(2, lesson, 1);
    EXPECT_FALSE(messageTexts().contains(restart));
    closeMainWindow();
}

// Undo brings back the values from before the edits, here 18 and 12500640, but does not return the
// window to its unedited state: save and undo both remain enabled.
TEST_F(SettingsEditor, UndoRestoresEveryValueAndColourAndLeavesSaveOn)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    platform::spread::SpreadGrid &grid = window->grid();
    const int count = window->rowOf(u"inLBL_C"_s);
    const int colour = window->rowOf(u"ns背景削除行"_s);
    grid.setActiveCell(2, count);
    grid.userEdit(2, count, u"40"_s);
    nextColour = 0x00FF00;
    window->Click(2, colour);
    window->fnMenu(2, 0);
    EXPECT_EQ(grid.text(2, count), u"18"_s);
    EXPECT_EQ(window->colourOf(colour), 12500640u);
    EXPECT_TRUE(saveEnabled(*window));
    EXPECT_TRUE(undoEnabled(*window));
    closeMainWindow();
}

TEST_F(SettingsEditor, ClosingWithUnsavedEditsAsksAndNoKeepsTheWindow)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    platform::spread::SpreadGrid &grid = window->grid();
    const int row = window->rowOf(u"inLBL_R"_s);
    grid.setActiveCell(2, row);
    grid.userEdit(2, row, u"6"_s);
    // Makes the answer to the closing question a no; the second round below answers yes.
    ui.refuse = true;
    window->fnMenu(2, 5);
    // Closing may finish through posted events, so these are handled before the test looks at
    // whether the window is still there.
    QApplication::processEvents();
    EXPECT_TRUE(messageTexts().contains(u"現在の設定で更新してませんが､終了しますか"_s));
    EXPECT_EQ(Sys::oActFrm.data(), window);
    EXPECT_EQ(grid.text(2, row), u"6"_s);

    ui.refuse = false;
    window->fnMenu(2, 5);
    QApplication::processEvents();
    // After the yes the window may already be deleted, so its pointer is compared but no longer
    // followed.
    EXPECT_NE(Sys::oActFrm.data(), window);
    EXPECT_FALSE(settingsGroup().contains(u"inLBL_R:6"_s)) << "closing saves nothing";
    closeMainWindow();
}

// A settings file that cannot be written whole (a folder in its place, a disk with no room or
// with room for part of it) is said with its name and the reason, never reported as saved; the
// edits stay on screen, the file keeps its bytes, and the next save writes them.
TEST_F(SettingsEditor, ASettingsFileThatCannotBeWrittenIsSaidWithItsReasonAndTheEditsStay)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    platform::spread::SpreadGrid &grid = window->grid();
    const int row = window->rowOf(u"in最大候補"_s);
    const QString file = core::yIni::instance().fileName();
    // Counts up before each use, giving 301, 302 and so on. Every round thus types a number that
    // no earlier save has written, and an old value cannot satisfy the checks.
    int value = 300;
    for (const testing_support::UnwritableFile &c : testing_support::kUnwritableFiles) {
        SCOPED_TRACE(c.name);
        const QString typed = QString::number(++value);
        grid.setActiveCell(2, row);
        grid.userEdit(2, row, typed);
        // The bytes are taken before the obstacle is set up, for the comparison after the failed
        // save.
        const QByteArray earlier = shell_testing::contentOf(file);
        if (c.folderInItsPlace) {
            // No writer, root included, can replace a folder.
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QDir().mkdir(file));
        }
        ui.panel.clear();
        ui.messages.clear();
        {
            // The shortage of room lasts as long as this object, and the enclosing block ends it
            // right after the failed save, so that the checks and the second save run with a
            // normal disk.
            std::optional<testing_support::FullDisk> full;
            if (c.room)
                full.emplace(*c.room);
            window->fnMenu(2, 1);
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        const QString said = ui.messages[0].message;
        EXPECT_TRUE(said.contains(file)) << said.toStdString();
        EXPECT_TRUE(said.contains(u"書き込めませんでした"_s)) << said.toStdString();
        // The lines of the message are divided by CR, and the second one must be exactly the
        // reason that belongs to this kind of failure.
        EXPECT_EQ(said.section(u'\r', 1, 1), c.reason()) << said.toStdString();
        for (const auto &[text, kind] : ui.panel)
            EXPECT_NE(text, u"設定を更新しました"_s);
        EXPECT_TRUE(window->edited());
        EXPECT_EQ(grid.text(2, row), typed);
        EXPECT_FALSE(settingsGroup().contains(u"in最大候補:"_s + typed + u';')) << "the settings kept match the file";
        if (c.folderInItsPlace) {
            // Clears the way for the second save, which has to create the file anew. There are no
            // earlier bytes to compare in this case, because the test removed the file itself.
            ASSERT_TRUE(QDir().rmdir(file));
        } else {
            EXPECT_EQ(shell_testing::contentOf(file), earlier) << "User.xml keeps its bytes";
        }

        ui.panel.clear();
        // Nothing is typed between the two saves, so this one succeeds only if the failed save
        // left the edit pending.
        window->fnMenu(2, 1);
        EXPECT_FALSE(window->edited());
        ASSERT_FALSE(ui.panel.empty());
        EXPECT_EQ(ui.panel.back().first, u"設定を更新しました"_s);
        QStringDecoder cp932("windows-31j");
        EXPECT_TRUE(QString(cp932.decode(shell_testing::contentOf(file))).contains(u"in最大候補:"_s + typed + u';'));
    }
    closeMainWindow();
}

// What the single-job setting says applies at once: the next job closes this window.
TEST_F(SettingsEditor, SavingTheSingleJobSettingAppliesItAtOnce)
{
    admin::Fe00 *window = open();
    ASSERT_NE(window, nullptr);
    const int row = window->rowOf(u"boSnglJb"_s);
    window->grid().setActiveCell(2, row);
    // The value is set in the cell directly, and the window's handler is then called by hand, as
    // the click on the check box would do.
    window->grid().setValue(2, row, u"1"_s);
    window->ButtonClicked(2, row, 1);
    window->fnMenu(2, 1);
    chooseJob(u"区分1"_s);
    // The job's entry holds a pointer to its window, which has to be null once choosing another
    // job has closed the settings.
    for (const shell::aMnu &entry : mainWindow()->jobPanel()->entries()) {
        if (entry.sJob == u"環境設定") {
            EXPECT_EQ(entry.xFrm.data(), nullptr) << "the settings window was closed";
        }
    }
    closeMainWindow();
}

TEST(SettingsController, PrinterPickListsAreTheKeyAndTheDeviceNamesWithoutATrailingComma)
{
    // The key comes first, then the arrow, then the names joined by commas, so a single printer
    // gives no comma at all.
    EXPECT_EQ(roster::uFe00::printerPickList(u"saDenPrn"_s, {u"事務所"_s}), u"saDenPrn⇒事務所"_s);
    EXPECT_EQ(roster::uFe00::printerPickList(u"saRepPrn"_s, {u"A"_s, u"B C"_s}), u"saRepPrn⇒A,B C"_s);

    roster::uFe00 controller;
    QString keys, headings;
    controller.SetUsr(keys, headings);
    EXPECT_EQ(keys.split(u',').size(), 18);
    EXPECT_TRUE(keys.startsWith(u"sz表題,ns背景必須,"_s));
    EXPECT_TRUE(keys.endsWith(u",in最大候補,inLBL_C,inLBL_R"_s));
    // Each part names the key that a heading stands above and then the heading's caption: 画面設定,
    // for example, comes before ns背景必須.
    EXPECT_EQ(headings, u"sz表題,ﾀｲﾄﾙ:ns背景必須,画面設定:boLesson,動作:"_s);

    // sql starts with a known text so that an untouched argument can be told from one that was set
    // to something else.
    QString field = u"sz表題"_s, entered, sql = u"given"_s;
    controller.eAskSQ(field, entered, sql);
    EXPECT_EQ(sql, u"given"_s) << "other settings get no answer";
}

// The system's printer list as CUPS gives it.
TEST(SettingsController, ThePrinterListIsTheSystemsAsLpstatShowsIt)
{
    // The expected list comes from the system's own tool, because the printers differ from machine
    // to machine.
    const QString lpstat = QStandardPaths::findExecutable(u"lpstat"_s);
    if (lpstat.isEmpty())
        GTEST_SKIP() << "lpstat (cups-client) is not installed";
    QProcess process;
    process.start(lpstat, {u"-e"_s});
    ASSERT_TRUE(process.waitForFinished(testing_support::waitCeilingMs()));
    // lpstat -e prints one name per line; skipping empty parts drops the piece after the last line
    // break, which would otherwise count as a printer.
    const QStringList system = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    roster::uFe00 controller;
    QString field = u"saDenPrn"_s, entered, sql;
    controller.eAskSQ(field, entered, sql);
    if (system.isEmpty()) {
        EXPECT_EQ(sql, u"saDenPrn⇒"_s + platform::win::pdfFilePrinterName()) << "no printer: the PDF printer is offered";
        return;
    }
    EXPECT_EQ(sql, u"saDenPrn⇒"_s + system.join(u','));
}

}  // namespace

namespace {

using namespace Qt::StringLiterals;

// Under the job "運用設定" the window edits the one row of ka管理. Nothing in the roster opens it
// so; the test opens it under that job name itself.
class InstallationSettings : public shell_testing::StartTest {
protected:
    InstallationSettings() { roster::Usr::install(); }
    // The test makes this window itself, outside the job panel, and so has to delete it. If it is
    // already gone the pointer is null and the delete does nothing.
    ~InstallationSettings() override { delete window.data(); }

    admin::Fe00 *open()
    {
        if (!start())
            return nullptr;
        // The job name is what puts the window into installation mode, so it is set before the
        // window is made.
        Sys::sActJob = u"運用設定"_s;
        window = new admin::Fe00;
        window->resize(900, 600);
        // The window was not opened through the job panel, so the test registers it as the active
        // form itself.
        Sys::oActFrm = window.data();
        window->show();
        QApplication::processEvents();
        return window;
    }
    // Runs the sqlite3 program on the lesson database in a process of its own, so the checks see
    // what was written to the file and not what the window holds. The output is trimmed of its
    // final line break.
    QString sqlite(const QString &sql) const
    {
        QProcess process;
        process.start(u"sqlite3"_s, {u"-batch"_s, dataFile(u"Dbs/Lesson.mdb"_s), sql});
        process.waitForFinished(testing_support::waitCeilingMs());
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QPointer<admin::Fe00> window;
};

TEST_F(InstallationSettings, AFailedUpdateSaysSoAndASecondSaveWritesTheSameValues)
{
    if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    admin::Fe00 *fe00 = open();
    ASSERT_NE(fe00, nullptr);
    ASSERT_TRUE(fe00->installationMode());
    platform::spread::SpreadGrid &grid = fe00->grid();
    const int row = fe00->rowOf(u"sz重複敬称"_s);
    ASSERT_GT(row, 0);
    EXPECT_EQ(grid.text(2, row), u"様,殿,先生,御中"_s);
    // rowOf answers 0 for a key that has no row, as rows count from 1.
    EXPECT_EQ(fe00->rowOf(u"no管理"_s), 0) << "the key column is not a setting";
    EXPECT_EQ(fe00->rowOf(u"dy更新"_s), 0) << "nor the update stamp";

    grid.setActiveCell(2, row);
    grid.userEdit(2, row, u"様,殿"_s);
    // The trigger aborts each update of the table but leaves reading alone, so the save fails
    // while the stored value can still be checked.
    sqlite(u"Create Trigger keep_settings Before Update On ka管理 Begin Select Raise(Abort, 'kept'); End;"_s);
    fe00->fnMenu(2, 1);
    EXPECT_TRUE(messageTexts().contains(u"更新を中止しました"_s));
    EXPECT_TRUE(fe00->edited());
    EXPECT_EQ(sqlite(u"Select sz重複敬称 From ka管理"_s), u"様,殿,先生,御中"_s);

    sqlite(u"Drop Trigger keep_settings;"_s);
    // The same edit is saved again without being retyped. Had the failed save marked the value as
    // written, this one would find nothing to update and the old titles would stay in the table.
    fe00->fnMenu(2, 1);
    EXPECT_FALSE(fe00->edited());
    EXPECT_EQ(sqlite(u"Select sz重複敬称 From ka管理"_s), u"様,殿"_s) << "the retry writes what failed before";
    closeMainWindow();
}

}  // namespace
