// The start-up hook and the named hooks.
#include "roster/Usr.h"

#include "roster/uBt01.h"
#include "roster/uDn12.h"
#include "roster/uFb10.h"
#include "roster/uFd10.h"
#include "roster/uFe05.h"
#include "roster/uFe00.h"
#include "roster/uFe10.h"
#include "roster/uFs10.h"
#include "roster/uRt10.h"
#include "roster/vKhE.h"
#include "roster/vDpm.h"

#include "admin/Bt01.h"
#include "admin/sbSync.h"

#include "windows/frame/AddressCompletion.h"
#include "windows/ledger/Dn12.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "output/OutputWindows.h"
#include "output/zAte.h"
#include "output/zKtl.h"

#include "search/SharedLookupDialogs.h"
#include "search/zPvt.h"

#include "grids/PivotEngine.h"

#include "platform/address/TableAddressComponent.h"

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

// Built on the first call and kept until the program exits, so the address that install hands to
// the shell stays valid, and with it the single windows remembered in m_singles.
Usr &Usr::instance()
{
    static Usr application;
    return application;
}

// Only connects the parts: objects are handed over by address, while the factories are stored and
// run later, each call making a new object that belongs to whoever asked for it.
void Usr::install()
{
    shell::setApplication(&instance());
    shell::setCompanionTools(&zKtl::link());
    grids::setPivotEngineFactory([] { return std::make_unique<search::zPvt>(); });
    services::setOutputDialogs(&output::OutputWindows::instance());
    services::setLookupDialogs(&shell::fieldLookups());
    search::installSharedDialogs();
    // uDn12 keeps the window it is given and works through it, so the controller must not outlive
    // that window.
    windows::Dn12ControllerFactory::install([](windows::Dn12 &window) { return std::make_unique<uDn12>(window); });
    // This controller is made without its window; the parameter is there only because the
    // factory's signature has it.
    windows::Fs10ControllerFactory::install([](windows::Fs10 &) { return std::make_unique<uFs10>(); });
    windows::Rt10ControllerFactory::install([](windows::Rt10 &) { return std::make_unique<uRt10>(); });
    windows::Fb10ControllerFactory::install([](windows::Fb10 &window) { return std::make_unique<uFb10>(&window); });
    windows::Fe05ControllerFactory::install([](windows::Fe05 &window) { return std::make_unique<uFe05>(&window); });
    windows::Fd10ControllerFactory::install([](windows::Fd10 &window) { return std::make_unique<uFd10>(&window); });
    windows::sbKhEControllerFactory::install([](windows::sbKhE &window) { return std::make_unique<vKhE>(window); });
    windows::Fe10ControllerFactory::install([](windows::Fe10 &) { return std::make_unique<uFe10>(); });
    windows::sbDpmControllerFactory::install([](windows::sbDpm &window) { return std::make_unique<vDpm>(window); });
    windows::sbDpFControllerFactory::install([](windows::sbDpF &window) { return std::make_unique<vDpF>(window); });
    admin::Bt01ControllerFactory::install([](admin::Bt01 &) { return std::make_unique<uBt01>(); });
    admin::sbSync::install();
    admin::Fe00ControllerFactory::install([](admin::Fe00 &) { return std::make_unique<uFe00>(); });
    ::Usr::setHookHandler(
        [](const QString &name, ::Usr::HookArguments &arguments) { instance().usHook(name, arguments); });
    ::Usr::setLookupHandler(&Usr::usLkUp);
    // The tables of the data folder when it holds them; otherwise no completion.
    platform::address::setAddressComponentMaker(
        [] { return platform::address::TableAddressComponent::fromDataFolder(Sys::sUsrFld); });
    // The call on the left returns the slot itself, so the assignment puts the roster's address
    // completion into it.
    windows::usAdComp() = &Usr::usAdComp;
}

void Usr::usStart()
{
    // Comes first, so that the msMbx table has been looked for, and created if need be, before the
    // rest of the start-up runs.
    usMbxTbl();
    Sys::sUsrLvl = QStringLiteral("管理");
    Sys::sFdRel = QString::fromUtf16(kFieldRelations);
    zClt::instance().F_ChkSb({QStringLiteral("Doc"), QStringLiteral("Dbs"), QStringLiteral("宛名印刷")});
    // Only a title with no characters at all gives way to the default; one made of blanks is kept.
    // The result is also the title of a year dialog that is given none.
    const QString title = core::CStr(shell::userSetting(QStringLiteral("sz表題")));
    Sys::sAppTtl = title.isEmpty() ? QString::fromUtf16(kDefaultTitle) : title;
    // Without a main window the menu is left unfilled and the start-up goes on.
    if (shell::aMDI *main = shell::aMDI::instance())
        usJobMnu(*main->jobPanel());
    // The honorific rules (and their columns) must be there before any label is laid out.
    zAte::instance().GetNoSama();
}

// A table that cannot be counted is created; both statements fail quietly when it exists.
void Usr::usMbxTbl()
{
    zSvr &server = zSvr::instance();
    core::Variant count;
    server.R_GtVaL(QStringLiteral("Select Count(*) From msMbx"), count, -1, true);
    // An existing table without rows counts 0 and returns here. Only a negative number, the -1
    // that stands for no count, goes on to create the table.
    if (core::CLng(count, -1) >= 0)
        return;
    // The column types in the server's dialect and in Jet's.
    static const QStringList serverTypes{QStringLiteral(" noMbx int Constraint PrimaryKey Primary Key"),
                                         QStringLiteral(", sa文書 nvarchar(1), no文書 int, sz表題 nvarchar(50)"),
                                         QStringLiteral(", st文書 ntext, dy登録 datetime, dy更新 datetime, no版 int Not Null Default 0)")};
    // Both lists must name the same eight columns in the same order. They differ in more than type
    // names: only the server's forbids null in no版.
    static const QStringList jetTypes{QStringLiteral(" noMbx Long Constraint PrimaryKey Primary Key"),
                                      QStringLiteral(", sa文書 text(1), no文書 long, sz表題 text(50)"),
                                      QStringLiteral(", st文書 memo, dy登録 datetime, dy更新 datetime, no版 long Default 0)")};
    // Kind 3 takes the server's types, and every other kind falls to Jet's.
    const QStringList &types = Sys::iDbKnd == 3 ? serverTypes : jetTypes;
    // Joined with nothing between, because the pieces bring their own commas and the last one the
    // closing parenthesis: "Create Table msMbx( noMbx int ..., sa文書 nvarchar(1), ... Default 0)".
    // A new column has to go before that parenthesis, in both lists.
    const QString create = QStringLiteral("Create Table msMbx(") + types.join(QString());
    server.D_ExeSq(create, nullptr, nullptr, true);
    // Runs after the table is created, since it names two of its columns. The index is not unique,
    // so several rows may share the same sa文書 and no文書.
    server.D_ExeSq(QStringLiteral("Create Index saDoc On msMbx (sa文書 Asc, no文書 Asc)"), nullptr, nullptr, true);
}

}  // namespace roster
