// Every statement a roster controller hands to a window or dialog, run on the practice database
// through the program's Jet translation: it must run, give the columns the window expects, and
// find the same rows as the same query written in SQLite's own SQL and run by sqlite3 (the
// joined texts included, Null where a part is Null). A controller that hands over a new
// statement adds its row to kCorpus.
#include "roster/PersonMaintenance.h"
#include "roster/uDn12.h"
#include "roster/uFb10.h"
#include "roster/uFd10.h"
#include "roster/uFe05.h"
#include "roster/uFe10.h"
#include "roster/uFs10.h"
#include "roster/uRt10.h"
#include "roster/vKhE.h"

#include "windows/dialogs/sbKhE.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/roster/MaintenanceFixture.h"

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// Runs a set-up hook while `job` is the current job while `job` is the current job.
void answeredFor(const QString &job, const std::function<void()> &hook)
{
    // Sys::sActJob is shared by the whole program and the hooks get no job argument, so the job is
    // set around the call and the former one put back for whatever runs next.
    const QString saved = Sys::sActJob;
    Sys::sActJob = job;
    hook();
    Sys::sActJob = saved;
}

// SetUsr hands its results back through its arguments. The lambda captures the locals by
// reference, so sSQ still holds the statement after the temporary controller is gone; the other
// results are dropped.
QString fe10Statement(const QString &job)
{
    QString sJk, sSQ, sJK1, sJK2, sLk, sUnLk, sCryA;
    std::int16_t iEd = 0;
    answeredFor(job, [&] { roster::uFe10().SetUsr(sJk, sSQ, iEd, sJK1, sJK2, sLk, sUnLk, sCryA); });
    return sSQ;
}

// The statement is the second argument here too, but the arguments after it differ from those of
// uFe10, so this hook needs a helper of its own.
QString fd10Statement(const QString &job)
{
    QString sJk, sSQ, sJK1, sJK2, sFL, sSrt;
    bool bVew = false;
    answeredFor(job, [&] { roster::uFd10().SetUsr(sJk, sSQ, sJK1, sJK2, sFL, sSrt, bVew); });
    return sSQ;
}

// The report's header statement, or with `detail` its detail statement.
QString rt10Statement(const QString &job, bool detail)
{
    // One call fills both statements: sQH lists the groups, and sQM lists the rows of one group,
    // with a "?" where the group's key goes.
    QString sQH, sQM, sPs, sJk, sJK1, sJK2, sSrt;
    std::int32_t nLft = 0;
    answeredFor(job, [&] { roster::uRt10().SetUsr(sQH, sQM, sPs, sJk, sJK1, sJK2, nLft, sSrt); });
    return detail ? sQM : sQH;
}

QString khEStatement(const QString &table)
{
    // The definition is asked for by table name here, so Sys::sActJob is not touched. The
    // controller is built on a dialog, which is therefore declared first and outlives the call.
    QString sTb = table, sJk, sSQ, sLk, sUnLk;
    std::int16_t iEd = 0;
    windows::sbKhE dialog;
    roster::vKhE(dialog).SetUsr(sTb, iEd, sJk, sSQ, sLk, sUnLk);
    return sSQ;
}

// The person maintenance dialogs' list (sQK) or editor (sQD) statement.
QString personMaintenanceStatement(bool editor)
{
    // setUp fills both statements at once, so the flag only chooses which one is returned.
    QString sWhr, sFL, sQK, sQD;
    bool bHno = false;
    roster::personmaintenance::setUp(u"ms個人"_s, sWhr, sFL, sQK, sQD, bHno);
    return editor ? sQD : sQK;
}

// The persons of a staff member who exists, as the inner joins find them.
constexpr char16_t kStaffed[] = u" From ms個人 K Join ms担当 T On K.sk担当 = T.sk担当 Collate Binary";
// In SQLite a || with a Null operand gives Null, so one missing part empties the whole text, as
// the program's joined texts do. The alias K is built in: a reference using this must name its
// table "ms個人 K".
const QString kWork = u"K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書"_s;

// One row of the corpus. The statement is checked twice: its column names against the full list in
// columns, and its rows against the reference, for the compared columns only. Those columns pair
// with the reference's by position, not by name, so both must keep the same order and number.
struct CorpusStatement {
    const char *source;
    // A function rather than a text, so that the controller is asked when the test runs, after the
    // fixture's set-up, and not while the table is being built.
    std::function<QString()> statement;
    // Every column of the result, in order.
    QString columns;
    // The columns compared with the reference, in the reference's order.
    QString compared;
    // The same rows in SQLite's SQL; compared as sorted lines, so no order is needed.
    QString reference;
    // A sqlite3 query of the value that fills the statement's "?" (and the reference's "@").
    QString argument = QString();
};

// Shared by the person statement of uDn12 and the maintenance editor. They differ only in the tail
// each entry appends: no備考 and dy更新 for the first, dy更新 alone for the second.
const QString kPersonCard = u"no個人,bo確認,sz勤務先,sz事業所,sz肩書,sa個人,sz個人,sk敬称,sa電話,saFAX,sk担当,sz担当,sb継承,sz継承,"
                            u"sz登録補足,sa郵便,sz住所1,sz住所2,saMap,saMAIL,sz住所補足,sk区分1,sk区分2,bo中元,bo歳暮,bo年賀,"
                            u"bo暑中,bo中元U,bo歳暮U,bo年賀U,bo暑中U,bo喪中,sa喪中,sz賀状補足,saKwd,sz補足"_s;
// Column lists are compared as one text, so the order of these flags counts. There is no comma at
// either end; each entry adds the ones it needs.
const QString kFlags = u"bo中元,bo中元U,bo歳暮,bo歳暮U,bo年賀,bo年賀U,bo暑中,bo暑中U"_s;

// Built once, at the first call, when the constants above are already initialised.
const std::vector<CorpusStatement> &corpus()
{
    // A reference built with kStaffed leaves out persons whose staff code names nobody, so it also
    // checks that the program's statement joins that way; one on ms個人 alone expects those persons
    // too. fnDupTakeOverSql returns a statement that ends where the value belongs, hence the "?"
    // appended to it. A text key is written '@' with its quotes in the reference, a number as a
    // bare @.
    static const std::vector<CorpusStatement> statements{
        {"uFs10 勤務先一覧", [] { return roster::uFs10::listSql(u"勤務先一覧"_s); },
         u"no個人,sz勤務,sz個人,sa個人,sk敬称,sa電話,saFAX,sk担当,sz担当,sz登録補足"_s, u"no個人,sz勤務"_s,
         u"Select K.no個人, "_s + kWork + QString::fromUtf16(kStaffed)},
        {"uFs10 住所一覧", [] { return roster::uFs10::listSql(u"住所一覧"_s); },
         u"no個人,sz勤務,sz個人,sa電話,saFAX,sa郵便,sz住所1,sz住所2,sz住所補足"_s, u"no個人,sz勤務,sa郵便"_s,
         u"Select K.no個人, "_s + kWork + u", K.sa郵便 From ms個人 K"_s},
        {"uFs10 電話等の一覧", [] { return roster::uFs10::listSql(u"電話等の一覧"_s); },
         u"no個人,sz勤務,sz個人,sa電話,saFAX,saMail"_s, u"no個人,saMail"_s, u"Select K.no個人, K.saMAIL From ms個人 K"_s},
        {"uFs10 賀状等一覧", [] { return roster::uFs10::listSql(u"賀状等一覧"_s); },
         u"no個人,sk担当,sz担当,sz勤務,sz個人,"_s + kFlags + u",bo喪中,sa喪中,bo確認,sz賀状補足"_s, u"no個人,sz担当,bo年賀"_s,
         u"Select K.no個人, T.sz担当, K.bo年賀"_s + QString::fromUtf16(kStaffed)},
        {"uFs10 宛名印刷", [] { return roster::uFs10::listSql(u"宛名印刷"_s); },
         u"sa郵便,sz住所1,sz住所2,sz勤務先,sz事業所,sz肩書,sz個人,sk敬称,saMAIL"_s, u"sa郵便,sz個人,sk敬称"_s,
         u"Select K.sa郵便, K.sz個人, K.sk敬称 From ms個人 K"_s},
        {"uFs10 ﾕｰｻﾞｰﾘｽﾄ", [] { return roster::uFs10::listSql(u"ﾕｰｻﾞｰﾘｽﾄ"_s); },
         u"no個人,sz勤務先,sz事業所,sz肩書,sa個人,sz個人,sk敬称,sa電話,saFAX,sa郵便,sz住所1,sz住所2,saMap,saMail,sk担当,"
         u"sz担当,sb継承,sz継承,sk区分1,sk区分2,bo確認,"_s +
             kFlags + u",bo喪中,sa喪中,saKwd,sz登録補足,sz住所補足,sz賀状補足,sz補足,dy更新"_s,
         u"no個人,sz担当"_s, u"Select K.no個人, T.sz担当"_s + QString::fromUtf16(kStaffed)},
        {"uDn12 person", [] { return roster::uDn12::fn個人SQL(); }, kPersonCard + u",no備考,dy更新"_s,
         u"no個人,sz担当,sz住所1"_s, u"Select K.no個人, T.sz担当, K.sz住所1"_s + QString::fromUtf16(kStaffed) + u" Where K.no個人=@"_s,
         u"Select Min(no個人) From ms個人"_s},
        {"uDn12 duplicates 勤務先", [] { return roster::uDn12::fnDupListSql(u"sz勤務先"_s); },
         u"no個人,sz個人,sz勤務,sa郵便,sz住所"_s, u"no個人,sz勤務"_s,
         u"Select no個人, sz勤務先 || ' ' || sz事業所 From ms個人"_s},
        {"uDn12 duplicates 個人", [] { return roster::uDn12::fnDupListSql(u"sz個人"_s); },
         u"no個人,sz個人,sa電話,sa郵便,sz住所"_s, u"no個人,sz住所"_s, u"Select no個人, sz住所1 || ' ' || sz住所2 From ms個人"_s},
        {"uDn12 duplicates 電話", [] { return roster::uDn12::fnDupListSql(u"sa電話"_s); },
         u"no個人,sz個人,sa電話,sa郵便,sz住所"_s, u"no個人,sa電話"_s, u"Select no個人, sa電話 From ms個人"_s},
        {"uDn12 take-over 勤務先", [] { return roster::uDn12::fnDupTakeOverSql(u"sz勤務先"_s) + u"?"_s; },
         u"sz勤務先,sz事業所,sa郵便,sa電話,saFax,sz住所1,sz住所2,saMap"_s, u"sz勤務先,sa電話"_s,
         u"Select sz勤務先, sa電話 From ms個人 Where no個人=@"_s, u"Select Max(no個人) From ms個人"_s},
        {"uDn12 take-over 電話", [] { return roster::uDn12::fnDupTakeOverSql(u"sa電話"_s) + u"?"_s; },
         u"sz個人,sa個人,saFax,sa郵便,sz住所1,sz住所2,saMap"_s, u"sz個人,sa個人"_s,
         u"Select sz個人, sa個人 From ms個人 Where no個人=@"_s, u"Select Max(no個人) From ms個人"_s},
        {"uFe05 賀状ﾌﾗｸﾞ", [] { return roster::uFe05::flagSql(); },
         u"no個人,sz勤務先,sz個人,sa個人,"_s + kFlags + u",bo喪中,sa喪中,bo確認,sz賀状補足"_s, u"no個人,bo中元U"_s,
         u"Select K.no個人, K.bo中元U From ms個人 K"_s},
        {"uFb10 年次更新", [] { return roster::uFb10::listSql(); },
         u"no個人,sz勤務,sz個人,"_s + kFlags + u",bo喪中,sa喪中,sz賀状補足"_s, u"no個人,sz勤務"_s,
         u"Select K.no個人, "_s + kWork + u" From ms個人 K"_s},
        {"uFb10 過去参照", [] { return roster::uFb10::historySql(); },
         u"no個人,sz勤務,sz個人,"_s + kFlags + u",bo喪中,sa喪中,sz賀状補足"_s, u"no個人,sz勤務,bo年賀"_s,
         u"Select K.no個人, "_s + kWork + u", T.bo年賀 From ms個人 K, tb賀状履歴 T Where K.no個人 = T.no個人"
         u" And T.nk年次 = @ Order By K.no個人"_s,
         u"Select Min(nk年次) From tb賀状履歴"_s},
        {"uFe10 個人住所", [] { return fe10Statement(u"個人住所"_s); },
         u"no個人,sz個人,sa個人,sz勤務先,sz事業所,sz肩書,sa電話,saFAX,sa郵便,sz住所1,sz住所2"_s, u"no個人,sz住所2"_s,
         u"Select K.no個人, K.sz住所2 From ms個人 K"_s},
        {"uFe10 宛名ﾁｪｯｸﾘｽﾄ", [] { return fe10Statement(u"宛名ﾁｪｯｸﾘｽﾄ"_s); },
         u"no個人,sz勤務先,sz事業所,sz肩書,sz個人,sa個人,sa郵便,sz住所1,sz住所2"_s, u"no個人,sz肩書"_s,
         u"Select K.no個人, K.sz肩書 From ms個人 K"_s},
        {"uFe10 区分1", [] { return fe10Statement(u"区分1"_s); }, u"sk区分1,gs並順,sz補足,dy更新"_s, u"sk区分1"_s,
         u"Select sk区分1 From ms区分1"_s},
        {"uFe10 連絡区分", [] { return fe10Statement(u"連絡区分"_s); }, u"sk連絡,gs並順,sz補足,dy更新"_s, u"sk連絡"_s,
         u"Select sk連絡 From ms連絡"_s},
        {"uFe10 区分2", [] { return fe10Statement(u"区分2"_s); }, u"sk区分2,gs並順,sz補足,dy更新"_s, u"sk区分2"_s,
         u"Select sk区分2 From ms区分2"_s},
        {"uFe10 敬称", [] { return fe10Statement(u"敬称"_s); }, u"sk敬称,gs並順,sz補足,dy更新"_s, u"sk敬称"_s,
         u"Select sk敬称 From ms敬称"_s},
        {"uFd10 届先確認", [] { return fd10Statement(u"届先確認"_s); },
         u"no個人,sz登録名,bo確認,sz住所補足,sk連絡,sa郵便,sz住所1,sz住所2,sz勤務先,sz事業所,sz肩書,sz個人,sk敬称"_s,
         u"no個人,sz登録名,sk連絡"_s, u"Select K.no個人, "_s + kWork + u" || ' ' || K.sz個人, '' From ms個人 K"_s},
        {"uFd10 年賀確認", [] { return fd10Statement(u"年賀確認"_s); },
         u"no個人,sz登録名,bo確認,sz住所補足,sk連絡,sa郵便,sz住所1,sz住所2,sz勤務先,sz事業所,sz肩書,sz個人,sk敬称,bo喪中,"
         u"sa喪中,bo年賀"_s,
         u"no個人,bo年賀"_s, u"Select K.no個人, K.bo年賀 From ms個人 K Where K.bo年賀 <> 0"_s},
        {"uRt10 連絡先一覧 header", [] { return rt10Statement(u"連絡先一覧"_s, false); },
         u"no個人,sz勤務,sz個人,sa電話,saFAX,sa郵便,sz住所"_s, u"no個人,sz住所"_s,
         u"Select K.no個人, K.sz住所1 || ' ' || K.sz住所2 From ms個人 K"_s},
        {"uRt10 連絡先一覧 detail", [] { return rt10Statement(u"連絡先一覧"_s, true); },
         u"sk連絡,sz勤務,sz個人,sa電話,saFax,sa郵便,sz住所"_s, u"sk連絡,sz勤務"_s,
         u"Select R.sk連絡, R.sz勤務先 || ' ' || R.sz事業所 || ' ' || R.sz肩書 From tb連絡先 R Where R.no個人=@"_s,
         u"Select Min(no個人) From tb連絡先"_s},
        {"uRt10 賀状履歴 detail", [] { return rt10Statement(u"賀状履歴"_s, true); },
         u"nk年次,"_s + kFlags + u",bo喪中,sa喪中,sz賀状補足"_s, u"nk年次,bo年賀"_s,
         u"Select R.nk年次, R.bo年賀 From tb賀状履歴 R Where R.no個人=@"_s, u"Select Min(no個人) From tb賀状履歴"_s},
        {"uRt10 賀状履歴 header", [] { return rt10Statement(u"賀状履歴"_s, false); }, u"no個人,sz勤務,sz個人"_s,
         u"no個人,sz勤務"_s, u"Select K.no個人, "_s + kWork + u" From ms個人 K"_s},
        {"uRt10 担当別一覧 header", [] { return rt10Statement(u"担当別一覧"_s, false); }, u"sk担当,sz担当"_s,
         u"sk担当,sz担当"_s, u"Select T.sk担当, T.sz担当 From ms担当 T"_s},
        {"uRt10 勤務先別一覧 header", [] { return rt10Statement(u"勤務先別一覧"_s, false); }, u"sz勤務先"_s,
         u"sz勤務先"_s, u"Select Distinct K.sz勤務先 Collate Binary From ms個人 K"_s},
        {"uRt10 勤務先別一覧 detail", [] { return rt10Statement(u"勤務先別一覧"_s, true); },
         u"no個人,sz勤務,sz個人,sa電話,saFAX,sa郵便,sz住所"_s, u"no個人"_s,
         u"Select K.no個人 From ms個人 K Where K.sz勤務先 = '@' Collate Binary"_s,
         u"Select sz勤務先 From ms個人 Where length(sz勤務先) > 1 Group By sz勤務先 Collate Binary Order By Count(*) Desc "
         u"Limit 1"_s},
        {"uRt10 担当別一覧 detail", [] { return rt10Statement(u"担当別一覧"_s, true); },
         u"no個人,sz勤務,sz個人,sa電話,saFAX,sa郵便,sz住所"_s, u"no個人"_s,
         u"Select K.no個人 From ms個人 K Where K.sk担当 = '@' Collate Binary"_s,
         u"Select sk担当 From ms個人 Where sk担当 Is Not Null Limit 1"_s},
        {"vKhE 敬称", [] { return khEStatement(u"ms敬称"_s); }, u"sk敬称,gs並順,sz補足,dy更新"_s, u"sk敬称"_s,
         u"Select sk敬称 From ms敬称"_s},
        {"vDpm/vDpF list", [] { return personMaintenanceStatement(false); },
         u"no個人,sa個人,sz個人,sz勤務先,sz事業所,sz肩書"_s, u"no個人,sa個人"_s, u"Select no個人, sa個人 From ms個人"_s},
        {"vDpm/vDpF editor", [] { return personMaintenanceStatement(true); }, kPersonCard + u",dy更新"_s,
         u"no個人,sk担当"_s, u"Select K.no個人, K.sk担当"_s + QString::fromUtf16(kStaffed)},
    };
    return statements;
}

class StatementCorpus : public maintenance_testing::MaintenanceTest {};

// An ASSERT ends the whole loop, so the entries after it are not run; a failed EXPECT lets the
// next entry go on. SCOPED_TRACE names the entry in either case.
TEST_F(StatementCorpus, EveryHandedOverStatementRunsAndFindsTheReferenceRows)
{
    for (const CorpusStatement &entry : corpus()) {
        SCOPED_TRACE(entry.source);
        QString sql = entry.statement();
        ASSERT_FALSE(sql.isEmpty());
        // Checked before a value is filled in, so a "_" in the data cannot trip it. A "_" anywhere
        // in the statement counts, even inside a literal.
        EXPECT_FALSE(sql.contains(u'_')) << "a join mark was handed over: " << sql.toStdString();
        QString reference = entry.reference;
        // Both sides get the same value from the practice data, but by different routes: the
        // program's TsCnvSq fills the "?", while plain text replacement fills the "@". An entry
        // without an argument is run as it stands.
        if (!entry.argument.isEmpty()) {
            const QString value = read(entry.argument);
            ASSERT_FALSE(value.isEmpty()) << "the practice data has a value for the placeholder";
            sql = zClt::instance().TsCnvSq(sql, {core::Variant(value)});
            // Apostrophes are doubled for the quoted '@': O'Brien becomes 'O''Brien'. The
            // replacement works on a copy, so value itself stays as read.
            reference.replace(u'@', QString(value).replace(u"'"_s, u"''"_s));
        }

        data::NamedValues first;
        QString names;
        zSvr::instance().R_Clctn(sql, first, &names);
        // The comparison is exact in order and in letter case: saFAX and saFax are different names
        // here, and the two 連絡先一覧 statements do spell it differently.
        EXPECT_EQ(names, entry.columns) << sql.toStdString();

        data::FieldRowArray rows;
        std::int32_t count = 0;
        zSvr::instance().R_Ary(sql, rows, count);
        // Positions come from the names the statement really returned. For 宛名印刷, "sa郵便,sz個人,sk敬称"
        // gives 0, 6 and 7. A name that is absent, or spelled in another case, gives -1 and stops
        // the test before it is used as an index.
        const QStringList columns = names.split(u',');
        std::vector<int> compared;
        for (const QString &column : entry.compared.split(u',')) {
            compared.push_back(int(columns.indexOf(column)));
            ASSERT_GE(compared.back(), 0) << column.toStdString();
        }
        QStringList found;
        for (int r = 0; r < count; ++r) {
            QStringList values;
            for (const int column : compared)
                values << core::CStr(rows(column, r));
            // Joined with "|" to match the separator in the reference's output lines.
            found << values.join(u'|');
        }
        // Each reference row is marked, so that a row of one empty value is a row too.
        const qsizetype columnsAt = reference.startsWith(u"Select Distinct "_s) ? 16 : 7;
        // "Select K.no個人" becomes "Select '#', K.no個人", so a line reads "#|1001" and mid(2) takes
        // the mark off again. After "Select Distinct " the mark must follow the keyword; being the
        // same in each row, it does not change which rows are distinct. Without it, a row of one
        // empty value would be an empty line and SkipEmptyParts would drop it.
        QStringList expected = read(reference.insert(columnsAt, u"'#', "_s)).split(u'\n', Qt::SkipEmptyParts);
        for (QString &line : expected)
            line = line.mid(2).trimmed();
        // Both sides are trimmed alike, because a joined text whose last part is empty ends in a
        // blank: "1001|商事 本社 " must equal the same line without it. Blanks inside a line still
        // count.
        for (QString &line : found)
            line = line.trimmed();
        // Sorting takes row order out of the comparison, so a statement's Order By is not tested
        // here. Repeated rows still count: a join that returned a person twice would fail.
        found.sort();
        expected.sort();
        // Two empty lists would be equal, so this keeps an entry from passing without having
        // compared a row.
        EXPECT_FALSE(expected.isEmpty()) << "the practice data has rows for the statement";
        EXPECT_EQ(found, expected) << sql.toStdString();
    }
}

}  // namespace
