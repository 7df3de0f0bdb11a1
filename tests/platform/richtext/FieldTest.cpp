// Marked fields: inserted with and without text, enumerated in document order, kept as one
// unit and removed with or without their text.
#include "RichTextFixture.h"

namespace richtext_test {
namespace {

// Inserts a link-like field as the editor does: text, then type, data and edit attribute.
int insertField(TxControl &control, const QString &text, int type, const QString &data)
{
    EXPECT_TRUE(control.insertField(text));
    // Insertion makes the new field the current one, and the setters below act on the current
    // field. Reading the id here lets a test come back to the field later.
    const int id = control.currentField();
    control.setFieldType(type);
    control.setFieldData(data);
    control.setFieldEditAttribute(149);
    return id;
}

// The tag goes in before the link that stands in front of it, so enumeration by creation order or
// by id would fail here.
TEST_F(RichTextTest, FieldsAreEnumeratedInDocumentOrderWithTheirValues)
{
    type(QStringLiteral("see  and "));
    caretTo(9);
    const int tag = insertField(control, QStringLiteral("tag"), 2, QStringLiteral("TG_7"));
    caretTo(4);
    const int link = insertField(control, QStringLiteral("link"), 1, QStringLiteral("http://example.com"));
    caretToEnd();
    const int empty = insertField(control, QString(), 1, QStringLiteral("@"));

    std::vector<int> order;
    // 0 asks for the first field and is also the answer after the last one.
    for (int id = control.nextField(0); id; id = control.nextField(id))
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{link, tag, empty}));

    struct Expect {
        int id;
        QString text;
        int type;
        QString data;
        // Counted from 1, with the end included. "link" occupies positions 4 to 7 counted from 0,
        // hence 5 and 8. Inserting it moves "tag" from 9 to 13, hence 14 and 16. A field without
        // text ends one before its start: at position 16 it gives 17 and 16.
        int start, end;
    };
    const Expect expects[] = {
        {link, QStringLiteral("link"), 1, QStringLiteral("http://example.com"), 5, 8},
        {tag, QStringLiteral("tag"), 2, QStringLiteral("TG_7"), 14, 16},
        {empty, QString(), 1, QStringLiteral("@"), 17, 16},
    };
    for (const Expect &e : expects) {
        ASSERT_TRUE(control.setCurrentField(e.id));
        EXPECT_EQ(control.fieldText(), e.text);
        EXPECT_EQ(control.fieldType(), e.type);
        EXPECT_EQ(control.fieldData(), e.data);
        EXPECT_EQ(control.fieldEditAttribute(), 149);
        EXPECT_EQ(control.fieldStart(), e.start) << e.text.toStdString();
        EXPECT_EQ(control.fieldEnd(), e.end) << e.text.toStdString();
    }
    EXPECT_EQ(control.text(), QStringLiteral("see link and tag"));
}

// The text becomes "aXYZb" with the field at 1 to 3. The caret belongs to the field when the
// character after it does, so 1 counts as inside and 4, right behind the Z, does not.
TEST_F(RichTextTest, FieldAtCaretCoversItsCharactersButNotThePositionAfter)
{
    type(QStringLiteral("ab"));
    caretTo(1);
    const int id = insertField(control, QStringLiteral("XYZ"), 1, QStringLiteral("x"));
    const std::pair<int, int> cases[] = {{0, 0}, {1, id}, {2, id}, {3, id}, {4, 0}, {5, 0}};
    for (auto [position, expected] : cases) {
        caretTo(position);
        EXPECT_EQ(control.fieldAtCaret(), expected) << "position " << position;
    }
}

TEST_F(RichTextTest, TypingInsideAFieldExtendsItAndTypingAfterItDoesNot)
{
    const int id = insertField(control, QStringLiteral("ab"), 1, QStringLiteral("x"));
    caretTo(1);
    type(QStringLiteral("-"));
    // The end of the text is also the end of the field here, the one place where typed characters
    // could wrongly join it.
    caretToEnd();
    type(QStringLiteral(" tail"));
    control.setCurrentField(id);
    EXPECT_EQ(control.fieldText(), QStringLiteral("a-b"));
    // The typing has neither split the field nor made another one.
    EXPECT_EQ(control.nextField(id), 0);
}

// Brackets on both sides show that only the field's own characters are exchanged. Emptied, the
// field keeps its id and its place between them, so a later text goes to the same spot and the
// data is still there.
TEST_F(RichTextTest, SettingFieldTextReplacesTheWholeUnitAndCanEmptyIt)
{
    type(QStringLiteral("[]"));
    caretTo(1);
    const int id = insertField(control, QStringLiteral("[FD]"), 1, QStringLiteral("@"));
    ASSERT_TRUE(control.setFieldText(QStringLiteral("山田太郎")));
    EXPECT_EQ(control.text(), QStringLiteral("[山田太郎]"));
    ASSERT_TRUE(control.setFieldText(QString()));
    EXPECT_EQ(control.text(), QStringLiteral("[]"));
    EXPECT_EQ(control.nextField(0), id);  // still there, without text
    ASSERT_TRUE(control.setFieldText(QStringLiteral("x")));
    EXPECT_EQ(control.text(), QStringLiteral("[x]"));
    EXPECT_EQ(control.fieldData(), QStringLiteral("@"));
}

TEST_F(RichTextTest, RemovingAFieldKeepsOrDropsItsText)
{
    struct Case {
        QString fieldText;
        bool keepText;
        QString expected;
    };
    // The field sits between the two blanks of "a  b". Without text there is nothing to keep or
    // drop, so both settings give the same result.
    const Case cases[] = {
        {QStringLiteral("link"), true, QStringLiteral("a link b")},
        {QStringLiteral("link"), false, QStringLiteral("a  b")},
        {QString(), true, QStringLiteral("a  b")},
        {QString(), false, QStringLiteral("a  b")},
    };
    for (const Case &c : cases) {
        // Starts each case from an empty document, since the cases share one control.
        control.clear();
        type(QStringLiteral("a  b"));
        caretTo(2);
        insertField(control, c.fieldText, 1, QStringLiteral("x"));
        ASSERT_TRUE(control.removeField(c.keepText));
        EXPECT_EQ(control.text(), c.expected);
        EXPECT_EQ(control.nextField(0), 0);
        EXPECT_EQ(control.currentField(), 0);
        // Removal leaves no current field, so a second call has nothing to act on and answers
        // false.
        EXPECT_FALSE(control.removeField(true));
    }
}

// The numbers 18, 21 and 22 only tell the three signals apart in one list, which records their
// order as well as their count. The helper also sets type, data and edit attribute after the
// insertion, and those must stay silent: the single 21 comes from setFieldText.
TEST_F(RichTextTest, FieldEventsReportCreationChangeAndRemoval)
{
    std::vector<std::pair<int, int>> events;
    QObject::connect(&control, &TxControl::fieldCreated, [&](int id) { events.push_back({18, id}); });
    QObject::connect(&control, &TxControl::fieldChanged, [&](int id) { events.push_back({21, id}); });
    QObject::connect(&control, &TxControl::fieldDeleted, [&](int id) { events.push_back({22, id}); });
    const int id = insertField(control, QStringLiteral("a"), 1, QString());
    control.setFieldText(QStringLiteral("b"));
    control.removeField(false);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{18, id}, {21, id}, {22, id}}));
}

}  // namespace
}  // namespace richtext_test
