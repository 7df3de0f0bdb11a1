#include "shell/TerminalName.h"

#include "data/zClt.h"
#include "data/zSvr.h"
#include "shell/TerminalRegister.h"

#include "core/Convert.h"
#include "core/DiagnosticLog.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QRandomGenerator>
#include <QUuid>

#include <memory>
#include <optional>

namespace Sys {
namespace {

void log(const QString &message)
{
    core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("provideTerminalName"), message);
}

// The computer's name, shortened so that the token always fits the lock column whole, then a
// token of four letters and digits (no I or O, read as 1 and 0).
QString madeName(int width)
{
    static const QString letters = QStringLiteral("0123456789ABCDEFGHJKLMNPQRSTUVWXYZ");
    QString token;
    for (int i = 0; i < 4; ++i)
        token += letters.at(int(QRandomGenerator::system()->bounded(quint32(letters.size()))));
    QString host = zClt::instance().AsCmpNm();
    if (width > 0)
        host.truncate(qMax(0, width - int(token.size()) - 1));
    return host.isEmpty() ? token : host + u'-' + token;
}

bool isComputersOwn(const QString &name)
{
    return name.compare(zClt::instance().AsCmpNm(), Qt::CaseInsensitive) == 0;
}

QString newFolderId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Whether the folder is the one its name was kept in: the same machine and file-system folder,
// wherever it is now and whatever the computer is called. A place an earlier version kept without
// the identity counts where the computer and the path are the same; a name kept without a place
// is taken as made here.
bool sameFolder(const zClt::TerminalPlace &made, const shell::DataFolder::Identity &here)
{
    if (made.isEmpty())
        return true;
    if (made.identity.isEmpty())
        return made.computer == here.host && made.folder == here.path;
    return shell::DataFolder::Identity::fromKey(made.identity, made.computer, made.folder).sameFolder(here);
}

// A folder found to be another than the one its name was kept in was moved, and keeps the name,
// or copied: the copy needs a name of its own, or it and the folder it came from would lock as
// one terminal. Only the user knows which; without an answer it counts as copied.
bool answeredMoved(const QString &kept, const zClt::TerminalPlace &made, const shell::DataFolder::Identity &here)
{
    bool copied = false;
    syMsgBox(QStringLiteral("問合:このﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + here.path + QStringLiteral(")の端末名 ") + kept +
                 QStringLiteral(" は、ｺﾝﾋﾟｭｰﾀｰ ") + made.computer + QStringLiteral(" の ") + made.folder +
                 QStringLiteral(" で付けたものです\rﾌｫﾙﾀﾞを移動したのであれば｢はい｣: 端末名をそのまま使います\r"
                                "複写したのであれば｢いいえ｣: このﾌｫﾙﾀﾞに新しい端末名を付けます\r"
                                "複写したﾌｫﾙﾀﾞが元と同じ端末名では、二つの端末が一つとして登録をﾛｯｸします"),
             &copied, QString());
    if (copied)
        log(QStringLiteral("the data folder was copied from %1 on %2: %3 stays the name of that folder")
                .arg(made.folder, made.computer, kept));
    return !copied;
}

// Whether the folder keeps its name: asked where the folder is another than the one the name was
// kept in, or where the database has the name registered for another folder. A copy is given an
// id of its own and none of the databases of the folder it came from; a folder moved takes its
// name back on the database.
bool keepsName(const QString &kept, zClt::TerminalPlace &place, const shell::DataFolder::Identity &here,
               shell::TerminalRegister *names)
{
    const std::optional<QString> owner = names ? names->ownerOf(kept) : std::nullopt;
    const bool anotherFolders = owner && !owner->isEmpty() && *owner != place.id;
    if (sameFolder(place, here) && !anotherFolders)
        return true;
    if (!answeredMoved(kept, place, here)) {
        place.id = newFolderId();
        place.databases.clear();
        return false;
    }
    if (anotherFolders && !names->assign(kept, place.id))
        log(QStringLiteral("the terminal name %1 could not be taken back on the main database").arg(kept));
    return true;
}

NameClaim nameClaim(shell::TerminalRegister::Claim claim)
{
    switch (claim) {
    case shell::TerminalRegister::Claim::Claimed:
        return NameClaim::Claimed;
    case shell::TerminalRegister::Claim::InUse:
        return NameClaim::InUse;
    case shell::TerminalRegister::Claim::Unavailable:
        break;
    }
    return NameClaim::Unavailable;
}

}  // namespace

int lockColumnWidth()
{
    core::Variant format;
    zSvr::instance().R_PAry(QStringLiteral("Select sFrmt From dbDomn Where sDomn='") + sCol排他 + u'\'', format);
    const QString text = core::CStr(format);
    const qsizetype star = text.indexOf(u'*');
    if (star < 0)
        return 0;
    return qMax(0, int(core::CInt(core::Val(text.mid(star + 1)))));
}

QString terminalFolderId(zClt::TerminalRow &row)
{
    if (row.place.id.isEmpty()) {
        row.place.id = newFolderId();
        if (!zClt::instance().storeTerminalName(row.name, row.place))
            log(QStringLiteral("the id of the data folder could not be kept in the local database"));
    }
    return row.place.id;
}

QString terminalFolderId()
{
    zClt::TerminalRow row = zClt::instance().terminalRow();
    return terminalFolderId(row);
}

NameClaim claimTerminalName(const QString &name)
{
    if (isComputersOwn(name))
        return NameClaim::ComputersOwn;
    const std::shared_ptr<data::Connection> main = zSvr::instance().connection();
    if (!main)
        return NameClaim::Unavailable;
    shell::TerminalRegister names(*main);
    if (!names.prepare())
        return NameClaim::Unavailable;
    return nameClaim(names.claim(name, terminalFolderId(), lockColumnWidth(), false));
}

zClt::TerminalRow provideTerminalName(const shell::DataFolder::Identity &here, int width)
{
    zClt::TerminalRow row = zClt::instance().terminalRow();
    zClt::TerminalPlace &place = row.place;
    QString kept = row.name;
    if (isComputersOwn(kept))
        kept.clear();
    if (place.id.isEmpty())
        place.id = newFolderId();
    const std::shared_ptr<data::Connection> main = zSvr::instance().connection();
    std::optional<shell::TerminalRegister> names;
    if (main && !names.emplace(*main).prepare())
        log(QStringLiteral("the register of terminal names cannot be made on the main database"));
    if (!kept.isEmpty() && !keepsName(kept, place, here, names ? &*names : nullptr))
        kept.clear();
    place.computer = here.host;
    place.folder = here.path;
    place.identity = here.key();
    const auto claim = [&](const QString &name, bool takeUnowned) {
        return names ? nameClaim(names->claim(name, place.id, width, takeUnowned)) : NameClaim::Unavailable;
    };
    QString name;
    if (!kept.isEmpty()) {
        const NameClaim keptClaim = claim(kept, true);
        if (keptClaim == NameClaim::InUse)
            log(QStringLiteral("the terminal name %1 is another data folder's: this one is given a name of its own").arg(kept));
        else
            name = kept;
        if (keptClaim == NameClaim::Unavailable)
            log(QStringLiteral("the terminal name %1 could not be registered on the main database").arg(kept));
    }
    for (int attempt = 0; attempt < 20 && name.isEmpty(); ++attempt) {
        const QString candidate = madeName(width);
        switch (claim(candidate, false)) {
        case NameClaim::Claimed:
            name = candidate;
            break;
        case NameClaim::InUse:
        case NameClaim::ComputersOwn:
            break;
        case NameClaim::Unavailable:
            // The token alone keeps it apart from the names in use.
            log(QStringLiteral("the terminal name %1 could not be registered on the main database").arg(candidate));
            name = candidate;
            break;
        }
    }
    if (!name.isEmpty())
        sTrmNm = name;  // else the computer's name stays
    // The database open now, where this run's locks are taken, kept in the same write.
    const QString open = zSvr::instance().address();
    if (main && !place.databases.contains(open))
        place.databases.prepend(open);
    row.name = name;
    return row;
}

bool keepTerminalRow(const zClt::TerminalRow &row)
{
    if (zClt::instance().storeTerminalName(row.name, row.place))
        return true;
    log(QStringLiteral("the terminal name %1 could not be kept in the local database").arg(row.name));
    return false;
}

void terminalRowLost(const core::WriteFailure &failure)
{
    log(QStringLiteral("the terminal row could not be kept in the local database: ") + failure.message());
}

void syTrmLen(int length)
{
    if (length <= 0 || length >= sTrmNm.size())
        return;
    syMsgBox(QStringLiteral("ｺﾝﾋﾟｭｰﾀｰ名( ") + sTrmNm + QStringLiteral(")の文字数が設定(") + QString::number(length)
                 + QStringLiteral(") より長いので､切捨てられます"),
             nullptr, QString());
    sTrmNm.truncate(length);
}

}  // namespace Sys
