// Field metadata: labels, formats, IME modes, keys and entry attributes from dbField
// and dbDomn, the defaults by prefix, the label hook, and the lists of dbUsr.
#include "tests/services/QueryTestSupport.h"

#include "data/AppHooks.h"

#include "core/Sys.h"

using namespace query_test;

namespace {

// Builds the statement that adds one domain, with a fixed IME mode and sort number. The texts go
// between the quotes as they are, so an argument must not contain an apostrophe.
QString domainRow(const QString &domain, const QString &prefix, const QString &label, const QString &format)
{
    return QStringLiteral("Insert Into dbDomn (sDomn, sPfx, sLabel, sFrmt, iIME, gSort) Values ('%1', '%2', '%3', '%4', 2, 900)")
        .arg(domain, prefix, label, format);
}

class Fields : public QueryTest {
protected:
    void SetUp() override
    {
        // The three added domains differ in how they write the month and in their letter case,
        // which the test of date formats needs.
        start(Naming::Prefixed, Main::LessonFile,
              {domainRow(QStringLiteral("dy誕生"), QStringLiteral("dy"), QStringLiteral("誕生日"), QStringLiteral("yyyy/mm/dd")),
               domainRow(QStringLiteral("dy入社"), QStringLiteral("dy"), QStringLiteral("入社日"), QStringLiteral("YYYY/MM/DD")),
               domainRow(QStringLiteral("dy退社"), QStringLiteral("dy"), QStringLiteral("退社日"), QStringLiteral("yy/mm/dd"))});
    }
};

TEST_F(Fields, AllThatTheMetadataSaysOfAField)
{
    QString label, key, format, attribute, foreign;
    std::int16_t ime = 0;
    clt.K_FdALL(QStringLiteral("ms個人"), QStringLiteral("sz個人"), label, key, format, &ime, &attribute, &foreign);
    EXPECT_EQ(label, QStringLiteral("お名前"));
    EXPECT_EQ(key, QString());
    EXPECT_EQ(format, QStringLiteral("Z * 30"));
    EXPECT_EQ(ime, 1);
    EXPECT_EQ(attribute, QStringLiteral("任意"));
    EXPECT_EQ(foreign, QString());

    // The same column name gives other results in another table: here no個人 is a required reference
    // to ms個人, while in ms個人 it is the key itself.
    clt.K_FdALL(QStringLiteral("tb連絡先"), QStringLiteral("no個人"), label, key, format, &ime, &attribute, &foreign);
    EXPECT_EQ(label, QStringLiteral("個人No"));
    EXPECT_EQ(attribute, QStringLiteral("必須"));
    EXPECT_EQ(foreign, QStringLiteral("ms個人"));
    EXPECT_EQ(format, QStringLiteral("9,999,999"));

    // The IME mode, attribute and foreign table are optional outputs and are left out here. The
    // circled digit marks the first key column.
    clt.K_FdALL(QStringLiteral("ms個人"), QStringLiteral("no個人"), label, key, format);
    EXPECT_EQ(key, QStringLiteral("①"));
}

TEST_F(Fields, AnAliasIsTheLabelWhateverDbFieldSays)
{
    QString label, key, format;
    // The alias supplies only the label; the format still comes from the column in front of As.
    clt.K_FdALL(QStringLiteral("ms個人"), QStringLiteral("sz個人 As 氏名"), label, key, format);
    EXPECT_EQ(label, QStringLiteral("氏名"));
    EXPECT_EQ(format, QStringLiteral("Z * 30"));
}

TEST_F(Fields, FieldsWithoutMetadataGetTheDefaultsOfTheirPrefix)
{
    // A qualified name is looked up as written and finds nothing.
    const std::tuple<const char16_t *, const char16_t *> cases[] = {
        {u"A.sz個人", u"Z * 255"}, {u"sk未登録", u"X * 255"}, {u"sz未登録", u"Z * 255"}, {u"no未登録", u""},
        {u"x' Or '1'='1", u""},
    };
    // The label starts as old to show that it is emptied and not merely left alone. The last name
    // contains apostrophes: it has to be looked up as plain text, and the missing message
    // afterwards shows that the statement did not fail on it.
    for (const auto &[field, expected] : cases) {
        QString label = QStringLiteral("old"), key = QStringLiteral("old"), format;
        clt.K_FdALL(QStringLiteral("ms個人"), QString::fromUtf16(field), label, key, format);
        EXPECT_EQ(label, QString()) << QString::fromUtf16(field).toStdString();
        EXPECT_EQ(format, QString::fromUtf16(expected)) << QString::fromUtf16(field).toStdString();
    }
    EXPECT_TRUE(folder.ui.messages.empty());
}

TEST_F(Fields, TheLabelHookMayReplaceTheLabelAndTheFormat)
{
    QStringList calls;
    // The hook runs before the label and format are filled in, since the recorded calls show both
    // empty, but the attribute is already known. What the hook leaves empty is taken from the
    // metadata afterwards, as with sk担当.
    Usr::setLabelHandler([&calls](QString &field, QString &label, QString &format, const QString &attribute) {
        calls << field + u'|' + label + u'|' + format + u'|' + attribute;
        if (field == u"sz個人") {
            label = QStringLiteral("氏名");
            format = QStringLiteral("Z * 40");
        }
    });
    QString label, key, format;
    clt.K_FdALL(QStringLiteral("ms個人"), QStringLiteral("sz個人"), label, key, format);
    EXPECT_EQ(label, QStringLiteral("氏名"));
    EXPECT_EQ(format, QStringLiteral("Z * 40"));
    clt.K_FdALL(QStringLiteral("ms個人"), QStringLiteral("sk担当"), label, key, format);
    EXPECT_EQ(label, QStringLiteral("ｺｰﾄﾞ"));

    // The spaces are removed before the hook sees the name; otherwise its comparison with sz個人
    // would fail.
    QString field = QStringLiteral(" sz個人 ");
    clt.K_FdLFI(field, label, &format);
    EXPECT_EQ(label, QStringLiteral("氏名"));
    // The third call comes from K_FdLFI, which has no attribute to pass on, so its last part is
    // empty.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("sz個人|||任意"), QStringLiteral("sk担当|||必須"),
                                  QStringLiteral("sz個人|||")}));
}

TEST_F(Fields, LabelFormatAndImeOfADomain)
{
    QString field = QStringLiteral(" sa個人 "), label, format;
    std::int16_t ime = 0;
    clt.K_FdLFI(field, label, &format, &ime);
    // The field is an output as well: the caller gets the name back without its spaces, or, as
    // further below, the alias in place of the whole expression.
    EXPECT_EQ(field, QStringLiteral("sa個人"));
    EXPECT_EQ(label, QStringLiteral("ｶﾅ"));
    EXPECT_EQ(format, QStringLiteral("Z * 30"));
    EXPECT_EQ(ime, 4);

    field = QStringLiteral("A.no個人 As no番号");
    clt.K_FdLFI(field, label, &format);
    EXPECT_EQ(field, QStringLiteral("no番号"));
    // An alias is taken over whole, prefix included. K_FdLbs differs: for the same alias it gives
    // 番号.
    EXPECT_EQ(label, QStringLiteral("no番号"));
}

TEST_F(Fields, TheCategoryColumnsHaveFixedCaptions)
{
    const std::tuple<const char16_t *, const char16_t *, const char16_t *> cases[] = {
        {u"no区分", u"", u"99"}, {u"sb区分", u"区分", u"Z * 6"}, {u"sz区分", u"補足", u"Z * 10"}};
    for (const auto &[name, expectedLabel, expectedFormat] : cases) {
        // The old label proves that the empty caption of no区分 is really written.
        QString field = QString::fromUtf16(name), label = QStringLiteral("old"), format;
        std::int16_t ime = 7;  // left as passed: dbDomn is not read
        clt.K_FdLFI(field, label, &format, &ime);
        EXPECT_EQ(label, QString::fromUtf16(expectedLabel));
        EXPECT_EQ(format, QString::fromUtf16(expectedFormat));
        EXPECT_EQ(ime, 7);
    }
}

TEST_F(Fields, DomainsWithoutARowGetTheirNameAndAFormatByPrefix)
{
    // The label is the name without its two-letter prefix. The prefix alone decides the format,
    // except that dy登録日 gets none although it begins with dy. K_FdALL has other defaults: there an
    // unknown no column has an empty format.
    const std::tuple<const char16_t *, const char16_t *, const char16_t *> cases[] = {
        {u"sz未知", u"未知", u"Z * 255"}, {u"sa未知", u"未知", u"X * 255"}, {u"dy未知", u"未知", u"yy/MM/dd"},
        {u"dy登録日", u"登録日", u""},     {u"bo未知", u"未知", u"1"},       {u"gs未知", u"未知", u"99,999.99"},
        {u"ws未知", u"未知", u"99,999.99"}, {u"no未知", u"未知", u"9,999,999"}, {u"ns未知", u"未知", u"9,999,999"},
        {u"sa'x", u"'x", u"X * 255"},
    };
    for (const auto &[name, expectedLabel, expectedFormat] : cases) {
        QString field = QString::fromUtf16(name), label, format = QStringLiteral("old");
        clt.K_FdLFI(field, label, &format);
        EXPECT_EQ(label, QString::fromUtf16(expectedLabel)) << field.toStdString();
        EXPECT_EQ(format, QString::fromUtf16(expectedFormat)) << field.toStdString();
    }
    // The name with the apostrophe must not have made the look-up fail either.
    EXPECT_TRUE(folder.ui.messages.empty());
}

TEST_F(Fields, DateFormatsWrittenInSmallLettersGetCapitalMonths)
{
    // In Qt date formats mm means minutes, so the stored yyyy/mm/dd would print the minutes in
    // place of the month. A format already in capitals comes back unchanged.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"dy誕生", u"yyyy/MM/dd"}, {u"dy退社", u"yy/MM/dd"}, {u"dy入社", u"YYYY/MM/DD"}};
    for (const auto &[name, expected] : cases) {
        QString field = QString::fromUtf16(name), label, format;
        clt.K_FdLFI(field, label, &format);
        EXPECT_EQ(format, QString::fromUtf16(expected));
    }
}

TEST_F(Fields, LabelsOfTheSelectItems)
{
    QString lines;
    clt.K_FdLbs(QStringLiteral("Select A.sz個人, A.no個人 As no番号, A.sz未知 From ms個人 A"), lines);
    // Each item gives its label, a tab, the item as written in the statement and a carriage
    // return, which also follows the last one. Here the qualified A.sz個人 does find its metadata,
    // unlike in K_FdALL.
    EXPECT_EQ(lines, QStringLiteral("お名前\tA.sz個人\r番号\tA.no個人 As no番号\r未知\tA.sz未知\r"));
}

TEST_F(Fields, ReferenceTablesAreTheItemsOfSmReference)
{
    EXPECT_TRUE(clt.KbFrnKy(QStringLiteral("ms担当")));
    // Letter case does not matter, but the whole name must match: ms担 is only the beginning of an
    // item and is refused, as is an empty name.
    EXPECT_TRUE(clt.KbFrnKy(QStringLiteral("MS連絡")));
    EXPECT_FALSE(clt.KbFrnKy(QStringLiteral("ms個人")));
    EXPECT_FALSE(clt.KbFrnKy(QStringLiteral("ms担")));
    EXPECT_FALSE(clt.KbFrnKy(QString()));
}

// Has no SetUp of its own, so the test must call start with plain names before using the client.
class PlainFields : public QueryTest {};

TEST_F(PlainFields, PlainNamesAreTheirOwnLabelsAndTheDomainPrefixGivesTheFormat)
{
    start(Naming::Plain, Main::New);
    QString field = QStringLiteral("氏名"), label, format;
    std::int16_t ime = 0;
    clt.K_FdLFI(field, label, &format, &ime);
    EXPECT_EQ(label, QStringLiteral("お名前"));
    EXPECT_EQ(format, QStringLiteral("Z * 30"));
    EXPECT_EQ(ime, 1);

    // With no prefix to remove, an unknown name is its own label in full, and the format falls
    // back to the one that sz names get.
    field = QStringLiteral("未知");
    clt.K_FdLFI(field, label, &format);
    EXPECT_EQ(label, QStringLiteral("未知"));
    EXPECT_EQ(format, QStringLiteral("Z * 255"));

    QString key, attribute, foreign;
    // The IME output can be skipped with nullptr while the outputs after it are still wanted.
    clt.K_FdALL(QStringLiteral("tb連絡先"), QStringLiteral("個人No"), label, key, format, nullptr, &attribute, &foreign);
    EXPECT_EQ(label, QStringLiteral("個人No"));
    EXPECT_EQ(foreign, QStringLiteral("ms個人"));
    EXPECT_EQ(attribute, QStringLiteral("必須"));
}

}  // namespace
