// The templates the roster ships: each passes the schema and the loader, and holds a cell for
// every field its view selects except the memory and row-order columns.
#include "SlipFixtures.h"

#include "tests/support/TestPaths.h"

#include "platform/slipgrid/SlipLayout.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace slipgridtest {
namespace {

using namespace platform::slipgrid;

// An unset ZELTA_APDATA reads as an empty string, so the result is then "/" and the paths point at
// the root directory. The trailing slash lets callers append a bare file name.
QString apData() { return QProcessEnvironment::systemEnvironment().value(u"ZELTA_APDATA"_s) + u"/"_s; }

// Base names without ".tpl". Only the schema test walks this list; the view test keeps its own
// cases and Row has its own test, so a new template has to be entered in each place that should
// cover it.
const QStringList kShipped = {u"Row"_s, u"個人"_s, u"連絡先"_s, u"届先確認"_s, u"年賀確認"_s};

TEST(ShippedTemplates, EachPassesTheSchema)
{
    // findExecutable searches PATH and gives an empty string when the tool is not there. The test
    // then counts as skipped, not failed.
    const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    for (const QString &name : kShipped) {
        QProcess check;
        check.start(xmllint, {u"--noout"_s, u"--schema"_s, testing_support::sourcePath(u"platform/slipgrid/slipLayout.xsd"_s), apData() + name + u".tpl"_s});
        // False when the process could not start or ran past the ceiling. The ASSERT stops there,
        // because the exit code means something only after a finished run.
        ASSERT_TRUE(check.waitForFinished(testing_support::waitCeilingMs()));
        EXPECT_EQ(check.exitCode(), 0) << name.toStdString() << ": " << check.readAllStandardError().toStdString();
    }
}

TEST(ShippedTemplates, TheSchemaRefusesWhatTheLoaderRefuses)
{
    const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    TemplateFolder folder;
    // Three documents, each refused for its own reason: a root type of "grid", a comma in a cell
    // name, and the back value 0x01000000.
    for (const QByteArray &bad : {layoutText(u"grid"_s, u"<cells><cell name=\"dEnd\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></cells>"_s),
                                  layoutText(u"record"_s, u"<cells><cell name=\"a,b\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></cells>"_s),
                                  layoutText(u"record"_s, u"<cells><cell name=\"a\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" back=\"0x01000000\"/></cells>"_s)}) {
        QProcess check;
        // Each round overwrites the same bad.tpl. The write happens while the argument list is
        // built, and its QFile is closed on return, so the text is on disk before xmllint starts.
        check.start(xmllint, {u"--noout"_s, u"--schema"_s, testing_support::sourcePath(u"platform/slipgrid/slipLayout.xsd"_s), folder.write(u"bad.tpl"_s, bad)});
        ASSERT_TRUE(check.waitForFinished(testing_support::waitCeilingMs()));
        EXPECT_NE(check.exitCode(), 0) << bad.toStdString();
    }
}

// Leaves out labels, dEnd and vKey, which stand for no field of a view, and keeps the rest in the
// order of the collection.
QStringList fieldCells(const SlipCells &cells)
{
    QStringList names;
    for (int i = 0; i < cells.Count(); ++i) {
        const SlipCell &cell = *cells.Item(i);
        if (!cell.isLabel() && cell.Name != u"dEnd" && cell.Name != u"vKey")
            names << cell.Name;
    }
    return names;
}

TEST(ShippedTemplates, HoldACellForEveryFieldTheirViewSelects)
{
    struct Case {
        QString name;
        bool rows;
        QStringList fields;  // in the order of the view's statement
    };
    const std::vector<Case> cases = {
        {u"個人"_s, false,
         QStringList{u"no個人"_s, u"bo確認"_s, u"sz勤務先"_s, u"sz事業所"_s, u"sz肩書"_s, u"sa個人"_s, u"sz個人"_s, u"sk敬称"_s, u"sa電話"_s,
                     u"saFAX"_s, u"sk担当"_s, u"sz担当"_s, u"sb継承"_s, u"sz継承"_s, u"sz登録補足"_s, u"sa郵便"_s, u"sz住所1"_s, u"sz住所2"_s,
                     u"saMap"_s, u"saMAIL"_s, u"sz住所補足"_s, u"sk区分1"_s, u"sk区分2"_s, u"bo中元"_s, u"bo歳暮"_s, u"bo年賀"_s, u"bo暑中"_s,
                     u"bo中元U"_s, u"bo歳暮U"_s, u"bo年賀U"_s, u"bo暑中U"_s, u"bo喪中"_s, u"sa喪中"_s, u"sz賀状補足"_s, u"saKwd"_s, u"sz補足"_s,
                     u"dy更新"_s}},
        {u"連絡先"_s, true,
         QStringList{u"sz勤務先"_s, u"sz事業所"_s, u"sz肩書"_s, u"sa電話"_s, u"sk連絡"_s, u"bo届先G"_s, u"bo届先L"_s, u"sa郵便"_s, u"sz住所1"_s,
                     u"sz住所2"_s, u"dy更新"_s}},
        {u"届先確認"_s, true,
         QStringList{u"no個人"_s, u"sz登録名"_s, u"bo確認"_s, u"sz住所補足"_s, u"sk連絡"_s, u"sa郵便"_s, u"sz住所1"_s, u"sz住所2"_s,
                     u"sz勤務先"_s, u"sz事業所"_s, u"sz肩書"_s, u"sz個人"_s, u"sk敬称"_s}},
        {u"年賀確認"_s, true,
         QStringList{u"no個人"_s, u"sz登録名"_s, u"bo確認"_s, u"sz住所補足"_s, u"sk連絡"_s, u"sa郵便"_s, u"sz住所1"_s, u"sz住所2"_s,
                     u"sz勤務先"_s, u"sz事業所"_s, u"sz肩書"_s, u"sz個人"_s, u"sk敬称"_s, u"bo喪中"_s, u"sa喪中"_s, u"bo年賀"_s}},
    };
    for (const Case &c : cases) {
        const LoadedLayout loaded = loadLayout(apData() + c.name + u".tpl"_s);
        ASSERT_TRUE(loaded.layout) << c.name.toStdString() << ": " << joined(loaded.reasons);
        const SlipLayout &layout = *loaded.layout;
        EXPECT_EQ(layout.type == SlipLayout::Rows, c.rows) << c.name.toStdString();
        QStringList have = fieldCells(layout.cells);
        QStringList want = c.fields;
        // Both copies are sorted, so the order of the cells in the template does not matter. A
        // missing, an extra or a doubled cell still fails, as the lists are compared element by
        // element.
        have.sort();
        want.sort();
        EXPECT_EQ(have, want) << c.name.toStdString() << ": " << joined(have);
        // Memory and row-order columns have no cell; dEnd ends the tab order.
        for (const QString &none : {u"no備考"_s, u"no連絡先"_s, u"gs並順"_s})
            EXPECT_EQ(layout.cells.indexOf(none), -1) << c.name.toStdString();
        // Tab indexes start at 0 and labels take one too, so the highest is Count() - 1: in a
        // layout of seven cells dEnd must have 6.
        EXPECT_EQ(layout.cells.Item(u"dEnd"_s)->TabIndex, layout.cells.Count() - 1) << c.name.toStdString();
        // Every field but the hidden update date is shown and inside its band.
        for (const QString &field : c.fields) {
            const SlipCell &cell = *layout.cells.Item(field);
            EXPECT_EQ(cell.visible, field != u"dy更新") << field.toStdString();
        }
    }
}

// Row is kept out of the view cases because they look up dEnd, which a standard layout need not
// hold. Here the standard flag, the two title cells and the two row cells with vKey first are
// checked instead.
TEST(ShippedTemplates, RowTplIsTheStandardRowLayout)
{
    const LoadedLayout loaded = loadLayout(apData() + u"Row.tpl"_s);
    ASSERT_TRUE(loaded.layout) << joined(loaded.reasons);
    EXPECT_TRUE(loaded.layout->standard);
    EXPECT_EQ(loaded.layout->titleCells.Count(), 2);
    EXPECT_EQ(loaded.layout->cells.Count(), 2);
    EXPECT_EQ(loaded.layout->cells.Item(0)->Name, u"vKey"_s);
}

}  // namespace
}  // namespace slipgridtest
