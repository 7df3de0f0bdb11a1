/*
 * Runs the shell tests on a real main window, with a fake application and fake job windows that
 * write down what they are asked. The constructor saves the program-wide values, installs the
 * application, hook handler and settings reader, then builds and shows the window. A test usually
 * calls declareAndStart next, triggers menu items and looks at the records. Teardown removes the
 * window before the handlers and puts the saved values back last.
 */
#include "tests/shell/ShellFixture.h"

#include "core/Convert.h"
#include "data/AppHooks.h"
#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "shell/Layout.h"
#include "shell/MenuArray.h"
#include "shell/UserSettings.h"
#include "shell/aJob.h"
#include "shell/aStr.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

namespace shell_testing {

// Menus, actions and arrays are children of the window and go with it. Both menu arrays begin with
// a single item, "-", which the first list filled in reuses.
FakeWindow::FakeWindow(const QString &jobName) : job(jobName)
{
    setObjectName(jobName);
    m_file = new QMenu(QStringLiteral("ﾌｧｲﾙ(&F)"), this);
    m_file->addAction(QStringLiteral("この画面を終了(&X)"));
    m_jbMain = new QAction(QStringLiteral("業務(&S)"), this);
    const auto designedArray = [this](const QString &caption) {
        auto *menu = new QMenu(caption, this);
        auto *array = new shell::MenuArray(menu, this);
        array->append(menu->addAction(QStringLiteral("-")));
        return array;
    };
    mnLocal = designedArray(QStringLiteral("ﾂｰﾙ(&T)"));
    mnSort = designedArray(QStringLiteral("並替(&O)"));
}

shell::MenuArray *FakeWindow::menuArray(const QString &name) const
{
    if (name == u"mnLocal")
        return mnLocal;
    return name == u"mnSort" ? mnSort : nullptr;
}

bool FakeWindow::StFile(QString &path)
{
    files << path;
    return takesFiles;
}

QList<QAction *> FakeWindow::menuBarActions() const
{
    return {m_jbMain, m_file->menuAction()};
}

bool FakeWindow::holdsUnsavedText()
{
    // Noted at the moment of asking, so a test can tell which job was current when the question
    // came.
    askedUnder << Sys::sActJob;
    return unsaved;
}

bool FakeWindow::fnFrmPos()
{
    ++layouts;
    return true;
}

// Show events come again when a hidden window reappears, but the loading work belongs to the
// first. The flag goes up before that work, so a show event during the move does not count as
// another load.
void FakeWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    jobAtLoad = Sys::sActJob;
    currentAtLoad = Sys::oActFrm.data();
    Sys::syFmMove(*this);
}

void FakeApplication::usStart()
{
    ++starts;
    Sys::sAppTtl = title;
    // The panel is reached through the main window's instance, so that window has to exist before
    // the program starts.
    shell::aJob &panel = *shell::aMDI::instance()->jobPanel();
    panel.aGrp(QStringLiteral("業務"));
    for (const QString &job : jobs)
        panel.aMnu(job, job + QStringLiteral("の画面"));
}

QWidget *FakeApplication::usJobFrm(const QString &job)
{
    // Noted before the refusal, so asked also holds jobs that get no window, while made holds the
    // windows in opening order.
    asked << job;
    if (withoutWindow.contains(job))
        return nullptr;
    made.emplace_back(new FakeWindow(job));
    return made.back();
}

// The initialisers copy the program-wide values when the object is made, so it must be made before
// the first of them is changed.
struct MainWindowTest::Saved {
    bool bRun = Sys::bRun, bBusy = Sys::bBusy, bJbPnl = Sys::bJbPnl;
    float gPnlWd = Sys::gPnlWd;
    QString sActJob = Sys::sActJob, sAppTtl = Sys::sAppTtl, sUsrFld = Sys::sUsrFld;
    QPointer<QObject> oActFrm = Sys::oActFrm;
    std::int32_t nScrL = Sys::nScrL, nScrT = Sys::nScrT, nScrW = Sys::nScrW, nScrH = Sys::nScrH;
};

MainWindowTest::MainWindowTest() : m_saved(std::make_unique<Saved>())
{
    shell::setApplication(&application);
    Usr::setHookHandler([this](const QString &name, Usr::HookArguments &arguments) {
        // Gives "name:first argument", with nothing after the colon for a hook without arguments.
        application.hooks << name + u':' + (arguments.empty() ? QString() : core::CStr(arguments.front()));
    });
    shell::setUserSettingReader([this](const QString &key) { return settings.value(key); });
    Sys::bRun = true;
    Sys::bBusy = false;
    Sys::bJbPnl = true;
    Sys::gPnlWd = 1350;
    Sys::sActJob.clear();
    Sys::sAppTtl = QStringLiteral("名簿");
    main = std::make_unique<shell::aMDI>();
    Sys::oActFrm = main->startWindow();
    main->showMenusOf(main->startWindow());
    main->show();
    setClientSize(600, 640);
}

// The main window goes while the application and handlers are still in place, followed by objects
// waiting for deletion. The handlers capture this fixture, so they are taken out before it is
// gone. Restoring the values last keeps the closing of the windows from overwriting them.
MainWindowTest::~MainWindowTest()
{
    main.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::setUserSettingReader(nullptr);
    shell::setApplication(nullptr);
    Usr::setHookHandler({});
    Sys::bRun = m_saved->bRun;
    Sys::bBusy = m_saved->bBusy;
    Sys::bJbPnl = m_saved->bJbPnl;
    Sys::gPnlWd = m_saved->gPnlWd;
    Sys::sActJob = m_saved->sActJob;
    Sys::sAppTtl = m_saved->sAppTtl;
    Sys::sUsrFld = m_saved->sUsrFld;
    Sys::oActFrm = m_saved->oActFrm;
    Sys::nScrL = m_saved->nScrL;
    Sys::nScrT = m_saved->nScrT;
    Sys::nScrW = m_saved->nScrW;
    Sys::nScrH = m_saved->nScrH;
}

// Resizes the main window by what the client area lacks: from a client width of 600, asking for
// 640 adds 40. This comes out right as long as the rest of the window keeps its size.
void MainWindowTest::setClientSize(int width, int height)
{
    const QSize client = main->clientArea()->size();
    main->resize(main->width() + width - client.width(), main->height() + height - client.height());
}

// Groups count from 1 and items from 0, as menuItem expects. An empty job name is declared with an
// empty caption.
void MainWindowTest::declareAndStart(const std::vector<QStringList> &groups)
{
    int g = 0;
    for (const QStringList &items : groups) {
        panel().aGrp(QStringLiteral("G%1").arg(++g));
        for (const QString &job : items)
            panel().aMnu(job, job.isEmpty() ? QString() : job + QStringLiteral("の画面"));
    }
    Sys::bBusy = true;  // as start-up leaves it
    main->startWindow()->show();
    panel().aStart();
}

shell::aJob &MainWindowTest::panel() const
{
    return *main->jobPanel();
}

QToolButton *MainWindowTest::item(int index) const
{
    return panel().findChild<QToolButton *>(QStringLiteral("ssRbn_%1").arg(index));
}

// Both numbers are padded to two digits, so group 1, item 2 gives "0102". A key without an entry
// gives null.
QAction *MainWindowTest::menuItem(int group, int index) const
{
    const QString key = QStringLiteral("%1%2").arg(group, 2, 10, QLatin1Char('0')).arg(index, 2, 10, QLatin1Char('0'));
    const shell::aMnu *e = panel().entry(key);
    return e ? e->xMenu.data() : nullptr;
}

// A size above zero becomes at least one pixel, so 5 twips still give 1, while zero and below give
// 0. Positions are converted without such a minimum.
QRect MainWindowTest::px(double left, double top, double width, double height)
{
    using platform::win::twipsToPixels;
    const auto size = [](double twips) { return twips > 0 ? std::max(1, twipsToPixels(twips)) : 0; };
    return {twipsToPixels(left), twipsToPixels(top), size(width), size(height)};
}

}  // namespace shell_testing
