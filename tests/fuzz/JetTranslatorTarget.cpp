// Jet SQL text as stored filters, layouts and typed conditions bring it: tokenizing and
// translating it on either route either gives a translation or refuses it with JetSqlError,
// and never crashes. How deep a statement may nest is the translator's own bound; these inputs
// stay at a moderate depth.
#include "tests/support/FuzzLoop.h"

#include "platform/db/JetTokenizer.h"
#include "platform/db/JetTranslator.h"

namespace {

using namespace platform::db;

constexpr qsizetype kModerateDepth = 64;

QList<QByteArray> seeds()
{
    return {
        QStringLiteral("Select Top 10 A.no個人, A.sz個人 + ' ' + A.sz住所1 As 住所 From ms個人 A Where A.dy更新 >= #12/31/2023# "
                       "And A.sz個人 Like '山[[]田*' Order By A.no個人 Desc").toUtf8(),
        QStringLiteral("Select Count(*) From (Select sk担当, Sum(nm金額) As s From tb伝票 Group By sk担当 Having Sum(nm金額) > 0) "
                       "Where s Between 1 And 2 Or IIf(IsNull(s), True, False)").toUtf8(),
        QStringLiteral("Insert Into tb伝票 (no伝票, dy伝票, sz摘要) Values (?, '2024/01/02', 'O''Brien ; -- x')").toUtf8(),
        QStringLiteral("Update ms個人 Set sz個人 = Format(Now(), 'yy/MM/dd'), bo喪中 = True Where no個人 In (1, 2, 3)").toUtf8(),
        QStringLiteral("Create Table wk一覧 (no Long, sz Text(50), dy DateTime, sm Memo, bo YesNo)").toUtf8(),
        QStringLiteral("Select a.* Into wk一覧 In '/tmp/x.mdb' From ms個人 a Inner Join ms担当 b On a.sk担当 = b.sk担当").toUtf8(),
        QStringLiteral("Delete From kaFilter Where saJob = '?' And saFilter <> \"x\"").toUtf8(),
    };
}

void run(const QByteArray &input)
{
    const QString text = QString::fromUtf8(input);
    if (text.count(u'(') > kModerateDepth)
        return;
    JetTranslator::Context context;
    context.isDateColumn = [](QStringView column) { return column.startsWith(u"dy"); };
    context.columnsOf = [](const QString &) { return QStringList{QStringLiteral("no"), QStringLiteral("sz")}; };
    for (const Route route : {Route::Local, Route::Main}) {
        context.route = route;
        try {
            JetTranslator::translate(JetTokenizer::tokenize(text), context);
        } catch (const JetSqlError &) {
        }
    }
}

const testing_support::FuzzRegistration registration({"jet-translator", seeds, run});

}  // namespace
