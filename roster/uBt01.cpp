#include "roster/uBt01.h"

#include "core/Sys.h"

#include <QStringList>

namespace roster {

// Where a description holds two blanks in the middle, both belong to it.
QString uBt01::jobList()
{
    static const std::pair<const char16_t *, const char16_t *> kJobs[] = {
        {u"古いﾛｸﾞ削除", u"指定日数以前の過去のﾛｸﾞ (一括処理の履歴ﾃﾞｰﾀｰ)を削除します"},
        {u"ﾜ-ｸﾃﾞ-ﾀ-削除", u"ﾛ-ｶﾙのﾚﾎﾟｰﾄ等のﾜｰｸﾃﾞｰﾀｰを削除します  次の最適化も行なうとﾌｧｲﾙｻｲｽﾞが小さくなります"},
        {u"自動発番更新", u"ﾏｽﾀ･伝票の最終発行番号を再計算します"},
        {u"ｸﾗｲｱﾝﾄ同期", u"参照表のｺ-ﾄﾞと名称をｻｰﾊﾞｰからこのPCに複写します"},
        {u"ﾛ-ｶﾙDB最適化", u"ﾛ-ｶﾙﾃﾞ-ﾀ-ﾍﾞ-ｽをｺﾝﾊﾟｸﾄにします  これを実行すると他の画面を全て閉じます"},
        {u"ﾏｽﾀ-DB最適化", u"ﾏｽﾀ-ﾃﾞ-ﾀ-ﾍﾞ-ｽをｺﾝﾊﾟｸﾄにします  これを実行すると他の画面を全て閉じます"},
        {u"Null Check", u"他のﾃﾞｰﾀｰﾍﾞｰｽから取り込んだ場合には、Null値を ''(空白文字)又は、0(数値の場合)に変更します"},
    };
    QStringList entries;
    for (const auto &[caption, description] : kJobs)
        entries << QString::fromUtf16(caption) + u':' + QString::fromUtf16(description);
    return entries.join(QStringLiteral(", "));
}

// The window's number re-synchronisation leaves out the counters of km同期 and kr帳票.
void uBt01::SetUsr(QString &sJb, bool &bDoki, bool &bRept)
{
    bDoki = false;
    bRept = false;
    if (Sys::sActJob == u"一括")
        sJb = jobList();
}

// Every job of the list is one of the window's own.
void uBt01::BatAct(const QString &, bool &) {}

}  // namespace roster
