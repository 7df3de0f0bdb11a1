// search-demo persons|operators|date|conditions|codes|calendar|filters|so10 [--screenshot FILE]:
// opens the pick list with the practice database's persons in four-button mode, the operator
// chooser of a condition, or the date picker, each at the pointer; "conditions" walks through the
// person conditions over the persons list as a new user would (a name typed, two staff picked in
// the value dialog, a greeting flag set, run) and checks that the rows match the summary; "codes"
// and "calendar" show the value dialog with a range of codes or of days; "filters" opens the saved
// filters of the persons list on a filter saved before; "so10" shows the slip window's search
// dialog over the persons, searched for a name, and prints what the slip window was handed and
// what Ok answered. With --screenshot the screen
// around the window is saved as a PNG once it is shown, and the window is closed.
#include "search/SharedLookupDialogs.h"
#include "search/So10.h"
#include "search/s_Date.h"
#include "search/s_Jkn.h"
#include "search/s_Snsh.h"
#include "search/sbFlt.h"
#include "search/uJkn.h"

#include "slip/SlipWindow.h"

#include "grids/uKoh.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadView.h"

#include "services/CommonServicesImpl.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The services as start-up installs them, with the user's settings left at their defaults.
class DemoServices : public services::CommonServicesImpl {
public:
    void P_StDt() override {}
    core::Variant PvGtCL(const QString &) override { return {}; }
    core::Variant PvGtNT(const QString &) override { return {}; }
};

QString templateFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("ZELTA_APDATA");
    return (fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() + u"/apData"_s : fromEnvironment) + u"/"_s;
}

bool openPractice(const QTemporaryDir &folder)
{
    Sys::sUsrFld = folder.path() + u"/"_s;
    Sys::sApFld = templateFolder();
    Sys::sExeNm = u"Zelta"_s;
    Sys::bRun = true;
    QDir().mkpath(folder.filePath(u"Dbs"_s));
    if (!QFile::copy(templateFolder() + u"Dbs/Lesson$$$.mdb"_s, folder.filePath(u"Dbs/Zelta.mdb"_s)) ||
        !QFile::copy(templateFolder() + u"Dbs/uLocal$$$.mdb"_s, folder.filePath(u"Dbs/uLocal.mdb"_s)))
        return false;
    bool failed = true;
    zClt::instance().D_Open(failed);
    if (!failed)
        zSvr::instance().D_Open(failed);
    return !failed;
}

// Saves the screen around the window, frame included, and then closes it.
void screenshotWhenShown(QWidget &window, const QString &file, const std::function<void()> &close)
{
    QTimer::singleShot(700, &window, [&window, file, close] {
        const QRect around = window.frameGeometry().adjusted(-20, -20, 20, 20);
        const QPixmap shot = window.screen()->grabWindow(0, around.x(), around.y(), around.width(), around.height());
        if (!shot.save(file))
            std::fprintf(stderr, "search-demo: %s was not written\n", qPrintable(file));
        close();
    });
}

// A left click as the user makes it, with the keys held.
void click(QWidget &target, const QPoint &at, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const QPointF local(at), global(target.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, keys);
    QApplication::sendEvent(&target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, keys);
    QApplication::sendEvent(&target, &release);
}

void clickRow(platform::spread::SpreadGrid &grid, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QWidget &viewport = *grid.view().viewport();
    click(viewport, viewport.mapFrom(&grid, grid.cellRect(1, row).center()), keys);
}

// A day of the month the calendar shows.
void clickDay(QCalendarWidget &calendar, int day, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    auto *table = calendar.findChild<QTableView *>();
    QAbstractItemModel *model = table->model();
    bool inMonth = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int col = 0; col < model->columnCount(); ++col) {
            const int shown = model->index(row, col).data().toInt();
            if (shown == 1)
                inMonth = !inMonth;
            if (inMonth && shown == day) {
                click(*table->viewport(), table->visualRect(model->index(row, col)).center(), keys);
                return;
            }
        }
    }
}

const QString kPersonConditions = u"お名前,,K.sz個人/担当,名･ｺｰﾄﾞ,K.sz担当-sk担当/年賀 出,,K.bo年賀/年賀 受,,K.bo年賀U/"
                                  u"喪中,,K.bo喪中/勤務先,,K.sz勤務先"_s;

// The local copy of the staff, as the client synchronisation fills it at start-up.
void copyStaff()
{
    data::FieldRowArray staff;
    std::int32_t count = 0;
    QString read = u"Select sk担当, sz担当 From ms担当"_s;
    zSvr::instance().R_Ary(read, staff, count);
    for (int row = 0; row < count; ++row) {
        QString insert = u"Insert Into ms担当 (sk担当, sz担当) Values ('?', '?')"_s;
        zClt::instance().T_CnvSq(insert, {core::CStr(staff(0, row)), core::CStr(staff(1, row))});
        zClt::instance().D_ExeSq(insert);
    }
}

// The persons list under its conditions: typed, picked and clicked as a new user would, then run.
// The rows are checked against what the summary says; the answer is whether they match.
int walkThroughConditions(const QString &shot)
{
    copyStaff();
    QWidget window;
    window.setWindowTitle(u"個人 条件"_s);
    auto *layout = new QVBoxLayout(&window);
    auto *conditions = new search::uJkn(&window);
    auto *summary = new QLabel(&window);
    auto *list = new QTableWidget(&window);
    layout->addWidget(conditions, 3);
    layout->addWidget(summary);
    layout->addWidget(list, 4);
    QString definition = kPersonConditions;
    QString sql = u"Select K.no個人, K.sz個人, K.sk担当, K.bo年賀 From ms個人 K"_s;
    conditions->cOn(definition, sql);
    window.resize(760, 560);
    window.move(40, 40);
    window.show();
    QApplication::processEvents();
    platform::spread::SpreadGrid *grid = nullptr;
    conditions->GtObject(grid);
    enum { Name = 1, Staff, GreetingSent, GreetingReceived, Mourning };
    constexpr int kValue = 5;

    // "* 山" typed under お名前.
    grid->setActiveCell(kValue, Name);
    grid->userEdit(kValue, Name, u"* 山"_s);
    // Two staff codes picked in the value dialog, which F12 opens.
    QStringList picked;
    QTimer::singleShot(400, &window, [&picked] {
        search::s_Jkn &dialog = search::s_Jkn::instance();
        clickRow(*dialog.grid(), 1);
        clickRow(*dialog.grid(), 3, Qt::ControlModifier);
        picked << dialog.grid()->text(1, 1) << dialog.grid()->text(1, 3);
        dialog.button(0)->click();
    });
    grid->setActiveCell(kValue, Staff);
    int f12 = 123;
    grid->events()->KeyDown(f12, 0);
    // 年賀 出 clicked from no condition to "Yes"; 年賀 受 to "No"; 喪中 left without a condition.
    grid->userButton(kValue, GreetingSent);
    grid->userButton(kValue, GreetingSent);
    grid->userButton(kValue, GreetingReceived);

    QString where, text;
    bool failed = false;
    conditions->AdWhr(where, failed);
    conditions->AdJkn(text, true);
    summary->setText(text);
    data::FieldRowArray rows;
    std::int32_t count = 0;
    QString query = sql + u" Where "_s + where + u" Order By K.no個人"_s;
    zSvr::instance().R_Ary(query, rows, count);
    list->setColumnCount(4);
    list->setHorizontalHeaderLabels({u"番号"_s, u"お名前"_s, u"担当"_s, u"年賀出"_s});
    list->setRowCount(count);
    bool match = !failed && count > 0 && picked.size() == 2;
    for (int row = 0; row < count; ++row) {
        for (int col = 0; col < 4; ++col)
            list->setItem(row, col, new QTableWidgetItem(core::CStr(rows(col, row))));
        match = match && core::CStr(rows(1, row)).contains(u'山') && picked.contains(core::CStr(rows(2, row))) &&
                core::CStr(rows(3, row)) == u"1";
    }
    // Every person the conditions describe is listed: counted independently of the fragment.
    core::Variant expected;
    zSvr::instance().R_GtVaL(u"Select Count(*) From ms個人 Where sz個人 Like '%山%' And bo年賀=1 And bo年賀U=0 And sk担当 In ('"_s +
                                 picked.join(u"','"_s) + u"')"_s,
                             expected, core::Variant(-1));
    match = match && core::CStr(expected) == QString::number(count);
    std::printf("summary: %s\nwhere: %s\nrows: %d (expected %s) %s\n", qPrintable(text), qPrintable(where), count,
                qPrintable(core::CStr(expected)), match ? "match" : "DO NOT MATCH");
    if (!shot.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, shot] {
            screenshotWhenShown(window, shot, [&window] { window.close(); });
        });
        QApplication::exec();
    }
    return match ? 0 : 1;
}

// The value dialog with a range: staff codes chosen with Shift, or days.
void showValueDialog(bool calendar, const QString &shot)
{
    search::s_Jkn &dialog = search::s_Jkn::instance();
    bool found = false, ok = false;
    if (calendar)
        dialog.fnSetDt(u"2010/11/05"_s);
    else
        dialog.fnSetDB(u"Select sk担当, sz担当 From ms担当 Order By sk担当"_s, QString(), found, false,
                       search::s_Jkn::CodeList, true, ok);
    QTimer::singleShot(300, &dialog, [&dialog, calendar] {
        if (calendar) {
            clickDay(*dialog.calendar(), 8);
            clickDay(*dialog.calendar(), 12, Qt::ShiftModifier);
        } else {
            clickRow(*dialog.grid(), 2);
            clickRow(*dialog.grid(), 4, Qt::ShiftModifier);
        }
    });
    if (!shot.isEmpty())
        screenshotWhenShown(dialog, shot, [&dialog] { dialog.button(0)->click(); });
    search::ConditionAnswer answer;
    dialog.Act(0, 0, 0, answer, ok);
    std::printf("answer: %s | %s | %s\n", qPrintable(answer.value), qPrintable(answer.name), qPrintable(answer.op));
}

// The saved filters of the persons list, opened on a filter saved before with part of the
// standard definition and of the list's fields; picking it prints the answer.
int showSavedFilters(const QString &shot)
{
    Sys::sActJob = u"個人一覧"_s;
    QString definition = u"登録,No,K.no個人/担当,ｺｰﾄﾞ,K.sk担当/勤務先,,K.sz勤務先/お名前,,K.sz個人/,ｶﾅ,K.sa個人/"
                         u"敬称,,K.sk敬称/年賀,出,K.bo年賀/,受,K.bo年賀U/郵便番号,,K.sa郵便/住所,,K.sz住所1"_s;
    QString labels;
    zClt &clt = zClt::instance();
    clt.K_FdLbs(u"Select K.no個人, K.sz個人, K.sa個人, K.sk敬称, K.sz勤務先, K.sa郵便, K.sz住所1, "
                u"K.sz住所1 + ' ' + K.sz住所2 As sz住所, K.sk担当 From ms個人 K"_s,
                labels);
    platform::db::Database *local = clt.oLcDb();
    const bool saved =
        local &&
        local->execute(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', '年賀状の宛先', "
                       u"',ｶﾅ,K.sa個人/年賀,出,K.bo年賀/郵便番号,,K.sa郵便/住所,,K.sz住所1/', "
                       u"'K.no個人,K.sz個人,K.sk敬称,K.sa郵便,K.sz住所1 + Ξ Ξ + K.sz住所2 As sz住所')"_s) &&
        local->execute(u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('個人一覧', '勤務先一覧', "
                       u"'勤務先,,K.sz勤務先/', 'K.no個人,K.sz勤務先,K.sz個人')"_s);
    if (!saved) {
        std::fprintf(stderr, "search-demo: the filters were not saved\n");
        return 1;
    }
    QString current = u"年賀状の宛先"_s;
    std::int32_t top = 1500, left = 4500;
    QTimer::singleShot(0, qApp, [shot] {
        auto *dialog = qobject_cast<search::sbFlt *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (shot.isEmpty())
            dialog->mnFile_Click(5);
        else
            screenshotWhenShown(*dialog, shot, [dialog] { dialog->mnFile_Click(5); });
    });
    search::sbFlt::Act(definition, labels, current, top, left);
    std::printf("answer: %s\n", qPrintable(current));
    return current == u"年賀状の宛先" ? 0 : 1;
}

// A slip window that reports the rows the search dialog hands it.
class ReportingSlipWindow : public QObject, public slip::SlipWindow {
public:
    bool fnDnSnsho(const data::FieldRowArray &vAry) override
    {
        std::printf("slip window handed %lld rows\n", static_cast<long long>(vAry.rowCount()));
        return true;
    }
};

// The search dialog as the slip window shows it: "* 山" typed under お名前, F4, a row chosen.
int showSearchDialog(const QString &shot)
{
    copyStaff();
    ReportingSlipWindow slipWindow;
    Sys::oActFrm = &slipWindow;
    Sys::sActJob = u"個人"_s;
    search::So10 dialog;
    dialog.SetUsr(kPersonConditions, u"Select K.no個人, K.sz個人, K.sa個人, K.sk担当, K.sz勤務先 From ms個人 K"_s, true);
    QTimer::singleShot(300, &dialog, [&dialog, shot] {
        platform::spread::SpreadGrid *grid = nullptr;
        dialog.conditions().GtObject(grid);
        grid->userEdit(5, 1, u"* 山"_s);
        dialog.mnSelc(0)->trigger();
        const auto choose = [&dialog] {
            dialog.list().setActiveRow(2);
            dialog.list().GtObject().events()->DblClick(1, 2);
        };
        if (shot.isEmpty())
            choose();
        else
            screenshotWhenShown(dialog, shot, choose);
    });
    dialog.exec();
    std::printf("answer: %s (row %d)\n", qPrintable(dialog.sAns), int(dialog.nActRw));
    Sys::oActFrm = nullptr;
    return dialog.sAns.isEmpty() ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1, u"persons"_s);
    const qsizetype shotAt = arguments.indexOf(u"--screenshot"_s);
    const QString shot = shotAt > 0 ? arguments.value(shotAt + 1) : QString();

    DemoServices services;
    data::setCommonServices(&services);
    QTemporaryDir folder;
    if (!folder.isValid() || !openPractice(folder)) {
        std::fprintf(stderr, "search-demo: the practice database did not open\n");
        return 1;
    }
    Sys::sFdRel = u"bo喪中>sa喪中:喪中/sz個人>sa個人:個人名・かな/sk担当>sz担当:担当/"_s;
    QCursor::setPos(120, 80);

    search::installSharedDialogs();
    int status = 0;
    if (mode == u"conditions") {
        status = walkThroughConditions(shot);
    } else if (mode == u"filters") {
        status = showSavedFilters(shot);
    } else if (mode == u"so10") {
        status = showSearchDialog(shot);
    } else if (mode == u"codes" || mode == u"calendar") {
        showValueDialog(mode == u"calendar", shot);
    } else if (mode == u"date") {
        search::s_Date &calendar = search::s_Date::instance();
        calendar.dtSet(u"dy誕生"_s, u"2010/11/05"_s);
        if (!shot.isEmpty())
            screenshotWhenShown(calendar, shot, [&calendar] { calendar.button(1)->click(); });
        data::Array2D answer;
        bool ok = false;
        calendar.Act(0, 0, 0, answer, ok);
    } else {
        search::s_Snsh &list = search::s_Snsh::instance();
        if (!shot.isEmpty())
            screenshotWhenShown(list, shot, [&list] { list.cmOK(0); });
        data::Array2D answer;
        std::int16_t ok = 0;
        if (mode == u"operators") {
            list.JkSet(u"= 等しい|>= 以上|> より大きい|<= 以下|< 未満|<> でない|, 列挙|~ 範囲|=* 左一致|* を含む|,* 等を含む"_s, 0,
                       0, 0, answer, ok);
        } else if (list.iSQSet(u"Select sz個人, sa個人, no個人, sk敬称, sz住所1 From ms個人"_s, u"no個人"_s, u"1001"_s,
                               true) == 1) {
            list.Act(0, 0, 0, answer, ok, u"個人 検索"_s, true);
        } else {
            status = 1;
        }
    }
    search::s_Snsh::unload();
    search::s_Date::unload();
    search::s_Jkn::unload();
    zSvr::instance().D_Close();
    zClt::instance().D_Close();
    return status;
}
