// The named hooks the roster answers: the end of the program, the default settings text, the
// help page of the current job and the cells of the carry-over groups. Names are compared
// exactly; every other name leaves the arguments as they are, so that the raiser keeps its own
// default.
#include "roster/Usr.h"

#include "data/zClt.h"

#include "output/zAte.h"
#include "output/zKtl.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "core/yIni.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace roster {

namespace {

// The person slip's carry-over groups and the cells each stands for.
const std::vector<std::pair<QString, QString>> &carryGroups()
{
    static const std::vector<std::pair<QString, QString>> groups{
        {QStringLiteral("勤務先"), QStringLiteral("sz勤務先,sz事業所,sa郵便,sz住所1,sz住所2,saMap")},
        {QStringLiteral("敬称"), QStringLiteral("sk敬称")},
        {QStringLiteral("担当"), QStringLiteral("sk担当,sz担当")},
        {QStringLiteral("継承"), QStringLiteral("sb継承")},
        {QStringLiteral("区分1"), QStringLiteral("sk区分1")},
        {QStringLiteral("区分2"), QStringLiteral("sk区分2")},
        {QStringLiteral("Gift･賀状"), QStringLiteral("bo中元,bo歳暮,bo年賀,bo暑中,bo中元U,bo歳暮U,bo年賀U,bo暑中U")}};
    return groups;
}

// The cells of the chosen groups in the order of the list; a piece is matched as it stands,
// blanks included, and a group not known adds nothing.
QString carryFields(const QString &chosen)
{
    QString fields;
    for (const QString &piece : chosen.split(u',')) {
        for (const auto &[name, cells] : carryGroups()) {
            if (name == piece)
                fields += cells + u',';
        }
    }
    zClt::instance().T_DelRwd(fields, QStringLiteral(","));
    return fields;
}

// The help page code of each job; a job without one keeps the shell's own page.
QString helpPageCode(const QString &job)
{
    static const std::vector<std::pair<const char16_t *, std::vector<const char16_t *>>> codes{
        {u"kd", {u"個人台帳"}},
        {u"kj", {u"個人住所"}},
        {u"ai", {u"宛名印刷"}},
        {u"tn", {u"届先確認", u"年賀確認"}},
        {u"gf", {u"賀状ﾌﾗｸﾞ"}},
        {u"nk", {u"年次更新"}},
        {u"lt",
         {u"勤務先一覧", u"住所一覧", u"電話等の一覧", u"賀状等一覧", u"連絡先一覧", u"担当別一覧", u"勤務先別一覧",
          u"ﾕｰｻﾞｰﾘｽﾄ", u"賀状履歴"}},
        {u"mt", {u"区分1", u"区分2", u"敬称", u"連絡区分", u"担当者"}},
        {u"uy", {u"ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定", u"環境設定", u"一括"}}};
    for (const auto &[code, jobs] : codes) {
        for (const char16_t *name : jobs) {
            if (job == QStringView(name))
                return QString::fromUtf16(code);
        }
    }
    return QString();
}

// The shell wrote the settings file before it raised the end hook: what the program holds for
// the whole run is released here, and a later request makes it afresh.
void releaseForTheEnd()
{
    core::yIni::release();
    zKtl::release();
    zAte::release();
    Usr::releaseAddressComponent();
}

}  // namespace

void Usr::usHook(const QString &name, std::vector<core::Variant> &arguments)
{
    if (name == u"EndJob") {
        releaseForTheEnd();
    } else if (name == u"GtUsrIni") {
        if (!arguments.empty())
            arguments[0] = QString::fromUtf16(kDefaultSettings);
    } else if (name == u"WebHelp") {
        const QString code = helpPageCode(Sys::sActJob);
        if (!code.isEmpty() && !arguments.empty())
            arguments[0] = QStringLiteral("pub/zelta-") + code;
    } else if (name == u"GtCrryFd") {
        if (arguments.size() > 1)
            arguments[1] = carryFields(core::CStr(arguments[0]));
    }
}

}  // namespace roster
