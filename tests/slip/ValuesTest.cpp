// Cell values: reads and writes by kind of name, the edited test, the required check, changed
// fields, undo, clearing and three-state boxes.
#include "tests/slip/SlipTestSupport.h"

#include "slip/ValueCompare.h"

#include "tests/data/DataTestSupport.h"

#include <QHash>

namespace sliptest {
namespace {

using core::Variant;

// One cell for each field in kFields, in the same order, and the narrow dEnd cell at the end,
// which carries the sort order. The memory column no備考 has no cell here on purpose; it is named
// only in the call to cOn.
QByteArray valuesLayout()
{
    return slipgridtest::layoutText(u"record"_s, uR"(<cells>
    <cell name="sz個人" x="0" y="0" w="50" h="20" tabIndex="0"/>
    <cell name="no個人" kind="2" x="50" y="0" w="50" h="20" tabIndex="1"/>
    <cell name="sa電話" x="100" y="0" w="50" h="20" tabIndex="2"/>
    <cell name="dy登録" kind="5" x="150" y="0" w="50" h="20" tabIndex="3" attr0="yyyy/mm/dd"/>
    <cell name="in件数" kind="2" x="200" y="0" w="50" h="20" tabIndex="4"/>
    <cell name="bo確認" kind="7" x="250" y="0" w="50" h="20" tabIndex="5"/>
    <cell name="dEnd" x="300" y="0" w="10" h="20" tabIndex="6"/>
  </cells>)"_s);
}

// The order matters: the required check names the missing fields in it, and the lists passed to
// StNep are built from it.
const QStringList kFields{u"sz個人"_s, u"no個人"_s, u"sa電話"_s, u"dy登録"_s, u"in件数"_s, u"bo確認"_s};

class ValuesTest : public SlipTest {
protected:
    // The header with one row, every field typed with its entry attribute.
    void setUpValues(const QMap<QString, QString> &entry = {}, const QString &memory = u"no備考"_s)
    {
        // The layout and the memory columns must be known before a row is added, and StCllTyp then
        // types cells that already exist.
        logic.cOn(*grid, write(valuesLayout()), 0, QString(), memory);
        grid->AddRow(-1, true);
        window.show();
        grid->setActiveRow(0);
        std::int16_t column = 0;
        bool isMemory = false;
        QStringList required;
        for (const QString &field : kFields) {
            // Only bo確認 gets a format. The "2" is what the three-state test later finds set as
            // Attribute(2).
            QString format = field == u"bo確認"_s ? u"2"_s : QString();
            // A field that the caller does not name is optional, so a test lists only its required
            // ones.
            const QString attribute = entry.value(field, u"任意"_s);
            logic.StCllTyp(column, field, field, format, 0, attribute, isMemory);
            if (attribute == u"必須"_s)
                required << field;
        }
        // The three lists are the required fields, the fields with a cell, and the fields to save.
        // The last also holds the memory column and the update time dy更新, which an added row does
        // not report.
        logic.StNep(required.join(u','), kFields.join(u','), kFields.join(u',') + u",no備考,dy更新"_s);
    }
    Color pickColour(const QString &name)
    {
        // The grid reads the colour from the picked row and cell, so both are set first. The pick
        // stays on this cell afterwards.
        grid->setPickRow(0);
        grid->setPickCellName(name);
        return Color(grid->PickBackColor());
    }
};

TEST(ValueCompareTest, EditedValuesFollowTheVariantComparison)
{
    struct Case {
        Variant a, b;
        bool differ;
    };
    // Empty is equal to both "" and 0, but these two differ from each other, so equality does not
    // carry over from one pair to the next. Null differs from nothing it is paired with here.
    // Numbers compare by value across their types, with true as -1 and a date as its day number,
    // while text is compared exactly, including case and character width.
    const std::vector<Case> cases{
        {std::int32_t(0), u""_s, true},         {Variant(), u""_s, false},
        {Variant(), std::int32_t(0), false},    {Variant(), Variant(), false},
        {Variant::null(), u""_s, false},        {Variant::null(), std::int32_t(5), false},
        {std::int32_t(0), u"0"_s, true},        {std::int32_t(0), 0.0, false},
        {std::int16_t(3), 3.0, false},          {true, std::int32_t(-1), false},
        {Variant::date(45000), 45000.0, false}, {u"a"_s, u"A"_s, true},
        {u"ａ"_s, u"a"_s, true},                {u"abc"_s, u"abc"_s, false},
        {Variant(), u"x"_s, true},              {Variant(), std::int32_t(1), true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(slip::valuesDiffer(c.a, c.b), c.differ) << c.a.typeName().toStdString() << " " << core::CStr(c.a).toStdString()
                                                          << " / " << c.b.typeName().toStdString() << " " << core::CStr(c.b).toStdString();
        // The comparison must not depend on which side is the stored value.
        EXPECT_EQ(slip::valuesDiffer(c.b, c.a), c.differ);
    }
}

TEST_F(ValuesTest, ReadsGiveThePrefixEmptyValue)
{
    setUpValues();
    // The first letters of the name choose what an unset field reads as: dy gives Empty, sz and sa
    // give "", in and no give 0. The memory column follows the same rule without having a cell.
    EXPECT_EQ(logic.vVal(u"dy登録"_s, 0), Variant());
    EXPECT_EQ(logic.vVal(u"sz個人"_s, 0), Variant(u""_s));
    EXPECT_EQ(logic.vVal(u"in件数"_s, 0), Variant(std::int32_t(0)));
    EXPECT_EQ(logic.vTAG(u"sa電話"_s, 0), Variant(u""_s));
    EXPECT_EQ(logic.vVal(u"no備考"_s, 0), Variant(std::int32_t(0)));
    // An empty field name is allowed and reads as Empty.
    EXPECT_EQ(logic.vVal(u""_s, 0), Variant());
    grid->setCellValue(u"sz個人"_s, 0, Variant::null());
    EXPECT_EQ(logic.vVal(u"sz個人"_s, 0), Variant(u""_s));
    // With the run flag off a read gives Empty, not "", although the cell holds "x" at that
    // moment.
    Sys::bRun = false;
    grid->setCellValue(u"sz個人"_s, 0, u"x"_s);
    EXPECT_EQ(logic.vVal(u"sz個人"_s, 0), Variant());
}

// vValColumn has to give for each row exactly what vVal gives, whatever the kind of field and also
// while an editor is open.
TEST_F(ValuesTest, AFieldsColumnReadsAsEachRowsValue)
{
    setUpValues();
    for (int row = 1; row < 3; ++row) {
        grid->AddRow(-1, true);
        // The memory column keeps its own storage per row, so a new grid row needs a matching
        // memory row.
        logic.NewMemRow(row);
    }
    logic.setVVal(u"sz個人"_s, 0, u"山田"_s);
    logic.setVVal(u"no個人"_s, 2, std::int32_t(7));
    logic.setVVal(u"no備考"_s, 1, std::int32_t(4));
    logic.setVVal(u"gs並順"_s, 2, u"3"_s);
    grid->setActiveRow(1);
    grid->setActiveCell(u"sz個人"_s);
    grid->setEditing(true);
    // The typed text is only in the editor of row 1 and not yet in the cell, so a column read that
    // looked at cells alone would miss it.
    grid->setEditText(u"山本"_s);
    // Covers fields with a cell, the memory column, the sort order, a name that belongs to nothing
    // and an empty name.
    for (const QString &field : {u"sz個人"_s, u"no個人"_s, u"dy登録"_s, u"no備考"_s, u"gs並順"_s, u"sx不明"_s, QString()}) {
        SCOPED_TRACE(field.toStdString());
        const std::vector<Variant> column = logic.vValColumn(field, 3);
        ASSERT_EQ(column.size(), 3u);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(column[size_t(row)], logic.vVal(field, row)) << row;
    }
    // The editor's text, and each empty cell as its prefix's empty value.
    EXPECT_EQ(logic.vValColumn(u"sz個人"_s, 3), (std::vector<Variant>{u"山田"_s, u"山本"_s, u""_s}));
    EXPECT_EQ(logic.vValColumn(u"no個人"_s, 3), (std::vector<Variant>{std::int32_t(0), std::int32_t(0), std::int32_t(7)}));
}

TEST_F(ValuesTest, DateFieldsTakeOnlyDates)
{
    setUpValues();
    struct Case {
        Variant given;
        Variant kept;
    };
    // 2024/02/30 has the form of a date but is no day in the calendar, so it becomes Empty just
    // like "abc". A valid date text is kept as text and not turned into a date value.
    for (const Case &c : {Case{u"abc"_s, Variant()}, Case{u"2024/02/30"_s, Variant()},
                          Case{u"2024/01/05"_s, u"2024/01/05"_s}, Case{Variant::date(45000), Variant::date(45000)}}) {
        // Replacing a bad date by Empty still counts as a successful write.
        EXPECT_TRUE(logic.StVAL(u"dy登録"_s, 0, c.given));
        EXPECT_EQ(grid->CellValue(u"dy登録"_s, 0), c.kept) << core::CStr(c.given).toStdString();
        // bNEvn must be down again after each write, whether the value was kept, replaced or, as
        // below, refused.
        EXPECT_FALSE(logic.bNEvn);
    }
    // Null has no date text: the write fails, is reported and leaves the value.
    EXPECT_FALSE(logic.StVAL(u"dy登録"_s, 0, Variant::null()));
    EXPECT_TRUE(reported(u"StVAL"_s));
    // Still the date from the last case above: a failed write does not empty the cell.
    EXPECT_EQ(grid->CellValue(u"dy登録"_s, 0), Variant::date(45000));
    EXPECT_FALSE(logic.bNEvn);
    // A load keeps the Null.
    logic.SetVALTag(u"dy登録"_s, 0, Variant::null());
    EXPECT_TRUE(grid->CellStoredValue(u"dy登録"_s, 0).isNull());
}

// gs並順 has no cell of its own; its name is redirected to the stored value of dEnd.
TEST_F(ValuesTest, SortOrderLivesInTheEndCellsStoredValue)
{
    setUpValues();
    logic.setVVal(u"gs並順"_s, 0, u"12.5"_s);
    // setVVal turns the text "12.5" into the number 12.5 before storing it.
    EXPECT_EQ(grid->CellStoredValue(u"dEnd"_s, 0), Variant(12.5));
    EXPECT_EQ(logic.vVal(u"gs並順"_s, 0), Variant(12.5));
    EXPECT_EQ(logic.vTAG(u"gs並順"_s, 0), Variant(12.5));
    // The current and the stored value are read from the same place, so the sort order can never
    // count as edited.
    EXPECT_FALSE(logic.bGetEdt(0, u"gs並順"_s));
    logic.SetVALTag(u"gs並順"_s, 0, u"7"_s);
    // SetVALTag stores what it is given without converting it, so "7" stays text here.
    EXPECT_EQ(grid->CellStoredValue(u"dEnd"_s, 0), Variant(u"7"_s));
    logic.setVTAG(u"gs並順"_s, 0, u"abc"_s);
    // Text that is no number is stored as 0.0.
    EXPECT_EQ(grid->CellStoredValue(u"dEnd"_s, 0), Variant(0.0));
}

TEST_F(ValuesTest, MemoryColumnsKeepBothValuesWithoutACell)
{
    setUpValues();
    // Sets the current and the stored value together, as a load does, so the field is unedited
    // afterwards.
    logic.SetVALTag(u"no備考"_s, 0, std::int32_t(42));
    EXPECT_FALSE(logic.bGetEdt(0, u"no備考"_s));
    // The result is false because there is no cell to write, yet the value is stored: the edited
    // test on the next line sees 43 against 42.
    EXPECT_FALSE(logic.StVAL(u"no備考"_s, 0, std::int32_t(43)));
    EXPECT_TRUE(logic.bGetEdt(0, u"no備考"_s));
    Variant oldValue, newValue;
    logic.GetVALTag(u"no備考"_s, 0, oldValue, newValue);
    EXPECT_EQ(oldValue, Variant(std::int32_t(42)));
    EXPECT_EQ(newValue, Variant(std::int32_t(43)));
    // A Null makes the test fail: reported, and not edited.
    logic.StVAL(u"no備考"_s, 0, Variant::null());
    // The failed test answers "not edited", so a caller learns of the Null only through the
    // report.
    EXPECT_FALSE(logic.bGetEdt(0, u"no備考"_s));
    EXPECT_TRUE(reported(u"bGetEdt"_s));
}

TEST_F(ValuesTest, EditedTestComparesStoredWithCurrent)
{
    setUpValues();
    struct Case {
        Variant stored, current;
        bool edited;
    };
    // A stored Null against a current 0 counts as edited, although valuesDiffer finds Null and 5
    // alike. The test on a cell is therefore more than that comparison applied to the two raw
    // values.
    const std::vector<Case> cases{{std::int32_t(0), u""_s, true},     {Variant(), u""_s, false},
                                  {Variant::null(), u""_s, false},    {std::int32_t(0), u"0"_s, true},
                                  {u"abc"_s, u"abc"_s, false},        {u"abc"_s, u"abd"_s, true},
                                  {Variant::null(), std::int32_t(0), true}};
    for (const Case &c : cases) {
        // Both values are set directly in the grid, so the writes of StVAL and SetVALTag cannot
        // convert them first.
        grid->setCellStoredValue(u"in件数"_s, 0, c.stored);
        grid->setCellValue(u"in件数"_s, 0, c.current);
        EXPECT_EQ(logic.bGetEdt(0, u"in件数"_s), c.edited) << core::CStr(c.stored).toStdString() << "/" << core::CStr(c.current).toStdString();
    }
}

// vVal, bGetEdt and GtActVALKey see the text in the open editor. GtEdtFlds in the mode 修正 looks at
// the cell itself, which still holds 山田, and so finds no change.
TEST_F(ValuesTest, TypedTextCountsAsTheCurrentValueExceptForChangedFields)
{
    setUpValues();
    logic.SetVALTag(u"sz個人"_s, 0, u"山田"_s);
    grid->setActiveRow(0);
    grid->setActiveCell(u"sz個人"_s);
    grid->setEditing(true);
    ASSERT_TRUE(grid->Editing());
    grid->setEditText(u"山本"_s);
    EXPECT_EQ(logic.vVal(u"sz個人"_s, 0), Variant(u"山本"_s));
    EXPECT_TRUE(logic.bGetEdt(0, u"sz個人"_s));
    QString text, name;
    logic.GtActVALKey(text, name);
    EXPECT_EQ(text, u"山本"_s);
    EXPECT_EQ(name, u"sz個人"_s);
    data::Array2D changed(1, 1);
    // With these start values the test can tell that the count was really set to 0 and that the
    // table was left alone when there is nothing to report.
    changed(0, 0) = u"untouched"_s;
    std::int32_t count = -1;
    logic.GtEdtFlds(u"修正"_s, 0, changed, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(changed(0, 0), Variant(u"untouched"_s));
    // A write while typing goes to the editor too.
    EXPECT_TRUE(logic.StVAL(u"sz個人"_s, 0, u"佐藤"_s));
    EXPECT_EQ(grid->EditText(), u"佐藤"_s);
}

TEST_F(ValuesTest, ChangedFieldsByEditMode)
{
    setUpValues();
    // Two fields are loaded with equal stored and current values, and sa電話 gets only a current
    // value, so it is the one change.
    logic.SetVALTag(u"sz個人"_s, 0, u"山田"_s);
    logic.SetVALTag(u"in件数"_s, 0, std::int32_t(0));
    logic.StVAL(u"sa電話"_s, 0, u"03"_s);
    data::Array2D changed;
    std::int32_t count = 0;
    logic.GtEdtFlds(u"修正"_s, 0, changed, count);
    ASSERT_EQ(count, 1);
    // Each row of the result holds the field name, the stored value and the current value, in this
    // order.
    EXPECT_EQ(changed(0, 0), Variant(u"sa電話"_s));
    EXPECT_EQ(changed(0, 1), Variant(u""_s));
    EXPECT_EQ(changed(0, 2), Variant(u"03"_s));

    // A delete reports every stored value that is not empty, 0 included.
    logic.GtEdtFlds(u"削除"_s, 0, changed, count);
    // sa電話 is missing from this list because it was written but never loaded, so there is no
    // stored value to delete.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(changed(0, 0), Variant(u"sz個人"_s));
    EXPECT_EQ(changed(1, 0), Variant(u"in件数"_s));
    EXPECT_EQ(changed(1, 1), Variant(std::int32_t(0)));

    // A memory column is compared in its own storage.
    logic.SetVALTag(u"no備考"_s, 0, std::int32_t(3));
    logic.StVAL(u"no備考"_s, 0, std::int32_t(4));
    logic.GtEdtFlds(u"修正"_s, 0, changed, count);
    // sa電話 is still changed from before and comes first; the memory column follows the fields that
    // have a cell.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(changed(1, 0), Variant(u"no備考"_s));
    EXPECT_EQ(changed(1, 2), Variant(std::int32_t(4)));

    // An add reports every field but the update time.
    logic.GtEdtFlds(u"追加"_s, 0, changed, count);
    // The six fields of kFields and the memory column make seven. dy更新 is in the list given to
    // StNep but is left out.
    EXPECT_EQ(count, kFields.size() + 1);
    EXPECT_EQ(changed(count - 1, 0), Variant(u"no備考"_s));
    EXPECT_EQ(changed(count - 1, 1), Variant(std::int32_t(3)));
    EXPECT_EQ(changed(count - 1, 2), Variant(std::int32_t(4)));

    // The same table filled again with fewer fields is laid out for them alone.
    logic.GtEdtFlds(u"修正"_s, 0, changed, count);
    ASSERT_EQ(count, 2);
    // The table held seven rows from the add, so its first dimension must shrink to 2 and not just
    // be filled partly.
    EXPECT_EQ(changed.count1(), 2);
    EXPECT_EQ(changed(0, 0), Variant(u"sa電話"_s));
    EXPECT_EQ(changed(0, 2), Variant(u"03"_s));
    EXPECT_EQ(changed(1, 1), Variant(std::int32_t(3)));
}

// Unlike the mode 修正, an add takes the text of the open editor as the current value, and it gives
// unset fields the empty value of their prefix.
TEST_F(ValuesTest, AnAddedRowReportsTypedTextAndEachEmptyFieldsEmptyValue)
{
    setUpValues();
    grid->setActiveRow(0);
    grid->setActiveCell(u"sz個人"_s);
    grid->setEditing(true);
    grid->setEditText(u"山本"_s);
    logic.StVAL(u"sa電話"_s, 0, u"03"_s);
    data::Array2D changed;
    std::int32_t count = 0;
    logic.GtEdtFlds(u"追加"_s, 0, changed, count);
    ASSERT_EQ(count, kFields.size() + 1);
    // Looking up by name keeps the test independent of the order of the rows.
    QHash<QString, std::pair<Variant, Variant>> byName;
    for (std::int32_t i = 0; i < count; ++i)
        byName.insert(core::CStr(changed(i, 0)), {changed(i, 1), changed(i, 2)});
    const struct {
        QString field;
        Variant stored;
        Variant current;
    } cases[] = {
        {u"sz個人"_s, Variant(u""_s), Variant(u"山本"_s)},  // the editor's text
        {u"sa電話"_s, Variant(u""_s), Variant(u"03"_s)},
        {u"no個人"_s, Variant(std::int32_t(0)), Variant(std::int32_t(0))},
        {u"in件数"_s, Variant(std::int32_t(0)), Variant(std::int32_t(0))},
        {u"dy登録"_s, Variant(), Variant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        // Checked before the lookups below, because the index operator of QHash inserts a default
        // entry for a missing key.
        ASSERT_TRUE(byName.contains(c.field));
        EXPECT_EQ(byName[c.field].first, c.stored);
        EXPECT_EQ(byName[c.field].second, c.current);
    }
}

TEST_F(ValuesTest, RequiredCheckNamesTheEmptyFieldsAndMovesToTheFirst)
{
    data_test::DataFolder data;
    data.openLocal();
    // in件数 is required too but stays at its empty value 0 and is named in none of the messages:
    // only for a key field such as no個人 does 0 mean missing.
    setUpValues({{u"sz個人"_s, u"必須"_s}, {u"sa電話"_s, u"必須"_s}, {u"no個人"_s, u"必須"_s}, {u"in件数"_s, u"必須"_s}});
    grid->setActiveRow(0);
    logic.SetVALTag(u"no個人"_s, 0, std::int32_t(7));
    QString message;
    bool missing = false;
    logic.NllChk(0, message, missing);
    EXPECT_EQ(message, u"お名前･電話 は必須です"_s);
    EXPECT_TRUE(missing);
    // The cell made active is the first one named in the message.
    EXPECT_EQ(grid->ActiveCell(), u"sz個人"_s);
    EXPECT_EQ(pickColour(u"sz個人"_s), 16759275u);
    EXPECT_EQ(pickColour(u"sa電話"_s), 16759275u);
    // A numeric key of 0 is empty; another number never is.
    logic.SetVALTag(u"no個人"_s, 0, std::int32_t(0));
    logic.NllChk(0, message, missing);
    // The names follow the order of the fields, not the order in which they became empty, so No
    // stands between the other two.
    EXPECT_EQ(message, u"お名前･No･電話 は必須です"_s);

    logic.StVAL(u"sz個人"_s, 0, u"山田"_s);
    // Blanks around the text do not make it count as empty.
    logic.StVAL(u"sa電話"_s, 0, u"  03 "_s);
    logic.StVAL(u"no個人"_s, 0, std::int32_t(1));
    logic.NllChk(0, message, missing);
    EXPECT_EQ(message, u""_s);
    EXPECT_FALSE(missing);
    // A check that finds the field filled also takes back the colour set by an earlier check.
    EXPECT_EQ(pickColour(u"sz個人"_s), 16777215u);
    EXPECT_EQ(pickColour(u"sa電話"_s), 16777215u);
    // A key emptied to "" is empty too.
    logic.StVAL(u"no個人"_s, 0, u""_s);
    logic.NllChk(0, message, missing);
    EXPECT_EQ(message, u"No は必須です"_s);
}

TEST_F(ValuesTest, ClearingKeepsWhatTheModeSays)
{
    struct Case {
        std::int16_t mode;
        QString carry;
        QString field;
        QStringList kept;
    };
    // Mode 0 keeps the fields listed in sCryFd, where blanks after the comma and the case of the
    // letters do not matter: "SZ個人" keeps sz個人. Mode 1 clears them despite the list. Mode 2 clears
    // only the field named in the call and keeps the other two.
    const std::vector<Case> cases{{0, u"sa電話, SZ個人"_s, QString(), {u"sz個人"_s, u"sa電話"_s}},
                                  {0, QString(), QString(), {}},
                                  {1, u"sa電話"_s, QString(), {}},
                                  {2, QString(), u"sa電話"_s, {u"sz個人"_s, u"in件数"_s}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case gets its own logic object and grid, so neither the carry list nor the values
        // of one case reach the next.
        zDnp one([](const QString &) { return Variant(std::int32_t(1)); });
        SlipGrid fresh(&window);
        one.cOn(fresh, write(valuesLayout()), 0, QString(), u"no備考"_s);
        fresh.AddRow(-1, true);
        std::int16_t column = 0;
        bool isMemory = false;
        for (const QString &field : kFields) {
            QString format;
            one.StCllTyp(column, field, field, format, 0, u"任意"_s, isMemory);
        }
        for (const QString &field : {u"sz個人"_s, u"sa電話"_s, u"in件数"_s})
            one.SetVALTag(field, 0, u"v"_s);
        one.sCryFd = c.carry;
        one.ClearData(c.mode, c.field);
        for (const QString &field : {u"sz個人"_s, u"sa電話"_s, u"in件数"_s}) {
            const Variant expected = c.kept.contains(field) ? Variant(u"v"_s) : Variant();
            // Read from the grid and not through vVal, which would show a cleared cell as "" or 0
            // instead of Empty.
            EXPECT_EQ(fresh.CellValue(field, 0), expected) << field.toStdString();
            EXPECT_EQ(fresh.CellStoredValue(field, 0), expected) << field.toStdString();
        }
        EXPECT_FALSE(one.bNEvn);
    }
}

TEST_F(ValuesTest, ClearingDetailRowsLeavesOneBlankRow)
{
    logic.cOn(*grid, write(slipgridtest::rowsLayout()), 1, QString(), QString());
    for (int i = 0; i < 3; ++i)
        grid->AddRow(-1, true);
    // For detail rows the extra rows are removed, not only emptied, and one is left to type in.
    logic.ClearData(-1);
    EXPECT_EQ(grid->RowCount(), 1);
}

TEST_F(ValuesTest, UndoRestoresTheRowAndClearsItsState)
{
    logic.cOn(*grid, write(slipgridtest::rowsLayout()), 1, QString(), u"no連絡先"_s);
    grid->AddRow(-1, true);
    window.show();
    grid->setActiveRow(0);
    grid->setActiveCell(u"x"_s);
    // Stored and current value both become "old", and the write below changes the current one
    // alone. The stored value is what the undo goes back to.
    logic.SetVALTag(u"x"_s, 0, u"old"_s);
    logic.StVAL(u"x"_s, 0, u"new"_s);
    logic.StVAL(u"y"_s, 0, std::int32_t(5));  // stored value Empty
    grid->setPickRow(0);
    grid->setPickCellName(u"x"_s);
    // Both cells get the same mark, so that the test can see which of the two the undo takes away.
    grid->setPickBackColor(16759275);
    grid->setPickCellName(u"y"_s);
    grid->setPickBackColor(16759275);
    logic.StVAL(u"vKey"_s, 0, u"修正"_s);
    logic.SetVALTag(u"no連絡先"_s, 0, std::int32_t(9));
    logic.StVAL(u"no連絡先"_s, 0, std::int32_t(10));

    // Takes no row: it works on the active one, which must be set beforehand.
    logic.EdtUndo();
    EXPECT_EQ(grid->CellValue(u"x"_s, 0), Variant(u"old"_s));
    EXPECT_EQ(grid->CellValue(u"y"_s, 0), Variant());
    EXPECT_EQ(grid->CellValue(u"vKey"_s, 0), Variant(u""_s));
    EXPECT_EQ(pickColour(u"x"_s), grid->Cells().Item(u"x"_s)->BackColor);
    // y had no stored value. Its content goes back to Empty, but unlike x it keeps the colour it
    // was given.
    EXPECT_EQ(pickColour(u"y"_s), 16759275u);
    // The undo covers the memory column too, whose 10 goes back to the loaded 9.
    EXPECT_EQ(logic.vVal(u"no連絡先"_s, 0), Variant(std::int32_t(9)));
    EXPECT_FALSE(logic.bNEvn);
}

TEST_F(ValuesTest, ThreeStateBoxCyclesThroughItsStates)
{
    setUpValues();
    EXPECT_EQ(grid->Cells().Item(u"bo確認"_s)->Attribute(2), Variant(true));
    grid->setActiveRow(0);
    grid->setActiveCell(u"bo確認"_s);
    // Each pair is the state before and after one call: 0 becomes 1, 1 becomes 2, and 2 goes back
    // to 0.
    for (const auto &[before, after] : {std::pair{0, 1}, {1, 2}, {2, 0}}) {
        grid->setCellValue(u"bo確認"_s, 0, Variant(std::int32_t(before)));
        bool edited = false;
        // Works on the active cell and reports through its argument whether it changed a box.
        logic.ChkBox3(edited);
        EXPECT_TRUE(edited);
        EXPECT_EQ(core::CLng(grid->CellValue(u"bo確認"_s, 0)), after);
    }
    // Another cell, even one whose name ends the box's name, is left alone.
    grid->setActiveCell(u"sz個人"_s);
    // A fresh flag, because the call must leave it false when the active cell is no box.
    bool edited = false;
    logic.ChkBox3(edited);
    EXPECT_FALSE(edited);
}

TEST_F(ValuesTest, RequiredAtRunTimeByRowOrForTheColumn)
{
    setUpValues();
    // There is only row 0, so a call for row 5 must leave that row without a colour of its own,
    // which reads as -1.
    logic.setCellNtEmp(5, u"sa電話"_s, true);
    EXPECT_EQ(pickColour(u"sa電話"_s), Color(-1));
    logic.setCellNtEmp(0, u"sa電話"_s, true);
    EXPECT_EQ(pickColour(u"sa電話"_s), 16777215u);
    // Locked first, to show that the call for the whole column opens the cell again.
    grid->Cells().Item(u"in件数"_s)->Locked = true;
    // Row -1 means the column itself, so the cell's own properties change and not the colour of
    // one row.
    logic.setCellNtEmp(-1, u"in件数"_s, false);
    const SlipCell &cell = *grid->Cells().Item(u"in件数"_s);
    EXPECT_FALSE(cell.Locked);
    EXPECT_TRUE(cell.TabStop);
    EXPECT_EQ(cell.BackColor, 16056318u);
    logic.setCellNtEmp(-1, u"no備考"_s, true);  // a memory column has no cell: nothing happens
    logic.NepClor(0);
}

}  // namespace
}  // namespace sliptest
