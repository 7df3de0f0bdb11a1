#include "shell/LeftLocks.h"

#include "data/StoredRecords.h"

#include "core/Messages.h"
#include "core/Sys.h"

#include <QMap>

namespace Sys {
namespace {

// Enough keys to find the records again; the rest are counted.
constexpr qsizetype kKeysNamed = 20;

// A table as the user knows it: its name less its two-letter kind ("ms個人" is 個人).
QString tableCaption(const QString &table)
{
    return table.size() > 2 && table.at(0).isLower() && table.at(1).isLower() ? table.mid(2) : table;
}

}  // namespace

void releaseLeftLocks()
{
    const std::optional<std::vector<data::RecordKey>> released = data::StoredRecords::instance().releaseLeftLocks();
    if (!released || released->empty())
        return;
    QMap<QString, QStringList> keysByTable;
    for (const data::RecordKey &record : *released)
        keysByTable[record.table] << record.text();
    QStringList lines;
    for (auto table = keysByTable.cbegin(); table != keysByTable.cend(); ++table) {
        const QStringList &keys = *table;
        QString line = tableCaption(table.key()) + QStringLiteral(" ") + keys.first(qMin(keys.size(), kKeysNamed)).join(QStringLiteral(", "));
        if (keys.size() > kKeysNamed)
            line += QStringLiteral(" ほか") + QString::number(keys.size() - kKeysNamed) + QStringLiteral("件");
        lines << line;
    }
    syMsgBox(QStringLiteral("情報:前回の終了時にこのPC(") + sTrmNm + QStringLiteral(")で編集中だった登録のﾛｯｸを解除しました\r") +
                 lines.join(u'\r') + QStringLiteral("\r保存されていなかった入力は残っていません"),
             nullptr, QString());
}

}  // namespace Sys
