// The start-up hook and the named hooks.
#include "roster/Usr.h"

#include "roster/uDn12.h"
#include "roster/uFb10.h"
#include "roster/uFd10.h"
#include "roster/uFe05.h"
#include "roster/uFe10.h"
#include "roster/uFs10.h"
#include "roster/uRt10.h"
#include "roster/vKhE.h"
#include "roster/vDpm.h"

#include "windows/Dn12.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "output/OutputWindows.h"
#include "output/zAte.h"
#include "output/zKtl.h"

#include "search/SharedLookupDialogs.h"
#include "search/zPvt.h"

#include "grids/PivotEngine.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "services/OutputDialogs.h"
#include "shell/CompanionTools.h"
#include "shell/FieldLookups.h"
#include "shell/UserSettings.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace roster {

Usr &Usr::instance()
{
    static Usr application;
    return application;
}

void Usr::install()
{
    shell::setApplication(&instance());
    shell::setCompanionTools(&zKtl::link());
    grids::setPivotEngineFactory([] { return std::make_unique<search::zPvt>(); });
    services::setOutputDialogs(&output::OutputWindows::instance());
    services::setLookupDialogs(&shell::fieldLookups());
    search::installSharedDialogs();
    windows::Dn12ControllerFactory::install([](windows::Dn12 &window) { return std::make_unique<uDn12>(window); });
    windows::Fs10ControllerFactory::install([](windows::Fs10 &) { return std::make_unique<uFs10>(); });
    windows::Rt10ControllerFactory::install([](windows::Rt10 &) { return std::make_unique<uRt10>(); });
    windows::Fb10ControllerFactory::install([](windows::Fb10 &) { return std::make_unique<uFb10>(); });
    windows::Fe05ControllerFactory::install([](windows::Fe05 &) { return std::make_unique<uFe05>(); });
    windows::Fd10ControllerFactory::install([](windows::Fd10 &) { return std::make_unique<uFd10>(); });
    windows::sbKhEControllerFactory::install([](windows::sbKhE &) { return std::make_unique<vKhE>(); });
    windows::Fe10ControllerFactory::install([](windows::Fe10 &) { return std::make_unique<uFe10>(); });
    windows::sbDpmControllerFactory::install([](windows::sbDpm &window) { return std::make_unique<vDpm>(window); });
    windows::sbDpFControllerFactory::install([](windows::sbDpF &window) { return std::make_unique<vDpF>(window); });
    ::Usr::setHookHandler(
        [](const QString &name, ::Usr::HookArguments &arguments) { instance().usHook(name, arguments); });
}

void Usr::usStart()
{
    usMbxTbl();
    // The honorific list (and its columns) must be there before any label is laid out.
    zAte::instance().GetNoSama();
    Sys::sUsrLvl = QStringLiteral("管理");
    Sys::sFdRel = QString::fromUtf16(kFieldRelations);
    zClt::instance().F_ChkSb({QStringLiteral("Doc"), QStringLiteral("Dbs"), QStringLiteral("宛名印刷")});
    const QString title = core::CStr(shell::userSetting(QStringLiteral("sz表題")));
    Sys::sAppTtl = title.isEmpty() ? QString::fromUtf16(kDefaultTitle) : title;
    if (shell::aMDI *main = shell::aMDI::instance())
        usJobMnu(*main->jobPanel());
}

// A table that cannot be counted is created; both statements fail quietly when it exists.
void Usr::usMbxTbl()
{
    zSvr &server = zSvr::instance();
    core::Variant count;
    server.R_GtVaL(QStringLiteral("Select Count(*) From msMbx"), count, -1, true);
    if (core::CLng(count, -1) >= 0)
        return;
    // The column types in the server's dialect and in Jet's.
    static const QStringList serverTypes{QStringLiteral(" noMbx int Constraint PrimaryKey Primary Key"),
                                         QStringLiteral(", sa文書 nvarchar(1), no文書 int, sz表題 nvarchar(50)"),
                                         QStringLiteral(", st文書 ntext, dy登録 datetime, dy更新 datetime)")};
    static const QStringList jetTypes{QStringLiteral(" noMbx Long Constraint PrimaryKey Primary Key"),
                                      QStringLiteral(", sa文書 text(1), no文書 long, sz表題 text(50)"),
                                      QStringLiteral(", st文書 memo, dy登録 datetime, dy更新 datetime)")};
    const QStringList &types = Sys::iDbKnd == 3 ? serverTypes : jetTypes;
    const QString create = QStringLiteral("Create Table msMbx(") + types.join(QString());
    server.D_ExeSq(create, nullptr, nullptr, true);
    server.D_ExeSq(QStringLiteral("Create Index saDoc On msMbx (sa文書 Asc, no文書 Asc)"), nullptr, nullptr, true);
}

namespace {

// The person slip's carry-over groups and the cells each stands for.
const std::vector<std::pair<QString, QString>> &carryGroups()
{
    static const std::vector<std::pair<QString, QString>> groups{
        {QStringLiteral("勤務先"), QStringLiteral("sz勤務先,sz事業所,sa郵便, sz住所1, sz住所2, saMap")},
        {QStringLiteral("敬称"), QStringLiteral("sk敬称")},
        {QStringLiteral("担当"), QStringLiteral("sk担当,sz担当")},
        {QStringLiteral("継承"), QStringLiteral("sb継承")},
        {QStringLiteral("区分1"), QStringLiteral("sk区分1")},
        {QStringLiteral("区分2"), QStringLiteral("sk区分2")},
        {QStringLiteral("Gift･賀状"), QStringLiteral("bo中元,bo歳暮,bo年賀,bo暑中,bo中元U,bo歳暮U,bo年賀U,bo暑中U")}};
    return groups;
}

// The cells of the chosen groups, in the order of the list; a group not known adds nothing.
QString carryFields(const QString &chosen)
{
    QStringList fields;
    for (const QString &group : chosen.split(u',')) {
        for (const auto &[name, cells] : carryGroups()) {
            if (name == group.trimmed())
                fields << cells;
        }
    }
    return fields.join(u',');
}

}  // namespace

// "EndJob" releases what the application holds for the whole run; "GtCrryFd" answers the cells
// of the carry-over groups in element 0 into element 1; "usLkUp" offers the roster's pick lists;
// "D_Sync" and every other hook ask nothing of this application yet.
void Usr::usHook(const QString &name, std::vector<core::Variant> &arguments)
{
    if (name == u"GtCrryFd" && arguments.size() > 1)
        arguments[1] = carryFields(core::CStr(arguments[0]));
    if (name == u"usLkUp" && arguments.size() > 5) {
        QString sql = core::CStr(arguments[3]), next = core::CStr(arguments[5]);
        std::int16_t state = core::CInt(arguments[4], 0);
        usLkUp(core::CStr(arguments[0]), core::CStr(arguments[1]), core::CStr(arguments[2]), sql, state, next);
        arguments[3] = sql;
        arguments[4] = state;
        arguments[5] = next;
    }
    if (name == u"EndJob") {
        zKtl::release();
        zAte::release();
    }
    if (name == u"GtUsrIni" && !arguments.empty())
        arguments[0] = QString::fromUtf16(kDefaultSettings);
}

}  // namespace roster
