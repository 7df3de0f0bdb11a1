// The shared file and colour dialogs, driven as the user would once they are shown.
#include "shell/CommonDialogs.h"

#include "tests/support/Waits.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the shared file and colour dialogs through their modal run. Each test first tells
// whenModalShown what to do once the dialog is up, then makes the call that shows it; the order
// matters, since the call comes back only after the dialog has closed. The file tests work in a
// temporary folder with start/, which holds one empty CSV file, and other/, which is empty. What a
// dialog showed is copied into the fixture while it is open and checked after the call.
class FileDialog : public testing::Test {
protected:
    FileDialog()
    {
        QDir().mkpath(path(QStringLiteral("start")));
        QDir().mkpath(path(QStringLiteral("other")));
        // The opening test chooses this file, so it has to exist; its content does not matter.
        QFile file(path(QStringLiteral("start/宛名.csv")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // What the dialog showed.
    QString title, folder, filter;
    QStringList filters;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;

    void record(QFileDialog &dialog)
    {
        title = dialog.windowTitle();
        folder = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        filter = dialog.selectedNameFilter();
        mode = dialog.acceptMode();
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(FileDialog, OpensInTheFolderWithTheFiltersAndGivesTheChosenFile)
{
    testing_support::whenModalShown<QFileDialog>([this](QFileDialog &dialog) {
        record(dialog);
        dialog.selectFile(QStringLiteral("宛名.csv"));
        // QFileDialog declares accept() protected, so it is called through QDialog, where it is
        // public; being virtual, it still runs QFileDialog's own version.
        static_cast<QDialog &>(dialog).accept();
    });
    const QString chosen = Sys::syFlDlg(QStringLiteral("住所録の読込"), QString(),
                                        QStringLiteral("住所録|*.csv;*.txt|すべて|*.*"), path(QStringLiteral("start")),
                                        false);
    EXPECT_EQ(chosen, path(QStringLiteral("start/宛名.csv")));
    EXPECT_EQ(title, QStringLiteral("住所録の読込"));
    EXPECT_EQ(folder, path(QStringLiteral("start")));
    // The filter text is label and patterns in turn, split at '|'; the ';' between patterns
    // becomes a blank, so 住所録|*.csv;*.txt turns into 住所録 (*.csv *.txt).
    EXPECT_EQ(filters, (QStringList{QStringLiteral("住所録 (*.csv *.txt)"), QStringLiteral("すべて (*.*)")}));
    EXPECT_EQ(filter, filters.value(0));
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);
}

TEST_F(FileDialog, AFileNameWithAFolderOverridesTheStartFolder)
{
    testing_support::whenModalShown<QFileDialog>([this](QFileDialog &dialog) {
        record(dialog);
        // Nothing is selected here, so the name accepted is the one handed to syFlDlg.
        static_cast<QDialog &>(dialog).accept();
    });
    const QString chosen = Sys::syFlDlg(QStringLiteral("保存"), path(QStringLiteral("other/名簿.csv")),
                                        QStringLiteral("CSV|*.csv"), path(QStringLiteral("start")), true);
    EXPECT_EQ(folder, path(QStringLiteral("other")));
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(chosen, path(QStringLiteral("other/名簿.csv"))) << "a new file may be named for saving";
}

TEST_F(FileDialog, CancellingGivesNothing)
{
    testing_support::whenModalShown<QFileDialog>([](QFileDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(Sys::syFlDlg(QString(), QStringLiteral("宛名.csv"), QString(), path(QStringLiteral("start")), false),
              QString());
}

TEST(ColourDialog, PresetWithTheColourAndGivingTheChoiceInBlueGreenRedOrder)
{
    QColor preset;
    testing_support::whenModalShown<QColorDialog>([&preset](QColorDialog &dialog) {
        preset = dialog.currentColor();
        dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog.accept();
    });
    // Blue is in the high byte and red in the low one: 0x00336699 is red 0x99, green 0x66, blue
    // 0x33.
    std::int32_t colour = 0x00336699;
    Sys::syClrDlg(colour);
    EXPECT_EQ(preset, QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(colour, 0x00563412);
}

TEST(ColourDialog, CancellingLeavesMinusOne)
{
    testing_support::whenModalShown<QColorDialog>([](QColorDialog &dialog) { dialog.reject(); });
    std::int32_t colour = 0x00336699;
    Sys::syClrDlg(colour);
    EXPECT_EQ(colour, -1);
}

}  // namespace
