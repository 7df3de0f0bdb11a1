// The frame of the slip entry window and its life cycle: the views in their panes, the start-up
// that asks the controller for everything particular to the job, the first activation and the
// unload. Every step of these is guarded: a failing step is reported and the next one runs.
#include "windows/ledger/Dn12.h"

#include "windows/frame/UprightTabBar.h"
#include "windows/frame/WindowFrame.h"
#include "windows/frame/WindowMenus.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "search/So10.h"

#include "grids/uKoh.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"
#include "slip/uTbD.h"

#include "shell/FieldLookups.h"
#include "shell/Layout.h"
#include "shell/PaneSplitter.h"
#include "shell/uFky.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"
#include "core/yIni.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace windows {
namespace {

// A tab's caption stands between full-width spaces.
QString sheetCaption(const QString &caption)
{
    return QStringLiteral("　") + caption + QStringLiteral("　");
}

}  // namespace

Dn12::Dn12(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Dn12"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(look);
    buildViews();
    buildMenus();
    connectViews();
    connectMenus();
    connectDocument();
}

// The views and the application hear nothing of this window once it is going: what they raise
// while they are destroyed would reach a window that is half gone.
Dn12::~Dn12()
{
    Form_Unload();
    disconnect(qApp, nullptr, this, nullptr);
    for (const QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void Dn12::buildViews()
{
    m_splitter = new shell::PaneSplitter(Qt::Vertical, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    m_toolbar = new slip::uTbD(this);
    m_toolbar->setFixedHeight(m_toolbar->minimumHeight());
    m_header = new slip::uDnp(this);
    m_tabs = new UprightTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tTab"));
    m_candidates = new grids::uKoh(this);
    m_candidates->setObjectName(QStringLiteral("uKohSn"));
    m_keyBar = new shell::uFky(this);
    m_pagePane = new QWidget(this);
    auto *page = new QVBoxLayout(m_pagePane);
    page->setContentsMargins(0, 0, 0, 0);
    m_sheets.push_back(new slip::uDnr(m_pagePane));
    m_document = new documents::uTxm(m_pagePane);
    m_messages = new documents::uMbx(m_pagePane);
    for (QWidget *view : std::initializer_list<QWidget *>{m_sheets.front(), m_document, m_messages})
        view->hide();
}

// A sheet's grid follows the sheet's size in its pane: the sheets ignore their own resizes while
// the program is busy, as it is while the window loads or a command runs.
bool Dn12::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (const int index = sheetOf(qobject_cast<QWidget *>(watched)); index >= 0)
            sheet(index).StSize(2);
    }
    return QWidget::eventFilter(watched, event);
}

void Dn12::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    Form_Activate();
}

// The window loads when it is first shown: the shell has made it the current window of its job.
void Dn12::Form_Load()
{
    sj初期();
}

void Dn12::sj初期()
{
    core::StepRunner step(m_reporter, QStringLiteral("sj初期"));
    zClt &clt = zClt::instance();
    QString sSQ, sTtl, sEnb, sFL, sCrA, sMcl, sCp, sJk, sOcp, sOWh, sTx, sLc;
    bool bHG = false, bNdn = false, bRep = false, bWky = false;

    step([&] { controller().SetUsrHd(sSQ, sTtl, sEnb, sFL, sCrA, sMcl, bHG, bNdn, bRep); });
    std::int16_t iMsS = 0;
    step([&] { controller().SetMsSuu(iMsS); });
    m_iMsUb = std::int16_t(std::max<int>(iMsS, 0) - 1);
    m_bActDone = false;
    step([&] { m_bReRd = core::CBool(clt.PvGtCL(QStringLiteral("bo更新再表示"))); });
    step([&] { Sys::syFmMove(*this); });
    if (!sMcl.isEmpty())
        sMcl += u',';
    sMcl += QStringLiteral("no備考");
    m_bMsCpy = !bNdn;

    for (int i = 0; i <= m_iMsUb; ++i) {
        step([&] {
            // The first tab becomes current as it is added: the pages show once all are made.
            const QSignalBlocker quiet(m_tabs);
            m_tabs->addKeyedTab(QStringLiteral("tDnr") + QString::number(i));
            if (i == 0)
                return;
            auto *sheet = new slip::uDnr(m_pagePane);
            sheet->hide();
            m_sheets.push_back(sheet);
            connectSheet(i);
        });
    }
    step([&] {
        const QSignalBlocker quiet(m_tabs);
        m_document->hide();
        m_tabs->addKeyedTab(QStringLiteral("tTxm"), QStringLiteral("備考"));
        m_tabs->addKeyedTab(QStringLiteral("tMbx"), QStringLiteral("できごと"));
    });
    step([&] {
        m_splitter->addPane(QStringLiteral("pTbD"), m_toolbar);
        QSplitter *upper = m_splitter->addSplitter(Qt::Horizontal);
        m_splitter->addPane(QStringLiteral("pDnp"), m_header, upper);
        m_splitter->addPane(QStringLiteral("pKohSn"), m_candidates, upper);
        upper->setStretchFactor(1, 1);
        QSplitter *lower = m_splitter->addSplitter(Qt::Horizontal);
        m_splitter->addPane(QStringLiteral("pTab"), m_tabs, lower);
        m_splitter->addPane(QStringLiteral("pDnr"), m_pagePane, lower);
        lower->setStretchFactor(1, 1);
        // The pane takes its content's name: the bar keeps its own, by which the status texts find it.
        auto *keys = new QWidget;
        auto *keysLayout = new QVBoxLayout(keys);
        keysLayout->setContentsMargins(0, 0, 0, 0);
        keysLayout->addWidget(m_keyBar);
        m_splitter->addPane(QStringLiteral("pFky"), keys);
        auto *root = m_splitter->findChild<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
        root->setStretchFactor(root->indexOf(lower), 1);
    });
    step([&] {
        QString name = sFL;  // the view answers its template's path; the sheets get the name
        m_header->cOn(sSQ, sEnb, name, sMcl, bHG);
    });
    step([&] { m_header->GtCry(QStringLiteral("HD"), sCrA); });
    step([&] { m_header->GtSkp(QStringLiteral("@H")); });

    m_sMsKnd.clear();
    for (int i = 0; i <= m_iMsUb; ++i) {
        step([&] {
            slip::uDnr &view = sheet(i);
            view.GtSkp(u'@' + QString::number(i));
            controller().SetUsrMs(std::int16_t(i), sSQ, sFL, sEnb, sMcl, sCp, bHG, bWky);
            m_tabs->setTabText(i, sheetCaption(sCp));
            if (sFL.isEmpty())
                view.cOnR(sSQ, QStringLiteral("uDnr") + QString::number(i), sEnb, sMcl, QString(), bHG, bWky);
            else
                view.cOn(sSQ, sFL, sEnb, sMcl, QString(), bHG, bWky);
        });
        // The letter tells the layout how the sheet keeps its widths, also after a failure.
        m_sMsKnd += sFL.isEmpty() ? u'R' : u'C';
    }
    step([&] {
        if (m_iMsUb <= 0)
            return;
        shell::MenuArray &passes = *m_menus->array(QStringLiteral("mnUsr2"));
        passes.item(0)->setText(QStringLiteral("通過項目の設定(明細1)"));
        for (int k = 1; k <= m_iMsUb; ++k) {
            QAction *item = k < passes.count() ? passes.item(k) : passes.create(k);
            item->setText(QStringLiteral("通過項目の設定(明細") + QString::number(k + 1) + u')');
        }
    });
    step([&] { menuItem(QStringLiteral("mnUser"), 0)->setEnabled(!sCrA.isEmpty()); });
    step([&] {
        for (int k = 0; k <= 3; ++k)
            menuItem(QStringLiteral("mnUsr3"), k)->setVisible(bRep);
    });
    step([&] { m_document->cOn(this, -1); });
    step([&] { m_document->SetInsTmplt(Sys::sUsrFld + QStringLiteral("Sub/"), QStringLiteral("$*.doc")); });
    step([&] {
        std::int16_t type = -1;
        m_messages->cOn(QStringLiteral("M"), QString(), QString(), type);
        // A message is filed under the number of the header's record, while it is stored.
        QString table, key;
        m_header->GetTb_Fd(table, key);
        m_messages->setOwner(table, key.mid(key.lastIndexOf(u'.') + 1));
    });
    step([&] { controller().SetUsrSn(sQRcnt, sJk, sOcp, sOWh, sTx); });
    step([&] {
        if (!m_search)
            m_search = new search::So10(this);
        m_search->SetUsr(sJk, sQRcnt, true, sOcp, sOWh);
    });
    step([&] { m_toolbar->cOn(sTx, sQRcnt, sTtl); });

    // The candidate list's columns and the key its recent rows are ordered by: the first column
    // of the candidate query, after its table's alias.
    QString fields, key;
    step([&] {
        const QString base = clt.TsBtwn(sQRcnt, QString(), QStringLiteral("Order"), true);
        fields = clt.TsBtwn(base, QStringLiteral("Select"), QStringLiteral("From"), true);
        key = clt.TsBtwn(fields, QStringLiteral("."), QStringLiteral(","), true);
        const bool recentlyAdded = clt.ksPfx(key) == u"no" && bRep;
        if (recentlyAdded)
            menuItem(QStringLiteral("mnSelc"), 1)->setText(QStringLiteral("最近追加した登録(&R)"));
        else
            key.clear();
    });
    step([&] { m_candidates->cOnSn(fields, key); });
    step([&] { m_sTbNm = clt.QsGtTB(sQRcnt); });
    step([&] { clt.Q_CnvRcnt(sQRcnt, key.isEmpty() ? std::nullopt : std::optional<QString>(key)); });
    step([&] {
        controller().SetLcMnu(sLc);
        fillLocalTools(sLc, menuItem(QStringLiteral("mnJb"), 4));
    });
    step([&] { fnFkySet(); });
    Sys::syPanelTx(QStringLiteral("初期状態 の追加入力ﾓ-ﾄﾞです"), Sys::PanelNormal);
    step([&] { sj位置(0); });
    step([&] { fnXML(0); });
    step([&] { fnTabSw(1); });
    step([&] { controller().SetDef(); });
}

// Once per load, when the window is first shown.
void Dn12::Form_Activate()
{
    if (m_bActDone)
        return;
    core::StepRunner step(m_reporter, QStringLiteral("Form_Activate"));
    step([&] { fn巾解除(); });
    step([&] { sjEdtMd(QStringLiteral("消去"), QString()); });
    m_bActDone = true;
    step([&] { controller().SetAct(QStringLiteral("Act")); });
    step([&] { fn初期位置(); });
    step([&] { m_header->setFocus(); });
}

void Dn12::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

// Unloading is never refused: the print options are stored, this terminal's record locks
// released, the views let go, the settings file written and the controller released. It runs
// once, from the close or else from the destructor.
void Dn12::Form_Unload()
{
    if (m_unloaded || !m_loaded)
        return;
    m_unloaded = true;
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { fnXML(1); });
    sQRcnt.clear();
    m_sTbNm.clear();
    m_sMsKnd.clear();
    step([&] { m_header->spAct(QStringLiteral("解除")); });
    step([&] { m_document->cOff(); });
    step([&] { m_messages->cOff(); });
    step([&] { m_toolbar->cOff(); });
    step([&] { m_header->cOff(); });
    for (int i = 0; i <= m_iMsUb; ++i)
        step([&] { sheet(i).cOff(); });
    step([&] { m_candidates->cOff(); });
    step([&] { m_keyBar->cOff(); });
    step([&] { core::yIni::instance().SetTxt(); });
    step([&] { shell::fieldLookups().syUnldLk(); });
    m_controller.release();
    if (m_search) {
        step([&] { m_search->unload(); });
        delete m_search.data();
    }
}

void Dn12::sjEdtMd(const QString &sAct, const QString &sNo)
{
    m_header->EdtMd(sAct, sNo);
}

search::So10 *Dn12::searchDialog() const
{
    return m_search;
}

QAction *Dn12::menuItem(const QString &array, int index) const
{
    return m_menus->item(array, index);
}

QMenu *Dn12::subMenu(const QString &array, int index) const
{
    return m_menus->subMenu(array, index);
}

shell::MenuArray *Dn12::menuArray(const QString &name) const
{
    return m_menus->array(name);
}

QList<QAction *> Dn12::menuBarActions() const
{
    return m_menus->menuBarActions();
}

QAction *Dn12::jbMain() const
{
    return menuItem(QStringLiteral("jbMain"), 0);
}

}  // namespace windows
