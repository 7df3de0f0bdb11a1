// Cell types from field metadata: kinds, attributes, masks, locks, alignment and colours.
#include "tests/slip/SlipTestSupport.h"

namespace sliptest {
namespace {

// One cell per field of the typing cases, each its own tab index, and dEnd last.
QByteArray typedLayout(const QStringList &names)
{
    // Cells stand side by side, 20 wide. Two names give x 0 and 20 with tab indexes 0 and 1, then
    // dEnd at x 40 with index 2. The back colour is an unlikely one, so a test can tell whether it
    // was kept.
    QString body = u"<cells>"_s;
    int i = 0;
    for (const QString &name : names) {
        body += u"<cell name=\"%1\" x=\"%2\" y=\"0\" w=\"20\" h=\"20\" tabIndex=\"%3\" back=\"0x010203\"/>"_s.arg(name).arg(i * 20).arg(i);
        ++i;
    }
    body += u"<cell name=\"dEnd\" x=\"%1\" y=\"0\" w=\"10\" h=\"20\" tabIndex=\"%2\"/></cells>"_s.arg(i * 20).arg(i);
    return slipgridtest::layoutText(u"record"_s, body);
}

// Fixture that lays out one cell per field name and then types the fields one at a time through
// StCllTyp. The grid must hold the cells before type is called, since type returns a reference to
// the grid's cell.
class CellTypesTest : public SlipTest {
protected:
    void setUpFields(const QStringList &names, const QString &optional = QString(), const QString &memory = QString(),
                     bool viewOnly = false)
    {
        // The layout goes through a file because cOn takes the path that write returns.
        logic.cOn(*grid, write(typedLayout(names)), 0, optional, memory, viewOnly);
    }
    // Types one field and returns its cell.
    const SlipCell &type(const QString &field, QString format, const QString &entry = u"任意"_s, std::int16_t ime = 0,
                         const QString &caption = u"見出し"_s)
    {
        // memory starts as true, so the check below shows that StCllTyp cleared it for a field
        // that has a cell.
        std::int16_t column = 0;
        bool memory = true;
        logic.StCllTyp(column, field, caption, format, ime, entry, memory);
        // StCllTyp may rewrite the format it is given. The parameter is a copy, so the result is
        // kept here for the tests to read.
        lastFormat = format;
        EXPECT_FALSE(memory);
        return *grid->Cells().Item(field);
    }
    QString lastFormat;
};

TEST_F(CellTypesTest, KindAndAttributesFollowTheFieldGroup)
{
    // The Variant members compare type as well as value, which is why the numbers in the table are
    // written as 32-bit integers. An empty pair of braces expects an attribute that was not set.
    struct Case {
        QString field;
        QString format;
        int kind;
        core::Variant attr0;
        core::Variant attr2;
        QString formatAfter;
        int hAlign;
    };
    // For text cells attribute 2 is the length: "X * 40" gives 40, "9999" gives 4 by counting, and
    // an empty format gives 0, or 1000 for sm備考. Number formats turn into display masks,
    // "99,999.99" into "##,###.00". A leading backslash is taken off the format and shows up as
    // true in attribute 2. An empty format comes back as 128 times Z.
    const std::vector<Case> cases{
        {u"sz名前"_s, u"X * 40"_s, 0, u""_s, std::int32_t(40), u"X * 40"_s, 0},
        {u"sa読み"_s, u"F * 20"_s, 0, u"k"_s, std::int32_t(20), u"F * 20"_s, 0},
        {u"sa電話"_s, u"9999"_s, 0, u"9"_s, std::int32_t(4), u"9999"_s, 0},
        {u"saMAIL"_s, u"N * 60"_s, 0, u"Aa9"_s, std::int32_t(60), u"N * 60"_s, 0},
        {u"saCode"_s, u"u * 5"_s, 0, u"A"_s, std::int32_t(5), u"u * 5"_s, 0},
        {u"sr番号"_s, u"&&"_s, 0, u"Z"_s, std::int32_t(2), u"&&"_s, 1},
        {u"sa空"_s, u""_s, 0, u""_s, std::int32_t(0), QString(128, u'Z'), 0},
        {u"sm備考"_s, u""_s, 0, u""_s, std::int32_t(1000), QString(128, u'Z'), 0},
        {u"in件数"_s, u"9,999,999"_s, 2, std::int32_t(9), {}, u"9,999,999"_s, 1},
        {u"ns金額"_s, u"99,999.99"_s, 1, u"##,###.00"_s, false, u"99,999.99"_s, 1},
        {u"gs数量"_s, u"9,999,999"_s, 1, u"#,###,##0"_s, false, u"9,999,999"_s, 1},
        {u"ws大"_s, u"999,999,999,999,999"_s, 1, u"#,###,###,##0"_s, false, u"999,999,999,999,999"_s, 1},
        {u"ns価格"_s, u"\\99,999"_s, 1, u"##,##0"_s, true, u"99,999"_s, 1},
        {u"dy誕生"_s, u"yyyy/mm/dd"_s, 5, u"yyyy/mm/dd"_s, {}, u"yyyy/mm/dd"_s, 2},
        {u"sd和暦"_s, u"yy/MM/dd"_s, 5, u"yy/MM/dd"_s, {}, u"yy/MM/dd"_s, 2},
        {u"sd年月"_s, u"yyyy/mm"_s, 4, u"yyyy/mm"_s, {}, u"yyyy/mm"_s, 2},
        {u"sf書式"_s, u"@@@-@@@@"_s, 4, u"@@@-@@@@"_s, {}, u"@@@-@@@@"_s, 0},
        {u"sh時刻"_s, u"hh:mm"_s, 6, u"hh:mm"_s, {}, u"hh:mm"_s, 2},
    };
    QStringList names;
    for (const Case &c : cases)
        names << c.field;
    // The layout is loaded once with all the names, so the loop below types cells of one grid and
    // their order can be checked at the end.
    setUpFields(names);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        const SlipCell &cell = type(c.field, c.format);
        EXPECT_EQ(cell.Kind, c.kind);
        EXPECT_EQ(cell.Attribute(0), c.attr0);
        EXPECT_EQ(cell.Attribute(2), c.attr2);
        EXPECT_EQ(lastFormat, c.formatAfter);
        EXPECT_EQ(cell.HAlign, c.hAlign);
        EXPECT_EQ(cell.VAlign, c.field == u"sm備考"_s ? 0 : 2);
    }
    // The two text cells differ here: the long remarks field has attribute 3 set, the name field
    // does not.
    EXPECT_EQ(grid->Cells().Item(u"sm備考"_s)->Attribute(3), core::Variant(true));
    EXPECT_EQ(grid->Cells().Item(u"sz名前"_s)->Attribute(3), core::Variant(false));
    const SlipCell &money = *grid->Cells().Item(u"ns価格"_s);
    // Attributes checked on one number cell only, as pairs of attribute number and expected value.
    for (const auto &[n, value] : {std::pair{8, 6}, {5, 0}, {9, 6}, {6, 0xC0C0C0}, {10, 1}, {7, 0xC0C0C0}})
        EXPECT_EQ(money.Attribute(n), core::Variant(std::int32_t(value))) << n;
    EXPECT_EQ(money.Attribute(1), core::Variant(true));
    // The list keeps the order in which the fields were typed.
    EXPECT_EQ(logic.laidOutFields(), names);
}

TEST_F(CellTypesTest, EntryAttributeDecidesLockTabStopColourAndIme)
{
    struct Case {
        QString field;
        QString entry;
        std::int16_t ime;
        bool locked;
        Color back;
    };
    // Required cells get 16777215, protected ones 16054261 and optional ones 16056318. sz上書 is
    // typed as required but is named in the optional list given to cOn, so it gets the optional
    // colour.
    const std::vector<Case> cases{
        {u"sz必須"_s, u"必須"_s, 1, false, 16777215}, {u"sz保護"_s, u"保護"_s, 1, true, 16054261},
        {u"sz任意"_s, u"任意"_s, 0, false, 16056318}, {u"sz上書"_s, u"必須"_s, 4, false, 16056318}};
    QStringList names;
    for (const Case &c : cases)
        names << c.field;
    setUpFields(names, u"sz上書"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        const SlipCell &cell = type(c.field, u"X * 10"_s, c.entry, c.ime);
        EXPECT_EQ(cell.Locked, c.locked);
        // The tab stop is the reverse of the lock, so Tab passes over a protected cell.
        EXPECT_EQ(cell.TabStop, !c.locked);
        EXPECT_EQ(cell.BackColor, c.back);
        EXPECT_EQ(cell.ForeColor, 0u);
    }
    // Only enterable cells with a mode are in the IME map, by tab index.
    EXPECT_EQ(logic.imeMapText(), u",0=1,3=4,"_s);
    EXPECT_EQ(logic.imeMode(3), 4);
    // This cell was typed with mode 1 too, but it is protected, so it has no entry and answers 0.
    EXPECT_EQ(logic.imeMode(1), 0);
}

TEST_F(CellTypesTest, ViewOnlyLocksEverythingAndKeepsTheLayoutBackColour)
{
    setUpFields({u"sz名前"_s, u"dy誕生"_s}, QString(), QString(), true);
    // The fields are typed as required with an input mode, which would normally unlock and colour
    // them; the view-only flag must override all of that.
    for (const QString &field : {u"sz名前"_s, u"dy誕生"_s}) {
        const SlipCell &cell = type(field, u"yyyy/mm/dd"_s, u"必須"_s, 1);
        EXPECT_TRUE(cell.Locked);
        EXPECT_FALSE(cell.TabStop);
        EXPECT_EQ(cell.BackColor, 0x010203u);
    }
    EXPECT_EQ(grid->Cells().Item(u"dy誕生"_s)->ForeColor, 4194432u);
    // A lone comma is the empty map, since entries are written between commas.
    EXPECT_EQ(logic.imeMapText(), u","_s);
}

TEST_F(CellTypesTest, MemoryColumnsGetNoCellNoListEntryAndNoColumn)
{
    // no連絡先 is passed as a memory column, a field that the slip keeps without showing it.
    logic.cOn(*grid, shippedTemplate(u"Row.tpl"_s), 2, QString(), u"no連絡先"_s, false, 2, QString());
    std::int16_t column = 0;
    bool memory = false;
    QString format = u"X * 10"_s;
    logic.StCllTyp(column, u"sa品名"_s, u"品名"_s, format, 0, u"任意"_s, memory);
    EXPECT_FALSE(memory);
    // The column counter moves on only for fields that get a cell: 1 after sa品名, still 1 after
    // no連絡先, then 2 for bo済. The next cell therefore leaves no gap.
    logic.StCllTyp(column, u"no連絡先"_s, u"番号"_s, format, 0, u"任意"_s, memory);
    EXPECT_TRUE(memory);
    EXPECT_EQ(column, 1);
    format = u"1"_s;
    logic.StCllTyp(column, u"bo済"_s, u"済"_s, format, 0, u"任意"_s, memory);
    EXPECT_EQ(column, 2);
    // Cells and titles are reached by the column number, which starts at 1.
    EXPECT_EQ(grid->Cells().Item(1)->Name, u"sa品名"_s);
    EXPECT_EQ(grid->TitleCells().Item(1)->Value, core::Variant(u"品名"_s));
    EXPECT_EQ(grid->Cells().Item(2)->Name, u"bo済"_s);
    EXPECT_EQ(logic.laidOutFields(), (QStringList{u"sa品名"_s, u"bo済"_s}));
    // A check box on the standard row layout has no caption of its own and is centred.
    const SlipCell &box = *grid->Cells().Item(u"bo済"_s);
    EXPECT_EQ(box.Kind, platform::slipgrid::KindCheckBox);
    EXPECT_EQ(box.Attribute(1), core::Variant(u""_s));
    EXPECT_EQ(box.HAlign, 2);
}

TEST_F(CellTypesTest, CheckBoxesCarryTheirCaptionAndThreeStateBoxesAreListedOnce)
{
    setUpFields({u"bo確認"_s, u"bo喪中"_s});
    const SlipCell &box = type(u"bo確認"_s, u"2"_s, u"任意"_s, 0, u"確認"_s);
    EXPECT_EQ(box.Attribute(1), core::Variant(u"確認"_s));
    EXPECT_EQ(box.HAlign, 0);
    // Typed a second time on purpose; the list must not name the box twice. Format 2 makes a
    // three-state box, format 1 does not.
    type(u"bo確認"_s, u"2"_s);
    type(u"bo喪中"_s, u"1"_s);
    EXPECT_EQ(logic.threeStateBoxes(), QStringList{u"bo確認"_s});
}

TEST_F(CellTypesTest, CompanionCellsTakeTheCaptionOrTheBackColour)
{
    // Here the layout has neighbours named after the field: the one ending in _L shows the
    // caption, the one ending in _R follows the protected back colour.
    setUpHeader();
    type(u"sz名前"_s, u"X"_s, u"必須"_s, 0, u"名前"_s);
    type(u"ns金額"_s, u"99"_s, u"保護"_s);
    EXPECT_EQ(grid->Cells().Item(u"sz名前_L"_s)->Value, core::Variant(u"名前"_s));
    EXPECT_EQ(grid->Cells().Item(u"ns金額_R"_s)->BackColor, 16054261u);
}

TEST_F(CellTypesTest, AFieldWithoutACellIsListedAndReported)
{
    setUpHeader();
    std::int16_t column = 0;
    bool memory = true;
    QString format;
    // The field is still listed and its empty format still filled in, so one missing cell does not
    // stop the rest. Its input mode is dropped, because there is no tab index to file it under.
    logic.StCllTyp(column, u"sz無い"_s, u"無"_s, format, 1, u"任意"_s, memory);
    EXPECT_FALSE(memory);
    EXPECT_TRUE(logic.laidOutFields().contains(u"sz無い"_s));
    EXPECT_EQ(format, QString(128, u'Z'));
    EXPECT_TRUE(reported(u"StCllTyp"_s));
    EXPECT_EQ(logic.imeMapText(), u","_s);
}

}  // namespace
}  // namespace sliptest
