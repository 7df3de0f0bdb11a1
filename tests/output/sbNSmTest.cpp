// The honorific dialog on a real database: what it shows, what Ok and Cancel store.
#include "output/sbNSm.h"
#include "output/zAte.h"

#include "tests/data/DataTestSupport.h"

#include "data/zSvr.h"

#include "core/Convert.h"

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class HonorificDialog : public testing::Test {
protected:
    HonorificDialog()
    {
        zAte::release();
        folder.openMain();
        folder.openLocal();  // the dictionary, where the list's column is defined
    }
    ~HonorificDialog() override
    {
        zAte::release();
        zSvr::instance().D_Close();
    }
    static QString stored()
    {
        core::Variant list, option;
        zSvr::instance().R_PAry(QStringLiteral("Select sz重複敬称, sa敬称SPC From ka管理"), list, option);
        return core::CStr(list) + u'|' + core::CStr(option);
    }
    data_test::DataFolder folder;
};

TEST_F(HonorificDialog, ShowsTheStoredListOneALine)
{
    sbNSm dialog;
    dialog.load();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("重複を避ける敬称"));
    EXPECT_EQ(dialog.txSama->toPlainText(), QStringLiteral("様\n殿\n先生\n御中"));
    EXPECT_TRUE(dialog.chSama->isChecked());
    EXPECT_FALSE(dialog.txSamaD->isEnabled());
    EXPECT_EQ(dialog.cmOk[0]->text(), QStringLiteral("Ok(&O)"));
    EXPECT_EQ(dialog.cmOk[1]->text(), QStringLiteral("Cancel(&C)"));
    if (const QString folderForShots = qEnvironmentVariable("ZELTA_SCREENSHOTS"); !folderForShots.isEmpty()) {
        dialog.show();
        dialog.grab().save(QDir(folderForShots).filePath(QStringLiteral("sbNSm.png")));
    }
}

TEST_F(HonorificDialog, OkStoresTheCleanedListAndCancelStoresNothing)
{
    for (int button : {1, 0}) {
        sbNSm dialog;
        dialog.load();
        dialog.txSama->setPlainText(QStringLiteral("様\n\n 殿 \n御中\n"));
        dialog.chSama->setChecked(false);
        dialog.cmOk[button]->click();
        EXPECT_EQ(stored(), button == 0 ? QStringLiteral("様,殿,御中|0") : QStringLiteral("様,殿,先生,御中|1"));
        EXPECT_EQ(dialog.result(), button == 0 ? QDialog::Accepted : QDialog::Rejected);
    }
    EXPECT_EQ(zAte::instance().honorifics(), (QStringList{QStringLiteral("様"), QStringLiteral("殿"), QStringLiteral("御中")}));
}

// The list is stored in one column of 255 characters: a list that would pass them once joined is
// refused and said, the dialog stays for it to be shortened and the stored list stays as it was.
TEST_F(HonorificDialog, AListPastItsColumnIsRefusedAndTheDialogStays)
{
    testing_support::FakeUiHost &ui = folder.ui;
    const QString longest = QString(127, u'様') + QStringLiteral("\n") + QString(127, u'殿');  // 255 joined
    const struct {
        QString typed;
        bool taken;
    } cases[] = {{longest + QStringLiteral("\n先"), false}, {longest, true}};
    for (const auto &c : cases) {
        sbNSm dialog;
        dialog.load();
        const QString before = stored();
        dialog.txSama->setPlainText(c.typed);
        ui.panel.clear();
        dialog.cmOk[0]->click();
        EXPECT_EQ(dialog.result(), c.taken ? QDialog::Accepted : QDialog::Rejected);
        if (c.taken) {
            EXPECT_EQ(stored(), QString(127, u'様') + u',' + QString(127, u'殿') + QStringLiteral("|1"));
        } else {
            EXPECT_EQ(stored(), before);
            ASSERT_FALSE(ui.panel.empty());
            EXPECT_EQ(ui.panel.back().first, QStringLiteral("入力できるのは255文字までです 長すぎる入力は入りません"));
        }
    }
}

}  // namespace
