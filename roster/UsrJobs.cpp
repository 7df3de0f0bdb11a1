// The job menu and the window of each job.
#include "roster/Usr.h"

#include "admin/Bt01.h"
#include "admin/Fe00.h"
#include "admin/Nt01.h"

#include "windows/batch/Fb10.h"
#include "windows/ledger/Dn12.h"
#include "windows/lists/Fd10.h"
#include "windows/lists/Fs10.h"
#include "windows/lists/Rt10.h"
#include "windows/tables/Fe05.h"
#include "windows/tables/Fe10.h"

#include "shell/aJob.h"

#include <QStringList>

namespace roster {
namespace {

// jobWindow compares names exactly, half-width kana included, so a name changed here but not in
// kWindows falls through to Fe10, whatever its caption says.
struct Job {
    const char16_t *name;     // nullptr: a separator
    const char16_t *caption;
};

struct Group {
    const char16_t *caption;
    // An initializer_list only refers to its array. Braced directly into kMenu, the array lives as
    // long as the table; a Group assigned from a temporary list would be left pointing at nothing.
    std::initializer_list<Job> jobs;
};

const Job kSeparator{nullptr, nullptr};

const Group kMenu[] = {
    {u"名簿管理",
     {{u"個人台帳", u"個人名簿メンテナンス"}, {u"個人住所", u"個人住所メンテナンス"}, kSeparator,
      {u"宛名印刷", u"宛名印刷"}, {u"宛名ﾁｪｯｸﾘｽﾄ", u"宛名チェックリスト"}, kSeparator,
      {u"届先確認", u"進物・賀状の届先確認リスト"}, {u"年賀確認", u"年賀状の届先確認リスト"}, kSeparator,
      {u"賀状ﾌﾗｸﾞ", u"進物・賀状のフラグのメンテナンス"}, {u"年次更新", u"進物・賀状のフラグの年次更新"}}},
    {u"一覧ﾘｽﾄ",
     {{u"勤務先一覧", u"名簿の勤務先・担当 一覧リスト"}, {u"住所一覧", u"名簿の住所 一覧リスト"},
      {u"電話等の一覧", u"名簿の電話・ＦＡＸ・メール 一覧リスト"}, {u"賀状等一覧", u"個人の連絡先 一覧リスト"},
      kSeparator, {u"連絡先一覧", u"個人の連絡先 一覧リスト"}, {u"担当別一覧", u"担当別の住所 一覧リスト"},
      {u"勤務先別一覧", u"勤務先別の住所 一覧リスト"}, kSeparator, {u"ﾕｰｻﾞｰﾘｽﾄ", u"ユーザー指定項目のリスト"},
      kSeparator, {u"賀状履歴", u"賀状履歴"}}},
    {u"ﾏｽﾀｰ",
     {{u"区分1", u"区分1マスタメンテナンス"}, {u"区分2", u"区分2マスタメンテナンス"}, {u"敬称", u"敬称マスタメンテナンス"},
      {u"連絡区分", u"連絡区分マスタメンテナンス"}, kSeparator, {u"担当者", u"担当者マスタメンテナンス"}}},
    {u"運用",
     {{u"ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定", u"ネットワークとデーターベースの設定"}, {u"環境設定", u"運用環境設定"},
      {u"一括", u"データー一括処理"}}},
};

struct WindowRule {
    std::initializer_list<const char16_t *> jobs;
    // With single set, m_singles keeps one window for the kind and not for the job, so several
    // jobs in one such rule would share a window.
    Usr::JobWindow window;
};

// Tested in this order; any other job gets a new Fe10.
const WindowRule kWindows[] = {
    {{u"個人台帳"}, {Usr::WindowKind::Dn12, true}},
    {{u"住所一覧", u"賀状等一覧", u"宛名印刷", u"勤務先一覧", u"電話等の一覧", u"ﾕｰｻﾞｰﾘｽﾄ"}, {Usr::WindowKind::Fs10, false}},
    {{u"連絡先一覧", u"担当別一覧", u"勤務先別一覧", u"賀状履歴"}, {Usr::WindowKind::Rt10, false}},
    {{u"届先確認", u"年賀確認"}, {Usr::WindowKind::Fd10, false}},
    {{u"年次更新"}, {Usr::WindowKind::Fb10, true}},
    {{u"一括"}, {Usr::WindowKind::Bt01, true}},
    {{u"環境設定"}, {Usr::WindowKind::Fe00, true}},
    {{u"ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定"}, {Usr::WindowKind::Nt01, true}},
    {{u"賀状ﾌﾗｸﾞ"}, {Usr::WindowKind::Fe05, true}},
};

}  // namespace

void Usr::usJobMnu(shell::aJob &panel)
{
    // The table's order is the panel's order: a heading goes out before its own jobs, and a null
    // name becomes the aMnu call without arguments.
    for (const Group &group : kMenu) {
        panel.aGrp(QString::fromUtf16(group.caption));
        for (const Job &job : group.jobs) {
            if (job.name)
                panel.aMnu(QString::fromUtf16(job.name), QString::fromUtf16(job.caption));
            else
                panel.aMnu();
        }
    }
}

// The first rule that names the job decides. For example, 年次更新 passes four rules and matches the
// fifth, which gives a single Fb10.
Usr::JobWindow Usr::jobWindow(const QString &job)
{
    for (const WindowRule &rule : kWindows) {
        for (const char16_t *name : rule.jobs) {
            if (job == QString::fromUtf16(name))
                return rule.window;
        }
    }
    // 個人住所, 宛名ﾁｪｯｸﾘｽﾄ and the five master jobs end here, and so does an empty or unknown name: no
    // job is refused at this point.
    return {WindowKind::Fe10, false};
}

QWidget *Usr::usJobFrm(const QString &job)
{
    const JobWindow window = jobWindow(job);
    if (!window.single)
        return makeWindow(window.kind);
    // Held by reference, so that the window made below is remembered under its kind for the next
    // request.
    QPointer<QWidget> &single = m_singles[window.kind];
    // A QPointer turns null when its widget is destroyed, so a deleted window is made again, while
    // one that still exists, even hidden, is returned as it is.
    if (!single)
        single = makeWindow(window.kind);
    return single;
}

// Until a kind is built, its jobs have no window and the job panel says so.
QWidget *Usr::makeWindow(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Dn12: return new windows::Dn12;
    case WindowKind::Fs10: return new windows::Fs10;
    case WindowKind::Rt10: return new windows::Rt10;
    case WindowKind::Fb10: return new windows::Fb10;
    case WindowKind::Fe05: return new windows::Fe05;
    case WindowKind::Fd10: return new windows::Fd10;
    case WindowKind::Fe10: return new windows::Fe10;
    case WindowKind::Bt01: return new admin::Bt01;
    case WindowKind::Fe00: return new admin::Fe00;
    case WindowKind::Nt01: return new admin::Nt01;
    // usJobFrm passes this null on to its caller; for a single kind the slot stays null, so the
    // next request tries again.
    default: return nullptr;
    }
}

QString Usr::usLstCols()
{
    // Entries are parted by slashes and hold three parts parted by commas, the last being a column
    // of ms個人 under the alias K, which the statement using this list must declare. In ",受,K.bo中元U"
    // the first part is empty but its comma stays.
    return QStringLiteral("登録,No,K.no個人/担当,ｺｰﾄﾞ,K.sk担当/") +
           QStringLiteral("区分1,,K.sk区分1/区分2,,K.sk区分2/要確認,,K.bo確認/ｷｰﾜｰﾄﾞ,,K.saKwd/") +
           QStringLiteral("勤務先,,K.sz勤務先/お名前,,K.sz個人/,ｶﾅ,K.sa個人/敬称,,K.sk敬称/") + QStringLiteral("喪中,,K.bo喪中/") +
           QStringLiteral("中元,出,K.bo中元/,受,K.bo中元U/歳暮,出,K.bo歳暮/,受,K.bo歳暮U/") +
           QStringLiteral("年賀,出,K.bo年賀/,受,K.bo年賀U/暑中,出,K.bo暑中/,受,K.bo暑中U/") +
           QStringLiteral("継承,,K.sb継承/郵便番号,,K.sa郵便/住所,,K.sz住所1");
}

}  // namespace roster
