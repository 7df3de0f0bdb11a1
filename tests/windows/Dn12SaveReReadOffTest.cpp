// A save with the re-read switched off by the user's setting bo更新再表示. Settings once loaded stay
// for the rest of a process, so this suite runs in a process of its own (tests/windows/CMakeLists.txt)
// and the main run of the window tests leaves it out.
#include "tests/windows/Dn12SaveSupport.h"

#include "slip/uDnp.h"
#include "slip/ComposingLineEdit.h"
#include "slip/uTbD.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/yIni.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QSplitter>

#include <map>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

// The user's settings with the re-read off; the entry colours stay as the program's own, since
// the required cells are known by their colour.
class Dn12SaveReReadOff : public Dn12Save {
protected:
    Dn12SaveReReadOff()
    {
        core::yIni::instance().SetGtx(
            u"環境設定"_s, u"ns背景必須:16777215;ns背景入力:16056318;ns背景保護:16054261;ns背景確認:16759275;"
                           u"ns背景削除行:12500640;bo更新再表示:0;"_s);
        zClt::instance().P_StDt();
    }
};

TEST_F(Dn12SaveReReadOff, TheSlipStaysAsTypedWhileTheDatabaseHoldsTheSave)
{
    windows::Dn12 &shown = openNew();
    ASSERT_FALSE(shown.readsAgainAfterSave());
    fillPerson(shown, u"  再表示なし  "_s);
    addContact(shown, u"仙台"_s, u"022-000-0000"_s);
    takeCalls();
    save(shown);

    EXPECT_EQ(lastPanel(), (std::pair{u"更新しました"_s, 0})) << lastMessage().toStdString();
    EXPECT_EQ(read(u"Select sz個人 From ms個人 Where no個人=1421"_s), u"再表示なし"_s);
    EXPECT_EQ(read(u"Select sz住所1 From tb連絡先 Where no個人=1421"_s), u"仙台"_s);
    // Not read back: the header shows the name as typed, and the controller hears no opening.
    EXPECT_EQ(core::CStr(shown.header().GetText(u"sz個人"_s)), u"  再表示なし  "_s);
    const QStringList heard = takeCalls().filter(QRegularExpression(u"^eFrm(AftCmt|Slc)"_s));
    EXPECT_EQ(joined(heard), "eFrmAftCmt 追加 1421");
    EXPECT_EQ(shown.toolbar().numberBox().text(), u"1421"_s);
    EXPECT_EQ(shown.menuState(), 2);
}

// Not read back, a saved person holds nothing unsaved: also a remark typed and emptied again,
// which leaves nothing to write.
TEST_F(Dn12SaveReReadOff, AfterTheSaveNothingIsLeftUnsavedWhateverTheRemarkHeld)
{
    for (const QString &remark : {u"備考の文"_s, QString()}) {
        SCOPED_TRACE(remark.toStdString());
        windows::Dn12 &shown = openNew();
        fillPerson(shown, u"備考　八郎"_s);
        typeDocument(shown, remark);
        ASSERT_TRUE(shown.holdsUnsavedText());
        save(shown);
        EXPECT_EQ(lastPanel().first, u"更新しました"_s) << lastMessage().toStdString();
        EXPECT_EQ(shown.menuState(), 2);
        EXPECT_FALSE(shown.holdsUnsavedText());
        closeWindow();
    }
}

// The widgets that receive a paint, each with how many it received.
class PaintsHeard final : public QObject {
public:
    PaintsHeard() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++painted[static_cast<QWidget *>(watched)];
        return false;
    }
    std::map<QWidget *, int> painted;
};

// What is marked for painting gets painted, and what that pass lays out too.
void paintPending()
{
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
}

// A save repaints what it changed (the number, the mode, the keys, the rows' marks, the banner),
// each once, and never the window or its panes behind them: the strips fill their own background.
TEST_F(Dn12SaveReReadOff, ASaveRepaintsWhatItChangedOnceAndNotTheWindowBehind)
{
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"再描画　九郎"_s);
    addContact(shown, u"札幌"_s, u"011-000-0000"_s);
    paintPending();
    PaintsHeard heard;
    save(shown);
    paintPending();
    ASSERT_EQ(lastPanel().first, u"更新しました"_s) << lastMessage().toStdString();

    EXPECT_TRUE(heard.painted.count(&shown.toolbar().numberBox())) << "the new number is not shown";
    for (const auto &[widget, paints] : heard.painted) {
        const std::string name = widget->metaObject()->className() + (u' ' + widget->objectName()).toStdString();
        EXPECT_EQ(paints, 1) << name;
        EXPECT_NE(widget, &shown) << "the window behind the changes was repainted";
        EXPECT_FALSE(qobject_cast<QSplitter *>(widget)) << "a pane behind the changes was repainted: " << name;
    }
}

// Not read back, the new person is named to the messages page all the same: a message written
// next goes under its number.
TEST_F(Dn12SaveReReadOff, ANewPersonsMessagesGoUnderItsNumber)
{
    EXPECT_EQ(messageOfANewPerson(), u"M|1421|first"_s);
}

}  // namespace
}  // namespace dn12test
