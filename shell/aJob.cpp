// The job menu: its declaration, the start of the panel and the menu, the switch between them
// and the menu's commands.
#include "shell/aJob.h"

#include "core/Sys.h"
#include "shell/Events.h"
#include "shell/Fld.h"
#include "shell/Layout.h"
#include "shell/UserSettings.h"
#include "shell/aStr.h"
#include "shell/aMDI.h"
#include "platform/win/Twips.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

namespace shell {
namespace {

constexpr int kGroups = 9;

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

}  // namespace

void setOpenMark(QAction &item, bool open)
{
    item.setCheckable(open && !item.isSeparator());
    item.setChecked(open);
}

aJob::aJob(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aJob"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(look);

    jbMain = new QMenu(QStringLiteral("業務(&S)"), this);
    for (int g = 0; g < kGroups; ++g) {
        jbGrp[g] = jbMain->addMenu(QStringLiteral("Grp%1").arg(twoDigits(g + 1)));
        jbGrp[g]->menuAction()->setVisible(false);
        mLdMnu(g + 1, 0)->setVisible(false);
    }
    jbPnl[0] = jbMain->addSeparator();
    const QString panelCommands[] = {QStringLiteral("ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞを開く"), QStringLiteral("表示切替(&V)")};
    for (int i = 1; i < 3; ++i) {
        jbPnl[i] = jbMain->addAction(panelCommands[i - 1]);
        connect(jbPnl[i], &QAction::triggered, this, [this, i] { jbPnl_Click(i); });
    }
    jbExit[0] = jbMain->addSeparator();
    jbExit[1] = jbMain->addAction(QStringLiteral("業務終了(&X)"));
    connect(jbExit[1], &QAction::triggered, this, [this] { aEndChk(); });

    ssVpnl = new QFrame(this);
    ssVpnl->setObjectName(QStringLiteral("ssVpnl"));
    ssVpnl->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ssVpnl->setAutoFillBackground(true);
    ssVpnl->setCursor(Qt::SizeHorCursor);
    ssVpnl->installEventFilter(this);
}

// Made when a job's window first opens: loading the style's pictures took a noticeable part of
// the start, where no window is open yet.
const QIcon &aJob::openPicture()
{
    if (xPic.isNull()) {
        xPic.addPixmap(style()->standardPixmap(QStyle::SP_FileIcon), QIcon::Normal, QIcon::Off);
        xPic.addPixmap(style()->standardPixmap(QStyle::SP_DialogOpenButton), QIcon::Normal, QIcon::On);
    }
    return xPic;
}

const shell::aMnu *aJob::entry(const QString &sID) const
{
    for (const shell::aMnu &e : cMnu) {
        if (e.sID == sID)
            return &e;
    }
    return nullptr;
}

shell::aMnu *aJob::find(const QString &sID)
{
    return const_cast<shell::aMnu *>(entry(sID));
}

// A tenth group has no submenu: it is reported and gets no button; its items have no menu.
void aJob::aGrp(const QString &sTx)
{
    ++iGrp;
    if (iGrp > kGroups) {
        m_reporter.report(QStringLiteral("aGrp"), QStringLiteral("no menu for group %1: ").arg(iGrp) + sTx);
        return;
    }
    jbGrp[iGrp - 1]->setTitle(sTx);
    jbGrp[iGrp - 1]->menuAction()->setVisible(true);
    sGrpLst += sTx + u',';
    iMnu = 0;
}

// The item `index` of a group's submenu, created on first need; none for a group outside 1 to 9.
QAction *aJob::mLdMnu(int group, int index)
{
    if (group < 1 || group > kGroups)
        return nullptr;
    std::vector<QAction *> &items = sbItems[group - 1];
    while (int(items.size()) <= index) {
        const int created = int(items.size());
        QAction *item = jbGrp[group - 1]->addAction(QStringLiteral("?"));
        connect(item, &QAction::triggered, this, [this, group, created] { sbClick(group, created); });
        items.push_back(item);
    }
    return items[index];
}

void aJob::aMnu(const QString &sTxt, const QString &sCap)
{
    const QString job = sTxt.isEmpty() ? QStringLiteral("-") : sTxt;
    QAction *item = mLdMnu(iGrp, iMnu);
    if (item) {
        // A separator keeps no text: styles draw a separator's text as a section title.
        item->setText(job == u"-" ? QString() : job);
        item->setSeparator(job == u"-");
        setOpenMark(*item, false);
        item->setVisible(true);
    } else {
        m_reporter.report(QStringLiteral("aMnu"), QStringLiteral("no menu item for group %1").arg(iGrp));
    }
    if (job != u"-") {
        shell::aMnu e;
        e.sID = twoDigits(iGrp) + twoDigits(iMnu);
        e.sJob = job;
        e.iGym = std::int16_t(iGrp);
        e.iGmn = std::int16_t(iMnu);
        e.sCap = QString(sCap).remove(u',');
        e.xMenu = item;
        cMnu.push_back(e);
    }
    ++iMnu;
}

void aJob::aStart()
{
    bSnglJb = userFlag(QStringLiteral("boSnglJb"));
    letMessagesRun();
    QString groups = sGrpLst;
    while (groups.endsWith(u','))
        groups.chop(1);
    const QStringList captions = groups.isEmpty() ? QStringList() : groups.split(u',');
    nGrp = int(captions.size());
    iGrp = 1;
    for (int i = 0; i < nGrp; ++i)
        groupButton(i)->setText(captions[i]);
    setGroupMenusVisible();
    Sys::syFrmJbPs(2);
    Sys::bBusy = false;
    fn表示(false);
    if (Sys::bJbPnl)
        show();
}

// The group submenus and the separator before the panel commands show exactly while the panel
// is hidden; the panel itself offers the groups otherwise.
void aJob::setGroupMenusVisible()
{
    for (int g = 0; g < nGrp; ++g)
        jbGrp[g]->menuAction()->setVisible(!Sys::bJbPnl);
    jbPnl[0]->setVisible(!Sys::bJbPnl);
}

void aJob::aMnPnl()
{
    Sys::bJbPnl = !Sys::bJbPnl;
    Sys::syFrmJbPs(4);
    setGroupMenusVisible();
    setVisible(Sys::bJbPnl);
    if (aMDI *main = aMDI::instance())
        main->startWindow()->SetCapt();
}

void aJob::aPop()
{
    jbMain->popup(mapToGlobal(platform::win::twipsToPixels(QPoint(0, -50), this)));
}

// Menu items are refused while busy: the window of a running operation must not be closed.
void aJob::sbClick(int group, int index)
{
    const QString key = twoDigits(group) + twoDigits(index);
    if (!Sys::bBusy)
        fn画面指定(key);
    // Triggering toggled the check mark; it shows whether the job's window is open.
    if (const shell::aMnu *e = entry(key); e && e->xMenu)
        setOpenMark(*e->xMenu, e->iFlg != shell::aMnu::Closed);
}

void aJob::jbPnl_Click(int index)
{
    if (index == 1) {
        Fld::fdOpenFl(Sys::sUsrFld, false);
    } else if (index == 2) {
        aMnPnl();
        Sys::bBusy = false;
    }
}

}  // namespace shell
