/*
 * Shows the rows of a statement in a list inside a modal dialog. Act notes the busy state, lets
 * prepare fill the dialog while it is still hidden, then frees the input and runs it until it
 * closes. prepare derives the layout key from the caption, and fn位置 uses that key to restore the
 * frame and column widths and, from the menu, to store them. Menu items reach fnMenu as a group
 * and an index, and closing ends in Form_Unload, which does its work once.
 */
#include "windows/dialogs/sbKoh.h"

#include "windows/frame/DialogFrame.h"
#include "windows/frame/WindowMenus.h"

#include "grids/uKoh.h"

#include "shell/MenuArray.h"
#include "shell/StoredFrame.h"
#include "shell/TwipsGeometry.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "core/Busy.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace windows {
namespace {

// An entry names its parent by array and index, and a null parent makes a top-level menu: mnView 0
// hangs under mnWin 0, here the 表示 menu.
const MenuItemDesign kKohMenus[] = {
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 2, u"表を印刷(&P)", u"mnJb", 0},
    {u"mnFile", 3, u"表のｴｸｽﾎﾟ-ﾄ(&E)", u"mnJb", 0},
    {u"mnFile", 4, u"ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)", u"mnJb", 0},
    {u"mnFile", 5, u"-", u"mnJb", 0},
    {u"mnFile", 6, u"この画面を終了(&X)", u"mnJb", 0},
    {u"mnWin", 0, u"表示(&V)", nullptr},
    {u"mnView", 0, u"画面設定保存(&S)", u"mnWin", 0},
};

// The design size, in twips.
constexpr double kKohWidth = 6600;
constexpr double kKohHeight = 4815;

}  // namespace

sbKoh::sbKoh(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("sbKoh"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uKoh = new grids::uKoh(this);
    layout->addWidget(uKoh);
    m_menus = new WindowMenus(*this, kKohMenus);
    addDialogMenuBar(*this, *m_menus);
    connect(m_menus->array(QStringLiteral("mnFile")), &shell::MenuArray::triggered, this,
            [this](int index) { fnMenu(2, index); });
    connect(m_menus->array(QStringLiteral("mnView")), &shell::MenuArray::triggered, this,
            [this](int index) { fnMenu(7, index); });
    // Esc closes from wherever the focus is, before the list sees the key.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    shell::resizeTwips(*this, kKohWidth, kKohHeight);
}

sbKoh::~sbKoh()
{
    // The list is a child widget, deleted only by the base class destructor, so it still exists
    // when Form_Unload uses it here.
    Form_Unload();
}

void sbKoh::Act(QString &sCp, QString &sQ)
{
    // Declared before the dialog and so destroyed after it: the caller's busy state returns only
    // when the dialog is gone.
    BusyHandBack busy;
    sbKoh dialog(QApplication::activeWindow());
    dialog.prepare(sCp, sQ);
    busy.takeInput();
    dialog.exec();
}

void sbKoh::prepare(const QString &sCp, const QString &sQ)
{
    core::StepRunner step(m_reporter, QStringLiteral("Act"));
    Sys::NestedBusyScope busy;
    m_caption = sCp;
    setWindowTitle(sCp);
    step([&] { uKoh->cOn(sQ, QString(), 0, true); });
    // Has to be set before fn位置(0), which looks the layout up by it. A caption "一覧(5)" gives the
    // key "一覧kh", so captions that differ only after the "(" share one layout.
    m_key = zClt::instance().TsGtCpt(sCp) + QStringLiteral("kh");
    fn位置(0);
    step([&] { uKoh->dbSLC(QString()); });
    step([&] {
        // An empty result still shows one blank row.
        if (uKoh->MaxRows() == 0)
            uKoh->setMaxRows(1);
    });
    step([&] { uKoh->StSize(); });
}

// The text: top, left, height and width of the dialog, each followed by "|", then the list's
// column widths as they stand.
void sbKoh::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        core::WriteFailure refused;
        bool stored = false;
        step([&] {
            // The corner is taken from the outer frame but the size from the inside, matching
            // StoredSize::Inner on the way back; mixing them would change the size by the frame on
            // each store and restore.
            const QRect outer = shell::frameGeometryTwips(*this);
            const QRect inner = shell::geometryTwips(*this);
            QString text;
            clt.T_xsf(text, outer.top());
            clt.T_xsf(text, outer.left());
            clt.T_xsf(text, inner.height());
            clt.T_xsf(text, inner.width());
            stored = clt.M_StWdB(m_key, text + uKoh->CoLsWd(), &refused);
        });
        services::sayStored(services::kLayoutSetting, stored, refused, services::SayKept::No);
        return;
    }
    QString stored;
    step([&] { stored = clt.MsGtWdB(m_key); });
    bool placed = false;
    if (!stored.isEmpty()) {
        step([&] {
            // Each call takes one field off the front of stored, so the four must stay separate
            // statements in this order. "100|200|3000|4000|" and the widths give left 200, top
            // 100, width 4000 and height 3000, and leave just the widths for setCoLsWd.
            const float top = clt.TgLfw(stored);
            const float left = clt.TgLfw(stored);
            const float height = clt.TgLfw(stored);
            const float width = clt.TgLfw(stored);
            placed = shell::placeStoredFrame(*this, QRectF(left, top, width, height), shell::StoredSize::Inner);
        });
    }
    // A layout without a usable size is taken as damaged, its column widths with it.
    if (!placed) {
        step([&] { centreOnMainWindow(*this); });
        return;
    }
    step([&] { uKoh->setCoLsWd(stored); });
}

void sbKoh::fnMenu(int group, int index)
{
    core::StepRunner step(m_reporter, QStringLiteral("fnMenu"));
    QString none;
    QString exportKind = QStringLiteral("Fs");
    // The same numbering as in the menu connections: group 2 item 6 is 206, group 7 item 0 is 700.
    switch (group * 100 + index) {
    case 202: step([&] { uKoh->spAct(QStringLiteral("印刷"), &none); }); break;
    case 203: step([&] { uKoh->spAct(QStringLiteral("Export"), &exportKind); }); break;
    case 204: step([&] { uKoh->spAct(QStringLiteral("貼付")); }); break;
    case 206: close(); break;
    case 700: fn位置(1); break;
    default: break;
    }
}

void sbKoh::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

void sbKoh::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The layout key goes too, so a layout has to be stored before the close; closing does not
    // store it.
    m_caption.clear();
    m_key.clear();
    uKoh->cOff();
}

}  // namespace windows
