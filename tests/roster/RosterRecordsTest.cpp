// The roster's records on the practice database as the program builds it: the time a row was
// added, and texts composed by the join mark.
#include "roster/JoinMarks.h"
#include "roster/Usr.h"

#include "data/FieldRowArray.h"
#include "data/zClt.h"

#include "data/zSvr.h"

#include "tests/shell/StartFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class RosterRecords : public shell_testing::StartTest {};

TEST_F(RosterRecords, NewPersonsContactsAndMasterRowsTakeTheTimeTheyWereAdded)
{
    ASSERT_TRUE(start());
    zSvr &server = zSvr::instance();
    bool failed = false;
    for (const QString &sql : {u"Insert Into ms区分1 (sk区分1, gs並順) Values ('新区分', 99)"_s,
                               u"Insert Into ms担当 (sk担当, sz担当) Values ('T99', '新任')"_s,
                               u"Insert Into ms個人 (no個人, sz個人, sk担当) Values (99001, '新人', 'T99')"_s,
                               u"Insert Into tb連絡先 (no連絡先, no個人) Values (99001, 99001)"_s}) {
        server.D_ExeSq(sql, &failed);
        ASSERT_FALSE(failed) << sql.toStdString();
    }
    for (const QString &table : {u"ms区分1 Where sk区分1='新区分'"_s, u"ms担当 Where sk担当='T99'"_s,
                                 u"ms個人 Where no個人=99001"_s, u"tb連絡先 Where no連絡先=99001"_s})
        EXPECT_EQ(firstColumn(u"Select Count(*) From "_s + table + u" And dy更新 > '2020'"_s), QStringList{u"1"_s})
            << table.toStdString();
}

// "_" joins the texts with one blank; a Null part makes the whole text Null (shown empty); a
// "_" inside a literal is text.
TEST_F(RosterRecords, TheJoinMarkComposesTextsAndANullPartEmptiesThem)
{
    EXPECT_EQ(roster::joinMarks(u"Select K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務 From ms個人 K Where K.saKwd<>'a_b'"_s),
              u"Select K.sz勤務先 + ' ' + K.sz事業所 + ' ' +  K.sz肩書 As sz勤務 From ms個人 K Where K.saKwd<>'a_b'"_s);
    ASSERT_TRUE(start());
    bool failed = false;
    for (const QString &sql : {u"Insert Into ms個人 (no個人, sz個人, sk担当, sz勤務先, sz事業所, sz肩書) Values "
                               u"(99002, '甲', 'T1', '商事', '本社', 'x')"_s,
                               u"Insert Into ms個人 (no個人, sz個人, sk担当, sz勤務先, sz事業所, sz肩書) Values "
                               u"(99003, '乙', 'T1', '商事', '本社', Null)"_s}) {
        zSvr::instance().D_ExeSq(sql, &failed);
        ASSERT_FALSE(failed) << sql.toStdString();
    }
    EXPECT_EQ(firstColumn(roster::joinMarks(u"Select sz勤務先_sz事業所_sz肩書 As sz勤務 From ms個人 "
                                            u"Where no個人 In (99002, 99003) Order By no個人"_s)),
              (QStringList{u"商事 本社 x"_s, QString()}));
}

// What typed into a staff cell narrows the staff list as a value inside one literal: the
// statement around it stays the same, and on the local copy it finds only names holding it.
TEST_F(RosterRecords, HostileStaffEntriesChangeNoStatement)
{
    ASSERT_TRUE(start());
    zClt &local = zClt::instance();
    const auto narrowed = [](const QString &entry) {
        QString sql, next;
        std::int16_t kind = 0;
        roster::Usr::usLkUp(u"ms個人"_s, u"sz担当"_s, entry, sql, kind, next);
        return sql;
    };
    const auto outsideLiterals = [](QString sql) { return sql.replace(QRegularExpression(u"'([^']|'')*'"_s), u"''"_s); };
    const auto found = [&local](const QString &sql) {
        QString query = sql.mid(3);  // after "CL:"
        data::FieldRowArray rows;
        std::int32_t count = -1;
        local.R_Ary(query, rows, count);
        QStringList names;
        for (int r = 0; r < count; ++r)
            names << core::CStr(rows(1, r));
        return names;
    };
    const QString plain = narrowed(u"佐"_s);
    ASSERT_FALSE(found(plain).isEmpty()) << "the practice staff has a 佐: " << plain.toStdString();
    for (const QString &entry : {u"x' Or '1'='1"_s, u"佐' Or sz担当 Like '*"_s, u"?"_s}) {
        const QString sql = narrowed(entry);
        EXPECT_EQ(outsideLiterals(sql), outsideLiterals(plain)) << sql.toStdString();
        // A "?" is the local route's one-character wildcard, as the condition builder keeps it.
        if (entry != u"?") {
            EXPECT_TRUE(found(sql).isEmpty()) << sql.toStdString();
        }
    }
}

}  // namespace
