// messages-demo [--whole] [--mode n] [--screenshot out.png]: the message box on a database of
// its own holding a few messages of one document. --whole opens the whole-text view; with
// --screenshot the window is saved as a picture and the demonstration ends.
#include "documents/messages/uMbx.h"

#include "platform/db/Database.h"

#include "data/zSvr.h"

#include "core/Sys.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A main database with the message table and a few messages of document 1001.
bool makeDatabase(const QString &path)
{
    platform::db::Database database;
    if (!database.open(path, {platform::db::Route::Main, true, 30}))
        return false;
    const bool made = database.execute(u"Create Table msMbx( noMbx Long Constraint PrimaryKey Primary Key, sa文書 text(1), "
                                       u"no文書 long, sz表題 text(50), st文書 memo, dy登録 datetime, dy更新 datetime, "
                                       u"sa発信 text(10), bo既読 long)"_s);
    // The numbers here are the messages' own keys. The first, 1001, only happens to equal the
    // document number, which is fixed in the insert below and shared by all four rows.
    const struct {
        int number;
        const char16_t *title;
        const char16_t *body;
        const char16_t *updated;
        const char16_t *sender;
        int read;
    } messages[] = {
        {1001, u"入会の手続き", u"入会申込書を受け付けました。∥会費は口座振替を希望。", u"2024-04-02 10:15:00", u"U2", 1},
        {1002, u"住所変更", u"転居のため住所を変更。∥新住所：東京都新宿区西新宿二丁目８番１号", u"2024-05-20 14:30:00", u"U1", 0},
        {1003, u"電話連絡（来月の会合）", u"来月の定例会に出席予定とのこと。∥駐車場の有無を確認したいそうです。", u"2024-06-11 09:05:00", u"U2", 0},
        {1004, u"更新履歴 06/30", u"勤務先と電話番号を更新", u"2024-06-30 17:45:00", u"**", 0},
    };
    // 'M' and 1001 are the values main() later passes to cOn() and mbAct(), so a change here has
    // to be made there too. The first insert that fails ends the work with false.
    for (const auto &m : messages)
        if (!database.execute(u"Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書, dy登録, dy更新, sa発信, bo既読) "
                              u"Values (?, 'M', 1001, ?, ?, ?, ?, ?, ?)"_s,
                              {m.number, QString::fromUtf16(m.title), QString::fromUtf16(m.body),
                               u"2024-04-01 09:00:00"_s, QString::fromUtf16(m.updated), QString::fromUtf16(m.sender), m.read}))
            return false;
    return made;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(u"The message and history box on a sample document."_s);
    options.addHelpOption();
    const QCommandLineOption screenshot(u"screenshot"_s, u"Save the window as a PNG file and quit."_s, u"file"_s);
    const QCommandLineOption whole(u"whole"_s, u"Show the whole-text view."_s);
    const QCommandLineOption mode(u"mode"_s, u"Mode 0 (as the slip window uses it), 1 or 2."_s, u"n"_s, u"-1"_s);
    options.addOption(screenshot);
    options.addOption(whole);
    options.addOption(mode);
    options.process(app);

    // The folder and the database in it are deleted when main() returns.
    QTemporaryDir work;
    Sys::bRun = true;
    Sys::sUsrFld = work.path() + u"/"_s;
    const QString path = work.filePath(u"Zelta.mdb"_s);
    // One flag covers both steps: the database is opened only if it was made, and D_OpenMDB()
    // reports through the same variable.
    bool failed = !makeDatabase(path);
    if (!failed)
        zSvr::instance().D_OpenMDB(path, failed);
    if (failed) {
        std::fprintf(stderr, "messages-demo: cannot make the sample database\n");
        return 1;
    }

    documents::uMbx box;
    box.setWindowTitle(u"できごと"_s);
    // Without --mode the option's default gives -1; --mode 2 gives 2, and text that is not a
    // number gives 0.
    std::int16_t iTy = std::int16_t(options.value(mode).toInt());
    box.cOn(u"M"_s, u"連絡"_s, u"U1"_s, iTy);
    box.StFrmToID(u"U1"_s, u"U2"_s);
    box.resize(820, 360);
    box.show();
    // The messages are asked for by document number once the box has its kind, its mode and its
    // user ids from the calls above.
    box.mbAct(u"抽出"_s, u"1001"_s);
    if (options.isSet(whole))
        box.setPrLvw(false);
    if (!options.isSet(screenshot))
        return app.exec();

    int result = 0;
    // The delay gives the event loop started below time to lay out and paint the window before it
    // is grabbed. The lambda holds references to locals of main(), which stay valid because exec()
    // returns before they go.
    QTimer::singleShot(800, &app, [&] {
        const QString file = options.value(screenshot);
        // The format is named, so the picture is a PNG whatever the file's extension.
        if (!box.grab().save(file, "PNG")) {
            std::fprintf(stderr, "messages-demo: cannot write %s\n", qPrintable(file));
            result = 1;
        }
        // Reached after a failed save as well, so the program ends either way and result carries
        // the exit code.
        app.quit();
    });
    app.exec();
    zSvr::instance().D_Close();
    return result;
}
