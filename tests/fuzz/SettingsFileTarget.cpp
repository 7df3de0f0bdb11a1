// User.xml as it may be found: whatever the file holds, loading it neither crashes nor loses a
// readable file; a file that loads takes a changed value, is written, and loads again with it.
#include "tests/support/FuzzLoop.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestPaths.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/yIni.h"

#include <QFile>

namespace {

using testing_support::fuzzRequire;

QList<QByteArray> seeds()
{
    QFile golden(testing_support::sourcePath(QStringLiteral("tests/fixtures/User.golden.xml")));
    QList<QByteArray> files;
    if (golden.open(QIODevice::ReadOnly))
        files << golden.readAll();
    files << core::cp932::encode(QStringLiteral(
        "<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<運用>\r\n   <TX_USR>\r\n      <a>&#38;#x1b; &amp;&lt;&#x1f600;</a>\r\n"
        "      <b></b>\r\n   </TX_USR>\r\n   <環境設定>\r\n\t\tboLesson:0;\r\n   </環境設定>\r\n</運用>"));
    // Markup the text search reads past, where a mutation makes a tag that is not an element's.
    files << core::cp932::encode(QStringLiteral(
        "<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<!-- 設定 --><?note x?>\r\n<運用>\r\n   <TX_USR>\r\n"
        "      <a>1</a>\r\n      <e/>\r\n   </TX_USR>\r\n</運用>"));
    return files;
}

void run(const QByteArray &input)
{
    static testing_support::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("User.xml"));
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".bad"));
    {
        QFile file(path);
        fuzzRequire(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(), "the input was written");
    }
    core::yIni settings;
    bool loaded = false;
    settings.GetTxt(path, &loaded);
    settings.GetTitle(QStringLiteral("x"));
    QString group;
    settings.GetGtx(QStringLiteral("環境設定"), &group);
    settings.GetGtx(QStringLiteral("TX_USR"));
    settings.vGtVal(QStringLiteral("a"), QString());
    settings.vGtVal(QStringLiteral("b"), 0);
    settings.vGtVal(QStringLiteral("c"), true);
    if (!loaded)
        return;

    // What is written of a loaded file loads again, and with the changed value.
    const QString value = QStringLiteral("&</TX_USR>\u001b") + QString::number(input.size());
    settings.SetVal(QStringLiteral("fuzz"), value);
    settings.SetGtx();
    bool written = false;
    settings.SetTxt(&written);
    if (!written)
        return;
    core::yIni again;
    bool reloaded = false;
    again.GetTxt(path, &reloaded);
    fuzzRequire(reloaded, "a file the program wrote loads again");
    again.GetGtx(QStringLiteral("TX_USR"));
    fuzzRequire(core::CStr(again.vGtVal(QStringLiteral("fuzz"), QString())) == value, "the written value reads back");
}

const testing_support::FuzzRegistration registration({"settings-file", seeds, run});

}  // namespace
