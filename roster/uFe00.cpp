/*
 * Gives the settings editor its list of preferences with their headings, and answers its query for
 * a printer setting with the installed printers.
 */
#include "roster/uFe00.h"

#include "data/zClt.h"

#include "platform/win/Printers.h"

namespace roster {
namespace {

const char16_t *const kFe00Keys[] = {
    u"sz表題",     u"ns背景必須", u"ns背景入力",   u"ns背景保護", u"ns背景確認", u"ns背景削除行",
    u"ns文字検索", u"ns文字数値", u"ns文字日付",   u"boLesson",   u"boSnglJb",   u"bo改行移動",
    u"bo終了確認", u"bo更新確認", u"boWAV確認",    u"in最大候補", u"inLBL_C",    u"inLBL_R",
};

}  // namespace

void uFe00::SetUsr(QString &sFds, QString &sPr)
{
    QStringList keys;
    for (const char16_t *key : kFe00Keys)
        keys << QString::fromUtf16(key);
    sFds = keys.join(u',');
    // Each pair names the key at which a heading starts, so 画面設定 runs from ns背景必須 to ns文字日付.
    // Reordering kFe00Keys moves keys between headings.
    sPr = QStringLiteral("sz表題,ﾀｲﾄﾙ:ns背景必須,画面設定:boLesson,動作:");
}

void uFe00::eAskSQ(QString &sFld, QString &, QString &sSQ)
{
    if (sFld == u"saDenPrn" || sFld == u"saRepPrn")
        sSQ = printerPickList(sFld, platform::win::printerList().names());
}

QString uFe00::printerPickList(const QString &key, const QStringList &printers)
{
    QString list = key + u'⇒';
    for (const QString &name : printers)
        list += name + u',';
    // With printers A and B the text is the key, then "⇒A,B," at this point; the call is there for
    // the last comma.
    zClt::instance().T_DelRwd(list);
    return list;
}

}  // namespace roster
