// Qt's own dialogs and buttons show Japanese once the start-up has installed Qt's translation;
// a folder without it changes nothing.
#include "shell/QtTranslation.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

QString cancelText()
{
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text();
}

// The installed translators are the application's children: deleting them uninstalls them.
void removeQtTranslations()
{
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly));
}

TEST(QtTranslation, TheStandardButtonsAndTheColourDialogSpeakJapanese)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_ja.qm"_s))
        GTEST_SKIP() << "Qt's translations are not installed (qt6-translations-l10n)";
    ASSERT_TRUE(shell::installQtTranslation());
    EXPECT_EQ(cancelText(), u"キャンセル"_s);
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog.windowTitle(), u"色を選択"_s);
    removeQtTranslations();
    EXPECT_EQ(cancelText(), u"Cancel"_s);
}

TEST(QtTranslation, AFolderWithoutTheTranslationLeavesQtsEnglishTexts)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(shell::installQtTranslation(empty.path()));
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(cancelText(), u"Cancel"_s);
}

}  // namespace
