/*
 * Checks how template text becomes a layout or a list of reasons for refusing it, how a template
 * name becomes a file path, and what a grid holds after a failed load. Most tests build a small
 * template in memory and hand it straight to parseLayout, which returns either a layout or the
 * reasons. The last test goes through SlipGrid::LoadLayout with files in a temporary folder, so
 * that reading, refusing and logging are covered together.
 */
#include "SlipFixtures.h"

#include "platform/slipgrid/SlipLayout.h"

#include <QProcess>
#include <QStandardPaths>

namespace slipgridtest {
namespace {

using namespace platform::slipgrid;

// The size text is pasted directly behind "<cells", so it has to begin with a space, as in "
// width=\"50\" height=\"20\"".
QString cellsOf(const QString &cells, const QString &size = QString())
{
    return u"<cells"_s + size + u">"_s + cells + u"</cells>"_s;
}

// Ends at x = 90 + 10 = 100, which is what puts it outside the 50 wide band of one refusal case
// below.
const QString kEnd = u"<cell name=\"dEnd\" x=\"90\" y=\"0\" w=\"10\" h=\"10\"/>"_s;

TEST(LayoutLoader, RefusesEveryBrokenRuleWithItsReasonAndLine)
{
    // The reason is a fragment of the expected message, and the file name stays empty except where
    // the rule depends on it.
    struct Case {
        const char *what;
        QByteArray text;
        QString fileName;
        QString reason;
    };
    const QString vKey = u"<cell name=\"vKey\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"_s;
    const QString standardTitle = u"<titleCells><cell name=\"t0\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/><cell name=\"t1\" x=\"10\" y=\"0\" w=\"10\" h=\"10\"/></titleCells>"_s;
    const QString body = u"<cell name=\"c1\" x=\"10\" y=\"0\" w=\"10\" h=\"10\"/>"_s;
    // Each template is meant to break the rule it is named for, so a new case should keep the rest
    // valid. In the tab index case a single cell claims index 4, which is not below the count of
    // 1; in the first colour case 0x01000000 is one more than the largest 24-bit value, 0xFFFFFF.
    const std::vector<Case> cases = {
        {"malformed", "<slipLayout version=\"1\" type=\"record\"><cells>", {}, u"malformed text"_s},
        {"not XML at all", "\x01\x02garbage", {}, u"malformed text"_s},
        {"unknown type", layoutText(u"grid"_s, cellsOf(kEnd)), {}, u"unknown layout type \"grid\""_s},
        {"wrong root", "<layout/>", {}, u"root element is <layout>"_s},
        {"duplicate names ignoring case",
         layoutText(u"record"_s, cellsOf(u"<cell name=\"Sz個人\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/><cell name=\"sZ個人\" x=\"10\" y=\"0\" w=\"10\" h=\"10\"/>"_s + kEnd)),
         {}, u"duplicate cell name \"sZ個人\""_s},
        {"missing dEnd in a record layout", layoutText(u"record"_s, cellsOf(body)), {}, u"no terminal cell dEnd"_s},
        {"missing dEnd in an own-rows layout", layoutText(u"rows"_s, cellsOf(vKey + body)), {}, u"no terminal cell dEnd"_s},
        {"missing vKey", layoutText(u"rows"_s, cellsOf(body + kEnd)), {}, u"needs the row marker cell vKey"_s},
        {"Row.tpl with three title cells",
         layoutText(u"rows"_s, u"<titleCells><cell name=\"t0\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/><cell name=\"t1\" x=\"1\" y=\"0\" w=\"1\" h=\"1\"/><cell name=\"t2\" x=\"2\" y=\"0\" w=\"1\" h=\"1\"/></titleCells>"_s + cellsOf(vKey + body), u" standard=\"true\""_s),
         {}, u"exactly 2 title cells, not 3"_s},
        {"Row.tpl with three cells", layoutText(u"rows"_s, standardTitle + cellsOf(vKey + body + u"<cell name=\"c2\" x=\"20\" y=\"0\" w=\"1\" h=\"1\"/>"_s), u" standard=\"true\""_s), {}, u"exactly 2 cells, not 3"_s},
        {"Row.tpl holding dEnd", layoutText(u"rows"_s, standardTitle + cellsOf(vKey + kEnd), u" standard=\"true\""_s), {}, u"must not hold dEnd"_s},
        {"a file named Row.tpl that is not standard", layoutText(u"rows"_s, standardTitle + cellsOf(vKey + body + kEnd)), u"/x/Row.tpl"_s, u"must be the standard row layout"_s},
        {"duplicate tab index",
         layoutText(u"record"_s, cellsOf(u"<cell name=\"a\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" tabIndex=\"1\"/><cell name=\"dEnd\" x=\"10\" y=\"0\" w=\"10\" h=\"10\" tabIndex=\"1\"/>"_s)),
         {}, u"duplicate tab index 1"_s},
        {"tab index beyond the cells", layoutText(u"record"_s, cellsOf(u"<cell name=\"dEnd\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" tabIndex=\"4\"/>"_s)), {}, u"not below the cell count"_s},
        {"cell outside its band", layoutText(u"record"_s, cellsOf(body + kEnd, u" width=\"50\" height=\"20\""_s)), {}, u"cell \"dEnd\" lies outside its band"_s},
        {"title cell outside its band",
         layoutText(u"rows"_s, u"<titleCells height=\"5\"><cell name=\"t\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></titleCells>"_s + cellsOf(vKey + kEnd)), {}, u"lies outside its band in <titleCells>"_s},
        {"bad colour: beyond 24 bits", layoutText(u"record"_s, cellsOf(u"<cell name=\"dEnd\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" back=\"0x01000000\"/>"_s)), {}, u"bad colour back"_s},
        {"bad colour: no such system colour", layoutText(u"record"_s, cellsOf(u"<cell name=\"dEnd\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" fore=\"0x8000001F\"/>"_s)), {}, u"bad colour fore"_s},
        {"bad colour: a word", layoutText(u"record"_s, cellsOf(u"<cell name=\"dEnd\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" borderColor=\"red\"/>"_s)), {}, u"bad colour borderColor"_s},
        {"title band in a record layout", layoutText(u"record"_s, standardTitle + cellsOf(kEnd)), {}, u"<titleCells> in a record layout"_s},
        {"kind out of range", layoutText(u"record"_s, cellsOf(u"<cell name=\"dEnd\" kind=\"8\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>"_s)), {}, u"kind=\"8\""_s},
        {"unknown attribute", layoutText(u"record"_s, cellsOf(u"<cell name=\"dEnd\" colour=\"1\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>"_s)), {}, u"unknown attribute colour"_s},
        {"missing geometry", layoutText(u"record"_s, cellsOf(u"<cell name=\"dEnd\" x=\"0\" y=\"0\" w=\"1\"/>"_s)), {}, u"has no h"_s},
        {"no cells", layoutText(u"record"_s, QString()), {}, u"no <cells>"_s},
    };
    for (const Case &c : cases) {
        const LoadedLayout loaded = parseLayout(c.text, c.fileName);
        EXPECT_FALSE(loaded.layout) << c.what;
        // The expected reason has to be among those reported but need not stand alone, so a
        // template that also breaks another rule still passes.
        const QString all = loaded.reasons.join(u"\n"_s);
        EXPECT_TRUE(all.contains(c.reason)) << c.what << ": " << all.toStdString();
        // A reason without its line number would leave the template's author searching, so the
        // prefix is required of each one, not just of the expected one.
        for (const QString &reason : loaded.reasons)
            EXPECT_TRUE(reason.startsWith(u"line "_s)) << c.what << ": " << reason.toStdString();
    }
}

TEST(LayoutLoader, RefusesNamesHoldingTheEnginesSeparators)
{
    // The angle brackets, tab and line breaks are written as XML references. A raw < is not
    // allowed in an attribute, and a raw tab or line break would be normalised to a space before
    // the name could be checked. The last entry is the empty name, refused with the same message.
    for (const QString &bad : {u"a,b"_s, u"a|b"_s, u"a:b"_s, u"a=b"_s, u"a&lt;b"_s, u"a&gt;b"_s, u"a&#9;b"_s, u"a&#13;b"_s, u"a&#10;b"_s, QString()}) {
        const QByteArray text = layoutText(u"record"_s, cellsOf(u"<cell name=\""_s + bad + u"\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>"_s + kEnd));
        const LoadedLayout loaded = parseLayout(text);
        EXPECT_FALSE(loaded.layout) << bad.toStdString();
        EXPECT_TRUE(loaded.reasons.join(u' ').contains(u"is empty or holds one of"_s)) << bad.toStdString();
    }
}

TEST(LayoutLoader, AllReasonsOfOneTemplateAreReportedTogether)
{
    // Two independent faults in one text: "blue" is no colour, and "A" repeats "a" when case is
    // ignored. A loader that stopped at the first fault would report just one.
    const QByteArray text = layoutText(u"rows"_s, cellsOf(u"<cell name=\"a\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" back=\"blue\"/><cell name=\"A\" x=\"1\" y=\"0\" w=\"1\" h=\"1\"/>"_s));
    const QStringList reasons = parseLayout(text).reasons;
    EXPECT_EQ(reasons.size(), 2) << joined(reasons);  // the colour and the duplicate; dEnd and vKey only once the text reads
}

TEST(LayoutLoader, FillsTheDocumentedDefaults)
{
    // The attributes left out here are the ones whose defaults are checked below: no cell has a
    // tabIndex, tabStop or locked, and <cells> has no width or height.
    const LoadedLayout loaded = parseLayout(layoutText(u"record"_s, cellsOf(u"<cell name=\"cap\" kind=\"3\" x=\"0\" y=\"0\" w=\"50\" h=\"20\" value=\"番号\"/>"
                                                                                u"<cell name=\"no\" kind=\"2\" x=\"50\" y=\"0\" w=\"60\" h=\"20\" back=\"0x8000000F\" fore=\"255\" attr0=\"9\" attr3=\"true\" attr4=\"Aa9\"/>"
                                                                                u"<cell name=\"hid\" x=\"500\" y=\"500\" w=\"9\" h=\"9\" visible=\"false\"/>"_s + kEnd),
                                                     u" font=\"ＭＳ ゴシック,10.5\""_s));
    ASSERT_TRUE(loaded.layout) << joined(loaded.reasons);
    const SlipLayout &layout = *loaded.layout;
    // The font attribute is split at its comma into family and point size, and the size may have a
    // fraction.
    EXPECT_EQ(layout.fontFamily, u"ＭＳ ゴシック"_s);
    EXPECT_EQ(layout.fontPoints, 10.5);
    const SlipCell &caption = *layout.cells.Item(0);
    // Neither value is in the template: a cell of kind 3 starts out locked and passed over by Tab,
    // while the kind 2 cell below starts out the other way round.
    EXPECT_FALSE(caption.TabStop);
    EXPECT_TRUE(caption.Locked);
    EXPECT_EQ(caption.Value, core::Variant(u"番号"_s));
    // The template calls the cell "no"; finding it as "NO" shows that lookup by name ignores case.
    const SlipCell &number = *layout.cells.Item(u"NO"_s);
    EXPECT_EQ(number.TabIndex, 1);  // document order
    EXPECT_TRUE(number.TabStop);
    EXPECT_FALSE(number.Locked);
    // A system colour is kept as written, high bit included, and not resolved to an RGB value. The
    // next check shows that decimal notation is read as well.
    EXPECT_EQ(number.BackColor, 0x8000000Fu);
    EXPECT_EQ(number.ForeColor, 255u);
    EXPECT_EQ(number.VAlign, 2);
    // An attribute's type follows from its text: "9" becomes a 32-bit integer, "true" a boolean,
    // and "Aa9", being neither, stays a string.
    EXPECT_EQ(number.Attribute(0), core::Variant(std::int32_t(9)));
    EXPECT_EQ(number.Attribute(3), core::Variant(true));
    EXPECT_EQ(number.Attribute(4), core::Variant(u"Aa9"_s));
    // The band is the bounding box of the visible cells: the hidden one far out is not counted.
    EXPECT_EQ(layout.cells.Width(), 110);
    // The number cell sets both sides: it ends at 50 + 60 = 110 and is 20 high, while dEnd ends at
    // 100 and is 10 high.
    EXPECT_EQ(layout.cells.Height(), 20);
}

TEST(LayoutLoader, TemplateNamesThatCouldLeaveTheFolderGiveNoFile)
{
    struct Case {
        QString name;
        bool refused;
    };
    // A single dot is fine, but two in a row are refused even inside a name, as in "x..y". Both
    // kinds of slash are refused on every platform, and so is the empty name.
    for (const Case &c : {Case{u"個人"_s, false}, {u"Row"_s, false}, {u"a.b"_s, false}, {u"../個人"_s, true}, {u"sub/個人"_s, true},
                          {u"sub\\個人"_s, true}, {u".."_s, true}, {u"x..y"_s, true}, {u"/etc/passwd"_s, true}, {QString(), true}}) {
        const std::optional<QString> file = templateFile(u"/app/apData/"_s, c.name);
        EXPECT_EQ(!file.has_value(), c.refused) << c.name.toStdString();
        if (file) {
            // The folder is joined as it is, so the caller supplies its closing slash.
            EXPECT_EQ(*file, u"/app/apData/"_s + c.name + u".tpl"_s);
        }
    }
}

TEST(LayoutLoader, AMissingOrRefusedTemplateLeavesTheGridEmptyAndLogsWhy)
{
    SlipGrid grid;
    grid.keyMap().setNextCellKey(u"{ENTER}"_s);
    EXPECT_FALSE(grid.LoadLayout(u"/nonexistent/個人.tpl"_s, false));
    EXPECT_TRUE(grid.loadReasons().join(u' ').contains(u"cannot read"_s));
    TemplateFolder folder;
    // This file can be read but lacks dEnd, so the refusal comes from the parser and not from the
    // file system.
    EXPECT_FALSE(grid.LoadLayout(folder.write(u"bad.tpl"_s, layoutText(u"record"_s, cellsOf(u"<cell name=\"x\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>"_s))), false));
    EXPECT_EQ(grid.Cells().Count(), 0);
    // The log entry puts the file's name before the reason, since the reason itself gives just a
    // line.
    EXPECT_TRUE(core::DiagnosticLog::recent().join(u'\n').contains(u"bad.tpl: line"_s));
    // The key map is the engine's, set before loading: no load resets it.
    EXPECT_TRUE(grid.LoadLayout(folder.write(u"good.tpl"_s, recordLayout()), false));
    EXPECT_EQ(grid.keyMap().NextCellKey(), u"{ENTER}"_s);
}

}  // namespace
}  // namespace slipgridtest
