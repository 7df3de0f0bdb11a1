// The reading search's conditions select the same persons on the database file and on a server:
// readings stored in hiragana, katakana and half-width katakana, in every kana row and by the
// beginnings a user types. Which person belongs where is the program's fold of the reading.
#include "windows/dialogs/sbDpF.h"

#include "tests/data/DataTestSupport.h"
#include "tests/data/ServerMain.h"

#include "data/zSvr.h"

#include "platform/db/ResultSet.h"

#include "core/Convert.h"
#include "core/KanaFold.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Readings of one script each, of every row and none.
const std::vector<QString> kReadings = {
    u"おおた"_s,  u"ｶﾀｵｶ ﾂｷﾞ"_s, u"カブラギ"_s, u"がっこう"_s, u"ｶﾞｯｺｳ"_s, u"ヤマモト"_s, u"ゃんま"_s,
    u"わたなべ"_s, u"ｦﾉ"_s,       u"ヴァン"_s,   u"ぁいう"_s,   u"ﾝｸﾞ"_s,   u"ラクダ"_s,  u"123"_s,
    u"abc"_s,     u""_s,         u"ー"_s,       u"はやし"_s,   u"ﾊﾔｼ"_s,   u"ハヤシダ"_s,
};

// Eleven bounds for ten rows: row r runs from entry r up to, but not including, entry r + 1, so
// the last entry only closes the tenth row. Small letters stand at ぁ, ゃ and ゎ because they come
// before their full-sized forms in character order.
const char16_t *const kRowStarts[] = {u"ぁ", u"か", u"さ", u"た", u"な", u"は", u"ま", u"ゃ", u"ら", u"ゎ", u"゠"};

// The persons (their readings' places in kReadings, from 1) a condition selects.
QString selected(const QString &condition)
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    const std::unique_ptr<data::Cursor> cursor = connection->open(
        u"Select K.no個人 From ms個人 K Where "_s + condition + u" Order By K.no個人"_s);
    platform::db::ResultSet rows;
    // The error text is returned in place of the numbers, so a failed query shows its reason in
    // the comparison's message.
    if (!cursor || !cursor->fetch(rows))
        return u"(not read: "_s + connection->lastError() + u')';
    QStringList numbers;
    // Persons are numbered from 1001 in the order of kReadings, so 1003 becomes 3, the third
    // reading. The person numbered 1999 comes out as 999.
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        numbers << QString::number(core::CLng(rows.value(r, 0)) - 1000);
    return numbers.join(u',');
}

// Works out the answer without the database: each reading is folded in memory and put to the test
// given. Places come out ascending and joined by commas, the form selected() returns, so the two
// texts can be compared directly.
QString expected(const std::function<bool(const QString &folded)> &selects)
{
    QStringList numbers;
    for (size_t i = 0; i < kReadings.size(); ++i) {
        if (selects(core::kanaFold(kReadings[i])))
            numbers << QString::number(i + 1);
    }
    return numbers.join(u',');
}

TEST(ReadingConditions, SelectThePersonsOfTheirReadingOnTheFileAndOnAServer)
{
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "on the server" : "on the file");
        // A new folder for each round, so the server round does not build on the file round's
        // data.
        data_test::DataFolder folder;
        if (server) {
            ASSERT_NO_FATAL_FAILURE(data_test::openServerMain(folder));
        } else {
            ASSERT_NO_FATAL_FAILURE(folder.openMain());
            // Clears the persons already in the file; otherwise their numbers would turn up among
            // the selected ones.
            data_test::onMain(u"Delete From ms個人"_s);
        }
        for (size_t i = 0; i < kReadings.size(); ++i) {
            data_test::onMain(u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当) Values (?, ?, ?, '01')"_s,
                              {core::Variant(std::int32_t(1001 + i)), core::Variant(u"名"_s + QString::number(i)),
                               core::Variant(kReadings[i])});
        }
        // Stored without a reading. Only the condition for row 10 may select this person; in any
        // other result 999 would be a mismatch.
        data_test::onMain(u"Insert Into ms個人 (no個人, sz個人, sk担当) Values (1999, '読みなし', '01')"_s);

        for (int row = 0; row < 10; ++row) {
            SCOPED_TRACE(QString::fromUtf16(kRowStarts[row]).toStdString());
            // Row 1, for example, takes first characters from か up to just before さ, which
            // includes が. The empty check has to come first, because front() needs a character to
            // return.
            EXPECT_EQ(selected(windows::sbDpF::kanaRowCondition(u"K.sa個人"_s, row)),
                      expected([row](const QString &folded) {
                          return !folded.isEmpty() && folded.front() >= QChar(kRowStarts[row][0])
                                 && folded.front() < QChar(kRowStarts[row + 1][0]);
                      }));
        }
        // Digits, Latin letters and the empty reading sort below ぁ. The person without a reading
        // is not in kReadings, so 999 is added by hand, at the end because it has the highest
        // number.
        EXPECT_EQ(selected(windows::sbDpF::kanaRowCondition(u"K.sa個人"_s, 10)),
                  expected([](const QString &folded) { return folded < u"ぁ"_s; }) + u",999"_s)
            << "英: below the kana, and no reading";

        // Beginnings in hiragana, katakana and half-width katakana, whole readings, and かぶらぎさん,
        // which is longer than the stored カブラギ.
        for (const QString &typed : {u"か"_s, u"ｶﾞｯ"_s, u"がっこう"_s, u"はやし"_s, u"ハヤシダ"_s, u"ゔぁ"_s, u"ん"_s,
                                     u"ー"_s, u"かぶらぎさん"_s}) {
            SCOPED_TRACE(typed.toStdString());
            // The typed text goes through the same fold as the readings, so the expected persons
            // do not depend on the script it was typed in.
            const QString prefix = core::kanaFold(typed);
            EXPECT_EQ(selected(windows::sbDpF::readingCondition(u"K.sa個人"_s, typed)),
                      expected([&prefix](const QString &folded) { return folded.startsWith(prefix); }));
        }
    }
}

}  // namespace
