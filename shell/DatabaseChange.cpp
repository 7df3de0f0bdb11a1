/*
 * Compares the database this start opened with the record the last start left, and tells the user
 * when the kind has changed or a database was newly made. sayDatabaseChange() only reads the old
 * record and returns the new one as text; nothing is stored until that text is passed to
 * keepDatabaseRecord(). If the transaction around that write is lost, sayDatabaseRecordLost()
 * reports it under the same setting name.
 */
#include "shell/DatabaseChange.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "core/yIni.h"

#include <QStringList>

#include <optional>

namespace Sys {
namespace {

// Kept with the main window's position, in the local database of the data folder: the settings
// file that chooses lesson mode is the very file that may have changed.
const QString kLastDatabaseKey = QStringLiteral("aMDI.DB");
const QString kRecordSetting = QStringLiteral("起動したﾃﾞｰﾀｰﾍﾞｰｽの記録");

struct OpenedDatabase {
    bool lesson = false;
    QString source;
};

QString storedText(const OpenedDatabase &database)
{
    return (database.lesson ? QStringLiteral("Lesson|") : QStringLiteral("Main|")) + database.source;
}

// Splits at the first bar only, so a source may itself hold bars: "Main|a|b" gives the source
// "a|b". Text without a bar or with another kind gives nothing, which sayDatabaseChange() treats
// as no earlier start to compare with.
std::optional<OpenedDatabase> storedDatabase(const QString &text)
{
    const qsizetype bar = text.indexOf(u'|');
    const QString kind = text.left(bar);
    if (bar < 0 || (kind != u"Lesson" && kind != u"Main"))
        return std::nullopt;
    return OpenedDatabase{kind == u"Lesson", text.mid(bar + 1)};
}

}  // namespace

QString sayDatabaseChange()
{
    zClt &local = zClt::instance();
    const OpenedDatabase now{iDbKnd == 0, zSvr::instance().sSvr};
    const std::optional<OpenedDatabase> last = storedDatabase(local.MsWdCL(kLastDatabaseKey));
    // Only the kind counts: going from one real database to another is not announced.
    const bool switched = last && last->lesson != now.lesson;
    QStringList lines;
    if (switched && now.lesson)
        lines << QStringLiteral("前回はﾃﾞｰﾀｰﾍﾞｰｽ(") + last->source + QStringLiteral(")でしたが、今回はﾚｯｽﾝﾓｰﾄﾞ(") + now.source
                     + QStringLiteral(")で起動します");
    else if (switched)
        lines << QStringLiteral("前回はﾚｯｽﾝﾓｰﾄﾞでしたが、今回はﾃﾞｰﾀｰﾍﾞｰｽ(") + now.source + QStringLiteral(")で起動します");
    const QString &made = zSvr::instance().madeDatabase();
    if (!made.isEmpty())
        lines << QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽ(") + made + QStringLiteral(")がないので、新しく作成しました");
    if (switched || !made.isEmpty())
        lines << QStringLiteral("ﾚｯｽﾝﾓｰﾄﾞはﾕｰｻﾞｰ環境ﾌｧｲﾙ(") + core::yIni::instance().fileName()
                     + QStringLiteral(")の boLesson で決まります");
    if (!lines.isEmpty())
        syMsgBox(QStringLiteral("情報:") + lines.join(u'\r'), nullptr, QString());
    return storedText(now);
}

bool keepDatabaseRecord(const QString &record)
{
    // Not kept, the next start cannot tell a change of database.
    core::WriteFailure refused;
    const bool stored = zClt::instance().MsWdCL(kLastDatabaseKey, record, &refused);
    services::sayStored(kRecordSetting, stored, refused, services::SayKept::No);
    return stored;
}

void sayDatabaseRecordLost(const core::WriteFailure &failure)
{
    // Reported as not stored even though the write itself may have succeeded, because the commit
    // decides.
    services::sayStored(kRecordSetting, false, failure, services::SayKept::No);
}

}  // namespace Sys
