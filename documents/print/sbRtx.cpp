#include "documents/print/sbRtx.h"

#include "core/Busy.h"
#include "core/ErrorReport.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/Variant.h"
#include "data/CommonServices.h"
#include "data/zClt.h"
#include "documents/editor/uTxm.h"
#include "documents/print/sbTvw.h"
#include "platform/win/WorkArea.h"
#include "services/StoredNotice.h"
#include "shell/Layout.h"
#include "shell/StoredFrame.h"
#include "shell/TwipsGeometry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <utility>

namespace documents {

namespace {

const QString kDocumentName = QStringLiteral("文書");
constexpr std::int16_t kRemarkDocument = -1;
constexpr std::int16_t kTemplateDocument = -2;
constexpr int kJobLoad = 3;
constexpr int kJobSaveAs = 5;
constexpr int kJobZoom = 86;

}  // namespace

sbRtx::sbRtx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sbRtx"));
    setWindowTitle(QStringLiteral("文書更新"));
    // A sizable tool window without minimize, maximize or close button: it closes through its menu.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_uTxm = new uTxm(this);
    layout->addWidget(m_uTxm);
    buildMenus();
    connect(m_uTxm, &uTxm::eAskSavePh, this, [this](QString &) { m_bUdt = true; });
    // The editor's save keeps the document for the caller, who takes it back on closing: the
    // edited mark goes, as the caller stores what this window hands back, once it can be taken.
    connect(m_uTxm, &uTxm::eSaveDB, this, [this] {
        if (!takesBack() || takeDocument())
            m_uTxm->bDcEdt(false);
    });
    connect(m_uTxm, &uTxm::eClckLink, this, &sbRtx::onLink);
    resize(640, 480);
    // The first placement lies over the current window, lower and to the right of it: on a main
    // window that fills the screen the frame and title bar would reach past its edges.
    platform::win::keepFrameInWorkArea(*this, true);
}

sbRtx::~sbRtx()
{
    if (m_uTxm->isOn())
        m_uTxm->cOff();
}

void sbRtx::buildMenus()
{
    m_fileMenu = m_menuBar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    auto addFile = [this](int index, const QString &text, const QKeySequence &keys = {}) {
        QAction *item = m_fileMenu->addAction(text);
        item->setShortcut(keys);
        connect(item, &QAction::triggered, this, [this, index] { mnFile_Click(index); });
        m_mnFile[std::size_t(index)] = item;
    };
    addFile(1, QStringLiteral("名を付けて保存(&A)"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    m_mnFile[3] = m_fileMenu->addSeparator();
    addFile(4, QStringLiteral("印刷設定(&U)"));
    addFile(5, QStringLiteral("ﾍﾟｰｼﾞﾋﾞｭ-(&V)"), QKeySequence(Qt::CTRL | Qt::Key_F5));
    addFile(6, QStringLiteral("印刷(&P)"), QKeySequence(Qt::CTRL | Qt::Key_P));
    m_mnFile[7] = m_fileMenu->addSeparator();
    addFile(8, QStringLiteral("更新せずに閉じる"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addFile(9, QStringLiteral("更新して閉じる"));
    connect(m_fileMenu, &QMenu::aboutToShow, this, &sbRtx::mnJb_Click);

    QMenu *view = m_menuBar->addMenu(QStringLiteral("表示(&V)"));
    connect(view, &QMenu::aboutToShow, this, &sbRtx::mnJb_Click);
    const QString texts[] = {QStringLiteral("画面設定保存(&S)"), QString(), QStringLiteral("拡大(Zoom&In)"),
                             QStringLiteral("縮小(Zoom&Out)")};
    for (int index = 0; index < 4; ++index) {
        if (texts[index].isEmpty()) {
            m_mnView[std::size_t(index)] = view->addSeparator();
            continue;
        }
        QAction *item = view->addAction(texts[index]);
        connect(item, &QAction::triggered, this, [this, index] { mnView_Click(index); });
        m_mnView[std::size_t(index)] = item;
    }
}

void sbRtx::ActDn1(const QString &)
{
    m_mnFile[8]->setText(QStringLiteral("閉じる(&X)"));
    m_mnFile[9]->setVisible(false);
}

void sbRtx::ActDn2(const QString &sJb, const QString &sPrImg)
{
    m_sRtNm = sJb;
    m_sPrImg = sPrImg;
    m_sPrnFL = Sys::sUsrFld + sJb + QStringLiteral(".prndt");
    if (!m_uTxm->isOn())
        m_uTxm->cOn(this, kTemplateDocument, false, QStringLiteral("_DN"));
    m_uTxm->rtAct(kJobLoad, core::Variant(Sys::sApFld + sJb + QStringLiteral(".doc")));
}

void sbRtx::ActDn3(const QString &sCp)
{
    setWindowTitle(sCp);
    showModal();
}

void sbRtx::ActTxm(QByteArray &yDt, const QString &, bool &bOk)
{
    m_sRtNm = kDocumentName;
    m_bUdt = false;
    m_uTxm->cOn(this, kRemarkDocument, false, QStringLiteral("_SB"));
    m_uTxm->SetData(yDt, bOk);
    showModal();
    if (m_bUdt)
        yDt = std::exchange(m_taken, {});
    bOk = m_bUdt;
    m_uTxm->cOff();
    Form_Unload();
}

void sbRtx::ActTag(QByteArray &yDt, const QString &sSz, const QString &sNo)
{
    m_sRtNm = kDocumentName;
    m_sTagNo = sNo;
    setWindowTitle(sSz);
    ActDn1();
    m_uTxm->cOn(this, kTemplateDocument, false, QStringLiteral("_TG"));
    bool loaded = false;
    m_uTxm->SetData(yDt, loaded);
    yDt.clear();
    showModal();
    m_uTxm->cOff();
    Form_Unload();
}

void sbRtx::showModal()
{
    Sys::syEvent(0);
    PnSL(0);
    exec();
}

void sbRtx::Form_Unload()
{
    m_sRtNm.clear();
}

void sbRtx::reject()
{
    if (shell::mayLeave(*this))
        mnFile_Click(8);
}

bool sbRtx::holdsUnsavedText()
{
    return takesBack() && (m_uTxm->bDcEdt() || m_bUdt);
}

bool sbRtx::takesBack() const
{
    return m_mnFile[9]->isVisible();
}

// A document the editor cannot store (past its format's bound) is said, and the window keeps it:
// nothing is handed back that cannot be opened again.
bool sbRtx::takeDocument()
{
    QString text, title;
    bool ok = false;
    m_uTxm->GetData(m_taken, text, title, ok);
    if (const QString refusal = m_uTxm->takeSaveRefusal(); !refusal.isEmpty()) {
        m_taken.clear();
        Sys::syMsgBox(refusal);
        return false;
    }
    m_bUdt = ok;
    return true;
}

QString sbRtx::unsavedTextQuestion() const
{
    return QStringLiteral("問合:文書の修正は更新されていませんが 良いですか");
}

// "更新して閉じる" is offered for a changed document, and also once a save was made: the user
// who saved must be able to take the saved document back. The close item still decides.
void sbRtx::mnJb_Click()
{
    bool bUndo = false, bRedo = false, bCopy = false, bPaste = false, bExDoc = false, bOvrw = false;
    bool bTx = false, bPc = false, bMt = false, bLk = false;
    std::int16_t iRet = 0;
    m_uTxm->ChkJbMn1(bUndo, bRedo, bCopy, bPaste, bExDoc, bOvrw, bTx, bPc, bMt, bLk, iRet);
    m_mnFile[9]->setEnabled(bOvrw || m_bUdt);
}

void sbRtx::mnFile_Click(int index)
{
    platform::richtext::TxControl *control = nullptr;
    switch (index) {
    case 1:
        m_uTxm->rtAct(kJobSaveAs);
        break;
    case 4:
    case 5:
    case 6:
        m_uTxm->GetObj(control);
        if (index == 4)
            sbTvw::instance().cSetPrn(control, m_sPrnFL);
        else if (index == 5)
            sbTvw::instance().cAct(control, m_sPrImg, m_sPrnFL);
        else
            sbTvw::instance().cPrint(control, true, m_sPrnFL);
        // The page view is done with the control: the editor hears its events again.
        m_uTxm->EndObj();
        break;
    case 8:
        m_bUdt = false;
        hide();
        break;
    case 9:
        if (takeDocument())
            hide();
        break;
    default:
        break;
    }
}

void sbRtx::mnView_Click(int index)
{
    if (index == 0)
        PnSL(1);
    else if (index == 2)
        m_uTxm->rtAct(kJobZoom, core::Variant(QStringLiteral("拡大")));
    else if (index == 3)
        m_uTxm->rtAct(kJobZoom, core::Variant(QStringLiteral("縮小")));
}

// Opening a link's target is the job; the desktop service refuses programs and scripts. A tag
// names a record, not something to open.
void sbRtx::onLink(QString &sTyp, QString &, QString &sLnk)
{
    if (sTyp != u"TG")
        data::commonServices().A_ShllEx(sLnk);
}

QString sbRtx::placementText(const QRect &window, const QPoint &mainTopLeft)
{
    zClt &clt = zClt::instance();
    QString text;
    clt.T_xsf(text, core::Variant(double(window.left() - mainTopLeft.x())));
    clt.T_xsf(text, core::Variant(double(window.top() - mainTopLeft.y())));
    clt.T_xsf(text, core::Variant(double(window.width())));
    clt.T_xsf(text, core::Variant(double(window.height())));
    return text;
}

QRect sbRtx::placementFromText(QString text, const QPoint &mainTopLeft)
{
    zClt &clt = zClt::instance();
    const int left = int(clt.TgLfw(text)) + mainTopLeft.x();
    const int top = int(clt.TgLfw(text)) + mainTopLeft.y();
    const int width = int(clt.TgLfw(text));
    const int height = int(clt.TgLfw(text));
    return QRect(left, top, width, height);
}

void sbRtx::PnSL(int mode)
{
    zClt &clt = zClt::instance();
    const QWidget *main = clt.nHwnd.data();
    const QPoint mainTopLeft = main ? shell::frameGeometryTwips(*main).topLeft() : QPoint();
    const QString key = m_sRtNm + QStringLiteral("_RT");
    if (mode == 1) {
        core::WriteFailure refused;
        const bool stored = clt.M_StWdB(key, placementText(shell::frameGeometryTwips(*this), mainTopLeft), &refused);
        services::sayStored(services::kLayoutSetting, stored, refused, services::SayKept::No);
        return;
    }
    // The stored size is the outer one, frame included; a damaged text gives way to the design's.
    const QString stored = clt.MsGtWdB(key);
    if (!stored.isEmpty()
        && shell::placeStoredFrame(*this, placementFromText(stored, mainTopLeft), shell::StoredSize::Outer))
        return;
    int left = 0, top = 0, width = 0, height = 0;
    Sys::sySbWinPos(left, top, width, height);
    if (!shell::placeStoredFrame(*this, QRect(left, top, width, height), shell::StoredSize::Outer))
        ErrRpt(QStringLiteral("PnSL"), QStringLiteral("no placement to apply"));
}

void sbRtx::ErrRpt(const QString &procedure, const QString &description) const
{
    core::ErrorReporter(QStringLiteral("sbRtx")).report(procedure, description);
}

}  // namespace documents
