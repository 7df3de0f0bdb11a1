// search-demo persons|operators|date [--screenshot FILE]: opens the pick list with the practice
// database's persons in four-button mode, the operator chooser of a condition, or the date
// picker, each at the pointer. With --screenshot the screen around the dialog is saved as a PNG
// once it is shown, and the dialog is closed.
#include "search/s_Date.h"
#include "search/s_Snsh.h"

#include "services/CommonServicesImpl.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Sys.h"

#include <QApplication>
#include <QCursor>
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

    int status = 0;
    if (mode == u"date") {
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
    zSvr::instance().D_Close();
    zClt::instance().D_Close();
    return status;
}
