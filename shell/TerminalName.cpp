#include "shell/TerminalName.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/DiagnosticLog.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QRandomGenerator>

#include <cstdint>

namespace Sys {
namespace {

const QString kRegister = QStringLiteral("ka端末");

void log(const QString &message)
{
    core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("provideTerminalName"), message);
}

// The length the lock column's format allows (the number after its "*"), 0 for no limit.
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

// The names registered that lock as this one: the lock column holds a name's first characters
// only, so names alike in those are one terminal's. -1 when the names cannot be read.
int registrations(const QString &name)
{
    zSvr &server = zSvr::instance();
    const int width = lockColumnWidth();
    const QString registered = width > 0 ? QStringLiteral("Left(sa端末, %1)").arg(width) : QStringLiteral("sa端末");
    QString sql = QStringLiteral("Select Count(*) From ") + kRegister + QStringLiteral(" Where ") + registered
                  + QStringLiteral("='?'");
    server.T_CnvSq(sql, {core::Variant(width > 0 ? name.left(width) : name)});
    core::Variant count;
    server.R_GtVaL(sql, count, std::int32_t(-1), true);
    return int(core::CLng(count, -1));
}

// A database made before the names were kept gets the table at its first connection here.
void makeRegister()
{
    const QString column = iDbKnd == 3 ? QStringLiteral("nvarchar(32)") : QStringLiteral("Text(32)");
    zSvr::instance().D_ExeSq(QStringLiteral("Create Table ") + kRegister + QStringLiteral(" (sa端末 ") + column
                                 + QStringLiteral(" Not Null Constraint PrimaryKey Primary Key)"),
                             nullptr, nullptr, true);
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

// Whether the folder's name is its own where the folder is now. A folder found elsewhere than its
// name was made was moved, and keeps the name, or copied: the copy needs a name of its own, or it
// and the folder it came from would lock as one terminal. Only the user knows which. A name an
// earlier version kept, without its place, is taken as made here.
bool keptHere(const QString &kept)
{
    zClt &local = zClt::instance();
    const zClt::TerminalPlace made = local.terminalNamePlace();
    const zClt::TerminalPlace here = local.thisPlace();
    if (made == here)
        return true;
    if (!made.isEmpty()) {
        bool copied = false;
        syMsgBox(QStringLiteral("問合:このﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + here.folder + QStringLiteral(")の端末名 ") + kept +
                     QStringLiteral(" は、ｺﾝﾋﾟｭｰﾀｰ ") + made.computer + QStringLiteral(" の ") + made.folder +
                     QStringLiteral(" で付けたものです\rﾌｫﾙﾀﾞを移動したのであれば｢はい｣: 端末名をそのまま使います\r"
                                    "複写したのであれば｢いいえ｣: このﾌｫﾙﾀﾞに新しい端末名を付けます\r"
                                    "複写したﾌｫﾙﾀﾞが元と同じ端末名では、二つの端末が一つとして登録をﾛｯｸします"),
                 &copied, QString());
        if (copied) {
            log(QStringLiteral("the data folder was copied from %1 on %2: %3 stays the name of that folder")
                    .arg(made.folder, made.computer, kept));
            return false;
        }
    }
    if (!local.storeTerminalName(kept))
        log(QStringLiteral("the place of the terminal name %1 could not be kept in the local database").arg(kept));
    return true;
}

}  // namespace

NameClaim claimTerminalName(const QString &name)
{
    if (isComputersOwn(name))
        return NameClaim::ComputersOwn;
    if (registrations(name) < 0)
        makeRegister();
    const int before = registrations(name);
    if (before < 0)
        return NameClaim::Unavailable;
    if (before > 0)
        return NameClaim::InUse;
    bool failed = false;
    std::int32_t added = 0;
    zSvr::instance().D_ExeSq(QStringLiteral("Insert Into ") + kRegister + QStringLiteral(" (sa端末) Values (?)"),
                             {core::Variant(name)}, &failed, &added, true);
    if (!failed && added == 1)
        return NameClaim::Claimed;
    // Another terminal may have taken it at the same moment: the key refuses the second.
    return registrations(name) > 0 ? NameClaim::InUse : NameClaim::Unavailable;
}

void provideTerminalName()
{
    zClt &local = zClt::instance();
    QString kept = local.storedTerminalName();
    if (!kept.isEmpty() && !isComputersOwn(kept) && !keptHere(kept))
        kept.clear();
    const NameClaim keptClaim = kept.isEmpty() ? NameClaim::ComputersOwn : claimTerminalName(kept);
    if (keptClaim != NameClaim::ComputersOwn) {
        sTrmNm = kept;
        if (keptClaim == NameClaim::Unavailable)
            log(QStringLiteral("the terminal name %1 could not be registered on the main database").arg(kept));
        return;
    }
    const int width = lockColumnWidth();
    QString name;
    for (int attempt = 0; attempt < 20 && name.isEmpty(); ++attempt) {
        const QString candidate = madeName(width);
        switch (claimTerminalName(candidate)) {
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
    if (name.isEmpty())
        return;  // the computer's name stays
    sTrmNm = name;
    if (!local.storeTerminalName(name))
        log(QStringLiteral("the terminal name %1 could not be kept in the local database").arg(name));
}

void syTrmLen()
{
    const int length = lockColumnWidth();
    if (length <= 0 || length >= sTrmNm.size())
        return;
    syMsgBox(QStringLiteral("ｺﾝﾋﾟｭｰﾀｰ名( ") + sTrmNm + QStringLiteral(")の文字数が設定(") + QString::number(length)
                 + QStringLiteral(") より長いので､切捨てられます"),
             nullptr, QString());
    sTrmNm.truncate(length);
}

}  // namespace Sys
