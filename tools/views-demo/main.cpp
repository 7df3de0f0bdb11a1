// views-demo [--screenshot FOLDER]: the practice database opened from a copy of its template in
// a temporary data folder; a main window whose job panel opens three list windows (persons,
// staff, contacts), each a list table showing the first page of its query; then the
// open-window list over them. With --screenshot the list of persons is saved as list.png and
// the open-window list as windows.png in FOLDER, and the program ends. With --table the persons
// are shown in an editable table instead, with an added, a modified and a deleted row and a
// required cell left empty and flagged by the required check (table.png with --screenshot).
// With --graphs a list of branch figures shows "|" bars and the glyph graphs (graphs.png).
// With --card the persons' table has the card beside it, kept in step, with a value typed into
// the card (card.png). With --report the persons are shown in the grouped report, each followed
// by their contacts (report.png).
#include "GraphsWindow.h"

#include "grids/uKhE.h"
#include "grids/uKhR.h"
#include "grids/uKoh.h"
#include "grids/uSho.h"

#include "shell/Application.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"
#include "shell/aStr.h"
#include "shell/sbWin.h"

#include "data/zClt.h"
#include "data/zSvr.h"
#include "services/CommonServicesImpl.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString templateFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("ZELTA_APDATA");
    return (fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() + u"/apData"_s : fromEnvironment) +
           u"/"_s;
}

// A business window holding one list table that shows the first page of its query.
class ListWindow : public QWidget {
public:
    ListWindow(const QString &select, const QString &caption)
    {
        setWindowTitle(caption);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&list);
        list.cOn(select);
        std::int16_t next = 0;
        list.dbRtSLC(QString(), false, next);
        list.spAct(u"先頭行"_s);
    }
    grids::uKoh list;
};

class DemoApplication final : public shell::Application {
public:
    void usStart() override
    {
        Sys::sAppTtl = u"Zelta 練習"_s;
        shell::aJob &panel = *shell::aMDI::instance()->jobPanel();
        panel.aGrp(u"一覧"_s);
        for (const auto &[job, select] : jobs)
            panel.aMnu(job, job);
    }
    QWidget *usJobFrm(const QString &job) override
    {
        for (const auto &[name, select] : jobs) {
            if (name == job)
                return new ListWindow(select, job);
        }
        return nullptr;
    }
    const std::vector<std::pair<QString, QString>> jobs = {
        {u"個人一覧"_s, u"Select K.no個人, K.sz個人, K.sa個人, K.sz勤務先, K.sa郵便, K.sz住所1, K.sa電話, K.sk担当 "
                        u"From ms個人 K"_s},
        {u"担当者一覧"_s, u"Select T.sk担当, T.sz担当, T.sz補足 From ms担当 T"_s},
        {u"連絡先一覧"_s, u"Select R.no連絡先, R.no個人, R.sk連絡, R.sz勤務先, R.sa電話 From tb連絡先 R"_s},
    };
};

// The persons in an editable table with the edits of a user under way: row 2 modified, row 3
// marked for deletion, a new row whose required staff code is still empty, checked once.
class TableWindow : public QWidget {
public:
    TableWindow()
    {
        setWindowTitle(u"個人の一括編集"_s);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&table);
        const QString select = u"Select K.no個人, K.sz個人, K.sa個人, K.sk担当, K.sz勤務先, K.sa電話 From ms個人 K"_s;
        QStringList items;
        QString elements;
        zClt::instance().M_FmEls(select, 2, items, elements);
        table.cOn(this, select, items, elements);
        QString title = u"個人"_s;
        table.spAct(u"表題"_s, &title);
        std::int16_t next = 0;
        table.dbRtSLC(u"K.no個人 <= 1012"_s, false, false, next);
        table.dtUdtCll(5, 2, core::CStr(table.GetText(5, 2)) + u"（旧姓）"_s);
        table.helper().nTmpRow = 3;
        QString word = u"削除"_s;
        table.spAct(u"行編集"_s, &word);
        const int added = table.MaxRows();
        table.dtUdtCll(5, added, u"新規 登録"_s);
        table.dtUdtCll(6, added, u"ｼﾝｷ ﾄｳﾛｸ"_s);
        table.dtUdtCll(8, added, u"東京商事"_s);
        QString message;
        bool missing = false;
        table.spAct(u"必須"_s, &message, &missing);
        Sys::syPanelTx(message);
        QString row = QString::number(added);
        table.spAct(u"移動"_s, &row);
        table.GtObject().setLeftCol(2);
    }
    grids::uKhE table;
};

// The persons in an editable table with the card of the current person beside it: a row made
// current shows in the card, a value typed into the card goes into the table's row.
class CardWindow : public QWidget {
public:
    CardWindow()
    {
        setWindowTitle(u"個人の一括編集と個人票"_s);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&table, 3);
        layout->addWidget(&card, 2);
        const QString select = u"Select K.no個人, K.sz個人, K.sa個人, K.sk担当, K.sz勤務先, K.sa郵便, K.sz住所1, "
                               u"K.sa電話 From ms個人 K"_s;
        QStringList items;
        QString elements;
        zClt::instance().M_FmEls(select, 1, items, elements);
        table.cOn(this, select, items, elements);
        card.cOn(select + u" Where K.no個人 = ?"_s, items, elements);
        QObject::connect(&table, &grids::uKhE::eMovRw, &card,
                         [this](QString &code, QString &values) { card.spNwDt(code, values); }, Qt::DirectConnection);
        QObject::connect(&card, &grids::uSho::eChng, &table,
                         [this](std::int32_t &row, QString &, core::Variant &value) {
                             table.dtUdtCll(row + 3, 0, value);
                         }, Qt::DirectConnection);
        std::int16_t next = 0;
        table.dbRtSLC(u"K.no個人 <= 1012"_s, false, false, next);
        QString row = u"3"_s;
        table.spAct(u"移動"_s, &row);
        table.GtObject().setLeftCol(2);
        // The user corrects the workplace in the card: the table's row follows.
        card.GtObject().setActiveCell(2, 5);
        card.GtObject().userEdit(2, 5, u"株式会社津雲電機 本社"_s);
    }
    grids::uKhE table;
    grids::uSho card;
};

// The report of "連絡先一覧": each person with the further contacts, in the order of the list.
class ReportWindow : public QWidget {
public:
    ReportWindow()
    {
        setWindowTitle(u"個人の連絡先 一覧リスト"_s);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&report);
        const auto joined = [](QString sql) { return sql.replace(u'_', u" + ' ' + "_s); };
        report.cOn(joined(u"Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務, K.sz個人, K.sa電話, K.saFAX, "
                          u"K.sa郵便, K.sz住所1_K.sz住所2 As sz住所 From ms個人 K"_s),
                   joined(u"Select R.sk連絡, R.sz勤務先_R.sz事業所_ R.sz肩書 As sz勤務, '' As szName, R.sa電話, "
                          u"'' As saFax, R.sa郵便, R.sz住所1_R.sz住所2 As sz住所 From tb連絡先 R Where R.no個人= ? "
                          u"Order By R.gs並順"_s),
                   u"1>No|2>勤務|3>お名前|4>電話|5>Fax|6>郵便番号|7>住所"_s, 0);
        report.setCoLsWd(u"8,34,12,14,14,9,80"_s);
        // The practice settings read at most 100 header records: the persons with several contacts.
        report.dbSLC(u"K.no個人 In (Select R.no個人 From tb連絡先 R Group By R.no個人 Having Count(*) > 1)"_s,
                     u"K.no個人"_s);
    }
    grids::uKhR report;
};

bool openPractice(const QTemporaryDir &folder)
{
    QDir(folder.path()).mkpath(u"Dbs"_s);
    const QString dbs = templateFolder() + u"Dbs/"_s;
    if (!QFile::copy(dbs + u"Lesson$$$.mdb"_s, folder.filePath(u"Dbs/Zelta.mdb"_s)) ||
        !QFile::copy(dbs + u"uLocal$$$.mdb"_s, folder.filePath(u"Dbs/uLocal.mdb"_s)))
        return false;
    Sys::sUsrFld = folder.path() + u"/"_s;
    Sys::sApFld = folder.path() + u"/"_s;
    Sys::sExeNm = u"Zelta"_s;
    services::installCommonServices();
    bool failed = true;
    zClt::instance().D_Open(failed);
    if (!failed)
        zSvr::instance().D_Open(failed);
    return !failed;
}

// One window on its own; with a folder its screenshot is saved there as `file` and the program ends.
int showAlone(QApplication &application, QWidget &window, QSize size, const QString &folder, const QString &file,
              const std::function<void()> &fitView)
{
    window.resize(size);
    window.show();
    fitView();
    if (folder.isEmpty())
        return application.exec();
    QTimer::singleShot(800, &window, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + u"/"_s + file);
        application.quit();
    });
    return application.exec();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const qsizetype shot = arguments.indexOf(u"--screenshot"_s);
    const QString folder = shot >= 0 ? arguments.value(shot + 1) : QString();

    QTemporaryDir data;
    if (!openPractice(data)) {
        QMessageBox::warning(nullptr, u"views-demo"_s, u"The practice database did not open from "_s + templateFolder());
        return 1;
    }
    if (arguments.contains(u"--graphs"_s)) {
        Sys::bRun = true;
        GraphsWindow window;
        return showAlone(application, window, {1240, 300}, folder, u"graphs.png"_s, [&] { window.list.StSize(); });
    }
    if (arguments.contains(u"--table"_s)) {
        Sys::bRun = true;
        TableWindow window;
        return showAlone(application, window, {1100, 520}, folder, u"table.png"_s, [&] { window.table.StSize(2); });
    }
    if (arguments.contains(u"--card"_s)) {
        Sys::bRun = true;
        CardWindow window;
        return showAlone(application, window, {1200, 560}, folder, u"card.png"_s, [&] {
            window.table.StSize(2);
            window.card.StSize();
        });
    }
    if (arguments.contains(u"--report"_s)) {
        Sys::bRun = true;
        ReportWindow window;
        return showAlone(application, window, {1260, 620}, folder, u"report.png"_s, [] {});
    }
    DemoApplication demo;
    shell::setApplication(&demo);
    Sys::bRun = true;
    Sys::bJbPnl = true;
    Sys::gPnlWd = 1350;
    shell::aMDI main;
    main.resize(1100, 640);
    demo.usStart();
    main.setWindowTitle(Sys::sAppTtl);
    Sys::oActFrm = main.startWindow();
    main.showMenusOf(main.startWindow());
    main.show();
    main.startWindow()->show();
    shell::aJob &panel = *main.jobPanel();
    panel.aStart();
    main.layOutAfterStart();
    QMenu *group = panel.jobMenu()->actions().value(0)->menu();
    // The three windows opened one after the other, the persons' list current at the end.
    for (int index : {1, 2, 0})
        group->actions().value(index)->trigger();

    if (folder.isEmpty()) {
        QTimer::singleShot(0, &main, [&panel] { shell::sbWin::Act(panel); });
        return application.exec();
    }
    // The whole screen, so that the list shows over the main window as the user sees it.
    auto grabScreen = [](const QString &file) { QGuiApplication::primaryScreen()->grabWindow(0).save(file); };
    QTimer::singleShot(800, &main, [&] {
        grabScreen(folder + u"/list.png"_s);
        auto *list = new shell::sbWin(panel, &main);
        if (!list->load()) {
            application.exit(1);
            return;
        }
        list->show();
        QTimer::singleShot(800, &main, [&, list] {
            grabScreen(folder + u"/windows.png"_s);
            delete list;
            application.quit();
        });
    });
    return application.exec();
}
