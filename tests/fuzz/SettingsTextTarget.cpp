// The settings text of User.xml ("key:value;" entries) as it may be found: loading it never
// crashes, and every key it holds answers the value of its first entry.
#include "tests/support/FuzzLoop.h"
#include "tests/support/TempDataFolder.h"

#include "data/zClt.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/yIni.h"

#include <QStringDecoder>

namespace {

using testing_support::fuzzRequire;

const QString kGroup = QStringLiteral("環境設定");

QList<QByteArray> seeds()
{
    return {QStringLiteral("\t\tboLesson:1;\r\n\t\tsz表題:A<B;\r\n\t\tin最大候補:500;ns背景必須:16777215;").toUtf8(),
            core::cp932::encode(QStringLiteral("sa端末 : 受付1 ;boLesson:0;BOLESSON:1;;:x;key only;sz:a:b;in:1e400;")),
            QByteArray("bo\xE7\xB5\x82\xE4\xBA\x86\xE7\xA2\xBA\xE8\xAA\x8D:-1;in\xE6\x97\xA5\xE4\xBB\x98:abc")};
}

void run(const QByteArray &input)
{
    static testing_support::TempDataFolder folder;
    static const bool opened = [] {
        core::yIni::instance().GetTxt(folder.file(QStringLiteral("User.xml")));
        return true;
    }();
    Q_UNUSED(opened);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(input);
    if (utf8.hasError())
        text = core::cp932::decode(input);

    core::yIni &settings = core::yIni::instance();
    settings.SetGtx(kGroup, text);
    zClt clt;
    clt.P_StDt();
    data::Array2D entries;
    clt.P_GtAry(entries);
    for (int i = 0; i < entries.count2(); ++i) {
        const QString key = core::CStr(entries(0, i));
        if (key.isEmpty() || key.contains(u','))
            continue;  // the key list is comma-separated: such a key is never asked for
        int first = i;
        for (int j = 0; j < i; ++j) {
            if (core::CStr(entries(0, j)).compare(key, Qt::CaseInsensitive) == 0) {
                first = j;
                break;
            }
        }
        fuzzRequire(clt.PvGtCL(key) == entries(1, first), "a key answers its first entry's value");
    }
    clt.PvGtCL(QStringLiteral("boLesson"));
    clt.PvGtCL(QStringLiteral("in最大候補"));
}

const testing_support::FuzzRegistration registration({"settings-text", seeds, run});

}  // namespace
