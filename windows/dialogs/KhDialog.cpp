/*
 * Runs a modal dialog around one editable table: the menu arrays' clicks arrive in fnMenu, which
 * handles closing and help itself and hands the rest to the derived dialog's command(). Set-up,
 * table commands and the bulk write go to the same uKhE table. A value still being typed is
 * committed before a command runs and before the edits are judged, so both work on what the user
 * sees. addPlace and restorePlace share one order of four fields.
 */
#include "windows/dialogs/KhDialog.h"

#include "windows/frame/DialogFrame.h"
#include "windows/frame/MenuCommand.h"
#include "windows/frame/WindowFrame.h"

#include "shell/MenuArray.h"
#include "shell/StoredFrame.h"
#include "shell/TwipsGeometry.h"
#include "shell/WebHelp.h"

#include "data/zClt.h"

#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <cmath>

namespace windows {
namespace {

const QString kKhDropQuestion = QStringLiteral("修正をすべてクリアして良いですか?");

}  // namespace

KhDialog::KhDialog(const QString &name, std::span<const MenuItemDesign> design, std::span<const DialogGroup> groups,
                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_reporter(name)
{
    setObjectName(name);
    // &H00E0E0E0&
    setStyleSheet(QStringLiteral("QDialog { background-color: #e0e0e0; }"));
    uKhE = new grids::uKhE(this);
    m_menus = new WindowMenus(*this, design);
    for (const DialogGroup &entry : groups) {
        // The group is copied into the lambda, since the span of groups is only borrowed for the
        // constructor.
        connect(m_menus->array(QString::fromUtf16(entry.array)), &shell::MenuArray::triggered, this,
                [this, group = entry.group](int index) { fnMenu(group, index); });
    }
}

// The table and the bar hear nothing of the dialog once it is going.
KhDialog::~KhDialog()
{
    // The base destructors delete the children after this class's part is gone; a signal raised
    // then would run a lambda on a half-destroyed dialog.
    for (const QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void KhDialog::fnMenu(int group, int index)
{
    const bool closes = group == 2 && index == 6;
    // Done before the busy state begins, so that the command finds the typed value in the table; a
    // click arriving while the program is busy leaves the cell alone.
    if (!Sys::bBusy)
        uKhE->GtObject().commitEdit();
    runMenuCommand(m_reporter, closes, [&] {
        if (closes)
            close();
        else if (group == 8)
            Sys::WebHelp();
        else
            command(group, index);
    });
}

void KhDialog::reject()
{
    if (shell::mayLeave(*this))
        QDialog::reject();
}

bool KhDialog::holdsUnsavedText()
{
    uKhE->GtObject().commitEdit();
    return uKhE->edited();
}

QString KhDialog::unsavedTextQuestion() const
{
    return kKhDropQuestion;
}

QList<QAction *> KhDialog::menuBarActions() const
{
    return m_menus->menuBarActions();
}

shell::MenuArray *KhDialog::menuArray(const QString &name) const
{
    return m_menus->array(name);
}

void KhDialog::setEditItemEnabled(int index, bool enabled)
{
    if (QAction *item = menuItem(QStringLiteral("mnEdit"), index))
        item->setEnabled(enabled);
}

void KhDialog::setEditItemChecked(int index, bool checked)
{
    if (QAction *item = menuItem(QStringLiteral("mnEdit"), index))
        item->setChecked(checked);
}

QAction *KhDialog::menuItem(const QString &array, int index) const
{
    return m_menus->item(array, index);
}

QMenu *KhDialog::subMenu(const QString &array, int index) const
{
    return m_menus->subMenu(array, index);
}

QString KhDialog::setUpTable(const QString &sSQ, int iEd, const QString &sLk, const QString &sUnLk)
{
    QStringList cCn;
    QString sAns;
    zClt::instance().M_FmEls(sSQ, iEd, cCn, sAns, sLk, sUnLk);
    uKhE->cOn(this, sSQ, cCn, sAns);
    return sAns;
}

void KhDialog::tableCommand(const QString &word, const QString &argument)
{
    QString sDt = argument;
    uKhE->spAct(word, argument.isEmpty() ? nullptr : &sDt);
}

bool KhDialog::writeTable()
{
    bool refused = false;
    Sys::syMsgBox(QStringLiteral("一括更新します"), &refused);
    if (refused)
        return false;
    // sMsg belongs to the required-cell check alone, and the write runs only if that check left
    // bEr false. The write gets its own text, so when it fails sMsg is normally empty and the user
    // sees the general abort message.
    QString sMsg;
    bool bEr = false;
    uKhE->spAct(QStringLiteral("必須"), &sMsg, &bEr);
    if (!bEr) {
        QString none;
        uKhE->spAct(QStringLiteral("更新"), &none, &bEr);
    }
    if (bEr) {
        Sys::syMsgBox(sMsg.isEmpty() ? QStringLiteral("更新を中止しました") : sMsg);
        return false;
    }
    return true;
}

void KhDialog::addPlace(QString &text) const
{
    zClt &clt = zClt::instance();
    // The position is the outer frame's but the size is the inner one, which is why restorePlace
    // asks for StoredSize::Inner. A dialog at 1500 with the main window at 1000 stores 500.
    const QPoint main = mainWindowCornerTwips();
    const QRect outer = shell::frameGeometryTwips(*this);
    const QRect inner = shell::geometryTwips(*this);
    clt.T_xsf(text, outer.left() - main.x());
    clt.T_xsf(text, outer.top() - main.y());
    clt.T_xsf(text, inner.width());
    clt.T_xsf(text, inner.height());
}

bool KhDialog::restorePlace(QString &text)
{
    zClt &clt = zClt::instance();
    const QPoint main = mainWindowCornerTwips();
    // Each TgLfw call takes the next field off the text, so these stay separate statements: as
    // arguments of one call their order would be unspecified.
    const double left = std::round(main.x() + clt.TgLfw(text, QStringLiteral("|")));
    const double top = std::round(main.y() + clt.TgLfw(text, QStringLiteral("|")));
    const double width = clt.TgLfw(text, QStringLiteral("|"));
    const double height = clt.TgLfw(text, QStringLiteral("|"));
    return shell::placeStoredFrame(*this, QRectF(left, top, width, height), shell::StoredSize::Inner);
}

void KhDialog::connectEditMenuRequest()
{
    connect(uKhE, &grids::uKhE::eRghtCL, this, [this] { subMenu(QStringLiteral("mnJb"), 2)->popup(QCursor::pos()); });
    // popup() raises aboutToShow too, so the table prepares the row items before they appear,
    // however the submenu is opened.
    connect(subMenu(QStringLiteral("mnJb"), 2), &QMenu::aboutToShow, this, [this] { uKhE->BfrEdtMnu(); });
}

}  // namespace windows
