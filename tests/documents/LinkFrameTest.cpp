// The link frame: the caption from the selection, the target typed or browsed as a file or an
// Internet shortcut, and the answer caption, tab, target.
#include "EditorFixture.h"

#include "tests/support/UrlRecorder.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace documents_test {
namespace {

using namespace Qt::StringLiterals;
using documents::sbTxm;

// Runs the link dialog through the form's Act call and compares the caption, tab, target string it
// returns. A test hands `open` a code, an incoming text and a callback; the callback is registered
// first, works the frame while Act waits, and the answer comes back once the dialog has closed.
// `browse` nests the same pattern for the file dialog that a button click brings up. The form and
// the two lists live as long as one test, so several `open` calls in a test share the form's
// remembered folder and add to the same lists.
class LinkFrameTest : public EditorEnvironment {
protected:
    const sbTxm::LinkFrame &frame() const { return form.frLK(); }

    // Opens the frame with the incoming text; `use` works the shown frame. Answers the answer.
    QString open(const QString &code, const QString &incoming, std::function<void(QDialog &)> use)
    {
        // Registered before Act, because Act returns only after the dialog has closed and nothing
        // could work it from here then.
        answerNextDialog(std::move(use));
        return form.Act(code, incoming);
    }
    // Clicks browse button `index` choosing `path` in its file dialog (cancelling for ""), noting
    // the dialog's title and start folder.
    void browse(int index, const QString &path)
    {
        // `path` is captured by value since the callback runs later, from inside the click at the
        // end of this method.
        answerNextDialog([this, path](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            ASSERT_NE(files, nullptr);
            titles << files->windowTitle();
            // absolutePath() gives no trailing slash for a subfolder, so one is added to match
            // expected values such as `Site/`.
            folders << QDir(files->directory()).absolutePath() + u'/';
            if (path.isEmpty())
                dialog.reject();
            else
                files->selectFile(path);
        });
        frame().cmLnk[std::size_t(index)]->click();
    }
    void ok() { form.cmOk(0)->click(); }
    // The texts of the message boxes in the order they were raised, so a test can check which box
    // was asked for first.
    QStringList messages() const
    {
        QStringList texts;
        for (const Sys::MessageRequest &request : ui.messages)
            texts << request.message;
        return texts;
    }
    // Makes a file of exactly `size` bytes, creating its subfolder first since opening for writing
    // does not create one. The bytes are flushed when `file` goes out of scope on return, so the
    // size is right when the dialog reads it.
    QString makeFile(const QString &relative, qint64 size)
    {
        const QString path = folder.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return path;
    }

    // One form serves all `open` calls of a test; the folder remembered between two links can only
    // be seen that way.
    sbTxm form;
    QStringList titles;
    QStringList folders;
};

TEST_F(LinkFrameTest, ASelectedTextIsTheCaptionAndAChosenFileEndsTheDialog)
{
    const QString site = folder.path() + u"Site/"_s;
    const QString file = makeFile(u"Site/会社案内.pdf"_s, 10);
    const QString answer = open(u"LK"_s, u"会社案内"_s, [&](QDialog &) {
        EXPECT_TRUE(frame().chLnkHg->isChecked());
        EXPECT_TRUE(frame().chLnkHg->isEnabled());
        EXPECT_EQ(frame().txLnk1->text(), u"会社案内"_s);
        EXPECT_TRUE(frame().txLnk1->isReadOnly());
        EXPECT_EQ(form.windowTitle(), u"ﾘﾝｸ先の設定"_s);
        // No ok() follows: with the caption already given, choosing the file must end the dialog
        // by itself.
        browse(0, file);
    });
    EXPECT_EQ(answer, u"会社案内\t"_s + file);
    EXPECT_EQ(titles, QStringList{u"ﾘﾝｸ先のﾄﾞｷｭﾒﾝﾄ"_s});
    EXPECT_EQ(folders, QStringList{site});
}

// The boxes are checked target first, then caption. Three presses of OK give two messages: both
// boxes empty complains about the target alone, the filled target brings up the caption, and the
// third press closes. The blanks around both typed texts are gone from the answer.
TEST_F(LinkFrameTest, WithoutASelectionTheCaptionIsTypedAndBothBoxesAreRequired)
{
    const QString answer = open(u"LK"_s, QString(), [&](QDialog &dialog) {
        EXPECT_FALSE(frame().chLnkHg->isChecked());
        EXPECT_FALSE(frame().chLnkHg->isEnabled());
        EXPECT_FALSE(frame().txLnk1->isReadOnly());
        EXPECT_EQ(frame().lbMsg->text(), u"ﾘﾝｸ先を指定して下さい"_s);
        ok();
        EXPECT_TRUE(dialog.isVisible());
        frame().txLnk0->setPlainText(u"  https://example.org/  "_s);
        ok();
        EXPECT_TRUE(dialog.isVisible());
        frame().txLnk1->setText(u" 例 "_s);
        ok();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(messages(), (QStringList{u"ﾘﾝｸ先が指定されていません"_s, u"ｷｬﾌﾟｼｮﾝが指定されていません"_s}));
    EXPECT_EQ(answer, u"例\thttps://example.org/"_s);
}

TEST_F(LinkFrameTest, IncomingTextsSplitAtTheFirstTab)
{
    // The first case has two tabs: only the first one splits, the second stays inside the target.
    // The second case loses its U+0001 marks and outer blanks. In the object case the two blanks
    // arrive as one in a caption box that is hidden.
    const struct {
        QString code;
        QString incoming;
        QString caption;
        QString target;
        bool captionShown;
    } cases[] = {
        {u"LK"_s, u"前半\t後半\t残り"_s, u"前半"_s, u"後半\t残り"_s, true},
        {u"LK"_s, u"\u0001画像\u0001 \t a.png "_s, u"画像"_s, u"a.png"_s, true},
        {u"LK_OBJ"_s, u"  \told.png"_s, u" "_s, u"old.png"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.incoming.toStdString());
        open(c.code, c.incoming, [&](QDialog &dialog) {
            EXPECT_EQ(frame().txLnk1->text(), c.caption);
            EXPECT_EQ(frame().txLnk0->toPlainText(), c.target);
            // isVisibleTo asks whether the box would show within the dialog, so it tests the box's
            // own hidden state.
            EXPECT_EQ(frame().txLnk1->isVisibleTo(&dialog), c.captionShown);
            EXPECT_EQ(frame().chLnkHg->isVisibleTo(&dialog), c.captionShown);
            dialog.reject();
        });
    }
}

// An object has no caption to give, so the answer begins with the tab and the missing caption
// raises no message. Cancelling answers an empty string, which differs from an object's answer by
// that tab.
TEST_F(LinkFrameTest, AnObjectLinkAnswersATabAndTheTarget)
{
    const QString answer = open(u"LK_OBJ"_s, u"  \told.png"_s, [&](QDialog &) {
        frame().txLnk0->setPlainText(u"new.png"_s);
        ok();
    });
    EXPECT_EQ(answer, u"\tnew.png"_s);
    EXPECT_TRUE(messages().isEmpty());
    const QString cancelled = open(u"LK"_s, u"語"_s, [&](QDialog &) { form.cmOk(1)->click(); });
    EXPECT_EQ(cancelled, QString());
}

TEST_F(LinkFrameTest, ABrowsedFileProposesItsNameAndSizeAndTheNextBrowseStartsBesideIt)
{
    const QString plan = makeFile(u"docs/plan.pdf"_s, 123456);
    const QString big = makeFile(u"docs/big.bin"_s, 1234567);
    QDir().mkpath(folder.path() + u"Site"_s);
    // Without an incoming caption a chosen file leaves the dialog open, so two files can be
    // browsed in one run; the second replaces the first one's target and proposed caption.
    open(u"LK"_s, QString(), [&](QDialog &dialog) {
        browse(0, plan);
        EXPECT_EQ(frame().txLnk0->toPlainText(), plan);
        EXPECT_EQ(frame().txLnk1->text(), u"plan.pdf (123 KB)"_s);
        browse(0, big);
        // A KB is 1000 bytes here, rounded to the nearest: 1234567 gives 1234.567 and so 1,235,
        // where 1024 would give 1,206.
        EXPECT_EQ(frame().txLnk1->text(), u"big.bin (1,235 KB)"_s);
        dialog.reject();
    });
    // The form remembers the folder for the next link of the same editor.
    open(u"LK"_s, QString(), [&](QDialog &dialog) {
        browse(0, QString());
        dialog.reject();
    });
    const QString docs = folder.path() + u"docs/"_s;
    // Three browses, three start folders: Site/ at first, docs/ after plan.pdf was chosen there,
    // and docs/ again in the reopened dialog.
    EXPECT_EQ(folders, (QStringList{folder.path() + u"Site/"_s, docs, docs}));
}

TEST_F(LinkFrameTest, CancellingABrowseKeepsTheTarget)
{
    // Index 0 browses for a file, 1 for a favourite. The caption is given, so a choice would have
    // ended the dialog; a cancelled browse must not.
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        open(u"LK"_s, u"語\tkept.pdf"_s, [&](QDialog &dialog) {
            browse(index, QString());
            EXPECT_EQ(frame().txLnk0->toPlainText(), u"kept.pdf"_s);
            EXPECT_TRUE(dialog.isVisible());
            dialog.reject();
        });
    }
}

TEST_F(LinkFrameTest, AFavouriteGivesItsAddressAndItsNameAsCaption)
{
    const QString favourites = folder.path() + u"お気に入り/"_s;
    QDir().mkpath(favourites);
    writeSettings({{u"TX_USR"_s, u"FAV_FLD"_s, favourites}});
    // 社内ポータル.url in CP932, its address ending in お知らせ.
    const QByteArray shiftJis = QByteArray::fromHex("82a8926d82e782b9");
    // CRLF and LF line ends must both end the address before IconIndex. A shortcut without a URL
    // line gives an empty target but still proposes its name.
    const struct {
        QString name;
        QByteArray bytes;
        QString address;
    } cases[] = {
        {u"社内ポータル.url"_s, "[InternetShortcut]\r\nURL=https://portal.example.jp/" + shiftJis + "\r\nIconIndex=0\r\n",
         u"https://portal.example.jp/お知らせ"_s},
        {u"lf.only.url"_s, "[InternetShortcut]\nURL=https://example.org/\nIconIndex=0\n", u"https://example.org/"_s},
        {u"no address.url"_s, "[InternetShortcut]\r\n", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QFile file(favourites + c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // The lists are shared by the cases, so they are emptied for the comparison with a single
        // entry below.
        titles.clear();
        folders.clear();
        open(u"LK"_s, QString(), [&](QDialog &dialog) {
            browse(1, file.fileName());
            EXPECT_EQ(frame().txLnk0->toPlainText(), c.address);
            // completeBaseName cuts only the last suffix: `lf.only.url` proposes `lf.only`, not
            // `lf`.
            EXPECT_EQ(frame().txLnk1->text(), QFileInfo(c.name).completeBaseName());
            dialog.reject();
        });
        EXPECT_EQ(titles, QStringList{u"お気に入り"_s});
        EXPECT_EQ(folders, QStringList{favourites});
    }
}

TEST_F(LinkFrameTest, AFavouriteWithASelectedCaptionEndsTheDialog)
{
    writeSettings({{u"TX_USR"_s, u"FAV_FLD"_s, folder.path()}});
    QFile file(folder.file(u"社内ポータル.url"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[InternetShortcut]\r\nURL=https://portal.example.jp/\r\n");
    file.close();
    // The selected caption wins over the shortcut's name: the answer has ポータル, not 社内ポータル.
    const QString answer = open(u"LK"_s, u"ポータル"_s, [&](QDialog &) { browse(1, file.fileName()); });
    EXPECT_EQ(answer, u"ポータル\thttps://portal.example.jp/"_s);
}

TEST_F(LinkFrameTest, TheSearchButtonOpensTheAddressTheSettingNames)
{
    // Has to exist before the click, as it collects the addresses handed to the desktop.
    testing_support::UrlRecorder desktop;
    writeSettings({{u"TX_USR"_s, u"SRCH_URL"_s, u"https://search.example.jp/"_s}});
    open(u"LK"_s, u"語\tkept"_s, [&](QDialog &dialog) {
        // The search button only opens the page; the target already in the box stays.
        frame().cmLnk[2]->click();
        EXPECT_EQ(frame().txLnk0->toPlainText(), u"kept"_s);
        dialog.reject();
    });
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(u"https://search.example.jp/"_s)});
    EXPECT_EQ(frame().cmLnk[2]->text(), u"IE"_s);
    EXPECT_EQ(frame().cmLnk[2]->toolTip(), u"IEの検索ﾍﾟｰｼﾞから指定"_s);
}

}  // namespace
}  // namespace documents_test
