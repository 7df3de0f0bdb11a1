#include "admin/LogList.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QListWidget>

namespace admin {
namespace {

// False with the local database's file and the reason when the line could not be kept.
bool storeLogLine(const QString &line, core::WriteFailure &refused)
{
    platform::db::Database *local = zClt::instance().oLcDb();
    if (!local) {
        refused = {QString(), QStringLiteral("ﾛｰｶﾙﾃﾞｰﾀｰﾍﾞｰｽが開いていません")};
        return false;
    }
    if (local->execute(QStringLiteral(" Insert Into zLog (sMSG) Values (?) "), {core::Variant(line)}))
        return true;
    refused = {local->path(), local->lastError().message};
    return false;
}

}  // namespace

void addLogLine(QListWidget &list, const QString &line, bool store, const core::ErrorReporter &reporter)
{
    list.addItem(line);
    const int shown = list.count() - 1;
    if (core::WriteFailure refused; store && !storeLogLine(line, refused)) {
        reporter.report(QStringLiteral("LstMsg"), refused.reason);
        list.addItem(QStringLiteral("  (この行はﾛｸﾞに記録できませんでした: ") + refused.message() + u')');
    }
    list.addItem(QString());
    list.setCurrentRow(shown);
    // The user's input runs too: the stop of a running batch is one of it, and every other
    // command is refused while a job keeps the program busy.
    QCoreApplication::processEvents();
}

}  // namespace admin
