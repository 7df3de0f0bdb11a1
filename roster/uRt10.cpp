#include "roster/uRt10.h"

#include "roster/JoinMarks.h"
#include "roster/Usr.h"

#include "core/Sys.h"

namespace roster {
namespace {

struct ReportJob {
    const char16_t *job;
    const char16_t *conditions;  // nullptr: the standard person conditions
    std::initializer_list<const char16_t *> header;
    std::initializer_list<const char16_t *> detail;
    const char16_t *places;
    const char16_t *sort;
};

// A person in the report's seven columns: the header of 連絡先一覧, the detail of the groups.
constexpr char16_t kPersonColumns[] = u"Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務"
                                      u", K.sz個人, K.sa電話, K.saFAX, K.sa郵便, K.sz住所1_K.sz住所2 As sz住所";

const ReportJob kReportJobs[] = {
    {u"連絡先一覧", nullptr,
     {kPersonColumns, u" From ms個人 K"},
     // The empty name column is named as the person's name, so that its caption is the label's.
     {u"Select R.sk連絡, R.sz勤務先_R.sz事業所_ R.sz肩書 As sz勤務, '' As sz個人",
      u", R.sa電話, '' As saFax, R.sa郵便, R.sz住所1_R.sz住所2 As sz住所",
      u" From tb連絡先 R Where R.no個人= ? Order By R.gs並順 "},
     u"1>No|2>勤務|3>お名前|4>電話|5>Fax|6>郵便番号|7>住所", u"K.no個人, K.sz勤務先, K.sa個人"},
    {u"賀状履歴", nullptr,
     {u"Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務, K.sz個人", u" From ms個人 K"},
     {u"Select R.nk年次, R.bo中元, R.bo中元U, R.bo歳暮, R.bo歳暮U, R.bo年賀, R.bo年賀U, R.bo暑中, R.bo暑中U",
      u", R.bo喪中, R.sa喪中, R.sz賀状補足", u" From tb賀状履歴 R Where R.no個人 = ? Order By R.nk年次 "},
     u"1>No|2-9>勤務|10-13>お名前", u"K.no個人, K.sz勤務先, K.sa個人"},
    {u"勤務先別一覧", u"勤務先,,K.sz勤務先", {u"Select K.sz勤務先 From ms個人 K Group By K.sz勤務先"},
     {kPersonColumns, u" From ms個人 K Where K.sz勤務先='?'"}, u"2>勤務", u"K.sz勤務先"},
    {u"担当別一覧", u"担当,ｺｰﾄﾞ,T.sk担当/担当,No,T.sz担当/", {u"Select T.sk担当, T.sz担当 From ms担当 T"},
     {kPersonColumns, u" From ms個人 K Where K.sk担当='?'"}, u"1>ｺｰﾄﾞ|2>担当名", u"T.sk担当, T.sz担当"},
};

// The pieces joined; every "_" joins two columns with a blank between them.
QString reportQuery(std::initializer_list<const char16_t *> pieces)
{
    QString sql;
    for (const char16_t *piece : pieces)
        sql += QString::fromUtf16(piece);
    return joinMarks(sql).trimmed();
}

}  // namespace

// The same answer on every call: at set-up and for the screen description.
void uRt10::SetUsr(QString &sQH, QString &sQM, QString &sPs, QString &sJk, QString &sJK1, QString &sJK2,
                   std::int32_t &, QString &sSrt)
{
    sJK1.clear();
    sJK2.clear();
    for (const ReportJob &report : kReportJobs) {
        if (Sys::sActJob != QString::fromUtf16(report.job))
            continue;
        sJk = report.conditions ? QString::fromUtf16(report.conditions) : Usr::usLstCols();
        sQH = reportQuery(report.header);
        sQM = reportQuery(report.detail);
        sPs = QString::fromUtf16(report.places);
        sSrt = QString::fromUtf16(report.sort);
        return;
    }
}

}  // namespace roster
